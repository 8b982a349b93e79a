#pragma once

#include "transliteration/MyUnicodeInterface.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <bitset>
#include <memory>
#include <optional>

/// An ordered table of replacement pairs [from, to], applied forwards once,
/// forwards until the text settles, backwards, or as a list of characters to
/// keep. Pairs apply in the order they were added; later pairs see the output
/// of earlier ones. A converter that no initialiser loaded has no pairs and
/// leaves every text as it is.
class MyUnicodeConverter : public MyUnicodeInterface {
public:
    using Pair = std::array<QString, 2>;

    MyUnicodeConverter();
    ~MyUnicodeConverter() noexcept override;
    MyUnicodeConverter(MyUnicodeConverter&&) noexcept;
    MyUnicodeConverter& operator=(MyUnicodeConverter&&) noexcept;

    /// Appends [from, to]; the to-side and a tab join the to-text.
    void convertV_add(const QString& from, const QString& to);

    /// Every from-side replaced by its to-side, pair by pair; null stays null.
    QString convertWord(const QString& text) const;
    /// convertWord repeated until the text no longer changes.
    QString convertWordMore(const QString& text) const;
    /// Backwards: every to-side replaced by its from-side, in the same order.
    QString toLatin(const QString& text) const;
    /// Only the characters of the to-text and of the separator sets, in order.
    QString removeCharsNotIn2(const QString& text) const;

    /// The literal walks over the pair list, without the per-character maps
    /// that the operations above use where every pattern is one character.
    /// They are the reference that those maps are checked against.
    QString convertWordOrdered(const QString& text) const;
    QString convertWordMoreOrdered(const QString& text) const;
    QString toLatinOrdered(const QString& text) const;

    void hebrewTransliteration_init();
    /// Hebrew presentation forms; with fold, hataf vowels and final letters
    /// also become their plain forms.
    void doubleCharHebrewToSimpleCharHebrew_init(bool fold);
    void baseLatinToBaseGreek_init();
    void doubleCharGreekToSimpleCharGreek_init();
    void removeHebrewSearch_init();
    void removeWithoutAccentHebrewSearch_init();

    /// The pairs in order; null before any pair was loaded.
    const QList<Pair>* getPairs() const { return m_pairs ? &*m_pairs : nullptr; }
    /// Each added to-side followed by a tab; never cleared.
    const QString& getToText() const { return m_toText; }

    /// The two separator sets that removeCharsNotIn2 always keeps.
    static const QString& separators1();
    static const QString& separators2();

private:
    struct Maps;

    void startTable();
    const Maps& maps() const;
    static QString replaceAll(const QString& text, const QList<Pair>& pairs, int from, int to);

    std::optional<QList<Pair>> m_pairs;
    QString m_toText;
    // Built on first use from the pairs; dropped when a pair is added.
    mutable std::unique_ptr<Maps> m_maps;
};
