#pragma once

#include <QPointer>
#include <QTextEdit>

class QuillController;
class QSyntaxHighlighter;

/// The rich-text editor control: a QTextEdit on a controller's document
/// whose selection it keeps in step with the controller.
class QuillEditor : public QTextEdit {
    Q_OBJECT
public:
    /// The controller must outlive the editor.
    explicit QuillEditor(QuillController* controller, QWidget* parent = nullptr);
    ~QuillEditor() noexcept override;

    QuillController* controller() const { return m_controller; }
    /// Paragraph text: the colour and the pixel size P.
    void setParagraphStyle(const QColor& colour, int pixelSize);
    /// The colour to draw text of colour text on background: text itself when it reads well there.
    static QColor readableTextOn(const QColor& background, const QColor& text);
    /// Takes the keyboard focus now when shown, else as soon as it shows.
    void takeFocusWhenShown();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void takeSelection();
    void giveSelection(int base, int extent);
    void followFocus(QWidget* old, QWidget* now);

    QuillController* m_controller;
    QSyntaxHighlighter* m_look = nullptr;
    bool m_syncing = false;
    bool m_focusOnShow = false;
    /// The control the keys went to from the text, while a menu or dialog it opened is open.
    QPointer<QWidget> m_leftTo;
};
