/*
 * Shows a dialog in which a range of verses is previewed in one of eight formats and then copied
 * or shared as plain text. The range runs from verseParam to toVerseParam in bibleDb; handlers
 * that change one of these call refreshRange, which renews the label and the preview. The format
 * options are read from verseCopyParametersLayout each time the text is built. Preview and copy go
 * through the same fillFormatText2, the preview with a limit on verses and dictionary entries, the
 * copy without one.
 */
#include "bible/MyVerseCopyDialog.h"

#include <QKeyEvent>

#include "bible/MyBibleDictTextUtil.h"
#include "bible/MyBibleDictTextUtilToolTip.h"
#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyBibleTranslationParallelChooserListener2.h"
#include "bible/MyBibleVerseChooserSubPanel.h"
#include "bible/MyBibleVerseChooserSubPanelDialog.h"
#include "bible/MyVerseCopyParametersDialog.h"
#include "bible/MyVerseCopyParametersLayout.h"
#include "db/MyBibleDb.h"
#include "db/MyDictDb.h"
#include "db/MySysDataDbSQL.h"
#include "dict/MyDictPanelUtil.h"
#include "prgutil/AppUtil.h"
#include "prgutil/AppUtilText.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyBookUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "textstyle/MyBibleTextFormat.h"
#include "textstyle/MyDictTextFormat.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"
#include "textstyle/Typeface.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutilandroid/EditText.h"
#include "uiutilandroid/ImageButton.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/RadioButton.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TextView.h"
#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/MyUtilEquality.h"
#include "util/MyUtilString.h"
#include "util/StringBuilder.h"

#include <QSet>

#include <algorithm>

namespace versecopy_detail {

// Names and words are put between HTML tags, where characters such as < and & would otherwise be
// taken for markup.
QString escaped(const QString& text) { return MyUtilString::convertPlainToHTML(text); }

// Null for an empty code or a module that is not a Bible. bibleDb can become null this way, which
// is why the methods that use it test it first.
std::shared_ptr<MyBibleDb> bibleOf(const QString& code)
{
    if (code.isEmpty())
        return nullptr;
    return std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(code));
}

/// The Bible panel's state; a freshly read one while there is no Bible panel.
std::shared_ptr<MyBiblePanelUtil> panelState() { return MyBibleDictTextUtilToolTip::mainBiblePanelUtil(); }

/// Whether the verse lies after the end of the range.
bool isAfter(const VerseParam& verse, const VerseParam& end)
{
    // Compares book, then chapter, then verse, and a lower part counts only when the higher ones
    // are equal: 4:1 lies after 3:16 although 1 is less than 16. The end verse is not after
    // itself, so it belongs to the range.
    if (verse.book != end.book)
        return verse.book > end.book;
    if (verse.chapter != end.chapter)
        return verse.chapter > end.chapter;
    return verse.verse > end.verse;
}

// The module code is left out of the comparison, so the same place in two translations counts as
// the same verse.
bool sameVerse(const VerseParam& a, const VerseParam& b)
{
    return a.book == b.book && a.chapter == b.chapter && a.verse == b.verse;
}

const QString kEllipsis = QStringLiteral("<br>. . .<br><br>");
// Leaves a bold tag open; whoever appends it has to add the closing tag after the word.
const QString kSeparator = QStringLiteral("--------------<br><b>");

// The picture and the click action are left to the caller.
std::shared_ptr<ImageButton> imageButton(const char* id, const char* tooltip)
{
    auto button = std::make_shared<ImageButton>();
    button->id = QString::fromLatin1(id);
    button->tooltipText = MyUtil::fordit2(tooltip);
    button->layout_width = View::WRAP_CONTENT;
    button->layout_height = View::WRAP_CONTENT;
    button->padding = 6;
    return button;
}

} // namespace versecopy_detail

namespace vcd = versecopy_detail;

MyVerseCopyDialog::MyVerseCopyDialog(std::shared_ptr<MyBibleDb> bible, const VerseParam& verse, bool share,
                                     const QString& buttonText, const QIcon& buttonIcon,
                                     std::function<void()> afterCopy)
    : bibleDb(std::move(bible)), verseParam(verse.clone()), shareMode(share), copyButtonText(buttonText),
      copyButtonIcon(buttonIcon), afterCopyAction(std::move(afterCopy))
{
    // Without a given Bible the one selected in the panel is taken. That may be null as well, and
    // fillFormatText2 reports it.
    if (!bibleDb) {
        bibleDb = vcd::panelState()->getSelectedBible();
    }
    setDesignedDialog();
}

MyVerseCopyDialog::~MyVerseCopyDialog() noexcept = default;

// The dialog must be owned by a shared pointer, because its handlers call shared_from_this and
// weak_from_this.
std::shared_ptr<MyVerseCopyDialog> MyVerseCopyDialog::open(std::shared_ptr<MyBibleDb> bible, const VerseParam& verse,
                                                           bool share)
{
    auto dialog = std::make_shared<MyVerseCopyDialog>(std::move(bible), verse, share);
    dialog->show();
    return dialog;
}

// The order is the format number: format n is found at index n - 1, which initState relies on.
QList<std::shared_ptr<RadioButton>> MyVerseCopyDialog::formatRadioButtons() const
{
    return {format1RadioButton, format2RadioButton, format3RadioButton, format4RadioButton,
            format5RadioButton, format6RadioButton, format7RadioButton, format8RadioButton};
}

void MyVerseCopyDialog::initState()
{
    MyDialog::initState();
    // The verse takes the code of the Bible really used. This comes before the clone below, so
    // that both ends of the range carry it.
    if (bibleDb)
        verseParam.moduleCode = bibleDb->getBibleModuleCode();
    // The range starts as a single verse.
    toVerseParam = verseParam.clone();

    setTitle(shareMode ? MyUtil::fordit2("Share") : MyUtil::fordit2("Copy_verse"));
    copyButton = std::make_shared<MyButtonBlue>();
    copyButton->id = QStringLiteral("copyButton");
    // A caller may bring its own text and icon for the copy button; without them it gets the usual
    // ones.
    copyButton->text = copyButtonText.isEmpty() ? MyUtil::fordit2("Copy") : copyButtonText;
    copyButton->drawableLeft = copyButtonIcon.isNull() ? SpecUtil::getCopyIcon(copyButton.get()) : copyButtonIcon;
    // This handler and the ones below hold a plain pointer to the dialog, so the widgets must not
    // fire after it is gone.
    copyButton->onClickListener = [this] { copyButtonClicked(); };
    shareButton = std::make_shared<MyButtonBlue>();
    shareButton->id = QStringLiteral("shareButton");
    shareButton->text = MyUtil::fordit2("Share");
    shareButton->drawableLeft = SpecUtil::getShareIcon(shareButton.get());
    shareButton->onClickListener = [this] { shareButtonClicked(); };
    addDialogButton(copyButton);
    addDialogButton(shareButton, true);

    verseCopyParametersLayout = std::make_shared<MyVerseCopyParametersLayout>();

    verseFromTextView = std::make_shared<TextView>();
    verseFromTextView->id = QStringLiteral("verseFromTextView");
    verseFromTextView->setText(MyUtil::fordit2("Verse"));
    verseFromTextView->typeface = Typeface::create2(nullptr, 1)->toFont();
    verseFromTextView->setTextSize(FontProperty::getFontSize());
    verseFromTextView->layout_width = View::MATCH_PARENT;
    verseFromTextView->layout_height = View::WRAP_CONTENT;
    verseFromTextView->layout_weight = 1;
    verseFromTextView->setGravity(QStringLiteral("center_vertical"));
    verseFromTextView->onClickListener = [this] { verseFromLabelClicked(); };

    verseMinusButton = vcd::imageButton("verseMinusButton", "Previous_verse");
    verseMinusButton->image = SpecUtil::getArrowPreviousIcon(verseMinusButton.get());
    // With one verse there is nothing to take away; displayToVerseName sets this again whenever
    // the range changes.
    verseMinusButton->enabled = false;
    verseMinusButton->onClickListener = [this] { verseMinusButtonClicked(); };
    versePlusButton = vcd::imageButton("versePlusButton", "Next_verse");
    versePlusButton->image = SpecUtil::getArrowNextIcon(versePlusButton.get());
    versePlusButton->onClickListener = [this] { versePlusButtonClicked(); };
    bibleVerseChooserButton = vcd::imageButton("bibleVerseChooserButton", "Translation_chooser");
    bibleVerseChooserButton->image = SpecUtil::getVerseChooserIcon(bibleVerseChooserButton.get());
    bibleVerseChooserButton->onClickListener = [this] { bibleVerseChooserButtonClicked(); };

    QList<std::shared_ptr<RadioButton>> buttons;
    for (int n = 1; n <= 8; ++n) {
        auto button = std::make_shared<RadioButton>();
        button->id = QStringLiteral("format%1RadioButton").arg(n);
        button->text = QString::number(n);
        button->layout_width = View::WRAP_CONTENT;
        button->layout_height = View::WRAP_CONTENT;
        // A gap after each number keeps it with its own circle, not the next one.
        button->layout_marginRight = 24;
        // n is captured by value, so that each button keeps its own format number.
        button->onCheckedChanged = [this, n] { formatRadioButtonClicked(n); };
        button->onLongClickListener = [this] { openParametersDialog(); };
        buttons << button;
    }
    format1RadioButton = buttons[0];
    format2RadioButton = buttons[1];
    format3RadioButton = buttons[2];
    format4RadioButton = buttons[3];
    format5RadioButton = buttons[4];
    format6RadioButton = buttons[5];
    format7RadioButton = buttons[6];
    format8RadioButton = buttons[7];
    RadioButton::setGroup(buttons);
    setDialogTitleButton(SpecUtil::getSettingsIcon(nullptr), MyUtil::fordit2("Settings"),
                         [this] { openParametersDialog(); });

    textTextView = std::make_shared<TextView>();
    textTextView->id = QStringLiteral("textTextView");
    textTextView->setTextIsSelectable(true);
    // The same size is passed to fromHtml in showPreview; change both together.
    textTextView->setTextSize(FontProperty::getFontSize() - 2);
    textTextView->layout_width = View::MATCH_PARENT;
    textTextView->layout_height = View::WRAP_CONTENT;
    scrollView = std::make_shared<ScrollViewA>();
    scrollView->id = QStringLiteral("scrollView");
    scrollView->layout_width = View::MATCH_PARENT;
    scrollView->layout_height = View::MATCH_PARENT;
    scrollView->layout_weight = 1;
    scrollView->addView(textTextView);

    radioLayout = std::make_shared<LinearLayout>();
    radioLayout->id = QStringLiteral("radioLayout");
    for (const auto& button : buttons)
        radioLayout->addView(button);
    textLayout = std::make_shared<LinearLayout>();
    textLayout->id = QStringLiteral("textLayout");
    textLayout->layout_width = View::MATCH_PARENT;
    textLayout->layout_height = View::MATCH_PARENT;
    textLayout->layout_weight = 1;
    textLayout->children = {radioLayout, scrollView};
    // In portrait the format buttons form a narrow column beside the text, otherwise a row above
    // it.
    if (SpecUtil::isPortraitScreenOrientation()) {
        textLayout->setOrientation(LinearLayout::HORIZONTAL);
        radioLayout->setOrientation(LinearLayout::VERTICAL);
        radioLayout->layout_width = 70;
        radioLayout->layout_height = View::MATCH_PARENT;
    } else {
        textLayout->setOrientation(LinearLayout::VERTICAL);
        radioLayout->setOrientation(LinearLayout::HORIZONTAL);
        radioLayout->layout_width = View::WRAP_CONTENT;
        radioLayout->layout_height = View::WRAP_CONTENT;
        radioLayout->layout_gravity = QStringLiteral("center_horizontal");
    }

    // Needs the label, the minus button and toVerseParam, which have all been set up by now.
    displayToVerseName();
    addDialogContent([this] { return layout_copy_dialog(); });

    MyUtil::runGuarded([this] {
        const QString stored =
            AppUtil::getSysDataDb()->getProperty(QStringLiteral("COPY_DEFAULT"), QStringLiteral("1"));
        bool known = false;
        const int format = stored.toInt(&known);
        // A stored value that is no number, or lies outside 1 to 8, selects no format here. The
        // check also protects the index format - 1.
        if (known && format >= 1 && format <= 8) {
            formatRadioButtons()[format - 1]->setChecked(true);
            verseCopyParametersLayout->formatClicked(format);
        }
    });
    // Runs after the stored format was applied, since the preview is built from its options, and
    // in a guarded block separate from the reading of that property.
    MyUtil::runGuarded([this] {
        verseCopyParametersLayout->setEnabledProperties();
        fillFormatText();
    });
}

// Return, the keypad's Enter and the copy shortcut all act like the copy button. The shortcut
// therefore takes the whole formatted range, not a part selected in the preview. True tells the
// caller that the key was used.
bool MyVerseCopyDialog::keyPressed(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->matches(QKeySequence::Copy)) {
        copyButtonClicked();
        return true;
    }
    return false;
}

std::shared_ptr<View> MyVerseCopyDialog::layout_copy_dialog()
{
    // The tree is built once and then handed out again. It is put together from widgets made in
    // initState, which has to run first.
    if (m_content)
        return m_content;
    auto verseLayout = std::make_shared<LinearLayout>();
    verseLayout->id = QStringLiteral("verseLayout");
    verseLayout->setOrientation(LinearLayout::HORIZONTAL);
    verseLayout->layout_width = View::MATCH_PARENT;
    verseLayout->layout_height = View::WRAP_CONTENT;
    verseLayout->children = {verseFromTextView, verseMinusButton, versePlusButton, bibleVerseChooserButton};
    auto column = std::make_shared<LinearLayout>();
    column->setOrientation(LinearLayout::VERTICAL);
    column->layout_width = View::MATCH_PARENT;
    column->layout_height = getDialogMaxHeight();
    column->children = {verseLayout, textLayout};
    m_content = column;
    return m_content;
}

// Shows the first verse, the number of the last one if it differs, and the module: a range from 16
// to 18 in module ABC ends in "16 - 18 / ABC" if the verse text ends in its number.
// shareButtonClicked cuts this label at the slash, so the separator must stay.
void MyVerseCopyDialog::displayToVerseName()
{
    QString html = QStringLiteral("<u>") + vcd::escaped(verseParam.getVerseParamText()) + QStringLiteral("</u>");
    if (vcd::sameVerse(toVerseParam, verseParam))
        html += QStringLiteral(" ");
    else
        html += QStringLiteral(" - ") + QString::number(toVerseParam.verse);
    html += QStringLiteral(" / ") + vcd::escaped(verseParam.moduleCode);
    verseFromTextView->setTextSpanned(MyDocument::fromHtmlWithTextView(html, *verseFromTextView));
    verseMinusButton->enabled = !vcd::sameVerse(toVerseParam, verseParam);
}

// To be called after a change to the range or the Bible. The label is set first because
// fillFormatText throws when there is no Bible, and the label should be right even then.
void MyVerseCopyDialog::refreshRange()
{
    displayToVerseName();
    fillFormatText();
    requestRefresh();
}

void MyVerseCopyDialog::versePlusButtonClicked()
{
    MyUtil::runGuarded([this] {
        if (!bibleDb)
            return;
        const int verses = bibleDb->getLastVerse(verseParam.book, verseParam.chapter);
        // The range cannot grow past the chapter of its first verse: in a chapter of 21 verses a
        // click at verse 21 does nothing.
        if (toVerseParam.verse + 1 > verses)
            return;
        const int row = bibleDb->searchStartRowID(toVerseParam.book, toVerseParam.chapter, toVerseParam.verse);
        if (row < 0)
            return;
        // Verses lie in consecutive rows, so the next one is at row + 1. Book 0 means that the row
        // holds no verse.
        VerseParam next = bibleDb->getVerseParam(row + 1);
        if (next.book == 0)
            return;
        // The code is carried over so that the new end names the same module as the old one.
        next.moduleCode = toVerseParam.moduleCode;
        toVerseParam = next;
        refreshRange();
    });
}

void MyVerseCopyDialog::verseMinusButtonClicked()
{
    MyUtil::runGuarded([this] {
        if (!bibleDb)
            return;
        const int firstRow = bibleDb->searchStartRowID(verseParam.book, verseParam.chapter, verseParam.verse);
        const int lastRow = bibleDb->searchStartRowID(toVerseParam.book, toVerseParam.chapter, toVerseParam.verse);
        // Stops the end from passing the start. With the first row at 100 and the last at 102, two
        // clicks lead to 101 and 100, and the third is refused as 99 < 100. An end that is not
        // found has a negative row and is refused too.
        if (firstRow < 0 || lastRow - 1 < firstRow)
            return;
        VerseParam previous = bibleDb->getVerseParam(lastRow - 1);
        previous.moduleCode = toVerseParam.moduleCode;
        toVerseParam = previous;
        refreshRange();
    });
}

void MyVerseCopyDialog::verseFromLabelClicked()
{
    MyUtil::runGuarded([this] {
        MyBibleVerseChooserState state;
        // The dialog passes itself as the listener; the choice comes back through
        // onMyBibleVerseChooserListener.
        state.verseChooserListener = std::dynamic_pointer_cast<MyVerseCopyDialog>(shared_from_this());
        state.translationChangeEnabled = true;
        state.parallelMode = 0;
        state.bibleType1 = verseParam.moduleCode;
        state.prevSelectedParallelType = vcd::panelState()->getPrevSelectedParallelType();
        state.selectedBook = static_cast<int>(verseParam.book);
        state.selectedChapter = static_cast<int>(verseParam.chapter);
        state.selectedVerse = static_cast<int>(verseParam.verse);
        MyBibleVerseChooserSubPanel::openInDialog(state);
    });
}

// A newly chosen verse starts a new range of one verse, and the previous end is dropped. Only the
// first Bible code and the place are used; the other arguments belong to choices this dialog does
// not offer.
void MyVerseCopyDialog::onMyBibleVerseChooserListener(int, const QString& bibleType1, const QString&,
                                                      const QString&, const QString&, int book, int chapter,
                                                      int verse)
{
    MyUtil::runGuarded([&] {
        verseParam = VerseParam(book, chapter, verse, bibleType1);
        bibleDb = vcd::bibleOf(bibleType1);
        toVerseParam = verseParam.clone();
        refreshRange();
    });
}

void MyVerseCopyDialog::bibleVerseChooserButtonClicked()
{
    MyUtil::runGuarded([this] {
        // The listener holds a weak pointer, so an open chooser does not keep a closed dialog
        // alive; a choice made after that is ignored.
        std::weak_ptr<MyDialog> weak = weak_from_this();
        auto listener = std::make_shared<MyBibleTranslationParallelChooserListener2>(
            [weak](int, const QString& code, const QString&, const QString&, const QString&) {
                if (auto self = std::dynamic_pointer_cast<MyVerseCopyDialog>(weak.lock()))
                    self->translationChosen(code);
            });
        AppUIUtil::openMyBibleTranslationChooserDialog(listener, verseParam.moduleCode, false, false);
    });
}

// Keeps the range and changes just the module, in both ends and in bibleDb. All three have to
// change together, because the label takes the code from verseParam while the text is read from
// bibleDb.
void MyVerseCopyDialog::translationChosen(const QString& code)
{
    MyUtil::runGuarded([&] {
        verseParam.moduleCode = code;
        toVerseParam.moduleCode = code;
        bibleDb = vcd::bibleOf(code);
        refreshRange();
    });
}

void MyVerseCopyDialog::formatRadioButtonClicked(int format)
{
    MyUtil::runGuarded([&] {
        // The options must be switched before the text is built, as fillFormatText2 reads them
        // from this layout.
        verseCopyParametersLayout->formatClicked(format);
        fillFormatText();
    });
}

void MyVerseCopyDialog::openParametersDialog()
{
    MyUtil::runGuarded([this] {
        auto dialog = std::make_shared<MyVerseCopyParametersDialog>(
            std::dynamic_pointer_cast<MyVerseCopyDialog>(shared_from_this()));
        dialog->show();
    });
}

// Limited to kPreviewVerses, so that a long range does not slow down each change of an option.
QString MyVerseCopyDialog::fillFormatText() { return fillFormatText2(kPreviewVerses, true); }

// Builds the HTML of the range. A positive count ends it after that many verses and also limits
// the dictionary entries; 0 means the whole range. With preview set, the result is shown in the
// dialog as well. Throws when there is no Bible, so getVerseTextForCopy tests for that beforehand.
QString MyVerseCopyDialog::fillFormatText2(int count, bool preview)
{
    if (!bibleDb)
        throw MyException(MyUtil::fordit2("No Bible is selected."));
    const auto& o = *verseCopyParametersLayout;
    const int firstRow = bibleDb->searchStartRowID(verseParam.book, verseParam.chapter, verseParam.verse);
    if (firstRow < 0) {
        // The New Testament begins at book 40. A first book of 40 or more means there is no Old
        // Testament, a last book below 40 means there is no New Testament, and in between just
        // this verse is absent.
        if (bibleDb->getFirstBook() >= 40)
            return MyUtil::fordit2("This translation is a New Testament only.");
        if (bibleDb->getLastBook() >= 40)
            return MyUtil::fordit2("This version does not contain this verse.");
        return MyUtil::fordit2("This translation is an Old Testament only.");
    }

    MyBibleTextFormat bibleFormat(vcd::panelState(), 0, bibleDb);
    // Options 2 and 10 are master switches for the settings below: Strong numbers and
    // transliteration, for instance, stay off in the verses while verse texts are off, even if 13
    // or 14 is checked.
    const bool numbers = o.isChecked(2);
    const bool texts = o.isChecked(10);
    bibleFormat.setDisplayVerseText(texts);
    bibleFormat.setVerseLineBreak(texts && o.isChecked(11));
    bibleFormat.setDisplayBibleStrongNumbers(texts && o.isChecked(13));
    bibleFormat.setDisplayBibleMorph(texts && o.isChecked(13));
    bibleFormat.setDisplayHebrewTransliteration(texts && o.isChecked(14));
    bibleFormat.setDisplayGreekTransliteration(texts && o.isChecked(14));
    // Footnotes, cross-references and highlights are left out of the copied text, whatever the
    // options say.
    bibleFormat.setDisplayFootnotes(false);
    bibleFormat.setDisplayBibleCrossReference(false);
    bibleFormat.setDisplayHighlights(false);
    bibleFormat.setHtmlWithAttributes(false);
    // addDictText works on these recorded pieces, so they are kept when option 15 asks for
    // dictionary entries.
    bibleFormat.setRecordHtmlTags(o.isChecked(15));
    bibleFormat.setDisplayVerseNumber(numbers);
    bibleFormat.setTranslationNameStart(QStringLiteral(""));
    bibleFormat.setTranslationNameEnd(QStringLiteral(""));
    bibleFormat.setAbbreviateBookName(numbers && o.isChecked(4));
    bibleFormat.setVerseNumberBeforeText(numbers && o.isChecked(5));
    bibleFormat.setVerseNumberOnOwnLine(numbers && o.isChecked(6));
    bibleFormat.setVerseNumberDelimiterBefore(o.verseNumberDelimiterBeforeTextField->getText());
    bibleFormat.setVerseNumberDelimiterAfter(o.verseNumberDelimiterAfterTextField->getText());
    bibleFormat.initBibleStyleConstants(bibleDb, 0);
    bibleFormat.setVerseNumberIndent(false);

    MyDictTextFormat dictFormat(MyDictPanelUtil(), 0);
    dictFormat.setHtmlWithAttributes(o.isChecked(16));
    dictFormat.setHtmlWithFontSize(o.isChecked(17));
    dictFormat.setHtmlWithColors(o.isChecked(18));

    StringBuilder out;
    out.append(QStringLiteral("<html><body>"));

    // The rows are collected before anything is written, because heading and labels depend on how
    // many verses there are. The whole range is counted even for a preview, so that the preview is
    // laid out like the copy.
    MyVector<int> rows;
    MyVector<VerseParam> verses;
    for (int row = firstRow;; ++row) {
        const VerseParam verse = bibleDb->getVerseParam(row);
        // Ends at a row without a verse or at the first verse past the range; with an end at verse
        // 17 the row of verse 18 is read but not added.
        if (verse.book == 0 || vcd::isAfter(verse, toVerseParam))
            break;
        rows.add(row);
        verses.add(verse);
    }
    const int n = rows.size();
    // A single verse gets no heading, even with option 1 checked; its own label names it.
    const bool withHeading = o.isChecked(1) && n >= 2;
    QString bibleCode;
    qint64 prevBook = 0;
    qint64 prevChapter = 0;
    int dictCount = 0;
    for (int i = 0; i < n; ++i) {
        const VerseParam& verse = verses.elementAt(i);
        // Both previous values start at 0 and the collected verses have a book other than 0, so
        // the first verse opens a block.
        const bool newBlock = verse.book != prevBook || verse.chapter != prevChapter;
        bool shortLabel = false;
        if (numbers && o.isChecked(7))
            shortLabel = verse.book == prevBook || withHeading || o.isChecked(11);
        // Without a heading the first verse of each chapter keeps its full label, or the reader
        // could not tell the chapter. With option 7 on verses 16 to 18 of one chapter, 16 is
        // written in full and 17 and 18 are short.
        if (newBlock && !withHeading)
            shortLabel = false;
        // The translation code goes to the verses unless a heading is there to carry it. With
        // option 1 checked and one verse there is no heading, so the verse carries it after all.
        const bool withCode = numbers && o.isChecked(3) && (!o.isChecked(1) || n == 1) && !shortLabel;

        if (newBlock) {
            if (i > 0) {
                out.append(QStringLiteral("<br>"));
                // When verses run on without line breaks, a second break is needed to leave an
                // empty line between chapters.
                if (texts && !o.isChecked(11))
                    out.append(QStringLiteral("<br>"));
            }
            if (withHeading) {
                QString heading;
                const VerseParam& last = toVerseParam;
                // Within one chapter the heading gives the first verse and, if different, the last
                // one. Over several chapters each block has its own heading with book and chapter,
                // and a verse of 0 is passed.
                if (verseParam.book == last.book && verseParam.chapter == last.chapter) {
                    heading = MyBookUtil::getBookVerseName(verse.book, verse.chapter, verseParam.verse,
                                                           o.isChecked(4));
                    if (last.verse != verseParam.verse)
                        heading += QStringLiteral(" - ") + MyBookUtil::getBookVerseName(0, verse.chapter, last.verse);
                } else {
                    heading = MyBookUtil::getBookVerseName(verse.book, verse.chapter, 0, o.isChecked(4));
                }
                if (numbers && o.isChecked(3)) {
                    if (bibleCode.isNull())
                        bibleCode = bibleDb->getBibleModuleCode();
                    heading += QStringLiteral(" ") + bibleCode;
                }
                out.append(vcd::escaped(heading) + QStringLiteral("<br><br>"));
            }
        }

        // One format object serves all the verses, so the two label settings have to be given anew
        // before each call of bibleText, and the paragraph closed before its HTML is taken.
        bibleFormat.setOnlyShortVerseNumber(shortLabel);
        bibleFormat.setIncludeTranslationName(withCode);
        bibleFormat.bibleText(false, bibleDb, rows.elementAt(i), false);
        bibleFormat.closeParagraph();
        out.append(bibleFormat.getHtml());

        if (texts && o.isChecked(12))
            out.append(QStringLiteral("<br>"));
        prevBook = verse.book;
        prevChapter = verse.chapter;
        // With a count of 3 the loop ends after i = 2, before the dictionary entries of that verse
        // are added. A count of 0 does not end it.
        if (count > 0 && i + 1 == count) {
            out.append(vcd::kEllipsis);
            break;
        }
        if (o.isChecked(15))
            addDictText(bibleFormat, dictFormat, out, count, dictCount);
    }
    out.append(QStringLiteral("</body>"));
    out.append(QStringLiteral("</html>"));

    QString html = out.toString();
    if (preview) {
        // The preview uses line breaks in place of paragraphs. getVerseTextForCopy makes the same
        // replacement for the copy, and the two should stay alike.
        html.remove(QStringLiteral("<p>"));
        html.replace(QStringLiteral("</p>"), QStringLiteral("<br>"));
        showPreview(html);
    }
    return html;
}

// Adds the dictionary part of one verse: for each recorded piece of text its Strong entries, or
// the bare word if it has no number. dictCount is passed by reference and runs on over the verses,
// so the limit holds for the whole preview, while the numbers already seen are remembered per
// verse.
void MyVerseCopyDialog::addDictText(MyBibleTextFormat& bibleFormat, MyDictTextFormat& dictFormat, StringBuilder& out,
                                    int count, int& dictCount)
{
    if (!bibleFormat.getHtmlTagV())
        return;
    const bool strongNumbers = verseCopyParametersLayout->isChecked(13);
    StringBuilder block;
    block.append(QStringLiteral("<br>"));
    // Tells whether the block holds anything besides its frame; if it does not, the block is
    // dropped at the end.
    bool written = false;
    QSet<QString> seen;
    for (const MyTextFormatHtmlTag& piece : *bibleFormat.getHtmlTagV()) {
        // A positive count marks a preview; a copy gets all the entries.
        if (count > 0 && dictCount >= kPreviewDictEntries) {
            block.append(vcd::kEllipsis);
            written = true;
            break;
        }
        // Paragraph tags are recorded too; they are no words of the verse.
        if (MyBibleDictTextFormatParent::isLoneTag(piece.text.trimmed()))
            continue;
        const SimpleAttributeSet* set = piece.attributeSet ? &*piece.attributeSet : nullptr;
        const MyVector<QString> numbers = MyBibleDictTextUtil::getMyAttributeTexts(set, QStringLiteral("STRONG"));
        if (!numbers.empty()) {
            for (int k = 0; k < numbers.size(); ++k) {
                const QString& number = numbers.elementAt(k);
                auto dictionary = MyDictPanelUtil::getSuitableDict2(QStringLiteral("STRONG"), number, nullptr);
                auto lookup = std::dynamic_pointer_cast<MyDictDb>(dictionary);
                const int entry = lookup ? lookup->lookupDictID(number) : -1;
                // A number without a dictionary or an entry is passed over, and the other numbers
                // of the same word are still tried.
                if (entry < 0)
                    continue;
                // The description is written the first time a number occurs in the verse; repeats
                // get the entry without it.
                dictFormat.setDisplayDescription(!seen.contains(number));
                dictFormat.dictText(false, dictionary, entry);
                const QString entryHtml = dictFormat.getHtml();
                block.append(QStringLiteral("<br>"));
                if (!piece.text.isEmpty()) {
                    QString text = piece.text.trimmed();
                    if (strongNumbers) {
                        // With Strong numbers shown, the digits are part of the piece. They are
                        // removed to leave the word, so "loved 25" with G25 becomes "loved",
                        // trimmed once more because of the space left behind.
                        text.remove(QString::number(AppUtilText::getStrongNumber(number)));
                        text = text.trimmed();
                    }
                    block.append(vcd::kSeparator);
                    // From the second number of a word on, the word is repeated in brackets, which
                    // marks the entry as belonging to the same word.
                    if (k > 0)
                        block.append(QStringLiteral("("));
                    block.append(vcd::escaped(text));
                    if (k > 0)
                        block.append(QStringLiteral(")"));
                    if (!text.isEmpty())
                        block.append(QStringLiteral(":"));
                    block.append(QStringLiteral("</b>   "));
                    written = true;
                }
                block.append(entryHtml);
                block.append(QStringLiteral("<br>"));
                seen.insert(number);
                ++dictCount;
            }
        } else if (!(set && set->isDefined(QStringLiteral("VERSENAME"))) && !piece.text.trimmed().isEmpty()) {
            // A word without a Strong number is listed by itself, so the verse can be followed
            // word by word. Verse labels and blank pieces do not get here.
            block.append(vcd::kSeparator);
            block.append(vcd::escaped(piece.text.trimmed()));
            block.append(QStringLiteral(":</b>"));
            // With Strong numbers off, the dashes mark the word as having no entry.
            if (!strongNumbers)
                block.append(QStringLiteral("   --"));
            block.append(QStringLiteral("<br>"));
            written = true;
        }
    }
    block.append(QStringLiteral("<br><br>") + QString(42, QLatin1Char('*')) + QStringLiteral("<br><br><br>"));
    if (written)
        out.append(block.toString());
}

void MyVerseCopyDialog::showPreview(const QString& html)
{
    try {
        textTextView->setTextSpanned(MyDocument::fromHtml(html, FontProperty::getFontSize() - 2));
        requestRefresh();
        // The scrolling comes 100 ms later, to give the requested refresh time to take in the new
        // text. The weak pointer covers a dialog closed in the meantime.
        std::weak_ptr<MyDialog> weak = weak_from_this();
        MyUtil::postDelayed(
            [weak] {
                if (auto self = std::dynamic_pointer_cast<MyVerseCopyDialog>(weak.lock()))
                    self->scrollPreviewToEnd();
            },
            100);
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Runs from a timer, outside the try block of showPreview, and so needs its own handling of
// exceptions.
void MyVerseCopyDialog::scrollPreviewToEnd()
{
    try {
        if (scrollView && scrollView->hasScrollPosition())
            scrollView->scrollTo(scrollView->getScrollBottomPos());
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Gives the whole range as plain text. Paragraph ends become line breaks first, as in the preview,
// and then the HTML is converted. Without a Bible the result is empty, on which the copy and share
// buttons do nothing.
QString MyVerseCopyDialog::getVerseTextForCopy()
{
    if (!bibleDb)
        return QStringLiteral("");
    QString html = fillFormatText2(0, false);
    html.remove(QStringLiteral("<p>"));
    html.replace(QStringLiteral("</p>"), QStringLiteral("<br>"));
    return MyUtilString::htmlToPlain(html);
}

void MyVerseCopyDialog::copyButtonClicked()
{
    MyUtil::runGuarded([this] {
        const QString text = getVerseTextForCopy();
        if (MyUtilEquality::isEmpty(text))
            return;
        SpecUtil::clipboardCopy(text);
        // The action is copied out of the dialog because it runs on dismissal, when the members
        // may no longer exist; the callback captures this copy and not the dialog.
        auto action = afterCopyAction;
        MyUtil::launch(dismiss([action] {
            MyUtil::myToast(MyUtil::fordit2("Ok"));
            if (action)
                action();
        }));
    });
}

void MyVerseCopyDialog::shareButtonClicked()
{
    MyUtil::runGuarded([this] {
        const QString text = getVerseTextForCopy();
        if (MyUtilEquality::isEmpty(text))
            return;
        // Sharing also leaves the text on the clipboard, there without the quotation marks added
        // below.
        SpecUtil::clipboardCopy(text);
        // The subject is the label up to the slash, so a label ending in "16 - 18 / ABC" loses the
        // module code and the space before the slash. It is read before dismissal and captured by
        // value, as is the text.
        QString label = verseFromTextView->getText().value_or(QString());
        const qsizetype slash = label.indexOf(QLatin1Char('/'));
        if (slash >= 0)
            label = label.left(slash);
        const QString subject = label.trimmed();
        MyUtil::launch(dismiss([subject, text] {
            SpecUtil::share(MyUtil::fordit2("Share"), subject, QStringLiteral("\"") + text + QStringLiteral("\""));
        }));
    });
}
