// The history file reader, for each kind of history.
#include "FuzzTarget.h"

#include "history/MyHistory.h"

#include <exception>

LV_FUZZ_TARGET(History)
{
    const QString path = fuzzsupport::writeScratchFile(QStringLiteral("history.xml"), data);
    for (const int type : {0, 1, 3, 6}) {
        MyHistory history(type);
        history.fileName = path;
        try {
            history.readXML();
        } catch (const std::exception&) {
        }
    }
}
