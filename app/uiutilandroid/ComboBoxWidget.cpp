#include "uiutilandroid/ComboBoxWidget.h"

#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/ViewLayout.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

/// A row of the open list: ends in an ellipsis where it does not fit, on the list's own colour
/// (the style paints the list's frame in the application's menu colours, light at night too).
class ListRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->fillRect(option.rect, option.palette.brush(QPalette::Base));
        QStyledItemDelegate::paint(painter, option, index);
    }
};

/// A drop-down whose shown choice ends in an ellipsis where it does not fit, as its list's rows do.
class ElidingComboBox : public QComboBox {
public:
    explicit ElidingComboBox(QWidget* parent = nullptr) : QComboBox(parent)
    {
        // The style's menu rows cut a long text in its middle.
        setItemDelegate(new ListRowDelegate(this));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        int room = field.width() - 2;
        if (!opt.currentIcon.isNull())
            room -= opt.iconSize.width() + 4;
        opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideRight, qMax(0, room));
        painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
    }

private:
    /// The dialog page the box sits in (a modal layer's page), else its window: the open list
    /// keeps inside it.
    const QWidget* enclosingFrame() const
    {
        for (const QWidget* w = this; w && !w->isWindow(); w = w->parentWidget())
            if (w->parentWidget() && w->parentWidget()->inherits("MyModalRoute"))
                return w;
        return window();
    }

public:
    /// The toolkit widens the open list to its longest row, past a dialog's edge up to the
    /// screen's; it widens here only up to its dialog's or window's right edge, and rows longer than that
    /// end in an ellipsis.
    void showPopup() override
    {
        view()->setTextElideMode(Qt::ElideRight);
        QComboBox::showPopup();
        QWidget* popup = view()->window();
        if (popup == window() || popup->width() <= width())
            return;
        const int left = mapToGlobal(QPoint(0, 0)).x();
        const QWidget* frame = enclosingFrame();
        const int room = frame->mapToGlobal(QPoint(frame->width(), 0)).x() - left;
        popup->setGeometry(left, popup->y(), qBound(width(), popup->width(), qMax(width(), room)), popup->height());
    }
};

} // namespace

// The filled, padded box on an underline that holds the drop-down.
class ComboBoxWidget::Box : public QWidget {
public:
    explicit Box(QWidget* parent) : QWidget(parent)
    {
        row = new QHBoxLayout(this);
        row->setContentsMargins(10, 0, 10, 0);
    }
    QHBoxLayout* row;
    std::optional<QColor> fill;
    QColor line;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const QRectF r = rect();
        // Top corners rounded by 4, bottom ones square.
        shape.moveTo(r.left(), r.bottom());
        shape.lineTo(r.left(), r.top() + 4);
        shape.quadTo(r.topLeft(), QPointF(r.left() + 4, r.top()));
        shape.lineTo(r.right() - 4, r.top());
        shape.quadTo(r.topRight(), QPointF(r.right(), r.top() + 4));
        shape.lineTo(r.right(), r.bottom());
        shape.closeSubpath();
        if (fill)
            p.fillPath(shape, *fill);
        p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), line);
    }
};

ComboBoxWidget::ComboBoxWidget(ComboBox* view, ViewState* state, ViewWidgetParams params, Options options,
                               QWidget* parent)
    : ViewWidget(state, view, std::move(params), parent, Deferred{}), m_options(std::move(options))
{
    setBuildOptions(BuildOptions::of(false, true, false));
    this->params().layout_height = -2;
    auto* column = new ViewLayout(ViewLayout::Mode::Column, this);
    column->setStretchChildren(true);
    m_box = new Box(this);
    m_combo = new ElidingComboBox(m_box);
    m_combo->setObjectName(QStringLiteral("comboBox"));
    m_combo->setFrame(false);
    m_box->row->addWidget(m_combo);
    auto* gap = new QWidget(this);
    gap->setFixedHeight(10);
    column->setWidgets({m_box, gap});
    connect(m_combo, &QComboBox::activated, this, &ComboBoxWidget::picked);
    rebuild(true);
}

ComboBoxWidget::~ComboBoxWidget() noexcept = default;

ComboBox* ComboBoxWidget::getComboBox() const { return static_cast<ComboBox*>(view()); }

void ComboBoxWidget::picked(int index)
{
    ComboBox* v = getComboBox();
    if (!v || m_filling || index < 0 || index >= v->items.size() || !isViewEnabled())
        return;
    const auto item = v->items.list.at(index);
    const QVariant code = item ? item->code : QVariant();
    state_setState([v, code] {
        v->setSelectedItem(code);
        if (v->onItemSelectedListener)
            v->onItemSelectedListener();
    });
}

void ComboBoxWidget::syncContent(bool)
{
    ComboBox* v = getComboBox();
    m_filling = true;
    QStringList labels;
    if (v)
        for (const auto& item : v->items.list)
            labels.append(item && !item->text.isNull() ? item->text : QStringLiteral("<null>"));
    QStringList current;
    for (int i = 0; i < m_combo->count(); ++i)
        current.append(m_combo->itemText(i));
    if (current != labels) {
        m_combo->clear();
        m_combo->addItems(labels);
    }
    m_combo->setCurrentIndex(v ? v->getSelectedItemPosition() : -1);
    m_filling = false;

    QFont font = m_combo->font();
    applyFontSize(font, m_options.fontSize.value_or(defaultTextSize()));
    m_combo->setFont(font);
    const auto fg = programForegroundColor();
    if (fg)
        setTextColour(m_combo, *fg);
    // The toolkit paints its own face and list in its day colours over the
    // box: both take the box's fill (else the program's background).
    const std::optional<QColor> fill = getBackgroundColor();
    if (const std::optional<QColor> face = fill ? fill : programBackgroundColor()) {
        QPalette pal = m_combo->palette();
        for (const auto role : {QPalette::Button, QPalette::Window, QPalette::Base})
            pal.setColor(role, *face);
        m_combo->setPalette(pal);
    }
    const std::optional<QColor> list = v && v->dropDownColor ? v->dropDownColor : fill ? fill : programBackgroundColor();
    if (list) {
        // The opened list paints each row on the Window colour of a menu,
        // taken from the application's menu palette wherever the view leaves
        // a role unset: every role a row reads is set here, on the view and
        // on the pop-up frame around it.
        QPalette pal = m_combo->view()->palette();
        for (const auto role : {QPalette::Base, QPalette::Window, QPalette::Button, QPalette::AlternateBase})
            pal.setColor(role, *list);
        if (fg)
            for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
                pal.setColor(role, *fg);
        m_combo->view()->setPalette(pal);
        if (QWidget* frame = m_combo->view()->parentWidget())
            frame->setPalette(pal);
    }
    m_combo->setEnabled(isViewEnabled());

    const EdgeInsets pad = getPaddingEdgeInsets().value_or(EdgeInsets{});
    m_box->row->setContentsMargins(pad.left + 10, pad.top, pad.right + 10, pad.bottom);
    m_box->fill = fill;
    m_box->line = isTextColorNightMode() ? QColor(255, 255, 255, 31) : QColor(0, 0, 0, 31);
    m_box->update();
}
