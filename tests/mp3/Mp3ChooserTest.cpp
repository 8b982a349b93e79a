/*
 * Opens the dialog that chooses the source of reading aloud and checks its rows, tick, Start
 * button and deletion. The fixture stores three audio Bibles in the database, and each test opens
 * the dialog with or without the verse filter. A choice reaches the owner, which records it, only
 * after the queued work and the clock have run on. Tests that need a last choice must therefore
 * store the setting before they open the dialog, and those that click must flush and advance the
 * clock before they look.
 */
#include "mp3/AudioTestSupport.h"

#include "mp3/MyMp3ChooserArrayAdapter.h"
#include "mp3/MyMp3ChooserDialog.h"

#include "uiutil/MyButtonBlue.h"
#include "uiutilandroid/ListViewA.h"
#include "uiutilandroid/TextView.h"
#include "util/MyCodeString.h"

namespace {

// The ids come from the database, so tests compare with the stored members and not with fixed
// numbers.
class Mp3ChooserTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        auto db = AppUtil::getSysDataDb();
        // Stored out of name order; the audio_type and verse_by_verse pairs make the filter's cases.
        zeta = db->setAudioBible(0, QStringLiteral("Zeta"), QStringLiteral("KJV"), QStringLiteral("/z"),
                                 QStringLiteral("KJV_AUDIO"), 1);
        alpha = db->setAudioBible(0, QStringLiteral("Alpha"), QStringLiteral("KJV"), QStringLiteral("/a"), QString(), 0);
        // Beta has the audio type but is not read verse by verse, and Alpha has neither, so only
        // Zeta passes the filter.
        beta = db->setAudioBible(0, QStringLiteral("Beta"), QStringLiteral("KJV"), QStringLiteral("/b"),
                                 QStringLiteral("KJV_AUDIO"), 0);
        // One chapter row, so that deleting Alpha can be seen to remove its details too.
        db->setAudioBibleDetail(alpha, 43, 1, QStringLiteral("/a/john1.mp3"));
    }

    // The flush lets the queued work of show() finish, so the rows can be read on return.
    std::shared_ptr<MyMp3ChooserDialog> open(bool filter)
    {
        auto dialog = std::make_shared<MyMp3ChooserDialog>(&owner, filter);
        dialog->show();
        flush();
        return dialog;
    }

    // Gives each row as its code and text, such as "-1 " and the speech name, in the order shown.
    static QStringList rows(const MyMp3ChooserDialog& dialog)
    {
        QStringList out;
        for (int i = 0; i < dialog.adapter->getCount(); ++i) {
            const auto item = dialog.adapter->getItem(i).value<std::shared_ptr<MyCodeString>>();
            out << QStringLiteral("%1 %2").arg(item->code.toInt()).arg(item->text);
        }
        return out;
    }

    int zeta = 0;
    int alpha = 0;
    int beta = 0;
};

TEST_F(Mp3ChooserTest, SpeechFirstThenAudioBiblesByName)
{
    auto dialog = open(false);
    const QString speech = MyUtil::fordit2(QStringLiteral("Speech_generator"));
    EXPECT_EQ(rows(*dialog), (QStringList{"-1 " + speech, QStringLiteral("%1 Alpha").arg(alpha),
                                          QStringLiteral("%1 Beta").arg(beta), QStringLiteral("%1 Zeta").arg(zeta)}));
    EXPECT_EQ(dialog->dialogTitleTextView->text, MyUtil::fordit2(QStringLiteral("Select")));
    // Nothing chosen yet: no tick, Start disabled.
    EXPECT_EQ(dialog->adapter->tickedId, 0);
    EXPECT_FALSE(dialog->startButton->enabled);
}

TEST_F(Mp3ChooserTest, FilterKeepsOnlyAudioBiblesReadVerseByVerse)
{
    // Alpha is a valid last choice, but the filter drops its row, so Start must stay disabled.
    setting(QStringLiteral("LAST_AUDIOBIBLE_ID"), QString::number(alpha));
    auto dialog = open(true);
    EXPECT_EQ(rows(*dialog), (QStringList{"-1 " + MyUtil::fordit2(QStringLiteral("Speech_generator")),
                                          QStringLiteral("%1 Zeta").arg(zeta)}));
    EXPECT_TRUE(dialog->dialogTitleTextView->text->contains(MyUtil::fordit2(QStringLiteral("By_the_verses"))));
    // The last choice is not offered here.
    EXPECT_FALSE(dialog->startButton->enabled);
}

TEST_F(Mp3ChooserTest, LastChoiceIsTickedAndStartHandsItOn)
{
    setting(QStringLiteral("LAST_AUDIOBIBLE_ID"), QStringLiteral("-1"));
    auto dialog = open(false);
    EXPECT_EQ(dialog->adapter->tickedId, -1);
    EXPECT_TRUE(dialog->startButton->enabled);
    dialog->startButton->onClickListener();
    flush();
    clock.advance(1000);
    flush();
    EXPECT_EQ(owner.calls, QStringList{"chosen -1"});
    EXPECT_FALSE(dialog->isShowing());
}

TEST_F(Mp3ChooserTest, ClickOnARowChoosesItAtOnce)
{
    auto dialog = open(false);
    // Row 0 is speech, then come Alpha, Beta and Zeta, so index 3 is Zeta.
    dialog->listView->onItemClickListener(3);
    flush();
    clock.advance(1000);
    flush();
    EXPECT_EQ(owner.calls, QStringList{QStringLiteral("chosen %1").arg(zeta)});
    EXPECT_EQ(setting(QStringLiteral("LAST_AUDIOBIBLE_ID")), QString::number(zeta));
    EXPECT_FALSE(dialog->isShowing());
}

TEST_F(Mp3ChooserTest, SpeechRowHasNoMenu)
{
    auto dialog = open(false);
    // False tells the list that the long click was not handled.
    EXPECT_FALSE(dialog->listView->onItemLongClickListener(0));
}

TEST_F(Mp3ChooserTest, DeleteAsksFirst)
{
    auto dialog = open(false);
    dialog->deleteAudioBible(alpha);
    // The question appears only once the queued work has run; before that there is no button to
    // click.
    flush();
    clickButton(MyUtil::fordit2(QStringLiteral("No")));
    // Speech and three audio Bibles: answering No leaves all four rows.
    EXPECT_EQ(rows(*dialog).size(), 4);

    dialog->deleteAudioBible(alpha);
    flush();
    clickButton(MyUtil::fordit2(QStringLiteral("Yes")));
    EXPECT_EQ(rows(*dialog).size(), 3);
    EXPECT_FALSE(rows(*dialog).join(',').contains(QStringLiteral("Alpha")));
    // An id asks for that one audio Bible, so zero rows means that Alpha is gone from the database
    // and not just from the list.
    EXPECT_EQ(AppUtil::getSysDataDb()->getAudioBibles(alpha)->getRowCount(), 0);
    EXPECT_EQ(AppUtil::getSysDataDb()
                  ->queryValue(QStringLiteral("SELECT count(*) FROM audiobible_detail WHERE audiobible_id=?"), {alpha})
                  .toInt(),
              0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
