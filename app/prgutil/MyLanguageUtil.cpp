/*
 * Keeps the interface language as a stored setting and answers from it, or from the operating
 * system's locale, which language applies. Reads and writes pass through two helpers that prefer
 * an installed replacement store and otherwise use the system database. The current code and the
 * locale language are each cached after the first successful read. Repairing the setting does not
 * refresh the cached code, so initCurLocale has to run before the first getCurLanguageCode, or be
 * followed by clearCurLanguageCode, for its result to be seen.
 */
#include "prgutil/MyLanguageUtil.h"

#include "prgutil/AppUtil.h"
#include "prgutil/MyQtTranslations.h"

#include "db/MySysDataDbSQL.h"

#include "util/MyException.h"

#include <QLocale>

namespace {

// The code is plain ASCII and is read as Latin-1; the name holds UTF-8 bytes and has to be decoded
// with fromUtf8, or the accented and non-Latin names come out garbled.
struct Language {
    const char* code;
    const char* name;
};

// Fixed order: a position indexes both the code list and the name list.
constexpr Language kLanguages[] = {
    {"de", "Deutsch (German)"},
    {"en", "English"},
    {"es", "Español (Spanish)"},
    {"fr", "Français (French)"},
    {"hu", "Magyar (Hungarian)"},
    {"it", "Italiano (Italian)"},
    {"ko", "한국어 (Korean)"},
    {"pt", "Português (Portuguese)"},
    {"ro", "Română (Romanian)"},
    {"ru", "Русский (Russian)"},
    {"sk", "Slovenský (Slovak)"},
    {"sr", "Српски (Serbian)"},
    {"zh", "漢語 (Traditional Chinese)"},
};

const char* const kLanguageSetting = "LANGUAGE";

// A function-local static is built at the first call, so the store can be set or queried whatever
// the initialization order of other globals. The reference lets setSettingStore assign to it.
MyLanguageUtil::SettingStore& replacedStore()
{
    static MyLanguageUtil::SettingStore store;
    return store;
}

std::function<QString()>& replacedLocaleName()
{
    static std::function<QString()> source;
    return source;
}

// The one place that knows where the setting is kept.
QString readSystemSetting(const QString& name, const QString& defaultValue)
{
    return AppUtil::getSysDataDb()->getProperty(name, defaultValue);
}

void writeSystemSetting(const QString& name, const QString& value)
{
    AppUtil::getSysDataDb()->setDbParameter(name, value);
}

// The replacement is tested per function: a store that sets only read still writes to the system
// database.
QString readLanguageSetting(const QString& defaultValue)
{
    if (const auto& store = replacedStore(); store.read)
        return store.read(defaultValue);
    return readSystemSetting(QString::fromLatin1(kLanguageSetting), defaultValue);
}

void writeLanguageSetting(const QString& value)
{
    if (const auto& store = replacedStore(); store.write)
        return store.write(value);
    writeSystemSetting(QString::fromLatin1(kLanguageSetting), value);
}

} // namespace

QString MyLanguageUtil::getCurLanguageCode()
{
    if (curLanguageCode)
        return *curLanguageCode;
    // Opening the settings store may itself report an error, whose dialog
    // translates its title and lands here again: that inner call must fail
    // instead of opening the store a second time.
    static bool reading = false;
    QString cause = QStringLiteral("the settings are being read");
    if (!reading) {
        reading = true;
        try {
            // The cache is filled before the Qt texts are installed. If install throws, the code
            // is therefore still returned and the error is dropped; later calls take the cached
            // code and do not retry the install.
            curLanguageCode = readLanguageSetting(QStringLiteral("en"));
            MyQtTranslations::install(*curLanguageCode);
        } catch (const std::exception& e) {
            cause = QString::fromUtf8(e.what());
        } catch (...) {
            cause = QStringLiteral("unknown error");
        }
        // Reached on success and failure alike, because the handlers catch everything. A flag left
        // set would make every later uncached call fail.
        reading = false;
    }
    if (!curLanguageCode)
        throw MyException(QStringLiteral("The user-interface language cannot be read from the settings: ") + cause);
    return *curLanguageCode;
}

void MyLanguageUtil::clearCurLanguageCode() { curLanguageCode.reset(); }

QStringList MyLanguageUtil::getLanguageCodes()
{
    QStringList codes;
    codes.reserve(std::size(kLanguages));
    for (const auto& language : kLanguages)
        codes.append(QString::fromLatin1(language.code));
    return codes;
}

QStringList MyLanguageUtil::getLanguageNames()
{
    QStringList names;
    names.reserve(std::size(kLanguages));
    for (const auto& language : kLanguages)
        names.append(QString::fromUtf8(language.name));
    return names;
}

int MyLanguageUtil::getLanguageCodePos(const QString& code)
{
    for (int i = 0; i < static_cast<int>(std::size(kLanguages)); ++i)
        if (code == QLatin1String(kLanguages[i].code))
            return i;
    return -1;
}

QString MyLanguageUtil::getCurLanguageName() { return getCurLanguageName(getCurLanguageCode()); }

QString MyLanguageUtil::getCurLanguageName(const QString& code)
{
    const int pos = getLanguageCodePos(code);
    return pos < 0 ? QString(QLatin1String("")) : QString::fromUtf8(kLanguages[pos].name);
}

QString MyLanguageUtil::getLocaleLanguage()
{
    if (localeLanguage)
        return *localeLanguage;
    const QString name = replacedLocaleName() ? replacedLocaleName()() : QLocale::system().name();
    const qsizetype underscore = name.indexOf(QLatin1Char('_'));
    // "pt_BR" gives "pt"; "C" has no underscore and stays whole.
    localeLanguage = underscore >= 0 ? name.left(underscore) : name;
    return *localeLanguage;
}

QString MyLanguageUtil::getMainLanguage()
{
    // The current code is read first, so this fails whenever it cannot be read.
    const QString current = getCurLanguageCode();
    // With locale "hu" and interface "en" the result is "hu"; with locale "en" and interface "de"
    // it is "de". A locale outside the language table, such as "nl", is returned unchanged.
    const QString locale = getLocaleLanguage();
    // The C and POSIX locales name no language: their texts are the English ones.
    const bool english = locale == QLatin1String("en") || locale.startsWith(QLatin1String("C.")) ||
                         locale == QLatin1String("C") || locale == QLatin1String("POSIX");
    return english ? current : locale;
}

void MyLanguageUtil::initCurLocale()
{
    QString value = readLanguageSetting(QString());
    if (value.isEmpty()) {
        const QString locale = getLocaleLanguage();
        // Locale "nl" is not in the table, so "en" is stored.
        value = getLanguageCodePos(locale) >= 0 ? locale : QStringLiteral("en");
        writeLanguageSetting(value);
    }
    // Only a value that was already stored can fail here, since the block above yields a listed
    // code. The match is case-sensitive, so a stored "DE" becomes "en".
    if (getLanguageCodePos(value) < 0) {
        value = QStringLiteral("en");
        writeLanguageSetting(value);
    }
    setResourceLanguage(value);
}

QString MyLanguageUtil::nounInPhrase(const QString& noun)
{
    return getCurLanguageCode() == QLatin1String("de") ? noun : noun.toLower();
}

void MyLanguageUtil::setResourceLanguage() { getCurLanguageCode(); }

void MyLanguageUtil::setResourceLanguage(const QString& code) { Q_UNUSED(code); }

void MyLanguageUtil::setSettingStore(SettingStore store) { replacedStore() = std::move(store); }

void MyLanguageUtil::setLocaleNameSource(std::function<QString()> source)
{
    // The cached language came from the previous source, so it must go too, or the new source
    // would not be asked.
    replacedLocaleName() = std::move(source);
    localeLanguage.reset();
}
