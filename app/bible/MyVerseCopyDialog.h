#pragma once

#include "bible/MyBibleVerseChooserListener.h"
#include "bible/VerseParam.h"
#include "uiutil/MyDialog.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <memory>

class ImageButton;
class LinearLayout;
class MyBibleDb;
class MyBibleTextFormat;
class MyButtonBlue;
class MyDictTextFormat;
class MyVerseCopyParametersLayout;
class RadioButton;
class ScrollViewA;
class StringBuilder;
class TextView;

/// Copies or shares a range of verses of one translation as plain text in
/// one of eight formats, with a preview of at most 50 verses.
class MyVerseCopyDialog : public MyDialog, public MyBibleVerseChooserListener {
public:
    /// The preview's verse limit.
    static constexpr int kPreviewVerses = 50;
    /// The preview's limit of dictionary entries.
    static constexpr int kPreviewDictEntries = 5;

    /// Without a Bible the Bible panel's selected translation is taken.
    MyVerseCopyDialog(std::shared_ptr<MyBibleDb> bible, const VerseParam& verse, bool shareMode = false,
                      const QString& copyButtonText = QString(), const QIcon& copyButtonIcon = QIcon(),
                      std::function<void()> afterCopyAction = {});
    ~MyVerseCopyDialog() noexcept override;

    std::shared_ptr<MyBibleDb> bibleDb;
    /// The first verse of the range.
    VerseParam verseParam;
    /// The last verse of the range; never before the first.
    VerseParam toVerseParam;
    std::shared_ptr<MyVerseCopyParametersLayout> verseCopyParametersLayout;
    bool shareMode = false;
    QString copyButtonText;
    QIcon copyButtonIcon;
    std::function<void()> afterCopyAction;

    std::shared_ptr<TextView> verseFromTextView;
    std::shared_ptr<ImageButton> verseMinusButton;
    std::shared_ptr<ImageButton> versePlusButton;
    std::shared_ptr<ImageButton> bibleVerseChooserButton;
    std::shared_ptr<RadioButton> format1RadioButton, format2RadioButton, format3RadioButton, format4RadioButton,
        format5RadioButton, format6RadioButton, format7RadioButton, format8RadioButton;
    std::shared_ptr<TextView> textTextView;
    std::shared_ptr<ScrollViewA> scrollView;
    std::shared_ptr<LinearLayout> radioLayout;
    std::shared_ptr<LinearLayout> textLayout;
    std::shared_ptr<MyButtonBlue> copyButton;
    std::shared_ptr<MyButtonBlue> shareButton;

    /// Opens the dialog modally (the Bible panel's services use it).
    static std::shared_ptr<MyVerseCopyDialog> open(std::shared_ptr<MyBibleDb> bible, const VerseParam& verse,
                                                   bool shareMode = false);

    void initState() override;
    /// Enter and the copy shortcut copy, as the copy button does.
    bool keyPressed(QKeyEvent* event) override;
    std::shared_ptr<View> layout_copy_dialog();
    void displayToVerseName();

    void versePlusButtonClicked();
    void verseMinusButtonClicked();
    void verseFromLabelClicked();
    void bibleVerseChooserButtonClicked();
    /// The translation chooser's answer: both ends of the range take the code.
    void translationChosen(const QString& code);
    void onMyBibleVerseChooserListener(int parallelMode, const QString& bibleType1, const QString& bibleType2,
                                       const QString& bibleType3, const QString& bibleType4, int book, int chapter,
                                       int verse) override;

    /// Format button 1 to 8: applies the format and refills the preview.
    void formatRadioButtonClicked(int format);
    /// The options dialog for the custom format.
    void openParametersDialog();
    /// The format buttons in order.
    QList<std::shared_ptr<RadioButton>> formatRadioButtons() const;

    /// Refills the preview; the HTML shown.
    QString fillFormatText();
    /// The HTML of the range; count 0 for no limit; preview also shows it.
    QString fillFormatText2(int count, bool preview);
    /// The plain text of the whole range ("" without a Bible).
    QString getVerseTextForCopy();
    void copyButtonClicked();
    void shareButtonClicked();

private:
    /// Appends the dictionary entries of the verse just written.
    void addDictText(MyBibleTextFormat& bibleFormat, MyDictTextFormat& dictFormat, StringBuilder& out, int count,
                     int& dictCount);
    void showPreview(const QString& html);
    void scrollPreviewToEnd();
    void refreshRange();

    std::shared_ptr<View> m_content;
};
