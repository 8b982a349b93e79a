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
    /// The document written in document mode (set by the caller).
    std::shared_ptr<MyDocument> myDocument;
    /// True while the current formatting call writes into myDocument.
    bool isDocumentOutput = false;
    /// The search whose hits are marked, or none.
    std::shared_ptr<MySearching> mySearching;
    /// Wrap each text in the tags of its set; false appends the texts bare.
    bool htmlWithAttributes = true;
    bool htmlWithNames = true;
    bool htmlWithFontSize = true;
    bool htmlWithColors = true;
    /// The keys of mySearching, kept only when there are any.
    std::shared_ptr<MyVector<std::shared_ptr<MySearchKey>>> searchWordList;
    /// Record every (text, set) pair written in HTML mode into htmlTagV.
    bool recordHtmlTags = false;
    std::shared_ptr<StringBuilder> htmlSB;
    std::shared_ptr<MyVector<MyTextFormatHtmlTag>> htmlTagV;
    /// True after "<p>" was written through addHtml, false after "</p>".
    bool isParagraphOpen = false;

    void setHtmlSB(std::shared_ptr<StringBuilder> buffer) { htmlSB = std::move(buffer); }
    void setHtmlTagV(std::shared_ptr<MyVector<MyTextFormatHtmlTag>> tags) { htmlTagV = std::move(tags); }
    /// The HTML written so far; "" without a buffer.
    QString getHtml() const { return htmlSB ? htmlSB->toString() : QString(QLatin1String("")); }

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
};
