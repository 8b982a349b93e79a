/*
 * Edits the stored settings of the verse chooser and applies them to the chooser that opened the
 * dialog. initState fixes the screen orientation, then makes the buttons, labels, spinners and
 * check boxes and selects the stored values in them; the layout method arranges these fields in a
 * scrollable column. Nothing is written until okButtonClicked, which stores the values, has the
 * chooser rebuild its book grid and closes the dialog. Columns and sizes are kept separately for
 * portrait and landscape, the other settings once for both.
 */
#include "bible/MyBibleVerseChooserParameterDialog.h"

#include "bible/MyBibleVerseChooserSubPanel.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "textstyle/Typeface.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonCream.h"
#include "uiutilandroid/CheckBox.h"
#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

namespace verseparams_detail {

QString stored(const QString& name, const QString& defaultValue)
{
    return AppUtil::getSysDataDb()->getProperty(name, defaultValue);
}

std::shared_ptr<ComboBox> spinner(const char* id)
{
    auto box = std::make_shared<ComboBox>();
    box->id = QString::fromLatin1(id);
    box->layout_width = View::MATCH_PARENT;
    box->layout_height = View::WRAP_CONTENT;
    const QColor background = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor());
    box->backgroundColor = background;
    box->dropDownColor = background;
    return box;
}

// The box is ticked for a stored "Y" exactly; another text, such as "y" or "1", leaves it clear.
// The default passed in should agree with the one the chooser uses when it reads the same setting,
// or the two would disagree until the first save.
std::shared_ptr<CheckBox> checkBox(const char* id, const char* key, const QString& setting, const char* defaultValue)
{
    auto box = std::make_shared<CheckBox>();
    box->id = QString::fromLatin1(id);
    box->text = MyUtil::fordit2(key);
    box->checked = stored(setting, QString::fromLatin1(defaultValue)) == QLatin1String("Y");
    return box;
}

std::shared_ptr<TextView> label(const char* id, const QString& text)
{
    auto view = std::make_shared<TextView>();
    view->id = QString::fromLatin1(id);
    view->setText(text);
    view->layout_width = View::MATCH_PARENT;
    view->layout_height = View::WRAP_CONTENT;
    return view;
}

} // namespace verseparams_detail

namespace vp = verseparams_detail;

// The dialog shares ownership of the chooser, so the chooser outlives a panel change for as long
// as this dialog holds it. A null chooser is accepted: okButtonClicked then just stores the
// settings.
MyBibleVerseChooserParameterDialog::MyBibleVerseChooserParameterDialog(
    std::shared_ptr<MyBibleVerseChooserSubPanel> chooser)
    : myBibleVerseChooserSubPanel(std::move(chooser))
{
    setDesignedDialog();
}

MyBibleVerseChooserParameterDialog::~MyBibleVerseChooserParameterDialog() noexcept = default;

QString MyBibleVerseChooserParameterDialog::orientationSuffix() const
{
    // The leading underscore is part of the key. "VERSE_CHOOSER_BOOK_COLUMN" plus "_PORTRAIT" has
    // to give the same text as the chooser's "VERSE_CHOOSER_BOOK_COLUMN_" plus "PORTRAIT",
    // otherwise the chooser would not find what is stored here.
    return isPortrait ? QStringLiteral("_PORTRAIT") : QStringLiteral("_LANDSCAPE");
}

void MyBibleVerseChooserParameterDialog::initState()
{
    MyDialog::initState();
    // Read once, before the first use of orientationSuffix below. Loading and saving therefore use
    // the same keys even if the screen is turned while the dialog is open.
    isPortrait = SpecUtil::isPortraitScreenOrientation();
    const QString orientationName = MyUtil::fordit2(isPortrait ? "Portrait" : "Landscape");
    setTitle(MyUtil::fordit2("Parameters") + QStringLiteral(" (") + MyUtil::fordit2("Verse_chooser") +
             QStringLiteral(")") + QStringLiteral(" - ") + orientationName);

    okButton = std::make_shared<MyButtonBlue>();
    okButton->id = QStringLiteral("okButton");
    okButton->text = QStringLiteral("   ") + MyUtil::fordit2("Ok") + QStringLiteral("   ");
    okButton->onClickListener = [this] { okButtonClicked(); };
    cancelButton = std::make_shared<MyButtonCream>();
    cancelButton->id = QStringLiteral("cancelButton");
    cancelButton->text = MyUtil::fordit2("Cancel");
    cancelButton->onClickListener = [this] { dismiss(); };
    addDialogButton(okButton);
    addDialogButton(cancelButton, true);

    portraitTextView = vp::label("portraitTextView", MyUtil::fordit2("Screen_orientation") + QStringLiteral(": ") +
                                                         orientationName + QStringLiteral(":"));
    colorTypeTextView = vp::label("colorTypeTextView", MyUtil::fordit2("Style") + QStringLiteral(":"));
    for (TextView* section : {portraitTextView.get(), colorTypeTextView.get()}) {
        section->typeface = Typeface::create2(nullptr, 1)->toFont();
        section->setTextSize(14);
        section->layout_marginTop = 15;
    }

    colorTypeSpinner = vp::spinner("colorTypeSpinner");
    const QString background = QStringLiteral(" (") + MyUtil::fordit2("Background_color") + QStringLiteral(")");
    const std::pair<const char*, const char*> schemes[] = {{"BLUE", "Blue"},     {"RED", "Red"},
                                                           {"GRAY", "Gray"},     {"YELLOW", "Yellow"},
                                                           {"ORANGE", "Orange"}, {"GREEN", "Green"}};
    // Three entries come from each colour, so BLUE yields the codes BLUE, BLUE2 and BLUE_BG, and
    // the six colours make 18 entries. The codes are what gets stored, and the chooser's schemeOf
    // recognises exactly these forms; a code it does not know is shown as GRAY.
    for (const auto& [code, key] : schemes) {
        const QString name = MyUtil::fordit2(key);
        const QString base = QString::fromLatin1(code);
        colorTypeSpinner->addItem(base, name);
        colorTypeSpinner->addItem(base + QStringLiteral("2"), name + QStringLiteral(" 2"));
        colorTypeSpinner->addItem(base + QStringLiteral("_BG"), name + background);
    }
    // BLUE2 is also the fallback in the chooser's constructor and in okButtonClicked; the three
    // have to change together.
    colorTypeSpinner->setSelectedItem(vp::stored(QStringLiteral("VERSE_CHOOSER_COLOR_TYPE"), QStringLiteral("BLUE2")));

    bookFullNamesCheckBox =
        vp::checkBox("bookFullNamesCheckBox", "Full_name", QStringLiteral("VERSE_CHOOSER_FULL_NAMES"), "N");
    bookAlphabeticCheckBox = vp::checkBox("bookAlphabeticCheckBox", "Alphabetical_order",
                                          QStringLiteral("VERSE_CHOOSER_ALPHABETIC"), "N");
    textShadowCheckBox =
        vp::checkBox("textShadowCheckBox", "Text_shadow", QStringLiteral("VERSE_CHOOSER_TEXT_SHADOW"), "Y");
    openInDialogCheckBox =
        vp::checkBox("openInDialogCheckBox", "Open_in_dialog", QStringLiteral("VERSE_CHOOSER_OPEN_IN_DIALOG"), "Y");
    // Full names need wide cells, so ticking the box proposes one column, and clearing it goes
    // back to the default count. This replaces a column count picked by hand before. The handler
    // is set after the stored state has been loaded, and it looks up bookColumnSpinner when it
    // runs, which is why the spinner can be made further down.
    bookFullNamesCheckBox->onCheckedChanged = [this] {
        bookColumnSpinner->setSelectedItem(bookFullNamesCheckBox->checked.value_or(false) ? QStringLiteral("1")
                                                                                          : QStringLiteral("0"));
    };

    bookColumnTextView = vp::label("bookColumnTextView", MyUtil::fordit2("Column") + QStringLiteral(" (") +
                                                             MyUtil::fordit2("Book") + QStringLiteral("):"));
    chapterColumnTextView = vp::label("chapterColumnTextView", MyUtil::fordit2("Column") + QStringLiteral(" (") +
                                                                   MyUtil::fordit2("Chapter") + QStringLiteral(", ") +
                                                                   MyUtil::fordit2("Verse") + QStringLiteral("):"));
    bookColumnSpinner = vp::spinner("bookColumnSpinner");
    chapterColumnSpinner = vp::spinner("chapterColumnSpinner");
    // Code 0 stands for the default: the chooser treats a count below 1 as unset and works out its
    // own, for example 5 for short book names. With 1 to 15 this makes 16 entries per spinner.
    for (ComboBox* box : {bookColumnSpinner.get(), chapterColumnSpinner.get()}) {
        box->addItem(QStringLiteral("0"), MyUtil::fordit2("Default"));
        for (int n = 1; n <= 15; ++n)
            box->addItem(QString::number(n), QString::number(n) + QStringLiteral(" ") + MyUtil::fordit2("column_s_"));
    }
    // The entries are added before this point, so the stored code has an entry to match.
    bookColumnSpinner->setSelectedItem(
        vp::stored(QStringLiteral("VERSE_CHOOSER_BOOK_COLUMN") + orientationSuffix(), QStringLiteral("0")));
    chapterColumnSpinner->setSelectedItem(
        vp::stored(QStringLiteral("VERSE_CHOOSER_CHAPTER_COLUMN") + orientationSuffix(), QStringLiteral("0")));

    bookSizeTextView = vp::label("bookSizeTextView", MyUtil::fordit2("Size") + QStringLiteral(" (") +
                                                         MyUtil::fordit2("Book") + QStringLiteral("):"));
    chapterSizeTextView =
        vp::label("chapterSizeTextView", MyUtil::fordit2("Size") + QStringLiteral(" (") + MyUtil::fordit2("Chapter") +
                                             QStringLiteral(", ") + MyUtil::fordit2("Verse") + QStringLiteral("):"));
    bookSizeSpinner = vp::spinner("bookSizeSpinner");
    chapterSizeSpinner = vp::spinner("chapterSizeSpinner");
    // The codes are compared as text by the chooser's cellSizeOf, so the plus sign matters: "+1"
    // is a step, while "1" would match none. DEFAULT and 0 match no step either and both give the
    // middle size, font 16 with padding 18.
    for (ComboBox* box : {bookSizeSpinner.get(), chapterSizeSpinner.get()}) {
        box->addItem(QStringLiteral("DEFAULT"), MyUtil::fordit2("Default"));
        for (const char* step : {"-5", "-4", "-3", "-2", "-1"})
            box->addItem(QString::fromLatin1(step), QString::fromLatin1(step));
        box->addItem(QStringLiteral("0"), QStringLiteral("+0"));
        for (const char* step : {"+1", "+2", "+3", "+4", "+5"})
            box->addItem(QString::fromLatin1(step), QString::fromLatin1(step));
    }
    bookSizeSpinner->setSelectedItem(
        vp::stored(QStringLiteral("VERSE_CHOOSER_BOOK_SIZE") + orientationSuffix(), QStringLiteral("0")));
    chapterSizeSpinner->setSelectedItem(
        vp::stored(QStringLiteral("VERSE_CHOOSER_CHAPTER_SIZE") + orientationSuffix(), QStringLiteral("0")));

    addDialogContent([this] { return layout_bibleversechooser_parameter(); });
}

std::shared_ptr<View> MyBibleVerseChooserParameterDialog::layout_bibleversechooser_parameter()
{
    // The view tree is built once and handed out again on later calls, so the fields are not put
    // into a second parent. The first call has to come after initState, which creates the fields
    // listed below.
    if (m_content)
        return m_content;
    auto column = std::make_shared<LinearLayout>();
    column->setOrientation(LinearLayout::VERTICAL);
    column->layout_width = View::MATCH_PARENT;
    column->layout_height = View::WRAP_CONTENT;
    // The settings common to both orientations come first; portraitTextView then heads the ones
    // that apply to the named orientation.
    column->children = {colorTypeTextView,  colorTypeSpinner,      bookFullNamesCheckBox, bookAlphabeticCheckBox,
                        textShadowCheckBox, openInDialogCheckBox,  portraitTextView,      bookColumnTextView,
                        bookColumnSpinner,  bookSizeTextView,      bookSizeSpinner,       chapterColumnTextView,
                        chapterColumnSpinner, chapterSizeTextView, chapterSizeSpinner};
    auto scroll = std::make_shared<ScrollViewA>();
    scroll->layout_width = View::MATCH_PARENT;
    scroll->layout_height = View::WRAP_CONTENT;
    scroll->addView(column);
    m_content = scroll;
    return m_content;
}

void MyBibleVerseChooserParameterDialog::okButtonClicked()
{
    try {
        auto db = AppUtil::getSysDataDb();
        // A negative position means that no entry is selected, for instance when the stored code
        // matches none. The stored value is then left as it is.
        if (colorTypeSpinner->getSelectedItemPosition() >= 0)
            db->setDbParameter(QStringLiteral("VERSE_CHOOSER_COLOR_TYPE"),
                               colorTypeSpinner->getSelectedItemCode().toString());
        const std::pair<ComboBox*, const char*> sized[] = {{bookColumnSpinner.get(), "VERSE_CHOOSER_BOOK_COLUMN"},
                                                           {chapterColumnSpinner.get(), "VERSE_CHOOSER_CHAPTER_COLUMN"},
                                                           {bookSizeSpinner.get(), "VERSE_CHOOSER_BOOK_SIZE"},
                                                           {chapterSizeSpinner.get(), "VERSE_CHOOSER_CHAPTER_SIZE"}};
        // These four get the orientation suffix, so saving in portrait leaves the landscape values
        // untouched.
        for (const auto& [box, key] : sized)
            if (box->getSelectedItemPosition() >= 0)
                db->setDbParameter(QString::fromLatin1(key) + orientationSuffix(),
                                   box->getSelectedItemCode().toString());
        const std::pair<CheckBox*, const char*> flags[] = {{bookFullNamesCheckBox.get(), "VERSE_CHOOSER_FULL_NAMES"},
                                                           {bookAlphabeticCheckBox.get(), "VERSE_CHOOSER_ALPHABETIC"},
                                                           {textShadowCheckBox.get(), "VERSE_CHOOSER_TEXT_SHADOW"},
                                                           {openInDialogCheckBox.get(), "VERSE_CHOOSER_OPEN_IN_DIALOG"}};
        // An unset check state counts as "N". There is no suffix here, as the flags hold for both
        // orientations.
        for (const auto& [box, key] : flags)
            db->setDbParameter(QString::fromLatin1(key),
                               box->checked.value_or(false) ? QStringLiteral("Y") : QStringLiteral("N"));
        // The chooser keeps its colour scheme in a field, so it has to be handed over; columns,
        // sizes, names and order are read from the settings again when selectBook builds the grid.
        // The scheme is read back from the database and not from the spinner, which also covers
        // the case of no selected entry. The chooser returns to the book grid whatever step it was
        // at.
        if (myBibleVerseChooserSubPanel) {
            myBibleVerseChooserSubPanel->colorType =
                db->getProperty(QStringLiteral("VERSE_CHOOSER_COLOR_TYPE"), QStringLiteral("BLUE2"));
            myBibleVerseChooserSubPanel->selectBook();
        }
        // Reached when everything above succeeded. After an exception the message is shown and the
        // dialog stays open, with the values written so far kept.
        dismiss();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
