/*
 * Describes downloadable modules and decides which of them to offer. A record is filled either
 * from the built-in catalogue by its code or from XML text, and can be written back as XML. The
 * catalogue is read from constant tables on first use and then shared, unchanged, by the lookups,
 * type lists and language names. Lookups by code end by filling in missing download and image
 * addresses, which records read from XML do not get. The recommendations combine fixed lists per
 * language with the installed databases and the dates that tell whether a newer release is
 * offered.
 */
#include "module/MyModule.h"

#include "module/CatalogueTables.h"

#include "db/MyDb.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "util/MyHTMLParser.h"
#include "util/MyUtilDate.h"

#include <QFileInfo>
#include <QHash>

#include <cstdlib>

namespace module_detail {

/// One row of the built-in catalogue, cells as texts (null: absent).
struct Entry {
    // Null and empty differ here: a null cell leaves the module's default in place when myInit
    // copies the entry, while an empty one overwrites it.
    QString table, type, language, moduleShortName, moduleShortNameHu, title, titleHu, downloadSize, smallImageUrl,
        largeImageUrl, downloadUrl, isWithStrong, minimumProgramVersion, minimumProgramVersionAndroid, author,
        publisher, fileDate, htmlDescription, htmlDescriptionHu;
};

struct Catalogue {
    QHash<QString, Entry> entries;
    // Keeps the codes in table order, which the hash above does not.
    MyVector<QString> codes;
    QHash<QString, MyVector<QString>> typeLists;
    // Language code -> user-interface language code -> the language's name in it.
    QHash<QString, QHash<QString, QString>> languageNames;
};

// Reads the flat cell array as rows and columns. It copies only the spans, so the table data must
// outlive the reader.
class TableReader {
public:
    explicit TableReader(CatalogueTables::Table table) : m_table(table) {}
    // Twelve cells under three columns make four rows. A table must have at least one column, as
    // the count is the divisor.
    qsizetype rowCount() const { return m_table.cells.size() / m_table.columns.size(); }
    // A missing column throws instead of giving an invalid number, because cell does not check its
    // arguments.
    int column(const char* name) const
    {
        for (size_t i = 0; i < m_table.columns.size(); ++i)
            if (qstrcmp(m_table.columns[i], name) == 0)
                return static_cast<int>(i);
        throw std::logic_error(std::string("catalogue table without column ") + name);
    }
    QString cell(qsizetype row, int column) const
    {
        // Cells lie row after row: with three columns, row 2 and column 1 is cell 7.
        const char* text = m_table.cells[static_cast<size_t>(row) * m_table.columns.size() + static_cast<size_t>(column)];
        if (!text)
            return QString();
        // An empty cell becomes an empty but non-null text, so callers can still tell it from an
        // absent one.
        if (!*text)
            return QStringLiteral("");
        return QString::fromUtf8(text);
    }

private:
    CatalogueTables::Table m_table;
};

// Turns the three tables into hashes. It is called through catalogue(), which keeps the result,
// and it throws if a table lacks a column named here.
Catalogue loadCatalogue()
{
    Catalogue catalogue;
    const TableReader entries(CatalogueTables::entries());
    const int cCode = entries.column("code");
    // Pairs each column with the member it fills. A new field needs a member in Entry and a line
    // here; the loops below take their length from this array.
    const struct {
        const char* name;
        QString Entry::*field;
    } fields[] = {
        {"table", &Entry::table},
        {"type", &Entry::type},
        {"language", &Entry::language},
        {"moduleShortName", &Entry::moduleShortName},
        {"moduleShortNameHu", &Entry::moduleShortNameHu},
        {"title", &Entry::title},
        {"titleHu", &Entry::titleHu},
        {"downloadSize", &Entry::downloadSize},
        {"smallImageUrl", &Entry::smallImageUrl},
        {"largeImageUrl", &Entry::largeImageUrl},
        {"downloadUrl", &Entry::downloadUrl},
        {"isWithStrong", &Entry::isWithStrong},
        {"minimumProgramVersion", &Entry::minimumProgramVersion},
        {"minimumProgramVersionAndroid", &Entry::minimumProgramVersionAndroid},
        {"author", &Entry::author},
        {"publisher", &Entry::publisher},
        {"fileDate", &Entry::fileDate},
        {"htmlDescription", &Entry::htmlDescription},
        {"htmlDescriptionHu", &Entry::htmlDescriptionHu},
    };
    // The column numbers are looked up once, before the rows, so that names are not compared again
    // for every cell.
    int columns[std::size(fields)];
    for (size_t i = 0; i < std::size(fields); ++i)
        columns[i] = entries.column(fields[i].name);
    catalogue.entries.reserve(entries.rowCount());
    for (qsizetype row = 0; row < entries.rowCount(); ++row) {
        Entry entry;
        for (size_t i = 0; i < std::size(fields); ++i)
            entry.*fields[i].field = entries.cell(row, columns[i]);
        const QString code = entries.cell(row, cCode);
        catalogue.codes.add(code);
        // If a code stood in two rows, the later entry would replace the earlier one in the hash.
        catalogue.entries.insert(code, std::move(entry));
    }

    const TableReader lists(CatalogueTables::typeLists());
    const int cList = lists.column("list");
    const int cListCode = lists.column("code");
    // The list is created on its first row, and its codes keep the order of the table.
    for (qsizetype row = 0; row < lists.rowCount(); ++row)
        catalogue.typeLists[lists.cell(row, cList)].add(lists.cell(row, cListCode));

    const TableReader languages(CatalogueTables::languages());
    const int cLang = languages.column("code");
    const QStringList uiCodes = MyLanguageUtil::getLanguageCodes();
    for (qsizetype row = 0; row < languages.rowCount(); ++row) {
        QHash<QString, QString>& names = catalogue.languageNames[languages.cell(row, cLang)];
        // The columns are named after the user-interface language codes, so each interface
        // language needs its own column in this table, or loading throws.
        for (const QString& ui : uiCodes)
            names.insert(ui, languages.cell(row, languages.column(ui.toLatin1().constData())));
    }
    return catalogue;
}

// The static is initialised once, on the first call, even if several threads arrive together. If
// loading throws, nothing is kept and the next call tries again. References into it stay valid
// while the program runs.
const Catalogue& catalogue()
{
    static const Catalogue instance = loadCatalogue();
    return instance;
}

bool isEmpty(const QString& text) { return text.isEmpty(); }

// Asked anew on each call, so the texts follow a change of the interface language.
bool isHungarianUi() { return MyLanguageUtil::getCurLanguageCode() == QLatin1String("hu"); }

bool isAbsoluteUrl(const QString& url)
{
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString escapedText(const QString& value)
{
    // The ampersand must go first. Replaced last, it would also hit the entities just written and
    // turn "&lt;" into "&amp;lt;".
    QString out = value;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return out;
}

// Markup characters in a value must never become markup when the text is read
// back, or a site's value could add fields on the next load. A CDATA section
// cannot hold "]]>", so such a value is written with entities instead; the
// reader decodes both forms.
QString xmlValue(const QString& value, bool preferCData)
{
    const bool markup = value.contains(QLatin1Char('&')) || value.contains(QLatin1Char('<')) ||
                        value.contains(QLatin1Char('>'));
    // Has to be tested before the CDATA branch: "a]]>b" is written as "a]]&gt;b", while "A & B"
    // goes into a CDATA section and plain text stays as it is.
    if (value.contains(QLatin1String("]]>")))
        return escapedText(value);
    if (preferCData || markup)
        return QStringLiteral("<![CDATA[") + value + QStringLiteral("]]>");
    return value;
}

// Only the value is protected. The name and the attribute are written as given, so callers must
// pass fixed texts that are already valid markup, such as lang="hu".
void addElement(QString& xml, const char* name, const QString& value, const char* attribute = nullptr,
                bool cdata = false)
{
    xml += QLatin1Char('<') + QLatin1String(name);
    if (attribute)
        xml += QLatin1Char(' ') + QLatin1String(attribute);
    xml += QLatin1Char('>') + xmlValue(value, cdata) + QLatin1String("</") + QLatin1String(name) +
           QLatin1String(">\n");
}

// Upper and lower case are the same, but blanks are not trimmed, so " true" with a leading blank
// counts as false. Other texts count as false too.
bool isTrueText(const QString& text)
{
    const QString t = text.toLower();
    return t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("yes") ||
           t == QLatin1String("y") || t == QLatin1String("1");
}

// Text that is not a whole number, such as "1.5", an empty text or a number too large for int all
// give 0, which is also the value getModuleXML treats as not set.
int integerOrZero(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace module_detail

using namespace module_detail;

// ---------------------------------------------------------------- base

bool MyModuleBase::isValid() const { return !title.isEmpty(); }

// Compares the offered release date with the modification date of the installed database file.
// Without an offered date, an open database or an existing file the answer is no. It is not a pure
// query: for one code it can change fileDate.
bool MyModuleBase::isThereANewerOne()
{
    if (moduleCode == QLatin1String("SZPA")) {
        const MyModule builtIn(moduleCode);
        // For this code the later of the record's own date and the catalogue's date counts, and it
        // is stored in the record.
        if (!fileDate || (builtIn.fileDate && *builtIn.fileDate > *fileDate))
            fileDate = builtIn.fileDate;
    }
    if (!fileDate)
        return false;
    const std::shared_ptr<MyDb> db = MyDbUtil::getDb(moduleCode);
    if (!db)
        return false;
    const QFileInfo file(db->getFileName());
    if (!file.exists())
        return false;
    // Both sides are cut down to the day, so the time of the download plays no part. A file from
    // the 10th is current for an offer of the 11th, but outdated for one of the 12th.
    const Date installed = MyUtilDate::getOnlyDate(MyUtilDate::getDateTime(file.lastModified().toMSecsSinceEpoch()));
    const Date offered = MyUtilDate::getOnlyDate(*fileDate);
    // A file dated the day before the offer counts as the same release.
    return installed < offered && std::abs(MyUtilDate::getDateDiffInDay(installed, offered)) != 1;
}

// ---------------------------------------------------------------- construction

MyModule::MyModule(const QString& code)
{
    // The defaults must come first: myInit sets only some of the fields and flags and relies on
    // the others being cleared.
    setDefaults();
    myInit(code);
}

void MyModule::setDefaults()
{
    isBible = isDict = isCmt = isRef = isEbook = isAudioBible = isTransl = isMap = isWithStrong = false;
    htmlDescription = QStringLiteral("");
    htmlDescriptionHu = QStringLiteral("");
    recommended = 0;
    downloadOrder = 0;
}

MyModule MyModule::fromEmpty() { return MyModule(EmptyTag{}); }

std::shared_ptr<MyModule> MyModule::clone() const { return std::make_shared<MyModule>(*this); }

// Fills the record for a code from the catalogue. A code without an entry stays a Bible with an
// empty title, which isValid reports as not valid, though it still gets a default download
// address.
void MyModule::myInit(const QString& code)
{
    moduleCode = code;
    moduleShortName = QStringLiteral("");
    title = QStringLiteral("");
    htmlDescription = QStringLiteral("");
    lang = QStringLiteral("");
    // A module is a Bible until its code or its catalogue type says otherwise.
    isBible = true;
    // Leaves before applyEndDefaults, because an address built without a code would make no sense.
    // readModuleXML starts its records from this state.
    if (code.isEmpty())
        return;
    if (code == QLatin1String("MyNote")) {
        isBible = false;
        isDict = true;
    } else if (code == QLatin1String("MyCommentary")) {
        isBible = false;
        isCmt = true;
    }
    const auto& entries = catalogue().entries;
    const auto it = entries.constFind(code);
    if (it != entries.cend()) {
        const Entry& e = *it;
        // The Bible flag is already set, so only other types need the call. An entry without a
        // type also gets here, but setDbXMLtype ignores null and the flags stay as they are.
        if (e.type != QLatin1String("BIBLE"))
            setDbXMLtype(e.type);
        // Copies only values the catalogue really has; an absent one must not wipe out the
        // default.
        const auto set = [](QString& field, const QString& value) {
            if (!value.isNull())
                field = value;
        };
        set(lang, e.language);
        set(moduleShortName, e.moduleShortName);
        set(moduleShortNameHu, e.moduleShortNameHu);
        set(title, e.title);
        set(titleHu, e.titleHu);
        set(downloadSize, e.downloadSize);
        set(smallImageUrl, e.smallImageUrl);
        set(largeImageUrl, e.largeImageUrl);
        set(downloadUrl, e.downloadUrl);
        set(minimumProgramVersion, e.minimumProgramVersion);
        set(minimumProgramVersionAndroid, e.minimumProgramVersionAndroid);
        set(author, e.author);
        set(publisher, e.publisher);
        set(htmlDescriptionHu, e.htmlDescriptionHu);
        if (!e.htmlDescription.isNull())
            htmlDescription += e.htmlDescription;
        // Only the exact text "true" counts here, unlike the wider choice isTrueText allows for
        // XML.
        if (e.isWithStrong == QLatin1String("true"))
            isWithStrong = true;
        if (!e.fileDate.isNull())
            fileDate = MyUtilDate::getInstallDate(e.fileDate);
    }
    // Runs after the entry was copied, since it depends on the final kind flags and must not
    // replace an address the catalogue gave.
    applyEndDefaults();
}

void MyModule::applyEndDefaults()
{
    // The default address is made from kind and code: a dictionary with the code BDB gets
    // "download/Dict-BDB.zip". If no kind flag is set, the address stays empty.
    if (downloadUrl.isEmpty()) {
        const char* kind = isBible        ? "Bible"
                           : isDict       ? "Dict"
                           : isCmt        ? "Commentary"
                           : isEbook      ? "Ebook"
                           : isRef        ? "Reference"
                           : isAudioBible ? "Audio"
                           : isTransl     ? "Transl"
                           : isMap        ? "Map"
                                          : nullptr;
        if (kind)
            downloadUrl = QStringLiteral("download/") + QLatin1String(kind) + QLatin1Char('-') + moduleCode +
                          QStringLiteral(".zip");
    }
    // A bare file name is completed with the image site and a folder for kind and size. For a
    // Bible the small image goes under bible_55x80 and the large one under bible_170x250;
    // references, audio, translations and maps share "other". Whether the large name is completed
    // depends on the small one.
    if (!smallImageUrl.isEmpty() && !isAbsoluteUrl(smallImageUrl)) {
        const char* folder = isBible ? "bible" : isDict ? "dict" : isCmt ? "cmt" : isEbook ? "ebook" : "other";
        const QString base = imageSiteAddress + QStringLiteral("/download/module/") + QLatin1String(folder);
        smallImageUrl = base + QStringLiteral("_55x80/") + smallImageUrl;
        largeImageUrl = base + QStringLiteral("_170x250/") + largeImageUrl;
    }
}

// Gives null for a code the catalogue does not have.
QString MyModule::getCatalogueTable(const QString& code)
{
    const auto& entries = catalogue().entries;
    const auto it = entries.constFind(code);
    return it == entries.cend() ? QString() : it->table;
}

MyVector<QString> MyModule::getCatalogueCodes() { return catalogue().codes; }

// ---------------------------------------------------------------- texts

QString MyModule::getModuleNameWithAlt() const
{
    // The Hungarian title is used only if there is one; otherwise the general title serves for
    // this language too.
    if (isHungarianUi() && !titleHu.isEmpty())
        return titleHu;
    return title;
}

// The code itself is the last resort, so the result is empty only if the code is empty.
QString MyModule::getModuleShortNameWithAlt() const
{
    if (isHungarianUi() && !moduleShortNameHu.isEmpty())
        return moduleShortNameHu;
    if (!moduleShortName.isEmpty())
        return moduleShortName;
    return moduleCode;
}

QString MyModule::getModuleDescriptionWithAlt() const
{
    if (isHungarianUi() && !htmlDescriptionHu.isEmpty())
        return htmlDescriptionHu;
    return htmlDescription;
}

// With a Hungarian interface, a module with a Hungarian title counts as Hungarian whatever its own
// language. A module without a language counts as English.
QString MyModule::getLangWithAlt() const
{
    if (isHungarianUi() && !titleHu.isEmpty())
        return QStringLiteral("hu");
    if (!lang.isEmpty())
        return lang;
    return QStringLiteral("en");
}

// ---------------------------------------------------------------- kind

QString MyModule::getDbXMLtype() const
{
    // The first flag set in this order wins. setDbXMLtype sets at most one, so a type it
    // recognises comes back unchanged; with no flag set the text is empty.
    if (isBible)
        return QStringLiteral("BIBLE");
    if (isDict)
        return QStringLiteral("DICT");
    if (isCmt)
        return QStringLiteral("CMT");
    if (isEbook)
        return QStringLiteral("EBOOK");
    if (isRef)
        return QStringLiteral("REF");
    if (isMap)
        return QStringLiteral("MAP");
    if (isTransl)
        return QStringLiteral("TRANSL");
    if (isAudioBible)
        return QStringLiteral("AUDIOBIBLE");
    return QStringLiteral("");
}

// Null leaves the flags alone, but any other text resets all of them. Blanks around the name are
// allowed, while case matters: " DICT " sets the dictionary flag, "dict" leaves no kind at all.
void MyModule::setDbXMLtype(const QString& type)
{
    if (type.isNull())
        return;
    const QString name = type.trimmed();
    isBible = name == QLatin1String("BIBLE");
    isDict = name == QLatin1String("DICT");
    isCmt = name == QLatin1String("CMT");
    isEbook = name == QLatin1String("EBOOK");
    isRef = name == QLatin1String("REF");
    isMap = name == QLatin1String("MAP");
    isTransl = name == QLatin1String("TRANSL");
    isAudioBible = name == QLatin1String("AUDIOBIBLE");
}

bool MyModule::isModuleInstalled() const
{
    // Dictionaries, commentaries and e-books share one list of installed codes. A module without a
    // kind is reported as not installed.
    const MyDbUtil* registry = MyDbUtil::getInstance();
    const MyVector<QString>* codes = isBible                    ? &registry->bibleCodeV
                                     : isDict || isCmt || isEbook ? &registry->dictCodeV
                                     : isRef                      ? &registry->refCodeV
                                     : isAudioBible               ? &registry->audioCodeV
                                     : isTransl                   ? &registry->transCodeV
                                     : isMap                      ? &registry->mapCodeV
                                                                  : nullptr;
    return codes && codes->contains(moduleCode);
}

// ---------------------------------------------------------------- XML form

QString MyModule::getModuleXML() const
{
    // Writes the form that readModuleXML reads. Code, title, type, language, download address and
    // size are written even when empty; the other fields appear only when they hold something.
    // Hungarian variants reuse the element name with a lang attribute.
    QString xml = QStringLiteral("<module>\n");
    addElement(xml, "moduleCode", moduleCode);
    if (!isEmpty(moduleShortName))
        addElement(xml, "moduleShortName", moduleShortName);
    if (!isEmpty(moduleShortNameHu))
        addElement(xml, "moduleShortName", moduleShortNameHu, "lang=\"hu\"");
    addElement(xml, "title", title);
    if (!isEmpty(titleHu))
        addElement(xml, "title", titleHu, "lang=\"hu\"");
    addElement(xml, "type", getDbXMLtype());
    if (!isEmpty(version))
        addElement(xml, "version", version);
    // Descriptions hold HTML, so CDATA is asked for whether or not the text contains markup
    // characters.
    if (!isEmpty(htmlDescription))
        addElement(xml, "htmlDescription", htmlDescription, nullptr, true);
    if (!isEmpty(htmlDescriptionHu))
        addElement(xml, "htmlDescription", htmlDescriptionHu, "lang=\"hu\"", true);
    if (!isEmpty(smallImageUrl))
        addElement(xml, "smallImageUrl", smallImageUrl);
    if (!isEmpty(largeImageUrl))
        addElement(xml, "largeImageUrl", largeImageUrl);
    addElement(xml, "language", lang);
    addElement(xml, "downloadUrl", downloadUrl);
    addElement(xml, "downloadSize", downloadSize);
    if (!isEmpty(fileSize))
        addElement(xml, "fileSize", fileSize);
    // Written as a date alone, while moduleDate below also keeps its time. Each has its own
    // matching parser in readModuleXML.
    if (fileDate)
        addElement(xml, "fileDate", MyUtilDate::getInstallDateString(*fileDate));
    if (!isEmpty(minimumProgramVersion))
        addElement(xml, "minimumProgramVersion", minimumProgramVersion, "platform=\"PC\"");
    if (!isEmpty(minimumProgramVersionAndroid))
        addElement(xml, "minimumProgramVersion", minimumProgramVersionAndroid, "platform=\"ANDROID\"");
    // Zero is the default for both numbers, so leaving it out loses nothing when the text is read
    // back.
    if (recommended != 0)
        addElement(xml, "recommended", QString::number(recommended), "platform=\"PC\"");
    if (downloadOrder != 0)
        addElement(xml, "downloadOrder", QString::number(downloadOrder), "platform=\"PC\"");
    if (isWithStrong)
        addElement(xml, "isWithStrong", QStringLiteral("true"));
    if (!isEmpty(topic))
        addElement(xml, "topic", topic);
    if (!isEmpty(author))
        addElement(xml, "author", author);
    if (!isEmpty(publisher))
        addElement(xml, "publisher", publisher);
    if (!isEmpty(christiangroup))
        addElement(xml, "christiangroup", christiangroup);
    if (moduleDate)
        addElement(xml, "moduleDate", MyUtilDate::getInstallDateTimeString(*moduleDate));
    xml += QStringLiteral("</module>");
    return xml;
}

// Walks the parser's flat list of tags and texts. The last opened element names the field that the
// next text fills, and a record joins the result when its end tag comes. The tests in rules are
// optional; one that is not set lets everything through.
MyVector<std::shared_ptr<MyModule>> MyModule::readModuleXML(const QString& text, const XMLRules& rules)
{
    MyVector<std::shared_ptr<MyModule>> records;
    MyHTMLParser parser;
    // Needed to turn the entities written by escapedText back into the original characters.
    parser.isDecodeText = true;
    parser.parse(text);

    std::shared_ptr<MyModule> record;
    std::shared_ptr<MyHtmlElement> element;
    for (int i = 0; i < parser.elemV.size(); ++i) {
        const auto& item = parser.elemV.elementAt(i);
        if (!item->isText) {
            if (item->isStartTag && item->tagName == QLatin1String("module")) {
                // The start values of an empty-code lookup: no address defaults.
                record = std::make_shared<MyModule>();
            }
            // Only an opened element can receive text. An end tag or an element closed in itself
            // clears it, so the white space between two fields is not taken as a value.
            if (item->isStartTag && !item->isEndTag) {
                element = item;
            } else {
                element.reset();
                // A record is kept only at its end tag, so a module cut off at the end of the text
                // is left out. After a drop there is no record, and the end tag adds nothing.
                if (item->isEndTag && item->tagName == QLatin1String("module") && record) {
                    records.add(record);
                    record.reset();
                }
            }
            continue;
        }
        // Empty text is skipped too, so the field keeps its start value.
        if (!element || !record || item->text.isEmpty())
            continue;
        const bool cdata = item->tagName == QLatin1String("cdata");
        // A refused value costs only this field, not the module. Apart from lang, the branches
        // below look at no attributes, so a choice by platform attribute has to be made in this
        // rule.
        if (rules.acceptValue && !rules.acceptValue(*element)) {
            if (cdata)
                element.reset();
            continue;
        }
        const QString& value = item->text;
        const QString& name = element->tagName;
        const bool hu = element->getAttributeValue(QStringLiteral("lang")) == QLatin1String("hu");
        bool drop = false;
        MyModule& r = *record;
        // Names are compared in lower case, although getModuleXML writes them in mixed case. The
        // code may also come in an element named shortname.
        if (name == QLatin1String("modulecode") || name == QLatin1String("shortname")) {
            r.moduleCode = value;
        } else if (name == QLatin1String("moduleshortname")) {
            (hu ? r.moduleShortNameHu : r.moduleShortName) = value;
        } else if (name == QLatin1String("title")) {
            (hu ? r.titleHu : r.title) = value;
        } else if (name == QLatin1String("type")) {
            r.setDbXMLtype(value);
        } else if (name == QLatin1String("version")) {
            r.version = value;
        } else if (name == QLatin1String("htmldescription")) {
            (hu ? r.htmlDescriptionHu : r.htmlDescription) = value;
        } else if (name == QLatin1String("language")) {
            r.lang = value;
        } else if (name == QLatin1String("downloadurl")) {
            r.downloadUrl = value;
        } else if (name == QLatin1String("downloadsize")) {
            r.downloadSize = value;
        } else if (name == QLatin1String("filedate")) {
            r.fileDate = MyUtilDate::covertStringToInstallDate(value);
        } else if (name == QLatin1String("smallimageurl")) {
            r.smallImageUrl = value;
        } else if (name == QLatin1String("largeimageurl")) {
            r.largeImageUrl = value;
        } else if (name == QLatin1String("filesize")) {
            r.fileSize = value;
        } else if (name == QLatin1String("minimumprogramversion")) {
            r.minimumProgramVersion = value;
            // A program version the rule rejects drops the whole module, not just this value.
            drop = rules.versionOk && !rules.versionOk(value);
        } else if (name == QLatin1String("recommended")) {
            r.recommended = integerOrZero(value);
        } else if (name == QLatin1String("downloadorder")) {
            r.downloadOrder = integerOrZero(value);
        } else if (name == QLatin1String("iswithstrong")) {
            r.isWithStrong = isTrueText(value);
        } else if (name == QLatin1String("topic")) {
            r.topic = value;
        } else if (name == QLatin1String("author")) {
            r.author = value;
        } else if (name == QLatin1String("publisher")) {
            r.publisher = value;
        } else if (name == QLatin1String("christiangroup")) {
            r.christiangroup = value;
        } else if (name == QLatin1String("moduledate")) {
            // One bad date must not cost the whole catalogue: the field stays unset.
            try {
                r.moduleDate = MyUtilDate::getInstallDateTime(value);
            } catch (const std::exception&) {
                r.moduleDate.reset();
            }
        } else if (name == QLatin1String("platform")) {
            // One rule serves both elements: the first argument is the platform the module is for,
            // the second the one it is not for, and the unused one is null.
            drop = rules.platformOk && !rules.platformOk(value, QString());
        } else if (name == QLatin1String("notplatform")) {
            drop = rules.platformOk && !rules.platformOk(QString(), value);
        }
        if (drop) {
            // Without a record the remaining fields of this module are ignored until the next
            // module tag starts a new one.
            record.reset();
            element.reset();
        } else if (cdata) {
            // The value is complete after a CDATA section. A line break before the end tag would
            // otherwise arrive as another text and overwrite it.
            element.reset();
        }
    }
    return records;
}

// ---------------------------------------------------------------- type lists

namespace module_detail {

// An unknown list name gives an empty list, so a kind without downloadable modules needs no
// special case in the callers.
MyVector<QString> typeList(const char* name)
{
    const auto& lists = catalogue().typeLists;
    const auto it = lists.constFind(QLatin1String(name));
    return it == lists.cend() ? MyVector<QString>() : *it;
}

} // namespace module_detail

MyVector<QString> MyModule::getBibleTypes() { return typeList("BIBLE"); }
MyVector<QString> MyModule::getDictTypes() { return typeList("DICT"); }
MyVector<QString> MyModule::getCmtTypes() { return typeList("CMT"); }
MyVector<QString> MyModule::getEbookTypes() { return typeList("EBOOK"); }
MyVector<QString> MyModule::getCrossrefTypes() { return typeList("REF"); }
MyVector<QString> MyModule::getAudioBibleTypes() { return typeList("AUDIOBIBLE"); }
MyVector<QString> MyModule::getTransTypes() { return typeList("TRANSL"); }
MyVector<QString> MyModule::getMapTypes() { return typeList("MAP"); }

// The codes come kind by kind in the order below, each kind in table order. The dicts switch
// covers commentaries and e-books as well. Codes are appended without a check for repeats.
MyVector<QString> MyModule::getAllDownloadableModuleTypes(bool bibles, bool dicts, bool refs, bool audio, bool transl,
                                                          bool maps)
{
    MyVector<QString> codes;
    if (bibles)
        codes.addAll(getBibleTypes());
    if (dicts) {
        codes.addAll(getDictTypes());
        codes.addAll(getCmtTypes());
        codes.addAll(getEbookTypes());
    }
    if (refs)
        codes.addAll(getCrossrefTypes());
    if (audio)
        codes.addAll(getAudioBibleTypes());
    if (transl)
        codes.addAll(getTransTypes());
    if (maps)
        codes.addAll(getMapTypes());
    return codes;
}

// Builds a full record for each candidate to learn its language. Because getLangWithAlt decides,
// the result depends on the interface: in Hungarian, an English module with a Hungarian title is
// found under "hu" and not under "en". Audio Bibles are left out.
MyVector<QString> MyModule::getAllDownloadableModuleTypesFromLang(const QString& language, bool bibles, bool dicts,
                                                                  bool refs, bool transl, bool maps)
{
    const MyVector<QString> all = getAllDownloadableModuleTypes(bibles, dicts, refs, false, transl, maps);
    MyVector<QString> codes;
    for (int i = 0; i < all.size(); ++i) {
        const QString& code = all.elementAt(i);
        if (MyModule(code).getLangWithAlt() == language)
            codes.add(code);
    }
    return codes;
}

// Collects the suggestions for the user's main language, takes out what is installed, and then
// appends installed modules with a newer release. siteModules may be null; the built-in catalogue
// then supplies the dates.
MyVector<QString> MyModule::getRecommendedModuleTypes(const MyVector<std::shared_ptr<MyModule>>* siteModules,
                                                      bool bibles, bool dicts, bool refs, bool transl, bool maps)
{
    // Codes that stand for a module by its role in the lists below.
    const QString lexicon = QStringLiteral("Thayer");
    const QString notes = QStringLiteral("Scofield");
    const QString topicalRefs = QStringLiteral("RefNave");
    const QString greekHebrew[] = {QStringLiteral("GreekHebrew"), QStringLiteral("HebrewGreek")};

    const QString main = MyLanguageUtil::getMainLanguage();
    MyVector<QString> result;
    // The lists overlap, so each code is added only if it is not there yet; the first mention
    // decides its place.
    const auto add = [&result](std::initializer_list<QString> codes) {
        for (const QString& code : codes)
            result.addUnique(code);
    };
    if (main == QLatin1String("hu")) {
        // For Hungarian, asking for Bibles also brings dictionaries, references and maps. This
        // changes the parameters themselves, so the shared maps step further down follows it as
        // well.
        if (bibles)
            dicts = refs = maps = true;
        if (bibles)
            add({QStringLiteral("HUN"), QStringLiteral("IMIT"), QStringLiteral("KJV")});
        if (dicts)
            add({QStringLiteral("Strong_HU"), QStringLiteral("Strong_HU2"), QStringLiteral("Strong_HU_HEB"),
                 QStringLiteral("Strong_HU_HEB2"), QStringLiteral("Scofield jegyzet"), greekHebrew[0], greekHebrew[1]});
        if (transl)
            add({QStringLiteral("FD_en_hu")});
        if (refs)
            add({QStringLiteral("RefKG"), topicalRefs});
    } else {
        // The lists do not own their texts; the arrays behind them live as long as the table
        // below. An entry must therefore not be used outside this block.
        struct Fixed {
            const char* language;
            std::initializer_list<QString> bibles, dicts, transl;
        };
        const QString bdb = QStringLiteral("BDB");
        const Fixed fixed[] = {
            {"de",
             {QStringLiteral("GerElb1905"), QStringLiteral("GerSch2000")},
             {bdb, lexicon, greekHebrew[0], greekHebrew[1], QStringLiteral("MAK"), QStringLiteral("Bengel"), notes},
             {}},
            {"en",
             {QStringLiteral("KJV"), QStringLiteral("NASB+")},
             {QStringLiteral("ISBE"), bdb, lexicon, greekHebrew[0], greekHebrew[1], notes},
             {}},
            {"es",
             {QStringLiteral("SpaRV"), QStringLiteral("NBLH")},
             {bdb, lexicon, greekHebrew[0], greekHebrew[1]},
             {QStringLiteral("FD_en_es")}},
            {"fr",
             {QStringLiteral("FreSG21"), QStringLiteral("FreOstervald")},
             {bdb, lexicon, greekHebrew[0], greekHebrew[1], QStringLiteral("FreCJE")},
             {QStringLiteral("FD_en_fr")}},
            {"it",
             {QStringLiteral("ItaRive"), QStringLiteral("ItaNR2006")},
             {bdb, lexicon, greekHebrew[0], greekHebrew[1], notes},
             {QStringLiteral("FD_en_it")}},
            {"pt",
             {QStringLiteral("PorAA"), QStringLiteral("PorJFA-RA(Br)")},
             {bdb, lexicon, greekHebrew[0], greekHebrew[1], notes},
             {QStringLiteral("ER_en_pt")}},
        };
        const Fixed* match = nullptr;
        for (const Fixed& f : fixed)
            if (main == QLatin1String(f.language))
                match = &f;
        if (match) {
            if (bibles)
                add(match->bibles);
            if (dicts)
                add(match->dicts);
            if (transl)
                add(match->transl);
        } else {
            // A language without a fixed row gets all modules in that language, except one map
            // code, followed by a general English set. Codes already found in the first step are
            // not repeated.
            const MyVector<QString> own = getAllDownloadableModuleTypesFromLang(main, bibles, dicts, refs, transl, maps);
            for (int i = 0; i < own.size(); ++i)
                if (own.elementAt(i) != QLatin1String("MapQuestOpenAerial"))
                    result.addUnique(own.elementAt(i));
            if (bibles)
                add({QStringLiteral("KJV")});
            if (dicts)
                add({bdb, lexicon, greekHebrew[0], greekHebrew[1], notes});
        }
        if (refs)
            add({topicalRefs});
    }
    if (maps)
        add({QStringLiteral("BibleMaps"), QStringLiteral("Countries"), QStringLiteral("NASABlueMarble")});

    // Installed modules are all removed before any is added back, so that a removal cannot strike
    // out an update. A current KJV disappears from the result; an outdated one returns at its end.
    const MyDbUtil::DbList dbs = MyDbUtil::getDbs(true, true);
    for (int i = 0; i < dbs.size(); ++i)
        if (const auto& db = dbs.elementAt(i))
            result.removeObject(db->getDbModuleCode());
    for (int i = 0; i < dbs.size(); ++i) {
        const auto& db = dbs.elementAt(i);
        if (!db)
            continue;
        const QString code = db->getDbModuleCode();
        std::shared_ptr<MyModule> record;
        // The site's record is preferred, as its date can be later than the one in the built-in
        // catalogue. The first record with the code is taken.
        if (siteModules)
            for (int k = 0; k < siteModules->size() && !record; ++k)
                if (siteModules->elementAt(k) && siteModules->elementAt(k)->moduleCode == code)
                    record = siteModules->elementAt(k);
        if (!record)
            record = std::make_shared<MyModule>(code);
        // Applies to every installed module, so an update is offered even for a code that was
        // never among the suggestions or whose kind was not asked for.
        if (record->isThereANewerOne())
            result.add(code);
    }
    return result;
}

// Gives the language's name in the interface language, or in English if that name is empty. An
// unknown language code gives an empty text, not the code.
QString MyModule::getLangFordit(const QString& languageCode)
{
    const auto& names = catalogue().languageNames;
    const auto it = names.constFind(languageCode);
    if (it == names.cend())
        return QStringLiteral("");
    const QString name = it->value(MyLanguageUtil::getCurLanguageCode());
    return name.isEmpty() ? it->value(QStringLiteral("en")) : name;
}
