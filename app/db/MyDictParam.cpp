/*
 * Completes a dictionary reference from its open module: a null code or headword is copied from
 * the stored entry, while values already set are kept.
 */
#include "db/MyDictParam.h"

#include "db/MyDictDb.h"
#include "prgutil/MyDbUtil.h"

void MyDictParam::fillDictParam()
{
    const std::shared_ptr<MyDb> db = MyDbUtil::getDictDb(moduleCode);
    auto* dict = dynamic_cast<MyDictDb*>(db.get());
    if (!dict)
        return;
    const MyDictParam found = dict->getDictParam(static_cast<int>(entryId));
    if (code.isNull())
        code = found.code;
    if (headword.isNull())
        headword = found.headword;
}
