#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class MySearching;

/// A reference to one dictionary entry: module code, entry id, reading
/// position, code, headword and the search whose hits the entry shows.
class MyDictParam {
public:
    MyDictParam() = default;
    MyDictParam(const QString& module, qint64 entry) : moduleCode(module), entryId(entry) {}

    QString moduleCode;
    /// -1: none.
    qint64 entryId = -1;
    /// Reading position inside the entry.
    qint64 position = 0;
    /// Any value or none.
    QVariant code;
    /// Null: none.
    QString headword;
    /// The search whose hits are shown in the entry, or null.
    std::shared_ptr<MySearching> searching;

    MyDictParam clone() const { return *this; }
    /// Takes the code and the headword from the open dictionary of the module
    /// code where they are absent; nothing when the module is not open.
    void fillDictParam();

    /// Same entry id, same module code (two absent codes are equal) and the
    /// very same search object; the position is not compared.
    friend bool operator==(const MyDictParam& a, const MyDictParam& b)
    {
        return a.entryId == b.entryId && a.moduleCode.isNull() == b.moduleCode.isNull() &&
               a.moduleCode == b.moduleCode && a.searching == b.searching;
    }
};
