/*
 * Runs a program in the background and calls back at most once, if it fails. The process object
 * frees itself on either of two paths: the program ended, or it could not start.
 */
#include "ReportedProcess.h"

#include <QProcess>

#include <memory>

void startReportedProcess(const QString& program, const QStringList& arguments, std::function<void()> failed)
{
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    auto report = std::make_shared<std::function<void()>>(std::move(failed));
    // A crash or a non-zero exit code, such as 3, counts as failure. Deletion is deferred because
    // the process is still emitting this signal.
    QObject::connect(process, &QProcess::finished, process, [process, report](int code, QProcess::ExitStatus status) {
        if ((status != QProcess::NormalExit || code != 0) && *report)
            (*report)();
        process->deleteLater();
    });
    // A program that could not start sends no finished signal, so it is reported and freed here. A
    // crash sends both signals and is left to finished, or the callback would run twice.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        if (*report)
            (*report)();
        process->deleteLater();
    });
    process->start();
}
