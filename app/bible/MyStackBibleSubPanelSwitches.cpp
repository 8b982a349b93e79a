/*
 * Turns the Bible text displays on and off, selects what a click on the text does, and changes the
 * font size. A display switch is flipped in the panel utility object, stored as a database
 * parameter, and followed by a refill of the text. Displays that are off usually go through a
 * chooser first, which offers the change for the current verse or for all the text; the
 * single-verse path repaints that verse and puts the flag back without storing it. The click modes
 * exclude one another, so turning one on turns the other two off.
 */
#include "bible/MyStackBibleSubPanel.h"

#include "bible/MyBiblePanelUtil.h"
#include "db/MyBibleDb.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutil/MyToolbarMenuChooserDialog.h"
#include "util/MyUtil.h"

#include <algorithm>

namespace {

// Writes only the stored copy, as YES or NO. Callers set the in-memory flag themselves beforehand,
// since the display code here reads that flag and not the database.
void storeSwitch(const char* key, bool on)
{
    AppUtil::getSysDataDb()->setDbParameter(QString::fromLatin1(key), on ? QStringLiteral("YES") : QStringLiteral("NO"));
}

} // namespace

void MyStackBibleSubPanel::refillAll()
{
    // Must be set before the fill call below, so that the fill already finds the request to
    // rebuild.
    refillNeeded = true;
    fillBibleWithOneChapter2();
}

// ---- The quick display-switch chooser ----

void MyStackBibleSubPanel::operation_SETTINGS_ON_OFF_QUICK_POPUP_CHOOSER()
{
    auto& u = *myBiblePanelUtil;
    // One selected Bible with the data is enough to list a row. With two Bibles open, of which
    // only the second has footnotes, the footnote row still appears; cross references and chapter
    // titles are listed whatever is selected.
    bool strong = false, morph = false, footnote = false, hebrewOrGreek = false;
    for (const auto& bible : u.getSelectedBibles()) {
        strong = strong || bible->isStrongExist();
        morph = morph || bible->isMorphExist();
        footnote = footnote || bible->isFootNoteExist();
        hebrewOrGreek = hebrewOrGreek || bible->isHebrewLanguage() || bible->isGreekLanguage();
    }
    MyVector<std::shared_ptr<MyToolBarButton>> buttons;
    // Captures by reference, which is fine because it runs only while this method is active. The
    // click handler it creates lives longer, so that one copies the panel pointer and the action
    // instead of referring to locals.
    const auto add = [&](bool listed, const char* text, bool on, QIcon (*onIcon)(View*), QIcon (*offIcon)(View*),
                         void (MyStackBibleSubPanel::*action)()) {
        if (!listed)
            return;
        auto button = std::make_shared<MyToolBarButton>(MyUtil::fordit2(text));
        // The chooser shows the second line beside the row: which displays are on.
        button->tooltipText = MyUtil::fordit2(text) + QLatin1Char('\n') + MyUtil::fordit2(on ? "On" : "Off");
        button->setImageDrawable(on ? onIcon(button.get()) : offIcon(button.get()));
        // The row runs the same operation as the direct command, so a display that is off may
        // still lead on to the verse-or-all chooser. Exceptions end here as a message instead of
        // passing out through the click handler.
        button->setOnClickListener([this, action] {
            try {
                (this->*action)();
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
        buttons.add(button);
    };
    add(strong, "Turn_on_off_Strong_s_number_displaying", u.getDisplayStrongNumbers(), &SpecUtil::getStrongOnIcon,
        &SpecUtil::getStrongOffIcon, &MyStackBibleSubPanel::operation_DISPLAY_BIBLE_STRONG);
    add(true, "Turn_on_off_cross_reference_displaying", u.getDisplayCrossReference(), &SpecUtil::getReferenceOnIcon,
        &SpecUtil::getReferenceOffIcon, &MyStackBibleSubPanel::operation_DISPLAY_BIBLE_CROSS_REFERENCE);
    add(true, "Turn_on_off_chapter_title_displaying", u.getDisplayTitle(), &SpecUtil::getChapterTitleOnIcon,
        &SpecUtil::getChapterTitleOffIcon, &MyStackBibleSubPanel::bibleTitleOnOff);
    add(morph, "Turn_on_off_morphological_tags_displaying", u.getDisplayMorph(), &SpecUtil::getMorphOnIcon,
        &SpecUtil::getMorphOffIcon, &MyStackBibleSubPanel::operation_DISPLAY_BIBLE_MORPH);
    add(footnote, "Turn_on_off_footnote_displaying", u.getDisplayFootnote(), &SpecUtil::getFootnoteOnIcon,
        &SpecUtil::getFootnoteOffIcon, &MyStackBibleSubPanel::operation_DISPLAY_BIBLE_FOOTNOTE);
    add(hebrewOrGreek, "Turn_on_off_transliteration_displaying",
        u.getDisplayHebrewTransliteration() || u.getDisplayGreekTransliteration(), &SpecUtil::getTransliterationOnIcon,
        &SpecUtil::getTransliterationOffIcon, &MyStackBibleSubPanel::operation_DISPLAY_BIBLE_TRANSLITERATION);
    auto dialog = std::make_shared<MyToolbarMenuChooserDialog>(MyUtil::fordit2("Settings") + QStringLiteral(" (") +
                                                                   MyUtil::fordit2("On") + QStringLiteral("/") +
                                                                   MyUtil::fordit2("Off") + QStringLiteral(")"),
                                                               buttons);
    dialog->show();
}

// ---- Text switches ----

void MyStackBibleSubPanel::refreshVerseWithFlipped(const std::function<void()>& flip,
                                                   const std::function<void()>& restore)
{
    // The flag is changed only for the length of one repaint. If footnotes are off, flip makes
    // them on, the current verse is redrawn with them, and restore sets them off again, so later
    // fills leave them out.
    flip();
    const VerseParam& v = myBiblePanelUtil->getCurrentVerse();
    // On failure the flipped value stays in memory, unstored.
    refreshVerse(static_cast<int>(v.book), static_cast<int>(v.chapter), static_cast<int>(v.verse));
    restore();
}

void MyStackBibleSubPanel::askVerseOrAll(const QString& title, const std::function<void()>& flip,
                                         const std::function<void()>& restore, const std::function<void()>& all)
{
    // The buttons act after this method has set them up, so their handlers hold copies of the
    // callbacks. The verse named on the button is read now, while the refresh asks for the current
    // verse again at the click.
    auto alert = std::make_shared<MyAlert>(title);
    alert->addButton(MyUtil::fordit2("Verse") + QStringLiteral(": ") +
                         myBiblePanelUtil->getCurrentVerse().getVerseParamText(),
                     [this, flip, restore] {
                         try {
                             refreshVerseWithFlipped(flip, restore);
                         } catch (...) {
                             MyUtil::msgError(std::current_exception());
                         }
                     });
    alert->addButton(MyUtil::fordit2("All"), [all] {
        try {
            all();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
    alert->addCancelButton();
    alert->show();
}

void MyStackBibleSubPanel::operation_DISPLAY_BIBLE_STRONG()
{
    // Turning off needs no question and applies to the whole text at once. Only turning on asks
    // for verse or all. The morph, footnote and transliteration operations below follow the same
    // pattern.
    if (myBiblePanelUtil->getDisplayStrongNumbers())
        bibleStrongOnOff();
    else
        bibleStrongOnOffChooser();
}

void MyStackBibleSubPanel::operation_DISPLAY_BIBLE_MORPH()
{
    if (myBiblePanelUtil->getDisplayMorph())
        bibleMorphOnOff();
    else
        bibleMorphOnOffChooser();
}

void MyStackBibleSubPanel::operation_DISPLAY_BIBLE_FOOTNOTE()
{
    if (myBiblePanelUtil->getDisplayFootnote())
        bibleFootnoteOnOff();
    else
        bibleFootnoteOnOffChooser();
}

void MyStackBibleSubPanel::operation_DISPLAY_BIBLE_TRANSLITERATION()
{
    if (myBiblePanelUtil->getDisplayHebrewTransliteration())
        bibleTransliterationOnOff();
    else
        bibleTransliterationOnOffChooser();
}

void MyStackBibleSubPanel::operation_DISPLAY_BIBLE_CROSS_REFERENCE()
{
    // With no reference database loaded there is nothing to show for a single verse, so the
    // chooser is skipped. The direct switch then turns the display on and offers the download.
    if (myBiblePanelUtil->getDisplayCrossReference() || MyDbUtil::getInstance()->refDbV.empty())
        bibleReferenceOnOff();
    else
        bibleReferenceOnOffChooser();
}

void MyStackBibleSubPanel::bibleStrongOnOff()
{
    auto& u = *myBiblePanelUtil;
    // Flip, store, refill, in that order: the stored value is read back from the flag just
    // flipped, and the refill has to see the new state. The sibling switches depend on the same
    // order.
    u.setDisplayStrongNumbers(!u.getDisplayStrongNumbers());
    storeSwitch("DISPLAY_STRONG_NUMBERS", u.getDisplayStrongNumbers());
    refillAll();
}

void MyStackBibleSubPanel::bibleMorphOnOff()
{
    auto& u = *myBiblePanelUtil;
    u.setDisplayMorph(!u.getDisplayMorph());
    storeSwitch("DISPLAY_MORPH", u.getDisplayMorph());
    refillAll();
}

void MyStackBibleSubPanel::bibleFootnoteOnOff()
{
    auto& u = *myBiblePanelUtil;
    u.setDisplayFootnote(!u.getDisplayFootnote());
    storeSwitch("DISPLAY_READER_FOOTNOTE", u.getDisplayFootnote());
    refillAll();
}

void MyStackBibleSubPanel::bibleTransliterationOnOff()
{
    auto& u = *myBiblePanelUtil;
    // The Hebrew flag decides for both languages, and both parameters are stored with the same
    // value. With Hebrew off, the result is on for Hebrew and Greek alike, whatever Greek was
    // before.
    const bool on = !u.getDisplayHebrewTransliteration();
    u.setDisplayTransliteration(on);
    storeSwitch("DISPLAY_BIBLE_HEBREW_TRANSLITERATION", on);
    storeSwitch("DISPLAY_BIBLE_GREEK_TRANSLITERATION", on);
    refillAll();
}

void MyStackBibleSubPanel::bibleReferenceOnOff()
{
    auto& u = *myBiblePanelUtil;
    u.setDisplayCrossReference(!u.getDisplayCrossReference());
    storeSwitch("DISPLAY_BIBLE_CROSS_REFERENCE", u.getDisplayCrossReference());
    refillAll();
    // Asked only when the display has just been turned on and there is no reference database to
    // draw from; turning it off never prompts. The text has already been refilled by then.
    if (u.getDisplayCrossReference() && MyDbUtil::getInstance()->refDbV.empty())
        AppUIUtil::doYouLikeToDownloadCrossRefs();
}

void MyStackBibleSubPanel::bibleTitleOnOff()
{
    auto& u = *myBiblePanelUtil;
    u.setDisplayTitle(!u.getDisplayTitle());
    storeSwitch("DISPLAY_BIBLE_TITLE", u.getDisplayTitle());
    refillAll();
}

void MyStackBibleSubPanel::bibleStrongOnOffChooser()
{
    auto* u = myBiblePanelUtil;
    // Taken when the chooser opens and copied into restore, so the verse path returns to this
    // value. The choice of all ignores it and goes through the storing switch. The other choosers
    // are built the same way.
    const bool was = u->getDisplayStrongNumbers();
    askVerseOrAll(
        MyUtil::fordit2("Turn_on_off_Strong_s_number_displaying"),
        [u] { u->setDisplayStrongNumbers(!u->getDisplayStrongNumbers()); },
        [u, was] { u->setDisplayStrongNumbers(was); }, [this] { bibleStrongOnOff(); });
}

void MyStackBibleSubPanel::bibleMorphOnOffChooser()
{
    auto* u = myBiblePanelUtil;
    const bool was = u->getDisplayMorph();
    askVerseOrAll(
        MyUtil::fordit2("Turn_on_off_morphological_tags_displaying"),
        [u] { u->setDisplayMorph(!u->getDisplayMorph()); }, [u, was] { u->setDisplayMorph(was); },
        [this] { bibleMorphOnOff(); });
}

void MyStackBibleSubPanel::bibleFootnoteOnOffChooser()
{
    auto* u = myBiblePanelUtil;
    const bool was = u->getDisplayFootnote();
    askVerseOrAll(
        MyUtil::fordit2("Turn_on_off_footnote_displaying"), [u] { u->setDisplayFootnote(!u->getDisplayFootnote()); },
        [u, was] { u->setDisplayFootnote(was); }, [this] { bibleFootnoteOnOff(); });
}

void MyStackBibleSubPanel::bibleTransliterationOnOffChooser()
{
    auto* u = myBiblePanelUtil;
    const bool was = u->getDisplayHebrewTransliteration();
    askVerseOrAll(
        MyUtil::fordit2("Turn_on_off_transliteration_displaying"),
        [u] {
            // Mirrors the full switch in taking its direction from the Hebrew flag, but stores
            // nothing.
            const bool on = !u->getDisplayHebrewTransliteration();
            u->setDisplayTransliteration(on);
        },
        [u, was] { u->setDisplayTransliteration(was); }, [this] { bibleTransliterationOnOff(); });
}

void MyStackBibleSubPanel::bibleReferenceOnOffChooser()
{
    auto* u = myBiblePanelUtil;
    const bool was = u->getDisplayCrossReference();
    askVerseOrAll(
        MyUtil::fordit2("Turn_on_off_cross_reference_displaying"),
        [u] { u->setDisplayCrossReference(!u->getDisplayCrossReference()); },
        [u, was] { u->setDisplayCrossReference(was); }, [this] { bibleReferenceOnOff(); });
}

void MyStackBibleSubPanel::bibleBubbleFlyOnOff()
{
    auto& u = *myBiblePanelUtil;
    u.setDisplayBubbleFly(!u.getDisplayBubbleFly());
    storeSwitch("DISPLAY_BIBLE_BUBBLEFLY", u.getDisplayBubbleFly());
    // Unlike the text switches, this one redraws only the title layout. The text is merely marked
    // for refilling and is not filled here.
    refillNeeded = true;
    fillStackSubPanelTitleLayout();
}

// ---- Click modes ----

void MyStackBibleSubPanel::operation_DISPLAY_BIBLE_BUBBLE_ON()
{
    // Sets its own mode first and then clears the two others, in memory and in the database, so
    // that at most one click mode remains on. The off methods touch only their own mode; calling
    // an on method from one of them would break this.
    myBiblePanelUtil->setDisplayBubble(true);
    storeSwitch("DISPLAY_READER_BUBBLE", true);
    operation_DISPLAY_BIBLE_TRANSLATE_OFF();
    operation_BIBLE_CLICK_LOOKUP_OFF();
}

void MyStackBibleSubPanel::operation_BIBLE_CLICK_LOOKUP_ON()
{
    myBiblePanelUtil->setLookupMouse(true);
    storeSwitch("DISPLAY_BIBLE_LOOKUP_MOUSE", true);
    operation_DISPLAY_BIBLE_BUBBLE_OFF();
    operation_DISPLAY_BIBLE_TRANSLATE_OFF();
}

void MyStackBibleSubPanel::operation_DISPLAY_BIBLE_TRANSLATE_ON()
{
    myBiblePanelUtil->setDisplayTranslate(true);
    storeSwitch("DISPLAY_READER_TRANSLATE", true);
    operation_DISPLAY_BIBLE_BUBBLE_OFF();
    operation_BIBLE_CLICK_LOOKUP_OFF();
}

void MyStackBibleSubPanel::operation_DISPLAY_BIBLE_BUBBLE_OFF()
{
    myBiblePanelUtil->setDisplayBubble(false);
    storeSwitch("DISPLAY_READER_BUBBLE", false);
}

void MyStackBibleSubPanel::operation_BIBLE_CLICK_LOOKUP_OFF()
{
    myBiblePanelUtil->setLookupMouse(false);
    storeSwitch("DISPLAY_BIBLE_LOOKUP_MOUSE", false);
}

void MyStackBibleSubPanel::operation_DISPLAY_BIBLE_TRANSLATE_OFF()
{
    myBiblePanelUtil->setDisplayTranslate(false);
    storeSwitch("DISPLAY_READER_TRANSLATE", false);
}

void MyStackBibleSubPanel::operation_DISPLAY_BIBLE_BUBBLE_ALL_OFF()
{
    // Leaves no click mode active, which the on methods cannot do, as each of them ends with its
    // own mode set.
    operation_DISPLAY_BIBLE_BUBBLE_OFF();
    operation_DISPLAY_BIBLE_TRANSLATE_OFF();
    operation_BIBLE_CLICK_LOOKUP_OFF();
}

// ---- Zoom and the previous selection ----

int MyStackBibleSubPanel::zoomedFontSize(int size, int step)
{
    // A size already at or past the limit in the direction of travel is left as it is: 71 with
    // step 1 stays 71, and 7 with step -1 stays 7.
    if (step > 0 ? size > 70 : size < 8)
        return size;
    // Larger steps, as a pinch produces, are cut at the limit: 68 with step 10 gives 71, and 10
    // with step -6 gives 7.
    return std::clamp(size + step, 7, 71);
}

void MyStackBibleSubPanel::operation_BIBLE_ZOOM_IN(int step)
{
    // Step may be negative; zooming out is this same method with -1. At 70 with step 5, wanted is
    // 71 and the program size moves by 1 only. At a limit the size stays, but the chapter is still
    // refilled and the message shown.
    const int size = FontProperty::getFontSize();
    const int wanted = zoomedFontSize(size, step);
    // The program font size moves only by what keeps it within 7 to 71.
    if (wanted != size)
        FontProperty::increaseProgramFontSize(wanted - size);
    refillNeeded = true;
    const VerseParam& v = myBiblePanelUtil->getCurrentVerse();
    // Passes the full current position, so the refill at the new size is asked for the same verse
    // and not just the chapter.
    fillBibleWithOneChapter(v.book, v.chapter, v.verse, v.payload);
    MyUtil::myToast(MyUtil::fordit2("Font_size") + QStringLiteral(": ") + QString::number(FontProperty::getFontSize()));
}

void MyStackBibleSubPanel::operation_BIBLE_ZOOM_OUT() { operation_BIBLE_ZOOM_IN(-1); }

void MyStackBibleSubPanel::operation_BIBLE_PREV_TRANSLATION()
{
    auto& u = *myBiblePanelUtil;
    const QString current = u.getSelectedParallelType();
    const QString previous = u.getPrevSelectedParallelType();
    // Without an earlier selection, or when it equals the present one, there is nothing to go back
    // to, so the user picks a translation instead.
    if (previous.isEmpty() || previous == current) {
        translationChooser();
        return;
    }
    // Index 0 is the first selected Bible. The selection has to change before the refill, which
    // then loads the text for it.
    setSelectedBible(0, previous);
    refillAll();
}
