/*
 * Converts a verse reference between its fields and several text forms, and orders and compares
 * such references. Text comes in through setVerseParamInternalString, which splits the dotted form
 * and hands over to setVerseParamText when no book results. The dotted forms write the numbers
 * back, while the readable forms join MyBookUtil's name for the start with rangeEndText. An end of
 * 0 stands for no end, and a null module code for none.
 */
#include "bible/VerseParam.h"

#include "prgutil/MyBookUtil.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"
#include "util/MyValue.h"

namespace {

int sign(qint64 a, qint64 b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

qint64 toNumber(const QString& text)
{
    return MyUtil::stringToInt(text, 0);
}

} // namespace

VerseParam::VerseParam(qint64 b, qint64 c, qint64 v, const QString& code, const QVariant& value)
    : book(b), chapter(c), verse(v), moduleCode(code), payload(value)
{
}

bool VerseParam::isEndExist() const
{
    // An end equal to the start counts as none: 3:16 with end 3:16 gives false, with end 3:18
    // true.
    return (endChapter != 0 && endChapter != chapter) || (endVerse != 0 && endVerse != verse);
}

int VerseParam::compareTo(const VerseParam& other) const
{
    if (int r = sign(book, other.book))
        return r;
    if (int r = sign(chapter, other.chapter))
        return r;
    if (int r = sign(verse, other.verse))
        return r;
    // Equal starts order by their ends, so the order stays a strict weak
    // order and sorting never misbehaves.
    if (int r = sign(endChapter, other.endChapter))
        return r;
    return sign(endVerse, other.endVerse);
}

int VerseParam::compareTo(const QVariant& other) const
{
    // The exact type is checked first because the cast below reads the stored object in place,
    // without conversion.
    if (other.metaType() != QMetaType::fromType<VerseParam>())
        return 1;
    return compareTo(*static_cast<const VerseParam*>(other.constData()));
}

bool VerseParam::equalsVerseParam(const VerseParam& other, bool compareModule, bool comparePayload) const
{
    if (book != other.book || chapter != other.chapter || verse != other.verse)
        return false;
    // QString treats null and empty texts as equal, so the null test is needed to tell no code
    // from an empty one.
    if (compareModule && (moduleCode.isNull() != other.moduleCode.isNull() || moduleCode != other.moduleCode))
        return false;
    if (comparePayload && !myEquals(payload, other.payload))
        return false;
    return true;
}

bool VerseParam::equals(const QVariant& other) const
{
    if (other.metaType() == QMetaType::fromType<VerseParam>())
        return equals(*static_cast<const VerseParam*>(other.constData()));
    if (myKind(other) == MyValueKind::Text)
        return equals(other.toString());
    return false;
}

QString VerseParam::getVerseParamInternalString() const
{
    QString s = QString::number(book) + QLatin1Char('.') + QString::number(chapter) + QLatin1Char('.') +
                QString::number(verse);
    // Both ends are written even when one is 0, so that they keep their places: end verse 18 alone
    // gives 43.3.16.0.18.
    if (endChapter != 0 || endVerse != 0)
        s += QLatin1Char('.') + QString::number(endChapter) + QLatin1Char('.') + QString::number(endVerse);
    return s;
}

QString VerseParam::getVerseParamInternalString3() const
{
    // Unpadded, chapter 10 would sort before chapter 9 as text; padded, 009 comes before 010.
    const auto pad = [](qint64 n) { return MyUtilString::strZero(n, 3); };
    QString s = pad(book) + QLatin1Char('.') + pad(chapter) + QLatin1Char('.') + pad(verse);
    if (endChapter != 0 || endVerse != 0)
        s += QLatin1Char('.') + pad(endChapter) + QLatin1Char('.') + pad(endVerse);
    return s;
}

QString VerseParam::rangeEndText() const
{
    // From 3:16, end 4:2 gives -4:2, and end chapter 4 with verse 0 gives -4. Within the same
    // chapter the verse alone is written, as -18.
    if (endChapter != 0 && endChapter != chapter) {
        QString s = QLatin1Char('-') + QString::number(endChapter);
        if (endVerse >= 1)
            s += QLatin1Char(':') + QString::number(endVerse);
        return s;
    }
    if (endVerse != 0 && endVerse != verse)
        return QLatin1Char('-') + QString::number(endVerse);
    return QString(QLatin1String(""));
}

QString VerseParam::getVerseParamText() const
{
    return MyBookUtil::getBookVerseName(book, chapter, verse) + rangeEndText();
}

QString VerseParam::toString() const
{
    QString s = getVerseParamText();
    if (!moduleCode.isNull())
        s += QLatin1Char(' ') + moduleCode;
    return s;
}

QString VerseParam::getBookName() const { return MyBookUtil::getBookVerseName(book, chapter, verse); }

QString VerseParam::getRelativeVerseParamText(const VerseParam& base) const
{
    qint64 b = book;
    qint64 c = chapter;
    // Against base 43.3.1, 43.3.16 drops book and chapter, and 43.5.2 drops the book alone. The
    // range end is added unshortened.
    if (book == base.book && chapter == base.chapter) {
        b = 0;
        c = 0;
    } else if (book == base.book) {
        b = 0;
    }
    QString s = (b == 0 || c == 0) ? QStringLiteral("#") : QString(QLatin1String(""));
    return s + MyBookUtil::getBookVerseName(b, c, verse) + rangeEndText();
}

void VerseParam::setVerseParamInternalString(const QString& textIn, bool keepModuleCode)
{
    // Cleared first, so that a text without a slash does not keep the code of an earlier
    // reference.
    if (keepModuleCode)
        moduleCode = QString();
    QString s = textIn.isNull() ? QString(QLatin1String("")) : textIn;
    if (s.startsWith(QLatin1String("#b")))
        s = s.mid(2);
    // The module code is cut off before the dash is searched, so a dash inside the code does not
    // start a range.
    const qsizetype slash = s.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        if (keepModuleCode)
            moduleCode = s.mid(slash + 1);
        s = s.left(slash);
    }
    QString tail;
    const qsizetype dash = s.indexOf(QLatin1Char('-'));
    if (dash >= 0) {
        tail = s.mid(dash + 1);
        s = s.left(dash);
    }

    book = chapter = verse = endChapter = endVerse = 0;
    const QStringList pieces = s.split(QLatin1Char('.'));
    // A missing piece reads as an empty text, so 43.3 has no verse. A first piece that yields 0 is
    // looked up as a book name.
    book = toNumber(pieces.value(0));
    if (book == 0 && !pieces.value(0).isEmpty())
        book = MyBookUtil::searchInBookHashMap(pieces.value(0));
    chapter = toNumber(pieces.value(1));
    verse = toNumber(pieces.value(2));
    endChapter = toNumber(pieces.value(3));
    endVerse = toNumber(pieces.value(4));

    // A dashed end replaces a dotted one. After 43.3.16, -18 gives end 3:18, -4.2 gives end 4:2,
    // and -43.4.2 gives the same with its book skipped; other lengths change nothing.
    if (dash >= 0) {
        const QStringList end = tail.split(QLatin1Char('.'));
        if (end.size() == 3) {
            endChapter = toNumber(end.at(1));
            endVerse = toNumber(end.at(2));
        } else if (end.size() == 2) {
            endChapter = toNumber(end.at(0));
            endVerse = toNumber(end.at(1));
        } else if (end.size() == 1) {
            endChapter = chapter;
            endVerse = toNumber(end.at(0));
        }
    }

    if (book == 0)
        setVerseParamText(s);
}

void VerseParam::setVerseParamText(const QString& textIn, bool allowZero)
{
    QString s = textIn.isNull() ? QString(QLatin1String("")) : textIn;
    s.replace(QLatin1Char(','), QLatin1Char(':'));
    s = s.trimmed();
    const MyVector<QVariant> pieces = MyBookUtil::splitToVerseRef(s, allowZero);
    // Pieces that are not references are passed over, so the reference may follow one other piece;
    // nothing is written before one is found.
    for (int i = 0; i < pieces.size() && i < 2; ++i) {
        const QVariant& piece = pieces.get(i);
        if (piece.metaType() != QMetaType::fromType<VerseParam>())
            continue;
        const VerseParam& ref = *static_cast<const VerseParam*>(piece.constData());
        book = ref.book;
        chapter = ref.chapter;
        verse = ref.verse;
        moduleCode = ref.moduleCode;
        if (ref.endChapter != ref.chapter)
            endChapter = ref.endChapter;
        if (ref.endVerse != ref.verse)
            endVerse = ref.endVerse;
        return;
    }
}
