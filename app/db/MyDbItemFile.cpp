/*
 * Reads the code, name and text of one module item through the module it is bound to. setItem_id
 * has to come first, because the module pointer starts as null. The code and the whole text are
 * cached until the next binding, while the name is looked up again at each call.
 */
#include "db/MyDbItemFile.h"

#include "db/MyDbFile.h"
#include "db/MyDictDbFile.h"
#include "util/MyDataStore.h"

void MyDbItemFile::setItem_id(MyDbFile* module, int id)
{
    m_db = module;
    m_itemId = id;
    m_code.reset();
    m_name.clear();
    m_description.reset();
}

QVariant MyDbItemFile::getCodeValue()
{
    if (!m_code) {
        const int column = m_db->getItemCodeColumn();
        if (column < 0)
            return {};
        m_db->checkItemId(m_itemId, "entry");
        m_code = m_db->getItemDS()->getValueAt2(m_itemId, column);
    }
    return *m_code;
}

QString MyDbItemFile::getCode()
{
    const QVariant code = getCodeValue();
    return code.isNull() ? QString() : MyDataStoreBase::convertToString(code);
}

QString MyDbItemFile::getName()
{
    m_db->checkItemId(m_itemId, "entry");
    auto* dict = dynamic_cast<MyDictDbFile*>(m_db);
    if (dict && dict->isCommentary())
        m_name = dict->getDictLookupCodeStr(m_itemId);
    else if (m_db->getItemWordScriptColumn() >= 0)
        m_name = m_db->getItemDS()->getStringValueAt2(m_itemId, m_db->getItemWordScriptColumn());
    else
        m_name = QString();
    return m_name;
}

QString MyDbItemFile::getDbItemDescription2(int cutLength)
{
    // A cut text is rebuilt each time and leaves the cached whole text alone.
    if (cutLength != -100)
        return m_db->getDbItemDescription(m_itemId, cutLength);
    if (!m_description)
        m_description = m_db->getDbItemDescription(m_itemId);
    return *m_description;
}
