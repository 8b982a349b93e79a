/*
 * Keeps a short list of recent Bible selections in one shared object, created and loaded on first
 * request. Loading takes the joined setting if it has text, else builds the list from two
 * single-value settings. Adding and removing change memory only, so a caller must save afterwards
 * to keep the change.
 */
#include "bible/MyLastUsedBible.h"

#include "bible/MyBiblePanelUtil.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "util/MyReturnInteger.h"
#include "util/MyReturnString.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"

#include <memory>

namespace {

constexpr int kLastUsedMax = 5;
const QString kLastUsedKey = QStringLiteral("LAST_USED_BIBLE");

std::unique_ptr<MyLastUsedBible>& lastUsedSlot()
{
    static std::unique_ptr<MyLastUsedBible> instance;
    return instance;
}

} // namespace

MyLastUsedBible* MyLastUsedBible::getInstance()
{
    auto& slot = lastUsedSlot();
    if (!slot) {
        // The slot is filled before loading, so a load that throws still leaves an object to
        // return and is not tried again until a release.
        slot = std::make_unique<MyLastUsedBible>();
        try {
            slot->load();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    }
    return slot.get();
}

void MyLastUsedBible::releaseInstance() { lastUsedSlot().reset(); }

void MyLastUsedBible::load()
{
    auto db = AppUtil::getSysDataDb();
    const QString stored = db->getProperty(kLastUsedKey, QStringLiteral(""));
    lastUsedBibleTypeV = MyVector<QString>();
    if (!stored.isEmpty()) {
        for (const QString& entry : MyUtilString::tokenize(stored, QStringLiteral("|")))
            lastUsedBibleTypeV.add(entry);
        return;
    }
    const QString last = db->getProperty(QStringLiteral("LAST_BIBLE_TYPE"));
    if (!last.isEmpty() && last != QLatin1String("null"))
        addLastUsedBibleType(last);
    const QString previous = db->getProperty(QStringLiteral("LAST_BIBLE_TYPE2"));
    if (!previous.isEmpty())
        addLastUsedBibleType(previous);
}

void MyLastUsedBible::save()
{
    QStringList entries;
    for (const QString& entry : lastUsedBibleTypeV)
        entries << entry;
    AppUtil::getSysDataDb()->setDbParameter(kLastUsedKey, entries.join(QLatin1Char('|')));
}

void MyLastUsedBible::addLastUsedBibleType(const QString& entry)
{
    if (entry.isEmpty())
        return;
    MyReturnInteger mode;
    MyReturnString c1, c2, c3, c4;
    MyBiblePanelUtil::splitSelectedParallelType(entry, mode, c1, c2, c3, c4);
    QString value = entry;
    // A selection with only its first code filled is kept as that bare code, so both forms count
    // as one entry.
    if (c2.value.isEmpty() && c3.value.isEmpty() && c4.value.isEmpty() && !c1.value.isEmpty())
        value = c1.value;
    // Removing first moves a repeat to the newest end: A B C with A added becomes B C A. A sixth
    // entry drops the oldest, at index 0.
    lastUsedBibleTypeV.removeObject(value);
    lastUsedBibleTypeV.add(value);
    if (lastUsedBibleTypeV.size() >= kLastUsedMax + 1)
        lastUsedBibleTypeV.removeAt(0);
}

void MyLastUsedBible::removeLastUsedBibleType(const QString& entry) { lastUsedBibleTypeV.removeObject(entry); }
