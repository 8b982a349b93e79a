/*
 * Works out what lies at a position or range of a text view: the word, the attribute values and
 * the Bible module and verse they point to. myInit2 does this in a fixed order: it settles the
 * range, snaps a tap to a nearby target, reads the value lists from the attributes there, and
 * derives the verse from those lists. The entry points for a verse, a dictionary entry or a
 * comparison first run it with -1, -1 to empty the lists, then add their own values and hand the
 * record to the bubble. The query methods afterwards read the stored lists.
 */
#include "bible/MyTextInfo.h"

#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextUtil.h"
#include "bible/MyVerseTextInternalRef.h"
#include "db/MyBibleDb.h"
#include "db/MyDictDb.h"
#include "dict/MyDictPanelUtil.h"
#include "prgutil/AppUtilText.h"
#include "prgutil/MyDbUtil.h"
#include "search/MySearching.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyBubbleInterface.h"
#include "textstyle/MyDocument.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"

namespace mytextinfo_local {

const QString kFootnote = QStringLiteral("FOOTNOTE");
const QString kVerseName = QStringLiteral("VERSENAME");
const QString kSourceObj = QStringLiteral("SOURCEOBJ");
const QString kCrossRefOpen = QStringLiteral("CROSSREFOPEN");
const QString kNextChapter = QStringLiteral("NEXTCHAPTER");

// An unset optional counts as carrying nothing, so neighbours that fall outside the text can be
// passed in without a test.
bool carriesAny(const std::optional<SimpleAttributeSet>& set, std::initializer_list<QString> keys)
{
    if (!set)
        return false;
    for (const QString& k : keys)
        if (MyBibleDictTextUtil::isMyAttributeDefinied(&*set, k))
            return true;
    return false;
}

// Gives null for an empty code and also when the module found is not a MyBibleDb, so callers have
// to test the result.
std::shared_ptr<MyBibleDb> installedBible(const QString& code)
{
    if (code.isEmpty())
        return nullptr;
    return std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(code));
}

std::shared_ptr<MyBibleDb> selectedBible()
{
    return installedBible(MyBiblePanelInterface::instance().getSelectedBible());
}

// The verse of the first reference of a cross-reference link value.
std::optional<VerseParam> firstReference(const QString& value)
{
    const MyVerseTextInternalRef ref(value);
    // References are separated by "|": of "A|B" the part "A" is used. An empty value gives no
    // verse, which lets resolveVerse keep the one it already has.
    const QString first = ref.references.section(QLatin1Char('|'), 0, 0);
    if (first.isEmpty())
        return std::nullopt;
    VerseParam verse;
    verse.setVerseParamInternalString(first);
    return verse;
}

} // namespace mytextinfo_local

MyTextInfo::MyTextInfo(std::shared_ptr<MyBibleDictText> view)
{
    if (view) {
        // The document has to be fetched before the next line moves the pointer away. Without a
        // view both members stay null, and textLength and wordAt then answer 0 and an empty
        // string.
        myDocument = view->getMyDocument();
        textView = std::move(view);
    }
}

std::shared_ptr<MyTextInfo> MyTextInfo::fromTextView(std::shared_ptr<TextView> view,
                                                     std::shared_ptr<MyDocument> document)
{
    auto info = std::make_shared<MyTextInfo>();
    info->textView = std::move(view);
    info->myDocument = std::move(document);
    return info;
}

// U+FFFC stands for an embedded object in the text. As a delimiter it keeps an icon or an embedded
// code from being read as part of the word beside it.
QString MyTextInfo::tapDelimiters() { return MySearching::initSearchDelimsStr() + QChar(0xFFFC); }

std::shared_ptr<MyBibleDictText> MyTextInfo::getMyBibleDictText() const
{
    return std::dynamic_pointer_cast<MyBibleDictText>(textView);
}

int MyTextInfo::textLength() const { return textView ? textView->getTextLength() : 0; }

QString MyTextInfo::wordAt(int position) const
{
    return textView ? textView->getTextAtCursor2(position, tapDelimiters()) : QString();
}

SimpleAttributeSet MyTextInfo::attributesAt(int start, int end) const
{
    return MyBibleDictText::getSimpleAttributeSet2(myDocument.get(), start, end);
}

// A missing view or an unset selection end counts as 0, which is a tap at the start of the text.
// It is not the same as "no position", which myInit2 recognises by a negative start.
void MyTextInfo::myInit()
{
    int start = 0;
    int end = 0;
    if (textView) {
        start = textView->selectionStart.value_or(0);
        end = textView->selectionEnd.value_or(0);
    }
    myInit2(start, end);
}

// The steps build on each other. The value lists come from attributeSet, so snapping has to be
// finished first; resolveCrossRefOperation may fill crossRefOpenV, which resolveVerse reads; and
// the verse found last can still change the module.
void MyTextInfo::myInit2(int start, int end)
{
    // A range given backwards is turned round, so 7, 3 becomes 3 to 7. The smaller end is then in
    // startPos, and testing that one is enough to detect a missing position.
    if (end < start)
        std::swap(start, end);
    startPos = start;
    endPos = end;
    const QString delims = tapDelimiters();

    if (startPos < 0) {
        caretStr = QString();
        attributeSet = SimpleAttributeSet();
    } else {
        // Equal ends are a tap and give the whole word around the position; a real range gives
        // exactly the selected text.
        caretStr = startPos == endPos ? wordAt(startPos) : (textView ? textView->getTextAt(startPos, endPos) : QString());
        attributeSet = attributesAt(startPos, endPos);
    }

    // A tap beside a small target (footnote mark, verse number, icon) lands on it.
    if (startPos >= 0 && startPos == endPos) {
        const int length = textLength();
        const int p = startPos;
        // Positions 0 and the text length are not offered as neighbours. For a tap at 1, minus1
        // and minus2 are therefore both unset and the tap cannot move left.
        auto neighbour = [&](int q) -> std::optional<SimpleAttributeSet> {
            if (q >= 1 && q < length)
                return attributesAt(q, q);
            return std::nullopt;
        };
        const auto plus1 = neighbour(p + 1);
        const auto plus2 = neighbour(p + 2);
        const auto minus1 = neighbour(p - 1);
        const auto minus2 = neighbour(p - 2);
        const std::optional<SimpleAttributeSet> own = attributeSet;
        int move = 0;
        // A shown Strong number or morphology code is drawn as one embedded
        // character, which reads as a separator: it is a target of its own.
        const bool ownTarget = mytextinfo_local::carriesAny(own, {QStringLiteral("STRONG"), QStringLiteral("MORPH")})
            && textView && textView->getTextAt(p, p + 1) == QString(QChar(0xFFFC));
        if (ownTarget) {
            // The tap names what the embedded character shows.
            const auto strong = MyBibleDictTextUtil::getMyAttributeTexts(&attributeSet, QStringLiteral("STRONG"));
            const auto morph = MyBibleDictTextUtil::getMyAttributeTexts(&attributeSet, QStringLiteral("MORPH"));
            // The first character of the Strong value is dropped, so G3056 is named 3056. The
            // morphology code is used when there is no Strong value.
            caretStr = !strong.empty() ? strong.get(0).mid(1) : morph.get(0).trimmed();
        }
        // A position that already is a target does not move. Otherwise the order is one left, one
        // right, two left, two right, with fewer kinds of target accepted further out: with
        // footnote marks at 9 and 11, a tap at 10 goes to 9, and two to the right a footnote is
        // the sole kind that counts.
        if (!ownTarget && !mytextinfo_local::carriesAny(own, {mytextinfo_local::kFootnote, mytextinfo_local::kVerseName, mytextinfo_local::kSourceObj, mytextinfo_local::kCrossRefOpen, mytextinfo_local::kNextChapter})) {
            if (mytextinfo_local::carriesAny(minus1, {mytextinfo_local::kFootnote, mytextinfo_local::kVerseName, mytextinfo_local::kSourceObj, mytextinfo_local::kCrossRefOpen, mytextinfo_local::kNextChapter}))
                move = -1;
            else if (mytextinfo_local::carriesAny(plus1, {mytextinfo_local::kFootnote, mytextinfo_local::kSourceObj, mytextinfo_local::kNextChapter}))
                move = 1;
            else if (mytextinfo_local::carriesAny(minus2, {mytextinfo_local::kFootnote, mytextinfo_local::kVerseName, mytextinfo_local::kNextChapter}))
                move = -2;
            else if (mytextinfo_local::carriesAny(plus2, {mytextinfo_local::kFootnote}))
                move = 2;
            else if (p < length && !caretStr.isEmpty() && MyUtilString::isConsistOf(caretStr, delims)) {
                // The tap hit nothing but separators and no target is near, so it goes to the text
                // on its left, or on its right when there is no left neighbour.
                if (minus1)
                    move = -1;
                else if (plus1)
                    move = 1;
            }
        }
        // Both ends shift together so the range stays a tap, and the attributes and the word are
        // read again for the new place. Later steps would otherwise mix the old word with the new
        // position.
        if (move != 0) {
            const int q = p + move;
            startPos += move;
            endPos += move;
            attributeSet = attributesAt(q, q);
            caretStr = wordAt(q);
            // A step to the left may land on another separator, as after a full stop and a space.
            // With the last letter at 8, the stop at 9 and the tap at 10, the first step reaches 9
            // and this one reaches 8. The attribute test keeps a footnote mark just reached from
            // being passed over.
            if (q < length && !mytextinfo_local::carriesAny(attributeSet, {mytextinfo_local::kFootnote, mytextinfo_local::kVerseName, mytextinfo_local::kSourceObj, mytextinfo_local::kCrossRefOpen})
                && move == -1 && !caretStr.isEmpty() && MyUtilString::isConsistOf(caretStr, delims) && minus2) {
                startPos -= 1;
                endPos -= 1;
                attributeSet = *minus2;
                caretStr = wordAt(p - 2);
            }
        }
    }

    auto view = getMyBibleDictText();
    // A Bible text names its own module. If that is not found, or the view is no Bible text and no
    // module is held yet, the Bible selected in the panel is used.
    if (view && view->isBible)
        bible = mytextinfo_local::installedBible(view->moduleCode);
    if (!bible)
        bible = mytextinfo_local::selectedBible();

    readValueLists();
    resolveCrossRefOperation();
    resolveVerse();
    // The module named by the verse has the last word, because a link may point into another
    // translation than the one on screen. The result can be null even if a Bible was found above,
    // so users of getBible must allow for that.
    if (verseParam && !verseParam->moduleCode.isEmpty())
        bible = mytextinfo_local::installedBible(verseParam->moduleCode);
}

// Assigns each list anew, so that nothing of an earlier position is left over. wordIdV has to be
// read before strongV, since shownStrongNumbersOfWord looks up the word by its id.
void MyTextInfo::readValueLists()
{
    auto texts = [this](const QString& key) { return MyBibleDictTextUtil::getMyAttributeTexts(&attributeSet, key); };
    wordIdV = MyBibleDictTextUtil::getMyAttributeValues(&attributeSet, QStringLiteral("WORDID"));
    strongV = texts(QStringLiteral("STRONG"));
    // Strong numbers come from the first source that has some: the attributes at the position,
    // then the number runs following the word, then the word itself if it reads as a Strong
    // number.
    if (strongV.empty())
        strongV = shownStrongNumbersOfWord();
    if (strongV.empty() && AppUtilText::isStrongNumber(caretStr))
        strongV.add(caretStr);
    morphV = texts(QStringLiteral("MORPH"));
    dictRefV = texts(QStringLiteral("DICTREF"));
    footnoteV = texts(mytextinfo_local::kFootnote);
    bibleRefV = texts(QStringLiteral("BIBLEREF"));
    bibleRefExtendedV = texts(QStringLiteral("BIBLEREFEXTENDED"));
    internetV = texts(QStringLiteral("INTERNET"));
    sourceObjV = texts(mytextinfo_local::kSourceObj);
    previousV = texts(QStringLiteral("PREVIOUS"));
    nextV = texts(QStringLiteral("NEXT"));
    previousChapterV = texts(QStringLiteral("PREVIOUSCHAPTER"));
    nextChapterV = texts(mytextinfo_local::kNextChapter);
    // A next-chapter link one position to the right, or else to the left, is accepted too. Here
    // the range itself does not move.
    if (nextChapterV.empty() && startPos >= 0) {
        for (int shift : {1, -1}) {
            try {
                const SimpleAttributeSet near = attributesAt(startPos + shift, endPos + shift);
                nextChapterV = MyBibleDictTextUtil::getMyAttributeTexts(&near, mytextinfo_local::kNextChapter);
            } catch (...) {
                // A neighbour outside the text has no attributes: the other side is tried.
            }
            if (!nextChapterV.empty())
                break;
        }
    }
    verseNameV = texts(mytextinfo_local::kVerseName);
    cmtRefV = texts(QStringLiteral("CMTREF"));
    crossRefOpenV = texts(mytextinfo_local::kCrossRefOpen);
    operationV = texts(QStringLiteral("OPERATION"));
}

// Follows the WORDID spans from the tapped word through the adjoining ones with the same id. Say
// id 7 covers 10 to 14, 14 to 15 and 15 to 16: a tap at 12 sets end to 14, numbers are read at 14
// and at 15, and the walk stops at 16, where no span of that id begins. The numbers come out in
// text order.
MyVector<QString> MyTextInfo::shownStrongNumbersOfWord() const
{
    MyVector<QString> numbers;
    if (!myDocument || startPos < 0 || wordIdV.empty())
        return numbers;
    const QList<MySpanDocument>& spans = myDocument->mySpanV;
    const QVariant word = wordIdV.get(0);
    // The word's own run, then the runs of its shown numbers right after it, with its word id.
    int end = -1;
    for (const MySpanDocument& s : spans)
        if (s.key == QLatin1String("WORDID") && s.start <= startPos && startPos < s.end && s.value == word)
            end = s.end;
    while (end >= 0) {
        int next = -1;
        // The test s.end > end makes sure that each round moves forward; an empty span starting at
        // end would otherwise keep the loop running for ever.
        for (const MySpanDocument& s : spans)
            if (s.key == QLatin1String("WORDID") && s.start == end && s.end > end && s.value == word)
                next = s.end;
        if (next < 0)
            break;
        const SimpleAttributeSet shown = attributesAt(end, end);
        for (const QString& n : MyBibleDictTextUtil::getMyAttributeTexts(&shown, QStringLiteral("STRONG")))
            numbers.add(n);
        end = next;
    }
    return numbers;
}

// Rewrites a stored link of the form type;module;verse as the pair of module code and row number
// in crossRefOpenV, and empties operationV so that the record no longer counts as an operation. If
// the module is not installed, the operation is left as it was.
void MyTextInfo::resolveCrossRefOperation()
{
    if (operationV.empty())
        return;
    const MyVector<QString> parts = MyUtilString::tokenize(operationV.get(0), QStringLiteral(";"));
    if (parts.empty())
        return;
    const QString type = parts.get(0);
    if (type != QLatin1String("REFOPEN") && type != QLatin1String("CROSSREFOPEN"))
        return;
    // A stored link with too few parts opens nothing.
    if (parts.size() < 3) {
        operationV = MyVector<QString>();
        return;
    }
    // CROSSREFOPEN must have exactly three parts and otherwise remains an operation, while REFOPEN
    // may have more, of which the first three are read.
    if (type == QLatin1String("CROSSREFOPEN") && parts.size() != 3)
        return;
    auto db = mytextinfo_local::installedBible(parts.get(1));
    if (!db)
        return;
    VerseParam verse;
    verse.setVerseParamInternalString(parts.get(2));
    const int row = db->searchStartRowID(verse.book, verse.chapter, verse.verse);
    operationV = MyVector<QString>();
    crossRefOpenV.add(db->getBibleModuleCode());
    crossRefOpenV.add(QString::number(row));
}

// Later sources override earlier ones: the verse at the position, then a cross-reference link,
// then a verse name, then the first Bible reference. A source that yields no verse leaves the
// previous result in place.
void MyTextInfo::resolveVerse()
{
    auto view = getMyBibleDictText();
    if (view && view->isBible) {
        verseParam = view->getVerseAtPos(startPos);
        textVerseParam = verseParam;
    }
    auto verseOfRow = [this](const MyVector<QString>& pair) {
        if (pair.size() < 2)
            return;
        auto db = mytextinfo_local::installedBible(pair.get(0));
        if (!db)
            return;
        // A row that is not a number is looked up as -1. The module code is then set from the
        // pair, because myInit2 chooses the Bible by it.
        VerseParam verse = db->getVerseParam(MyUtil::stringToInt(pair.get(1), -1));
        verse.moduleCode = pair.get(0);
        verseParam = verse;
    };
    if (crossRefOpenV.size() == 2)
        verseOfRow(crossRefOpenV);
    if (!verseNameV.empty())
        verseOfRow(verseNameV);
    if (!bibleRefV.empty())
        if (auto verse = mytextinfo_local::firstReference(bibleRefV.get(0)))
            verseParam = verse;
}

void MyTextInfo::myInitWithVerse(const VerseParam& verse, std::shared_ptr<MySearching> search)
{
    // Has to come first: it empties the lists, and would wipe out the values added below.
    myInit2(-1, -1);
    mySearching = std::move(search);
    VerseParam v = verse;
    bible = mytextinfo_local::installedBible(v.moduleCode);
    // Without the requested module the selected Bible takes over, and the verse takes that Bible's
    // code so that module, verse and link agree.
    if (!bible) {
        bible = mytextinfo_local::selectedBible();
        if (bible)
            v.moduleCode = bible->getBibleModuleCode();
    }
    verseParam = v;
    caretStr = v.getVerseParamText();
    if (bible) {
        const int row = bible->searchStartRowID(v.book, v.chapter, v.verse);
        crossRefOpenV.add(v.moduleCode);
        crossRefOpenV.add(QString::number(row));
    }
    // Comes last because the bubble text is composed from this record, which must be complete by
    // then.
    MyBubbleInterface::instance().composeToolTipText(*this, true);
}

void MyTextInfo::myInitWithDict(const std::shared_ptr<MyDb>& dictionary, int entryId,
                                std::shared_ptr<MySearching> search)
{
    myInit2(-1, -1);
    mySearching = std::move(search);
    if (auto dict = std::dynamic_pointer_cast<MyDictDb>(dictionary)) {
        const QString code = dict->getDictModuleCode();
        // The reference is the entry's lookup code, a slash and the module code, so entry X of
        // module D becomes "X/D". For a module that is no dictionary none is added, yet the bubble
        // is still composed.
        dictRefV.add(dict->getDictLookupCodeStr(entryId) + QStringLiteral("/") + code);
        caretStr = code;
    }
    MyBubbleInterface::instance().composeToolTipText(*this, true);
}

void MyTextInfo::myInitWithCompareBibles(const VerseParam& verse, std::shared_ptr<MySearching> search)
{
    myInit2(-1, -1);
    mySearching = std::move(search);
    // Type and verse text are two elements here, whereas a stored link keeps its parts in one
    // element separated by semicolons.
    operationV.add(QStringLiteral("BBBIBLES"));
    operationV.add(verse.getVerseParamText());
    verseParam = verse;
    caretStr = verse.getVerseParamText();
    MyBubbleInterface::instance().composeToolTipText(*this, true);
}

// The word is tested as well as the list, since setCaretStr can change it after the lists were
// read.
bool MyTextInfo::isFromStrong() const { return !strongV.empty() || AppUtilText::isStrongNumber(caretStr); }

bool MyTextInfo::isAttr() const
{
    // A new value list has to be entered here too, or a place carrying just that value would look
    // empty to isLastCharacter and getAttrText.
    for (const MyVector<QString>* list :
         {&strongV, &morphV, &dictRefV, &footnoteV, &bibleRefV, &bibleRefExtendedV, &internetV, &sourceObjV,
          &previousV, &nextV, &previousChapterV, &nextChapterV, &verseNameV, &cmtRefV, &crossRefOpenV, &operationV})
        if (!list->empty())
            return true;
    return false;
}

bool MyTextInfo::isBible() const
{
    auto view = getMyBibleDictText();
    return view && view->isBible;
}

bool MyTextInfo::isMyBibleDictText() const { return getMyBibleDictText() != nullptr; }

// A line break counts even if it carries attributes; an empty string or a space counts only
// without any, since a target may have no word.
bool MyTextInfo::isLastCharacter() const
{
    if (caretStr == QLatin1String("\n"))
        return true;
    return (caretStr.isEmpty() || caretStr == QLatin1String(" ")) && !isAttr();
}

std::optional<QString> MyTextInfo::getOperationType() const
{
    if (operationV.empty())
        return std::nullopt;
    // Takes the text before the first semicolon; a value without one, such as BBBIBLES, is
    // returned whole.
    return operationV.get(0).section(QLatin1Char(';'), 0, 0);
}

// Word ids may be stored as text or as numbers. Both a missing id and one that cannot be read give
// -1.
int MyTextInfo::getWordId() const
{
    if (wordIdV.empty())
        return -1;
    const QVariant& v = wordIdV.get(0);
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        return ok ? n : -1;
    }
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : -1;
}

// A footnote's text goes before the word, and a morphology code replaces either when there is no
// Strong number. A picture or a line break alone gives an empty string.
QString MyTextInfo::getCaretStringForMenu() const
{
    QString text;
    if (!footnoteV.empty())
        text = footnoteV.get(0);
    else if (!isPicture() && caretStr != QLatin1String("\n"))
        text = caretStr;
    if (isFromMorphIfNotStrong())
        text = morphV.get(0);
    return text;
}

QString MyTextInfo::getAttrText() const
{
    QString out;
    auto append = [&out](const QString& part) {
        if (!out.isEmpty())
            out += QStringLiteral("; ");
        out += part;
    };
    if (isAttr()) {
        for (const QString& v : strongV)
            append(v);
        for (const QString& v : morphV)
            append(v);
        for (const QString& v : dictRefV)
            append(v);
        for (const QString& v : footnoteV)
            append(v);
        for (const QString& v : bibleRefV)
            if (auto verse = mytextinfo_local::firstReference(v))
                append(verse->getVerseParamText());
        // Takes the sixth field between slashes: "f" from "a/b/c/d/e/f".
        for (const QString& v : bibleRefExtendedV)
            append(AppUtilText::getInitalsToUppercase(v.section(QLatin1Char('/'), 5, 5)));
        if (!verseNameV.empty() && verseParam)
            append(verseParam->getVerseParamText() + QStringLiteral(" ") + verseParam->moduleCode);
        if (!cmtRefV.empty()) {
            VerseParam verse;
            verse.setVerseParamInternalString(cmtRefV.get(0));
            append(verse.getVerseParamText());
        }
    }
    // Falls back to the word also when values exist but none of them adds text here, such as an
    // internet link.
    return out.isEmpty() ? caretStr : out;
}

// The input comes back as it was if it is no Strong number, no dictionary is found or the entry is
// missing, so callers can use the result as a label without a test.
QString MyTextInfo::getStrongNumberText(const QString& text)
{
    if (!AppUtilText::isStrongNumber(text))
        return text;
    auto dict =
        std::dynamic_pointer_cast<MyDictDb>(MyDictPanelUtil::getSuitableDict(QStringLiteral("STRONG"), text.trimmed()));
    if (!dict)
        return text;
    const int id = dict->lookupDictID(text.trimmed());
    if (id < 0)
        return text;
    return dict->getDictCodeWordscriptTransliterationStr(id);
}

// Collects search suggestions in the order word, Strong numbers, verse. The code decides what is a
// duplicate, so a word that equals one of the Strong numbers is listed once.
MyVector<std::shared_ptr<MyCodeString>> MyTextInfo::getSearchCodeStringV() const
{
    MyVector<std::shared_ptr<MyCodeString>> out;
    MyVector<QString> codes;
    auto add = [&](const QString& code, const QString& text) {
        if (codes.contains(code))
            return;
        codes.add(code);
        out.add(std::make_shared<MyCodeString>(code, text));
    };
    // On a Bible reference the word is left out, and so are words of fewer than two characters.
    if (bibleRefV.empty()) {
        const QString word = caretStr.trimmed();
        if (word.size() >= 2)
            add(word, getStrongNumberText(word));
    }
    for (const QString& strong : strongV)
        add(strong, getStrongNumberText(strong));
    // Several numbers are also offered together: G25 and G26 give "G25", "G26" and "G25 G26".
    if (strongV.size() >= 2) {
        const QString all = strongV.list.join(QLatin1Char(' '));
        add(all, all);
    }
    if (verseParam && verseParam->book > 0) {
        const QString text = verseParam->getVerseParamText();
        add(text, text);
    }
    return out;
}

// Module, key and entry id share one index across the three lists. Code that replaces one list
// through its setter has to keep it in step with the others.
void MyTextInfo::addTooltipDb(const std::shared_ptr<MyDb>& module, const QString& key, int entryId)
{
    tooltipDbV.add(module);
    tooltipKeyV.add(key);
    tooltipIdV.add(entryId);
}

std::shared_ptr<MyDb> MyTextInfo::getFirstTooltipDb() const
{
    return tooltipDbV.empty() ? nullptr : tooltipDbV.get(0);
}

std::optional<QString> MyTextInfo::getFirstTooltipKey() const
{
    if (tooltipKeyV.empty())
        return std::nullopt;
    return tooltipKeyV.get(0);
}

// Without a lookup the first module is null, and casting null gives null, so the answer is false.
bool MyTextInfo::isDictTooltip() const { return std::dynamic_pointer_cast<MyDictDb>(getFirstTooltipDb()) != nullptr; }
