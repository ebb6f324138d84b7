#pragma once

#include "core/print/pdfexport.h"

#include <QString>

struct Document;
struct StoreOptions;

// The supplements of a whole sheet written to a PDF without any window, by
// the placement the printer gets: for checking a layout, or for printing the
// group from another program.
struct ExportCommand
{
    QString outputPath;
    QString sheetPath;
    QString layoutPath;    // empty: the layout file the settings name, else the first-start layout
    QString settingsPath;  // a plain INI with the store's sections; empty: the user's settings store
    ExportSide side = ExportSide::Front;

    // Returns 0 on success; otherwise writes the reason to error and returns non-zero.
    int run(QString *error) const;

    // The settings, layout and sheet as run() reads them, for every command
    // that works on a whole sheet without a window. False with the reason.
    bool load(Document &model, StoreOptions &options, QString *error) const;

    // "front", "back" or "both".
    static bool parseSide(const QString &text, ExportSide *side);
};
