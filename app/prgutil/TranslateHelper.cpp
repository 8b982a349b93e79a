/*
 * Serves user-interface texts by language code, turning a constant table into a hash when its code
 * is first asked for. The accessors all go through find(), which looks in one shared map of built
 * dictionaries before it reads a table. A code without a table falls back to English.
 */
#include "prgutil/TranslateHelper.h"

#include "prgutil/TranslateTables.h"

#include <map>

namespace {

// Built maps by language code; std::map keeps references stable as more are added.
std::map<QString, QHash<QString, QString>>& builtDictionaries()
{
    static std::map<QString, QHash<QString, QString>> dictionaries;
    return dictionaries;
}

QString rawText(const char16_t* text, qsizetype length)
{
    // The tables live in static storage, so the strings need no copy.
    return QString::fromRawData(reinterpret_cast<const QChar*>(text), length);
}

const QHash<QString, QString>* find(const QString& code)
{
    auto& dictionaries = builtDictionaries();
    if (const auto it = dictionaries.find(code); it != dictionaries.end())
        return &it->second;
    // An unknown code leaves nothing in the map, so every later call for it asks for the table
    // again.
    const auto table = TranslateTables::table(code);
    if (table.empty())
        return nullptr;
    QHash<QString, QString> map;
    map.reserve(static_cast<qsizetype>(table.size()));
    // Lengths count UTF-16 units, not characters: one character above U+FFFF takes two.
    for (const auto& entry : table)
        map.insert(rawText(entry.key, entry.keyLength), rawText(entry.value, entry.valueLength));
    // The returned address points into the stored node, which stays valid because nothing here
    // erases an entry.
    return &dictionaries.emplace(code, std::move(map)).first->second;
}

} // namespace

const QHash<QString, QString>& TranslateHelper::dictionary(const QString& languageCode)
{
    if (const auto* map = find(languageCode))
        return *map;
    // Calling dictionary(u"en") here instead would recurse without end if the English table were
    // absent.
    return dictionary_en();
}

const QHash<QString, QString>& TranslateHelper::dictionary_en()
{
    // The English table is part of every build; an empty map only if it were missing.
    if (const auto* map = find(QStringLiteral("en")))
        return *map;
    // Static, because the caller receives a reference that must outlive this call.
    static const QHash<QString, QString> none;
    return none;
}

const QHash<QString, QString>& TranslateHelper::dictionary_hu() { return dictionary(QStringLiteral("hu")); }
const QHash<QString, QString>& TranslateHelper::dictionary_de() { return dictionary(QStringLiteral("de")); }
const QHash<QString, QString>& TranslateHelper::dictionary_es() { return dictionary(QStringLiteral("es")); }
const QHash<QString, QString>& TranslateHelper::dictionary_fr() { return dictionary(QStringLiteral("fr")); }
const QHash<QString, QString>& TranslateHelper::dictionary_it() { return dictionary(QStringLiteral("it")); }
const QHash<QString, QString>& TranslateHelper::dictionary_ko() { return dictionary(QStringLiteral("ko")); }
const QHash<QString, QString>& TranslateHelper::dictionary_pt() { return dictionary(QStringLiteral("pt")); }
const QHash<QString, QString>& TranslateHelper::dictionary_zh() { return dictionary(QStringLiteral("zh")); }
const QHash<QString, QString>& TranslateHelper::dictionary_ro() { return dictionary(QStringLiteral("ro")); }
const QHash<QString, QString>& TranslateHelper::dictionary_ru() { return dictionary(QStringLiteral("ru")); }
const QHash<QString, QString>& TranslateHelper::dictionary_sk() { return dictionary(QStringLiteral("sk")); }
const QHash<QString, QString>& TranslateHelper::dictionary_sr() { return dictionary(QStringLiteral("sr")); }

// Only looks and never builds. After dictionary("HU") has fallen back, "en" counts as built while
// "HU" still does not.
bool TranslateHelper::isBuilt(const QString& languageCode)
{
    return builtDictionaries().count(languageCode) > 0;
}
