/*
 * Converts the TEI markup of exported dictionary entries into numbered entries with a headword and
 * structured text. Conversion takes the language letter from the module's features, then turns the
 * entries one by one and keeps those whose numbers rise. Within an entry the tokens are walked
 * once, and a few state variables decide whether text goes to the headword, to the open link or to
 * the body. Links and line breaks after a pronunciation are held until a later token settles how
 * they are written.
 */
#include "TeiStrongsConverter.h"

#include "BookNames.h"
#include "MarkupTokenizer.h"

#include "util/MyException.h"

#include <QRegularExpression>

namespace content {

namespace {

// An open element with its style and whether its text is dropped. The headword and links are
// tracked by flags instead and get no frame.
struct Frame {
    QString name;
    QString rend;
    bool skip = false;
};

// A Strong number as "H175" from a link's text ("H0175") or, failing that, its
// target ("StrongsHebrew:0175").
QString strongFromLink(const QString& text, const QString& target, ConversionReport* report)
{
    // The zeros are matched outside the groups, so "H0175" yields "H" and "175"; the last digit
    // always stays, so "H0000" yields "0".
    static const QRegularExpression code(QStringLiteral("^([HG])0*(\\d+)$"));
    QString fromTarget;
    const auto colon = target.indexOf(u':');
    if (colon > 0) {
        const QString module = target.left(colon);
        const QChar letter = module.contains(QLatin1String("Hebrew")) ? u'H'
            : module.contains(QLatin1String("Greek"))                   ? u'G'
                                                                         : QChar();
        bool ok = false;
        // toInt() drops the leading zeros, so "StrongsHebrew:0175" gives "H175", the same form as
        // a code read from the text.
        const int number = target.mid(colon + 1).toInt(&ok);
        if (!letter.isNull() && ok)
            fromTarget = letter + QString::number(number);
    }
    const auto match = code.match(text.trimmed());
    // Text that is no code leaves the target to decide. The result may be empty, which makes the
    // caller write the link as plain text.
    if (!match.hasMatch())
        return fromTarget;
    const QString fromText = match.captured(1) + match.captured(2);
    if (report && !fromTarget.isEmpty() && fromTarget != fromText)
        report->add(QStringLiteral("Strong link whose target differs from its text: the text is followed"),
                    text.trimmed() + QStringLiteral(" -> ") + target);
    return fromText;
}

} // namespace

std::optional<DictionaryEntry> TeiStrongsConverter::convertEntry(const QString& key, const QString& tei,
                                                                 QChar prefix, ConversionReport* report)
{
    bool ok = false;
    // Leading zeros vanish here: the key "00430" gives 430 and, with the prefix H, the code
    // "H430".
    const int number = key.trimmed().toInt(&ok);
    if (!ok || number < 0)
        return std::nullopt;
    DictionaryEntry entry;
    entry.number = number;
    entry.code = prefix + QString::number(number);

    QList<Frame> frames;
    bool inHeadword = false;
    bool inLink = false;
    QString linkText;
    QString linkStrong;
    QString linkPassage;

    int pronunciations = 0;
    bool afterPronunciation = false;
    // The source ends every pronunciation with a line break. Only the headline's ends a line: a
    // further form's stays in its sentence, and none starts a line with a comma (", or (active) ἔλθω").
    enum class Held { None, Inline, Headline } heldBreak = Held::None; // a break after a pronunciation
    for (const MarkupToken& token : MarkupTokenizer::tokenize(tei)) {
        // The exchange clears the flag on each token, so a break is held just when it comes
        // directly after the closing "pron".
        if (std::exchange(afterPronunciation, false) && token.isEmpty() && token.name == u"lb") {
            // The first pronunciation belongs to the headline; those after it belong to further
            // forms.
            heldBreak = pronunciations == 1 ? Held::Headline : Held::Inline;
            continue;
        }
        // The token after a held break decides its fate: a comma or semicolon swallows it,
        // anything else gets a line break or a space first. A break still held when the tokens run
        // out is never written.
        if (const Held held = std::exchange(heldBreak, Held::None); held != Held::None) {
            qsizetype start = 0;
            while (token.isText() && start < token.text.size() && token.text[start].isSpace())
                ++start;
            const bool comma =
                token.isText() && start < token.text.size() && (token.text[start] == u',' || token.text[start] == u';');
            if (comma && !inHeadword && !inLink) {
                // Starts at the comma, dropping the white space before it, so " , or" follows the
                // pronunciation as ", or".
                entry.text.addText(token.text.mid(start), false, false, false);
                continue;
            }
            if (held == Held::Headline)
                entry.text.addLineBreak();
            else
                entry.text.addText(QStringLiteral(" "), false, false, false);
        }
        bool skip = false;
        bool bold = false;
        bool italic = false;
        bool superscript = false;
        // Styles are worked out from all open frames, so an italic element inside a bold one is
        // both, and text below a skipped element is skipped too. This runs before the token opens
        // or closes anything, so a closing tag still sees its own frame.
        for (const Frame& frame : frames) {
            skip = skip || frame.skip;
            bold = bold || frame.rend == u"bold";
            italic = italic || frame.rend == u"italic";
            superscript = superscript || frame.rend == u"super";
        }
        if (token.isText()) {
            if (inHeadword)
                entry.headword += token.text;
            else if (inLink)
                linkText += token.text;
            else if (!skip)
                entry.text.addText(token.text, bold, italic, superscript);
            continue;
        }
        const QString& name = token.name;
        if (token.opens()) {
            const QString type = token.attribute(QStringLiteral("type"));
            // Requiring an empty headword sends later plain "orth" elements to the frames below,
            // and their text to the body.
            if (name == u"orth" && type.isEmpty() && entry.headword.isEmpty() && !inHeadword) {
                inHeadword = true;
                continue;
            }
            if (name == u"ref") {
                inLink = true;
                linkText.clear();
                linkPassage = BookNames::internalFromOsisRef(token.attribute(QStringLiteral("osisRef")));
                // Holds the raw target until the link closes; strongFromLink then reads the number
                // from it.
                linkStrong = token.attribute(QStringLiteral("target"));
                continue;
            }
            frames.append({name, token.attribute(QStringLiteral("rend")), name == u"orth" && type == u"writing"});
        } else if (token.closes()) {
            if (inHeadword && name == u"orth") {
                inHeadword = false;
                continue;
            }
            if (inLink && name == u"ref") {
                inLink = false;
                // A Bible passage takes precedence; the Strong target is tried when the osisRef
                // gave none.
                if (!linkPassage.isEmpty()) {
                    entry.text.addBibleRef(linkText, linkPassage);
                } else {
                    const QString strong = strongFromLink(linkText, linkStrong, report);
                    if (strong.isEmpty())
                        entry.text.addText(linkText, bold, italic, superscript);
                    else
                        entry.text.addStrongRef(linkText, strong);
                }
                continue;
            }
            if (name == u"pron") {
                ++pronunciations;
                afterPronunciation = true;
            }
            // Searches from the innermost frame and removes the nearest one of that name, even if
            // others lie above it. A closing tag without a frame changes nothing.
            for (qsizetype i = frames.size() - 1; i >= 0; --i) {
                if (frames[i].name == name) {
                    frames.removeAt(i);
                    break;
                }
            }
        } else if (name == u"lb" && !skip) {
            entry.text.addLineBreak();
        }
    }
    entry.headword = entry.headword.simplified();
    entry.text.finish();
    return entry;
}

DictionaryText TeiStrongsConverter::convert(const ModuleInfo& info, const QList<ImpEntry>& entries)
{
    DictionaryText dictionary;
    dictionary.info = info;
    // HebrewDef is tested first and wins if a conf names both features.
    if (info.hasFeature(QStringLiteral("HebrewDef")))
        dictionary.prefix = u'H';
    else if (info.hasFeature(QStringLiteral("GreekDef")))
        dictionary.prefix = u'G';
    else
        throw MyException(QStringLiteral("The module %1 is no Strong's dictionary: its conf names neither "
                                         "the feature HebrewDef nor GreekDef.")
                              .arg(info.name));
    for (const ImpEntry& imp : entries) {
        auto entry = convertEntry(imp.key, imp.text, dictionary.prefix, &dictionary.report);
        if (!entry) {
            dictionary.report.add(QStringLiteral("entry without a number left out"), imp.key);
            continue;
        }
        // Comparing with the last kept number is enough because the list always ascends: after 1,
        // 2 and 5, both a second 5 and a late 3 are left out. The entry is already converted by
        // then, so its link mismatches stay in the report.
        if (!dictionary.entries.isEmpty() && entry->number <= dictionary.entries.last().number) {
            dictionary.report.add(QStringLiteral("repeated or out-of-order entry left out"), imp.key);
            continue;
        }
        dictionary.entries.append(std::move(*entry));
    }
    return dictionary;
}

} // namespace content
