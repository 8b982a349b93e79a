#pragma once
// The databases the program creates for itself, and how it reaches them.

#include "db/MyDbSQL.h"
#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "highlight/MyHighlight.h"
#include "prgutil/AppUtil.h"

#include <functional>
#include <memory>

namespace {

/// One database the program creates for itself, and how the program reaches it.
struct OwnDb {
    const char* file;
    const char* name;
    bool commentary;
    std::function<std::shared_ptr<MyDbSQL>()> open;
};

const OwnDb kOwnDbs[] = {
    {"MySysData.db", "MySysData", false, [] { return std::shared_ptr<MyDbSQL>(AppUtil::getSysDataDb()); }},
    {"MyNote.db", "MyNote", false, [] { return std::shared_ptr<MyDbSQL>(AppUtil::getNoteDb()); }},
    {"MyCommentary.db", "MyCommentary", true, [] { return std::shared_ptr<MyDbSQL>(AppUtil::getCommentaryDb()); }},
    {"MyBookmark.db", "MyBookmark", false, [] { return std::shared_ptr<MyDbSQL>(MyHighlight::getBookmarkDb()); }},
    {"MyHighlight.db", "MyHighlight", false, [] { return std::shared_ptr<MyDbSQL>(MyHighlight::getHighlightDb()); }},
};

void releaseAll()
{
    MyHighlight::releaseDatabases();
    AppUtil::releaseDatabases();
}

} // namespace
