#pragma once

#include <QString>
#include <QStringList>

/// Hands texts and files to the desktop's share service; a hand-off that cannot start, at once or
/// later, is told to the user, never lost unseen.
class MyShare {
public:
    static void text(const QString& text, const QString& subject);
    static void files(const QStringList& paths, const QString& subject, const QString& body);
};
