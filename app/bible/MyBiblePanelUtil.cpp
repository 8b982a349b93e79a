/*
 * Keeps what a Bible panel shows: up to four Bible codes with a mode, the display switches and the
 * visited verses. A selection travels as one string, the mode followed by tab-separated codes:
 * getSelectedParallelType2 builds it, while setSelectedParallelType and splitSelectedParallelType
 * take it apart. User choices pass through setSelectedBible, which tidies the slots and stores the
 * selection being replaced in the settings. The switches hold their field defaults until
 * loadSavedProperties runs. The back list belongs to each object, but the Bible history is shared
 * by the process and dropped when the databases close.
 */
#include "bible/MyBiblePanelUtil.h"

#include "db/MyBibleDb.h"
#include "db/MySysDataDbSQL.h"
#include "history/MyHistory.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "search/MySearching.h"
#include "stackpanel/AppUIUtil.h"
#include "util/MyReturnInteger.h"
#include "util/MyReturnString.h"
#include "util/MyUtil.h"

#include <QHash>

namespace {

const QString kPrevSelectionKey = QStringLiteral("LAST_BIBLE_TYPE2");

std::shared_ptr<MyHistory> g_bibleHistory;
// Stays true after releaseBibleHistory, so loading the history again does not register a second
// listener.
bool g_bibleHistoryListenerAdded = false;

// The cast turns a module of another kind into null, so callers need only one null test. A null
// code means an empty slot and is not looked up at all.
std::shared_ptr<MyBibleDb> bibleOfCode(const QString& code)
{
    if (code.isNull())
        return nullptr;
    return std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(code));
}

// The match is exact and case-sensitive: "yes" or "1" counts as off.
bool isSwitchOn(const QString& value) { return value == QLatin1String("YES") || value == QLatin1String("TRUE"); }

// Text that is not a whole number gives mode 0, so a bare code such as "KJV" reads as a single
// Bible.
int selectionModeOf(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n : 0;
}

} // namespace

MyBiblePanelUtil::MyBiblePanelUtil() = default;

void MyBiblePanelUtil::loadSavedProperties()
{
    auto db = AppUtil::getSysDataDb();
    const auto read = [&](const char* key, const char* def) {
        return isSwitchOn(db->getProperty(QString::fromLatin1(key), QString::fromLatin1(def)));
    };
    displayStrongNumbers = read("DISPLAY_STRONG_NUMBERS", "NO");
    displayMorph = read("DISPLAY_MORPH", "NO");
    displayCrossReference = read("DISPLAY_BIBLE_CROSS_REFERENCE", "YES");
    displayTitle = read("DISPLAY_BIBLE_TITLE", "YES");
    displayFootnote = read("DISPLAY_READER_FOOTNOTE", "YES");
    displayVerseOnNewLine = read("DISPLAY_BIBLE_VERSEONNEWLINE", "YES");
    displayRedLetters = read("DISPLAY_BIBLE_REDLETTERS", "YES");
    displayBubble = read("DISPLAY_READER_BUBBLE", "NO");
    // The order matters from here: each click mode is masked by those already read. Bubble wins
    // over lookup, and lookup over translate; with all three stored as YES only displayBubble ends
    // up true. Moving these lines above displayBubble would test the old value.
    lookupMouse = read("DISPLAY_BIBLE_LOOKUP_MOUSE", "NO") && !displayBubble;
    displayTranslate = read("DISPLAY_READER_TRANSLATE", "NO") && !displayBubble && !lookupMouse;
    displayHebrewTransliteration = read("DISPLAY_BIBLE_HEBREW_TRANSLITERATION", "YES");
    displayGreekTransliteration = read("DISPLAY_BIBLE_GREEK_TRANSLITERATION", "YES");
    displayGreekTransliterationWords = read("DISPLAY_BIBLE_GREEK_TRANSLITERATION_WORDS", "NO");
    displayBubbleFly = read("DISPLAY_BIBLE_BUBBLEFLY", "YES");
}

std::shared_ptr<MyBibleDb> MyBiblePanelUtil::getSelectedBible() const { return bibleOfCode(selectedBibleType); }
std::shared_ptr<MyBibleDb> MyBiblePanelUtil::getSelectedBible2() const { return bibleOfCode(selectedBibleType2); }
std::shared_ptr<MyBibleDb> MyBiblePanelUtil::getSelectedBible3() const { return bibleOfCode(selectedBibleType3); }
std::shared_ptr<MyBibleDb> MyBiblePanelUtil::getSelectedBible4() const { return bibleOfCode(selectedBibleType4); }

// Slots whose module cannot be found are skipped, so a position in the result is not a slot
// number, and the list can be shorter than that of getSelectedBibleTypes.
MyVector<std::shared_ptr<MyBibleDb>> MyBiblePanelUtil::getSelectedBibles() const
{
    MyVector<std::shared_ptr<MyBibleDb>> out;
    for (const QString* code : {&selectedBibleType, &selectedBibleType2, &selectedBibleType3, &selectedBibleType4})
        if (auto bible = bibleOfCode(*code))
            out.add(bible);
    return out;
}

MyVector<QString> MyBiblePanelUtil::getSelectedBibleTypes() const
{
    MyVector<QString> out;
    for (const QString* code : {&selectedBibleType, &selectedBibleType2, &selectedBibleType3, &selectedBibleType4})
        if (!code->isNull())
            out.add(*code);
    return out;
}

// Not a plain getter: it resets the stored mode once slots 2 to 4 are null, so a parallel mode
// does not outlive its extra Bibles. getSelectedParallelType goes through here and has the same
// side effect.
int MyBiblePanelUtil::getParallelType()
{
    if (selectedBibleType2.isNull() && selectedBibleType3.isNull() && selectedBibleType4.isNull())
        parallelType = 0;
    return parallelType;
}

QString MyBiblePanelUtil::getSelectedParallelType()
{
    const int mode = getParallelType();
    return getSelectedParallelType2(mode, selectedBibleType, selectedBibleType2, selectedBibleType3,
                                    selectedBibleType4);
}

// Turns "1/KJV/RST" into the tab form with mode 1. Text without a leading 0, 1 or 2, such as
// "KJV/RST", stays as it is, as does text that already has a tab.
QString MyBiblePanelUtil::fromOldForm(const QString& text)
{
    if (!text.contains(QLatin1Char('\t')) && text.contains(QLatin1Char('/'))
        && (text.startsWith(QLatin1Char('0')) || text.startsWith(QLatin1Char('1'))
            || text.startsWith(QLatin1Char('2')))) {
        QString out = text;
        out.replace(QLatin1Char('/'), QLatin1Char('\t'));
        return out;
    }
    return text;
}

// Accepts either separate codes or a whole selection string in code1. In the second case the mode
// and the other codes passed in are ignored in favour of those in the string. With no first code
// after the gaps are closed, the old selection stays untouched.
void MyBiblePanelUtil::setSelectedBible(int mode, const QString& code1, const QString& code2, const QString& code3,
                                        const QString& code4)
{
    QString c[4] = {code1, code2, code3, code4};
    // One pass from left to right closes a gap by moving later codes down a slot: A, null, C, D
    // becomes A, C, D, null. A code moves one slot at most.
    for (int i = 0; i < 3; ++i) {
        if (c[i].isNull() && !c[i + 1].isNull()) {
            c[i] = c[i + 1];
            c[i + 1] = QString();
        }
    }
    if (c[0].isNull())
        return;
    c[0] = fromOldForm(c[0]);
    // setSelectedParallelType splits the string and calls back here with plain codes, so the two
    // methods recurse into each other; the split removes the tabs that led here.
    if (c[0].contains(QLatin1Char('\t'))) {
        setSelectedParallelType(c[0]);
        return;
    }
    // Must be read before the slots are overwritten, as it is the selection to be remembered.
    const QString oldSelection = getSelectedParallelType();
    // Several Bibles cannot be shown in single mode, so 0 is raised to 2, parallel columns. An
    // explicit 1 is kept.
    if (mode == 0 && (!c[1].isNull() || !c[2].isNull() || !c[3].isNull()))
        mode = 2;
    parallelType = mode;
    selectedBibleType = c[0];
    selectedBibleType2 = c[1];
    selectedBibleType3 = c[2];
    selectedBibleType4 = c[3];
    const QString newSelection = getSelectedParallelType();
    // With nothing selected before, as at start, the stored previous selection stands in and is
    // not lost. Going from KJV to RST stores KJV as previous; changing only the mode of the same
    // Bibles stores nothing, because the comparison skips the mode.
    const QString previous = oldSelection.isEmpty() ? getPrevSelectedParallelType() : oldSelection;
    if (!previous.isEmpty() && !doesSelectedParallelTypeEqual(previous, newSelection))
        setPrevSelectedParallelType(previous);
}

void MyBiblePanelUtil::showSelection(int mode, const QString& code1, const QString& code2, const QString& code3,
                                     const QString& code4)
{
    parallelType = mode;
    selectedBibleType = code1;
    selectedBibleType2 = code2;
    selectedBibleType3 = code3;
    selectedBibleType4 = code4;
}

// Text without a tab is taken as a single code with mode 0. Otherwise the first part is the mode
// and the next four are codes; missing parts become null, which marks an empty slot, and further
// parts are ignored.
void MyBiblePanelUtil::setSelectedParallelType(const QString& selection)
{
    if (selection.isEmpty())
        return;
    const QString text = fromOldForm(selection);
    if (!text.contains(QLatin1Char('\t'))) {
        setSelectedBible(0, text, QString(), QString(), QString());
        return;
    }
    const QStringList parts = text.split(QLatin1Char('\t'));
    const auto part = [&](int i) { return i < parts.size() ? parts.at(i) : QString(); };
    setSelectedBible(selectionModeOf(parts.at(0)), part(1), part(2), part(3), part(4));
}

// Selecting a new code replaces the whole selection, so a parallel view of several Bibles becomes
// a single one.
bool MyBiblePanelUtil::setSelectedBibleIfNotSelected(const QString& code)
{
    if (code.isEmpty() || getSelectedBibleTypes().contains(code))
        return false;
    setSelectedBible(0, code, QString(), QString(), QString());
    return true;
}

QString MyBiblePanelUtil::getPrevSelectedParallelType() const
{
    return AppUtil::getSysDataDb()->getProperty(kPrevSelectionKey);
}

void MyBiblePanelUtil::setPrevSelectedParallelType(const QString& selection)
{
    AppUtil::getSysDataDb()->setDbParameter(kPrevSelectionKey, selection);
}

QString MyBiblePanelUtil::getParallelTabTitle() const
{
    return getParallelTabTitle2(selectedBibleType, selectedBibleType2, selectedBibleType3, selectedBibleType4);
}

void MyBiblePanelUtil::addHistory(const VerseParam& verse)
{
    if (!historyRecording)
        return;
    // An unset flag lets the verse through; only a flag that is set to false holds recording back.
    if (AppUIUtil::startUpFlag.has_value() && !*AppUIUtil::startUpFlag)
        return;
    // Skips a repeat of the current verse, but only once there is something to go back to. The
    // payload counts too, so the same verse with a different payload makes a new entry.
    const auto& current = historyPrevNext.current;
    if (!historyPrevNext.isEmptyPrev() && current && current->book == verse.book && current->chapter == verse.chapter
        && current->verse == verse.verse && myEquals(current->payload, verse.payload))
        return;
    if (verse.moduleCode.isEmpty() || verse.book == 0)
        return;
    // The back list gets its own copy, so it does not share the caller's object; the same visit
    // then goes to the process-wide history.
    historyPrevNext.add(verse.clone());
    getBibleHistory()->addHistoryVerseParam(verse, false);
}

// Empty codes are left out, so slot positions are not kept: mode 2 with KJV, null, RST gives the
// same string as mode 2 with KJV, RST.
QString MyBiblePanelUtil::getSelectedParallelType2(int mode, const QString& code1, const QString& code2,
                                                   const QString& code3, const QString& code4)
{
    if (code1.isNull() && code2.isNull() && code3.isNull() && code4.isNull())
        return QStringLiteral("");
    QString out = QString::number(mode);
    for (const QString* code : {&code1, &code2, &code3, &code4})
        if (!code->isEmpty())
            out += QLatin1Char('\t') + *code;
    return out;
}

// The outputs are cleared first, so values from an earlier use do not survive a shorter or empty
// text. Codes after the fourth are ignored. The older form with slashes is not converted here.
void MyBiblePanelUtil::splitSelectedParallelType(const QString& text, MyReturnInteger& mode, MyReturnString& code1,
                                                 MyReturnString& code2, MyReturnString& code3, MyReturnString& code4)
{
    MyReturnString* codes[] = {&code1, &code2, &code3, &code4};
    for (auto* c : codes)
        c->value = QString();
    mode.value = 0;
    if (text.isEmpty())
        return;
    const QStringList parts = text.split(QLatin1Char('\t'));
    mode.value = selectionModeOf(parts.at(0));
    // Without a tab the whole text is the code, and "KJV" gives mode 0 with code1 "KJV".
    if (parts.size() == 1) {
        code1.value = parts.at(0);
        return;
    }
    for (int i = 1; i < parts.size() && i <= 4; ++i)
        codes[i - 1]->value = parts.at(i);
}

// Cutting off one character relies on the mode having a single digit. Mode 1 with KJV, RST equals
// mode 2 with KJV, RST, but the order of the codes matters. Strings shorter than two characters
// are compared whole.
bool MyBiblePanelUtil::doesSelectedParallelTypeEqual(const QString& a, const QString& b)
{
    if (a.isNull())
        return false;
    if (a.size() < 2 || b.size() < 2)
        return a == b;
    return a.mid(1) == b.mid(1);
}

// "GerSch2000" becomes "GerSc.", while "NASB+", with exactly five characters, is left alone.
QString MyBiblePanelUtil::getParallelShortName(const QString& code)
{
    if (code.size() > 5)
        return code.left(5) + QLatin1Char('.');
    return code;
}

QString MyBiblePanelUtil::getParallelTabTitle2(const QString& code1, const QString& code2, const QString& code3,
                                               const QString& code4)
{
    QStringList names;
    for (const QString* code : {&code1, &code2, &code3, &code4})
        if (!code->isEmpty())
            names << getParallelShortName(*code);
    if (names.isEmpty())
        return QStringLiteral("   ");
    return names.join(QLatin1Char('/'));
}

QString MyBiblePanelUtil::getParallelTabTitleFromParallelStr(const QString& text)
{
    MyReturnInteger mode;
    MyReturnString c1, c2, c3, c4;
    splitSelectedParallelType(text, mode, c1, c2, c3, c4);
    return getParallelTabTitle2(c1.value, c2.value, c3.value, c4.value);
}

// Tries the list for the current language in order, then two English Bibles, then the first one
// installed. For "de" with only GerLut and KJV installed, the first three German codes are passed
// over and GerLut is chosen.
QString MyBiblePanelUtil::getDefaultBible()
{
    static const QHash<QString, QStringList> preferred = {
        {QStringLiteral("hu"), {QStringLiteral("HUN")}},
        {QStringLiteral("de"),
         {QStringLiteral("GerSch2000"), QStringLiteral("GerSch1951"), QStringLiteral("GerElb1905"),
          QStringLiteral("GerLut")}},
        {QStringLiteral("es"), {QStringLiteral("SpaRV")}},
        {QStringLiteral("fr"), {QStringLiteral("FreSG21"), QStringLiteral("FreLSG"), QStringLiteral("FreDarby")}},
        {QStringLiteral("it"), {QStringLiteral("ItaNR2006"), QStringLiteral("ItaRive"), QStringLiteral("ItaDio")}},
        {QStringLiteral("pt"), {QStringLiteral("PorAA")}},
        {QStringLiteral("ru"), {QStringLiteral("RST")}},
    };
    const auto& installed = MyDbUtil::getInstance()->bibleCodeV;
    QString chosen;
    for (const QString& code : preferred.value(MyLanguageUtil::getCurLanguageCode())) {
        if (installed.contains(code)) {
            chosen = code;
            break;
        }
    }
    if (chosen.isNull()) {
        if (installed.contains(QStringLiteral("NASB+")))
            chosen = QStringLiteral("NASB+");
        else if (installed.contains(QStringLiteral("KJV")))
            chosen = QStringLiteral("KJV");
    }
    // Also covers the case that nothing was chosen, since a null code gives no module. With
    // nothing installed, chosen is still null and is returned as such.
    if (!bibleOfCode(chosen) && !installed.empty())
        return installed.get(0);
    return chosen;
}

// Verse 0 is looked up as verse 1, so a reference to a whole chapter is not rejected for lacking a
// verse. The default Bible is returned without checking that it holds the verse.
std::shared_ptr<MyBibleDb> MyBiblePanelUtil::getSuitableBible(const std::shared_ptr<MyBibleDb>& bible, qint64 book,
                                                             qint64 chapter, qint64 verse)
{
    if (bible && bible->searchStartRowID(book, chapter, verse == 0 ? 1 : verse) != -1)
        return bible;
    return bibleOfCode(getDefaultBible());
}

std::shared_ptr<MyBibleDb> MyBiblePanelUtil::getSuitableBibleFromVerseParam(const std::shared_ptr<MyBibleDb>& bible,
                                                                            const VerseParam& verse)
{
    return getSuitableBible(bible, verse.book, verse.chapter, verse.verse);
}

// Loads at the first call and after a release. Callers that keep the pointer over a release go on
// using the old object, while later calls get a fresh one.
std::shared_ptr<MyHistory> MyBiblePanelUtil::getBibleHistory()
{
    if (!g_bibleHistoryListenerAdded) {
        g_bibleHistoryListenerAdded = true;
        MyDbUtil::addCloseDatabasesListener([] { releaseBibleHistory(); });
    }
    if (!g_bibleHistory) {
        g_bibleHistory = std::make_shared<MyHistory>(1);
        try {
            g_bibleHistory->readXML();
        } catch (...) {
            MyUtil::errorLog2(QStringLiteral("Bible history"), MyUtil::getExceptionMessage(std::current_exception()),
                              nullptr);
            // A failed read may have filled some categories, so they are discarded. The empty
            // history is kept, and reading is not tried again until it is released.
            g_bibleHistory->categoryV = MyVector<MyHistoryCategory>();
        }
    }
    return g_bibleHistory;
}

void MyBiblePanelUtil::releaseBibleHistory() { g_bibleHistory.reset(); }

// The type must match exactly; a payload of another type, or none at all, gives null instead of a
// conversion attempt.
std::shared_ptr<MySearching> MyBiblePanelUtil::searchOf(const QVariant& payload)
{
    if (payload.metaType() == QMetaType::fromType<std::shared_ptr<MySearching>>())
        return payload.value<std::shared_ptr<MySearching>>();
    return nullptr;
}
