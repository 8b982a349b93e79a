#pragma once

#include "textstyle/MyDocumentImageGetter.h"
#include "textstyle/MyDocumentSpan.h"
#include "textstyle/MySpanDocument.h"
#include "textstyle/MySpanMark.h"
#include "textstyle/Typeface.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Button;
class MyDb;
class MyHTMLParser;
class MyHtmlElement;
class MyTextSpan;
class SimpleAttributeSet;
class StyledSpan;
class TextView;

/// The program's styled text: inline spans for the views plus the semantic
/// ranges that say what each stretch means. Filled run by run from
/// attribute sets (addInsertString, addLineFeed) or read from the program's
/// HTML dialect (fromHtml and addHtml), or both: the two roads share one
/// position counter, so ranges from either road are offsets into the one
/// displayed text. An embedded span counts as one position. Make documents
/// with std::make_shared: their styled text keeps them alive.
class MyDocument : public std::enable_shared_from_this<MyDocument> {
public:
    /// (span, position, pointer position) when the pointer enters or leaves a span.
    using HoverCallback = std::function<void(const MyDocumentSpan& span, int position, QPointF pointer)>;

    QList<std::shared_ptr<const MyDocumentSpan>> textSpanList;
    HoverCallback onSpanEnter;
    HoverCallback onSpanExit;
    /// Link runs of the reader open their address when tapped.
    bool detectLinks = false;
    /// Default text colour, ARGB; -1 unset.
    qint64 color = -1;
    /// Default background colour, ARGB; -1 unset.
    qint64 backgroundColor = -1;
    /// Default font size; -1 unset.
    int fontSize = -1;
    /// Null when unset; the text view chooses its typeface by it.
    QString defaultFontFamily;
    /// The semantic ranges in the order they were added.
    QList<MySpanDocument> mySpanV;
    /// The position of the next run, from either road.
    int textLen = 0;

    // The reader's state.
    QString lastText;
    QString curText;
    std::shared_ptr<MyDocumentImageGetter> imageGetter;
    QList<MySpanMark> spanMarkV;
    /// Shown instead of the spans after setSpannableText.
    std::shared_ptr<const StyledSpan> replacementSpan;

    /// The reader's position of its next run: the shared counter.
    int curPos() const { return textLen; }

    /// Takes colour, background, size and family defaults from a set.
    void initDefaults(const SimpleAttributeSet& set);
    /// Appends one run; a raised or lowered run takes one position.
    void addInsertString(const QString& text, const SimpleAttributeSet* set);
    /// Appends a line feed run of one position.
    void addLineFeed(const SimpleAttributeSet* set);

    /// The look of an attribute set worked out once for the many runs a
    /// formatter writes in it (the words of a verse): what addInsertString
    /// would make of the set, without going through its names at every run.
    /// Valid for this document only.
    struct RunStyle {
        /// The span every run copies (its text left empty).
        std::shared_ptr<const MyDocumentSpan> look;
        /// The set's semantic entries, in its order.
        QList<std::pair<QString, QVariant>> keys;
        bool onePosition = false;
        bool hovers = true;
    };
    /// A semantic entry added to one run only.
    struct RunKey {
        const QString* key;
        QVariant value;
    };
    RunStyle prepareRunStyle(const SimpleAttributeSet& set);
    /// Makes room for that many more runs and semantic ranges, keeping the
    /// lists' growth geometric when a document is filled verse by verse.
    void reserveRuns(qsizetype runs, qsizetype ranges);
    /// addInsertString(text, set + extra) for the set the style was prepared
    /// from, when no extra key is one of its own: the style's ranges first,
    /// then the extra ones in their order.
    void addRun(const QString& text, const RunStyle& style, const RunKey* extra = nullptr, int extraCount = 0);
    /// addRun that moves the extra values into the ranges (they are left empty).
    void addRunTakingKeys(const QString& text, const RunStyle& style, RunKey* extra, int extraCount);
    /// The span of one run; records the semantic keys of the set over [start, end).
    std::shared_ptr<MyDocumentSpan> createSpan(const QString& text, const SimpleAttributeSet* set, int start, int end);
    /// Emits the reader's pending text.
    void flushLastText();
    /// The styled text to show (pending text flushed first).
    std::shared_ptr<MyTextSpan> getSpannableText();
    /// Shows another rendering of the same text; the ranges and counters stay.
    void setSpannableText(std::shared_ptr<const StyledSpan> span);
    /// fontSize, or 20 when it is unset.
    int getRealDefaultFONTSIZE() const { return fontSize == -1 ? 20 : fontSize; }
    /// The semantic ranges that cover a position, in the order they were added.
    QList<MySpanDocument> getSpansAt(int position) const;

    /// The typeface of a font name, styled by the number (1 bold, 2 italic, 3
    /// both; 0 gives the shared typeface itself); none for a null name and,
    /// before the program's font list is built, for a name outside the table.
    static std::shared_ptr<const Typeface> getFont(const QString& name, int style = 0);
    /// A tap handler that opens the address in the external browser; nothing for "".
    static std::function<void()> getOnTextTapWeblink(const QString& address);

    // ---- The HTML reader ----

    static std::shared_ptr<MyTextSpan> fromHtml(const QString& html, std::optional<int> fontSize = std::nullopt,
                                                std::optional<quint32> color = std::nullopt,
                                                std::optional<quint32> backgroundColor = std::nullopt,
                                                bool detectLinks = false);
    /// Reads html into this document (pictures from source) and returns what to show.
    std::shared_ptr<MyTextSpan> fromHtmlFull(std::shared_ptr<MyDb> source, const QString& html,
                                             std::optional<int> fontSize = std::nullopt,
                                             std::optional<quint32> color = std::nullopt,
                                             std::optional<quint32> backgroundColor = std::nullopt);
    static std::shared_ptr<MyTextSpan> fromHtmlWithTextView(const QString& html, const TextView& view);
    static std::shared_ptr<MyTextSpan> fromHtmlWithButton(const QString& html, const Button& button);
    /// Handles one parsed element (the dictionary formatter feeds its tags here).
    void addHtml(const MyHtmlElement& element);
    /// A parser set up as the reader reads: element fixing on, entities of
    /// texts and attribute values decoded.
    static void configureParser(MyHTMLParser& parser);

    /// Makes the HTML reader the one the common controls show HTML with.
    static void installAsHtmlSpanSource();

private:
    template <typename Key> void addRunWith(const QString& text, const RunStyle& style, Key* extra, int extraCount);
    void startHtmlTag(std::shared_ptr<MyDocumentMarkBase> mark);
    void endHtmlTag(MyDocumentMarkBase::Kind kind);
    void startA(const MyHtmlElement& element);
    void endA();
    void startNameA(const MyHtmlElement& element);
    void endNameA();
    void startFont(const MyHtmlElement& element);
    void endFont();
    void startImg(const MyHtmlElement& element);
    void handleP();
    void handleBr();
    void addSpanMark(std::shared_ptr<MyDocumentMarkBase> mark, int position);
    /// The last open mark of that kind, or null.
    MySpanMark* getLastSpanMark(MyDocumentMarkBase::Kind kind);
    /// Removes the last open mark of that kind; false when none is open.
    bool getAndRemoveLastSpanMark(MyDocumentMarkBase::Kind kind);
    /// Emits the pending text as one run in the style of the open marks.
    void addCurTextWithTextStyle();
    /// The size the marks before the given one give their text, or none when they give none.
    std::optional<double> enclosingSize(qsizetype end) const;
    void appendSpan(std::shared_ptr<MyDocumentSpan> span);
};
