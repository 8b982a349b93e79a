/*
 * Builds the pieces the dialogs are put together from. label, field and column each return a new
 * view of full width and content height, and column nests the others as its children. label shows
 * its text as given, so a caller translates it with tr first, as countLines does for its own
 * words.
 */
#include "sync/MySyncViews.h"

#include "uiutilandroid/EditTextWidget.h"
#include "util/MyUtil.h"

#include <QFont>
#include <QRandomGenerator>

ViewWidget* MyPasswordEditText::buildCustomWidget(ViewState* state)
{
    // Masking is an option of the widget's constructor, so this class makes the widget itself.
    return ensureWidget<EditTextWidget>(state, [&] {
        EditTextWidgetOptions options;
        options.isPassword = true;
        return new EditTextWidget(this, state, {}, options);
    });
}

namespace syncviews {

QString tr(const QString& key) { return MyUtil::fordit2(key); }

QString countLines(const MyHashMap<QString, qint64>& counts)
{
    // Each pair is the label to translate and the key of its count; their order is the order of
    // the lines.
    const std::pair<const char*, const char*> kinds[] = {
        {"Note", "NOTE_I"}, {"Commentary", "CMT_I"}, {"Verse list", "BM_IV"}, {"Highlight", "HL_IH"}};
    QString text;
    for (const auto& [label, table] : kinds)
        text += QStringLiteral("\n- ") + tr(QLatin1String(label)) + QStringLiteral(": ") +
                QString::number(counts.get(QLatin1String(table))) + QLatin1Char(' ') + tr(QStringLiteral("row(s)"));
    return text;
}

std::shared_ptr<TextView> label(const QString& id, const QString& text, double size, bool bold)
{
    auto view = std::make_shared<TextView>();
    view->id = id;
    view->setText(text);
    view->layout_width = View::MATCH_PARENT;
    view->layout_height = View::WRAP_CONTENT;
    view->layout_marginTop = 4;
    // The default size of 0 leaves the view's own text size alone.
    if (size > 0)
        view->setTextSize(size);
    if (bold) {
        QFont font;
        font.setBold(true);
        view->typeface = font;
    }
    return view;
}

std::shared_ptr<LinearLayout> column(const QString& id, std::initializer_list<std::shared_ptr<View>> children)
{
    auto layout = std::make_shared<LinearLayout>();
    layout->id = id;
    layout->setOrientation(LinearLayout::VERTICAL);
    layout->layout_width = View::MATCH_PARENT;
    layout->layout_height = View::WRAP_CONTENT;
    for (const auto& child : children)
        layout->children.add(child);
    return layout;
}

std::shared_ptr<EditText> field(const QString& id, bool password)
{
    std::shared_ptr<EditText> view = password ? std::make_shared<MyPasswordEditText>() : std::make_shared<EditText>();
    view->id = id;
    view->layout_width = View::MATCH_PARENT;
    view->layout_height = View::WRAP_CONTENT;
    view->setSingleLine();
    view->textInputAction = TextInputAction::Next;
    return view;
}

// bounded(8990) gives 0 to 8989, so the code has four digits throughout: 1000 + 8989 = 9989.
QString drawConfirmCode() { return QString::number(1000 + QRandomGenerator::global()->bounded(8990)); }

} // namespace syncviews
