#pragma once

#include "util/MyCalcToken.h"
#include "util/MyVector.h"

#include <QString>

#include <memory>

class MyCalcFunctions;
class MyCalcMerge;
class MyCalcResult;

/// A small expression calculator with a switchable tokenizer: the text
/// becomes a list of typed tokens, which is reduced by operator priority and
/// by collapsing brackets and function calls until one token is left.
/// The hosts are borrowed; the host owns the calculator.
class MyCalc {
public:
    MyVector<std::shared_ptr<MyCalcToken>> tokenV;
    QString expression = QStringLiteral("");
    QString operatorCharacters = QStringLiteral("!&|+-/*");
    QString extraNameCharacters = QStringLiteral("");
    /// Every character from this code on continues a name; -1: none.
    int nameCharactersFrom = -1;
    QString andWord = QStringLiteral("");
    QString orWord = QStringLiteral("");
    QString notWord = QStringLiteral("");
    bool numbersEnabled = true;
    bool commaEnabled = true;
    bool functionsEnabled = true;
    bool comparisonsEnabled = true;
    bool trueEnabled = true;
    bool falseEnabled = true;
    bool nullEnabled = true;
    bool htmlFunctionsEnabled = false;
    bool caseSensitiveKeywords = false;
    MyCalcMerge* calcMerge = nullptr;
    MyCalcFunctions* calcFunctions = nullptr;

    explicit MyCalc(const QString& extra = QString());
    /// A calculator for a sub-expression: the defaults, with the parent's
    /// extra name characters and hosts.
    explicit MyCalc(const MyCalc* parent);
    MyCalc(const MyCalc&) = delete;
    MyCalc& operator=(const MyCalc&) = delete;

    static std::unique_ptr<MyCalc> fromExtraNameCharacters(const QString& extra = QString());

    /// Trims the text, keeps it as the expression and tokenizes it. Never throws.
    void setExpression(const QString& text);
    /// The last remaining token (any kind). Throws MyCalcException.
    std::shared_ptr<MyCalcToken> calculate();

    bool isEmpty() const { return tokenV.empty(); }
    /// The token at i, null outside the list.
    MyCalcToken* getToken(int i) const;
    void addToken(std::shared_ptr<MyCalcToken> token) { tokenV.add(std::move(token)); }
    /// The text is one character of operatorCharacters.
    bool isThisStringAnOperator(const QString& text) const;
    /// The general error text, ending with the expression and a line break.
    QString getErrorOccurredString() const;

    /// 2 when b binds tighter than a, 0 when both bind equally, 1 when a binds
    /// tighter or b is no operator (a or b may be null).
    int getPriority(const MyCalcToken* a, const MyCalcToken* b) const;
    /// Merges tokens i (may be missing), i+1 (the operator) and i+2; false
    /// when the merge could not be evaluated (the tokens stay).
    bool mergeTokens(int i);
    /// Collapses the bracket pair or function call at i; the number of
    /// positions the caller steps back, 0 when nothing changed.
    int bracketEvaluate(int i);

private:
    void tokenize();
    bool isNameCharacter(QChar c) const;
    bool keywordAt(qsizetype pos, const QString& word) const;
    bool wordAt(qsizetype pos, const QString& word) const;
    bool evaluateLibrary(const QString& name, const QList<MyCalcToken*>& arguments, MyCalcResult& result) const;
    static std::shared_ptr<MyCalcToken> tokenOf(const MyCalcResult& result);
    int nearestOperator(int from, int step) const;
    int nearestOperand(int from) const;
};
