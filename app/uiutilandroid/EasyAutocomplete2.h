#pragma once

#include "uiutilandroid/EasyAutocompleteFilterableList2.h"

#include <QStringList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class FocusNode;
class QLineEdit;
class TextEditingController;

/// A text input with a suggestion list: 400 ms after the last change it asks
/// the suggestion function and shows the answer in a floating list under the
/// field; picking a suggestion replaces only the blank-separated word at the
/// caret. Only the answer to the latest request is shown.
class EasyAutocomplete2 : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        /// Owned by the edit field.
        TextEditingController* controller = nullptr;
        std::function<QCoro::Task<QStringList>(QString text)> suggestions;
        std::function<void(const QString& text)> onSubmitted;
    };

    static constexpr int kWaitMs = 400;
    static constexpr int kCloseAfterFocusLossMs = 150;

    /// The field is placed in this widget; its text follows the controller.
    EasyAutocomplete2(QLineEdit* field, Settings settings, QWidget* parent = nullptr);
    ~EasyAutocomplete2() noexcept override;

    void updateSuggestions(const QString& text);
    void openOverlay();
    void closeOverlay();
    void rebuildOverlay();
    /// Replaces the word at the caret with the suggestion, as a tap on it does.
    void pick(const QString& suggestion);

    /// The first index of the word at the caret.
    static int findTokenStart(const QString& text, int caret);
    /// The index of the first blank from the caret on, or the length.
    static int findTokenEnd(const QString& text, int caret);

    bool isOverlayShown() const { return m_shown; }
    bool isLoading() const { return m_loading; }
    const QStringList& suggestions() const { return m_suggestions; }
    EasyAutocompleteFilterableList2* list() const { return m_list.data(); }
    QLineEdit* field() const { return m_field; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> fetch(quint64 generation, QString text);

    QLineEdit* m_field;
    Settings m_settings;
    QPointer<EasyAutocompleteFilterableList2> m_list;
    QStringList m_suggestions;
    bool m_shown = false;
    bool m_loading = false;
    quint64 m_generation = 0;
};
