#pragma once

#include <QByteArray>
#include <QString>

struct ImportedSheet;

// "blankar --dump-sheet SHEET": what the import makes of a sheet, as JSON, so
// users can see why a sheet imports the way it does.
namespace SheetDump {

// {"subjects": [...], "attestation": [...], "graduates": [{"row": 3, ...}]}
// in UTF-8, one graduate per line.
QByteArray toJson(const ImportedSheet &sheet);

// Reads the sheet as the import does and writes the JSON to standard output,
// or a message to standard error. Returns the process exit status.
int run(const QString &path);

}  // namespace SheetDump
