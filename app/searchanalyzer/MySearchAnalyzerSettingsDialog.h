#pragma once

#include "uiutil/MyDialog.h"

#include <QStringList>

#include <functional>
#include <memory>

class CheckBox;
class ComboBox;
class MyButtonBlue;
class MyButtonCream;
class MySearchAnalyzerTreeUtil;
class TextView;

/// How the search analyzer groups its hits: the keys of the two levels, how
/// far the tree opens, the order of the values and the grey Strong numbers.
/// Nothing is stored; Ok hands the choice to the apply action.
class MySearchAnalyzerSettingsDialog : public MyDialog {
public:
    using ApplyAction =
        std::function<void(const QStringList& levels, int expandingLevel, const QString& sortOrder, bool withGray)>;

    MySearchAnalyzerSettingsDialog(std::shared_ptr<MySearchAnalyzerTreeUtil> tree, ApplyAction apply);
    ~MySearchAnalyzerSettingsDialog() noexcept override;

    std::shared_ptr<MySearchAnalyzerTreeUtil> mySearchAnalyzerTreeUtil;
    ApplyAction applyAction;
    std::shared_ptr<MyButtonBlue> okButton;
    std::shared_ptr<MyButtonCream> cancelButton;
    std::shared_ptr<TextView> levelDescTextView;
    std::shared_ptr<TextView> level1TextView;
    std::shared_ptr<ComboBox> levelComboBox1;
    std::shared_ptr<TextView> level2TextView;
    std::shared_ptr<ComboBox> levelComboBox2;
    std::shared_ptr<TextView> expandingLevelTextView;
    std::shared_ptr<ComboBox> expandingLevelComboBox;
    std::shared_ptr<TextView> sortOrderTextView;
    std::shared_ptr<ComboBox> sortOrderComboBox;
    std::shared_ptr<CheckBox> withGrayCheckBox;

    void initState() override;
    void setLevels(const QStringList& levels, int expandingLevel, const QString& sortOrder, bool gray);
    QStringList getLevelVector() const;
    int getExpandingLevel() const;
    QString getSortOrder() const;
    bool withGray() const;
    std::shared_ptr<View> layout_searchanalyzer_filter();
    /// The first level's choice changed: the message for stems, the second level kept apart.
    void onLevel1Changed();
    void onLevel2Changed();

private:
    void fillItems();
};
