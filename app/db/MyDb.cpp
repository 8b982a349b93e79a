/*
 * Answers questions about a module (names, versions, messages, word delimiters) from named
 * parameters, which each database kind supplies through the virtual getDbParameter. A null answer
 * leads to the next parameter name or a fixed default. Several answers are kept in optional
 * members after the first call, so a parameter that changes later is not noticed; only the schema
 * version has a way to be forgotten. Stepping between items goes from id to index and back through
 * the conversions of the kind, with -1 as the sign for no item.
 */
#include "db/MyDb.h"

#include "db/MyDbServicesInterface.h"
#include "db/MyDictDb.h"
#include "prgutil/MyLanguageUtil.h"
#include "util/MyException.h"

#include <cstdio>
#include <exception>

namespace {

// Code numbers keep characters such as U+00A0 and U+00AD recognisable; as literals they would look
// like a blank or like nothing.
QString fromCodes(std::initializer_list<char16_t> codes)
{
    QString s;
    s.reserve(static_cast<qsizetype>(codes.size()));
    for (char16_t c : codes)
        s.append(QChar(c));
    return s;
}

// Tests for null, not for empty: a LANGUAGE parameter that is present but empty stays "" and does
// not become "en".
QString withDefault(const QString& value, const QString& fallback) { return value.isNull() ? fallback : value; }

} // namespace

MyDb::~MyDb() noexcept = default;

QString MyDb::defaultNonSearchableDelims()
{
    static const QString s = fromCodes({0x0020, 0x002C, 0x002E, 0x003B, 0x002F, 0x005C, 0x002B, 0x0025, 0x003D, 0x007C,
                                        0x0024, 0x0023, 0x0026, 0x0040, 0x002A, 0x000D, 0x000A, 0x0009, 0x00A0});
    return s;
}

QString MyDb::defaultSearchableDelims()
{
    static const QString s =
        fromCodes({0x002D, 0x2014, 0x2013, 0x00AD, 0x003A, 0x003F, 0x0021, 0x0027, 0x0022, 0x201E,
                   0x201D, 0x201C, 0x2026, 0x0028, 0x0029, 0x005B, 0x005D, 0x003C, 0x003E, 0x007B,
                   0x007D, 0x00BB, 0x00AB, 0x00BF, 0x0060, 0x2018, 0x2019, 0x201A, 0x201B, 0x2032,
                   0x2033, 0x2039, 0x203A, 0x2014, 0x037E, 0x0387, 0x3002, 0x3001, 0x30FB});
    return s;
}

// The code is upper-cased to fit the parameter names: "de" leads to MODULE_NAME_DE.
QString MyDb::langSuffix() { return MyLanguageUtil::getCurLanguageCode().toUpper(); }

QString MyDb::firstParameter(std::initializer_list<QString> names)
{
    for (const QString& name : names) {
        // A parameter that is present but empty ends the search too, so it hides the names after
        // it.
        const QString value = getDbParameter(name);
        if (!value.isNull())
            return value;
    }
    return {};
}

QString MyDb::getDbModuleCode()
{
    // The base class knows the code of dictionary kinds only; another kind answers null here
    // unless it overrides the method.
    if (auto* dict = dynamic_cast<MyDictDb*>(this))
        return dict->getDictModuleCode();
    return {};
}

QString MyDb::getModuleName()
{
    if (!m_moduleName) {
        QString name = firstParameter({QStringLiteral("MODULE_NAME_") + langSuffix(), QStringLiteral("MODULE_NAME")});
        if (name.isNull()) {
            // The catalogue is asked only when there is a code to look up.
            const QString code = getModuleCode();
            name = code.isNull() ? QString() : MyDbServicesInterface::instance().catalogueTitle(code);
        }
        // Null is turned into an empty text, so callers get a text that is never null.
        m_moduleName = name.isNull() ? QString(QLatin1String("")) : name;
    }
    return *m_moduleName;
}

QString MyDb::getLanguage() { return withDefault(getDbParameter(QStringLiteral("LANGUAGE")), QStringLiteral("en")); }

QString MyDb::getDbModuleType()
{
    // The order of the tests decides: a dictionary that answers yes to more than one gets the
    // first type, and DICT is what remains.
    if (auto* dict = dynamic_cast<MyDictDb*>(this)) {
        if (dict->isHebrewOrGreek())
            return QStringLiteral("STRONG");
        if (dict->isCommentary())
            return QStringLiteral("CMT");
        if (dict->isEbook())
            return QStringLiteral("EBOOK");
        return QStringLiteral("DICT");
    }
    return {};
}

QString MyDb::getModuleShortName()
{
    // Falls back from the user's language to English, then to the module code, which can itself be
    // null.
    const QString name = firstParameter({QStringLiteral("SHORT_NAME_") + langSuffix(), QStringLiteral("SHORT_NAME_EN")});
    return name.isNull() ? getDbModuleCode() : name;
}

QString MyDb::getModuleVersion() { return withDefault(getDbParameter(QStringLiteral("VERSION")), QStringLiteral("1.0")); }

QString MyDb::getModuleMinimumProgramVersion()
{
    return withDefault(getDbParameter(QStringLiteral("MIN_PROGRAM_VERSION")), QStringLiteral("1.0"));
}

QString MyDb::getModuleMinimumAndroidProgramVersion()
{
    return withDefault(getDbParameter(QStringLiteral("MIN_ANDROID_PROGRAM_VERSION")), QStringLiteral("1.0"));
}

QString MyDb::getDefaultFontName()
{
    if (!m_defaultFontName)
        m_defaultFontName = withDefault(getDbParameter(QStringLiteral("DEFAULT_FONT_NAME")), QLatin1String(""));
    return *m_defaultFontName;
}

QString MyDb::getModuleMessage()
{
    return firstParameter({QStringLiteral("MESSAGE_") + langSuffix(), QStringLiteral("MESSAGE")});
}

bool MyDb::isModuleMessageAlwaysVisible()
{
    // Blanks and case do not matter, so " Yes " counts as true; an absent parameter gives a null
    // text, which matches none of the words and means false.
    const QString v = getDbParameter(QStringLiteral("MESSAGE_ALWAYS_VISIBLE")).trimmed().toLower();
    return v == QLatin1String("true") || v == QLatin1String("t") || v == QLatin1String("yes") ||
           v == QLatin1String("y") || v == QLatin1String("1");
}

QString MyDb::getLicenseText()
{
    return firstParameter(
        {QStringLiteral("LICENSE_TEXT_") + langSuffix(), QStringLiteral("LICENSE_TEXT"), QStringLiteral("LICENCE_TEXT")});
}

QString MyDb::getStruVersion()
{
    if (!m_struVersion)
        m_struVersion = withDefault(getDbParameter(QStringLiteral("STRU_VERSION")), QStringLiteral("1.0"));
    return *m_struVersion;
}

QString MyDb::getBibleRefChapterSeparator()
{
    if (!m_bibleRefChapterSeparator)
        m_bibleRefChapterSeparator =
            withDefault(getDbParameter(QStringLiteral("BIBLE_REF_CHAPTER_SEPARATOR")), QLatin1String(""));
    return *m_bibleRefChapterSeparator;
}

QString MyDb::getNonSearchableDelimsStr()
{
    if (!m_nonSearchableDelims)
        m_nonSearchableDelims =
            withDefault(getDbParameter(QStringLiteral("NON_SEARCHABLE_DELIMS")), defaultNonSearchableDelims());
    return *m_nonSearchableDelims;
}

QString MyDb::getSearchableDelimsStr()
{
    if (!m_searchableDelims)
        m_searchableDelims = withDefault(getDbParameter(QStringLiteral("SEARCHABLE_DELIMS")), defaultSearchableDelims());
    return *m_searchableDelims;
}

QString MyDb::getDelimsStr()
{
    if (!m_delims) {
        std::optional<QString> nonSearchable;
        std::optional<QString> searchable;
        // The lists are read separately, so a failure of the first is printed and the second is
        // still tried. If either fails, m_delims stays unset and the next call tries again.
        try {
            nonSearchable = getNonSearchableDelimsStr();
        } catch (const std::exception& e) {
            std::fprintf(stdout, "getDelimsStr: %s\n", e.what());
        }
        try {
            searchable = getSearchableDelimsStr();
        } catch (const std::exception& e) {
            std::fprintf(stdout, "getDelimsStr: %s\n", e.what());
        }
        if (!nonSearchable || !searchable)
            throw MyException(QStringLiteral("The word delimiters of the module cannot be read: ") + getFileName());
        m_delims = *nonSearchable + *searchable;
    }
    return *m_delims;
}

QString MyDb::trimWithDelims(const QString& text)
{
    // Null stays null, while a text of blanks only becomes empty. For " ab " begin stops at 1 and
    // end at 3, which leaves "ab".
    if (text.isNull())
        return text;
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// With 5 items, index 3 gives 4 and index 4 gives -1.
int MyDb::getNextItemIndex(int index) { return index + 1 < getItemRowCount() ? index + 1 : -1; }

int MyDb::getNextItemId(int id)
{
    const int index = convertItemIdToIndex(id);
    // Without this test an unknown id would step from -1 to index 0 and wrongly answer with the
    // first item.
    if (index < 0)
        return -1;
    const int next = getNextItemIndex(index);
    return next == -1 ? -1 : convertItemIndexToId(next);
}

int MyDb::getPrevItemId(int id)
{
    const int index = convertItemIdToIndex(id);
    // Covers both an unknown id (negative) and the first item (0).
    if (index <= 0)
        return -1;
    return convertItemIndexToId(index - 1);
}

// Leaves the keys as they came, not marked as searched.
void MyDb::search(MySearchParam&, const MyVector<std::shared_ptr<MySearchKey>>&) {}

void MyDb::searchingFillHashMap(MyCalcHashMap& map, int first, int last)
{
    for (int id = first; id <= last; ++id)
        map.put(id, nullptr);
}
