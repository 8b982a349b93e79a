#pragma once

#include "ModuleInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace content {

/// One entry of mod2imp's export: the "$$$" key line and the raw markup under it.
struct ImpEntry {
    QString key;
    QString text;
};

/// The SWORD modules installed under one library root (mods.d/ and modules/),
/// exported one at a time with SWORD's `mod2imp`.
class SwordLibrary {
public:
    /// `root` is the folder holding mods.d/; `mod2imp` the program to run
    /// (looked up on PATH when it has no folder).
    explicit SwordLibrary(QString root = defaultRoot(), QString mod2imp = QStringLiteral("mod2imp"));

    /// The system library: "DataPath" of /etc/sword.conf's [Install] section, else /usr/share/sword.
    static QString defaultRoot();

    const QString& root() const { return m_root; }
    /// Whether the export program can be found.
    bool hasExporter() const;
    /// Whether the library holds a module of that name.
    bool hasModule(const QString& name) const;
    /// The conf of the module of that name; throws MyException when the library lacks it.
    ModuleInfo moduleInfo(const QString& name) const;

    /// Runs mod2imp on the module and returns its entries in export order.
    /// The program sees a private library that holds only this module, so
    /// modules in the user's own ~/.sword cannot stand in for the packaged ones.
    /// Throws MyException when the program is missing, fails or exports nothing.
    QList<ImpEntry> exportModule(const ModuleInfo& info) const;

    /// The driver to hand SWORD: the conf's own, except that a 4-byte-size
    /// driver ("zCom4", "zText4") whose verse indexes are laid out in the
    /// 10-byte records of the plain driver is read with the plain driver.
    QString effectiveDriver(const ModuleInfo& info) const;

    /// Splits mod2imp output into entries; the text under a key loses its final line feed.
    static QList<ImpEntry> parseImp(const QByteArray& output);

private:
    QString m_root;
    QString m_mod2imp;
};

} // namespace content
