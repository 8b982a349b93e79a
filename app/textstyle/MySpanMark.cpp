/*
 * Searches a list of open marks from its end, where the newest one sits, to find or remove one of
 * a given kind.
 */
#include "textstyle/MySpanMark.h"

// The pointer leads into the list itself, so it must not be used after a mark is added or removed.
MySpanMark* findLastSpanMark(QList<MySpanMark>& marks, MyDocumentMarkBase::Kind kind)
{
    for (qsizetype i = marks.size() - 1; i >= 0; --i)
        if (marks[i].mark->kind() == kind)
            return &marks[i];
    return nullptr;
}

bool removeLastSpanMark(QList<MySpanMark>& marks, MyDocumentMarkBase::Kind kind)
{
    for (qsizetype i = marks.size() - 1; i >= 0; --i) {
        if (marks.at(i).mark->kind() == kind) {
            marks.removeAt(i);
            return true;
        }
    }
    return false;
}
