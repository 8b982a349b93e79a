// A user dictionary put into the module folder: a database file of the user's
// own kind, opened as a module and read as the panels read it.
#include "FuzzTarget.h"

#include "db/MyDbItem.h"
#include "db/MyDictDbSQL.h"
#include "util/MyHashMap.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <exception>
#include <memory>

LV_FUZZ_TARGET(UserDictionary)
{
    const QString path = fuzzsupport::writeScratchFile(QStringLiteral("user.sqlite"), data);
    // SQLite would take a journal left by an earlier input as belonging to this database and could
    // roll its pages back into the new file.
    QFile::remove(path + QStringLiteral("-journal"));
    try {
        auto db = std::make_shared<MyDictDbSQL>(path, false, true);
        (void)db->getModuleCode();
        (void)db->getModuleName();
        (void)db->getModuleMinimumProgramVersion();
        (void)db->isCommentary();
        (void)db->isHebrewOrGreek();
        (void)db->getDictCategoryType();
        // A damaged file may claim any number of rows, so at most 32 are read: a count of 5 reads
        // 5, a million reads 32, and zero or less skips the loop.
        const int rows = std::min(db->getItemRowCount(), 32);
        for (int i = 0; i < rows; ++i) {
            // Caught per row, so one unreadable row does not keep the later rows and the lookups
            // from being tried.
            try {
                const int id = db->convertItemIndexToId(i);
                if (auto item = db->getDbItem(id))
                    (void)item->getDbItemDescription2(400);
                (void)db->getDictParam(id);
                (void)db->getDictLookupCodeStr(id);
                (void)db->getCommentaryVerseParam(id);
                (void)db->isHebrewNumber(id);
            } catch (const std::exception&) {
            }
        }
        (void)db->lookupDictID(QStringLiteral("ab"));
        (void)db->lookupDictID(QStringLiteral("John 3:16"));
        db->close();
    } catch (const std::exception&) {
        // A clear error is the expected answer to a damaged file.
    }
}

LV_FUZZ_SEEDS(UserDictionary)
{
    // The databases vanish with this folder on return; only the bytes read back from them are
    // handed out.
    QTemporaryDir dir;
    QList<QByteArray> seeds;
    const auto make = [&](const QString& name, bool commentary) {
        const QString path = dir.path() + QLatin1Char('/') + name;
        {
            // The inner block ends the database's life before its file is read below, so the seed
            // is taken from a closed database.
            MyDictDbSQL db(path, true);
            MyHashMap<QString, QString> extra;
            // The two seeds differ here: one is marked as a commentary, the other carries a Hebrew
            // start number, so the target meets both kinds.
            if (commentary)
                extra.put(QStringLiteral("COMMENTARY"), QStringLiteral("Y"));
            else
                extra.put(QStringLiteral("HEBREW_DICT_START_ID"), QStringLiteral("1"));
            db.createDb(name, name, &extra);
            const int a = db.setItem(0, QStringLiteral("Abraham"), -1);
            db.setItemContent(a, QStringLiteral("<p>father of <b>many</b></p>"));
            const int b = db.setItem(0, QStringLiteral("H1"), -1);
            db.setItemContent(b, QStringLiteral("ab"));
            // Ties the first entry to 43, 3, 16 (John 3:16), which gives the target's verse
            // queries a row to find.
            if (commentary)
                db.setCommentary(a, 43, 3, 16);
            db.close();
        }
        QFile f(path);
        // A file that cannot be opened adds no seed, so the list may hold fewer than two.
        if (f.open(QIODevice::ReadOnly))
            seeds << f.readAll();
    };
    make(QStringLiteral("Mine"), false);
    make(QStringLiteral("MyCmt"), true);
    return seeds;
}
