#pragma once

#include <QIcon>
#include <QString>

// An icon of the program's own set, by its file name without ".svg".
inline QIcon icon(const char *name)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}
