#pragma once

#include "prgutil/MyBookUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/TranslateHelper.h"

#include "util/MyUtil.h"

#include <QHash>
#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <span>

/// One dictionary entry as stored: the lookup shows it with "&#160;" as a blank.
struct TranslateRow {
    const char* key;
    const char* value;
};

/// A book's translated short and long name, in book order 1 to 66.
struct TranslateBook {
    const char* shortName;
    const char* longName;
};

/// The real lookup over the real dictionaries, with the stored language under
/// the test's control and no setting ever read from disk.
class TranslateLanguageTest : public ::testing::Test {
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
    /// What the settings screen does when the user picks a language.
    void useLanguage(const char* code)
    {
        stored = QString::fromUtf8(code);
        MyLanguageUtil::clearCurLanguageCode();
        MyBookUtil::clearBookHashMap();
    }

    /// Each row as stored in the dictionary and as the lookup returns it,
    /// for the key form and, where it differs, the English wording.
    void expectRows(const char* code, const QHash<QString, QString>& dictionary, std::span<const TranslateRow> rows)
    {
        useLanguage(code);
        for (const auto& row : rows) {
            const QString key = QString::fromUtf8(row.key);
            const QString value = QString::fromUtf8(row.value);
            EXPECT_EQ(dictionary.value(key), value) << row.key;
            EXPECT_EQ(MyUtil::fordit2(key), QString(value).replace(QStringLiteral("&#160;"), QStringLiteral(" ")))
                << row.key;
        }
    }

    /// What the lookup gives for each text as a screen passes it (English
    /// wording or key form) while the language is current.
    void expectLookups(const char* code, std::span<const TranslateRow> cases)
    {
        useLanguage(code);
        for (const auto& c : cases)
            EXPECT_EQ(MyUtil::fordit2(QString::fromUtf8(c.key)), QString::fromUtf8(c.value)) << code << " " << c.key;
    }

    /// The book-name service shows each name, and a typed name of two or more
    /// characters leads back to its own book (a clash would send a reference
    /// to the wrong book).
    void expectBooks(const char* code, std::span<const TranslateBook, 66> books)
    {
        useLanguage(code);
        for (int b = 1; b <= 66; ++b) {
            const auto& book = books[static_cast<size_t>(b - 1)];
            const QString shortName = QString::fromUtf8(book.shortName);
            const QString longName = QString::fromUtf8(book.longName);
            EXPECT_EQ(MyBookUtil::getBookName(b, true), shortName) << code << " book " << b;
            EXPECT_EQ(MyBookUtil::getBookName(b, false), longName) << code << " book " << b;
            for (const QString& name : {shortName, longName}) {
                if (name.size() >= 2) {
                    EXPECT_EQ(MyBookUtil::searchInBookHashMap(name), b) << code << " " << name.toStdString();
                }
            }
        }
    }

    std::optional<QString> stored;
};
