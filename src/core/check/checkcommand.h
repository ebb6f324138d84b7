#pragma once

#include "core/print/exportcommand.h"

#include <QByteArray>

// "blankar --check SHEET": the check of the group as JSON, for a secretary's
// script or another program, read the way the headless export reads it.
struct CheckCommand : HeadlessSources
{
    // 0: no error found, 1: errors found, 2: the sources could not be read
    // (then error says why and json stays empty).
    int run(QByteArray *json, QString *error) const;
};
