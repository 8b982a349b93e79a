/*
 * Builds one page of the bubble for a tapped piece of text: it settles the database, title and
 * body, then lays out a title row, the scrolling text and a row of buttons. The constructor does
 * this in a fixed order, because buildToolbar and setUpTitleRow read the kind, the database and
 * the title found before them. Toolbar actions run after the dialog is dismissed and hand the work
 * over to the Bible, note or search panel, or to the clipboard. The page keeps a plain pointer to
 * its dialog, which has to live as long as the page's buttons can be used.
 */
#include "bubble/MyBubblePanel.h"

#include "bubble/MyBubblePopupDialog.h"
#include "bubble/MyTitleBubbleLayout.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictLayoutInterface2.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextUtil.h"
#include "bible/MyBibleDictTextUtilToolTip.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyTextInfo.h"
#include "db/MyBibleDb.h"
#include "db/MyDbItemSQL.h"
#include "db/MyDbSQL.h"
#include "db/MyDictDbSQL.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "search/MySearchDataStore.h"
#include "search/MySearching.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyDictPanelInterface.h"
#include "stackpanel/MySearchPanelInterface.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ScrollViewA.h"
#include "util/LegacyExtensions.h"
#include "util/MyCodeString.h"
#include "util/MyUtil.h"

#include <algorithm>

namespace {

// The order of the tests is the rule, as a tap may meet more than one and the first match wins: a
// tap with a source object is treated as one even if it also counts as a footnote.
MyBubblePanel::Kind bubbleKindOf(const MyTextInfo& tap)
{
    using Kind = MyBubblePanel::Kind;
    // Two entries are required because the constructor and openSource read the name from the first
    // and the item id from the second.
    if (tap.getSourceObjV().size() >= 2)
        return Kind::SourceObject;
    if (tap.isFromStrong() || tap.isFromDictRef())
        return Kind::Strong;
    if (tap.isFromBibleRef() || tap.isFromVerseName() || tap.isFromCrossRefOpen())
        return Kind::Verse;
    if (tap.isFromBibleRefExtended())
        return Kind::ExtendedReference;
    if (tap.isFromFootnote())
        return Kind::Footnote;
    if (!tap.isAttr())
        return Kind::PlainWord;
    return Kind::Other;
}

} // namespace

// The given title and text are kept as they came, apart from the title worked out below. The night
// mode is noted as well, since the colours set here are those of the mode at this moment.
MyBubblePanel::MyBubblePanel(MyBubblePopupDialog* dialog, std::shared_ptr<MyTextInfo> tap,
                             const std::optional<QString>& givenTitle, const std::optional<QString>& givenText)
    : myBubblePopupDialog(dialog), myTextInfo(std::move(tap)), madeFromTitle(givenTitle), madeFromText(givenText),
      madeAtNight(SpecUtil::isNightMode())
{
    orientation = VERTICAL;
    layout_width = MATCH_PARENT;
    id = QStringLiteral("bubblePanel");
    // The tap must not be null: it is read here without a check, and again later by the button
    // actions.
    MyTextInfo& t = *myTextInfo;

    // True for a tap in Bible text with a known verse. It decides both where the database may come
    // from and how the text view is made, and it guarantees the verse that fromBible needs below.
    const bool biblePage = !t.isDictTooltip() && t.getVerseParam().has_value();
    // The tooltip's own database comes first, then the Bible of the page, then, for an extended
    // reference, the Bible selected in the main panel. It may still be null after that.
    db = t.getFirstTooltipDb();
    if (!db && biblePage)
        db = t.getBible();
    if (!db && t.isFromBibleRefExtended())
        db = MyBibleDictTextUtilToolTip::mainBiblePanelUtil()->getSelectedBible();

    title = givenTitle;
    // Without a given title, the tooltip's key is preferred, then the attribute text for
    // references, footnotes and codes, and the tapped word for the rest.
    if (!title) {
        if (auto tooltipKey = t.getFirstTooltipKey()) {
            title = *tooltipKey;
        } else if (t.isFromBibleRefExtended() || t.isFromBibleRef() || t.isFromVerseName() || t.isFromFootnote() ||
                   t.isFromStrong() || t.isFromMorphIfNotStrong()) {
            const QString attrText = t.getAttrText();
            title = attrText;
            // Shows the tapped word with its code when the two differ: the word "love" with the
            // attribute "G26" becomes "love / G26", while a tap on the code itself shows it once.
            if (t.isFromStrong() && !t.getCaretStr().isEmpty() && t.getCaretStr() != attrText)
                title = t.getCaretStr() + QStringLiteral(" / ") + attrText;
        } else {
            title = t.getCaretStr();
        }
    }
    if (title) {
        if (t.isFromFootnote()) {
            // The footnote's own title says nothing about its place, so the verse reference is put
            // before it.
            if (t.getVerseParam())
                title = t.getVerseParam()->getVerseParamText() + QStringLiteral(" / ") + *title;
        } else if (t.isFromSourceobj()) {
            // Empty but still set, so the title row with its navigation buttons is added at the
            // end; setUpTitleRow hides the title text itself.
            title = QString();
        } else if (t.isFromCrossRefOpen() && t.getVerseParam()) {
            title = t.getVerseParam()->getVerseParamText();
        }
    }
    // A given text wins even when it is empty; a tap without a tooltip gives an empty page body.
    QString text = givenText ? *givenText : t.getTooltipStr().value_or(QString());

    // Must be known before buildToolbar and setUpTitleRow run, as both choose by it.
    kind = bubbleKindOf(t);
    if (kind == Kind::SourceObject) {
        // The icon's own content, whatever was composed before.
        db.reset();
        text.clear();
        const QString name = t.getSourceObjV().get(0);
        // An id that is not a number becomes -1.
        const int itemId = MyUtil::stringToInt(t.getSourceObjV().get(1), -1);
        if (name == QLatin1String("MyBookmark")) {
            // A separate tap object with only the source object set is sent through the tooltip
            // code to get the database, so that the page's own tap is not changed by it.
            MyTextInfo probe;
            probe.setSourceObjV(t.getSourceObjV());
            MyBibleDictTextUtil::getToolTipText(probe, false);
            db = probe.getFirstTooltipDb();
            // The cast also fails on a null database; the text then stays empty.
            if (auto* sql = dynamic_cast<MyDbSQL*>(db.get())) {
                MyDbItemSQL item;
                item.setItem_id(sql, itemId);
                text = QStringLiteral("<b>") + MyUtil::fordit2("Database") + QStringLiteral("</b>:<br> ") +
                       MyUtil::fordit2("Verse_list") + QStringLiteral("<br><br>") + QStringLiteral("<b>") +
                       MyUtil::fordit2("Category") + QStringLiteral("</b>:<br>") + item.getName() +
                       QStringLiteral("<br>");
            }
        } else if (name != QLatin1String("MyHighlight")) {
            // A highlight does not come here: it keeps a null database and an empty text, and
            // openSource returns at once for it.
            db = MyDbUtil::getDb(name);
            if (auto* sql = dynamic_cast<MyDbSQL*>(db.get())) {
                MyDbItemSQL item;
                item.setItem_id(sql, itemId);
                text = QStringLiteral("<b>") + MyUtil::fordit2("Database") + QStringLiteral("</b>:<br> ") + name +
                       QStringLiteral("<br><br>") + QStringLiteral("<b>") + MyUtil::fordit2("Name") +
                       QStringLiteral(":</b><br>") + item.getName() + QStringLiteral("<br><br>") +
                       QStringLiteral("<b>") + MyUtil::fordit2("Description") + QStringLiteral(":</b><br>") +
                       item.getDbItemDescription() + QStringLiteral("<br>");
            }
        }
    }
    // Fills up to three button members; they are placed in the button row further down.
    buildToolbar();

    auto close = std::make_shared<MyButtonBlue>();
    close->id = QStringLiteral("bubbleCloseButton");
    close->text = QStringLiteral("   ") + MyUtil::fordit2("Close") + QStringLiteral("   ");
    close->onClickListener = [dialog] { dialog->dismiss(); };
    // The dialog's button is replaced by the one of the page built last.
    dialog->okButton = close;

    auto document = std::make_shared<MyDocument>();
    // Comes after the source object branch, which may have replaced both the database and the
    // text.
    document->fromHtmlFull(db, text);

    // Only the third callback does anything: it starts the look-up for the text view touched last,
    // and does nothing when a link of that chain is missing.
    auto taps = std::make_shared<MyBibleDictLayoutInterface2>(
        MyBibleDictLayoutInterface2::Callback{}, MyBibleDictLayoutInterface2::Callback{},
        [](const std::shared_ptr<MyBibleDictLayout>& layout) {
            if (layout && layout->lastTouchedText && layout->lastTouchedText->myBibleDictTextUtil)
                layout->lastTouchedText->myBibleDictTextUtil->lookupMouseClicked();
        });
    bibleLayout = std::make_shared<MyBibleDictLayout>(taps, biblePage);
    bibleLayout->orientation = VERTICAL;
    bibleLayout->layout_width = MATCH_PARENT;
    bibleLayout->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    bibleLayout->isForBubbleDialog = true;
    if (biblePage) {
        // A tap without a Bible gets an empty code, but the page is still built with its verse.
        const QString code = t.getBible() ? t.getBible()->getBibleModuleCode() : QString(QLatin1String(""));
        bibleDictText = MyBibleDictText::fromBible(bibleLayout, document, code, int(t.getVerseParam()->book),
                                                   int(t.getVerseParam()->chapter), int(t.getVerseParam()->verse));
    } else {
        const QString code = db ? db->getDbModuleCode() : QString(QLatin1String(""));
        bibleDictText = MyBibleDictText::fromDict(bibleLayout, document, -1, code, false);
    }
    bibleDictText->id = QStringLiteral("bubbleText");
    bibleDictText->enableInteractiveSelection = true;
    {
        // The view holds this callback and the layout holds the view. Strong pointers here would
        // form a ring, and neither would ever be freed.
        std::weak_ptr<MyBibleDictLayout> layout = bibleLayout;
        std::weak_ptr<MyBibleDictText> view = bibleDictText;
        // A selection also marks the view as the one last touched, which is where the tap callback
        // above looks.
        bibleDictText->onSelectionChanged = [layout, view] {
            if (auto l = layout.lock())
                l->lastTouchedText = view.lock();
        };
    }
    bibleDictText->textColor = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    bibleDictText->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    bibleDictText->setPadding(4, 4, 4, 4);
    bibleLayout->addView(bibleDictText);

    scrollView = std::make_shared<ScrollViewA>();
    scrollView->id = QStringLiteral("bubbleScrollView");
    scrollView->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    scrollView->setPadding(10, 5, 10, 0);
    scrollView->layout_width = MATCH_PARENT;
    scrollView->layout_height = MATCH_PARENT;
    scrollView->addView(bibleLayout);

    // Must exist before setUpTitleRow, which uses it without a check.
    titleLayout = std::make_shared<MyTitleBubbleLayout>();
    setUpTitleRow();

    auto buttonRow = std::make_shared<LinearLayout>();
    buttonRow->id = QStringLiteral("bubbleButtonRow");
    buttonRow->orientation = HORIZONTAL;
    buttonRow->layout_width = MATCH_PARENT;
    buttonRow->gravity = QStringLiteral("center_vertical|");
    buttonRow->backgroundColor = LegacyExtensions::toColor(FontProperty::getDialogBackgroundColor());
    buttonRow->setPadding(0, 2, 0, 2);
    // A member that the page's kind does not use is null and is skipped, so the order in the row
    // is always first, second, third.
    for (const auto& b : {toolbarButton, toolbarButton2, toolbarButton3}) {
        if (!b)
            continue;
        b->setLayoutMargin(5, 4, 0, 2);
        b->setPadding(6, 6, 6, 6);
        SpecUtil::fillIconResizeParam2(b.get(), 0.8);
        buttonRow->addView(b);
    }
    close->layout_width = MATCH_PARENT;
    close->setLayoutMargin(5, 4, 5, 2);
    buttonRow->addView(close);

    if (title)
        addView(titleLayout);
    addView(scrollView);
    addView(buttonRow);
}

MyBubblePanel::~MyBubblePanel() noexcept = default;

std::shared_ptr<MyToolBarButton> MyBubblePanel::makeToolbarButton(const QString& text, const QIcon& icon,
                                                                  std::function<void()> action)
{
    auto b = std::make_shared<MyToolBarButton>(text);
    b->id = QStringLiteral("bubbleToolbarButton");
    // In the icon colour of the mode: the bare black icons vanish at night.
    b->setImageDrawable(SpecUtil::getColorizedIcon(icon, b.get()));
    // The bare action is kept here too, without the dismissal and the guard that a click adds.
    b->tag1 = action;
    // Copied to a local so that the listener itself does not capture the page. An action that
    // captures the page still needs it alive when the dismissal has finished.
    MyBubblePopupDialog* dialog = myBubblePopupDialog;
    b->onClickListener = [dialog, action] {
        // The action runs once the dialog is gone.
        dialog->dismiss([action] { MyUtil::runGuarded(action); });
    };
    return b;
}

void MyBubblePanel::buildToolbar()
{
    // Each kind fills only the members it needs, and the member decides the place in the row: a
    // plain word uses the second and third, a footnote just the first.
    switch (kind) {
    case Kind::SourceObject:
        toolbarButton =
            makeToolbarButton(MyUtil::fordit2("Open"), SpecUtil::getOpenIcon(nullptr), [this] { openSource(); });
        toolbarButton->id = QStringLiteral("bubbleOpenButton");
        break;
    case Kind::Strong:
        toolbarButton = makeToolbarButton(MyUtil::fordit2("Search"), SpecUtil::getSearchIcon(nullptr),
                                          [this] { searchChooser(myTextInfo); });
        toolbarButton3 =
            makeToolbarButton(MyUtil::fordit2("Copy"), SpecUtil::getCopyIcon(nullptr), [this] { copyResult(); });
        break;
    case Kind::Verse: {
        toolbarButton = makeToolbarButton(MyUtil::fordit2("Search"), SpecUtil::getSearchIcon(nullptr),
                                          [this] { searchChooser(myTextInfo); });
        toolbarButton2 = makeToolbarButton(
            MyUtil::fordit2("Look_up_Scripture_reference"), SpecUtil::getBibleGoIcon(nullptr), [this] {
                // A tap of this kind may lack a verse; the click then closes the bubble and does
                // nothing more.
                if (!myTextInfo->getVerseParam())
                    return;
                // Copied by value, so the work in the other panel does not depend on this page or
                // its tap.
                const VerseParam verse = *myTextInfo->getVerseParam();
                AppUIUtil::selectBiblePanel([verse] { MyBiblePanelInterface::instance().lookUpInBible(verse); });
            });
        toolbarButton3 = makeToolbarButton(MyUtil::fordit2("Copy verse"), SpecUtil::getCopyIcon(nullptr), [this] {
            if (!myTextInfo->getVerseParam())
                return;
            // The Bible of the tap is preferred; the one selected in the main panel stands in when
            // the tap has none.
            std::shared_ptr<MyBibleDb> bible = myTextInfo->getBible();
            if (!bible)
                bible = MyBibleDictTextUtilToolTip::mainBiblePanelUtil()->getSelectedBible();
            MyBiblePanelInterface::instance().openVerseCopyDialog(bible, *myTextInfo->getVerseParam(), false);
        });
        break;
    }
    case Kind::ExtendedReference:
        toolbarButton = makeToolbarButton(
            MyUtil::fordit2("Verse_list") + QStringLiteral(" - ") + MyUtil::fordit2("Add_verse"),
            SpecUtil::getBookmarkIcon(nullptr), [this] {
                // The table is made before the panel is switched, so the inner action holds only
                // the shared rows and not the page.
                auto rows = extendedReferenceTable();
                AppUIUtil::selectBiblePanel([rows] { MyBiblePanelInterface::instance().addToBookmark2(rows); });
            });
        toolbarButton2 = makeToolbarButton(MyUtil::fordit2("Verse_list") + QStringLiteral(" - ") +
                                               MyUtil::fordit2("Add_to_result_list"),
                                           SpecUtil::getSearchResultAddIcon(nullptr), [this] {
                                               auto rows = extendedReferenceTable();
                                               // Read here and not in the inner action, which would
                                               // otherwise need the page.
                                               const QString code = getBubbleBibleType();
                                               AppUIUtil::selectBibleSearchPanel([rows, code] {
                                                   // Each row gets the code of the bubble's Bible
                                                   // before the rows are shown, so that it names its
                                                   // own Bible.
                                                   for (int r = 0; r < rows->getRowCount(); ++r)
                                                       rows->setValueAt(code, r, MySearchDataStore::COL_DBTYPE);
                                                   auto bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(code));
                                                   const QString caption = QString::number(rows->getRowCount()) +
                                                                           QStringLiteral(" ") +
                                                                           MyUtil::fordit2("row(s)");
                                                   MySearchPanelInterface::instance().showSearchResults(bible, rows,
                                                                                                        caption);
                                               });
                                           });
        toolbarButton3 =
            makeToolbarButton(MyUtil::fordit2("Copy"), SpecUtil::getCopyIcon(nullptr), [this] { copyResult(); });
        break;
    case Kind::Footnote:
        toolbarButton =
            makeToolbarButton(MyUtil::fordit2("Copy"), SpecUtil::getCopyIcon(nullptr), [this] { copyResult(); });
        break;
    case Kind::PlainWord:
        toolbarButton2 = makeToolbarButton(MyUtil::fordit2("Search"), SpecUtil::getSearchIcon(nullptr),
                                           [this] { searchChooser(myTextInfo); });
        toolbarButton3 =
            makeToolbarButton(MyUtil::fordit2("Copy"), SpecUtil::getCopyIcon(nullptr), [this] { copyResult(); });
        break;
    // No toolbar buttons: the row then holds only Close.
    case Kind::Other:
        break;
    }
}

// Sets up the title row in two passes: first the listeners and texts for any page, then the parts
// that this kind of tap does not need are hidden and the width given to the title is adjusted.
void MyBubblePanel::setUpTitleRow()
{
    MyTitleBubbleLayout& row = *titleLayout;
    MyBubblePopupDialog* dialog = myBubblePopupDialog;
    row.titleLogoButton->setMyTooltipText(MyUtil::fordit2("Previous"));
    row.setTitleLogoImageDrawable(SpecUtil::getBackIcon(row.titleLogoButton.get()));
    row.titleLogoButton->onClickListener = [dialog] { dialog->backPanel(); };
    // A long press goes the other way from a click: it opens a closed page again, while a click
    // goes back to the one before.
    row.titleLogoButton->setOnLongClickListener([dialog] { dialog->reopenClosedPanel(); });
    row.titlePrevResultToolbarButton->setMyTooltipText(MyUtil::fordit2("Previous"));
    row.setTitlePrevResultToolbarImageDrawable(SpecUtil::getArrowPreviousIcon(row.titlePrevResultToolbarButton.get()));
    row.titlePrevResultToolbarButton->onClickListener = [this] { MyUtil::runGuarded([this] { prevNextResult2(-1); }); };
    row.titleNextResultToolbarButton->setMyTooltipText(MyUtil::fordit2("Next"));
    row.setTitleNextResultToolbarImageDrawable(SpecUtil::getArrowNextIcon(row.titleNextResultToolbarButton.get()));
    row.titleNextResultToolbarButton->onClickListener = [this] { MyUtil::runGuarded([this] { prevNextResult2(1); }); };

    setTitleText(title ? *title : QString());
    row.titleCurrentTextView->enabled = false;

    row.addTitleDatabaseTextViewArrowIcon();
    // The name is shown only with a database. This has to stand before the branches below, which
    // may hide the name again.
    if (db) {
        row.titleDatabaseTextView->setText(db->getModuleShortName());
        row.titleDatabaseTextView->setVisibility(VISIBLE);
    } else {
        row.titleDatabaseTextView->setText(QString());
        row.titleDatabaseTextView->setVisibility(GONE);
    }
    row.titleDatabaseTextView->onClickListener = [this] { MyUtil::runGuarded([this] { translationChooser(); }); };

    const MyTextInfo& t = *myTextInfo;
    if (kind == Kind::SourceObject)
        row.titleCurrentTextView->setVisibility(GONE);
    // Kept for an extended reference only, as this is the kind that carries a list of verses.
    if (t.isFromBibleRefExtended())
        extRefVerseV = getVersesFromBibleRefExtendedAttrValueV();

    // The widest the title may get, in ems: 15 beside a database name, 18 without one. Pages with
    // hidden parts or long titles get more: an extended reference with a database has 15 + 10 =
    // 25, and a comparison has 15 + 3 = 18, as its database name is hidden.
    int n = db ? 15 : 18;
    const std::optional<QString> operation = t.getOperationType();
    const bool comparison = operation && (*operation == QLatin1String("BBBIBLES") ||
                                          *operation == QLatin1String("BBBIBLESFOOTNOTE"));
    // Empty on purpose of the chain: a plain reference keeps its width, name and arrows, and must
    // not reach the tests below that hide them.
    if (t.isFromBibleRef()) {
    } else if (t.isFromBibleRefExtended()) {
        n += 10;
    } else if (comparison) {
        row.titleDatabaseTextView->setVisibility(GONE);
        n += 3;
    } else if (t.getTooltipDbV().empty()) {
        // Likewise keeps everything, although it has no tooltip database.
        if (t.isFromCrossRefOpen()) {
        } else if (t.isFromMorphIfNotStrong()) {
            row.titleDatabaseTextView->setVisibility(GONE);
            n += 3;
        } else {
            // The arrows are hidden and their room goes to the title: with a database the limit
            // becomes 15 + 5 = 20.
            row.titlePrevResultToolbarButton->setVisibility(GONE);
            row.titleNextResultToolbarButton->setVisibility(GONE);
            row.titleCurrentTextView->layout_marginRight = 20;
            n += 5;
        }
    }
    row.titleCurrentTextView->setMaxEms(n);
}

void MyBubblePanel::setTitleText(const QString& text)
{
    QString shown = QStringLiteral("  -  ");
    // The test is on the page's title and not on the argument, so a page without a title shows the
    // dash whatever text is passed in.
    if (title)
        shown = QStringLiteral("  ") + text + QStringLiteral("  ");
    titleLayout->titleCurrentTextView->setText(shown);
}

void MyBubblePanel::saveScrollPos()
{
    // Without a scroll position the value saved earlier is kept and not overwritten.
    if (scrollView && scrollView->hasScrollPosition())
        savedScrollY = scrollView->getScrollY();
}

void MyBubblePanel::openSource()
{
    // A highlight, or a source whose database was not found, has nothing to open.
    if (!db)
        return;
    // The verse is the current one of the main panel, not one taken from the tap.
    const VerseParam verse = MyBibleDictTextUtilToolTip::mainBiblePanelUtil()->getCurrentVerse();
    const QString code = db->getDbModuleCode();
    const int itemId = MyUtil::stringToInt(myTextInfo->getSourceObjV().get(1), -1);
    // A book below 1 means that there is no current verse to work on.
    if (verse.book < 1)
        return;
    // The database code decides what is opened; a source with any other code does nothing.
    if (code == QLatin1String("MyBookmark")) {
        MyBiblePanelInterface::instance().openBookmarkAddDialog(verse, itemId);
    } else if (code == QLatin1String("MyCommentary")) {
        AppUIUtil::selectNotePanel([verse] {
            // Looked up again when the note panel is ready, so the action holds only the verse and
            // not the page's database.
            auto commentary = std::dynamic_pointer_cast<MyDbSQL>(MyDbUtil::getDictDb(QStringLiteral("MyCommentary")));
            if (!commentary)
                return;
            // The entry is found by the verse and not by the item id of the tapped icon; -1 means
            // that the verse has none, and the editor is left alone.
            const int commentaryId = commentary->getCommentaryItemId(int(verse.book), int(verse.chapter), int(verse.verse), -1);
            if (commentaryId != -1)
                MyDictPanelInterface::instance().editCommentary(commentaryId);
        });
    }
}

void MyBubblePanel::searchChooser(const std::shared_ptr<MyTextInfo>& tap)
{
    const MyVector<std::shared_ptr<MyCodeString>> choices = tap->getSearchCodeStringV();
    // A single choice needs no question and is searched at once. Any other number brings up the
    // chooser with one button for each choice.
    if (choices.size() == 1) {
        operation_SEARCH_ALL(choices.get(0)->code.toString());
        return;
    }
    MyAlert alert(MyUtil::fordit2("Search"));
    for (int i = 0; i < choices.size(); ++i) {
        // Each button gets its own copy of the code, as the list of choices ends with this method.
        const QString code = choices.get(i)->code.toString();
        alert.addButtonWithImage(
            choices.get(i)->text,
            SpecUtil::getColorizedIcon(SpecUtil::getAssetImage(QStringLiteral("icon_search")), nullptr),
            [this, code] { MyUtil::runGuarded([this, code] { operation_SEARCH_ALL(code); }); });
    }
    alert.show();
}

void MyBubblePanel::operation_SEARCH_ALL(const QString& text)
{
    // The bubble is closed before the panel is switched, and the text travels by value, so the
    // search does not depend on the page.
    myBubblePopupDialog->dismiss();
    AppUIUtil::selectBibleSearchPanel([text] { MySearchPanelInterface::instance().searchAll(text); });
}

QString MyBubblePanel::getPlainText() const { return bibleDictText->getText().value_or(QString()); }

void MyBubblePanel::copyResult()
{
    // The text is shortened in steps: the closing offers, the part from the dashes on, the
    // direction marks, and last the blanks at the end. The offers have to come first, since their
    // span positions fit only the unchanged text.
    QString text = getPlainText();
    // The closing lines offer further look-ups and downloads: they are no part of what the page says.
    if (const auto doc = bibleDictText->getMyDocument()) {
        static const QLatin1String offers[] = {QLatin1String("BBBIBLES;"),    QLatin1String("BBBIBLESFOOTNOTE;"),
                                               QLatin1String("BBLOOKUPALL;"), QLatin1String("BBVERSESEARCHALL;"),
                                               QLatin1String("BBTRANSLATE;"), QLatin1String("DOWNLOADPANEL;")};
        // The end of the text stands for no offer found. The spans are not taken to be in order:
        // one that starts at or after the earliest offer so far is skipped, so the loop ends with
        // the smallest start.
        qsizetype first = text.size();
        for (const MySpanDocument& range : doc->mySpanV) {
            if (range.key != QLatin1String("OPERATION") || range.start >= first)
                continue;
            const QString op = range.value.toString();
            if (std::any_of(std::begin(offers), std::end(offers), [&](QLatin1String o) { return op.startsWith(o); }))
                first = range.start;
        }
        if (first < text.size()) {
            // Goes back to the start of the line, so that words before the offer on the same line
            // go too. In "abc", a line break and "See more" with the offer at position 8, the line
            // starts at 4 and only "abc" and the break are left.
            qsizetype line = first;
            while (line > 0 && text.at(line - 1) != QLatin1Char('\n') && text.at(line - 1) != QChar::LineSeparator &&
                   text.at(line - 1) != QChar::ParagraphSeparator)
                --line;
            text.truncate(line);
        }
    }
    // The last place where ten dashes stand in a row ends the copied text; an earlier row of
    // dashes stays in it.
    const qsizetype cut = text.lastIndexOf(QStringLiteral("----------"));
    if (cut >= 0)
        text = text.left(cut);
    // The direction marks and isolates only steer the drawing; pasted elsewhere they are stray characters.
    text.removeIf([](QChar c) {
        // Only the listed direction characters match. Hebrew and Arabic letters stay, as do the
        // zero-width joiners U+200C and U+200D, which affect the shape of letters.
        const char16_t u = c.unicode();
        return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) ||
               (u >= 0x2066 && u <= 0x2069);
    });
    // Runs after the marks are removed, because a mark at the very end is no space and would keep
    // the blanks before it.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    SpecUtil::clipboardCopy(text);
    MyUtil::myToast(MyUtil::fordit2("Copy to clipboard"));
}

std::shared_ptr<MySearchDataStore> MyBubblePanel::extendedReferenceTable() const
{
    // The verses are worked out from the tap at each call and not taken from extRefVerseV, so the
    // toolbar actions do not depend on what the title row has stored.
    return MySearching::getSearchDatastore(getVersesFromBibleRefExtendedAttrValueV());
}
