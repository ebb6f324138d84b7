#pragma once

#include <QString>
#include <QStringList>

// The back-page data file (".bdf"): the qualification lines, the commission
// head and the director of a group, kept in a small INI file so that a user
// who prints for several groups can switch between them quickly.
struct BackPageData
{
    QStringList qualificationLines;
    QString commissionHead;
    QString director;
};

namespace BackDataFile {

// Lines read back from a file: as many as the back side prints.
constexpr int LineCount = 5;

// The description and pattern of the file dialogs, "Description|*.bdf".
QString filter();

// A missing file reads as empty. Returns false with a message for the user
// when a file exists but cannot be read.
bool read(const QString &path, BackPageData &data, QString *error = nullptr);
// The file is written anew and atomically: lines kept from an earlier, longer
// set would come back at the next open and print another group's
// qualification. Returns false with a message for the user.
bool write(const QString &path, const BackPageData &data, QString *error = nullptr);

}  // namespace BackDataFile
