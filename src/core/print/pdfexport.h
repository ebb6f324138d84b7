#pragma once

#include "core/document/viewstate.h"

#include <QString>
#include <QVector>
#include <functional>

struct Document;

// Which side of the supplement a page carries.
enum class ExportSide { Front, Back, Both };

// Writes supplements to a PDF the way the printer gets them: only the data,
// at the layout's places, one landscape page of the blank's size per side,
// through the very placement the preview and the printer use.
struct PdfExport
{
    ExportSide side = ExportSide::Front;
    PartSwitches parts;
    TableOptions options;
    // Graduates by index into the document's list, in this order; none means
    // one page (or pair) without per-graduate data.
    QVector<int> graduates;
    // Called before each graduate with the count done so far; returning false stops.
    std::function<bool(int done, int total)> progress;
    int resolution = 1200;

    // Returns false with a message for the user when the file cannot be
    // written or the export was stopped.
    bool write(const Document &document, const QString &path, QString *error = nullptr) const;
};
