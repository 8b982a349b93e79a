/*
 * Declares a string store over a per-user INI file; a changed value is synced to it at once.
 */
#pragma once

#include "entry/NativeServices.h"

#include <QSettings>

class QtKeyValueStore : public native::KeyValueStore {
public:
    QtKeyValueStore();
    QString getString(const QString& key, const QString& defaultValue) const override;
    void setString(const QString& key, const QString& value) override;

private:
    mutable QSettings m_settings;
};
