#pragma once

#include <QObject>
#include <QString>

/// The text and selection of an edit field. It belongs to the field's view,
/// so the text survives rebuilds; the widget mirrors it both ways.
class TextEditingController : public QObject {
    Q_OBJECT
public:
    QString text() const { return m_text; }
    /// Replaces the text; the caret goes to its end.
    void setText(const QString& text);
    /// Replaces text and selection at once.
    void setValue(const QString& text, int selectionBase, int selectionExtent);
    /// -1 when there is no selection.
    int selectionBase() const { return m_base; }
    int selectionExtent() const { return m_extent; }
    void setSelection(int base, int extent);
    void clear() { setText(QString()); }

Q_SIGNALS:
    /// Text, caret or selection changed.
    void valueChanged();

private:
    QString m_text;
    int m_base = -1;
    int m_extent = -1;
};
