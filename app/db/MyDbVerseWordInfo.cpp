/*
 * Builds the word list of a verse and attaches Strong numbers to the words. The constructor loads
 * word numbers, codes and delimiters, then starts the text rebuilding, which reports back through
 * descriptionExtender. A word is only recorded there; the space after it triggers the matching, so
 * the codes have to be loaded before the rebuilding starts.
 */
#include "db/MyDbVerseWordInfo.h"

#include "db/MyBibleDb.h"
#include "prgutil/AppUtilText.h"
#include "util/MyDataStore.h"

MyDbVerseWordInfo::MyDbVerseWordInfo(MyBibleDb& bibleDb, int row) : bible(&bibleDb)
{
    bible->checkItemId(row, "verse row");
    if (bible->getItemBookColumn() >= 0)
        book = bible->getItemDS()->getLongValueAt2(row, bible->getItemBookColumn()).value_or(0);
    if (bible->isStrongExist()) {
        MyDataStore* strong = bible->getStrongDS();
        if (row >= strong->getRowCount())
            bible->damaged(QStringLiteral("verse row %1 has no row in its STRONG table").arg(row));
        if (bible->getWordNumbersColumn() >= 0)
            wordNumbers = bible->getIntegerList(strong->getValueAt2(row, bible->getWordNumbersColumn()),
                                                "the word numbers of a verse");
        const QVariant codes = strong->getValueAt2(row, bible->getStrongCodesColumn());
        // The prefix depends on the book, which is why the book is read first.
        const QString prefix = bible->getStrongPrefix(book);
        MyVector<QString> texts;
        if (codes.metaType().id() == QMetaType::QStringList) {
            for (const QString& code : codes.toStringList())
                texts.add(prefix + (code.isNull() ? QString(QLatin1String("")) : code));
        } else {
            // Only the low 16 bits form the number: 65541 gives 5, so a prefix of "H" makes "H5".
            for (qint64 code : bible->getIntegerList(codes, "the Strong codes of a verse"))
                texts.add(prefix + QString::number(code & 0xFFFF));
        }
        strongCodes = texts;
    }
    m_delims = bible->getDelimsStr();
    bible->getDbItemDescription(row, -1, this);
}

void MyDbVerseWordInfo::descriptionExtender(int position, int wordId, const QString& text, const QString&)
{
    if (wordId != -1) {
        wordIds.add(wordId);
        wordTexts.add(text);
        MyDbVerseWordStrongInfo info;
        info.wordNumber = currentWordNumber;
        info.text = text;
        wordInfos.add(info);
        // A lone delimiter is recorded but never becomes lastWord, so a comma does not take the
        // numbers of the word before it.
        if (!(text.size() == 1 && m_delims.contains(text.at(0))))
            lastWord = position;
    }
    if (text == QLatin1String(" ")) {
        if (lastWord != -1 && wordNumbers && strongCodes) {
            for (qsizetype k = 0; k < wordNumbers->size() && k < strongCodes->size(); ++k) {
                const qint64 number = wordNumbers->at(k) & 0xFF;
                // Stopping here relies on ascending word numbers. With 1, 2, 2 and current word 2,
                // the first entry is passed over and the next two both go to the word.
                if (number > currentWordNumber)
                    break;
                if (number == currentWordNumber && lastWord < wordInfos.size())
                    wordInfos.get(static_cast<int>(lastWord))
                        .strongNumbers.add(AppUtilText::getStrongNumber(strongCodes->get(static_cast<int>(k))));
            }
        }
        lastWord = -1;
        ++currentWordNumber;
    }
}
