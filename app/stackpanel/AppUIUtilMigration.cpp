// Settings and highlight data brought up to the running program version.
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyHighlightToolInterface.h"
#include "stackpanel/MySyncInterface.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/LegacyExtensions.h"

#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/MyVersionUtil.h"
#include "util/MyDataStore.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

// Holds the highlight database opened here, so that repeated calls in one run share a single
// connection. It stays empty as long as the highlight tool supplies its own.
std::shared_ptr<MyDbSQL> g_highlightDb;

// Prefers the database the highlight tool already has open, so the migration works on the same
// connection as the tool. Failing that it reuses its own, and opens the file again only when there
// is none yet or the earlier one has been closed.
std::shared_ptr<MyDbSQL> openHighlightDb()
{
    if (auto db = MyHighlightToolInterface::instance().highlightDb())
        return db;
    if (g_highlightDb && !g_highlightDb->isClosed())
        return g_highlightDb;
    g_highlightDb = MyDbSQL::openOwnDb<MyDictDbSQL>(MyDbUtil::getConfigPath() + QStringLiteral("MyHighlight.db"),
                                                    QStringLiteral("MyHighlight"));
    return g_highlightDb;
}

// A property that was never stored reads as "NO" and so counts as off. Both spellings "YES" and
// "TRUE" count as on; the comparison is exact, so "yes" is off.
bool isOn(MyDbSQL& db, const QString& key)
{
    const QString v = db.getProperty(key, QStringLiteral("NO"));
    return v == QLatin1String("YES") || v == QLatin1String("TRUE");
}

// The bound is inclusive: with "4.3.2" a stored 4.3.2 still gets the step. Callers deal with an
// empty version themselves before asking.
bool atMost(const QString& version, const char* bound)
{
    return MyVersionUtil::compare(version, QString::fromLatin1(bound)) <= 0;
}

// One colour replacement. The kind is matched against highlight_type, because the same colour maps
// differently by type: "#ffff00" becomes "#fffc7e" for kind 1 but "#f7c300" for kind 2.
struct ColorMap {
    int kind;
    const char* from;
    const char* to;
};

// No target colour is also a source colour of the same kind. A row therefore changes at most once,
// whatever the order of the entries, and a second run finds nothing left to change. Keep this true
// when adding entries.
const ColorMap kColorMap[] = {
    {1, "#ffe0ef", "#ffe6f2"}, {1, "#ffc2e1", "#ffcde1"}, {1, "#ff99cc", "#ffa3d1"}, {1, "#ffc080", "#ffc384"},
    {1, "#ffff00", "#fffc7e"}, {1, "#00ff00", "#99ff9d"}, {1, "#eeffff", "#e0ffff"}, {1, "#d2ffff", "#c7ffff"},
    {1, "#00ffff", "#87f0f0"}, {1, "#efe4ff", "#f1e8ff"}, {1, "#ccaaff", "#cfb5ff"}, {1, "#f4f4f4", "#e4e4e4"},
    {1, "#dadada", "#d7d7d7"}, {1, "#bebebe", "#b4b4b4"}, {2, "#ff0000", "#ff7765"}, {2, "#d80000", "#ec4d38"},
    {2, "#b30000", "#a63627"}, {2, "#ffc800", "#ffa54d"}, {2, "#daab00", "#eb7d12"}, {2, "#b18b00", "#a6580d"},
    {2, "#ffff00", "#f7c300"}, {2, "#d8d800", "#cca100"}, {2, "#b1b100", "#997900"}, {2, "#00ff00", "#20f787"},
    {2, "#00d800", "#1aca6e"}, {2, "#00b300", "#149c54"}, {2, "#00ffff", "#0cb2ff"}, {2, "#00d9d9", "#098ecc"},
    {2, "#00b3b3", "#066b99"}, {2, "#0000ff", "#699fcc"}, {2, "#0000d9", "#5d8bb3"}, {2, "#0000b2", "#4c7191"},
    {2, "#ff00ff", "#b760e2"}, {2, "#d900d9", "#9c52c1"}, {2, "#b300b3", "#723b8c"}, {2, "#a0a0a0", "#96a7a9"},
    {2, "#808080", "#7e8b8c"}, {2, "#4f4f4f", "#5d6869"},
};

} // namespace

// Merges modules that share a module_type into the one with the highest id. Each pass removes only
// the lowest id of a group, so the query is repeated until no group is left: ids 3, 5 and 9 take
// two passes, 3 into 9 and then 5 into 9, and a third query that comes back empty.
void AppUIUtil::removeDuplicateModules(MyDbSQL& db)
{
    try {
        for (;;) {
            auto rows = db.query(QStringLiteral("SELECT max(id) AS max_id, min(id) AS min_id FROM module "
                                                "GROUP BY module_type HAVING count(*) > 1"),
                                 {1, 1});
            const int count = rows->getRowCount();
            if (count == 0)
                break;
            for (int r = 0; r < count; ++r) {
                const qint64 kept = rows->getValueAt(r, 0).toLongLong();
                const qint64 removed = rows->getValueAt(r, 1).toLongLong();
                // One transaction for each removed module: the deletion and the move of its
                // highlights and verses take effect together, so no row is left pointing at a
                // module that is gone. Pairs committed earlier stay merged if a later one fails.
                db.beginTransaction();
                try {
                    const QVariant dev =
                        db.queryValue(QStringLiteral("SELECT mod_dev_id FROM module WHERE id = ?"), {removed});
                    // A deletion record is written only for a module with a non-zero mod_dev_id; a
                    // missing, null or zero value leaves none. The value has to be read before the
                    // row is deleted.
                    if (dev.isValid() && !dev.isNull() && dev.toLongLong() != 0)
                        db.execSQL(QStringLiteral("INSERT OR REPLACE INTO sync_deleted (table_name, table_unique_code) "
                                                  "VALUES ('module', ?)"),
                                   {QString::number(removed)});
                    db.execSQL(QStringLiteral("DELETE FROM module WHERE id = ?"), {removed});
                    db.execSQL(QStringLiteral("UPDATE item_highlight SET module_id = ?, mod_up_id = 0 WHERE module_id = ?"),
                               {kept, removed});
                    db.execSQL(QStringLiteral("UPDATE item_verse SET module_id = ?, mod_up_id = 0 WHERE module_id = ?"),
                               {kept, removed});
                    db.commitTransaction();
                } catch (...) {
                    db.rollbackTransaction();
                    // Passing the error on ends the whole clean-up. If it were swallowed here, the
                    // next query would find the same pair again and the outer loop might never
                    // end.
                    throw;
                }
            }
        }
    } catch (...) {
        // A failed clean-up is tried again at the next start.
    }
    // Reached after a failure too, since pairs merged before it have already changed the tables.
    db.initCache();
}

// Runs one update for each table entry, touching only rows whose type and colour both match;
// colours outside the table stay as they are.
void AppUIUtil::remapHighlightColors(MyDbSQL& db)
{
    for (const auto& m : kColorMap)
        db.execSQL(QStringLiteral("UPDATE item_highlight SET highlight_value = ?, mod_up_id = 0 "
                                  "WHERE highlight_type = ? AND highlight_value = ?"),
                   {QString::fromLatin1(m.to), m.kind, QString::fromLatin1(m.from)});
    db.initCache();
}

// The install record and the version steps have separate error handling, so a failure in the first
// is reported and the second still runs. The colours and language at the end are set up in either
// case.
void AppUIUtil::initSysProperties()
{
    // Must come before any database in this folder is opened, because SQLite creates a missing
    // file but not a missing folder.
    QDir().mkpath(MyDbUtil::getConfigPath());
    MyUtil::getHostNameRandomID();
    const QDateTime now = QDateTime::currentDateTime();
    auto sys = AppUtil::getSysDataDb();

    try {
        // An empty INSTALL_DATETIME marks a first start. The date is taken from the home path if
        // that exists, else from the data mode path, else from the current time.
        if (MyUtil::isEmpty(sys->getProperty(QStringLiteral("INSTALL_DATETIME")))) {
            QDateTime installed = now;
            const QFileInfo home(MyDbUtil::getUserHomePath());
            const QFileInfo mode(MyDbUtil::getDataDirModePath());
            if (home.exists())
                installed = home.lastModified();
            else if (mode.exists())
                installed = mode.lastModified();
            sys->setProperty(QStringLiteral("INSTALL_DATETIME"), MyUtil::getInstallDateTimeString(installed));
            sys->setProperty(QStringLiteral("INSTALL_VERSION"), getProgramVersionFull());
            sys->setProperty(QStringLiteral("MAINSPLITWINDOWTYPE"), QStringLiteral("SEARCH"));
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }

    try {
        // The last version is read once, before it is overwritten below, and every step compares
        // against this value.
        const QString lastDateTime = sys->getProperty(QStringLiteral("INSTALL_LAST_DATETIME"));
        const QString lastVersion = sys->getProperty(QStringLiteral("INSTALL_LAST_VERSION"));
        const QString running = getProgramVersionFull();
        // An empty version counts as old here, so a new installation also gets the bubble
        // defaults. They are set only when all the alternatives are off, which keeps a choice
        // already made.
        if (lastVersion.isEmpty() || atMost(lastVersion, "4.3.2")) {
            if (!isOn(*sys, QStringLiteral("DISPLAY_READER_BUBBLE")) && !isOn(*sys, QStringLiteral("DISPLAY_BIBLE_LOOKUP_MOUSE"))
                && !isOn(*sys, QStringLiteral("DISPLAY_READER_TRANSLATE")))
                sys->setProperty(QStringLiteral("DISPLAY_READER_BUBBLE"), QStringLiteral("YES"));
            if (!isOn(*sys, QStringLiteral("DISPLAY_DICT_BUBBLE")) && !isOn(*sys, QStringLiteral("DISPLAY_DICT_TRANSLATE")))
                sys->setProperty(QStringLiteral("DISPLAY_DICT_BUBBLE"), QStringLiteral("YES"));
        }
        // Unlike the step above, this one skips a new installation. A filled USERPWBC means the
        // conversion was done before, so it is not repeated.
        if (!lastVersion.isEmpty() && atMost(lastVersion, "7.2.0")
            && MyUtil::isEmpty(sys->getProperty(QStringLiteral("USERPWBC")))) {
            const QString stored = sys->getProperty(QStringLiteral("USERPW"));
            if (!stored.isEmpty()) {
                const auto password = MySyncInterface::instance().decryptOldPassword(stored);
                const auto hash = password ? MySyncInterface::instance().hashPassword(*password) : std::nullopt;
                // A failure in either decoding or hashing ends up here. The throw leaves USERPW
                // stored and skips the remaining steps and the version stamp, so the next start
                // tries again.
                if (!hash)
                    throw MyException(QStringLiteral("The stored password cannot be decoded."));
                // The new value is stored before the old one is removed, so an error between the
                // two cannot lose both.
                sys->setProperty(QStringLiteral("USERPWBC"), *hash);
                sys->removeProperty(QStringLiteral("USERPW"));
            }
        }
        // Tests for a different version, not an older one, so going back to an earlier program
        // also triggers the clean-up.
        if (lastDateTime.isEmpty() || lastVersion.isEmpty() || lastVersion != running) {
            try {
                if (auto h = openHighlightDb())
                    removeDuplicateModules(*h);
            } catch (...) {
                // A damaged highlight database keeps its duplicates; the next version tries again.
            }
        }
        if (!lastVersion.isEmpty() && atMost(lastVersion, "8.4.0")) {
            remapHighlightColors(*openHighlightDb());
            sys->setProperty(QStringLiteral("HIGHLIGTH_LAST_BACKGROUD_COLOR"), QStringLiteral("#ffdcb8"));
            sys->setProperty(QStringLiteral("HIGHLIGTH_LAST_FOREGROUD_COLOR"), QStringLiteral("#ff7765"));
        }
        // The stamp comes last: an error that escapes a step above leaves the old version stored,
        // and the steps run again at the next start. While the version stays the same nothing is
        // written, so the date remains that of its first start.
        if (!(!lastDateTime.isEmpty() && lastVersion == running)) {
            sys->setProperty(QStringLiteral("INSTALL_LAST_DATETIME"), MyUtil::getInstallDateTimeString(now));
            sys->setProperty(QStringLiteral("INSTALL_LAST_VERSION"), running);
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }

    // Cleared before the colours are read below, so that they come from the settings as they stand
    // after the migration.
    FontProperty::clearProgramColorCache();
    MyLanguageUtil::initCurLocale();
    // The run speaks the language stored at its start; reading it also sets Qt's texts.
    MyLanguageUtil::clearCurLanguageCode();
    MyLanguageUtil::getCurLanguageCode();
    // These two shared values are what MyAppActivity::applyScrollBarColors reads; without a
    // background colour it does nothing.
    programTextColor = FontProperty::getProgramForeground();
    programBackgroundColor = FontProperty::getProgramBackground();
    // Text without a colour of its own follows the day or night colours.
    ViewWidget::setProgramColors(LegacyExtensions::toColor(*programTextColor), LegacyExtensions::toColor(*programBackgroundColor));
}
