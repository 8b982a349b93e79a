#pragma once

#include "uiutilandroid/TextInputSettings.h"
#include "uiutilandroid/ViewWidget.h"

class EasyAutocomplete2;
class EditText;
class QAction;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

/// The options of an EditTextWidget beside the common parameters.
struct EditTextWidgetOptions {
    std::optional<double> fontSize;
    bool isOutlineBorder = false;
    bool isPassword = false;
    std::optional<TextInputType> keyboardType;
    std::optional<int> maxLines;
    std::optional<TextCapitalization> textCapitalization;
    std::optional<TextInputAction> textInputAction;
};

/// The widget of an EditText: a line edit (one line, or with suggestions) or
/// a plain multi-line editor, with a clear button, a hint and an underline
/// or outline border. The text lives in the view's controller.
class EditTextWidget : public ViewWidget {
    Q_OBJECT
public:
    using Options = EditTextWidgetOptions;

    struct BorderColors {
        QColor focused;
        QColor normal;
    };

    EditTextWidget(EditText* view, ViewState* state, ViewWidgetParams params = {}, Options options = {},
                   QWidget* parent = nullptr);
    ~EditTextWidget() noexcept override;

    EditText* getEditText() const;
    /// The line edit, or null for a multi-line field.
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* textEdit() const { return m_multi; }
    /// The field proper (a line edit or a multi-line editor).
    QWidget* field() const;
    EasyAutocomplete2* autocomplete() const { return m_autocomplete; }
    /// Empties the field as its clear button does.
    void clearText();
    QAction* clearAction() const { return m_clearAction; }
    QToolButton* clearButton() const { return m_clearButton; }
    Options& options() { return m_options; }
    std::optional<int> effectiveMaxLines() const;
    TextInputType effectiveKeyboardType() const;

    /// The text colour with alpha 15 of 255.
    static QColor clearButtonColor(const QColor& text);
    /// The hint colour: given, else the text colour brightened, else MyWhite2.
    static QColor hintColorFor(const std::optional<QColor>& hint, const std::optional<QColor>& text);
    static BorderColors borderColors(bool night);

protected:
    void syncContent(bool deep) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Frame;
    void makeField(bool singleLine, bool withAutocomplete);
    void userChanged(const QString& text, int base, int extent);
    void controllerChanged();
    void submitted();
    void runTextChanged();
    void fitMultiHeight();
    /// Makes the one-line field tall enough for the marks above capitals ("Ä") and for the
    /// taller fallback fonts of other scripts in its text: the line edit clips at its edge.
    void fitLineHeight();

    Options m_options;
    Frame* m_frame = nullptr;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    EasyAutocomplete2* m_autocomplete = nullptr;
    QAction* m_clearAction = nullptr;
    QToolButton* m_clearButton = nullptr;
    bool m_syncing = false;
};
