#include "db/MyDictParam.h"

#include "db/MyDbItem.h"
#include "db/MyDictDbFile.h"
#include "prgutil/MyDbUtil.h"

void MyDictParam::fillDictParam()
{
    const std::shared_ptr<MyDb> db = MyDbUtil::getDictDb(moduleCode);
    if (!db)
        return;
    if (auto* file = dynamic_cast<MyDictDbFile*>(db.get())) {
        const MyDictParam found = file->getDictParam(static_cast<int>(entryId));
        if (code.isNull())
            code = found.code;
        if (headword.isNull())
            headword = found.headword;
        return;
    }
    // A user dictionary: its items have names but no codes.
    const std::shared_ptr<MyDbItem> item = db->getDbItem(static_cast<int>(entryId));
    if (item && headword.isNull())
        headword = item->getName();
}
