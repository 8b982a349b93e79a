#pragma once

#include "stackpanel/MySearchStartSubPanelInterface.h"
#include "stackpanel/MyStackSubPanelInterface.h"
#include "util/MyVector.h"

#include <QString>

#include <memory>

class CircularProgress;
class ComboBox;
class LinearLayout;
class MyDb;
class MySearchEditText;
class MySearchPanelThread;
class MySearchParam;
class MySearchParameterLayout;
class MySearching;
class MyStackMainPanel;
class MyToolBarButton;
class ScrollViewA;
class TextView;

/// The root of both search windows: the search field, the Search and
/// history buttons, the progress row with Stop, the scope selector and the
/// parameter selectors. A search runs as a task over the scope's modules and
/// opens its result list above this sub-panel.
class MyStackSearchStartSubPanel : public MyStackSubPanelInterface,
                                   public MySearchStartSubPanelInterface,
                                   public std::enable_shared_from_this<MyStackSearchStartSubPanel> {
public:
    explicit MyStackSearchStartSubPanel(MyStackMainPanel* mainPanel);
    ~MyStackSearchStartSubPanel() noexcept override;

    MyStackMainPanel* myStackMainPanel;
    std::shared_ptr<LinearLayout> searchLayout;
    std::shared_ptr<LinearLayout> mainLayout;
    std::shared_ptr<LinearLayout> contentLayout;
    std::shared_ptr<ScrollViewA> scrollView;
    std::shared_ptr<MyToolBarButton> startSearchButton;
    std::shared_ptr<MyToolBarButton> bibleSearchHistoryButton;
    std::shared_ptr<ComboBox> searchInComboBox;
    std::shared_ptr<MySearchEditText> searchEditText;
    std::shared_ptr<MySearchParameterLayout> mySearchParameterLayout;
    std::shared_ptr<MySearchParam> searchParam;
    std::shared_ptr<LinearLayout> progressLayout;
    std::shared_ptr<MySearchPanelThread> mySearchPanelThread;
    MyVector<std::shared_ptr<MyDb>> searchDbV;
    bool searchDbVSet = false;
    std::shared_ptr<MySearching> mySearching;
    std::shared_ptr<MyToolBarButton> progressStopButton;
    std::shared_ptr<TextView> progressInfoTextView;
    std::shared_ptr<CircularProgress> progressBar;

    // ---- Sub-panel interface ----
    QString getSubPanelClassName() const override { return QStringLiteral("MyStackSearchStartSubPanel"); }
    QWidget* getStackSubPanelContentLayout(ViewState* state) override;
    void fillStackSubPanelTitleLayout() override;
    QString getStackSubPanelTitle() override;
    void changeNightMode() override;
    void activateSubPanel() override;

    // ---- What the shell asks ----
    void setSearchEditText(const QString& text) override;
    QString getSearchEditText() const;
    void operation_SEARCH_ALL(const QString& bibleLanguage, const QString& dictLanguage,
                              std::shared_ptr<MySearchParam> param) override;
    void initResults(std::shared_ptr<MyDb> db, std::shared_ptr<MySearchDataStore> table, const QString& title,
                     std::shared_ptr<MySearching> searching, int position) override;

    // ---- Searching ----
    void beginSearch();
    void fillSearchComboBoxes();
    void initSearchComboBoxSelected();
    void operation_SEARCH_SELECTED_BIBLE();
    void operation_SEARCH_CHOOSE_BIBLE();
    void operation_SEARCH_CHOOSE_DICTIONARY();
    void operation_DICT_START_TRANSLITERATION_SEARCH();
    /// Looks the text up directly in every dictionary: its LOOKUP rows as the result.
    void operation_DICT_LOOK_UP_ALL();
    void operation_BIBLE_SEARCH_HISTORY();
    void operation_SEARCH_HELP();
    void doSearching2(const MyVector<std::shared_ptr<MyDb>>& modules, QString text,
                      std::shared_ptr<MySearchParam> param);
    void stopTheProcess();
    void doAfterSearch(std::shared_ptr<MyDb> db, const QString& summary, std::shared_ptr<MySearchParam> param);
    void progressInfoTextViewSetText(const QString& text);
    /// An empty result page, titled as given (built from the table and module when empty).
    void clearResults(const QString& title = QString());
    static MyVector<std::shared_ptr<MyDb>> getDbVByLangFilter(const QString& bibleLanguage,
                                                              const QString& dictLanguage);
    /// The selected scope's code ("ALL_ALL", ...); empty without a selection.
    QString getSearchInCode() const;
    /// The help text shown by the help button, in the interface language.
    static QString getHelpText();
    /// Whether this is the second search window's start sub-panel.
    bool isSecondWindow() const;

private:
    void refreshView();
    void initIcons();
};
