#pragma once

// Millimetres on the blank to device units. Positions are measured from the
// left and top edges of the paper; device coordinates are rounded half to
// even, so a value lands on the same pixel on every machine.

// The screen preview. Scale X and Y are always equal: pixels per millimetre
// of the zoomed screen.
class PreviewMapping
{
public:
    static constexpr float InitialZoom = 1.5f;

    explicit PreviewMapping(int screenResolution = systemScreenResolution());

    // Logical pixels per inch of the primary screen, or the value fixed by
    // setScreenResolutionOverride (tests, headless runs); 96 without a screen.
    static int systemScreenResolution();
    // 0 lets the screen decide again.
    static void setScreenResolutionOverride(int dpi);

    int screenResolution() const { return m_screenResolution; }
    // Recomputes the scale for the current zoom factor.
    void setScreenResolution(int dpi);

    float zoomFactor() const { return m_zoom; }
    // Stores the zoom factor and recomputes the scale (setZoom).
    void setZoomFactor(float zoom);

    float scaleX() const { return m_scale; }
    float scaleY() const { return m_scale; }

    // Scale from the zoom factor: screen resolution × zoom / 25.4.
    void setZoom();
    // Scale that shows pageHeightMm in pixels; returns the zoom factor it means.
    float fitZoom(int pageHeightMm, int pixels);

    int toPixelsX(double mm) const;
    int toPixelsY(double mm) const;

private:
    int m_screenResolution;
    float m_zoom = InitialZoom;
    float m_scale = 0;
};

// What a print job reads from the printer: its resolution and the offset of
// the printable area from the physical edges of the sheet, in inches.
struct PrinterMetrics
{
    int dpiX = 600;
    int dpiY = 600;
    double leftOffset = 0;
    double topOffset = 0;
};

// The mapping one drawing surface uses: the preview's (a snapshot of the
// zoom and scale) or the printer's.
class DeviceMapping
{
public:
    static DeviceMapping forPreview(const PreviewMapping &preview);
    static DeviceMapping forPrinter(const PrinterMetrics &printer);

    bool isPrinter() const { return m_printer; }

    int x(double mm) const;
    int y(double mm) const;

    // Preview only: pixels per millimetre, zoom factor, screen resolution.
    float scale() const { return m_scale; }
    float zoomFactor() const { return m_zoom; }
    int screenResolution() const { return m_screenResolution; }

    // Printer only.
    const PrinterMetrics &printer() const { return m_metrics; }

    // Device units per millimetre across the paper, to give widths in mm.
    double unitsPerMmX() const { return m_printer ? m_metrics.dpiX / 25.4 : double(m_scale); }

    // Pixels per inch at which point sizes become device pixels.
    int resolutionY() const { return m_printer ? m_metrics.dpiY : m_screenResolution; }

private:
    DeviceMapping() = default;

    bool m_printer = false;
    float m_scale = 1;
    float m_zoom = 1;
    int m_screenResolution = 96;
    PrinterMetrics m_metrics;
};
