#pragma once

#include <QHash>
#include <QString>

/// The dictionaries of user-interface texts, one per language code, each a
/// map from a text's key to its display text. A dictionary is built from its
/// constant table at its first read and then kept unchanged for the process;
/// the maps are owned here and only read by MyUtil::fordit2.
class TranslateHelper {
public:
    /// The dictionary of a language code; the English one for every code
    /// without a dictionary of its own (compared exactly, so "HU" is English).
    static const QHash<QString, QString>& dictionary(const QString& languageCode);

    static const QHash<QString, QString>& dictionary_en();
    static const QHash<QString, QString>& dictionary_hu();
    static const QHash<QString, QString>& dictionary_de();
    static const QHash<QString, QString>& dictionary_es();
    static const QHash<QString, QString>& dictionary_fr();
    static const QHash<QString, QString>& dictionary_it();
    static const QHash<QString, QString>& dictionary_ko();
    static const QHash<QString, QString>& dictionary_pt();
    static const QHash<QString, QString>& dictionary_zh();
    static const QHash<QString, QString>& dictionary_ro();
    static const QHash<QString, QString>& dictionary_ru();
    static const QHash<QString, QString>& dictionary_sk();
    static const QHash<QString, QString>& dictionary_sr();

    /// Whether the dictionary of that code has been built in this process.
    static bool isBuilt(const QString& languageCode);
};
