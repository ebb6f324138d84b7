/*
 * Reads and writes the back-page data file through IniFile. The qualification lines go to section
 * mmQualification under keys Line1, Line2 and so on, and the commission head and director go to
 * section Fields. Both functions report failure through an optional message that names the path in
 * native separators and adds the reason IniFile gave.
 */
#include "backdatafile.h"

#include "core/util/ini.h"

#include <QDir>

namespace {
const QString kQualificationSection = QStringLiteral("mmQualification");
const QString kFieldsSection = QStringLiteral("Fields");
const QString kCommissionHeadKey = QStringLiteral("edGolova");
const QString kDirectorKey = QStringLiteral("edDirector");

// Keys are numbered from one, so index 0 gives "Line1" and index 4 gives "Line5".
QString lineKey(int index)
{
    return QStringLiteral("Line%1").arg(index + 1);
}
}  // namespace

namespace BackDataFile {

QString filter()
{
    return QStringLiteral("Файли даних задньої сторінки (*.bdf)|*.bdf");
}

bool read(const QString &path, BackPageData &data, QString *error)
{
    IniFile ini;
    QString why;
    if (!ini.load(path, &why)) {
        if (error)
            *error = QStringLiteral("Не вдалося відкрити файл \"%1\". %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    data.qualificationLines.clear();
    // Exactly LineCount entries are appended after the clear, so the list always has that length,
    // and lines stored past LineCount are not read back.
    for (int i = 0; i < LineCount; ++i)
        data.qualificationLines << ini.readString(kQualificationSection, lineKey(i));
    data.commissionHead = ini.readString(kFieldsSection, kCommissionHeadKey);
    data.director = ini.readString(kFieldsSection, kDirectorKey);
    return true;
}

bool write(const QString &path, const BackPageData &data, QString *error)
{
    IniFile ini;
    // Every line in the list is written, even beyond LineCount, while read takes back only the
    // first LineCount.
    for (int i = 0; i < data.qualificationLines.size(); ++i)
        ini.writeString(kQualificationSection, lineKey(i), data.qualificationLines.at(i));
    ini.writeString(kFieldsSection, kCommissionHeadKey, data.commissionHead);
    ini.writeString(kFieldsSection, kDirectorKey, data.director);
    QString why;
    if (!ini.save(path, &why)) {
        if (error)
            *error = QStringLiteral("Не вдалося зберегти файл \"%1\". %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    return true;
}

}  // namespace BackDataFile
