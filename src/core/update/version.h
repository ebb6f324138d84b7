#pragma once

#include "core/util/buildinfo.h"

#include <QString>

namespace Version {

// The program's own version, as the about box shows it and as the update
// manifest is compared against.
inline QString program()
{
    return QStringLiteral(BLANKAR_VERSION);
}

// The major and minor parts alone, as the window caption shows them.
inline QString shortProgram()
{
    return program().section(QLatin1Char('.'), 0, 1);
}

// Versions are dot-separated numbers compared part by part as numbers, a
// missing part counting as 0 (so "5.0" is newer than "4.1.0.0" and
// "10.0.0.0" is newer than "4.10.0.0"). Returns -1, 0 or 1; a text that is
// not such a version sorts before every valid one.
int compare(const QString &a, const QString &b);

bool isValid(const QString &version);

// True only when published is a valid version above own.
bool isNewer(const QString &published, const QString &own = program());

}  // namespace Version
