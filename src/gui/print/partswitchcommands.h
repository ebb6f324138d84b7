#pragma once

#include "core/document/viewstate.h"

#include <QString>
#include <QVector>

// One of the eight switches of partial printing as the user meets it: the
// command's object name, its caption and hint, and the group of data it governs.
struct PartSwitchCommand
{
    QString objectName;
    QString caption;
    QString hint;
    bool PartSwitches::*field;
};

// In the order of the blank: five groups of the inner spread, then three of the outer side.
const QVector<PartSwitchCommand> &partSwitchCommands();
