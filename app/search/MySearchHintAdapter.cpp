/*
 * Builds the completion list for the search field from the word around the cursor.
 * suggestionAsyncFunction takes the cursor and focus from the field and passes them to hintsFor,
 * which looks the word up in the module named by bibleType. With a word it offers index words and
 * forms of that word; without one it offers operators. hintList is a member that each call clears
 * and refills.
 */
#include "search/MySearchHintAdapter.h"

#include "search/MySearchEditText.h"
#include "search/MySearchHintSpaceTokenizer.h"

#include "db/MyBibleDb.h"
#include "db/MyDbFile.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "util/MyUtil.h"

QCoro::Task<QStringList> MySearchHintAdapter::suggestionAsyncFunction(QString text)
{
    MySearchEditText* field = multiAutoCompleteTextView;
    const int cursor = field ? field->getSelectionStart() : int(text.size());
    co_return hintsFor(text, cursor < 0 ? int(text.size()) : cursor, field && field->isFocused());
}

QStringList MySearchHintAdapter::hintsFor(const QString& text, int cursor, bool focus)
{
    hintList.clear();
    try {
        const bool hu = MyLanguageUtil::getCurLanguageCode() == QLatin1String("hu");
        QString word;
        // The whole word is taken, also past the cursor: in "king dav" with the cursor at 6 it
        // runs from 5 to 8 and is "dav".
        if (!text.isNull())
            word = text.mid(MySearchHintSpaceTokenizer::findTokenStart(text, cursor),
                            MySearchHintSpaceTokenizer::findTokenEnd(text, cursor)
                                - MySearchHintSpaceTokenizer::findTokenStart(text, cursor));
        const auto db = MyDbUtil::getDb(bibleType);
        if (!db)
            return hintList;
        const bool bible = dynamic_cast<MyBibleDb*>(db.get()) != nullptr;
        if (!word.isEmpty()) {
            bool added = false;
            if (auto* file = dynamic_cast<MyDbFile*>(db.get())) {
                const QString lower = word.toLower();
                for (const auto& candidate : file->searchWords(lower, 10).list) {
                    // The first candidate that does not begin with the word ends the loop, so
                    // matches are expected at the front of the list.
                    if (hintList.size() >= 10 || !candidate.text.toLower().startsWith(lower))
                        break;
                    hintList << candidate.text;
                    added = true;
                }
            }
            if (added)
                for (const char* wildcard : {"*", "?", "+", "$"})
                    hintList << word + QLatin1String(wildcard);
            if (bible)
                hintList << word + (hu ? QStringLiteral(" <VERS 2>") : QStringLiteral(" <VERSE 2>"));
            hintList << word + QStringLiteral(" (") << word + QStringLiteral(" )");
            return hintList;
        }
        // Reached only without a word at the cursor; a cursor at 0 gets no hints.
        if (cursor > 0 && focus) {
            if (hu)
                hintList << QString::fromUtf8("ÉS") << QStringLiteral("VAGY") << QStringLiteral("NEM");
            else
                hintList << QStringLiteral("AND") << QStringLiteral("OR") << QStringLiteral("NOT");
            hintList << QStringLiteral("(") << QStringLiteral(")");
            if (bible)
                hintList << (hu ? QStringLiteral("<VERS 2>") : QStringLiteral("<VERSE 2>"));
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    return hintList;
}
