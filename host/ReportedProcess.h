#pragma once

#include <QString>
#include <QStringList>

#include <functional>

/// Starts a desktop hand-off program (xdg-open, xdg-email) and runs `failed` when it cannot start
/// or ends with an error, as those programs do when the desktop has nothing to take the request.
/// The process has no parent: a browser or mail program it waits for outlives a closing window.
void startReportedProcess(const QString& program, const QStringList& arguments, std::function<void()> failed);
