#pragma once

#include "blog/MyBlog.h"
#include "uiutil/MyDialog.h"

#include <memory>
#include <optional>

class LinearLayout;
class MyButtonBlue;
class ScrollViewA;
class TextView;

/// The news: the list of stored items, or one item's text with the user's
/// and the system's data filled into its placeholders. Links open the
/// download screen or a web page.
class MyBlogDialog : public MyDialog {
public:
    std::shared_ptr<MyButtonBlue> closeButton;
    std::shared_ptr<TextView> titleTextView;
    std::shared_ptr<LinearLayout> mainLayout;
    std::optional<MyBlog> openedItem;
    /// The item shown now; none while the list shows.
    std::optional<MyBlog> shownItem;

    static std::shared_ptr<MyBlogDialog> fromBlog(std::optional<MyBlog> item);
    void initState() override;
    void fillWithBlogs();
    void fillWithBlogItem(MyBlog item);
    /// Refreshes the feed under a progress layer, then lists the items again.
    void downloadAndRefresh();
    /// A tap on a link of an item's text.
    void onLinkTap(const QString& address);
    /// Escape on an item goes back to the list.
    bool keyPressed(QKeyEvent* event) override;

    /// Every occurrence of the placeholder replaced by the value, encoded as
    /// an address; an absent value leaves the text as it is.
    static QString urlReplace(const QString& text, const QString& placeholder, const std::optional<QString>& value);
    /// The item's text with its placeholders filled: in the text, and in links
    /// that, filled, lead to the download host. Anywhere else (a link to
    /// another host above all) a placeholder is left out, never filled.
    static QString fillPlaceholders(const QString& text);
    /// The list's title ("Blog, news").
    static QString listTitle();
    /// The drawer's news entry: opens on the list, refreshing when not refreshed today.
    static void openFromDrawer();

private:
    std::shared_ptr<View> layout_blog_items();
    std::shared_ptr<View> layout_blog_item(const MyBlog& item);
    std::shared_ptr<LinearLayout> getMyBlogRowLayout(const MyBlog& item);
};
