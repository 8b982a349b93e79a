// Every text the code hands to the lookup as a literal has an entry in every
// dictionary: a text without one shows in English whatever the language.
// The sources are read from the tree the build came from.

#include "prgutil/MyLanguageUtil.h"
#include "prgutil/TranslateHelper.h"

#include "util/MyUtil.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Sent to the program's support, who read them in English.
const QSet<QString> kMeantForSupport{QStringLiteral("Send errorlog.txt"),
                                     QStringLiteral("Send user files (note, bookmark, settings, etc.)"),
                                     QStringLiteral("Description of problem:")};

/// Text -> the files that pass it to the lookup or to one of the screens'
/// one-line wrappers around it.
QHash<QString, QStringList> literalLookups()
{
    static const QRegularExpression call(QStringLiteral(
        R"re((?<![\w.>])(?:MyUtil::fordit2?|\w+::tr|tr|t|btr|dtr|ltr|rtr|bubbleTr|mapText|menuText|navTrNav|)re"
        R"re(subPanelText|switchText|aboutText)\(\s*(?:QStringLiteral\(|QString::fromLatin1\(|QString::fromUtf8\(|)re"
        R"re(QLatin1String\()?\s*"((?:[^"\\]|\\.)*)"\s*\))re"));
    // A declaration such as `MyDbSQLTable t("item")` names no text.
    static const QRegularExpression declaration(QStringLiteral(R"re(\w[\w:<>]*\s+$)re"));
    QHash<QString, QStringList> found;
    QDirIterator it(QStringLiteral(LUMENVERSE_SOURCE_DIR "/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto m = call.globalMatch(source); m.hasNext();) {
            const auto match = m.next();
            const QString before = source.mid(std::max<qsizetype>(0, match.capturedStart() - 40),
                                              std::min<qsizetype>(40, match.capturedStart()));
            if (!match.captured().startsWith(QLatin1String("MyUtil")) && declaration.match(before).hasMatch()
                && !before.trimmed().endsWith(QLatin1String("return")))
                continue;
            const QString text = match.captured(1);
            if (!text.isEmpty() && text != QLatin1String("@@") && !kMeantForSupport.contains(text))
                found[text] << path.mid(path.indexOf(QLatin1String("/app/")) + 1);
        }
    }
    return found;
}

/// The dictionary keys that the sources name, in English or in key form, wherever they
/// stand (a call, a table of menu entries, an argument passed on), book names aside.
QSet<QString> keysTheSourcesName()
{
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    const auto& english = TranslateHelper::dictionary(QStringLiteral("en"));
    QSet<QString> keys;
    QDirIterator it(QStringLiteral(LUMENVERSE_SOURCE_DIR "/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto m = literal.globalMatch(source); m.hasNext();) {
            const QString key = MyUtil::makeKey(m.next().captured(1));
            if (english.contains(key) && !key.startsWith(QLatin1String("NUM_0")))
                keys.insert(key);
        }
    }
    return keys;
}

// The texts that each language writes as English does; every other text the
// program shows reads differently from its English.
const std::pair<const char*, const char*> kWrittenAlike[] = {
    {"de",
     "Blog Icon Icon_ Information Information_ Name Ok Orange Panels Parallel Relief TEXT Text Timer URL _2_min_"},
    {"es", "Blog Color Error No Ok Panel URL Visible _2_min_"},
    {"fr", "Bible Bibles Blog Description Expression_ Information Information_ Messages Mode_ Note Ok Orange Portion "
           "Portrait Relief Style URL Visible _2_min_"},
    {"hu", "Blog E_mail Ok Panel URL"},
    {"it", "Blog Database Directory E_book E_books Feedback No Ok Password Timer URL Upload _2_min_"},
    {"ko", "URL"},
    {"pt", "Blog E_mail Ok URL _2_min_"},
    {"ro", "Blog E_mail Feedback Ok Relief TEXT Text URL _2_min_"},
    {"ru", "URL"},
    {"sk", "Blog E_mail Ok Panel TEXT Text URL _2_min_"},
    {"sr", "Blog E_mail Ok Panel URL _2_min_"},
    {"zh", "URL"},
};

} // namespace

TEST(TranslateLookupTexts, EveryTextTheProgramShowsSpeaksEachLanguage)
{
    const QSet<QString> keys = keysTheSourcesName();
    ASSERT_GT(keys.size(), 300) << "the sources were not found under " LUMENVERSE_SOURCE_DIR;
    const auto& english = TranslateHelper::dictionary(QStringLiteral("en"));
    for (const auto& [code, alike] : kWrittenAlike) {
        const QStringList same = QString::fromLatin1(alike).split(QLatin1Char(' '));
        const auto& dictionary = TranslateHelper::dictionary(QString::fromLatin1(code));
        ASSERT_NE(&dictionary, &english) << code;
        for (const QString& key : keys) {
            if (!same.contains(key)) {
                EXPECT_NE(dictionary.value(key), english.value(key))
                    << code << ": " << key.toStdString() << " stays English";
            }
        }
        for (const QString& key : same)
            EXPECT_EQ(dictionary.value(key), english.value(key))
                << code << ": " << key.toStdString() << " is no longer alike";
    }
}

TEST(TranslateLookupTexts, EveryLiteralTheCodeLooksUpHasAnEntryInEveryLanguage)
{
    const auto lookups = literalLookups();
    ASSERT_GT(lookups.size(), 300) << "the sources were not found under " LUMENVERSE_SOURCE_DIR;
    for (const QString& code : MyLanguageUtil::getLanguageCodes()) {
        const auto& dictionary = TranslateHelper::dictionary(code);
        for (auto it = lookups.cbegin(); it != lookups.cend(); ++it)
            EXPECT_FALSE(dictionary.value(MyUtil::makeKey(it.key())).isEmpty())
                << code.toStdString() << ": \"" << it.key().toStdString() << "\" in " << it.value().join(' ').toStdString();
    }
}
