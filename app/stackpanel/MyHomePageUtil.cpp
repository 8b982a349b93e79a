#include "stackpanel/MyHomePageUtil.h"

#include "prgutil/MyLanguageUtil.h"
#include "util/MyTestSupport.h"

namespace {

bool isHungarian(const QString& language) { return language.compare(QLatin1String("hu"), Qt::CaseInsensitive) == 0; }

} // namespace

QString MyHomePageUtil::getMyShortHomePage(const QString& language)
{
    // The match is exact, so "HU" gets the main host; a caller with mixed-case codes must
    // normalise them first.
    return language == QLatin1String("hu") ? hungarianHost : mainHost;
}

QString MyHomePageUtil::getMyWWWHomePage(const QString& language)
{
    return QStringLiteral("www.") + getMyShortHomePage(language);
}

QString MyHomePageUtil::getSiteRoot(const QString& language)
{
    // A root set for tests replaces scheme and host for every language. It should have no trailing
    // slash, since the callers below add their own.
    if (const QString& root = MyTestSupport::get().siteRoot; !root.isEmpty())
        return root;
    return QStringLiteral("https://") + getMyWWWHomePage(language);
}

QString MyHomePageUtil::getMyHomePage(const QString& language)
{
    // Null and empty differ here: a null string takes the interface language, while "" is kept and
    // gives the main site without a folder.
    const QString lang = language.isNull() ? MyLanguageUtil::getCurLanguageCode() : language;
    QString folder;
    if (lang == QLatin1String("de"))
        folder = QStringLiteral("de/");
    else if (lang == QLatin1String("es"))
        folder = QStringLiteral("es/");
    // The result ends in a slash, so a page name can be appended directly: "de" gives the root
    // plus "/de/", "hu" the root plus "/".
    return getSiteRoot(lang) + QStringLiteral("/") + folder;
}

QString MyHomePageUtil::getLumenverseDownloadWebStr(const QString& language)
{
    if (language == QLatin1String("hu"))
        return QStringLiteral("biblia-letoltes.php");
    if (language == QLatin1String("de"))
        return QStringLiteral("bibel-herunterladen.php");
    if (language == QLatin1String("es"))
        return QStringLiteral("biblia-descarga.php");
    return QStringLiteral("bible-download.php");
}

QString MyHomePageUtil::getMyDownloadHomePage()
{
    const QString lang = MyLanguageUtil::getCurLanguageCode();
    // For "es" this gives the main root plus "/es/biblia-descarga.php".
    return getMyHomePage(lang) + getLumenverseDownloadWebStr(lang);
}

QString MyHomePageUtil::getMyHomePagePrivacyPolicy()
{
    const QString lang = MyLanguageUtil::getCurLanguageCode();
    return getSiteRoot(lang)
        + (lang == QLatin1String("hu") ? QStringLiteral("/jognyilatkozat.php") : QStringLiteral("/privacy-policy.php"));
}

QString MyHomePageUtil::getUsersGuidePage()
{
    const QString lang = MyLanguageUtil::getCurLanguageCode();
    // Turns "HU" into "hu" before the exact comparison in getSiteRoot(); any other language
    // becomes "en" and so the main site.
    return getSiteRoot(isHungarian(lang) ? QStringLiteral("hu") : QStringLiteral("en")) + QStringLiteral("/android-faq.php");
}
