#pragma once

#include "uiutil/MyModalRoute.h"
#include "util/MyVector.h"


#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ImageView;
class View;

/// The one dialog for messages, questions and short lists of choices: an
/// optional title and message and one button per choice. A click on a button
/// closes the dialog and then runs that button's action; a tap outside or
/// Escape closes it without running any. show() returns at once.
class MyAlert {
public:
    explicit MyAlert(const QString& title = QString(), const QString& message = QString());

    /// Where the dialog is shown: the current screen at construction.
    QPointer<QWidget> context;
    QString title;
    /// Plain text, or the program's HTML when it holds "<".
    QString message;
    QString okText;
    MyVector<QString> buttonTextV;
    std::vector<std::function<void()>> buttonActionV;
    std::vector<std::shared_ptr<ImageView>> buttonImageV;

    /// Forces the message to be shown literally (texts from outside), or as HTML.
    std::optional<bool> messageIsHtml;
    /// Runs once after the dialog has closed, however it closed (after the button's action).
    std::function<void()> onClosed;
    /// The button Return presses. Unset: the only button, else the one reading okText;
    /// a list of choices without either has none.
    std::optional<int> defaultButton;

    void addButton(const QString& text, std::function<void()> action = {});
    void addButtonWithImage(const QString& text, const QIcon& image, std::function<void()> action);
    /// "Cancel" without action, with the cancel icon in the warning colour.
    void addCancelButton();
    void runAtIndex(int index);
    /// Builds and shows the dialog; alignment none centres it.
    void show(std::optional<Qt::Alignment> alignment = std::nullopt);
    /// The open dialog's layer, or null.
    MyModalRoute* route() const { return m_route.data(); }

    /// A question whose Yes deletes something: No holds the keys, so Return keeps what it asks about.
    static void askToDelete(const QString& title, const QString& message, std::function<void()> onYes,
                            std::function<void()> onNo = {});
    /// The question to leave the program: No holds the keys, so Return stays in it.
    static void askToExit(const QString& message, std::function<void()> onYes);
    /// A question whose Yes starts what the user did not ask for by a key: the No side (noText)
    /// holds the keys, so Return answers it.
    static void askWithNoHolding(const QString& title, const QString& message, std::function<void()> onYes,
                                 const QString& yesText, const QString& noText);

    /// The controls in a vertical scroll view when flag is set, else in a plain column.
    static std::shared_ptr<View> build_AlertScrollView_withCondition(const MyVector<std::shared_ptr<View>>& controls,
                                                                      bool flag);

    /// The size rules of the button list and the message box.
    struct Layout {
        /// Height of the button list.
        int listHeight = 0;
        /// Whether the buttons go one under the other into a scrolling list.
        bool listScrolls = false;
        int buttonHeight = 0;
        int iconSize = 0;
        /// The buttons one under the other, each with its margins.
        int rowsHeight = 0;
        /// How high a scrolling list is drawn: never higher than its rows, so it ends at the last one.
        int scrollListHeight() const { return std::min(listHeight, rowsHeight); }
    };
    static Layout computeLayout(int fontSize, int screenHeight, bool hasTitle, int messageLength, int buttonCount);
    /// The width of a box without a message, and the least width of any.
    static constexpr int kNarrowestBox = 250;
    /// Room between a button's text and its sides.
    static constexpr int kButtonPadding = 12;
    /// Room between the buttons and the box's edges.
    static constexpr int kButtonsMargin = 10;
    /// Room between the title or the message and the box's edges.
    static constexpr int kMessageMargin = 10;
    /// How far a button's surface is shaded off the box's background.
    static constexpr int kButtonShade = 25;
    /// The width of the message box: the message's own width on one line, at least kNarrowestBox,
    /// at most what a dialog may take of the window (92 %, 400 in portrait, 600 otherwise) less
    /// the box's margins.
    static int messageBoxWidth(int textWidth, int windowWidth, bool portrait);
    /// How high the message may grow before it scrolls: 80 % of the window less the title and
    /// the buttons; never less than a few lines.
    static int messageRoom(int windowHeight, int titleHeight, int buttonsHeight);

private:
    QPointer<MyModalRoute> m_route;
};
