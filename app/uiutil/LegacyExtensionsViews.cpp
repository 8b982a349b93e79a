// The members of LegacyExtensions that work on the view layer's styled text
// and on dialogs; the base library itself has no views.

#include "util/LegacyExtensions.h"

#include "uiutil/MyDialog.h"
#include "uiutil/MyModalRoute.h"
#include "uiutilandroid/EmbeddedSpan.h"
#include "uiutilandroid/TextSpan.h"
#include "uiutilandroid/TextView.h"
#include "util/MyReturnInteger.h"
#include "util/MyVector.h"

namespace {

// State of one walk over a span tree. The count is the offset where the next run begins, and it
// belongs to the caller, so the total is in place when the walk ends.
struct SpanWalk {
    std::optional<int> start;
    std::optional<int> end;
    MyReturnInteger* count;
    MyVector<LegacyExtensions::SpanPtr>* out;

    // Strictly greater, so a run that starts exactly at the end is still counted, though handle()
    // does not collect it.
    bool past() const { return end && count->value > *end; }

    void handle(const LegacyExtensions::SpanPtr& span, const QString& text)
    {
        const int a = count->value;
        const int b = a + static_cast<int>(text.size());
        count->value = b;
        // Without a list the walk only measures; the offset has already moved on.
        if (!out)
            return;
        // With start 5 and end 10, a run over 3..7 is taken because 5 < 7, and one over 10..12 is
        // not because 10 < 10 fails.
        const bool overlaps = (!start || a >= *start) ? (!end || a < *end) : (*start < b);
        if (overlaps)
            out->add(span);
    }

    /// An embedded control: a text view stands as one placeholder for its
    /// own styled text, or for a new span of its plain text.
    void embedded(const EmbeddedSpan& span)
    {
        // Other controls add neither length nor a span.
        const auto* view = dynamic_cast<const TextView*>(span.element.get());
        if (!view)
            return;
        // The control counts as one character however long its text is.
        const QString placeholder(QChar::ObjectReplacementCharacter);
        if (view->textSpanned)
            handle(view->textSpanned, placeholder);
        else
            handle(std::make_shared<TextSpan>(view->text.value_or(QString())), placeholder);
    }

    void children(const TextSpan& parent)
    {
        if (past())
            return;
        for (const auto& child : parent.children) {
            if (!child)
                continue;
            if (const auto* e = dynamic_cast<const EmbeddedSpan*>(child.get())) {
                embedded(*e);
            } else if (const auto* t = dynamic_cast<const TextSpan*>(child.get())) {
                // A parent's own text comes before its children's, and its range covers that text
                // alone.
                handle(child, t->text);
                if (!t->children.isEmpty())
                    children(*t);
            } else {
                handle(child, child->toPlainText());
            }
            if (past())
                return;
        }
    }
};

} // namespace

int LegacyExtensions::length(const SpanPtr& span)
{
    MyReturnInteger count;
    // No bounds and no list: nothing stops the walk early, so the count ends as the full length.
    getSpans(span, std::nullopt, std::nullopt, &count, nullptr);
    return count.value;
}

void LegacyExtensions::getSpans(const SpanPtr& span, std::optional<int> start, std::optional<int> end,
                                MyReturnInteger* retLength, MyVector<SpanPtr>* retSpanV)
{
    MyReturnInteger own;
    SpanWalk walk{start, end, retLength ? retLength : &own, retSpanV};
    // Reset before the null check, so a reused counter reads 0 for a null span.
    walk.count->value = 0;
    if (!span)
        return;
    if (const auto* e = dynamic_cast<const EmbeddedSpan*>(span.get())) {
        walk.embedded(*e);
    } else if (const auto* t = dynamic_cast<const TextSpan*>(span.get())) {
        walk.handle(span, t->text);
        walk.children(*t);
    } else {
        // The text model's spans keep their parts to themselves: one run.
        walk.handle(span, span->toPlainText());
    }
}

// ---- Dialogs ----

void LegacyExtensions::show(const std::shared_ptr<MyDialog>& dialog)
{
    if (dialog)
        dialog->show();
}

void LegacyExtensions::dismiss(QWidget* context)
{
    if (!context)
        return;
    // An open layer is closed first; popPage gets its turn only when the window has none.
    if (MyModalRoute* top = MyModalRoute::topRoute(context->window())) {
        top->pop();
        return;
    }
    if (popPage)
        popPage(context);
}
