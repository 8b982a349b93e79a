/*
 * Drives the rich text editor of a dictionary entry from stored HTML to delta operations and back
 * to HTML. Most tests open an entry through the fixture, which builds view, controller, toolbar
 * and editor in one window, then act by clicks, keys or a selection set on the controller, and
 * read the outcome from getOperations. Deltas are compared as compact JSON text. The changed flag
 * tells whether the user edited the entry, so the fixture clears it after opening. The last tests
 * work without the fixture's window steps: one inspects paragraph formats, one checks text colours
 * on fills.
 */
#include "uiutil/UiTestFixture.h"

#include "bible/MyBibleDictTextEdit.h"
#include "bible/QuillEditor.h"
#include "bible/QuillToolbar.h"
#include "bible/_MyQuillController.h"
#include "support/ScreenOverrides.h"
#include "textstyle/MyQuillUtil.h"
#include "util/MyColor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both QVariantMap and QJsonObject keep their keys sorted, so two equal lists give the same text
// whatever order their attributes were put in.
QString json(const QList<QVariantMap>& ops)
{
    QVariantList list;
    for (const QVariantMap& op : ops)
        list.append(op);
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(list)).toJson(QJsonDocument::Compact));
}

// The text has to be a JSON array. Text that does not parse gives an empty list, so a slip in an
// expected delta shows up as a comparison with "[]".
QList<QVariantMap> ops(const char* text)
{
    QList<QVariantMap> out;
    for (const QVariant& v : QJsonDocument::fromJson(QByteArray(text)).array().toVariantList())
        out.append(v.toMap());
    return out;
}

/// The converter leaves a closing line feed on a formatted run; in the
/// editor's document a line feed carries line attributes only.
QList<QVariantMap> lineFeedsPlain(QList<QVariantMap> ops)
{
    QList<QVariantMap> out;
    for (QVariantMap op : ops) {
        const QString text = op.value(QStringLiteral("insert")).toString();
        // The size check lets a lone line feed keep its attributes, since those describe the line,
        // such as a header. A bold "Hello\n" becomes a bold "Hello" followed by a plain "\n"; runs
        // without attributes stay whole.
        if (op.contains(QStringLiteral("attributes")) && text.size() > 1 && text.endsWith(QLatin1Char('\n'))) {
            // Only the last character goes: a run ending in two line feeds keeps the first of
            // them.
            op.insert(QStringLiteral("insert"), text.chopped(1));
            out.append(op);
            out.append(QVariantMap{{QStringLiteral("insert"), QStringLiteral("\n")}});
        } else {
            out.append(op);
        }
    }
    return out;
}

class EditorTest : public UiTest {
public:
    void TearDown() override
    {
        // The view is let go while the base fixture is still up, so the order of these two calls
        // matters.
        view.reset();
        UiTest::TearDown();
    }

    /// An entry view on screen with its toolbar above it.
    void open(std::optional<QString> html)
    {
        view = std::make_shared<MyBibleDictTextEdit>(nullptr, nullptr, 7, QStringLiteral("MyNote"));
        // The HTML has to be in place before the controller is made, because the document is built
        // from it. No value stands for an entry that has no HTML.
        view->entryHtml = std::move(html);
        view->initQuillController();
        // The layout installs itself on the window. A widget takes only one layout, so a test that
        // opens several entries empties the window between them.
        auto* column = new QVBoxLayout(&window);
        toolbar = view->getQuillToolbar(&window);
        column->addWidget(toolbar);
        column->addWidget(view->buildCustomWidget(nullptr));
        flush();
        // The editor is found through the window's children, so this works only after the layout
        // has taken the custom widget in.
        editor = window.findChild<QuillEditor*>();
        ASSERT_NE(editor, nullptr);
        // From here on the flag shows only what the test itself does. That opening leaves no mark
        // is checked further down on an entry built without this method.
        view->changed = false;
    }
    _MyQuillController& controller() { return *view->editorController; }
    void press(const char* name)
    {
        QToolButton* b = toolbar->button(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        flush();
    }
    // The base may lie after the extent, as when a user drags to the left: in "Hello there" the
    // pair 11, 6 covers "there".
    void select(int base, int extent) { controller().updateSelection(base, extent); }

    std::shared_ptr<MyBibleDictTextEdit> view;
    QuillToolbar* toolbar = nullptr;
    QuillEditor* editor = nullptr;
};

} // namespace

TEST_F(EditorTest, TheDocumentOfAnEntryReadsBackAsTheDeltaItWasMadeOf)
{
    const char* cases[] = {
        "<b>Hello</b> <i>world</i><br/>",
        "<p>a</p><p>b</p>",
        "x<sup>2</sup> <font color=\"#ff0000\">red</font> <span style=\"background-color:#00ff00\">green</span>",
        "<u>under</u> <strike>gone</strike> <small>small</small> <big>big</big> <font style=\"font-size:14\">n</font>",
        "<p align=\"center\">mid</p>",
    };
    for (const char* html : cases) {
        open(QString::fromUtf8(html));
        // The expected delta comes from the converter itself, so this test is about the editor's
        // document losing or adding nothing, not about the conversion of each tag.
        const QList<QVariantMap> expected = lineFeedsPlain(MyQuillUtil::fromHtml(QString::fromUtf8(html)));
        EXPECT_EQ(json(view->getOperations()).toStdString(), json(expected).toStdString()) << html;
        EXPECT_FALSE(view->changed) << html;
        view.reset();
        qDeleteAll(window.children());
    }
}

TEST_F(EditorTest, TypingAndFormattingComeBackAsDeltaAndHtml)
{
    // The stored line break leaves an empty last line, which the saved HTML leaves out again.
    open(QStringLiteral("<b>Hello</b><br/>"));
    // The caret stands behind the last bold letter, so the typed letters join the bold run and a
    // single operation comes back.
    select(5, 5);
    QTest::keyClicks(editor, QStringLiteral(" there"));
    flush();
    EXPECT_TRUE(view->changed);
    // One line feed is the stored break, the other closes the last line of the document.
    EXPECT_EQ(json(view->getOperations()), json(ops(R"([{"attributes":{"bold":true},"insert":"Hello there"},
                                                       {"insert":"\n\n"}])")));

    // Right to left: the selection is taken from its start to its end.
    select(11, 6);
    // "there" is already bold, so italic is added and the bold button takes bold away. Bold has to
    // come second, because the undo below takes back the last step only.
    press("quillItalic");
    press("quillBold");
    EXPECT_EQ(json(view->getOperations()), json(ops(R"([{"attributes":{"bold":true},"insert":"Hello "},
                                                       {"attributes":{"italic":true},"insert":"there"},
                                                       {"insert":"\n\n"}])")));
    EXPECT_EQ(MyQuillUtil::toHtml(view->getOperations()), QStringLiteral("<b>Hello </b><i>there</i><br/>\n"));
    EXPECT_TRUE(toolbar->button(QStringLiteral("quillItalic"))->isChecked());
    EXPECT_FALSE(toolbar->button(QStringLiteral("quillBold"))->isChecked());

    // Brings bold back to "there" while italic, set one step earlier, stays.
    press("quillUndo");
    EXPECT_EQ(json(view->getOperations()), json(ops(R"([{"attributes":{"bold":true},"insert":"Hello "},
                                                       {"attributes":{"bold":true,"italic":true},"insert":"there"},
                                                       {"insert":"\n\n"}])")));
}

// With nothing selected a style button sets the look of what is typed next: the button shows it,
// a second press takes it back, and the letters typed carry what the button showed.
TEST_F(EditorTest, AStyleChosenWithNothingSelectedShowsAndTogglesForTheNextLetters)
{
    open(QStringLiteral("Hello<br/>"));
    select(5, 5);
    editor->setFocus();
    press("quillUnderline");
    EXPECT_TRUE(toolbar->button(QStringLiteral("quillUnderline"))->isChecked()) << "the button does not show it";
    press("quillUnderline");
    EXPECT_FALSE(toolbar->button(QStringLiteral("quillUnderline"))->isChecked()) << "a second press kept it";
    press("quillBold");
    QTest::keyClicks(editor, QStringLiteral(" you"));
    flush();
    // The new letters are bold but not underlined, so the second press on underline reached the
    // typing format and not just the button.
    EXPECT_EQ(json(view->getOperations()), json(ops(R"([{"insert":"Hello"},{"attributes":{"bold":true},"insert":" you"},
                                                       {"insert":"\n\n"}])")));
    EXPECT_TRUE(toolbar->button(QStringLiteral("quillBold"))->isChecked());
    // Elsewhere the button shows the letters there again.
    select(2, 2);
    EXPECT_FALSE(toolbar->button(QStringLiteral("quillBold"))->isChecked());
}

// A new note is its date and a line break: what the user writes at the end
// of it goes on the line after the date.
TEST_F(EditorTest, ANewNoteIsWrittenUnderItsDate)
{
    open(QStringLiteral("2026.12.16<br>"));
    editor->setFocus();
    // Ctrl+End goes to the end of the document, which is the empty line that the break left behind
    // the date.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("First"));
    flush();
    // Nothing here carries attributes, so the date, the new line and both line feeds form one
    // operation.
    EXPECT_EQ(json(view->getOperations()), json(ops(R"([{"insert":"2026.12.16\nFirst\n"}])")));
    EXPECT_EQ(MyQuillUtil::toHtml(view->getOperations()), QStringLiteral("2026.12.16<br/>\nFirst<br/>\n"));
}

TEST_F(EditorTest, AnEntryWithoutHtmlShowsItsPlaceholder)
{
    open(std::nullopt);
    // The controller counts the line feed that closes the document; the widget's own plain text
    // leaves it out.
    EXPECT_EQ(controller().toPlainText(), QStringLiteral("*NO HTML DATA*\n"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("*NO HTML DATA*"));
}

TEST_F(EditorTest, EveryKindOfChangeMarksTheEntry)
{
    // Each action gets the fixture, so it can reach the toolbar and editor that were opened for
    // its round.
    struct Case {
        const char* what;
        std::function<void(EditorTest&)> act;
    };
    // Bold and colour leave the letters as they are, so a check that compared only the text would
    // miss them.
    const Case cases[] = {
        {"bold only", [](EditorTest& t) { t.press("quillBold"); }},
        {"colour only", [](EditorTest& t) { t.toolbar->chooseColor(QStringLiteral("color"), QColor(Qt::red)); }},
        {"cut", [](EditorTest& t) { t.press("quillCut"); }},
        {"typing", [](EditorTest& t) { QTest::keyClick(t.editor, Qt::Key_X); }},
    };
    for (const Case& c : cases) {
        open(QStringLiteral("one two"));
        select(7, 4); // "two", made right to left
        c.act(*this);
        flush();
        EXPECT_TRUE(view->changed) << c.what;
        view.reset();
        qDeleteAll(window.children());
    }
}

TEST_F(EditorTest, CopyCutAndPasteUseTheSelection)
{
    open(QStringLiteral("one two three"));
    select(7, 4);
    press("quillCopy");
    EXPECT_EQ(services.clipboard.content, QStringLiteral("two"));
    EXPECT_FALSE(view->changed);

    press("quillCut");
    // Both spaces around the cut word remain, and the caret falls back to 4, where the word began.
    EXPECT_EQ(controller().toPlainText(), QStringLiteral("one  three\n"));
    EXPECT_EQ(controller().selectionBase(), 4);
    EXPECT_EQ(controller().selectionExtent(), 4);

    // Set from outside the editor, so paste has to read the clipboard service. It replaces "one"
    // at 0 to 3 with a single letter, which puts the caret at 1.
    services.clipboard.content = QStringLiteral("2");
    select(0, 3);
    press("quillPaste");
    flush();
    EXPECT_EQ(controller().toPlainText(), QStringLiteral("2  three\n"));
    EXPECT_EQ(controller().selectionBase(), 1);

    // Nothing selected, nothing on the clipboard: nothing changes.
    view->changed = false;
    services.clipboard.content.clear();
    select(2, 2);
    press("quillCut");
    press("quillPaste");
    flush();
    EXPECT_EQ(controller().toPlainText(), QStringLiteral("2  three\n"));
    EXPECT_FALSE(view->changed);
}

TEST_F(EditorTest, SizeChoiceSetsAndDefaultRemovesTheSize)
{
    open(QStringLiteral("abc"));
    QMenu* menu = toolbar->button(QStringLiteral("quillSize"))->menu();
    ASSERT_NE(menu, nullptr);
    QStringList labels;
    for (QAction* a : menu->actions())
        labels << a->text();
    // Guards the positions used below: action 1 is Big and action 2 is Default.
    EXPECT_EQ(labels, QStringList({"Small", "Big", "Default"}));
    select(0, 3);
    menu->actions().at(1)->trigger();
    // The size belongs to the letters only, so the line feed becomes an operation of its own. Once
    // Default has removed the size, both merge again into "abc\n".
    EXPECT_EQ(json(view->getOperations()), json(ops(R"([{"attributes":{"size":"huge"},"insert":"abc"},
                                                       {"insert":"\n"}])")));
    EXPECT_EQ(MyQuillUtil::toHtml(view->getOperations()), QStringLiteral("<big>abc</big><br/>\n"));
    menu->actions().at(2)->trigger();
    EXPECT_EQ(json(view->getOperations()), json(ops(R"([{"insert":"abc\n"}])")));
}

TEST_F(EditorTest, SaveStoresTheEntryEvenWhenNothingChanged)
{
    // Declared before the override whose function writes to it, so it is destroyed after that
    // override.
    QList<bool> saves;
    testsupport::DictPanelOverride notePanel;
    notePanel.onSaveNoteContent = [&](bool force) { saves << force; };
    open(QStringLiteral("abc"));
    press("quillSave");
    // Exactly one call, with force set to true, although nothing was edited since opening.
    EXPECT_EQ(saves, QList<bool>({true}));
}

TEST_F(EditorTest, LinesTakeTheLooksOfTheirKindOutsideTheOperations)
{
    // The header attribute sits on the line feed, so it applies to the whole line "Title"; "super"
    // sits on the "2" alone.
    const QList<QVariantMap> delta = ops(R"([{"insert":"Title"},{"attributes":{"header":1},"insert":"\n"},
                                            {"insert":"x"},{"attributes":{"script":"super"},"insert":"2"},
                                            {"insert":"\n"}])");
    QuillController c(delta);
    const QTextBlock title = c.document()->begin();
    const QTextBlock line = title.next();
    // With proportional height the line height is a percentage, so 115 means 1.15 times the single
    // height.
    EXPECT_EQ(title.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    EXPECT_EQ(title.blockFormat().lineHeight(), 115);
    EXPECT_EQ(title.blockFormat().topMargin(), 16);
    EXPECT_EQ(title.blockFormat().bottomMargin(), 0);
    const QTextCharFormat letters = title.begin().fragment().charFormat();
    EXPECT_EQ(letters.property(QTextFormat::FontPixelSize).toInt(), 32);
    EXPECT_EQ(letters.fontWeight(), 300);
    EXPECT_EQ(line.blockFormat().lineHeight(), 130);
    EXPECT_EQ(line.blockFormat().topMargin(), 0);
    QTextCursor two(c.document());
    // A cursor reports the format of the character before it, so two places into the line "x2" it
    // reads the "2".
    two.setPosition(line.position() + 2);
    EXPECT_EQ(two.charFormat().fontFamilies().toStringList(), QStringList{QStringLiteral("SF-UI-Display")});
    // The looks are neither operations nor something to undo.
    EXPECT_EQ(json(c.toDelta()), json(delta));
    // If the looks were on the undo stack, the user's first undo would strip them instead of
    // taking back an edit.
    EXPECT_FALSE(c.document()->isUndoAvailable());
    // A new line typed after a paragraph is a paragraph too.
    c.replaceText(line.position() + 2, 0, QStringLiteral("\nnext"));
    EXPECT_EQ(c.document()->lastBlock().blockFormat().lineHeight(), 130);

    // Opening an entry in the editor is no edit of it.
    auto entry = std::make_shared<MyBibleDictTextEdit>(nullptr, nullptr, 7, QStringLiteral("MyNote"));
    entry->entryHtml = QStringLiteral("<p>a</p><p>b</p>");
    entry->initQuillController();
    ASSERT_NE(entry->getQuillEditor(), nullptr);
    flush();
    EXPECT_FALSE(entry->changed);
}

// A word's own fill changes its drawn text colour only where the paragraph colour would not read on it.
TEST(EditorLook, TextOnAFillKeepsItsColourUnlessItCannotBeRead)
{
    // The last member tells whether the text colour must come back unchanged.
    struct Case {
        const char* fill;
        const char* text;
        bool kept;
    };
    const Case cases[] = {{"#ffffb9", "#303030", true}, // day text on the palest yellow
                          {"#ffffb9", "#ecf0f1", false}, // night text on it
                          {"#b4b4b4", "#ecf0f1", false}, // night text on the darkest grey sample
                          {"#202060", "#ecf0f1", true}, // a dark fill of the user's own at night
                          {"#202060", "#303030", false}};
    for (const Case& c : cases) {
        const QColor fill(QString::fromLatin1(c.fill));
        const QColor text(QString::fromLatin1(c.text));
        const QColor drawn = QuillEditor::readableTextOn(fill, text);
        // The two checks hold each other in place. Returning the text colour every time would fail
        // the rows that must change, and replacing it every time would fail the rows that must
        // keep it. A kept colour has to reach the contrast of 4.5 by itself.
        EXPECT_EQ(drawn == text, c.kept) << c.fill << " " << c.text;
        EXPECT_GE(MyColor::contrastRatio(drawn, fill), 4.5) << c.fill << " " << c.text;
    }
}
