/*
 * Checks the expression calculator from splitting a text into tokens to the final value.
 * setExpression fills the token list, or a test adds tokens by hand, and calculate reduces them by
 * operator priority to one result token. The results are numbers, booleans, texts or sets of row
 * numbers. Host objects may take over merges and function calls before the calculator does them
 * itself, and some tests use such a host to make the order of the steps visible.
 */
#include "TestPrinters.h"

#include "util/MyCalc.h"
#include "util/MyCalcException.h"
#include "util/MyCalcFunctions.h"
#include "util/MyCalcMerge.h"
#include "util/MyCalcResult.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::shared_ptr<MyCalcToken> eval(const QString& expression)
{
    MyCalc calc;
    calc.setExpression(expression);
    return calc.calculate();
}

// Stops after setExpression, so the tokens are seen before any calculation. The calculator comes
// from the caller, so that its switches and words can be set first. A token prints as its text and
// a short kind, for example "5 NUM ".
QStringList tokensOf(MyCalc& calc, const QString& expression)
{
    calc.setExpression(expression);
    QStringList out;
    for (const auto& t : calc.tokenV.list)
        out << t->toString();
    return out;
}

// Builds a hit set whose keys are row numbers; the values are null because only the keys matter
// here. The universe is held as a plain pointer and must outlive the token. It is the set of all
// rows that a negation subtracts from.
std::shared_ptr<MyCalcToken> setToken(std::initializer_list<int> rows, MyCalcHashMap* universe = nullptr)
{
    auto map = std::make_shared<MyCalcHashMap>();
    for (int r : rows)
        map->put(r, nullptr);
    map->universeMap = universe;
    auto t = std::make_shared<MyCalcToken>();
    t->setHashMap(map);
    return t;
}

std::shared_ptr<MyCalcToken> opToken(const char* text)
{
    auto t = std::make_shared<MyCalcToken>();
    t->setOperator(QString::fromLatin1(text));
    return t;
}

// Sorting makes the comparison independent of the order in which the map hands out its keys.
QList<int> sortedKeys(const MyCalcHashMap& map)
{
    QList<int> keys;
    for (const auto& [k, v] : map.map)
        keys << k;
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

TEST(MyCalc, ArithmeticAndPriority)
{
    struct Case {
        const char* expression;
        double value;
    };
    // Equal priorities go from left to right: 8-2-2 is (8-2)-2 = 4, not 8-(2-2) = 8, and 8/2/2 is
    // 2, not 8. A minus behind another operator belongs to the number, and an empty pair of
    // brackets is skipped.
    const Case cases[] = {
        {"1+2*3", 7},   {"2*3+1", 7},    {"8-2-2", 4}, {"8/2/2", 2},   {"(1+2)*3", 9},
        {"(5)", 5},     {"((5))", 5},    {"5*-3", -15}, {"0-5+10", 5}, {"2*(3+(4-1))", 12},
        {"() 5", 5},
    };
    for (const auto& c : cases) {
        const auto t = eval(QString::fromLatin1(c.expression));
        EXPECT_TRUE(t->isNumber) << c.expression;
        EXPECT_DOUBLE_EQ(t->value.toDouble(), c.value) << c.expression;
    }
    // Arithmetic results are always real.
    EXPECT_EQ(eval("1+2*3")->value.typeId(), QMetaType::Double);
}

TEST(MyCalc, BooleansNegationBindsTightest)
{
    struct Case {
        const char* expression;
        bool value;
    };
    // The first case would be true if the negation covered the whole expression, and the third
    // would be false if it were read strictly from left to right. In the last one the sum is done
    // before the comparison.
    const Case cases[] = {
        {"!TRUE & FALSE", false}, {"TRUE & !FALSE", true},  {"TRUE | FALSE & FALSE", true},
        {"FALSE & FALSE | TRUE", true}, {"!(TRUE & FALSE)", true}, {"true AND NOT false", true},
        {"3 < 5", true}, {"3 >= 5", false}, {"2 <> 2", false}, {"1 != 2", true}, {"'a' = 'a'", true},
        {"2 == 2", true}, {"1+1 = 2", true},
    };
    for (const auto& c : cases) {
        const auto t = eval(QString::fromLatin1(c.expression));
        EXPECT_TRUE(t->isBoolean) << c.expression;
        EXPECT_EQ(t->value.toBool(), c.value) << c.expression;
    }
}

TEST(MyCalc, TextsAndNull)
{
    // A doubled quote inside a text stands for one quote, and a text without a closing quote runs
    // to the end of the expression.
    const auto quoted = eval("'it''s'");
    EXPECT_TRUE(quoted->isString);
    EXPECT_EQ(quoted->value.toString(), "it's");
    EXPECT_EQ(eval("\"a\" + 'b'")->value.toString(), "ab");
    EXPECT_EQ(eval("'unclosed")->value.toString(), "unclosed");
    // A calculation with NULL still gives a number token, but its value is invalid. Code that
    // needs the number must check the value as well as isNumber.
    const auto null = eval("NULL + 1");
    EXPECT_TRUE(null->isNumber);
    EXPECT_FALSE(null->value.isValid());
}

TEST(MyCalc, Tokenizer)
{
    MyCalc calc;
    // The same minus is read in three ways: behind an operand it is an operator, behind an
    // operator it joins the digits, and at the very start it is an operator again.
    EXPECT_EQ(tokensOf(calc, "5-3"), (QStringList{"5 NUM ", "- OP ", "3 NUM "}));
    EXPECT_EQ(tokensOf(calc, "5*-3"), (QStringList{"5 NUM ", "* OP ", "-3 NUM "}));
    EXPECT_EQ(tokensOf(calc, "-5"), (QStringList{"- OP ", "5 NUM "}));
    EXPECT_EQ(tokensOf(calc, "x AND y"), (QStringList{"x FN ", "& OP ", "y FN "}));
    EXPECT_EQ(tokensOf(calc, "x and y"), (QStringList{"x FN ", "& OP ", "y FN "}));
    // An operator word must stand apart on both sides, otherwise it is part of a name or a name
    // itself.
    EXPECT_EQ(tokensOf(calc, "xAND y"), (QStringList{"xAND FN ", "y FN "}));
    EXPECT_EQ(tokensOf(calc, "x AND "), (QStringList{"x FN ", "AND FN "})); // trimmed: nothing follows
    EXPECT_EQ(tokensOf(calc, "a && b || c"), (QStringList{"a FN ", "& OP ", "b FN ", "| OP ", "c FN "}));
    EXPECT_EQ(tokensOf(calc, "TRUEx TRUE"), (QStringList{"TRUEx FN ", "true BOO "}));
    EXPECT_TRUE(tokensOf(calc, " \t\n ").isEmpty());

    calc.caseSensitiveKeywords = true;
    EXPECT_EQ(tokensOf(calc, "x and y"), (QStringList{"x FN ", "and FN ", "y FN "}));

    MyCalc names;
    // With this limit, characters from code 65 upwards belong to names. That takes in | (124),
    // which is then no operator, while the blank (32) still ends the name.
    names.nameCharactersFrom = 65;
    EXPECT_EQ(tokensOf(names, QString::fromUtf16(u"a[^_{|}~é b")),
              (QStringList{QString::fromUtf16(u"a[^_{|}~é FN "), "b FN "}));

    MyCalc html;
    // A tag in angle brackets becomes one name token, blanks included. Inside it >> stands for a
    // single >, so "<a>>b>" is the tag "<a>b>".
    html.htmlFunctionsEnabled = true;
    EXPECT_EQ(tokensOf(html, "<VERSE 2>a"), (QStringList{"<VERSE 2> FN ", "a FN "}));
    EXPECT_EQ(tokensOf(html, "<a>>b>"), (QStringList{"<a>b> FN "}));

    MyCalc words;
    words.caseSensitiveKeywords = true;
    words.andWord = QString::fromUtf16(u"ÉS");
    words.notWord = QStringLiteral("NEM");
    EXPECT_EQ(tokensOf(words, QString::fromUtf16(u"a ÉS NEM b")), (QStringList{"a FN ", "& OP ", "! OP ", "b FN "}));
    EXPECT_EQ(tokensOf(words, QString::fromUtf16(u"a és b")).size(), 3);
}

TEST(MyCalc, Functions)
{
    struct NumberCase {
        const char* expression;
        double value;
    };
    // Two answers are easy to misread. INT of a text that is no number gives 0 instead of an
    // error, and DAY gives the weekday: 4 March 2024 was a Monday, hence 1 and not 4.
    const NumberCase numbers[] = {
        {"SQRT(16)", 4}, {"abs(-3)", 3}, {"FLOOR(2.7)", 2}, {"CEIL(2.1)", 3}, {"ROUND(2.5)", 3},
        {"LEN('abcd')", 4}, {"INT('42')", 42}, {"INT('x')", 0}, {"DOUBLE('2.5')", 2.5},
        {"INDEXOF('abcabc', 'c')", 2}, {"LASTINDEXOF('abcabc', 'c')", 5}, {"POS('abc', 'x')", -1},
        {"ROUND(1.2345, 2)", 1.23}, {"IF(TRUE, 1, 2)", 1}, {"IF(1 > 2, 1, 2)", 2}, {"COUNT()", 0},
        {"YEAR(DATE('2024-03-05T10:20:30'))", 2024}, {"MONTH(DATE('2024-03-05T10:20:30'))", 3},
        {"DAY(DATE('2024-03-04T10:20:30'))", 1}, {"HOURS(DATE('2024-03-05T10:20:30'))", 10},
        {"LEN(UPPER('ab') + 'c')", 3},
    };
    for (const auto& c : numbers) {
        const auto t = eval(QString::fromLatin1(c.expression));
        EXPECT_TRUE(t->isNumber) << c.expression;
        EXPECT_DOUBLE_EQ(t->value.toDouble(), c.value) << c.expression;
    }
    struct TextCase {
        const char* expression;
        const char* value;
    };
    // MID takes a start and a length, SUBSTRING a start and an end that is left out, so the same
    // arguments 1 and 3 give "bcd" and "bc". Positions count from 0. LEFT with more than the text
    // holds returns the whole text.
    const TextCase texts[] = {
        {"UPPER('ab')", "AB"}, {"lower('AB')", "ab"}, {"TRIM('  a ')", "a"}, {"LEFT('abcdef', 2)", "ab"},
        {"RIGHT('abcdef', 2)", "ef"}, {"LEFT('ab', 5)", "ab"}, {"MID('abcdef', 1, 3)", "bcd"},
        {"SUBSTRING('abcdef', 1, 3)", "bc"}, {"REPLACEALL('a.a.a', '.', '-')", "a-a-a"},
        {"REPLACEFIRST('a.a.a', '.', '-')", "a-a.a"}, {"CHAR(65)", "A"}, {"IF(FALSE, 'x', 'y')", "y"},
    };
    for (const auto& c : texts) {
        const auto t = eval(QString::fromLatin1(c.expression));
        EXPECT_TRUE(t->isString) << c.expression;
        EXPECT_EQ(t->value.toString(), QString::fromLatin1(c.value)) << c.expression;
    }
    const double r = eval("RANDOM()")->value.toDouble();
    EXPECT_TRUE(r >= 0 && r < 1);
}

TEST(MyCalc, ErrorsAreCalcExceptions)
{
    // "-5" fails because a leading minus is an operator and has no left operand; "0-5" is the form
    // that works. IF refuses branches of different kinds even when the chosen one would be usable.
    for (const char* bad : {"", "-5", "FOO(1)", "NEXT('a')", "(1", "1 2", "'a' * 2", "IF(TRUE, 1, 'x')", "DATE('nonsense')"})
        EXPECT_THROW(eval(QString::fromLatin1(bad)), MyCalcException) << bad;
    try {
        // The message must end with the expression, so that a user can see which one failed.
        eval("& 1");
        FAIL() << "no error";
    } catch (const MyCalcException& e) {
        EXPECT_TRUE(e.message().contains("Syntax")) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith("& 1")) << e.message().toStdString();
    }
    try {
        eval("1 2");
        FAIL() << "no error";
    } catch (const MyCalcException& e) {
        EXPECT_TRUE(e.message().contains("1 2")) << e.message().toStdString();
    }
}

TEST(MyCalc, PriorityAnswers)
{
    MyCalc calc;
    const auto open = opToken("(");
    const auto notOp = opToken("!");
    const auto andOp = opToken("&");
    const auto orOp = opToken("|");
    MyCalcToken operand;
    operand.setNumber(1);
    // The answer 2 means that the second operator goes first, 1 that the first does, and 0 that
    // they rank equal. A missing left side gives 2; a missing right side or an operand in place of
    // an operator gives 1. A bracket behind a negation goes first, so !(...) negates the finished
    // result.
    EXPECT_EQ(calc.getPriority(nullptr, andOp.get()), 2);
    EXPECT_EQ(calc.getPriority(andOp.get(), nullptr), 1);
    EXPECT_EQ(calc.getPriority(&operand, andOp.get()), 1);
    EXPECT_EQ(calc.getPriority(andOp.get(), &operand), 1);
    EXPECT_EQ(calc.getPriority(open.get(), open.get()), 0);
    EXPECT_EQ(calc.getPriority(open.get(), notOp.get()), 2);
    EXPECT_EQ(calc.getPriority(open.get(), andOp.get()), 1);
    EXPECT_EQ(calc.getPriority(notOp.get(), open.get()), 2);
    EXPECT_EQ(calc.getPriority(orOp.get(), andOp.get()), 2);
    EXPECT_EQ(calc.getPriority(andOp.get(), orOp.get()), 1);
    EXPECT_EQ(calc.getPriority(andOp.get(), andOp.get()), 0);
}

TEST(MyCalc, HitSets)
{
    MyCalcHashMap universe;
    for (int r = 0; r < 6; ++r)
        universe.put(r, nullptr);
    {
        MyCalc calc;
        // {1,2,3} & {2,3,4} leaves {2,3}, and | {5} adds 5. The result must keep the pointer to
        // the universe, or a later negation would have nothing to subtract from.
        calc.addToken(setToken({1, 2, 3}, &universe));
        calc.addToken(opToken("&"));
        calc.addToken(setToken({2, 3, 4}, &universe));
        calc.addToken(opToken("|"));
        calc.addToken(setToken({5}, &universe));
        const auto t = calc.calculate();
        ASSERT_TRUE(t->isHashMap);
        EXPECT_EQ(sortedKeys(*t->hashMap), (QList<int>{2, 3, 5}));
        EXPECT_EQ(t->hashMap->universeMap, &universe);
    }
    {
        MyCalc calc;
        // The universe holds rows 0 to 5; without 1 and 2 that leaves 0, 3, 4 and 5.
        calc.addToken(opToken("!"));
        calc.addToken(setToken({1, 2}, &universe));
        const auto t = calc.calculate();
        EXPECT_EQ(sortedKeys(*t->hashMap), (QList<int>{0, 3, 4, 5}));
    }
}

TEST(MyCalc, MergeOrder)
{
    // The host joins texts, so the result shows the order of the merges.
    struct Joiner : MyCalcMerge {
        void evaluateMerge(MyCalc&, MyCalcToken* left, MyCalcToken& op, MyCalcToken* right, MyCalcResult& r) override
        {
            // Returning without setting isEvaluated declines the merge, so only pairs of texts are
            // joined here.
            if (!left || !right || !left->isString || !right->isString)
                return;
            r.setString(QLatin1Char('(') + left->value.toString() + op.getOperator() + right->value.toString()
                        + QLatin1Char(')'));
            r.isEvaluated = true;
        }
    } joiner;
    struct Case {
        const char* expression;
        const char* order;
    };
    // The brackets in the results come from the joiner, one pair for each merge, so the innermost
    // pair is the merge that ran first.
    const Case cases[] = {
        {"'a' | 'b' & 'c'", "(a|(b&c))"},   {"'a' & 'b' | 'c'", "((a&b)|c)"},
        {"'a' & 'b' & 'c'", "((a&b)&c)"},   {"'a' | 'b' | 'c'", "((a|b)|c)"},
        {"('a' | 'b') & 'c'", "((a|b)&c)"},
    };
    for (const auto& c : cases) {
        MyCalc calc;
        calc.calcMerge = &joiner;
        calc.setExpression(QString::fromLatin1(c.expression));
        EXPECT_EQ(calc.calculate()->value.toString(), QString::fromLatin1(c.order)) << c.expression;
    }

    // The negation goes first, on its own operand only.
    MyCalcHashMap universe;
    for (int r = 0; r < 6; ++r)
        universe.put(r, nullptr);
    // Builds !{1} & {1,2} or {1,3} & !{1}. In the first, {0,2,3,4,5} & {1,2} leaves 2; negating
    // the whole expression instead would give {0,2,3,4,5}. In the second, {1,3} & {0,2,3,4,5}
    // leaves 3.
    const auto negated = [&](bool notFirst) {
        MyCalc calc;
        if (!notFirst)
            calc.addToken(setToken({1, 3}, &universe));
        if (!notFirst)
            calc.addToken(opToken("&"));
        calc.addToken(opToken("!"));
        calc.addToken(setToken({1}, &universe));
        if (notFirst) {
            calc.addToken(opToken("&"));
            calc.addToken(setToken({1, 2}, &universe));
        }
        return sortedKeys(*calc.calculate()->hashMap);
    };
    EXPECT_EQ(negated(true), QList<int>{2});  // !a & b
    EXPECT_EQ(negated(false), QList<int>{3}); // a & !b
}

TEST(MyCalc, HostsAreAskedFirst)
{
    // One object plays both host roles and notes what it is asked. It answers only & and MINE; for
    // anything else isEvaluated stays unset.
    struct Host : MyCalcMerge, MyCalcFunctions {
        QStringList seen;
        void evaluateMerge(MyCalc&, MyCalcToken* left, MyCalcToken& op, MyCalcToken* right, MyCalcResult& r) override
        {
            seen << op.getOperator();
            if (op.getOperator() == QLatin1String("&") && left && right) {
                r.setString(QStringLiteral("merged"));
                r.isEvaluated = true;
            }
        }
        void evaluateFunction(const QString& name, const QList<MyCalcToken*>& args, MyCalcResult& r) override
        {
            seen << name + QLatin1Char('/') + QString::number(args.size());
            if (name == QLatin1String("MINE")) {
                r.numberValue = 42;
                r.isEvaluated = true;
            }
        }
    } host;
    MyCalc calc;
    calc.calcMerge = &host;
    calc.calcFunctions = &host;
    calc.setExpression("1 & 2");
    EXPECT_EQ(calc.calculate()->value.toString(), "merged");
    // The name is written in small letters but reaches the host as MINE, so hosts should compare
    // with capitals. The arguments arrive already split, two in this call.
    calc.setExpression("mine(1, 'x')");
    EXPECT_DOUBLE_EQ(calc.calculate()->value.toDouble(), 42);
    EXPECT_TRUE(host.seen.contains("MINE/2"));
    // A sub-expression calculator keeps the hosts and extra name characters.
    calc.extraNameCharacters = "#";
    // The hosts are shared by pointer and not owned, so the host object has to outlive both
    // calculators.
    MyCalc sub(&calc);
    EXPECT_EQ(sub.calcMerge, &host);
    EXPECT_EQ(sub.extraNameCharacters, "#");
    EXPECT_TRUE(sub.numbersEnabled);
}

TEST(MyCalc, TokenTextForm)
{
    // A token without a kind prints "null", and tags are added behind the kind. A comma has a kind
    // of its own and gives an empty operator, so it cannot be mistaken for one.
    MyCalcToken t;
    EXPECT_EQ(t.toString(), "null");
    t.setOperator("&");
    t.tag = QStringList{"<VERSE 2>"};
    EXPECT_EQ(t.toString(), "& OP  tag:<VERSE 2>");
    MyCalcToken c;
    c.setComma();
    EXPECT_EQ(c.toString(), ", COM ");
    EXPECT_EQ(c.getOperator(), "");
}
