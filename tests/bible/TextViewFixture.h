#pragma once
// Text views over hand-made documents, a generated Bible ("KJV", see
// BibleFixtures.h) and a Strong dictionary ("STRONGS") in a fresh module
// folder, and the screens the text views call faked: what the tap, dispatcher,
// link-operation and Strong-row tests share.

#include "BibleFixtures.h"
#include "FakeTextScreens.h"
#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictLayoutInterface2.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextUtil.h"
#include "bible/MyTextInfo.h"
#include "db/MyBibleDb.h"
#include "db/MyDbFileModuleOpener.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "support/FakeNativeServices.h"
#include "support/ModuleTestScope.h"
#include "textstyle/MyDocument.h"
#include "textstyle/SimpleAttributeSet.h"

#include <QDir>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>

/// One run of a hand-made document: its text and its semantic attributes.
struct TextViewRun {
    QString text;
    QList<QPair<QString, QVariant>> attributes;
};

class TextViewFixture {
public:
    TextViewFixture()
    {
        reset();
        MyDbFileModuleOpener::install();
        MyDbUtil::initPaths();
        QDir().mkpath(MyDbUtil::getDatabasePath());
        screens.install();
    }
    ~TextViewFixture() { reset(); }
    TextViewFixture(const TextViewFixture&) = delete;
    TextViewFixture& operator=(const TextViewFixture&) = delete;

    static void reset()
    {
        FakeTextScreens::uninstall();
        MyBibleDictTextUtil::lookupToastCount = 0;
        AppUIUtil::resetForTests();
        MyDbUtil::releaseInstance();
        AppUtil::releaseDatabases();
        MyDbUtil::setModuleOpener(nullptr);
        FontProperty::clearProgramColorCache();
        SpecUtil::clearCachedNightMode();
    }

    /// Hebrew H430, H1254 and H7225, Greek G25 and G2316.
    static ModuleKindWriter::Dictionary strongDictionary(const QString& code = QStringLiteral("STRONGS"))
    {
        return ::strongDictionary(code);
    }

    void addBible(const ModuleKindWriter::Bible& bible = smallBible(), const QString& file = QStringLiteral("kjv.bbl"))
    {
        ModuleKindWriter::bible(bible).write(MyDbUtil::getDatabasePath() + QLatin1Char('/') + file);
        MyDbUtil::releaseInstance();
    }
    void addDictionary(const ModuleKindWriter::Dictionary& dict, const QString& file)
    {
        ModuleKindWriter::dictionary(dict).write(MyDbUtil::getDatabasePath() + QLatin1Char('/') + file);
        MyDbUtil::releaseInstance();
    }
    std::shared_ptr<MyBibleDb> bible(const QString& code = QStringLiteral("KJV"))
    {
        return std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(code));
    }

    /// A document made of runs; a run's attributes become its semantic ranges.
    static std::shared_ptr<MyDocument> document(std::initializer_list<TextViewRun> runs)
    {
        auto doc = std::make_shared<MyDocument>();
        for (const TextViewRun& run : runs) {
            if (run.attributes.isEmpty()) {
                doc->addInsertString(run.text, nullptr);
                continue;
            }
            SimpleAttributeSet set;
            for (const auto& [key, value] : run.attributes)
                set.addAttribute(key, value);
            doc->addInsertString(run.text, &set);
        }
        return doc;
    }

    /// A verse view of Genesis 1:1 in "KJV" in a Bible layout that records its gestures.
    std::shared_ptr<MyBibleDictText> bibleView(std::shared_ptr<MyDocument> doc, int book = 1, int chapter = 1,
                                               int verse = 1)
    {
        auto view = MyBibleDictText::fromBible(layout(true), std::move(doc), QStringLiteral("KJV"), book, chapter,
                                               verse);
        m_layout->addView(view);
        return view;
    }
    std::shared_ptr<MyBibleDictText> dictView(std::shared_ptr<MyDocument> doc)
    {
        auto view = MyBibleDictText::fromDict(layout(false), std::move(doc), 1, QStringLiteral("STRONGS"), false);
        m_layout->addView(view);
        return view;
    }
    std::shared_ptr<MyBibleDictLayout> layout(bool bibleLayout = true)
    {
        if (!m_layout)
            m_layout = std::make_shared<MyBibleDictLayout>(
                std::make_shared<MyBibleDictLayoutInterface2>(
                    [this](const std::shared_ptr<MyBibleDictLayout>&) { gestures << QStringLiteral("long"); },
                    [this](const std::shared_ptr<MyBibleDictLayout>&) { gestures << QStringLiteral("double"); },
                    [this](const std::shared_ptr<MyBibleDictLayout>&) { gestures << QStringLiteral("single"); }),
                bibleLayout);
        return m_layout;
    }

    /// The tap information of a point tap at offset p.
    static std::shared_ptr<MyTextInfo> tap(const std::shared_ptr<MyBibleDictText>& view, int p)
    {
        return view->myBibleDictTextUtil->getMyTextInfo2(p, p);
    }

    FakeNativeServices services;
    ModuleTestScope scope;
    FakeTextScreens screens;
    QStringList& toasts = screens.toasts;
    QStringList& downloadsAsked = screens.downloadsAsked;
    QStringList gestures;

private:
    std::shared_ptr<MyBibleDictLayout> m_layout;
};
