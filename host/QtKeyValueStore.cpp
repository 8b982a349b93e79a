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
    // The data-folder mode is stored again on every database path lookup:
    // an unchanged value must not rewrite the file each time.
    if (m_settings.contains(key) && m_settings.value(key).toString() == value)
        return;
    m_settings.setValue(key, value);
    m_settings.sync();
}
