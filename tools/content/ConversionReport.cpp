/*
 * Counts what a conversion reports by kind and keeps the first few places as examples, which the
 * summary sorts back to their kinds by the text before the colon.
 */
#include "ConversionReport.h"

namespace content {

namespace {
constexpr int kExamplesPerKind = 3;
}

void ConversionReport::add(const QString& kind, const QString& where)
{
    // A new kind starts from 0, so its first report makes 1. Reports without a place count too:
    // after three of them no example of that kind is kept.
    const int n = ++counts[kind];
    if (!where.isEmpty() && n <= kExamplesPerKind)
        examples.append(kind + QStringLiteral(": ") + where);
}

QString ConversionReport::summary() const
{
    QStringList lines;
    // The map is walked in key order, so the lines come sorted by kind, not in the order reported.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        QStringList where;
        const QString prefix = it.key() + QStringLiteral(": ");
        for (const QString& example : examples) {
            if (example.startsWith(prefix))
                where.append(example.mid(prefix.size()));
        }
        QString line = QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
        if (!where.isEmpty())
            line += QStringLiteral(" (e.g. %1)").arg(where.join(QStringLiteral(", ")));
        lines.append(line);
    }
    return lines.join(u'\n');
}

} // namespace content
