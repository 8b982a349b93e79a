/*
 * Opens the program's three own databases on first request and hands out the same shared handle
 * until it is closed. A closed handle counts as missing, so the next request opens the file anew.
 * releaseDatabases closes all three and drops the handles held here.
 */
#include "prgutil/AppUtil.h"

#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/MyDbUtil.h"
#include "util/MyException.h"
#include "util/MyHashMap.h"

namespace {

std::shared_ptr<MySysDataDbSQL> g_sysDataDb;
std::shared_ptr<MyDictDbSQL> g_noteDb;
std::shared_ptr<MyDictDbSQL> g_commentaryDb;

} // namespace

std::shared_ptr<MySysDataDbSQL> AppUtil::getSysDataDb()
{
    if (g_sysDataDb && !g_sysDataDb->isClosed())
        return g_sysDataDb;
    const QString path = MyDbUtil::getConfigPath() + QStringLiteral("MySysData.db");
    try {
        // If opening throws, the handle is not assigned, so the next call tries again.
        g_sysDataDb = MyDbSQL::openOwnDb<MySysDataDbSQL>(path, QStringLiteral("MySysData"), nullptr);
    } catch (const std::exception& e) {
        const auto* own = dynamic_cast<const MyException*>(&e);
        QString cause = own ? own->message() : QString::fromUtf8(e.what());
        // The path stands on its own line: the cause need not name it again.
        cause.replace(QStringLiteral(": ") + path, QString());
        // A cause "Cannot open: " followed by the path is cut to "Cannot open" and goes below the
        // path; an empty cause adds no line.
        throw MyException(QStringLiteral("No system data database.\n\n") + path +
                          (cause.isEmpty() ? QString() : QLatin1Char('\n') + cause));
    }
    return g_sysDataDb;
}

bool AppUtil::isSysDataDbOpen() { return g_sysDataDb && !g_sysDataDb->isClosed(); }

std::shared_ptr<MyDictDbSQL> AppUtil::getNoteDb()
{
    // Errors from opening reach the caller unchanged here, without the text getSysDataDb adds.
    if (!g_noteDb || g_noteDb->isClosed())
        g_noteDb = MyDbSQL::openOwnDb<MyDictDbSQL>(MyDbUtil::getConfigPath() + QStringLiteral("MyNote.db"),
                                             QStringLiteral("MyNote"), nullptr);
    return g_noteDb;
}

std::shared_ptr<MyDictDbSQL> AppUtil::getCommentaryDb()
{
    if (!g_commentaryDb || g_commentaryDb->isClosed()) {
        MyHashMap<QString, QString> extra;
        // The map is a local passed by address, valid only until this function returns.
        extra.put(QStringLiteral("COMMENTARY"), QStringLiteral("true"));
        g_commentaryDb = MyDbSQL::openOwnDb<MyDictDbSQL>(MyDbUtil::getConfigPath() + QStringLiteral("MyCommentary.db"),
                                                   QStringLiteral("MyCommentary"), &extra);
    }
    return g_commentaryDb;
}

void AppUtil::releaseDatabases()
{
    // The casts give the three handles one common type, and null stays null. The qualified call
    // runs the base class's close even where a subclass overrides it.
    for (MyDbSQL* db : {static_cast<MyDbSQL*>(g_sysDataDb.get()), static_cast<MyDbSQL*>(g_noteDb.get()),
                        static_cast<MyDbSQL*>(g_commentaryDb.get())})
        if (db)
            db->MyDbSQL::close();
    g_sysDataDb.reset();
    g_noteDb.reset();
    g_commentaryDb.reset();
}
