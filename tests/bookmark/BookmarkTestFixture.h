#pragma once
// The common-controls test screen with the verse-list database of a fresh
// data folder, errors collected instead of shown, and helpers that read the
// stored rows and work the dialogs as a user would.

#include "uiutil/UiTestFixture.h"

#include "bookmark/MyBookmarkAddDialog.h"
#include "bookmark/MyBookmarkCategoryAddDialog.h"
#include "bookmark/MyBookmarkListener.h"

#include "db/MyDictDbSQL.h"
#include "highlight/MyHighlight.h"
#include "search/MySearchDataStore.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/EditText.h"

#include <QStringList>

#include <optional>

/// Records every verse it is told, "-" for none.
class RecordingBookmarkListener : public MyBookmarkListener {
public:
    QStringList calls;
    void onMyBookmarkListener(const std::optional<VerseParam>& verse) override
    {
        calls << (verse ? verse->getVerseParamInternalString() : QStringLiteral("-"));
    }
};

class BookmarkTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        MyHighlight::releaseDatabases();
        AppUIUtil::resetPanels();
        MyUtil::setErrorPresenter([this](const QString& title, const QString& message, bool) {
            errors << (message.isEmpty() ? title : message);
        });
    }
    void TearDown() override
    {
        for (MyModalRoute* r : routes())
            r->pop();
        flush();
        MyUtil::setErrorPresenter(nullptr);
        AppUIUtil::resetPanels();
        MyHighlight::releaseDatabases();
        UiTest::TearDown();
    }

    static QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }
    static std::shared_ptr<MyDictDbSQL> db() { return MyHighlight::getBookmarkDb(); }
    static QString bookmarkDbPath() { return MyDbUtil::getConfigPath() + QStringLiteral("MyBookmark.db"); }

    /// A verse-list category (an item row) without a look.
    static int addCategory(const QString& name) { return db()->setItem(0, name, -1); }
    /// A verse-list category as the category dialog stores it: item, look row and link.
    static int addCategoryWithLook(const QString& name)
    {
        const int item = addCategory(name);
        db()->setItemProperty(item, db()->setPropertyType(0, name, 0, QStringLiteral(""), 0, QStringLiteral(""), -1));
        return item;
    }
    static int addVerse(int category, int book, int chapter, int verse)
    {
        return db()->setItemVerse(category, -1, book, chapter, verse, verse);
    }
    static int count(const QString& sql, const QVariantList& params = {})
    {
        return db()->queryValue(sql, params).toInt();
    }
    static int versesOf(int category)
    {
        return count(QStringLiteral("SELECT count(*) FROM item_verse WHERE item_id=?"), {category});
    }
    static std::shared_ptr<MySearchDataStore> table(const QList<std::array<int, 3>>& verses)
    {
        auto rows = std::make_shared<MySearchDataStore>();
        for (const auto& v : verses)
            rows->addRow2(QString(), std::nullopt, QString(), v[0], v[1], v[2]);
        return rows;
    }

    std::shared_ptr<MyBookmarkAddDialog> openAdd(std::optional<VerseParam> verse,
                                                 std::shared_ptr<MyDataStore> rows = nullptr,
                                                 qint64 initialCategory = -1)
    {
        auto dialog = MyBookmarkAddDialog::open(listener, std::move(verse), std::move(rows), initialCategory);
        flush();
        return dialog;
    }

    static QStringList lines(const MyBookmarkAddDialog& dialog)
    {
        QStringList out;
        for (const auto& item : dialog.categoryComboBox->items.list)
            out << item->text;
        return out;
    }
    /// Picks the category as the user does in the combo box.
    static void pick(MyBookmarkAddDialog& dialog, int category)
    {
        dialog.categoryComboBox->setSelectedItem(category);
        dialog.categoryComboBox->onItemSelectedListener();
    }

    /// Lets a closing dialog finish its close.
    void settle()
    {
        flush();
        clock.advance(1000);
        flush();
    }

    QString lastUsed() { return setting(QStringLiteral("CATEGORY_LAST_USED")); }

    std::shared_ptr<RecordingBookmarkListener> listener = std::make_shared<RecordingBookmarkListener>();
    QStringList errors;
};
