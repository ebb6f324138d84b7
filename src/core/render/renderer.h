#pragma once

#include "core/document/viewstate.h"
#include "core/layout/blanklayout.h"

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

// The side the view shows, of the graduate selected, with the switches and options in force.
RenderRequest shownSide(const ViewState &view);

// The texts that are given a room on the blank, as overflows name them.
enum class TextField {
    Series,
    Number,
    FullName1,
    FullName2,
    StudyStart,  // a part of the date: day, month or year
    StudyEnd,
    School1,
    School2,
    Profession1,
    Profession2,
    Profession3,
    Subject,      // a subject name, or one row of a broken one
    Attestation,  // an attestation name drawn as a row of the table
    CommissionDate,
    Qualification,  // one printed line of the qualification
    CommissionHead,
    Director,
    RegistrationNumber,
    IssueDate,
};

// A text wider than its room even after fitting (with fitting off: as set).
// It was drawn as it is, so on paper it runs past its line, over the fold or
// off the page; or, with no room at all, it was not drawn.
struct TextOverflow
{
    TextField field = TextField::Series;
    // Subject: the index into the document's subject names; Attestation: into
    // the attestation names; Qualification: the printed line, 0 being the one
    // on the qualification's first line. Otherwise -1.
    int item = -1;
    QString text;
    double neededMm = 0;     // the text's width as drawn
    double availableMm = 0;  // its room; 0 when no line was left for it (not drawn)
};

// What the drawing found, for the views that follow it.
struct RenderResult
{
    bool tableDrawn = false;  // the table of subjects was drawn: a front with the marks on
    AttestationEntry attestation = AttestationEntry::NotApplicable;
    QString hint;  // a tooltip for the preview, empty when nothing is to be typed
    // Entries of the table that would not be printed where they belong, each once.
    QVector<TableProblem> tableProblems;
    // Texts that do not fit, in the order drawn. Measured on the surface drawn
    // on; examine() measures as a printer does.
    QVector<TextOverflow> overflows;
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

    // One school line as the data layer sets it, for the preview while the
    // line is being typed (line is School1 or School2).
    void drawSchoolLine(DrawSurface &surface, LineId line, const QString &text, const TableOptions &options) const;

    // The grey picture of the pre-printed blank, for the preview only: it
    // never goes on paper. The front returns where the attestation entry
    // field goes, in the surface's pixels; the back returns a null point.
    QPoint drawBlank(DrawSurface &surface, bool backSide) const;

private:
    const Document &m_document;
};
