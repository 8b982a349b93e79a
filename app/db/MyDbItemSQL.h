#pragma once

#include "db/MyDbItem.h"
#include "db/MyDbServicesInterface.h"

#include <QString>

#include <optional>

class MyDbSQL;

/// Handle of one item of a user database. The database keeps the last handle
/// it gave out and drops it when the item or its content changes; the texts
/// are read on first use. Borrows the database, which must outlive it.
class MyDbItemSQL : public MyDbItem {
public:
    MyDbItemSQL() = default;
    /// Points the handle at an item and forgets the cached texts.
    void setItem_id(MyDbSQL* db, int itemId);

    int getItemId() const override { return m_itemId; }
    MyDbSQL* getDb() const { return m_db; }
    /// Always "": user databases have no codes.
    QString getCode() override;
    /// The verse text for a commentary item with a verse, else the item's name; "" when none.
    QString getName() override;
    /// The item's content, "" when none.
    QString getDbItemDescription() override;
    QString getDbItemDescription2(int maxLength) override;
    /// The verse of the item's commentary row, or nullopt.
    std::optional<MyDbServicesInterface::Verse> getVerseParam();

    /// The text before an unclosed tag at the end, looking back 51 characters.
    static QString cutOpenedHtml(const QString& text);
    /// The text without trailing line breaks ("<br>", "<br />", "<br/>", CR LF, LF).
    static QString cutLineEnds(const QString& text);

private:
    int m_itemId = 0;
    MyDbSQL* m_db = nullptr;
    std::optional<QString> m_code;
    std::optional<QString> m_name;
    std::optional<QString> m_description;
};
