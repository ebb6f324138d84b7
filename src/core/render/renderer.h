#pragma once

#include "core/document/viewstate.h"

#include <QPoint>
#include <QString>
#include <QVector>

class DrawSurface;
struct Document;

// The hint the preview shows while the attestation results are to be typed.
extern const QString AttestationEntryHint;

// What a drawing of the table found for the attestation results.
enum class AttestationEntry {
    NotApplicable,  // drawn as a structured row from the sheet, or no table was drawn
    Empty,          // to be typed as free lines, none has text
    Filled,         // free lines were drawn
};

// An entry of the table that does not get a row of its own on the blank.
struct TableProblem
{
    enum Kind {
        BelowTable,   // its row falls below the last row of its page
        Overlapping,  // its row is drawn on a row another entry takes too
    };
    Kind kind = BelowTable;
    bool attestation = false;  // an attestation result rather than a subject
    int entry = 0;             // index of the subject, attestation name or typed line
    QString name;              // the subject or attestation name, or the typed line
};

// One side of one supplement to draw.
struct RenderRequest
{
    int graduate = -1;  // index into the document's list; -1 draws only the group's data
    bool backSide = false;
    PartSwitches parts;
    TableOptions options;
};

// What the drawing found, for the views that follow it.
struct RenderResult
{
    bool tableDrawn = false;  // the table of subjects was drawn: a front with the marks on
    AttestationEntry attestation = AttestationEntry::NotApplicable;
    QString hint;  // a tooltip for the preview, empty when nothing is to be typed
    // Entries of the table that would not be printed where they belong, each once.
    QVector<TableProblem> tableProblems;
};

// Draws the supplement at the layout's places on any surface: the preview's
// layers, a printer page or a PDF page. It only reads the document, so paper
// gets exactly what the preview shows.
class BlankRenderer
{
public:
    explicit BlankRenderer(const Document &document) : m_document(document) { }

    // The data of the requested side.
    RenderResult drawData(DrawSurface &surface, const RenderRequest &request) const;
    // What drawing the data would find, without a device: asked before a
    // print job, so the answer never depends on what the preview drew last.
    RenderResult examine(const RenderRequest &request) const;

    // The grey picture of the pre-printed blank, for the preview only: it
    // never goes on paper. The front returns where the attestation entry
    // field goes, in the surface's pixels; the back returns a null point.
    QPoint drawBlank(DrawSurface &surface, bool backSide) const;

private:
    const Document &m_document;
};
