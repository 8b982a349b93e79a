#pragma once

#include "db/MyDbItem.h"

#include <QString>
#include <QVariant>

#include <optional>

class MyDbFile;

/// Handle of one item of a module file: its code, its name and its text,
/// read from the module when first asked. Made per request and owned by the
/// caller; it holds no open resource and borrows the module.
class MyDbItemFile : public MyDbItem {
public:
    MyDbItemFile() = default;
    /// Binds the handle to a module and an item id (a row of its ITEM store).
    void setItem_id(MyDbFile* module, int id);

    int getItemId() const override { return m_itemId; }
    MyDbFile* getDb() const { return m_db; }
    /// The CODE value as text; null when the module has no CODE column. Cached.
    QString getCode() override;
    /// The CODE value as stored; invalid when the module has no CODE column.
    QVariant getCodeValue();
    /// The headword, or for a verse-keyed commentary the verse ("Jn 3:16").
    QString getName() override;
    /// The whole text, cached.
    QString getDbItemDescription() override { return getDbItemDescription2(-100); }
    /// The text cut to cutLength (with "..."); -100 builds and caches the whole text.
    QString getDbItemDescription2(int cutLength = -100) override;

private:
    int m_itemId = 0;
    MyDbFile* m_db = nullptr;
    std::optional<QVariant> m_code;
    QString m_name;
    std::optional<QString> m_description;
};
