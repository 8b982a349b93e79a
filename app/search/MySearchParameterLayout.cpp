/*
 * Shows one search record as four drop-down boxes and moves the choices both ways. The constructor
 * fills the boxes, selects what the record holds and stacks them. A changed selection reaches the
 * record only when operation_FillSearchParam is called. The record is shared, so its other holders
 * see what is written, and without a record both directions do nothing.
 */
#include "search/MySearchParameterLayout.h"

#include "search/MySearchParam.h"

#include "prgutil/FontProperty.h"
#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/LinearLayout.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

namespace searchparameter_detail {

// The value is the exact text stored in the record; the label is only the translated text on
// screen.
struct Choice {
    const char* value;
    QString label;
};

// The order of the choices matters: the first one is what select falls back to.
std::shared_ptr<ComboBox> selector(const char* id, const QList<Choice>& choices)
{
    auto box = std::make_shared<ComboBox>();
    box->id = QString::fromLatin1(id);
    box->layout_width = View::MATCH_PARENT;
    box->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor());
    box->setLayoutMargin(0, 5, 0, 0);
    for (const Choice& c : choices)
        box->addItem(QVariant(QString::fromLatin1(c.value)), c.label);
    return box;
}

// The bound of 2 fits the longest lists here, which have three choices. A fourth choice would be
// shown but not written until the bound is raised.
void write(const ComboBox& box, QString& field)
{
    const int position = box.getSelectedItemPosition();
    if (position >= 0 && position <= 2)
        field = box.items.get(position)->code.toString();
}

// A value the box does not offer selects the first choice. WHERECODE, for example, has no entry in
// the place box, so WHERETEXT is shown and the next fill stores that.
void select(ComboBox& box, const QString& value)
{
    const int position = box.getArrayAdapterCodePosition(QVariant(value));
    box.setSelection(position >= 0 ? position : 0);
}

} // namespace searchparameter_detail

namespace spd = searchparameter_detail;

MySearchParameterLayout::MySearchParameterLayout(std::shared_ptr<MySearchParam> param)
    : searchParam(std::move(param)), contentLayout(std::make_shared<LinearLayout>())
{
    // Marks the slower choices in their labels only; the stored values stay WORDPORTION and
    // WITHOUTACCENTS.
    const QString slow = QStringLiteral(" (") + MyUtil::fordit2("Slow") + QLatin1Char(')');
    searchTypeComboBox = spd::selector("searchTypeComboBox", {{"WORDSTART", MyUtil::fordit2("Start_of_the_words")},
                                                              {"WORDEXACT", MyUtil::fordit2("Exact_words")},
                                                              {"WORDPORTION", MyUtil::fordit2("Portion") + slow}});
    searchAccentsComboBox =
        spd::selector("searchAccentsComboBox", {{"WITHACCENTS", MyUtil::fordit2("With_accents")},
                                                {"WITHOUTACCENTS", MyUtil::fordit2("Without_accents") + slow}});
    const QString bible = MyUtil::fordit2("Bible") + QStringLiteral(": ");
    searchIntervalComboBox =
        spd::selector("searchIntervalComboBox", {{"ENTIRE", bible + MyUtil::fordit2("Entire_Bible")},
                                                 {"OLD", bible + MyUtil::fordit2("Old_Testament")},
                                                 {"NEW", bible + MyUtil::fordit2("New_Testament")}});
    const QString dictionary = MyUtil::fordit2("Dictionary") + QStringLiteral(": ");
    searchWhereComboBox = spd::selector("searchWhereComboBox",
                                        {{"WHERETEXT", dictionary + MyUtil::fordit2("In_text")},
                                         {"WHEREENTRY", dictionary + MyUtil::fordit2("In_entry")},
                                         {"WHERETRANSLITERATION", dictionary + MyUtil::fordit2("In_transliteration")}});
    // Must come after all four boxes are made, because selectFromParam dereferences each of them.
    selectFromParam();
    contentLayout->id = QStringLiteral("searchParameterLayout");
    contentLayout->orientation = LinearLayout::VERTICAL;
    contentLayout->layout_width = View::MATCH_PARENT;
    contentLayout->layout_height = View::WRAP_CONTENT;
    // The range and the place follow the word mode and the accents, so a
    // search of one Testament or of the headwords is one choice away.
    for (const auto& box : {searchTypeComboBox, searchAccentsComboBox, searchIntervalComboBox, searchWhereComboBox})
        contentLayout->addView(box);
}

void MySearchParameterLayout::selectFromParam()
{
    if (!searchParam)
        return;
    spd::select(*searchTypeComboBox, searchParam->searchType);
    spd::select(*searchAccentsComboBox, searchParam->searchAccents);
    spd::select(*searchIntervalComboBox, searchParam->searchInterval);
    spd::select(*searchWhereComboBox, searchParam->searchWhere);
}

void MySearchParameterLayout::operation_FillSearchParam()
{
    if (!searchParam)
        return;
    spd::write(*searchTypeComboBox, searchParam->searchType);
    spd::write(*searchAccentsComboBox, searchParam->searchAccents);
    spd::write(*searchIntervalComboBox, searchParam->searchInterval);
    spd::write(*searchWhereComboBox, searchParam->searchWhere);
}
