#pragma once

#include "content/SwordLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

#include <gtest/gtest.h>

namespace contenttest {

/// A captured mod2imp export from tests/content/data/.
inline QList<content::ImpEntry> loadImp(const QString& name)
{
    const QString path = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/data/") + name;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << path.toStdString();
        return {};
    }
    return content::SwordLibrary::parseImp(file.readAll());
}

} // namespace contenttest
