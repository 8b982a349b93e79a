/*
 * Lets the user fill up to four numbered slots with translation codes and reports them as a
 * single, compared or parallel selection. The four bibleType strings hold the state and the slot
 * buttons show it as their captions, so code that changes a slot updates both. A slot click
 * remembers its number in editedSlot and opens the translation chooser, whose answer is written to
 * that slot. After a pick or a clearing, setOnButtonEnable shows the buttons that fit the number
 * of filled slots. Confirming closes the gaps with fix before the listener gets the codes.
 */
#include "bible/MyBibleTranslationParallelChooserDialog.h"

#include "bible/MyBibleTranslationChooserDialog.h"
#include "stackpanel/AppUIUtil.h"
#include "bible/MyBibleTranslationParallelChooserListener2.h"

#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonBrown.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ButtonWidget.h"
#include "uiutilandroid/FocusNavigation.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QAbstractButton>

MyBibleTranslationParallelChooserDialog::MyBibleTranslationParallelChooserDialog(
    std::shared_ptr<MyBibleTranslationParallelChooserListener> listener, const QString& code)
    : parallelChooserListener(std::move(listener)), bibleType1(code)
{
    setDesignedDialog();
}

MyBibleTranslationParallelChooserDialog::~MyBibleTranslationParallelChooserDialog() noexcept = default;

std::shared_ptr<MyBibleTranslationParallelChooserDialog>
MyBibleTranslationParallelChooserDialog::open(std::shared_ptr<MyBibleTranslationParallelChooserListener> listener,
                                              const QString& code)
{
    auto dialog = std::make_shared<MyBibleTranslationParallelChooserDialog>(std::move(listener), code);
    dialog->show();
    // The keyboard starts on the first slot.
    std::weak_ptr<MyDialog> alive = dialog;
    // The slot button may not have its widget yet; the cast then gives null, and so does a dialog
    // that is closed or destroyed.
    FocusNavigation::focusWhenShown([alive]() -> QWidget* {
        auto self = std::static_pointer_cast<MyBibleTranslationParallelChooserDialog>(alive.lock());
        auto* button = self && self->isShowing() && self->bible1Button
            ? qobject_cast<ButtonWidget*>(self->bible1Button->widget())
            : nullptr;
        return button ? button->button() : nullptr;
    });
    return dialog;
}

// Returns a reference, so callers can both read and assign a slot by its number. Slots count from
// 1, and a number outside 1 to 4 throws, whereas slotButton answers null for it.
QString& MyBibleTranslationParallelChooserDialog::slotCode(int slot)
{
    switch (slot) {
    case 1:
        return bibleType1;
    case 2:
        return bibleType2;
    case 3:
        return bibleType3;
    case 4:
        return bibleType4;
    }
    throw MyException(QStringLiteral("There is no translation slot %1.").arg(slot));
}

// The result is also null until initState has created the buttons, which is why moveSlot and
// clearButtonClicked test it before setting a caption.
std::shared_ptr<MyButtonBrown> MyBibleTranslationParallelChooserDialog::slotButton(int slot) const
{
    switch (slot) {
    case 1:
        return bible1Button;
    case 2:
        return bible2Button;
    case 3:
        return bible3Button;
    case 4:
        return bible4Button;
    }
    return nullptr;
}

// Gaps don't matter here: with only slots 1 and 4 filled the result is 2, so the buttons can be
// chosen before fix has run.
int MyBibleTranslationParallelChooserDialog::filledSlotCount() const
{
    int n = 0;
    for (const QString* code : {&bibleType1, &bibleType2, &bibleType3, &bibleType4})
        if (!code->isEmpty())
            ++n;
    return n;
}

void MyBibleTranslationParallelChooserDialog::initState()
{
    MyDialog::initState();
    setTitle(MyUtil::fordit2(QStringLiteral("Translation_chooser")));

    auto makeBlue = [](const char* id, const QString& text, std::function<void()> action) {
        auto b = std::make_shared<MyButtonBlue>();
        b->id = QString::fromLatin1(id);
        b->text = text;
        b->onClickListener = std::move(action);
        return b;
    };
    // Ok and Compare both pass false. They appear at different slot counts, and the handler works
    // out the mode from the slots, so a single translation gives mode 0 and several give mode 1.
    okButton = makeBlue("okButton", MyUtil::fordit2(QStringLiteral("Ok")),
                        [this] { okParallelCompareButtonClicked(false); });
    parallelButton = makeBlue("parallelButton", MyUtil::fordit2(QStringLiteral("Parallel")),
                              [this] { okParallelCompareButtonClicked(true); });
    compareButton = makeBlue("compareButton", MyUtil::fordit2(QStringLiteral("Compare")),
                             [this] { okParallelCompareButtonClicked(false); });
    cancelButton = std::make_shared<MyToolBarButton>(MyUtil::fordit2(QStringLiteral("Cancel")));
    cancelButton->id = QStringLiteral("cancelButton");
    cancelButton->setImageDrawable(SpecUtil::getCancelIcon(cancelButton.get()));
    SpecUtil::fillIconResizeParam2(cancelButton.get());
    cancelButton->onClickListener = [this] { dismiss(); };
    addDialogButton(okButton);
    addDialogButton(parallelButton);
    addDialogButton(compareButton);
    addDialogButton(cancelButton);

    // Pointers to the member variables let one loop create all the buttons; slot n is found at
    // index n - 1.
    std::shared_ptr<MyButtonBrown>* slotButtons[] = {&bible1Button, &bible2Button, &bible3Button, &bible4Button};
    std::shared_ptr<MyToolBarButton>* clearButtons[] = {&clear1Button, &clear2Button, &clear3Button, &clear4Button};
    for (int slot = 1; slot <= kSlots; ++slot) {
        auto button = std::make_shared<MyButtonBrown>();
        button->id = QStringLiteral("bible%1Button").arg(slot);
        const QString& code = slotCode(slot);
        // The constructor sets only the first code, so the other slots normally start with blanks
        // as their caption.
        button->text = code.isEmpty() ? QStringLiteral("   ") : code;
        // The slot number is captured by value, because each handler needs its own number after
        // the loop has moved on.
        button->onClickListener = [this, slot] {
            try {
                bibleButtonClicked(slot);
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        };
        *slotButtons[slot - 1] = button;

        auto clear = std::make_shared<MyToolBarButton>(MyUtil::fordit2(QStringLiteral("Clear")));
        clear->id = QStringLiteral("clear%1Button").arg(slot);
        clear->setImageDrawable(SpecUtil::getDeleteIcon(clear.get()));
        SpecUtil::fillIconResizeParam2(clear.get(), 0.8);
        clear->onClickListener = [this, slot] { clearButtonClicked(slot); };
        *clearButtons[slot - 1] = clear;
    }

    // The layout is made by the callback, which uses the slot and clear buttons created above.
    addDialogContent([this] { return buildContent(); });
    // Sets the first visibility and needs the buttons to exist: a dialog opened with a code starts
    // with Ok, one opened without a code starts with Cancel alone.
    setOnButtonEnable();
}

std::shared_ptr<View> MyBibleTranslationParallelChooserDialog::buildContent()
{
    // The view tree is built once and then handed out again, so repeated calls don't add the same
    // buttons to a second set of rows.
    if (m_content)
        return m_content;
    contentLayout = std::make_shared<LinearLayout>();
    contentLayout->setOrientation(LinearLayout::VERTICAL);
    contentLayout->layout_width = View::MATCH_PARENT;
    contentLayout->layout_height = View::WRAP_CONTENT;
    contentLayout->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    // A local list gives the loop access to the clear buttons by index, as slotButton covers only
    // the translation buttons.
    const std::shared_ptr<MyToolBarButton> clears[] = {clear1Button, clear2Button, clear3Button, clear4Button};
    for (int slot = 1; slot <= kSlots; ++slot) {
        auto row = std::make_shared<LinearLayout>();
        row->setOrientation(LinearLayout::HORIZONTAL);
        row->layout_width = View::MATCH_PARENT;
        row->layout_height = View::WRAP_CONTENT;
        row->setGravity(QStringLiteral("center_vertical"));
        row->setLayoutMargin(0, 2, 0, 2);
        auto label = std::make_shared<TextView>();
        label->setText(QStringLiteral("  %1) ").arg(slot));
        label->setTextSize(16);
        label->layout_width = View::WRAP_CONTENT;
        label->layout_height = View::WRAP_CONTENT;
        label->setLayoutMargin(0, 0, 5, 0);
        auto button = slotButton(slot);
        button->layout_width = View::MATCH_PARENT;
        button->layout_height = View::WRAP_CONTENT;
        button->layout_weight = 1;
        row->addView(label);
        row->addView(button);
        row->addView(clears[slot - 1]);
        contentLayout->addView(row);
    }
    auto scroll = std::make_shared<ScrollViewA>();
    scroll->layout_width = View::MATCH_PARENT;
    scroll->layout_height = View::WRAP_CONTENT;
    scroll->setLayoutMargin(0, 10, 0, 0);
    scroll->addView(contentLayout);
    m_content = scroll;
    return m_content;
}

// With no slot filled all three buttons are hidden, with one only Ok shows, and with two to four
// Parallel and Compare show instead. The null tests allow a call before initState has created the
// buttons.
void MyBibleTranslationParallelChooserDialog::setOnButtonEnable()
{
    const int filled = filledSlotCount();
    const bool one = filled == 1;
    const bool several = filled >= 2;
    if (okButton)
        okButton->setVisibility(one ? View::VISIBLE : View::GONE);
    if (parallelButton)
        parallelButton->setVisibility(several ? View::VISIBLE : View::GONE);
    if (compareButton)
        compareButton->setVisibility(several ? View::VISIBLE : View::GONE);
    requestRefresh();
}

void MyBibleTranslationParallelChooserDialog::bibleButtonClicked(int slot)
{
    // The answer carries codes but no slot number, so the slot that asked has to be remembered
    // here.
    editedSlot = slot;
    // The pick comes back only while this dialog is still open.
    std::weak_ptr<MyDialog> alive = weak_from_this();
    auto listener = std::make_shared<MyBibleTranslationParallelChooserListener2>(
        [alive](int mode, const QString& c1, const QString& c2, const QString& c3, const QString& c4) {
            auto self = std::static_pointer_cast<MyBibleTranslationParallelChooserDialog>(alive.lock());
            if (self && self->isShowing())
                self->onMyBibleTranslationParallelChooserListener(mode, c1, c2, c3, c4);
        });
    AppUIUtil::openMyBibleTranslationChooserDialog(listener, slotCode(slot), false, false);
}

// Takes only the first code, because a slot holds one translation; the mode and the other codes
// are ignored. If editedSlot is outside 1 to 4, no slot changes and only the buttons are
// refreshed.
void MyBibleTranslationParallelChooserDialog::onMyBibleTranslationParallelChooserListener(int, const QString& code1,
                                                                                          const QString&,
                                                                                          const QString&,
                                                                                          const QString&)
{
    try {
        if (editedSlot >= 1 && editedSlot <= kSlots) {
            // The same translation may stand in two slots: the other slots keep theirs.
            slotCode(editedSlot) = code1;
            slotButton(editedSlot)->text = code1;
        }
        setOnButtonEnable();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Leaves a gap that stays until the choice is confirmed. Clearing slot 1 of A, B, C keeps B and C
// in slots 2 and 3; the count drops from 3 to 2, so Parallel and Compare remain visible.
void MyBibleTranslationParallelChooserDialog::clearButtonClicked(int slot)
{
    slotCode(slot) = QString();
    if (auto button = slotButton(slot))
        button->text = QString();
    setOnButtonEnable();
}

// Moves a code only from a filled slot into an empty one, so no code is ever overwritten, and
// keeps both captions in step with the codes.
void MyBibleTranslationParallelChooserDialog::moveSlot(int from, int to)
{
    if (!slotCode(to).isEmpty() || slotCode(from).isEmpty())
        return;
    slotCode(to) = slotCode(from);
    slotCode(from) = QString();
    if (auto button = slotButton(to))
        button->text = slotCode(to);
    if (auto button = slotButton(from))
        button->text = QString();
}

// Closes the gaps while keeping the order of the codes.
void MyBibleTranslationParallelChooserDialog::fix()
{
    // Within a pass the moves run from the front, so a code advances one slot at a time. A lone
    // code in slot 4 reaches slot 3 in the first pass, slot 2 in the second and slot 1 in the
    // third, which is the longest way possible.
    for (int pass = 0; pass < 3; ++pass) {
        moveSlot(2, 1);
        moveSlot(3, 2);
        moveSlot(4, 3);
    }
}

void MyBibleTranslationParallelChooserDialog::okParallelCompareButtonClicked(bool isParallel)
{
    try {
        // Without a listener there is nobody to report to, so the dialog just closes.
        if (!parallelChooserListener) {
            dismiss();
            return;
        }
        fix();
        // Relies on fix having run: a lone code now stands in slot 1 wherever it was picked, so
        // three empty slots behind it mean a single translation. The test is also true when no
        // slot is filled.
        const bool single = bibleType2.isEmpty() && bibleType3.isEmpty() && bibleType4.isEmpty();
        // Mode 0 is a single translation, 1 a comparison and 2 a parallel view. Slots holding A,
        // empty, C become A, C, which gives 2 for Parallel and 1 for Compare.
        parallelMode = single ? 0 : (isParallel ? 2 : 1);
        // Maps an empty code to a null QString, so unused slots reach the listener in one form.
        auto empty = [](const QString& code) { return code.isEmpty() ? QString() : code; };
        // The listener is called while the dialog is still open. If it throws, dismiss is skipped,
        // the error is shown and the slots stay on screen, though already moved together by fix.
        parallelChooserListener->onMyBibleTranslationParallelChooserListener(
            parallelMode, empty(bibleType1), empty(bibleType2), empty(bibleType3), empty(bibleType4));
        dismiss();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
