#include "DbTestSupport.h"

#include "db/MyCon.h"
#include "db/MyDbTransaction.h"

#include <QFile>

#include <functional>

// The check that opening runs: a file cut short, overwritten at its start or
// no database at all is found even when no time is left for reading every
// page of a large file; a whole file is never taken for a damaged one.

namespace {

void fill(MyDictDbSQL& db)
{
    MyDbTransaction transaction(db);
    for (int i = 0; i < 300; ++i) {
        const int id = db.setItem(0, QStringLiteral("item %1").arg(i), -1);
        db.setItemContent(id, QString(400, QLatin1Char('c')));
        db.setItemHighlight(id, 1, i, 0, 5, 1, QStringLiteral("#ffff00"));
    }
    transaction.commit();
}

} // namespace

class DamageCheckTest : public UserDbTest {};

TEST_F(DamageCheckTest, FoundAtTheStructureWithoutReadingEveryPage)
{
    fill(*db);
    db->close();
    const QString file = path("MyNote.db");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    ASSERT_GT(whole.size(), 40 * 4096);

    EXPECT_EQ(MyCon::findDamage(file, 0), QString()) << "a whole file, structure only";
    EXPECT_EQ(MyCon::findDamage(file), QString()) << "a whole file, every page";

    const struct {
        const char* what;
        std::function<QByteArray(QByteArray)> damage;
    } damages[] = {
        {"cut after half its pages", [](QByteArray b) { return b.left(b.size() / 2 / 4096 * 4096); }},
        {"its last page cut", [](QByteArray b) { return b.left(b.size() - 4096); }},
        {"no database", [](QByteArray b) { return QByteArray(b.size(), 'x'); }},
        {"its schema overwritten", [](QByteArray b) { return b.replace(100, 3900, QByteArray(3900, '\x5a')); }},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(d.damage(whole));
        f.close();
        EXPECT_FALSE(MyCon::findDamage(file, 0).isEmpty());
        EXPECT_FALSE(MyCon::findDamage(file).isEmpty());
    }
}
