/*
 * Gives the content tests readable QString values in failure messages and turns a captured export
 * into parsed entries.
 */
#pragma once

#include "content/SwordLibrary.h"

#include <QFile>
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
    const QString path = QStringLiteral(LUMENVERSE_SOURCE_DIR "/tests/content/data/") + name;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Not fatal: the test goes on with an empty list and may report further failures that
        // follow from it.
        ADD_FAILURE() << "missing fixture " << path.toStdString();
        return {};
    }
    return content::SwordLibrary::parseImp(file.readAll());
}

} // namespace contenttest
