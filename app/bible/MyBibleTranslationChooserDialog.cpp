/*
 * Builds a dialog that lists the open Bibles by language, with a leading group of recently used
 * entries when there are enough of them, and hands the pick to a listener. Each row carries a
 * string, either one module code or a tab-separated combination, and clicks, focus and deletion
 * all work from that string. initState creates the buttons, the list and the adapter and then
 * calls refreshItems, which fills the adapter again after a deletion. Results leave through the
 * callback given to dismiss, not from the click itself.
 */
#include "bible/MyBibleTranslationChooserDialog.h"

#include "bible/MyBiblePanelUtil.h"
#include "bible/MyBibleTranslationParallelChooserDialog.h"
#include "bible/MyBibleTranslationParallelChooserListener.h"
#include "bible/MyLastUsedBible.h"

#include "db/MyBibleDb.h"
#include "module/MyModule.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "uiutil/MyButtonBrown.h"
#include "uiutil/MyButtonCream.h"
#include "uiutil/MyExpandableListAdapter.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyExpandableListViewWidget.h"
#include "uiutilandroid/FocusNavigation.h"
#include "uiutilandroid/ListViewWidget.h"
#include "util/MyReturnInteger.h"
#include "util/MyReturnString.h"
#include "util/MyUtil.h"
#include "uiutil/MyAlert.h"

namespace translationchooser_detail {

// A Bible without a LANGUAGE parameter counts as English. The group list and the rows of each
// group both use this function, so a Bible's language always matches one of the groups considered.
QString languageOf(MyDb& db)
{
    const QString language = db.getDbParameter(QStringLiteral("LANGUAGE"));
    return language.isEmpty() ? QStringLiteral("en") : language;
}

struct Split {
    int mode = 0;
    QString code1, code2, code3, code4;
};

// Turns the holder objects that splitSelectedParallelType fills into one plain value, which a
// lambda can capture by copy.
Split split(const QString& selection)
{
    MyReturnInteger mode;
    MyReturnString c1, c2, c3, c4;
    MyBiblePanelUtil::splitSelectedParallelType(selection, mode, c1, c2, c3, c4);
    return Split{mode.value, c1.value, c2.value, c3.value, c4.value};
}

} // namespace translationchooser_detail

MyBibleTranslationChooserDialog::MyBibleTranslationChooserDialog(
    std::shared_ptr<MyBibleTranslationParallelChooserListener> listener, const QString& currentCode,
    bool withParallel, bool withMultiSelections)
    : chooserListener(std::move(listener)), currentTranslationCode(currentCode), offerParallel(withParallel),
      listMultiSelections(withMultiSelections)
{
    setDesignedDialog();
}

MyBibleTranslationChooserDialog::~MyBibleTranslationChooserDialog() noexcept = default;

std::shared_ptr<MyBibleTranslationChooserDialog> MyBibleTranslationChooserDialog::openMyBibleTranslationChooserDialog(
    std::shared_ptr<MyBibleTranslationParallelChooserListener> listener, const QString& selection,
    bool offerParallel, bool listMultiSelections)
{
    const auto parts = translationchooser_detail::split(selection);
    auto dialog = std::make_shared<MyBibleTranslationChooserDialog>(std::move(listener), parts.code1, offerParallel,
                                                                    listMultiSelections);
    // The constructor got only the first code. The whole string is kept just for a combination, so
    // currentSelection stays empty when a single translation is being read.
    if (!parts.code2.isEmpty() || !parts.code3.isEmpty() || !parts.code4.isEmpty())
        dialog->currentSelection = selection;
    dialog->show();
    // The keyboard starts on the translation being read.
    std::weak_ptr<MyDialog> alive = dialog;
    // The callback holds a weak pointer, so waiting for the focus doesn't keep the dialog alive; a
    // closed or destroyed dialog gives null.
    FocusNavigation::focusWhenShown([alive]() -> QWidget* {
        auto self = std::static_pointer_cast<MyBibleTranslationChooserDialog>(alive.lock());
        return self && self->isShowing() ? self->currentRowWidget() : nullptr;
    });
    return dialog;
}

// Walks the displayed rows from the top. A combination row equal to currentSelection that is met
// before the walk stops takes precedence, then the row of the current code, then the first child
// row. With a header at row 0, the selection at row 2 and the current code at row 3, target goes
// from 1 to 3, selectionRow is 2, and row 2 is used.
QWidget* MyBibleTranslationChooserDialog::currentRowWidget()
{
    auto* list = translationListView ? dynamic_cast<MyExpandableListViewWidget*>(translationListView->widget()) : nullptr;
    if (!list || !list->listWidget())
        return nullptr;
    int target = -1;
    int selectionRow = -1;
    for (int row = 0; row < list->rowCount(); ++row) {
        const auto [group, child] = list->rowAt(row);
        // A negative child index means the row is not an entry of a group, so it can't be a
        // target.
        if (child < 0)
            continue;
        if (target < 0)
            target = row;
        const QString object = translationListAdapter->getChildObj(group, child).toString();
        if (!currentSelection.isEmpty() && object == currentSelection && selectionRow < 0)
            selectionRow = row;
        if (object == currentTranslationCode) {
            target = row;
            // A recently used translation is listed again under its language; stopping at the
            // first match keeps the upper row.
            break;
        }
    }
    if (selectionRow >= 0)
        target = selectionRow;
    if (target < 0)
        return nullptr;
    ViewWidget* row = list->listWidget()->rowWidget(target);
    if (!row) {
        list->listWidget()->scrollToRow(target);
        return nullptr;
    }
    return FocusNavigation::firstFocusableIn(row);
}

QString MyBibleTranslationChooserDialog::getLangFordit(const QString& languageCode)
{
    return MyModule::getLangFordit(languageCode);
}

// Collects each language once, sorts the codes and then pulls the preferred ones to the front. For
// de, en, fr, he with de as both current and locale language, moving he gives he, de, en, fr,
// moving en gives en, he, de, fr, and moving de gives de, en, he, fr.
QStringList MyBibleTranslationChooserDialog::orderedLanguageCodes()
{
    QStringList codes;
    for (const auto& db : MyDbUtil::getInstance()->bibleDbV) {
        if (!db)
            continue;
        const QString language = translationchooser_detail::languageOf(*db);
        if (!codes.contains(language))
            codes << language;
    }
    codes.sort();
    // Each move puts its code first, so the last one named ends up in front.
    const QString moves[] = {QStringLiteral("he"), QStringLiteral("grc"), QStringLiteral("en"),
                             MyLanguageUtil::getCurLanguageCode(), MyLanguageUtil::getLocaleLanguage()};
    for (const QString& code : moves) {
        const qsizetype at = codes.indexOf(code);
        // A missing code gives -1 and a code already in front gives 0; neither needs a move.
        if (at > 0)
            codes.move(at, 0);
    }
    return codes;
}

void MyBibleTranslationChooserDialog::initState()
{
    MyDialog::initState();
    setTitle(MyUtil::fordit2(QStringLiteral("Translation_chooser")));

    cancelButton = std::make_shared<MyButtonCream>();
    cancelButton->id = QStringLiteral("cancelButton");
    cancelButton->text = QStringLiteral(" ") + MyUtil::fordit2(QStringLiteral("Cancel")) + QStringLiteral(" ");
    cancelButton->onClickListener = [this] { dismiss(); };
    parallelButton = std::make_shared<MyButtonBrown>();
    parallelButton->id = QStringLiteral("parallelButton");
    parallelButton->text = QStringLiteral(" ") + MyUtil::fordit2(QStringLiteral("Parallel")) + QStringLiteral(" ");
    parallelButton->onClickListener = [this] {
        // The listener and the code are copied first, so the callback works without touching this
        // dialog, which may be gone by then.
        auto listener = chooserListener;
        const QString code = currentTranslationCode;
        dismiss([listener, code] {
            if (listener)
                MyBibleTranslationParallelChooserDialog::open(listener, code);
        });
    };
    // The button is created in either case; when the parallel choice isn't offered it is simply
    // not added to the bar.
    if (offerParallel)
        addDialogButton(parallelButton);
    addDialogButton(cancelButton);

    setDialogTitleButton(SpecUtil::getAssetImage(QStringLiteral("icon_download")),
                         MyUtil::fordit2(QStringLiteral("Download")), [this] {
                             dismiss([] { MyUtil::post([] { AppUIUtil::openDownloadWindow(); }); });
                         });

    translationListView = std::make_shared<MyExpandableListView>();
    translationListView->id = QStringLiteral("translationListView");
    translationListView->layout_width = View::MATCH_PARENT;
    translationListView->layout_height = View::WRAP_CONTENT;
    // The title row and the button bar must stay inside the dialog's height.
    translationListView->maxHeight = std::max(120, getDialogMaxHeight() - 130);
    translationListAdapter = std::make_shared<MyExpandableListAdapter>(translationListView.get());
    translationListView->setAdapter(translationListAdapter);
    translationListView->onChildClickListener = [this](int group, int child) { itemClicked(group, child); };
    // This is the threshold refreshItems uses too: with fewer than two remembered entries there is
    // no last used group whose rows could be deleted.
    if (MyLastUsedBible::getInstance()->lastUsedBibleTypeV.size() >= 2)
        translationListView->onChildLongClickListener = [this](int group, int child) {
            itemLongClicked(group, child);
        };

    // refreshItems dereferences both the list and its adapter, so it can only be called once they
    // have been created.
    refreshItems();
    translationListAdapter->setChildIconVisible();
    translationListAdapter->setChildSubTitleVisible();
    translationListAdapter->childLeftMargin = 20;

    addDialogContent([this] { return std::static_pointer_cast<View>(translationListView); });
}

// Rebuilds the adapter from nothing, so it can be called repeatedly. The last used group, when it
// has rows, is added before the languages and so becomes group 0, the index itemLongClicked
// checks.
void MyBibleTranslationChooserDialog::refreshItems()
{
    using translationchooser_detail::split;
    MyDbUtil* registry = MyDbUtil::getInstance();
    const QStringList languages = orderedLanguageCodes();
    MyExpandableListAdapter& adapter = *translationListAdapter;
    adapter.removeAll();

    // Adds one row and stores t itself as the row's object, which the click handlers and the focus
    // search read back later. A tab in t marks a combination: its title names the mode, its
    // subtitle comes from the whole string, and its picture from the first code.
    auto addRow = [&adapter](int group, const QString& t) {
        QString title;
        QString subtitle;
        QString picture;
        if (!t.contains(u'\t')) {
            auto db = MyDbUtil::getDb(t);
            if (db) {
                title = QStringLiteral("<b>") + db->getModuleShortName() + QStringLiteral("</b>");
                subtitle = db->getModuleName();
            } else {
                // A code for which no database is found still gets a row, with asterisks in place
                // of its names.
                title = QStringLiteral("<b>**</b>");
                subtitle = QStringLiteral("***");
            }
            picture = t;
        } else {
            const auto parts = split(t);
            // Modes 2 and 1 are the values the parallel dialog reports for its Parallel and
            // Compare buttons.
            if (parts.mode == 2)
                title = QStringLiteral("<b>/") + MyUtil::fordit2(QStringLiteral("Parallel")) + QStringLiteral("</b>");
            else if (parts.mode == 1)
                title = QStringLiteral("<b>/") + MyUtil::fordit2(QStringLiteral("Compare")) + QStringLiteral("</b>");
            else
                title = QStringLiteral("<b></b>");
            subtitle = MyBiblePanelUtil::getParallelTabTitleFromParallelStr(t);
            picture = parts.code1;
        }
        const int child = adapter.addChild(group, title, t, QVariant(), picture);
        adapter.groupDS->setChildSubTitle(group, child, subtitle);
    };

    const MyVector<QString>& lastUsed = MyLastUsedBible::getInstance()->lastUsedBibleTypeV;
    if (lastUsed.size() >= 2) {
        QStringList rows;
        // Runs backwards, so the last element is shown first: stored entries A, B, C appear as C,
        // B, A.
        for (int i = lastUsed.size() - 1; i >= 0; --i) {
            const QString& entry = lastUsed.get(i);
            if (!entry.contains(u'\t')) {
                // Looking the code up here drops a remembered entry whose Bible isn't found,
                // instead of listing it with asterisks.
                auto bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(entry));
                if (bible)
                    rows << bible->getBibleModuleCode();
            } else if (listMultiSelections) {
                rows << entry;
            }
        }
        // The filters above can reject every entry, and then no empty group is added.
        if (!rows.isEmpty()) {
            const int group = adapter.addGroup(MyUtil::fordit2(QStringLiteral("Last_used")));
            for (const QString& row : rows)
                addRow(group, row);
        }
    }

    // The registry is scanned once for each language, so the Bibles within a group keep the
    // registry's order.
    for (const QString& language : languages) {
        QStringList rows;
        for (const auto& db : registry->bibleDbV) {
            auto bible = std::dynamic_pointer_cast<MyBibleDb>(db);
            if (bible && translationchooser_detail::languageOf(*bible) == language)
                rows << bible->getBibleModuleCode();
        }
        // orderedLanguageCodes counts every non-null database, while the rows accept only
        // MyBibleDb objects, so a language may end up without rows.
        if (rows.isEmpty())
            continue;
        const int group =
            adapter.addGroup(language + QStringLiteral("  (") + getLangFordit(language) + QStringLiteral(")"));
        for (const QString& row : rows)
            addRow(group, row);
    }
    translationListView->expandAllGroups();
    requestRefresh();
}

void MyBibleTranslationChooserDialog::itemClicked(int group, int child)
{
    try {
        const QString object = translationListAdapter->getChildObj(group, child).toString();
        auto parts = translationchooser_detail::split(object);
        // A row with a single code is reported as mode 0 with three empty codes, whatever mode the
        // split gave; a combination keeps its own mode and all its codes.
        if (parts.code2.isEmpty() && parts.code3.isEmpty() && parts.code4.isEmpty())
            parts = translationchooser_detail::Split{0, parts.code1, {}, {}, {}};
        // The callback owns copies of the listener and the parts, so it needs nothing from the
        // dialog when it runs.
        auto listener = chooserListener;
        dismiss([listener, parts] {
            if (listener)
                listener->onMyBibleTranslationParallelChooserListener(parts.mode, parts.code1, parts.code2,
                                                                      parts.code3, parts.code4);
        });
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyBibleTranslationChooserDialog::itemLongClicked(int group, int child)
{
    // Long clicks count only in the first group; in the groups below it they are ignored.
    if (group != 0)
        return;
    const QString object = translationListAdapter->getChildObj(group, child).toString();
    // The answer may come after this dialog has gone. The entry is then still removed from the
    // last used list, and only the redrawing of the rows is left out.
    std::weak_ptr<MyDialog> alive = weak_from_this();
    MyAlert::askToDelete(QString(),
                         MyUtil::fordit2(QStringLiteral("Are_you_sure_you_want_to_delete_this_item_")) +
                             QStringLiteral("\n") + MyBiblePanelUtil::getParallelTabTitleFromParallelStr(object),
                         [alive, object] {
                             try {
                                 MyLastUsedBible::getInstance()->removeLastUsedBibleType(object);
                                 if (auto self =
                                         std::static_pointer_cast<MyBibleTranslationChooserDialog>(alive.lock()))
                                     self->refreshItems();
                             } catch (...) {
                                 MyUtil::msgError(std::current_exception());
                             }
                         },
                         {});
}
