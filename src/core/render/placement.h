#pragma once

#include <QPoint>
#include <QString>

class DrawSurface;
struct BlankModel;

// The hint the preview shows while the attestation results are to be typed.
extern const QString AttestationEntryHint;

// The data of one supplement, drawn at the layout's places on any surface: the
// preview's data layer or a printer or PDF page. What is drawn depends on the
// model only, so paper gets exactly what the preview shows.

// The inner spread (pages 2 and 3) of the current graduate. Leaves the
// attestation entry state and the preview hint in the model.
void FrontPlacement(DrawSurface &surface, BlankModel &model);
// Dates, school lines and profession lines: the data common to the group.
void FrontSharedPlacement(DrawSurface &surface, const BlankModel &model);
// The outer side (pages 1 and 4).
void BackPlacement(DrawSurface &surface, const BlankModel &model);
// The side the model says is shown.
void PlaceSide(DrawSurface &surface, BlankModel &model);

// The grey picture of the pre-printed blank, drawn on the preview's
// imitation layer only. The front one returns where the attestation entry
// field goes, in pixels of the preview.
QPoint FrontImitation(DrawSurface &surface, const BlankModel &model);
void BackImitation(DrawSurface &surface, const BlankModel &model);
