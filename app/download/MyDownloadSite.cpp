/*
 * Keeps the catalogue of one download site: finds its catalogue documents, fetches them when they
 * changed, stores the records in the system database and loads them back under the targeting
 * rules. downloadModuleXML leads a refresh: fillStartModuleUrlRefreshValues settles the list of
 * documents and marks the changed ones, importModuleXML turns the fetched text into moduleV, and
 * refreshModuleDb writes that to the tables. loadModuleXML later rebuilds moduleV from the stored
 * rows through the same importModuleXML. moduleUrlV, moduleUrlDateV and changeFlagV run in
 * parallel by index, and a rowId below 1 means the site has no stored row yet.
 */
#include "download/MyDownloadSite.h"

#include "download/MyDownloadHost.h"

#include "db/MyDb.h"
#include "db/MySysDataDbSQL.h"
#include "db/MyDbTransaction.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "util/MyDataStore.h"
#include "util/MyException.h"
#include "util/MyHTMLParser.h"
#include "util/MyHtmlElement.h"
#include "util/MyUtil.h"
#include "util/MyUtilDate.h"

#include <QUrl>

namespace downloadsite_detail {

// An entry without a date counts as dated today. refreshModuleDb stores that day beside the
// address, so on a later day the two dates differ and the document is fetched again.
std::optional<Date> parseStartDate(const QString& text)
{
    if (text.isEmpty())
        return MyUtilDate::getOnlyDate(MyUtilDate::getTodayNow());
    return MyUtilDate::getInstallDateTime(text);
}

// Lower-cases each piece. The rules compare such pieces as plain strings, so anything compared
// with them must be in lower case too.
QStringList pieces(const QString& list)
{
    QStringList out;
    for (const QString& piece : MyUtil::tokenize(list, QStringLiteral("|")).list)
        out << piece.toLower();
    return out;
}

QString attribute(const MyHtmlElement& e, const char* name) { return e.getAttributeValue(QLatin1String(name)); }

} // namespace downloadsite_detail

using namespace downloadsite_detail;

MyDownloadSite::MyDownloadSite(int id, const QString& siteName, const MyVector<QString>& moduleUrls)
    : rowId(id), name(siteName), moduleUrlV(moduleUrls)
{
    myInit();
}

// The list of catalogue documents starts empty on purpose: fillStartModuleUrlRefreshValues reads
// the start document only while the list is empty and startUrl is set.
std::shared_ptr<MyDownloadSite> MyDownloadSite::getDefSite()
{
    const QString host = MyDownloadHost::getName();
    auto site = std::make_shared<MyDownloadSite>(AppUtil::getSysDataDb()->getDownloadId(host), host,
                                                 MyVector<QString>());
    site->startUrl = MyDownloadHost::getStartDocumentUrl();
    return site;
}

// Returns the trimmed text itself, not a form normalised by QUrl. A refusal is a null string,
// which getUserSite tests with isNull.
QString MyDownloadSite::userSiteUrl(const QString& address)
{
    QString text = address.trimmed();
    if (text.isEmpty())
        return QString();
    if (!text.contains(QLatin1String("://")))
        text = QStringLiteral("http://") + text;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !MyDownloadHost::isAbsoluteUrl(text))
        return QString();
    return text;
}

// The row is looked up by the address exactly as typed, because that is also the name
// refreshModuleDb saves. Looking it up by the completed address would miss it.
std::shared_ptr<MyDownloadSite> MyDownloadSite::getUserSite(const QString& address)
{
    const int row = AppUtil::getSysDataDb()->getDownloadId(address);
    const QString url = userSiteUrl(address);
    // An address that cannot be read still gives a site, with the typed text as its only document
    // and no hostRoot, so the caller never gets null.
    if (url.isNull())
        return std::make_shared<MyDownloadSite>(row, address, MyVector<QString>{address});
    const QUrl parsed(url);
    // The authority keeps a typed port: "myhost:8080/cat.xml" gives a root that ends in
    // "myhost:8080".
    const QString root = parsed.scheme().toLower() + QStringLiteral("://") + parsed.authority();
    std::shared_ptr<MyDownloadSite> site;
    // No path, or just "/", and no query means the root of a site, which gets a start document and
    // an empty list. Anything longer is taken as one catalogue document; downloadModuleXML still
    // looks whether it is a start document.
    if ((parsed.path().isEmpty() || parsed.path() == QLatin1String("/")) && !parsed.hasQuery()) {
        site = std::make_shared<MyDownloadSite>(row, address, MyVector<QString>());
        site->startUrl = root + QStringLiteral("/download/module/lv_modules.xml");
    } else {
        site = std::make_shared<MyDownloadSite>(row, address, MyVector<QString>{url});
    }
    site->hostRoot = root;
    return site;
}

// Pads the dates with nullopt up to the number of addresses, so that one index serves both lists.
void MyDownloadSite::myInit()
{
    while (moduleUrlDateV.size() < moduleUrlV.size())
        moduleUrlDateV.add(std::nullopt);
    moduleV = {};
}

QString MyDownloadSite::programVersion() { return AppUIUtil::getProgramVersionFull(); }

// ---------------------------------------------------------------- refresh

QString MyDownloadSite::getDownloadRefreshPrgVersion()
{
    return rowId < 1 ? QString() : AppUtil::getSysDataDb()->getDownloadRefreshPrgVersion(rowId);
}

std::optional<Date> MyDownloadSite::getDownloadRefreshDate()
{
    if (rowId < 1)
        return std::nullopt;
    const QDateTime date = AppUtil::getSysDataDb()->getDownloadRefreshDate(rowId);
    if (!date.isValid())
        return std::nullopt;
    return Date::fromDateTime(date);
}

// The program version counts as well: after an update of the program an unforced refresh runs
// again, even if one was done earlier that day.
bool MyDownloadSite::isTodayFreshedModule()
{
    const auto date = getDownloadRefreshDate();
    return date && date->date() == MyUtilDate::getTodayNow().date() && getDownloadRefreshPrgVersion() == programVersion();
}

// An exception on the way leaves before refreshModuleDb, so the stored records and the refresh
// date stay as they were.
QCoro::Task<> MyDownloadSite::downloadModuleXML(bool forced)
{
    if (AppUtil::getSysDataDb()->getDownloadDetailMaxId() < 1)
        forced = true;
    if (!forced && isTodayFreshedModule())
        co_return;
    if (startUrl.isEmpty() && moduleUrlV.size() == 1 && MyDownloadHost::isAbsoluteUrl(moduleUrlV.elementAt(0))) {
        // A site's start document typed in place of a catalogue leads to the catalogues it lists.
        const QString address = moduleUrlV.elementAt(0);
        const QString text = co_await MyDownloadHost::fetchText(address, MyHttpAnswer::Catalogue);
        if (isStartDocument(text)) {
            MyVector<QString> urls;
            MyVector<std::optional<Date>> dates;
            importStartModuleUrl(text, urls, dates);
            startUrl = address;
            moduleUrlV = urls;
            moduleUrlDateV = dates;
        }
    }
    co_await fillStartModuleUrlRefreshValues(forced);
    bool changed = false;
    for (bool flag : changeFlagV.list)
        changed = changed || flag;
    // One changed document is enough to fetch them all, because importModuleXML replaces moduleV
    // as a whole. With the flags false, true, false all three texts are joined and read together.
    if (changed) {
        QString joined;
        for (const QString& url : moduleUrlV.list) {
            // A catalogue named relative to the start document lies beside it.
            const QString address = MyDownloadHost::resolveBeside(startUrl, url);
            const QString text = co_await MyDownloadHost::fetchText(address, MyHttpAnswer::Catalogue);
            // An answer can arrive in good order and still be no catalogue, such as a web page.
            // Stopping here keeps it out of the joined text.
            if (!text.contains(QLatin1String("<source")))
                throw MyDownloadCatalogueError(QStringLiteral("Download error (module url)"),
                                               MyDownloadHost::resolve(address));
            joined += QLatin1Char('\n') + text;
        }
        try {
            importModuleXML(joined);
        } catch (const MyException& e) {
            // The joined text does not tell which document was at fault, so an address is given
            // only when there is just one.
            throw MyDownloadCatalogueError(e.message(), moduleUrlV.size() == 1 ? moduleUrlV.elementAt(0) : QString());
        }
    }
    // Runs even when nothing changed, since it also renews the refresh date that
    // isTodayFreshedModule looks at.
    refreshModuleDb(forced);
}

// Gives changeFlagV one flag for each catalogue document. All start as changed, and only a
// document whose address and date both match the stored list is cleared. A forced refresh, a site
// without a row and a newly listed address therefore keep their flags set.
QCoro::Task<> MyDownloadSite::fillStartModuleUrlRefreshValues(bool forced)
{
    if (!startUrl.isEmpty() && moduleUrlV.empty())
        co_await downloadStartModuleUrl();
    changeFlagV = {};
    for (int i = 0; i < moduleUrlV.size(); ++i)
        changeFlagV.add(true);
    if (forced || rowId < 1)
        co_return;
    const auto rows = AppUtil::getSysDataDb()->getDownloads(rowId);
    if (!rows || rows->getRowCount() < 1)
        co_return;
    MyVector<QString> storedUrls;
    MyVector<std::optional<Date>> storedDates;
    // Column 2 is read as the list that getStartUrlXMLStr writes, so the reader of start documents
    // serves here too.
    importStartModuleUrl(rows->getStringValueAt2(0, 2), storedUrls, storedDates);
    // Dates missing on both sides compare as equal through this shared date. The single document
    // of a user site has no date, while its stored entry carries the day of the refresh, so it
    // stays marked as changed.
    const QDateTime missing(QDate(2000, 1, 1), QTime(0, 0));
    for (int i = 0; i < storedUrls.size(); ++i) {
        // The flags follow the current list, not the stored one, hence the search for the
        // position. A stored address that is no longer listed is skipped.
        const int at = moduleUrlV.indexOf(storedUrls.elementAt(i));
        if (at < 0)
            continue;
        const auto& a = storedDates.elementAt(i);
        const auto& b = moduleUrlDateV.elementAt(at);
        if ((a ? QDateTime(*a) : missing) == (b ? QDateTime(*b) : missing))
            changeFlagV.list[at] = false;
    }
}

QCoro::Task<> MyDownloadSite::downloadStartModuleUrl()
{
    moduleUrlV = {};
    moduleUrlDateV = {};
    const QString text = co_await MyDownloadHost::fetchText(startUrl, MyHttpAnswer::Catalogue);
    if (!text.contains(QLatin1String("<source")))
        throw MyDownloadCatalogueError(QStringLiteral("Download error (start module url)"), startUrl);
    try {
        importStartModuleUrl(text, moduleUrlV, moduleUrlDateV);
    } catch (const MyException& e) {
        // Drops the entries read before the failure. A half-read list left here would no longer be
        // empty, and the next refresh would take it as complete instead of fetching the start
        // document again.
        moduleUrlV = {};
        moduleUrlDateV = {};
        throw MyDownloadCatalogueError(e.message(), startUrl);
    }
}

bool MyDownloadSite::isStartDocument(const QString& text)
{
    if (!text.contains(QLatin1String("<source")))
        return false;
    MyHTMLParser parser;
    parser.parse(text);
    int modules = 0;
    for (const auto& e : parser.elemV.list) {
        if (e->isText || !e->isStartTag || e->tagName != QLatin1String("module"))
            continue;
        // One module without an address settles it: if only one of two modules has a url, the text
        // is read as a catalogue.
        if (attribute(*e, "url").isEmpty())
            return false;
        ++modules;
    }
    return modules > 0;
}

// Appends without clearing, one date with each address, so the indexes stay in step. Entries read
// before a throw remain in the lists, and the caller has to drop them.
void MyDownloadSite::importStartModuleUrl(const QString& text, MyVector<QString>& urls,
                                          MyVector<std::optional<Date>>& dates)
{
    if (text.isEmpty())
        return;
    MyHTMLParser parser;
    parser.parse(text);
    for (const auto& e : parser.elemV.list) {
        if (e->isText || !e->isStartTag || e->tagName != QLatin1String("module"))
            continue;
        const QString url = attribute(*e, "url");
        if (url.isNull())
            throw MyException(QStringLiteral("Download error (start module url)"));
        urls.add(url);
        dates.add(parseStartDate(attribute(*e, "date")));
    }
}

// Writes the list in the form importStartModuleUrl reads back. An entry without a date, or beyond
// the end of the dates, is stored with today's.
QString MyDownloadSite::getStartUrlXMLStr(const MyVector<QString>& urls, const MyVector<std::optional<Date>>& dates,
                                          const QString& start)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<source>");
    for (int i = 0; i < urls.size(); ++i) {
        const std::optional<Date> date = i < dates.size() ? dates.elementAt(i) : std::nullopt;
        const Date shown = date ? *date : MyUtilDate::getOnlyDate(MyUtilDate::getTodayNow());
        // Our own addresses come from a parsed attribute: escape what would end it.
        QString url = urls.elementAt(i);
        // The ampersand has to be replaced before the quote, or the ampersand of a freshly written
        // entity would be escaped a second time.
        url.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('"'), QLatin1String("&quot;"));
        QString startText = start.isNull() ? QStringLiteral("") : start;
        startText.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('"'), QLatin1String("&quot;"));
        xml += QStringLiteral("\n<module url=\"") + url + QStringLiteral("\" start_url=\"") + startText +
               QStringLiteral("\" date=\"") + MyUtilDate::getInstallDateTimeString(shown) + QStringLiteral("\" />");
    }
    xml += QStringLiteral("\n</source>\n");
    return xml;
}

// Serves fetched and stored text alike, so the rules judge the records at each reading, by the
// language, platform and version of that moment.
void MyDownloadSite::importModuleXML(const QString& text)
{
    const QString mainLanguage = MyLanguageUtil::getMainLanguage();
    const QString version = programVersion();
    MyModule::XMLRules rules;
    // A value must pass both its language lists and its platform lists. The language is captured
    // by copy, so one reading uses the same language throughout.
    rules.acceptValue = [mainLanguage](const MyHtmlElement& e) {
        return isOk(attribute(e, "lang"), attribute(e, "notLang"), mainLanguage) &&
               isPlatformOk(attribute(e, "platform"), attribute(e, "notPlatform"));
    };
    rules.platformOk = [](const QString& platform, const QString& notPlatform) {
        return isPlatformOk(platform, notPlatform);
    };
    // Versions compare as plain text, character by character.
    rules.versionOk = [version](const QString& minimum) { return !(version < minimum); };
    moduleV = MyModule::readModuleXML(text, rules);
    if (hostRoot.isEmpty())
        return;
    // Stored as read here, so the stored catalogue keeps pointing at this site.
    const auto onSite = [this](QString& url) {
        // Both "files/a.zip" and "/files/a.zip" become the root followed by "/files/a.zip".
        // Absolute addresses are left alone, so reading the stored text again does not add the
        // root twice.
        if (!url.isEmpty() && !MyDownloadHost::isAbsoluteUrl(url))
            url = hostRoot + QLatin1Char('/') + (url.startsWith(QLatin1Char('/')) ? url.mid(1) : url);
    };
    for (const auto& record : moduleV.list) {
        onSite(record->downloadUrl);
        onSite(record->smallImageUrl);
        onSite(record->largeImageUrl);
    }
}

// Failures while storing the records are shown to the user and not thrown on, so the refresh that
// called this ends normally.
void MyDownloadSite::refreshModuleDb(bool forced)
{
    const auto db = AppUtil::getSysDataDb();
    const QDateTime now = MyUtilDate::getTodayNow();
    // The site's row comes first: setDownload returns its id, which the record rows below are
    // stored under and which a new site does not have before.
    rowId = db->setDownload(rowId, name, getStartUrlXMLStr(moduleUrlV, moduleUrlDateV, startUrl), now);
    if (moduleV.empty() && !forced)
        return;
    QString current;
    try {
        MyDbTransaction transaction(*db);
        for (const auto& record : moduleV.list) {
            current = record->moduleCode;
            const int row = db->getDownloadDetailId(rowId, record->moduleCode);
            if (record->isValid()) {
                const QDateTime stored = row < 1 ? QDateTime() : db->getDownloadDetailModuleDate(row);
                // A record is left alone only when it has a row and both dates are known and
                // equal. An undated record is therefore written each time.
                if (forced || row < 1 || !record->moduleDate || !stored.isValid() || stored != *record->moduleDate)
                    db->setDownloadDetail2(rowId, row, record->moduleCode, record->lang, record->getDbXMLtype(),
                                           record->smallImageUrl, record->largeImageUrl, record->getModuleXML(),
                                           record->moduleDate ? QDateTime(*record->moduleDate) : QDateTime(), now);
            } else if (row >= 1) {
                db->execSQL(QStringLiteral("DELETE FROM download_detail WHERE download_id=? AND id=?"), {rowId, row});
            }
        }
        if (forced) {
            // Back to null: the deletions below belong to no single record of the catalogue, so a
            // failure there is reported without a code.
            current.clear();
            const auto rows = db->getDownloadDetails(rowId, 0);
            // Deletes the stored rows whose code has no record in moduleV: with A, B and C stored
            // and only A and C read, B goes. An unforced refresh leaves B in place.
            for (int r = 0; rows && r < rows->getRowCount(); ++r)
                if (!getModule(rows->getStringValueAt2(r, 2)))
                    db->execSQL(QStringLiteral("DELETE FROM download_detail WHERE download_id=? AND id=?"),
                                {rowId, rows->getIntegerValueAt2(r, 0).value_or(0)});
        }
        transaction.commit();
    } catch (...) {
        MyUtil::msgError(current.isNull() ? QStringLiteral("") : current, std::current_exception());
    }
}

void MyDownloadSite::loadModuleXML()
{
    QString joined;
    if (rowId >= 1) {
        const auto rows = AppUtil::getSysDataDb()->getDownloadDetails(rowId, 0);
        for (int r = 0; rows && r < rows->getRowCount(); ++r) {
            const QString xml = rows->getStringValueAt2(r, 7);
            if (!xml.isEmpty())
                joined += xml + QStringLiteral("\n\n");
        }
    }
    // Called with an empty text too, so that a site without stored records does not keep those of
    // an earlier import.
    importModuleXML(joined);
}

// Should a code occur twice, the first record wins.
std::shared_ptr<MyModule> MyDownloadSite::getModule(const QString& code) const
{
    if (code.isNull())
        return nullptr;
    for (const auto& record : moduleV.list)
        if (record && record->moduleCode == code)
            return record;
    return nullptr;
}

// ---------------------------------------------------------------- targeting

bool MyDownloadSite::isOk(const QString& allow, const QString& deny, const QString& values)
{
    // With no value to compare, only a record without any rule passes; even a deny list alone then
    // refuses.
    if (values.isNull())
        return allow.isNull() && deny.isNull();
    const QStringList valuePieces = pieces(values);
    // An allow list decides alone, and deny is looked at only when allow is null. Allow "hu|en"
    // passes the value "en" whatever deny holds.
    if (!allow.isNull()) {
        const QStringList allowed = pieces(allow);
        // A plain list passes on a single match. One that contains "|||" asks for all its pieces:
        // "a|||b" passes with the values "a|b|c" but not with "a".
        if (!allow.contains(QLatin1String("|||"))) {
            for (const QString& piece : allowed)
                if (valuePieces.contains(piece))
                    return true;
            return false;
        }
        for (const QString& piece : allowed)
            if (!piece.isEmpty() && !valuePieces.contains(piece))
                return false;
        return true;
    }
    if (!deny.isNull()) {
        for (const QString& piece : pieces(deny))
            if (valuePieces.contains(piece))
                return false;
    }
    return true;
}

// Unlike isOk, this checks both lists. The platform list "android|pc" passes through its "pc", but
// a notPlatform list with "mac" in it still refuses the record.
bool MyDownloadSite::isPlatformOk(const QString& platform, const QString& notPlatform)
{
    const QStringList own = {QStringLiteral("all"), QStringLiteral("pc"), QStringLiteral("mac")};
    const auto holdsOwn = [&own](const QString& list) {
        for (const QString& piece : pieces(list))
            if (own.contains(piece))
                return true;
        return false;
    };
    if (!platform.isNull() && !holdsOwn(platform))
        return false;
    if (!notPlatform.isNull() && holdsOwn(notPlatform))
        return false;
    return true;
}

bool MyDownloadSite::isCountryOk(const QString& allow, const QString& deny)
{
    return isOk(allow, deny, MyUtil::getCountry());
}

bool MyDownloadSite::isEmailOk(const QString& allow, const QString& deny)
{
    return isOk(allow, deny, AppUtil::getSysDataDb()->getProperty(QStringLiteral("USEREMAIL")));
}

bool MyDownloadSite::isLocaleOk(const QString& allow, const QString& deny)
{
    return isOk(allow, deny, QStringLiteral("en_US"));
}

bool MyDownloadSite::isHostLangOk(const QString& allow, const QString& deny)
{
    return isOk(allow, deny, MyLanguageUtil::getLocaleLanguage());
}

bool MyDownloadSite::isPrgLangOk(const QString& allow, const QString& deny)
{
    return isOk(allow, deny, MyLanguageUtil::getCurLanguageCode());
}

// The values are the module codes of the databases found, so a rule can ask for one installed
// module or, with "|||", for several together.
bool MyDownloadSite::isModuleDownloadedOk(const QString& allow, const QString& deny)
{
    QStringList codes;
    const MyDbUtil::DbList dbs = MyDbUtil::getDbs();
    for (const auto& db : dbs.list)
        if (db)
            codes << db->getDbModuleCode();
    return isOk(allow, deny, codes.join(QLatin1Char('|')));
}

bool MyDownloadSite::isCountry3Ok(const QString& allow, const QString& deny)
{
    try {
        return isOk(allow, deny, QStringLiteral("???"));
    } catch (...) {
        // A rule that cannot be read offers nothing.
        return false;
    }
}
