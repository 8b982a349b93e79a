#pragma once

#include "bible/VerseParam.h"
#include "history/MyHistoryPrevNext.h"
#include "util/MyVector.h"

#include <QString>

#include <memory>

class MyBibleDb;
class MyHistory;
class MyReturnInteger;
class MyReturnString;
class MySearching;

/// The state of a Bible panel: the one to four selected Bibles and their
/// display mode, the current verse and verse view, the back list and the
/// display switches the formatters and the tap handling read.
class MyBiblePanelUtil {
public:
    MyBiblePanelUtil();

    /// The code of a slot; null when the slot is empty.
    const QString& getSelectedBibleType() const { return selectedBibleType; }
    const QString& getSelectedBibleType2() const { return selectedBibleType2; }
    const QString& getSelectedBibleType3() const { return selectedBibleType3; }
    const QString& getSelectedBibleType4() const { return selectedBibleType4; }
    /// Puts the mode and the codes in the slots as they are, with none of the
    /// tidying or the memory of the previous selection of setSelectedBible:
    /// for a state that is no user's choice, as a formatter's under test.
    void showSelection(int mode, const QString& code1, const QString& code2 = QString(),
                       const QString& code3 = QString(), const QString& code4 = QString());
    const VerseParam& getCurrentVerse() const { return currentVerse; }
    void setCurrentVerse(const VerseParam& verse) { currentVerse = verse; }
    /// Running index of the current verse view; -1 none.
    int getCurrentViewIndex() const { return currentViewIndex; }
    void setCurrentViewIndex(int index) { currentViewIndex = index; }
    const MyHistoryPrevNext& getHistoryPrevNext() const { return historyPrevNext; }
    /// Whether addHistory records; off while a fill replays a verse it must not add.
    bool getHistoryRecording() const { return historyRecording; }
    void setHistoryRecording(bool on) { historyRecording = on; }

    bool getDisplayStrongNumbers() const { return displayStrongNumbers; }
    void setDisplayStrongNumbers(bool on) { displayStrongNumbers = on; }
    bool getDisplayMorph() const { return displayMorph; }
    void setDisplayMorph(bool on) { displayMorph = on; }
    /// The three click modes; the callers keep them exclusive.
    bool getDisplayBubble() const { return displayBubble; }
    void setDisplayBubble(bool on) { displayBubble = on; }
    bool getLookupMouse() const { return lookupMouse; }
    void setLookupMouse(bool on) { lookupMouse = on; }
    bool getDisplayTranslate() const { return displayTranslate; }
    void setDisplayTranslate(bool on) { displayTranslate = on; }
    bool getDisplayBubbleFly() const { return displayBubbleFly; }
    void setDisplayBubbleFly(bool on) { displayBubbleFly = on; }
    bool getDisplayHebrewTransliteration() const { return displayHebrewTransliteration; }
    bool getDisplayGreekTransliteration() const { return displayGreekTransliteration; }
    /// The transliteration switch turns the Hebrew and the Greek one together.
    void setDisplayTransliteration(bool on)
    {
        displayHebrewTransliteration = on;
        displayGreekTransliteration = on;
    }
    bool getDisplayGreekTransliterationWords() const { return displayGreekTransliterationWords; }
    void setDisplayGreekTransliterationWords(bool on) { displayGreekTransliterationWords = on; }
    bool getDisplayFootnote() const { return displayFootnote; }
    void setDisplayFootnote(bool on) { displayFootnote = on; }
    bool getDisplayCrossReference() const { return displayCrossReference; }
    void setDisplayCrossReference(bool on) { displayCrossReference = on; }
    bool getDisplayTitle() const { return displayTitle; }
    void setDisplayTitle(bool on) { displayTitle = on; }
    bool getDisplayRedLetters() const { return displayRedLetters; }
    bool getDisplayVerseOnNewLine() const { return displayVerseOnNewLine; }
    /// On only for the main Bible panel's state.
    bool getDisplayLineFormatting() const { return displayLineFormatting; }
    void setDisplayLineFormatting(bool on) { displayLineFormatting = on; }
    /// Whether the main panel shows the whole chapter.
    bool getChapterMode() const { return chapterMode; }
    void setChapterMode(bool on) { chapterMode = on; }

    /// Reads the display switches from the settings; the click modes come out exclusive.
    void loadSavedProperties();

    /// The open module of a slot; null when the code is null or not installed.
    std::shared_ptr<MyBibleDb> getSelectedBible() const;
    std::shared_ptr<MyBibleDb> getSelectedBible2() const;
    std::shared_ptr<MyBibleDb> getSelectedBible3() const;
    std::shared_ptr<MyBibleDb> getSelectedBible4() const;
    /// The installed modules of the four slots in slot order.
    MyVector<std::shared_ptr<MyBibleDb>> getSelectedBibles() const;
    /// The non-null codes in slot order.
    MyVector<QString> getSelectedBibleTypes() const;
    int getSelectedBibleCount() const { return getSelectedBibleTypes().size(); }
    /// The mode, made 0 when slots 2 to 4 are empty.
    int getParallelType();
    /// The mode as last set, not made 0 for empty slots.
    int getStoredParallelType() const { return parallelType; }
    QString getSelectedParallelType();

    void setSelectedBible(int mode, const QString& code1, const QString& code2 = QString(),
                          const QString& code3 = QString(), const QString& code4 = QString());
    void setSelectedParallelType(const QString& selection);
    /// False (and no change) for an empty or already selected code.
    bool setSelectedBibleIfNotSelected(const QString& code);
    /// The stored previous selection string; null when none.
    QString getPrevSelectedParallelType() const;
    void setPrevSelectedParallelType(const QString& selection);
    QString getParallelTabTitle() const;
    void addHistory(const VerseParam& verse);

    /// "" for four null codes; else the mode and a tab before each non-empty code.
    static QString getSelectedParallelType2(int mode, const QString& code1, const QString& code2,
                                            const QString& code3, const QString& code4);
    static void splitSelectedParallelType(const QString& text, MyReturnInteger& mode, MyReturnString& code1,
                                          MyReturnString& code2, MyReturnString& code3, MyReturnString& code4);
    /// Equality ignoring the leading mode digit; false when a is null.
    static bool doesSelectedParallelTypeEqual(const QString& a, const QString& b);
    static QString getParallelShortName(const QString& code);
    /// Short names joined by "/"; three blanks when all are empty.
    static QString getParallelTabTitle2(const QString& code1, const QString& code2, const QString& code3,
                                        const QString& code4);
    static QString getParallelTabTitleFromParallelStr(const QString& text);
    /// The Bible to use when nothing better is known; null with no Bible installed.
    static QString getDefaultBible();
    /// The Bible when it holds the verse, else the default Bible's module (or null).
    static std::shared_ptr<MyBibleDb> getSuitableBible(const std::shared_ptr<MyBibleDb>& bible, qint64 book,
                                                      qint64 chapter, qint64 verse);
    static std::shared_ptr<MyBibleDb> getSuitableBibleFromVerseParam(const std::shared_ptr<MyBibleDb>& bible,
                                                                     const VerseParam& verse);
    /// The process's Bible history, read from its file at first use.
    static std::shared_ptr<MyHistory> getBibleHistory();
    /// Forgets the Bible history (the registry closing, tests).
    static void releaseBibleHistory();

    /// The search a verse's payload carries, or null.
    static std::shared_ptr<MySearching> searchOf(const QVariant& payload);

private:
    QString selectedBibleType;
    QString selectedBibleType2;
    QString selectedBibleType3;
    QString selectedBibleType4;
    /// 0 single, 1 compared verse by verse, 2 parallel columns.
    int parallelType = 0;
    VerseParam currentVerse;
    int currentViewIndex = -1;
    MyHistoryPrevNext historyPrevNext;
    bool historyRecording = true;

    bool displayStrongNumbers = true;
    bool displayMorph = true;
    bool displayBubble = false;
    bool displayBubbleFly = true;
    bool displayTranslate = false;
    bool lookupMouse = true;
    bool displayHebrewTransliteration = true;
    bool displayFootnote = true;
    bool displayGreekTransliteration = true;
    bool displayGreekTransliterationWords = true;
    bool displayCrossReference = true;
    bool displayTitle = false;
    bool displayRedLetters = true;
    bool displayVerseOnNewLine = true;
    bool displayLineFormatting = false;
    bool chapterMode = true;

    /// The "/"-separated older form turned into tabs when it starts with a mode digit.
    static QString fromOldForm(const QString& text);
};
