// Storage alone: without the module opener each question gets the answer
// storage can live with, and the log says which one went unserved.
#include "db/MyDbServicesInterface.h"
#include "util/MyNullService.h"

#include <gtest/gtest.h>

TEST(DbServicesNull, AnswersTheDefaultsAndSaysSo)
{
    MyDbServicesInterface::setInstance(nullptr);
    MyNullService::forgetWarnings();
    MyDbServicesInterface& null = MyDbServicesInterface::instance();

    EXPECT_EQ(null.bookShortName(43), QStringLiteral("43"));
    EXPECT_TRUE(null.catalogueTitle(QStringLiteral("KJV")).isEmpty());
    EXPECT_FALSE(null.parseVerseText(QStringLiteral("John 3:16")).has_value());
    EXPECT_EQ(null.availableFontFamilyNames(), (QStringList{QStringLiteral("Default"), QStringLiteral("Sans"),
                                                            QStringLiteral("Serif"), QStringLiteral("Monospace")}));
    EXPECT_EQ(MyNullService::warnedOperations(),
              (QStringList{QStringLiteral("MyDbServicesInterface::availableFontFamilyNames"),
                           QStringLiteral("MyDbServicesInterface::bookShortName"),
                           QStringLiteral("MyDbServicesInterface::catalogueTitle"),
                           QStringLiteral("MyDbServicesInterface::parseVerseText")}));
}
