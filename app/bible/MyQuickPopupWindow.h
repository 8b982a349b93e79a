#pragma once

#include "uiutilandroid/PopupWindow.h"
#include "util/MyVector.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

class HorizontalScrollView;
class QKeyEvent;
class QObject;
class QWidget;
class MyQuickActionItemView;

/// A small floating strip of square icon actions beside a text view. Only
/// the most recently shown strip is tracked; the rest of the program asks
/// whether it is on screen and closes it.
class MyQuickPopupWindow : public PopupWindow {
public:
    MyQuickPopupWindow();
    ~MyQuickPopupWindow() noexcept override;

    /// The actions, left to right.
    MyVector<std::shared_ptr<MyQuickActionItemView>> actionItemList;

    /// Shows the strip with its left edge at x and its top edge at y. The
    /// wait duration is accepted for the base's signature and not used.
    void showAtLocation(QWidget* context, double x, double y, std::optional<int> width = std::nullopt,
                        std::optional<int> height = std::nullopt, std::optional<int> waitMs = std::nullopt);
    /// The sum of the actions' measured widths; 0 without actions.
    int getMeasuredWidth() const;
    /// The largest of the actions' measured heights; 0 without actions.
    int getMeasuredHeight() const;
    /// Where a strip of that size goes in the window beside the target (a verse), never over it:
    /// above it and the headings its view draws inside the area, else at the area's foot below it,
    /// else over those headings (the verse starts at its number's line), else at the area's top.
    /// With offOtherVerses the spot above counts only where it covers no other verse; when it
    /// would, the foot comes first, then the area's top clear of the verse.
    static QPoint placeBeside(QWidget* target, const QWidget* area, QSize size, bool offOtherVerses = false);
    /// Takes the colours of the current day or night mode while it shows.
    void changeNightMode();
    /// changeNightMode of the strip on screen, if any.
    static void changeNightModeOfLast();
    /// Marks the verse (its widget) the strip acts on until the strip closes.
    void markTarget(QWidget* verse);
    /// Closes this strip and forgets the last shown one, whichever it was.
    void dismiss() override;

    /// False when no strip is tracked, else whether the tracked one shows.
    static bool isLastMyQuickPopupWindowActive();
    static void closeLastMyQuickPopupWindow();
    /// The strip most recently shown; null when none or after any dismiss.
    static MyQuickPopupWindow* lastMyQuickPopupWindow();

    /// Closes the hover pop-up of the main Bible panel's sub-panel when it
    /// exists. Showing a strip or the bubble calls it.
    static void dismissReadingHoverPopup();

private:
    /// The buttons of the actions on screen, in their order.
    QList<QWidget*> actionButtons() const;
    /// Tab, Shift+Tab and the arrows walk the actions, round at the ends.
    bool walkByKey(QObject* watched, QKeyEvent* event);

    /// Marks again the verse's widget of the chapter shown now (a refill gives it a new one).
    void remarkTarget();

    std::shared_ptr<HorizontalScrollView> m_content;
    QPointer<QWidget> m_mark;
    /// The marked verse: module, book, chapter and verse of its text.
    std::optional<std::tuple<QString, int, int, int>> m_markedVerse;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    /// Where the focus was when the strip showed: keys from there enter it, and it gets the focus
    /// back when the strip closes.
    QPointer<QWidget> m_focusOrigin;
    std::unique_ptr<QObject> m_keys;
};
