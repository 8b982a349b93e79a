#pragma once

#include "stackpanel/MyStackSubPanelInterface.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Button;
class CheckBox;
class ComboBox;
class EditText;
class ImportDb;
class LinearLayout;
class MyImportMp3BibleUtil;
class MyStackMainPanel;
class RadioButton;
class ScrollViewA;
class TextView;
class QWidget;

/// The four-page wizard that registers a folder of audio files as an audio
/// Bible: the folder, how files map to chapters, the name and the Bible,
/// then the import with its messages.
class MyImportMp3BibleActivity : public MyStackSubPanelInterface,
                                 public std::enable_shared_from_this<MyImportMp3BibleActivity> {
public:
    explicit MyImportMp3BibleActivity(MyStackMainPanel* mainPanel);
    ~MyImportMp3BibleActivity() noexcept override;

    static void registerClasses();

    /// The values beforeClick takes from the controls.
    struct Values {
        QString directory;
        QString bibleCode;
        QString name;
        /// Null in the one-chapter-per-file mode.
        QString descriptorCode;
    };
    const Values& getValues() const { return values; }
    /// Stands for beforeClick where an import runs without the controls.
    void setValues(Values taken) { values = std::move(taken); }
    /// Set by the Stop button, cleared when an import starts.
    bool getAbortFlag() const { return abortFlag; }
    /// "001", "002", "004" or "099".
    const QString& getCurrentPage() const { return currentPage; }
    const std::shared_ptr<EditText>& getDirectoryField() const { return directoryField; }
    const std::shared_ptr<EditText>& getNameField() const { return nameField; }
    const std::shared_ptr<Button>& getNextButton() const { return nextButton; }
    const std::unique_ptr<MyImportMp3BibleUtil>& getMyImportMp3BibleUtil() const { return myImportMp3BibleUtil; }
    /// Every message, in order (the list shows them).
    const QStringList& getMessages() const { return messages; }
    /// The yes/no question before writing; unset: the program's question dialog.
    using AskPresenter =
        std::function<void(const QString& message, std::function<void()> yes, std::function<void()> no)>;
    void setAskPresenter(AskPresenter presenter) { askPresenter = std::move(presenter); }

    QString getSubPanelClassName() const override { return QStringLiteral("MyImportMp3BibleActivity"); }
    QWidget* getStackSubPanelContentLayout(ViewState* state) override;
    QString getStackSubPanelTitle() override;

    void beforeClick();
    void operation_prevButton();
    void operation_nextButton();
    void selectPanel(const QString& code);
    void addMessage(const QString& text);
    void myMessage(const QString& text);
    void importDb();
    void stopImportDb() { abortFlag = true; }
    void setButtonsEnabled(bool on);
    void endImport(bool success);
    void ask(const QString& message, std::function<void()> yes, std::function<void()> no);

private:
    // The screen's own import runner clears the flag and reads the two switches.
    friend class ImportDb;

    MyStackMainPanel* mainPanel;
    QString currentPage = QStringLiteral("001");
    std::shared_ptr<LinearLayout> mainLayout;
    std::shared_ptr<LinearLayout> contentLayout;
    std::shared_ptr<LinearLayout> buttonLayout;
    std::shared_ptr<LinearLayout> page001;
    std::shared_ptr<LinearLayout> page002;
    std::shared_ptr<LinearLayout> page004;
    std::shared_ptr<ScrollViewA> page099;
    std::shared_ptr<LinearLayout> messageLayout;
    std::shared_ptr<EditText> directoryField;
    std::shared_ptr<Button> directoryButton;
    std::shared_ptr<CheckBox> subdirectoriesCheckBox;
    std::shared_ptr<RadioButton> oneChapterRadio;
    std::shared_ptr<RadioButton> descriptorRadio;
    std::shared_ptr<ComboBox> descriptorList;
    std::shared_ptr<Button> downloadButton;
    std::shared_ptr<EditText> nameField;
    std::shared_ptr<ComboBox> bibleList;
    std::shared_ptr<Button> prevButton;
    std::shared_ptr<Button> nextButton;
    std::shared_ptr<Button> cancelButton;
    std::shared_ptr<Button> stopButton;

    Values values;
    bool abortFlag = false;
    std::unique_ptr<MyImportMp3BibleUtil> myImportMp3BibleUtil;
    QStringList messages;
    AskPresenter askPresenter;

    void buildPages();
    void redraw();
    std::unique_ptr<ImportDb> m_importDb;
};

/// Runs the import of a screen.
class ImportDb {
public:
    explicit ImportDb(MyImportMp3BibleActivity* screen) : dialog(screen) {}
    MyImportMp3BibleActivity* dialog;
    void start();
};
