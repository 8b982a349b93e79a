#include "QtKeyValueStore.h"

QtKeyValueStore::QtKeyValueStore()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lumenverse"), QStringLiteral("Lumenverse"))
{
}

QString QtKeyValueStore::getString(const QString& key, const QString& defaultValue) const
{
    return m_settings.value(key, defaultValue).toString();
}

void QtKeyValueStore::setString(const QString& key, const QString& value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
}
