#pragma once

#include <QString>

// Folders fixed once at start-up, before any window exists.
namespace Paths {

// The executable's folder, ending with a separator.
QString programDir();
// The per-user data folder (".../Blankar/"), ending with a separator.
QString dataDir();

// Sets both folders and creates dataDir with its missing parents.
// Returns false with a message when the data folder cannot be made.
bool init(QString *error = nullptr);

// Data files shipped with the program are looked for beside the executable
// first, then in the user's and the system's data folders, then in the
// installed data folder ("../share/blankar" from the executable's folder,
// then the one of the configured prefix).
QString findProgramFile(const QString &fileName);

}  // namespace Paths
