/*
 * Writes a dictionary entry, a header line followed by the description, either into a document or
 * as HTML, adding styles, verse links and search marking on the way. The constructor sets up
 * display switches, search and styles; dictText then fetches an entry, writes its header and hands
 * the text to dictTextDescription. Both set isDocumentOutput, which write and lineBreak read to
 * pick the target, so it has to be set before anything is written. The description is first cut
 * into tags, breaks and text, then written piece by piece with running line and length counts.
 * HTML collects in htmlSB.
 */
#include "textstyle/MyDictTextFormat.h"

#include "bible/VerseParam.h"
#include "db/MyDbItem.h"
#include "db/MyDictDb.h"
#include "db/MyDictDbSQL.h"
#include "dict/MyDictPanelUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyBookUtil.h"
#include "search/MySearchKey.h"
#include "search/MySearchParam.h"
#include "search/MySearching.h"
#include "textstyle/MyDocument.h"
#include "textstyle/StyleConstants.h"
#include "transliteration/MyTransliterationUtil.h"
#include "util/MyHTMLParser.h"
#include "util/MyHtmlElement.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"

MyDictTextFormat::MyDictTextFormat(const MyDictPanelUtil& panel, int offset, std::shared_ptr<MyDb> dictionary,
                                   std::shared_ptr<MySearching> search)
    : displayHebrewTransliteration(panel.isDictHebrewTransliteration),
      displayGreekTransliteration(panel.isDictGreekTransliteration), displayWordInNewLine(panel.isDictWordInNewLine)
{
    initSearchBase(std::move(search));
    initDict(std::move(dictionary), offset);
}

// The parameter is empty after the move, so the member is what the style setup receives. The
// offset is kept so that dictText can rebuild the styles at the same size when it switches to
// another module.
void MyDictTextFormat::initDict(std::shared_ptr<MyDb> dictionary, int offset)
{
    myDictDb = std::move(dictionary);
    sizeOffset = offset;
    initDictStyleConstants(myDictDb, offset);
}

// Fonts and colours are looked up by element name and module code, so the styles must be rebuilt
// whenever the dictionary changes. A null dictionary, or one that is not a MyDictDb, makes the
// cast yield null, and the lookups then run with an empty code.
void MyDictTextFormat::initDictStyleConstants(const std::shared_ptr<MyDb>& dictionary, int offset)
{
    auto* dict = dynamic_cast<MyDictDb*>(dictionary.get());
    const QString code = dict ? dict->getDictModuleCode() : QString(QLatin1String(""));
    // With a configured size of 14 and an offset of 2, s is 16 and the two transliteration styles
    // come out at 12.
    const int s = FontProperty::getFontSize() + offset;
    // A given colour replaces the foreground lookup, while std::nullopt asks for it. Only the
    // description style passes one, so its text follows the program's foreground instead of a
    // module colour.
    const auto build = [&](const char* element, std::optional<quint32> colour, int size) {
        const QString name = QString::fromLatin1(element);
        SimpleAttributeSet set;
        StyleConstants::setForeground(set, colour ? *colour : FontProperty::getForeground(name, code));
        StyleConstants::setFontFamily(set, FontProperty::getFontName(name, code));
        StyleConstants::setFontStyle(set, FontProperty::getFontStyle(name, code));
        StyleConstants::setFontSize(set, size);
        return set;
    };
    dictStrongASet = build("DICT_STRONG", std::nullopt, s);
    dictWordASet = build("DICT_WORD", std::nullopt, s);
    dictHebrewWordASet = build("DICT_HEBREW_WORD", std::nullopt, s);
    dictGreekWordASet = build("DICT_GREEK_WORD", std::nullopt, s);
    dictHebrewTransliterationASet = build("DICT_HEBREW_TRANSLITERATION", std::nullopt, s - 4);
    dictGreekTransliterationASet = build("DICT_GREEK_TRANSLITERATION", std::nullopt, s - 4);
    dictDescriptionASet = build("DICT_DESCRIPTION", FontProperty::getProgramForeground(), s);
    // Cloned from the finished description style, so a hit differs from the text around it only by
    // its background.
    dictSearchASet = dictDescriptionASet.clone();
    StyleConstants::setBackground(dictSearchASet, FontProperty::getBackground(QStringLiteral("SEARCH")));
    // References use the Bible's colour and font without a module code, so switching to another
    // dictionary does not change their look.
    dictBibleRefASet = SimpleAttributeSet();
    StyleConstants::setForeground(dictBibleRefASet, FontProperty::getForeground(QStringLiteral("BIBLE_BOOK")));
    StyleConstants::setFontFamily(dictBibleRefASet, FontProperty::getFontName(QStringLiteral("BIBLE"), QString()));
    StyleConstants::setFontStyle(dictBibleRefASet, FontProperty::getFontStyle(QStringLiteral("BIBLE"), QString()));
    StyleConstants::setFontSize(dictBibleRefASet, s);
    StyleConstants::setUnderline(dictBibleRefASet, true);
}

// defaultStyle and escape matter only for HTML output; the document receives just the text and its
// own style.
void MyDictTextFormat::write(const QString& text, const SimpleAttributeSet* set, const SimpleAttributeSet* defaultStyle,
                             bool escape)
{
    if (isDocumentOutput)
        getMyDocument()->addInsertString(text, set);
    else
        addHtml(text, set, defaultStyle, escape);
}

// Matches one token against the search keys; a single matching key is enough. Delimiter tokens are
// turned down by their first character, so callers can pass the tokens of tokenizeWithDelims
// straight in. The word is upper-cased and converted with the search's own parameters before the
// comparison. Without a word list or search parameters nothing is a hit.
bool MyDictTextFormat::isSearchHit(const QString& word, const QString& delims) const
{
    const auto& search = getMySearching();
    if (!getSearchWordList() || !search || !search->searchParam || word.isEmpty() || delims.contains(word.at(0)))
        return false;
    const QString converted = MySearchKey::getConvertedString(*search->searchParam, word.toUpper(), false, false);
    for (const auto& key : *getSearchWordList())
        if (key && key->matches(converted))
            return true;
    return false;
}

void MyDictTextFormat::lineBreak()
{
    if (isDocumentOutput)
        getMyDocument()->addLineFeed(nullptr);
    else
        addHtml(QStringLiteral("<br>"), nullptr, nullptr, false);
}

// A null module, one that is not a MyDictDb, or an entryId of -1 ends the call before the HTML
// buffer is replaced, so earlier output stays in it. An id without an item ends the call later,
// with a new, empty buffer.
void MyDictTextFormat::dictText(bool documentTarget, const std::shared_ptr<MyDb>& module, int entryId, int maxLines,
                                int maxLength, const SimpleAttributeSet* defaultStyle)
{
    isDocumentOutput = documentTarget;
    // dictTextDescription reads myDictDb, not the module argument, so the member and its styles
    // have to be switched before anything is written.
    if (module && module != myDictDb)
        initDict(module, sizeOffset);
    auto* dict = dynamic_cast<MyDictDb*>(module.get());
    if (!module || !dict || entryId == -1)
        return;
    htmlSB = std::make_shared<StringBuilder>();
    htmlTagV = std::make_shared<MyVector<MyTextFormatHtmlTag>>();

    const std::shared_ptr<MyDbItem> item = module->getDbItem(entryId);
    if (!item)
        return;
    const QString code = item->getCode();
    QString headword = item->getName();
    const QString description = displayDescription ? item->getDbItemDescription2(maxLength) : QString();
    const bool hebrewGreek = dict->isHebrewOrGreek();
    const bool hebrewEntry = hebrewGreek && dict->isHebrewNumber(entryId);
    // U+202B and U+202C open and close a right-to-left embedding, which keeps the headword's
    // direction apart from the code and transliteration beside it. Only this display copy is
    // changed; the later steps go back to the item's name.
    if (hebrewEntry || dict->isHebrew()) {
        headword.replace(QLatin1Char('\t'), QLatin1Char(' '));
        headword = QStringLiteral("\u202B") + headword + QStringLiteral("\u202C");
    }
    const bool htmlText = dict->isHtmlText();

    if (displayHeader) {
        SimpleAttributeSet wordStyle = dictWordASet.clone();
        // This member keeps its value after the call. For Hebrew or Greek the item's own code
        // gives way to the dictionary's lookup form, and with the header switched off the previous
        // value stays.
        lookupCodeStr = code;
        if (hebrewGreek) {
            wordStyle = (hebrewEntry ? dictHebrewWordASet : dictGreekWordASet).clone();
            lookupCodeStr = dict->getDictLookupCodeStr(entryId);
        }
        if (displayModuleName) {
            SimpleAttributeSet set = dictStrongASet.clone();
            write(module->getModuleShortName() + QStringLiteral(" / "), &set, defaultStyle, true);
        }
        if (dict->isDisplayCode()) {
            SimpleAttributeSet set = dictStrongASet.clone();
            write(lookupCodeStr, &set, defaultStyle, true);
            // HTML collapses a run of ordinary spaces into one, so the gap there is made of
            // non-breaking spaces.
            if (displayWordInNewLine)
                lineBreak();
            else
                write(isDocumentOutput ? QStringLiteral("   ") : QStringLiteral("\u00A0\u00A0\u00A0"), &set, defaultStyle,
                      true);
        }
        // A commentary's headword can itself be a verse reference. A book above 0 means it was
        // recognised, and the headword then becomes an underlined link; otherwise it keeps the
        // plain word style.
        if (dict->isCommentary()) {
            VerseParam verse;
            verse.setVerseParamText(item->getName());
            if (verse.book > 0) {
                wordStyle.addAttribute(QStringLiteral("BIBLEREF"), verse.getVerseParamInternalString());
                StyleConstants::setUnderline(wordStyle, true);
            }
        }
        // A search of the headwords found the entry by its headword: that is the hit to mark.
        if (const auto& search = getMySearching();
            search && search->searchParam && search->searchParam->searchWhere == QLatin1String("WHEREENTRY")) {
            const QString delims = module->getDelimsStr();
            // The raw name is split here because the direction marks in headword would cling to
            // its outer words. One hit colours the whole headword, so the loop can stop at the
            // first.
            for (const QString& word : MyUtilString::tokenizeWithDelims(item->getName(), delims + QLatin1Char(' ')))
                if (isSearchHit(word, delims + QLatin1Char(' '))) {
                    StyleConstants::setBackground(wordStyle, FontProperty::getBackground(QStringLiteral("SEARCH")));
                    break;
                }
        }
        write(headword, &wordStyle, defaultStyle, true);
        if (hebrewGreek) {
            const QString plain = item->getName();
            const QString transliteration = hebrewEntry ? MyTransliterationUtil::getHebrewTransliteration(plain)
                                                        : MyTransliterationUtil::getGreekTransliteration(plain);
            const bool on = hebrewEntry ? displayHebrewTransliteration : displayGreekTransliteration;
            if (!transliteration.isEmpty() && on) {
                SimpleAttributeSet set =
                    (hebrewEntry ? dictHebrewTransliterationASet : dictGreekTransliterationASet).clone();
                write(QStringLiteral("  (") + transliteration + QLatin1Char(')'), &set, defaultStyle, true);
            }
        }
        SimpleAttributeSet start;
        start.addAttribute(QStringLiteral("DICTSTART"), QStringLiteral("Y"));
        write(QStringLiteral(" "), &start, defaultStyle, true);
        lineBreak();
    }
    // A line length of 0 turns wrapping off, and maxLength was already applied to the request for
    // the description, so only maxLines limits the text from here on.
    dictTextDescription(documentTarget, htmlText, description, 0, maxLines, defaultStyle);
}

// The buffer is created only when missing and is not cleared, so the description follows a header
// that is already there. With displayDescription off the method returns before writing anything,
// the trailing breaks included.
void MyDictTextFormat::dictTextDescription(bool documentTarget, bool htmlText, const QString& text, int lineLength,
                                           int maxLines, const SimpleAttributeSet* defaultStyle)
{
    isDocumentOutput = documentTarget;
    if (!htmlSB)
        htmlSB = std::make_shared<StringBuilder>();
    // A book above 0 means the search text is a verse reference. References are then compared with
    // that verse, and the marking of single words is turned off.
    VerseParam searchVerse;
    if (getMySearching())
        searchVerse.setVerseParamText(getMySearching()->searchText);
    if (!displayDescription)
        return;
    auto* dict = dynamic_cast<MyDictDb*>(myDictDb.get());
    const SimpleAttributeSet referenceStyle = dictBibleRefASet.clone();
    QString separator;
    QString delims = MySearching::initSearchDelimsStr();
    if (myDictDb) {
        // Only whether the separator is empty matters below. If it is empty, references come from
        // the attributes of tags; otherwise they are found by splitting the text itself.
        separator = myDictDb->getBibleRefChapterSeparator();
        delims = myDictDb->getDelimsStr();
    }
    if (separator.isNull())
        separator = QStringLiteral("");

    // Holds either a tag in element, or text with a null element. The lineBreak flag is set for
    // text pieces only.
    struct Piece {
        std::shared_ptr<MyHtmlElement> element;
        QString text;
        bool lineBreak = false;
    };
    QList<Piece> pieces;
    const auto isBreak = [](const QString& t) {
        return t == QLatin1String("&&") || t == QLatin1String("\r\n") || t == QLatin1String("\n") ||
               t == QLatin1String("\r");
    };
    if (htmlText) {
        MyHTMLParser parser;
        MyDocument::configureParser(parser);
        parser.isConvertXMLToHtml = true;
        parser.parse(text);
        for (const auto& element : parser.elemV) {
            if (!element)
                continue;
            // A text element that is nothing but a line feed is flagged as a break, and the
            // writing loop then drops it, since in HTML the tags make the lines.
            if (element->isText)
                pieces.append({nullptr, element->textNonHtml, isBreak(element->textNonHtml)});
            else
                pieces.append({element, QString(), false});
        }
    } else {
        // "&&" separates lines in plain descriptions.
        QString plain = text;
        plain.replace(QLatin1String("&&"), QLatin1String("\n"));
        for (const QString& part : splitTextAtLineFeed(plain)) {
            // A part made up solely of line feeds gives one break piece for each, so two in a row
            // count as two lines against maxLines.
            if (!part.isEmpty() && part.count(QLatin1Char('\n')) == part.size()) {
                for (qsizetype k = 0; k < part.size(); ++k)
                    pieces.append({nullptr, QStringLiteral("\n"), true});
            } else {
                pieces.append({nullptr, part, isBreak(part)});
            }
        }
    }

    int lines = 0;
    int length = 0;
    std::shared_ptr<MyHtmlElement> previous;
    // Book and chapter must agree first. A verse of 0 on either side stands for the whole chapter
    // and matches. With a range the searched verse has to lie inside it, ends included: 17 matches
    // 16 to 18, while 19 does not. Without an end verse the two must be equal.
    const auto searchBackground = [&](const VerseParam& ref) {
        if (searchVerse.book <= 0 || searchVerse.book != ref.book || searchVerse.chapter != ref.chapter)
            return false;
        if (ref.verse == 0 || searchVerse.verse == 0)
            return true;
        if (ref.endVerse >= 1)
            return searchVerse.verse >= ref.verse && searchVerse.verse <= ref.endVerse;
        return searchVerse.verse == ref.verse;
    };
    // The shown text adds to length, but no wrap happens here; the next plain token makes the
    // check.
    const auto writeReference = [&](const VerseParam& ref, const QString& shown) {
        SimpleAttributeSet set = referenceStyle.clone();
        set.addAttribute(QStringLiteral("BIBLEREF"), ref.getVerseParamInternalString());
        if (searchBackground(ref))
            StyleConstants::setBackground(set, FontProperty::getBackground(QStringLiteral("SEARCH")));
        write(shown, &set, defaultStyle, true);
        length += static_cast<int>(shown.size());
    };
    const auto writePlain = [&](const QString& part) {
        // Module text: escaped unless it is HTML already.
        const bool escape = !htmlText;
        // With no words to mark and no wrapping, the text can go out in one call instead of token
        // by token.
        if ((!getSearchWordList() || searchVerse.book > 0) && lineLength <= 0) {
            write(part, &dictDescriptionASet, defaultStyle, escape);
            length += static_cast<int>(part.size());
            return;
        }
        const auto isHit = [&](const QString& word) { return isSearchHit(word, delims); };
        for (const QString& token : MyUtilString::tokenizeWithDelims(part, QStringLiteral(" "))) {
            if (getSearchWordList() && searchVerse.book <= 0 && getMySearching()->searchParam) {
                // Only the words that match are marked, not the punctuation
                // that joins them in a chunk ("sense):--(be-)love(-ed).").
                for (const QString& piece : MyUtilString::tokenizeWithDelims(token, delims))
                    write(piece, isHit(piece) ? &dictSearchASet : &dictDescriptionASet, defaultStyle, escape);
            } else {
                write(token, &dictDescriptionASet, defaultStyle, escape);
            }
            length += static_cast<int>(token.size());
            // The check comes after the token is written, so words are not cut and a line may run
            // over the limit. With a lineLength of 20 and tokens of 8, 7 and 6 characters, length
            // goes 8, 15, 21 and the break follows the third.
            if (lineLength > 0 && length >= lineLength) {
                if (isDocumentOutput)
                    getMyDocument()->addLineFeed(nullptr);
                else
                    addHtml(QStringLiteral("<br>"), nullptr, nullptr, false);
                ++lines;
                length = 0;
            }
        }
    };

    for (const Piece& piece : pieces) {
        if (piece.element) {
            auto element = piece.element;
            // Among tags, only an opening br counts as a line; paragraphs and headings leave the
            // count alone.
            if (element->tagName == QLatin1String("br") && element->isStartTag) {
                ++lines;
                length = 0;
            }
            // Name and text are changed together because the document is given the element while
            // the HTML output uses tagText.
            if (element->tagName == QLatin1String("title")) {
                element->tagName = QStringLiteral("h2");
                element->tagText = element->isStartTag ? QStringLiteral("<h2>") : QStringLiteral("</h2>");
            }
            if (isDocumentOutput) {
                getMyDocument()->addHtml(*element);
            } else {
                // The opening link tag is left out because the text after it is written as a
                // reference with a style of its own. The tag is still remembered in previous,
                // which is where that text finds its href.
                const bool skip = element->tagName == QLatin1String("a") && element->isStartTag &&
                                  element->getAttributeValue(QStringLiteral("href")).startsWith(QLatin1String("#b")) &&
                                  separator.isEmpty();
                if (!skip)
                    addHtml(element->tagText, &dictDescriptionASet, nullptr, false);
            }
            previous = element;
        } else if (piece.lineBreak) {
            if (!htmlText) {
                lineBreak();
                ++lines;
                length = 0;
            }
        } else if (!piece.text.isEmpty()) {
            if (separator.isEmpty()) {
                VerseParam ref;
                // Only the nearest preceding tag counts, and only if it opens: text after a
                // closing tag, or inside a further tag nested in the link, is written as plain
                // text. Links starting with #d or #s are not read as verses.
                if (previous && previous->isStartTag) {
                    QString value;
                    const QString name = previous->tagName;
                    if (name == QLatin1String("a")) {
                        const QString href = previous->getAttributeValue(QStringLiteral("href"));
                        if (!href.startsWith(QLatin1String("#d")) && !href.startsWith(QLatin1String("#s")))
                            value = href;
                    } else if (name == QLatin1String("reference")) {
                        value = previous->getAttributeValue(QStringLiteral("osisRef"));
                    } else if (name == QLatin1String("scripref")) {
                        value = previous->getAttributeValue(QStringLiteral("passage"));
                    }
                    if (!value.isEmpty())
                        ref.setVerseParamInternalString(value);
                }
                if (ref.book > 0)
                    writeReference(ref, piece.text);
                else
                    writePlain(piece.text);
            } else {
                for (const QVariant& part : MyBookUtil::splitToVerseRef(piece.text)) {
                    // The list mixes strings and references. The exact type check is needed as
                    // well, because canConvert also accepts types that are merely convertible.
                    if (part.canConvert<VerseParam>() && part.metaType() == QMetaType::fromType<VerseParam>()) {
                        const VerseParam ref = part.value<VerseParam>();
                        writeReference(ref, ref.text);
                    } else {
                        writePlain(part.toString());
                    }
                }
            }
        }
        // Tested once per piece, so a long wrapped text can pass maxLines before it is noticed; 0
        // or less means no limit. The return also skips the closing break and the extra line
        // feeds.
        if (maxLines > 0 && lines >= maxLines) {
            write(QStringLiteral("..."), &dictDescriptionASet, defaultStyle, true);
            return;
        }
    }
    // A MyDictDbSQL dictionary gets no closing break here. For others the document always receives
    // one, while HTML gets it only if the buffer does not already end in a br.
    if (!dynamic_cast<MyDictDbSQL*>(myDictDb.get()) || !dict) {
        if (isDocumentOutput) {
            getMyDocument()->addLineFeed(nullptr);
        } else {
            const QString written = htmlSB->toString();
            if (!(written.size() > 2 && MyUtil::endsWithBr(written)))
                addHtml(QStringLiteral("<br>"), nullptr, nullptr, false);
        }
    }
    if (extraLineFeeds) {
        lineBreak();
        lineBreak();
    }
}
