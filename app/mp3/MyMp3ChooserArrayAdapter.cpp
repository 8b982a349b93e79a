/*
 * Builds the rows of the chooser list, each an icon and a text in one row layout. The constructor
 * reads the stored choice once, and getView compares each row's code with that copy to decide
 * which icon to show, while idAt turns a position back into the code for the dialog's handlers.
 */
#include "mp3/MyMp3ChooserArrayAdapter.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "util/MyCodeString.h"
#include "util/MyUtil.h"

MyMp3ChooserArrayAdapter::MyMp3ChooserArrayAdapter(ListViewA* list) : MyListViewAdapter(list)
{
    try {
        tickedId = MyUtil::stringToInt(AppUtil::getSysDataDb()->getProperty(QStringLiteral("LAST_AUDIOBIBLE_ID")), 0);
    } catch (...) {
        tickedId = 0;
        MyUtil::msgError(std::current_exception());
    }
}

int MyMp3ChooserArrayAdapter::idAt(int position) const
{
    const auto item = getItem(position).value<std::shared_ptr<MyCodeString>>();
    // A position whose item holds no MyCodeString gives 0 instead of throwing, the same number
    // tickedId uses for no choice.
    return item ? item->code.toInt() : 0;
}

ViewWidget* MyMp3ChooserArrayAdapter::getView(int position, ViewState* state)
{
    auto rowLayout = std::make_shared<LinearLayout>();
    auto imageView = std::make_shared<ImageView>();
    auto textView = std::make_shared<TextView>();
    try {
        const auto item = getItem(position).value<std::shared_ptr<MyCodeString>>();
        if (!item)
            throw std::runtime_error("audio Bible row without a value");
        const bool ticked = item->code.toInt() == tickedId;
        imageView->image = ticked ? SpecUtil::getOkIconResId() : SpecUtil::getEmptyIcon();
        imageView->id = QStringLiteral("mp3Icon%1").arg(ticked ? QStringLiteral("Ticked") : QString());
        textView->text = item->text;
        rowLayout->id = QStringLiteral("mp3Row%1").arg(position);
        initOnItemClick(rowLayout.get(), position, state);
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        // The failure may have come after some of the widgets were filled, so all three are
        // replaced and the layout call below still gets a complete, blank row.
        rowLayout = std::make_shared<LinearLayout>();
        imageView = std::make_shared<ImageView>();
        textView = std::make_shared<TextView>();
    }
    return layout_mp3_list(state, rowLayout.get(), imageView.get(), textView.get());
}
