#include "util/MyNullService.h"

#include <QDebug>
#include <QSet>

namespace {

QSet<QString>& warnedNullOperations()
{
    static QSet<QString> names;
    return names;
}

} // namespace

void MyNullService::unserved(const char* interfaceName, const char* operation)
{
    const QString name = QString::fromLatin1(interfaceName) + QStringLiteral("::") + QString::fromLatin1(operation);
    // Per operation once: a query of a scroll step or a painted verse would flood the log.
    if (warnedNullOperations().contains(name))
        return;
    warnedNullOperations().insert(name);
    qWarning().noquote() << name << QStringLiteral("was asked for, but no screen serves it");
}

QStringList MyNullService::warnedOperations()
{
    QStringList names(warnedNullOperations().cbegin(), warnedNullOperations().cend());
    names.sort();
    return names;
}

void MyNullService::forgetWarnings() { warnedNullOperations().clear(); }
