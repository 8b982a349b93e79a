#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

class MySearchEditText;

/// The completions of the search field: words of a Bible's word index that
/// begin with the word at the cursor, its wildcard, proximity and bracket
/// forms, and the query operators after a blank.
class MySearchHintAdapter {
public:
    explicit MySearchHintAdapter(MySearchEditText* field) : multiAutoCompleteTextView(field) {}

    /// The module whose word index gives the hints.
    QString bibleType;
    MySearchEditText* multiAutoCompleteTextView;
    QStringList hintList;

    QCoro::Task<QStringList> suggestionAsyncFunction(QString text);
    /// The hints for a text with the cursor at a position (focus: the field has it).
    QStringList hintsFor(const QString& text, int cursor, bool focus);
};
