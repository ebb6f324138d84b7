// Renders an SVG icon into square PNG files for the hicolor icon theme.
//
// Usage: blankar-iconrender SOURCE.svg SIZE:OUTPUT.png [SIZE:OUTPUT.png...]

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>

// Exit code 2 is for bad arguments, 1 for a source that cannot be read or an image that cannot be
// written.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fputs("usage: blankar-iconrender SOURCE.svg SIZE:OUTPUT.png...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "blankar-iconrender: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    for (int i = 2; i < args.size(); ++i) {
        const int colon = args.at(i).indexOf(QLatin1Char(':'));
        bool ok = false;
        // Only text before the first colon is the size, and that text must not be empty:
        // "48:icons/a.png" gives size 48 and output "icons/a.png", while ":a.png" or no colon
        // leaves ok false.
        const int size = colon > 0 ? args.at(i).left(colon).toInt(&ok) : 0;
        if (!ok || size <= 0) {
            std::fprintf(stderr, "blankar-iconrender: bad target %s\n", qPrintable(args.at(i)));
            return 2;
        }
        // Each target gets a fresh image filled with transparency, so no earlier size shows
        // through.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        // The painter is ended before saving so that no painting is still pending on the image.
        painter.end();
        const QString output = args.at(i).mid(colon + 1);
        // Targets written before a failing one stay on disk; the run stops at the first failure.
        if (!image.save(output, "PNG")) {
            std::fprintf(stderr, "blankar-iconrender: cannot write %s\n", qPrintable(output));
            return 1;
        }
    }
    return 0;
}
