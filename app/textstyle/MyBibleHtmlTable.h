#pragma once

#include "textstyle/MyBibleTextFormat.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class MyBibleDb;
class MyBiblePanelUtil;
class MyDocument;
class MySearchDataStore;
class MySearching;

/// Lays out one chapter (or a list of verse rows) of one to four
/// translations read side by side: one verse formatter per translation, the
/// rows to show, the pager under a paged list and the end of the chapter.
class MyBibleHtmlTable {
public:
    /// What the formatters would otherwise take from the program's
    /// registries; tests set them. Unset members take the registries'.
    struct Sources {
        /// Opens a translation by code; unset: the module registry.
        std::function<std::shared_ptr<MyBibleDb>(const QString& code)> openBible;
        MyBibleTextFormat::HighlightSource highlightSource;
        MyBibleTextFormat::IconSource bookmarkIconSource;
        MyBibleTextFormat::CrossReferenceSource crossReferenceSource;
        /// Whether the panel state is the main Bible panel's; unset: asks the panel registry.
        std::optional<bool> mainPanel;
    };
    Sources sources;

    std::shared_ptr<MyBibleDb> bibleDb;
    std::shared_ptr<MyBibleDb> bibleDb2;
    std::shared_ptr<MyBibleDb> bibleDb3;
    std::shared_ptr<MyBibleDb> bibleDb4;
    std::shared_ptr<MyBibleTextFormat> bibleTextFormat;
    std::shared_ptr<MyBibleTextFormat> bibleTextFormat2;
    std::shared_ptr<MyBibleTextFormat> bibleTextFormat3;
    std::shared_ptr<MyBibleTextFormat> bibleTextFormat4;
    int parallelType = 0;
    std::shared_ptr<MySearching> mySearching;
    std::shared_ptr<MyBiblePanelUtil> myBiblePanelUtil;

    /// Keeps the panel state and the search; the mode is the panel's.
    void myInit(std::shared_ptr<MyBiblePanelUtil> panel, std::shared_ptr<MySearching> search);
    /// Opens the translations (empty codes leave their slot empty) and
    /// builds their formatters; fewer than two modules means mode 0.
    void initBibleTextFormat(const QString& code1, const QString& code2 = QString(), const QString& code3 = QString(),
                             const QString& code4 = QString());
    /// Drops the second to fourth translations that lack the verse.
    void removeByChapter(int book, int chapter, int verse);
    /// The rows of the chapter: the first translation's verses, then the
    /// verse numbers only later translations have (without module code).
    std::shared_ptr<MySearchDataStore> getChapterVerseParams(int book, int chapter, int verse);
    /// Gives each formatter its own document (slots without one ignore theirs).
    void initBibleTextFormatDocFromFull(std::shared_ptr<MyDocument> doc1, std::shared_ptr<MyDocument> doc2,
                                        std::shared_ptr<MyDocument> doc3, std::shared_ptr<MyDocument> doc4);
    void initBibleTextFormatDoc(std::shared_ptr<MyDocument> doc);
    /// Formats one row into the formatters' documents; rowId -1 looks it up.
    void makeDetail(int rowId, int book, int chapter, int verse, bool current, bool closeParagraph);
    /// The pager after the last row of a paged list (pageSize at least 1).
    void makeDetailUnfinished(MyDocument& doc, int total, int pageSize, int firstRow);
    /// Two line feeds that end the chapter.
    void makeFooter(MyDocument& doc);

    /// The slots in order (module, formatter).
    std::shared_ptr<MyBibleDb>* moduleSlot(int index);
    std::shared_ptr<MyBibleTextFormat>* formatterSlot(int index);

private:
    /// The row of a verse in the translation of a slot. Verses mostly
    /// follow one another, so the chapter is looked up once per chapter.
    int rowOfVerse(int slot, const std::shared_ptr<MyBibleDb>& module, int book, int chapter, int verse);
    struct ChapterStart {
        std::weak_ptr<MyBibleDb> module;
        int book = 0;
        int chapter = 0;
        int firstRow = -1;
    };
    ChapterStart m_chapterStarts[4];
};
