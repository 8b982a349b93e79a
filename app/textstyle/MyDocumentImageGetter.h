#pragma once

#include <QIcon>
#include <QString>

#include <memory>
#include <optional>

class MyDb;

/// The pictures of a text: the files stored in the dictionary it comes from.
class MyDocumentImageGetter {
public:
    explicit MyDocumentImageGetter(std::shared_ptr<MyDb> db = nullptr) : sourceDb(std::move(db)) {}

    /// The database the text comes from, or none.
    std::shared_ptr<MyDb> sourceDb;

    /// The stored picture that a "src" names ("myfile://" and a row, a row, or
    /// the stored file's name), or none: only dictionary module files give
    /// pictures.
    std::optional<QIcon> getDrawable(const QString& source) const;
};
