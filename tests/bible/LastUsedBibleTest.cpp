/*
 * Checks the list of recently used Bible selections: adding, removing, loading from the database
 * parameters, seeding and saving. In the stored text a bar separates entries, while a tab
 * separates the parts inside one entry. The list is a shared instance that reads the parameters
 * when it is created, so each case stores them first and only then asks for the instance.
 */
#include "bible/BiblePanelFixture.h"

#include <gtest/gtest.h>

namespace {

QStringList entries(const MyLastUsedBible& list)
{
    QStringList out;
    for (const QString& e : list.lastUsedBibleTypeV)
        out << e;
    return out;
}

// Lets the tests write the tabs inside an entry as bars; these bars are not the separators of the
// stored list.
QString tabs(QString text) { return text.replace(QLatin1Char('|'), QLatin1Char('\t')); }

} // namespace

TEST(LastUsedBible, AddingKeepsFiveDistinctEntriesNewestLast)
{
    BiblePanelFixture f;
    MyLastUsedBible list;
    // A selection with a single Bible is reduced to its code, so this adds "KJV". The empty text
    // that follows adds nothing.
    list.addLastUsedBibleType(tabs(QStringLiteral("2|KJV")));
    list.addLastUsedBibleType(QString());
    EXPECT_EQ(entries(list), QStringList{QStringLiteral("KJV")});

    list.addLastUsedBibleType(tabs(QStringLiteral("2|KJV|ASV")));
    // Already in the list, so it moves to the end instead of appearing twice.
    list.addLastUsedBibleType(QStringLiteral("KJV"));
    EXPECT_EQ(entries(list), (QStringList{tabs(QStringLiteral("2|KJV|ASV")), QStringLiteral("KJV")}));

    // Four more make six, so the oldest entry, the one with two Bibles, drops out.
    for (const char* code : {"A", "B", "C", "D"})
        list.addLastUsedBibleType(QString::fromLatin1(code));
    EXPECT_EQ(entries(list), (QStringList{"KJV", "A", "B", "C", "D"}));
    list.removeLastUsedBibleType(QStringLiteral("B"));
    // Removing an entry that is not there changes nothing.
    list.removeLastUsedBibleType(QStringLiteral("none"));
    EXPECT_EQ(entries(list), (QStringList{"KJV", "A", "C", "D"}));
}

TEST(LastUsedBible, LoadAndSave)
{
    // A null pointer means that the parameter is not stored at all.
    struct Case {
        const char* name;
        const char* stored;
        const char* last;
        const char* previous;
        QStringList want;
    };
    const Case cases[] = {
        {"the stored list whole, even beyond five", "A|B|C|D|E|F|G", nullptr, nullptr, {"A", "B", "C", "D", "E", "F", "G"}},
        {"seeded from the last and previous selections", nullptr, "0\tKJV", "2\tKJV\tASV", {"KJV", "2\tKJV\tASV"}},
        {"the text null is no selection", nullptr, "null", "0\tASV", {"ASV"}},
        {"nothing stored", nullptr, nullptr, nullptr, {}},
    };
    for (const Case& c : cases) {
        BiblePanelFixture f;
        const auto put = [&](const char* key, const char* value) {
            if (value)
                f.db()->setDbParameter(QString::fromLatin1(key), QString::fromLatin1(value));
        };
        put("LAST_USED_BIBLE", c.stored);
        put("LAST_BIBLE_TYPE", c.last);
        put("LAST_BIBLE_TYPE2", c.previous);
        EXPECT_EQ(entries(*MyLastUsedBible::getInstance()), c.want) << c.name;
    }

    BiblePanelFixture f;
    f.db()->setDbParameter(QStringLiteral("LAST_USED_BIBLE"), QStringLiteral("A|B|C|D|E|F|G"));
    auto* list = MyLastUsedBible::getInstance();
    list->addLastUsedBibleType(QStringLiteral("H"));
    // Seven stored entries stay seven: the new one pushes out just "A", and the list is not cut
    // down to five.
    EXPECT_EQ(entries(*list), (QStringList{"B", "C", "D", "E", "F", "G", "H"}));
    list->save();
    EXPECT_EQ(f.db()->getProperty(QStringLiteral("LAST_USED_BIBLE")), QStringLiteral("B|C|D|E|F|G|H"));

    // An empty list saves the empty text, so the next start seeds it again.
    list->lastUsedBibleTypeV = MyVector<QString>();
    list->save();
    f.db()->setDbParameter(QStringLiteral("LAST_BIBLE_TYPE"), QStringLiteral("WEB"));
    // Without this the next call would return the emptied list from memory and never read the
    // parameters.
    MyLastUsedBible::releaseInstance();
    EXPECT_EQ(entries(*MyLastUsedBible::getInstance()), QStringList{QStringLiteral("WEB")});
}
