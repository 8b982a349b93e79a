#pragma once

#include "uiutil/MyDialog.h"

#include <QIcon>
#include <QString>

#include <memory>

class MyBookmarkCategoryAddDialog;
class MyBookmarkIconChooserListAdapter;
class MyButtonCream;
class MyExpandableListView;

/// Chooses the icon of a category: the eight shapes, each in eight colours,
/// and "None". The choice goes straight into the category dialog.
class MyBookmarkIconChooserDialog : public MyDialog {
public:
    explicit MyBookmarkIconChooserDialog(std::shared_ptr<MyBookmarkCategoryAddDialog> dialog);
    ~MyBookmarkIconChooserDialog() noexcept override;

    std::shared_ptr<MyBookmarkCategoryAddDialog> dialog;
    std::shared_ptr<MyButtonCream> cancelButton;
    std::shared_ptr<MyExpandableListView> listView;
    std::shared_ptr<MyBookmarkIconChooserListAdapter> adapter;

    void initState() override;
    /// Puts the child's icon into the category dialog and closes the chooser.
    void childClicked(int group, int child);

    /// The image of one of the 64 icon names ("star_red"), matched exactly;
    /// a null icon for any other text.
    static QIcon getBookmarkNoteIcon(const QString& iconName);
    /// The shape words in the chooser's order, and the colour words.
    static const QStringList& shapes();
    static const QStringList& colours();
};
