// The synchronisation menu's dialogs as a user meets them: opened from the
// drawer, typed into and clicked, against the real server.

#include "SyncShellFixture.h"

#include "bible/MyStackBibleSubPanel.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ButtonWidget.h"
#include "uiutilandroid/ImageButtonWidget.h"

#include <QFontInfo>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>

// Drives the synchronisation dialogs by simulated keys and clicks, then checks what reached the
// settings, the note store, the stored password hash and the server's own tables. A test commonly
// prepares an account with storeLogin() or registerElsewhere() and opens the menu by index: 0
// leads to the account dialog, 1 to the sync settings, 2 to a sync run. Server answers arrive
// later, so steps that depend on one wait with waitFor() for a visible result before the next
// input. Messages shown to the user gather in shell.errors, which tests compare with what they
// expect and clear where an earlier message would blur a later check.
TEST_F(SyncShellTest, ANewAccountIsCreatedFromTheDrawerAndOffersTheFirstSync)
{
    // The note has to exist before the first sync: the last query of this test looks for its name
    // among the server's rows.
    addNote(QStringLiteral("Grace"));
    openSyncMenu(0);
    ASSERT_EQ(topName(), QStringLiteral("MyRegCodeLoginDialog"));
    // The keys go to the e-mail field at once; Tab leads through the fields.
    EXPECT_EQ(QApplication::focusWidget(), field(QStringLiteral("emailEditText")));
    // The plus sign makes this a test of the encoding as well. In form-encoded data a bare plus
    // reads as a space, which the comparison with the server's account table would reveal.
    type(QStringLiteral("anna+bible@example.org"));
    key(Qt::Key_Tab);
    // Leaving the e-mail field sets off the account check. Being idle could also mean that the
    // check has not begun, so the wait includes its outcome, the hidden password field.
    ASSERT_TRUE(waitFor([&] { return !busy() && !shown(QStringLiteral("passwordEditText")); })) << "an unknown e-mail is a new account";
    EXPECT_FALSE(shown(QStringLiteral("newPasswordButton")));
    EXPECT_TRUE(shown(QStringLiteral("newPasswordEditText")));
    EXPECT_EQ(QApplication::focusWidget(), field(QStringLiteral("nameEditText")));
    // With the password field hidden, the Tabs run from the name to the new password and on to its
    // repetition. The check of newPassword2EditText shows that the last text landed at the end of
    // that path.
    type(QStringLiteral("Anna"));
    key(Qt::Key_Tab);
    type(QStringLiteral("first pw"));
    key(Qt::Key_Tab);
    type(QStringLiteral("first pw"));
    EXPECT_EQ(field(QStringLiteral("newPassword2EditText"))->text(), QStringLiteral("first pw"));

    click(QStringLiteral("saveButton"));
    ASSERT_TRUE(waitFor([&] { return topName() == QLatin1String("MySyncStartDialog"); })) << shell.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shell.errors, QStringList());
    EXPECT_EQ(server->store().value(QStringLiteral("SELECT email FROM account")).toString(), QStringLiteral("anna+bible@example.org"));
    EXPECT_EQ(setting("USEREMAIL"), QStringLiteral("anna+bible@example.org"));
    EXPECT_EQ(setting("USERNAME"), QStringLiteral("Anna"));
    // A bcrypt hash carries a random salt, so the stored value can't be compared as text; the
    // password is verified against it instead.
    EXPECT_TRUE(MyRegWeb::checkBCryptPassword(QStringLiteral("first pw"), MyRegLoginStore::get()));

    // The offer: automatic sync switched on, then Ok runs the first sync.
    EXPECT_EQ(textOf(QStringLiteral("syncEmailTextView")), QStringLiteral("E-mail: anna+bible@example.org"));
    EXPECT_FALSE(shown(QStringLiteral("syncAutoAskCheckBox"))) << "opened by hand";
    click(QStringLiteral("syncOnCheckBox"));
    click(QStringLiteral("okButton"));
    // The recorded date is part of the condition so that the wait ends on a sync that has
    // completed, not merely on an idle runner.
    ASSERT_TRUE(waitFor([&] { return syncFinished() && !setting("LAST_SYNC_DATETIME").isEmpty(); }));
    EXPECT_EQ(topName(), QString());
    EXPECT_EQ(setting("SYNC_AUTO"), QStringLiteral("ON"));
    EXPECT_EQ(setting("SYNC_AUTO_ASK"), QStringLiteral("YES"));
    // The upload form contains the note's name. A count of 1 also rules out that the first sync
    // sent the note twice.
    EXPECT_EQ(serverCount(QStringLiteral("SELECT count(*) FROM row WHERE short_table = 'NOTE_I' AND form LIKE '%Grace%'")), 1);
    EXPECT_EQ(shell.errors, QStringList());
}

// Every field of the account dialog writes in one size, the new-password ones too.
TEST_F(SyncShellTest, TheAccountDialogsFieldsShareOneFontSize)
{
    openSyncMenu(0);
    ASSERT_EQ(topName(), QStringLiteral("MyRegCodeLoginDialog"));
    QLineEdit* email = field(QStringLiteral("emailEditText"));
    ASSERT_NE(email, nullptr);
    // The loop needs field() to find an input whether or not it is visible, because the
    // new-password pair depends on the state of the account.
    for (const char* name : {"nameEditText", "passwordEditText", "newPasswordEditText", "newPassword2EditText"}) {
        QLineEdit* other = field(QLatin1String(name));
        ASSERT_NE(other, nullptr) << name;
        // QFontInfo reports the size of the font in use. QFont::pixelSize() would give -1 for a
        // font set in points, and two such fonts of different sizes would then look equal.
        EXPECT_EQ(QFontInfo(other->font()).pixelSize(), QFontInfo(email->font()).pixelSize()) << name;
    }
}

// Uses one known account twice from the same dialog. The wrong password leads through a chain of
// alerts to the reminder mail; closing the last alert uncovers the dialog again, where the right
// password is accepted.
TEST_F(SyncShellTest, AWrongPasswordLeadsToTheReminderAndTheRightOneLogsIn)
{
    // The account exists on the server while this data directory has no login for it, so the
    // dialog has to learn from the check that the e-mail is known.
    registerElsewhere(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    openSyncMenu(0);
    ASSERT_EQ(topName(), QStringLiteral("MyRegCodeLoginDialog"));
    type(QStringLiteral("reader@example.org"));
    key(Qt::Key_Tab);
    // The password field shows from the start; the account check must end before typing on.
    ASSERT_TRUE(waitFor([&] { return !busy(); })) << "the account check of the e-mail";
    EXPECT_TRUE(shown(QStringLiteral("passwordEditText")));
    EXPECT_TRUE(shown(QStringLiteral("newPasswordButton")));
    EXPECT_FALSE(shown(QStringLiteral("newPasswordEditText")));
    type(QStringLiteral("Reader"));
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field(QStringLiteral("passwordEditText")));
    type(QStringLiteral("guess"));
    click(QStringLiteral("saveButton"));

    // The refusal comes from the server, hence the wait. The alert lies on top of the account
    // dialog, which stays open beneath it.
    ASSERT_TRUE(waitFor([&] { return topName() == QLatin1String("MyAlert"); }));
    EXPECT_EQ(alertMessage(), QStringLiteral("Incorrect password"));
    EXPECT_TRUE(MyRegLoginStore::get().isEmpty()) << "a refused password stores no hash";
    EXPECT_EQ(setting("USEREMAIL"), QStringLiteral("reader@example.org")) << "the e-mail is stored before the check";
    clickAlertButton(1); // "Forgotten password"
    // Both alerts carry the name MyAlert, so the message is what tells the second from the first.
    ASSERT_EQ(topName(), QStringLiteral("MyAlert"));
    EXPECT_EQ(alertMessage(), QStringLiteral("Forgotten password\n\nE-mail: reader@example.org"));
    clickAlertButton(1); // "Send in email"
    // The route's name doesn't change when the mail has gone out, so the wait watches the text of
    // the alert.
    ASSERT_TRUE(waitFor([&] { return alertMessage().startsWith(QLatin1String("An email has been sent")); }));
    EXPECT_EQ(alertMessage(),
              QStringLiteral("An email has been sent to the following email address: reader@example.org"));
    // The server's outbox table proves that the request arrived there; the alert by itself would
    // show only what the client says.
    EXPECT_EQ(server->store().value(QStringLiteral("SELECT email FROM outbox")).toString(), QStringLiteral("reader@example.org"));
    clickAlertButton(0);

    // Back in the account dialog the right password logs in.
    ASSERT_EQ(topName(), QStringLiteral("MyRegCodeLoginDialog"));
    clickWidget(field(QStringLiteral("passwordEditText")));
    // The refused "guess" is still in the field. retype() replaces it, where type() would add to
    // it and give "guesss3cret".
    retype(QStringLiteral("s3cret"));
    click(QStringLiteral("saveButton"));
    ASSERT_TRUE(waitFor([&] { return topName() == QLatin1String("MySyncStartDialog"); })) << shell.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(MyRegWeb::checkBCryptPassword(QStringLiteral("s3cret"), MyRegLoginStore::get()));
    // Declining the offer keeps automatic sync off and stops the offers of this run.
    click(QStringLiteral("cancelButton"));
    EXPECT_EQ(topName(), QString());
    EXPECT_NE(setting("SYNC_AUTO"), QStringLiteral("ON"));
    // The flag is a static member of the runner's class, so the refusal outlasts the dialog that
    // recorded it.
    EXPECT_TRUE(MySyncDisplayThread::startDialogDeclined);
    EXPECT_EQ(shell.errors, QStringList());
}

// The service changes a password only for whoever types the current one: the dialog asks for it
// before anything is sent, and sends it with the new one.
TEST_F(SyncShellTest, ANewPasswordAsksForTheCurrentOne)
{
    // With a stored login the dialog opens filled in and checks the account by itself, so this
    // test types no e-mail and waits for the check straight away.
    storeLogin(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    openSyncMenu(0);
    ASSERT_EQ(topName(), QStringLiteral("MyRegCodeLoginDialog"));
    ASSERT_TRUE(waitFor([&] { return !busy() && shown(QStringLiteral("newPasswordButton")); })) << "the account check";
    click(QStringLiteral("newPasswordButton"));
    ASSERT_TRUE(shown(QStringLiteral("newPasswordEditText")));
    clickWidget(field(QStringLiteral("newPasswordEditText")));
    type(QStringLiteral("n3w"));
    clickWidget(field(QStringLiteral("newPassword2EditText")));
    type(QStringLiteral("n3w"));
    // Preparing the login may already have sent REG_USER, so the number is taken just before the
    // click. Finding it unchanged afterwards shows that the refused save stayed on this computer.
    const int sent = server->operationCount(QStringLiteral("REG_USER"));
    click(QStringLiteral("saveButton"));
    ASSERT_TRUE(waitFor([&] { return !shell.errors.isEmpty(); }));
    // The message ends with the label of the empty field, so it has to point at the current
    // password and not at the two new ones.
    EXPECT_EQ(shell.errors, QStringList{QStringLiteral("|You must fill in this field. - Password")});
    EXPECT_EQ(server->operationCount(QStringLiteral("REG_USER")), sent);
    // Emptied so that the last check of the test speaks for the second attempt alone.
    shell.errors.clear();

    ASSERT_EQ(topName(), QStringLiteral("MyRegCodeLoginDialog"));
    // Just the current password is added here. The two new ones must have survived the refused
    // save, or the hash could not match "n3w" below.
    clickWidget(field(QStringLiteral("passwordEditText")));
    type(QStringLiteral("s3cret"));
    click(QStringLiteral("saveButton"));
    ASSERT_TRUE(waitFor([&] { return topName() == QLatin1String("MySyncStartDialog"); }))
        << shell.errors.join(QLatin1Char('\n')).toStdString();
    // The stored hash has to follow the change: it must fit the new password, not the one used to
    // authorise it.
    EXPECT_TRUE(MyRegWeb::checkBCryptPassword(QStringLiteral("n3w"), MyRegLoginStore::get()));
    click(QStringLiteral("cancelButton"));
    EXPECT_EQ(shell.errors, QStringList());
}

// The offer of the start-up check, declined with its boxes set either way: Cancel never switches
// automatic sync on, so the next start brings no sync and no demand for an e-mail; only the
// "offer again" box is kept.
TEST_F(SyncShellTest, CancelOnTheStartUpOfferLeavesAutomaticSyncOff)
{
    // One way of leaving the offer and what it must bring about: the stored SYNC_AUTO_ASK and the
    // dialog after the next start. An empty nextStart means no dialog, as topName() is empty when
    // none is open.
    struct Case {
        const char* what;
        bool untickOfferAgain;
        const char* autoAsk;
        const char* nextStart; // the dialog on top after the next start's check
    };
    // In the second case the box is unticked, Cancel stores "NO", and the next checkSync() leaves
    // topName() empty. In the first case "YES" stays and the offer returns.
    const Case cases[] = {
        {"offer kept", false, "YES", "MySyncStartDialog"},
        {"offer stopped", true, "NO", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both rounds share one data directory and the runner's static state, so the runner and
        // the two settings are put back before the offer is asked for again.
        MySyncDisplayThread::resetForTests();
        setSetting("SYNC_AUTO", QStringLiteral("OFF"));
        setSetting("SYNC_AUTO_ASK", QStringLiteral("YES"));
        // Gives the check something to upload. The second round adds another note of this name,
        // which does no harm because the notes aren't counted here.
        addNote(QStringLiteral("Grace"));
        MySyncDisplayThread::checkSync();
        settle();
        ASSERT_EQ(topName(), QStringLiteral("MySyncStartDialog"));
        ASSERT_TRUE(shown(QStringLiteral("syncOnCheckBox")));
        // Ticked on purpose and then abandoned: SYNC_AUTO has to stay "OFF" although the box was
        // on when Cancel was clicked.
        click(QStringLiteral("syncOnCheckBox"));
        if (c.untickOfferAgain)
            click(QStringLiteral("syncAutoAskCheckBox"));
        click(QStringLiteral("cancelButton"));
        ASSERT_TRUE(waitFor([&] { return topName().isEmpty(); }));
        EXPECT_EQ(setting("SYNC_AUTO"), QStringLiteral("OFF")) << "the tick went with the Cancel";
        EXPECT_EQ(setting("SYNC_AUTO_ASK"), QLatin1String(c.autoAsk));

        // The next start: a fresh run of the check, the same data waiting.
        MySyncDisplayThread::resetForTests();
        MySyncDisplayThread::checkSync();
        settle();
        EXPECT_EQ(topName(), QLatin1String(c.nextStart)) << alertMessage().toStdString();
        EXPECT_TRUE(syncFinished());
        // After the first case the offer is still open. The routes are popped so that the next
        // round begins with no dialog on top.
        for (MyModalRoute* r : MyModalRoute::routesOf(window))
            r->pop();
        settle();
    }
    EXPECT_EQ(shell.errors, QStringList());
}

TEST_F(SyncShellTest, AnotherEmailOnTheSameComputerAsksAboutTheLocalDataAtItsFirstSync)
{
    storeLogin(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    // This account has to exist on the server beforehand, so that the later switch is a login with
    // "pw2" and not the creation of an account.
    registerElsewhere(QStringLiteral("other@example.org"), QStringLiteral("pw2"));
    addNote(QStringLiteral("Mine"));
    // A fatal assertion inside a helper returns from that helper alone. The wrapper ends the test
    // as well, so nothing below runs on a failed first sync.
    ASSERT_NO_FATAL_FAILURE(syncFromMenu());

    // The account dialog opens on the stored account; the user switches to another one.
    openSyncMenu(0);
    ASSERT_EQ(topName(), QStringLiteral("MyRegCodeLoginDialog"));
    EXPECT_EQ(field(QStringLiteral("emailEditText"))->text(), QStringLiteral("reader@example.org"));
    EXPECT_EQ(field(QStringLiteral("passwordEditText"))->placeholderText(), QStringLiteral("*************************"));
    // Opening the dialog on a stored account can already cause a check, so the number is read
    // before the new e-mail is typed and a higher one belongs to the new address.
    const int checks = server->operationCount(QStringLiteral("REG_CHECK_EMAIL"));
    retype(QStringLiteral("other@example.org"));
    key(Qt::Key_Tab);
    // The check's progress may not show yet when the key has gone: the server's answer comes first.
    ASSERT_TRUE(waitFor([&] { return server->operationCount(QStringLiteral("REG_CHECK_EMAIL")) > checks && !busy(); }))
        << "the account check of the new e-mail";
    // The first Tab led from the e-mail to the name, which stays as it is; this one goes on to the
    // password.
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field(QStringLiteral("passwordEditText")));
    type(QStringLiteral("pw2"));
    click(QStringLiteral("saveButton"));
    ASSERT_TRUE(waitFor([&] { return topName() == QLatin1String("MySyncStartDialog"); })) << shell.errors.join(QLatin1Char('\n')).toStdString();
    // Read before Ok is clicked, so the value comes from the login and not from a sync. A finished
    // sync leaves a number above 0, which would be wrong for the new account.
    EXPECT_EQ(setting("DEV_UP_ID"), QStringLiteral("0"));
    click(QStringLiteral("okButton"));
    // The other account's cloud is empty: the note goes up without a question.
    ASSERT_TRUE(waitFor([&] { return syncFinished(); }));
    EXPECT_EQ(topName(), QString());
    // The first sync left a NOTE_I row under the other account, so the join restricts the count to
    // the new one; counting the whole table would include both.
    EXPECT_EQ(serverCount(QStringLiteral("SELECT count(*) FROM row r JOIN account a ON a.id = r.account_id "
                                         "WHERE a.email = 'other@example.org' AND r.short_table = 'NOTE_I'")),
              1);
    EXPECT_EQ(shell.errors, QStringList());
}

// Sets two local notes against one in the cloud, which makes the sync stop and ask. The answer
// "delete" is then tried with a wrong code and with the right one.
TEST_F(SyncShellTest, TheLocalDataQuestionDeletesOnlyWithTheRightCode)
{
    storeLogin(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    addNote(QStringLiteral("In the cloud"));
    ASSERT_NO_FATAL_FAILURE(syncFromMenu());
    // The same data directory as a new computer of the account, with a note of its own.
    setSetting("DEV_ID", QStringLiteral("0"));
    // Cleared so that the "ASK" found further down must have been written by this sync.
    setSetting("SYNC_ASK_FOR_DELETE", QStringLiteral(""));
    addNote(QStringLiteral("Only here"));

    openSyncMenu(2);
    ASSERT_TRUE(waitFor([&] { return topName() == QLatin1String("MySyncAskStartDialog"); })) << shell.errors.join(QLatin1Char('\n')).toStdString();
    // The setting marks the open question: "ASK" while the dialog waits, empty once the question
    // is answered and the sync has run.
    EXPECT_EQ(setting("SYNC_ASK_FOR_DELETE"), QStringLiteral("ASK"));
    // The figures follow from the setup: "In the cloud" and "Only here" make 2 local notes, and
    // the one sent by the first sync makes 1 in the cloud.
    const QString counts = textOf(QStringLiteral("syncInfoTextView"));
    EXPECT_TRUE(counts.startsWith(QLatin1String("Locally stored data: \n- Note: 2 row(s)\n- Commentary: 0 row(s)"))) << counts.toStdString();
    EXPECT_TRUE(counts.contains(QLatin1String("Synchronized data stored in the cloud:\n- Note: 1 row(s)"))) << counts.toStdString();
    EXPECT_TRUE(shown(QStringLiteral("preserveLocalRadioButton")));
    EXPECT_FALSE(shown(QStringLiteral("captchaEditText")));

    // Delete: the code row appears and a wrong code changes nothing.
    click(QStringLiteral("deleteLocalRadioButton"));
    ASSERT_TRUE(shown(QStringLiteral("captchaEditText")));
    const QString code = textOf(QStringLiteral("captcha2TextView"));
    ASSERT_EQ(code.size(), 4);
    clickWidget(field(QStringLiteral("captchaEditText")));
    // A space in front makes the input wrong whatever code was drawn, and shows that the text is
    // compared as typed, without trimming.
    type(QLatin1Char(' ') + code);
    click(QStringLiteral("okButton"));
    ASSERT_EQ(shell.errors.size(), 1);
    EXPECT_TRUE(shell.errors.first().endsWith(QStringLiteral("Please enter the following characters: ") + code)) << shell.errors.first().toStdString();
    // Both notes are still there and the dialog stays open, so a mistyped code costs nothing and
    // can be corrected.
    EXPECT_EQ(noteNames(), (QStringList{QStringLiteral("In the cloud"), QStringLiteral("Only here")}));
    EXPECT_EQ(topName(), QStringLiteral("MySyncAskStartDialog"));

    // Back to preserving hides the code row again; then the right code deletes and syncs.
    click(QStringLiteral("preserveLocalRadioButton"));
    EXPECT_FALSE(shown(QStringLiteral("captchaEditText")));
    click(QStringLiteral("deleteLocalRadioButton"));
    clickWidget(field(QStringLiteral("captchaEditText")));
    // The code read before the wrong attempt is used again, so neither the refusal nor the change
    // between the radio buttons may draw a new one. retype() also removes the earlier input with
    // its space.
    retype(code);
    click(QStringLiteral("okButton"));
    ASSERT_TRUE(waitFor([&] { return syncFinished() && topName().isEmpty(); }));
    EXPECT_EQ(noteNames(), QStringList{QStringLiteral("In the cloud")}) << "the local data went; the cloud's came back";
    EXPECT_EQ(setting("SYNC_ASK_FOR_DELETE"), QString(QLatin1String("")));
    // Still the one message of the wrong code; the deletion and the sync after it added none.
    EXPECT_EQ(shell.errors.size(), 1);
}

// Opens the settings three times: from off to on, which brings the offer, on again without a
// change, and from on to off.
TEST_F(SyncShellTest, TheSettingsDialogSwitchesAutomaticSyncOn)
{
    storeLogin(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    openSyncMenu(1);
    ASSERT_EQ(topName(), QStringLiteral("MySyncSettingsDialog"));
    EXPECT_EQ(textOf(QStringLiteral("emailTextView")), QStringLiteral("E-mail: reader@example.org"));
    EXPECT_FALSE(shown(QStringLiteral("deleteLocalDataButton"))) << "special operations start closed";
    click(QStringLiteral("syncOnRadioButton"));
    click(QStringLiteral("okButton"));
    // From off to on: the offer follows, opened by hand.
    ASSERT_EQ(topName(), QStringLiteral("MySyncStartDialog"));
    EXPECT_EQ(setting("SYNC_AUTO"), QStringLiteral("ON"));
    EXPECT_EQ(setting("SYNC_AUTO_ASK"), QStringLiteral("YES"));
    EXPECT_FALSE(shown(QStringLiteral("syncOnCheckBox"))) << "already on";
    // Here Cancel leaves "ON" in place, unlike in the start-up offer: the settings dialog had
    // stored it before the offer opened, as the check above shows.
    click(QStringLiteral("cancelButton"));
    EXPECT_EQ(setting("SYNC_AUTO"), QStringLiteral("ON")) << "the hidden box is still ticked";

    // Saving "on" again just closes; "off" stores "OFF".
    openSyncMenu(1);
    // The offer depends on the change from off to on. With "on" already stored, Ok has to close
    // the dialog and open nothing further.
    click(QStringLiteral("okButton"));
    EXPECT_EQ(topName(), QString());
    openSyncMenu(1);
    click(QStringLiteral("syncOffRadioButton"));
    click(QStringLiteral("okButton"));
    EXPECT_EQ(topName(), QString());
    EXPECT_EQ(setting("SYNC_AUTO"), QStringLiteral("OFF"));
    EXPECT_EQ(shell.errors, QStringList());
}

// The two deletions of the special operations are drawn in red, not in the blue of the harmless Save.
TEST_F(SyncShellTest, TheDeletionButtonsStandApartFromSave)
{
    storeLogin(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    openSyncMenu(1);
    ASSERT_EQ(topName(), QStringLiteral("MySyncSettingsDialog"));
    click(QStringLiteral("syncOtherButton"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("deleteServerDataButton")); }));
    // Paints the button into an image and reads one pixel near the left edge at half height, which
    // stands for its ground. A missing button gives an invalid colour, which the callers turn into
    // a failure through isValid().
    const auto face = [&](const char* name) {
        auto* button = control<ButtonWidget>(QLatin1String(name));
        if (!button)
            return QColor();
        const QImage image = button->grab().toImage();
        return image.pixelColor(6, image.height() / 2);
    };
    const QColor save = face("okButton");
    ASSERT_TRUE(save.isValid());
    for (const char* name : {"deleteLocalDataButton", "deleteServerDataButton"}) {
        const QColor c = face(name);
        ASSERT_TRUE(c.isValid()) << name;
        // The margin of 60 asks for a clear red. Red 200 with blue 60 passes, as 200 is above 120;
        // a grey of 128 in both fails, as 128 is below 188.
        EXPECT_GT(c.red(), c.blue() + 60)
            << name << " is " << c.name().toStdString() << ", Save " << save.name().toStdString();
    }
    EXPECT_GT(save.blue(), save.red()) << "Save keeps its blue";
}

// Takes both deletion dialogs through the same steps: a wrong code that must change nothing, the
// right code, the "Ok" message, and then the checks particular to that deletion.
TEST_F(SyncShellTest, BothDeletionsNeedTheirCode)
{
    storeLogin(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    addNote(QStringLiteral("Kept"));
    ASSERT_NO_FATAL_FAILURE(syncFromMenu());
    // Starting from a number above 0 makes the later "-3" a real change and not a value that was
    // there before.
    ASSERT_GT(setting("DEV_UP_ID").toLongLong(), 0);

    // What differs between the two dialogs. emailShown also decides whether the notice about
    // replaced cloud data is expected, and checkDone holds the checks to run after the right code.
    struct Case {
        const char* button;
        const char* dialog;
        bool emailShown;
        std::function<void()> checkDone;
    };
    // The order matters. The server's deletion keeps the local note, so the second round still
    // finds "Kept" to delete; the other way round, the note would be gone before the first dialog
    // was tested.
    const Case cases[] = {
        {"deleteServerDataButton", "MySyncDeleteServerDialog", true,
         [&] {
             EXPECT_EQ(setting("DEV_UP_ID"), QStringLiteral("-3"));
             EXPECT_EQ(noteNames(), QStringList{QStringLiteral("Kept")}) << "the local data stays";
             EXPECT_EQ(serverCount(QStringLiteral("SELECT count(*) FROM row WHERE short_table = 'NOTE_I'")), 1)
                 << "nothing is sent before the next sync";
         }},
        {"deleteLocalDataButton", "MySyncDeleteLocalDialog", false,
         [&] {
             // The local note is gone while the server's row remains: this deletion doesn't touch
             // the cloud, and the one requested in the round before has not been carried out, as
             // no sync has run since.
             EXPECT_EQ(noteNames(), QStringList());
             EXPECT_EQ(serverCount(QStringLiteral("SELECT count(*) FROM row WHERE short_table = 'NOTE_I'")), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // A round provokes one message by its wrong code, so the list has to be empty here for the
        // comparisons with 1 to hold.
        shell.errors.clear();
        // Read anew in this round because the value differs: above 0 before the first deletion,
        // "-3" before the second.
        const QString devUpIdBefore = setting("DEV_UP_ID");
        openSyncMenu(1);
        click(QStringLiteral("syncOtherButton"));
        ASSERT_TRUE(shown(QLatin1String(c.button)));
        click(QLatin1String(c.button));
        ASSERT_EQ(topName(), QLatin1String(c.dialog));
        EXPECT_EQ(shown(QStringLiteral("emailTextView")), c.emailShown);
        // The cloud's deletion says what the next sync makes of it.
        EXPECT_EQ(shown(QStringLiteral("replacedTextView")), c.emailShown);
        if (c.emailShown) {
            EXPECT_EQ(
                textOf(QStringLiteral("replacedTextView")),
                QStringLiteral(
                    "The data stored in the cloud is deleted at the next synchronization and replaced by the data "
                    "stored on this computer."));
        }
        const QString code = textOf(QStringLiteral("codeTextView"));
        ASSERT_EQ(code.size(), 4);
        // The code has four digits and no leading zero. toInt() returns 0 for text that isn't a
        // number, so the range check refuses that as well.
        const int first = code.toInt();
        EXPECT_TRUE(first >= 1000 && first <= 9989) << first;
        // The code field has the keys; a wrong code only shows the message.
        EXPECT_EQ(QApplication::focusWidget(), field(QStringLiteral("codeEditText")));
        // The right code with a space behind it must be refused, which shows that the end of the
        // input isn't trimmed either.
        type(code + QLatin1Char(' '));
        click(QStringLiteral("deleteButton"));
        ASSERT_EQ(shell.errors.size(), 1);
        EXPECT_TRUE(shell.errors.first().endsWith(QStringLiteral("Please enter the following characters: ") + code)) << shell.errors.first().toStdString();
        EXPECT_EQ(setting("DEV_UP_ID"), devUpIdBefore);
        EXPECT_EQ(noteNames(), QStringList{QStringLiteral("Kept")});
        ASSERT_EQ(topName(), QLatin1String(c.dialog));
        clickWidget(field(QStringLiteral("codeEditText")));
        retype(code);
        click(QStringLiteral("deleteButton"));
        EXPECT_EQ(topName(), QString());
        // The fixture's clock is moved by hand, so the time the message bar needs has to be given
        // to it before the bar is looked up.
        clock.advance(200);
        settle();
        ASSERT_NE(MyMessageBar::current(), nullptr);
        auto* toast = MyMessageBar::current()->findChild<TextViewWidget*>(QStringLiteral("messageBarText"));
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->label()->text(), QStringLiteral("Ok"));
        // Closed so that the next round can't take this "Ok" for its own.
        MyMessageBar::dismissCurrent();
        c.checkDone();
        EXPECT_EQ(shell.errors.size(), 1);
    }
}

// Reads the text of the drawer's entry in four states: nothing waiting, changes waiting, a sync
// running with the same changes, and after that sync.
TEST_F(SyncShellTest, TheDrawerCountsTheChangesWaitingAndMarksARunningSync)
{
    storeLogin(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    openDrawer();
    EXPECT_EQ(syncEntryText(), QStringLiteral("Synchronization"));
    // Closes the drawer before the notes are written; the entry is then read from a newly opened
    // one.
    AppUIUtil::toggleSlidingMenu();
    settle();
    addNote(QStringLiteral("One"));
    addNote(QStringLiteral("Two"));
    // The runner is asked for the number instead of the test fixing it at 2. What matters is that
    // the entry and the upload count agree, however many rows two notes make.
    const int waiting = MySyncDisplayThread::getSyncUploadCount();
    ASSERT_GT(waiting, 0);
    openDrawer();
    EXPECT_EQ(syncEntryText(), QStringLiteral("Synchronization (%1)").arg(waiting));
    // The menu's start: the mark stands while the server has not answered.
    clickWidget(syncEntry());
    ASSERT_EQ(topName(), QStringLiteral("MyAlert"));
    // A bare click with no waiting behind it: the next lines have to see the sync before it ends.
    QTest::mouseClick(control<ViewWidget>(QStringLiteral("alertButton2"))->findChild<QAbstractButton*>(), Qt::LeftButton);
    ASSERT_TRUE(MySyncDisplayThread::isRunning());
    openDrawer();
    // The count stays beside the mark during the run, because nothing has been confirmed yet. With
    // 2 changes waiting the text is "Synchronization (2) ..!!..".
    EXPECT_EQ(syncEntryText(), QStringLiteral("Synchronization (%1) ..!!..").arg(waiting));
    ASSERT_TRUE(waitFor([&] { return syncFinished(); }));
    // The drawer is still open from the check of the mark, so it is closed and opened again before
    // the final text is read.
    AppUIUtil::toggleSlidingMenu();
    settle();
    openDrawer();
    EXPECT_EQ(syncEntryText(), QStringLiteral("Synchronization"));
    EXPECT_EQ(shell.errors, QStringList());
}

TEST_F(SyncShellTest, TheMenuAndTheAccountDialogAreReadableAtNight)
{
    // The reading panel's own night switch.
    auto sub = std::dynamic_pointer_cast<MyStackBibleSubPanel>(AppUIUtil::myPanels().biblePanel->getMyStackBibleSubPanel());
    ASSERT_NE(sub, nullptr);
    auto* night = dynamic_cast<ImageButtonWidget*>(sub->nightModeButton->widget());
    ASSERT_NE(night, nullptr);
    clickWidget(night->button());
    ASSERT_TRUE(SpecUtil::isNightMode());

    // Light text on a dark ground, for the menu's buttons and the dialog's labels and fields.
    const auto lightness = [](const QColor& c) { return c.lightnessF(); };
    openDrawer();
    clickWidget(syncEntry());
    ASSERT_EQ(topName(), QStringLiteral("MyAlert"));
    auto* button = control<ButtonWidget>(QStringLiteral("alertButton0"));
    ASSERT_NE(button, nullptr);
    // The ground is taken from the painted picture, since that is what the user sees. The text
    // colour comes from the label, because pixels of smoothed letters would be mixtures of both
    // colours.
    const QImage face = button->grab().toImage();
    EXPECT_GT(lightness(button->label()->textColor()), 0.6);
    EXPECT_LT(lightness(face.pixelColor(4, face.height() / 2)), 0.4) << "the button's ground";
    clickAlertButton(0);
    ASSERT_EQ(topName(), QStringLiteral("MyRegCodeLoginDialog"));
    for (const char* name : {"emailTextView", "nameTextView", "dialogTitleTextView"}) {
        auto* label = control<TextViewWidget>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_GT(lightness(label->label()->textColor()), 0.6) << name;
    }
    // The input is a plain QLineEdit, whose text colour is held in its palette; the labels above
    // have a textColor() of their own.
    EXPECT_GT(lightness(field(QStringLiteral("emailEditText"))->palette().color(QPalette::Text)), 0.6);
}

// A login that never reached the server, then cancelled, leaves the account stored before it.
TEST_F(SyncShellTest, ACancelledLoginThatFailedKeepsTheAccountStoredBefore)
{
    struct Case {
        const char* name;
        bool account; // an account was stored before
        bool closeButton; // leaves by the title bar's close button instead of Cancel
    };
    // The first case has no account to return to, so there the cancelled login must leave nothing
    // behind.
    const Case cases[] = {{"no account, Cancel", false, false},
                          {"an account, Cancel", true, false},
                          {"an account, close button", true, true}};
    // Registered once and before the loop, because this needs the real server; the rounds below
    // point the program at a dead address. The returned hash lets a round restore the login
    // without a request.
    const QString readerHash = registerElsewhere(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A round starts with no account at all, so what the previous one left can't pass for a
        // restored value.
        sys()->removeProperty(QStringLiteral("USEREMAIL"));
        sys()->removeProperty(QStringLiteral("USERNAME"));
        MyRegLoginStore::remove();
        if (c.account) {
            setSetting("USEREMAIL", QStringLiteral("reader@example.org"));
            setSetting("USERNAME", QStringLiteral("Reader"));
            MyRegLoginStore::set(readerHash);
        }
        // The expected values are read back after the setup, so the same comparisons serve all
        // three cases, including the empty values of the first.
        const QString hash = MyRegLoginStore::get();
        const QString email = setting("USEREMAIL");
        const QString name = setting("USERNAME");
        // Nothing listens on port 1: the server is down.
        MySyncConfig::setBaseUrlOverride(QStringLiteral("http://127.0.0.1:1/"));
        // The account check of the e-mail fails as well; its messages are not this test's point.
        const auto dismissErrors = [&] {
            while (waitFor([&] { return !busy(); }) && topName() == QLatin1String("MyAlert"))
                clickAlertButton(0);
        };
        openSyncMenu(0);
        dismissErrors();
        ASSERT_EQ(topName(), QStringLiteral("MyRegCodeLoginDialog"));
        clickWidget(field(QStringLiteral("emailEditText")));
        retype(QStringLiteral("down@example.org"));
        // Going on to the name takes the focus out of the e-mail field, so the check of the new
        // address may fail and raise an alert, which is closed before saving.
        clickWidget(field(QStringLiteral("nameEditText")));
        retype(QStringLiteral("Down"));
        dismissErrors();
        // Drops the messages of the account checks, so that the wait below ends on one caused by
        // the save.
        shell.errors.clear();
        click(QStringLiteral("saveButton"));
        ASSERT_TRUE(waitFor([&] { return !busy() && !shell.errors.isEmpty(); }));
        EXPECT_TRUE(shell.errors.last().endsWith(QLatin1String("Please check your internet connection and try it again.")))
            << shell.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(setting("USEREMAIL"), QStringLiteral("down@example.org")) << "stored while the dialog is open";
        dismissErrors();
        ASSERT_EQ(topName(), QStringLiteral("MyRegCodeLoginDialog"));
        // Both ways out have to undo what the save stored, so the title bar's button is tested
        // beside Cancel.
        if (c.closeButton)
            click(QStringLiteral("dialogCloseImageButton"));
        else
            click(QStringLiteral("cancelButton"));
        ASSERT_TRUE(waitFor([&] { return topName().isEmpty(); }));
        EXPECT_EQ(setting("USEREMAIL"), email);
        EXPECT_EQ(setting("USERNAME"), name);
        EXPECT_EQ(MyRegLoginStore::get(), hash);
    }
    // The sync menu names the account that is stored, not the one that was tried.
    MySyncConfig::setBaseUrlOverride(server->baseUrl());
    openDrawer();
    clickWidget(syncEntry());
    ASSERT_EQ(topName(), QStringLiteral("MyAlert"));
    QStringList menu;
    // Hidden labels are left out, as they could hold text the user doesn't see. The bar keeps
    // neighbouring texts apart in the joined string.
    for (auto* label : top()->findChildren<TextLabel*>())
        if (label->isVisible())
            menu << label->text();
    const QString texts = menu.join(QLatin1Char('|'));
    EXPECT_TRUE(texts.contains(QLatin1String("(reader@example.org)"))) << texts.toStdString();
    EXPECT_FALSE(texts.contains(QLatin1String("down@example.org"))) << texts.toStdString();
}

// The cream buttons of the account dialog keep their text readable by day and at night.
TEST_F(SyncShellTest, TheAccountDialogsCreamButtonsAreReadable)
{
    // The relative luminance of the WCAG: the sRGB channels are made linear and then weighted by
    // how bright the eye finds them. Black gives 0 and white gives 1.
    const auto luminance = [](const QColor& c) {
        const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    // The WCAG contrast ratio. Black against white gives 1.05 / 0.05 = 21 and two equal colours
    // give 1. The lighter one goes on top, so the order of the arguments doesn't matter.
    const auto contrast = [&](const QColor& a, const QColor& b) {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    storeLogin(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        // The mode is set before the dialog is opened, so the dialog is built in the colours under
        // test.
        AppUIUtil::setNightMode(night);
        settle();
        openSyncMenu(0);
        ASSERT_TRUE(waitFor([&] { return !busy() && topName() == QLatin1String("MyRegCodeLoginDialog"); }));
        // The button for a new password belongs to an existing account, which is why a login is
        // stored before the loop.
        ASSERT_TRUE(shown(QStringLiteral("newPasswordButton"))) << "an existing account";
        for (const char* name : {"cancelButton", "newPasswordButton"}) {
            auto* button = control<ButtonWidget>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            const QImage face = button->grab().toImage();
            const QColor ground = face.pixelColor(4, face.height() / 2);
            // 4.5 is the WCAG's minimum contrast for text of normal size at level AA.
            EXPECT_GE(contrast(button->label()->textColor(), ground), 4.5) << name;
        }
        click(QStringLiteral("cancelButton"));
        ASSERT_TRUE(waitFor([&] { return topName().isEmpty(); }));
    }
}
