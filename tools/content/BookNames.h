#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace content {

/// A key of a verse-keyed SWORD export: "I Samuel 3:4", "Genesis 1:0", "Genesis 0:0".
struct SwordVerseKey {
    QString bookName;
    int book = 0;  ///< 1..66 in the Protestant order; 0 for a book outside it
    int chapter = 0;
    int verse = 0;
    int endVerse = 0;  ///< 0 unless the key is a range ("Genesis 1:1-3")
};

/// Book numbers of the 66-book Protestant canon under the names SWORD exports
/// (its English KJV names) and the OSIS book identifiers.
class BookNames {
public:
    /// 1..66, or 0 when the name is not one of the 66 books (deuterocanon, headings).
    static int bookFromSwordName(QStringView name);
    /// 1..66 for an OSIS book identifier such as "Gen" or "1John"; 0 when unknown.
    static int bookFromOsisId(QStringView osisId);
    /// The OSIS identifier of book 1..66; empty outside that range.
    static QString osisId(int book);
    /// The SWORD export name of book 1..66; empty outside that range.
    static QString swordName(int book);

    /// A verse key "Book C:V" or "Book C:V-W"; none for module and testament headings
    /// ("[ Module Heading ]") or any other text. The book name is kept even when
    /// it is not one of the 66 books (book 0 then).
    static std::optional<SwordVerseKey> parseSwordKey(const QString& key);

    /// An OSIS reference ("Isa.1.2", "Isa.1.2-Isa.1.5", "Isa.5", "Bible:Gen.1.1")
    /// in the program's internal verse form ("23.1.2", "23.1.2.1.5", "23.5.0");
    /// empty when it names no verse of the 66 books. A range into another book
    /// keeps only its start.
    static QString internalFromOsisRef(const QString& osisRef);
};

} // namespace content
