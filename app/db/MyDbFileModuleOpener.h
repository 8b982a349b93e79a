#pragma once

#include "db/MyDbServicesInterface.h"
#include "prgutil/MyDbModuleOpener.h"

/// Opens module files for the module registry with the class of their kind,
/// and serves storage the book names, verse parsing and catalogue titles.
class MyDbFileModuleOpener : public MyDbModuleOpener, public MyDbServicesInterface {
public:
    std::shared_ptr<MyDb> open(Kind kind, const QString& path) override;
    QString getBibleFontProperty(MyDb& bible) override;
    /// Current when its RELIEF table has rows, or when it has SVGELEMOTHER.
    bool isMapCurrent(MyDb& map) override;

    QString catalogueTitle(const QString& code) override;
    QString bookShortName(int book) override;
    std::optional<Verse> parseVerseText(const QString& text) override;
    QStringList availableFontFamilyNames() override;

    /// Makes the registry open module files with this opener, and hands
    /// storage its services.
    static void install();
};
