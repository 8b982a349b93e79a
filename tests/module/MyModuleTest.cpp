/*
 * Tests the module catalogue: which table holds each code, the record a MyModule builds from its
 * code, and the answers that record gives about kind, pictures, interface language, cloning,
 * installation and newer files. Most tests walk an array of cases, build a fresh MyModule per case
 * and compare its fields with literals. The kind runs through all of it, since the package file
 * prefix, the picture folder and the list searched for an installed module follow from it.
 * installBible and setLanguage change state that records consult, so they run before the checks
 * that depend on them.
 */
#include "CatalogueFixture.h"

#include <QSet>

namespace {

// Decodes as UTF-8 because expected values hold accented letters, as in GerZürcher or Ógörög.
// fromLatin1 would turn each such letter into two characters, so it is kept for the plain ASCII
// literals.
QString q(const char* s) { return QString::fromUtf8(s); }

const QString site = MyModule::imageSiteAddress;

} // namespace

// ---------------------------------------------------------------- tables

TEST_F(CatalogueTest, TablesHoldTheirEntriesByKind)
{
    // One expected line per table. The kinds text must list its names alphabetically, because it
    // is compared with text built from a sorted map.
    struct Count {
        const char* table;
        int entries;
        const char* kinds; // kind names of the entries, with counts where mixed
    };
    const Count counts[] = {
        {"myInit", 81, "BIBLE=79 EBOOK=2"},  {"myInit2", 79, "BIBLE=79"},          {"myInitMyBible", 22, "BIBLE=22"},
        {"myInitLockman", 5, "BIBLE=4 DICT=1"}, {"myInitNET", 2, "BIBLE=2"},       {"myInitOther", 8, "BIBLE=8"},
        {"myInitDict", 30, "DICT=30"},       {"myInitCmt", 23, "CMT=23"},           {"myInitCrossRef", 2, "REF=2"},
        {"myInitEbook", 8, "EBOOK=8"},       {"myInitPatmosEbook", 7, "EBOOK=7"},   {"myInitAudio", 2, "AUDIOBIBLE=2"},
        {"myInitTrans", 63, "TRANSL=63"},    {"myInitMap", 4, "MAP=4"},
    };
    // The inner map is a QMap for its key order: a table with four Bibles and one dictionary
    // always yields "BIBLE=4 DICT=1". A QHash there could swap the two parts from run to run.
    QHash<QString, QMap<QString, int>> kinds;
    QHash<QString, int> entries;
    const MyVector<QString> codes = MyModule::getCatalogueCodes();
    for (const QString& code : codes.list) {
        // Codes are grouped by the table reported for them, while the kind comes from a record
        // built from the same code. A code filed in the wrong table therefore shows up in both the
        // count and the kinds text.
        const QString table = MyModule::getCatalogueTable(code);
        ++entries[table];
        ++kinds[table][MyModule(code).getDbXMLtype()];
    }
    int total = 0;
    for (const Count& c : counts) {
        const QString table = QString::fromLatin1(c.table);
        QStringList got;
        for (auto it = kinds[table].cbegin(); it != kinds[table].cend(); ++it)
            got << it.key() + QLatin1Char('=') + QString::number(it.value());
        EXPECT_EQ(entries[table], c.entries) << c.table;
        EXPECT_EQ(got.join(QLatin1Char(' ')), QString::fromLatin1(c.kinds)) << c.table;
        total += c.entries;
    }
    // Catches codes whose table is not among the expected ones: the loop above never looks at such
    // a table, but its codes still raise codes.size() above the total.
    EXPECT_EQ(codes.size(), total);
    // Two codes share one entry, so the chain holds one entry fewer than codes.
    EXPECT_EQ(total, 336);
}

// Samples rows whose values do not simply follow from the code. NASB+ becomes NASBS in its file
// names, the slash of CKJVG/S becomes a hyphen, the map titles lose their spaces, and GerZürcher
// keeps its ü in the package name but not in the picture name.
TEST_F(CatalogueTest, TellingRowsOfTheTables)
{
    struct Row {
        const char* code;
        const char* type;
        const char* lang;
        const char* size; // nullptr: no download size
        bool strong;
        const char* picture; // file name of both pictures; nullptr: none
        const char* url;     // download address after the defaults
    };
    const Row rows[] = {
        {"HUN", "BIBLE", "hu", "6.0 MB", true, "HUN.jpg", "download/Bible-HUN.zip"},
        {"SZPA", "BIBLE", "hu", "2.5 MB", false, nullptr, "download2/Biblia-SZPA.zip"},
        {"KJV", "BIBLE", "en", "6.9 MB", true, "KJV.jpg", "download/Bible-KJV.zip"},
        {"KJVApocrypha", "EBOOK", "en", "0.6 MB", false, nullptr, "download/Ebook-KJVApocrypha.zip"},
        {"ChiUns", "BIBLE", "zh", "5.4 MB", true, nullptr, "download/Bible-ChiUns.zip"},
        {"GerZürcher", "BIBLE", "de", nullptr, false, "GerZurcher.jpg", "download/Bible-GerZürcher.zip"},
        {"Romani", "BIBLE", "??", "0.8 MB", false, nullptr, "download/Bible-Romani.zip"},
        {"Kekchi", "BIBLE", "x-E-KEK", "3.9 MB", false, "Kekchi.jpg", "download/Bible-Kekchi.zip"},
        {"OSHB", "BIBLE", "he", "5.0 MB", true, "OSHB.jpg", "download/Bible-OSHB.zip"},
        {"TR", "BIBLE", "grc", "1.9 MB", true, nullptr, "download/Bible-TR.zip"},
        {"CzeCSP", "BIBLE", "cs", "7.6 MB", false, "CzeCSP.jpg", "download/Bible-CzeCSP.zip"},
        {"ManxGaelic", "BIBLE", "gv", nullptr, false, "ManxGaelic.jpg", "download/Bible-ManxGaelic.zip"},
        {"Uma", "BIBLE", "x-E-PPK", "1.1 MB", false, "Uma.jpg", "download/Bible-Uma.zip"},
        {"NET", "BIBLE", "en", "16.3 MB", false, "NET.jpg", "download/Bible-NET.zip"},
        {"NASB", "BIBLE", "en", "5.9 MB", false, "NASB.jpg", "download/Bible-NASB.zip"},
        {"NASB+", "BIBLE", "en", "10.7 MB", false, "NASBS.jpg", "download/Bible-NASBS.zip"},
        {"NASEC", "DICT", "en", "3.0 MB", false, "NASEC.jpg", "download/Dict-NASEC.zip"},
        {"CKJVG/S", "BIBLE", "zh", "2.3 MB", false, "CKJVG-S.jpg", "download/Bible-CKJVG-S.zip"},
        {"SBLGNT", "BIBLE", "grc", nullptr, false, nullptr, "download/Bible-SBLGNT.zip"},
        {"PorJFA-RA(Br)", "BIBLE", "pt", "3.4 MB", false, "PorJFA-RA(Br).jpg", "download/Bible-PorJFA-RA(Br).zip"},
        {"Pilgrim", "EBOOK", "en", "0.3 MB", false, "Pilgrim.jpg", "download/Ebook-Pilgrim.zip"},
        {"American Bible Society Maps", "EBOOK", "en", "2.4 MB", false, "AmericanBibleSocietyMaps.jpg",
         "download/Ebook-AmericanBibleSocietyMaps.zip"},
        {"Jewish History Maps", "EBOOK", "en", "0.7 MB", false, nullptr, "download/Ebook-JewishHistoryMaps.zip"},
        {"Strong", "DICT", "en", "1.9 MB", false, "Strong_EN.jpg", "download/Dict-Strong-EN.zip"},
        {"Strong_HU_HEB", "DICT", "hu", "1.1 MB", false, "Strong_HU_HEB.jpg", "download/Dict-Strong-HU-HEB.zip"},
        {"SZPA_LABJ", "DICT", "hu", nullptr, false, nullptr, "download/Dict-SZPA_LABJ.zip"},
        {"MHC", "CMT", "en", "24.3 MB", false, "MHC.jpg", "download/Commentary-MHC.zip"},
        {"RefKG", "REF", "hu", "0.8 MB", false, "RefKG.jpg", "download/Reference-RefKG.zip"},
        {"AudioBiblia CD", "AUDIOBIBLE", "hu", "0.1 MB", false, nullptr, "download/Audio-AudioBibliaCD.zip"},
        {"ER_en_de", "TRANSL", "de", nullptr, false, nullptr, "download/Transl-ER_en_de.zip"},
        {"ER_pap_en", "TRANSL", "pap", nullptr, false, nullptr, "download/Transl-ER_pap_en.zip"},
        {"ER_en_xesrn", "TRANSL", "xesrn", nullptr, false, nullptr, "download/Transl-ER_en_xesrn.zip"},
        {"BibleMaps", "MAP", "en", "0.2 MB", false, "BibleMaps.jpg", "download/Map-BibleMaps.zip"},
        {"MapQuestOpenAerial", "MAP", "en", "22.9 MB", false, "MapQuestOpenAerial.jpg",
         "download/Map-MapQuestOpenAerial.zip"},
    };
    for (const Row& r : rows) {
        const MyModule m(q(r.code));
        // Adds the code to every failure message of this pass, since the checks below do not print
        // it themselves.
        SCOPED_TRACE(r.code);
        EXPECT_TRUE(m.isValid());
        EXPECT_EQ(m.getDbXMLtype(), QString::fromLatin1(r.type));
        EXPECT_EQ(m.lang, q(r.lang));
        // Null is tested apart from the text because QString compares a null and an empty string
        // as equal; a size that is present but empty would otherwise pass for a missing one.
        EXPECT_EQ(m.downloadSize.isNull(), r.size == nullptr);
        if (r.size) {
            EXPECT_EQ(m.downloadSize, q(r.size));
        }
        EXPECT_EQ(m.isWithStrong, r.strong);
        EXPECT_EQ(m.downloadUrl, q(r.url));
        if (r.picture) {
            // Only the tail is compared: size folder plus full file name, such as _55x80/KJV.jpg.
            // The leading part depends on the kind and is checked in
            // PicturesLieInTheFolderOfTheKind.
            EXPECT_TRUE(m.smallImageUrl.endsWith(QStringLiteral("_55x80/") + q(r.picture))) << m.smallImageUrl;
            EXPECT_TRUE(m.largeImageUrl.endsWith(QStringLiteral("_170x250/") + q(r.picture))) << m.largeImageUrl;
        } else {
            EXPECT_TRUE(m.smallImageUrl.isNull() && m.largeImageUrl.isNull()) << m.smallImageUrl;
        }
    }
}

TEST_F(CatalogueTest, EntriesThatShareTextsOrFollowARule)
{
    // One entry for two codes.
    MyModule strong(QStringLiteral("Strong"));
    MyModule strongEn(QStringLiteral("Strong_EN"));
    // The two records are built from different codes, so the code is made equal first; any
    // difference left in the XML then comes from the entry's own data.
    strongEn.moduleCode = strong.moduleCode;
    EXPECT_EQ(strong.getModuleXML(), strongEn.getModuleXML());
    // Same description, titles differ.
    const MyModule oeb(QStringLiteral("OEB")), oebc(QStringLiteral("OEBcth"));
    EXPECT_EQ(oeb.htmlDescription, oebc.htmlDescription);
    EXPECT_NE(oeb.title, oebc.title);
    // NASB holds the one paragraph that NASB+ lacks.
    const MyModule nasb(QStringLiteral("NASB")), nasbS(QStringLiteral("NASB+"));
    // Only the lengths are compared, which shows that NASB has more text but not which paragraph
    // it is.
    EXPECT_GT(nasb.htmlDescription.size(), nasbS.htmlDescription.size());
    EXPECT_NE(nasb.title, nasbS.title);
    EXPECT_TRUE(MyModule(QStringLiteral("TS2009")).htmlDescription.isEmpty());
    EXPECT_TRUE(MyModule(QStringLiteral("Strong_HU_HEB2")).htmlDescription.isEmpty());
    // The short name can differ from the code: GerNGU is shown with Ü. Without a short name of its
    // own a record falls back to its code, as the CODE record in the Hungarian variants test
    // shows.
    EXPECT_EQ(MyModule(QStringLiteral("GerNGU")).getModuleShortNameWithAlt(), q("GerNGÜ"));
    EXPECT_EQ(MyModule(QStringLiteral("Strong_HU")).moduleShortName, q("Ógörög 1."));

    // The lowest program versions that every entry of a table must carry, one for pc and one for
    // android.
    struct Versions {
        const char* table;
        const char* pc;
        const char* android;
    };
    const Versions versions[] = {{"myInitLockman", "3.6.0", "2.2.0"}, {"myInitNET", "3.6.0", "2.2.0"},
                                 {"myInitOther", "3.6.0", "2.6.0"}};
    // Counts the records of the whole catalogue that carry a minimum version, so an entry that
    // gains or loses one outside the three tables above is noticed too.
    int tagged = 0;
    for (const QString& code : MyModule::getCatalogueCodes().list) {
        const MyModule m(code);
        const QString table = MyModule::getCatalogueTable(code);
        for (const Versions& v : versions)
            if (table == QLatin1String(v.table)) {
                EXPECT_EQ(m.minimumProgramVersion, q(v.pc)) << code;
                EXPECT_EQ(m.minimumProgramVersionAndroid, q(v.android)) << code;
            }
        if (!m.minimumProgramVersion.isNull())
            ++tagged;
        if (table == QLatin1String("myInitTrans")) {
            // A translation code has the form prefix_from_to. ER_en_de gives the title "en -> de"
            // and the language de; ER_pap_en gives "pap -> en" and pap. The language is the side
            // that is not English, or the first part when neither is.
            const QStringList parts = code.split(QLatin1Char('_'));
            // ASSERT rather than EXPECT, because parts[1] and parts[2] are read next and would be
            // out of range for a shorter code. A failure here ends the whole test, including the
            // count at its end.
            ASSERT_EQ(parts.size(), 3) << code;
            EXPECT_EQ(m.title, parts[1] + QStringLiteral(" -> ") + parts[2]) << code;
            EXPECT_EQ(m.lang, parts[1] == QLatin1String("en") ? parts[2] : parts[1]) << code;
            EXPECT_TRUE(m.downloadSize.isNull() && m.smallImageUrl.isNull()) << code;
        }
        if (table == QLatin1String("myInitPatmosEbook")) {
            EXPECT_EQ(m.lang, QStringLiteral("hu"));
            EXPECT_EQ(m.downloadSize, QStringLiteral("0.4 MB"));
            EXPECT_EQ(m.publisher, QStringLiteral("Patmos Records"));
            EXPECT_TRUE(m.titleHu.isEmpty());
        }
        // Every record's texts are clean UTF-8 from the data file.
        EXPECT_FALSE(m.htmlDescription.contains(QChar::ReplacementCharacter)) << code;
        EXPECT_FALSE(m.title.contains(QChar::ReplacementCharacter)) << code;
    }
    // Lockman 5 + NET 2 + other 8 + one entry of the second table.
    EXPECT_EQ(tagged, 16);
}

// Here isNull carries the distinction, since isEmpty is true for null strings as well. Comparing
// with an empty string could not tell an unset field from one set to nothing.
TEST_F(CatalogueTest, AbsentAndEmptyFieldsStayDistinct)
{
    // An entry that gives an empty author, and one that gives none.
    EXPECT_FALSE(MyModule(QStringLiteral("KJVD")).author.isNull());
    EXPECT_TRUE(MyModule(QStringLiteral("KJVD")).author.isEmpty());
    EXPECT_TRUE(MyModule(QStringLiteral("KJV")).author.isNull());
    // The start values are set empty; the rest stay unset.
    const MyModule none;
    EXPECT_FALSE(none.title.isNull());
    EXPECT_TRUE(none.titleHu.isNull());
    // fromEmpty differs from the default constructor: title and code are null and the Bible flag
    // is off, while the description is already non-null. Later tests use it as a blank record to
    // fill by hand.
    const MyModule blank = MyModule::fromEmpty();
    EXPECT_TRUE(blank.title.isNull() && blank.moduleCode.isNull());
    EXPECT_FALSE(blank.htmlDescription.isNull());
    EXPECT_FALSE(blank.isBible);
}

// ---------------------------------------------------------------- lookup edges

TEST_F(CatalogueTest, CodesNoTableHoldsKeepTheStartValues)
{
    struct Case {
        const char* code;
        const char* type;
        const char* url;
    };
    // "hun" and "NASB " with a trailing space show that lookup is exact: neither case nor spaces
    // are adjusted. MyNote and MyCommentary get their own kinds without an entry, and the empty
    // code yields no address at all, not a bare prefix.
    const Case cases[] = {
        {"NoSuchModule", "BIBLE", "download/Bible-NoSuchModule.zip"},
        {"hun", "BIBLE", "download/Bible-hun.zip"},
        {"NASB ", "BIBLE", "download/Bible-NASB .zip"},
        {"Szolgalati ajandekok", "BIBLE", "download/Bible-Szolgalati ajandekok.zip"},
        {"MyNote", "DICT", "download/Dict-MyNote.zip"},
        {"MyCommentary", "CMT", "download/Commentary-MyCommentary.zip"},
        {"", "BIBLE", ""},
    };
    for (const Case& c : cases) {
        const MyModule m(q(c.code));
        EXPECT_FALSE(m.isValid()) << c.code;
        EXPECT_EQ(m.getDbXMLtype(), QString::fromLatin1(c.type)) << c.code;
        EXPECT_EQ(m.downloadUrl, q(c.url)) << c.code;
        EXPECT_TRUE(m.smallImageUrl.isNull()) << c.code;
    }
}

TEST_F(CatalogueTest, PicturesLieInTheFolderOfTheKind)
{
    struct Case {
        const char* code;
        const char* folder;
    };
    // Reference works and maps share the folder "other"; the four remaining kinds listed here each
    // have their own.
    const Case cases[] = {{"KJV", "bible"}, {"NASEC", "dict"}, {"MHC", "cmt"},
                          {"Pilgrim", "ebook"}, {"RefKG", "other"}, {"BibleMaps", "other"}};
    for (const Case& c : cases) {
        const MyModule m(q(c.code));
        EXPECT_TRUE(m.smallImageUrl.startsWith(site + QStringLiteral("/download/module/") + q(c.folder) +
                                               QStringLiteral("_55x80/")))
            << m.smallImageUrl;
        EXPECT_TRUE(m.largeImageUrl.startsWith(site + QStringLiteral("/download/module/") + q(c.folder) +
                                               QStringLiteral("_170x250/")))
            << m.largeImageUrl;
    }
    // An absolute picture or package address is used as it is.
    MyModule m = MyModule::fromEmpty();
    m.moduleCode = QStringLiteral("X");
    m.isBible = true;
    // Each pass works on a copy, so the second address does not start from fields the first has
    // filled. NoEntry matches no table, which leaves the hand-set pictures as the only input. The
    // large picture is a bare name and still has to stay unchanged, so an absolute small address
    // exempts both.
    for (const char* url : {"http://img.example.org/a.jpg", "https://img.example.org/a.jpg"}) {
        MyModule r = m;
        r.smallImageUrl = q(url);
        r.largeImageUrl = QStringLiteral("big.jpg");
        r.myInit(QStringLiteral("NoEntry"));
        EXPECT_EQ(r.smallImageUrl, q(url));
        EXPECT_EQ(r.largeImageUrl, QStringLiteral("big.jpg"));
    }
    EXPECT_EQ(MyModule(QStringLiteral("BNF")).downloadUrl, QStringLiteral("http://files.example.org/lumenverse/Dict-BNF.zip"));
}

TEST_F(CatalogueTest, TypeNamesAndKindFlags)
{
    struct Case {
        const char* name; // nullptr: null
        const char* type; // the type after setDbXMLtype on a dictionary record
    };
    // Names are trimmed but case-sensitive: " DICT " is accepted, "dict" is not. An unknown or
    // empty name leaves the record with no kind, whereas null changes nothing, so KJV stays a
    // BIBLE.
    const Case cases[] = {{" DICT ", "DICT"},      {"CMT", "CMT"},       {"AUDIOBIBLE", "AUDIOBIBLE"},
                          {"dict", ""},            {"Bible", ""},        {"", ""},
                          {nullptr, "BIBLE"}};
    for (const Case& c : cases) {
        MyModule m(QStringLiteral("KJV"));
        m.isWithStrong = true;
        m.setDbXMLtype(c.name ? q(c.name) : QString());
        EXPECT_EQ(m.getDbXMLtype(), QString::fromLatin1(c.type)) << (c.name ? c.name : "null");
        // The Strong flag is not part of the kind, so it must survive every change of type,
        // including one that clears the kind.
        EXPECT_TRUE(m.isWithStrong);
    }
    MyModule both = MyModule::fromEmpty();
    // When several flags are set, one kind has to win: EBOOK is reported ahead of REF.
    both.isEbook = both.isRef = true;
    EXPECT_EQ(both.getDbXMLtype(), QStringLiteral("EBOOK"));
}

TEST_F(CatalogueTest, HungarianVariantsOnlyUnderAHungarianInterface)
{
    MyModule m = MyModule::fromEmpty();
    m.moduleCode = QStringLiteral("CODE");
    m.lang = QStringLiteral("en");
    m.titleHu = QStringLiteral("Cím");
    m.title = QStringLiteral("Title");
    m.htmlDescriptionHu = QStringLiteral("Leírás");
    m.htmlDescription = QStringLiteral("Description");
    struct Case {
        const char* language;
        const char* name;
        const char* description;
        const char* lang;
    };
    // Only the exact lower-case "hu" selects the Hungarian texts; "HU" counts as any other
    // language. Under "hu" the record's language also reads hu although its lang field says en,
    // because it has a Hungarian title.
    const Case cases[] = {{"hu", "Cím", "Leírás", "hu"}, {"en", "Title", "Description", "en"},
                          {"HU", "Title", "Description", "en"}, {"de", "Title", "Description", "en"}};
    for (const Case& c : cases) {
        setLanguage(q(c.language), QStringLiteral("en_US"));
        EXPECT_EQ(m.getModuleNameWithAlt(), q(c.name)) << c.language;
        EXPECT_EQ(m.getModuleDescriptionWithAlt(), q(c.description)) << c.language;
        EXPECT_EQ(m.getLangWithAlt(), q(c.lang)) << c.language;
        EXPECT_EQ(m.getModuleShortNameWithAlt(), QStringLiteral("CODE")) << c.language;
    }
    // Runs under "de", left over from the last case. With neither a language nor a Hungarian title
    // the answer falls back to en.
    m.lang.clear();
    m.titleHu.clear();
    EXPECT_EQ(m.getLangWithAlt(), QStringLiteral("en"));
}

TEST_F(CatalogueTest, CloneCopiesEveryFieldIndependently)
{
    MyModule m(QStringLiteral("HUN"));
    // These fields are given values by hand so that a clone rebuilt from the code alone would
    // differ from the original.
    m.isSelected = true;
    m.recommended = 4;
    m.moduleDate = Date::fromDateAndTime(2020, 1, 2, 3, 4, 5);
    const auto copy = m.clone();
    EXPECT_EQ(copy->getModuleXML(), m.getModuleXML());
    EXPECT_EQ(copy->isSelected, m.isSelected);
    // Changing the copy must leave the original's title as it was.
    copy->title = QStringLiteral("Changed");
    EXPECT_NE(m.title, copy->title);
    EXPECT_EQ(m.toString(), QStringLiteral("HUN"));
}

// ---------------------------------------------------------------- installed and newer

TEST_F(CatalogueTest, InstalledTestUsesTheListOfTheKind)
{
    installBible(QStringLiteral("KJV"));
    EXPECT_TRUE(MyModule(QStringLiteral("KJV")).isModuleInstalled());
    // Same code, different kind: KJV is installed as a Bible, so a dictionary record with that
    // code must not count as installed. "none" is no known type and leaves no list to search.
    MyModule asDict(QStringLiteral("KJV"));
    asDict.setDbXMLtype(QStringLiteral("DICT"));
    EXPECT_FALSE(asDict.isModuleInstalled());
    asDict.setDbXMLtype(QStringLiteral("none"));
    EXPECT_FALSE(asDict.isModuleInstalled());
    EXPECT_TRUE(MyModule(QStringLiteral("MyNote")).isModuleInstalled());
}

TEST_F(CatalogueTest, NewerFileOnOfferNeedsMoreThanOneDay)
{
    installBible(QStringLiteral("KJV"), QDateTime(QDate(2021, 3, 10), QTime(15, 0)));
    struct Case {
        int offeredDay; // 0: no file date
        bool newer;
    };
    // The installed file dates from 10 March 15:00 and offers are made at 08:00. Day 11 is 17
    // hours later and not enough; day 12 is 41 hours later and counts. Day 0 leaves fileDate
    // unset, which is never newer.
    const Case cases[] = {{11, false}, {12, true}, {10, false}, {9, false}, {0, false}};
    for (const Case& c : cases) {
        MyModule m(QStringLiteral("KJV"));
        if (c.offeredDay)
            m.fileDate = Date::fromDateAndTime(2021, 3, c.offeredDay, 8);
        EXPECT_EQ(m.isThereANewerOne(), c.newer) << c.offeredDay;
    }
    // A module that is not installed has nothing to be newer than, however late the offered date.
    MyModule absent(QStringLiteral("WEB"));
    absent.fileDate = Date::fromDateAndTime(2030, 1, 1);
    EXPECT_FALSE(absent.isThereANewerOne());
}

TEST_F(CatalogueTest, SzpaKeepsTheLaterOfItsOwnAndTheBuiltInFileDate)
{
    installBible(QStringLiteral("SZPA"), QDateTime(QDate(2019, 4, 1), QTime(12, 0)));
    MyModule early(QStringLiteral("SZPA"));
    early.fileDate = Date::fromDateAndTime(2019, 1, 1);
    // The offered 1 January is older than the installed 1 April, yet the answer is true: the call
    // first raises fileDate to the built-in 17 April. It alters the record, so the date is read
    // only afterwards.
    EXPECT_TRUE(early.isThereANewerOne());
    EXPECT_EQ(early.fileDate->date(), QDate(2019, 4, 17));
    MyModule late(QStringLiteral("SZPA"));
    late.fileDate = Date::fromDateAndTime(2020, 5, 5);
    EXPECT_TRUE(late.isThereANewerOne());
    // 5 May 2020 lies after the built-in date, so the call leaves it in place.
    EXPECT_EQ(late.fileDate->date(), QDate(2020, 5, 5));
}
