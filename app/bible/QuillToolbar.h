#pragma once

#include <QIcon>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QToolButton;
class QuillController;

/// The editor's toolbar on a controller: undo, redo, a size choice, bold,
/// italic, underline, strike-through, text and background colour, clear
/// format, then a divider and the owner's own buttons. Buttons take their
/// enabled and toggled state from the controller.
class QuillToolbar : public QWidget {
    Q_OBJECT
public:
    struct CustomButton {
        QString name;
        QIcon icon;
        QString tooltip;
        std::function<void()> handler;
        /// Shown when there is no icon.
        QString text;
    };
    struct Options {
        /// (label, value) of the size choice; the value "0" removes the size.
        QList<QPair<QString, QString>> fontSizeValues;
        QList<CustomButton> customButtons;
        int iconSize = 24;
        int customIconSize = 24;
        QColor iconColor;
        /// Runs after every button press (the focus goes back to the editor).
        std::function<void()> afterButtonPressed;
    };

    /// The controller must outlive the toolbar.
    QuillToolbar(QuillController* controller, Options options, QWidget* parent = nullptr);
    ~QuillToolbar() noexcept override;

    /// A button by its object name ("quillUndo", "quillBold", ...), or null.
    QToolButton* button(const QString& name) const;
    /// Picks a value of the size choice as the user does.
    void chooseSize(const QString& value);
    /// Applies a colour as the colour chooser does ("color" or "background").
    void chooseColor(const QString& attribute, const QColor& colour);

private:
    QToolButton* addButton(const QString& name, const QIcon& icon, const QString& text, const QString& tooltip,
                           int iconSize, std::function<void()> handler);
    void openColorChooser(const QString& attribute);
    void updateState();
    void pressed(const std::function<void()>& handler);

    QuillController* m_controller;
    Options m_options;
    QList<QToolButton*> m_buttons;
};
