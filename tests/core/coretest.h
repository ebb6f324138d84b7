#pragma once

#include "testkit.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Core tests run without widgets: a GUI application only for fonts and
// images, in a home folder of their own, never the user's.
#define BLANKAR_CORE_TEST_MAIN(TestClass)                                                                              \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QTemporaryDir home;                                                                                            \
        qputenv("HOME", QFile::encodeName(home.path()));                                                               \
        qunsetenv("XDG_DATA_HOME");                                                                                    \
        qunsetenv("XDG_CONFIG_HOME");                                                                                  \
        QGuiApplication app(argc, argv);                                                                               \
        QGuiApplication::setApplicationName(QStringLiteral("Blankar"));                                                \
        QStandardPaths::setTestModeEnabled(true);                                                                      \
        TestClass tc;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
