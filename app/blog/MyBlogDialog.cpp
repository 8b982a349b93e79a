/*
 * Shows the news as a list or as a single item inside one dialog, and lets the user move between
 * the two. initState builds a fixed title row and an empty mainLayout; fillWithBlogs and
 * fillWithBlogItem then swap the content of mainLayout and set shownItem, which tells keyPressed
 * which view is up. The list is read from the system database each time it is filled, so read
 * marks and downloaded items appear on the next fill. An item's text passes through
 * fillPlaceholders, which puts user and device values only into plain text and links to the
 * download host.
 */
#include "blog/MyBlogDialog.h"

#include "blog/MyDownloadBlog.h"

#include "download/MyDownloadHost.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "textstyle/MyDocument.h"
#include "uiutil/HtmlSpanSource.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyProgressDialog.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyDataStore.h"
#include "util/MyHTMLParser.h"
#include "util/MyHtmlElement.h"
#include "util/MyTestSupport.h"
#include "util/MyUtil.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QUrl>

namespace blogdialog_detail {

QColor blogForeground() { return LegacyExtensions::toColor(FontProperty::getProgramForeground()); }

QString blogSetting(const char* name)
{
    return AppUtil::getSysDataDb()->getProperty(QString::fromLatin1(name), QString());
}

// A value goes into an address encoded as a whole address; quotes are
// encoded too, so that a value never ends the attribute it stands in.
QString blogEncodedValue(const QString& value)
{
    // The listed characters stay as they are, as do letters and digits, and the others are
    // percent-encoded: Jan "J" becomes Jan%20%22J%22.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "!#$&()*+,/:;=?@~-._"));
}

// Whether a link, as it finally reads, leads to the download host: the host's
// root, then nothing or the path, query or fragment.
bool blogIsOwnAddress(const QString& address)
{
    const QString root = MyDownloadHost::getRoot();
    if (!address.startsWith(root, Qt::CaseInsensitive))
        return false;
    // After the root must come the end or one of / ? #, because a longer host name can begin with
    // the same characters. The size test comes first and keeps at() inside the text.
    return address.size() == root.size() || QStringLiteral("/?#").contains(address.at(root.size()));
}

// The marks that stand for the placeholders while the text is parsed.
const QChar kMarkOpen(0xE000);
// Both marks are private use characters; fillPlaceholders removes them from the source, so the
// ones it puts in are its own.
const QChar kMarkClose(0xE001);

QString blogReplaceMarks(const QString& text, const std::function<QString(int)>& valueOf)
{
    static const QRegularExpression mark(QStringLiteral("\\x{E000}(\\d+)\\x{E001}"));
    QString out;
    qsizetype last = 0;
    // Copies the text between marks and puts the result of valueOf in each mark's place; a caller
    // may also use it just to visit the numbers, as judge does.
    for (auto it = mark.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last) + valueOf(m.captured(1).toInt());
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

} // namespace blogdialog_detail

using namespace blogdialog_detail;

std::shared_ptr<MyBlogDialog> MyBlogDialog::fromBlog(std::optional<MyBlog> item)
{
    // A shared pointer must own the dialog, since initState calls shared_from_this. openedItem is
    // set before the dialog is shown, so that initState can choose between item and list.
    auto dialog = std::make_shared<MyBlogDialog>();
    dialog->setDesignedDialog();
    dialog->openedItem = std::move(item);
    return dialog;
}

void MyBlogDialog::openFromDrawer()
{
    auto dialog = fromBlog(std::nullopt);
    // The stored news is shown first; the download then refills the open dialog.
    dialog->show();
    if (!MyDownloadBlog::isTodayFreshed())
        dialog->downloadAndRefresh();
}

QString MyBlogDialog::listTitle()
{
    return MyUtil::fordit2("Blog") + QStringLiteral(", ") + MyLanguageUtil::nounInPhrase(MyUtil::fordit2("News"));
}

QString MyBlogDialog::urlReplace(const QString& text, const QString& placeholder, const std::optional<QString>& value)
{
    // No value leaves the placeholder standing, whereas an empty value removes it.
    if (!value || text.isNull())
        return text;
    QString out = text;
    return out.replace(placeholder, blogEncodedValue(*value));
}

QString MyBlogDialog::fillPlaceholders(const QString& source)
{
    const QString country = MyUtil::getCountry();
    // A row with no value is skipped later and its placeholder stays in the text, as for an empty
    // country. A row with an empty value, such as the device id, makes its placeholder vanish.
    const struct {
        const char* placeholder;
        std::optional<QString> value;
    } table[] = {{"[EMAIL]", blogSetting("USEREMAIL")},
                 {"[FULLNAME]", blogSetting("USERNAME")},
                 {"[OS_NAME]", QStringLiteral("macos")},
                 {"[OS_VERSION]", SpecUtil::getOSVersion()},
                 {"[DEVICE_ID]", QStringLiteral("")},
                 {"[DEVICE_RANDOM]", MyUtil::getHostNameRandomID()},
                 {"[SYSTEM_PRGLANG]", MyLanguageUtil::getCurLanguageCode()},
                 {"[SYSTEM_HOSTLANG]", MyLanguageUtil::getLocaleLanguage()},
                 {"[SYSTEM_MAINLANG]", MyLanguageUtil::getMainLanguage()},
                 {"[SYSTEM_COUNTRY]", country.isEmpty() ? std::nullopt : std::optional<QString>(country)},
                 {"[SYSTEM_ISANDROID]", QStringLiteral("false")},
                 {"[SYSTEM_ISWINDOWSPLATFORM]", QStringLiteral("false")},
                 {"[SYSTEM_ISLINUXPLATFORM]", QStringLiteral("false")},
                 {"[SYSTEM_ISUBUNTULINUXPLATFORM]", QStringLiteral("false")},
                 {"[SYSTEM_ISMACOSPLATFORM]", QStringLiteral("true")},
                 {"[SYSTEM_ISAMAZONPLATFORM]", QStringLiteral("false")},
                 {"[SYSTEM_ISGOOGLEANDROIDPLATFORM]", QStringLiteral("false")}};

    // Each placeholder becomes a numbered mark, in the order of the table; a
    // mark holds no "[", so no placeholder forms anew around it.
    QString marked = source;
    // Marks already in the source go first; otherwise a mark numbered 0 in the item would be taken
    // for the first value.
    marked.remove(kMarkOpen).remove(kMarkClose);
    std::vector<QString> values;
    for (const auto& row : table) {
        if (!row.value)
            continue;
        const QString placeholder = QString::fromLatin1(row.placeholder);
        // Each occurrence gets its own number, because the same placeholder may stand in the text
        // and in a foreign link and be judged differently. In "Hi [FULLNAME], [EMAIL]" the table
        // order gives the mail address mark 0 and the name mark 1.
        for (qsizetype at = marked.indexOf(placeholder); at >= 0; at = marked.indexOf(placeholder, at)) {
            const QString mark = kMarkOpen + QString::number(values.size()) + kMarkClose;
            marked.replace(at, placeholder.size(), mark);
            at += mark.size();
            values.push_back(blogEncodedValue(row.value->isNull() ? QStringLiteral("") : *row.value));
        }
    }

    // The reader's own parse tells where each mark stands. A mark is filled
    // only in the text and in links that, filled, lead to the download host;
    // in a link elsewhere, in any other attribute or where the parse lost
    // it, it is left out: another host never gets any of the values.
    enum class Use { Unseen, Fill, Drop };
    // A mark that the parse does not meet stays Unseen and is left out at the end, as only Fill is
    // filled.
    std::vector<Use> use(values.size(), Use::Unseen);
    const auto judge = [&](const QString& text, bool fill) {
        blogReplaceMarks(text, [&](int id) {
            // Drop is final: a mark seen once in a place that is not allowed stays out, even if it
            // is also seen in text before or after.
            if (id >= 0 && id < static_cast<int>(use.size()))
                use[id] = fill && use[id] != Use::Drop ? Use::Fill : Use::Drop;
            return QString();
        });
    };
    // A link is judged with its values in place, since a value could change where it leads.
    const auto filled = [&](const QString& text) {
        return blogReplaceMarks(
            text, [&](int id) { return id >= 0 && id < static_cast<int>(values.size()) ? values[id] : QString(); });
    };
    MyHTMLParser parser;
    MyDocument::configureParser(parser);
    // The text is parsed with marks rather than values in it, so that no value can shift where an
    // element or attribute ends.
    parser.parse(marked);
    for (const auto& element : parser.elemV) {
        if (!element)
            continue;
        if (element->isText || element->tagName == QLatin1String("cdata")) {
            judge(element->text, true);
            continue;
        }
        for (const MyHtmlElementAttribute& a : element->attributeV) {
            // Only href can qualify; a mark in an image source is dropped even on the download
            // host.
            const bool link = a.name.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0;
            judge(a.value, link && blogIsOwnAddress(filled(a.value)));
        }
    }
    // Filling works on the marked source, not on the parsed elements, so the surrounding markup
    // goes on as it was written.
    return blogReplaceMarks(marked, [&](int id) {
        return id >= 0 && id < static_cast<int>(use.size()) && use[id] == Use::Fill ? values[id] : QString();
    });
}

void MyBlogDialog::initState()
{
    MyDialog::initState();
    if (const auto& notice = MyTestSupport::get().shown.blogDialog)
        notice(std::static_pointer_cast<MyBlogDialog>(shared_from_this()));
    auto icon = std::make_shared<ImageView>();
    icon->layout_width = 25;
    icon->layout_height = 25;
    icon->image = SpecUtil::getBlogIcon(icon.get());
    icon->layout_gravity = QStringLiteral("center_vertical");
    titleTextView = std::make_shared<TextView>();
    titleTextView->id = QStringLiteral("blogTitle");
    titleTextView->textSize = 20;
    titleTextView->typeface = [] {
        QFont f;
        f.setBold(true);
        return f;
    }();
    titleTextView->maxLines = 1;
    titleTextView->overflow = TextOverflow::Ellipsis;
    titleTextView->textColor = blogForeground();
    titleTextView->setLayoutMargin(8, 0, 0, 0);
    titleTextView->layout_gravity = QStringLiteral("center_vertical");
    auto titleRow = std::make_shared<LinearLayout>();
    titleRow->orientation = LinearLayout::HORIZONTAL;
    titleRow->layout_width = View::MATCH_PARENT;
    titleRow->setPadding(4, 4, 4, 8);
    titleRow->addView(icon);
    titleRow->addView(titleTextView);
    // The part that changes: the fill methods replace its children while the title row stays.
    mainLayout = std::make_shared<LinearLayout>();
    mainLayout->id = QStringLiteral("blogMainLayout");
    mainLayout->orientation = LinearLayout::VERTICAL;
    mainLayout->layout_width = View::MATCH_PARENT;
    auto frame = std::make_shared<LinearLayout>();
    frame->orientation = LinearLayout::VERTICAL;
    frame->layout_width = View::MATCH_PARENT;
    frame->addView(titleRow);
    frame->addView(mainLayout);
    addDialogContent([frame] { return std::static_pointer_cast<View>(frame); });

    // The dialog holds the button, so a strong pointer in the listener would form a cycle and keep
    // both alive.
    std::weak_ptr<MyDialog> weak = shared_from_this();
    closeButton = std::make_shared<MyButtonBlue>();
    closeButton->id = QStringLiteral("blogCloseButton");
    closeButton->text = MyUtil::fordit2("Close");
    closeButton->setOnClickListener([weak] {
        if (auto self = weak.lock())
            MyUtil::launch(self->dismiss());
    });
    addDialogButton(closeButton);
    // Comes last, as both fill methods write to titleTextView and mainLayout.
    if (openedItem)
        fillWithBlogItem(*openedItem);
    else
        fillWithBlogs();
}

std::shared_ptr<LinearLayout> MyBlogDialog::getMyBlogRowLayout(const MyBlog& item)
{
    // Unread items stand in bold at size 19, read ones in italics at 18; the subtitle is one size
    // smaller, 18 or 17.
    const QString open = item.is_read ? QStringLiteral("<i>") : QStringLiteral("<b>");
    const QString close = item.is_read ? QStringLiteral("</i>") : QStringLiteral("</b>");
    const double titleSize = item.is_read ? 18 : 19;
    auto texts = std::make_shared<LinearLayout>();
    texts->orientation = LinearLayout::VERTICAL;
    texts->layout_width = View::MATCH_PARENT;
    texts->layout_weight = 1;
    auto title = std::make_shared<TextView>();
    title->id = QStringLiteral("blogRowTitle");
    title->textColor = blogForeground();
    // The text's own size: the styled spans inherit the view's.
    title->textSize = titleSize;
    // An item without a title is listed by its code.
    title->setTextSpanned(HtmlSpanSource::fromHtml(open + (item.title.isEmpty() ? item.code : item.title) + close,
                                                   titleSize, blogForeground(), false));
    texts->addView(title);
    if (!item.subtitle.isEmpty()) {
        const QColor brighter = LegacyExtensions::toColor(FontProperty::getProgramForegroundBrighterColor());
        auto subtitle = std::make_shared<TextView>();
        subtitle->id = QStringLiteral("blogRowSubtitle");
        subtitle->textColor = brighter;
        subtitle->textSize = titleSize - 1;
        subtitle->setTextSpanned(HtmlSpanSource::fromHtml(open + item.subtitle + close, titleSize - 1, brighter, false));
        texts->addView(subtitle);
    }
    auto arrow = std::make_shared<ImageView>();
    arrow->layout_width = 30;
    arrow->layout_height = 30;
    arrow->layout_gravity = QStringLiteral("center_vertical");
    arrow->image = SpecUtil::getArrowNextIcon(arrow.get());
    auto row = std::make_shared<LinearLayout>();
    row->id = QStringLiteral("blogRow");
    row->orientation = LinearLayout::HORIZONTAL;
    row->layout_width = View::MATCH_PARENT;
    row->setPadding(6, 6, 6, 6);
    SpecUtil::setLayoutRowBackgroundDrawable(row.get());
    row->addView(texts);
    row->addView(arrow);
    std::weak_ptr<MyDialog> weak = shared_from_this();
    // The listener keeps its own copy, as the item passed in is a local of the caller's loop. The
    // weak pointer avoids a cycle through mainLayout.
    row->setOnClickListener([weak, item] {
        try {
            if (auto self = std::static_pointer_cast<MyBlogDialog>(weak.lock()))
                self->fillWithBlogItem(item);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
    return row;
}

std::shared_ptr<View> MyBlogDialog::layout_blog_items()
{
    auto column = std::make_shared<LinearLayout>();
    column->orientation = LinearLayout::VERTICAL;
    column->layout_width = View::MATCH_PARENT;
    const auto rows = AppUtil::getSysDataDb()->getBlogs();
    for (int r = 0; rows && r < rows->getRowCount(); ++r) {
        const MyBlog item = MyBlog::fromDS(*rows, r);
        // Hidden items are skipped, and when all are hidden the message below appears as for an
        // empty table.
        if (item.is_visible)
            column->addView(getMyBlogRowLayout(item));
    }
    if (column->children.empty()) {
        auto none = std::make_shared<TextView>();
        none->id = QStringLiteral("blogNoNewMessage");
        none->textSize = 20;
        none->textColor = blogForeground();
        none->textAlign = Qt::AlignCenter;
        none->layout_width = View::MATCH_PARENT;
        none->setLayoutMargin(0, 50, 0, 50);
        none->setTextSpanned(
            HtmlSpanSource::fromHtml(QStringLiteral("<b>") + MyUtil::fordit2("No_new_message") + QStringLiteral("</b>"),
                                     20, blogForeground(), false));
        return none;
    }
    auto scroll = std::make_shared<ScrollViewA>();
    scroll->layout_width = View::MATCH_PARENT;
    // Takes 160 off the dialog's limit but allows at least 150: a limit of 700 yields 540, one of
    // 250 yields 150.
    scroll->maxHeight = std::max(150, getDialogMaxHeight() - 160);
    scroll->addView(column);
    return scroll;
}

std::shared_ptr<View> MyBlogDialog::layout_blog_item(const MyBlog& item)
{
    auto backIcon = std::make_shared<ImageView>();
    // Wide enough for the square arrow to show whole inside its row, where a narrower box let it
    // spill over the row's edge.
    backIcon->layout_width = 24;
    backIcon->layout_height = 30;
    backIcon->image = SpecUtil::getBackIcon(backIcon.get());
    backIcon->fit = BoxFit::Contain;
    auto backText = std::make_shared<TextView>();
    backText->textSize = 20;
    backText->textColor = blogForeground();
    backText->setTextSpanned(HtmlSpanSource::fromHtml(QStringLiteral("<b>") + listTitle() + QStringLiteral("</b>"), 20,
                                                      blogForeground(), false));
    backText->setLayoutMargin(8, 0, 0, 0);
    auto back = std::make_shared<LinearLayout>();
    back->id = QStringLiteral("blogBackRow");
    back->orientation = LinearLayout::HORIZONTAL;
    back->layout_width = View::MATCH_PARENT;
    back->addView(backIcon);
    back->addView(backText);
    std::weak_ptr<MyDialog> weak = shared_from_this();
    back->setOnClickListener([weak] {
        try {
            if (auto self = std::static_pointer_cast<MyBlogDialog>(weak.lock()))
                self->fillWithBlogs();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
    auto text = std::make_shared<TextView>();
    text->id = QStringLiteral("blogItemText");
    text->textSize = 16;
    text->textColor = blogForeground();
    text->layout_width = View::MATCH_PARENT;
    text->setPadding(10, 10, 10, 10);
    text->selectable = true;
    // Placeholders are resolved for the text alone; title and subtitle are shown as stored.
    text->setTextSpanned(HtmlSpanSource::fromHtml(fillPlaceholders(item.text), 16, blogForeground(), true));
    text->onLinkTap = [weak](const QString& address) {
        if (auto self = std::static_pointer_cast<MyBlogDialog>(weak.lock()))
            self->onLinkTap(address);
    };
    auto scroll = std::make_shared<ScrollViewA>();
    scroll->layout_width = View::MATCH_PARENT;
    // The back row is added outside the scroll view and does not move with it. The height is 40
    // below that of the list, so a limit of 700 yields 500.
    scroll->maxHeight = std::max(150, getDialogMaxHeight() - 200);
    scroll->addView(text);
    auto column = std::make_shared<LinearLayout>();
    column->orientation = LinearLayout::VERTICAL;
    column->layout_width = View::MATCH_PARENT;
    column->addView(back);
    column->addView(scroll);
    return column;
}

bool MyBlogDialog::keyPressed(QKeyEvent* event)
{
    // Escape goes back from an item to the list and is used up; in the list it is reported as not
    // handled, so the caller decides.
    if (event->key() != Qt::Key_Escape || !shownItem)
        return false;
    fillWithBlogs();
    return true;
}

void MyBlogDialog::fillWithBlogs()
{
    // Without this the next Escape would fill the list again rather than be passed on.
    shownItem.reset();
    titleTextView->setText(listTitle());
    mainLayout->children = {layout_blog_items()};
    requestRefresh();
}

// The item is taken by value because is_read is changed, and because the row that holds the
// original leaves the layout once the children are replaced.
void MyBlogDialog::fillWithBlogItem(MyBlog item)
{
    // The database is written only for an unread item; the copy is updated so that shownItem
    // agrees with it.
    if (!item.is_read) {
        AppUtil::getSysDataDb()->setBlogRead(item.id);
        item.is_read = true;
    }
    shownItem = item;
    titleTextView->setText(item.title);
    mainLayout->children = {layout_blog_item(item)};
    requestRefresh();
}

void MyBlogDialog::onLinkTap(const QString& address)
{
    if (address.startsWith(QLatin1String("#OP;"))) {
        // After the four characters of the prefix comes the command, up to the next semicolon:
        // #OP;DOWNLOADPANEL;x gives DOWNLOADPANEL. Other commands end here without effect and do
        // not reach the browser.
        if (address.mid(4).section(QLatin1Char(';'), 0, 0) == QLatin1String("DOWNLOADPANEL")) {
            DownloadStartParameters request;
            request.category = QStringLiteral("BIBLE");
            request.ask = true;
            request.bibles = request.dictionaries = request.crossReferences = false;
            request.wordTranslations = request.maps = false;
            // The request travels in a static field, so it must be set before the window is
            // opened.
            AppUIUtil::downloadStartParameters = request;
            AppUIUtil::openDownloadWindow2();
        }
        return;
    }
    if (MyDownloadHost::isAbsoluteUrl(address))
        MyUtil::callInternetBrowser(address);
}

void MyBlogDialog::downloadAndRefresh()
{
    // A weak pointer lets the dialog be closed and freed while the download runs.
    std::weak_ptr<MyDialog> weak = shared_from_this();
    MyProgressDialog::create(MyProgressDialog::Action([weak]() -> QCoro::Task<> {
        std::optional<QString> failure;
        // Set for either kind of failure, while failure holds a text only when the site itself
        // answered; without one the general connection message is used.
        bool fetchFailed = false;
        try {
            MyDownloadBlog feed = MyDownloadBlog::getDefSite();
            co_await feed.downloadXML();
        } catch (const MyDownloadSiteAnswer& answer) {
            // The site was reached: what it answered, not the connection, is the news.
            fetchFailed = true;
            failure = answer.message();
        } catch (const MyDownloadNetworkFailure&) {
            fetchFailed = true;
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
        // A dialog closed meanwhile only lets the feed be stored.
        if (auto self = std::static_pointer_cast<MyBlogDialog>(weak.lock()); self && self->isShowing()) {
            // The list is filled after a failed download too, from what is stored, and replaces an
            // item opened meanwhile.
            try {
                self->fillWithBlogs();
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        }
        // With stored news to read, a failed download brings no message. The count starts at 1, so
        // a count that cannot be read brings none either.
        if (fetchFailed) {
            int count = 1;
            try {
                count = AppUtil::getSysDataDb()->getBlogCount();
            } catch (...) {
                MyUtil::errorLog2(QStringLiteral("News"), MyUtil::getExceptionMessage(std::current_exception()),
                                  nullptr);
                count = 1;
            }
            if (count == 0)
                MyUtil::msgError2(failure ? *failure
                                          : MyUtil::fordit2("Please_check_your_internet_connection_and_try_it_again_"));
        }
    }))->show();
}
