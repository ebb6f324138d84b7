/*
 * Converts millimetres on the blank into device units, for the screen preview and for printers.
 * PreviewMapping holds a screen resolution and a zoom factor, and keeps m_scale (pixels per
 * millimetre) in step by calling setZoom whenever either one changes. DeviceMapping takes a copy
 * of that scale, or of a printer's metrics, when it is built, so a surface that is already drawing
 * does not see later zoom changes. The printer path subtracts the offset of the printable area, in
 * inches, and then multiplies by dots per inch.
 */
#include "devicemapping.h"

#include "core/util/numbers.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
// Shared by the whole process; zero means no override is set.
int g_screenResolutionOverride = 0;
}

PreviewMapping::PreviewMapping(int screenResolution) : m_screenResolution(screenResolution > 0 ? screenResolution : 96)
{
    setZoom();
}

int PreviewMapping::systemScreenResolution()
{
    if (g_screenResolutionOverride > 0)
        return g_screenResolutionOverride;
    // Only a GUI application has screens, so console runs and tests take the 96 below.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return qMax(1, Numbers::nearest(screen->logicalDotsPerInchY()));
    }
    return 96;
}

void PreviewMapping::setScreenResolutionOverride(int dpi)
{
    g_screenResolutionOverride = qMax(0, dpi);
}

void PreviewMapping::setScreenResolution(int dpi)
{
    m_screenResolution = dpi > 0 ? dpi : 96;
    setZoom();
}

void PreviewMapping::setZoomFactor(float zoom)
{
    m_zoom = zoom;
    setZoom();
}

void PreviewMapping::setZoom()
{
    // Computed wide, then kept as a 32-bit float like the zoom factor itself.
    m_scale = static_cast<float>(double(m_screenResolution) * double(m_zoom) / 25.4);
}

// Example: a 200 mm page in 800 pixels gives a scale of 4 pixels per mm, which at 96 dpi is a zoom
// of 4 × 25.4 / 96 ≈ 1.058. A non-positive height leaves both the scale and the zoom unchanged.
float PreviewMapping::fitZoom(int pageHeightMm, int pixels)
{
    if (pageHeightMm <= 0)
        return m_zoom;
    m_scale = static_cast<float>(double(pixels) / double(pageHeightMm));
    m_zoom = static_cast<float>(double(m_scale) * 25.4 / double(m_screenResolution));
    return m_zoom;
}

int PreviewMapping::toPixelsX(double mm) const
{
    return Numbers::nearest(mm * double(m_scale));
}

int PreviewMapping::toPixelsY(double mm) const
{
    return Numbers::nearest(mm * double(m_scale));
}

DeviceMapping DeviceMapping::forPreview(const PreviewMapping &preview)
{
    DeviceMapping m;
    m.m_printer = false;
    m.m_scale = preview.scaleX();
    m.m_zoom = preview.zoomFactor();
    m.m_screenResolution = preview.screenResolution();
    return m;
}

DeviceMapping DeviceMapping::forPrinter(const PrinterMetrics &printer)
{
    DeviceMapping m;
    m.m_printer = true;
    m.m_metrics = printer;
    return m;
}

int DeviceMapping::x(double mm) const
{
    // Example: 25.4 mm with a left offset of 0.1 inch at 600 dpi gives (1 − 0.1) × 600 = 540 dots
    // from the first printable dot.
    if (m_printer)
        return Numbers::nearest((mm / 25.4 - m_metrics.leftOffset) * m_metrics.dpiX);
    return Numbers::nearest(mm * double(m_scale));
}

int DeviceMapping::y(double mm) const
{
    if (m_printer)
        return Numbers::nearest((mm / 25.4 - m_metrics.topOffset) * m_metrics.dpiY);
    return Numbers::nearest(mm * double(m_scale));
}
