#pragma once

// A lifetime of user data, written through the program's own writers: notes
// with a text each, highlights spread over a Bible's verses, and one verse
// list holding many verses. Each fill is one transaction.
#include "bible/VerseParam.h"
#include "db/MyBibleDb.h"
#include "db/MyDbTransaction.h"
#include "db/MyDictDbSQL.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <algorithm>
#include <functional>

namespace bench {

/// The verse rows of a Bible module, in Bible order.
struct BibleRows {
    QString code;
    QList<int> rows;
    QList<VerseParam> verses;
};

inline BibleRows bibleRows(MyBibleDb& bible)
{
    BibleRows out;
    out.code = bible.getBibleModuleCode();
    const int first = std::max(0, bible.searchStartRowID(1, 1, 1));
    for (int row = first;; ++row) {
        const VerseParam verse = bible.getVerseParam(row);
        if (verse.book < 1)
            break;
        out.rows << row;
        out.verses << verse;
    }
    return out;
}

/// Notes named "Note 000000" upwards, so each new one sorts after the last,
/// as notes named by date do. Returns the seconds taken.
inline double fillNotes(MyDictDbSQL& db, int count)
{
    QElapsedTimer timer;
    timer.start();
    MyDbTransaction transaction(db);
    const int category = db.setPropertyType(0, QStringLiteral("Default"), 6, QStringLiteral("default_yellow"), 0,
                                            QStringLiteral(""), -1);
    const QString text = QStringLiteral("2026.12.17<br>A note on the verse with <b>some</b> words.");
    for (int i = 0; i < count; ++i) {
        const int id = db.setItem(0, QStringLiteral("Note %1").arg(i, 6, 10, QLatin1Char('0')), -1);
        db.setItemProperty(id, category);
        db.setItemContent(id, text);
    }
    transaction.commit();
    return double(timer.nsecsElapsed()) / 1e9;
}

/// Highlights of every kind spread over a Bible's verses, owned by the one
/// "Highlight" item; only those on verse rows that keep accepts, when given.
/// Returns the seconds taken.
inline double fillHighlights(MyDictDbSQL& db, const BibleRows& bible, int count,
                             const std::function<bool(int index)>& keep = {})
{
    QElapsedTimer timer;
    timer.start();
    MyDbTransaction transaction(db);
    const int owner = db.getItemMaxId() > 0 ? db.getItemMaxId() : db.setItem(0, QStringLiteral("Highlight"), -1);
    const int module = db.getModuleTypeId(bible.code, true);
    static const char* const colours[] = {"#ffff00", "#00ff00", "#ff8080", "#80c0ff"};
    for (int i = 0; i < count; ++i) {
        const int kind = 1 + i % 5;
        const QString value = kind <= 2 ? QString::fromLatin1(colours[(i / 5) % 4]) : QStringLiteral("true");
        const int index = int((qint64(i) * 7) % bible.rows.size());
        if (keep && !keep(index))
            continue;
        const int row = bible.rows.at(index);
        db.setItemHighlight(owner, module, row, kind == 1 ? -2 : 0, kind == 1 ? -2 : 5 + i % 20, kind, value);
    }
    transaction.commit();
    return double(timer.nsecsElapsed()) / 1e9;
}

/// One verse list of count verses over the whole Bible, renumbered once as
/// the add dialog does; only the verses that keep accepts, when given, added
/// to list when it is not 0. Returns the list's id; seconds in *seconds.
inline int fillVerseList(MyDictDbSQL& db, const BibleRows& bible, int count, double* seconds,
                         const std::function<bool(int index)>& keep = {}, int list = 0)
{
    QElapsedTimer timer;
    timer.start();
    MyDbTransaction transaction(db);
    if (list == 0) {
        list = db.setItem(0, QStringLiteral("A lifetime"), -1);
        // With a category, as the add dialog makes it: its icon marks the verses in the chapter.
        db.setItemProperty(list, db.setPropertyType(0, QStringLiteral("Starred"), 6, QStringLiteral("star"), 1,
                                                    QStringLiteral("#ffe080"), -1));
    }
    for (int i = 0; i < count; ++i) {
        const int index = int((qint64(i) * 13) % bible.verses.size());
        if (keep && !keep(index))
            continue;
        const VerseParam& v = bible.verses.at(index);
        db.setItemVerse(list, -1, int(v.book), int(v.chapter), int(v.verse), int(v.verse));
    }
    db.reorderItemVerses(list);
    transaction.commit();
    if (seconds)
        *seconds = double(timer.nsecsElapsed()) / 1e9;
    return list;
}

} // namespace bench
