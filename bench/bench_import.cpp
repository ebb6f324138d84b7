// Time and peak memory of importing a large assessment sheet in each format.
//
//     bench_import [FOLDER]
//
// FOLDER holds the sheets bench/make_bench_sheets.py writes (1,000 graduates,
// 40 subjects, 2 attestation subjects); without it they are made in a
// temporary folder first. The import runs as the window runs it, without
// the window: reader, header scan, graduate rows.

#include "core/import/sheetimport.h"
#include "core/import/workbookreader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Runs = 7;
constexpr int Subjects = 40;
constexpr int Attestation = 2;

// Kilobytes of a line of /proc/self/status ("VmHWM", "VmRSS"); 0 elsewhere.
long statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

int measure(const QString &path)
{
    const long before = statusKb("VmRSS:");
    QVector<double> times;
    int pupils = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        WorkbookReader reader;
        SheetImport sheetImport;
        const SheetImport::Result result = sheetImport.run(reader, path);
        times << timer.nsecsElapsed() / 1e6;
        if (result.outcome != SheetImport::Outcome::Imported) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(result.message));
            return 1;
        }
        pupils = int(result.sheet.graduates.size());
    }
    const long peak = statusKb("VmHWM:");
    std::sort(times.begin(), times.end());
    const int cells = (Subjects + 1) + (Attestation + 1) + 1 + pupils * (5 + Subjects + Attestation);
    std::printf("%-24s %9lld %8d %10d %9.1f %11.1f %14.1f %14.1f\n", qPrintable(QFileInfo(path).fileName()),
                QFileInfo(path).size() / 1024, pupils, cells, times.first(), times.at(Runs / 2), peak / 1024.0,
                (peak - before) / 1024.0);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Each sheet is measured in a process of its own, so that the memory one
    // format freed does not hide the next one's peak.
    if (argc > 2 && qstrcmp(argv[1], "--one") == 0)
        return measure(QString::fromLocal8Bit(argv[2]));

    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir made;
    if (folder.isEmpty()) {
        folder = made.path();
        const QString script = QStringLiteral(BLANKAR_BENCH_SOURCE_DIR "/make_bench_sheets.py");
        std::printf("Making the sheets with %s ...\n", qPrintable(script));
        std::fflush(stdout);
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {script, folder}) != 0) {
            std::fprintf(stderr, "The sheets could not be made; pass a folder that holds them.\n");
            return 1;
        }
    }

    const QStringList files = QDir(folder).entryList({"*.xls", "*.xlsx", "*.ods"}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "No sheets in %s\n", qPrintable(folder));
        return 1;
    }
    std::printf("%d imports of each sheet; peak RSS of the process, and its growth over the RSS before the "
                "first import.\n",
                Runs);
    std::printf("%-24s %9s %8s %10s %9s %11s %14s %14s\n", "sheet", "size, KiB", "pupils", "cells read", "best, ms",
                "median, ms", "peak RSS, MiB", "import +, MiB");
    std::fflush(stdout);
    for (const QString &name : files) {
        if (QProcess::execute(QCoreApplication::applicationFilePath(),
                              {QStringLiteral("--one"), QDir(folder).filePath(name)}) != 0)
            return 1;
    }
    return 0;
}
