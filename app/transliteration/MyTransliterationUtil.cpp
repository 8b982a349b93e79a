/*
 * Turns Hebrew and Greek text into the transliteration the settings ask for, Hungarian or Latin. A
 * call creates the script's transliterator if there is none yet, gets the type from its cache or
 * through readType, and picks the matching method. All of it rests on one process-wide State.
 */
#include "transliteration/MyTransliterationUtil.h"

#include "transliteration/MyUnicodeTransliteration.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyLanguageUtil.h"

#include <memory>
#include <optional>

namespace {

// An empty optional means the type has not been read yet; a null transliterator means its init has
// not run.
struct State {
    MyTransliterationUtil::PropertySource property;
    MyTransliterationUtil::LanguageSource language;
    std::optional<QString> hebrewType;
    std::optional<QString> greekType;
    std::unique_ptr<MyUnicodeTransliteration> hebrew;
    std::unique_ptr<MyUnicodeTransliteration> greek;
};

// Built at the first call, so it does not depend on the order in which static objects are set up.
State& state()
{
    static State s;
    return s;
}

const QString hungarian = QStringLiteral("HUNGARIAN");
const QString latin = QStringLiteral("LATIN");

QString readType(const QString& name)
{
    State& s = state();
    const QString language = s.language ? s.language() : MyLanguageUtil::getCurLanguageCode();
    const QString def = language == QLatin1String("hu") ? hungarian : latin;
    // With a property source set, the system database is not touched.
    return s.property ? s.property(name, def) : AppUtil::getSysDataDb()->getProperty(name, def);
}

} // namespace

void MyTransliterationUtil::setSources(PropertySource property, LanguageSource language)
{
    State& s = state();
    s.property = std::move(property);
    s.language = std::move(language);
    // The transliterators stay: only the type, asked for at each call, depends on the sources.
    s.hebrewType.reset();
    s.greekType.reset();
}

QString MyTransliterationUtil::getHebrewTransliterationType()
{
    State& s = state();
    if (!s.hebrewType)
        s.hebrewType = readType(QStringLiteral("HEBREW_TRANSLITERATION_TYPE"));
    return *s.hebrewType;
}

QString MyTransliterationUtil::getGreekTransliterationType()
{
    State& s = state();
    if (!s.greekType)
        s.greekType = readType(QStringLiteral("GREEK_TRANSLITERATION_TYPE"));
    return *s.greekType;
}

QString MyTransliterationUtil::getHebrewTransliteration(const QString& text)
{
    State& s = state();
    // The init runs once whatever the type, since the branch below is chosen anew at each call.
    if (!s.hebrew) {
        s.hebrew = std::make_unique<MyUnicodeTransliteration>();
        s.hebrew->hebrewToHungarianTransliteration_init();
    }
    return getHebrewTransliterationType() == hungarian ? s.hebrew->hebrewToHungarianTransliteration(text)
                                                       : s.hebrew->hebrewToLatinTransliteration(text);
}

QString MyTransliterationUtil::getGreekTransliteration(const QString& text)
{
    State& s = state();
    if (!s.greek) {
        s.greek = std::make_unique<MyUnicodeTransliteration>();
        s.greek->greekToLatinTransliteration_init();
    }
    return getGreekTransliterationType() == hungarian ? s.greek->greekToHungarianTransliteration(text)
                                                      : s.greek->greekToLatinTransliteration(text);
}
