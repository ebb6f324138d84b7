#pragma once

#include "core/render/devicemapping.h"
#include "core/render/renderer.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QPainter;
struct Document;

// One sheet of the blank as every paged device gets it: landscape, as wide as
// the blank and as high as it, never scaled to fit anything.

// The blank's paper: width pageHeightMm and length pageWidthMm turned to
// landscape, with the given margins (none unless the device insists).
QPageLayout blankPageLayout(int pageWidthMm, int pageHeightMm, const QMarginsF &marginsMm = QMarginsF());

// What the printer mapping needs from a device set up with that layout: its
// resolution and how far its first printable dot lies from the sheet's edges.
// The device draws from the layout's paint rectangle, so the margins are the offsets.
PrinterMetrics printerMetrics(const QPageLayout &layout, int dpiX, int dpiY);

// The requested side, drawn on the painter's current page with the printer
// mapping. Only the data: the imitation of the blank never goes on paper.
RenderResult drawBlankSide(QPainter &painter, const PrinterMetrics &metrics, const Document &document,
                           const RenderRequest &request);

// One page on a device whose page layout is already set: begins the
// document, draws the requested side, ends the document. Returns false with
// a message for the user when the document cannot begin.
bool printBlankPage(QPagedPaintDevice &device, const Document &document, const RenderRequest &request,
                    PrinterMetrics *used = nullptr, QString *error = nullptr);
