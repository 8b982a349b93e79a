/*
 * Runs one dialog search synchronously on the caller's thread: start calls run, which calls the
 * dialog's search2, reports a failure and then clears the dialog's pointer to this search.
 */
#include "dialogs/MyTranslateSearchThread.h"

#include "dialogs/MyTranslateDialog.h"

#include "util/MyUtil.h"

MyTranslateSearchThread::MyTranslateSearchThread(QString firstWord, QString secondWord, QString thirdWord,
                                                 MyTranslateDialog* dialog)
    : word(std::move(firstWord)), nextWord(std::move(secondWord)), afterNextWord(std::move(thirdWord)),
      myTranslateDialog(dialog)
{
}

void MyTranslateSearchThread::start() { run(); }

void MyTranslateSearchThread::run()
{
    // The local copy outlives this object, which either call of the setter below may destroy.
    MyTranslateDialog* dialog = myTranslateDialog;
    try {
        dialog->search2(word, nextWord, afterNextWord);
    } catch (...) {
        try {
            MyUtil::msgError(std::current_exception());
        } catch (...) {
            dialog->setMyTranslateSearchThread(nullptr);
            throw;
        }
    }
    // This object may be the one the dialog holds: touch nothing of it after this.
    dialog->setMyTranslateSearchThread(nullptr);
}
