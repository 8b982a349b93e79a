/*
 * Turns the source of a picture into an icon from the dictionary file behind the text. The source
 * is read as a row number or looked up as a stored file name; an unreadable source, a failed load
 * or a null icon gives none.
 */
#include "textstyle/MyDocumentImageGetter.h"

#include "db/MyDictDbFile.h"
#include "db/MyDictDbSQL.h"
#include "prgutil/PlatformUtil.h"

namespace {

int rowOf(const QString& text)
{
    // Nine digits at most keep toInt in range: 999999999 fits an int, ten digits might not.
    if (text.isEmpty() || text.size() > 9)
        return -1;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return text.toInt();
}

} // namespace

std::optional<QIcon> MyDocumentImageGetter::getDrawable(const QString& source) const
{
    auto* file = dynamic_cast<MyDictDbFile*>(sourceDb.get());
    if (!file) // user databases store no pictures
        return std::nullopt;
    int row = -1;
    if (source.startsWith(QLatin1String("myfile://"))) {
        row = rowOf(source.mid(9));
    } else if (!source.contains(QLatin1String(":/"))) {
        // Digits win over names: "12" means row 12 and is not looked up as a file name.
        row = rowOf(source);
        if (row < 0 && !source.isEmpty())
            row = file->getFileId(source);
    }
    if (row < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    try {
        bytes = file->getImageContent(row);
    } catch (const std::exception&) {
        // A row the module does not hold: the source is then tried as an address.
        return std::nullopt;
    }
    if (!bytes)
        return std::nullopt;
    const QIcon icon = SpecUtil::convertByteArrayToImageProvider(*bytes);
    if (icon.isNull())
        return std::nullopt;
    return icon;
}
