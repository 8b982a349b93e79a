/*
 * Builds the wizard's pages once and shows one at a time by swapping it into a shared content
 * layout. Previous and Next first copy the controls into stored values through beforeClick, and
 * the page logic mostly works on those values. On the last page Next starts ImportDb, which runs
 * the import utility; the utility reports back through myMessage, ask and endImport. Messages and
 * the end of the import are posted and dropped if the screen is gone, so the screen must be held
 * by a shared_ptr. Stop only raises a flag that the utility checks between its steps.
 */
#include "mp3/MyImportMp3BibleActivity.h"

#include "uiutil/HtmlSpanSource.h"

#include "mp3/MyImportMp3BibleUtil.h"
#include "mp3/MyMp3ChooserDialog.h"

#include "db/MySysDataDbSQL.h"
#include "entry/Native.h"
#include "entry/NativeServices.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/HtmlSpanSource.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonCream.h"
#include "uiutilandroid/CheckBox.h"
#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/EditText.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/RadioButton.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyDataStore.h"
#include "util/MyUtil.h"

#include <QFileInfo>

namespace import_screen_detail {

// Without an id the view keeps its default one; only texts that must be found again need to pass
// it.
std::shared_ptr<TextView> text(const QString& value, const char* id = nullptr)
{
    auto view = std::make_shared<TextView>();
    if (id)
        view->id = QString::fromLatin1(id);
    view->layout_width = View::MATCH_PARENT;
    view->setText(value);
    return view;
}

std::shared_ptr<LinearLayout> column(const char* id)
{
    auto layout = std::make_shared<LinearLayout>();
    layout->id = QString::fromLatin1(id);
    layout->setOrientation(LinearLayout::VERTICAL);
    layout->layout_width = View::MATCH_PARENT;
    layout->setPadding(10, 10, 10, 10);
    return layout;
}

// An empty list is allowed: the constructor makes the button bar this way, and buildPages sets its
// children later.
std::shared_ptr<LinearLayout> row(std::initializer_list<std::shared_ptr<View>> views)
{
    auto layout = std::make_shared<LinearLayout>();
    layout->setOrientation(LinearLayout::HORIZONTAL);
    layout->layout_width = View::MATCH_PARENT;
    for (const auto& v : views)
        layout->addView(v);
    return layout;
}

// B picks the button's look. The caller still has to attach the click listener.
template <class B>
std::shared_ptr<B> button(const char* id, const QString& label)
{
    auto b = std::make_shared<B>();
    b->id = QString::fromLatin1(id);
    b->text = label;
    return b;
}

} // namespace import_screen_detail

namespace isd = import_screen_detail;

void MyImportMp3BibleActivity::registerClasses()
{
    // The factory makes the screen by its class name and ignores the arguments. make_shared is
    // required here, because the folder chooser, myMessage and endImport rely on weak pointers
    // taken from the screen itself.
    MyPanelFactory::registerSubPanel(QStringLiteral("MyImportMp3BibleActivity"),
                                     [](MyStackMainPanel* panel, const QVariantList&) -> MySubPanelPtr {
                                         return std::make_shared<MyImportMp3BibleActivity>(panel);
                                     });
}

// The utility gets a pointer to a screen that is still being built, which works because its
// constructor only stores it. buildPages must run before selectPanel, which puts the finished page
// into contentLayout and sets the state of the buttons.
MyImportMp3BibleActivity::MyImportMp3BibleActivity(MyStackMainPanel* panel)
    : mainPanel(panel),
      mainLayout(isd::column("importMainLayout")),
      contentLayout(isd::column("importContentLayout")),
      buttonLayout(isd::row({})),
      myImportMp3BibleUtil(std::make_unique<MyImportMp3BibleUtil>(this))
{
    buildPages();
    selectPanel(QStringLiteral("001"));
}

// Defined here and not in the header, since the unique_ptr to the utility needs the complete type
// to delete it, and the header only declares that class.
MyImportMp3BibleActivity::~MyImportMp3BibleActivity() noexcept = default;

// Creates every control once, so text and choices survive when the user moves between pages. The
// order matters: listeners that call beforeClick read controls from several pages, and the stored
// values can only be filled in after all these controls exist.
void MyImportMp3BibleActivity::buildPages()
{
    // Turns an action on the screen into a listener that runs through MyUtil::runGuarded. It
    // captures a plain pointer on purpose: the screen owns the controls, so a shared pointer
    // inside their listeners would form a cycle and keep the screen alive for good.
    const auto guarded = [this](std::function<void(MyImportMp3BibleActivity&)> action) {
        return [this, action = std::move(action)] { MyUtil::runGuarded([&] { action(*this); }); };
    };
    // Page 001: the folder.
    page001 = isd::column("page001");
    directoryField = std::make_shared<EditText>();
    directoryField->id = QStringLiteral("directoryField");
    directoryField->layout_width = View::MATCH_PARENT;
    directoryField->layout_weight = 1;
    directoryField->setSingleLine();
    directoryButton = isd::button<MyButtonBlue>("directoryButton", QStringLiteral(" .. "));
    directoryButton->onClickListener = guarded([](MyImportMp3BibleActivity& s) {
        auto* chooser = Native::folderChooser();
        // Without a folder chooser the button does nothing, and the path can still be typed.
        if (!chooser)
            return;
        MyImportMp3BibleActivity* screen = &s;
        // The answer may come after the wizard has been closed. The weak pointer tells whether the
        // screen still exists, and the plain pointer is used only after that check.
        auto alive = std::weak_ptr<MyImportMp3BibleActivity>(s.shared_from_this());
        // Connected before chooseFolder is called, so that an answer given during the call is not
        // missed. Each click makes its own connection; the single-shot type removes it after the
        // first signal, otherwise old handlers would answer again.
        QObject::connect(
            chooser, &native::FolderChooser::folderChosen, chooser,
            [alive, screen](const QString& path) {
                // An empty path leaves the typed directory as it was.
                if (alive.expired() || path.isEmpty())
                    return;
                screen->directoryField->setText(path);
                screen->redraw();
            },
            Qt::SingleShotConnection);
        chooser->chooseFolder(MyUtil::fordit2("Directory"), s.directoryField->getText());
    });
    subdirectoriesCheckBox = std::make_shared<CheckBox>();
    subdirectoriesCheckBox->id = QStringLiteral("subdirectoriesCheckBox");
    subdirectoriesCheckBox->text = MyUtil::fordit2("Include_subdirectories");
    subdirectoriesCheckBox->checked = true;
    // Two lines of HTML: the translations are escaped, the line break is markup.
    auto intro = isd::text(QString(), "introText");
    intro->setTextSpanned(HtmlSpanSource::fromHtmlWithTextView(
        MyUtil::fordit2("Various_audio_Bible_sound_files_can_be_downloaded_or_purchased_on_different_websites_that_"
                        "can_even_be_used_in_Lumenverse_software__if_they_have_the_proper_format_")
                .toHtmlEscaped() +
            QStringLiteral("<br>") + MyUtil::fordit2("Please_give_directory_of_mp3_sound_files_").toHtmlEscaped(),
        *intro));
    page001->children = {intro, isd::text(MyUtil::fordit2("Directory") + QStringLiteral(":")),
                         isd::row({directoryField, directoryButton}), subdirectoriesCheckBox};

    // Page 002: how files map to chapters.
    page002 = isd::column("page002");
    oneChapterRadio = std::make_shared<RadioButton>();
    oneChapterRadio->id = QStringLiteral("oneChapterRadio");
    oneChapterRadio->text = MyUtil::fordit2("Every_mp3_file_contains_exactly_one_chapter");
    descriptorRadio = std::make_shared<RadioButton>();
    descriptorRadio->id = QStringLiteral("descriptorRadio");
    descriptorRadio->text = MyUtil::fordit2("With_the_help_of_file_descriptor");
    // The group ties the two choices together, as they exclude each other.
    RadioButton::setGroup({oneChapterRadio, descriptorRadio});
    // Set before the listeners are attached. A listener running now would call beforeClick while
    // nameField and bibleList are still null.
    oneChapterRadio->setChecked(true);
    descriptorList = std::make_shared<ComboBox>();
    descriptorList->id = QStringLiteral("descriptorList");
    descriptorList->layout_width = View::MATCH_PARENT;
    for (const QString& code : MyDbUtil::getInstance()->audioCodeV)
        descriptorList->addItem(code, code);
    // An empty list has no row 0 to select.
    if (descriptorList->getCount() > 0)
        descriptorList->setSelection(0);
    // Matches the default choice above; radioChanged enables the list when the descriptor mode is
    // chosen.
    descriptorList->enabled = false;
    // Both radio buttons share this listener. It reads the state afresh instead of relying on
    // which button fired, so it gives the same result if one change triggers it twice.
    const auto radioChanged = guarded([](MyImportMp3BibleActivity& s) {
        s.beforeClick();
        s.descriptorList->enabled = s.descriptorRadio->checked.value_or(false);
        s.redraw();
    });
    oneChapterRadio->onCheckedChanged = radioChanged;
    descriptorRadio->onCheckedChanged = radioChanged;
    downloadButton = isd::button<MyButtonBlue>("downloadButton", MyUtil::fordit2("Download"));
    downloadButton->onClickListener = guarded([](MyImportMp3BibleActivity& s) {
        s.beforeClick();
        // Only the audio Bible category is wanted, so the other kinds of download are switched
        // off.
        DownloadStartParameters p;
        p.category = QStringLiteral("AUDIOBIBLE");
        p.ask = true;
        p.bibles = p.dictionaries = p.crossReferences = p.wordTranslations = p.maps = false;
        // openDownloadWindow2 takes no arguments, so the parameters must be in place before it is
        // called.
        AppUIUtil::downloadStartParameters = p;
        if (s.mainPanel)
            s.mainPanel->goBack();
        AppUIUtil::openDownloadWindow2();
    });
    // With no descriptor installed the second mode cannot be chosen and the download button stays
    // visible. With at least one, the button is hidden.
    if (descriptorList->getCount() == 0) {
        descriptorRadio->enabled = false;
        descriptorCode = QString();
    } else {
        downloadButton->setVisibility(View::GONE);
    }
    page002->children = {
        oneChapterRadio, descriptorRadio,
        isd::text(MyUtil::fordit2("File_descriptors_determine_the_starting_position_of_chapters_and_verses_"
                                  "that_are_involved_in_the_mp3_file_")),
        descriptorList, downloadButton};

    // Page 004: name and Bible.
    page004 = isd::column("page004");
    nameField = std::make_shared<EditText>();
    nameField->id = QStringLiteral("nameField");
    nameField->layout_width = View::MATCH_PARENT;
    nameField->setSingleLine();
    bibleList = std::make_shared<ComboBox>();
    bibleList->id = QStringLiteral("bibleList");
    bibleList->layout_width = View::MATCH_PARENT;
    // The first entry has an empty code, so an audio Bible can be stored without a connected
    // Bible; page 004 insists only on a name.
    bibleList->addItem(QString(), QStringLiteral(" "));
    for (const QString& code : MyDbUtil::getInstance()->bibleCodeV)
        bibleList->addItem(code, code);
    bibleList->setSelection(0);
    page004->children = {isd::text(MyUtil::fordit2("Name") + QStringLiteral(":")), nameField,
                         isd::text(MyUtil::fordit2("Which_Bible_do_you_want_to_connect_the_sound_files_")),
                         isd::text(MyUtil::fordit2("Bible") + QStringLiteral(":")), bibleList};

    // Page 099: the messages.
    messageLayout = isd::column("importMessages");
    messageLayout->addView(isd::text(MyUtil::fordit2("Messages") + QStringLiteral(":")));
    page099 = std::make_shared<ScrollViewA>();
    page099->id = QStringLiteral("page099");
    page099->layout_width = View::MATCH_PARENT;
    page099->layout_height = View::MATCH_PARENT;
    page099->addView(messageLayout);

    // A stored audio Bible fills the controls when it is imported again.
    if (MyMp3ChooserDialog::editAudioBibleId >= 1) {
        const auto rows = AppUtil::getSysDataDb()->getAudioBibles(MyMp3ChooserDialog::editAudioBibleId);
        if (rows && rows->getRowCount() > 0) {
            nameField->setText(rows->getStringValueAt(0, QStringLiteral("name")));
            const QString bible = rows->getStringValueAt(0, QStringLiteral("bible_type"));
            // An entry without a Bible keeps the blank first choice.
            if (!bible.isEmpty())
                bibleList->setSelectedItem(bible);
            directoryField->setText(rows->getStringValueAt(0, QStringLiteral("directory")));
            if (!rows->getStringValueAt(0, QStringLiteral("audio_type")).isEmpty() && descriptorList->getCount() > 0) {
                descriptorRadio->setChecked(true);
                descriptorList->enabled = true;
            }
        }
    }

    prevButton = isd::button<MyButtonBlue>("prevButton", MyUtil::fordit2("Previous"));
    prevButton->onClickListener = guarded([](MyImportMp3BibleActivity& s) {
        // The operation works on the stored values, so they must be refreshed first. The Next
        // button follows the same order.
        s.beforeClick();
        s.operation_prevButton();
    });
    nextButton = isd::button<MyButtonBlue>("nextButton", MyUtil::fordit2("Next"));
    nextButton->onClickListener = guarded([](MyImportMp3BibleActivity& s) {
        s.beforeClick();
        s.operation_nextButton();
    });
    cancelButton = isd::button<MyButtonCream>("cancelButton", MyUtil::fordit2("Cancel"));
    // Leaves without calling beforeClick, since nothing that was entered is used any more.
    cancelButton->onClickListener = guarded([](MyImportMp3BibleActivity& s) {
        if (s.mainPanel)
            s.mainPanel->goBack();
    });
    stopButton = isd::button<MyButtonCream>("stopButton", MyUtil::fordit2("Stop"));
    // Raises the abort flag and returns at once. The import ends when it next checks the flag, and
    // endImport then restores the buttons.
    stopButton->onClickListener = guarded([](MyImportMp3BibleActivity& s) {
        s.beforeClick();
        s.stopImportDb();
    });
    // Shown only while an import runs: importDb swaps it with Cancel, and endImport swaps them
    // back.
    stopButton->setVisibility(View::GONE);
    for (const auto& b : {prevButton, nextButton, cancelButton, stopButton}) {
        b->layout_width = View::MATCH_PARENT;
        // Equal weights give the visible buttons equal shares of the row.
        b->layout_weight = 1;
    }
    buttonLayout->children = {prevButton, nextButton, cancelButton, stopButton};
    contentLayout->layout_height = View::MATCH_PARENT;
    // The page takes the height that the button row leaves free.
    contentLayout->layout_weight = 1;
    mainLayout->layout_height = View::MATCH_PARENT;
    mainLayout->children = {contentLayout, buttonLayout};
}

QWidget* MyImportMp3BibleActivity::getStackSubPanelContentLayout(ViewState* state)
{
    // Read on every build, so a changed program background shows the next time the screen is
    // drawn.
    mainLayout->setBackgroundColor(LegacyExtensions::toColor(FontProperty::getProgramBackground()));
    return mainLayout->buildCustomWidget(state);
}

QString MyImportMp3BibleActivity::getStackSubPanelTitle() { return MyUtil::fordit2("Audio_Bible_import"); }

// Takes a snapshot of the controls for the page logic and the import. Call it before any operation
// that reads the stored values, or they will be those of the previous click.
void MyImportMp3BibleActivity::beforeClick()
{
    bibleCode = bibleList->getSelectedItemCode().toString().trimmed();
    name = nameField->getText().trimmed();
    QString dir = directoryField->getText().trimmed();
    // A path pasted with quotes loses them: "/audio/nt" in quotes becomes /audio/nt. The size test
    // keeps a single quote character from counting as both the opening and the closing one.
    if (dir.size() >= 2 && dir.startsWith(QLatin1Char('"')) && dir.endsWith(QLatin1Char('"')))
        dir = dir.mid(1, dir.size() - 2);
    directory = dir;
    // The code is null in the one-chapter mode even if the list has a selection; an empty code
    // makes the scan work from file names.
    descriptorCode =
        descriptorRadio->checked.value_or(false) ? descriptorList->getSelectedItemCode().toString() : QString();
}

// Page 001 has no branch because nothing comes before it; selectPanel disables the button there.
void MyImportMp3BibleActivity::operation_prevButton()
{
    if (currentPage == QLatin1String("002"))
        selectPanel(QStringLiteral("001"));
    else if (currentPage == QLatin1String("004"))
        selectPanel(QStringLiteral("002"));
    else if (currentPage == QLatin1String("099"))
        selectPanel(QStringLiteral("004"));
}

// Checks the current page and moves on only if it passes. Each failed check shows a message and
// returns, leaving the user on the same page.
void MyImportMp3BibleActivity::operation_nextButton()
{
    const QString required = MyUtil::fordit2("You_must_fill_in_this_field_");
    if (currentPage == QLatin1String("001")) {
        if (directory.isEmpty()) {
            directoryField->requestFocus();
            MyUtil::msgError2(required);
            return;
        }
        // The path is completed first, so the existence test and the comparison with stored
        // directories both see the full form.
        directory = MyDbUtil::completeFileNameWithDirectoryName(directory);
        if (!QFileInfo::exists(directory)) {
            MyUtil::msgError2(MyUtil::fordit2("This_path_doesn_t_exist_") + QStringLiteral(" ") + directory);
            return;
        }
        // Only a new import is compared with the stored ones. An entry that is edited would find
        // its own directory and be refused. Case is ignored, so /Audio/NT and /audio/nt count as
        // the same folder.
        if (MyMp3ChooserDialog::editAudioBibleId == 0) {
            const auto rows = AppUtil::getSysDataDb()->getAudioBibles(0);
            for (int row = 0; rows && row < rows->getRowCount(); ++row)
                if (rows->getStringValueAt(row, QStringLiteral("directory")).compare(directory, Qt::CaseInsensitive) ==
                    0) {
                    MyUtil::msgError2(MyUtil::fordit2("This_identification_already_exists_") + QStringLiteral("\n\n") +
                                      directory);
                    return;
                }
        }
        selectPanel(QStringLiteral("002"));
    } else if (currentPage == QLatin1String("002")) {
        const bool one = oneChapterRadio->checked.value_or(false);
        const bool byDescriptor = descriptorRadio->checked.value_or(false);
        // The descriptor mode is complete only with a code, which is missing when nothing is
        // selected in the list.
        if ((!one && !byDescriptor) || (byDescriptor && descriptorCode.isEmpty())) {
            MyUtil::msgError2(required);
            return;
        }
        // A new entry gets a name proposed from the last part of its directory: /audio/luther with
        // the descriptor code X gives "Luther (X)". An edited entry keeps the name it was stored
        // with.
        if (MyMp3ChooserDialog::editAudioBibleId == 0) {
            int cut = directory.lastIndexOf(QLatin1Char('\\'));
            if (cut < 0)
                cut = directory.lastIndexOf(QLatin1Char('/'));
            if (cut >= 0) {
                QString proposed = directory.mid(cut + 1);
                if (!descriptorCode.isEmpty())
                    proposed += QStringLiteral(" (") + descriptorCode + QStringLiteral(")");
                // Guards the access to the first character; a directory that ends in a separator
                // leaves nothing after the cut.
                if (!proposed.isEmpty())
                    proposed[0] = proposed.at(0).toUpper();
                nameField->setText(proposed);
            }
        }
        selectPanel(QStringLiteral("004"));
    } else if (currentPage == QLatin1String("004")) {
        if (name.isEmpty()) {
            nameField->requestFocus();
            MyUtil::msgError2(required);
            return;
        }
        // This only opens the message page. The import starts with the next click, when the button
        // reads "Import".
        selectPanel(QStringLiteral("099"));
    } else if (currentPage == QLatin1String("099")) {
        importDb();
    }
}

// Puts one page into the content area. The pages are held by their own members, so removing a page
// from the layout does not destroy it or its input. Any code other than 001, 002 and 004 shows the
// message page.
void MyImportMp3BibleActivity::selectPanel(const QString& code)
{
    currentPage = code;
    contentLayout->removeAllViews();
    if (code == QLatin1String("001"))
        contentLayout->addView(page001);
    else if (code == QLatin1String("002"))
        contentLayout->addView(page002);
    else if (code == QLatin1String("004"))
        contentLayout->addView(page004);
    else
        contentLayout->addView(page099);
    prevButton->enabled = code != QLatin1String("001");
    nextButton->enabled = true;
    nextButton->text = MyUtil::fordit2(
        code == QLatin1String("001") || code == QLatin1String("002") || code == QLatin1String("004") ? "Next"
                                                                                                     : "Import");
    redraw();
}

void MyImportMp3BibleActivity::addMessage(const QString& text)
{
    messages << text;
    messageLayout->addView(isd::text(text));
    // The offset is 16777216, far beyond the height of a real list, to bring the newest message
    // into view.
    page099->scrollTo(1 << 24);
    redraw();
}

void MyImportMp3BibleActivity::myMessage(const QString& text)
{
    // The weak pointer is tested when the posted call runs, not when it is queued, because the
    // screen may be closed in between. Text and pointers are captured by value, as the caller's
    // variables are gone by then.
    MyUtil::post([alive = std::weak_ptr<MyImportMp3BibleActivity>(weak_from_this()), this, text] {
        if (!alive.expired())
            addMessage(text);
    });
}

void MyImportMp3BibleActivity::importDb()
{
    // Enables Stop as well, since setButtonsEnabled gives it the opposite state of the other
    // controls.
    setButtonsEnabled(false);
    cancelButton->setVisibility(View::GONE);
    stopButton->setVisibility(View::VISIBLE);
    redraw();
    // Kept in a member so that the runner lives on after this method returns. A new import
    // replaces the former runner.
    m_importDb = std::make_unique<ImportDb>(this);
    m_importDb->start();
}

void ImportDb::start()
{
    // Must come before the utility starts: a flag left from an earlier Stop would end this run at
    // its first check.
    dialog->abortFlag = false;
    try {
        dialog->myImportMp3BibleUtil->importDb2(dialog->descriptorRadio->checked.value_or(false),
                                                dialog->subdirectoriesCheckBox->checked.value_or(false));
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Stop is usable exactly when the other controls listed here are not.
void MyImportMp3BibleActivity::setButtonsEnabled(bool on)
{
    for (const auto& v : std::initializer_list<std::shared_ptr<View>>{prevButton, nextButton, cancelButton, bibleList,
                                                                      directoryField, directoryButton})
        v->enabled = on;
    stopButton->enabled = !on;
}

// Posted like the messages, so it is queued behind those the import has already sent.
void MyImportMp3BibleActivity::endImport(bool success)
{
    MyUtil::post([alive = std::weak_ptr<MyImportMp3BibleActivity>(weak_from_this()), this, success] {
        if (alive.expired())
            return;
        // Releases the input controls first; the lines below then narrow this down so that closing
        // is the only way on. Moving this call after them would enable Previous and Next again.
        setButtonsEnabled(true);
        prevButton->enabled = false;
        stopButton->enabled = false;
        nextButton->enabled = false;
        cancelButton->enabled = true;
        cancelButton->text = MyUtil::fordit2("Close");
        cancelButton->setVisibility(View::VISIBLE);
        stopButton->setVisibility(View::GONE);
        redraw();
        // The flag is tested before success, so a stopped run gets its own message.
        if (abortFlag)
            MyUtil::msgError2(MyUtil::fordit2("Information"), MyUtil::fordit2("Process_was_aborted_by_user_"));
        else
            MyUtil::msgInfo(
                MyUtil::fordit2("Information"),
                MyUtil::fordit2(success ? "Import_finished_successfully" : "An_error_occurred_while_importing_data_"));
        // The chooser may already be closed. If it is open, its table is filled again so that it
        // shows the stored result.
        if (auto chooser = MyMp3ChooserDialog::myMp3ChooserDialog.lock())
            chooser->fillTable();
    });
}

// A presenter set from outside replaces the question dialog. Both take the same callbacks, and the
// import goes on only through one of them.
void MyImportMp3BibleActivity::ask(const QString& message, std::function<void()> yes, std::function<void()> no)
{
    if (askPresenter)
        askPresenter(message, std::move(yes), std::move(no));
    else
        MyUtil::msgYesNo(QString(), message, std::move(yes), std::move(no));
}

void MyImportMp3BibleActivity::redraw()
{
    // Both may be unset: the constructor already gets here through selectPanel, before the screen
    // is displayed.
    if (mainPanel && mainPanel->state)
        mainPanel->state->requestRefresh();
}
