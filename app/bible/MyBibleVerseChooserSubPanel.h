#pragma once

#include "bible/MyBibleTranslationParallelChooserListener.h"
#include "stackpanel/MyStackSubPanelInterface.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>

class LinearLayout;
class MyBibleDb;
class MyBibleVerseChooserListener;
class MyBibleVerseChooserSubPanelDialog;
class MyStackMainPanel;
class MyTitleLayout;
class ScrollViewA;
class TableLayout;
class TextView;
class Typeface;
class ViewState;

/// What an opener hands to a verse chooser and the chooser's progress. Each
/// chooser keeps its own copy, so a second chooser never changes the first.
struct MyBibleVerseChooserState {
    /// Receives the chosen verse.
    std::shared_ptr<MyBibleVerseChooserListener> verseChooserListener;
    /// Whether the translation text opens the translation chooser.
    bool translationChangeEnabled = false;
    int parallelMode = 0;
    QString bibleType1;
    QString bibleType2;
    QString bibleType3;
    QString bibleType4;
    /// The previous selection string, null when none.
    QString prevSelectedParallelType;
    /// 0: not chosen yet (the chooser starts at the Bible panel's current verse).
    int selectedBook = 0;
    int selectedChapter = 0;
    int selectedVerse = 0;
};

/// Book, chapter and verse picked from three colour-coded grids of buttons,
/// shown as a sub-panel of the Bible panel or inside a dialog.
class MyBibleVerseChooserSubPanel : public MyStackSubPanelInterface,
                                    public MyBibleTranslationParallelChooserListener,
                                    public std::enable_shared_from_this<MyBibleVerseChooserSubPanel> {
public:
    /// Set by an opener right before it creates a chooser; every new chooser copies it.
    static inline MyBibleVerseChooserState handOver;

    MyBibleVerseChooserSubPanel(ViewState* dialogState, MyStackMainPanel* mainPanel,
                                std::function<void()> closeCallback);
    ~MyBibleVerseChooserSubPanel() noexcept override;

    /// Opens the chooser in a dialog.
    static std::shared_ptr<MyBibleVerseChooserSubPanelDialog> openInDialog(const MyBibleVerseChooserState& state);
    /// Brings the main panel's chooser to the top with this state, or pushes a new one.
    static std::shared_ptr<MyBibleVerseChooserSubPanel> openInSubPanel(MyStackMainPanel& mainPanel,
                                                                       const MyBibleVerseChooserState& state);
    /// Makes the panel framework create this class for its main panels.
    static void registerSubPanelClass();

    /// The serif typeface in bold, shared by every grid cell.
    static std::shared_ptr<const Typeface> typeface();

    MyBibleVerseChooserState state;
    MyStackMainPanel* mainPanel = nullptr;
    std::function<void()> closeCallback;
    ViewState* dialogState = nullptr;
    QString colorType;
    /// "BOOK", "CHAPTER" or "VERSE".
    QString chooserMode;
    std::shared_ptr<MyTitleLayout> titleLayout;
    std::shared_ptr<ScrollViewA> textScrollView;
    std::shared_ptr<LinearLayout> mainLayout;

    // ---- Sub-panel interface ----
    QString getSubPanelClassName() const override { return QStringLiteral("MyBibleVerseChooserSubPanel"); }
    QWidget* getStackSubPanelContentLayout(ViewState* state) override;
    void changeNightMode() override;

    /// Takes an opener's state; the grid on show is built again from it.
    void applyState(const MyBibleVerseChooserState& newState);

    void selectBook();
    void selectChapter();
    void selectVerse();
    std::shared_ptr<TableLayout> getBookTableLayout();
    std::shared_ptr<TableLayout> getChapterTableLayout();
    std::shared_ptr<TableLayout> getVerseTableLayout();
    void selectCell(TextView& cell);
    void selectCellByLongClick(TextView& cell);
    void chooseVerse();
    /// Closes the chooser without telling anybody.
    void close();
    void fillTextViews();
    void fillDatabaseText();

    void translationChooser();
    void operation_BIBLE_CHANGE();
    void operation_OTHER_MENU();
    void onMyBibleTranslationParallelChooserListener(int mode, const QString& code1, const QString& code2,
                                                     const QString& code3, const QString& code4) override;

    /// The open Bible of the first translation, or null.
    std::shared_ptr<MyBibleDb> getBible() const;
    /// 0xAARRGGBB; 0 for a light scheme's shade outside 1 to 6.
    qint64 getMyBackgroundColor(int shade) const { return backgroundColorOf(shownColorType(), shade); }
    /// 0xAARRGGBB, or -1 for a dark scheme's current item.
    qint64 getMyForegroundColor(int shade) const { return foregroundColorOf(shownColorType(), shade); }
    qint64 getMySessionColor() const { return sessionColorOf(shownColorType()); }
    /// The scheme the tiles are drawn in: the chosen one, or at night its dark counterpart.
    QString shownColorType() const;
    static QString shownColorTypeOf(const QString& colorType, bool night);

    static qint64 backgroundColorOf(const QString& colorType, int shade);
    static qint64 foregroundColorOf(const QString& colorType, int shade);
    static qint64 sessionColorOf(const QString& colorType);
    /// The font size and the top and bottom padding of a size step.
    static std::pair<int, int> cellSizeOf(const QString& sizeStep);
    /// The book key of the alphabetical order: digits moved to the end, accents folded, lower case.
    static QString bookSortKey(const QString& name);
    /// The translation text of the title bar: the codes joined by "/", long ones cut.
    static QString databaseText(const QString& code1, const QString& code2, const QString& code3,
                                const QString& code4);

private:
    /// A number cell of the grids.
    std::shared_ptr<TextView> numberCell(int number, const QString& text, qint64 background, qint64 foreground,
                                         const std::pair<int, int>& size);
    std::shared_ptr<TextView> headerCell(const QString& text);
    static std::shared_ptr<TextView> fillerCell();
    /// The chapter and verse grids: header, numbers 1 to count.
    std::shared_ptr<TableLayout> numberGrid(const QString& header, int count, int shade, int selected);
    void showGrid(const std::shared_ptr<TableLayout>& grid, const QString& mode);
    void refreshView();
    QString setting(const QString& name, const QString& defaultValue) const;
    /// Once the grid on show has its widgets: the keyboard focus on its
    /// chosen cell, else on its first number. Tries again after a few refreshes.
    /// Focuses the cell of number (0: the chosen one, else the first); false when number has no cell.
    bool focusGridCell(int triesLeft, int number = 0);
    /// A digit typed in the chapter or verse grid: the focus goes to the number typed so far.
    bool typeDigit(int digit);
    void installDigitKeys();
    QString m_typedNumber;
    qint64 m_typedAtMs = 0;

    ViewState* m_lastState = nullptr;
    /// Expires with the chooser, for steps posted to run later.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
