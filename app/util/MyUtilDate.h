#pragma once

#include "util/Date.h"

#include <QDateTime>
#include <QString>

#include <optional>

/// The two text forms of dates (storage "yyyy-MM-dd HH:mm:ss", display
/// "yyyy.MM.dd") and day and minute differences. A date argument that is not
/// valid counts as none.
class MyUtilDate {
public:
    /// Formats and reads one fixed pattern, independent of the user's locale.
    class Formatter {
    public:
        explicit Formatter(QString pattern) : m_pattern(std::move(pattern)) {}
        const QString& pattern() const { return m_pattern; }
        QString format(const QDateTime& date) const;
        /// The local date-time the text denotes, or nothing when it does not fit.
        std::optional<Date> parse(const QString& text) const;

    private:
        QString m_pattern;
    };

    static Date getTodayNow() { return Date(); }
    /// As Date itself: 0 gives the current time.
    static Date getDateTime(qint64 milliseconds) { return Date(milliseconds); }
    /// The same day at midnight. A year of 1899 or less is read as years
    /// after 1900 with a month counted from 0.
    static Date getOnlyDate(const Date& date);
    static bool isToday(const QDateTime& date);

    static const Formatter& getInstallDateFormatter();
    static const Formatter& getInstallDateTimeFormatter();
    /// "yyyy.MM.dd".
    static const QString& getLocalSystemDatePattern();
    static const Formatter& getLocalSystemDateFormatter();
    /// "yyyy.MM.dd. H:mm:ss", the form of the error log.
    static const Formatter& getLocalSystemDateTimeFormatter();

    static QString getLocalSystemDateTimeString(const QDateTime& date);
    /// "yyyy-MM-dd"; null for none.
    static QString getInstallDateString(const QDateTime& date);
    /// "yyyy-MM-dd"; "" for none.
    static QString covertInstallDateToString(const QDateTime& date);
    /// "yyyy-MM-dd HH:mm:ss"; null for none.
    static QString getInstallDateTimeString(const QDateTime& date);
    /// text as "yyyy-MM-dd"; nothing for null. Throws MyException when it does not fit.
    static std::optional<Date> getInstallDate(const QString& text);
    /// A 10-character text as "yyyy-MM-dd", any other as "yyyy-MM-dd HH:mm:ss";
    /// nothing for null. Throws MyException when it does not fit.
    static std::optional<Date> getInstallDateTime(const QString& text);
    /// text as "yyyy-MM-dd", else as "yyyy.MM.dd"; nothing when neither fits.
    static std::optional<Date> covertStringToInstallDate(const QString& text);
    static std::optional<Date> getDate(int year, int month, int day);

    /// Whole days from one date to the other, by their calendar fields (so
    /// daylight-saving changes do not count); 0 when either is none.
    static qint64 getDateDiffInDay(const QDateTime& from, const QDateTime& to);
    /// Whole minutes, truncated toward zero; 0 when from is none.
    static qint64 getDateDiffInMinute(const QDateTime& from, const QDateTime& to);
};
