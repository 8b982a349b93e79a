/*
 * Declares the folder chooser, whose dialogs are children of the given window.
 */
#pragma once

#include "entry/NativeServices.h"

#include <QPointer>

class QWidget;

class QtFolderChooser : public native::FolderChooser {
    Q_OBJECT
public:
    explicit QtFolderChooser(QWidget* parentWindow);
    void chooseFolder(const QString& title, const QString& startFolder) override;

private:
    /* Becomes null by itself when the window is destroyed first. */
    QPointer<QWidget> m_parent;
};
