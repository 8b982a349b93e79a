/*
 * Turns the raw cells of one style row into typed values. ofElement picks the row, and the readers
 * fetch their cell through cell() and then decide what an empty or unreadable one means: no value,
 * a default or an exception.
 */
#include "svg/SVGStyleCells.h"

#include "db/MyMapDb.h"
#include "svg/SVGDoc.h"
#include "util/MyDataStore.h"
#include "util/MyException.h"

std::optional<SVGStyleCells> SVGStyleCells::ofElement(SVGDoc* doc, int elemId)
{
    if (!doc || !doc->mapDb || elemId < 0)
        return std::nullopt;
    MyDataStore* store = doc->mapDb->getSvgElemOtherDS();
    if (!store)
        throw MyException(QStringLiteral("The map module has no element styles."));
    return SVGStyleCells(*store, elemId);
}

QVariant SVGStyleCells::cell(int column) { return m_store.getValueAt(m_row, column); }

std::optional<qint64> SVGStyleCells::optionalLong(int column)
{
    const QVariant v = cell(column);
    if (v.isNull())
        return std::nullopt;
    if (v.metaType().id() == QMetaType::QString) {
        const QString text = v.toString().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        bool ok = false;
        qint64 n = 0;
        // A text of up to seven characters has no alpha digits and is made opaque: "#102030"
        // becomes 0xFF102030, while "#80102030" keeps its own 0x80.
        if (text.startsWith(QLatin1Char('#')))
            n = qint64(text.mid(1).toUInt(&ok, 16)) | (text.size() <= 7 ? 0xFF000000LL : 0);
        else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            n = text.mid(2).toLongLong(&ok, 16);
        else
            n = text.toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<quint32> SVGStyleCells::optionalColor(int column)
{
    const auto n = optionalLong(column);
    if (!n)
        return std::nullopt;
    // Keeping the low 32 bits lets a colour stored as a negative signed number through: -16777216
    // becomes 0xFF000000.
    return quint32(quint64(*n) & 0xFFFFFFFFu);
}

std::optional<QString> SVGStyleCells::optionalText(int column)
{
    const QVariant v = cell(column);
    if (v.isNull() || v.toString().isEmpty())
        return std::nullopt;
    return v.toString();
}

int SVGStyleCells::integer(int column, int def)
{
    const auto n = optionalLong(column);
    return n ? int(*n) : def;
}

double SVGStyleCells::requiredDouble(int column, const char* what)
{
    const QVariant v = cell(column);
    bool ok = false;
    // An empty cell leaves ok false, so it throws below just like a text that is no number; a
    // stored 0 passes.
    const double d = v.isNull() ? 0 : v.toDouble(&ok);
    if (!ok)
        throw MyException(QStringLiteral("The map element %1 has no %2.").arg(m_row).arg(QLatin1String(what)));
    return d;
}

std::optional<quint32> SVGStyleCells::withAlpha(std::optional<quint32> color, std::optional<qint64> alpha)
{
    // The alpha inside the colour is replaced, not blended: 0xFF102030 with alpha 128 gives
    // 0x80102030.
    if (color && alpha && *alpha >= 0)
        return (*color & 0xFFFFFFu) | (quint32(*alpha & 0xFF) << 24);
    return color;
}
