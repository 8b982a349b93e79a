// The catalogue XML reader, as the download site's answer: once taking every
// value, once with the rules of a reader that picks by language and version.
#include "FuzzTarget.h"

#include "module/MyModule.h"
#include "util/MyHtmlElement.h"

#include <exception>

LV_FUZZ_TARGET(Catalogue)
{
    const QString text = QString::fromUtf8(data);
    MyModule::XMLRules picky;
    picky.acceptValue = [](const MyHtmlElement& e) {
        const QString lang = e.getAttributeValue(QStringLiteral("lang"));
        return lang.isNull() || lang == QLatin1String("hu");
    };
    picky.platformOk = [](const QString& platform, const QString& notPlatform) {
        return platform.isNull() ? !notPlatform.contains(QLatin1String("PC")) : platform.contains(QLatin1String("PC"));
    };
    picky.versionOk = [](const QString& minimum) { return minimum.size() < 8; };
    for (const MyModule::XMLRules& rules : {MyModule::XMLRules{}, picky}) {
        try {
            for (const auto& record : MyModule::readModuleXML(text, rules).list) {
                // The stored form is read by the same reader: it must read back.
                if (record)
                    (void)MyModule::readModuleXML(record->getModuleXML(), rules);
            }
        } catch (const std::exception&) {
        }
    }
}
