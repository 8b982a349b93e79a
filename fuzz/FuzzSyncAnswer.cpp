// The sync service's answer: its elements, the Base64 row forms inside it,
// and each value of a row as it would be taken into a statement.
#include "FuzzTarget.h"

#include "sync/MySync.h"

#include <exception>

LV_FUZZ_TARGET(SyncAnswer)
{
    static MySync sync({}, nullptr);
    try {
        const MySyncAnswer answer = sync.importXML(QString::fromUtf8(data));
        for (const ImportRow& row : answer.importRowV)
            for (const QString& literal : row.getSqlValueV())
                (void)MySync::checkedLiteral(literal);
    } catch (const std::exception&) {
        // A row whose text is not Base64 is refused as a whole answer.
    }
}
