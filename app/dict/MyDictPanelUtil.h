#pragma once

#include "textstyle/SimpleAttributeSet.h"

#include <QString>

#include <memory>

class MyDb;
class MyDictParam;
class MyHistory;

/// The state of a dictionary window (its display switches) and the choice
/// of a dictionary, used program-wide when a Strong number, a word or a
/// verse is looked up without the user naming a module.
class MyDictPanelUtil {
public:
    /// Loads the switches from the settings.
    MyDictPanelUtil();

    bool isDictBubble = false;
    bool isDictTranslate = false;
    bool isDictHebrewTransliteration = true;
    bool isDictGreekTransliteration = true;
    bool isDictWordInNewLine = false;

    /// Reads the five switches; the bubble switch wins over translate.
    void loadSavedProperties();

    /// getSuitableDict2 with the same arguments.
    static std::shared_ptr<MyDb> getSuitableDict(const QString& kind, const QString& key,
                                                 const std::shared_ptr<MyDb>& skip = nullptr);
    /// The dictionary for a kind ("STRONG", "WORD", "CMT" or a category type)
    /// and a key: the user's choice for the kind, then the built-in default,
    /// then the general search. None when nothing fits.
    static std::shared_ptr<MyDb> getSuitableDict2(const QString& kind, const QString& key,
                                                  const std::shared_ptr<MyDb>& skip);
    /// The general search alone: the first installed dictionary of the
    /// kind, preferring shown ones of the user's language; never skip.
    static std::shared_ptr<MyDb> getSuitableDict3(const QString& kind, const QString& key,
                                                  const std::shared_ptr<MyDb>& skip);
    /// The second lexicon for a Strong number, or none.
    static std::shared_ptr<MyDb> getDefaultDict2nd(const QString& strong);

    /// Font family and size of the dictionary's description text (none: of
    /// no module); with colours also its text colour and the program background.
    static SimpleAttributeSet getDefaultFontASet(const MyDictPanelUtil& state, const std::shared_ptr<MyDb>& dictionary,
                                                 bool withColors = true);
    /// The process-wide history of the last used entries, read from its file
    /// at the first call.
    static std::shared_ptr<MyHistory> getLastDictHistory();
    /// Forgets the history without writing it (a new start, tests).
    static void releaseLastDictHistory();
    /// Adds a copy of the reference to the history; nothing without a module code.
    static void addLastUsedDictType(const MyDictParam& param);
    /// Drops every last-used reference to that entry (it was deleted).
    static void removeLastUsedDictEntry(const QString& moduleCode, qint64 entryId);
    /// Points every last-used reference to an entry at the entry's new id (the
    /// sync renumbered it) and writes the history when one moved.
    static void moveLastUsedDictEntry(const QString& moduleCode, qint64 oldId, qint64 newId);

    /// The HTML the writer puts before, and after, a text written with the set.
    static QString getStartHTMLofSimpleAttributeSet(const SimpleAttributeSet& set);
    static QString getEndHTMLofSimpleAttributeSet(const SimpleAttributeSet& set);
};
