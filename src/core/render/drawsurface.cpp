/*
 * Implements the drawing surfaces. The base class keeps the font, the colours and the mapping, and
 * turns point sizes into pixels. PainterSurface draws through a live QPainter. RecordingSurface
 * stores each text, line and fill together with its measured size, so placement can be tested.
 * Both measure text with deviceFont, so the preview and the recording resolve point sizes the same
 * way, while on a printer the font passes through unchanged and the device applies its own
 * resolution.
 */
#include "drawsurface.h"

#include "core/util/numbers.h"

#include <QFontMetrics>
#include <QPainter>

DrawSurface::DrawSurface(SurfaceKind kind, const DeviceMapping &mapping) : m_kind(kind), m_mapping(mapping) { }

DrawSurface::~DrawSurface() = default;

void DrawSurface::setFont(const QFont &font)
{
    m_font = font;
}

int DrawSurface::fontHeight() const
{
    // An explicit pixel size wins. Otherwise points convert at the mapping's vertical resolution:
    // 12 pt is 16 pixels at 96 dpi and 100 at 600 dpi.
    if (m_font.pixelSize() > 0)
        return m_font.pixelSize();
    return Numbers::nearest(m_font.pointSizeF() * m_mapping.resolutionY() / 72.0);
}

void DrawSurface::setFontHeight(int pixels)
{
    // A negative height, as fonts of old keep it, means the same character height.
    m_font.setPixelSize(qMax(1, qAbs(pixels)));
}

QFont DrawSurface::deviceFont() const
{
    // A printer gets the point size itself and resolves it against its own dots. On the preview
    // the pixel size is fixed, so the image's own resolution cannot change the text height.
    if (isPrinter() || m_font.pixelSize() > 0)
        return m_font;
    QFont f = m_font;
    f.setPixelSize(qMax(1, fontHeight()));
    return f;
}

// ---------------------------------------------------------------------------

PainterSurface::PainterSurface(QPainter &painter, SurfaceKind kind, const DeviceMapping &mapping)
    : DrawSurface(kind, mapping), m_painter(painter)
{
}

int PainterSurface::textWidth(const QString &text) const
{
    return QFontMetrics(deviceFont(), m_painter.device()).horizontalAdvance(text);
}

int PainterSurface::textHeight(const QString &) const
{
    const QFontMetrics fm(deviceFont(), m_painter.device());
    return fm.ascent() + fm.descent();
}

void PainterSurface::textOut(int x, int y, const QString &text)
{
    const QFont f = deviceFont();
    const QFontMetrics fm(f, m_painter.device());
    m_painter.save();
    // The cell is blanked first, so earlier text under it disappears. The baseline goes at y plus
    // the ascent, which makes y the top of the cell.
    m_painter.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.ascent() + fm.descent()), backgroundColor());
    m_painter.setFont(f);
    m_painter.setPen(textColor());
    m_painter.drawText(QPoint(x, y + fm.ascent()), text);
    m_painter.restore();
}

void PainterSurface::line(int x1, int y1, int x2, int y2)
{
    m_painter.save();
    // With antialiasing off, the cosmetic pen covers whole device pixels only.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setPen(QPen(penColor(), 0));  // cosmetic: one device pixel
    m_painter.drawLine(x1, y1, x2, y2);
    m_painter.restore();
}

void PainterSurface::fillRect(int left, int top, int right, int bottom)
{
    // Empty or inverted rectangles draw nothing.
    if (right > left && bottom > top)
        m_painter.fillRect(QRect(left, top, right - left, bottom - top), backgroundColor());
}

// ---------------------------------------------------------------------------

RecordingSurface::RecordingSurface(SurfaceKind kind, const DeviceMapping &mapping)
    : DrawSurface(kind, mapping), m_reference(1, 1, QImage::Format_ARGB32)
{
    // The 1×1 image is used only to measure on: its dots per metre match the mapping, so font
    // metrics come out as on the target. At 96 dpi this is 96 / 0.0254 = 3779.5, rounded to 3780.
    const int dpm = Numbers::nearest(mapping.resolutionY() / 0.0254);
    m_reference.setDotsPerMeterX(dpm);
    m_reference.setDotsPerMeterY(dpm);
}

void RecordingSurface::setFixedMetrics(int charWidth, int cellHeight)
{
    m_charWidth = charWidth;
    m_cellHeight = cellHeight;
}

int RecordingSurface::textWidth(const QString &text) const
{
    // Fixed metrics make widths independent of the fonts installed: with charWidth 10, "abc"
    // measures 30.
    if (m_charWidth > 0)
        return m_charWidth * int(text.size());
    return QFontMetrics(deviceFont(), &m_reference).horizontalAdvance(text);
}

int RecordingSurface::textHeight(const QString &) const
{
    if (m_cellHeight > 0)
        return m_cellHeight;
    const QFontMetrics fm(deviceFont(), &m_reference);
    return fm.ascent() + fm.descent();
}

void RecordingSurface::textOut(int x, int y, const QString &text)
{
    // The font is stored as it was set, not as the device font, with its pixel height alongside.
    m_texts.append({x, y, textWidth(text), textHeight(text), text, font(), fontHeight(), textColor()});
}

void RecordingSurface::line(int x1, int y1, int x2, int y2)
{
    m_lines.append({x1, y1, x2, y2, penColor()});
}

void RecordingSurface::fillRect(int left, int top, int right, int bottom)
{
    // QRect's right and bottom are inclusive, so one is taken off to keep the exclusive edges the
    // interface promises. Empty rectangles are recorded too.
    m_fills.append(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

const RecordingSurface::Text *RecordingSurface::findText(const QString &text) const
{
    for (const Text &t : m_texts) {
        if (t.text == text)
            return &t;
    }
    return nullptr;
}

void RecordingSurface::clear()
{
    // Only the records are cleared; fixed metrics, the font and the colours stay.
    m_texts.clear();
    m_lines.clear();
    m_fills.clear();
}
