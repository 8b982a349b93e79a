/*
 * Hosts a verse chooser in a dialog and relays its choice to the opener's listener. The
 * constructor keeps the opener's state, and initState builds the chooser from a copy whose
 * listener leads back here. A choice passes through onMyBibleVerseChooserListener to the caller,
 * while closing takes a separate callback that dismisses the dialog.
 */
#include "bible/MyBibleVerseChooserSubPanelDialog.h"

#include "bible/MyBibleVerseChooserListener2.h"

#include "uiutilandroid/LinearLayout.h"

MyBibleVerseChooserSubPanelDialog::MyBibleVerseChooserSubPanelDialog(const MyBibleVerseChooserState& state)
    : callerListener(state.verseChooserListener), openerState(state)
{
    setDesignedDialog(0);
}

MyBibleVerseChooserSubPanelDialog::~MyBibleVerseChooserSubPanelDialog() noexcept = default;

void MyBibleVerseChooserSubPanelDialog::initState()
{
    MyDialog::initState();
    // The chooser tells this dialog, which passes the choice on; weak, so
    // the dialog and its chooser do not keep each other alive.
    std::weak_ptr<MyDialog> alive = weak_from_this();
    // A copy, so swapping the listener leaves openerState as the opener gave it.
    MyBibleVerseChooserState state = openerState;
    state.verseChooserListener = std::make_shared<MyBibleVerseChooserListener2>(
        [alive](int mode, const QString& c1, const QString& c2, const QString& c3, const QString& c4, int book,
                int chapter, int verse) {
            // Once the dialog is gone the lock yields null and the choice is dropped.
            if (auto self = std::static_pointer_cast<MyBibleVerseChooserSubPanelDialog>(alive.lock()))
                self->onMyBibleVerseChooserListener(mode, c1, c2, c3, c4, book, chapter, verse);
        });
    // Must come before make_shared: the chooser's constructor has no state parameter and copies
    // handOver.
    MyBibleVerseChooserSubPanel::handOver = state;
    chooser = std::make_shared<MyBibleVerseChooserSubPanel>(this, nullptr, [alive] {
        if (auto self = alive.lock())
            self->dismiss();
    });
    // Leaves 20 below the dialog's maximum but never goes under 200: 800 gives 780, 210 gives 200.
    chooser->mainLayout->layout_height = std::max(200, getDialogMaxHeight() - 20);
    addDialogContent([this] { return std::static_pointer_cast<View>(chooser->mainLayout); });
}

void MyBibleVerseChooserSubPanelDialog::onMyBibleVerseChooserListener(int parallelMode, const QString& bibleType1,
                                                                      const QString& bibleType2,
                                                                      const QString& bibleType3,
                                                                      const QString& bibleType4, int book,
                                                                      int chapter, int verse)
{
    // Without a caller listener the choice goes nowhere.
    if (callerListener)
        callerListener->onMyBibleVerseChooserListener(parallelMode, bibleType1, bibleType2, bibleType3, bibleType4,
                                                      book, chapter, verse);
}
