/*
 * Builds a styled text as a flat list of runs, textSpanList, beside a list of keyed ranges,
 * mySpanV, both placed by the running position textLen. Text enters by two roads: addInsertString
 * and addLineFeed interpret an attribute set on every call, while prepareRunStyle interprets it
 * once and addRun stamps out copies. Both roads flush the pending curText first, so that runs stay
 * in writing order, and move textLen on only after the run is built. getSpannableText hands the
 * runs out, and getSpansAt finds the ranges that cover a position.
 */
#include "textstyle/MyDocument.h"

#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "textstyle/MyTextSpan.h"
#include "textstyle/SimpleAttributeSet.h"
#include "textstyle/StyleConstants.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QHash>

#include <algorithm>
#include <type_traits>

namespace {

// Never returns, so the conversion that follows a failed kind check in the callers is not reached.
[[noreturn]] void wrongKind(const QString& name)
{
    throw MyException(QStringLiteral("The attribute \"%1\" has a value of the wrong kind").arg(name));
}

// A variant that holds a plain bool is read in place; another type has to pass the slower kind
// check before it is converted.
bool boolOf(const QString& name, const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return *static_cast<const bool*>(value.constData());
    if (myKind(value) != MyValueKind::Bool)
        wrongKind(name);
    return value.toBool();
}

// Treats a zero alpha byte as "no alpha given": 0x00112233 becomes 0xFF112233, while 0x80112233
// stays as it is. A fully transparent colour therefore can't be expressed; 0 turns into opaque
// black.
quint32 opaque(quint32 color) { return (color & 0xFF000000u) == 0 ? (color | 0xFF000000u) : color; }

/// One shared typeface per family of the six program fonts.
std::shared_ptr<const Typeface> sharedTypeface(const QString& key, const std::optional<QFont>& font)
{
    // Lives until the program ends and has no lock, so calls must not overlap between threads. The
    // key alone decides a hit: the face built on the first call is kept, whatever font later calls
    // pass.
    static QHash<QString, std::shared_ptr<const Typeface>> cache;
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    auto typeface = font ? Typeface::fromFont(*font) : Typeface::create(key);
    cache.insert(key, typeface);
    return typeface;
}

// Looks the name up in the font codes and uses its index in the parallel list of fonts. A code
// without a font at that index is created by name instead.
std::shared_ptr<const Typeface> assetTypeface(const QString& name)
{
    static QHash<QString, std::shared_ptr<const Typeface>> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return *it;
    const MyVector<QString> codes = AppUtil::getFontCodeV();
    const int index = codes.indexOf(name);
    // The fallback is not cached, so a name that joins the codes later is found by the next call.
    if (index < 0)
        return Typeface::DEFAULT();
    const MyVector<QFont> typefaces = AppUtil::getFontTypefaceV();
    auto typeface = index < typefaces.size() ? Typeface::fromFont(typefaces.elementAt(index)) : Typeface::create(name);
    cache.insert(name, typeface);
    return typeface;
}

} // namespace

// Sets the defaults that createSpan compares against when it leaves a run's size or colour unset.
// Call it before adding runs, since finished runs are not compared again. Size and family keep
// their earlier values when the set lacks them.
void MyDocument::initDefaults(const SimpleAttributeSet& set)
{
    color = StyleConstants::getForeground(set);
    backgroundColor = set.isDefined(StyleConstants::Background)
                          ? StyleConstants::toColor(set.getAttribute(StyleConstants::Background), "background")
                          : FontProperty::getProgramBackground();
    if (set.isDefined(StyleConstants::Size))
        fontSize = StyleConstants::getFontSize(set);
    if (set.isDefined(StyleConstants::Family))
        defaultFontFamily = StyleConstants::getFontFamily(set);
}

void MyDocument::addInsertString(const QString& text, const SimpleAttributeSet* set)
{
    flushLastText();
    // A raised or lowered run takes one position however long its text is: "12" as superscript at
    // position 10 covers 10 to 11, and the next run starts at 11.
    const int length = set && (set->isDefined(StyleConstants::Superscript) || set->isDefined(StyleConstants::Subscript))
                           ? 1
                           : static_cast<int>(text.size());
    appendSpan(createSpan(text, set, textLen, textLen + length));
    textLen += length;
    // The reader's paragraph rule looks at what was written last, by either road.
    lastText = text;
}

void MyDocument::addLineFeed(const SimpleAttributeSet* set)
{
    flushLastText();
    appendSpan(createSpan(QStringLiteral("\n"), set, textLen, textLen + 1));
    textLen += 1;
    lastText = QStringLiteral("\n");
}

// Runs createSpan once with empty text and a dummy range 0 to 0, keeping the look and the semantic
// keys; addRunWith supplies the real text and positions. The defaults in force now are baked into
// the look.
MyDocument::RunStyle MyDocument::prepareRunStyle(const SimpleAttributeSet& set)
{
    // createSpan records the ranges into mySpanV: let it write into a list of its own.
    struct Swap {
        QList<MySpanDocument>& ranges;
        QList<MySpanDocument> saved;
        explicit Swap(QList<MySpanDocument>& r) : ranges(r) { saved.swap(ranges); }
        // Restores the document's own ranges on every way out, also when createSpan throws on a
        // bad value.
        ~Swap() { saved.swap(ranges); }
    } swap(mySpanV);
    RunStyle style;
    auto look = createSpan(QString(), &set, 0, 0);
    // Hover depends on the position and on the handlers present when a run is added, so it is
    // worked out there.
    look->hasHover = false;
    look->hoverPosition = -1;
    style.onePosition = set.isDefined(StyleConstants::Superscript) || set.isDefined(StyleConstants::Subscript);
    // Pictures get no hover, matching the early return in createSpan.
    style.hovers = look->kind != MyDocumentSpan::Kind::Picture;
    style.keys.reserve(mySpanV.size());
    for (MySpanDocument& range : mySpanV)
        style.keys.append({std::move(range.key), std::move(range.value)});
    style.look = std::move(look);
    return style;
}

namespace {

// Reserving the exact need would reallocate on every small request. With 100 elements in a full
// list, asking for 10 more reserves 200, not 110.
template <typename List> void makeRoom(List& list, qsizetype more)
{
    const qsizetype needed = list.size() + more;
    if (needed > list.capacity())
        list.reserve(std::max(needed, list.capacity() * 2));
}

} // namespace

void MyDocument::reserveRuns(qsizetype runs, qsizetype ranges)
{
    makeRoom(textSpanList, runs);
    makeRoom(mySpanV, ranges);
}

void MyDocument::addRun(const QString& text, const RunStyle& style, const RunKey* extra, int extraCount)
{
    addRunWith(text, style, extra, extraCount);
}

// Moves the values out of extra, so the caller must not rely on them afterwards; addRun copies
// them instead.
void MyDocument::addRunTakingKeys(const QString& text, const RunStyle& style, RunKey* extra, int extraCount)
{
    addRunWith(text, style, extra, extraCount);
}

// The constness of Key picks copying or moving at compile time. The keys of the style are recorded
// before the extra ones, all over the same range.
template <typename Key>
void MyDocument::addRunWith(const QString& text, const RunStyle& style, Key* extra, int extraCount)
{
    flushLastText();
    const int length = style.onePosition ? 1 : static_cast<int>(text.size());
    const int start = textLen;
    const int end = textLen + length;
    // Copies the prepared look, so that text and hover set here don't leak into later runs of the
    // same style.
    auto span = std::make_shared<MyDocumentSpan>(*style.look);
    span->text = text;
    // Built in place: a temporary range costs a copy and a destruction more.
    for (const auto& [key, value] : style.keys)
        mySpanV.emplaceBack(key, value, start, end);
    for (int k = 0; k < extraCount; ++k) {
        if constexpr (std::is_const_v<Key>)
            mySpanV.emplaceBack(*extra[k].key, extra[k].value, start, end);
        else
            mySpanV.emplaceBack(*extra[k].key, std::move(extra[k].value), start, end);
    }
    if (style.hovers && (onSpanEnter || onSpanExit)) {
        span->hasHover = true;
        // textLen is still the start of the run here: at 40 the hover position is 42, or 41 when
        // embedded. Moving textLen on before this would shift it.
        span->hoverPosition = textLen + (span->isEmbedded() ? 1 : 2);
    }
    appendSpan(std::move(span));
    textLen = end;
    lastText = text;
}

void MyDocument::appendSpan(std::shared_ptr<MyDocumentSpan> span) { textSpanList.append(std::move(span)); }

// Turns style attributes into fields of the run and records other names as ranges from start to
// end in mySpanV. It neither appends the run nor moves textLen; the caller does both, in that
// order.
std::shared_ptr<MyDocumentSpan> MyDocument::createSpan(const QString& text, const SimpleAttributeSet* set, int start,
                                                       int end)
{
    auto span = std::make_shared<MyDocumentSpan>();
    span->text = text;
    if (!set) {
        // An unstyled run still answers hovers.
        if (onSpanEnter || onSpanExit) {
            span->hasHover = true;
            span->hoverPosition = textLen + 2;
        }
        return span;
    }
    bool superscript = false;
    bool subscript = false;
    bool picture = false;
    for (const auto& [name, value] : *set) {
        // Every style name begins with a small letter; most names of a word are semantic keys.
        const char16_t first = name.isEmpty() ? u'\0' : name.at(0).unicode();
        // Spares semantic keys the long chain of comparisons below. The four paragraph names are
        // tested in both branches, so they don't become ranges whatever letter they begin with.
        if (first < u'a' || first > u'z') {
            if (name != StyleConstants::SpaceAbove && name != StyleConstants::SpaceBelow &&
                name != StyleConstants::LeftIndent && name != StyleConstants::Alignment)
                mySpanV.append(MySpanDocument{name, value, start, end});
            continue;
        }
        if (name == StyleConstants::Family) {
            if (myKind(value) != MyValueKind::Text)
                wrongKind(name);
            span->family = value.toString();
        } else if (name == StyleConstants::Size) {
            if (myKind(value) != MyValueKind::Integer)
                wrongKind(name);
            const qint64 size = value.typeId() == QMetaType::Int ? *static_cast<const int*>(value.constData())
                                                                 : value.toLongLong();
            // A size equal to the default stays unset: with a default of 18, 18 is left out and 20
            // is stored. A default of -1 means none is known, so every size is stored.
            if (fontSize == -1 || size != fontSize)
                span->size = static_cast<double>(size);
        } else if (name == StyleConstants::Bold) {
            span->bold = boolOf(name, value);
        } else if (name == StyleConstants::Italic) {
            span->italic = boolOf(name, value);
        } else if (name == StyleConstants::Underline) {
            span->underline = boolOf(name, value);
        } else if (name == StyleConstants::Superscript) {
            superscript = boolOf(name, value);
        } else if (name == StyleConstants::Subscript) {
            subscript = boolOf(name, value);
        } else if (name == StyleConstants::Foreground) {
            const quint32 c = StyleConstants::toColor(value, "foreground");
            if (color == -1 || c != static_cast<quint32>(color))
                span->color = opaque(c);
        } else if (name == StyleConstants::Background) {
            const quint32 c = StyleConstants::toColor(value, "background");
            if (backgroundColor == -1 || c != static_cast<quint32>(backgroundColor))
                span->background = opaque(c);
        } else if (name == StyleConstants::Icon) {
            // Checked first because a failed conversion would silently give an empty icon.
            if (!value.canConvert<QIcon>())
                wrongKind(name);
            picture = true;
            span->image = value.value<QIcon>();
        } else if (name == StyleConstants::SpaceAbove || name == StyleConstants::SpaceBelow ||
                   name == StyleConstants::LeftIndent || name == StyleConstants::Alignment) {
            // Paragraph attributes change nothing shown in a run.
        } else {
            mySpanV.append(MySpanDocument{name, value, start, end});
        }
    }
    // Done after the loop because the size may come later in the set than the superscript flag. An
    // explicit size of 20 gives 16; with no usable size or default, 12 gives 9.6. Superscript wins
    // when both flags are true.
    if (superscript || subscript) {
        const double base = span->size && *span->size > 0 ? *span->size
                            : getRealDefaultFONTSIZE() > 0 ? getRealDefaultFONTSIZE()
                                                           : 12;
        span->size = base * 0.8;
        span->kind = superscript ? MyDocumentSpan::Kind::Superscript : MyDocumentSpan::Kind::Subscript;
    }
    // Overrides a superscript or subscript kind. The square side is the default size plus 4, so 18
    // gives 22, or 24 without a default.
    if (picture) {
        span->kind = MyDocumentSpan::Kind::Picture;
        const double side = fontSize == -1 ? 24 : fontSize + 4;
        span->imageWidth = side;
        span->imageHeight = side;
        return span;
    }
    if (onSpanEnter || onSpanExit) {
        span->hasHover = true;
        span->hoverPosition = textLen + (span->isEmbedded() ? 1 : 2);
    }
    return span;
}

void MyDocument::flushLastText()
{
    if (!curText.isEmpty())
        addCurTextWithTextStyle();
}

// shared_from_this requires the document to be held by a shared_ptr already; otherwise it throws.
std::shared_ptr<MyTextSpan> MyDocument::getSpannableText()
{
    flushLastText();
    auto span = std::make_shared<MyTextSpan>();
    span->myDocument = shared_from_this();
    span->children = textSpanList;
    span->replacement = replacementSpan;
    return span;
}

void MyDocument::setSpannableText(std::shared_ptr<const StyledSpan> span)
{
    // Pending text is dropped, not flushed, or the next getSpannableText would add it as a run
    // beside the replacement.
    curText.clear();
    textSpanList.clear();
    replacementSpan = std::move(span);
}

// The end is exclusive: a range from 40 to 44 covers 43 but not 44, and an empty range matches
// nowhere. Results keep the order in which the ranges were recorded.
QList<MySpanDocument> MyDocument::getSpansAt(int position) const
{
    QList<MySpanDocument> out;
    for (const MySpanDocument& range : mySpanV)
        if (range.start <= position && position < range.end)
            out.append(range);
    return out;
}

std::shared_ptr<const Typeface> MyDocument::getFont(const QString& name, int style)
{
    // Only a null name stops here; an empty one goes on to the lookup by font code.
    if (name.isNull())
        return nullptr;
    const auto is = [&](const char* text) { return name == QLatin1String(text); };
    const auto isIgnoringCase = [&](const char* text) {
        return name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
    };
    // Some names must match in exact case: "cardo" misses the "Cardo" branch and goes to
    // assetTypeface, while "ezra sil" still matches.
    std::shared_ptr<const Typeface> typeface;
    if (is("Galatia SIL"))
        typeface = sharedTypeface(QStringLiteral("Galatia SIL"), AppUtil::getGreekTypeface());
    else if (is("Source Sans Pro") || is("Default") || isIgnoringCase("Sans") || isIgnoringCase("Sans-serif"))
        typeface = sharedTypeface(QStringLiteral("Source Sans Pro"), AppUtil::getSourceSansProTypeface());
    else if (is("Cardo"))
        typeface = sharedTypeface(QStringLiteral("Cardo"), AppUtil::getCardoTypeface());
    else if (is("Roboto"))
        typeface = sharedTypeface(QStringLiteral("Roboto"), AppUtil::getRobotoTypeface());
    else if (isIgnoringCase("Ezra SIL"))
        typeface = sharedTypeface(QStringLiteral("Ezra SIL"), AppUtil::getHebrewTypeface());
    else if (is("Gentium"))
        typeface = sharedTypeface(QStringLiteral("Gentium Plus"), AppUtil::getGentiumTypeface());
    else if (isIgnoringCase("Serif"))
        typeface = Typeface::SERIF();
    else if (isIgnoringCase("Monospace"))
        typeface = Typeface::MONOSPACE();
    else if (is("System default"))
        typeface = Typeface::DEFAULT();
    else
        typeface = assetTypeface(name);
    if (!typeface)
        return nullptr;
    // The style is applied after the caches, which therefore need only one entry per family.
    return style == 0 ? typeface : Typeface::create2(typeface, style);
}

std::function<void()> MyDocument::getOnTextTapWeblink(const QString& address)
{
    // Captures the address by value, so the callback stays usable after the argument and the
    // document are gone. A tap with an empty address does nothing.
    return [address] {
        if (!address.isEmpty())
            MyUtil::callInternetBrowser(address);
    };
}
