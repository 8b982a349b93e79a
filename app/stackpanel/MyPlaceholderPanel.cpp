/*
 * Stands in for main panels and sub-panels that have no class of their own yet, using the ordinary
 * sub-panel stack and a label as the page. Most of the code applies only under the class name
 * "MyBiblePanel": initState puts the panel into the registry, opens its sub-panel and starts the
 * second initialisation, and build lays it out alone or beside the split panel. The other class
 * names keep the base class's set-up and layout.
 */
#include "stackpanel/MyPlaceholderPanel.h"

#include "prgutil/FontProperty.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/SplitView.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

#include <QLabel>
#include <QVBoxLayout>

MyPlaceholderPanel::MyPlaceholderPanel(QString className, QString routeName)
    : m_className(std::move(className)), m_routeName(std::move(routeName))
{
}

// The host may have gone already with its Qt parent; the QPointer is then null and delete does
// nothing.
MyPlaceholderPanel::~MyPlaceholderPanel() noexcept { delete m_splitHost.data(); }

void MyPlaceholderPanel::initState()
{
    MyStackMainPanel::initState();
    if (m_className != QLatin1String("MyBiblePanel"))
        return;
    // The panel of the first route is the Bible panel of the registry: the
    // second initialisation must not make a second one that nobody sees.
    auto& slot = AppUIUtil::myPanels().biblePanel;
    // A slot that is already filled keeps its panel. shared_from_this needs this object to be held
    // by a shared_ptr, so initState cannot be run from the constructor.
    if (!slot)
        slot = std::static_pointer_cast<MyStackMainPanel>(shared_from_this());
    if (!getMyStackBibleSubPanel())
        openMyStackBibleSubPanel();
    // The chapter is filled only after initAppMain2 has finished. The lambda captures nothing, so
    // the waiting coroutine does not depend on this panel.
    MyUtil::launch([]() -> QCoro::Task<> {
        co_await AppUIUtil::initAppMain2();
        MyBiblePanelInterface::instance().fillBibleWithOneChapterWithLast();
    });
}

void MyPlaceholderPanel::fillTitleStackLayout()
{
    // The program's name stays as the title when there is no sub-panel or its title is empty.
    QString title = AppUIUtil::getProgramNameStr();
    if (currentSubPanel && !currentSubPanel->getStackSubPanelTitle().isEmpty())
        title = currentSubPanel->getStackSubPanelTitle();
    titleBar->titleStackTextView->setText(title);
    setTitleLayoutIcons();
}

QWidget* MyPlaceholderPanel::build(MyStackMainState* mainState)
{
    QWidget* own = MyStackMainPanel::build(mainState);
    if (m_className != QLatin1String("MyBiblePanel"))
        return own;
    auto split = AppUIUtil::splitPanel;
    // The host is made once and returned by each later build; only what lies inside it is arranged
    // anew.
    if (!m_splitHost) {
        m_splitHost = new QWidget;
        m_splitHost->setObjectName(QStringLiteral("bibleSplitHost"));
        new QVBoxLayout(m_splitHost);
        m_splitHost->layout()->setContentsMargins(0, 0, 0, 0);
    }
    auto* layout = m_splitHost->layout();
    // Take the previous arrangement apart without deleting the panels' screens.
    while (QLayoutItem* item = layout->takeAt(0)) {
        // A widget deletes its children with it, so both screens are taken out of the split view
        // before it goes.
        if (auto* sv = qobject_cast<SplitView*>(item->widget())) {
            for (QWidget* c : sv->splitChildren()) {
                c->hide();
                c->setParent(nullptr);
            }
            sv->deleteLater();
        } else if (QWidget* w = item->widget()) {
            w->setParent(nullptr);
        }
        // takeAt hands the layout item over to the caller. Deleting the item leaves its widget
        // alive.
        delete item;
    }
    if (!split) {
        // setParent hides a widget, so a screen put back into the layout has to be shown again.
        layout->addWidget(own);
        own->show();
        return m_splitHost;
    }
    // The page is read from the state just below, so a missing or disposed state needs createPage
    // first; a live one is only rebuilt.
    if (!split->state || split->state->disposed)
        split->createPage(nullptr);
    else
        split->state->buildNow();
    QWidget* other = split->state->page;
    SplitView::Settings settings;
    // A host 600 wide and 800 high is portrait and gets the vertical mode; a square one counts as
    // landscape.
    const bool portrait = m_splitHost->height() > m_splitHost->width();
    settings.viewMode = portrait ? SplitViewMode::Vertical : SplitViewMode::Horizontal;
    settings.onWeightChanged = [](const std::vector<double>&) {};
    auto* view = new SplitView({own, other}, nullptr, settings);
    view->setObjectName(QStringLiteral("bibleSplitView"));
    layout->addWidget(view);
    own->show();
    other->show();
    return m_splitHost;
}

MyPlaceholderSubPanel::MyPlaceholderSubPanel(QString className, QString title)
    : m_className(std::move(className)), m_title(std::move(title))
{
}

MyPlaceholderSubPanel::~MyPlaceholderSubPanel() noexcept { delete m_label.data(); }

QWidget* MyPlaceholderSubPanel::getStackSubPanelContentLayout(ViewState*)
{
    // The label is made at the first request and reused. If its Qt parent has deleted it, the
    // QPointer is null and the next call makes another.
    if (!m_label) {
        // A page of a screen that is still to come says so.
        m_label = new QLabel(m_title + QStringLiteral("\n\n")
                             + MyUtil::fordit2(QStringLiteral("This_part_of_the_program_is_not_available_yet_")));
        m_label->setWordWrap(true);
        m_label->setObjectName(m_className);
        m_label->setAlignment(Qt::AlignCenter);
        // A child widget does not fill its own background by default, and the Window colour set
        // below would not show.
        m_label->setAutoFillBackground(true);
        QPalette pal = m_label->palette();
        pal.setColor(QPalette::Window, LegacyExtensions::toColor(FontProperty::getProgramBackground()));
        pal.setColor(QPalette::WindowText, LegacyExtensions::toColor(FontProperty::getProgramForeground()));
        m_label->setPalette(pal);
    }
    return m_label;
}
