#pragma once

#include <QPoint>
#include <QString>

class DrawSurface;
struct Document;

// The hint the preview shows while the attestation results are to be typed.
extern const QString AttestationEntryHint;

// The data of one supplement, drawn at the layout's places on any surface: the
// preview's data layer or a printer or PDF page. What is drawn depends on the
// model only, so paper gets exactly what the preview shows.

// The inner spread (pages 2 and 3) of the current graduate. Leaves the
// attestation entry state and the preview hint in the model.
void drawFrontData(DrawSurface &surface, Document &model);
// Dates, school lines and profession lines: the data common to the group.
void drawFrontGroupData(DrawSurface &surface, const Document &model);
// The outer side (pages 1 and 4).
void drawBackData(DrawSurface &surface, const Document &model);
// The side the model says is shown.
void drawDataSide(DrawSurface &surface, Document &model);

// The grey picture of the pre-printed blank, drawn on the preview's
// imitation layer only. The front one returns where the attestation entry
// field goes, in pixels of the preview.
QPoint drawFrontBlank(DrawSurface &surface, const Document &model);
void drawBackBlank(DrawSurface &surface, const Document &model);
