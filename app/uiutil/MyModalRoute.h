#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QKeyEvent;
class QVariantAnimation;

/// One modal layer over a window: a barrier that covers the window and the
/// page of a dialog on it, placed by its alignment. The page enters with a
/// 200 ms slide from the bottom. A tap on the barrier or Escape pops the
/// layer (when allowed); pop() closes it from code. No nested event loop: the
/// owner learns of the close through onPopped.
class MyModalRoute : public QWidget {
    Q_OBJECT
public:
    enum class PopReason { Code, Barrier, Back };

    /// A layer over the window of context (context itself when it is a window).
    explicit MyModalRoute(QWidget* context);
    ~MyModalRoute() noexcept override;

    /// Takes the page in (owned by the layer unless taken back before it closes).
    void setPage(QWidget* page);
    QWidget* page() const { return m_page.data(); }
    /// Hands the page back to the caller (unparented), so it survives the layer.
    QWidget* takePage();
    void setPageAlignment(Qt::Alignment alignment);
    /// An aligned page opens at this control instead of the window's side:
    /// below it (above for a bottom alignment), lined up with the control's
    /// side that the alignment names, and kept inside the window.
    void setPageAnchor(QWidget* control);
    /// The page is at least this wide (within the window).
    int minimumPageWidth = 0;
    /// The page never shrinks while the window keeps its size and a centred
    /// one grows downwards, so a page whose contents change (another module
    /// shown, a list filled) stays where the pointer left it.
    bool growOnly = false;
    /// Whether a tap on the barrier and Escape close the layer; yes by default.
    bool barrierDismissible = true;
    /// How the page enters: sliding up from the bottom, or growing from its centre.
    enum class Transition { SlideUp, GrowFromCentre };
    /// Read by open().
    Transition transition = Transition::SlideUp;
    /// The page's scale while it grows; 1 when it stands still.
    double pageScale() const { return m_pageScale; }
    /// Kept alive while the layer is open (the dialog object it shows).
    std::shared_ptr<void> keepAlive;
    /// Runs once when the layer closes, however it closes.
    std::function<void(PopReason)> onPopped;
    /// Sees the keys pressed on the layer first; true when it used the key.
    std::function<bool(QKeyEvent*)> onKeyPressed;
    /// Runs when the window changes its size while the layer is open.
    std::function<void()> onWindowResized;
    /// The button Return presses when nothing in the page used the key
    /// (a multi-line field, a focused button, a field that submits or moves
    /// on to the next field do); null for none. Asked at the key press, as the buttons may change.
    std::function<QAbstractButton*()> defaultButton;
    /// Whether Return, pressed with the focus at `from` and handled there, leaving it at `now`,
    /// goes on to the default button.
    static bool returnReachesDefault(QWidget* from, QWidget* now);

    /// Shows the layer above every earlier one and starts the page's entrance.
    void open();
    /// Closes the layer once; the widget goes at the next turn of the event loop.
    void pop(PopReason reason = PopReason::Code);
    bool isPopped() const { return m_popped; }
    /// Whether no open layer lies above this one.
    bool isCurrent() const;
    /// Rises with each layer opened: the order of the layers in time.
    quint64 openSerial() const { return m_openSerial; }

    /// The open layers over a window, bottom first.
    static QList<MyModalRoute*> routesOf(QWidget* window);
    /// The top open layer over a window, or null.
    static MyModalRoute* topRoute(QWidget* window);
    /// The open layer that holds the widget, or null.
    static MyModalRoute* routeOf(const QWidget* widget);
    /// The colour of the barrier.
    static QColor barrierColor();
    /// Lays the page out again (after its size rules changed).
    void placePage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    /// Tab from the layer itself goes into its page, never behind it.
    bool focusNextPrevChild(bool next) override;

private:
    QRect pageRect() const;
    /// The first control of the page that takes typed text, or null.
    QWidget* firstTextField() const;

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_previousFocus;
    QPointer<QWidget> m_returnFrom;
    QPointer<QVariantAnimation> m_slide;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    QPointer<QWidget> m_anchor;
    double m_slideOffset = 0; // 1: one full height below its place
    double m_pageScale = 1;
    QSize m_grown; // the largest page size while growOnly
    int m_grownTop = 0; // the top edge of that page, at rest
    quint64 m_openSerial = 0;
    bool m_popped = false;
    bool m_placing = false;
};
