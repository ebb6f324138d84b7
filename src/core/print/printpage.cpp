#include "printpage.h"

#include "core/document/document.h"
#include "core/render/drawsurface.h"
#include "core/render/renderer.h"

#include <QPagedPaintDevice>
#include <QPainter>

QPageLayout blankPageLayout(int pageWidthMm, int pageHeightMm, const QMarginsF &marginsMm)
{
    // Portrait paper of the blank's height by its width, turned: the platform
    // then feeds and rotates it the way the blank goes through the printer.
    const QPageSize paper(QSizeF(pageHeightMm, pageWidthMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(paper, QPageLayout::Landscape, marginsMm, QPageLayout::Millimeter);
}

PrinterMetrics printerMetrics(const QPageLayout &layout, int dpiX, int dpiY)
{
    PrinterMetrics m;
    m.dpiX = dpiX > 0 ? dpiX : 600;
    m.dpiY = dpiY > 0 ? dpiY : m.dpiX;
    // Whole device dots, rounded the way the paint engines place their origin.
    const int dotsX = layout.paintRectPixels(m.dpiX).left() - layout.fullRectPixels(m.dpiX).left();
    const int dotsY = layout.paintRectPixels(m.dpiY).top() - layout.fullRectPixels(m.dpiY).top();
    m.leftOffset = double(dotsX) / m.dpiX;
    m.topOffset = double(dotsY) / m.dpiY;
    return m;
}

RenderResult drawBlankSide(QPainter &painter, const PrinterMetrics &metrics, const Document &document,
                           const RenderRequest &request)
{
    PainterSurface surface(painter, SurfaceKind::Printer, DeviceMapping::forPrinter(metrics));
    // Texts drawn before a field font is applied use it.
    surface.setFont(QFont(QStringLiteral("Times New Roman")));
    return BlankRenderer(document).drawData(surface, request);
}

bool printBlankPage(QPagedPaintDevice &device, const Document &document, const RenderRequest &request,
                    PrinterMetrics *used, QString *error)
{
    const PrinterMetrics metrics = printerMetrics(device.pageLayout(), device.logicalDpiX(), device.logicalDpiY());
    if (used)
        *used = metrics;
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("Не вдалося почати друк документа.");
        return false;
    }
    drawBlankSide(painter, metrics, document, request);
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("Не вдалося завершити друк документа.");
        return false;
    }
    return true;
}
