/*
 * Drives the two translation dialogs: the grouped list from which one translation or a stored
 * combination is picked, and the four-slot dialog that puts combinations together. Each opens the
 * other: the Parallel button of the list leads to the slots, and a slot button leads to a reduced
 * list that fills that slot. Tests install modules and last-used entries first, since the list is
 * built from them, then open a dialog and act on it. What the user chose arrives in a recording
 * listener as one string: the mode (0 single, 1 compare, 2 parallel) and four codes, with a dash
 * for an empty slot.
 */
#include "ChooserFixture.h"

#include "bible/MyBibleTranslationChooserDialog.h"
#include "bible/MyBibleTranslationParallelChooserDialog.h"

#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonBrown.h"
#include "uiutil/MyExpandableListAdapter.h"
#include "uiutil/MyExpandableListView.h"

namespace {

// Fixture for the grouped list. Modules and last-used entries have to be in place before open() is
// called.
class TranslationChooserTest : public ChooserTest {
protected:
    // Five languages but six modules: NOLANG has an empty language and is expected in the English
    // group, next to KJV.
    void installFiveLanguages()
    {
        install(QStringLiteral("KJV"), QStringLiteral("en"), {QStringLiteral("43.3.16")},
                QStringLiteral("King James Version"));
        install(QStringLiteral("GerLut"), QStringLiteral("de"));
        install(QStringLiteral("LXX"), QStringLiteral("grc"));
        install(QStringLiteral("WLC"), QStringLiteral("he"));
        install(QStringLiteral("HUN"), QStringLiteral("hu"));
        install(QStringLiteral("NOLANG"), QString());
    }

    std::shared_ptr<MyBibleTranslationChooserDialog> open(const QString& selection, bool parallel = true,
                                                          bool multi = true)
    {
        auto d = MyBibleTranslationChooserDialog::openMyBibleTranslationChooserDialog(calls.listener, selection,
                                                                                     parallel, multi);
        flush();
        return d;
    }

    /// Group titles, and the row objects of each group, in order.
    static QStringList groups(MyBibleTranslationChooserDialog& d)
    {
        QStringList out;
        auto& a = *d.translationListAdapter;
        for (int g = 0; g < a.getGroupCount(); ++g) {
            QStringList rows;
            // A combination is stored with tabs, which become bars here to keep expectations
            // readable: "2\tKJV\tGerLut" reads 2|KJV|GerLut.
            for (int c = 0; c < a.getChildrenCount(g); ++c)
                rows << a.getChildObj(g, c).toString().replace(u'\t', u'|');
            out << a.getGroupTitle(g).toString() + QStringLiteral(": ") + rows.join(u',');
        }
        return out;
    }

    TranslationCalls calls;
};

// Members are public because the case lambdas reach them through a ParallelChooserTest reference;
// from the derived class that TEST_F generates, protected access through a base reference does not
// compile.
class ParallelChooserTest : public ChooserTest {
public:
    std::shared_ptr<MyBibleTranslationParallelChooserDialog> open(const QString& code)
    {
        auto d = MyBibleTranslationParallelChooserDialog::open(calls.listener, code);
        flush();
        return d;
    }
    // A visibility that was never set counts as visible; only GONE hides a button.
    static bool shown(const std::shared_ptr<View>& v) { return v->visibility.value_or(View::VISIBLE) != View::GONE; }
    /// Which of Ok, Parallel and Compare are offered.
    static QString offered(MyBibleTranslationParallelChooserDialog& d)
    {
        QStringList out;
        if (shown(d.okButton))
            out << QStringLiteral("Ok");
        if (shown(d.parallelButton))
            out << QStringLiteral("Parallel");
        if (shown(d.compareButton))
            out << QStringLiteral("Compare");
        return out.join(u' ');
    }
    /// Fills a slot the way the user does: its button, then a pick in the translation chooser.
    void fill(MyBibleTranslationParallelChooserDialog& d, int slot, const QString& code)
    {
        d.bibleButtonClicked(slot);
        flush();
        // The nested list must offer neither the Parallel button nor combinations, since a slot
        // takes a single code. A failing ASSERT leaves only this helper, not the calling test.
        auto chooser = topDialog<MyBibleTranslationChooserDialog>();
        ASSERT_TRUE(chooser);
        EXPECT_FALSE(chooser->offerParallel);
        EXPECT_FALSE(chooser->listMultiSelections);
        auto& a = *chooser->translationListAdapter;
        for (int g = 0; g < a.getGroupCount(); ++g)
            for (int c = 0; c < a.getChildrenCount(g); ++c)
                if (a.getChildObj(g, c).toString() == code) {
                    // The first matching row is enough. Returning at once keeps a code that also
                    // stands in another group from being picked twice, and keeps FAIL() below for
                    // codes without a row.
                    chooser->itemClicked(g, c);
                    flush();
                    return;
                }
        FAIL() << "no row " << code.toStdString();
    }

    TranslationCalls calls;
};

} // namespace

TEST_F(TranslationChooserTest, LanguageGroupsFollowTheSystemAndInterfaceLanguages)
{
    installFiveLanguages();
    struct Case {
        const char* interface;
        const char* system;
        QStringList order;
    };
    // The expected order is system language, interface language, then en, grc and he, then the
    // rest, each listed once and only if installed. With hu and de_DE this gives de, hu, en, grc,
    // he; with fr_FR no French module exists, so the interface language de leads.
    const Case cases[] = {
        {"hu", "de_DE", {"de", "hu", "en", "grc", "he"}},
        {"en", "en_US", {"en", "grc", "he", "de", "hu"}},
        {"de", "fr_FR", {"de", "en", "grc", "he", "hu"}},
    };
    for (const Case& c : cases) {
        setting(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.interface));
        MyLanguageUtil::clearCurLanguageCode();
        const QString system = QString::fromLatin1(c.system);
        // The name is captured by value because the source is kept beyond this statement, while
        // the local string ends with the loop pass.
        MyLanguageUtil::setLocaleNameSource([system] { return system; });
        EXPECT_EQ(MyBibleTranslationChooserDialog::orderedLanguageCodes(), c.order) << c.interface << " " << c.system;
    }
}

TEST_F(TranslationChooserTest, GroupsListLastUsedThenEachLanguage)
{
    installFiveLanguages();
    // Oldest first; a module that is gone is left out.
    setLastUsed({QStringLiteral("KJV"), QStringLiteral("2\tKJV\tGerLut"), QStringLiteral("GONE"),
                 QStringLiteral("HUN")});
    // The leading 1 is the mode, so the first code after it, KJV, becomes the current translation.
    auto d = open(QStringLiteral("1\tKJV\tHUN"));
    EXPECT_EQ(d->currentTranslationCode, QStringLiteral("KJV"));
    // The last-used group runs newest first, the reverse of the stored order. GONE has no module
    // and drops out, which leaves three rows.
    const QStringList expected = {
        QStringLiteral("Last used: HUN,2|KJV|GerLut,KJV"),
        QStringLiteral("en  (English): KJV,NOLANG"),
        QStringLiteral("grc  (Greek): LXX"),
        QStringLiteral("he  (Hebrew): WLC"),
        QStringLiteral("de  (German): GerLut"),
        QStringLiteral("hu  (Hungarian): HUN"),
    };
    EXPECT_EQ(groups(*d), expected);
    auto& a = *d->translationListAdapter;
    EXPECT_EQ(a.getChildTitle(1, 0).toString(), QStringLiteral("<b>KJV</b>"));
    EXPECT_EQ(a.getChildSubTitle(1, 0).toString(), QStringLiteral("King James Version"));
    EXPECT_EQ(a.getChildImageId(1, 0).toString(), QStringLiteral("KJV"));
    // Row 1 of group 0 is the combination. Its title names the mode, its subtitle joins the codes
    // with GerLut cut to five letters and a dot, and its image is that of the first code.
    EXPECT_EQ(a.getChildTitle(0, 1).toString(), QStringLiteral("<b>/Parallel</b>"));
    EXPECT_EQ(a.getChildSubTitle(0, 1).toString(), QStringLiteral("KJV/GerLu."));
    EXPECT_EQ(a.getChildImageId(0, 1).toString(), QStringLiteral("KJV"));
    EXPECT_TRUE(d->translationListView->onChildLongClickListener);
    d->route()->pop();
    flush();

    // Openers that list no combinations.
    d = open(QStringLiteral("KJV"), false, false);
    // The combination is skipped, while the single codes keep their newest-first order.
    EXPECT_EQ(groups(*d).first(), QStringLiteral("Last used: HUN,KJV"));
    // Holds both when the button was never built and when it was built but is not visible.
    EXPECT_FALSE(d->parallelButton->widget() && d->parallelButton->widget()->isVisible());
}

TEST_F(TranslationChooserTest, OneLastUsedEntryGivesNoGroupAndNoDeletion)
{
    installFiveLanguages();
    setLastUsed({QStringLiteral("KJV")});
    auto d = open(QStringLiteral("KJV"));
    // A single entry makes no last-used group, so English moves up to index 0 and there is no row
    // that a long click could delete.
    EXPECT_TRUE(groups(*d).first().startsWith(QStringLiteral("en  (English)")));
    EXPECT_FALSE(d->translationListView->onChildLongClickListener);
}

TEST_F(TranslationChooserTest, APickReachesTheListenerAfterTheDialogClosed)
{
    installFiveLanguages();
    setLastUsed({QStringLiteral("KJV"), QStringLiteral("2\tKJV\tGerLut")});
    struct Case {
        int group;
        int child;
        const char* told;
    };
    // Group 0 is newest first, so its row 0 is the combination and row 1 is KJV. Hungarian is
    // group 5, after last used, en, grc, he and de.
    const Case cases[] = {
        {0, 0, "2 KJV GerLut - -"}, // the combination
        {0, 1, "0 KJV - - -"},
        {5, 0, "0 HUN - - -"},
    };
    for (const Case& c : cases) {
        calls.calls.clear();
        // A pick closes the dialog, so each case needs a new one.
        auto d = open(QStringLiteral("KJV"));
        d->itemClicked(c.group, c.child);
        flush();
        EXPECT_FALSE(d->isShowing());
        // Comparing the whole list also proves that the listener was told exactly once.
        EXPECT_EQ(calls.calls, QStringList{QString::fromLatin1(c.told)});
    }
    // Cancel tells nobody.
    calls.calls.clear();
    auto d = open(QStringLiteral("KJV"));
    clickButton(QStringLiteral(" Cancel "));
    EXPECT_FALSE(d->isShowing());
    EXPECT_TRUE(calls.calls.isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(TranslationChooserTest, ALongClickOnALastUsedRowAsksAndDeletes)
{
    installFiveLanguages();
    setLastUsed({QStringLiteral("KJV"), QStringLiteral("2\tKJV\tGerLut"), QStringLiteral("HUN")});
    auto d = open(QStringLiteral("KJV"));
    // Rows of other groups do not answer.
    d->itemLongClicked(1, 0);
    flush();
    EXPECT_EQ(topDialog<MyBibleTranslationChooserDialog>(), d);

    // The rows show HUN, the combination, KJV, so row 1 is the combination.
    d->itemLongClicked(0, 1);
    flush();
    // The question has to be on top before its buttons are clicked, or the click would go to the
    // list.
    ASSERT_NE(top(), d->route());
    clickButton(MyUtil::fordit2(QStringLiteral("No")));
    EXPECT_EQ(MyLastUsedBible::getInstance()->lastUsedBibleTypeV.size(), 3);

    d->itemLongClicked(0, 1);
    flush();
    clickButton(MyUtil::fordit2(QStringLiteral("Yes")));
    const auto& left = MyLastUsedBible::getInstance()->lastUsedBibleTypeV;
    ASSERT_EQ(left.size(), 2);
    // The stored list is still oldest first, so KJV comes before HUN here, while the open dialog
    // shows them the other way round.
    EXPECT_EQ(left.get(0), QStringLiteral("KJV"));
    EXPECT_EQ(left.get(1), QStringLiteral("HUN"));
    EXPECT_EQ(groups(*d).first(), QStringLiteral("Last used: HUN,KJV"));
    EXPECT_TRUE(d->isShowing());
}

TEST_F(TranslationChooserTest, TheParallelButtonOpensTheSlotsWithTheCurrentTranslation)
{
    installFiveLanguages();
    auto d = open(QStringLiteral("2\tGerLut\tKJV"));
    clickButton(QStringLiteral(" Parallel "));
    EXPECT_FALSE(d->isShowing());
    auto slotDialog = topDialog<MyBibleTranslationParallelChooserDialog>();
    ASSERT_TRUE(slotDialog) << errors.join(u'\n').toStdString();
    // The selection's first code after the mode, GerLut, goes into slot 1, and the slot dialog
    // takes over the same listener, so the answer reaches the original caller.
    EXPECT_EQ(slotDialog->bibleType1, QStringLiteral("GerLut"));
    EXPECT_EQ(slotDialog->parallelChooserListener, calls.listener);
}

TEST_F(ParallelChooserTest, SlotsDecideTheModeAndCloseUpTheirGaps)
{
    install(QStringLiteral("KJV"), QStringLiteral("en"));
    install(QStringLiteral("ASV"), QStringLiteral("en"));
    install(QStringLiteral("WEB"), QStringLiteral("en"));
    struct Case {
        const char* what;
        std::function<void(ParallelChooserTest&, MyBibleTranslationParallelChooserDialog&)> act;
        const char* button;
        const char* told;
    };
    // Slot 1 starts with KJV in every case. Empty slots are squeezed out before the listener is
    // told: clearing slot 1 with ASV in 2 and WEB in 3 reports "1 ASV WEB - -", and WEB alone in
    // slot 4 reports as a single translation.
    const Case cases[] = {
        {"one code", [](auto&, auto&) {}, "Ok", "0 KJV - - -"},
        {"slots 1 and 3, Parallel", [](auto& t, auto& d) { t.fill(d, 3, QStringLiteral("ASV")); }, "Parallel",
         "2 KJV ASV - -"},
        {"slot 1 cleared, Compare",
         [](auto& t, auto& d) {
             t.fill(d, 2, QStringLiteral("ASV"));
             t.fill(d, 3, QStringLiteral("WEB"));
             d.clear1ButtonClicked();
         },
         "Compare", "1 ASV WEB - -"},
        {"only slot 4",
         [](auto& t, auto& d) {
             t.fill(d, 4, QStringLiteral("WEB"));
             d.clear1ButtonClicked();
         },
         "Ok", "0 WEB - - -"},
        // A code picked for a second slot stands in both, and no slot empties unseen.
        {"the same code twice", [](auto& t, auto& d) { t.fill(d, 2, QStringLiteral("KJV")); }, "Parallel",
         "2 KJV KJV - -"},
    };
    for (const Case& c : cases) {
        calls.calls.clear();
        auto d = open(QStringLiteral("KJV"));
        c.act(*this, *d);
        clickButton(MyUtil::fordit2(QString::fromLatin1(c.button)));
        EXPECT_FALSE(d->isShowing()) << c.what;
        EXPECT_EQ(calls.calls, QStringList{QString::fromLatin1(c.told)}) << c.what;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(ParallelChooserTest, TheOfferedButtonsFollowTheFilledSlots)
{
    install(QStringLiteral("KJV"), QStringLiteral("en"));
    install(QStringLiteral("ASV"), QStringLiteral("en"));
    auto d = open(QStringLiteral("KJV"));
    // The number of filled slots decides: none offers no button, one offers Ok, two offer Parallel
    // and Compare.
    EXPECT_EQ(offered(*d), QStringLiteral("Ok"));
    EXPECT_EQ(d->bible1Button->text, QStringLiteral("KJV"));
    EXPECT_EQ(d->bible2Button->text, QStringLiteral("   "));
    fill(*d, 2, QStringLiteral("ASV"));
    EXPECT_EQ(d->bible2Button->text, QStringLiteral("ASV"));
    EXPECT_EQ(offered(*d), QStringLiteral("Parallel Compare"));
    d->clear2ButtonClicked();
    // A cleared slot has an empty label, unlike the three spaces of a slot that has not been
    // filled yet.
    EXPECT_EQ(d->bible2Button->text, QString(QLatin1String("")));
    EXPECT_EQ(offered(*d), QStringLiteral("Ok"));
    d->clear1ButtonClicked();
    EXPECT_EQ(offered(*d), QString());

    // A cancelled slot choice changes nothing; Cancel tells nobody.
    d->bibleButtonClicked(3);
    flush();
    // This Cancel belongs to the nested list on top; the one found by name further down closes the
    // slot dialog itself.
    clickButton(QStringLiteral(" Cancel "));
    EXPECT_TRUE(d->bibleType3.isEmpty());
    EXPECT_TRUE(d->isShowing());
    click(find(QStringLiteral("cancelButton")));
    flush();
    EXPECT_FALSE(d->isShowing());
    EXPECT_TRUE(calls.calls.isEmpty());
}

TEST_F(ParallelChooserTest, WithoutAListenerTheButtonsOnlyClose)
{
    auto d = MyBibleTranslationParallelChooserDialog::open(nullptr, QStringLiteral("KJV"));
    flush();
    // Called directly with a null listener: the dialog still has to close and no error may be
    // reported.
    d->okParallelCompareButtonClicked(false);
    flush();
    EXPECT_FALSE(d->isShowing());
    EXPECT_TRUE(errors.isEmpty());
}
