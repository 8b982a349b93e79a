#include "stackpanel/MyStackMainPanel.h"

#include "navigationdrawer/MyNavigationDrawerManager.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyDictItemSubPanelInterface.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "uiutil/AnimatedOpen.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/LinearLayout.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QUuid>
#include <QVBoxLayout>

namespace {

/// Keeps the drawer laid over the left side of the scaffold.
class DrawerPlacer : public QObject {
public:
    DrawerPlacer(QObject* parent, std::function<void()> place) : QObject(parent), m_place(std::move(place)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            m_place();
        return false;
    }

private:
    std::function<void()> m_place;
};

struct ToolbarEntry {
    const char* tooltip;
    const char* code;
};

const ToolbarEntry kToolbar[7] = {{"Search", "SEARCH"},       {"Search", "DICTSEARCH"}, {"Note", "NOTE"},
                                  {"Verse_list", "BOOKMARK"}, {"E_book", "DICT"},       {"Highlight", "HIGHLIGHT"},
                                  {"Map", "MAP"}};

QIcon toolbarIcon(int i, View* v)
{
    switch (i) {
    case 0:
        return SpecUtil::getSearchIcon(v);
    case 1:
        return SpecUtil::getDictSearchIcon(v);
    case 2:
        return SpecUtil::getNoteIcon(v);
    case 3:
        return SpecUtil::getBookmarkIcon(v);
    case 4:
        return SpecUtil::getEbookIcon(v);
    case 5:
        return SpecUtil::getHighlightIcon(v);
    default:
        return SpecUtil::getMapIcon(v);
    }
}

} // namespace

MyStackMainPanel::MyStackMainPanel() : scaffoldKey(QUuid::createUuid().toString())
{
    titleBar = std::make_unique<MyTitleStackLayout>();
    auto* self = this;
    titleBar->titleLogoButton->setOnClickListener([self] {
        try {
            if (self->getStackSubPanelCount() < 2)
                AppUIUtil::toggleSlidingMenu();
            else
                self->goBack();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
    titleBar->titleLogoButton->setOnLongClickListener([] {});
    // It closes the panel: "Other" named a different button.
    titleBar->titlePreviousButton->setMyTooltipText(MyUtil::fordit2(QStringLiteral("Close")));
    titleBar->setTitlePreviousImageDrawable(SpecUtil::getCancelIcon(titleBar->titlePreviousButton.get()));
    closeButtonAction = [self] {
        try {
            self->deactivateLastSubPanel();
            MyUtil::launch([self]() -> QCoro::Task<> { co_await self->operation_BIBLE_PANEL(); });
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    };
    titleBar->titlePreviousButton->setOnClickListener([self] { self->closeButtonAction(); });
    rootLayout->setBackgroundColor(QColor::fromRgba(FontProperty::getProgramBackground()));
}

MyStackMainPanel::~MyStackMainPanel() noexcept { delete m_scaffold.data(); }

void MyStackMainPanel::initState() { changeNightMode(); }

void MyStackMainPanel::setTitleLayoutIcons()
{
    auto& logo = titleBar->titleLogoButton;
    if (getStackSubPanelCount() >= 2) {
        logo->setVisibility(View::VISIBLE);
        titleBar->setTitleLogoImageDrawable(SpecUtil::getBackIcon(logo.get()));
    } else {
        titleBar->setTitleLogoImageDrawable(SpecUtil::getMenuIcon(logo.get()));
        logo->setVisibility(AppUIUtil::splitType.isEmpty() ? View::VISIBLE : View::GONE);
    }
}

QWidget* MyStackMainPanel::emptyArea()
{
    if (!m_empty) {
        m_empty = new QWidget;
        m_empty->setObjectName(QStringLiteral("emptyPanelArea"));
        m_empty->setAutoFillBackground(true);
        QPalette pal = m_empty->palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(FontProperty::getProgramBackground()));
        m_empty->setPalette(pal);
    }
    return m_empty;
}

QWidget* MyStackMainPanel::build(MyStackMainState* mainState)
{
    return currentSubPanel ? buildCustomWidget(mainState) : emptyArea();
}

QWidget* MyStackMainPanel::buildCustomWidget(MyStackMainState* mainState)
{
    if (!m_scaffold) {
        m_scaffold = new QWidget;
        m_scaffold->setObjectName(getClassName());
        m_scaffold->setAutoFillBackground(true);
        auto* column = new QVBoxLayout(m_scaffold);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_titleHost = new QWidget(m_scaffold);
        m_titleHost->setObjectName(QStringLiteral("title0Layout"));
        auto* titleLayout = new QVBoxLayout(m_titleHost);
        titleLayout->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_titleHost, 0, Qt::AlignTop);
        auto* content = new QWidget(m_scaffold);
        content->setObjectName(QStringLiteral("contentLayout"));
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_animated = new AnimatedOpen(false, content);
        row->addWidget(m_animated, 1);
        m_toolbarHost = new QWidget(content);
        m_toolbarHost->setObjectName(QStringLiteral("panelToolbar"));
        m_toolbarHost->setFixedWidth(55);
        new QVBoxLayout(m_toolbarHost);
        m_toolbarHost->layout()->setContentsMargins(0, 0, 0, 0);
        row->addWidget(m_toolbarHost);
        column->addWidget(content, 1);
        m_drawerHost = new QWidget(m_scaffold);
        m_drawerHost->setObjectName(QStringLiteral("drawer"));
        new QVBoxLayout(m_drawerHost);
        m_drawerHost->layout()->setContentsMargins(0, 0, 0, 0);
        m_drawerHost->hide();
        m_scaffold->installEventFilter(new DrawerPlacer(m_scaffold, [this] { placeDrawer(); }));
    }
    QPalette pal = m_scaffold->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(FontProperty::getNavBarBackground()));
    m_scaffold->setPalette(pal);

    QWidget* title = titleBar->buildCustomWidget(mainState);
    if (title && title->parentWidget() != m_titleHost.data())
        m_titleHost->layout()->addWidget(title);

    QWidget* child = nullptr;
    if (currentSubPanel)
        child = currentSubPanel->getStackSubPanelContentLayout(mainState);
    m_animated->update(child, currentSubPanel.get(), getStackSubPanelCount());

    const bool toolbar = AppUIUtil::getPanelToolbarVisibility() && !AppUIUtil::splitType.isEmpty();
    if (toolbar) {
        QWidget* strip = getToolbarPanelButtons(mainState);
        if (strip->parentWidget() != m_toolbarHost.data())
            m_toolbarHost->layout()->addWidget(strip);
    }
    m_toolbarHost->setVisible(toolbar);
    if (m_drawerOpen)
        placeDrawer();
    return m_scaffold;
}

QWidget* MyStackMainPanel::getToolbarPanelButtons(MyStackMainState* mainState)
{
    auto* strip = m_toolbarHost->findChild<QWidget*>(QStringLiteral("panelToolbarButtons"));
    if (!strip) {
        strip = new QWidget;
        strip->setObjectName(QStringLiteral("panelToolbarButtons"));
        new QVBoxLayout(strip);
        strip->layout()->setContentsMargins(1, 1, 1, 1);
        static_cast<QVBoxLayout*>(strip->layout())->addStretch(1);
    }
    strip->setStyleSheet(QStringLiteral("#panelToolbarButtons { border: 1px solid %1; }")
                             .arg(LegacyExtensions::darkerOrBrighter(QColor::fromRgba(FontProperty::getNavBarBackground()))
                                      .name()));
    auto* layout = static_cast<QVBoxLayout*>(strip->layout());
    for (int i = 0; i < 7; ++i) {
        auto& b = panelToolbarButtons[static_cast<size_t>(i)];
        const QString code = QString::fromLatin1(kToolbar[i].code);
        if (!b)
            b = std::make_shared<MyToolBarButton>(MyUtil::fordit2(QString::fromLatin1(kToolbar[i].tooltip)));
        if (i == 1)
            b->setMyTooltipText(MyUtil::fordit2(QStringLiteral("Search")) + QStringLiteral(" II. "));
        if (i == 2)
            b->setMyTooltipText(MyUtil::fordit2(QStringLiteral("Note")) + QStringLiteral(", ")
                                + MyUtil::fordit2(QStringLiteral("Commentary")).toLower());
        b->setImageDrawable(toolbarIcon(i, b.get()));
        b->backgroundColor = AppUIUtil::splitType == code
            ? std::optional<QColor>(QColor::fromRgba(FontProperty::getNavBarButtonPressedBackgroundColor()))
            : std::optional<QColor>(Qt::transparent);
        b->id = QStringLiteral("panelButton") + code;
        b->setOnClickListener([code] {
            try {
                AppUIUtil::selectPanelByCode(code, [] {
                    for (const QString& c : {AppUIUtil::splitType, QStringLiteral("BIBLE")})
                        if (auto p = AppUIUtil::myPanels().get(c); p && p->state)
                            p->state->redraw();
                });
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
        QWidget* w = b->buildCustomWidget(mainState);
        if (w->parentWidget() != strip)
            layout->insertWidget(i, w);
    }
    return strip;
}

MySubPanelPtr MyStackMainPanel::openSubPanel(const QString& subPanelClass, const QVariantList& args)
{
    auto found = getStackSubPanelByClass(subPanelClass);
    if (!found) {
        found = MyPanelFactory::createSubPanel(subPanelClass, this, args);
        // A new note editor starts without its chapter buttons.
        if (subPanelClass == QLatin1String("MyStackNoteItemEditSubPanel"))
            if (auto* editor = dynamic_cast<MyDictItemSubPanelInterface*>(found.get()))
                editor->closeChapterPopupWindow();
        addStackSubPanel(found);
    } else {
        closeStackSubPanelsAfter(found);
    }
    return found;
}

MySubPanelPtr MyStackMainPanel::openMyStackDictDbListSubPanel(bool noteMode)
{
    return openSubPanel(QStringLiteral("MyStackDictDbListSubPanel"), {noteMode});
}

MySubPanelPtr MyStackMainPanel::openMyStackHighlightResultSubPanel(int moduleId, const QString& moduleCode)
{
    return openSubPanel(QStringLiteral("MyStackHighlightResultSubPanel"), {moduleId, moduleCode});
}

void MyStackMainPanel::closeMyStackDictItemSubPanel()
{
    const int i = getStackSubPanelIndexByClass(QStringLiteral("MyStackDictItemSubPanel"));
    if (i >= 0)
        closeStackSubPanel(i);
}

void MyStackMainPanel::closeMyStackNoteItemEditSubPanel()
{
    const int i = getStackSubPanelIndexByClass(QStringLiteral("MyStackNoteItemEditSubPanel"));
    if (i >= 0)
        closeStackSubPanel(i);
}

void MyStackMainPanel::openDrawer()
{
    auto* drawer = MyNavigationDrawerManager::instance();
    if (!m_scaffold || !drawer)
        return;
    QWidget* content = drawer->build(state.get());
    if (content && content->parentWidget() != m_drawerHost.data())
        m_drawerHost->layout()->addWidget(content);
    m_drawerOpen = true;
    placeDrawer();
    m_drawerHost->show();
    m_drawerHost->raise();
}

void MyStackMainPanel::closeDrawer()
{
    m_drawerOpen = false;
    if (m_drawerHost)
        m_drawerHost->hide();
}

void MyStackMainPanel::placeDrawer()
{
    if (!m_scaffold || !m_drawerHost)
        return;
    const int w = std::min(320, std::max(200, m_scaffold->width() * 4 / 5));
    m_drawerHost->setGeometry(0, 0, w, m_scaffold->height());
}
