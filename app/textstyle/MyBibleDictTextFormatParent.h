#pragma once

#include "textstyle/MyTextFormatHtmlTag.h"
#include "util/MyVector.h"
#include "util/StringBuilder.h"

#include <QString>

#include <memory>

class MyDocument;
class MySearchKey;
class MySearching;
class SimpleAttributeSet;

/// The common base of the Bible and dictionary formatters: the output target
/// (a styled document or an HTML buffer), the writer switches, the recorded
/// (text, set) pairs and the open-paragraph state.
class MyBibleDictTextFormatParent {
public:
    // ---- The output target ----
    /// The document written in document mode.
    void setMyDocument(std::shared_ptr<MyDocument> document) { myDocument = std::move(document); }
    /// bibleText and dictText pick it themselves; this is for a writer called on its own.
    void setIsDocumentOutput(bool value) { isDocumentOutput = value; }
    void setHtmlSB(std::shared_ptr<StringBuilder> buffer) { htmlSB = std::move(buffer); }
    void setHtmlTagV(std::shared_ptr<MyVector<MyTextFormatHtmlTag>> tags) { htmlTagV = std::move(tags); }
    /// The HTML written so far; "" without a buffer.
    QString getHtml() const { return htmlSB ? htmlSB->toString() : QString(QLatin1String("")); }
    /// The (text, set) pairs recorded in HTML mode; null before any were.
    const std::shared_ptr<MyVector<MyTextFormatHtmlTag>>& getHtmlTagV() const { return htmlTagV; }
    /// True after "<p>" was written through addHtml, false after "</p>".
    bool getIsParagraphOpen() const { return isParagraphOpen; }
    /// The search whose hits are marked, or none.
    const std::shared_ptr<MySearching>& getMySearching() const { return mySearching; }

    // ---- The writer switches ----
    /// Wrap each text in the tags of its set; false appends the texts bare.
    void setHtmlWithAttributes(bool value) { htmlWithAttributes = value; }
    void setHtmlWithNames(bool value) { htmlWithNames = value; }
    void setHtmlWithFontSize(bool value) { htmlWithFontSize = value; }
    void setHtmlWithColors(bool value) { htmlWithColors = value; }
    /// Record every (text, set) pair written in HTML mode into htmlTagV.
    void setRecordHtmlTags(bool value) { recordHtmlTags = value; }

    /// Appends text in the tags of set (what equals defaultSet left out) to htmlSB.
    void addHtml(const QString& text, const SimpleAttributeSet* set, const SimpleAttributeSet* defaultSet = nullptr,
                 bool escape = true);
    /// Appends text to buffer: unchanged without a set; escaped when asked; a
    /// lone tag unchanged; otherwise wrapped in the set's tags.
    static void addHtml2(StringBuilder& buffer, const QString& text, const SimpleAttributeSet* set,
                         const SimpleAttributeSet* defaultSet, bool escape, bool withNames, bool withFontSize,
                         bool withColors);
    /// The HTML of text in set, with every writer switch on and no escaping.
    static QString attributedStringToHtml(const QString& text, const SimpleAttributeSet* set);
    /// Text pieces and runs of line feeds (br tags read as line feeds); a text
    /// without line feeds is split at carriage returns instead.
    MyVector<QString> splitTextAtLineFeed(const QString& text) const;
    /// Whether the text is one tag such as "<p>" or "</p>".
    static bool isLoneTag(const QString& text);

protected:
    /// Keeps the search and its keys (none when it has none).
    void initSearchBase(std::shared_ptr<MySearching> search);
    const std::shared_ptr<MyDocument>& getMyDocument() const { return myDocument; }
    /// The keys of the search; null when it has none.
    const std::shared_ptr<MyVector<std::shared_ptr<MySearchKey>>>& getSearchWordList() const { return searchWordList; }
    bool getHtmlWithAttributes() const { return htmlWithAttributes; }
    bool getHtmlWithFontSize() const { return htmlWithFontSize; }
    bool getHtmlWithColors() const { return htmlWithColors; }

    // Each formatting call of the formatters picks its target and starts its buffers.
    /// True while the current formatting call writes into myDocument.
    bool isDocumentOutput = false;
    std::shared_ptr<StringBuilder> htmlSB;
    std::shared_ptr<MyVector<MyTextFormatHtmlTag>> htmlTagV;

private:
    std::shared_ptr<MyDocument> myDocument;
    std::shared_ptr<MySearching> mySearching;
    bool htmlWithAttributes = true;
    bool htmlWithNames = true;
    bool htmlWithFontSize = true;
    bool htmlWithColors = true;
    std::shared_ptr<MyVector<std::shared_ptr<MySearchKey>>> searchWordList;
    bool recordHtmlTags = false;
    bool isParagraphOpen = false;
};
