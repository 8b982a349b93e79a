/*
 * Chooses which installed dictionary answers a lookup, loads a dictionary window's switches and
 * keeps the shared history of last used entries. A lookup follows the user's stored choice first,
 * then, for Strong numbers under a Hungarian interface, a built-in pair of lexicons, and last a
 * search over the registry's list. The history sits in one static pointer that is filled from its
 * file on first use, and the add, remove and move methods all reach it through the same getter.
 * The last functions derive font attributes and the HTML that surrounds a styled text.
 */
#include "dict/MyDictPanelUtil.h"

#include "db/MyDb.h"
#include "db/MyDictDb.h"
#include "db/MyDictParam.h"
#include "db/MySysDataDbSQL.h"
#include "history/MyHistory.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyLanguageUtil.h"
#include "textstyle/MyBibleDictTextFormatParent.h"
#include "textstyle/MyDictTextFormat.h"
#include "textstyle/StyleConstants.h"
#include "util/MyUtil.h"

namespace {

// Callers tell three results apart: empty for no choice, a dash for the choice of no dictionary,
// and otherwise a module code.
QString setting(const QString& name)
{
    try {
        return AppUtil::getSysDataDb()->getProperty(name, QString());
    } catch (...) {
        // An unreadable choice counts as none made.
        return QString();
    }
}

// Gives null both for a null database and for one that is no dictionary. The pointer is borrowed,
// so db must stay alive while it is used.
MyDictDb* asDict(const std::shared_ptr<MyDb>& db) { return dynamic_cast<MyDictDb*>(db.get()); }

// A null database holds nothing, so the result of a failed module lookup can be passed in
// unchecked.
bool holds(const std::shared_ptr<MyDb>& db, const QString& key)
{
    auto* dict = asDict(db);
    return dict && dict->lookupDictID(key) != -1;
}

// A dictionary's own code goes before the general module code; a null database gives an empty
// string.
QString codeOf(const std::shared_ptr<MyDb>& db)
{
    if (auto* dict = asDict(db))
        return dict->getDictModuleCode();
    return db ? db->getDbModuleCode() : QString();
}

// The first letter of a Strong number, upper-cased; a null character for none.
QChar strongLetter(const QString& key)
{
    // Trimming comes first, so a key such as " g25" still yields G.
    const QString upper = key.trimmed().toUpper();
    return upper.isEmpty() ? QChar() : upper.at(0);
}

// The comparison is exact: a stored "yes" in lower case counts as off.
bool isSwitchOn(const QString& value) { return value == QLatin1String("YES") || value == QLatin1String("TRUE"); }

} // namespace

MyDictPanelUtil::MyDictPanelUtil() { loadSavedProperties(); }

namespace {
// Returned by reference, so that the getter can fill and the release can reset the same pointer.
std::shared_ptr<MyHistory>& lastDictHistory()
{
    static std::shared_ptr<MyHistory> history;
    return history;
}
} // namespace

std::shared_ptr<MyHistory> MyDictPanelUtil::getLastDictHistory()
{
    auto& history = lastDictHistory();
    if (!history) {
        // Stored before the file is read, so a failed read leaves a usable history in place and
        // the next call does not read again.
        history = std::make_shared<MyHistory>(6);
        history->maxChildCount = 7;
        try {
            history->readXML();
        } catch (...) {
            // What was read before the damage stays in use.
            MyUtil::msgError(std::current_exception());
        }
    }
    return history;
}

void MyDictPanelUtil::releaseLastDictHistory() { lastDictHistory().reset(); }

void MyDictPanelUtil::addLastUsedDictType(const MyDictParam& param)
{
    if (param.moduleCode.isEmpty())
        return;
    getLastDictHistory()->addHistoryMyDictParam(param);
}

void MyDictPanelUtil::removeLastUsedDictEntry(const QString& moduleCode, qint64 entryId)
{
    auto history = getLastDictHistory();
    for (int c = 0; c < history->categoryV.size(); ++c) {
        auto& items = history->categoryV.get(c).itemV;
        // Runs backwards because removeAt shifts the later items: with matches at 1 and 2,
        // removing 2 first leaves 1 where it was.
        for (int i = items.size() - 1; i >= 0; --i) {
            const auto& d = items.get(i).dictParam;
            if (d && d->moduleCode == moduleCode && d->entryId == entryId) {
                items.removeAt(i);
                // The removal is only marked here, while moveLastUsedDictEntry writes the file at
                // once.
                history->changed = true;
            }
        }
    }
}

void MyDictPanelUtil::moveLastUsedDictEntry(const QString& moduleCode, qint64 oldId, qint64 newId)
{
    auto history = getLastDictHistory();
    bool moved = false;
    for (int c = 0; c < history->categoryV.size(); ++c) {
        auto& items = history->categoryV.get(c).itemV;
        for (int i = 0; i < items.size(); ++i) {
            auto& d = items.get(i).dictParam;
            // Only the id is replaced, so a renumbered entry keeps its place in the history.
            if (d && d->moduleCode == moduleCode && d->entryId == oldId) {
                d->entryId = newId;
                moved = true;
            }
        }
    }
    if (!moved)
        return;
    history->changed = true;
    // The database already holds the new id: a history left for the closing
    // routine would point at nothing after a crash.
    history->writeXML();
    // Cleared only after writeXML has returned; if that throws, the history still counts as
    // changed.
    history->changed = false;
}

void MyDictPanelUtil::loadSavedProperties()
{
    // The default passes through the same YES or TRUE test as a stored value, so a missing setting
    // and a failed read end in the same state.
    const auto read = [](const char* key, const char* def) {
        try {
            return isSwitchOn(AppUtil::getSysDataDb()->getProperty(QString::fromLatin1(key), QString::fromLatin1(def)));
        } catch (...) {
            // Without the settings the switch keeps its default.
            return isSwitchOn(QString::fromLatin1(def));
        }
    };
    isDictBubble = read("DISPLAY_DICT_BUBBLE", "NO");
    // Needs isDictBubble to be set already. With both stored as YES, bubble becomes true and
    // translate false.
    isDictTranslate = read("DISPLAY_DICT_TRANSLATE", "NO") && !isDictBubble;
    isDictHebrewTransliteration = read("DISPLAY_DICT_HEBREW_TRANSLITERATION", "YES");
    isDictGreekTransliteration = read("DISPLAY_DICT_GREEK_TRANSLITERATION", "YES");
    isDictWordInNewLine = read("DISPLAY_DICT_WORD_IN_NEW_LINE", "NO");
}

std::shared_ptr<MyDb> MyDictPanelUtil::getSuitableDict(const QString& kind, const QString& key,
                                                       const std::shared_ptr<MyDb>& skip)
{
    return getSuitableDict2(kind, key, skip);
}

std::shared_ptr<MyDb> MyDictPanelUtil::getSuitableDict2(const QString& kind, const QString& key,
                                                        const std::shared_ptr<MyDb>& skip)
{
    // A Strong number is routed by its first letter, G or H. Any other letter leaves name empty
    // and goes straight to the general search, the only step that looks at skip.
    if (kind == QLatin1String("STRONG")) {
        const QChar letter = strongLetter(key);
        QString name;
        QStringList defaults;
        if (letter == u'G') {
            name = QStringLiteral("DICTIONARY_SELECTION_GREEK1");
            defaults = {QStringLiteral("Strong_HU2"), QStringLiteral("Strong_HU")};
        } else if (letter == u'H') {
            name = QStringLiteral("DICTIONARY_SELECTION_HEBREW1");
            defaults = {QStringLiteral("Strong_HU_HEB2"), QStringLiteral("Strong_HU_HEB")};
        }
        if (!name.isEmpty()) {
            const QString chosen = setting(name);
            if (chosen.isEmpty()) {
                // The first of the pair that is found wins; under another interface language the
                // general search decides.
                if (MyLanguageUtil::getCurLanguageCode() == QLatin1String("hu"))
                    for (const QString& code : defaults)
                        if (auto db = MyDbUtil::getDictDb(code))
                            return db;
            } else if (chosen == QLatin1String("-")) {
                // A dash ends the lookup here instead of falling through to the general search.
                return nullptr;
            } else if (auto db = MyDbUtil::getDictDb(chosen)) {
                // The user's lexicon is final: another one is not tried for a number it lacks.
                return holds(db, key) ? db : nullptr;
            }
        }
    } else if (kind == QLatin1String("WORD") || kind == QLatin1String("CMT")) {
        const QString chosen = setting(kind == QLatin1String("WORD") ? QStringLiteral("DICTIONARY_SELECTION_WORD1")
                                                                     : QStringLiteral("DICTIONARY_SELECTION_CMT1"));
        if (chosen == QLatin1String("-"))
            return nullptr;
        // This result is final even when it is null: for words and commentaries the general search
        // runs only when nothing was chosen.
        if (!chosen.isEmpty())
            return MyDbUtil::getDictDb(chosen);
    }
    return getSuitableDict3(kind, key, skip);
}

std::shared_ptr<MyDb> MyDictPanelUtil::getSuitableDict3(const QString& kind, const QString& key,
                                                        const std::shared_ptr<MyDb>& skip)
{
    MyDbUtil* registry = MyDbUtil::getInstance();
    if (!registry)
        return nullptr;
    const bool strong = kind == QLatin1String("STRONG");
    const QString language = MyLanguageUtil::getCurLanguageCode();
    const auto& dicts = registry->dictDbV;
    // Each pass relaxes the demands: the first wants a shown dictionary in the interface language,
    // the second a shown one in any language, the third takes hidden ones too. A hidden Hungarian
    // dictionary therefore loses to a shown English one, even for a Hungarian user.
    for (int pass = 1; pass <= 3; ++pass) {
        for (int i = 0; i < dicts.size(); ++i) {
            const std::shared_ptr<MyDb>& db = dicts.get(i);
            auto* dict = asDict(db);
            if (!dict || db == skip || dict->getDictCategoryType() != kind)
                continue;
            // The list of flags may be shorter than the list of dictionaries, and a missing flag
            // counts as shown: with five dictionaries and three flags, indexes 3 and 4 are shown.
            const bool shown = i >= registry->dictVisibleV.size() || registry->dictVisibleV.get(i);
            if (pass < 3 && !shown)
                continue;
            if (pass == 1 && db->getLanguage() != language)
                continue;
            // Only Strong lookups test the key. Two module codes are left out in every pass, and
            // NASEC is accepted only in the last one, after all the others have failed.
            if (strong) {
                const QString code = codeOf(db);
                if (code == QLatin1String("GreekHebrew") || code == QLatin1String("HebrewGreek"))
                    continue;
                if (pass < 3 && code == QLatin1String("NASEC"))
                    continue;
                if (!holds(db, key))
                    continue;
            }
            return db;
        }
    }
    return nullptr;
}

std::shared_ptr<MyDb> MyDictPanelUtil::getDefaultDict2nd(const QString& strong)
{
    const QChar letter = strongLetter(strong);
    QString name;
    QString first;
    QString second;
    if (letter == u'G') {
        name = QStringLiteral("DICTIONARY_SELECTION_GREEK2");
        first = QStringLiteral("Strong_HU");
        second = QStringLiteral("Strong_HU2");
    } else if (letter == u'H') {
        name = QStringLiteral("DICTIONARY_SELECTION_HEBREW2");
        first = QStringLiteral("Strong_HU_HEB");
        second = QStringLiteral("Strong_HU_HEB2");
    } else {
        return nullptr;
    }
    const QString chosen = setting(name);
    if (chosen.isEmpty()) {
        // Beside the first lexicon that the Hungarian default picks, the other one of the pair.
        if (MyLanguageUtil::getCurLanguageCode() != QLatin1String("hu"))
            return nullptr;
        auto db = MyDbUtil::getDictDb(first);
        // The pair must be complete. With only Strong_HU installed, getSuitableDict2 already picks
        // it as the first lexicon, and returning it here would show the same one twice.
        return db && MyDbUtil::getDictDb(second) ? db : nullptr;
    }
    if (chosen == QLatin1String("-"))
        return nullptr;
    auto db = MyDbUtil::getDictDb(chosen);
    // No replacement is searched for: a chosen second lexicon that is absent or lacks the number
    // gives none.
    return holds(db, strong) ? db : nullptr;
}

SimpleAttributeSet MyDictPanelUtil::getDefaultFontASet(const MyDictPanelUtil& state,
                                                      const std::shared_ptr<MyDb>& dictionary, bool withColors)
{
    const MyDictTextFormat format(state, 0, dictionary);
    SimpleAttributeSet set;
    // Copies only what the description style defines, so an undefined family or size stays
    // undefined in the result.
    for (const QString& name : {StyleConstants::Family, StyleConstants::Size})
        if (format.getDictDescriptionASet().isDefined(name))
            set.addAttribute(name, format.getDictDescriptionASet().getAttribute(name));
    if (withColors) {
        if (format.getDictDescriptionASet().isDefined(StyleConstants::Foreground))
            set.addAttribute(StyleConstants::Foreground,
                             format.getDictDescriptionASet().getAttribute(StyleConstants::Foreground));
        // The background comes from the program's setting, not from the dictionary's style.
        StyleConstants::setBackground(set, FontProperty::getProgramBackground());
    }
    return set;
}

namespace {
// A character no text of the writer contains: the tags around it are the set's.
const QString kMarker = QStringLiteral("\u0001");
} // namespace

QString MyDictPanelUtil::getStartHTMLofSimpleAttributeSet(const SimpleAttributeSet& set)
{
    // Writes the marker alone with the set's attributes and cuts the result at it: what stands
    // before is the opening part, what follows is the closing part.
    const QString html = MyBibleDictTextFormatParent::attributedStringToHtml(kMarker, &set);
    const qsizetype at = html.indexOf(kMarker);
    return at < 0 ? QString() : html.left(at);
}

QString MyDictPanelUtil::getEndHTMLofSimpleAttributeSet(const SimpleAttributeSet& set)
{
    const QString html = MyBibleDictTextFormatParent::attributedStringToHtml(kMarker, &set);
    const qsizetype at = html.indexOf(kMarker);
    // The added 1 steps over the marker itself, so it never reaches the caller's text.
    return at < 0 ? QString() : html.mid(at + 1);
}
