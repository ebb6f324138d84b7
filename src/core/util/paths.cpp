/*
 * Keeps the program and data folders in two file-scope strings and finds data files shipped with
 * the program. init() fills both folders and creates the data folder, so it must run before
 * dataDir() returns anything but an empty string. programDir() can also fill itself once a
 * QCoreApplication exists. findProgramFile tries its candidate locations in a fixed order.
 */
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString g_programDir;
QString g_dataDir;

QString withSeparator(const QString &dir)
{
    // Adds '/' only when it is missing, so "/opt/x" and "/opt/x/" both give "/opt/x/" and a file
    // name can be appended directly.
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}
}  // namespace

namespace Paths {

QString programDir()
{
    if (g_programDir.isEmpty() && QCoreApplication::instance())
        g_programDir = withSeparator(QCoreApplication::applicationDirPath());
    return g_programDir;
}

QString dataDir()
{
    return g_dataDir;
}

bool init(QString *error)
{
    g_programDir = withSeparator(QCoreApplication::applicationDirPath());
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty()) {
        if (error)
            *error = QStringLiteral("Система не надала папку для даних користувача.");
        return false;
    }
    g_dataDir = withSeparator(QDir::cleanPath(base));
    if (!QDir().mkpath(g_dataDir)) {
        if (error)
            *error = QStringLiteral("Не вдалося створити папку даних \"%1\".").arg(QDir::toNativeSeparators(g_dataDir));
        return false;
    }
    return true;
}

QString findProgramFile(const QString &fileName)
{
    const QString beside = programDir() + fileName;
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed = QStandardPaths::locate(QStandardPaths::AppDataLocation, fileName);
    if (!installed.isEmpty())
        return installed;
#ifdef BLANKAR_DATA_RELATIVE_DIR
    const QString relative = QDir::cleanPath(programDir() + QStringLiteral(BLANKAR_DATA_RELATIVE_DIR "/") + fileName);
    if (QFileInfo::exists(relative))
        return relative;
#endif
#ifdef BLANKAR_DATA_INSTALL_DIR
    const QString shared = QStringLiteral(BLANKAR_DATA_INSTALL_DIR "/") + fileName;
    if (QFileInfo::exists(shared))
        return shared;
#endif
    // When no candidate exists, the path beside the executable is returned anyway, even though
    // nothing is there.
    return beside;
}

}  // namespace Paths
