#pragma once

#include "ModuleInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace content {

/// Reader of SWORD module configuration files (mods.d/*.conf).
class SwordConf {
public:
    /// The modules of one conf file (usually one); `confPath` is left empty.
    /// Lines before the first "[section]" and comment lines are ignored; a line
    /// ending in a backslash continues on the next line.
    static QList<ModuleInfo> parse(const QByteArray& bytes);
    /// The plain text of a conf value that may hold RTF: "\par" becomes a line
    /// feed, other control words ("\qc", "\pard") are dropped, "\\" is a backslash.
    static QString plainFromRtf(const QString& value);
};

} // namespace content
