#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

class QCommandLineParser;

// The program's command line in one place: the parser in main() and the
// manual page are both made from it, so they cannot disagree.
namespace CommandLine {

struct Options
{
    QCommandLineOption dumpSheet;
    QCommandLineOption exportPdf;
    QCommandLineOption sheet;
    QCommandLineOption layout;
    QCommandLineOption settings;
    QCommandLineOption side;
    QCommandLineOption print;
    QCommandLineOption printer;
    QCommandLineOption rows;
    QCommandLineOption again;
    QCommandLineOption force;
    QCommandLineOption journal;
    QCommandLineOption csv;
    QCommandLineOption check;

    Options();
    // In the order "--help" lists them, after its own entries.
    QList<QCommandLineOption> all() const;
};

// What the program is, as the first lines of "--help" say it.
QString description();

// The optional file named after the options.
QString fileArgumentName();
QString fileArgumentDescription();
QString fileArgumentSyntax();

// Describes everything above to the parser, with the help and version entries first.
void setUp(QCommandLineParser &parser, const Options &options);

}  // namespace CommandLine
