#pragma once

#include <QtGlobal>

/// What a request fetches; each kind has its own cap and time.
enum class MyHttpAnswer {
    /// The account's answers, the version check, the download counter.
    Short,
    /// The news feed's start document and feed documents.
    News,
    /// A download site's catalogue documents.
    Catalogue,
    /// One answer of the sync service.
    SyncPage,
    /// A module package (written to a file, never held whole in memory).
    Package,
    /// A module's picture.
    Image,
};

/// How much of an answer the program takes and how long the whole transfer may last.
struct MyHttpLimit {
    qint64 maxBytes;
    qint64 maxMs;
};
