#pragma once

#include "util/MyVector.h"

#include <QList>
#include <QString>

class MyImportMp3BibleActivity;

/// The import of a folder of audio files as an audio Bible: lists the
/// files, works out each one's book and chapter, reports what it cannot
/// place and which books are there, and writes the audio Bible once the
/// user agrees.
class MyImportMp3BibleUtil {
public:
    explicit MyImportMp3BibleUtil(MyImportMp3BibleActivity* dialog);

    /// A chapter and the file that holds it.
    struct Pair {
        int book = 0;
        int chapter = 0;
        QString path;
    };
    /// What the scan found: the pairs in the order taken, the messages, the errors.
    struct Scan {
        QList<Pair> pairs;
        QStringList messages;
        int errors = 0;
    };

    MyImportMp3BibleActivity* dialog;
    bool includeSubdirectories = true;
    /// The audio files found, in the order of the walk.
    MyVector<QString> fileV;

    /// Appends the ".mp3" and ".wav" files of the directory to fileV, in
    /// name order, without following symbolic links; subdirectories too
    /// when they are included.
    void listFiles(const QString& directory);
    /// The number of the leading digits; 0 when the text does not begin with one.
    static int getStartBook(const QString& text);
    /// The file name of a path: after the last backslash, else after the last slash.
    static QString fileNameOf(const QString& path);
    /// The book and chapter of every file of fileV; descriptorCode names the
    /// timing module whose file table maps names to chapters (empty: by name).
    Scan scan(const QString& descriptorCode);
    /// The "Existing books" and "Missed books" lines of the pairs.
    static QString booksReport(const QList<Pair>& pairs);
    /// The whole import, as the screen starts it.
    void importDb2(bool descriptorMode, bool withSubdirectories);
    /// Writes the audio Bible and its chapters in one transaction; returns its id.
    int write(const QList<Pair>& pairs, bool descriptorMode);
};
