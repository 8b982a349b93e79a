// Renders an SVG icon into PNG files of the given square sizes, for the
// desktop's icon theme: lumenverse-iconrender ICON.svg OUTDIR SIZE...
// writes OUTDIR/SIZExSIZE.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QGuiApplication is constructed, so this must come first;
    // it lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: lumenverse-iconrender ICON.svg OUTDIR SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(args.at(0));
    if (!svg.isValid()) {
        std::fprintf(stderr, "lumenverse-iconrender: cannot read %s\n", qPrintable(args.at(0)));
        return 1;
    }
    if (!QDir().mkpath(args.at(1)))
        return 1;
    for (const QString& arg : args.mid(2)) {
        bool ok = false;
        const int size = arg.toInt(&ok);
        // Sizes are handled in order, so a bad one ends the run after the PNG files of the earlier
        // sizes are written. At 4096, the largest size, the image takes 4096 * 4096 * 4 bytes,
        // which is 64 MiB.
        if (!ok || size < 1 || size > 4096) {
            std::fprintf(stderr, "lumenverse-iconrender: bad size %s\n", qPrintable(arg));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, size, size));
        // The painter must let go of the image before it is saved.
        painter.end();
        const QString path = QStringLiteral("%1/%2x%2.png").arg(args.at(1)).arg(size);
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "lumenverse-iconrender: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
