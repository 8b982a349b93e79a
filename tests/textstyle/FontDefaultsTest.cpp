#include "support/FakeNativeServices.h"
#include "support/ModuleTestScope.h"

#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "util/MyException.h"

#include <gtest/gtest.h>

// Styles are built early at start-up, before the data directory is known:
// the Bible font must not open the module registry then.
TEST(FontDefaults, BibleFontBeforeTheDataDirectoryIsKnown)
{
    ModuleTestScope scope;
    FakeNativeServices services;
    MyDbUtil::releaseInstance();
    services.standardFolders.documents.clear();
    EXPECT_THROW(MyDbUtil::initPaths(), MyException); // forgets the recorded paths

    EXPECT_EQ(FontProperty::getDefaultFontName(QStringLiteral("BIBLE"), QStringLiteral("KJV")),
              FontProperty::getGeorgia());
    EXPECT_TRUE(scope.errors.isEmpty()) << scope.errors.join(QLatin1Char('\n')).toStdString();

    // Once the paths are known the registry is scanned as usual.
    services.standardFolders.documents = services.documents.path();
    MyDbUtil::initPaths();
    EXPECT_EQ(FontProperty::getDefaultFontName(QStringLiteral("BIBLE"), QStringLiteral("KJV")),
              FontProperty::getGeorgia());
    EXPECT_TRUE(scope.errors.isEmpty()) << scope.errors.join(QLatin1Char('\n')).toStdString();
    MyDbUtil::releaseInstance();
}
