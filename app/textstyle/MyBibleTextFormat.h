#pragma once

#include "highlight/MyHighlightType.h"
#include "textstyle/MyBibleDictTextFormatParent.h"
#include "textstyle/MyDocument.h"
#include "textstyle/SimpleAttributeSet.h"
#include "util/MyVector.h"

#include <QIcon>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class MyBibleDb;
class MyBiblePanelUtil;
class MyHTMLParser;
class MyHtmlElement;
class MyRefDb;
class MySearchDataStore;
class MySearching;

/// Writes one verse row of a Bible module as a styled document or as HTML:
/// titles, the verse label, marking icons, the words with their Strong
/// numbers, morphology codes and footnotes, transliteration lines and cross
/// references, with the module's layout codes, the user's highlights and
/// the search hits applied.
class MyBibleTextFormat : public MyBibleDictTextFormatParent {
public:
    using HighlightList = MyVector<std::shared_ptr<MyHighlightType>>;
    /// The markings of rows first to last of a module: with categories the
    /// verse-list and commentary looks, with words the word highlights.
    using HighlightSource =
        std::function<HighlightList(MyBibleDb& bible, int firstRow, int lastRow, bool withCategories, bool withWords)>;
    /// The picture of a marking's icon name; a null icon for none.
    using IconSource = std::function<QIcon(const QString& name)>;
    /// The open cross-reference modules in the registry's order (entries may be null).
    using CrossReferenceSource = std::function<MyVector<std::shared_ptr<MyRefDb>>()>;

    /// Takes the footnote, transliteration and cross-reference switches of
    /// the panel state, which also supplies the Bible when none is given.
    MyBibleTextFormat(std::shared_ptr<const MyBiblePanelUtil> panel, int sizeOffset,
                      std::shared_ptr<MyBibleDb> bible = nullptr, std::shared_ptr<MySearching> search = nullptr);

    // ---- The switches callers set for their purpose ----
    void setDisplayVerseNumber(bool value) { displayVerseNumber = value; }
    bool isVerseNumberSuperscript() const { return verseNumberSuperscript; }
    void setVerseNumberSuperscript(bool value) { verseNumberSuperscript = value; }
    void setIncludeTranslationName(bool value) { includeTranslationName = value; }
    void setTranslationNameStart(const QString& value) { translationNameStart = value; }
    void setTranslationNameEnd(const QString& value) { translationNameEnd = value; }
    void setAbbreviateBookName(bool value) { abbreviateBookName = value; }
    void setVerseNumberIndent(bool value) { verseNumberIndent = value; }
    void setVerseNumberBeforeText(bool value) { verseNumberBeforeText = value; }
    void setVerseNumberOnOwnLine(bool value) { verseNumberOnOwnLine = value; }
    bool isOnlyShortVerseNumber() const { return onlyShortVerseNumber; }
    void setOnlyShortVerseNumber(bool value) { onlyShortVerseNumber = value; }
    void setBibleRefVerseNumber(bool value) { bibleRefVerseNumber = value; }
    const QString& getVerseNumberDelimiterBefore() const { return verseNumberDelimiterBefore; }
    void setVerseNumberDelimiterBefore(const QString& value) { verseNumberDelimiterBefore = value; }
    void setVerseNumberDelimiterAfter(const QString& value) { verseNumberDelimiterAfter = value; }
    void setDisplayVerseText(bool value) { displayVerseText = value; }
    void setVerseLineBreak(bool value) { verseLineBreak = value; }
    void setKeepLineBreaks(bool value) { keepLineBreaks = value; }
    void setDisplayBibleStrongNumbers(bool value) { displayBibleStrongNumbers = value; }
    void setDisplayUnattachedStrongNumbers(bool value) { displayUnattachedStrongNumbers = value; }
    void setDisplayBibleMorph(bool value) { displayBibleMorph = value; }
    void setDisplayFootnotes(bool value) { displayFootnotes = value; }
    void setDisplayHebrewTransliteration(bool value) { displayHebrewTransliteration = value; }
    void setDisplayGreekTransliteration(bool value) { displayGreekTransliteration = value; }
    void setDisplayGreekTransliterationWords(bool value) { displayGreekTransliterationWords = value; }
    void setDisplayBibleCrossReference(bool value) { displayBibleCrossReference = value; }
    void setDisplayBibleCrossReferenceOnlyRef(bool value) { displayBibleCrossReferenceOnlyRef = value; }
    bool isDisplayTitles() const { return displayTitles; }
    void setDisplayTitles(bool value) { displayTitles = value; }
    void setDisplayRedLetters(bool value) { displayRedLetters = value; }
    void setVerseOnNewLine(bool value) { verseOnNewLine = value; }
    bool isDisplayFormatText() const { return displayFormatText; }
    void setDisplayFormatText(bool value) { displayFormatText = value; }
    void setDisplayHighlights(bool value) { displayHighlights = value; }
    void setHighlightSource(HighlightSource value) { highlightSource = std::move(value); }
    void setBookmarkIconSource(IconSource value) { bookmarkIconSource = std::move(value); }
    void setCrossReferenceSource(CrossReferenceSource value) { crossReferenceSource = std::move(value); }

    // ---- What the styles were built for ----
    /// The module the styles were built for; null when the panel has no Bible.
    const std::shared_ptr<MyBibleDb>& getBibleDb() const { return bibleDb; }
    bool getIsHebrew() const { return isHebrew; }
    bool getIsGreek() const { return isGreek; }
    const SimpleAttributeSet& getVerseNumberAttr() const { return verseNumberAttr; }
    const SimpleAttributeSet& getTextAttr() const { return textAttr; }
    const SimpleAttributeSet& getStrongAttr() const { return strongAttr; }
    const SimpleAttributeSet& getMorphAttr() const { return morphAttr; }
    const SimpleAttributeSet& getHebrewTransliterationAttr() const { return hebrewTransliterationAttr; }
    const SimpleAttributeSet& getCrossReferenceAttr() const { return crossReferenceAttr; }
    const SimpleAttributeSet& getParagraphAttr() const { return paragraphAttr; }
    /// The text style of the module's script (Hebrew, Greek or other).
    const SimpleAttributeSet& normalStyle() const;
    /// The font tags around the current verse in HTML mode.
    const QString& getDefaultFontHtmlStart() const { return defaultFontHtmlStart; }
    const QString& getDefaultFontHtmlEnd() const { return defaultFontHtmlEnd; }
    /// Whether the last handleFormatText call wrote a line feed.
    bool isHandleFormatTextLineFeed() const { return handleFormatTextLineFeed; }

    /// Changes the search; its keys are kept only when it has any.
    void initSearch(std::shared_ptr<MySearching> search);
    /// Writes one verse row into myDocument (documentTarget) or into a fresh
    /// htmlSB. Nothing is written for row -1 or a row past the module's end.
    void bibleText(bool documentTarget, const std::shared_ptr<MyBibleDb>& bible, int row, bool selected);
    /// Closes an open HTML paragraph (HTML mode only).
    void closeParagraph();

    void initBible(const std::shared_ptr<MyBibleDb>& bible, int offset);
    /// Builds the fifteen style sets for the module (none: the panel's first
    /// selected Bible supplies the code).
    void initBibleStyleConstants(const std::shared_ptr<MyBibleDb>& bible, int offset);

    /// Acts on the layout codes of one formatting-text entry; returns the
    /// format style for the words that follow.
    std::shared_ptr<SimpleAttributeSet> handleFormatText(MyHTMLParser* parser,
                                                         std::shared_ptr<SimpleAttributeSet> formatStyle,
                                                         const QString& entry, bool lineBreak);
    /// Rewrites a stored verse tag ("<FR>", "<WH430>", ...) into its HTML form, in place.
    static void fixBibleTaggingToHTML(MyHtmlElement& element);
    SimpleAttributeSet getHTMLToAttributeSet(const MyHtmlElement& element, const SimpleAttributeSet& set) const;
    /// The format style of an open-tag stack, oldest first.
    SimpleAttributeSet getHTMLToAttributeSetFromVector(const MyVector<std::shared_ptr<MyHtmlElement>>& tags) const;
    /// Copies source into target, except a background when target has one.
    static void mergeAttr(SimpleAttributeSet& target, const SimpleAttributeSet* source);

private:
    std::shared_ptr<const MyBiblePanelUtil> myBiblePanelUtil;
    bool displayVerseNumber = true;
    bool verseNumberSuperscript = false;
    bool includeTranslationName = false;
    QString translationNameStart = QStringLiteral("(");
    QString translationNameEnd = QStringLiteral(")");
    bool abbreviateBookName = true;
    bool verseNumberIndent = true;
    bool verseNumberBeforeText = true;
    bool verseNumberOnOwnLine = false;
    bool onlyShortVerseNumber = false;
    bool bibleRefVerseNumber = false;
    QString verseNumberDelimiterBefore = QStringLiteral("");
    QString verseNumberDelimiterAfter = QStringLiteral("");
    bool displayVerseText = true;
    bool verseLineBreak = true;
    bool keepLineBreaks = true;
    std::shared_ptr<MyBibleDb> bibleDb;
    bool displayBibleStrongNumbers = false;
    bool displayUnattachedStrongNumbers = false;
    bool displayBibleMorph = false;
    bool displayFootnotes = false;
    bool displayHebrewTransliteration = false;
    bool displayGreekTransliteration = false;
    bool displayGreekTransliterationWords = false;
    bool displayBibleCrossReference = false;
    bool displayBibleCrossReferenceOnlyRef = true;
    bool displayTitles = false;
    bool displayRedLetters = true;
    bool verseOnNewLine = true;
    bool displayFormatText = false;

    SimpleAttributeSet verseNumberAttr;
    SimpleAttributeSet verseNumberSelectedAttr;
    SimpleAttributeSet textAttr;
    SimpleAttributeSet textSearchAttr;
    SimpleAttributeSet hebrewTextAttr;
    SimpleAttributeSet hebrewTextSearchAttr;
    SimpleAttributeSet greekTextAttr;
    SimpleAttributeSet greekTextSearchAttr;
    SimpleAttributeSet strongAttr;
    SimpleAttributeSet strongSearchAttr;
    SimpleAttributeSet morphAttr;
    SimpleAttributeSet hebrewTransliterationAttr;
    SimpleAttributeSet greekTransliterationAttr;
    SimpleAttributeSet crossReferenceAttr;
    SimpleAttributeSet paragraphAttr;
    bool isHebrew = false;
    bool isGreek = false;

    std::shared_ptr<HighlightList> chapterBackgroundHighlightTypeV;
    std::shared_ptr<HighlightList> chapterHighlightTypeV;
    std::shared_ptr<MyBibleDb> chapterBackgroundDb;
    int chapterBackgroundBook = -1;
    int chapterBackgroundChapter = -1;
    bool displayHighlights = true;
    QString defaultFontHtmlStart = QStringLiteral("");
    QString defaultFontHtmlEnd = QStringLiteral("");
    bool handleFormatTextLineFeed = true;
    int sizeOffset = 0;

    /// Where the markings come from; unset: the user's highlight store.
    HighlightSource highlightSource;
    /// The icons of markings; unset: the verse-list icons.
    IconSource bookmarkIconSource;
    /// The cross-reference modules; none takes the module registry's.
    CrossReferenceSource crossReferenceSource;

    enum class Form { EscapedBase, Escaped, Html };

    /// Writes text in set by the given form (document: addInsertString).
    void write(const QString& text, const SimpleAttributeSet* set, Form form);
    void lineFeedWithStyle(const SimpleAttributeSet& style);
    void shortBreak(const SimpleAttributeSet& style);
    void fullBreak(const SimpleAttributeSet& style);
    SimpleAttributeSet paragraphWith(std::initializer_list<std::pair<const char*, double>> values) const;
    void writeInlineTitle(const QString& code);
    bool writeTitles(MyBibleDb& bible, int row, int book, int chapter, int verse);
    /// A bold title style on textAttr; size 0 keeps the text size.
    SimpleAttributeSet titleStyle(double above, double below, bool centred, int size) const;
    /// Writes one title in its own paragraph; false for an empty text.
    bool writeTitle(const QString& text, const SimpleAttributeSet& style);
    static QString titleColumn(MyBibleDb& bible, int row, const QString& column);
    void loadChapterMarkings(const std::shared_ptr<MyBibleDb>& bible, int book, int chapter);
    bool isHitVerse(int book, int chapter, int verse);
    bool isHitWord(const QString& word, const QString& delims) const;
    bool isStrongHit(const QString& code) const;
    void writeCrossReferences(MyBibleDb& bible, int row, int book, int chapter, int verse);
    MyVector<std::shared_ptr<MyRefDb>> crossReferenceModules() const;

    const SimpleAttributeSet& searchStyle() const;

    // The steps of bibleText, in the order it takes them.
    struct VerseWriting;
    struct VerseWord;
    void writeVerseStart(VerseWriting& v);
    void prepareVerseLabel(VerseWriting& v);
    SimpleAttributeSet verseLabelStyle(const VerseWriting& v) const;
    SimpleAttributeSet verseLabelAttributes(const VerseWriting& v) const;
    QString verseLabelHtml(const QString& text) const;
    void writeVerseLabelBeforeText(VerseWriting& v);
    void selectVerseMarkings(VerseWriting& v);
    void writeMarkingIcons(const VerseWriting& v);
    void readWordData(VerseWriting& v);
    void writeHtmlBaseFontStart();
    void splitVersePieces(VerseWriting& v);
    void writeLeadingFootnote(const VerseWriting& v);
    void writeVerseWords(VerseWriting& v);
    void writeVerseTag(VerseWriting& v, const std::shared_ptr<MyHtmlElement>& element);
    void writeVerseWord(VerseWriting& v, VerseWord& w);
    void keepStrongNumbersOfWord(VerseWriting& v, VerseWord& w) const;
    SimpleAttributeSet wordAttributes(const VerseWriting& v, const VerseWord& w) const;
    /// The attributes of the word over another style than its own.
    SimpleAttributeSet wordAttributes(const VerseWriting& v, const VerseWord& w, const SimpleAttributeSet& style) const;
    void writeWordText(VerseWriting& v, VerseWord& w);
    void writeStrongNumbersOfWord(VerseWriting& v, const VerseWord& w);
    void writeUnattachedStrongNumbers(const VerseWriting& v);
    void writeVerseEnd(VerseWriting& v);

    // The hit verses of the current result table, built once per table. A
    // weak pointer, so that a new table at the old address is still noticed.
    std::weak_ptr<MySearchDataStore> m_hitTable;
    int m_hitTableRows = -1;
    QSet<quint64> m_hitVerses;
    /// The format style of each tag stack met in the verse texts, by the
    /// stack's tags, the red-letter switch and the warning colour.
    QHash<QString, std::shared_ptr<SimpleAttributeSet>> m_tagStyles;

    /// One string of each morphology code met, keyed by its own text.
    QHash<QStringView, QString> m_morphTexts;

    /// The texts of one Strong number, made once per prefix.
    struct StrongText {
        QString code;
        /// prefix + code, the STRONG key of a run.
        QString value;
        /// code + " ", the number shown alone after its word.
        QString shown;
    };
    static const StrongText& strongText(int number, const QString& prefix);

    /// A run style worked out from a style set, kept for the next verses and
    /// documents: verse after verse writes in the same few styles. It is
    /// found again by the set it was made from (held, so that a changed set
    /// no longer matches), how it was made from it, the format style and the
    /// document's defaults, which the look depends on.
    struct PreparedStyle {
        /// 0: the set with the format style merged in; 1 and 2: a verse
        /// label made from the set, raised or not.
        int kind = 0;
        SimpleAttributeSet source;
        std::shared_ptr<SimpleAttributeSet> format;
        int fontSize = -1;
        qint64 color = -1;
        qint64 background = -1;
        MyDocument::RunStyle style;
    };
    /// The kept style, or the one make() gives for the current document;
    /// valid until the next call.
    const MyDocument::RunStyle& preparedStyle(int kind, const SimpleAttributeSet& source,
                                              const std::shared_ptr<SimpleAttributeSet>& format,
                                              const std::function<SimpleAttributeSet()>& make);
    QList<PreparedStyle> m_preparedStyles;
};
