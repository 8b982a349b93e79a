#include "QtDeviceInfo.h"

#include <QCryptographicHash>
#include <QSysInfo>

QString QtDeviceInfo::machineId() const
{
    // Only a hash leaves this function: the raw id identifies the machine elsewhere too.
    QByteArray raw = QSysInfo::machineUniqueId();
    if (raw.isEmpty())
        raw = QSysInfo::machineHostName().toUtf8();
    raw.prepend("Lumenverse:");
    return QString::fromLatin1(QCryptographicHash::hash(raw, QCryptographicHash::Sha256).toHex().left(32));
}

QString QtDeviceInfo::computerName() const { return QSysInfo::machineHostName(); }
