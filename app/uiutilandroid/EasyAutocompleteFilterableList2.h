#pragma once

#include <QFrame>
#include <QStringList>

#include <functional>

class ProgressIndicator;
class QListWidget;

/// The floating suggestion list under an autocomplete field: at most 150
/// high, a progress circle while loading, one row per suggestion otherwise.
class EasyAutocompleteFilterableList2 : public QFrame {
    Q_OBJECT
public:
    explicit EasyAutocompleteFilterableList2(QWidget* parent = nullptr);

    void setData(const QStringList& suggestions, bool loading);
    std::function<void(const QString&)> onPick;

    const QStringList& suggestions() const { return m_suggestions; }
    bool isLoading() const { return m_loading; }
    /// Whether the list shows anything (rows or the progress circle).
    bool isListShown() const { return m_loading || !m_suggestions.isEmpty(); }
    QListWidget* listWidget() const { return m_list; }
    ProgressIndicator* progress() const { return m_progress; }
    /// Picks the suggestion of that row, as a tap on it does.
    void pickRow(int row);

    static constexpr int kMaxHeight = 150;

private:
    void relayout();

    QStringList m_suggestions;
    bool m_loading = false;
    QListWidget* m_list = nullptr;
    ProgressIndicator* m_progress = nullptr;
};
