/*
 * Builds the page where a search is set up, and carries each request from the text field to a
 * result page. The scope box yields a code, which beginSearch turns into a list of modules;
 * doSearching2 hands that list with the text and parameters to a launched task. Results come back
 * through doAfterSearch, which opens the result page and writes the histories, while the
 * dictionary look-up fills its result table directly and skips the task. mySearchPanelThread marks
 * a running search and makes a new request ask before replacing it. searchDbV keeps the modules of
 * the last request and must be set before initResults, which picks the kind of page by their
 * number.
 */
#include "search/MyStackSearchStartSubPanel.h"

#include "search/MySearchDataStore.h"
#include "search/MySearchEditText.h"
#include "search/MySearchHintAdapter.h"
#include "search/MySearchPanelThread.h"
#include "search/MySearchParam.h"
#include "search/MySearchParameterLayout.h"
#include "search/MySearching.h"
#include "search/MyStackSearchResultSubPanel.h"

#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyBibleTranslationParallelChooserListener2.h"
#include "bible/MyTextInfo.h"
#include "bubble/MyBubblePopupDialog.h"
#include "db/MyBibleDb.h"
#include "db/MyDb.h"
#include "db/MyDictDb.h"
#include "db/MyDictDbFile.h"
#include "dict/MyDictPanelUtil.h"
#include "history/MyHistory.h"
#include "history/MyHistoryDialog.h"
#include "history/MyHistoryItem.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyDictPanelInterface.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/CircularProgress.h"
#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/EasyAutocomplete2.h"
#include "uiutilandroid/EasyAutocompleteFilterableList2.h"
#include "uiutilandroid/EditTextWidget.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/ViewState.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace searchstart_detail {

// Null when there is no Bible panel or it has no state, so callers test the result and go on
// without a selected Bible.
MyBiblePanelUtil* bibleState()
{
    MyBiblePanel* panel = MyBiblePanel::getInstance();
    return panel ? panel->myBiblePanelUtil.get() : nullptr;
}

bool isBible(const std::shared_ptr<MyDb>& db) { return dynamic_cast<MyBibleDb*>(db.get()) != nullptr; }

// Drops null and keeps a repeated module at its first place, so a Bible chosen for two columns is
// searched once. The order matters to doSearching2, which takes the language for its accent
// correction from entry 0.
void addOnce(MyVector<std::shared_ptr<MyDb>>& list, const std::shared_ptr<MyDb>& db)
{
    if (db && !list.contains(db))
        list.add(db);
}

/// A toast of a text that may hold "<" (a query, "<<None>>"): shown as written.
void toastPlain(const QString& text)
{
    // Escaping alone would show the entities as text, so the escaped text is also wrapped as HTML.
    // For example, "<<None>>" becomes "<html>&lt;&lt;None&gt;&gt;</html>", while a text without
    // "<" goes out unchanged.
    MyUtil::myToast(text.contains(u'<') ? QStringLiteral("<html>") + text.toHtmlEscaped() + QStringLiteral("</html>") : text);
}

/// Escape on the search field while its suggestion list shows closes only
/// the list; the next Escape goes on to the window. Typing again brings the
/// list back, as the field still has the keys. Watches the content, which the
/// key reaches because the field does not take it.
class SuggestionEscape : public QObject {
public:
    // Takes a function rather than a pointer because the field's widget may not exist yet or may
    // be built anew; it is asked at each Escape and may give null. The content widget is the
    // parent and so deletes the filter.
    SuggestionEscape(QWidget* content, std::function<EasyAutocomplete2*()> autocomplete)
        : QObject(content), m_autocomplete(std::move(autocomplete))
    {
        setObjectName(QStringLiteral("suggestionEscape"));
        content->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt sends ShortcutOverride ahead of the key press. Both have to be caught: the first
        // keeps the key from becoming a shortcut, the second does the work.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape together with a modifier key is left to others.
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        EasyAutocomplete2* autocomplete = m_autocomplete();
        EasyAutocompleteFilterableList2* list = autocomplete ? autocomplete->list() : nullptr;
        // With no list on show the event passes on untouched, which is how the second Escape
        // reaches the window.
        if (!autocomplete || !autocomplete->isOverlayShown() || !list || !list->isListShown())
            return false;
        // Claimed first, so no shortcut of the window takes it.
        event->accept();
        // Only the key press closes the list. If the override closed it, the key press that
        // follows would find no list and go on to the window, so one Escape would do both.
        if (event->type() == QEvent::KeyPress) {
            autocomplete->closeOverlay();
            QLineEdit* field = autocomplete->field();
            // The connection is kept in shared storage because the lambda must be able to
            // disconnect itself, and it is only known after connect has returned.
            auto reopen = std::make_shared<QMetaObject::Connection>();
            *reopen = connect(field, &QLineEdit::textEdited, autocomplete, [autocomplete, field, reopen] {
                // Disconnected at the first edit, so each closing by Escape reopens the list at
                // most once. textEdited comes from the user's typing and not from setText, so a
                // text filled in by the program does not bring the list back.
                disconnect(*reopen);
                if (!autocomplete->isOverlayShown() && field->hasFocus())
                    autocomplete->openOverlay();
            });
        }
        // True ends the handling here, so the content widget itself does not see the key.
        return true;
    }

private:
    std::function<EasyAutocomplete2*()> m_autocomplete;
};

} // namespace searchstart_detail

namespace ssd = searchstart_detail;

// Makes the whole tree of views once, with colours copied from the current settings;
// getStackSubPanelContentLayout later builds the widgets from it. Because the colours are copies,
// changeNightMode has to set them again.
MyStackSearchStartSubPanel::MyStackSearchStartSubPanel(MyStackMainPanel* mainPanel)
    : myStackMainPanel(mainPanel), searchLayout(std::make_shared<LinearLayout>()),
      mainLayout(std::make_shared<LinearLayout>()), contentLayout(std::make_shared<LinearLayout>()),
      scrollView(std::make_shared<ScrollViewA>()),
      startSearchButton(std::make_shared<MyToolBarButton>(MyUtil::fordit2("Search"))),
      bibleSearchHistoryButton(std::make_shared<MyToolBarButton>(MyUtil::fordit2("Search_history"))),
      searchInComboBox(std::make_shared<ComboBox>()), searchEditText(std::make_shared<MySearchEditText>()),
      searchParam(MySearchParam::fromEmpty()), progressLayout(std::make_shared<LinearLayout>()),
      progressStopButton(std::make_shared<MyToolBarButton>(MyUtil::fordit2("Stop"))),
      progressInfoTextView(std::make_shared<TextView>()), progressBar(std::make_shared<CircularProgress>())
{
    // Gets the same searchParam that beginSearch passes to the searches after
    // operation_FillSearchParam has run, so it has to be created after that object.
    mySearchParameterLayout = std::make_shared<MySearchParameterLayout>(searchParam);

    mainLayout->id = QStringLiteral("searchStartMainLayout");
    mainLayout->orientation = LinearLayout::VERTICAL;
    mainLayout->layout_width = View::MATCH_PARENT;
    mainLayout->layout_height = View::MATCH_PARENT;
    mainLayout->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    // A tap on the empty background puts the keyboard away.
    mainLayout->onClickListener = [] { SpecUtil::hideKeyboard(); };

    startSearchButton->id = QStringLiteral("startSearchButton");
    startSearchButton->onClickListener = [this] { MyUtil::runGuarded([this] { beginSearch(); }); };
    bibleSearchHistoryButton->id = QStringLiteral("bibleSearchHistoryButton");
    bibleSearchHistoryButton->onClickListener = [this] {
        MyUtil::runGuarded([this] { operation_BIBLE_SEARCH_HISTORY(); });
    };
    progressStopButton->id = QStringLiteral("progressStopButton");
    progressStopButton->onClickListener = [this] { MyUtil::runGuarded([this] { stopTheProcess(); }); };
    SpecUtil::fillIconResizeParam2(startSearchButton.get(), 0.7);
    SpecUtil::fillIconResizeParam2(bibleSearchHistoryButton.get(), 0.7);
    initIcons();

    searchEditText->id = QStringLiteral("searchEditText");
    searchEditText->textInputAction = TextInputAction::Search;
    // The keyboard's search key takes the same path as the search button.
    searchEditText->onSubmit = [this] { MyUtil::runGuarded([this] { beginSearch(); }); };
    searchEditText->myInit();
    searchEditText->hint = MyUtil::fordit2("Text") + QStringLiteral(", ") + MyUtil::fordit2("Verse") +
                           QStringLiteral(", ") + MyUtil::fordit2("Strong_number");
    // Read once, at construction. Without a Bible panel the hint adapter keeps the type it already
    // has.
    if (auto* state = ssd::bibleState())
        searchEditText->searchHintAdapter->bibleType = state->getSelectedBibleType();
    searchEditText->layout_width = View::MATCH_PARENT;
    // The weight lets the field take the width that the two buttons beside it leave over.
    searchEditText->layout_weight = 1;
    searchEditText->borderWidth = 1;
    searchEditText->borderColor = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    searchEditText->cornerRadiusTopLeft = searchEditText->cornerRadiusTopRight = 20;
    searchEditText->cornerRadiusBottomLeft = searchEditText->cornerRadiusBottomRight = 20;
    searchEditText->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor());
    searchEditText->setPadding(12, 4, 12, 4);

    searchLayout->id = QStringLiteral("searchLayout");
    searchLayout->orientation = LinearLayout::HORIZONTAL;
    searchLayout->layout_width = View::MATCH_PARENT;
    searchLayout->layout_height = View::WRAP_CONTENT;
    searchLayout->setGravity(QStringLiteral("center_vertical"));
    searchLayout->addView(searchEditText);
    searchLayout->addView(startSearchButton);
    searchLayout->addView(bibleSearchHistoryButton);

    progressLayout->id = QStringLiteral("progressLayout");
    progressLayout->orientation = LinearLayout::HORIZONTAL;
    progressLayout->layout_width = View::MATCH_PARENT;
    progressLayout->layout_height = View::WRAP_CONTENT;
    progressLayout->setGravity(QStringLiteral("center_vertical"));
    progressBar->layout_width = 32;
    progressBar->layout_height = 32;
    progressInfoTextView->id = QStringLiteral("progressInfoTextView");
    progressInfoTextView->layout_width = View::MATCH_PARENT;
    progressInfoTextView->layout_weight = 1;
    // A fixed height keeps the content below from moving as progress texts of different lengths
    // come in.
    progressInfoTextView->layout_height = 60;
    progressInfoTextView->textColor = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    progressLayout->addView(progressBar);
    progressLayout->addView(progressStopButton);
    progressLayout->addView(progressInfoTextView);
    // Hidden until doSearching2 starts a task; doAfterSearch and stopTheProcess hide it again.
    progressLayout->setVisibility(View::GONE);

    searchInComboBox->id = QStringLiteral("searchInComboBox");
    searchInComboBox->layout_width = View::MATCH_PARENT;
    searchInComboBox->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor());
    searchInComboBox->setLayoutMargin(0, 5, 0, 0);
    // Filled before the listener is attached, so filling does not set it off. The call after the
    // listener then brings the parameter boxes in line with the first scope.
    fillSearchComboBoxes();
    searchInComboBox->onItemSelectedListener = [this] { MyUtil::runGuarded([this] { initSearchComboBoxSelected(); }); };
    initSearchComboBoxSelected();

    contentLayout->orientation = LinearLayout::VERTICAL;
    contentLayout->layout_width = View::MATCH_PARENT;
    contentLayout->layout_height = View::WRAP_CONTENT;
    contentLayout->setPadding(10, 10, 10, 10);
    contentLayout->addView(searchLayout);
    contentLayout->addView(progressLayout);
    contentLayout->addView(searchInComboBox);
    contentLayout->addView(mySearchParameterLayout->contentLayout);
    scrollView->id = QStringLiteral("searchStartScrollView");
    scrollView->layout_width = View::MATCH_PARENT;
    scrollView->layout_height = View::MATCH_PARENT;
    scrollView->addView(contentLayout);
    mainLayout->addView(scrollView);
}

// The launched task holds this panel only weakly and may outlive it, so it is told to stop through
// its flag; nothing here waits for it.
MyStackSearchStartSubPanel::~MyStackSearchStartSubPanel() noexcept
{
    if (mySearchPanelThread)
        mySearchPanelThread->isStopped = true;
}

// Does nothing while there is no main panel or it has no view state, so it can be called before
// the page is on show.
void MyStackSearchStartSubPanel::refreshView()
{
    if (myStackMainPanel && myStackMainPanel->state)
        myStackMainPanel->state->requestRefresh();
}

// Also called by changeNightMode, since the drawables are fetched for the colours in force at that
// moment.
void MyStackSearchStartSubPanel::initIcons()
{
    startSearchButton->setImageDrawable(SpecUtil::getSearchIcon(startSearchButton.get()));
    bibleSearchHistoryButton->setImageDrawable(SpecUtil::getHistoryIcon(bibleSearchHistoryButton.get()));
    progressStopButton->setImageDrawable(SpecUtil::getCancelIcon(progressStopButton.get()));
}

bool MyStackSearchStartSubPanel::isSecondWindow() const
{
    return myStackMainPanel && myStackMainPanel->getClassName() == QLatin1String("MyDictSearchPanel");
}

// ---- Sub-panel interface ----

QWidget* MyStackSearchStartSubPanel::getStackSubPanelContentLayout(ViewState* state)
{
    QWidget* content = mainLayout->buildCustomWidget(state);
    // Looks for the filter by the object name its constructor sets, so a content widget that is
    // handed out again does not gather a second one, while a newly built widget gets its own.
    if (content && !content->findChild<QObject*>(QStringLiteral("suggestionEscape"), Qt::FindDirectChildrenOnly)) {
        // The filter belongs to the widget, not to this panel, so it holds the field weakly and
        // gives null once the field is gone.
        std::weak_ptr<MySearchEditText> field = searchEditText;
        new ssd::SuggestionEscape(content, [field]() -> EasyAutocomplete2* {
            auto view = field.lock();
            auto* widget = view ? dynamic_cast<EditTextWidget*>(view->widget()) : nullptr;
            return widget ? widget->autocomplete() : nullptr;
        });
    }
    return content;
}

QString MyStackSearchStartSubPanel::getStackSubPanelTitle()
{
    return MyUtil::fordit2("Search") + (isSecondWindow() ? QStringLiteral(" II.") : QString());
}

void MyStackSearchStartSubPanel::fillStackSubPanelTitleLayout()
{
    // The title bar is shared by the stacked pages. Only the topmost may fill it, or a covered
    // page would put its own title and help button over the visible one's.
    if (!myStackMainPanel || !myStackMainPanel->titleBar || !myStackMainPanel->isLastStackSubPanel(shared_from_this()))
        return;
    auto& bar = *myStackMainPanel->titleBar;
    bar.titleStackTextView->setText(getStackSubPanelTitle());
    bar.setTitleStackImageDrawable(SpecUtil::getHelpIcon(bar.titleStackButton.get()));
    bar.titleStackButton->setVisibility(View::VISIBLE);
    bar.titleStackButton->setMyTooltipText(MyUtil::fordit2("Help"));
    bar.titleStackButton->setOnClickListener([this] { MyUtil::runGuarded([this] { operation_SEARCH_HELP(); }); });
}

// Sets again every colour the constructor copied into the views of this page, and fetches the
// icons anew. A view that gets a themed colour in the constructor needs a line here too, or it
// keeps the old one after the switch.
void MyStackSearchStartSubPanel::changeNightMode()
{
    mainLayout->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    initIcons();
    progressInfoTextView->textColor = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    const QColor brighter = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor());
    searchEditText->backgroundColor = brighter;
    searchEditText->borderColor = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    searchInComboBox->backgroundColor = brighter;
    // These boxes belong to the parameter layout but take their background from here.
    for (const auto& box : {mySearchParameterLayout->searchTypeComboBox, mySearchParameterLayout->searchAccentsComboBox,
                            mySearchParameterLayout->searchIntervalComboBox, mySearchParameterLayout->searchWhereComboBox})
        box->backgroundColor = brighter;
    searchEditText->myInit();
}

// The selected Bible tab may have changed while another page was in front, and its title is part
// of one label, so the box is filled again.
void MyStackSearchStartSubPanel::activateSubPanel() { fillSearchComboBoxes(); }

// ---- Field ----

void MyStackSearchStartSubPanel::setSearchEditText(const QString& text) { searchEditText->setText(text); }

QString MyStackSearchStartSubPanel::getSearchEditText() const { return searchEditText->getText(); }

// ---- Scope ----

void MyStackSearchStartSubPanel::fillSearchComboBoxes()
{
    // The position is saved because clearItems empties the box. The entries come in a fixed order,
    // so it still means the same scope afterwards: position 2 stays SELECTED_BIBLE even if its
    // label now names another tab.
    const int selected = searchInComboBox->getSelectedItemPosition();
    searchInComboBox->clearItems();
    QString tabTitle;
    // Without a selected Bible the title stays empty, and the entry is listed all the same.
    if (auto* state = ssd::bibleState(); state && !state->getSelectedBibleType().isEmpty())
        tabTitle = state->getParallelTabTitle();
    const QString select = MyUtil::fordit2("Select");
    // The codes are compared as text in initSearchComboBoxSelected and beginSearch. A new code
    // needs a branch in both, otherwise choosing it changes no boxes and starts no search.
    const QList<std::pair<const char*, QString>> entries{
        {"ALL_ALL", MyUtil::fordit2("Bibles") + QStringLiteral(" + ") + MyUtil::fordit2("Dictionaries")},
        {"ALL_BIBLES", MyUtil::fordit2("Bibles")},
        {"SELECTED_BIBLE", MyUtil::fordit2("Bible") + QStringLiteral(", ") + tabTitle},
        {"CHOOSE_BIBLE", MyUtil::fordit2("Bible") + QStringLiteral(", ") + select},
        {"ALL_DICTIONARIES", MyUtil::fordit2("Dictionaries")},
        {"CHOOSE_DICTIONARY", MyUtil::fordit2("Dictionary") + QStringLiteral(", ") + select},
        {"LOOK_UP_ALL", MyUtil::fordit2("Look_up_in_all_dictionaries")},
        {"IN_TRANSLITERATION",
         MyUtil::fordit2("In_transliteration") + QStringLiteral(", ") + MyUtil::fordit2("Look_up_in_all_dictionaries")},
    };
    for (const auto& [code, label] : entries)
        searchInComboBox->addItem(QVariant(QString::fromLatin1(code)), label);
    // A position below 0 means nothing was selected yet, and the first entry, ALL_ALL, is taken.
    searchInComboBox->setSelection(selected >= 0 ? selected : 0);
}

QString MyStackSearchStartSubPanel::getSearchInCode() const
{
    const QVariant code = searchInComboBox->getSelectedItemCode();
    // An empty string stands for no selection and matches none of the scope codes.
    return code.isValid() ? code.toString() : QString();
}

// Shows only the parameter boxes that fit the scope: the interval box when Bibles are searched,
// the place box when dictionaries are, and both for ALL_ALL.
void MyStackSearchStartSubPanel::initSearchComboBoxSelected()
{
    const QString code = getSearchInCode();
    auto& range = *mySearchParameterLayout->searchIntervalComboBox;
    auto& place = *mySearchParameterLayout->searchWhereComboBox;
    if (code == QLatin1String("ALL_ALL")) {
        range.setVisibility(View::VISIBLE);
        place.setVisibility(View::VISIBLE);
    } else if (code == QLatin1String("ALL_BIBLES") || code == QLatin1String("SELECTED_BIBLE")
               || code == QLatin1String("CHOOSE_BIBLE")) {
        range.setVisibility(View::VISIBLE);
        place.setVisibility(View::GONE);
    } else if (code == QLatin1String("ALL_DICTIONARIES") || code == QLatin1String("CHOOSE_DICTIONARY")
               || code == QLatin1String("LOOK_UP_ALL") || code == QLatin1String("IN_TRANSLITERATION")) {
        range.setVisibility(View::GONE);
        place.setVisibility(View::VISIBLE);
    } else {
        // An unknown or empty code leaves the boxes as they are and needs no refresh.
        return;
    }
    refreshView();
}

void MyStackSearchStartSubPanel::beginSearch()
{
    SpecUtil::hideKeyboard();
    // Must come before the branches, because the search operations started from them pass on
    // searchParam, which would otherwise hold the settings of an earlier search. The
    // transliteration search and the dictionary look-up do not use it.
    mySearchParameterLayout->operation_FillSearchParam();
    const QString code = getSearchInCode();
    if (code == QLatin1String("ALL_ALL"))
        operation_SEARCH_ALL(QStringLiteral("ALL"), QStringLiteral("ALL"), nullptr);
    else if (code == QLatin1String("ALL_BIBLES"))
        operation_SEARCH_ALL(QStringLiteral("ALL"), QString(), nullptr);
    else if (code == QLatin1String("SELECTED_BIBLE"))
        operation_SEARCH_SELECTED_BIBLE();
    else if (code == QLatin1String("CHOOSE_BIBLE"))
        operation_SEARCH_CHOOSE_BIBLE();
    else if (code == QLatin1String("ALL_DICTIONARIES"))
        operation_SEARCH_ALL(QString(), QStringLiteral("ALL"), nullptr);
    else if (code == QLatin1String("CHOOSE_DICTIONARY"))
        operation_SEARCH_CHOOSE_DICTIONARY();
    else if (code == QLatin1String("LOOK_UP_ALL"))
        operation_DICT_LOOK_UP_ALL();
    else if (code == QLatin1String("IN_TRANSLITERATION"))
        operation_DICT_START_TRANSLITERATION_SEARCH();
}

// Collects the Bibles first and then the dictionaries, each in registry order. "ALL" takes every
// module of the kind, an empty language takes none, and any other value must equal the module's
// language exactly. So ("ALL", "") gives all Bibles and no dictionary, which is how beginSearch
// asks for ALL_BIBLES.
MyVector<std::shared_ptr<MyDb>> MyStackSearchStartSubPanel::getDbVByLangFilter(const QString& bibleLanguage,
                                                                                 const QString& dictLanguage)
{
    MyVector<std::shared_ptr<MyDb>> list;
    MyDbUtil* registry = MyDbUtil::getInstance();
    const auto take = [&](const MyDbUtil::DbList& dbs, const QString& language) {
        if (language.isEmpty())
            return;
        for (const auto& db : dbs.list)
            if (db && (language == QLatin1String("ALL") || db->getLanguage() == language))
                ssd::addOnce(list, db);
    };
    take(registry->bibleDbV, bibleLanguage);
    take(registry->dictDbV, dictLanguage);
    return list;
}

// A null param means the settings of this page; a caller with settings of its own hands them in
// and leaves searchParam untouched.
void MyStackSearchStartSubPanel::operation_SEARCH_ALL(const QString& bibleLanguage, const QString& dictLanguage,
                                                      std::shared_ptr<MySearchParam> param)
{
    SpecUtil::hideKeyboard();
    doSearching2(getDbVByLangFilter(bibleLanguage, dictLanguage), getSearchEditText(),
                 param ? std::move(param) : searchParam);
}

void MyStackSearchStartSubPanel::operation_SEARCH_SELECTED_BIBLE()
{
    SpecUtil::hideKeyboard();
    MyVector<std::shared_ptr<MyDb>> list;
    // The selected tab may show several Bibles side by side, and all of them are searched. Without
    // a Bible panel the list stays empty and still goes on to doSearching2.
    if (auto* state = ssd::bibleState())
        for (const auto& bible : state->getSelectedBibles().list)
            ssd::addOnce(list, bible);
    doSearching2(list, getSearchEditText(), searchParam);
}

void MyStackSearchStartSubPanel::operation_SEARCH_CHOOSE_BIBLE()
{
    SpecUtil::hideKeyboard();
    std::weak_ptr<MyStackSearchStartSubPanel> weak = weak_from_this();
    // The position argument is ignored, and empty codes, such as those of unused columns, are
    // skipped. The codes "A", "", "A", "B" therefore give a list of two modules.
    auto listener = std::make_shared<MyBibleTranslationParallelChooserListener2>(
        [weak](int, const QString& c1, const QString& c2, const QString& c3, const QString& c4) {
            auto self = weak.lock();
            if (!self)
                return;
            MyUtil::runGuarded([&] {
                MyVector<std::shared_ptr<MyDb>> list;
                for (const QString& code : {c1, c2, c3, c4})
                    if (!code.isEmpty())
                        ssd::addOnce(list, MyDbUtil::getDb(code));
                // Text and parameters are taken when the choice is made, not when the dialog
                // opens.
                self->doSearching2(list, self->getSearchEditText(), self->searchParam);
            });
        });
    QString selection;
    // Hands the Bibles of the current tab to the dialog as its selection; without a Bible panel
    // this stays empty.
    if (auto* state = ssd::bibleState())
        selection = state->getSelectedParallelType();
    AppUIUtil::openMyBibleTranslationChooserDialog(listener, selection, true, true);
}

void MyStackSearchStartSubPanel::operation_SEARCH_CHOOSE_DICTIONARY()
{
    SpecUtil::hideKeyboard();
    std::weak_ptr<MyStackSearchStartSubPanel> weak = weak_from_this();
    const auto chosen = [weak](const QString& code) {
        auto self = weak.lock();
        // An empty code means no dictionary was chosen, and no search starts.
        if (!self || code.isEmpty())
            return;
        MyUtil::runGuarded([&] {
            MyVector<std::shared_ptr<MyDb>> list;
            ssd::addOnce(list, MyDbUtil::getDb(code));
            self->doSearching2(list, self->getSearchEditText(), self->searchParam);
        });
    };
    MyDictPanelInterface::instance().chooseDictionary(chosen);
}

void MyStackSearchStartSubPanel::operation_DICT_START_TRANSLITERATION_SEARCH()
{
    SpecUtil::hideKeyboard();
    // Uses a parameter object of its own with fixed settings, so the boxes on the page have no
    // effect on this search and searchParam does not change.
    auto param = MySearchParam::fromEmpty();
    param->searchType = QStringLiteral("WORDPORTION");
    param->searchAccents = QStringLiteral("WITHOUTACCENTS");
    param->searchWhere = QStringLiteral("WHERETRANSLITERATION");
    param->searchInterval = QStringLiteral("ENTIRE");
    MyVector<std::shared_ptr<MyDb>> list;
    // Asks for a Strong dictionary once with a Hebrew key and once with a Greek one. If a single
    // dictionary serves both, addOnce leaves it in the list once.
    for (const char* key : {"H1", "G1"})
        ssd::addOnce(list, MyDictPanelUtil::getSuitableDict(QStringLiteral("STRONG"), QString::fromLatin1(key)));
    // Only when neither key finds a dictionary are all modules gone through for Hebrew or Greek
    // dictionaries. One hit above is enough to skip this.
    if (list.empty())
        for (const auto& db : MyDbUtil::getDbs(false, false).list)
            if (auto* dict = dynamic_cast<MyDictDb*>(db.get()); dict && dict->isHebrewOrGreek())
                ssd::addOnce(list, db);
    doSearching2(list, getSearchEditText(), param);
}

// Asks each dictionary in turn for a single entry and shows the rows straight away, so there is no
// progress row and no running task. It adds nothing to the search history, unlike doAfterSearch.
void MyStackSearchStartSubPanel::operation_DICT_LOOK_UP_ALL()
{
    SpecUtil::hideKeyboard();
    // Trimmed, so a field holding only blanks counts as empty.
    const QString text = getSearchEditText().trimmed();
    if (text.isEmpty()) {
        ssd::toastPlain(MyUtil::fordit2("Search") + QStringLiteral(": <<") + MyUtil::fordit2("None") +
                        QStringLiteral(">>"));
        return;
    }
    // The entry each dictionary names by this text, as the search's look-up rows.
    auto table = std::make_shared<MySearchDataStore>();
    MyVector<std::shared_ptr<MyDb>> modules;
    VerseParam verse;
    // The same text is also read as a verse reference, which decides below whether commentaries
    // are asked.
    verse.setVerseParamText(text);
    for (const auto& db : MyDbUtil::getInstance()->dictDbV.list) {
        auto* dict = dynamic_cast<MyDictDb*>(db.get());
        if (!dict)
            continue;
        // Listed before the tests, so modules holds every dictionary considered, even those that
        // give no row. With two or more, the grouped result page opens although perhaps only one
        // has an entry.
        ssd::addOnce(modules, db);
        // The try is inside the loop, so a dictionary that fails shows its error and the remaining
        // ones are still asked.
        try {
            // A commentary is asked only if the text gave a chapter, and a Hebrew or Greek
            // dictionary only for a Strong number. A plain word that names no verse therefore goes
            // just to the other dictionaries.
            if (dict->isCommentary() ? verse.chapter <= 0
                                     : (dict->isHebrewOrGreek() && !AppUtil::isStrongNumber(text)))
                continue;
            if (auto* file = dynamic_cast<MyDictDbFile*>(db.get())) {
                const QString sorted = file->getDbParameter(QStringLiteral("DICT_CODE_IS_SORTED"));
                // A missing parameter counts as sorted. "TRUE" passes as well, while "false" or
                // any other text skips the file.
                if (!sorted.isEmpty() && sorted.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0)
                    continue;
            }
            const int id = dict->lookupDictID(text);
            // -1 means the dictionary has no such entry, so it adds no row.
            if (id == -1)
                continue;
            // Stay empty for ordinary dictionaries; a commentary entry fills them, so its row
            // carries a verse.
            std::optional<int> book, chapter, verseNumber;
            if (dict->isCommentary())
                if (const auto v = dict->getCommentaryVerseParam(id)) {
                    book = int(v->book);
                    chapter = int(v->chapter);
                    verseNumber = int(v->verse);
                }
            table->addRow2(dict->getDictModuleCode(), id, QString(), book, chapter, verseNumber,
                           QStringLiteral("LOOKUP"));
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    }
    // Set before initResults, which chooses the page by the number of modules. mySearching is
    // dropped as well, since no search object stands behind these rows.
    searchDbV = modules;
    searchDbVSet = true;
    mySearching.reset();
    const QString summary = text + QStringLiteral(" / ") + QString::number(table->getRowCount()) + QLatin1Char(' ') +
                            MyUtil::fordit2("row(s)");
    // The first module goes along as the page's module, or null if there are no dictionaries at
    // all.
    initResults(modules.empty() ? nullptr : modules.get(0), table, summary, nullptr, -1);
    ssd::toastPlain(summary);
}

// ---- Running a search ----

void MyStackSearchStartSubPanel::doSearching2(const MyVector<std::shared_ptr<MyDb>>& modules, QString text,
                                              std::shared_ptr<MySearchParam> param)
{
    // Tested before the question about a running search, so an empty field cannot stop one.
    if (text.isEmpty()) {
        ssd::toastPlain(MyUtil::fordit2("Search") + QStringLiteral(": <<") + MyUtil::fordit2("None") +
                        QStringLiteral(">>"));
        return;
    }
    if (mySearchPanelThread) {
        // The running search keeps its results unless the user stops it for the new one.
        std::weak_ptr<MyStackSearchStartSubPanel> weak = weak_from_this();
        // Held weakly, so an open question does not keep alive a task that has ended in the
        // meantime.
        std::weak_ptr<MySearchPanelThread> running = mySearchPanelThread;
        MyUtil::msgYesNo(QString(), MyUtil::fordit2("Do_you_want_to_stop_the_process_"),
                         [weak, running, modules, text, param] {
                             auto self = weak.lock();
                             if (!self)
                                 return;
                             MyUtil::runGuarded([&] {
                                 // Set before the stop flag goes up, so the task already finds it
                                 // when it notices the stop. The Stop button does not touch this
                                 // flag.
                                 if (auto task = running.lock())
                                     task->showResultOnStop = false;
                                 self->stopTheProcess();
                                 // stopTheProcess has cleared mySearchPanelThread, so this second
                                 // call gets past the question. The captured modules and text are
                                 // those of the request that raised it, even if the field has been
                                 // edited since.
                                 self->doSearching2(modules, text, param);
                             });
                         },
                         {});
        return;
    }
    // Accents are corrected by the language of the first module only, also when the list mixes
    // languages. The field is updated with the result, so the user sees the text that is really
    // searched.
    if (!modules.empty()) {
        const QString fixed = MySearching::fixAccents(modules.get(0)->getLanguage(), text);
        if (fixed != text) {
            text = fixed;
            setSearchEditText(text);
        }
    }
    // Reached only when the search really starts, so a request declined at the question leaves the
    // modules of the earlier one in place for initResults.
    searchDbV = modules;
    searchDbVSet = true;
    try {
        progressInfoTextView->setText(QString());
        progressLayout->setVisibility(View::VISIBLE);
        auto task = std::make_shared<MySearchPanelThread>(weak_from_this(), modules, text, param);
        // Stored before the launch, so the Stop button and the destructor can reach the task from
        // its first step on.
        mySearchPanelThread = task;
        refreshView();
        MyUtil::launch(task->start());
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Raises the flag and lets go of the task without waiting for it; the task has to notice the flag
// by itself. Clearing the pointer at once is what allows the next search to start.
void MyStackSearchStartSubPanel::stopTheProcess()
{
    if (mySearchPanelThread)
        mySearchPanelThread->isStopped = true;
    mySearchPanelThread.reset();
    progressLayout->setVisibility(View::GONE);
    refreshView();
    MyUtil::msgInfo(MyUtil::fordit2("Process_was_aborted_by_user_"));
}

void MyStackSearchStartSubPanel::progressInfoTextViewSetText(const QString& text)
{
    progressInfoTextView->setText(text);
    refreshView();
}

// Expects mySearching to be set when there are rows to show and empty when there are none; the
// choice of page below rests on that. A null param leaves both histories alone.
void MyStackSearchStartSubPanel::doAfterSearch(std::shared_ptr<MyDb> db, const QString& summary,
                                               std::shared_ptr<MySearchParam> param)
{
    // Nothing found: the empty page is titled with what was asked, as a found one is; titled by
    // the table alone it read "0 / KJV", as if only the first Bible had been searched.
    if (!mySearching)
        clearResults(summary);
    else
        initResults(db, mySearching->searchDS, summary, mySearching, -1);
    progressLayout->setVisibility(View::GONE);
    // Cloned because searchParam is one object that beginSearch fills anew each time; a history
    // entry sharing it would change with the next search.
    if (param) {
        // The history keeps this search as it was asked.
        auto entry = param->clone();
        // The window history gets only searches that have a result to return to, while the search
        // history also keeps those that found nothing.
        if (mySearching)
            AppUIUtil::addWindowHistory(entry);
        AppUIUtil::getBibleSearchHistory()->addHistoryMySearchParam(entry);
    }
    ssd::toastPlain(summary);
    refreshView();
}

void MyStackSearchStartSubPanel::initResults(std::shared_ptr<MyDb> db, std::shared_ptr<MySearchDataStore> table,
                                             const QString& title, std::shared_ptr<MySearching> searching,
                                             int position)
{
    // An empty table is accepted and gives an empty page; only a missing table or main panel ends
    // the call.
    if (!table || !myStackMainPanel)
        return;
    // Zero or one module opens the plain result page, two or more the grouped one. Before any
    // request has set searchDbV, the plain page is used too.
    MySubPanelPtr target = (!searchDbVSet || searchDbV.size() <= 1) ? myStackMainPanel->openMyStackSearchResultSubPanel()
                                                                    : myStackMainPanel->openMyStackSearchGroupSubPanel();
    if (auto result = std::dynamic_pointer_cast<MyStackSearchResultSubPanel>(target))
        result->initResults(std::move(db), std::move(table), title, std::move(searching), position);
    refreshView();
}

// Shows an empty table through initResults, so the page is still chosen by searchDbV: a search of
// three Bibles that finds nothing gives an empty grouped page. The selected Bible, if there is
// one, becomes the page's module.
void MyStackSearchStartSubPanel::clearResults(const QString& title)
{
    std::shared_ptr<MyDb> bible;
    if (auto* state = ssd::bibleState())
        bible = state->getSelectedBible();
    initResults(bible, std::make_shared<MySearchDataStore>(), title, nullptr, -1);
}

// ---- History and help ----

void MyStackSearchStartSubPanel::operation_BIBLE_SEARCH_HISTORY()
{
    auto dialog = std::make_shared<MyHistoryDialog>();
    dialog->history = AppUIUtil::getBibleSearchHistory();
    std::weak_ptr<MyStackSearchStartSubPanel> weak = weak_from_this();
    dialog->listener = std::make_shared<MyHistoryDialogListener2>();
    dialog->listener->run = [weak](const MyHistoryItem& entry, bool runFlag) {
        auto self = weak.lock();
        // Entries that are not searches carry no searchParam and are passed over.
        if (!self || !entry.searchParam)
            return;
        MyUtil::runGuarded([&] {
            // Only the text is taken from the entry. A run then goes through beginSearch, so it
            // uses the scope and the parameter boxes as they stand now.
            self->setSearchEditText(entry.searchParam->searchText);
            if (runFlag)
                self->beginSearch();
            // The entry is added again whether or not it was run.
            AppUIUtil::getBibleSearchHistory()->addHistoryMySearchParam(entry.searchParam);
        });
    };
    dialog->setDesignedDialog();
    dialog->show();
}

QString MyStackSearchStartSubPanel::getHelpText()
{
    // HTML folds ordinary blanks into one, so the indent is made of non-breaking spaces.
    const QString indent = QStringLiteral("&nbsp; &nbsp; &nbsp; &nbsp; &nbsp; ");
    const QString example = MyUtil::fordit2("Example_");
    const QString finds = MyUtil::fordit2("finds_");
    QString html = QStringLiteral("<html><body>") +
                   MyUtil::fordit2("You_can_use_wildcard_characters_and_matching_characters_") + QStringLiteral("<br>");
    html += QStringLiteral("<b>*</b> : ") +
            MyUtil::fordit2("Matches_0_or_more_characters__and_can_be_used_anywhere_in_the_character_string") +
            QStringLiteral("<br>") + indent + example + QStringLiteral(" abc*a : ") + finds +
            QStringLiteral(" abca, abcdefga, ...<br>");
    html += QStringLiteral("<b>?</b> : ") + MyUtil::fordit2("Matches_0_or_1_character") + QStringLiteral("<br>") +
            indent + example + QStringLiteral(" abc?a : ") + finds + QStringLiteral(" abca, abcda, ...<br>");
    html += QStringLiteral("<b>+</b> : ") + MyUtil::fordit2("Matches_1_or_more_characters") + QStringLiteral("<br>") +
            indent + example + QStringLiteral(" abc+a : ") + finds + QStringLiteral(" abcda, abcdefa, ...<br>") +
            QStringLiteral("<br>");
    html += MyUtil::fordit2("You_can_use_Strong_numbers_") + QStringLiteral("<br>") + indent + example +
            QStringLiteral("  G5547  H4899<br>") + QStringLiteral("<br>");
    // Each row holds a query and its explanation, and both go into the page as HTML. The "<" of an
    // operator must therefore be written as an entity, or <VERSE 5> would be taken for a tag and
    // disappear.
    static const char* const english[][2] = {
        {"David", "Containing the word \"David\""},
        {"David Jonathan", "Containing both \"David\" AND \"Jonathan\" anywhere in the verse in any order"},
        {"David OR Jonathan", "Containing either \"David\" OR \"Jonathan\""},
        {"Jonathan NOT David", "The word \"Jonathan\" but NOT the word \"David\""},
        {"David &lt;VERSE 5&gt;AND Jonathan", "\"David\" AND \"Jonathan\" within 5 verses of each other"},
        {"Jonathan &lt;VERSE 5&gt;AND NOT David", "The word \"Jonathan\" but NOT the word \"David\" within 5 verses"},
        {"(David OR Jonathan) Saul", "Either \"David\" OR \"Jonathan\" AND \"Saul\" in the same verse"},
        {"(David &lt;VERSE 2>AND Jonathan) OR (David &lt;VERSE 5&gt;AND Saul)",
         "\"David\" AND \"Jonathan\" within 2 verses OR \"David\" AND \"Saul\" within 5 verses"},
        // The straight quotes open a phrase, so a possessive is written with ’.
        {"'son of David'", "The words next to each other in this order; ' and \" open such a phrase, so write "
                           "David’s with ’ or leave the ending out"},
        {"Beth-el", "The parts of a compound next to each other in this order, as in \"Beth el\""},
    };
    // Not just the explanations but the queries differ from the English rows, with operator words
    // such as VAGY and ÉS.
    static const char* const hungarian[][2] = {
        {"Dávid", "Tartalmazza a \"Dávid\" szót"},
        {"Dávid Jonathán",
         "Tartalmazza mind a \"Dávid\" mind a \"Jonathán\" szavakat akárhol is szerepeljen a versen belül bármely sorrendben"},
        {"Dávid VAGY Jonathán", "Tartalmazza vagy a \"Dávid\" vagy a \"Jonathán\" szavakat, legalább az egyiket"},
        {"Jonathán NEM Dávid", "Tartalmazza a \"Jonathán\" szót, de ne tartalmazza a \"Dávid\" szót"},
        {"Dávid &lt;VERS 5&gt;ÉS Jonathán", "\"Dávid\" ÉS \"Jonathán\" szavakat 5 versen belül"},
        {"Jonathán &lt;VERS 5&gt;ÉS NEM Dávid", "\"Jonathán\" szót, de a \"Dávid\" szó ne szerepeljen 5 versen belül"},
        {"(Dávid VAGY Jonathán) Saul",
         "Vagy a \"Dávid\" vagy a \"Jonathán\" szavakat, de még a \"Saul\" szót is ugyanabban a versben"},
        {"(Dávid &lt;VERS 2&gt;ÉS Jonathán) OR (Dávid &lt;VERS 5&gt;ÉS Saul)",
         "\"Dávid\" és \"Jonathán\" szavakat 2 versen belül vagy a \"Dávid\" és \"Saul\" szavakat 5 versen belül"},
        {"'Dávid fia'", "A szavak egymás után, ebben a sorrendben; a ' és a \" jel ilyen kifejezést kezd"},
        {"Bét-El", "Az összetett szó részei egymás után, ebben a sorrendben"},
    };
    // Every language other than Hungarian gets the English examples.
    const bool hu = MyLanguageUtil::getCurLanguageCode() == QLatin1String("hu");
    html += hu ? QString::fromUtf8("<br><u>Példák:</u><br>") : QStringLiteral("<br><u>Examples:</u><br>");
    // Both tables must keep the same number of rows, now ten each. With different sizes the
    // conditional would yield a pointer instead of an array, and the loop would not compile.
    for (const auto& row : hu ? hungarian : english)
        html += QStringLiteral("<b>") + QString::fromUtf8(row[0]) + QStringLiteral("</b><br>") + indent
            + QString::fromUtf8(row[1]) + QStringLiteral("<br>");
    html += QStringLiteral("</body></html>");
    return html;
}

// Uses a popup that is already showing and adds the help to it as a further panel; if none could
// be made, nothing happens.
void MyStackSearchStartSubPanel::operation_SEARCH_HELP()
{
    MyBubblePopupDialog::createIfNotShowing();
    if (auto dialog = MyBubblePopupDialog::instance) {
        dialog->addPanel(std::make_shared<MyTextInfo>(), MyUtil::fordit2("Help"), getHelpText());
        dialog->show();
    }
}
