/*
 * Builds the icon list and writes the chosen icon back into the category dialog. Icon names are a
 * shape and a colour joined by an underscore, and getBookmarkNoteIcon is the gate that decides
 * which names have an image. initState fills the adapter's two parallel vectors from those names
 * before it attaches the adapter, and a click comes back through childClicked, which reads the
 * name from the adapter, updates the category dialog and closes the chooser.
 */
#include "bookmark/MyBookmarkIconChooserDialog.h"

#include "bookmark/MyBookmarkCategoryAddDialog.h"
#include "bookmark/MyBookmarkIconChooserListAdapter.h"

#include "prgutil/PlatformUtil.h"
#include "uiutil/MyButtonCream.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyToolBarButton.h"
#include "util/MyUtil.h"

MyBookmarkIconChooserDialog::MyBookmarkIconChooserDialog(std::shared_ptr<MyBookmarkCategoryAddDialog> categoryDialog)
    : dialog(std::move(categoryDialog))
{
    setDesignedDialog();
}

MyBookmarkIconChooserDialog::~MyBookmarkIconChooserDialog() noexcept = default;

const QStringList& MyBookmarkIconChooserDialog::shapes()
{
    static const QStringList list{QStringLiteral("default"), QStringLiteral("checkmark"), QStringLiteral("favorite"),
                                  QStringLiteral("idea"),    QStringLiteral("pointer"),   QStringLiteral("pushpin"),
                                  QStringLiteral("question"), QStringLiteral("star")};
    return list;
}

const QStringList& MyBookmarkIconChooserDialog::colours()
{
    static const QStringList list{QStringLiteral("black"), QStringLiteral("gray"),   QStringLiteral("purple"),
                                  QStringLiteral("red"),   QStringLiteral("orange"), QStringLiteral("yellow"),
                                  QStringLiteral("green"), QStringLiteral("blue")};
    return list;
}

QIcon MyBookmarkIconChooserDialog::getBookmarkNoteIcon(const QString& iconName)
{
    // Splits at the first underscore and checks both halves: "star_red" gives "star" and "red" and
    // passes, while "star_red_x" leaves "red_x", which is no colour, so no asset is looked up.
    const int cut = iconName.indexOf(QLatin1Char('_'));
    if (cut < 0 || !shapes().contains(iconName.left(cut)) || !colours().contains(iconName.mid(cut + 1)))
        return QIcon();
    return SpecUtil::getAssetImage(QStringLiteral("note_") + iconName);
}

void MyBookmarkIconChooserDialog::initState()
{
    MyDialog::initState();
    setTitle(MyUtil::fordit2(QStringLiteral("Icon")));

    // The callbacks below are stored in widgets this dialog owns, so they hold it weakly; a strong
    // pointer would form a cycle and keep the dialog alive.
    std::weak_ptr<MyDialog> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<MyBookmarkIconChooserDialog>(weak.lock()); };
    cancelButton = std::make_shared<MyButtonCream>();
    cancelButton->id = QStringLiteral("cancelButton");
    cancelButton->text = QStringLiteral("   ") + MyUtil::fordit2(QStringLiteral("Cancel")) + QStringLiteral("   ");
    cancelButton->onClickListener = [self] {
        if (auto chooser = self())
            MyUtil::launch(chooser->dismiss());
    };
    addDialogButton(cancelButton, true);

    listView = std::make_shared<MyExpandableListView>();
    listView->id = QStringLiteral("iconChooserList");
    listView->layout_width = View::MATCH_PARENT;
    listView->layout_height = View::MATCH_PARENT;
    adapter = std::make_shared<MyBookmarkIconChooserListAdapter>(listView.get());
    for (const QString& shape : shapes()) {
        MyVector<QString> children;
        for (const QString& colour : colours()) {
            const QString name = shape + QStringLiteral("_") + colour;
            // Names without an image are left out, and a shape with none at all gets no group, so
            // a group's number need not equal the shape's place in shapes().
            if (!getBookmarkNoteIcon(name).isNull())
                children.add(name);
        }
        if (children.empty())
            continue;
        // Both vectors must grow together, because the same index names a group in one and its
        // children in the other.
        adapter->iconCategoryV.add(shape + QStringLiteral("_blue"));
        adapter->iconCategoryVV.add(children);
    }
    const QString none = MyUtil::fordit2(QStringLiteral("None"));
    // "None" has to stay the last group: childClicked recognises it by position. It gets a single
    // child so that there is a row to click.
    adapter->iconCategoryV.add(none);
    adapter->iconCategoryVV.add(MyVector<QString>{none});

    listView->setAdapter(adapter);
    listView->onChildClickListener = [self](int group, int child) {
        if (auto chooser = self())
            chooser->childClicked(group, child);
    };
    listView->expandGroup(0);
    std::shared_ptr<MyExpandableListView> list = listView;
    addDialogContent([list] { return std::static_pointer_cast<View>(list); });
}

void MyBookmarkIconChooserDialog::childClicked(int group, int child)
{
    try {
        // The last group is "None": no icon, whatever the word reads in the
        // user's language.
        const bool none = group == adapter->getGroupCount() - 1;
        // With all eight shapes present there are nine groups, so group 8 is "None" and yields an
        // empty name instead of the translated word.
        const QString value = none ? QString() : adapter->getChild(group, child);
        dialog->setIconName(value);
        // The name and the picture are set separately on the category dialog, so both must change
        // here or the button would show a different icon from the one it holds.
        dialog->iconButton->setImageDrawable(none ? SpecUtil::getAssetImage(QStringLiteral("icon_empty"))
                                                  : getBookmarkNoteIcon(value));
        dialog->requestRefresh();
        MyUtil::launch(dismiss());
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
