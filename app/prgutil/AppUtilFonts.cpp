/*
 * Builds two parallel lists, font family names and typefaces, and separately caches single
 * typefaces by family. The lists are made on the first request and share their indexes, while the
 * cache fills one family at a time. Both ways register the substitutes first, so a family missing
 * from the system is drawn with a chosen replacement.
 */
#include "prgutil/AppUtil.h"

#include "util/MyUtil.h"

#include <QFont>
#include <QHash>

namespace {

MyVector<QString>& fontCodes()
{
    // A local static is made at the first call rather than at program load; the same holds for the
    // typefaces below.
    static MyVector<QString> codes;
    return codes;
}

MyVector<QFont>& fontTypefaces()
{
    static MyVector<QFont> typefaces;
    return typefaces;
}

QFont typeface(const QString& family)
{
    QFont font(family);
    font.setStyle(QFont::StyleNormal);
    font.setWeight(QFont::Normal);
    return font;
}

// Families that Debian does not package are drawn with the nearest one that it does.
void addSubstitutions()
{
    // Substitutes are tried in the listed order. Repeated calls are harmless, as Qt does not add a
    // name that the list already holds.
    QFont::insertSubstitutions(QStringLiteral("Source Sans Pro"),
                               {QStringLiteral("Source Sans 3"), QStringLiteral("Open Sans"), QStringLiteral("Roboto")});
    QFont::insertSubstitutions(QStringLiteral("Gentium"), {QStringLiteral("Gentium Plus")});
}

std::optional<QFont> cached(const QString& family)
{
    static QHash<QString, std::optional<QFont>> cache;
    auto it = cache.find(family);
    // The test is for the entry, not its value: a stored empty result is a valid answer, so a
    // family that failed once is not tried again.
    if (it != cache.end())
        return *it;
    std::optional<QFont> font;
    try {
        addSubstitutions();
        font = typeface(family);
    } catch (...) {
        // A missing typeface only means the default font is used.
    }
    cache.insert(family, font);
    return font;
}

} // namespace

void AppUtil::initAndroidFonts()
{
    // The order fixes the indexes: Galatia SIL is 0, Ezra SIL is 1.
    static const char* const families[] = {
        "Galatia SIL", "Ezra SIL", "Baloo Da 2", "Cairo", "Cardo", "Catamaran", "El Messiri", "Gentium Book Plus",
        "Gentium Plus", "Hind Madurai", "Hind Siliguri", "Inter", "Lato", "Montserrat", "Noto Sans Bengali",
        "Noto Sans Coptic", "Noto Sans Hebrew", "Noto Sans Japanese", "Noto Sans Korean", "Noto Sans Mono",
        "Noto Sans", "Noto Sans Simplified Chinese", "Noto Sans Tamil", "Noto Sans Traditional Chinese",
        "Noto Sans Telugu", "Noto Sans Thai", "Noto Serif", "Open Sans", "Oswald", "Poppins", "Raleway",
        "Roboto Mono", "Roboto Slab", "Roboto Serif", "Source Sans Pro", "Tajawal",
    };
    addSubstitutions();
    MyVector<QString> codes;
    MyVector<QFont> typefaces;
    for (const char* f : families) {
        const QString family = QString::fromUtf8(f);
        // Both lists grow in the same pass, which keeps name and typeface at one index.
        codes.add(family);
        typefaces.add(typeface(family));
    }
    // Stored only once both are complete, so an exception in the loop leaves the former lists in
    // place.
    fontCodes() = codes;
    fontTypefaces() = typefaces;
}

MyVector<QString> AppUtil::getFontCodeV()
{
    // An empty list means not built yet. After a failure it stays empty, so the caller gets an
    // empty list and the next call tries again.
    if (fontCodes().empty()) {
        try {
            initAndroidFonts();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    }
    return fontCodes();
}

MyVector<QFont> AppUtil::getFontTypefaceV()
{
    // Called for its effect: it fills both lists if needed.
    getFontCodeV();
    return fontTypefaces();
}

// A family that is not installed still yields a font, since Qt looks for a match only later; the
// result is empty only after an exception.
std::optional<QFont> AppUtil::getGreekTypeface() { return cached(QStringLiteral("Galatia SIL")); }
std::optional<QFont> AppUtil::getHebrewTypeface() { return cached(QStringLiteral("Ezra SIL")); }
std::optional<QFont> AppUtil::getGentiumTypeface() { return cached(QStringLiteral("Gentium Plus")); }
std::optional<QFont> AppUtil::getCardoTypeface() { return cached(QStringLiteral("Cardo")); }
std::optional<QFont> AppUtil::getRobotoTypeface() { return cached(QStringLiteral("Roboto")); }
std::optional<QFont> AppUtil::getSourceSansProTypeface() { return cached(QStringLiteral("Source Sans Pro")); }
