/*
 * Applies a format change through the base controller, then marks the entry view as changed.
 */
#include "bible/_MyQuillController.h"

#include "bible/MyBibleDictTextEdit.h"

#include "util/MyUtil.h"

_MyQuillController::_MyQuillController(const QList<Operation>& operations, MyBibleDictTextEdit* view)
    : QuillController(operations), entryView(view)
{
}

void _MyQuillController::formatText(int index, int length, const QString& attribute, const QVariant& value)
{
    QuillController::formatText(index, length, attribute, value);
    try {
        // A null view is skipped; errors raised here are reported, while those of the base call
        // reach the caller.
        if (entryView)
            entryView->setChanged(true);
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
