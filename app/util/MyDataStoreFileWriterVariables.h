#pragma once

#include "util/MyDataStoreBase.h"

#include <memory>

class MyDataStoreFile;
class MyDataStoreFileHandle;

/// The open file a table reads through, and its one-row cache. Every table of
/// a module file shares the first table's file.
class MyDataStoreFileWriterVariables {
public:
    /// Opens the store's file, or shares the file of sharedHandles when given.
    MyDataStoreFileWriterVariables(MyDataStoreFile* fileStore, const MyDataStoreFileWriterVariables* sharedHandles);

    /// Closes the file (for every table that shares it) and forgets it.
    /// Closing twice is harmless.
    void close() noexcept;

    /// The data area and the pointer area are read through one descriptor.
    std::shared_ptr<MyDataStoreFileHandle> rWriterDataFile;
    std::shared_ptr<MyDataStoreFileHandle> rWriterDataPointerFile;

    qint64 cachedRowIndex = -1;
    MyDataRowPtr cachedRow;
    static constexpr int maximumCachedRows = 1;

    MyDataStoreFile* fileStore = nullptr;
};
