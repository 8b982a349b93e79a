#pragma once

#include "textstyle/MyBibleDictTextFormatParent.h"
#include "textstyle/SimpleAttributeSet.h"

#include <QString>

#include <memory>

class MyDb;
class MyDictPanelUtil;
class MySearching;

/// Writes one dictionary, commentary, e-book or user-database entry as a
/// styled document or as HTML: a header line (code, headword, Hebrew or
/// Greek transliteration, start mark) and the description, in which Bible
/// references become links and the hits of a search are marked.
class MyDictTextFormat : public MyBibleDictTextFormatParent {
public:
    /// Takes the transliteration and new-line switches of the panel state.
    MyDictTextFormat(const MyDictPanelUtil& panel, int sizeOffset, std::shared_ptr<MyDb> dictionary = nullptr,
                     std::shared_ptr<MySearching> search = nullptr);

    // ---- The switches callers set before dictText ----
    void setDisplayDescription(bool value) { displayDescription = value; }
    void setDisplayHeader(bool value) { displayHeader = value; }
    void setDisplayModuleName(bool value) { displayModuleName = value; }
    void setExtraLineFeeds(bool value) { extraLineFeeds = value; }
    void setDisplayWordInNewLine(bool value) { displayWordInNewLine = value; }

    // ---- What callers read back ----
    /// The code of the last entry written with its header; "" before any was.
    const QString& getLookupCodeStr() const { return lookupCodeStr; }
    const SimpleAttributeSet& getDictWordASet() const { return dictWordASet; }
    const SimpleAttributeSet& getDictHebrewTransliterationASet() const { return dictHebrewTransliterationASet; }
    const SimpleAttributeSet& getDictDescriptionASet() const { return dictDescriptionASet; }
    const SimpleAttributeSet& getDictBibleRefASet() const { return dictBibleRefASet; }

    /// Changes the search whose hits are marked; its keys are kept only when it has any.
    void initSearch(std::shared_ptr<MySearching> search) { initSearchBase(std::move(search)); }
    void initDict(std::shared_ptr<MyDb> dictionary, int offset);
    void initDictStyleConstants(const std::shared_ptr<MyDb>& dictionary, int offset);
    /// Writes one entry; nothing without a module or for entry -1.
    void dictText(bool documentTarget, const std::shared_ptr<MyDb>& module, int entryId, int maxLines = -1,
                  int maxLength = -1, const SimpleAttributeSet* defaultStyle = nullptr);
    /// Writes a description (HTML or plain text).
    void dictTextDescription(bool documentTarget, bool htmlText, const QString& text, int lineLength, int maxLines,
                             const SimpleAttributeSet* defaultStyle);

private:
    bool displayDescription = true;
    bool displayHeader = true;
    bool displayModuleName = false;
    bool extraLineFeeds = false;
    bool displayHebrewTransliteration = true;
    bool displayGreekTransliteration = true;
    bool displayWordInNewLine = false;
    std::shared_ptr<MyDb> myDictDb;
    int sizeOffset = 0;
    QString lookupCodeStr;

    SimpleAttributeSet dictStrongASet;
    SimpleAttributeSet dictWordASet;
    SimpleAttributeSet dictHebrewWordASet;
    SimpleAttributeSet dictGreekWordASet;
    SimpleAttributeSet dictHebrewTransliterationASet;
    SimpleAttributeSet dictGreekTransliterationASet;
    SimpleAttributeSet dictDescriptionASet;
    SimpleAttributeSet dictSearchASet;
    SimpleAttributeSet dictBibleRefASet;

    void write(const QString& text, const SimpleAttributeSet* set, const SimpleAttributeSet* defaultStyle,
               bool escape);
    /// Whether a word (no delimiter first) matches a key of the active search.
    bool isSearchHit(const QString& word, const QString& delims) const;
    void lineBreak();
};
