/*
 * Keeps the current services object behind one global pointer, which starts at a null object. Each
 * method of the null object reports the call to MyNullService and then returns a plain fallback,
 * so a caller gets an answer before setInstance has run.
 */
#include "db/MyDbServicesInterface.h"

#include "util/MyNullService.h"

namespace {

class MyDbServicesNull final : public MyDbServicesInterface {
public:
    QString catalogueTitle(const QString&) override
    {
        MyNullService::unserved("MyDbServicesInterface", "catalogueTitle");
        return {};
    }
    QString bookShortName(int book) override
    {
        MyNullService::unserved("MyDbServicesInterface", "bookShortName");
        return QString::number(book);
    }
    std::optional<Verse> parseVerseText(const QString&) override
    {
        MyNullService::unserved("MyDbServicesInterface", "parseVerseText");
        return std::nullopt;
    }
    QStringList availableFontFamilyNames() override
    {
        MyNullService::unserved("MyDbServicesInterface", "availableFontFamilyNames");
        return {QStringLiteral("Default"), QStringLiteral("Sans"), QStringLiteral("Serif"),
                QStringLiteral("Monospace")};
    }
};

MyDbServicesNull g_nullDb;
MyDbServicesInterface* g_dbServices = &g_nullDb;

} // namespace

MyDbServicesInterface& MyDbServicesInterface::instance() { return *g_dbServices; }

void MyDbServicesInterface::setInstance(MyDbServicesInterface* services)
{
    // The pointer is never null, so instance() needs no check. An object handed over must stay
    // alive until it is replaced.
    g_dbServices = services ? services : &g_nullDb;
}
