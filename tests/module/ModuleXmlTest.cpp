/*
 * Checks the module catalogue from four sides: the XML form of a record, the lists of downloadable
 * codes, the recommendations and the language names. In the XML tests a MyModule goes out through
 * getModuleXML, comes back through readModuleXML under the rules of hungarianDesktop(), and the
 * two records are compared as one line of text made by fields(). The later tests compare lists and
 * names with fixed expectations, so a change to the catalogue has to be repeated here. Interface
 * language and system locale are shared state that the fixture resets before each test; a test
 * that needs others calls setLanguage before it asks the catalogue.
 */
#include "CatalogueFixture.h"

#include "util/MyHtmlElement.h"

namespace {

// Decodes the literal as UTF-8, so that names with accents in the tables below, such as "Görög",
// compare as characters and not byte by byte.
QString q(const char* s) { return QString::fromUtf8(s); }

/// What the desktop program takes: values for Hungarian readers, and values
/// of no platform or of "PC".
MyModule::XMLRules hungarianDesktop()
{
    MyModule::XMLRules rules;
    // Both conditions must hold, and a null attribute value passes either one: a plain title is
    // taken, a title with lang="de" is refused. The other rules stay unset here;
    // ReaderRulesSkipValuesAndDropRecords adds them to its own copy.
    rules.acceptValue = [](const MyHtmlElement& e) {
        const QString lang = e.getAttributeValue(QStringLiteral("lang"));
        const QString platform = e.getAttributeValue(QStringLiteral("platform"));
        return (lang.isNull() || lang == QLatin1String("hu")) && (platform.isNull() || platform == QLatin1String("PC"));
    };
    return rules;
}

// The count is checked with EXPECT because ASSERT cannot be used in a function that returns a
// value. No record gives a null pointer; more than one fails the check but still returns the
// first.
std::shared_ptr<MyModule> readOne(const QString& xml)
{
    const auto records = MyModule::readModuleXML(xml, hungarianDesktop());
    EXPECT_EQ(records.size(), 1) << xml.toStdString();
    return records.empty() ? nullptr : records.elementAt(0);
}

/// The fields the XML form carries, as one comparable text.
QString fields(const MyModule& m)
{
    // An unset date becomes "-", so a date lost or invented between writing and reading shows up
    // as a difference.
    const auto date = [](const std::optional<Date>& d) { return d ? d->toString(Qt::ISODate) : QStringLiteral("-"); };
    // Joining makes a null and an empty text look the same, which lets a looked-up record equal
    // one that was read back. The Android minimum version is not among the fields, because it is
    // written with platform="ANDROID" and hungarianDesktop() refuses that value.
    return QStringList{m.moduleCode, m.moduleShortName, m.moduleShortNameHu, m.title, m.titleHu, m.getDbXMLtype(),
                       m.version, m.htmlDescription, m.htmlDescriptionHu, m.smallImageUrl, m.largeImageUrl, m.lang,
                       m.downloadUrl, m.downloadSize, m.fileSize, date(m.fileDate), m.minimumProgramVersion,
                       QString::number(m.recommended), QString::number(m.downloadOrder),
                       m.isWithStrong ? QStringLiteral("strong") : QStringLiteral("-"), m.topic, m.author, m.publisher,
                       m.christiangroup, date(m.moduleDate)}
        .join(QLatin1Char('|'));
}

} // namespace

TEST_F(CatalogueTest, EveryBuiltInRecordSurvivesItsXmlForm)
{
    // The start values of the reader are empty texts where the lookup leaves
    // them unset: compare what the form can carry.
    for (const QString& code : MyModule::getCatalogueCodes().list) {
        MyModule m(code);
        // A leap day two seconds before midnight: a conversion that moved the time forward by
        // those two seconds would land on 1 March and change the compared text.
        m.moduleDate = Date::fromDateAndTime(2024, 2, 29, 23, 59, 58);
        const auto back = readOne(m.getModuleXML());
        // Stops the test at the first code that cannot be read back, since the next line
        // dereferences the pointer.
        ASSERT_TRUE(back) << code;
        EXPECT_EQ(fields(*back), fields(m)) << code;
    }
}

// The values carry markup of their own: author closes its element and opens a downloadUrl,
// publisher ends a CDATA section and offers another title, topic holds an entity that must stay as
// typed. fields() covers the targets as well as the sources, so text spilling from one field into
// another fails the comparison too.
TEST_F(CatalogueTest, HostileValuesComeBackUnchangedAndAddNoField)
{
    MyModule m(QStringLiteral("KJV"));
    m.title = QStringLiteral("A & B <i>");
    m.author = QStringLiteral("</author><downloadUrl>http://evil.example/x.zip</downloadUrl><author>");
    m.publisher = QStringLiteral("]]><title>Hijacked</title><![CDATA[");
    m.htmlDescription = QStringLiteral("<p>x]]></htmlDescription><downloadUrl>http://evil.example/</downloadUrl></p>");
    m.topic = QStringLiteral("&amp; stays &amp;");
    m.version = QStringLiteral("1 < 2");
    const QString xml = m.getModuleXML();
    auto back = readOne(xml);
    ASSERT_TRUE(back);
    EXPECT_EQ(fields(*back), fields(m));
    // Stored and read again (the stored form is read by the same reader).
    back = readOne(back->getModuleXML() + QStringLiteral("\n\n"));
    ASSERT_TRUE(back);
    // Compared with the literal from the catalogue: after two writes and two reads, neither the
    // downloadUrl inside author nor the one inside htmlDescription has taken its place.
    EXPECT_EQ(back->downloadUrl, QStringLiteral("download/Bible-KJV.zip"));
    EXPECT_EQ(back->title, m.title);
}

TEST_F(CatalogueTest, WrittenForm)
{
    // Starts from an empty record, so the expected text also shows which elements are left out:
    // version, moduleDate and the other fields not set here leave no trace.
    MyModule m = MyModule::fromEmpty();
    m.moduleCode = QStringLiteral("X");
    m.title = QStringLiteral("T & U");
    m.isDict = true;
    m.lang = QStringLiteral("en");
    m.downloadUrl = QStringLiteral("download/Dict-X.zip");
    m.downloadSize = QStringLiteral("1.0 MB");
    m.htmlDescription = QStringLiteral("plain");
    m.recommended = 3;
    m.author = QStringLiteral("Smith");
    m.minimumProgramVersionAndroid = QStringLiteral("2.2.0");
    // The time of day is not written: 10:00 on 17 April 2019 becomes 2019-04-17.
    m.fileDate = Date::fromDateAndTime(2019, 4, 17, 10, 0);
    // Fixes the order of the elements as well as their form. Title and description are wrapped in
    // CDATA while a simple author is written bare, and the recommendation carries the platform
    // "PC".
    EXPECT_EQ(m.getModuleXML(), QStringLiteral("<module>\n"
                                               "<moduleCode>X</moduleCode>\n"
                                               "<title><![CDATA[T & U]]></title>\n"
                                               "<type>DICT</type>\n"
                                               "<htmlDescription><![CDATA[plain]]></htmlDescription>\n"
                                               "<language>en</language>\n"
                                               "<downloadUrl>download/Dict-X.zip</downloadUrl>\n"
                                               "<downloadSize>1.0 MB</downloadSize>\n"
                                               "<fileDate>2019-04-17</fileDate>\n"
                                               "<minimumProgramVersion platform=\"ANDROID\">2.2.0</minimumProgramVersion>\n"
                                               "<recommended platform=\"PC\">3</recommended>\n"
                                               "<author>Smith</author>\n"
                                               "</module>"));
    // A record without kind writes an empty type and reads back as a Bible.
    m.isDict = false;
    EXPECT_TRUE(m.getModuleXML().contains(QStringLiteral("<type></type>")));
    EXPECT_TRUE(readOne(m.getModuleXML())->isBible);
}

TEST_F(CatalogueTest, ReaderToleratesCaseOrderAndBadValues)
{
    const QString xml = q(R"(<source><MODULE>
<ShortName>ABC</ShortName>
<TITLE>First</TITLE><title>Second</title>
<fileDate>2020.05.06</fileDate>
<recommended>seven</recommended>
<downloadOrder>12</downloadOrder>
<isWithStrong>Y</isWithStrong>
<moduleDate>not a date</moduleDate>
<minimumandroidprogramversion>1</minimumandroidprogramversion>
<valid>no</valid>
<unknown>?</unknown>
</MODULE>
text between
<module><moduleCode>DEF</moduleCode><type>MAP</type><moduleDate>2021-01-02</moduleDate><fileDate>2021-13-45</fileDate></module></source>)");
    const auto records = MyModule::readModuleXML(xml, hungarianDesktop());
    // Neither the valid element saying "no", nor the unknown element, nor the text between the
    // modules drops a record or adds one.
    ASSERT_EQ(records.size(), 2);
    const MyModule& a = *records.elementAt(0);
    // The first record has no moduleCode element; its code comes from ShortName.
    EXPECT_EQ(a.moduleCode, QStringLiteral("ABC"));
    // When an element is repeated, the later value wins, and the case of the tag makes no
    // difference.
    EXPECT_EQ(a.title, QStringLiteral("Second"));
    // Dates are read with dots as well as with hyphens.
    EXPECT_EQ(a.fileDate->date(), QDate(2020, 5, 6));
    // Text that is no number leaves 0, while the "12" of downloadOrder beside it is read as usual.
    EXPECT_EQ(a.recommended, 0);
    EXPECT_EQ(a.downloadOrder, 12);
    EXPECT_TRUE(a.isWithStrong);
    EXPECT_FALSE(a.moduleDate) << "a bad date leaves the field unset";
    // The record names no type, and a Bible is the default.
    EXPECT_TRUE(a.isBible);
    EXPECT_TRUE(a.lang.isEmpty() && a.downloadUrl.isNull());
    const MyModule& b = *records.elementAt(1);
    EXPECT_EQ(b.getDbXMLtype(), QStringLiteral("MAP"));
    EXPECT_EQ(b.moduleDate->date(), QDate(2021, 1, 2));
    // Month 13 and day 45 have the shape of a date but name no day, so the field stays unset
    // although moduleDate in the same record is read.
    EXPECT_FALSE(b.fileDate);
}

TEST_F(CatalogueTest, ReaderRulesSkipValuesAndDropRecords)
{
    MyModule::XMLRules rules = hungarianDesktop();
    // Judges the record as a whole, unlike acceptValue, which judges single values: B names the
    // platform Android and is dropped with everything in it.
    rules.platformOk = [](const QString& platform, const QString&) { return platform.isNull() || platform == "PC"; };
    // Compared as text: "9.6.0" sorts after "9.5.0" at the second digit, which is what drops C.
    rules.versionOk = [](const QString& version) { return version <= QStringLiteral("9.5.0"); };
    const QString xml = q(R"(
<module><moduleCode>A</moduleCode><title lang="de">Deutsch</title><title>Plain</title>
<minimumProgramVersion platform="ANDROID">99.0</minimumProgramVersion></module>
<module><moduleCode>B</moduleCode><platform>Android</platform><title>Gone</title></module>
<module><moduleCode>C</moduleCode><minimumProgramVersion>9.6.0</minimumProgramVersion></module>
<module><moduleCode>D</moduleCode><htmlDescription lang="hu"><![CDATA[<p>Magyar</p>]]> ignored</htmlDescription></module>)");
    const auto records = MyModule::readModuleXML(xml, rules);
    // A and D remain. A would fail versionOk with its "99.0", but that value is meant for ANDROID,
    // so acceptValue refuses it and the record survives.
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.elementAt(0)->title, QStringLiteral("Plain"));
    EXPECT_TRUE(records.elementAt(0)->minimumProgramVersion.isNull());
    EXPECT_EQ(records.elementAt(1)->moduleCode, QStringLiteral("D"));
    // The lang attribute sends the value to the Hungarian field, and the text after the CDATA
    // section is not part of it.
    EXPECT_EQ(records.elementAt(1)->htmlDescriptionHu, QStringLiteral("<p>Magyar</p>"));
}

// ---------------------------------------------------------------- type lists

TEST_F(CatalogueTest, TypeListsHoldTheDownloadableCodes)
{
    // One row for each list: the function that returns it, its length, the type its records must
    // report, and the codes at its two ends.
    struct List {
        MyVector<QString> (*get)();
        int count;
        const char* type;
        const char* first;
        const char* last;
    };
    const List lists[] = {
        {MyModule::getBibleTypes, 172, "BIBLE", "ALXX", "YLT"},
        {MyModule::getDictTypes, 25, "DICT", "BDB", "Vine OT"},
        {MyModule::getCmtTypes, 23, "CMT", "Barnes", "Wesley"},
        {MyModule::getEbookTypes, 17, "EBOOK", "American Bible Society Maps", "Westminster"},
        {MyModule::getCrossrefTypes, 2, "REF", "RefKG", "RefNave"},
        {MyModule::getAudioBibleTypes, 2, "AUDIOBIBLE", "AudioBiblia CD", "hangosbiblia.example"},
        {MyModule::getTransTypes, 62, "TRANSL", "ER_af_en", "FD_sv_en"},
        {MyModule::getMapTypes, 4, "MAP", "BibleMaps", "MapQuestOpenAerial"},
    };
    // These codes are listed but have no catalogue record, so the lookups in the loop skip them.
    // The check after the loop fails as soon as one of them gains a record, and it must then leave
    // this list.
    const QStringList withoutEntry = {"EngLXX2012", "EngLXX2012UK", "JapBungo", "JapDenmo",
                                      "JapKougo",   "JapMeiji",     "JapRaguet"};
    // Shared by all the lists, so a code repeated within one list or found in two of them fails.
    QSet<QString> seen;
    for (const List& l : lists) {
        const QStringList codes = list(l.get());
        SCOPED_TRACE(l.type);
        EXPECT_EQ(codes.size(), l.count);
        EXPECT_EQ(codes.first(), q(l.first));
        EXPECT_EQ(codes.last(), q(l.last));
        for (const QString& code : codes) {
            EXPECT_FALSE(seen.contains(code)) << code;
            seen.insert(code);
            if (withoutEntry.contains(code))
                continue;
            const MyModule m(code);
            EXPECT_TRUE(m.isValid()) << code;
            EXPECT_EQ(m.getDbXMLtype(), QString::fromLatin1(l.type)) << code;
            EXPECT_FALSE(m.lang.isEmpty()) << code;
            // Of the codes looked up here, Strong_HU_HEB2 alone may lack a description.
            EXPECT_FALSE(m.htmlDescription.isEmpty() && code != QLatin1String("Strong_HU_HEB2")) << code;
        }
    }
    for (const QString& code : withoutEntry)
        EXPECT_TRUE(MyModule::getCatalogueTable(code).isNull()) << code;
    // By now seen holds the codes of all eight lists. PorAA is in none of them, yet
    // RecommendationsByMainLanguage expects it for pt_BR.
    EXPECT_FALSE(seen.contains(QStringLiteral("ER_hu_en")));
    EXPECT_FALSE(seen.contains(QStringLiteral("Strong_EN")));
    EXPECT_FALSE(seen.contains(QStringLiteral("PorAA")));

    // The codes the lists name keep their order.
    const QStringList bibles = list(MyModule::getBibleTypes());
    const QStringList named = {"ALXX", "ACV", "AKJV", "NASB", "NASB+", "Ndebele", "NBLH", "WHNU", "WLC", "YLT"};
    // indexOf gives -1 for a code that is not found, which is never greater than at, so a missing
    // code fails just as one out of order does.
    int at = -1;
    for (const QString& code : named) {
        const int next = static_cast<int>(bibles.indexOf(code));
        EXPECT_GT(next, at) << code;
        at = next;
    }
    EXPECT_EQ(list(MyModule::getEbookTypes()).mid(0, 2), (QStringList{"American Bible Society Maps", "CSSA"}));
}

TEST_F(CatalogueTest, AllDownloadableCodesFollowTheFlags)
{
    EXPECT_TRUE(MyModule::getAllDownloadableModuleTypes(false, false, false, false, false, false).empty());
    const QStringList all = list(MyModule::getAllDownloadableModuleTypes());
    // The sum of the eight counts above: 172 + 25 + 23 + 17 + 2 + 2 + 62 + 4 = 307. A change to
    // one list has to be made here too.
    EXPECT_EQ(all.size(), 307);
    EXPECT_EQ(all.first(), QStringLiteral("ALXX"));
    EXPECT_EQ(all.last(), QStringLiteral("MapQuestOpenAerial"));
    // The second flag covers three lists at once: dictionaries, commentaries and e-books, 65 codes
    // together.
    EXPECT_EQ(list(MyModule::getAllDownloadableModuleTypes(false, true, false, false, false, false)).size(), 25 + 23 + 17);
    EXPECT_EQ(list(MyModule::getAllDownloadableModuleTypes(false, false, false, true, false, false)),
              list(MyModule::getAudioBibleTypes()));
}

TEST_F(CatalogueTest, CodesByLanguage)
{
    // All the flags are on, so the absence of the audio code below cannot come from a flag that is
    // switched off.
    const QStringList hu = list(MyModule::getAllDownloadableModuleTypesFromLang(QStringLiteral("hu"), true, true, true,
                                                                                 true, true));
    EXPECT_TRUE(hu.contains(QStringLiteral("HUN")));
    EXPECT_TRUE(hu.contains(QStringLiteral("FD_en_hu")));
    EXPECT_FALSE(hu.contains(QStringLiteral("AudioBiblia CD"))) << "audio is never listed";
    const QStringList en = list(MyModule::getAllDownloadableModuleTypesFromLang(QStringLiteral("en"), true, false,
                                                                                 false, false, false));
    EXPECT_TRUE(en.contains(QStringLiteral("JapKougo"))) << "no entry: empty language counts as English";
    EXPECT_TRUE(en.contains(QStringLiteral("KJV")));
    // With a Hungarian interface a Hungarian title files a record under "hu".
    setLanguage(QStringLiteral("hu"), QStringLiteral("hu_HU"));
    EXPECT_TRUE(list(MyModule::getAllDownloadableModuleTypesFromLang(QStringLiteral("hu"), false, false, false, false,
                                                                     true))
                    .contains(QStringLiteral("BibleMaps")));
}

// ---------------------------------------------------------------- recommendation

TEST_F(CatalogueTest, RecommendationsByMainLanguage)
{
    struct Case {
        const char* locale;
        bool bibles, dicts, refs, transl, maps;
        QStringList expected;
    };
    // The flags do not act alike in each language. For hu_HU the Bible flag alone also brings
    // dictionaries, cross references and maps, while de_DE gets its dictionaries here with the
    // dictionary flag set and nothing for translations. The order of the expected codes counts as
    // well.
    const Case cases[] = {
        {"hu_HU", true, false, false, false, false,
         {"HUN", "IMIT", "KJV", "Strong_HU", "Strong_HU2", "Strong_HU_HEB", "Strong_HU_HEB2", "Scofield jegyzet",
          "GreekHebrew", "HebrewGreek", "RefKG", "RefNave", "BibleMaps", "Countries", "NASABlueMarble"}},
        {"hu_HU", false, false, false, true, false, {"FD_en_hu"}},
        {"de_DE", false, false, false, true, false, {}},
        {"de_DE", true, true, false, false, false,
         {"GerElb1905", "GerSch2000", "BDB", "Thayer", "GreekHebrew", "HebrewGreek", "MAK", "Bengel", "Scofield"}},
        {"en_US", true, true, true, false, true,
         {"KJV", "NASB+", "ISBE", "BDB", "Thayer", "GreekHebrew", "HebrewGreek", "Scofield", "RefNave", "BibleMaps",
          "Countries", "NASABlueMarble"}},
        {"pt_BR", true, false, false, true, false, {"PorAA", "PorJFA-RA(Br)", "ER_en_pt"}},
        {"fi_FI", true, false, false, false, false, {"FinBiblia", "FinPR", "KJV"}},
    };
    for (const Case& c : cases) {
        // The interface stays English while the locale changes, so the differences between the
        // rows with equal flags come from the locale. Nothing is installed in the fixture's empty
        // folder, so no recommendation is held back.
        setLanguage(QStringLiteral("en"), q(c.locale));
        EXPECT_EQ(list(MyModule::getRecommendedModuleTypes(nullptr, c.bibles, c.dicts, c.refs, c.transl, c.maps)),
                  c.expected)
            << c.locale;
    }
}

TEST_F(CatalogueTest, RecommendationLeavesOutInstalledUnlessNewer)
{
    setLanguage(QStringLiteral("en"), QStringLiteral("en_US"));
    // The file's modification time dates the installed module: 1 January 2020 is older than the 1
    // June 2020 offered below, which is what brings KJV back.
    installBible(QStringLiteral("KJV"), QDateTime(QDate(2020, 1, 1), QTime(12, 0)));
    EXPECT_EQ(list(MyModule::getRecommendedModuleTypes(nullptr, true, false, false, false, false)),
              (QStringList{"NASB+"}));
    // A site that offers a newer file puts the module back, after the others.
    MyVector<std::shared_ptr<MyModule>> site;
    auto offer = std::make_shared<MyModule>(QStringLiteral("KJV"));
    offer->fileDate = Date::fromDateAndTime(2020, 6, 1);
    site.add(offer);
    EXPECT_EQ(list(MyModule::getRecommendedModuleTypes(&site, true, false, false, false, false)),
              (QStringList{"NASB+", "KJV"}));
}

// ---------------------------------------------------------------- language names

TEST_F(CatalogueTest, LanguageNames)
{
    struct Case {
        const char* code;
        const char* english;
        const char* hungarian;
        const char* german;
    };
    // "nds" has a name of its own only in German; the other two interfaces show "de nds". The last
    // three rows expect an empty text: a code in capitals, an unknown code and no code at all.
    const Case cases[] = {{"hu", "Hungarian", "Magyar", "Ungarisch"},
                          {"por", "Portuguese", "Portugál", "Portugiesisch"},
                          {"pt", "Portuguese", "Portugál", "Portugiesisch"},
                          {"nds", "de nds", "de nds", "Niederdeutsch"},
                          {"ceb", "Cebuano", "Cebuano", "Cebuano"},
                          {"tl", "Tagalog (Filipino)", "Tagalog (Filipino)", "Tagalog"},
                          {"grc", "Greek", "Görög", "Altgriechisch"},
                          {"EN", "", "", ""},
                          {"x-E-KEK", "", "", ""},
                          {"", "", "", ""}};
    for (const Case& c : cases) {
        // The locale stays en_US throughout, so the names can only follow the interface language.
        // Qt treats a null and an empty text as equal, so the empty rows accept either.
        setLanguage(QStringLiteral("en"), QStringLiteral("en_US"));
        EXPECT_EQ(MyModule::getLangFordit(q(c.code)), q(c.english)) << c.code;
        setLanguage(QStringLiteral("hu"), QStringLiteral("en_US"));
        EXPECT_EQ(MyModule::getLangFordit(q(c.code)), q(c.hungarian)) << c.code;
        setLanguage(QStringLiteral("de"), QStringLiteral("en_US"));
        EXPECT_EQ(MyModule::getLangFordit(q(c.code)), q(c.german)) << c.code;
    }
}
