#pragma once

#include "bible/VerseParam.h"
#include "textstyle/SimpleAttributeSet.h"
#include "util/MyCodeString.h"
#include "util/MyVector.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>

class MyBibleDb;
class MyBibleDictText;
class MyDb;
class MyDocument;
class MySearching;
class TextView;

/// What lies under a tap, a hover, a selection or a request to show a verse,
/// an entry or a comparison in the bubble: the (snapped) range, the word, the
/// attributes and the values of every semantic key there, the Bible module
/// and verse it refers to, and later the bubble text with its lookups.
class MyTextInfo {
public:
    /// For a text view of verses or entries, or none (a record that only carries a bubble text).
    explicit MyTextInfo(std::shared_ptr<MyBibleDictText> view = nullptr);
    /// For any text view with a given document.
    static std::shared_ptr<MyTextInfo> fromTextView(std::shared_ptr<TextView> view, std::shared_ptr<MyDocument> document);

    // ---- The state ----
    int getStartPos() const { return startPos; }
    int getEndPos() const { return endPos; }
    bool isFromHover() const { return fromHover; }
    void setFromHover(bool value) { fromHover = value; }
    const QString& getCaretStr() const { return caretStr; }
    void setCaretStr(QString value) { caretStr = std::move(value); }
    const std::shared_ptr<MyBibleDb>& getBible() const { return bible; }
    const MyVector<QString>& getStrongV() const { return strongV; }
    void setStrongV(MyVector<QString> value) { strongV = std::move(value); }
    const MyVector<QString>& getMorphV() const { return morphV; }
    void setMorphV(MyVector<QString> value) { morphV = std::move(value); }
    const MyVector<QString>& getDictRefV() const { return dictRefV; }
    void setDictRefV(MyVector<QString> value) { dictRefV = std::move(value); }
    const MyVector<QString>& getFootnoteV() const { return footnoteV; }
    void setFootnoteV(MyVector<QString> value) { footnoteV = std::move(value); }
    const MyVector<QString>& getBibleRefV() const { return bibleRefV; }
    void setBibleRefV(MyVector<QString> value) { bibleRefV = std::move(value); }
    const MyVector<QString>& getBibleRefExtendedV() const { return bibleRefExtendedV; }
    void setBibleRefExtendedV(MyVector<QString> value) { bibleRefExtendedV = std::move(value); }
    const MyVector<QString>& getInternetV() const { return internetV; }
    void setInternetV(MyVector<QString> value) { internetV = std::move(value); }
    const MyVector<QString>& getSourceObjV() const { return sourceObjV; }
    void setSourceObjV(MyVector<QString> value) { sourceObjV = std::move(value); }
    const MyVector<QString>& getPreviousChapterV() const { return previousChapterV; }
    const MyVector<QString>& getNextChapterV() const { return nextChapterV; }
    const MyVector<QString>& getVerseNameV() const { return verseNameV; }
    void setVerseNameV(MyVector<QString> value) { verseNameV = std::move(value); }
    const MyVector<QString>& getCmtRefV() const { return cmtRefV; }
    const MyVector<QString>& getCrossRefOpenV() const { return crossRefOpenV; }
    void setCrossRefOpenV(MyVector<QString> value) { crossRefOpenV = std::move(value); }
    const MyVector<QString>& getOperationV() const { return operationV; }
    void setOperationV(MyVector<QString> value) { operationV = std::move(value); }
    const std::optional<VerseParam>& getVerseParam() const { return verseParam; }
    void setVerseParam(std::optional<VerseParam> value) { verseParam = std::move(value); }
    const std::shared_ptr<MySearching>& getMySearching() const { return mySearching; }
    const std::optional<QString>& getTooltipStr() const { return tooltipStr; }
    const MyVector<std::shared_ptr<MyDb>>& getTooltipDbV() const { return tooltipDbV; }
    void setTooltipDbV(MyVector<std::shared_ptr<MyDb>> value) { tooltipDbV = std::move(value); }
    const MyVector<QString>& getTooltipKeyV() const { return tooltipKeyV; }
    const MyVector<int>& getTooltipIdV() const { return tooltipIdV; }
    void setTooltipIdV(MyVector<int> value) { tooltipIdV = std::move(value); }
    const std::shared_ptr<TextView>& getTextView() const { return textView; }

    // ---- Initialisation (one of) ----
    /// The view's current selection as the range.
    void myInit();
    void myInit2(int start, int end);
    void myInitWithVerse(const VerseParam& verse, std::shared_ptr<MySearching> search);
    void myInitWithDict(const std::shared_ptr<MyDb>& dictionary, int entryId, std::shared_ptr<MySearching> search);
    void myInitWithCompareBibles(const VerseParam& verse, std::shared_ptr<MySearching> search);

    // ---- Tests ----
    bool isFromStrong() const;
    bool isFromMorph() const { return !morphV.empty(); }
    bool isFromMorphIfNotStrong() const { return isFromMorph() && !isFromStrong(); }
    bool isFromDictRef() const { return !dictRefV.empty(); }
    bool isFromFootnote() const { return !footnoteV.empty(); }
    bool isFromBibleRef() const { return !bibleRefV.empty(); }
    bool isFromBibleRefExtended() const { return !bibleRefExtendedV.empty(); }
    bool isFromSourceobj() const { return !sourceObjV.empty(); }
    bool isFromVerseName() const { return !verseNameV.empty(); }
    bool isFromCrossRefOpen() const { return !crossRefOpenV.empty(); }
    bool isFromOperation() const { return !operationV.empty(); }
    /// Any value list except the word ids has a value.
    bool isAttr() const;
    bool isBible() const;
    bool isMyBibleDictText() const;
    bool isPicture() const { return caretStr == QString(QChar(0xFFFC)); }
    bool isLastCharacter() const;

    std::optional<QString> getOperationType() const;
    int getWordId() const;
    QString getCaretStringForMenu() const;
    QString getAttrText() const;
    MyVector<std::shared_ptr<MyCodeString>> getSearchCodeStringV() const;
    /// A Strong number's headword with script and transliteration; other texts unchanged.
    static QString getStrongNumberText(const QString& text);

    // ---- Tooltip lookups ----
    void addTooltipDb(const std::shared_ptr<MyDb>& module, const QString& key, int entryId);
    std::shared_ptr<MyDb> getFirstTooltipDb() const;
    std::optional<QString> getFirstTooltipKey() const;
    bool isDictTooltip() const;
    void setBible(std::shared_ptr<MyBibleDb> value) { bible = std::move(value); }
    void setTooltipStr(std::optional<QString> value) { tooltipStr = std::move(value); }

    /// The view as a text view of verses or entries, or none.
    std::shared_ptr<MyBibleDictText> getMyBibleDictText() const;
    /// The delimiters of the word under a tap: the search delimiters and U+FFFC.
    static QString tapDelimiters();

private:
    int startPos = 0;
    int endPos = 0;
    bool fromHover = false;
    SimpleAttributeSet attributeSet;
    QString caretStr;
    std::shared_ptr<MyBibleDb> bible;
    MyVector<QString> strongV;
    MyVector<QString> morphV;
    MyVector<QString> dictRefV;
    MyVector<QString> footnoteV;
    MyVector<QString> bibleRefV;
    MyVector<QString> bibleRefExtendedV;
    MyVector<QString> internetV;
    MyVector<QString> sourceObjV;
    /// Numbers or texts.
    MyVector<QVariant> wordIdV;
    MyVector<QString> previousV;
    MyVector<QString> nextV;
    MyVector<QString> previousChapterV;
    MyVector<QString> nextChapterV;
    MyVector<QString> verseNameV;
    MyVector<QString> cmtRefV;
    MyVector<QString> crossRefOpenV;
    MyVector<QString> operationV;
    std::optional<VerseParam> verseParam;
    std::optional<VerseParam> textVerseParam;
    std::shared_ptr<MySearching> mySearching;
    std::optional<QString> tooltipStr;
    MyVector<std::shared_ptr<MyDb>> tooltipDbV;
    MyVector<QString> tooltipKeyV;
    MyVector<int> tooltipIdV;
    std::shared_ptr<TextView> textView;
    std::shared_ptr<MyDocument> myDocument;

    void readValueLists();
    /// With the Strong numbers shown they are runs of their own after the word: the tapped word's.
    MyVector<QString> shownStrongNumbersOfWord() const;
    void resolveCrossRefOperation();
    void resolveVerse();
    /// The attribute set over [start, end] of the document.
    SimpleAttributeSet attributesAt(int start, int end) const;
    QString wordAt(int position) const;
    int textLength() const;
};
