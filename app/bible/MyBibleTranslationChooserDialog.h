#pragma once

#include "uiutil/MyDialog.h"

#include <QStringList>

#include <functional>
#include <memory>

class MyBibleTranslationParallelChooserListener;
class MyButtonBrown;
class MyButtonCream;
class MyExpandableListAdapter;
class MyExpandableListView;

/// Picks one installed translation, or a saved combination from the last
/// used list, grouped by language; the pick goes to the listener as a mode
/// and up to four codes once the dialog has closed.
class MyBibleTranslationChooserDialog : public MyDialog {
public:
    MyBibleTranslationChooserDialog(std::shared_ptr<MyBibleTranslationParallelChooserListener> listener,
                                    const QString& currentCode, bool offerParallel = true,
                                    bool listMultiSelections = true);
    ~MyBibleTranslationChooserDialog() noexcept override;

    /// What every opener calls: the dialog on the first code of the opener's
    /// selection string, shown at once.
    static std::shared_ptr<MyBibleTranslationChooserDialog>
    openMyBibleTranslationChooserDialog(std::shared_ptr<MyBibleTranslationParallelChooserListener> listener,
                                        const QString& selection, bool offerParallel, bool listMultiSelections);

    /// The display name of a language code from the module catalogue ("" for an unknown one).
    static QString getLangFordit(const QString& languageCode);

    std::shared_ptr<MyBibleTranslationParallelChooserListener> chooserListener;
    QString currentTranslationCode;
    /// The opener's whole selection: with several translations read, the keyboard starts on its row.
    QString currentSelection;
    bool offerParallel = true;
    bool listMultiSelections = true;
    std::shared_ptr<MyExpandableListView> translationListView;
    std::shared_ptr<MyExpandableListAdapter> translationListAdapter;
    std::shared_ptr<MyButtonCream> cancelButton;
    std::shared_ptr<MyButtonBrown> parallelButton;

    void initState() override;
    void refreshItems();
    /// A row click: the row's translation or combination goes to the listener.
    void itemClicked(int group, int child);
    /// The deletion question for a row of the last used group.
    void itemLongClicked(int group, int child);

    /// The control of the first row of the current translation (else of the
    /// first row) that takes the keyboard focus; null while it is not built
    /// (the list is scrolled to it for the next try).
    QWidget* currentRowWidget();

    /// The language codes of the open Bibles in the order of the groups.
    static QStringList orderedLanguageCodes();
};
