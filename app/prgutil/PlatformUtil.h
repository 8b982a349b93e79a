#pragma once
// Icons, scale and platform services of the user interface.

#include "uiutilandroid/BoxDecoration.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

struct LayoutParams;
class MyModule;
class ProgressBar;
class QWidget;
class View;

// Icon getters: (function, asset name). Those that take a view tint it.
#define SPECUTIL_VIEW_ICONS(X)                                                                                        \
    X(getArrowDownIcon, "icon_arrow_down")                                                                            \
    X(getArrowDownSmallIcon, "icon_arrow_down_small")                                                                 \
    X(getArrowNextIcon, "icon_arrow_next")                                                                            \
    X(getArrowPreviousIcon, "icon_arrow_previous")                                                                    \
    X(getBackgroundColorIcon, "icon_background_color")                                                                \
    X(getBibleChapterNextIcon, "icon_bible_chapter_next")                                                             \
    X(getBibleChapterPreviousIcon, "icon_bible_chapter_previous")                                                     \
    X(getBibleGoIcon, "icon_bible_go")                                                                                \
    X(getBlogIcon, "icon_blog")                                                                                       \
    X(getBookmarkIcon, "icon_bookmark")                                                                               \
    X(getBookmarkNewIcon, "icon_bookmark_new")                                                                        \
    X(getBubbleOffIcon, "icon_bubble_off")                                                                            \
    X(getBubbleOnIcon, "icon_bubble_on")                                                                              \
    X(getCancelIcon, "icon_cancel")                                                                                   \
    X(getChapterTitleOffIcon, "icon_chapter_title_off")                                                               \
    X(getChapterTitleOnIcon, "icon_chapter_title_on")                                                                 \
    X(getCommentIcon, "icon_comment")                                                                                 \
    X(getCommentAddIcon, "icon_comment_add")                                                                          \
    X(getCopyIcon, "icon_copy")                                                                                       \
    X(getDayIcon, "icon_day")                                                                                         \
    X(getDeleteIcon, "icon_delete")                                                                                   \
    X(getDictSearchIcon, "icon_dict_search")                                                                          \
    X(getDownloadIcon, "icon_download")                                                                               \
    X(getEbookIcon, "icon_ebook")                                                                                     \
    X(getFontItalicIcon, "icon_font_italic")                                                                          \
    X(getFontUnderlineIcon, "icon_font_underline")                                                                    \
    X(getFootnoteOffIcon, "icon_footnote_off")                                                                        \
    X(getFootnoteOnIcon, "icon_footnote_on")                                                                          \
    X(getForegroundColorIcon, "icon_foreground_color")                                                                \
    X(getHelpIcon, "icon_help")                                                                                       \
    X(getHighlightIcon, "icon_highlight")                                                                             \
    X(getHistoryIcon, "icon_history")                                                                                 \
    X(getMapIcon, "icon_map")                                                                                         \
    X(getMapChapterIcon, "icon_map_chapter")                                                                          \
    X(getMapLayersIcon, "icon_map_layers")                                                                            \
    X(getMapSearchIcon, "icon_map_search")                                                                            \
    X(getMapZoomInIcon, "icon_map_zoom_in")                                                                           \
    X(getMapZoomOutIcon, "icon_map_zoom_out")                                                                         \
    X(getMenuIcon, "icon_menu")                                                                                       \
    X(getMorphOffIcon, "icon_morph_off")                                                                              \
    X(getMorphOnIcon, "icon_morph_on")                                                                                \
    X(getNewFolderIcon, "icon_new_folder")                                                                            \
    X(getNextChapterIcon, "icon_next_chapter")                                                                        \
    X(getNightIcon, "icon_night")                                                                                     \
    X(getNoteIcon, "icon_note")                                                                                       \
    X(getOkIcon, "icon_ok")                                                                                           \
    X(getOnOffIcon, "icon_on_off")                                                                                    \
    X(getOpenIcon, "icon_open")                                                                                       \
    X(getOtherIcon, "icon_other")                                                                                     \
    X(getPrevChapterIcon, "icon_prev_chapter")                                                                        \
    X(getTransliterationOffIcon, "icon_pronunciation_off")                                                            \
    X(getTransliterationOnIcon, "icon_pronunciation_on")                                                              \
    X(getQuickBookmarkIcon, "icon_quick_bookmark")                                                                    \
    X(getQuickBookmarkModifyIcon, "icon_quick_bookmark_modify")                                                       \
    X(getReadingIcon, "icon_reading")                                                                                 \
    X(getReadingPauseIcon, "icon_reading_pause")                                                                      \
    X(getReferenceOffIcon, "icon_reference_off")                                                                      \
    X(getReferenceOnIcon, "icon_reference_on")                                                                        \
    X(getRefreshIcon, "icon_refresh")                                                                                 \
    X(getScrollMinusIcon, "icon_scroll_minus")                                                                        \
    X(getScrollOffIcon, "icon_scroll_off")                                                                            \
    X(getScrollPlusIcon, "icon_scroll_plus")                                                                          \
    X(getSearchIcon, "icon_search")                                                                                   \
    X(getSearchResultAddIcon, "icon_search_result_add")                                                               \
    X(getSelectRangeAllOffIcon, "icon_select_range_all_off")                                                          \
    X(getSelectRangeAllOnIcon, "icon_select_range_all_on")                                                            \
    X(getSelectRangeOffIcon, "icon_select_range_off")                                                                 \
    X(getSelectRangeOnIcon, "icon_select_range_on")                                                                   \
    X(getSelectRangeWordOffIcon, "icon_select_range_word_off")                                                        \
    X(getSelectRangeWordOnIcon, "icon_select_range_word_on")                                                          \
    X(getSettingsIcon, "icon_settings")                                                                               \
    X(getShareIcon, "icon_share")                                                                                     \
    X(getStrongOffIcon, "icon_strong_off")                                                                            \
    X(getStrongOnIcon, "icon_strong_on")                                                                              \
    X(getVerseChooserIcon, "icon_verse_chooser")                                                                      \
    X(getWindowIcon, "icon_window")                                                                                   \
    X(getZoomInIcon, "icon_zoom_in")                                                                                  \
    X(getZoomOutIcon, "icon_zoom_out")                                                                                \
    X(getBackIcon, "iconspec_back")

#define SPECUTIL_PLAIN_ICONS(X)                                                                                       \
    X(getAboutIcon, "icon_about")                                                                                     \
    X(getBibleIcon, "icon_bible")                                                                                     \
    X(getCompareIcon, "icon_compare")                                                                                 \
    X(getDictIcon, "icon_dict")                                                                                       \
    X(getDictLookupMouseOnIcon, "icon_dict_lookup_mouse_on")                                                          \
    X(getFeedbackIcon, "icon_feedback")                                                                               \
    X(getFontBoldIcon, "icon_font_bold")                                                                              \
    X(getInternetIcon, "icon_internet")                                                                               \
    X(getPasteIcon, "icon_paste")                                                                                     \
    X(getQuitIcon, "icon_quit")                                                                                       \
    X(getSyncIcon, "icon_sync")                                                                                       \
    X(getTranslationIcon, "icon_translate_on")

#define SPECUTIL_BARE_ICONS(X)                                                                                        \
    X(getEmptyIcon, "icon_empty")                                                                                     \
    X(getEmpty32Icon, "icon_empty32")                                                                                 \
    X(getFillColorIcon, "icon_fill_color")                                                                            \
    X(getOkIconResId, "icon_ok")                                                                                      \
    X(getDownloadImagePrgIcon, "download_image_prg.jpg")                                                              \
    X(getDownloadImageBibleIcon, "download_image_bible.jpg")                                                          \
    X(getDownloadImageDictIcon, "download_image_dict.jpg")                                                            \
    X(getDownloadImageCmtIcon, "download_image_cmt.jpg")                                                              \
    X(getDownloadImageEBookIcon, "download_image_ebook.jpg")                                                          \
    X(getDownloadImageCrossRefIcon, "download_image_crossref.jpg")                                                    \
    X(getDownloadImageAudioBibleIcon, "download_image_audiobible.jpg")                                                \
    X(getDownloadImageTranslIcon, "download_image_transl.jpg")                                                        \
    X(getDownloadImageMapIcon, "download_image_map.jpg")                                                              \
    X(getDownloadImageLargePrgIcon, "download_image250_prg.jpg")                                                      \
    X(getDownloadImageLargeBibleIcon, "download_image250_bible.jpg")                                                  \
    X(getDownloadImageLargeDictIcon, "download_image250_dict.jpg")                                                    \
    X(getDownloadImageLargeCmtIcon, "download_image250_cmt.jpg")                                                      \
    X(getDownloadImageLargeEBookIcon, "download_image250_ebook.jpg")                                                  \
    X(getDownloadImageLargeCrossRefIcon, "download_image250_crossref.jpg")                                            \
    X(getDownloadImageLargeAudioBibleIcon, "download_image250_audiobible.jpg")                                        \
    X(getDownloadImageLargeTranslIcon, "download_image250_transl.jpg")                                                \
    X(getDownloadImageLargeMapIcon, "download_image250_map.jpg")

/// What the program needs from the platform, and the icon side of its look:
/// window size and orientation, keyboard, clipboard, share, keep-screen-on,
/// device identity, images from bytes; icons by name with their tint; the
/// icon-size scale ("ICONSIZE") and small styling functions.
class SpecUtil {
public:
    // ---- Night mode ----

    /// The cached flag; otherwise "NIGHTMODE" == "Y" (cached), false while
    /// the settings store is not open.
    static bool isNightMode();
    /// Sets the cached flag (the night switch of the application shell).
    static void setCachedNightMode(bool night);
    /// Forgets the cached flag, so the next read goes to the settings.
    static void clearCachedNightMode();

    // ---- Window size and orientation ----

    /// The width of the context's window; the last known width without a
    /// context or when the window reports 1 or less.
    static int getScreenWidthInPx(QWidget* context);
    static int getScreenHeightInPx(QWidget* context);
    /// Seeds the last known size (start-up: the stored window size).
    static void setLastScreenSize(int width, int height);
    /// Whether the current screen's window is taller than wide; true without one.
    static bool isPortraitScreenOrientation(QWidget* context = nullptr);

    // ---- Platform services ----

    /// Takes the keyboard focus away when the current screen is the top one.
    static void hideKeyboard();
    static void clipboardCopy(const QString& text);
    /// The clipboard's text, none when it holds no text.
    static QCoro::Task<std::optional<QString>> getClipboardContent();
    /// The share sheet for a text; the title is not passed on.
    static void share(const QString& title, const QString& subject, const QString& text);
    static void addFlagKeepScreenOn();
    static void clearFlagKeepScreenOn();
    /// Desktop windows have no system bars to hide: the requests change nothing.
    static void addFlagFullScreen();
    static void clearFlagFullScreen();
    /// The random installation number and/or the machine identifier, joined by "-".
    static QString getDeviceId(bool withRandomId = false, bool withSystemId = false);
    /// Always the empty text (the URL encoding of getDeviceId()).
    static QString getHtmlDeviceId();
    static QString getOSName();
    static QString getOSVersion();
    /// An image from encoded bytes (null when they are no image).
    static QIcon convertByteArrayToImageProvider(const QByteArray& bytes);
    /// Decodes the bytes; raises MyException when they are no image.
    static QCoro::Task<QImage> convertByteArrayToUIImageAsync(QByteArray bytes);

    // ---- Icons ----

    /// "images/" + name (unless it holds a folder) + ".png" (unless it has a dot).
    static QString getAssetImagePath(const QString& name);
    /// The bundled picture of that name; a null icon when none is bundled.
    static QIcon getAssetImage(const QString& name);
    /// Whether a picture of that name is bundled.
    static bool hasAssetImage(const QString& name);
    /// Tints an image button, image view or text button; other views are left alone.
    static void setColorizedIcon(View* view, std::optional<quint32> colour = std::nullopt);
    static QIcon getColorizedDrawable(const QIcon& image, View* view, quint32 colour);
    static QIcon getColorizedIcon(const QIcon& image, View* view);
    static QIcon getColorizedMenuIcon(const QIcon& image, View* view);
    static QIcon getColorizedNavBarForegroundIcon(const QIcon& image, View* button);
    static QIcon getColorizedWarningIcon(const QIcon& image, View* view);

#define SPECUTIL_DECLARE_VIEW_ICON(fn, asset) static QIcon fn(View* view);
#define SPECUTIL_DECLARE_ICON(fn, asset) static QIcon fn();
    SPECUTIL_VIEW_ICONS(SPECUTIL_DECLARE_VIEW_ICON)
    SPECUTIL_PLAIN_ICONS(SPECUTIL_DECLARE_ICON)
    SPECUTIL_BARE_ICONS(SPECUTIL_DECLARE_ICON)
#undef SPECUTIL_DECLARE_VIEW_ICON
#undef SPECUTIL_DECLARE_ICON

    /// Every asset name the icon getters hand out.
    static QStringList getIconAssetNames();

    /// The type flags of a module's catalogue record.
    struct ModuleTypeFlags {
        bool program = false;
        bool bible = false;
        bool dictionary = false;
        bool commentary = false;
        bool ebook = false;
        bool crossReference = false;
        bool audioBible = false;
        bool translation = false;
        bool map = false;
    };
    static ModuleTypeFlags typeFlagsOf(const MyModule& record);
    /// The catalogue record of a code, none when the code is not in the catalogue.
    using ModuleCatalogue = std::function<std::optional<ModuleTypeFlags>(const QString& code)>;
    /// The small picture of a module by its type text, or, without one, by
    /// the installed module or its catalogue record; the blank icon otherwise.
    static QIcon getDefDownloadImageIcon(const QString& code, const QString& type);
    static QIcon getDefDownloadImageIconFromModule(const ModuleTypeFlags& record);
    /// The large picture; the blank icon without a record.
    static QIcon getDefDownloadImageLargeIcon(const std::optional<ModuleTypeFlags>& record);
    /// The kind ("prg", "bible", ... "map") of a record, empty when no flag is set.
    static QString getModuleImageKind(const ModuleTypeFlags& record);

    // ---- Icon scale and styling ----

    static double getIconSizeMultiplier();
    static void initIconRelativeSize();
    static int getIconRelativeSize2(const QString& text);
    /// 16 times the multiplier, truncated.
    static int getIconFontSize();
    /// Forgets the level read from "ICONSIZE" (it is otherwise read once per run).
    static void resetIconRelativeSize();
    static void fillIconResizeParam2(View* view, double factor = 1.0);
    static void fillIconResizeParam(LayoutParams& params, View* button);

    static void setButtonBackgroundDrawable(View* view);
    static void setNavBarButtonBackgroundDrawable(View* view);
    static void setLayoutRowBackgroundDrawable(View* view);
    static void setMenuRowBackgroundDrawable(View* layout);
    static void setButton1BackgroundDrawable(View* button);

    /// The fill and shadow of framed dialogs.
    struct DialogDecoration {
        BoxDecoration box;
        QColor shadowColor;
        QPointF shadowOffset;
        double shadowBlurRadius = 0;
    };
    static DialogDecoration getDialogBoxDecoration();
    static BoxDecoration getDownloadGradientDrawable();
    static void setViewRoundedCorner(View* layout);
    static void setLayoutHeight(View* layout);
    static void updateProgressBar(ProgressBar* bar, double percent, quint32 colour, quint32 backgroundColour);
};
