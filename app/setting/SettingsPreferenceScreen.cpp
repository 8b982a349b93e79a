#include "setting/SettingsPreferenceScreen.h"

#include "setting/Preference.h"

#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/ImageButton.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPointer>
#include <QWidget>

SettingsAppBar::SettingsAppBar()
{
    bar = std::make_shared<LinearLayout>();
    bar->id = QStringLiteral("settingsAppBar");
    bar->orientation = LinearLayout::HORIZONTAL;
    bar->layout_width = View::MATCH_PARENT;
    bar->layout_height = View::WRAP_CONTENT;
    bar->setGravity(QStringLiteral("center_vertical"));
    bar->setPadding(16, 12, 6, 12);
    backButton = std::make_shared<ImageButton>();
    backButton->id = QStringLiteral("settingsBackButton");
    backButton->setLayoutMargin(0, 0, 10, 0);
    titleView = std::make_shared<TextView>();
    titleView->id = QStringLiteral("settingsTitle");
    titleView->layout_width = View::MATCH_PARENT;
    titleView->layout_weight = 1;
    titleView->typeface = QFont(QString(), -1, 700);
    titleView->setSingleLine();
    closeButton = std::make_shared<ImageButton>();
    closeButton->id = QStringLiteral("settingsCloseButton");
    closeButton->setLayoutMargin(0, 0, 10, 0);
    bar->children = {backButton, titleView, closeButton};
}

namespace {

void showAction(ImageButton& button, const QString& image, const QString& tooltip, std::function<void()> action)
{
    if (action) {
        button.image = SpecUtil::getAssetImage(image);
        button.tint = LegacyExtensions::toColor(FontProperty::getNavBarIconForeground());
        button.tooltipText = tooltip;
        button.onClickListener = std::move(action);
        button.setVisibility(View::VISIBLE);
    } else {
        button.onClickListener = nullptr;
        button.setVisibility(View::GONE);
    }
}

} // namespace

void SettingsAppBar::update(const QString& title, std::function<void()> onClose, std::function<void()> onBack)
{
    bar->backgroundColor = LegacyExtensions::toColor(FontProperty::getNavBarBackground());
    titleView->setText(title);
    titleView->setTextColor(LegacyExtensions::toColor(FontProperty::getNavBarForeground()));
    titleView->setTextSize(SpecUtil::getIconFontSize());
    // Escape also goes back, but a mouse user needs something to click.
    showAction(*backButton, QStringLiteral("iconspec_back"), MyUtil::fordit2(QStringLiteral("Back")), std::move(onBack));
    showAction(*closeButton, QStringLiteral("icon_cancel"), QString(), std::move(onClose));
}

namespace {

/// The first row of a page that takes the keys, or null while none is laid out.
QWidget* firstRow(QWidget* page, const QString& listId)
{
    QWidget* list = page->findChild<QWidget*>(listId);
    for (QWidget* w : (list ? list : page)->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !qobject_cast<QAbstractScrollArea*>(w) &&
            w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

/// Puts the focus on the first row of a settings page once the page shows (a pushed page
/// shows after its slide begins), unless a row of it holds the focus already.
void takeKeysAtFirstRow(QPointer<QWidget> page, const QString& listId, int triesLeft)
{
    MyUtil::postDelayed(
        page,
        [page, listId, triesLeft] {
            if (!page)
                return;
            if (!page->isVisible()) {
                if (triesLeft > 0)
                    takeKeysAtFirstRow(page, listId, triesLeft - 1);
                return;
            }
            // The page stack hands the focus to the bar's back button or to the list's scroll area,
            // where Down only scrolls.
            QWidget* focus = QApplication::focusWidget();
            QWidget* list = page->findChild<QWidget*>(listId);
            if (focus && list && list->isAncestorOf(focus) && !qobject_cast<QAbstractScrollArea*>(focus))
                return;
            if (QWidget* row = firstRow(page, listId)) {
                row->setFocus(Qt::TabFocusReason);
                return;
            }
            // The rows are laid out some events later.
            if (triesLeft > 0)
                takeKeysAtFirstRow(page, listId, triesLeft - 1);
        },
        triesLeft == 10 ? 0 : 50);
}

} // namespace

SettingsPageFrame::SettingsPageFrame(const QString& rootId, const QString& listId)
{
    root = std::make_shared<LinearLayout>();
    root->id = rootId;
    root->orientation = LinearLayout::VERTICAL;
    root->layout_width = View::MATCH_PARENT;
    root->layout_height = View::MATCH_PARENT;
    scroll = std::make_shared<ScrollViewA>();
    scroll->id = listId;
    scroll->layout_width = View::MATCH_PARENT;
    scroll->layout_height = View::MATCH_PARENT;
    scroll->layout_weight = 1;
    body = std::make_shared<LinearLayout>();
    body->orientation = LinearLayout::VERTICAL;
    body->layout_width = View::MATCH_PARENT;
    body->layout_height = View::WRAP_CONTENT;
    // On a wide window a title and its value stay within one glance of each other.
    body->maxWidth = kMaxListWidth;
    scroll->addView(body);
    root->children = {appBar.bar, scroll};
}

void SettingsPageFrame::update(const QString& title, std::function<void()> onClose, std::function<void()> onBack)
{
    appBar.update(title, std::move(onClose), std::move(onBack));
    // The scroll area paints nothing itself: the column under it carries the colour.
    const QColor background = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    root->backgroundColor = background;
    body->backgroundColor = background;
}

QWidget* SettingsPageFrame::build(ViewState* state)
{
    QWidget* page = root->buildCustomWidget(state);
    // A page just opened takes the keys at its first row, so Tab, the arrows and Return work
    // on it rather than on the panel beside it.
    if (page && !page->property("settingsKeysTaken").toBool()) {
        page->setProperty("settingsKeysTaken", true);
        takeKeysAtFirstRow(page, scroll->id.value_or(QString()), 10);
    }
    return page;
}

SettingsPreferenceScreen::SettingsPreferenceScreen(std::shared_ptr<PreferenceScreen> screen,
                                                   std::function<void()> closeAction)
    : preferenceScreen(std::move(screen)),
      onClose(std::move(closeAction)),
      frame(QStringLiteral("settingsPage"), QStringLiteral("settingsList"))
{
}

SettingsPreferenceScreen::~SettingsPreferenceScreen() noexcept = default;

QString SettingsPreferenceScreen::pageTitle(const std::optional<QString>& title)
{
    QString t = title.value_or(QString());
    if (t.endsWith(QLatin1String(" >")))
        t.chop(2);
    return t;
}

SettingsTile& SettingsPreferenceScreen::tileFor(const Preference& preference, SettingsTile::Kind kind)
{
    auto& slot = m_tiles[&preference];
    if (!slot || slot->kind != kind)
        slot = std::make_unique<SettingsTile>(kind);
    slot->applyColors();
    return *slot;
}

SettingsSection& SettingsPreferenceScreen::sectionFor(const Preference& preference)
{
    auto& slot = m_sections[&preference];
    if (!slot)
        slot = std::make_unique<SettingsSection>();
    return *slot;
}

SettingsTile* SettingsPreferenceScreen::findTile(const Preference& preference) const
{
    const auto it = m_tiles.find(&preference);
    return it == m_tiles.end() ? nullptr : it->second.get();
}

QWidget* SettingsPreferenceScreen::buildCustomWidget(ViewState* state)
{
    frame.update(pageTitle(preferenceScreen ? preferenceScreen->title : std::nullopt), onClose, backAction());
    ViewList sections;
    if (preferenceScreen) {
        for (const auto& child : preferenceScreen->preferences) {
            if (!child)
                continue;
            std::shared_ptr<View> shown = child->buildCustomSettings(*this);
            if (dynamic_cast<PreferenceCategory*>(child.get())) {
                sections.add(shown);
            } else {
                SettingsSection& wrap = sectionFor(*child);
                wrap.set(std::nullopt, {shown});
                sections.add(wrap.column);
            }
        }
    }
    frame.body->children = sections;
    return frame.build(state);
}
