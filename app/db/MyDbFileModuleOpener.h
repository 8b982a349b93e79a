#pragma once

#include "prgutil/MyDbModuleOpener.h"

/// Opens module files for the module registry with the class of their kind.
class MyDbFileModuleOpener : public MyDbModuleOpener {
public:
    std::shared_ptr<MyDb> open(Kind kind, const QString& path) override;
    QString getBibleFontProperty(MyDb& bible) override;
    /// Current when its RELIEF table has rows, or when it has SVGELEMOTHER.
    bool isMapCurrent(MyDb& map) override;

    /// Makes the registry open module files with this opener, and gives
    /// storage the book names and the verse parsing it asks for.
    static void install();
};
