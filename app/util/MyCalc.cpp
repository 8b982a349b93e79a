/*
 * Evaluates a text expression over numbers, strings, dates, booleans and hit sets. setExpression
 * cuts the text into tokens, and calculate then shrinks that same list in place, replacing an
 * operator with its operands, or a call with its arguments, by one result token until a single
 * token is left. The enabling flags and keyword words are read while the text is cut, so they must
 * be set before setExpression. calcMerge is asked before the built-in operators, calcFunctions
 * after the built-in functions. Calculation uses the tokens up, so a new evaluation starts with
 * setExpression.
 */
#include "util/MyCalc.h"

#include "util/MyCalcException.h"
#include "util/MyCalcFunctions.h"
#include "util/MyCalcMerge.h"
#include "util/MyCalcResult.h"
#include "util/MyDataStoreBase.h"
#include "util/MyUtil.h"

#include <QRandomGenerator>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

// Only ASCII digits count; QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

/// Binding level of an operator, tightest first; unknown operators (")"
/// among them) bind loosest.
int level(const QString& op)
{
    if (op == QLatin1String("!"))
        return 0;
    if (op == QLatin1String("*") || op == QLatin1String("/"))
        return 1;
    if (op == QLatin1String("+") || op == QLatin1String("-"))
        return 2;
    if (op == QLatin1String("<") || op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">="))
        return 3;
    if (op == QLatin1String("=") || op == QLatin1String("<>"))
        return 4;
    if (op == QLatin1String("&"))
        return 5;
    if (op == QLatin1String("|"))
        return 6;
    // The operators above beat this level, so what stands before a closing bracket is merged
    // first: in (1+2) the + at level 2 wins over the bracket at 100.
    return 100;
}

// A null token is allowed and gives false, so callers can pass a neighbour beyond either end of
// the list.
bool isOperatorText(const MyCalcToken* t, const char* text) { return t && t->isOperator && t->value.toString() == QLatin1String(text); }

double numberOf(const MyCalcToken& t) { return t.value.toDouble(); }

QString numberText(double value) { return MyDataStoreBase::convertToString(QVariant(value)); }

bool isDateKind(const MyCalcToken& t) { return t.isDate || t.isTimestamp; }

} // namespace

MyCalc::MyCalc(const QString& extra)
{
    // A null text leaves the initial set alone; an empty one that is not null replaces it.
    if (!extra.isNull())
        extraNameCharacters = extra;
}

MyCalc::MyCalc(const MyCalc* parent)
{
    if (parent) {
        // The child takes over the name characters and the two hooks. Flags, keyword words and
        // tokens are not copied from the parent.
        extraNameCharacters = parent->extraNameCharacters;
        calcMerge = parent->calcMerge;
        calcFunctions = parent->calcFunctions;
    }
}

std::unique_ptr<MyCalc> MyCalc::fromExtraNameCharacters(const QString& extra) { return std::make_unique<MyCalc>(extra); }

MyCalcToken* MyCalc::getToken(int i) const
{
    // An index outside the list gives null, which lets callers look at i - 1 or i + 2 without a
    // test of their own. The list owns the token, so the raw pointer may dangle once that place is
    // removed or replaced.
    if (i < 0 || i >= tokenV.size())
        return nullptr;
    return tokenV.list.at(i).get();
}

bool MyCalc::isThisStringAnOperator(const QString& text) const
{
    // Two-character operators such as <= fail this test, and mergeTokens relies on that to send
    // them to its comparison part.
    return text.size() == 1 && operatorCharacters.contains(text.at(0));
}

QString MyCalc::getErrorOccurredString() const
{
    return MyUtil::fordit2(QStringLiteral("An_error_occurred_during_the_processing_of_the_following_expression"))
        + QStringLiteral(":\n     ") + MyUtil::fordit2(QStringLiteral("Expression_")) + QLatin1Char(' ') + expression
        + QLatin1Char('\n');
}

// ---- Tokenizer ----

void MyCalc::setExpression(const QString& text)
{
    expression = MyUtil::textTrim(text);
    if (expression.isNull())
        expression = QStringLiteral("");
    // tokenize appends, so the tokens of the previous expression have to go first.
    tokenV.removeAllElements();
    tokenize();
}

bool MyCalc::isNameCharacter(QChar c) const
{
    if (isAsciiLetter(c) || isDigit(c) || c == u'_' || extraNameCharacters.contains(c))
        return true;
    // With a limit set, each UTF-16 unit from that code upwards belongs to a name; -1 turns this
    // off.
    return nameCharactersFrom != -1 && c.unicode() >= nameCharactersFrom;
}

bool MyCalc::keywordAt(qsizetype pos, const QString& word) const
{
    // The keyword, its blank and at least one more character.
    const QString withBlank = word + QLatin1Char(' ');
    // In "a AND b" the word starts at 2 and takes 4 characters with its blank; 6 is below the
    // length of 7, so it can match. An AND at the very end is not a keyword.
    if (pos + withBlank.size() >= expression.size())
        return false;
    const QStringView here = QStringView(expression).mid(pos, withBlank.size());
    return caseSensitiveKeywords ? here == withBlank : here.compare(withBlank, Qt::CaseInsensitive) == 0;
}

bool MyCalc::wordAt(qsizetype pos, const QString& word) const
{
    // TRUE, FALSE and NULL: not followed by a character that continues a name.
    if (pos + word.size() > expression.size())
        return false;
    const QStringView here = QStringView(expression).mid(pos, word.size());
    if (caseSensitiveKeywords ? here != word : here.compare(word, Qt::CaseInsensitive) != 0)
        return false;
    // The end of the text closes a word as well, and at() below would be out of range there.
    if (pos + word.size() == expression.size())
        return true;
    const QChar after = expression.at(pos + word.size());
    return !(isAsciiLetter(after) || after == u'_' || extraNameCharacters.contains(after));
}

void MyCalc::tokenize()
{
    const QString& s = expression;
    const qsizetype len = s.size();
    // Tells a sign from a subtraction: in 3*-2 the minus follows an operator and joins the number,
    // in 3-2 it follows a number and stays an operator.
    bool operandExpected = false;
    qsizetype i = 0;
    const auto add = [this](std::shared_ptr<MyCalcToken> t) { tokenV.add(std::move(t)); };
    const auto op = [&](const QString& text) {
        auto t = std::make_shared<MyCalcToken>();
        t->setOperator(text);
        add(t);
        operandExpected = true;
    };
    // The first branch that matches wins, so their order matters where they overlap: < is tried as
    // an HTML function before it is tried as a comparison, and keywords are tried before names.
    while (i < len) {
        const QChar c = s.at(i);
        // Past the end the next character reads as a blank, so the tests below can look ahead
        // without a bounds check.
        const QChar n = i + 1 < len ? s.at(i + 1) : QChar(u' ');
        if (c == u' ') {
            ++i;
            continue;
        }
        if (commaEnabled && c == u',') {
            auto t = std::make_shared<MyCalcToken>();
            t->setComma();
            add(t);
            operandExpected = true;
            ++i;
            continue;
        }
        if (numbersEnabled && (isDigit(c) || (c == u'-' && isDigit(n) && operandExpected))) {
            qsizetype j = i + 1;
            // Several dots are gathered too. A text that then fails to parse, such as 1.2.3, or a
            // whole number beyond 64 bits is stored as 0.
            while (j < len && (isDigit(s.at(j)) || s.at(j) == u'.'))
                ++j;
            const QString text = s.mid(i, j - i);
            auto t = std::make_shared<MyCalcToken>();
            bool ok = false;
            // The dot decides the kind: 1.5 is read as a double, 15 as a 64-bit integer.
            if (text.contains(u'.')) {
                const double d = text.toDouble(&ok);
                t->setNumber(ok ? d : 0.0);
            } else {
                const qint64 v = text.toLongLong(&ok);
                t->setNumber(ok ? v : qint64(0));
            }
            add(t);
            operandExpected = false;
            i = j;
            continue;
        }
        if (operatorCharacters.contains(c)) {
            if (c == u'!') {
                // != is stored as <>, so the later steps deal with one spelling of it.
                if (comparisonsEnabled && n == u'=') {
                    op(QStringLiteral("<>"));
                    i += 2;
                } else {
                    op(QStringLiteral("!"));
                    ++i;
                }
            } else if (c == u'&' || c == u'|') {
                op(QString(c));
                // && and || count as & and |. Both characters must be skipped, or the second would
                // become an operator without an operand.
                i += (n == c && i + 1 < len) ? 2 : 1;
            } else {
                op(QString(c));
                ++i;
            }
            continue;
        }
        if (c == u'(' || c == u')') {
            op(QString(c));
            ++i;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            QString text;
            qsizetype j = i + 1;
            while (j < len) {
                // A doubled quote stands for one: 'it''s' gives it's. A text without a closing
                // quote runs to the end of the expression.
                if (s.at(j) == c) {
                    if (j + 1 < len && s.at(j + 1) == c) {
                        text += c;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                text += s.at(j);
                ++j;
            }
            auto t = std::make_shared<MyCalcToken>();
            t->setString(text);
            add(t);
            operandExpected = false;
            i = j;
            continue;
        }
        if (c == u'<' && htmlFunctionsEnabled) {
            QString text(c);
            qsizetype j = i + 1;
            while (j < len) {
                // A doubled > stands for one inside the text: <a>>b> is stored as <a>b>. The outer
                // brackets are kept as part of the value.
                if (s.at(j) == u'>') {
                    if (j + 1 < len && s.at(j + 1) == u'>') {
                        text += u'>';
                        j += 2;
                        continue;
                    }
                    text += u'>';
                    ++j;
                    break;
                }
                text += s.at(j);
                ++j;
            }
            auto t = std::make_shared<MyCalcToken>();
            t->setHtmlFunction(text);
            add(t);
            operandExpected = false;
            i = j;
            continue;
        }
        if (comparisonsEnabled && (c == u'=' || c == u'<' || c == u'>')) {
            if (c == u'=') {
                op(QStringLiteral("="));
                // == is skipped as a whole but stored as a single =.
                i += (n == u'=' && i + 1 < len) ? 2 : 1;
            } else if (c == u'<' && (n == u'=' || n == u'>') && i + 1 < len) {
                op(QString(c) + n);
                i += 2;
            } else if (c == u'>' && n == u'=' && i + 1 < len) {
                op(QStringLiteral(">="));
                i += 2;
            } else {
                op(QString(c));
                ++i;
            }
            continue;
        }
        {
            // These words apply whatever andWord, orWord and notWord are set to. They are stored
            // as symbols, so the reduction handles one form of each operator.
            static const QString keywords[3][2] = {
                {QStringLiteral("AND"), QStringLiteral("&")},
                {QStringLiteral("NOT"), QStringLiteral("!")},
                {QStringLiteral("OR"), QStringLiteral("|")},
            };
            bool matched = false;
            // Keywords are tested where a token starts, and a name is consumed whole further down,
            // so the AND inside BRAND is not found.
            for (const auto& kw : keywords)
                if (keywordAt(i, kw[0])) {
                    op(kw[1]);
                    // The extra 1 skips the blank that keywordAt required.
                    i += kw[0].size() + 1;
                    matched = true;
                    break;
                }
            if (matched)
                continue;
            const QString falseWord = QStringLiteral("FALSE");
            const QString trueWord = QStringLiteral("TRUE");
            if ((falseEnabled && wordAt(i, falseWord)) || (trueEnabled && wordAt(i, trueWord))) {
                const bool isTrue = trueEnabled && wordAt(i, trueWord);
                auto t = std::make_shared<MyCalcToken>();
                t->setBoolean(isTrue);
                add(t);
                operandExpected = false;
                i += isTrue ? trueWord.size() : falseWord.size();
                continue;
            }
        }
        {
            const QString* words[3] = {&andWord, &orWord, &notWord};
            static const QString ops[3] = {QStringLiteral("&"), QStringLiteral("|"), QStringLiteral("!")};
            bool matched = false;
            for (int w = 0; w < 3; ++w) {
                const QString& word = *words[w];
                // An empty word is switched off, and testing for that first keeps at(0) valid.
                if (word.isEmpty() || c != word.at(0) || !keywordAt(i, word))
                    continue;
                op(ops[w]);
                i += word.size() + 1;
                matched = true;
                break;
            }
            if (matched)
                continue;
        }
        if (nullEnabled && wordAt(i, QStringLiteral("NULL"))) {
            auto t = std::make_shared<MyCalcToken>();
            // NULL is stored as a number token that has an invalid QVariant as its value.
            t->setNumber(QVariant());
            add(t);
            operandExpected = false;
            i += 4;
            continue;
        }
        // What is left is read as a name. Its first character is accepted whatever it is, so the
        // scan moves on by at least one place even for a character that no other branch takes.
        qsizetype j = i + 1;
        while (j < len && isNameCharacter(s.at(j)))
            ++j;
        auto t = std::make_shared<MyCalcToken>();
        t->setFunction(s.mid(i, j - i));
        add(t);
        operandExpected = false;
        i = j;
    }
}

// ---- Reduction ----

int MyCalc::getPriority(const MyCalcToken* a, const MyCalcToken* b) const
{
    // 1 means that a binds tighter, 2 that b does, 0 that they tie. A missing neighbour loses, so
    // it does not hold an operator back. For + and * the levels are 2 and 1, which gives 2.
    if (!a)
        return 2;
    if (!b)
        return 1;
    const QString aOp = a->getOperator();
    if (aOp.isEmpty())
        return 1;
    const QString bOp = b->getOperator();
    // An open bracket on the left holds b back, except for !, which needs no operand on its left.
    if (aOp == QLatin1String("(")) {
        if (bOp == QLatin1String("("))
            return 0;
        return bOp == QLatin1String("!") ? 2 : 1;
    }
    if (bOp == QLatin1String("("))
        return 2;
    if (bOp.isEmpty())
        return 1;
    const int la = level(aOp);
    const int lb = level(bOp);
    if (lb < la)
        return 2;
    return lb == la ? 0 : 1;
}

int MyCalc::nearestOperator(int from, int step) const
{
    // Brackets are operator tokens too, so the search also stops at one.
    for (int k = from; k >= 0 && k < tokenV.size(); k += step)
        if (tokenV.list.at(k)->isOperator)
            return k;
    return -1;
}

int MyCalc::nearestOperand(int from) const
{
    // This passes over operators and brackets, so the operand may lie beyond a bracket; calculate
    // compares its place with that of the operator.
    for (int k = from; k >= 0; --k)
        if (tokenV.list.at(k)->isValue)
            return k;
    return -1;
}

std::shared_ptr<MyCalcToken> MyCalc::calculate()
{
    // Resolves brackets at p as long as something changes. After a plain bracket p moves to the
    // token before it, so ((1)) is unwrapped from the inside out in one go.
    const auto collapse = [this](int& p) {
        for (;;) {
            const int back = bracketEvaluate(p);
            if (back == 0)
                break;
            p = std::max(0, p - back);
        }
    };
    // Passes run from left to right and repeat until one leaves the length unchanged. For 2*(3+4)
    // the first pass skips * because a bracket follows, merges 3+4 and drops the brackets, leaving
    // 2*7; the second gives 14.
    for (;;) {
        const int before = tokenV.size();
        int p = 0;
        while (p < tokenV.size()) {
            collapse(p);
            if (p >= tokenV.size())
                break;
            MyCalcToken* x = getToken(p);
            if (!x->isOperator || isOperatorText(x, "(") || isOperatorText(x, ")")) {
                ++p;
                continue;
            }
            const int pi = nearestOperator(p - 1, -1);
            const int ni = nearestOperator(p + 1, 1);
            const int li = nearestOperand(p - 1);
            MyCalcToken* prev = pi >= 0 ? getToken(pi) : nullptr;
            MyCalcToken* next = ni >= 0 ? getToken(ni) : nullptr;
            // The bracket has to become a value before x can use it, so x waits for a later step.
            if (isOperatorText(next, "(")) {
                ++p;
                continue;
            }
            const bool prevIsOpen = isOperatorText(prev, "(");
            // With an operand between the bracket and x, the bracket must not hold x back.
            // Otherwise the first minus in (8-3-2) would wait, the second would be merged first,
            // and the result would be 7 instead of 3.
            if (prevIsOpen && li > pi)
                prev = nullptr;
            const int d = getPriority(prev, x);
            const int e = getPriority(x, next);
            // x is merged when neither neighbour binds tighter. A tie counts as permission, and
            // since the scan comes from the left, 8-3-2 is worked out as (8-3)-2.
            const bool merge = (!prev && !next) || (prev && !next && d != 1) || (!prev && next && e != 2)
                || (prev && next && (d == 0 || d == 2) && (e == 0 || e == 1))
                || (prev && isOperatorText(prev, "(") && isOperatorText(next, ")"));
            if (!merge) {
                ++p;
                continue;
            }
            const bool isNot = isOperatorText(x, "!");
            // mergeTokens expects the operator at start + 1. For ! that makes start the token
            // before it, or -1 at the beginning of the list.
            int start = p - 1;
            if (!isNot) {
                // A two-sided operator with no operand anywhere before it, as in *3, cannot be
                // completed by a later pass, so it fails at once.
                if (li < 0)
                    throw MyCalcException(MyUtil::fordit2(QStringLiteral("Syntax_error")) + QStringLiteral(":\n      ")
                                          + expression);
                start = li;
            }
            // A refused merge ends the pass. Another one follows if this pass has already
            // shortened the list; otherwise the length test below ends the loop.
            if (!mergeTokens(start))
                break;
            // The result of a two-sided merge usually lies one place left of the old operator, and
            // collapse looks there for brackets that can now go. After a leading ! p becomes -1,
            // and the steps below bring it back to 0.
            p -= 1;
            if (p >= 0 && p < tokenV.size())
                collapse(p);
            else
                p = std::max(p, 0) - 1;
            ++p;
        }
        if (tokenV.size() == before)
            break;
    }
    // An empty expression fails here as well, since no token is left. A lone name also leaves one
    // token and is returned as it is, without being evaluated.
    if (tokenV.size() != 1) {
        QString dump = QStringLiteral("An error occurred during the processing of the following expression:");
        // A hit set can hold every row of a module: its size says enough here.
        for (const auto& t : tokenV.list)
            dump += (t->isHashMap && t->hashMap ? QStringLiteral("{%1 rows}").arg(t->hashMap->map.size()) : t->toString())
                + QLatin1Char(' ');
        MyUtil::println(dump);
        throw MyCalcException(getErrorOccurredString());
    }
    return tokenV.list.constLast();
}

std::shared_ptr<MyCalcToken> MyCalc::tokenOf(const MyCalcResult& r)
{
    auto t = std::make_shared<MyCalcToken>();
    // The order of the tests matters: null wins over the kind flags, and a number is what remains
    // when no flag is set.
    if (r.isNull)
        t->setNumber(QVariant());
    else if (r.isString)
        t->setString(r.stringValue);
    else if (r.isDate)
        t->setDate(r.dateValue);
    else if (r.isTimestamp)
        t->setTimestamp(r.timestampValue);
    else if (r.isBoolean)
        t->setBoolean(r.booleanValue);
    else if (r.isHashMap)
        t->setHashMap(r.hashMapValue);
    else
        t->setNumber(r.numberValue);
    return t;
}

bool MyCalc::mergeTokens(int i)
{
    // i is the place of the left operand; it is -1 for a leading !, and left is then null.
    // Wherever false is returned below, the list has not been changed.
    MyCalcToken* left = getToken(i);
    MyCalcToken* x = getToken(i + 1);
    MyCalcToken* right = getToken(i + 2);
    if (!x)
        return false;
    MyCalcResult result;
    // The hook sees the operator first, and a result it marks as evaluated takes the place of the
    // built-in rules.
    if (calcMerge)
        calcMerge->evaluateMerge(*this, left, *x, right, result);
    const QString opText = x->getOperator();
    const auto replaceThree = [&] {
        // The result token is built before anything is removed, and removal runs from the back so
        // that the lower indexes stay right. A missing operand on either side is left out of the
        // range.
        const auto token = tokenOf(result);
        const int first = left ? i : i + 1;
        const int last = right ? i + 2 : i + 1;
        for (int k = last; k >= first; --k)
            tokenV.removeAt(k);
        tokenV.insert(first, token);
    };
    if (isThisStringAnOperator(opText)) {
        if (result.isEvaluated) {
            replaceThree();
            return true;
        }
        if (opText == QLatin1String("!")) {
            if (!right || !right->isValue)
                return false;
            // ! works on booleans and hit sets. A null boolean is refused, which makes the merge
            // fail.
            if (right->isBoolean && !right->isNull())
                result.setBoolean(!right->value.toBool());
            else if (right->isHashMap && right->hashMap)
                result.setHashMap(std::make_shared<MyCalcHashMap>(right->hashMap->not_()));
            else
                return false;
            // The operator and its right side are replaced, and left stays: in a & !b it is the &,
            // which still needs its own merge.
            tokenV.removeAt(i + 2);
            tokenV.removeAt(i + 1);
            tokenV.insert(i + 1, tokenOf(result));
            return true;
        }
        if (!left || !right || !left->isValue || !right->isValue)
            return false;
        // Null on either side gives null whatever the operator, so FALSE & NULL is null too.
        if (left->isNull() || right->isNull()) {
            result.isNull = true;
        } else if (left->isBoolean && right->isBoolean && (opText == QLatin1String("&") || opText == QLatin1String("|"))) {
            const bool a = left->value.toBool();
            const bool b = right->value.toBool();
            result.setBoolean(opText == QLatin1String("&") ? (a && b) : (a || b));
        } else if (left->isNumber && right->isNumber && QStringLiteral("*/+-").contains(opText)) {
            // Arithmetic runs in double, so 7/2 is 3.5 even for whole numbers, and integers beyond
            // 2^53 can lose digits. Division by 0 gives infinity or NaN, without an exception.
            const double a = numberOf(*left);
            const double b = numberOf(*right);
            switch (opText.at(0).unicode()) {
            case u'*': result.numberValue = a * b; break;
            case u'/': result.numberValue = a / b; break;
            case u'+': result.numberValue = a + b; break;
            default: result.numberValue = a - b;
            }
        } else if (opText == QLatin1String("+") && left->isString && right->isString) {
            result.setString(left->value.toString() + right->value.toString());
        } else if (opText == QLatin1String("+") && left->isNumber && right->isString) {
            // A number next to a text is turned into text and joined, so + adds only when both
            // sides are numbers.
            result.setString(numberText(numberOf(*left)) + right->value.toString());
        } else if (opText == QLatin1String("+") && left->isString && right->isNumber) {
            result.setString(left->value.toString() + numberText(numberOf(*right)));
        } else if (left->isHashMap && right->isHashMap && (opText == QLatin1String("&") || opText == QLatin1String("|"))) {
            result.setHashMap(std::make_shared<MyCalcHashMap>(opText == QLatin1String("&") ? left->hashMap->and_(*right->hashMap)
                                                                                             : left->hashMap->or_(*right->hashMap)));
        } else {
            return false;
        }
        result.isEvaluated = true;
        replaceThree();
        return true;
    }
    if (!x->isOperator)
        return false;
    // Operators that are not a single character from operatorCharacters end up here. A result from
    // the hook skips the comparison and goes straight to the replacement.
    if (!result.isEvaluated) {
        if (!left || !right || !left->isValue || !right->isValue)
            return false;
        static const QStringList comparisons = {QStringLiteral("<"),  QStringLiteral(">"), QStringLiteral("<="),
                                                QStringLiteral(">="), QStringLiteral("="), QStringLiteral("<>")};
        if (!comparisons.contains(opText))
            return false;
        // One three-way comparison serves the six operators, which differ in the signs they
        // accept.
        const int cmp = MyUtil::compare(left->value, right->value);
        bool b = false;
        if (opText == QLatin1String("<"))
            b = cmp < 0;
        else if (opText == QLatin1String(">"))
            b = cmp > 0;
        else if (opText == QLatin1String("<="))
            b = cmp <= 0;
        else if (opText == QLatin1String(">="))
            b = cmp >= 0;
        else if (opText == QLatin1String("="))
            b = cmp == 0;
        else
            b = cmp != 0;
        result.setBoolean(b);
        result.isEvaluated = true;
    }
    replaceThree();
    return true;
}

int MyCalc::bracketEvaluate(int i)
{
    MyCalcToken* at = getToken(i);
    if (!at)
        return 0;
    // i may stand on the open bracket, as when calculate scans over it, or on the first value
    // after it, as it does just after a merge. The return value is the number of places to step
    // back from i, or 0 when nothing changed.
    int open = -1;
    if (isOperatorText(at, "("))
        open = i;
    else if (at->isValue && isOperatorText(getToken(i - 1), "("))
        open = i - 1;
    if (open < 0)
        return 0;
    MyCalcToken* before = getToken(open - 1);
    // A name directly before the bracket makes it a call; otherwise the bracket is plain grouping.
    const bool hasName = before && before->isFunction && !before->isValue;
    // These pointers refer to tokens owned by the list, so the function has to be evaluated before
    // the tokens are removed.
    QList<MyCalcToken*> arguments;
    int close = -1;
    enum { AfterOpen, AfterOperand, AfterComma } state = AfterOpen;
    // Values and commas must alternate: (1, 2) passes, while (1,) and (1 2) give 0. An operator
    // still inside gives 0 too, and the bracket is tried again once the inner expression has been
    // merged into a value.
    for (int k = open + 1; k < tokenV.size(); ++k) {
        MyCalcToken* t = getToken(k);
        if (t->isValue && (state == AfterOpen || state == AfterComma)) {
            arguments << t;
            state = AfterOperand;
        } else if (t->isComma && state == AfterOperand) {
            state = AfterComma;
        } else if (isOperatorText(t, ")") && (state == AfterOpen || state == AfterOperand)) {
            close = k;
            break;
        } else {
            return 0;
        }
    }
    if (close < 0)
        return 0;
    if (!hasName) {
        if (arguments.size() > 1)
            return 0; // (a, b) without a name has no meaning
        // The closing bracket goes first, so that open still points at the opening one. The step
        // back is 1 from the bracket and 2 from the value, and both lead to the place before the
        // bracket.
        tokenV.removeAt(close);
        tokenV.removeAt(open);
        return i - (open - 1);
    }
    MyCalcResult result;
    // The result starts out holding the first argument, and a function in calcFunctions receives
    // it that way. A number without a value becomes null; a hit set is not copied.
    if (!arguments.isEmpty()) {
        const MyCalcToken& first = *arguments.first();
        if (first.isNumber)
            first.value.isValid() ? void(result.numberValue = first.value.toDouble()) : void(result.isNull = true);
        else if (first.isString)
            result.setString(first.value.toString());
        else if (first.isDate) {
            result.dateValue = first.value.toDateTime();
            result.isDate = true;
        } else if (first.isTimestamp) {
            result.timestampValue = first.value.toDateTime();
            result.isTimestamp = true;
        } else if (first.isBoolean)
            result.setBoolean(first.value.toBool());
    }
    // Names are matched in upper case, so sqrt and SQRT are the same function.
    const QString name = before->value.toString().toUpper();
    // functionsEnabled switches off the built-in functions but not the hook, which is asked when
    // they have no answer.
    result.isEvaluated = functionsEnabled && evaluateLibrary(name, arguments, result);
    if (!result.isEvaluated && calcFunctions)
        calcFunctions->evaluateFunction(name, arguments, result);
    // The call then stays in the list, and unless a later attempt succeeds, calculate is left with
    // more than one token and throws.
    if (!result.isEvaluated)
        return 0;
    const int namePos = open - 1;
    // The name stands before the removed range, so its place stays right and receives the result.
    // Stepping back to it lets calculate try an enclosing bracket next.
    for (int k = close; k >= open; --k)
        tokenV.removeAt(k);
    tokenV.list[namePos] = tokenOf(result);
    return i - namePos;
}

bool MyCalc::evaluateLibrary(const QString& name, const QList<MyCalcToken*>& args, MyCalcResult& r) const
{
    const auto is = [&name](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (name == QLatin1String(n))
                return true;
        return false;
    };
    const auto reset = [&r] {
        // r arrives holding the first argument, and tokenOf tests the kind flags before it falls
        // back to a number. Without this, LEN of a text would return the text itself.
        r.isNull = r.isString = r.isBoolean = r.isDate = r.isTimestamp = r.isHashMap = false;
    };
    const auto setNumber = [&](double v) {
        reset();
        r.numberValue = v;
        return true;
    };
    const auto setText = [&](const QString& v) {
        reset();
        r.setString(v);
        return true;
    };
    const qsizetype n = args.size();
    // Calls with a null argument are left to calcFunctions. Where this method returns false it has
    // not changed r, so the hook still finds the first argument there.
    for (const MyCalcToken* a : args)
        if (a->isNull())
            return false;
    if (n == 0) {
        if (is({"RANDOM"}))
            return setNumber(QRandomGenerator::global()->generateDouble());
        if (is({"COUNT"}))
            return setNumber(0);
        return false;
    }
    const MyCalcToken& a = *args.at(0);
    if (n == 1) {
        if (a.isNumber) {
            const double v = numberOf(a);
            if (is({"SQRT"}))
                return setNumber(std::sqrt(v));
            // The trigonometric functions work in radians.
            if (is({"SIN"}))
                return setNumber(std::sin(v));
            if (is({"COS"}))
                return setNumber(std::cos(v));
            if (is({"TAN"}))
                return setNumber(std::tan(v));
            if (is({"ASIN"}))
                return setNumber(std::asin(v));
            if (is({"ACOS"}))
                return setNumber(std::acos(v));
            if (is({"ATAN"}))
                return setNumber(std::atan(v));
            if (is({"EXP"}))
                return setNumber(std::exp(v));
            // This is the natural logarithm.
            if (is({"LOG"}))
                return setNumber(std::log(v));
            if (is({"CEIL"}))
                return setNumber(std::ceil(v));
            if (is({"FLOOR"}))
                return setNumber(std::floor(v));
            // Both names round halves away from zero: 2.5 gives 3 and -2.5 gives -3.
            if (is({"RINT", "ROUND"}))
                return setNumber(std::round(v));
            if (is({"ABS"}))
                return setNumber(std::abs(v));
            if (is({"TOSTRING", "STRING"}))
                return setText(a.value.typeId() == QMetaType::Double ? numberText(v) : a.value.toString());
            // The number is cut to an integer and then to one UTF-16 unit: 65.9 gives A, and codes
            // above 0xFFFF keep their low 16 bits.
            if (is({"CHAR", "CHARACTER"}))
                return setText(QString(QChar(static_cast<char16_t>(static_cast<int>(v)))));
            return false;
        }
        if (a.isString) {
            const QString s = a.value.toString();
            if (is({"LEN", "LENGTH"}))
                return setNumber(static_cast<double>(s.size()));
            if (is({"UPPER", "TOUPPERCASE"}))
                return setText(s.toUpper());
            if (is({"LOWER", "TOLOWERCASE"}))
                return setText(s.toLower());
            if (is({"TRIM", "ALLTRIM"}))
                return setText(s.trimmed());
            // Text that is not a whole number gives 0, and that includes 12.5.
            if (is({"INT", "TOINT"})) {
                bool ok = false;
                const qint64 v = s.trimmed().toLongLong(&ok);
                return setNumber(ok ? static_cast<double>(v) : 0.0);
            }
            if (is({"DOUBLE", "TODOUBLE", "DEC"})) {
                bool ok = false;
                const double v = s.trimmed().toDouble(&ok);
                return setNumber(ok ? v : 0.0);
            }
            if (is({"DATE", "TODATE", "TO_DATE", "DATETIME", "TODATETIME", "TO_DATETIME", "TIMESTAMP",
                    "TOTIMESTAMP", "TO_TIMESTAMP"})) {
                QDateTime d = QDateTime::fromString(s.trimmed(), Qt::ISODateWithMs);
                // A text that fails as a date-time is tried as a plain date and taken at midnight.
                // If that fails too, the call throws, whereas INT and DOUBLE fall back to 0.
                if (!d.isValid())
                    d = QDateTime(QDate::fromString(s.trimmed(), Qt::ISODate), QTime(0, 0));
                if (!d.isValid())
                    throw MyCalcException(getErrorOccurredString() + s);
                reset();
                // The result is of the date kind even for the TIMESTAMP names.
                r.dateValue = d;
                r.isDate = true;
                return true;
            }
            return false;
        }
        if (isDateKind(a)) {
            const QDateTime d = a.value.toDateTime();
            if (is({"YEAR"}))
                return setNumber(d.date().year());
            if (is({"MONTH"}))
                return setNumber(d.date().month());
            if (is({"HOURS"}))
                return setNumber(d.time().hour());
            if (is({"MINUTES"}))
                return setNumber(d.time().minute());
            if (is({"SECONDS"}))
                return setNumber(d.time().second());
            // DAY gives the day of the week, from 1 for Monday to 7 for Sunday, and not the day of
            // the month.
            if (is({"DAY"}))
                return setNumber(d.date().dayOfWeek());
            if (is({"TIME"}))
                return setNumber(static_cast<double>(d.toMSecsSinceEpoch()));
            if (is({"TOSTRING", "STRING"}))
                return setText(d.toString(Qt::ISODateWithMs));
            return false;
        }
        return false;
    }
    const MyCalcToken& b = *args.at(1);
    if (n == 2) {
        if (a.isString && b.isString) {
            const QString s = a.value.toString();
            const QString t = b.value.toString();
            // The text to search comes first and the text to find second, under each of these
            // names. Positions start at 0, and -1 means not found.
            if (is({"INDEXOF", "CHARINDEX", "POS"}))
                return setNumber(static_cast<double>(s.indexOf(t)));
            if (is({"LASTINDEXOF"}))
                return setNumber(static_cast<double>(s.lastIndexOf(t)));
            if (is({"COUNTRANGE"}))
                return setNumber(0);
            return false;
        }
        if (a.isNumber && b.isNumber && is({"ROUND"}))
            return setNumber(MyUtil::round(numberOf(a), static_cast<int>(numberOf(b))));
        if (a.isString && b.isNumber) {
            const QString s = a.value.toString();
            // A negative count becomes 0 and gives an empty text; a count beyond the length gives
            // the whole text.
            const int count = std::max(0, static_cast<int>(numberOf(b)));
            if (is({"LEFT"}))
                return setText(s.left(count));
            if (is({"RIGHT"}))
                return setText(s.right(count));
        }
        return false;
    }
    if (n != 3)
        return false;
    const MyCalcToken& c = *args.at(2);
    if (a.isString && b.isNumber && c.isNumber) {
        const QString s = a.value.toString();
        // The start counts from 0 and is clamped to the text, so a start past the end gives an
        // empty result.
        const qsizetype start = std::clamp<qsizetype>(static_cast<qsizetype>(numberOf(b)), 0, s.size());
        const qsizetype third = std::max<qsizetype>(0, static_cast<qsizetype>(numberOf(c)));
        if (is({"MID"}))
            return setText(s.mid(start, third));
        // The third argument is a length for MID but an end position, itself excluded, for
        // SUBSTRING. With abcdef, 2 and 3, MID gives cde and SUBSTRING gives c. An end before the
        // start gives an empty text.
        if (is({"SUBSTRING"}))
            return setText(s.mid(start, std::max<qsizetype>(0, std::min(third, s.size()) - start)));
        return false;
    }
    if (a.isString && b.isString && c.isString) {
        QString s = a.value.toString();
        const QString from = b.value.toString();
        const QString to = c.value.toString();
        // QString::replace with an empty search text would insert the replacement between the
        // characters, so the text is returned unchanged instead.
        if (is({"REPLACEALL"}))
            return setText(from.isEmpty() ? s : s.replace(from, to));
        if (is({"REPLACEFIRST"})) {
            const qsizetype at = from.isEmpty() ? -1 : s.indexOf(from);
            return setText(at < 0 ? s : s.replace(at, from.size(), to));
        }
        return false;
    }
    if (a.isBoolean && is({"IF"})) {
        // Both branches must be of one kind, whichever is chosen, and hit sets are refused. Both
        // have been evaluated by now, because arguments are reduced to values before the call.
        const auto sameKind = b.isNumber == c.isNumber && b.isString == c.isString && b.isDate == c.isDate
            && b.isTimestamp == c.isTimestamp && b.isBoolean == c.isBoolean;
        if (!sameKind || b.isHashMap || c.isHashMap)
            return false;
        const MyCalcToken& chosen = a.value.toBool() ? b : c;
        // r still carries the boolean flag of the condition, which would hide a number chosen
        // below.
        reset();
        if (chosen.isNumber)
            r.numberValue = numberOf(chosen);
        else if (chosen.isString)
            r.setString(chosen.value.toString());
        else if (chosen.isDate) {
            r.dateValue = chosen.value.toDateTime();
            r.isDate = true;
        } else if (chosen.isTimestamp) {
            r.timestampValue = chosen.value.toDateTime();
            r.isTimestamp = true;
        } else
            r.setBoolean(chosen.value.toBool());
        return true;
    }
    return false;
}
