#pragma once

#include "db/MyDbSQL.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>

/// The system database "MySysData.db": the settings and the program's own
/// tables (download sites with their catalogues, audio Bibles, news items).
class MySysDataDbSQL : public MyDbSQL {
public:
    MySysDataDbSQL(const QString& path, bool create);
    ~MySysDataDbSQL() noexcept override;

    QString getDefStruVersion() override;
    QList<MyDbSQLTable> getTableDefs() override;
    /// The shared upgrade; a failure goes to the error dialog and leaves the
    /// database open on its old schema.
    void updateDb() override;

    static MyDbSQLTable getAudioBibleTable();
    static MyDbSQLTable getAudioBibleDetailTable();
    static MyDbSQLTable getDownloadTable();
    static MyDbSQLTable getDownloadDetailTable();
    static MyDbSQLTable getMeditationCategoryTable();
    static MyDbSQLTable getMeditationTaskTable();
    static MyDbSQLTable getBlogTable();
    static MyDbSQLTable getLanguagelearningTable();
    static MyDbSQLTable getLanguagelearningDetailTable();

    // Download sites. The start document is stored scrambled.
    /// All sites (id below 1) or one, by name, with the start document unscrambled.
    std::unique_ptr<MyDataStore> getDownloads(int siteId);
    /// Stores a site (a new id when id is below 1) with the refresh mark of this version.
    int setDownload(int siteId, const QString& name, const QString& xml, const QDateTime& refreshDate);
    /// The id of the site with that name; -1 when none or for an empty name.
    int getDownloadId(const QString& name);
    int getDownloadMaxId();
    int getDownloadNextId();
    /// The scrambled form of a start document.
    static QString getEncryptedDownloadUrlXML(const QString& text, const QString& key = defaultDownloadXmlKey());
    static QString defaultDownloadXmlKey();
    /// Makes every site's catalogue due for a new refresh.
    void markAllDownloadsToRefresh();
    QString getDownloadRefreshPrgVersion(int siteId);
    QDateTime getDownloadRefreshDate(int siteId);

    // Catalogue rows.
    /// Rows of a site and/or one row (ids 1 or more); nothing without either.
    std::unique_ptr<MyDataStore> getDownloadDetails(int siteId, int rowId);
    int setDownloadDetail2(int siteId, int rowId, const QString& moduleCode, const QString& lang,
                           const QString& dbType, const QString& smallImageUrl, const QString& largeImageUrl,
                           const QString& xmlContent, const QDateTime& moduleDate, const QDateTime& refreshDate);
    /// The smallest row id of the module code (within the site when siteId is 1 or more), or -1.
    int getDownloadDetailId(int siteId, const QString& moduleCode);
    QDateTime getDownloadDetailModuleDate(int rowId);
    int getDownloadDetailMaxId();
    int getDownloadDetailNextId();
    /// Stores both images of a row (the large one may be null; the small one must be given).
    void setDownloadDetailImage(int rowId, const QByteArray& smallImage, const QByteArray& largeImage);
    std::unique_ptr<MyDataStore> getDownloadDetailsImageUrl(int rowId);
    /// The image bytes, or a null array when there are none.
    QByteArray getDownloadDetailSmallImage(int rowId);
    QByteArray getDownloadDetailLargeImage(int rowId);

    // Audio Bibles.
    std::unique_ptr<MyDataStore> getAudioBibles(int audioBibleId = 0);
    int setAudioBible(int id, const QString& name, const QString& bibleType, const QString& directory,
                      const QString& audioType, int verseByVerse);
    int setAudioBibleDetail(int audioBibleId, int book, int chapter, const QString& fileName);
    void deleteAudioBibleDetails(int audioBibleId);
    void deleteAudioBible(int audioBibleId);
    int getAudioBibleMaxId();
    int getAudioBibleNextId();
    int getAudioBibleDetailMaxId();
    int getAudioBibleDetailNextId();

    // News items.
    std::unique_ptr<MyDataStore> getBlogs();
    int getBlogCount();
    int getBlogUnreadCount();
    int setBlog(int id, const QString& code, const QString& title, const QString& subtitle, const QString& text,
                const QDateTime& receivedDatetime, const QDateTime& validToDatetime, bool isNotified, bool isRead,
                bool isVisible, const QDateTime& popupFromDatetime, const QDateTime& popupToDatetime,
                std::optional<int> popupDaysFromInstall, std::optional<int> popupDaysFromLastInstall);
    /// The id of the item with that code; -1 when none or for an empty code.
    int getBlogId(const QString& code);
    bool isBlogVisible(int id);
    bool isBlogRead(int id);
    bool isBlogNotified(int id);
    void setBlogRead(int id);
    void setBlogNotified(int id);
    int getBlogMaxId();
    int getBlogNextId();

    /// A date-time in storage form, or null.
    static QVariant dateValue(const QDateTime& value);
    /// A stored date ("yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss"); invalid for null.
    /// Throws for any other form.
    static QDateTime parseDate(const QVariant& value);

private:
    QString downloadXmlKey();
    int maxIdOf(const QString& table);
    bool blogFlag(int id, const QString& column);
};
