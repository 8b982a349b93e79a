/*
 * Runs the verse copy dialog through its public handlers and checks what the user would end up
 * with: the range, the label, the text, the clipboard and the share record. Each test opens the
 * dialog through the fixture on the generated Bible, extends the range with button presses and
 * reads the results. Effects of copying, sharing and dismissing are read after flush(). The dialog
 * holds the range in two parameters, verseParam for the start and toVerseParam for the end, and
 * both carry a module code.
 */
#include "bible/VerseCopyFixture.h"

#include "uiutilandroid/ImageButton.h"

namespace {

// Writes start, end and module code as one string, such as "1.1.1-1.1.3/WEB". The code comes from
// the end verse alone, so a test that cares about the start's module has to check verseParam
// itself.
QString rangeOf(const MyVerseCopyDialog& dialog)
{
    const VerseParam& a = dialog.verseParam;
    const VerseParam& b = dialog.toVerseParam;
    return QStringLiteral("%1.%2.%3-%4.%5.%6/%7")
        .arg(a.book)
        .arg(a.chapter)
        .arg(a.verse)
        .arg(b.book)
        .arg(b.chapter)
        .arg(b.verse)
        .arg(b.moduleCode);
}

/// Plain text with its no-break spaces as blanks.
QString blanks(QString text) { return text.replace(QChar(0xA0), QLatin1Char(' ')); }

} // namespace

// Genesis 1 has three verses in the generated Bible, so five presses from 1:1 end at 1:3 although
// 2:1 follows in the module. The start verse stays fixed; just the end moves.
TEST_F(VerseCopyTest, RangeGrowsAndShrinksVerseByVerseWithinTheFirstChapter)
{
    // Start verse, presses of next then previous, the range afterwards and
    // whether the previous-verse button is enabled.
    const struct {
        int book, chapter, verse, plus, minus;
        const char* range;
        bool minusEnabled;
    } cases[] = {
        {1, 1, 1, 0, 0, "1.1.1-1.1.1/KJV", false},
        {1, 1, 1, 1, 0, "1.1.1-1.1.2/KJV", true},
        {1, 1, 1, 5, 0, "1.1.1-1.1.3/KJV", true},      // never past the chapter's end
        {1, 1, 2, 5, 1, "1.1.2-1.1.2/KJV", false},
        {1, 1, 2, 1, 4, "1.1.2-1.1.2/KJV", false},     // never before the first verse
        {2, 1, 1, 3, 0, "2.1.1-2.1.1/KJV", false},     // the only verse of its book
        {19, 119, 58, 9, 0, "19.119.58-19.119.60/KJV", true}, // the module's last row
    };
    for (const auto& c : cases) {
        auto dialog = open(c.book, c.chapter, c.verse);
        ASSERT_NE(dialog, nullptr);
        // All presses forward come before the presses back. Starting at 1:2, five forward stop at
        // 1:3 and a single one back returns to 1:2, which shows that surplus presses are not
        // counted up.
        extend(*dialog, c.plus);
        for (int i = 0; i < c.minus; ++i)
            dialog->verseMinusButtonClicked();
        EXPECT_EQ(rangeOf(*dialog), QString::fromLatin1(c.range));
        // In these cases the button is enabled exactly when the end lies beyond the start.
        EXPECT_EQ(dialog->verseMinusButton->enabled, c.minusEnabled) << c.range;
        // The dialog must be gone before the next case, because open() takes whatever route is on
        // top.
        MyUtil::launch(dialog->dismiss());
        flush();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("|")).toStdString();
}

// When both ends share a chapter, the label repeats neither book nor chapter for the end: 1:1 to
// 1:3 reads "Gen 1:1 - 3".
TEST_F(VerseCopyTest, VerseLabelShowsTheRangeAndTheTranslation)
{
    auto dialog = open(1, 1, 1);
    ASSERT_NE(dialog, nullptr);
    // getText() may hold no value; an empty string then makes the comparison fail instead of
    // reading an absent text.
    EXPECT_EQ(blanks(dialog->verseFromTextView->getText().value_or(QString())), QStringLiteral("Gen 1:1 / KJV"));
    extend(*dialog, 2);
    EXPECT_EQ(blanks(dialog->verseFromTextView->getText().value_or(QString())), QStringLiteral("Gen 1:1 - 3 / KJV"));
}

// Two ways to change module are compared: translationChosen() keeps both ends of the range, while
// the verse chooser's callback sets both ends to the verse it reports.
TEST_F(VerseCopyTest, AnotherVerseResetsTheRangeAndAnotherTranslationKeepsIt)
{
    // The second module is written before the dialog opens, since install() releases the database
    // instance.
    install(QStringLiteral("web.bbl"), ModuleKindWriter::bible(verseCopyBible(QStringLiteral("WEB"))));
    auto dialog = open(1, 1, 1);
    ASSERT_NE(dialog, nullptr);
    extend(*dialog, 2);

    dialog->translationChosen(QStringLiteral("WEB"));
    EXPECT_EQ(rangeOf(*dialog), QStringLiteral("1.1.1-1.1.3/WEB"));
    // rangeOf() has shown the end's module; the start must have followed, or the two ends would
    // name different translations.
    EXPECT_EQ(dialog->verseParam.moduleCode, QStringLiteral("WEB"));
    ASSERT_NE(dialog->bibleDb, nullptr);
    EXPECT_EQ(dialog->bibleDb->getBibleModuleCode(), QStringLiteral("WEB"));

    // The range was two verses long beyond its start. The callback moves it to Psalm 119:7 and
    // back to KJV, and the old extension is dropped.
    dialog->onMyBibleVerseChooserListener(0, QStringLiteral("KJV"), QString(), QString(), QString(), 19, 119, 7);
    EXPECT_EQ(rangeOf(*dialog), QStringLiteral("19.119.7-19.119.7/KJV"));
    EXPECT_EQ(dialog->bibleDb->getBibleModuleCode(), QStringLiteral("KJV"));
    EXPECT_TRUE(dialog->getVerseTextForCopy().contains(QStringLiteral("Psalm verse 7.")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("|")).toStdString();
}

TEST_F(VerseCopyTest, CopyPutsThePlainTextOnTheClipboardThenToastsAndRunsTheAction)
{
    auto dialog = open(1, 1, 1);
    ASSERT_NE(dialog, nullptr);
    int actions = 0;
    // The lambda counts in a local variable, so the callback must run before the test returns;
    // flush() below gives it that chance.
    dialog->afterCopyAction = [&actions] { ++actions; };
    // Choosing the format explicitly keeps the expected text independent of any stored default.
    dialog->formatRadioButtonClicked(1);
    extend(*dialog, 1);
    dialog->copyButtonClicked();
    flush();
    // Each verse ends with a line break, the last one included.
    EXPECT_EQ(blanks(services.clipboard.content),
              QStringLiteral("Gen 1:1 In the beginning God created.\nGen 1:2 And the earth was void.\n"));
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_TRUE(services.share.shared.empty());
}

TEST_F(VerseCopyTest, ShareWrapsTheTextInQuotesWithTheRangeAsSubject)
{
    auto dialog = open(1, 1, 2, true);
    ASSERT_NE(dialog, nullptr);
    dialog->formatRadioButtonClicked(7);
    extend(*dialog, 1);
    dialog->shareButtonClicked();
    flush();
    const QString text = QStringLiteral("And the earth was void.  (Gen 1:2)\nLet there be light.  (Gen 1:3)\n");
    // The clipboard receives the bare text even when sharing. The quotes are added just for the
    // shared copy, so the closing quote comes after the final line break.
    EXPECT_EQ(blanks(services.clipboard.content), text);
    ASSERT_EQ(services.share.shared.size(), 1u);
    EXPECT_EQ(blanks(services.share.shared[0].text), QStringLiteral("\"") + text + QStringLiteral("\""));
    // The subject is the range without the translation, unlike the dialog's label, which ends in
    // "/ KJV".
    EXPECT_EQ(blanks(services.share.shared[0].subject), QStringLiteral("Gen 1:2 - 3"));
    EXPECT_FALSE(dialog->isShowing());
}

TEST_F(VerseCopyTest, WithoutABibleCopyAndShareLeaveTheDialogOpen)
{
    // A known content makes an unwanted write to the clipboard visible.
    services.clipboard.content = QStringLiteral("before");
    auto dialog = open(1, 1, 1);
    ASSERT_NE(dialog, nullptr);
    // Clearing here ties the single error counted below to the choice of the missing translation.
    errors.clear();
    dialog->translationChosen(QStringLiteral("NONE"));
    EXPECT_EQ(dialog->bibleDb, nullptr);
    EXPECT_EQ(errors.size(), 1);
    // With no Bible to look up the next verse, the end stays at 1:1, while the module code still
    // becomes the chosen "NONE".
    dialog->versePlusButtonClicked();
    dialog->copyButtonClicked();
    dialog->shareButtonClicked();
    flush();
    EXPECT_TRUE(dialog->isShowing());
    EXPECT_EQ(services.clipboard.content, QStringLiteral("before"));
    EXPECT_TRUE(services.share.shared.empty());
    EXPECT_EQ(rangeOf(*dialog), QStringLiteral("1.1.1-1.1.1/NONE"));
}

TEST_F(VerseCopyTest, AVerseOutsideTheTranslationGivesAMessageAsTheText)
{
    // The three modules differ in what they contain: KJV has verses from the Old Testament, NT one
    // from the New, and BOTH one from each. That selects among the three messages.
    install(QStringLiteral("nt.bbl"), ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(QStringLiteral(
                                          "param BIBLE_TYPE = NT\n43.3.16 For God so loved the world.\n"))));
    install(QStringLiteral("both.bbl"),
            ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(
                QStringLiteral("param BIBLE_TYPE = BOTH\n1.1.1 In the beginning.\n43.3.16 For God so loved.\n"))));
    const struct {
        const char* code;
        const char* message;
    } cases[] = {{"KJV", "This translation is an Old Testament only."},
                 {"NT", "This translation is a New Testament only."},
                 {"BOTH", "This version does not contain this verse."}};
    auto dialog = open(1, 1, 1);
    ASSERT_NE(dialog, nullptr);
    for (const auto& c : cases) {
        // Book 3, chapter 1, verse 1 is absent from all three modules.
        dialog->onMyBibleVerseChooserListener(0, QString::fromLatin1(c.code), QString(), QString(), QString(), 3, 1, 1);
        EXPECT_EQ(dialog->getVerseTextForCopy(), QString::fromLatin1(c.message)) << c.code;
    }
    // The message is copied like ordinary verse text; it is the one of the last case, BOTH.
    dialog->copyButtonClicked();
    flush();
    EXPECT_EQ(services.clipboard.content, QStringLiteral("This version does not contain this verse."));
}

TEST_F(VerseCopyTest, TheStoredFormatIsAppliedAtTheNextOpening)
{
    // The setting has to be written before open(), because this test is about the format picked up
    // on opening.
    setting(QStringLiteral("COPY_DEFAULT"), QStringLiteral("7"));
    auto dialog = open(1, 1, 1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->format7RadioButton->getGroupCurValue(), 7);
    EXPECT_EQ(blanks(dialog->getVerseTextForCopy()), QStringLiteral("In the beginning God created.  (Gen 1:1)\n"));
    // A click stores the new format at once, without a copy or a closing of the dialog.
    dialog->formatRadioButtonClicked(3);
    flush();
    EXPECT_EQ(setting(QStringLiteral("COPY_DEFAULT")), QStringLiteral("3"));
    MyUtil::launch(dialog->dismiss());
    flush();

    // An unknown stored format applies none: every option stays unset.
    setting(QStringLiteral("COPY_DEFAULT"), QStringLiteral("x"));
    dialog = open(1, 1, 1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->format1RadioButton->getGroupCurValue(), -1);
    // Option 10 is on in each of the fixed formats 1 to 7, so finding it off shows that no preset
    // was applied.
    EXPECT_FALSE(dialog->verseCopyParametersLayout->isChecked(10));
    EXPECT_EQ(dialog->getVerseTextForCopy().trimmed(), QStringLiteral(""));
}
