#pragma once

#include "bible/MyBibleDictTextPopupMenuInterface.h"
#include "db/MyDictParam.h"
#include "mp3/MyPlayMp3Interface.h"
#include "stackpanel/MyDictItemSubPanelInterface.h"
#include "stackpanel/MyStackSubPanelInterface.h"

#include <QPointer>
#include <QString>

#include <memory>

class LinearLayout;
class MyBibleDictLayout;
class MyBibleDictLayoutInterface2;
class MyBibleDictText;
class MyDb;
class MyDictChapterChangeUtil;
class MyDictPanelUtil;
class MyDictReadingUtil;
class MyScrollUtil;
class MyScrollUtilInterface2;
class MySearching;
class MyStackMainPanel;
class MyStackSearchResultSubPanel;
class ScrollViewA;
class VerseParam;
class QWidget;

/// One entry of a dictionary, commentary, e-book or user database in a main
/// panel's stack: formatted into one text view, titled with its headword,
/// walked entry by entry or hit by hit, zoomed, scrolled and read aloud.
class MyStackDictItemSubPanel : public MyStackSubPanelInterface,
                                public MyDictItemSubPanelInterface,
                                public MyBibleDictTextPopupMenuInterface,
                                public MyPlayMp3Interface,
                                public std::enable_shared_from_this<MyStackDictItemSubPanel> {
public:
    explicit MyStackDictItemSubPanel(MyStackMainPanel* mainPanel);
    ~MyStackDictItemSubPanel() noexcept override;

    MyStackMainPanel* mainPanel;
    std::shared_ptr<LinearLayout> outerLayout;
    std::shared_ptr<MyBibleDictLayoutInterface2> tapCallbacks;
    std::shared_ptr<MyScrollUtilInterface2> scrollCallbacks;
    std::shared_ptr<MyBibleDictLayout> myDictLayout;
    std::shared_ptr<ScrollViewA> myScrollView;
    QString subPanelTitle;
    std::unique_ptr<MyDictReadingUtil> myReadingUtil;
    std::unique_ptr<MyScrollUtil> myScrollUtil;
    std::unique_ptr<MyDictChapterChangeUtil> myChapterChangeUtil;
    bool isForceRefill = false;
    MyDictParam myDictParam;
    /// The sentence being read aloud: where it starts (-1: the text's start)
    /// and the offset after its delimiter (-1: none read since the last start).
    int readingStart = -1;
    int readingNext = -1;

    QString getSubPanelClassName() const override { return QStringLiteral("MyStackDictItemSubPanel"); }
    /// The note editor subclass answers yes.
    virtual bool isNoteEditor() const { return false; }

    void fillDictWithThisId2(int entryId, const QString& moduleCode, std::shared_ptr<MySearching> searching,
                             qint64 position) override;
    void fillDictWithThisId3(const std::shared_ptr<MyBibleDictLayout>& layout, int entryId, QString moduleCode,
                             std::shared_ptr<MySearching> searching, qint64 position);
    /// The shown entry again from position 0.
    void fillDictWithThisId();
    /// The installed dictionary of the shown module code, or none.
    std::shared_ptr<MyDb> getSelectedDict() const;
    void setSelectedDict(const QString& moduleCode);
    /// The entry's text view, or none.
    std::shared_ptr<MyBibleDictText> getCurrentDictText() const;
    /// The shown reference with the selection end of the entry view as its position.
    MyDictParam& getDictParamWithSelectedPos();
    void scrollToTop();
    void notifyEditTextChanged();
    void openChapterPopupWindow() override;
    void closeChapterPopupWindow() override;

    QWidget* getStackSubPanelContentLayout(ViewState* state) override;
    QString getStackSubPanelTitle() override;
    void fillStackSubPanelTitleLayout() override;
    void changeNightMode() override;
    QCoro::Task<> deactivateSubPanel() override;
    /// Stored before another entry replaces the one being edited (note editor).
    virtual void saveContent(bool force = false) { Q_UNUSED(force); }

    void operation_closePending();
    void operation_DICT_MENU();
    void operation_DICT_ZOOM_IN();
    void operation_DICT_ZOOM_OUT();
    void operation_SEARCH_RESULT_NEXT();
    void operation_SEARCH_RESULT_PREV();
    void beforeCreateDefaultPopupMenu(MyBibleDictText& view, const std::shared_ptr<MyTextInfo>& tap) override;
    void operation_WORD_TRANSLATE(const QString& word);
    void operation_SHOW_BUBBLE(const std::shared_ptr<MyTextInfo>& tap);
    void operation_LOOK_UP_IN_BIBLE_FROM_MENU2(const VerseParam& verse);

    // Reading aloud, sentence by sentence, by speech.
    void operation_DICT_READING_POPUP(int offset);
    void operation_DICT_READING_POPUP2(int offset);
    static int getStartOfSentence(const QString& text, int offset);
    static int getEndOfSentence(const QString& text, int offset);
    QCoro::Task<> startPlayPlus() override;
    void playNextPlus() override;
    void pausePlayPlus() override;
    void stopPlayPlus() override;
    QCoro::Task<> readingSeekBarElapsedTimeUpdate() override;
    QCoro::Task<> readingSeekBarProgressInitMax() override;
    QCoro::Task<> readingSeekBarProgressChanged(int progress) override;

    /// The display switches every entry is formatted with: the registry's
    /// dictionary window's, else ones read from the settings.
    static const MyDictPanelUtil& dictSwitches();

protected:
    void redraw();

private:
    void placeChapterButtons();
    void searchResultStep(bool next);
    static bool isAtListEdge(MyStackSearchResultSubPanel& results, bool next);
    QCoro::Task<> speakSentence(int from, int end);

    QPointer<QWidget> m_content;
    QPointer<QWidget> m_toolbarRow;
    QPointer<QWidget> m_textArea;
    QPointer<QWidget> m_toolbar;
};
