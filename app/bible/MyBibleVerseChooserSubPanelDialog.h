#pragma once

#include "bible/MyBibleVerseChooserListener.h"
#include "bible/MyBibleVerseChooserSubPanel.h"
#include "uiutil/MyDialog.h"

#include <memory>

/// The verse chooser inside a dialog: a choice closes the dialog and goes
/// on to the opener's listener.
class MyBibleVerseChooserSubPanelDialog : public MyDialog, public MyBibleVerseChooserListener {
public:
    explicit MyBibleVerseChooserSubPanelDialog(const MyBibleVerseChooserState& state);
    ~MyBibleVerseChooserSubPanelDialog() noexcept override;

    /// The opener's listener.
    std::shared_ptr<MyBibleVerseChooserListener> callerListener;
    /// The opener's state, handed to the chooser when the dialog first shows.
    MyBibleVerseChooserState openerState;
    std::shared_ptr<MyBibleVerseChooserSubPanel> chooser;

    void initState() override;
    void onMyBibleVerseChooserListener(int parallelMode, const QString& bibleType1, const QString& bibleType2,
                                       const QString& bibleType3, const QString& bibleType4, int book, int chapter,
                                       int verse) override;
};
