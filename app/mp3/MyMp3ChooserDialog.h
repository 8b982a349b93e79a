#pragma once

#include "uiutil/MyDialog.h"

#include <memory>

class ListViewA;
class MyButtonBlue;
class MyMp3ChooserArrayAdapter;
class MyMp3ChooserListener;
class MyToolBarButton;

/// Lets the user choose what reads aloud: the speech generator or an
/// imported audio Bible; also imports, re-imports and deletes audio Bibles.
/// The choice is remembered in "LAST_AUDIOBIBLE_ID".
class MyMp3ChooserDialog : public MyDialog {
public:
    /// The listener is borrowed; with filter only audio Bibles with verse times are offered.
    MyMp3ChooserDialog(MyMp3ChooserListener* listener, bool filter);
    ~MyMp3ChooserDialog() noexcept override;

    /// The audio Bible the import screen works on (0: a new one).
    static inline int editAudioBibleId = 0;
    /// The chooser the import refills when it ends.
    static inline std::weak_ptr<MyMp3ChooserDialog> myMp3ChooserDialog;

    std::shared_ptr<MyButtonBlue> startButton;
    std::shared_ptr<MyToolBarButton> newButton;
    std::shared_ptr<MyToolBarButton> cancelButton;
    bool filter;
    MyMp3ChooserListener* myMp3ChooserListener;
    std::shared_ptr<ListViewA> listView;
    std::shared_ptr<MyMp3ChooserArrayAdapter> adapter;

    void initState() override;
    /// Lists the speech generator and the audio Bibles anew; enables Start
    /// when the last choice is listed.
    void fillTable();
    /// Asks, then deletes the audio Bible's rows (its files stay on disk).
    void deleteAudioBible(int id);
    /// Closes the dialog and opens the import screen for the audio Bible.
    void refresh(int id);

protected:
    using MyDialog::refresh;

private:
    void chooseRow(int position);
    bool openRowMenu(int position);
    static int lastChosenId();
};
