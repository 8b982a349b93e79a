/*
 * Joins the licence and description fields of a conf into the texts shown to a reader;
 * informationText builds on licenceText.
 */
#include "ModuleInfo.h"

namespace content {

QString ModuleInfo::licenceText() const
{
    QStringList lines;
    for (const QString& line : {distributionLicense, copyright, copyrightNotes}) {
        const QString trimmed = line.trimmed();
        // The comparison ignores case, and the first spelling is the one kept.
        bool repeated = false;
        for (const QString& kept : lines)
            repeated = repeated || kept.compare(trimmed, Qt::CaseInsensitive) == 0;
        if (!trimmed.isEmpty() && !repeated)
            lines.append(trimmed);
    }
    return lines.join(u'\n');
}

QString ModuleInfo::informationText() const
{
    const auto html = [](const QString& text) {
        // Escaping comes before the breaks, or the "<br>" tags would be escaped too.
        return text.trimmed().toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
    };
    const QString told = html(about);
    const QString licence = html(licenceText());
    if (told.isEmpty() || licence.isEmpty())
        return told + licence;
    return told + QStringLiteral("<br><br>") + licence;
}

} // namespace content
