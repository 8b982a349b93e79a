#pragma once

#include <QDateTime>
#include <QString>

class MyDataStoreBase;

/// One news item: one field per column of the table blog.
class MyBlog {
public:
    int id = 0;
    QString code;
    QString title;
    QString subtitle;
    QString text;
    QDateTime received_datetime;
    QDateTime valid_to_datetime;
    bool is_notified = false;
    bool is_read = false;
    bool is_visible = true;
    QDateTime popup_from_datetime;
    QDateTime popup_to_datetime;
    int popup_days_from_install = 0;
    int popup_days_from_last_install = 0;

    /// An item with the defaults, filled from a row of the stored items.
    static MyBlog fromDS(MyDataStoreBase& rows, int row);
    void fill(MyDataStoreBase& rows, int row);
};
