/*
 * Fetches the news feeds named by a start document and stores their items in the system database,
 * at most once a day per program version. A download first compares the start document's feed
 * dates with the list saved last time, then fetches the changed feeds, joins their texts, parses
 * them into items and writes these to the blog table. The feed addresses, their dates and their
 * change flags are parallel lists, matched by index. The refresh date, version and feed list are
 * saved last, so an exception on the way leaves the old values and the next call tries again.
 */
#include "blog/MyDownloadBlog.h"

#include "download/MyDownloadHost.h"
#include "download/MyDownloadSite.h"

#include "db/MyDbTransaction.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "util/MyDataStore.h"
#include "util/MyException.h"
#include "util/MyHTMLParser.h"
#include "util/MyHtmlElement.h"
#include "util/MyUtil.h"
#include "util/MyUtilConvert.h"
#include "util/MyUtilDate.h"

namespace downloadblog_detail {

const char* const kBlogDateTime = "BLOG_REFRESH_DATETIME";
const char* const kBlogVersion = "BLOG_REFRESH_PRGVERSION";
const char* const kBlogLastXml = "BLOG_REFRESH_LAST_XML";

QString blogProp(const char* name) { return AppUtil::getSysDataDb()->getProperty(QString::fromLatin1(name), QString()); }
void blogSetProp(const char* name, const QString& value) { AppUtil::getSysDataDb()->setProperty(QString::fromLatin1(name), value); }

// Stands in for a missing feed date. Midnight rather than the current time gives the same value
// all day, so an undated feed does not look changed at each check within a day.
QDateTime blogTodayMidnight() { return QDateTime(MyUtilDate::getTodayNow().date(), QTime(0, 0)); }

/// A feed date: "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss"; none when empty. Throws when it does not parse.
QDateTime blogParseDate(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    const auto date = MyUtilDate::getInstallDateTime(text.trimmed());
    return date ? QDateTime(*date) : QDateTime();
}

// Text that is not a whole number, such as "" or "3 days", gives 0 instead of an error.
int blogParseInt(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

bool blogParseVisible(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("yes") ||
           t == QLatin1String("y") || t == QLatin1String("1");
}

// An empty attribute comes back as a null string, so callers can use isNull() alone to tell that a
// condition is not set.
QString blogAttr(const MyHtmlElement& e, const char* name)
{
    const QString v = e.getAttributeValue(QString::fromLatin1(name));
    return v.isEmpty() ? QString() : v;
}

} // namespace downloadblog_detail

using namespace downloadblog_detail;

MyDownloadBlog MyDownloadBlog::getDefSite()
{
    MyDownloadBlog blog;
    blog.startUrl = MyDownloadHost::getBlogStartDocumentUrl();
    blog.myInit();
    return blog;
}

// Pads the dates with invalid ones until there is one for each address, because both lists are
// read with the same index. Items of an earlier import are dropped.
void MyDownloadBlog::myInit()
{
    while (urlDateV.size() < urlV.size())
        urlDateV.add(QDateTime());
    myBlogV = {};
}

// Both parts must hold: a refresh earlier today by another program version does not count.
bool MyDownloadBlog::isTodayFreshed()
{
    const auto date = getRefreshDate();
    return date && date->date() == MyUtilDate::getTodayNow().date() &&
           getRefreshPrgVersion() == MyDownloadSite::programVersion();
}

// The old date and a version that no real program carries make the next downloadXML run forced, so
// the saved feed list can stay: a forced run does not compare against it.
void MyDownloadBlog::markAllBlogsToRefresh()
{
    blogSetProp(kBlogDateTime, MyUtilDate::getInstallDateTimeString(QDateTime(QDate(2000, 1, 1), QTime(0, 0))));
    blogSetProp(kBlogVersion, QStringLiteral("0.0.0"));
}

std::optional<QDateTime> MyDownloadBlog::getRefreshDate()
{
    const QString text = blogProp(kBlogDateTime);
    if (text.isEmpty())
        return std::nullopt;
    try {
        const QDateTime date = blogParseDate(text);
        return date.isValid() ? std::optional<QDateTime>(date) : std::nullopt;
    } catch (...) {
        // An unreadable stored date counts as never refreshed: the feed is fetched again.
        return std::nullopt;
    }
}

QString MyDownloadBlog::getRefreshPrgVersion() { return blogProp(kBlogVersion); }
QString MyDownloadBlog::getRefreshLastXML() { return blogProp(kBlogLastXml); }

// Exceptions from fetching or parsing leave this method before anything is stored. Since the
// refresh date then stays old, the feeds are tried again on the next call.
QCoro::Task<> MyDownloadBlog::downloadXML()
{
    // After a version change all feeds are read again, even unchanged ones, since conditions on
    // the program version may now select other items.
    const bool force = getRefreshPrgVersion() != MyDownloadSite::programVersion();
    if (!force && isTodayFreshed())
        co_return;
    co_await fillStartUrlRefreshValues(force);
    QString collected;
    int fetched = 0;
    for (int i = 0; i < urlV.size(); ++i) {
        if (!changeFlagV.elementAt(i))
            continue;
        // A feed named relative to the start document lies beside it.
        const QString text = co_await MyDownloadHost::fetchText(
            MyDownloadHost::resolveBeside(startUrl, urlV.elementAt(i)), MyHttpAnswer::News);
        // An answer without a source tag is not a feed, for example an error page. Stopping here
        // keeps it from being imported as a feed with no items, which could lead to stored items
        // being deleted.
        if (!text.contains(QLatin1String("<source")))
            throw MyException(QStringLiteral("Download error (blog url)"));
        collected += QLatin1Char('\n') + text;
        ++fetched;
    }
    if (!collected.isEmpty())
        myBlogV = importXML(collected);
    // Only when all feeds were read is it known which stored items are gone. With 3 feeds and 1
    // changed, fetched is 1 and full is false, so the items of the other 2 feeds are not deleted.
    const bool full = fetched >= urlV.size() || force;
    if (fetched == 0)
        refreshProperty();
    else
        refreshDb(full);
}

// Sets one change flag per feed and returns whether at least one is set. The start document is
// loaded only while the address list is empty, so a filled list is used as it is.
QCoro::Task<bool> MyDownloadBlog::fillStartUrlRefreshValues(bool force)
{
    if (!startUrl.isEmpty() && urlV.empty())
        co_await downloadStartUrl();
    changeFlagV = {};
    for (int i = 0; i < urlV.size(); ++i)
        changeFlagV.add(true);
    if (!force) {
        MyVector<QString> storedUrls;
        MyVector<QDateTime> storedDates;
        importStartUrl(getRefreshLastXML(), storedUrls, storedDates);
        for (int i = 0; i < storedUrls.size(); ++i) {
            const int at = urlV.indexOf(storedUrls.elementAt(i));
            // A feed is skipped only if both address and date match the saved list. A feed saved
            // with 2024-03-01 and now dated 2024-03-02 keeps its flag, as does one that was not
            // saved before.
            if (at >= 0 && storedDates.elementAt(i) == urlDateV.elementAt(at))
                changeFlagV.list[at] = false;
        }
    }
    bool any = false;
    for (bool flag : changeFlagV.list)
        any = any || flag;
    co_return any;
}

QCoro::Task<> MyDownloadBlog::downloadStartUrl()
{
    // Emptied before the fetch, so that after a failed download the list is still empty and the
    // next call loads the start document again.
    urlV = {};
    urlDateV = {};
    const QString text = co_await MyDownloadHost::fetchText(startUrl, MyHttpAnswer::News);
    if (!text.contains(QLatin1String("<source")))
        throw MyException(QStringLiteral("Download error (start blog url)"));
    importStartUrl(text, urlV, urlDateV);
}

// Reads both the downloaded start document and the list saved by getStartUrlXML, appending to the
// given lists. Empty text, as before the first refresh, adds nothing, so no feed counts as
// unchanged.
void MyDownloadBlog::importStartUrl(const QString& text, MyVector<QString>& urls, MyVector<QDateTime>& dates)
{
    if (text.isEmpty())
        return;
    MyHTMLParser parser;
    parser.parse(text);
    for (const auto& e : parser.elemV.list) {
        if (e->isText || !e->isStartTag || e->tagName != QLatin1String("blog"))
            continue;
        const QString url = e->getAttributeValue(QStringLiteral("url"));
        // A feed without an address names nothing to fetch.
        if (url.isEmpty())
            continue;
        // Parsed before either list grows: a date that throws cannot leave an address without its
        // date.
        const QDateTime date = blogParseDate(e->getAttributeValue(QStringLiteral("date")));
        urls.add(url);
        dates.add(date.isValid() ? date : blogTodayMidnight());
    }
}

QString MyDownloadBlog::getStartUrlXML(const MyVector<QString>& urls, const MyVector<QDateTime>& dates)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<source>\n");
    for (int i = 0; i < urls.size(); ++i) {
        const QDateTime date = i < dates.size() && dates.elementAt(i).isValid() ? dates.elementAt(i) : blogTodayMidnight();
        QString url = urls.elementAt(i);
        // The ampersand must be replaced first. a&b"c becomes a&amp;b&quot;c; in the other order
        // the ampersand of &quot; would be escaped a second time.
        url.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('"'), QLatin1String("&quot;"));
        xml += QStringLiteral("<blog url=\"") + url + QStringLiteral("\" date=\"") +
               MyUtilDate::getInstallDateTimeString(date) + QStringLiteral("\" />\n");
    }
    return xml + QStringLiteral("</source>\n");
}

// Checks the attributes of a condition tag. They are joined by "and": one that fails rejects the
// item, and one that is absent or empty limits nothing.
bool MyDownloadBlog::isImportedElemOk(const MyHtmlElement& c)
{
    // Tests the allowing and the denying attribute separately, each with a null string in the
    // other's place, and needs both to pass. With lang="de" and no notlang, only the first test
    // runs.
    const auto pair = [&](const char* allow, const char* deny, const std::function<bool(const QString&, const QString&)>& test) {
        const QString a = blogAttr(c, allow);
        const QString d = blogAttr(c, deny);
        if (a.isNull() && d.isNull())
            return true;
        return (a.isNull() || test(a, QString())) && (d.isNull() || test(QString(), d));
    };
    const QString mainLanguage = MyLanguageUtil::getMainLanguage();
    const QString version = MyDownloadSite::programVersion();
    if (!pair("lang", "notlang", [&](const QString& a, const QString& d) { return MyDownloadSite::isOk(a, d, mainLanguage); }) ||
        !pair("prglang", "notprglang", &MyDownloadSite::isPrgLangOk) ||
        !pair("hostlang", "nothostlang", &MyDownloadSite::isHostLangOk) ||
        !pair("locale", "notlocale", &MyDownloadSite::isLocaleOk) ||
        !pair("platform", "notplatform", &MyDownloadSite::isPlatformOk) ||
        !pair("email", "notemail", &MyDownloadSite::isEmailOk) ||
        !pair("country", "notcountry", &MyDownloadSite::isCountryOk) ||
        !pair("country3", "notcountry3", &MyDownloadSite::isCountry3Ok) ||
        !pair("moduledownloaded", "notmoduledownloaded", &MyDownloadSite::isModuleDownloadedOk))
        return false;
    const QString minimum = blogAttr(c, "minimumprogramversion");
    if (!minimum.isNull() && version < minimum)
        return false;
    const QString maximum = blogAttr(c, "maximumprogramversion");
    if (!maximum.isNull() && version > maximum)
        return false;
    // "yes" keeps the item only for users without a stored e-mail address, "no" only for users
    // with one. Other values have no effect.
    const QString emailEmpty = blogAttr(c, "emailempty").toLower();
    if (!emailEmpty.isNull()) {
        const bool empty = AppUtil::getSysDataDb()->getProperty(QStringLiteral("USEREMAIL"), QString()).isEmpty();
        if (emailEmpty == QLatin1String("yes") && !empty)
            return false;
        if (emailEmpty == QLatin1String("no") && empty)
            return false;
    }
    return true;
}

// Walks the parsed tags and texts in order with two pieces of state: the open item and the tag
// whose text comes next. Several joined feeds work because each blog start tag begins a new item.
// A date that does not parse throws and ends the whole import.
MyVector<MyBlog> MyDownloadBlog::importXML(const QString& text)
{
    MyVector<MyBlog> items;
    const QString mainLanguage = MyLanguageUtil::getMainLanguage();
    MyHTMLParser parser;
    parser.isDecodeText = true;
    parser.parse(text);
    std::optional<MyBlog> item;
    std::shared_ptr<MyHtmlElement> element;
    for (const auto& e : parser.elemV.list) {
        if (!e->isText) {
            if (e->isStartTag && e->tagName == QLatin1String("blog")) {
                item = MyBlog();
                item->received_datetime = MyUtilDate::getTodayNow();
            }
            if (e->isStartTag && e->tagName == QLatin1String("condition")) {
                if (!isImportedElemOk(*e)) {
                    // Without an open item the remaining texts of this blog are skipped and its
                    // end tag adds nothing, so one failed condition drops the whole item.
                    item.reset();
                    element.reset();
                    continue;
                }
            }
            if (e->isStartTag && !e->isEndTag) {
                element = e;
            } else {
                // Text after an end tag, such as the line break before the next tag, belongs to no
                // field and must not overwrite one.
                element.reset();
                if (e->isEndTag && e->tagName == QLatin1String("blog") && item) {
                    items.add(*item);
                    item.reset();
                }
            }
            continue;
        }
        if (!element || !item || e->text.isEmpty())
            continue;
        const bool cdata = e->tagName == QLatin1String("cdata");
        // Lets a feed carry one field several times for different languages or platforms. Texts
        // that do not fit are skipped; if more than one fits, the later replaces the earlier.
        if (!MyDownloadSite::isOk(blogAttr(*element, "lang"), blogAttr(*element, "notLang"), mainLanguage) ||
            !MyDownloadSite::isPlatformOk(blogAttr(*element, "platform"), blogAttr(*element, "notPlatform"))) {
            if (cdata)
                element.reset();
            continue;
        }
        const QString& v = e->text;
        const QString& name = element->tagName;
        MyBlog& b = *item;
        if (name == QLatin1String("code"))
            b.code = v;
        else if (name == QLatin1String("title"))
            b.title = v;
        else if (name == QLatin1String("subtitle"))
            b.subtitle = v;
        else if (name == QLatin1String("text"))
            b.text = v;
        else if (name == QLatin1String("valid_to_datetime"))
            b.valid_to_datetime = blogParseDate(v);
        else if (name == QLatin1String("is_visible"))
            b.is_visible = blogParseVisible(v);
        else if (name == QLatin1String("popup_from_datetime"))
            b.popup_from_datetime = blogParseDate(v);
        else if (name == QLatin1String("popup_to_datetime"))
            b.popup_to_datetime = blogParseDate(v);
        else if (name == QLatin1String("popup_days_from_install"))
            b.popup_days_from_install = blogParseInt(v);
        else if (name == QLatin1String("popup_days_from_last_install"))
            b.popup_days_from_last_install = blogParseInt(v);
        // Fields are assigned, not appended, so the CDATA part must be the last text taken. In a
        // text tag holding a line break, CDATA "Hello" and another line break, "Hello" replaces
        // the first break and the second is ignored.
        if (cdata)
            element.reset();
    }
    return items;
}

// Matches items to stored rows by code, inside one transaction. A failure is reported here and not
// passed on; it returns before refreshProperty, so the feeds are not marked as read.
void MyDownloadBlog::refreshDb(bool full)
{
    // A full refresh goes on even without items: it then removes all stored rows, since no feed
    // names them now.
    if (myBlogV.empty() && !full) {
        refreshProperty();
        return;
    }
    const auto db = AppUtil::getSysDataDb();
    QString current;
    try {
        MyDbTransaction transaction(*db);
        QSet<QString> codes;
        // Works on a copy, as the stored state is merged into it; myBlogV keeps the values from
        // the feed.
        for (MyBlog b : myBlogV.list) {
            current = b.code;
            // An item without a code cannot be matched again: it is not kept.
            if (b.code.isEmpty())
                continue;
            codes.insert(b.code);
            const int id = db->getBlogId(b.code);
            // The feed knows nothing of the user's state, so it is taken from the stored row;
            // otherwise a read item would turn unread on each import. Visibility needs both sides:
            // an item hidden in the database stays hidden though the feed shows it, and the feed
            // can hide one that is visible.
            if (id > 0) {
                b.is_notified = db->isBlogNotified(id);
                b.is_read = db->isBlogRead(id);
                if (b.is_visible)
                    b.is_visible = db->isBlogVisible(id);
            }
            b.id = id;
            db->setBlog(b.id, b.code, b.title, b.subtitle, b.text, b.received_datetime, b.valid_to_datetime,
                        b.is_notified, b.is_read, b.is_visible, b.popup_from_datetime, b.popup_to_datetime,
                        b.popup_days_from_install, b.popup_days_from_last_install);
        }
        if (full) {
            // From here on an error belongs to no single item, so the message must not name the
            // last code.
            current.clear();
            const auto rows = db->getBlogs();
            for (int r = 0; rows && r < rows->getRowCount(); ++r)
                if (!codes.contains(rows->getStringValueAt2(r, 1)))
                    db->execSQL(QStringLiteral("DELETE FROM blog WHERE id=?"), {rows->getIntegerValueAt2(r, 0).value_or(0)});
        }
        transaction.commit();
    } catch (...) {
        MyUtil::msgError(current.isNull() ? QStringLiteral("") : current, std::current_exception());
        return;
    }
    refreshProperty();
}

// Must run only after the items are stored. The saved feed dates decide what the next refresh
// skips, so saving them earlier would make a feed count as unchanged although its items never
// arrived.
void MyDownloadBlog::refreshProperty()
{
    blogSetProp(kBlogLastXml, getStartUrlXML(urlV, urlDateV));
    blogSetProp(kBlogDateTime, MyUtilDate::getInstallDateTimeString(MyUtilDate::getTodayNow()));
    blogSetProp(kBlogVersion, MyDownloadSite::programVersion());
}
