#pragma once

// Shared by the tests of the translated dictionaries: the real lookup over the
// real tables, with the stored language under the test's control, and checks
// that each language's table of fixed rows is run through.

#include "prgutil/MyBookUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/TranslateHelper.h"

#include "util/MyUtil.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <span>

namespace translate_test {

inline QString q(const char* s) { return QString::fromUtf8(s); }

struct Row {
    const char* key;
    const char* value;
};

/// One book as its dictionary stores it: the English forms the book-name
/// service makes its keys of, and the stored short and long values.
struct Book {
    const char* englishShort;
    const char* englishLong;
    const char* storedShort;
    const char* storedLong;
};

inline QString shortKey(const Book& b) { return MyUtil::makeKey(q("01_") + q(b.englishShort)); }
inline QString longKey(const Book& b) { return MyUtil::makeKey(q("02_") + q(b.englishLong)); }

/// What the book-name service shows for a stored value: the prefix of its form cut.
inline QString shown(const char* stored, const char* prefix)
{
    const QString s = q(stored);
    return s.startsWith(q(prefix)) ? s.mid(3) : s;
}

class CurrentLanguage : public ::testing::Test {
protected:
    void SetUp() override
    {
        MyUtil::setTranslationSources(nullptr, nullptr);
        MyLanguageUtil::setSettingStore(
            {[this](const QString& defaultValue) { return stored ? *stored : defaultValue; },
             [this](const QString& value) { stored = value; }});
        MyLanguageUtil::clearCurLanguageCode();
        MyBookUtil::clearBookHashMap();
    }
    void TearDown() override
    {
        MyLanguageUtil::setSettingStore({});
        MyLanguageUtil::clearCurLanguageCode();
        MyBookUtil::clearBookHashMap();
    }
    /// What the language handler of the settings does: store, then forget the cached code.
    void useLanguage(const QString& code)
    {
        stored = code;
        MyLanguageUtil::clearCurLanguageCode();
        MyBookUtil::clearBookHashMap();
    }

    std::optional<QString> stored;
};

inline void expectRows(const QHash<QString, QString>& dictionary, std::span<const Row> rows)
{
    for (const auto& row : rows) {
        const auto it = dictionary.constFind(q(row.key));
        if (it == dictionary.cend())
            ADD_FAILURE() << row.key << " is missing";
        else
            EXPECT_EQ(*it, q(row.value)) << row.key;
    }
}

/// The 66 books in book order, then the placeholder pair; checked in the
/// table and through the book-name service, which cuts the "01_"/"02_" prefix.
inline void expectBooks(const QHash<QString, QString>& dictionary, std::span<const Book> books)
{
    ASSERT_EQ(books.size(), 67u);
    for (const auto& b : books) {
        EXPECT_EQ(dictionary.value(shortKey(b)), q(b.storedShort)) << b.englishShort;
        EXPECT_EQ(dictionary.value(longKey(b)), q(b.storedLong)) << b.englishLong;
    }
    for (int i = 0; i < 66; ++i) {
        const auto& b = books[static_cast<size_t>(i)];
        EXPECT_EQ(MyBookUtil::getBookName(i + 1, true), shown(b.storedShort, "01_")) << b.englishShort;
        EXPECT_EQ(MyBookUtil::getBookName(i + 1, false), shown(b.storedLong, "02_")) << b.englishLong;
    }
}

/// The keys listed hold the English value; every other key holds a translation.
inline void expectEnglishExactly(const QHash<QString, QString>& dictionary, std::span<const char* const> keys)
{
    const auto& english = TranslateHelper::dictionary_en();
    QSet<QString> listed;
    for (const char* key : keys) {
        EXPECT_FALSE(listed.contains(q(key))) << key << " listed twice";
        listed.insert(q(key));
        EXPECT_TRUE(dictionary.contains(q(key))) << key;
    }
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        if (listed.contains(it.key()))
            EXPECT_EQ(it.value(), english.value(it.key())) << it.key().toStdString();
        else
            EXPECT_NE(it.value(), english.value(it.key())) << it.key().toStdString() << " is left in English";
    }
}

/// Exactly the keys listed hold characters beyond Latin-1, and only those given.
inline void expectBeyondLatin1(const QHash<QString, QString>& dictionary, std::span<const Row> rows)
{
    QHash<QString, QString> expected;
    for (const auto& row : rows)
        expected.insert(q(row.key), q(row.value));
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        QString beyond;
        for (QChar c : it.value())
            if (c.unicode() > 0xFF && !beyond.contains(c))
                beyond += c;
        EXPECT_EQ(beyond, expected.value(it.key())) << it.key().toStdString();
    }
}

} // namespace translate_test
