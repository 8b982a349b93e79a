/*
 * Answers the dictionary interface from a database's parameters, items and commentary rows. Flags,
 * category and start ids are read once from the parameters and then held in optional members, so a
 * parameter changed later is not seen by an object that has already answered; the HTML flag is
 * read on each call. Whether the base is a commentary decides the path of lookups and labels:
 * commentary entries are found and named by verse, others by headword or code. Item ids link the
 * two directions, since lookup yields an id and the label methods turn an id back into text.
 */
#include "db/MyDictDbSQL.h"

#include "db/MyDbItem.h"
#include "util/MyUtil.h"

#include <cstdio>

namespace {

// A null string means the parameter is absent and gives nullopt, which lets callers choose their
// own default. Text that is present but not recognised is reported on stdout and counts as false,
// so " Yes " gives true and "maybe" gives false.
std::optional<bool> toBoolean(const QString& value)
{
    if (value.isNull())
        return std::nullopt;
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("true") || v == QLatin1String("t") || v == QLatin1String("yes") || v == QLatin1String("y") ||
        v == QLatin1String("1"))
        return true;
    if (!(v == QLatin1String("false") || v == QLatin1String("f") || v == QLatin1String("no") ||
          v == QLatin1String("n") || v == QLatin1String("0")))
        std::fprintf(stdout, "convertToBoolean:%s:  class:QString\n", v.toUtf8().constData());
    return false;
}

// Only a null value gives nullopt, so a caller's value_or default covers just the absent
// parameter: " 12 " gives 12, while "abc" gives 0. The words "true" and "false" are matched
// exactly, before any trimming.
std::optional<int> toInteger(const QString& value)
{
    if (value.isNull())
        return std::nullopt;
    if (value == QLatin1String("true"))
        return 1;
    if (value == QLatin1String("false"))
        return 0;
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok ? n : 0;
}

/// text with its LIKE wildcards escaped by a backslash.
QString escapeLike(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The backslash must be escaped as well, or one in the text would be taken as the escape
        // sign itself: "a_b%" becomes "a\_b\%". The result fits only queries that declare ESCAPE
        // '\'.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

} // namespace

MyDictDbSQL::MyDictDbSQL(const QString& path, bool create, bool foreign) : MyDbSQL(DeferOpen{})
{
    // Opening waits for this body because the base constructor would run before the members here
    // exist; from here, virtual calls reach this class's overrides.
    openAndPrepare(path, create, foreign);
}

MyDictDbSQL::~MyDictDbSQL() noexcept = default;

std::optional<bool> MyDictDbSQL::getBooleanDbParameter(const QString& name) { return toBoolean(getDbParameter(name)); }

std::optional<int> MyDictDbSQL::getIntegerDbParameter(const QString& name) { return toInteger(getDbParameter(name)); }

QString MyDictDbSQL::getDictModuleCode()
{
    if (!m_dictModuleCode) {
        const QString code = getDbParameter(QStringLiteral("DICT_TYPE"));
        // An absent code is not cached, so the next call reads the parameter again. A code given
        // through setDbModuleCode is already held and takes precedence over the parameter.
        if (code.isNull())
            return code;
        m_dictModuleCode = code;
    }
    return *m_dictModuleCode;
}

QString MyDictDbSQL::getDictCategoryType()
{
    if (!m_categoryType) {
        QString type = getDbParameter(QStringLiteral("DICT_CATEGORY_TYPE"));
        if (type.isNull() && isHebrewOrGreek())
            type = QStringLiteral("STRONG");
        // A null type is cached too, unlike an absent module code.
        m_categoryType = type;
    }
    return *m_categoryType;
}

bool MyDictDbSQL::isCommentary()
{
    if (!m_commentary)
        m_commentary = getBooleanDbParameter(QStringLiteral("COMMENTARY")).value_or(false);
    return *m_commentary;
}

bool MyDictDbSQL::isDisplayCode()
{
    if (!m_displayCode)
        m_displayCode = getBooleanDbParameter(QStringLiteral("DISPLAY_CODE")).value_or(false);
    return *m_displayCode;
}

bool MyDictDbSQL::isEtymologyExist()
{
    if (!m_etymology)
        m_etymology = getBooleanDbParameter(QStringLiteral("ISETYMOLOGYEXIST")).value_or(false);
    return *m_etymology;
}

bool MyDictDbSQL::isEbook()
{
    if (!m_ebook) {
        QString value = getDbParameter(QStringLiteral("EBOOK"));
        // Without the parameter, a base that is not a commentary counts as an e-book. When it is
        // present, only the exact text "Y" counts as true; "y" or "1" does not.
        if (value.isNull())
            value = isCommentary() ? QStringLiteral("N") : QStringLiteral("Y");
        m_ebook = value == QLatin1String("Y");
    }
    return *m_ebook;
}

bool MyDictDbSQL::isHtmlText()
{
    const QString value = getDbParameter(QStringLiteral("IS_HTML_TEXT"));
    return value.isNull() || value == QLatin1String("Y");
}

// Returns -1 when the parameter is absent; any value from 0 up marks the Hebrew part as present, 0
// being a valid start id.
int MyDictDbSQL::hebrewStartId()
{
    if (!m_hebrewStartId)
        m_hebrewStartId = getIntegerDbParameter(QStringLiteral("HEBREW_DICT_START_ID")).value_or(-1);
    return *m_hebrewStartId;
}

int MyDictDbSQL::greekStartId()
{
    if (!m_greekStartId)
        m_greekStartId = getIntegerDbParameter(QStringLiteral("GREEK_DICT_START_ID")).value_or(-1);
    return *m_greekStartId;
}

bool MyDictDbSQL::isHebrew() { return hebrewStartId() >= 0; }
bool MyDictDbSQL::isGreek() { return greekStartId() >= 0; }
bool MyDictDbSQL::isHebrewOrGreek() { return isHebrew() || isGreek(); }

bool MyDictDbSQL::isHebrewNumber(int itemId)
{
    if (!isHebrew())
        return false;
    isGreek();
    // Hebrew entries are taken to come before the Greek ones. With a Greek start id of 5000, item
    // 4999 is Hebrew and 5000 is Greek; without a Greek part every id counts as Hebrew.
    return greekStartId() == -1 || itemId < greekStartId();
}

QString MyDictDbSQL::verseText(const MyDbServicesInterface::Verse& verse)
{
    return MyDbServicesInterface::instance().bookShortName(verse.book) + QLatin1Char(' ') +
           QString::number(verse.chapter) + QLatin1Char(':') + QString::number(verse.verse);
}

std::optional<MyDbServicesInterface::Verse> MyDictDbSQL::getCommentaryVerse(int itemId)
{
    const auto rows = getCommentary(itemId);
    if (rows->getRowCount() == 0)
        return std::nullopt;
    // Columns 1 to 3 hold book, chapter and verse. Only the first row is used, and a null column
    // becomes 0.
    return MyDbServicesInterface::Verse{rows->getIntegerValueAt2(0, 1).value_or(0),
                                        rows->getIntegerValueAt2(0, 2).value_or(0),
                                        rows->getIntegerValueAt2(0, 3).value_or(0)};
}

std::optional<VerseParam> MyDictDbSQL::getCommentaryVerseParam(int itemId)
{
    const auto v = getCommentaryVerse(itemId);
    if (!v)
        return std::nullopt;
    return VerseParam(v->book, v->chapter, v->verse);
}

MyDictParam MyDictDbSQL::getDictParam(int itemId)
{
    MyDictParam param(getDictModuleCode(), itemId);
    // The code stays unset for an entry with a verse. A commentary entry without one falls through
    // to the item's own code and name.
    if (isCommentary())
        if (const auto verse = getCommentaryVerse(itemId)) {
            param.headword = verseText(*verse);
            return param;
        }
    const auto item = getDbItem(itemId);
    param.code = item->getCode();
    param.headword = item->getName();
    return param;
}

int MyDictDbSQL::lookupDictID(const QString& text, bool nearest, bool checkPrefix)
{
    Q_UNUSED(nearest);
    Q_UNUSED(checkPrefix);
    if (text.isEmpty())
        return -1;
    QString key = text;
    // A bare prefix letter, in either case, stands for the first number of its part: "h" looks up
    // "H1".
    if (isHebrew() && key.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0)
        key = QStringLiteral("H1");
    else if (isGreek() && key.compare(QLatin1String("G"), Qt::CaseInsensitive) == 0)
        key = QStringLiteral("G1");

    if (isCommentary()) {
        const std::optional<MyDbServicesInterface::Verse> verse = MyDbServicesInterface::instance().parseVerseText(key);
        if (!verse || verse->book < 1)
            return -1;
        int chapter = verse->chapter;
        int v = verse->verse;
        // The parser's 0 for a missing part becomes -1 for the item search. A book alone is
        // searched as chapter -1, verse -1; chapter 3 without a verse as 3, -1.
        if (chapter == 0) {
            chapter = -1;
            v = -1;
        }
        if (v == 0)
            v = -1;
        return getCommentaryItemId(verse->book, chapter, v, -1);
    }

    const QString lower = key.toLower();
    // Tries go from strict to loose, each only when the one before found nothing: exact name,
    // exact lower-case name, then names beginning with either form. An exact headword therefore
    // wins over longer ones that share its start.
    MyResultSet rows = queryRows(QStringLiteral("SELECT id, name FROM item WHERE name = ?"), {key});
    if (rows.rowCount() == 0)
        rows = queryRows(QStringLiteral("SELECT id, name FROM item WHERE name = ?"), {lower});
    if (rows.rowCount() == 0)
        rows = queryRows(QStringLiteral("SELECT id, name FROM item WHERE name like ? ESCAPE '\\'"),
                         {escapeLike(key) + QLatin1Char('%')});
    if (rows.rowCount() == 0)
        rows = queryRows(QStringLiteral("SELECT id, name FROM item WHERE name like ? ESCAPE '\\'"),
                         {escapeLike(lower) + QLatin1Char('%')});
    if (rows.rowCount() == 0)
        return -1;
    // Only the first row is considered. It is accepted when, ignoring case, the name begins with
    // the key or the key with the name; otherwise the lookup fails with -1.
    const QString name = rows.value(0, 1).toString().toUpper();
    const QString upper = key.toUpper();
    if (!name.startsWith(upper) && !upper.startsWith(name))
        return -1;
    return rows.value(0, 0).toInt();
}

QString MyDictDbSQL::getDictLookupCodeStr(int itemId)
{
    if (itemId == -1)
        return QStringLiteral("");
    if (isCommentary()) {
        const auto verse = getCommentaryVerse(itemId);
        return verse ? verseText(*verse) : QStringLiteral("");
    }
    const auto item = getDbItem(itemId);
    // Strong dictionaries and modules that display codes are labelled by code, others by headword.
    if (isHebrewOrGreek() || isDisplayCode())
        return item->getCode();
    return item->getName();
}

QString MyDictDbSQL::getDictCodeWordscriptStr(int itemId)
{
    if (itemId == -1)
        return {};
    QString text = getDictLookupCodeStr(itemId);
    // The headword is added only for Strong dictionaries, whose label is otherwise just the code;
    // elsewhere the label stands alone.
    if (isHebrewOrGreek())
        text += QLatin1Char(' ') + getDbItem(itemId)->getName();
    return text;
}

QString MyDictDbSQL::getDictCodeWordscriptTransliterationStr(int itemId) { return getDictCodeWordscriptStr(itemId); }

QString MyDictDbSQL::getModuleName()
{
    const QString name = MyDbSQL::getModuleName();
    if (name == QLatin1String("MyNote"))
        return MyUtil::fordit2(QStringLiteral("Note"));
    if (name == QLatin1String("MyCommentary"))
        return MyUtil::fordit2(QStringLiteral("Commentary"));
    return name;
}

void MyDictDbSQL::close()
{
    // Values cached from the parameters are kept after closing. Only exceptions derived from
    // std::exception are caught here.
    try {
        MyDbSQL::close();
    } catch (const std::exception& e) {
        MyUtil::msgError(e);
    }
}
