/*
 * Adds a floating suggestion list to a line edit. A text change or a gain of focus leads to
 * updateSuggestions, which waits, then lets fetch ask the suggestion function and hand the answer
 * to the list through rebuildOverlay. A generation counter ties each wait and each request to the
 * change that started it, so outdated ones end without effect. The list exists only between
 * openOverlay and closeOverlay, while the suggestions and the loading flag live here and outlast
 * it.
 */
#include "uiutilandroid/EasyAutocomplete2.h"

#include "prgutil/FontProperty.h"
#include "uiutilandroid/EasyAutocompleteFilterableList2.h"
#include "uiutilandroid/TextEditingController.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

EasyAutocomplete2::EasyAutocomplete2(QLineEdit* field, Settings settings, QWidget* parent)
    : QWidget(parent), m_field(field), m_settings(std::move(settings))
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(field);
    field->installEventFilter(this);
    if (m_settings.controller)
        connect(m_settings.controller, &TextEditingController::valueChanged, this,
                [this] { updateSuggestions(m_settings.controller->text()); });
    connect(field, &QLineEdit::returnPressed, this, [this] {
        if (m_settings.onSubmitted)
            m_settings.onSubmitted(m_field->text());
        closeOverlay();
        m_field->clearFocus();
    });
}

EasyAutocomplete2::~EasyAutocomplete2() noexcept
{
    ++m_generation; // no answer may arrive at a dead field
    // The list is a child of the window, not of this widget, so it would otherwise stay behind.
    // The QPointer is null if the window has already destroyed it.
    if (m_list)
        delete m_list.data();
}

int EasyAutocomplete2::findTokenStart(const QString& text, int caret)
{
    // A caret of -1, meaning no selection, is clamped to 0 and so addresses the first word.
    int pos = qBound(0, caret, int(text.size()));
    // In "ab cde f" with the caret at 4, this steps back to 3, just behind the blank.
    while (pos > 0 && text.at(pos - 1) != QLatin1Char(' '))
        --pos;
    return pos;
}

int EasyAutocomplete2::findTokenEnd(const QString& text, int caret)
{
    const int pos = qBound(0, caret, int(text.size()));
    // The search includes the caret's own position: in "ab cde f" a caret at 4 gives 6, and a
    // caret at 2, right behind "ab", gives 2.
    const int blank = int(text.indexOf(QLatin1Char(' '), pos));
    return blank < 0 ? int(text.size()) : blank;
}

void EasyAutocomplete2::updateSuggestions(const QString& text)
{
    rebuildOverlay();
    m_loading = true;
    rebuildOverlay();
    // Raising the counter cancels both a wait still running and a request already sent for an
    // earlier text.
    const quint64 generation = ++m_generation;
    QPointer<EasyAutocomplete2> self(this);
    MyUtil::postDelayed(
        [self, generation, text] {
            if (!self || generation != self->m_generation)
                return; // a later change restarted the wait
            MyUtil::launch(self->fetch(generation, text));
        },
        kWaitMs);
}

QCoro::Task<> EasyAutocomplete2::fetch(quint64 generation, QString text)
{
    // This widget may be destroyed while the answer is awaited, so after the await the guard is
    // checked before any member is touched. The text is taken by value for the same reason: it has
    // to outlive the suspension.
    QPointer<EasyAutocomplete2> self(this);
    QStringList answer;
    if (m_settings.suggestions)
        answer = co_await m_settings.suggestions(text);
    // A late answer to an older request must not replace a newer one.
    if (!self || generation != self->m_generation)
        co_return;
    m_suggestions = answer;
    m_loading = false;
    rebuildOverlay();
}

void EasyAutocomplete2::openOverlay()
{
    // As a child of the window the list can reach beyond this widget, so the field's position is
    // mapped into window coordinates below.
    QWidget* overlay = window();
    // Position, width, font and colours are taken only when the list is created; closeOverlay
    // drops it, so the next opening reads them afresh.
    if (!m_list) {
        auto* list = new EasyAutocompleteFilterableList2(overlay);
        list->onPick = [this](const QString& s) { pick(s); };
        const QPoint topLeft = m_field->mapTo(overlay, QPoint(0, 0));
        list->move(topLeft.x(), topLeft.y() + m_field->height() + 5);
        list->setFixedWidth(m_field->width());
        // The list lies on the window, not in the field: it takes the field's font and the
        // colours of the page as they are now, day or night.
        QPalette colours = list->palette();
        const QColor background = LegacyExtensions::toColor(FontProperty::getProgramBackground());
        const QColor foreground = LegacyExtensions::toColor(FontProperty::getProgramForeground());
        for (const auto role : {QPalette::Window, QPalette::Base})
            colours.setColor(role, background);
        for (const auto role : {QPalette::WindowText, QPalette::Text})
            colours.setColor(role, foreground);
        // Set on each widget: a list view's class font and colours outrank those it would inherit.
        list->setFont(m_field->font());
        list->setPalette(colours);
        for (QWidget* part : list->findChildren<QWidget*>()) {
            part->setFont(m_field->font());
            part->setPalette(colours);
        }
        m_list = list;
        // Needs m_list to be set, since rebuildOverlay does nothing without it. It fills the new
        // list with the state gathered while none was open.
        rebuildOverlay();
    }
    if (!m_shown) {
        m_list->show();
        m_list->raise();
        m_shown = true;
    }
}

void EasyAutocomplete2::closeOverlay()
{
    // Makes repeated closing harmless: a pick or a submit closes at once, and the loss of focus it
    // causes calls this again after the delay.
    if (!m_shown)
        return;
    if (m_list) {
        m_list->hide();
        // Deletion is deferred because a pick arrives from the list's own click handler, which is
        // still running at this point.
        m_list->deleteLater();
    }
    m_list = nullptr;
    m_shown = false;
}

void EasyAutocomplete2::rebuildOverlay()
{
    if (m_list)
        m_list->setData(m_suggestions, m_loading);
}

void EasyAutocomplete2::pick(const QString& suggestion)
{
    TextEditingController* c = m_settings.controller;
    const QString text = c ? c->text() : m_field->text();
    const int caret = c ? c->selectionBase() : m_field->cursorPosition();
    const int start = findTokenStart(text, caret);
    const int end = findTokenEnd(text, caret);
    // With "ab cde f", the caret at 4 and the suggestion "xyz", start is 3 and end is 6, which
    // gives "ab xyz f".
    const QString replaced = text.left(start) + suggestion + text.mid(end);
    const int len = int(replaced.size());
    if (c)
        c->setValue(replaced, len, len);
    else
        m_field->setText(replaced);
    closeOverlay();
    m_field->clearFocus();
}

bool EasyAutocomplete2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::FocusIn) {
            // With text present the request starts first, so the list opens with the progress
            // circle instead of the previous answer.
            const QString text = m_settings.controller ? m_settings.controller->text() : m_field->text();
            if (!text.isEmpty())
                updateSuggestions(text);
            openOverlay();
        } else if (event->type() == QEvent::FocusOut) {
            // The widget may be gone when the delay ends, hence the guard.
            QPointer<EasyAutocomplete2> self(this);
            MyUtil::postDelayed(
                [self] {
                    if (self)
                        self->closeOverlay();
                },
                kCloseAfterFocusLossMs);
        }
    }
    // The event is only observed: the base class's result lets the field handle its own focus
    // change.
    return QWidget::eventFilter(watched, event);
}
