// The news feed: the start document listing the feeds, and a feed itself.
#include "FuzzTarget.h"

#include "blog/MyDownloadBlog.h"

#include <exception>

LV_FUZZ_TARGET(NewsFeed)
{
    const QString text = QString::fromUtf8(data);
    try {
        MyVector<QString> urls;
        MyVector<QDateTime> dates;
        MyDownloadBlog::importStartUrl(text, urls, dates);
        // What is kept of the start document is written back and read again.
        MyVector<QString> again;
        MyVector<QDateTime> againDates;
        MyDownloadBlog::importStartUrl(MyDownloadBlog::getStartUrlXML(urls, dates), again, againDates);
    } catch (const std::exception&) {
    }
    try {
        MyDownloadBlog blog;
        blog.importXML(text);
    } catch (const std::exception&) {
    }
}
