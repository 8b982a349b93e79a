// The cross references after a verse (part of MyBibleTextFormat).
#include "textstyle/MyBibleTextFormat.h"

#include "bible/MyVerseTextInternalRef.h"
#include "bible/VerseParam.h"
#include "db/MyBibleDb.h"
#include "db/MyRefDb.h"
#include "prgutil/AppUtilText.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "textstyle/MyDocument.h"
#include "textstyle/StyleConstants.h"
#include "util/MyDataStore.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"

#include <QSet>

namespace {

/// The verse-index row of the verse, or -1. The index is sorted by book,
/// chapter and verse.
int verseIndexRow(MyRefDb& ref, int book, int chapter, int verse)
{
    // Each missing piece, be it the index table or one of its three columns, gives the same -1 as
    // a verse that is not in the index. The callers therefore need one test, and they skip the
    // module.
    MyDataStore* index = ref.getVerseIndexDS();
    if (!index)
        return -1;
    const int b = index->getColumnNumber(QStringLiteral("BOOK"));
    const int c = index->getColumnNumber(QStringLiteral("CHAPTER"));
    const int v = index->getColumnNumber(QStringLiteral("VERSE"));
    if (b < 0 || c < 0 || v < 0)
        return -1;
    // Packs the three numbers into one, so that a single comparison orders by book, then chapter,
    // then verse. This holds while chapter and verse are not negative and stay below 2^20
    // (1048576). Book 1, chapter 2, verse 3 becomes 1099511627776 + 2097152 + 3.
    const auto key = [](qint64 x, qint64 y, qint64 z) { return (x << 40) | (y << 20) | z; };
    const qint64 wanted = key(book, chapter, verse);
    int lo = 0;
    int hi = index->getRowCount() - 1;
    // Halves the range until the key is found or the bounds cross. An empty table starts with hi
    // at -1, so the loop is not entered. A cell without a value counts as 0 in the comparison.
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const qint64 at = key(index->getLongValueAt2(mid, b).value_or(0), index->getLongValueAt2(mid, c).value_or(0),
                              index->getLongValueAt2(mid, v).value_or(0));
        if (at == wanted)
            return mid;
        if (at < wanted)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

// Gives an empty, non-null string for a missing table, an item number out of range, a missing
// column or a null value. A bad number in a ROWIDS list thus leads to an entry without references
// rather than to a failed read.
QString itemText(MyRefDb& ref, int item, const char* column)
{
    MyDataStore* items = ref.getItemDS();
    const QString name = QString::fromLatin1(column);
    if (!items || item < 0 || item >= items->getRowCount() || !items->isColumnExist(name))
        return QString(QLatin1String(""));
    const QString text = items->getStringValueAt(item, name);
    return text.isNull() ? QString(QLatin1String("")) : text;
}

} // namespace

// A crossReferenceSource, where set, replaces the program-wide list completely. Otherwise the cast
// yields a null pointer for an entry of another type, which is why the writer tests each module
// before it uses it.
MyVector<std::shared_ptr<MyRefDb>> MyBibleTextFormat::crossReferenceModules() const
{
    if (crossReferenceSource)
        return crossReferenceSource();
    MyVector<std::shared_ptr<MyRefDb>> out;
    for (const auto& db : MyDbUtil::getInstance()->refDbV)
        out.add(std::dynamic_pointer_cast<MyRefDb>(db));
    return out;
}

// Works in one of two modes. The short one writes a single ">>" link as soon as one module knows
// the verse, and then returns. The full one writes a heading and, for each module that has the
// verse, a paragraph with the module's link, then the single references, then the titled groups.
void MyBibleTextFormat::writeCrossReferences(MyBibleDb& bible, int row, int book, int chapter, int verse)
{
    const MyVector<std::shared_ptr<MyRefDb>> modules = crossReferenceModules();
    const QString code = bible.getBibleModuleCode();
    const bool html = !isDocumentOutput;
    if (displayBibleCrossReferenceOnlyRef) {
        for (const auto& ref : modules) {
            if (!ref || verseIndexRow(*ref, book, chapter, verse) < 0)
                continue;
            const QString blank = html ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
            write(blank, &textAttr, Form::Html);
            // The key goes on a clone, because crossReferenceAttr is the base of each link written
            // here and must not keep the target of one of them.
            SimpleAttributeSet link = crossReferenceAttr.clone();
            link.addAttribute(QStringLiteral("CROSSREFOPEN"), code + QLatin1Char('\t') + QString::number(row));
            write(html ? QStringLiteral("&gt;&gt;") : QStringLiteral(">>"), &link, Form::Html);
            write(blank, &textAttr, Form::Html);
            return;
        }
        return;
    }

    const VerseParam self(book, chapter, verse);
    // The verse in its internal string form. It serves twice below: as the origin stored in each
    // link, and as the first member of the set that filters duplicates.
    const QString selfForm = self.getVerseParamInternalString();
    // Module names, titles and descriptions come from the module: escaped in HTML.
    const auto text = [html](const QString& t) { return html ? MyUtilString::convertPlainToHTML(t) : t; };
    const QString separator = html ? QStringLiteral("; &nbsp;") : QStringLiteral(";  ");

    fullBreak(paragraphAttr);
    fullBreak(paragraphAttr);
    write(text(MyUtil::fordit(QStringLiteral("Cross references")) + QLatin1Char(':')), &textAttr, Form::Html);
    fullBreak(paragraphAttr);

    const QString uiLanguage = MyLanguageUtil::getCurLanguageCode();
    for (const auto& ref : modules) {
        if (!ref)
            continue;
        const int x = verseIndexRow(*ref, book, chapter, verse);
        if (x < 0)
            continue;
        const QString refCode = ref->getRefModuleCode();
        const QString sourceType = ref->getRefSourceDictType();
        const bool decompose = ref->getRefAlwaysDecompose();
        const QString language = ref->getLanguage();

        SimpleAttributeSet lead = crossReferenceAttr.clone();
        lead.removeAttribute(StyleConstants::Foreground);
        lead.removeAttribute(StyleConstants::Underline);
        write(html ? QStringLiteral(" &nbsp; &nbsp;&gt;&gt; ") : QStringLiteral("    >> "), &lead, Form::Html);

        SimpleAttributeSet moduleLink = crossReferenceAttr.clone();
        moduleLink.removeAttribute(StyleConstants::Foreground);
        StyleConstants::setUnderline(moduleLink, true);
        // This link stands for the module and not for an entry, so it carries an empty reference
        // list and -1 as item number. Its title has two lines, the module name and the translated
        // "Verse list".
        moduleLink.addAttribute(
            QStringLiteral("BIBLEREFEXTENDED"),
            MyVerseTextInternalRef::fromFull(QString(QLatin1String("")), refCode, -1, sourceType,
                                             ref->getModuleName() + QLatin1Char('\n') +
                                                 MyUtil::fordit(QStringLiteral("Verse list")),
                                             selfForm)
                .toString());
        write(text(refCode), &moduleLink, Form::Html);
        write(QStringLiteral(": "), &textAttr, Form::Html);

        const QList<qint64> entries = ref->getIntegerList(
            ref->getVerseIndexDS()->getValueAt(x, QStringLiteral("ROWIDS")), "the item list of a verse");
        // Starting the set with the verse itself keeps it out of its own list. The set lives for
        // one module: a reference repeated in another entry of this module is dropped, while the
        // next module may show it again.
        QSet<QString> seen{selfForm};
        // A title is used for the single references if the module is in English or in the language
        // of the user interface. Otherwise it counts as empty here, and by the test below the
        // entry is then split into single references whatever its length.
        const bool languageFits = language.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0 ||
                                  language.compare(uiLanguage, Qt::CaseInsensitive) == 0;
        for (qint64 entry : entries) {
            const int j = static_cast<int>(entry);
            const QString refs = itemText(*ref, j, "VERSEREFS");
            const QString title = languageFits ? itemText(*ref, j, "WORDSCRIPT") : QString(QLatin1String(""));
            const MyVector<QString> parts = refs.isEmpty() ? MyVector<QString>() : MyUtil::tokenize(refs, QStringLiteral("|"));
            // An entry is split if it has fewer than 8 references, if the module asks for
            // splitting, or if there is no title to show in its place. With a title and no forced
            // splitting, 7 references are listed one by one and 8 are left to the second loop.
            if (!(parts.size() < 8 || decompose || title.isEmpty()))
                continue;
            // Duplicates are compared in the form VerseParam gives back after reading the part,
            // not in the raw text of the module.
            for (const QString& part : parts) {
                VerseParam one;
                one.setVerseParamInternalString(part);
                const QString form = one.getVerseParamInternalString();
                if (seen.contains(form))
                    continue;
                seen.insert(form);
                SimpleAttributeSet link = crossReferenceAttr.clone();
                link.addAttribute(
                    QStringLiteral("BIBLEREF"),
                    MyVerseTextInternalRef::fromFull(form, refCode, j, sourceType, title, selfForm).toString());
                write(text(one.getRelativeVerseParamText(self)), &link, Form::Html);
                write(separator, &textAttr, Form::Html);
            }
        }
        // Second pass over the same entries, for the long titled ones. Each becomes one link that
        // holds the complete reference string, and it comes after the single references of the
        // module.
        for (qint64 entry : entries) {
            const int j = static_cast<int>(entry);
            const QString refs = itemText(*ref, j, "VERSEREFS");
            const QString title = itemText(*ref, j, "WORDSCRIPT");
            QString description = ref->getDbItemDescription(j);
            // Limits title and description to 40 characters plus the dots. A title of 25 with a
            // description of 30 keeps the first 15 characters of the description; 30 and 5 stay as
            // they are. From 31 characters on, the title stands alone.
            if (title.size() <= 30 && title.size() + description.size() > 40)
                description = description.left(40 - title.size()) + QStringLiteral("...");
            else if (title.size() > 30)
                description.clear();
            // The test runs on the description as shortened above, and before the dash is put in
            // front, so that a dropped description leaves no dash behind.
            const QString lower = description.toLower();
            if (lower.contains(QLatin1String("general")) || lower.contains(QLatin1String("unclassified")))
                description.clear();
            if (!description.isEmpty())
                description = QStringLiteral(" - ") + description;
            const int partCount = refs.isEmpty() ? 0 : MyUtil::tokenize(refs, QStringLiteral("|")).size();
            if (partCount < 8 || decompose || title.isEmpty())
                continue;
            SimpleAttributeSet group = crossReferenceAttr.clone();
            group.addAttribute(QStringLiteral("BIBLEREFEXTENDED"),
                               MyVerseTextInternalRef::fromFull(refs, refCode, j, sourceType, title, selfForm).toString());
            write(text(AppUtilText::getInitalsToUppercase(QLatin1Char(' ') + title + description)), &group, Form::Html);
            write(separator, &textAttr, Form::Html);
        }
        fullBreak(paragraphAttr);
    }
}
