/*
 * Shows either a progress circle or one row per suggestion in a frame that sizes itself. setData
 * replaces the content and then calls relayout, which decides what is visible and how high the box
 * is. Clicks go through pickRow to the onPick callback.
 */
#include "uiutilandroid/EasyAutocompleteFilterableList2.h"

#include "uiutilandroid/ProgressIndicator.h"

#include <QListWidget>
#include <QVBoxLayout>

EasyAutocompleteFilterableList2::EasyAutocompleteFilterableList2(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("suggestions"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // Neither the box nor its rows take the focus, so a click on a suggestion does not pull it
    // away from the text field.
    setFocusPolicy(Qt::NoFocus);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(5, 5, 5, 5);
    m_progress = new ProgressIndicator(this);
    m_progress->setCircular(true);
    m_progress->setFixedSize(36, 36);
    l->addWidget(m_progress, 0, Qt::AlignCenter);
    m_list = new QListWidget(this);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    l->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pickRow(m_list->row(item)); });
    relayout();
}

void EasyAutocompleteFilterableList2::setData(const QStringList& suggestions, bool loading)
{
    m_suggestions = suggestions;
    m_loading = loading;
    m_list->clear();
    if (!loading)
        m_list->addItems(suggestions);
    relayout();
}

void EasyAutocompleteFilterableList2::pickRow(int row)
{
    // While loading, m_suggestions may hold entries that are not displayed, so picks are refused.
    if (row < 0 || row >= m_suggestions.size() || m_loading)
        return;
    if (onPick)
        onPick(m_suggestions.at(row));
}

void EasyAutocompleteFilterableList2::relayout()
{
    m_progress->setVisible(m_loading);
    m_list->setVisible(!m_loading && !m_suggestions.isEmpty());
    int h = 0;
    // The circle's 36 pixels with 10 above and below make 56.
    if (m_loading)
        h = 36 + 2 * 10;
    else if (!m_suggestions.isEmpty()) {
        // The rows and every frame around them: measured on the rows alone the
        // box cut its last rows off and scrolled a list of three.
        const int row = qMax(m_list->sizeHintForRow(0), m_list->fontMetrics().height());
        const int frames = 2 * frameWidth() + 2 * m_list->frameWidth() + 10;
        // Three rows of 20 with an outer frame of 1 and no inner one need 60 + 12 = 72; ten rows
        // would need 212, so they are capped at 150 and scroll.
        h = qMin(kMaxHeight, int(m_suggestions.size()) * row + frames);
    }
    // Nothing to show: the overlay stays, with no height.
    setFixedHeight(h);
    setVisible(h > 0 || isVisible());
}
