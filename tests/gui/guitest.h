#pragma once

#include "testkit.h"

#include "core/util/paths.h"
#include "gui/app/mainwindow.h"
#include "gui/dialogs/filedialog.h"
#include "gui/dialogs/messagebox.h"
#include "gui/import/importcontroller.h"
#include "gui/print/printdialog.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Leaves the per-user data folder empty, as on a first start.
inline void clearDataDir()
{
    QDir dir(Paths::dataDir());
    for (const QString &f : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(f);
}

// Imports a sheet into the window through its import controller and waits
// until the import has ended, whatever its outcome.
inline bool importSheet(MainWindow &window, const QString &path)
{
    auto *import = window.findChild<ImportController *>();
    if (!import)
        return false;
    QSignalSpy ended(import, &ImportController::finished);
    import->importWorkbook(path);
    return ended.wait(60000);
}

// Every test runs as the program does (same application name, so the same
// data folder layout) but in Qt's test folders, with message boxes and file
// dialogs answered by the test instead of a user.
#define BLANKAR_TEST_MAIN(TestClass)                                                                                   \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        /* A home of its own: test programs running side by side never share a data folder. */                         \
        QTemporaryDir home;                                                                                            \
        qputenv("HOME", QFile::encodeName(home.path()));                                                               \
        qunsetenv("XDG_DATA_HOME");                                                                                    \
        qunsetenv("XDG_CONFIG_HOME");                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        QApplication::setApplicationName(QStringLiteral("Blankar"));                                                   \
        QStandardPaths::setTestModeEnabled(true);                                                                      \
        /* No test reaches the real web site: an unset site is a closed loopback port. */                              \
        if (qEnvironmentVariableIsEmpty("BLANKAR_UPDATE_URL"))                                                         \
            qputenv("BLANKAR_UPDATE_URL", "http://127.0.0.1:9");                                                       \
        if (!Paths::init())                                                                                            \
            return 2;                                                                                                  \
        clearDataDir();                                                                                                \
        MessageBox::setTestMode(true);                                                                                 \
        FileDialog::setTestMode(true);                                                                                 \
        PrintDialog::setTestMode(true);                                                                                \
        TestClass tc;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

// Makes this test program see a computer without printers, whatever the
// machine has: the print system's client asks for a scheduler that is not
// there. Call it before anything prints or looks for printers, since the
// client keeps the scheduler it asked first.
inline void hidePrinters()
{
    qputenv("CUPS_SERVER", QFile::encodeName(QDir::home().filePath(QStringLiteral("no-scheduler.sock"))));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}
