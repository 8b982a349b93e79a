#include "ProgramIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon programIcon()
{
    // The host is a static library: its resources are only linked in when named.
    Q_INIT_RESOURCE(host);
    QSvgRenderer svg(QStringLiteral(":/host/lumenverse.svg"));
    QIcon icon;
    if (!svg.isValid())
        return icon;
    for (const int size : {LUMENVERSE_ICON_SIZES}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
