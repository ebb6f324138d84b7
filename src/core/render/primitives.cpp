/*
 * Draws text, rules and preview erasures placed in millimetres on a DrawSurface, mapping each
 * position through the surface's DeviceMapping, and puts field fonts in force. Every text has the
 * bottom of its cell on the mapped Y, so its top is that Y minus the text height. Centring rounds
 * one way on paper and another on the preview. Fitting measures each candidate font on the surface
 * itself, so the surface's font changes during the search and is set again once a choice is made.
 */
#include "primitives.h"

#include "core/render/drawsurface.h"
#include "core/render/textfit.h"
#include "core/util/numbers.h"

#include <QFont>

using Numbers::nearest;

namespace {

double previewScale(const DrawSurface &surface)
{
    return double(surface.mapping().scale());
}

}  // namespace

void drawTextMm(DrawSurface &surface, int x, const QString &text, double y)
{
    const int h = surface.textHeight(text);
    const DeviceMapping &m = surface.mapping();
    surface.textOut(m.x(x), m.y(y) - h, text);
}

void drawCentredTextMm(DrawSurface &surface, int x, const QString &text, double y)
{
    const int w = surface.textWidth(text);
    const int h = surface.textHeight(text);
    const DeviceMapping &m = surface.mapping();
    // On the preview the half width stays fractional until the one rounding;
    // on paper the mapped centre and the rounded half width are both whole.
    const int left = m.isPrinter() ? m.x(x) - nearest(w / 2.0) : nearest(x * previewScale(surface) - w / 2.0);
    surface.textOut(left, m.y(y) - h, text);
}

void textInSegment(DrawSurface &surface, const Segment &segment, const QString &text)
{
    const int w = surface.textWidth(text);
    const int h = surface.textHeight(text);
    const DeviceMapping &m = surface.mapping();
    // The segment's midpoint in millimetres, kept fractional: a segment at 10 of length 7 centres
    // on 13.5.
    const double centre = segment.x + segment.length / 2.0;
    const int left = m.isPrinter() ? m.x(centre) - nearest(w / 2.0) : nearest(centre * previewScale(surface) - w / 2.0);
    surface.textOut(left, m.y(segment.y) - h, text);
}

void drawHorizontalLineMm(DrawSurface &surface, int x, int length, double y)
{
    const DeviceMapping &m = surface.mapping();
    const int dy = m.y(y);
    surface.line(m.x(x), dy, m.x(x + length), dy);
}

void segmentLine(DrawSurface &surface, const Segment &segment)
{
    drawHorizontalLineMm(surface, segment.x, segment.length, segment.y);
}

void eraseBandMm(DrawSurface &surface, int x1, int x2, double y)
{
    if (surface.isPrinter())
        return;
    const DeviceMapping &m = surface.mapping();
    const int bottom = m.y(y);
    // The band reaches from the mapped Y up by the height of the letter "l" in the current font,
    // and across from the mapped x1 to x2.
    surface.fillRect(m.x(x1), bottom - surface.textHeight(QStringLiteral("l")), m.x(x2), bottom);
}

void eraseTextMm(DrawSurface &surface, int x, const QString &text, double y)
{
    if (surface.isPrinter())
        return;
    // The two spaces widen the wiped cell on both sides once it is centred on x.
    const QString padded = text + QLatin1String("  ");
    const int w = surface.textWidth(padded);
    const int left = nearest(x * previewScale(surface) - (w / 2));  // the half width truncated
    const int bottom = surface.mapping().y(y);
    surface.fillRect(left, bottom - surface.textHeight(padded), left + w, bottom);
}

void applyFieldFont(DrawSurface &surface, const QFont &font)
{
    surface.setFont(font);
    surface.setTextColor(Qt::black);
    // Only the preview's data layer is zoomed; other kinds of surface keep the height that setFont
    // gave.
    if (surface.kind() == SurfaceKind::PreviewData)
        surface.setFontHeight(scaledFontHeight(surface.fontHeight(), surface.mapping().zoomFactor()));
}

int applyFittedFont(DrawSurface &surface, const QFont &fieldFont, const QString &text, int room)
{
    applyFieldFont(surface, fieldFont);
    const int natural = surface.textWidth(text);
    // Already narrow enough: the field font stays in force and no fitting is tried.
    if (natural <= room)
        return natural;
    // A font given in pixels has no point size to step down from: it is only condensed.
    const double points = qMax(0.0, fieldFont.pointSizeF());
    // The measuring callback puts each tried font in force, so after the search the surface holds
    // whichever font was tried last; both branches below set the font again for that reason.
    const TextFit::Setting setting = TextFit::choose(points, room, [&](int stretch, double size) {
        applyFieldFont(surface, TextFit::fontAt(fieldFont, stretch, size));
        return surface.textWidth(text);
    });
    if (!setting.fits) {
        applyFieldFont(surface, fieldFont);
        return natural;
    }
    applyFieldFont(surface, TextFit::fontAt(fieldFont, setting.stretch, setting.pointSize));
    return surface.textWidth(text);
}

int scaledFontHeight(int height, float zoom)
{
    // For example, a height of 20 at zoom 1.5 gives 30.
    return nearest(double(height) * double(zoom));
}
