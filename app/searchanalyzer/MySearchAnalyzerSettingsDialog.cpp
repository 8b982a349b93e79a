/*
 * Lets the user pick how the analyzer groups its hits and passes the picks to a callback. The
 * constructor creates the widgets without items; initState then fills the boxes, attaches the
 * listeners, shows the tree's current settings and puts everything in a scrolling column. Items
 * carry a fixed code beside their label, and the getters read the codes. Some code works by item
 * position instead, so setLevels and onLevel1Changed depend on the order in fillItems. The dialog
 * reads the tree but does not write to it.
 */
#include "searchanalyzer/MySearchAnalyzerSettingsDialog.h"

#include "searchanalyzer/MySearchAnalyzerTreeUtil.h"

#include "prgutil/FontProperty.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonCream.h"
#include "uiutilandroid/CheckBox.h"
#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

namespace analyzersettings_detail {

std::shared_ptr<TextView> label(const QString& text, const char* id)
{
    auto view = std::make_shared<TextView>();
    view->id = QString::fromLatin1(id);
    view->setText(text);
    view->textColor = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    view->setLayoutMargin(0, 8, 0, 2);
    return view;
}

std::shared_ptr<ComboBox> combo(const char* id)
{
    auto box = std::make_shared<ComboBox>();
    box->id = QString::fromLatin1(id);
    box->layout_width = View::MATCH_PARENT;
    box->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor());
    return box;
}

} // namespace analyzersettings_detail

namespace asd = analyzersettings_detail;

MySearchAnalyzerSettingsDialog::MySearchAnalyzerSettingsDialog(std::shared_ptr<MySearchAnalyzerTreeUtil> tree,
                                                               ApplyAction apply)
    : mySearchAnalyzerTreeUtil(std::move(tree)), applyAction(std::move(apply))
{
    levelComboBox1 = asd::combo("levelComboBox1");
    levelComboBox2 = asd::combo("levelComboBox2");
    expandingLevelComboBox = asd::combo("expandingLevelComboBox");
    sortOrderComboBox = asd::combo("sortOrderComboBox");
    withGrayCheckBox = std::make_shared<CheckBox>();
    withGrayCheckBox->id = QStringLiteral("withGrayCheckBox");
    // Starting value, kept when there is no tree; with one, setLevels replaces it with the tree's
    // isWithGray.
    withGrayCheckBox->checked = false;
    levelDescTextView = asd::label(MyUtil::fordit2("Please_choose_grouping_levels_"), "levelDescTextView");
    levelDescTextView->setTextSize(20);
    level1TextView = asd::label(QStringLiteral("1)"), "level1TextView");
    level2TextView = asd::label(QStringLiteral("2)"), "level2TextView");
    expandingLevelTextView = asd::label(MyUtil::fordit2("Expanding_level"), "expandingLevelTextView");
    sortOrderTextView = asd::label(MyUtil::fordit2("Sort_order"), "sortOrderTextView");
    setDesignedDialog();
}

MySearchAnalyzerSettingsDialog::~MySearchAnalyzerSettingsDialog() noexcept = default;

// Clearing first keeps a second call from doubling the items. Positions follow the order added, so
// STEM is 0, WORD 1, STRONG 2 and STRONG2 3. onLevel1Changed relies on these numbers and has to
// change with them.
void MySearchAnalyzerSettingsDialog::fillItems()
{
    const QString strong = MyUtil::fordit2("Strong_s_number");
    for (const auto& box : {levelComboBox1, levelComboBox2}) {
        box->clearItems();
        box->addItem(QVariant(QStringLiteral("STEM")), MyUtil::fordit2("Stem"));
        box->addItem(QVariant(QStringLiteral("WORD")), MyUtil::fordit2("Word"));
        box->addItem(QVariant(QStringLiteral("STRONG")), strong);
        box->addItem(QVariant(QStringLiteral("STRONG2")), strong + QLatin1Char('-') + MyUtil::fordit2("All"));
    }
    expandingLevelComboBox->clearItems();
    // Code and position must stay equal here: setLevels selects by position, while
    // getExpandingLevel reads the code. The label is one higher, so " 2 " stands for 1.
    expandingLevelComboBox->addItem(QVariant(0), QStringLiteral(" 1 "));
    expandingLevelComboBox->addItem(QVariant(1), QStringLiteral(" 2 "));
    sortOrderComboBox->clearItems();
    sortOrderComboBox->addItem(QVariant(QStringLiteral("NAME")), MyUtil::fordit2("Name"));
    sortOrderComboBox->addItem(QVariant(QStringLiteral("HIT")), MyUtil::fordit2("Hit"));
    withGrayCheckBox->text = QStringLiteral("+") + MyUtil::fordit2("Gray");
}

void MySearchAnalyzerSettingsDialog::initState()
{
    MyDialog::initState();
    setTitle(MyUtil::fordit2("Search_analyzer"));
    okButton = std::make_shared<MyButtonBlue>();
    okButton->id = QStringLiteral("analyzerOkButton");
    okButton->text = MyUtil::fordit2("Ok");
    okButton->onClickListener = [this] {
        MyUtil::runGuarded([this] {
            // The selections are read and passed on before the dialog is dismissed; if the action
            // throws, dismiss is not reached. With an empty action, Ok only closes the dialog.
            if (applyAction)
                applyAction(getLevelVector(), getExpandingLevel(), getSortOrder(), withGray());
            MyUtil::launch(dismiss());
        });
    };
    cancelButton = std::make_shared<MyButtonCream>();
    cancelButton->id = QStringLiteral("analyzerCancelButton");
    cancelButton->text = MyUtil::fordit2("Cancel");
    cancelButton->onClickListener = [this] { MyUtil::runGuarded([this] { MyUtil::launch(dismiss()); }); };
    addDialogButton(okButton);
    addDialogButton(cancelButton);
    fillItems();
    // Attached after fillItems, so the first filling of the boxes can't reach the handlers, and
    // before setLevels, so they are in place when the tree's levels are selected.
    levelComboBox1->onItemSelectedListener = [this] { MyUtil::runGuarded([this] { onLevel1Changed(); }); };
    levelComboBox2->onItemSelectedListener = [this] { MyUtil::runGuarded([this] { onLevel2Changed(); }); };
    if (mySearchAnalyzerTreeUtil)
        setLevels(mySearchAnalyzerTreeUtil->levelV, mySearchAnalyzerTreeUtil->expandingLevel,
                  mySearchAnalyzerTreeUtil->sortOrder, mySearchAnalyzerTreeUtil->isWithGray);
    auto content = layout_searchanalyzer_filter();
    addDialogContent([content] { return content; });
}

void MySearchAnalyzerSettingsDialog::setLevels(const QStringList& levels, int expandingLevel, const QString& sortOrder,
                                               bool gray)
{
    // Levels after the second are ignored, and a shorter list leaves the remaining box as it is.
    for (int i = 0; i < 2 && i < levels.size(); ++i) {
        auto& box = i == 0 ? *levelComboBox1 : *levelComboBox2;
        // A code that isn't among the items gives a negative position, and the box keeps its
        // selection.
        const int position = box.getArrayAdapterCodePosition(QVariant(levels.at(i)));
        if (position >= 0)
            box.setSelection(position);
    }
    expandingLevelComboBox->setSelection(expandingLevel);
    sortOrderComboBox->setSelectedItem(QVariant(sortOrder));
    withGrayCheckBox->checked = gray;
}

void MySearchAnalyzerSettingsDialog::onLevel1Changed()
{
    const int first = levelComboBox1->getSelectedItemPosition();
    const int second = levelComboBox2->getSelectedItemPosition();
    if (first == 0)
        MyUtil::myToast(MyUtil::fordit2("This_function_is_under_development_"));
    // Stem and word (0, 1) form one group, the Strong choices (2, 3) the other; when both boxes
    // are in the same group, the second moves to the other one. WORD with STEM turns the second
    // into STRONG, STRONG with STRONG2 turns it into WORD. A mixed pair stays untouched.
    if ((first == 0 || first == 1) && (second == 0 || second == 1))
        levelComboBox2->setSelection(2);
    else if ((first == 2 || first == 3) && (second == 2 || second == 3))
        levelComboBox2->setSelection(1);
    refresh();
}

void MySearchAnalyzerSettingsDialog::onLevel2Changed()
{
    if (levelComboBox2->getSelectedItemPosition() == 0)
        MyUtil::myToast(MyUtil::fordit2("This_function_is_under_development_"));
}

// Box order gives level order: WORD above STRONG returns WORD, STRONG. A box with an empty code is
// left out, so callers can't count on two entries.
QStringList MySearchAnalyzerSettingsDialog::getLevelVector() const
{
    QStringList levels;
    for (const auto& box : {levelComboBox1, levelComboBox2}) {
        const QString code = box->getSelectedItemCode().toString();
        if (!code.isEmpty())
            levels << code;
    }
    return levels;
}

// A code that doesn't convert to a number reads as 0, the same as the item labelled 1.
int MySearchAnalyzerSettingsDialog::getExpandingLevel() const
{
    return expandingLevelComboBox->getSelectedItemCode().toInt();
}

QString MySearchAnalyzerSettingsDialog::getSortOrder() const { return sortOrderComboBox->getSelectedItemCode().toString(); }

bool MySearchAnalyzerSettingsDialog::withGray() const { return withGrayCheckBox->checked.value_or(false); }

std::shared_ptr<View> MySearchAnalyzerSettingsDialog::layout_searchanalyzer_filter()
{
    auto column = std::make_shared<LinearLayout>();
    column->orientation = LinearLayout::VERTICAL;
    column->layout_width = View::MATCH_PARENT;
    column->layout_height = View::WRAP_CONTENT;
    // The list order is the order in which the column receives its views. The casts give the
    // different widget types one element type, which the braced list needs.
    for (const std::shared_ptr<View>& v :
         {std::static_pointer_cast<View>(levelDescTextView), std::static_pointer_cast<View>(level1TextView),
          std::static_pointer_cast<View>(levelComboBox1), std::static_pointer_cast<View>(level2TextView),
          std::static_pointer_cast<View>(levelComboBox2), std::static_pointer_cast<View>(expandingLevelTextView),
          std::static_pointer_cast<View>(expandingLevelComboBox), std::static_pointer_cast<View>(sortOrderTextView),
          std::static_pointer_cast<View>(sortOrderComboBox), std::static_pointer_cast<View>(withGrayCheckBox)})
        column->addView(v);
    // The column is as tall as its content, so it sits in a scroll view to stay reachable when the
    // dialog is shorter.
    auto scroll = std::make_shared<ScrollViewA>();
    scroll->id = QStringLiteral("analyzerSettingsScroll");
    scroll->layout_width = View::MATCH_PARENT;
    scroll->addView(column);
    return scroll;
}
