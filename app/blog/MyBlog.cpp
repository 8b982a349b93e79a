/*
 * Builds a news item from one row of stored news, reading the cells by position. The query behind
 * the rows must therefore deliver its columns in the order 0 to 13 used here. Missing numbers
 * become 0, while dates and flags go through two helpers that settle what an empty cell means.
 */
#include "blog/MyBlog.h"

#include "util/MyDataStoreBase.h"
#include "util/MyUtil.h"
#include "util/MyUtilConvert.h"
#include "util/MyUtilDate.h"

namespace blog_detail {

// An empty or unreadable date gives an invalid QDateTime, which callers can detect with isValid.
QDateTime blogDateOf(MyDataStoreBase& rows, int row, int column)
{
    const QString text = rows.getStringValueAt2(row, column);
    if (text.isEmpty())
        return {};
    try {
        const auto date = MyUtilDate::getInstallDateTime(text);
        return date ? QDateTime(*date) : QDateTime();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        return {};
    }
}

// An empty cell leaves the field as it was, so in a new item is_visible stays true.
void blogFlagOf(MyDataStoreBase& rows, int row, int column, bool& field)
{
    const QString text = rows.getStringValueAt2(row, column);
    if (!text.isEmpty())
        field = MyUtilConvert::stringToBoolean(text);
}

} // namespace blog_detail

using namespace blog_detail;

MyBlog MyBlog::fromDS(MyDataStoreBase& rows, int row)
{
    MyBlog blog;
    blog.fill(rows, row);
    return blog;
}

void MyBlog::fill(MyDataStoreBase& rows, int row)
{
    id = rows.getIntegerValueAt2(row, 0).value_or(0);
    code = rows.getStringValueAt2(row, 1);
    title = rows.getStringValueAt2(row, 2);
    subtitle = rows.getStringValueAt2(row, 3);
    text = rows.getStringValueAt2(row, 4);
    received_datetime = blogDateOf(rows, row, 5);
    valid_to_datetime = blogDateOf(rows, row, 6);
    blogFlagOf(rows, row, 7, is_notified);
    blogFlagOf(rows, row, 8, is_read);
    blogFlagOf(rows, row, 9, is_visible);
    popup_from_datetime = blogDateOf(rows, row, 10);
    popup_to_datetime = blogDateOf(rows, row, 11);
    popup_days_from_install = rows.getIntegerValueAt2(row, 12).value_or(0);
    popup_days_from_last_install = rows.getIntegerValueAt2(row, 13).value_or(0);
}
