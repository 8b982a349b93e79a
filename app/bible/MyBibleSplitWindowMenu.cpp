#include "bible/MyBibleSplitWindowMenu.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "uiutil/MyAlert.h"
#include "util/MyUtil.h"

namespace splitmenu_detail {

QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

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
    const QString code = splitType.isEmpty() ? QStringLiteral("BIBLE") : splitType;
    co_await AppUIUtil::selectPanel(code, [] { splitmenu_detail::afterSelection(); }, true);
}

void MyBibleSplitWindowMenu::splitWindowMenuChooser()
{
    using splitmenu_detail::tr;
    MyAlert alert(tr("Window_layout"));
    const std::pair<QString, QString> entries[] = {
        {QStringLiteral("<<") + tr("Turn_off") + QStringLiteral(">>"), QString(QLatin1String(""))},
        {QStringLiteral("+ ") + tr("Search"), QStringLiteral("SEARCH")},
        {QStringLiteral("+ ") + tr("Search") + QStringLiteral(" II."), QStringLiteral("DICTSEARCH")},
        {QStringLiteral("+ ") + tr("Note"), QStringLiteral("NOTE")},
        {QStringLiteral("+ ") + tr("Verse_list"), QStringLiteral("BOOKMARK")},
        {QStringLiteral("+ ") + tr("E_book"), QStringLiteral("DICT")},
        {QStringLiteral("+ ") + tr("Highlight"), QStringLiteral("HIGHLIGHT")},
        {QStringLiteral("+ ") + tr("Map"), QStringLiteral("MAP")},
    };
    for (const auto& [text, type] : entries) {
        const QString splitType = type;
        alert.addButton(text, [splitType] { MyUtil::launch([splitType] { return chooseSplitType(splitType); }); });
    }
    alert.addCancelButton();
    alert.show();
}
