/*
 * Offers the window layouts in an alert and applies the one picked. Each layout button launches
 * the coroutine chooseSplitType, which first sets AppUIUtil::splitType and then awaits the panel
 * selection, passing afterSelection as the callback. That static field is the state the steps
 * share: the callback reads it when it stores the setting and gets no argument.
 */
#include "bible/MyBibleSplitWindowMenu.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "uiutil/MyAlert.h"
#include "util/MyUtil.h"

namespace splitmenu_detail {

// Saves whatever AppUIUtil::splitType holds when the callback runs, so a split that was turned off
// is stored as an empty string.
void afterSelection()
{
    AppUIUtil::selectBiblePanelPlus();
    AppUIUtil::splitWindowMenuPlus();
    AppUtil::getSysDataDb()->setDbParameter(QStringLiteral("MAINSPLITWINDOWTYPE"), AppUIUtil::splitType);
}

} // namespace splitmenu_detail

QCoro::Task<> MyBibleSplitWindowMenu::chooseSplitType(QString splitType)
{
    AppUIUtil::splitType = splitType;
    // With no second panel the Bible panel itself is selected; a type such as "MAP" is passed on
    // unchanged.
    const QString code = splitType.isEmpty() ? QStringLiteral("BIBLE") : splitType;
    co_await AppUIUtil::selectPanel(code, [] { splitmenu_detail::afterSelection(); }, true);
}

void MyBibleSplitWindowMenu::splitWindowMenuChooser()
{
    MyAlert alert(MyUtil::fordit2("Window_layout"));
    const std::pair<QString, QString> entries[] = {
        {QStringLiteral("<<") + MyUtil::fordit2("Turn_off") + QStringLiteral(">>"), QString(QLatin1String(""))},
        {QStringLiteral("+ ") + MyUtil::fordit2("Search"), QStringLiteral("SEARCH")},
        {QStringLiteral("+ ") + MyUtil::fordit2("Search") + QStringLiteral(" II."), QStringLiteral("DICTSEARCH")},
        {QStringLiteral("+ ") + MyUtil::fordit2("Note"), QStringLiteral("NOTE")},
        {QStringLiteral("+ ") + MyUtil::fordit2("Verse_list"), QStringLiteral("BOOKMARK")},
        {QStringLiteral("+ ") + MyUtil::fordit2("E_book"), QStringLiteral("DICT")},
        {QStringLiteral("+ ") + MyUtil::fordit2("Highlight"), QStringLiteral("HIGHLIGHT")},
        {QStringLiteral("+ ") + MyUtil::fordit2("Map"), QStringLiteral("MAP")},
    };
    for (const auto& [text, type] : entries) {
        // The button's lambda keeps this copy, since a reference into the local entries array
        // would dangle after the method returns.
        const QString splitType = type;
        alert.addButton(text, [splitType] { MyUtil::launch([splitType] { return chooseSplitType(splitType); }); });
    }
    alert.addCancelButton();
    alert.show();
}
