#pragma once

#include "textstyle/MyDictTextFormat.h"
#include "textstyle/SimpleAttributeSet.h"

#include <QString>
#include <Qt>

#include <functional>
#include <memory>
#include <optional>

class MyBibleDictText;
class MyBiblePanelUtil;
class MyDb;
class MyDictPanelUtil;
class MySearchDataStore;
class MyTextInfo;

/// The tooltip texts of the tap handler: the bubble text of a tap (the
/// entries behind its Strong numbers, morphology, references, footnotes and
/// words, the operation pages, the closing links) and the short hover text.
class MyBibleDictTextUtilToolTip {
public:
    /// What the texts read of the panels around them. An unset member takes
    /// the default named on it.
    struct Sources {
        /// The main Bible panel's state; unset or null: a state read from the settings.
        std::function<std::shared_ptr<MyBiblePanelUtil>()> biblePanelUtil;
        /// Whether the dictionary panel exists; unset: whether the panel registry holds it.
        std::function<bool()> dictPanelExists;
        /// The dictionary to consult for a kind ("STRONG", "WORD", "CMT" or a
        /// category) and a key, passing over one; unset: MyDictPanelUtil's choice.
        std::function<std::shared_ptr<MyDb>(const QString& kind, const QString& key, const std::shared_ptr<MyDb>& passOver)>
            getSuitableDict;
        /// The second lexicon of a Strong number; unset: MyDictPanelUtil's choice.
        std::function<std::shared_ptr<MyDb>(const QString& strong)> getDefaultDict2nd;
        /// The explanation of a morphology code as HTML; unset: the program's explainer.
        std::function<QString(const QString& code)> morphText;
        /// The verse-list database; unset: "MyBookmark.db" of the configuration folder when it exists.
        std::function<std::shared_ptr<MyDb>()> bookmarkDb;
        /// The dictionary entries that refer to a verse; unset: every installed
        /// dictionary's entries attached to the verse.
        std::function<std::shared_ptr<MySearchDataStore>(const QString& verse)> searchVerseWithResultList;
        /// The held keyboard modifiers; unset: the toolkit's.
        std::function<Qt::KeyboardModifiers()> pressedKeys;
    };
    static inline Sources sources;

    /// Composes the bubble text of a tap, stores it in its tooltipStr and
    /// returns it; none (stored too) when nothing was composed. Without links
    /// the short hover form.
    static std::optional<QString> getToolTipText(MyTextInfo& tap, bool withLinks = true);
    /// The hover text of a position of the view, or none.
    static std::optional<QString> getToolTipText2(MyBibleDictText& view, int position);

    /// The main Bible panel's state as the sources give it (never none).
    static std::shared_ptr<MyBiblePanelUtil> mainBiblePanelUtil();
    /// Whether the dictionary panel exists, as the sources tell.
    static bool isDictPanelExisting();
};
