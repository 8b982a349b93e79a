#pragma once
// A fresh data directory with generated Bible modules and the Bible panel's
// classes registered: what the panel-state, last-used and sub-panel tests share.

#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyLastUsedBible.h"
#include "bible/MyStackBibleSubPanel.h"
#include "db/MyBibleDb.h"
#include "db/MyDbFileModuleOpener.h"
#include "db/MySysDataDbSQL.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "support/FakeNativeServices.h"
#include "support/ModuleTestScope.h"

#include <QDir>
#include <QFile>

class BiblePanelFixture {
public:
    explicit BiblePanelFixture(const QString& language = QStringLiteral("en")) : scope(language)
    {
        reset();
        MyDbFileModuleOpener::install();
        MyDbUtil::initPaths();
        QDir().mkpath(MyDbUtil::getDatabasePath());
        MyBiblePanel::registerClasses();
    }
    ~BiblePanelFixture() { reset(); }
    BiblePanelFixture(const BiblePanelFixture&) = delete;
    BiblePanelFixture& operator=(const BiblePanelFixture&) = delete;

    static void reset()
    {
        AppUIUtil::resetForTests();
        MyBiblePanel::releaseHooks();
        MyPanelFactory::clear();
        MyDbUtil::releaseInstance();
        AppUtil::releaseDatabases();
        MyLastUsedBible::releaseInstance();
        MyBiblePanelUtil::releaseBibleHistory();
        FontProperty::clearProgramColorCache();
        SpecUtil::clearCachedNightMode();
    }

    /// Writes a Bible module into the module folder; the registry sees it at its next scan.
    void addBible(const ModuleKindWriter::Bible& bible, const QString& fileName)
    {
        ModuleKindWriter::bible(bible).write(MyDbUtil::getDatabasePath() + QLatin1Char('/') + fileName);
        MyDbUtil::releaseInstance();
    }
    /// A Bible of the given code from "B.C.V text" lines.
    void addBible(const QString& code, const QString& lines)
    {
        addBible(ModuleKindWriter::Bible::fromText(QStringLiteral("param BIBLE_TYPE = ") + code
                                                   + QStringLiteral("\nparam LANGUAGE = en\n") + lines),
                 code + QStringLiteral(".bbl"));
    }
    /// A Bible with `verses` verses in each of the given chapters ("43.1", ...).
    void addChapters(const QString& code, const QStringList& chapters, int verses, const QString& word = QString())
    {
        QString lines;
        for (const QString& c : chapters)
            for (int v = 1; v <= verses; ++v)
                lines += c + QLatin1Char('.') + QString::number(v) + QLatin1Char(' ')
                    + (word.isEmpty() ? code : word) + QStringLiteral(" text of ") + c + QLatin1Char(':')
                    + QString::number(v) + QLatin1Char('\n');
        addBible(code, lines);
    }
    void removeModules()
    {
        MyDbUtil::releaseInstance();
        QDir dir(MyDbUtil::getDatabasePath());
        for (const QString& f : dir.entryList(QDir::Files))
            dir.remove(f);
    }

    std::shared_ptr<MySysDataDbSQL> db() { return AppUtil::getSysDataDb(); }

    /// The Bible panel with its Bible sub-panel, as the shell makes them.
    std::shared_ptr<MyBiblePanel> panel()
    {
        if (!m_panel) {
            m_panel = std::dynamic_pointer_cast<MyBiblePanel>(MyPanelFactory::createPanel(QStringLiteral("MyBiblePanel")));
            m_panel->openMyStackBibleSubPanel();
        }
        return m_panel;
    }
    std::shared_ptr<MyStackBibleSubPanel> subPanel()
    {
        return std::dynamic_pointer_cast<MyStackBibleSubPanel>(panel()->getMyStackBibleSubPanel());
    }
    MyBiblePanelUtil& util() { return *panel()->myBiblePanelUtil; }

    FakeNativeServices services;
    ModuleTestScope scope;

private:
    std::shared_ptr<MyBiblePanel> m_panel;
};
