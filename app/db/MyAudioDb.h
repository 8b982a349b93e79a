#pragma once

#include "bible/MyVerseDbComparator.h"
#include "bible/VerseParam.h"
#include "db/MyDbFile.h"

#include <optional>

/// An audio-timing module (".audio"): where each verse of an audio Bible
/// starts and ends, and which audio file holds each chapter.
class MyAudioDb : public MyDbFile {
public:
    /// The end time that stands for the end of the file (milliseconds).
    static constexpr qint64 OPEN_END = 1800000000;

    MyAudioDb() = default;
    /// Opens the file at once.
    explicit MyAudioDb(const QString& path) { open(path); }

    void open(const QString& path);

    /// AUDIO_TYPE, cached once found.
    QString getAudioModuleCode();
    QString getDbModuleCode() override { return getAudioModuleCode(); }
    void setDbModuleCode(const QString& code) override { m_moduleCode = code; }
    QString getDbModuleType() override { return QStringLiteral("AUDIO"); }

    /// The AUDIO_VERSE_START row of the verse, -1 when absent.
    int searchAudioVerseIndex(const VerseParam& verse);
    /// Book, chapter and verse of an AUDIO_VERSE_START row; nullopt past the
    /// last row or without that table.
    std::optional<VerseParam> getAudioVerseVerseParam(int row);
    /// The AUDIO_FILENAME row of the verse's chapter, -1 when absent.
    int searchAudioFileNameIndex(const VerseParam* verse);
    /// The audio file of the verse's chapter; null when absent.
    QString getAudioFileName(const VerseParam& verse);
    /// Whether two AUDIO_VERSE_START rows belong to chapters of one audio file.
    bool isSameFileName(int rowA, int rowB);
    /// The end time of a range that starts at row a (milliseconds).
    qint64 getChapterLastMillisec(int a, const VerseParam& range);

    void close() override;

    MyDataStore* getAudioVerseStartDS() const { return m_verseStartDS.get(); }
    MyDataStore* getAudioChapterStartDS() const { return m_chapterStartDS.get(); }
    MyDataStore* getAudioFileNameDS() const { return m_fileNameDS.get(); }

    int getMillisecStartColumn() const { return VERSE_START_MILLISEC_START; }
    int getMillisecEndColumn() const { return VERSE_START_MILLISEC_END; }

protected:
    void openNext(std::unique_ptr<MyDataStore> store) override;

private:
    qint64 verseNumber(int row, int column);

    std::unique_ptr<MyDataStore> m_verseStartDS;
    std::unique_ptr<MyDataStore> m_chapterStartDS;
    std::unique_ptr<MyDataStore> m_fileNameDS;

    int VERSE_START_BOOK = -1;
    int VERSE_START_CHAPTER = -1;
    int VERSE_START_VERSE = -1;
    int VERSE_START_MILLISEC_START = -1;
    int VERSE_START_MILLISEC_END = -1;
    int FILENAME_BOOK = -1;
    int FILENAME_FILENAME = -1;

    MyVerseDbComparator m_verseStartComparator;
    MyVerseDbComparator m_fileNameComparator;
    std::optional<QString> m_moduleCode;
};
