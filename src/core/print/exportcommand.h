#pragma once

#include "core/print/pdfexport.h"

#include <QString>
#include <QVector>

struct Document;
struct StoreOptions;

// What a command without a window works on: the group data, fonts and
// options of a settings file (or the user's store), a layout, and a sheet.
struct HeadlessSources
{
    QString sheetPath;
    QString layoutPath;    // empty: the layout file the settings name, else the first-start layout
    QString settingsPath;  // a plain INI with the store's sections; empty: the user's settings store

    enum class Failure { None, Settings, Layout, Sheet };

    // Fills the document and options; the sheet row of each graduate goes to
    // sheetRows when given. On failure writes the reason to error.
    Failure load(Document &document, StoreOptions &options, QVector<int> *sheetRows, QString *error) const;
};

// The supplements of a whole sheet written to a PDF without any window, by
// the placement the printer gets: for checking a layout, or for printing the
// group from another program.
struct ExportCommand : HeadlessSources
{
    QString outputPath;
    ExportSide side = ExportSide::Front;

    // Returns 0 on success; otherwise writes the reason to error and returns non-zero.
    int run(QString *error) const;

    // "front", "back" or "both".
    static bool parseSide(const QString &text, ExportSide *side);
};
