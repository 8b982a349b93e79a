#pragma once

#include "mp3/MyMp3ChooserListener.h"
#include "mp3/MyPlayMp3Interface.h"
#include "bible/MyBibleDictTextPopupMenuInterface.h"
#include "bible/MyBibleVerseChooserListener.h"
#include "bible/VerseParam.h"
#include "db/MyUserDataEvents.h"
#include "stackpanel/MyStackSubPanelInterface.h"

#include <QIcon>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class LinearLayout;
class MyBibleChapterChangeUtil;
class MyBibleReadingUtil;
class MyBibleDb;
class MyBibleDictLayout;
class MyBibleDictLayoutInterface2;
class MyBibleDictText;
class MyBiblePanelUtil;
class MyQuickPopupWindow;
class MyRefDb;
class MyScrollUtil;
class MyScrollUtilInterface2;
class MySearchDataStore;
class MyStackMainPanel;
class MyTitleLayout;
class MyToolBarButton;
class MyToolBarManager;
class PopupWindow;
class ScrollViewA;
class QWidget;
class View;

/// The sub-panel that shows Bible text: the chapter of the one to four
/// selected Bibles in a scrolling reading layout under the Bible title bar
/// and the panel toolbar, with the chapter buttons over its bottom corners.
class MyStackBibleSubPanel : public MyStackSubPanelInterface,
                             public MyBibleDictTextPopupMenuInterface,
                             public MyBibleVerseChooserListener,
                             public MyPlayMp3Interface,
                             public MyMp3ChooserListener,
                             public std::enable_shared_from_this<MyStackBibleSubPanel> {
public:
    explicit MyStackBibleSubPanel(MyStackMainPanel* mainPanel);
    ~MyStackBibleSubPanel() noexcept override;

    /// The Bible panel's Bible sub-panel, or null.
    static std::shared_ptr<MyStackBibleSubPanel> ofBiblePanel();

    MyStackMainPanel* mainPanel;
    std::shared_ptr<ScrollViewA> textScrollView;
    std::shared_ptr<MyBibleDictLayout> readingLayout;
    std::shared_ptr<MyBibleDictLayoutInterface2> tapListener;
    std::unique_ptr<MyScrollUtil> myScrollUtil;
    std::shared_ptr<MyScrollUtilInterface2> scrollListener;
    std::unique_ptr<MyBibleChapterChangeUtil> myChapterChangeUtil;
    std::shared_ptr<MyTitleLayout> titleLayout;
    std::shared_ptr<LinearLayout> mainLayout;
    bool refillNeeded = false;
    /// Borrowed from the main panel, which outlives its sub-panels.
    MyBiblePanelUtil* myBiblePanelUtil;
    std::unique_ptr<PopupWindow> flyPopupWindow;
    QPointF lastPointerOffset{-1, -1};
    const void* lastHoverSpan = nullptr;
    bool filledOnce = false;
    int scrollRetryCount = 0;
    std::shared_ptr<MyToolBarManager> toolbarManager;
    std::shared_ptr<MyToolBarButton> bubbleFlyButton, nightModeButton, previousTranslationButton, copyVerseButton,
        historyButton, searchButton, noteButton, quickBookmarkButton, setQuickBookmarkButton, highlightButton,
        windowLayoutButton, scrollButton, readingButton, settingsButton, zoomInButton, zoomOutButton;
    std::optional<VerseParam> readingVerse;
    std::shared_ptr<MyBibleDb> readingBible;
    std::unique_ptr<MyBibleReadingUtil> myReadingUtil;
    double zoomScale = 1.0;
    bool userScrolling = false;

    // ---- Chapter fill reuse (MyStackBibleSubPanelFill.cpp) ----
    /// What a fill keeps for the next one: verse views with their widgets.
    struct FillReuse;
    std::shared_ptr<FillReuse> fillReuse;
    // ---- end of chapter fill reuse ----

    // ---- Highlight tool (MyBibleHighlightUtil.cpp) ----
    /// Made with the sub-panel; its open pop-up tells whether highlight mode is on.
    std::shared_ptr<class MyBibleHighlightUtil> myHighlightUtil = makeHighlightUtil(this);
    static std::shared_ptr<MyBibleHighlightUtil> makeHighlightUtil(MyStackBibleSubPanel* owner);
    // ---- end of highlight tool ----

    // ---- Sub-panel interface ----
    QString getSubPanelClassName() const override { return QStringLiteral("MyStackBibleSubPanel"); }
    QWidget* getStackSubPanelContentLayout(ViewState* state) override;
    void fillStackSubPanelTitleLayout() override;
    void changeNightMode() override;
    void changeOrientation();
    void refreshSubPanel() override;
    QCoro::Task<> deactivateSubPanel() override;
    void beforeCreateDefaultPopupMenu(MyBibleDictText& view, const std::shared_ptr<MyTextInfo>& tap) override;

    // ---- Selection pass-throughs ----
    QString getSelectedBibleType() const;
    QString getSelectedBibleType2() const;
    QString getSelectedBibleType3() const;
    QString getSelectedBibleType4() const;
    int getParallelType() const;
    std::shared_ptr<MyBibleDb> getSelectedBible() const;
    void setSelectedBible(int mode, const QString& code1, const QString& code2 = QString(),
                          const QString& code3 = QString(), const QString& code4 = QString());
    void setSelectedBibleIfNotSelected(const QString& code);
    void fillParallelTabTitle();

    void beforeClick();
    void handleTouchPositionChange();
    void translationChooser();
    void operation_BIBLE_VERSE_CHOOSER();
    void onMyBibleVerseChooserListener(int mode, const QString& code1, const QString& code2, const QString& code3,
                                       const QString& code4, int book, int chapter, int verse) override;

    // ---- Chapter filling ----
    void fillBibleWithOneChapter(qint64 book, qint64 chapter, qint64 verse, const QVariant& payload = QVariant());
    /// Fills the chapter at the verse; a verse that is shown already comes to the top of the text.
    void showVerseInText(qint64 book, qint64 chapter, qint64 verse);
    void fillBibleWithOneChapter2();
    void fillBibleWithOneChapterWithLast();
    void operation_BIBLE_NEXT_CHAPTER();
    /// Gives the Bible text the keyboard focus once the screen settles, unless a dialog or a text field has it.
    void focusText();
    /// Gives the keys to the first control of the panel beside the text, when one shows.
    void focusPanelBeside();
    /// Copies the verses marked by a drag or select-all, else the focused verse's own selection.
    void copyMarkedText();
    static void focusTextWhenShown(QWidget* textArea, int tries);
    void operation_BIBLE_PREV_CHAPTER();
    /// Where next chapter goes from the verse in the Bible; none: stay.
    static std::optional<VerseParam> nextChapterOf(MyBibleDb& bible, const VerseParam& current);
    /// Where previous chapter goes from the verse in the Bible; none: stay.
    static std::optional<VerseParam> prevChapterOf(MyBibleDb& bible, const VerseParam& current);
    /// The next or previous chapter of the first selected translation.
    void stepChapter(bool next);
    void refreshVerse(std::optional<int> book = std::nullopt, std::optional<int> chapter = std::nullopt,
                      std::optional<int> verse = std::nullopt);
    void refreshVerse2(int book, int chapter, int verse, QList<int> rowIds);
    /// Scrolls the view's top to `topGap` pixels below the top of the text (negative: above it).
    void textPaneScrollToMyView(const std::shared_ptr<MyBibleDictText>& view, bool immediate, int topGap = 5);
    void scrollToMyView(const std::shared_ptr<MyBibleDictText>& view, bool immediate, int topGap = 5);
    void printCurrentVerseName();
    void paintStartOfVerse(int index, bool select);

    // ---- Display switches and click modes ----
    void operation_SETTINGS_ON_OFF_QUICK_POPUP_CHOOSER();
    void operation_DISPLAY_BIBLE_STRONG();
    void operation_DISPLAY_BIBLE_MORPH();
    void operation_DISPLAY_BIBLE_FOOTNOTE();
    void operation_DISPLAY_BIBLE_TRANSLITERATION();
    void operation_DISPLAY_BIBLE_CROSS_REFERENCE();
    void bibleStrongOnOff();
    void bibleMorphOnOff();
    void bibleFootnoteOnOff();
    void bibleTransliterationOnOff();
    void bibleReferenceOnOff();
    void bibleTitleOnOff();
    void bibleStrongOnOffChooser();
    void bibleMorphOnOffChooser();
    void bibleFootnoteOnOffChooser();
    void bibleTransliterationOnOffChooser();
    void bibleReferenceOnOffChooser();
    void bibleBubbleFlyOnOff();
    void operation_DISPLAY_BIBLE_BUBBLE_ON();
    void operation_BIBLE_CLICK_LOOKUP_ON();
    void operation_DISPLAY_BIBLE_TRANSLATE_ON();
    void operation_DISPLAY_BIBLE_BUBBLE_OFF();
    void operation_BIBLE_CLICK_LOOKUP_OFF();
    void operation_DISPLAY_BIBLE_TRANSLATE_OFF();
    void operation_DISPLAY_BIBLE_BUBBLE_ALL_OFF();

    // ---- Commands ----
    void operation_BIBLE_ZOOM_IN(int step = 1);
    void operation_BIBLE_ZOOM_OUT();
    /// The font size a zoom step leads to: the step added, kept within 7 to 71.
    static int zoomedFontSize(int size, int step);
    /// A running pinch: the text is drawn at that scale of its present size.
    void pinchZoomUpdate(double scale);
    /// The end of a pinch: the font size follows the scale when it changes by a whole point.
    void pinchZoomEnd();
    void operation_BIBLE_PREV_TRANSLATION();
    void operation_PANEL_OTHER_MENU();
    void operation_BIBLE_HISTORY_PREV_REFERENCE();
    /// The open Bible of the verse's module code, else of the current verse's, else the first selected; or none.
    std::shared_ptr<MyBibleDb> getBibleOfVerse(const VerseParam& verse) const;
    void operation_COPY_VERSE(const VerseParam& verse);
    void operation_SHARE(const VerseParam& verse);
    void operation_BIBLE_SHARE(const std::shared_ptr<MyBibleDb>& bible, const VerseParam& verse);
    void operation_BIBLE_COPYVERSES2(const std::shared_ptr<MyBibleDb>& bible, const std::optional<VerseParam>& verse);
    void operation_BIBLE_ADD_TO_MYCMT();
    static void operation_BIBLE_ADD_TO_MYCMT2(const VerseParam& verse);
    /// A verse alone, or with a cross-reference module all the verses it links to the verse.
    void operation_BIBLE_ADD_TO_BOOKMARK(const VerseParam& verse, const std::shared_ptr<MyRefDb>& crossReferenceModule);
    void operation_BIBLE_ADD_TO_BOOKMARK(std::shared_ptr<MySearchDataStore> rows);
    void onMyBookmarkListener(const std::optional<VerseParam>& verse);
    void refreshVerseWithHighlights(int book, int chapter, int verse);
    /// Redraws every verse of the shown chapter in place, for marks that came or went.
    void refreshUserMarks();
    /// Redraws, once the change is done, the verses of the shown chapter
    /// whose marks a change of the user's data touches.
    void userDataChanged(const MyUserDataChange& change);
    void operation_BIBLE_HIGHLIGHT_POPUP();
    static void operation_AUDIO_PANEL();
    static void operation_SEARCH_ALL(const QString& text);
    static void operation_LOOK_UP_IN_BIBLE_FROM_MENU(const VerseParam& verse);
    void operation_BIBLE_GO_TO_VERSE(const VerseParam& verse);
    static void operation_COPY(const QString& text);

    // ---- Split-window menu and quick bookmarks ----
    void splitWindowMenuChooser();
    void operation_VIEW_QUICK_BOOKMARK_BIBLE_CHOOSER();
    void operation_SET_QUICK_BOOKMARK_BIBLE_CHOOSER(const VerseParam& verse);

    // ---- Verse-number pop-up and word menu ----
    void operation_VERSE_NUMBER_QUICK_POPUP_CHOOSER(const std::shared_ptr<MyTextInfo>& tap);
    void operation_WORD_TRANSLATE(const QString& word);
    void operation_LOOK_UP_ALL_WORDS_IN_VERSE(const std::shared_ptr<MyTextInfo>& tap);
    void operation_SHOW_BUBBLE(const std::shared_ptr<MyTextInfo>& tap);
    void operation_SHOW_BUBBLE_COMPARE(const std::shared_ptr<MyTextInfo>& tap);
    /// The verse-number pop-up while it is shown (the pop-up class only remembers it).
    std::shared_ptr<MyQuickPopupWindow> verseNumberPopup;

    // ---- Reading aloud ----
    void operation_BIBLE_READING_POPUP();
    void operation_BIBLE_READING_POPUP2();
    bool isReadingPopupOpen() const;
    /// Closes the reading pop-up when it is open.
    void closeReadingPopupWindow();
    QCoro::Task<> onMyMp3ChooserListener(int id) override;
    QCoro::Task<> startPlayPlus() override;
    void playNextPlus() override;
    void pausePlayPlus() override;
    void stopPlayPlus() override;
    QCoro::Task<> readingSeekBarElapsedTimeUpdate() override;
    QCoro::Task<> readingSeekBarProgressInitMax() override;
    QCoro::Task<> readingSeekBarProgressChanged(int value) override;
    /// Scrolls to and marks the verse being read, then plays it.
    void showAndPlayReadingVerse(const std::optional<VerseParam>& previous);
    /// The verse a position in a chapter file points to: 1 at its start, the last at its end.
    static int estimatedReadingVerse(qint64 position, qint64 maximum, int last);

    // ---- The verse that follows the view ----
    void checkScrollVisibleObject();
    void setTouchedVisibleObject(double y);
    void setTouchedVisibleObject2(double left, double top, double right, double bottom);

    /// The toolbar with its sixteen buttons brought up to date.
    std::shared_ptr<MyToolBarManager> getToolbarButtons();

private:
    /// The refill after a switch for all.
    void refillAll();
    /// Flips one switch for the current verse only, then puts it back.
    void refreshVerseWithFlipped(const std::function<void()>& flip, const std::function<void()>& restore);
    void askVerseOrAll(const QString& title, const std::function<void()>& flip, const std::function<void()>& restore,
                       const std::function<void()>& all);
    void placeChapterButtons();
    void installZoomInput();
    void setTitleVerseText(const QString& text);

    /// What a toolbar button shows, as last set: a refresh sets only what changed.
    struct ToolbarLook {
        QString tooltip;
        QIcon (*icon)(View*) = nullptr;
        quint32 tint = 0;
    };
    std::array<ToolbarLook, 16> m_toolbarLooks;
    /// The colours, sizes and form the toolbar was last recoloured for.
    QList<double> m_toolbarManagerLook;
    /// The bar's widgets must be built again from their views at the next content build.
    bool m_toolbarRebuild = false;

    MyUserDataEvents::Subscription m_userData;
    /// Verses of a chapter waiting for their marks to be redrawn; every verse when unset.
    struct PendingMarks {
        int book = 0;
        int chapter = 0;
        std::optional<QList<int>> verses;
    };
    std::optional<PendingMarks> m_pendingMarks;
    void redrawPendingMarks();

    QPointer<QWidget> m_content;
    QPointer<QWidget> m_toolbarHost;
    QPointer<QWidget> m_textArea;
    QPointer<QWidget> m_followedArea;
    int m_keptWidth = -1;
    bool m_keepVersePending = false;
    /// Where the last scroll to a verse came to rest: that verse stays the
    /// current one there even when the end of the text kept it off the top.
    std::optional<int> m_scrolledToVerseAt;
    /// A verse text and how far its top lies from the top of the text.
    struct TopPlace {
        QString moduleCode;
        int book = 0;
        int chapter = 0;
        int verse = 0;
        int top = 0;
    };
    /// The verse text that holds the text's top line; none before it is laid out.
    std::optional<TopPlace> placeAtTop() const;
    /// The first verse text that starts on screen (top 0 or more), else the one that covers it.
    std::optional<TopPlace> placeBelowTop() const;
    /// The first verse text, in reading order, whose top (from the text's top) and height the test takes.
    std::optional<TopPlace> firstPlace(const std::function<bool(int top, int height, int shown)>& wanted) const;
    /// Set while a refill that only recolours runs: the fill puts this place back.
    std::optional<TopPlace> m_keepPlace;
    /// The place at the top just before the text flowed anew at another width.
    std::optional<TopPlace> m_widthPlace;
    /// Lays out the redrawn text and scrolls it until the place's verse lies at its offset again.
    void putPlaceBack(const TopPlace& place);
    void followTextScrolledByHand(QWidget* text);
    void keepVerseOnWidthChange();
    void keepPlaceAtNewWidth();
    /// A page of text down or up, with the line at the top shown whole.
    void pageText(bool down);
    /// Home and End: the top or the foot of the chapter.
    void scrollTextToEnd(bool bottom);
    QPointer<QWidget> m_titleHost;
    // The picture of the text shown scaled while a pinch runs (widgets cannot be drawn scaled).
    QPointer<QWidget> m_zoomPicture;
};
