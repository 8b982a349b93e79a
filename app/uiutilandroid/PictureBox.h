#pragma once

#include "uiutilandroid/BoxFit.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <optional>

/// Draws one picture at a fixed size, aligned to the top left, filled into
/// its box by a fit and optionally tinted. Takes no input.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QIcon& icon, QSize size, BoxFit fit, const std::optional<QColor>& tint);
    const QIcon& icon() const { return m_icon; }
    QSize pictureSize() const { return m_size; }
    std::optional<QColor> tint() const { return m_tint; }
    BoxFit fit() const { return m_fit; }

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_icon;
    QSize m_size{32, 32};
    BoxFit m_fit = BoxFit::Cover;
    std::optional<QColor> m_tint;
};
