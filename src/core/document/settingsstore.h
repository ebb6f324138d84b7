#pragma once

#include "core/document/document.h"
#include "core/util/ini.h"

#include <QString>
#include <QStringList>

// The options kept with the shared data and the fonts.
struct StoreOptions
{
    QString layoutFileName;  // layout file in use, empty for the built-in layout
    bool autoNext = true;
    bool autoCheckUpdate = true;
    bool attestationAfterSubjects = false;
    bool fitLongTexts = true;
};

// The per-user settings store "common.dat": an INI text kept encrypted in the
// data folder, read and written through a plain working copy that exists only
// while one load or save runs.
namespace SettingsStore {

enum class Scope { Full, SchoolLinesOnly };

// What a load brought back, besides the values.
struct LoadResult
{
    bool found = false;        // a store (or an old one to migrate) was there
    bool damaged = false;      // it did not decrypt; it was kept as common.dat.bad
    QString migratedFrom;      // the old store that was copied in, if any
    QString damagedCopy;       // where a damaged store was kept
    QStringList replacedKeys;  // values out of range that took their defaults, as "[Section] Key"
};

QString storePath();        // dataDir + "common.dat"
QString plainCopyPath();    // dataDir + "common.ini"
QString damagedCopyPath();  // dataDir + "common.dat.bad"; later ones get ".1", ".2", ...

// Old stores left by earlier installations, in the order they are tried.
QStringList migrationCandidates();

// The values of an INI text into the model and options. With the scope
// "school lines only" nothing but the two applied school lines is read.
// Qualification lines are appended to those already in the model.
// A value out of its range takes its default and is added to `replaced`.
void read(const IniFile &ini, Scope scope, GroupData &shared, FieldFonts &fonts, StoreOptions &options,
          QStringList *replaced = nullptr);
// The values into an INI text, in the order the store has always been written.
void write(IniFile &ini, const GroupData &shared, const FieldFonts &fonts, const StoreOptions &options);

LoadResult load(Scope scope, GroupData &shared, FieldFonts &fonts, StoreOptions &options,
                const QStringList &candidates = migrationCandidates());
// Returns false with a message when the store could not be written; the
// previous store then stays as it was.
bool save(const GroupData &shared, const FieldFonts &fonts, const StoreOptions &options, QString *error = nullptr);

}  // namespace SettingsStore
