#pragma once
// The real program started offscreen on generated modules, with helpers that
// walk the settings pages as a user does: tap a tile by its title, pick an
// entry in the list picker, read what a row shows.

#include "stackpanel/ShellFixture.h"

#include "db/MyDbFileModuleOpener.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "setting/MySettingsActivity.h"
#include "setting/Preference.h"
#include "stackpanel/MyNavigator.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyModalRoute.h"
#include "uiutilandroid/TextLabel.h"
#include "uiutilandroid/TextViewWidget.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class SettingsTest : public ::testing::Test {
public:
    /// Runs what was posted, several rounds (routes pop, then their waiters go on).
    static void settle(int rounds = 6)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

protected:
    void SetUp() override
    {
        auto db = shell.seedDb();
        QDir().mkpath(MyDbUtil::getDatabasePath());
        writeModules();
        MyDbUtil::releaseInstance();
        ASSERT_EQ(shell.start(), 0);
        settle();
    }

    /// Two Bibles, a Hebrew Strong dictionary and a word dictionary.
    virtual void writeModules()
    {
        for (const char* code : {"AAA", "BBB"})
            ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(
                                        QStringLiteral("param BIBLE_TYPE = %1\nparam LANGUAGE = en\n43.1.1 In the "
                                                       "beginning was the Word\n43.1.2 The same was in the beginning")
                                            .arg(QLatin1String(code))))
                .write(MyDbUtil::getDatabasePath() + QStringLiteral("/%1.bbl").arg(QLatin1String(code)));
        dictionary(QStringLiteral("STRH"), {{QStringLiteral("HEBREW_DICT_START_ID"), QStringLiteral("1")},
                                            {QStringLiteral("SHORT_NAME_EN"), QStringLiteral("Strong H")}});
        dictionary(QStringLiteral("WORDS"), {});
    }

    static void dictionary(const QString& code, QList<QPair<QString, QString>> params)
    {
        ModuleKindWriter::Dictionary d;
        d.params = {{QStringLiteral("DICT_TYPE"), code}, {QStringLiteral("LANGUAGE"), QStringLiteral("en")}};
        for (const auto& p : params)
            d.params.append(p);
        ModuleKindWriter::Entry e;
        e.headword = QStringLiteral("H1");
        e.code = 1;
        e.text = QStringLiteral("father");
        d.entries.append(e);
        ModuleKindWriter::dictionary(d).write(MyDbUtil::getDatabasePath() + QLatin1Char('/') + code + ".dic");
    }

    static MyNavigator* navigator() { return MyNavigator::of(MyBuildContext::screen()); }
    /// The page of the top route: the settings root (inside the main panel), a nested page or a picker.
    static QWidget* currentPage()
    {
        auto* nav = navigator();
        return nav && nav->currentRoute() ? nav->currentRoute()->page.data() : nullptr;
    }
    static QString routeName()
    {
        auto* nav = navigator();
        return nav && nav->currentRoute() ? nav->currentRoute()->name : QString();
    }

    static QString labelOf(TextViewWidget* w) { return w && w->label() ? w->label()->text() : QString(); }

    /// The shown text view with exactly that text on the current page; the
    /// last one, since a section's title comes before its item of the same title.
    static TextViewWidget* textWidget(const QString& text)
    {
        QWidget* page = currentPage();
        if (!page)
            return nullptr;
        TextViewWidget* found = nullptr;
        for (auto* w : page->findChildren<TextViewWidget*>())
            if (w->isVisibleTo(page) && labelOf(w) == text)
                found = w;
        return found;
    }

    /// Taps the row whose title (or entry text) is that text.
    void tap(const QString& text)
    {
        TextViewWidget* w = textWidget(text);
        ASSERT_NE(w, nullptr) << "no tile " << text.toStdString() << " on " << routeName().toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        settle();
    }

    /// Follows a path of tiles: pages, then the list tile, then the entry in the picker.
    void walk(const QStringList& path)
    {
        for (const QString& step : path) {
            tap(step);
            if (HasFatalFailure())
                return;
        }
    }

    /// Back to the settings root: every route above the main screen popped.
    static void backToRoot()
    {
        auto* nav = navigator();
        while (nav && nav->routeCount() > 1)
            nav->pop();
        settle();
    }

    /// The texts a row shows (title, description, value), found by its title.
    static QStringList rowTexts(const QString& title)
    {
        TextViewWidget* w = textWidget(title);
        if (!w || !w->parentWidget() || !w->parentWidget()->parentWidget())
            return {};
        QWidget* row = w->parentWidget()->parentWidget();
        QStringList out;
        for (auto* t : row->findChildren<TextViewWidget*>())
            if (t->isVisibleTo(row))
                out << labelOf(t);
        return out;
    }

    /// Opens the settings from the drawer as a user does.
    void openSettings()
    {
        AppUIUtil::openSettingsWindow();
        settle();
    }

    std::shared_ptr<MySettingsActivity> activity()
    {
        auto panel = AppUIUtil::getCurrentWindow();
        return panel ? std::dynamic_pointer_cast<MySettingsActivity>(panel->getMySettingsActivity()) : nullptr;
    }

    static QString setting(const QString& key) { return AppUtil::getSysDataDb()->getProperty(key); }

    ShellFixture shell;
};
