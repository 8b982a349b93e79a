#pragma once

#include "bible/VerseParam.h"
#include "uiutilandroid/LinearLayout.h"
#include "util/MyVector.h"

#include <QString>

#include <memory>
#include <optional>

class MyBibleDb;
class MyBibleDictLayout;
class MyBibleDictText;
class MyBubblePopupDialog;
class MyDb;
class MySearchDataStore;
class MyTextInfo;
class MyTitleBubbleLayout;
class MyToolBarButton;
class ScrollViewA;

/// One page of the bubble dialog: a title row, the scrolling bubble text and
/// a row of up to three toolbar buttons and Close. The text answers taps,
/// so a link opens the next page; the title row walks to the previous or
/// next item and switches the module.
class MyBubblePanel : public LinearLayout {
public:
    enum class Kind { SourceObject, Strong, Verse, ExtendedReference, Footnote, PlainWord, Other };

    /// Title and text for pages composed by their caller; otherwise taken from the tap.
    MyBubblePanel(MyBubblePopupDialog* dialog, std::shared_ptr<MyTextInfo> tap,
                  const std::optional<QString>& title = std::nullopt, const std::optional<QString>& text = std::nullopt);
    ~MyBubblePanel() noexcept override;

    MyBubblePopupDialog* myBubblePopupDialog = nullptr;
    std::shared_ptr<MyTitleBubbleLayout> titleLayout;
    std::shared_ptr<MyTextInfo> myTextInfo;
    std::shared_ptr<MyBibleDictLayout> bibleLayout;
    std::shared_ptr<MyBibleDictText> bibleDictText;
    std::shared_ptr<ScrollViewA> scrollView;
    MyVector<VerseParam> extRefVerseV;
    int extRefVerseIndex = -1;
    std::shared_ptr<MyDb> db;
    std::shared_ptr<MyToolBarButton> toolbarButton;
    std::shared_ptr<MyToolBarButton> toolbarButton2;
    std::shared_ptr<MyToolBarButton> toolbarButton3;
    int savedScrollY = 0;
    Kind kind = Kind::Other;
    /// The title after construction; none when the page has none.
    std::optional<QString> title;
    /// What the page was made from, to make it again in other colours.
    std::optional<QString> madeFromTitle;
    std::optional<QString> madeFromText;
    /// Whether the page was made in the night colours.
    bool madeAtNight = false;

    /// Keeps the scroll offset when the scroll view has one.
    void saveScrollPos();
    void searchChooser(const std::shared_ptr<MyTextInfo>& tap);
    void operation_SEARCH_ALL(const QString& text);
    void copyResult();

    // ---- Walking and module switch ----
    void prevNextResult2(int step);
    void displayBibleId(const std::shared_ptr<MyBibleDb>& bible, int row);
    void displayCrossRefOpen(const std::shared_ptr<MyBibleDb>& bible, int row);
    void displayDictId(const std::shared_ptr<MyDb>& dictionary, int id);
    void displayCompareBibles(const VerseParam& verse);
    void displayBibleExtRef();
    void translationChooser();
    void resultWithAnotherDb(const std::shared_ptr<MyDb>& module);
    QString getBubbleBibleType() const;
    MyVector<VerseParam> getVersesFromBibleRefExtendedAttrValueV() const;

    /// The page text's plain form (what Copy puts on the clipboard).
    QString getPlainText() const;

private:
    void buildToolbar();
    void setUpTitleRow();
    void openSource();
    /// Composes the tap's text anew and shows it.
    void showText(const QString& html, const std::shared_ptr<MyDb>& module, std::optional<bool> bibleFlag);
    void setTitleText(const QString& text);
    std::shared_ptr<MySearchDataStore> extendedReferenceTable() const;
    std::shared_ptr<MyToolBarButton> makeToolbarButton(const QString& tooltip, const QIcon& icon,
                                                       std::function<void()> action);
};
