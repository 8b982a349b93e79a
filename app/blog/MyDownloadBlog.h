#pragma once

#include "blog/MyBlog.h"
#include "util/MyVector.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class MyHtmlElement;

/// The news feed of the default download site: a start document lists the
/// feed documents with their dates; a feed is fetched again only when its
/// date changed, and the whole feed at most once a day per program version.
class MyDownloadBlog {
public:
    static MyDownloadBlog getDefSite();
    void myInit();

    /// One refresh; raises MyDownloadNetworkFailure when the network fails
    /// and MyException for a bad answer. Nothing is stored after a failure.
    QCoro::Task<> downloadXML();
    static bool isTodayFreshed();
    static void markAllBlogsToRefresh();
    static std::optional<QDateTime> getRefreshDate();
    static QString getRefreshPrgVersion();
    static QString getRefreshLastXML();

    /// Returns whether any feed is to be fetched.
    QCoro::Task<bool> fillStartUrlRefreshValues(bool force);
    QCoro::Task<> downloadStartUrl();
    static void importStartUrl(const QString& text, MyVector<QString>& urls, MyVector<QDateTime>& dates);
    /// The items of the collected feed documents whose conditions hold here.
    static MyVector<MyBlog> importXML(const QString& text);
    static bool isImportedElemOk(const MyHtmlElement& condition);
    void refreshDb(bool full);
    void refreshProperty();
    static QString getStartUrlXML(const MyVector<QString>& urls, const MyVector<QDateTime>& dates);

private:
    QString startUrl;
    MyVector<QString> urlV;
    MyVector<QDateTime> urlDateV;
    MyVector<bool> changeFlagV;
    MyVector<MyBlog> myBlogV;
};
