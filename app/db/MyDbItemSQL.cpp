/*
 * Reads the name and content of one user-database item on first use and keeps them until
 * setItem_id clears them. Because the handle does not notice later writes, the database drops its
 * own reference when it changes an item. The two cutting helpers tidy a shortened HTML text before
 * the dots are added.
 */
#include "db/MyDbItemSQL.h"

#include "db/MyDictDbSQL.h"

void MyDbItemSQL::setItem_id(MyDbSQL* db, int itemId)
{
    m_db = db;
    m_itemId = itemId;
    m_code.reset();
    m_name.reset();
    m_description.reset();
}

QString MyDbItemSQL::getCode()
{
    if (!m_code)
        m_code = QStringLiteral("");
    return *m_code;
}

QString MyDbItemSQL::getName()
{
    if (!m_name) {
        auto* dict = dynamic_cast<MyDictDbSQL*>(m_db);
        if (dict && dict->isCommentary()) {
            // A commentary item without a commentary row falls through to its own name.
            if (const auto verse = getVerseParam()) {
                m_name = MyDictDbSQL::verseText(*verse);
                return *m_name;
            }
        }
        const MyResultSet rows = m_db->queryRows(QStringLiteral("SELECT name FROM item WHERE id=?"), {m_itemId});
        const QVariant name = rows.value(0, 0);
        m_name = name.isValid() && !name.isNull() ? name.toString() : QStringLiteral("");
    }
    return *m_name;
}

QString MyDbItemSQL::getDbItemDescription()
{
    if (!m_description) {
        const QVariant data =
            m_db->queryValue(QStringLiteral("SELECT data FROM item_content WHERE item_id=?"), {m_itemId});
        m_description = data.isValid() && !data.isNull() ? data.toString() : QStringLiteral("");
    }
    return *m_description;
}

QString MyDbItemSQL::getDbItemDescription2(int maxLength)
{
    const QString text = getDbItemDescription();
    // With a limit of 10, a text of 10 characters comes back whole, and one of 11 becomes at most
    // 10 characters plus the dots.
    if (maxLength < 1 || text.size() <= maxLength)
        return text;
    return cutLineEnds(cutOpenedHtml(text.left(maxLength))) + QStringLiteral("...");
}

std::optional<MyDbServicesInterface::Verse> MyDbItemSQL::getVerseParam()
{
    const MyResultSet rows =
        m_db->queryRows(QStringLiteral("SELECT book, chapter, verse FROM commentary WHERE item_id=?"), {m_itemId});
    if (rows.rowCount() == 0)
        return std::nullopt;
    return MyDbServicesInterface::Verse{rows.value(0, 0).toInt(), rows.value(0, 1).toInt(), rows.value(0, 2).toInt()};
}

QString MyDbItemSQL::cutOpenedHtml(const QString& text)
{
    // For 100 characters the scan covers indexes 99 down to 49, which makes 51 characters.
    const qsizetype stop = std::max<qsizetype>(0, text.size() - 51);
    for (qsizetype i = text.size() - 1; i >= stop; --i) {
        if (text[i] == QLatin1Char('>'))
            return text;
        if (text[i] == QLatin1Char('<'))
            return text.left(i);
    }
    return text;
}

QString MyDbItemSQL::cutLineEnds(const QString& text)
{
    static const QString endings[] = {QStringLiteral("<br>"), QStringLiteral("<br />"), QStringLiteral("<br/>"),
                                      QStringLiteral("\r\n"), QStringLiteral("\n")};
    QString out = text;
    bool removed = true;
    // Removing one ending can uncover another listed before it: "a<br>" followed by LF loses the
    // LF in the first pass and "<br>" in the second.
    while (removed) {
        removed = false;
        for (const QString& ending : endings) {
            if (out.endsWith(ending)) {
                out.chop(ending.size());
                removed = true;
            }
        }
    }
    return out;
}
