#pragma once

#include "uiutilandroid/ViewLayoutRules.h"

#include <QHash>
#include <QLayout>
#include <QList>
#include <QPointer>

/// The box layout of the view layer: a row, a column, a stack or a single
/// filled box, following the program's size codes (fixed, MATCH_PARENT shared
/// by weight, WRAP_CONTENT), gravity and visibility rules where QBoxLayout's
/// differ. The decisions come from ViewLayoutRules; this class only measures
/// the children and places them.
class ViewLayout : public QLayout {
    Q_OBJECT
public:
    enum class Mode { Row, Column, Stack, Fill };

    explicit ViewLayout(Mode mode, QWidget* parent = nullptr);
    ~ViewLayout() noexcept override;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    void setAlignment(ViewLayoutRules::LinearAlignment alignment);
    ViewLayoutRules::LinearAlignment linearAlignment() const { return m_alignment; }
    /// Every child fills the cross axis (the content of scroll views and lists).
    void setStretchChildren(bool stretch);

    /// Holds exactly these widgets, in this order. Widgets taken out are
    /// unparented when they are still children of this layout's widget.
    void setWidgets(const QList<QWidget*>& widgets);
    QList<QWidget*> widgets() const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override;
    void invalidate() override;

    /// The hint of a widget within its own bounds.
    static QSize boundedHint(QWidget* w);
    /// The height of a widget at a width, within its bounds.
    static int heightAt(QWidget* w, int width);

private:
    struct Placed {
        QWidget* widget;
        QRect rect;
    };
    QList<Placed> compute(const QRect& rect) const;
    QList<QWidget*> laidOut() const;

    Mode m_mode;
    ViewLayoutRules::LinearAlignment m_alignment;
    bool m_stretch = false;
    QList<QLayoutItem*> m_items;
    mutable QHash<int, int> m_hfwCache;
};

/// Qt lays out every ancestor again each time a child is shown. While one of
/// these lives, the layouts of the host and its ancestors wait; at its end
/// they are laid out once if any of the widgets came up.
class ShowBatch {
public:
    ShowBatch(QWidget* host, const QList<QWidget*>& widgets);
    ~ShowBatch();
    ShowBatch(const ShowBatch&) = delete;
    ShowBatch& operator=(const ShowBatch&) = delete;

private:
    QPointer<QWidget> m_host;
    QList<QPointer<QWidget>> m_hidden;
    QList<QPointer<QLayout>> m_paused;
};
