#pragma once

#include "util/MyFileFormatConstants.h"

#include <QByteArray>
#include <QString>

#include <array>

/// The state of one file-backed table: where its areas lie, its keys, its
/// figures and its read windows.
class MyDataStoreFileGlobalVariables {
public:
    /// A read window: bytes of the file starting at start, of which only the
    /// first filled are valid.
    struct Window {
        QByteArray buffer;
        qint64 start = -1;
        qint64 filled = 0;
        void drop()
        {
            buffer = QByteArray();
            start = -1;
            filled = 0;
        }
    };

    QString dataPath;
    QString pointerPath;
    /// Absolute offset of the data area (D) and of the pointer area (P).
    qint64 dataStart = 0;
    qint64 pointerStart = 0;
    /// Length of the data area (DL); every row record lies inside it.
    qint64 dataLength = 0;
    bool readOnly = false;
    /// Absolute offset of the next table of the file, -1 after the last one.
    qint64 nextTable = -1;
    std::array<quint8, MyFileFormatConstants::ROW_KEY.size()> rowKey {};
    std::array<quint8, MyFileFormatConstants::POINTER_KEY.size()> pointerKey {};
    /// Yes once the header is loaded.
    bool pointersInFile = false;
    qint64 rowCount = 0;
    /// R, the length of one pointer record.
    qint64 pointerRecordLength = MyFileFormatConstants::MIN_POINTER_RECORD_LENGTH;
    /// Size of the read windows; 0 switches them off.
    qint64 windowSize = 0;
    Window dataWindow;
    Window pointerWindow;
    /// Small read-aheads used while the windows are off.
    Window dataReadAhead;
    Window pointerReadAhead;
};
