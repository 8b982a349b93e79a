/*
 * Keeps one verse for each numbered slot in the system settings database and shows the dialogs
 * that store, delete and open them. Nothing is cached: a dialog reads the settings while it is
 * being built, and a button's action goes to the settings again when it is pressed. Storing and
 * deleting confirm with a toast. Opening reads the verse back through storedVerse and hands it to
 * the caller's callback, so this code needs no knowledge of the panel that displays it.
 */
#include "bible/MyBibleQuickBookmark.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "uiutil/MyAlert.h"
#include "util/MyUtil.h"

namespace quickbookmark_detail {

/// Runs a chooser button's action; an error goes to the error dialog.
std::function<void()> guarded(std::function<void()> action)
{
    return [action = std::move(action)] { MyUtil::runGuarded(action); };
}

} // namespace quickbookmark_detail

namespace qb = quickbookmark_detail;

QString MyBibleQuickBookmark::settingName(const QString& slot) { return QStringLiteral("QUICK_BOOKMARK_BIBLE_") + slot; }

std::optional<VerseParam> MyBibleQuickBookmark::storedVerse(const QString& slot)
{
    const QString stored = AppUtil::getSysDataDb()->getProperty(settingName(slot), QStringLiteral("--"));
    // The default for a missing setting is the same "--" that slotText shows, so a missing, empty
    // or "--" value ends here as an empty slot.
    if (stored.isEmpty() || stored == QLatin1String("--"))
        return std::nullopt;
    // The internal form; a display text stored by an older version is read as such.
    VerseParam verse(0, 0, 0);
    verse.setVerseParamInternalString(stored);
    // Book or chapter 0 means the text did not parse as the internal form. The second attempt
    // starts from a fresh object, so nothing half read by the first one stays in it.
    if (verse.book == 0 || verse.chapter == 0) {
        verse = VerseParam(0, 0, 0);
        verse.setVerseParamText(stored);
    }
    if (verse.book == 0 || verse.chapter == 0)
        return std::nullopt;
    return verse;
}

QString MyBibleQuickBookmark::slotText(const QString& slot)
{
    const auto verse = storedVerse(slot);
    return verse ? verse->getVerseParamText() : QStringLiteral("--");
}

void MyBibleQuickBookmark::setQuickBookmarkBible(const QString& slot, const VerseParam& verse)
{
    // The module code is cleared on a copy: the slot is stored without a translation, while the
    // toast below still formats the caller's own verse.
    VerseParam stored = verse.clone();
    stored.moduleCode = QString();
    AppUtil::getSysDataDb()->setDbParameter(settingName(slot), stored.getVerseParamInternalString());
    MyUtil::myToast(MyUtil::fordit2("Set_quick_bookmark") + QStringLiteral(": (") + slot + QStringLiteral(")  ") +
                    verse.getVerseParamText());
}

void MyBibleQuickBookmark::operation_RESET_QUICK_BOOKMARK_BIBLE(const QString& slot)
{
    AppUtil::getSysDataDb()->deleteDbParameter(settingName(slot));
    MyUtil::myToast(MyUtil::fordit2("Quick bookmark") + QStringLiteral(": ") + slot + QStringLiteral(" - ") +
                    MyUtil::fordit2("Delete"));
}

void MyBibleQuickBookmark::operation_SET_QUICK_BOOKMARK_BIBLE_CHOOSER(const VerseParam& verse)
{
    MyAlert alert(MyUtil::fordit2("Set quick bookmark") + QStringLiteral(" (") + verse.getVerseParamText() +
                  QStringLiteral(")"));
    // The buttons hold their own copy, so a press does not depend on the caller's reference still
    // being valid.
    const VerseParam target = verse.clone();
    for (int n = 1; n <= kSlots; ++n) {
        const QString slot = QString::number(n);
        alert.addButton(slot + QStringLiteral(": ") + slotText(slot) + QStringLiteral(" (") +
                            MyUtil::fordit2("Replace") + QStringLiteral(")"),
                        qb::guarded([slot, target] { setQuickBookmarkBible(slot, target); }));
    }
    alert.addButton(MyUtil::fordit2("Delete") + QStringLiteral("..."),
                    qb::guarded([] { operation_RESET_QUICK_BOOKMARK_BIBLE_CHOOSER(); }));
    alert.addCancelButton();
    alert.show();
}

void MyBibleQuickBookmark::operation_RESET_QUICK_BOOKMARK_BIBLE_CHOOSER()
{
    MyAlert alert(MyUtil::fordit2("Delete"));
    for (int n = 1; n <= kSlots; ++n) {
        const QString slot = QString::number(n);
        // Tests the raw setting and not storedVerse, so a slot whose text cannot be read as a
        // verse is still listed, as "3: --", and can be deleted.
        const QString stored = AppUtil::getSysDataDb()->getProperty(settingName(slot));
        if (stored.isEmpty())
            continue;
        alert.addButton(slot + QStringLiteral(": ") + slotText(slot) + QStringLiteral(" (") +
                            MyUtil::fordit2("Delete") + QStringLiteral(")"),
                        qb::guarded([slot] { operation_RESET_QUICK_BOOKMARK_BIBLE(slot); }));
    }
    alert.addCancelButton();
    alert.show();
}

void MyBibleQuickBookmark::operation_VIEW_QUICK_BOOKMARK_BIBLE_CHOOSER(GoTo goTo)
{
    MyAlert alert(MyUtil::fordit2("Quick bookmark") + QStringLiteral(", ") + MyUtil::fordit2("Select"));
    for (int n = 1; n <= kSlots; ++n) {
        const QString slot = QString::number(n);
        // Empty slots are listed too, for example as "4: --"; pressing one ends in
        // viewQuickBookmarkBible without effect.
        alert.addButton(slot + QStringLiteral(": ") + slotText(slot),
                        qb::guarded([slot, goTo] { viewQuickBookmarkBible(slot, goTo); }));
    }
    alert.addCancelButton();
    alert.show();
}

void MyBibleQuickBookmark::viewQuickBookmarkBible(const QString& slot, const GoTo& goTo)
{
    const auto verse = storedVerse(slot);
    if (!verse)
        return;
    MyUtil::myToast(MyUtil::fordit2("Quick_bookmark") + QStringLiteral(": (") + slot + QStringLiteral(")") +
                    verse->getVerseParamText());
    // The callback may be empty; then the toast is all that happens.
    if (goTo)
        goTo(*verse);
}
