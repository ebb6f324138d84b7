#pragma once

#include "core/layout/blanklayout.h"

#include <QString>

class DrawSurface;
class QFont;

// Text primitives: the text stands on its line (the bottom of its cell at Y);
// X is the cell's left edge or the point the cell is centred on. Nothing is
// clipped, wrapped or shrunk here: fitting chooses the font beforehand.
void drawTextMm(DrawSurface &surface, int x, const QString &text, double y);
void drawCentredTextMm(DrawSurface &surface, int x, const QString &text, double y);
void textInSegment(DrawSurface &surface, const Segment &segment, const QString &text);

void drawHorizontalLineMm(DrawSurface &surface, int x, int length, double y);
void segmentLine(DrawSurface &surface, const Segment &segment);

// Preview only (they draw nothing on paper): wipe a band one line of text
// high, or the cell of a text centred on x, so a line being typed can be
// drawn again.
void eraseBandMm(DrawSurface &surface, int x1, int x2, double y);
void eraseTextMm(DrawSurface &surface, int x, const QString &text, double y);

// Puts a field font (or any font given in points) in force on the surface.
// Paper gets the true point size; the preview's data layer gets the pixel
// height at the screen's resolution scaled by the zoom factor.
void applyFieldFont(DrawSurface &surface, const QFont &font);

// Puts the field font in force, condensed or set smaller as far as the
// fitting rule (TextFit::choose) needs for `text` to be at most `room` device
// units wide, measured on this surface. Returns the text's width as it will
// be drawn; when it is wider than the room, the field font itself is in force.
int applyFittedFont(DrawSurface &surface, const QFont &fieldFont, const QString &text, int room);

// A character height in pixels after zooming: nearest(height × zoom).
int scaledFontHeight(int height, float zoom);
