/*
 * Builds a row of formatting buttons over a QuillController and keeps their look in step with it.
 * A click runs its handler through pressed(), which then calls the afterButtonPressed callback and
 * refreshes the buttons; a size picked from the menu and a colour picked in the dialog take the
 * same path. The formatting is done by the controller on its own selection, and its changed signal
 * leads back to updateState(), which finds buttons by object name. The handlers hold a bare
 * controller pointer, so the controller must still exist whenever a button can be pressed.
 */
#include "bible/QuillToolbar.h"

#include "bible/QuillController.h"

#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutil/MyColorSamplesDialog.h"
#include "uiutil/MyModalRoute.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

namespace {

// SourceIn keeps the alpha of what is already in the pixmap and takes the colour from the fill, so
// the icon's shape stays and its own colours are lost. A null icon or an invalid colour gives the
// icon back as it was.
QIcon tinted(const QIcon& base, const QColor& colour)
{
    if (base.isNull() || !colour.isValid())
        return base;
    QPixmap pixmap = base.pixmap(48, 48);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), colour);
    // The painter has to let go of the pixmap before the icon takes a copy of it.
    painter.end();
    return QIcon(pixmap);
}

// A missing image gives a null icon, which makes addButton() show the button's text instead.
QIcon quillIcon(const char* asset, const QColor& colour)
{
    const QString name = QString::fromLatin1(asset);
    if (!SpecUtil::hasAssetImage(name))
        return QIcon();
    return tinted(SpecUtil::getAssetImage(name), colour);
}

} // namespace

QuillToolbar::QuillToolbar(QuillController* controller, Options options, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_options(std::move(options))
{
    setObjectName(QStringLiteral("quillToolbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    const QColor tint = m_options.iconColor;
    const int size = m_options.iconSize;
    QuillController* c = controller;

    addButton(QStringLiteral("quillUndo"), QIcon(), QStringLiteral("↶"), MyUtil::fordit2(QStringLiteral("Undo")), size,
              [c] { c->undo(); });
    addButton(QStringLiteral("quillRedo"), QIcon(), QStringLiteral("↷"), MyUtil::fordit2(QStringLiteral("Redo")), size,
              [c] { c->redo(); });
    // The empty handler leaves clicked unconnected: the menu set below answers the press.
    QToolButton* sizeButton = addButton(QStringLiteral("quillSize"), quillIcon("icon_font_size", tint), QStringLiteral("A"),
                                        MyUtil::fordit2(QStringLiteral("Size")), size, {});
    auto* menu = new QMenu(sizeButton);
    for (const auto& [label, value] : m_options.fontSizeValues) {
        // Each action keeps its own copy of the value, as it runs long after the loop has ended.
        const QString v = value;
        menu->addAction(label, this, [this, v] { pressed([this, v] { chooseSize(v); }); });
    }
    // The menu is a window of its own: it takes the day or night colours as it opens.
    connect(menu, &QMenu::aboutToShow, menu, [menu] {
        QPalette p = menu->palette();
        const QColor text = LegacyExtensions::toColor(FontProperty::getProgramForeground());
        const QColor back = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor());
        for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            p.setColor(role, back);
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(role, text);
        menu->setPalette(p);
    });
    // Covers a menu closed without a choice. After a choice pressed() makes the call too, so the
    // callback must bear being called twice.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        if (m_options.afterButtonPressed)
            m_options.afterButtonPressed();
    });
    sizeButton->setMenu(menu);
    sizeButton->setPopupMode(QToolButton::InstantPopup);

    // The name must be "quill" plus the attribute with a capital first letter, since updateState()
    // makes it up that way to find the button.
    struct Toggle {
        const char* name;
        const char* attribute;
        const char* asset;
        const char* text;
    };
    const Toggle toggles[] = {{"quillBold", "bold", "icon_font_bold", "B"},
                              {"quillItalic", "italic", "icon_font_italic", "I"},
                              {"quillUnderline", "underline", "icon_font_underline", "U"},
                              {"quillStrike", "strike", "icon_font_strike", "S"}};
    for (const Toggle& t : toggles) {
        const QString attribute = QString::fromLatin1(t.attribute);
        QToolButton* b = addButton(QString::fromLatin1(t.name), quillIcon(t.asset, tint), QString::fromLatin1(t.text),
                                   attribute, size, [c, attribute] { c->toggleSelectionFormat(attribute); });
        // Qt flips a checkable button by itself on a click; the updateState() at the end of
        // pressed() then sets it to what the selection really has.
        b->setCheckable(true);
    }
    addButton(QStringLiteral("quillColor"), quillIcon("icon_foreground_color", tint), QStringLiteral("A"),
              MyUtil::fordit2(QStringLiteral("Text color")), size,
              [this] { openColorChooser(QStringLiteral("color")); });
    addButton(QStringLiteral("quillBackground"), quillIcon("icon_background_color", tint), QStringLiteral("▆"),
              MyUtil::fordit2(QStringLiteral("Background color")), size,
              [this] { openColorChooser(QStringLiteral("background")); });
    addButton(QStringLiteral("quillClearFormat"), quillIcon("icon_chapter_title_off", tint), QStringLiteral("Tx"),
              MyUtil::fordit2(QStringLiteral("Clear format")), size, [c] { c->clearSelectionFormat(); });

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    layout()->addWidget(divider);

    for (const CustomButton& custom : m_options.customButtons)
        addButton(custom.name, custom.icon, custom.text, custom.tooltip, m_options.customIconSize, custom.handler);
    row->addStretch(1);

    connect(controller, &QuillController::changed, this, &QuillToolbar::updateState);
    // The signal reports later changes only, so the first state is read here, once the buttons
    // exist.
    updateState();
}

QuillToolbar::~QuillToolbar() noexcept = default;

// Needs the row layout to be set already. An empty handler is left unconnected, because calling it
// would throw.
QToolButton* QuillToolbar::addButton(const QString& name, const QIcon& icon, const QString& text,
                                     const QString& tooltip, int iconSize, std::function<void()> handler)
{
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setAutoRaise(true);
    // Every button, an icon or a text, in the toolbar's icon colour, so night mode keeps them visible.
    if (icon.isNull()) {
        b->setText(text);
    } else {
        b->setIcon(tinted(icon, m_options.iconColor));
    }
    QPalette p = b->palette();
    if (m_options.iconColor.isValid()) {
        p.setColor(QPalette::ButtonText, m_options.iconColor);
        p.setColor(QPalette::WindowText, m_options.iconColor);
    }
    // A pressed B, I, U or S is drawn in the button colour: the theme's is light even at night,
    // where it hides the light icon.
    p.setColor(QPalette::Button, LegacyExtensions::toColor(FontProperty::getNavBarButtonPressedBackgroundColor()));
    b->setPalette(p);
    b->setIconSize(QSize(iconSize, iconSize));
    b->setToolTip(tooltip);
    // A click on the button leaves the keyboard focus where it is, so typing can go on in the
    // text.
    b->setFocusPolicy(Qt::NoFocus);
    if (handler)
        connect(b, &QToolButton::clicked, this, [this, handler] { pressed(handler); });
    layout()->addWidget(b);
    m_buttons.append(b);
    return b;
}

// Gives the first match in the order of adding, or null: a custom button that shares a built-in
// name is not found.
QToolButton* QuillToolbar::button(const QString& name) const
{
    for (QToolButton* b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

void QuillToolbar::pressed(const std::function<void()>& handler)
{
    // Handlers run from Qt signals, and an exception must not pass through Qt's event handling.
    // After a failure the callback and the refresh still run.
    try {
        handler();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    if (m_options.afterButtonPressed)
        m_options.afterButtonPressed();
    updateState();
}

// The entry "0" becomes a null value, which takes the size attribute off; any other entry goes on
// as its string.
void QuillToolbar::chooseSize(const QString& value)
{
    m_controller->formatSelection(QStringLiteral("size"),
                                  value == QLatin1String("0") ? QVariant() : QVariant(value));
}

void QuillToolbar::chooseColor(const QString& attribute, const QColor& colour)
{
    // name() writes "#rrggbb" and drops the alpha: a half-transparent red is passed on as
    // "#ff0000".
    m_controller->formatSelection(attribute, colour.name());
}

void QuillToolbar::openColorChooser(const QString& attribute)
{
    // The program's own samples, which follow night mode; the choice arrives through the listener.
    const bool foreground = attribute == QLatin1String("color");
    // The listener is shared with the dialog and may be called after the toolbar is gone, hence
    // the guarded pointer.
    QPointer<QuillToolbar> self(this);
    auto listener = std::make_shared<MyColorPickerListener2>([self, attribute](std::optional<quint32> colour) {
        if (!self)
            return;
        self->pressed([self, attribute, colour] {
            // No colour means the attribute is to be removed.
            if (colour)
                self->chooseColor(attribute, LegacyExtensions::toColor(*colour));
            else
                self->m_controller->formatSelection(attribute, QVariant());
        });
    });
    // Without the attribute the colour is invalid, and the dialog starts from opaque black for
    // text or opaque yellow for the background.
    const QColor current(m_controller->getSelectionStyle().value(attribute).toString());
    const quint32 start = current.isValid() ? current.rgba() : (foreground ? 0xFF000000u : 0xFFFFFF00u);
    std::make_shared<MyColorSamplesDialog>(start, foreground, listener)->show();
    // Closed without a choice as well, the text takes the keys back.
    if (MyModalRoute* route = MyModalRoute::topRoute(window()))
        connect(route, &QObject::destroyed, this, [this] {
            if (m_options.afterButtonPressed)
                m_options.afterButtonPressed();
        });
}

void QuillToolbar::updateState()
{
    const QVariantMap style = m_controller->getSelectionStyle();
    if (QToolButton* b = button(QStringLiteral("quillUndo")))
        b->setEnabled(m_controller->hasUndo());
    if (QToolButton* b = button(QStringLiteral("quillRedo")))
        b->setEnabled(m_controller->hasRedo());
    for (const char* name : {"bold", "italic", "underline", "strike"}) {
        const QString attribute = QString::fromLatin1(name);
        QString objectName = QStringLiteral("quill") + attribute;
        // "quill" has five letters, so index 5 is the attribute's first: "quillbold" becomes
        // "quillBold".
        objectName[5] = objectName.at(5).toUpper();
        if (QToolButton* b = button(objectName))
            b->setChecked(style.value(attribute).toBool());
    }
}
