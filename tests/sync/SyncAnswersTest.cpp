/*
 * Checks the text forms a sync exchanges with its server, and what a run leaves untouched when the
 * answers are wrong. The first fixture drives MySync directly, without a run: values become
 * literals, rows become forms, and importXML turns answer text back into rows, numbers and errors.
 * The second fixture runs two devices under one account, with a change by B in the cloud and a new
 * note waiting on A, so a run on A has something to send and to fetch. Its tests replace the
 * answer of one operation or store bad rows in the cloud, then compare notes and messages.
 */
#include "SyncFixture.h"

#include "sync/MySync.h"
#include "sync/MySyncTables.h"
#include "util/MyUtilBase64.h"

#include <QScopeGuard>

namespace {

QString b64(const QString& text) { return MyUtilBase64::officialStringToBase64(text); }

class SyncForms : public SyncTest {
protected:
    // The fixture keeps the tables, so they outlive this call and the tests can look up column
    // lists in them. A second call replaces them, and references taken from the earlier ones then
    // dangle.
    MySync makeSync()
    {
        tables = std::make_unique<MySyncTables>();
        return MySync(tables->syncTableV, nullptr);
    }
    std::unique_ptr<MySyncTables> tables;
};

} // namespace

TEST_F(SyncForms, LiteralsOfTheRowForm)
{
    struct Case {
        QVariant value;
        const char* literal;
    };
    // Text holding markup characters or an apostrophe goes into CDATA, with apostrophes doubled
    // for SQL. Since "]]>" would end the section early, it is split over two: the first ends after
    // 'a]] and the second begins with the > that follows.
    const Case cases[] = {
        {QStringLiteral("abc"), "'abc'"},
        {QStringLiteral("It's"), "<![CDATA['It''s']]>"},
        {QVariant(), "null"},
        {QByteArray("\x01\xab", 2), "x'01AB'"},
        {qint64(-7), "-7"},
        {QStringLiteral("a]]>b<"), "<![CDATA['a]]]]><![CDATA[>b<']]>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MySync::getLiteral(c.value), QLatin1String(c.literal)) << c.literal;
}

TEST_F(SyncForms, ARowSurvivesTheTripThroughTheAnswerReader)
{
    MySync sync = makeSync();
    const auto& item = *tables->syncTableV.get(0);
    ASSERT_EQ(item.shortTableName, QStringLiteral("NOTE_I"));
    const QString awkward = QStringLiteral("x ]]> y & \"z\" 'w' <tag>\nline");
    // The values are matched to the table's columns by position, so the awkward text at index 1 is
    // the one read back from sqlValueV.at(1) below.
    const QString form = MySync::getRowForm(item, {qint64(7), awkward, qint64(2), QStringLiteral("2024-01-02 03:04:05"), qint64(5), qint64(1)});
    const MySyncAnswer answer = sync.importXML(
        QStringLiteral("<answer><xml_data>") + b64(form) + QStringLiteral("</xml_data><xml_data del=\"y\">") +
        b64(MySync::getDeletionForm(QStringLiteral("NOTE_I"), QStringLiteral("a]]>b"))) +
        QStringLiteral("</xml_data></answer>"));
    ASSERT_EQ(answer.importRowV.size(), 2);
    const ImportRow& row = answer.importRowV.first();
    EXPECT_FALSE(row.del);
    EXPECT_EQ(row.short_table, QStringLiteral("NOTE_I"));
    EXPECT_EQ(row.unique, QStringLiteral("7"));
    EXPECT_EQ(row.columnV, item.columnV);
    // The reader has to remove the CDATA wrapping and join its sections, but keep the SQL quoting:
    // what is left must equal what quote2 makes of the original text.
    EXPECT_EQ(MySync::checkedLiteral(row.sqlValueV.at(1)), MyDbSQL::quote2(awkward));
    EXPECT_TRUE(answer.importRowV.at(1).del);
    EXPECT_EQ(answer.importRowV.at(1).unique, QStringLiteral("a]]>b"));
}

TEST_F(SyncForms, AnswerElements)
{
    MySync sync = makeSync();
    // Unreadable numbers become 0 and do not fail the answer: "x" gives an upload id of 0, and the
    // count "abc" still leaves an entry for NOTE_I. An empty error text is dropped, the others are
    // joined by line breaks with entities decoded, and an empty xml_data adds no row.
    MySyncAnswer answer = sync.importXML(
        QStringLiteral("<answer><DEV_ID>12</DEV_ID><server_up_id>x</server_up_id><reserve from=\"120\" to=\"122\"/>"
                       "<tablecount short_table=\"NOTE_I\" count=\"abc\"/><error error=\"\"/><error error=\"one\"/>"
                       "<error error=\"two &amp; more\"/><mustcontinue/><xml_data></xml_data></answer>"));
    EXPECT_EQ(answer.import_dev_id, 12);
    EXPECT_EQ(answer.import_server_up_id, 0);
    EXPECT_EQ(answer.import_reserve_from, 120);
    EXPECT_EQ(answer.import_reserve_to, 122);
    EXPECT_TRUE(answer.import_tablecount.containsKey(QStringLiteral("NOTE_I")));
    EXPECT_EQ(answer.import_tablecount.get(QStringLiteral("NOTE_I")), 0);
    EXPECT_EQ(answer.getErrors(), QStringLiteral("one\ntwo & more"));
    EXPECT_TRUE(answer.import_mustcontinue);
    EXPECT_TRUE(answer.importRowV.isEmpty());

    answer = sync.importXML(QStringLiteral("<html><h1>503 Service Unavailable</h1></html>"));
    ASSERT_EQ(answer.errorV.size(), 1);
    EXPECT_TRUE(answer.errorV.first().startsWith(
        QStringLiteral("Please check your internet connection and try it again.\n\n")));
    // Words of failure without any markup are not reported as an error at this level, unlike the
    // HTML page above.
    answer = sync.importXML(QStringLiteral("Fatal error somewhere"));
    EXPECT_FALSE(answer.isError());
    // A payload that decodes but does not parse records an error and still adds a row, so the row
    // count alone does not tell that an answer was good. Text that is not base64 throws instead.
    answer = sync.importXML(QStringLiteral("<xml_data>") + b64(QStringLiteral("<other>1</other>")) +
                            QStringLiteral("</xml_data>"));
    EXPECT_EQ(answer.getErrors(), QStringLiteral("xml_data parse error"));
    EXPECT_EQ(answer.importRowV.size(), 1);
    EXPECT_THROW(sync.importXML(QStringLiteral("<xml_data>***</xml_data>")), MyException);
}

TEST_F(SyncForms, DownloadedValuesMustBeSingleLiterals)
{
    struct Case {
        const char* literal;
        bool ok;
    };
    // A doubled apostrophe stays inside its literal, so 'a''b' passes, while an operator, a call
    // or a second statement makes the text more than one literal. Blob digits must come in pairs,
    // which rules out x'0'. The result is an optional, empty on refusal.
    const Case cases[] = {{"null", true},         {"-12", true},       {"'a''b'", true},
                          {"x'00FF'", true},      {"'a'); DROP TABLE item; --", false},
                          {"'a' || 'b'", false},  {"1 OR 1=1", false}, {"x'0'", false},
                          {"", false},            {"abs(1)", false}};
    for (const Case& c : cases)
        EXPECT_EQ(MySync::checkedLiteral(QLatin1String(c.literal)).has_value(), c.ok) << c.literal;
}

TEST_F(SyncForms, AnUploadBatchIsBase64OfTheJoinedItems)
{
    const QString one = b64(QStringLiteral("first>>?")), two = b64(QStringLiteral("second"));
    // The items are base64 already, and that alphabet has no '|', so the joined text can be split
    // without doubt. The whole is then encoded once more, with '.' standing for '+', which is why
    // it is mapped back before decoding.
    const QString field = MySync::encodeBatch(one + QLatin1Char('|') + two);
    QString back = field;
    back.replace(QLatin1Char('.'), QLatin1Char('+'));
    EXPECT_FALSE(field.contains(QLatin1Char('+')));
    EXPECT_EQ(MyUtilBase64::officialBase64ToString(back), one + QLatin1Char('|') + two);
}

// ---- Broken answers change nothing ----

namespace {

class BrokenAnswers : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        login(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"), true);
        addNote(QStringLiteral("Grace"), QStringLiteral("first"));
        sync();
        // Another device changes the note, so a download would bring something.
        use(b);
        login();
        setSetting("SYNC_ASK_FOR_DELETE", QStringLiteral("NOT_ASK"));
        // B must fetch the note first, because the query below takes the id of the one row this
        // brings.
        sync();
        auto db = AppUtil::getNoteDb();
        db->setItemContent(db->queryValue(QStringLiteral("SELECT id FROM item")).toInt(), QStringLiteral("changed on B"));
        sync();
        use(a);
        // Added after A's last sync, so it is still waiting to be uploaded when each test begins.
        addNote(QStringLiteral("New on A"), QStringLiteral("waiting"));
        ASSERT_EQ(errors, QStringList());
    }
};

} // namespace

TEST_F(BrokenAnswers, ANonsenseAnswerShowsAnErrorAndLeavesTheRowsAlone)
{
    using Fault = SyncServer::Fault;
    // The 65,536 letters fill the cap by themselves, and the tags around them push the answer past
    // it.
    const QByteArray oversized = "<dev_id>3</dev_id><xml_data>" + QByteArray(64 * 1024, 'A') + "</xml_data>";
    struct Case {
        const char* name;
        const char* operation;
        Fault fault;
        const char* errorPart;
    };
    // The reservations probe the edges of a 32-bit id. 5 to 4 holds no id; 4294967296 is 2^32,
    // which would shrink to 0 in an int; 2147483647 is the last valid id, so a range ending one
    // later must fail too. From the largest to the smallest 64-bit number, to - from + 1 wraps
    // round to 2, so a check on the count alone would accept it.
    const Case cases[] = {
        {"garbage connect", "CONNECT", {"<html>nothing here</html>"}, "dev_id can not be 0"},
        {"empty connect", "CONNECT", {""}, "dev_id can not be 0"},
        {"no run token",
         "CONNECT",
         {"<dev_id>3</dev_id><reg_email_id>1</reg_email_id><server_up_id>99</server_up_id>"},
         "server_up_id_random"},
        {"cut connect", "CONNECT", {{}, true}, "internet connection"},
        {"silent connect", "CONNECT", {{}, false, true}, "internet connection"},
        {"no reservation", "PREPARE_UPLOAD_RESERVE", {"<answer/>"}, "import_reserve_from == 0"},
        {"short reservation", "PREPARE_UPLOAD_RESERVE", {"<reserve from=\"5\" to=\"4\"/>"}, "too small"},
        {"reservation past the int ids",
         "PREPARE_UPLOAD_RESERVE",
         {"<reserve from=\"4294967296\" to=\"4294967300\"/>"},
         "outside the ids"},
        {"reservation that wraps round",
         "PREPARE_UPLOAD_RESERVE",
         {"<reserve from=\"9223372036854775807\" to=\"-9223372036854775808\"/>"},
         "outside the ids"},
        {"reservation ending past the ids",
         "PREPARE_UPLOAD_RESERVE",
         {"<reserve from=\"2147483647\" to=\"2147483648\"/>"},
         "outside the ids"},
        {"refused upload", "UPLOAD", {"<error error=\"disk full\"/>"}, "disk full"},
        {"row not base64", "DOWNLOAD", {"<xml_data>%%%</xml_data>"}, "Base64"},
        {"cut download", "DOWNLOAD", {{}, true}, "internet connection"},
        {"server failure page", "DOWNLOAD", {"<b>Fatal error</b>: in sync.php"}, "internet connection"},
        // Over the cap of a sync answer (64 KiB here).
        {"connect over the cap", "CONNECT", {oversized}, "The server's answer is larger than 64 KB"},
        {"download over the cap", "DOWNLOAD", {oversized}, "The server's answer is larger than 64 KB"},
    };
    MyUtilHttp::setTransferTimeout(300);
    MyUtilHttp::setLimit(MyHttpAnswer::SyncPage, MyHttpLimit{64 * 1024, 60000});
    // The limit outlives the test, so the guard resets it even when an ASSERT returns early.
    const auto limitRestored = qScopeGuard([] { MyUtilHttp::setLimit(MyHttpAnswer::SyncPage, std::nullopt); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        // The state is captured anew for each case, since a run that got past the reservation may
        // have given rows new ids.
        const QStringList before = notes();
        const auto ids = [] { return AppUtil::getNoteDb()->queryRows(QStringLiteral("SELECT id, mod_dev_id FROM item ORDER BY id")).rows; };
        const auto idsBefore = ids();
        const QString position = setting("DEV_UP_ID");
        const QString operation = QLatin1String(c.operation);
        const Fault fault = c.fault;
        // Only the named operation is spoilt. The others get nullopt and their normal answer, so
        // the run really reaches the step under test.
        server->setFault([operation, fault](const QString& op) -> std::optional<Fault> {
            if (op == operation)
                return fault;
            return std::nullopt;
        });
        sync();
        server->setFault(nullptr);
        EXPECT_EQ(notes(), before);
        // Up to the reservation nothing is renumbered (the first run past it keeps its new ids).
        if (operation == QLatin1String("CONNECT") || operation == QLatin1String("PREPARE_UPLOAD_RESERVE")) {
            EXPECT_EQ(ids(), idsBefore);
        }
        // The position must stay put, or the next run would start after B's change and never fetch
        // it.
        EXPECT_EQ(setting("DEV_UP_ID"), position);
        ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(errors.first().contains(QLatin1String(c.errorPart))) << errors.first().toStdString();
        // No secret reaches the message or the error log.
        QFile log(a.filePath(QStringLiteral("errorlog.txt")));
        // A log that cannot be opened counts as empty text, so a case that writes none still
        // passes.
        const QString logged = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        for (const QString& text : {errors.first(), logged}) {
            EXPECT_FALSE(text.contains(QLatin1String("$2b$")));
            EXPECT_FALSE(text.contains(QLatin1String("pwbc")));
        }
    }
    // Once the server answers properly again, the same run completes.
    errors.clear();
    sync();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(notes(), (QStringList{QStringLiteral("Grace|changed on B"), QStringLiteral("New on A|waiting")}));
}

TEST_F(BrokenAnswers, ABadRowIsLeftOutAndTheRestOfThePageApplied)
{
    // Rows another device wrote into the cloud that are no rows, stored after B's change.
    const char* const bad[][2] = {
        {"NOTE_I", "<c n=\"id\">77</c><c n=\"name\">'x'); DELETE FROM item; "
                   "--</c><short_table>NOTE_I</short_table><unique>77</unique>"},
        {"NOTE_IC",
         "<c n=\"item_id\">78</c><c n=\"no_such_column\">1</c><short_table>NOTE_IC</short_table><unique>78</unique>"},
        {"XX_I", "<c n=\"id\">79</c><short_table>XX_I</short_table><unique>79</unique>"},
    };
    // The counter is raised before each insert and copied into the row, so every bad row gets its
    // own place after B's change. The forms fail in turn on a value that is no literal, an unknown
    // column and an unknown table.
    for (const auto& [table, form] : bad) {
        server->store().exec(QStringLiteral("UPDATE account SET seq = seq + 1"));
        server->store().exec(
            QStringLiteral("INSERT INTO row (account_id, short_table, unique_code, deleted, form, seq, run_up_id)"
                           " SELECT id, ?, ?, 0, ?, seq, 0 FROM account"),
            {QString::fromLatin1(table), QString::fromLatin1(table).toLower(), QString::fromLatin1(form)});
    }
    sync();
    EXPECT_EQ(notes(), (QStringList{QStringLiteral("Grace|changed on B"), QStringLiteral("New on A|waiting")}));
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    for (const char* told :
         {"could not be applied were left out: 3", "not one literal", "unknown column", "missing short_table"})
        EXPECT_TRUE(errors.first().contains(QLatin1String(told))) << told << "\n" << errors.first().toStdString();
    // The next run starts after them.
    errors.clear();
    // Rows left out still move the position on, so they are reported once and not at every run.
    sync();
    EXPECT_EQ(errors, QStringList());
    use(b);
    sync();
    EXPECT_EQ(notes(), (QStringList{QStringLiteral("Grace|changed on B"), QStringLiteral("New on A|waiting")}));
}
