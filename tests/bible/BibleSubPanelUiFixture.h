/*
 * Runs a Bible panel that tests can drive without its real copy dialog or highlight popup: SetUp
 * routes both into `log` and error messages into `errors`. A test first writes module files with
 * addChapters, then reaches the panel through panel(), subPanel() or showing(), which build it on
 * first use. tapOn makes the tap data for a verse of the current chapter, and topDialogIs tells
 * which dialog came up in answer.
 */
#pragma once
// The Bible panel on a shown test screen, with generated Bibles and the
// copy and highlight tools replaced by a log.

#include "uiutil/UiTestFixture.h"

#include "bible/BiblePanelFixture.h"
#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyTextInfo.h"
#include "db/MyDbFileModuleOpener.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "support/ModuleTestScope.h"
#include "support/ScreenOverrides.h"
#include "uiutil/MyDialog.h"

#include <QDir>

#include <optional>

class BibleSubPanelUiTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        BiblePanelFixture::reset();
        MyDbFileModuleOpener::install();
        MyDbUtil::initPaths();
        // addChapters writes straight into this folder, so it has to exist first; mkpath also
        // succeeds when it is already there.
        QDir().mkpath(MyDbUtil::getDatabasePath());
        // panel() asks the factory for the class by name, so the registration has to come before
        // its first call.
        MyBiblePanel::registerClasses();
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { errors << message; });
        m_biblePanel.emplace();
        m_biblePanel->onOpenVerseCopyDialog = [this](std::shared_ptr<MyBibleDb> bible, const VerseParam& verse,
                                                     bool share) {
            // A null Bible is logged as "-", so an entry begins like "copy A" or "share -" and
            // ends with the verse's internal string.
            log << QStringLiteral("%1 %2 %3").arg(share ? QStringLiteral("share") : QStringLiteral("copy"),
                                                   bible ? bible->getDbModuleCode() : QStringLiteral("-"),
                                                   verse.getVerseParamInternalString());
        };
        m_highlightTool.emplace();
        m_highlightTool->onOpenBibleHighlightPopup = [this] { log << QStringLiteral("highlight"); };
    }
    void TearDown() override
    {
        // The override callbacks capture this fixture, so they are dropped here, together with the
        // panel, before the base class tears down.
        m_highlightTool.reset();
        m_biblePanel.reset();
        m_panel.reset();
        BiblePanelFixture::reset();
        MyDbUtil::setModuleOpener(nullptr);
        UiTest::TearDown();
    }

    /// A Bible with `verses` verses in each chapter ("43.1", ...).
    void addChapters(const QString& code, const QStringList& chapters, int verses, const QString& params = QString())
    {
        // Code "A" with chapter "43.1" and two verses gives "43.1.1 A text of 43.1:1" and "43.1.2
        // A text of 43.1:2". `params` is pasted in right after the LANGUAGE line, so each of its
        // lines must bring its own line break.
        QString text = QStringLiteral("param BIBLE_TYPE = %1\nparam LANGUAGE = en\n").arg(code) + params;
        for (const QString& c : chapters)
            for (int v = 1; v <= verses; ++v)
                text += QStringLiteral("%1.%2 %3 text of %1:%2\n").arg(c).arg(v).arg(code);
        ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(text))
            .write(MyDbUtil::getDatabasePath() + QLatin1Char('/') + code + QStringLiteral(".bbl"));
        // Released after the write, so the instance made next starts with the file already on
        // disk.
        MyDbUtil::releaseInstance();
    }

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

    /// The sub-panel showing that chapter of the Bible at that verse.
    std::shared_ptr<MyStackBibleSubPanel> showing(const QString& code, int book, int chapter, int verse)
    {
        auto sub = subPanel();
        sub->setSelectedBible(0, code);
        sub->fillBibleWithOneChapter(book, chapter, verse);
        return sub;
    }

    /// A tap on a verse view of the sub-panel with the word and the verse.
    std::shared_ptr<MyTextInfo> tapOn(const std::shared_ptr<MyStackBibleSubPanel>& sub, int verse,
                                      const QString& word = QString())
    {
        // The view is looked up in the current verse's book and chapter, so `verse` has to belong
        // to that chapter. When no view is found, the tap still carries the word, but gets no
        // verse and no Bible.
        auto view = sub->readingLayout->getBibleDictTextFromVerse(util().getCurrentVerse().book,
                                                                  util().getCurrentVerse().chapter, verse);
        auto tap = std::make_shared<MyTextInfo>(view);
        tap->setCaretStr(word);
        if (view) {
            tap->setVerseParam(VerseParam(view->book, view->chapter, view->verse, view->moduleCode));
            tap->setBible(std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(view->moduleCode)));
        }
        return tap;
    }

    /// Whether the dialog on the top layer is of that class.
    template <class D>
    bool topDialogIs()
    {
        MyModalRoute* route = top();
        // The static cast relies on keepAlive holding a MyDialog; the dynamic cast then tells the
        // dialog classes apart. Without a route or a kept object the answer is false.
        return route && route->keepAlive
            && std::dynamic_pointer_cast<D>(std::static_pointer_cast<MyDialog>(route->keepAlive));
    }

    QStringList log;
    QStringList errors;
    ModuleTestScope scope;

private:
    std::shared_ptr<MyBiblePanel> m_panel;
    std::optional<testsupport::BiblePanelOverride> m_biblePanel;
    std::optional<testsupport::HighlightToolOverride> m_highlightTool;
};
