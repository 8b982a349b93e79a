#pragma once

#include "setting/Preference.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>

class MySysDataDbSQL;

/// The helpers the settings handlers share: texts, the settings store and
/// the ways a change reaches the open panels.
namespace SettingsText {

/// The text of the current user-interface language.
QString t(const QString& key);
inline QString t(const char* key) { return t(QString::fromLatin1(key)); }
/// The translation of "On" or "Off".
QString onOff(bool on);
std::shared_ptr<MySysDataDbSQL> sys();
/// A listener that shows every failure of the handler and returns false.
Preference::ChangeListener guardedListener(std::function<void(Preference& preference, const QVariant& value)> handler);
/// Marks the panels for a refresh: those of mustExist raise an error when missing.
void markPanels(std::initializer_list<QString> mustExist, std::initializer_list<QString> whereOpen);
/// Marks the panels that exist and refreshes them now.
void refreshOpenPanels(std::initializer_list<QString> codes);
/// Redraws every main panel, so that toolbars follow their settings.
void refreshToolbars();
/// The offer to exit after a change that needs a restart, in the language of
/// the code when one is given.
void askRestart(const QString& languageCode = QString());
/// "Yes", "No" (any case) or "Default", translated.
QString toolbarVisibilitySummary(const QString& value);

} // namespace SettingsText
