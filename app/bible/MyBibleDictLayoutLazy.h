#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class MyBibleDictLayout;
class MyBibleDictTextWidget;
class QAbstractScrollArea;
class TableLayoutWidget;
class QWidget;

/// The layout pass of a lazy text layout: lays out the text of the views on
/// screen and half a screen around it (and around the view a scroll is about
/// to bring up), lets the layouts take their real heights, and moves the
/// scroll position by what the views above the first one on screen grew or
/// shrank, so that the text being read stays where it is.
class MyBibleDictLayoutLazy : public QObject {
    Q_OBJECT
public:
    explicit MyBibleDictLayoutLazy(MyBibleDictLayout* layout);
    ~MyBibleDictLayoutLazy() noexcept override;

    /// Runs a pass after the current event; repeated requests coalesce.
    void request();
    /// As request, but the pass lays out only what is on screen (and where
    /// a scroll is going); the text around it follows when the program is idle.
    void requestScreenFirst();
    /// Runs a pass now; returns how many views it laid out.
    int run();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed {
        MyBibleDictTextWidget* widget;
        int top;
        int bottom;
    };
    QAbstractScrollArea* findScrollArea() const;
    void watch(QAbstractScrollArea* area);
    std::vector<MyBibleDictTextWidget*> textWidgets() const;
    std::vector<TableLayoutWidget*> virtualTables() const;
    /// Brings the widgets' geometry in line with their heights, from the
    /// scroll content down to the text widgets' parents.
    void syncGeometry(QAbstractScrollArea* area, const std::vector<MyBibleDictTextWidget*>& widgets, bool dirty);
    std::vector<Placed> placed(QWidget* viewport, const std::vector<MyBibleDictTextWidget*>& widgets) const;

    MyBibleDictLayout* m_layout;
    QPointer<QAbstractScrollArea> m_area;
    bool m_pending = false;
    bool m_running = false;
    bool m_screenOnly = false;
    bool m_idlePending = false;
};
