/*
 * Turns a list of recommended module codes into a grouped list with ticks, and the ticks into
 * downloads. initState looks up the codes on the site, makes records private to the dialog,
 * applies stored choices and sorts the records into nine groups for the adapter. A click changes
 * the record and the stored setting together, so the choice is there again next time. Ok gathers
 * the ticked records that the site offers, closes the dialog and queues them on the download
 * screen.
 */
#include "download/MyDownloadRecommendedDialog.h"

#include "download/MyDownloadActivity.h"
#include "download/MyDownloadExpandableListAdapter.h"
#include "download/MyDownloadRecommendedExpandableListAdapter.h"
#include "download/MyDownloadSite.h"

#include "db/MySysDataDbSQL.h"
#include "module/MyModule.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/CheckBox.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

namespace recommended_detail {

QString recommendedGroupTitle(const char* kind)
{
    // For "Bible", with the words untranslated, this gives "<b> Bible</b> - Recommended"; the
    // adapter's group view parses the tags.
    return QStringLiteral("<b> ") + MyUtil::fordit2(kind) + QStringLiteral("</b> - ") + MyUtil::fordit2("Recommended");
}

} // namespace recommended_detail

using namespace recommended_detail;

MyDownloadRecommendedDialog::MyDownloadRecommendedDialog(std::shared_ptr<MyDownloadSite> currentSite,
                                                         MyVector<QString> codes,
                                                         std::weak_ptr<MyDownloadActivity> screen)
    : m_myDownloadActivity(std::move(screen)), m_site(std::move(currentSite)), m_recommendedV(std::move(codes))
{
    setDesignedDialog();
}

QString MyDownloadRecommendedDialog::questionKey()
{
    // The program version is part of the key, so under another version the question and the ticks
    // start from their defaults again.
    return QStringLiteral("QUESTION_MESSAGE_DOWNLOAD_") + MyDownloadSite::programVersion();
}

// Built on the question's key, so ticks are kept per version too. The code must not be empty, or
// the key would be that of the question itself.
QString MyDownloadRecommendedDialog::moduleKey(const QString& code) { return questionKey() + code; }

void MyDownloadRecommendedDialog::initState()
{
    MyDialog::initState();
    setTitle(MyUtil::fordit2("Recommended_downloads"));
    std::weak_ptr<MyDialog> weak = shared_from_this();
    // Resolved at the moment of a callback; the result is null once the dialog is gone, so callers
    // test it.
    const auto self = [weak] { return std::static_pointer_cast<MyDownloadRecommendedDialog>(weak.lock()); };

    m_cancelButton = std::make_shared<MyToolBarButton>(MyUtil::fordit2("Cancel"));
    m_cancelButton->id = QStringLiteral("recommendedCancelButton");
    m_cancelButton->myInit();
    m_cancelButton->setImageDrawable(SpecUtil::getCancelIcon(m_cancelButton.get()));
    m_cancelButton->setOnClickListener([self] {
        if (auto d = self())
            MyUtil::launch(d->dismiss());
    });
    m_downloadButton = std::make_shared<MyButtonBlue>();
    m_downloadButton->id = QStringLiteral("recommendedDownloadButton");
    m_downloadButton->text = MyUtil::fordit2("Download");
    // Just a first value: it is set again below, once it is known whether the site has any of the
    // listed modules.
    m_downloadButton->enabled = !m_recommendedV.empty();
    m_downloadButton->setOnClickListener([self] {
        if (auto d = self())
            d->okButtonClicked();
    });
    addDialogButton(m_cancelButton);
    addDialogButton(m_downloadButton);

    // Groups in their fixed order; index 0 holds the newer versions of installed modules.
    MyVector<std::shared_ptr<MyModule>> groups[9];
    const auto db = AppUtil::getSysDataDb();
    QSet<QString> notOnSite;
    for (const QString& code : m_recommendedV.list) {
        // Without a site no code is found, so all of them end up in notOnSite.
        std::shared_ptr<MyModule> found = m_site ? m_site->getModule(code) : nullptr;
        // The built-in record tells what the module is; the site could not deliver it.
        if (!found)
            notOnSite.insert(code);
        // A clone, because the tick and row set here belong to this dialog and must not reach the
        // site's own record.
        auto record = found ? found->clone() : std::make_shared<MyModule>(code);
        // The clone may bring along the row and tick of the original, so both are cleared.
        record->rowView.reset();
        record->isSelected.reset();
        // With nothing stored, or "YES", isSelected stays unset, which isTicked reads as ticked.
        // Any other value, such as "NO", unticks the record.
        const QString stored = db->getProperty(moduleKey(code), QString());
        if (!stored.isNull() && stored != QLatin1String("YES"))
            record->isSelected = false;
        // A record without a title is left out of the list altogether, whatever its stored tick.
        if (record->title.isEmpty())
            continue;
        // The first match wins: a Bible with a newer version goes to group 0, not 1. A record that
        // matches no test keeps -1 and is not listed. The numbers must agree with the order of the
        // titles below.
        int index = -1;
        if (record->isThereANewerOne())
            index = 0;
        else if (record->isBible)
            index = 1;
        else if (record->isDict)
            index = 2;
        else if (record->isCmt)
            index = 3;
        else if (record->isEbook)
            index = 4;
        else if (record->isRef)
            index = 6;
        else if (record->isMap)
            index = 5;
        else if (record->isTransl)
            index = 7;
        else if (record->isAudioBible)
            index = 8;
        if (index >= 0)
            groups[index].add(record);
    }
    m_recommendedListView = std::make_shared<MyExpandableListView>();
    m_recommendedListView->id = QStringLiteral("recommendedExpandableListView");
    m_recommendedListView->myInit();
    m_recommendedListView->layout_width = View::MATCH_PARENT;
    // Keeps 160 free for the rest of the dialog and caps the list at 420: a dialog maximum of 500
    // gives 340, one of 700 gives 420.
    m_recommendedListView->maxHeight = std::min(getDialogMaxHeight() - 160, 420);
    m_recommendedAdapter = std::make_shared<MyDownloadRecommendedExpandableListAdapter>(m_recommendedListView.get());
    m_recommendedAdapter->notOnSite = notOnSite;
    // Indexed by the same numbers as the groups; a change of order has to be made in both places.
    const QString titles[9] = {QStringLiteral("<b> ") + MyUtil::fordit2("Newer_modules") + QStringLiteral("</b>"),
                               recommendedGroupTitle("Bible"),
                               recommendedGroupTitle("Dictionary"),
                               recommendedGroupTitle("Commentary"),
                               recommendedGroupTitle("E_book"),
                               recommendedGroupTitle("Map"),
                               recommendedGroupTitle("Cross_references"),
                               recommendedGroupTitle("Translate"),
                               recommendedGroupTitle("Audio_Bible_import")};
    bool anyOffered = false;
    for (int i = 0; i < 9; ++i) {
        if (groups[i].empty())
            continue;
        // Empty groups are skipped, so the adapter's index can differ from i. If groups 0 and 3
        // alone are filled, i is 3 for the second one added; children must use the returned index.
        const int group = m_recommendedAdapter->addGroup(titles[i]);
        for (const auto& record : groups[i].list) {
            m_recommendedAdapter->addChild(group, record->moduleCode, QVariant::fromValue(record));
            anyOffered = anyOffered || !notOnSite.contains(record->moduleCode);
        }
    }
    // When the site has none of the listed modules, Download stays off, as okButtonClicked would
    // have nothing to collect.
    m_downloadButton->enabled = anyOffered;
    m_recommendedListView->setAdapter(m_recommendedAdapter);
    m_recommendedListView->expandAllGroups();
    m_recommendedListView->setOnChildClickListener([self](int g, int c) {
        if (auto d = self())
            d->toggle(g, c);
    });

    m_askCheckBox = std::make_shared<CheckBox>();
    m_askCheckBox->id = QStringLiteral("askCheckBox");
    m_askCheckBox->text = MyUtil::fordit2("Show_this_dialog_in_the_future");
    m_askCheckBox->color = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    // A question never answered counts as "YES", so the box starts ticked.
    m_askCheckBox->checked = db->getProperty(questionKey(), QStringLiteral("YES")) == QLatin1String("YES");
    m_askCheckBox->onCheckedChanged = [self] {
        auto d = self();
        if (!d)
            return;
        try {
            const auto sys = AppUtil::getSysDataDb();
            // The new state comes from the stored setting, not from the box. The box changes after
            // the write, so it keeps its old state if storing throws.
            const bool was = sys->getProperty(questionKey(), QStringLiteral("YES")) == QLatin1String("YES");
            sys->setProperty(questionKey(), was ? QStringLiteral("NO") : QStringLiteral("YES"));
            d->m_askCheckBox->checked = !was;
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    };
    addDialogContent([this] { return std::static_pointer_cast<View>(m_recommendedListView); });
    addDialogContent([this] { return std::static_pointer_cast<View>(m_askCheckBox); });
}

void MyDownloadRecommendedDialog::toggle(int group, int child)
{
    setState([&] {
        try {
            const auto record = m_recommendedAdapter->getChildModule(group, child);
            // Rows of modules the site lacks ignore clicks, so their stored choice is left as it
            // was.
            if (!record || !m_recommendedAdapter->isOffered(*record))
                return;
            // An unset tick counts as ticked, so the first click on such a row unticks it and
            // stores "NO".
            const bool ticked = !MyDownloadRecommendedExpandableListAdapter::isTicked(*record);
            record->isSelected = ticked;
            AppUtil::getSysDataDb()->setProperty(moduleKey(record->moduleCode),
                                                 ticked ? QStringLiteral("YES") : QStringLiteral("NO"));
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
}

void MyDownloadRecommendedDialog::okButtonClicked()
{
    // Gathered before the dialog closes, with the same two tests that decide how a row's tick is
    // drawn, so what is queued matches what was shown.
    MyVector<std::shared_ptr<MyModule>> ticked;
    for (int g = 0; g < m_recommendedAdapter->getGroupCount(); ++g)
        for (int c = 0; c < m_recommendedAdapter->getChildrenCount(g); ++c)
            if (auto record = m_recommendedAdapter->getChildModule(g, c);
                record && m_recommendedAdapter->isOffered(*record) &&
                MyDownloadRecommendedExpandableListAdapter::isTicked(*record))
                ticked.add(record);
    auto screen = m_myDownloadActivity;
    // The callback owns a copy of the list, whose shared pointers keep the records alive after the
    // dialog. With nothing ticked, or the screen gone, the dialog closes and nothing is queued.
    MyUtil::launch(dismiss([screen, ticked] {
        try {
            if (auto s = screen.lock())
                for (const auto& record : ticked.list)
                    s->addDownloadingLayout(record);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    }));
}
