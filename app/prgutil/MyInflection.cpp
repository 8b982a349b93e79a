/*
 * Turns the grammatical code of a Greek word into an HTML explanation, in English and, under the
 * Hungarian interface, in Hungarian too. getMorphText first looks for codes explained as a unit,
 * then cuts the others up by position, looks up each part in the table for that position and
 * passes the same parts on to the verb or non-verb table builder. The builder picks a sample
 * paradigm and sets the matching cells in bold. Letters that are not recognised add no line, and a
 * form without a sample adds no table. Building a table needs a font source, from the instance or
 * the shared one.
 */
#include "prgutil/MyInflection.h"

#include "prgutil/MyLanguageUtil.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <iterator>

namespace {

// ---- Explanation texts ----

struct Meaning {
    // Matched in full and case-sensitively. The same letter means different things in different
    // places (A is aorist, active or accusative), so each position of a code needs its own table.
    const char* letters;
    const char16_t* english;
    const char16_t* hungarian; ///< null: no Hungarian part under any interface
};

// A code explained as a unit, without a sample table. These are tried before any splitting, since
// N-PRI would otherwise be read as a noun with case P, number R and gender I.
struct WholeCode {
    const char* code;
    const char16_t* english;
    // Also carries the opening parenthesis, and a line break before the longer texts; getMorphText
    // adds just the closing parenthesis.
    const char16_t* separator; ///< null: no Hungarian part
    const char16_t* hungarian;
};

const WholeCode wholeCodes[] = {
    {"ADV", u"ADVerb or adverb and particle combined", nullptr, nullptr},
    {"CONJ", u"CONJunction or conjunctive particle", u"<br>  (", u"Kötőszó vagy összekötő szócska"},
    {"COND", u"CONDitional particle or conjunction", u"<br>  (", u"Feltételes szócska vagy kötőszó"},
    {"PRT", u"PaRTicle, disjunctive particle", u"<br>  (", u"Szócska, szétválasztó szócska"},
    {"PRT-N", u"PaRTicle, disjunctive particle", u"<br>  (", u"Szócska, szétválasztó szócska"},
    {"PREP", u"PREPosition", u"  (", u"Elöljáró szó"},
    {"INJ", u"INterJection", u"  (", u"Indulatszó"},
    {"ARAM", u"ARAMaic transliterated word (indeclinable)", u"<br>  (", u"Arámiból átírt szó (nem ragozható)"},
    {"HEB", u"HEBrew transliterated word (indeclinable)", u"<br>  (", u"Héberből átírt szó (nem ragozható) "},
    {"N-PRI", u"Indeclinable PRoper Noun", u"<br>  (", u"Nem ragozható Tulajdonnév"},
    {"A-NUI", u"Indeclinable NUmeral (Adjective)", u"<br>  (", u"Nem ragozható Számnév (Melléknév)"},
    {"N-LI", u"Indeclinable Letter (Noun)", u"<br>  (", u"Nem ragozható Betűsor (szöveg, felirat) (Főnév)"},
    {"N-OI", u"Indeclinable Noun of Other type", u"<br>  (", u"Egyéb típusú Nem ragozható Főnév"},
};

// The two-character keys work because getMorphText takes a leading 2 together with the letter
// after it. Entries without Hungarian text still give their English line under the Hungarian
// interface.
const Meaning verbTenses[] = {
    {"P", u"Present ", u"Jelen idő"},
    {"I", u"Imperfect ", u"Befejezetlen vagy Folyamatos (Múlt Idő)"},
    {"F", u"Future ", u"Jövő idő"},
    {"2F", u"Second Future ", nullptr},
    {"A", u"Aorist ", u"Aorisztosz"},
    {"2A", u"Second Aorist ", u"Második aorisztosz"},
    {"R", u"peRfect ", u"Befejezett (Perfektum)"},
    {"2R", u"Second peRfect ", nullptr},
    {"L", u"pLuperfect ", u"Régmúlt"},
    {"2L", u"Second pLuperfect ", nullptr},
    {"X", u"no tense stated (adverbial imperative) ",
     u"nincs jelezve (vagy nem állapítható meg) igeidő (határozószói felszólító mód)"},
};

// A letter listed here need not have a sample table: no paradigm key uses E, D, O, Q or X as its
// voice, so such verbs get their explanation lines alone.
const Meaning verbVoices[] = {
    {"A", u"Active ", u"Cselekvő"},
    {"M", u"Middle ", u"Mediális"},
    {"P", u"Passive ", u"Szenvedő"},
    {"E", u"Either middle or passive ", u"Mediális vagy szenvedő"},
    {"D", u"middle Deponent ", u"Mediális megjelenésű (de cselekvő ige)"},
    {"O", u"passive depOnent ", u"Szenvedő megjelenésű (de cselekvő ige)"},
    {"N", u"middle or passive depoNent ", u"Mediális vagy Szenvedő megjelenésű (de cselekvő ige)"},
    {"Q", u"impersonal active ", u"személytelen cselekvő"},
    {"X", u"no voice stated ", u"nincs jelezve (vagy nem állapítható meg) igealak"},
};

// O and R are explained here but end no paradigm key, so V-AAO-3S gets its lines and no table.
const Meaning verbMoods[] = {
    {"I", u"Indicative ", u"Kijelentő mód"},
    {"S", u"Subjunctive ", u"Kötőmód"},
    {"O", u"Optative ", u"Óhajtó"},
    {"M", u"iMperative ", u"Felszólító mód"},
    {"N", u"iNfinitive ", u"Főnévi igenév"},
    {"P", u"Participle ", u"Melléknévi igenév"},
    {"R", u"impeRative-sense participle ", u"Felszólító (mód) jelentésű Melléknévi igenév"},
};

// Used for verbs when the letter after the second hyphen is not a person digit. The participle
// samples exist for the nominative alone, so the other cases are explained without a table.
const Meaning participleCases[] = {
    {"N", u"Nominative (5-case system only!) ", u"Alanyeset (csak az 5 esetes rendszer)"},
    {"G", u"Genitive ", u"Brtokos eset"},
    {"D", u"Dative ", u"Részeshatározó eset"},
    {"A", u"Accusative ", u"Tárgyeset"},
    {"V", u"Vocative ", u"Megszólító"},
};

// Shared by verbs and declinable words; both paths fill the person from a digit accepted by
// isPersonDigit, so a new person would have to be added there as well.
const Meaning persons[] = {
    {"1", u"First person ", u"Első személy"},
    {"2", u"Second person ", u"Második személy"},
    {"3", u"Third person ", u"Harmadik személy"},
};

const Meaning verbNumbers[] = {
    {"S", u"Singular ", u"Egyes szám"},
    {"P", u"Plural ", u"Többes szám"},
};

// Reached by participles only, because the gender stays empty when a verb code has a person digit.
const Meaning verbGenders[] = {
    {"M", u"Masculine ", u"Hímnem"},
    {"F", u"Feminine ", u"Nőnem"},
    {"N", u"Neuter ", u"Semleges nem"},
};

// The keys include the hyphen because getMorphText keeps it in the prefix. RA-, RD- and the other
// two-letter forms share the text of R-, but getInflectionNonVerb compares with R- alone, so they
// get a line and no table.
const Meaning prefixes[] = {
    {"N-", u"Noun ", u"Főnév"},
    {"A-", u"Adjective ", u"Melléknév"},
    {"R-", u"Relative pronoun ", u"Vonatkozó névmás"},
    {"RA-", u"Relative pronoun ", u"Vonatkozó névmás"},
    {"RD-", u"Relative pronoun ", u"Vonatkozó névmás"},
    {"RI-", u"Relative pronoun ", u"Vonatkozó névmás"},
    {"RP-", u"Relative pronoun ", u"Vonatkozó névmás"},
    {"RR-", u"Relative pronoun ", u"Vonatkozó névmás"},
    {"RX-", u"Relative pronoun ", u"Vonatkozó névmás"},
    {"C-", u"reCiprocal pronoun ", u"Kölcsönös névmás"},
    {"D-", u"Demonstrative pronoun ", u"Mutató névmás"},
    {"T-", u"definite article ", u"Határozott névelő"},
    {"K-", u"correlative pronoun ", u"Viszonos névmás"},
    {"I-", u"Interrogative pronoun ", u"Kérdő névmás"},
    {"X-", u"indefinite pronoun ", u"Határozatlan névmás"},
    {"Q-", u"correlative or interrogative pronoun ", u"Viszonos vagy kérdő névmás"},
    {"F-", u"reFlexive pronoun (person 1,2,3 added) ", u"Visszaható névmás (1.,2.,3. személy hozzáadva)"},
    {"S-", u"poSsessive pronoun (person 1,2,3 added) ", u"Birtokos névmás (1.,2.,3. szamély hozzáadva)"},
    {"P-", u"Personal pronoun (person 1,2,3 added) ", u"Személyes névmás (1.,2.,3. személy hozzáadva)"},
};

const Meaning nounCases[] = {
    {"N", u"Nominative ", u"Alanyeset"},
    {"V", u"Vocative ", u"Megszólító"},
    {"G", u"Genitive ", u"Birtokos eset"},
    {"D", u"Dative ", u"Részeshatározó eset"},
    {"A", u"Accusative ", u"Tárgyeset"},
};

const Meaning nounNumbers[] = {
    {"S", u"Singular ", u"Egyes szám "},
    {"P", u"Plural ", u"Többes szám"},
};

const Meaning nounGenders[] = {
    {"M", u"Masculine ", u"Hímnen"},
    {"F", u"Feminine ", u"Nőnem"},
    {"N", u"Neuter ", u"Semleges nem"},
};

// Compared with the whole rest of the code after the gender, with a leading hyphen removed:
// A-NSM-S gives S, which means superlative here and not singular.
const Meaning suffixes[] = {
    {"S", u"Superlative (used only with adjectives and some adverbs) ",
     u"Felsőfok (csak melléknevek és néha határozószók esetén használják)"},
    {"C", u"Comparative (used only with adjectives and some adverbs) ",
     u"Középfok (csak melléknevek és néha határozószók esetén használják)"},
    {"ABB", u"ABBreviated form (used only with various numerals) ",
     u"Rövid(ített) alak (csak különböző számnevek esetén használják)"},
    {"I", u"Interrogative ", u"Kérdőszó"},
    {"N", u"Negative (used only with particles as PRT-N) ",
     u"Tagadószó (csak olyan szócskákkal használják, mint PRT-N)"},
    {"ATT", u"ATTic Greek form ", u"Attikai Görög alak"},
    {"P", u"Particle attached (with relative pronoun) ", u"Szócska hozzákapcsolva (Vonatkozó névmással)"},
};

// Takes the table by reference so that its length is deduced and new rows need no count. The
// result points into a static table and stays valid for the whole run; it is null for empty or
// unknown letters.
template <size_t N>
const Meaning* find(const Meaning (&table)[N], const QString& letters)
{
    if (letters.isEmpty())
        return nullptr;
    for (const Meaning& m : table)
        if (letters == QLatin1String(m.letters))
            return &m;
    return nullptr;
}

// The text must end in a zero character, as the literals in the tables do, because no length is
// passed.
QString s16(const char16_t* s)
{
    return QString::fromUtf16(s);
}

/// One explanation line: opener, the letters, ": ", the English text, and
/// under the Hungarian interface the Hungarian text in parentheses.
void addLine(QString& out, const QString& opener, const QString& letters, const Meaning* m, bool hungarian)
{
    // Leaving before the opener is written means that an unknown or missing letter does not
    // produce an empty line.
    if (!m)
        return;
    out += opener + letters + QLatin1String(": ") + s16(m->english);
    // The Hungarian text is an addition to the English one, not a replacement, and is left out
    // where the table has none.
    if (hungarian && m->hungarian)
        out += QLatin1String("  (") + s16(m->hungarian) + QLatin1Char(')');
}

template <size_t N>
void addPart(QString& out, const Meaning (&table)[N], const QString& letters, bool hungarian)
{
    addLine(out, QStringLiteral("<br> "), letters, find(table, letters), hungarian);
}

// A position past the end gives an empty string, so a code that is cut short loses its last parts
// instead of failing.
QString charAt(const QString& code, qsizetype i)
{
    return i < code.size() ? code.mid(i, 1) : QString(QLatin1String(""));
}

// Decides how the rest of a code is read: a digit means that a person comes first, anything else
// is taken as a case letter.
bool isPersonDigit(const QString& s)
{
    return s == QLatin1String("1") || s == QLatin1String("2") || s == QLatin1String("3");
}

// ---- The table frame shared by every sample paradigm ----

class Frame {
public:
    // With an empty family the two font members stay empty and no font element is written.
    // Otherwise the font is opened again inside each cell, in addition to the one around the whole
    // block.
    explicit Frame(const QString& family)
    {
        if (family.isEmpty()) {
            m_cellOpen = QStringLiteral("<td>");
            m_cellClose = QStringLiteral("</td>");
        } else {
            m_fontOpen = QStringLiteral("<font face=\"") + family + QStringLiteral("\" >");
            m_fontClose = QStringLiteral("</font>");
            m_cellOpen = QStringLiteral("<td>") + m_fontOpen;
            m_cellClose = m_fontClose + QStringLiteral("</td>");
        }
    }

    // The bold element sits inside the font element, and the closing text ends the font before the
    // cell, so the elements nest properly. A change to the opening text needs the mirrored change
    // in the closing one.
    QString cell(const QString& content, bool bold) const
    {
        return bold ? m_cellOpen + QStringLiteral("<b>") + content + QStringLiteral("</b>") + m_cellClose
                    : m_cellOpen + content + m_cellClose;
    }

    // Expects rows that are already complete, as row() builds them. The heading stands outside the
    // table but inside the outer font.
    QString block(const QString& heading, const QString& rows) const
    {
        return m_fontOpen + heading + QStringLiteral("<br>&nbsp;&nbsp;&nbsp;<table border=\"1\" cellpadding=\"3\">")
            + rows + QStringLiteral("</table>") + m_fontClose;
    }

private:
    QString m_fontOpen;
    QString m_fontClose;
    QString m_cellOpen;
    QString m_cellClose;
};

QString row(const QString& cells)
{
    return QStringLiteral("<tr>") + cells + QStringLiteral("</tr>");
}

// ---- Declinable words ----

const char* const rowHeadings[8] = {"Sg. Nom.", "Sg. Acc.", "Sg. Gen.", "Sg. Dat.",
                                    "Pl. Nom.", "Pl. Acc.", "Pl. Gen.", "Pl. Dat."};
// Runs parallel to rowHeadings, rowNumber and the rows of the five declension tables. Index 5 is A
// here and P in rowNumber, which is the row headed Pl. Acc.; reordering one of them alone would
// put the bold on the wrong form.
const char rowCase[8] = {'N', 'A', 'G', 'D', 'N', 'A', 'G', 'D'};
const char rowNumber[8] = {'S', 'S', 'S', 'S', 'P', 'P', 'P', 'P'};
// Gives the column order of the noun, article, adjective and relative pronoun tables, and also
// turns the gender of a noun code into the one column shown, F into column 1 for example.
const char columnGender[3] = {'M', 'F', 'N'};

// One sample form with its two translations. At most one translation is shown, under the English
// or the Hungarian interface; under other languages the form stands alone.
struct Glossed {
    const char16_t* form;
    const char16_t* english;
    const char16_t* hungarian;
};

// Rows by heading, columns by person 1, 2, 3.
const Glossed personalPronoun[8][3] = {
    {{u"εγω", u"I", u"én"}, {u"συ", u"you", u"te"}, {u"αυτος, αυτη, αυτο", u"he, she, it", u"ő, az"}},
    {{u"εμε,με", u"me", u"engem"}, {u"σε", u"you", u"téged"}, {u"αυτον, αυτην, αυτο", u"him, her, it", u"őt, azt"}},
    {{u"εμου, μου", u"my", u"enyém"}, {u"σου", u"your", u"tied"}, {u"αυτου, αυτης, αυτου", u"his, her, its", u"övé, azé"}},
    {{u"εμοι, μοι", u"for me", u"nekem"},
     {u"σοι", u"four you", u"neked"},
     {u"αυτω, αυτη, αυτω", u"for him, for her, for it", u"neki, annak"}},
    {{u"‘ημεις", u"we", u"mi"}, {u"‘υμεις", u"you", u"ti"}, {u"αυτοι, αυται, αυτα", u"they", u"ők, azok"}},
    {{u"‘ημας", u"us", u"minket"}, {u"‘υμας", u"you", u"titeket"}, {u"αυτους, αυτας, αυτα", u"them", u"őket, azokat"}},
    {{u"‘ημων", u"our", u"mienk"}, {u"‘υμων", u"your", u"tietek"}, {u"αυτων, αυτων, αυτων", u"their", u"övéké, azoké"}},
    {{u"‘ημιν", u"for us", u"nekünk"},
     {u"‘υμιν", u"for you", u"nektek"},
     {u"αυτοις, αυταις, αυτοις", u"for them", u"nekik, azoknak"}},
};

// Rows by heading, columns by gender M, F, N.
const Glossed nouns[8][3] = {
    {{u"‘ο ανθρωπος", u"(the) man", u"(az) ember"},
     {u"‘η καρδια", u"(the) heart", u"(a) szív"},
     {u"το εργον", u"(the) deed", u"(a) cselekedet"}},
    {{u"τον ανθρωπον", u"man", u"embert"}, {u"την καρδιαν", u"heart", u"szívet"}, {u"το εργον", u"deed", u"cselekedetet"}},
    {{u"του ανθρωπου", u"man’s", u"emberé, embernek a .."},
     {u"της καρδιας", u"heart’s", u"szívé, szívnek a .."},
     {u"του εργου", u"deed’s", u"cselekedeté, cselekedetnek a .."}},
    {{u"τω ανθρωπω", u"for man", u"embernek, ember részére"},
     {u"τη καρδια", u"for heart", u"szívnek, szív részére"},
     {u"τω εργω", u"for deed", u"cselekedetnek, cselekedet részére"}},
    {{u"‘οι ανθρωποι", u"men", u"emberek"}, {u"‘αι καρδιαι", u"hearts", u"szívek"}, {u"τα εργα", u"deeds", u"cselekedetek"}},
    {{u"τους ανθρωπους", u"men", u"embereket"},
     {u"τας καρδιας", u"hearts", u"szíveket"},
     {u"τα εργα", u"deeds", u"cselekedeteket"}},
    {{u"των ανθρωπων", u"men’s", u"embereké, embereknek a .."},
     {u"των καρδιων", u"hearts’", u"szíveké, szíveknek a .."},
     {u"των εργων", u"deeds’", u"cselekedeteké, cselekedeteknek a .."}},
    {{u"τοις ανθρωποις", u"for men", u"embereknek, emberek részére"},
     {u"ταις καρδιαις", u"for hearts", u"szíveknek, szívek részére"},
     {u"τοις εργοις", u"for deeds", u"cselekedeteknek, cselekedetek részére"}},
};

using ThreeGenders = const char16_t* const[8][3];

// Like the adjective and the relative pronoun it has forms without translations, so all three
// genders are shown side by side under a heading row. Rows follow rowHeadings, columns follow
// columnGender.
ThreeGenders article = {
    {u"‘ο", u"‘η", u"το"},       {u"τον", u"την", u"το"},   {u"του", u"της", u"του"}, {u"τω", u"τη", u"τω"},
    {u"‘οι", u"‘αι", u"τα"},     {u"τους", u"τας", u"τα"},  {u"των", u"των", u"των"}, {u"τοις", u"ταις", u"τοις"},
};

ThreeGenders adjective = {
    {u"‘αγιος", u"‘αγια", u"‘αγιον"},    {u"‘αγιον", u"‘αγιαν", u"‘αγιον"}, {u"‘αγιου", u"‘αγιας", u"‘αγιου"},
    {u"‘αγιω", u"‘αγια", u"‘αγιω"},      {u"‘αγιοι", u"‘αγιαι", u"‘αγια"},  {u"‘αγιους", u"‘αγιας", u"‘αγια"},
    {u"‘αγιων", u"‘αγιων", u"‘αγιων"},   {u"‘αγιοις", u"‘αγιαις", u"‘αγιοις"},
};

ThreeGenders relativePronoun = {
    {u"‘ος", u"‘η", u"‘ο"},   {u"‘ον", u"‘ην", u"‘ο"},   {u"‘ου", u"‘ης", u"‘ου"}, {u"‘ω", u"‘η", u"‘ω"},
    {u"‘οι", u"‘αι", u"‘α"},  {u"‘ους", u"‘ας", u"‘α"},  {u"‘ων", u"‘ων", u"‘ων"}, {u"‘οις", u"‘αις", u"‘οις"},
};

// ---- Verbs ----

enum class VerbKind { Finite, Infinitive, Participle };

// One line of a verb sample. Infinitives leave the label and the match null, since they have a
// single row that needs neither.
struct VerbRow {
    const char* label;
    const char16_t* form;
    // Also tells getInflectionVerb whether the row has translations at all, so the English and
    // Hungarian texts must be both present or both null.
    const char16_t* english; ///< null in the feminine and neuter participle rows
    const char16_t* hungarian;
    // Number first, then person or gender, such as S3 or SF. In a finite code the two stand the
    // other way round, as 3S.
    const char* match;
};

// Ties a key to its rows. The rows are borrowed from the static arrays above and are not copied.
struct Paradigm {
    // Tense, voice and mood letters joined; a participle adds a hyphen and the case, as in PAP-N.
    const char* key;
    // Selects both the form of the key to compare and the way the row to set in bold is found.
    VerbKind kind;
    const VerbRow* rows;
    int rowCount;
};

// Takes six forms, then six English and six Hungarian texts, each group from first person singular
// to third person plural, and deals them out into six rows. The arguments within and across groups
// have the same type, so a swapped one compiles and shows up only as a wrong cell.
#define SIX(f1, f2, f3, f4, f5, f6, e1, e2, e3, e4, e5, e6, h1, h2, h3, h4, h5, h6)                      \
    {                                                                                                    \
        {"Sg. 1", f1, e1, h1, "S1"}, {"Sg. 2", f2, e2, h2, "S2"}, {"Sg. 3", f3, e3, h3, "S3"},            \
            {"Pl. 1", f4, e4, h4, "P1"}, {"Pl. 2", f5, e5, h5, "P2"}, {"Pl. 3", f6, e6, h6, "P3"},        \
    }

// The hyphens in the forms are part of the displayed text; nothing in the code splits at them.
const VerbRow pai[] = SIX(u"πιστευ-ω", u"πιστευ-εις", u"πιστευ-ει", u"πιστευ-ομεν", u"πιστευ-ετε", u"πιστευ-ουσιν",
                          u"I believe", u"you believe", u"he, she believes", u"we believe", u"you believe",
                          u"they believe", u"hiszek", u"hiszel", u"hisz", u"hiszünk", u"hisztek", u"hisznek");
const VerbRow iai[] = SIX(u"ε-πιστευ-ον", u"ε-πιστευ-ες", u"ε-πιστευ-εν", u"ε-πιστευ-ομεν", u"ε-πιστευ-ετε",
                          u"ε-πιστευ-ον", u"I believed", u"you believed", u"he, she believed", u"we believed",
                          u"you believed", u"they believed", u"hittem", u"hittél", u"hitt", u"hittünk", u"hittetek",
                          u"hittek");
const VerbRow pas[] = SIX(u"πιστευ-ω", u"πιστευ-ης", u"πιστευ-η", u"πιστευ-ωμεν", u"πιστευ-ητε", u"πιστευ-ωσιν",
                          u"that I believe", u"that you believe", u"that he, she believes", u"that we believe",
                          u"that you believe", u"that they believe", u"hogy higgyek", u"hogy higgyél",
                          u"hogy higgyen", u"hogy higgyünk", u"hogy higgyetek", u"hogy higgyenek");
const VerbRow fai[] = SIX(u"πιστευ-σω", u"πιστευ-σεις", u"πιστευ-σει", u"πιστευ-σομεν", u"πιστευ-σετε",
                          u"πιστευ-σουσιν", u"I shall believe", u"you will believe", u"he, she will believe",
                          u"we shall believe", u"you will believe", u"they will believe", u"hinni fogok",
                          u"hinni fogsz", u"hinni fog", u"hinni fogunk", u"hinni fogtok", u"hinni fognak");
const VerbRow aai[] = SIX(u"ε-πιστευ-σα", u"ε-πιστευ-σας", u"ε-πιστευ-σεν", u"ε-πιστευ-σαμεν", u"ε-πιστευ-σατε",
                          u"ε-πιστευ-σαν", u"I believed", u"you believed", u"he, she believed", u"we believed",
                          u"you believed", u"they believed", u"elhittem", u"elhitted", u"elhitte", u"elhittük",
                          u"elhittétek", u"elhitték");
const VerbRow aas[] = SIX(u"πιστευ-σω", u"πιστευ-σης", u"πιστευ-ση", u"πιστευ-σωμεν", u"πιστευ-σητε",
                          u"πιστευ-σωσιν", u"that I believe", u"that you believe", u"that he, she believes",
                          u"that we believe", u"that you believe", u"that they believe", u"hogy elhiggyem",
                          u"hogy elhiggyed", u"hogy elhiggye", u"hogy elhiggyük", u"hogy elhiggyétek",
                          u"hogy elhiggyék");
const VerbRow rai[] = SIX(u"πιστευ-κα", u"πιστευ-κας", u"πιστευ-κεν", u"πιστευ-καμεν", u"πιστευ-κατε",
                          u"πιστευ-κασιν", u"I have fully believed", u"you have fully believed",
                          u"he, she has fully believed", u"we have fully believed", u"you have fully believed",
                          u"they have fully believed", u"teljesen elhittem", u"teljesen elhitted",
                          u"teljesen elhitte", u"teljesen elhittük", u"teljesen elhittétek", u"teljesen elhitték");
// From here on the middle and passive samples use another verb than the active ones, so the forms
// of different voices do not belong to one word.
const VerbRow ami[] = SIX(u"ε-λου-σαμην", u"ε-λου-σω", u"ε-λου-σατο", u"ε-λου-σαμεθα", u"ε-λου-σασθε",
                          u"ε-λου-σαντο", u"I washed (myself)", u"you washed (yourself)",
                          u"he, she washed (himself, herself)", u"we washed (ourselves)", u"you washed (yourselves)",
                          u"they washed (themselves)", u"megmosakodtam", u"megmosakodtál", u"megmosakodott",
                          u"megmosakodtunk", u"megmosakodtatok", u"megmosakodtak");
const VerbRow rpi[] = SIX(u"λελου-μαι", u"λελου-σαι", u"λελου-ται", u"λελου-μεθα", u"λελου-σθε", u"λελου-νται",
                          u"I have fully washed (myself)", u"you have fully washed (yourself)",
                          u"he, she has fully washed (himself, herself)", u"we have fully washed (ourselves)",
                          u"you have fully washed (yourselves)", u"they have fully washed (themselves)",
                          u"teljesen megmosakodtam", u"teljesen megmosakodtál", u"teljesen megmosakodott",
                          u"teljesen megmosakodtunk", u"teljesen megmosakodtatok", u"teljesen megmosakodtak");
const VerbRow ppi[] = SIX(u"λου-ομαι", u"λου-η", u"λου-εται", u"λου-ομεθα", u"λου-εσθε", u"λου-ονται",
                          u"I get washed", u"you get washed", u"he, she gets washed", u"we get washed",
                          u"you get washed", u"they get washed", u"mosattatom", u"mosattatol", u"mosattat",
                          u"mosattatunk", u"mosattattok", u"mosattatnak");
const VerbRow api[] = SIX(u"ε-λου-θην", u"ε-λου-θης", u"ε-λου-θη", u"ε-λου-θημεν", u"ε-λου-θητε", u"ε-λου-θησαν",
                          u"I got washed", u"you got washed", u"he, she got washed", u"we got washed",
                          u"you got washed", u"they got washed", u"megmosattattam", u"megmosattattál",
                          u"megmosattatott", u"megmosattattunk", u"megmosattattatok", u"megmosattattak");
const VerbRow aps[] = SIX(u"λου-θω", u"λου-θης", u"λου-θη", u"λου-θωμεν", u"λου-θητε", u"λου-θωσιν",
                          u"to have myself washed", u"to have yourself washed", u"to have himself, herself washed",
                          u"to have ourselves washed", u"to have yourselves washed", u"to have themselves washed",
                          u"hogy megmosattassam", u"hogy megmosattassál", u"hogy megmosattasson",
                          u"hogy megmosattassunk", u"hogy megmosattassatok", u"hogy megmosattassanak");
#undef SIX

// There is no first person, so the table has four rows instead of six. The labels are for display;
// V-AAM-2S finds its row through the match S2.
const VerbRow aam[] = {
    {"E/2", u"πιστευ-σον", u"believe it", u"hidd el", "S2"},
    {"E/3", u"πιστευ-σατω", u"believe it", u"higgye el", "S3"},
    {"T/2", u"πιστευ-σατε", u"believe it", u"higgyétek el", "P2"},
    {"T/3", u"πιστευ-σατωσαν", u"believe it", u"higgyék el", "P3"},
};

// The infinitives have no person or number to choose by, so their single row is shown in bold
// whenever the table is used.
const VerbRow pan[] = {{nullptr, u"πιστευ-ειν", u"to believe", u"hinni", nullptr}};
const VerbRow aan[] = {{nullptr, u"πιστευ-σαι", u"to believe", u"elhinni", nullptr}};
const VerbRow ppn[] = {{nullptr, u"λου-εσθαι", u"to get washed", u"mosattatni", nullptr}};
const VerbRow apn[] = {{nullptr, u"λου-θηναι", u"to get (vagy: to have) washed", u"megmosattatni", nullptr}};

// Just the singular rows exist. V-PAP-NSF sets the feminine row in bold, while V-PAP-NPM asks for
// PM, matches no row and shows the table without bold.
const VerbRow papn[] = {
    {"m.", u"πιστευ-ων, πιστευ-οντος", u"believer, he who believes", u"hívő, aki hisz", "SM"},
    {"f.", u"πιστευ-ουσα, πιστευ-ουσης", nullptr, nullptr, "SF"},
    {"n.", u"πιστευ-ον, πιστευ-οντος", nullptr, nullptr, "SN"},
};
const VerbRow aapn[] = {
    {"m.", u"πιστευ-σας, πιστευ-σαντος", u"believer, he who believes", u"elhívő, aki elhisz", "SM"},
    {"f.", u"πιστευ-σασα, πιστευ-σασης", nullptr, nullptr, "SF"},
    {"n.", u"πιστευ-σαν, πιστευ-σαντος", nullptr, nullptr, "SN"},
};
const VerbRow rppn[] = {
    {"m.", u"λελου-μενος", u"he who gets fully washed", u"aki teljesen megmosattatik", "SM"},
    {"f.", u"λελου-μενη", nullptr, nullptr, "SF"},
    {"n.", u"λελου-μενον", nullptr, nullptr, "SN"},
};

// Derives the row count from the array itself, so the four-row imperative and the one-row
// infinitives need no count by hand. It must be given a real array, as std::size does not accept a
// pointer.
#define P(key, kind, rows) {key, VerbKind::kind, rows, int(std::size(rows))}
// In the order of comparison.
const Paradigm paradigms[] = {
    P("PAI", Finite, pai),     P("IAI", Finite, iai),     P("PAS", Finite, pas),       P("PAN", Infinitive, pan),
    P("PAP-N", Participle, papn), P("FAI", Finite, fai),  P("AAI", Finite, aai),       P("AAS", Finite, aas),
    P("AAM", Finite, aam),     P("AAN", Infinitive, aan), P("AAP-N", Participle, aapn), P("RAI", Finite, rai),
    P("AMI", Finite, ami),     P("PNI", Finite, rpi),     P("RPI", Finite, rpi),       P("PPI", Finite, ppi),
    P("PPN", Infinitive, ppn), P("API", Finite, api),     P("APS", Finite, aps),       P("APN", Infinitive, apn),
    P("RPP-N", Participle, rppn),
};
#undef P

// The static inside the function is created on first use, so the source can be set at any moment,
// even while other static objects are still being initialised. Returning a reference lets the
// setter replace it.
std::function<QString()>& fontSource()
{
    static std::function<QString()> source;
    return source;
}

} // namespace

MyInflection::MyInflection() = default;

// The sources are independent of each other: one that is left unset falls back to the
// application-wide default while the others stay in force.
MyInflection::MyInflection(Sources sources) : m_sources(std::move(sources)) {}

// Shared by all instances that have no font source of their own. The function is kept and called
// again for each table, so whatever it captures must outlive it; setting an empty function removes
// the source.
void MyInflection::setBibleFontFamilySource(std::function<QString()> source)
{
    fontSource() = std::move(source);
}

// Asked again on each call and not stored, so a change of the interface language takes effect with
// the next explanation.
QString MyInflection::languageCode() const
{
    return m_sources.languageCode ? m_sources.languageCode() : MyLanguageUtil::getCurLanguageCode();
}

QString MyInflection::translate(const QString& text) const
{
    return m_sources.translate ? m_sources.translate(text) : MyUtil::fordit(text);
}

// The instance's own source wins over the shared one. Both table builders call this after they
// have chosen a table, so codes without a sample never need a font.
QString MyInflection::bibleFontFamily() const
{
    if (m_sources.bibleFontFamily)
        return m_sources.bibleFontFamily();
    // The exception passes through getMorphText as well, so the caller gets no explanation lines
    // either.
    if (!fontSource())
        throw MyException(QStringLiteral("The sample inflection needs the Bible panel, which is not open."));
    return fontSource()();
}

// Builds the explanation lines in the order in which the parts are read and appends the sample
// table. Codes that are too short or unknown do not raise an error; their missing parts are simply
// left out.
QString MyInflection::getMorphText(const QString& code) const
{
    const bool hungarian = languageCode() == QLatin1String("hu");

    // Must come before the splitting below, because several of these codes contain a hyphen and
    // would pass for ordinary declinable words.
    for (const WholeCode& w : wholeCodes) {
        if (code == QLatin1String(w.code)) {
            QString out = QLatin1Char(' ') + code + QLatin1String(": ") + s16(w.english);
            // For PREP the Hungarian interface gives the English text followed by the Hungarian
            // one in parentheses; for ADV the separator is null and the English text stands alone.
            if (hungarian && w.separator)
                out += s16(w.separator) + s16(w.hungarian) + QLatin1Char(')');
            return out;
        }
    }

    const qsizetype n = code.size();
    // Verb codes have fixed positions: tense, voice and mood, a hyphen, then person and number or
    // case, number and gender. V-PAI-3S gives P, A, I, 3 and S; V-PAP-NSM gives P, A, P, N, S and
    // M.
    if (code.startsWith(QLatin1String("V-"))) {
        QString tense = n >= 3 ? code.mid(2, 1) : QString();
        // Index of the voice letter; all later positions are counted from it.
        qsizetype p = 3;
        // A second tense takes two characters and moves everything after it by one: V-2AAI-3S has
        // tense 2A, voice A at index 4 and person 3 at index 7. A bare V-2 keeps the tense 2,
        // which matches no entry.
        if (tense == QLatin1String("2")) {
            p = 4;
            if (n >= 4)
                tense = code.mid(2, 2);
        }
        const QString voice = n >= p + 1 ? charAt(code, p) : QString();
        const QString mood = n >= p + 2 ? charAt(code, p + 1) : QString();
        // Skips the hyphen at p + 2 without checking that it is one.
        const QString x = n >= p + 4 ? charAt(code, p + 3) : QString();
        QString person, caseLetter, number, gender;
        // A finite verb has a person and no gender, a participle a case and a gender but no
        // person. The parts that do not apply stay empty and add no line below.
        if (isPersonDigit(x)) {
            person = x;
            number = n >= p + 5 ? charAt(code, p + 4) : QString();
        } else {
            caseLetter = x;
            number = n >= p + 5 ? charAt(code, p + 4) : QString();
            gender = n >= p + 6 ? charAt(code, p + 5) : QString();
        }

        QString out = QStringLiteral(" V-: Verb ");
        if (hungarian)
            out += QStringLiteral("  (Ige)");
        addPart(out, verbTenses, tense, hungarian);
        addPart(out, verbVoices, voice, hungarian);
        addPart(out, verbMoods, mood, hungarian);
        addPart(out, participleCases, caseLetter, hungarian);
        addPart(out, persons, person, hungarian);
        addPart(out, verbNumbers, number, hungarian);
        addPart(out, verbGenders, gender, hungarian);
        // The two line breaks are added even when no sample table follows.
        return out + QStringLiteral("<br><br>")
            + getInflectionVerb(tense, voice, mood, person, caseLetter, number, gender);
    }

    // A declinable word: the prefix runs up to and including the first hyphen
    // after the first character.
    QString prefix;
    // Without a hyphen h stays at the length of the code, so the whole code becomes the prefix and
    // every later part is empty.
    qsizetype h = n;
    if (n > 0) {
        prefix = code.at(0);
        // Starts at the second character, so a hyphen in first place does not end the prefix.
        for (qsizetype i = 1; i < n; ++i) {
            prefix += code.at(i);
            if (code.at(i) == QLatin1Char('-')) {
                h = i;
                break;
            }
        }
    }
    const QString x = n >= h + 2 ? charAt(code, h + 1) : QString();
    QString person, caseLetter;
    // Index of the number letter, directly after the case; a person digit before the case moves it
    // by one. N-NSM has its number at index 3, P-1NS at index 4.
    qsizetype q = h + 2;
    if (isPersonDigit(x)) {
        person = x;
        caseLetter = n >= h + 3 ? charAt(code, h + 2) : x;
        q = h + 3;
    } else {
        caseLetter = x;
    }
    const QString number = n >= q + 1 ? charAt(code, q) : QString();
    QString gender = n >= q + 2 ? charAt(code, q + 1) : QString();
    // When a suffix follows a code without a gender, the hyphen lands in the gender position:
    // P-1NS-ATT has it at index 5. Clearing it leaves the gender empty, and the suffix is then
    // read as ATT.
    if (gender == QLatin1String("-"))
        gender.clear();
    QString suffix = n >= q + 3 ? code.mid(q + 2) : QString();
    // With a gender present the rest still begins with the hyphen, as in A-NSM-S, and the suffix
    // table has its keys without one.
    if (suffix.startsWith(QLatin1Char('-')))
        suffix.remove(0, 1);

    QString out;
    // The first line opens with a blank instead of a line break. A prefix that is not in the table
    // leaves this line out, but the parts after it are still explained.
    addLine(out, QStringLiteral(" "), prefix, find(prefixes, prefix), hungarian);
    // A personal pronoun without a digit is taken as third person. This must happen before the
    // person line and the sample are built: P-GSM then shows the third person and marks the cell
    // 3GS.
    if (prefix == QLatin1String("P-") && person.isEmpty())
        person = QStringLiteral("3");
    addPart(out, persons, person, hungarian);
    addPart(out, nounCases, caseLetter, hungarian);
    addPart(out, nounNumbers, number, hungarian);
    addPart(out, nounGenders, gender, hungarian);
    addPart(out, suffixes, suffix, hungarian);
    return out + QStringLiteral("<br><br>") + getInflectionNonVerb(prefix, person, caseLetter, number, gender);
}

// Chooses a declension table by the prefix and lays out its eight rows with the requested form in
// bold. An empty string means that there is no sample for the prefix, or that a noun has no
// recognised gender.
QString MyInflection::getInflectionNonVerb(const QString& prefix, const QString& person, const QString& caseLetter,
                                           const QString& number, const QString& gender) const
{
    // After the choice below exactly one of glossed and threeGenders is set, and the loop relies
    // on that when it reads the other one's cells.
    const Glossed(*glossed)[3] = nullptr;
    int glossedColumn = -1; // a noun table shows one gender's column
    const char16_t* const(*threeGenders)[3] = nullptr;
    if (prefix == QLatin1String("P-")) {
        glossed = personalPronoun;
    } else if (prefix == QLatin1String("N-")) {
        glossed = nouns;
        for (int g = 0; g < 3; ++g)
            if (gender == QLatin1Char(columnGender[g]))
                glossedColumn = g;
        // The three noun columns are different words, so without a gender there is no telling
        // which one to show.
        if (glossedColumn < 0)
            return QString(QLatin1String(""));
    } else if (prefix == QLatin1String("T-")) {
        threeGenders = article;
    } else if (prefix == QLatin1String("A-")) {
        threeGenders = adjective;
    } else if (prefix == QLatin1String("R-")) {
        threeGenders = relativePronoun;
    } else {
        return QString(QLatin1String(""));
    }

    // Comes after the early returns on purpose of order: asking for the font can throw, and a word
    // without a sample must not fail because of it.
    const Frame frame(bibleFontFamily());
    const QString language = languageCode();
    const bool english = language == QLatin1String("en");
    const bool hungarian = language == QLatin1String("hu");
    // Has to be put together in the same order as cellKey below. N-ASF gives ASF, which is row 1,
    // column 1; P-1NS gives 1NS, which is row 0, column 0.
    const QString key = prefix == QLatin1String("P-") ? person + caseLetter + number : caseLetter + number + gender;

    QString rows;
    // The first cell stays empty because it stands above the row headings.
    if (threeGenders) {
        rows += row(frame.cell(QString(), false) + frame.cell(translate(QStringLiteral("Masculine")), false)
                    + frame.cell(translate(QStringLiteral("Feminine")), false)
                    + frame.cell(translate(QStringLiteral("Neuter")), false));
    }
    for (int r = 0; r < 8; ++r) {
        QString cells = frame.cell(QLatin1String(rowHeadings[r]), false);
        for (int c = 0; c < 3; ++c) {
            // A noun shows a single gender, while the personal pronoun leaves glossedColumn at -1
            // and shows all three persons.
            if (glossed && glossedColumn >= 0 && c != glossedColumn)
                continue;
            // Comparing the table pointer tells whether the columns stand for persons or genders;
            // for the pronoun column 0 is person 1.
            const QString cellKey = glossed == personalPronoun
                ? QString::number(c + 1) + QLatin1Char(rowCase[r]) + QLatin1Char(rowNumber[r])
                : QString(QLatin1Char(rowCase[r])) + QLatin1Char(rowNumber[r]) + QLatin1Char(columnGender[c]);
            // The position is compared, not the text. The genitive plural of the article is the
            // same in all genders, yet T-GPF marks the middle cell alone.
            const bool bold = cellKey == key;
            if (threeGenders) {
                cells += frame.cell(s16(threeGenders[r][c]), bold);
            } else {
                const Glossed& g = glossed[r][c];
                cells += frame.cell(s16(g.form), bold);
                if (english)
                    cells += frame.cell(s16(g.english), bold);
                if (hungarian)
                    cells += frame.cell(s16(g.hungarian), bold);
            }
        }
        rows += row(cells);
    }
    return frame.block(translate(QStringLiteral("Sample_inflection_")), rows);
}

// Finds the paradigm for the tense, voice and mood and marks the row of the requested form. An
// empty string means that no paradigm has that key, as with 2AAI from a second aorist.
QString MyInflection::getInflectionVerb(const QString& tense, const QString& voice, const QString& mood,
                                        const QString& person, const QString& caseLetter, const QString& number,
                                        const QString& gender) const
{
    const QString key = tense + voice + mood;
    // Participles are looked up with their case, so V-PAP-NSM finds PAP-N while V-PAP-GSM finds
    // nothing.
    const QString participleKey = key + QLatin1Char('-') + caseLetter;
    const Paradigm* paradigm = nullptr;
    // The keys differ from each other, so the order of the list does not affect which paradigm is
    // found.
    for (const Paradigm& p : paradigms) {
        if ((p.kind == VerbKind::Participle ? participleKey : key) == QLatin1String(p.key)) {
            paradigm = &p;
            break;
        }
    }
    if (!paradigm)
        return QString(QLatin1String(""));

    const Frame frame(bibleFontFamily());
    const QString language = languageCode();
    const bool english = language == QLatin1String("en");
    const bool hungarian = language == QLatin1String("hu");
    // Reverses the order of person and number to suit the rows: V-PAI-3S looks for S3. For a
    // participle the gender takes the place of the person.
    const QString match = paradigm->kind == VerbKind::Participle ? number + gender : number + person;

    QString rows;
    for (int r = 0; r < paradigm->rowCount; ++r) {
        const VerbRow& v = paradigm->rows[r];
        // The kind is tested first, so the null match of an infinitive row is never compared. In
        // the other kinds the whole row becomes bold, label and translation included.
        const bool bold = paradigm->kind == VerbKind::Infinitive || match == QLatin1String(v.match);
        QString cells;
        // An infinitive row has no label cell and begins with the form.
        if (v.label)
            cells += frame.cell(QLatin1String(v.label), bold);
        cells += frame.cell(s16(v.form), bold);
        if (v.english) {
            if (english)
                cells += frame.cell(s16(v.english), bold);
            if (hungarian)
                cells += frame.cell(s16(v.hungarian), bold);
        } else {
            // The feminine and neuter participle rows end with an empty cell.
            cells += frame.cell(QString(), bold);
        }
        rows += row(cells);
    }
    return frame.block(translate(QStringLiteral("Sample_inflection_")), rows);
}
