#pragma once

#include <QString>

#include <memory>

class MyDb;

/// How the module registry opens module files. The module readers install
/// their opener; without one, module files are left out of the registry.
class MyDbModuleOpener {
public:
    enum class Kind { Bible, Dict, Trans, Ref, Audio, Map };

    virtual ~MyDbModuleOpener() noexcept = default;
    /// Opens a module file of that kind; throws when it cannot be read. A null
    /// answer leaves the file out without a message.
    virtual std::shared_ptr<MyDb> open(Kind kind, const QString& path) = 0;
    /// The font group of a Bible module: "HEBREW_BIBLE", "GREEK_BIBLE" or "BIBLE".
    virtual QString getBibleFontProperty(MyDb& bible) = 0;
    /// Whether a map module is of the current kind (relief tiles or SVG elements).
    virtual bool isMapCurrent(MyDb& map) = 0;
};
