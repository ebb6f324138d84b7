#pragma once

#include "core/render/devicemapping.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

class QPainter;

// The three places the blank is drawn on. The preview's two layers share the
// preview mapping; only the data layer scales field fonts by the zoom.
enum class SurfaceKind {
    PreviewImitation,
    PreviewData,
    Printer,
};

// A canvas in device units with a current font, a text colour, a pen colour
// and a white background. It knows its mapping, so the drawing primitives
// need no global switch to tell the preview from paper.
class DrawSurface
{
public:
    DrawSurface(SurfaceKind kind, const DeviceMapping &mapping);
    virtual ~DrawSurface();

    SurfaceKind kind() const { return m_kind; }
    bool isPrinter() const { return m_kind == SurfaceKind::Printer; }
    const DeviceMapping &mapping() const { return m_mapping; }

    // The font as set: a point size keeps its physical meaning on paper.
    const QFont &font() const { return m_font; }
    void setFont(const QFont &font);
    // Character height in device pixels (the em height, without leading).
    int fontHeight() const;
    void setFontHeight(int pixels);

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { m_textColor = color; }
    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color) { m_penColor = color; }
    QColor backgroundColor() const { return Qt::white; }

    virtual int textWidth(const QString &text) const = 0;
    // Height of the text cell: ascent + descent, no external leading.
    virtual int textHeight(const QString &text) const = 0;
    // The cell's top-left corner at (x, y); the cell is filled with the
    // background first, so a text wipes what lies under its own cell.
    virtual void textOut(int x, int y, const QString &text) = 0;
    // One device pixel wide, in the pen colour.
    virtual void line(int x1, int y1, int x2, int y2) = 0;
    // Right and bottom are outside the filled area.
    virtual void fillRect(int left, int top, int right, int bottom) = 0;

protected:
    // The font handed to the device: on the preview a point size becomes
    // pixels at the screen's resolution, whatever the image's own resolution.
    QFont deviceFont() const;

private:
    SurfaceKind m_kind;
    DeviceMapping m_mapping;
    QFont m_font;
    QColor m_textColor = Qt::black;
    QColor m_penColor = Qt::black;
};

// Draws through a QPainter: on the preview's images, or on a printer or PDF
// page. The painter must stay active while the surface is used.
class PainterSurface : public DrawSurface
{
public:
    PainterSurface(QPainter &painter, SurfaceKind kind, const DeviceMapping &mapping);

    int textWidth(const QString &text) const override;
    int textHeight(const QString &text) const override;
    void textOut(int x, int y, const QString &text) override;
    void line(int x1, int y1, int x2, int y2) override;
    void fillRect(int left, int top, int right, int bottom) override;

private:
    QPainter &m_painter;
};

// Remembers what was drawn where, for tests of placement. Text is measured
// with the real font at the surface's resolution, or with fixed metrics
// (every character the same width, every cell the same height) when set.
class RecordingSurface : public DrawSurface
{
public:
    struct Text
    {
        int left;
        int top;
        int width;
        int height;
        QString text;
        QFont font;  // as set on the surface
        int fontHeight;
        QColor color;
    };
    struct Line
    {
        int x1, y1, x2, y2;
        QColor color;
    };

    RecordingSurface(SurfaceKind kind, const DeviceMapping &mapping);

    void setFixedMetrics(int charWidth, int cellHeight);

    int textWidth(const QString &text) const override;
    int textHeight(const QString &text) const override;
    void textOut(int x, int y, const QString &text) override;
    void line(int x1, int y1, int x2, int y2) override;
    void fillRect(int left, int top, int right, int bottom) override;

    const QVector<Text> &texts() const { return m_texts; }
    const QVector<Line> &lines() const { return m_lines; }
    const QVector<QRect> &fills() const { return m_fills; }
    // The first text drawn with exactly this content, or null.
    const Text *findText(const QString &text) const;
    void clear();

private:
    QImage m_reference;  // a device of the surface's resolution to measure on
    int m_charWidth = 0;
    int m_cellHeight = 0;
    QVector<Text> m_texts;
    QVector<Line> m_lines;
    QVector<QRect> m_fills;
};
