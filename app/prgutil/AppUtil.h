#pragma once

#include "prgutil/AppUtilText.h"
#include "util/MyVector.h"

#include <QFont>
#include <QString>

#include <memory>
#include <optional>

class MyDictDbSQL;
class MySysDataDbSQL;

/// Application services: the program's standard databases in the
/// configuration folder, each opened once and kept open.
class AppUtil {
public:
    // The text helpers, under the name the text code uses.
    static bool isStrongNumber(const QString& text) { return AppUtilText::isStrongNumber(text); }
    static QString getInitalsToUppercase(const QString& text) { return AppUtilText::getInitalsToUppercase(text); }

    /// The system database "MySysData.db", created with all its tables when
    /// missing. Throws MyException "No system data database.\n\n" + path + cause.
    static std::shared_ptr<MySysDataDbSQL> getSysDataDb();
    /// Whether the system database has been opened in this process.
    static bool isSysDataDbOpen();
    /// The note database "MyNote.db"; opened anew after something closed it.
    static std::shared_ptr<MyDictDbSQL> getNoteDb();
    /// The personal commentary database "MyCommentary.db".
    static std::shared_ptr<MyDictDbSQL> getCommentaryDb();
    /// Closes and forgets the three databases (at shutdown, and between tests).
    static void releaseDatabases();

    // ---- Fonts (defined in prgutil/AppUtilFonts.cpp) ----

    /// The program's own font families, in their fixed order; built on the first call.
    static MyVector<QString> getFontCodeV();
    /// One typeface per family of getFontCodeV, at the same index.
    static MyVector<QFont> getFontTypefaceV();
    static void initAndroidFonts();
    /// The cached typefaces of six families; none when one cannot be made.
    static std::optional<QFont> getGreekTypeface();
    static std::optional<QFont> getHebrewTypeface();
    static std::optional<QFont> getGentiumTypeface();
    static std::optional<QFont> getCardoTypeface();
    static std::optional<QFont> getRobotoTypeface();
    static std::optional<QFont> getSourceSansProTypeface();
};
