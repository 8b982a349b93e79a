/*
 * Shows a folder dialog without blocking and answers through folderChosen, with an empty string
 * when the user cancels.
 */
#include "QtFolderChooser.h"

#include <QFileDialog>

QtFolderChooser::QtFolderChooser(QWidget* parentWindow) : m_parent(parentWindow) {}

void QtFolderChooser::chooseFolder(const QString& title, const QString& startFolder)
{
    auto* dialog = new QFileDialog(m_parent, title, startFolder);
    // open() returns at once, so no caller is left to delete the dialog; it deletes itself on
    // closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    connect(dialog, &QFileDialog::fileSelected, this, &FolderChooser::folderChosen);
    connect(dialog, &QFileDialog::rejected, this, [this] { Q_EMIT folderChosen(QString()); });
    dialog->open();
}
