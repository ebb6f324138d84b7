/*
 * Entry point that chooses between the command-line modes and the window. wantsHeadless scans the
 * raw arguments before QApplication exists, so windowless runs can get the offscreen platform.
 * After the parser is set up, a parse error exits with status 2, and help and version exit at
 * once. Then the first matching mode among check, dump-sheet, export-pdf, print and journal runs
 * and its status becomes the exit code. Otherwise the look is applied, the data paths are set up,
 * and the main window opens with its layout dialog, its about box and the first file named on the
 * command line.
 */
#include "core/check/checkcommand.h"
#include "core/import/sheetdump.h"
#include "core/journal/journalcommand.h"
#include "core/print/exportcommand.h"
#include "core/update/version.h"
#include "core/util/buildinfo.h"
#include "core/util/commandline.h"
#include "core/util/paths.h"
#include "gui/app/mainwindow.h"
#include "gui/dialogs/messagebox.h"
#include "gui/layout/layoutdialog.h"
#include "gui/print/printcommand.h"
#include "gui/update/aboutbox.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>
#include <cstring>

namespace {

// Modes that work without a window must run where there is no display, so
// the platform is chosen before the application object exists.
bool wantsHeadless(int argc, char **argv)
{
    bool headless = false;
    // Every argument is checked. A -platform anywhere returns false at once, even after a headless
    // option, because the user has already chosen the platform.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0)
            return false;
        for (const char *opt :
             {"--dump-sheet", "--export-pdf", "--check", "--print", "--journal", "--help", "-h", "--version", "-v"}) {
            // An option counts either bare or as "--opt=value". For example, "--check=a.xls"
            // matches "--check" because the character after its seven letters is '=', while
            // "--checks" does not match.
            if (std::strcmp(argv[i], opt) == 0 ||
                (std::strncmp(argv[i], opt, std::strlen(opt)) == 0 && argv[i][std::strlen(opt)] == '='))
                headless = true;
        }
        // An option the program does not know ends it with a message before
        // any window, so it must not need a display either.
        if (std::strncmp(argv[i], "--", 2) == 0 && argv[i][2] != '\0') {
            // The name is the text after "--" up to the first '=', so "--sheet=a.xls" gives
            // "sheet". It counts as known if it is help, version, help-all or any name of any
            // defined option.
            const QString name = QString::fromLocal8Bit(argv[i] + 2).section(QLatin1Char('='), 0, 0);
            bool known =
                name == QLatin1String("help") || name == QLatin1String("version") || name == QLatin1String("help-all");
            for (const QCommandLineOption &option : CommandLine::Options().all())
                known = known || option.names().contains(name);
            if (!known)
                headless = true;
        }
    }
    // An explicit QT_QPA_PLATFORM in the environment always wins over the headless choice.
    return headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

void applyLook(QApplication &app)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette light = QApplication::style()->standardPalette();
    // Only the window, mid and highlight roles change; the rest is Fusion's standard palette.
    light.setColor(QPalette::Window, QColor(0xf3, 0xf5, 0xf8));
    light.setColor(QPalette::Mid, QColor(0xb8, 0xbe, 0xc8));
    light.setColor(QPalette::Highlight, QColor(0x2b, 0x57, 0x9a));
    app.setPalette(light);
    // The tab rules apply only inside the tab widget named sPageControl1; its first tab is always
    // filled dark blue, whether it is selected or not.
    app.setStyleSheet(
        QStringLiteral("QTabWidget#sPageControl1 QTabBar::tab { min-width: 100px; height: 24px; padding: 0 8px; }"
                       "QTabWidget#sPageControl1 QTabBar::tab:selected { font-weight: bold; background: #ffffff; }"
                       "QTabWidget#sPageControl1 QTabBar::tab:first { background: #2b579a; color: white; }"
                       "QTabWidget#sPageControl1 > QWidget { background: #ffffff; }"
                       "QToolTip { color: #202020; background: #fffff0; border: 1px solid #a0a0a0; }"));
}

int fail(const QString &message, int status)
{
    // Writes the message and a newline to stderr as UTF-8 and returns status, so callers can write
    // return fail(...). Bad arguments use 2 and failures while running use 1.
    std::fputs(message.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    return status;
}

// The sheet, layout and settings file a command without a window reads.
void takeSources(HeadlessSources &sources, const QCommandLineParser &parser, const CommandLine::Options &o,
                 const QCommandLineOption &sheet)
{
    // The sheet option is passed in because --check takes the sheet from its own value, while the
    // other modes read it from --sheet.
    sources.sheetPath = parser.value(sheet);
    sources.layoutPath = parser.value(o.layout);
    sources.settingsPath = parser.value(o.settings);
}

int runPrint(const QCommandLineParser &parser, const CommandLine::Options &o)
{
    PrintCommand command;
    takeSources(command, parser, o, o.sheet);
    command.printerName = parser.value(o.printer);
    command.again = parser.isSet(o.again);
    command.force = parser.isSet(o.force);
    if (command.sheetPath.isEmpty())
        return fail(QStringLiteral("Для --print потрібна оціночна відомість: --sheet ВІДОМІСТЬ."), 2);
    const QString sideText = parser.value(o.side);
    // Any other value, including an empty one, is rejected before anything is touched.
    if (sideText != QLatin1String("front") && sideText != QLatin1String("back"))
        return fail(QStringLiteral("Для --print --side може бути лише front або back."), 2);
    command.backSide = sideText == QLatin1String("back");
    // Rows are parsed only when --rows is given; otherwise the command keeps its own first and
    // last rows.
    if (parser.isSet(o.rows) && !PrintCommand::parseRows(parser.value(o.rows), &command.firstRow, &command.lastRow))
        return fail(QStringLiteral("--rows: номери у списку як A-B, наприклад 1-20."), 2);
    // The journal lives in the data folder even when the settings come from a file.
    QString error;
    // This comes after all the argument checks, so bad arguments exit with 2 without touching the
    // data folder.
    if (!Paths::init(&error))
        return fail(error, 1);
    // The command's log goes to stderr, which keeps stdout free.
    QTextStream log(stderr);
    if (command.run(log, &error) != 0)
        return fail(error, 1);
    return 0;
}

int runJournal(const QCommandLineParser &parser, const CommandLine::Options &o)
{
    QString error;
    // The journal always needs the data folder. The sheet path is passed on as given, even when it
    // is empty.
    if (!Paths::init(&error))
        return fail(error, 1);
    JournalCommand command;
    command.sheetPath = parser.value(o.sheet);
    command.csv = parser.isSet(o.csv);
    QByteArray out;
    if (command.run(&out, &error) != 0)
        return fail(error, 1);
    // The report bytes are written raw, without a trailing newline.
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

void writeOut(const QByteArray &bytes)
{
    // Flushing explicitly means the JSON is fully out before the exit status is returned.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int runCheck(const QCommandLineParser &parser, const CommandLine::Options &options)
{
    CheckCommand command;
    takeSources(command, parser, options, options.check);
    QString error;
    // Without a settings file the user's own settings store is read.
    if (command.settingsPath.isEmpty() && !Paths::init(&error)) {
        std::fputs(error.toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
        return 2;
    }
    QByteArray json;
    const int status = command.run(&json, &error);
    // Status 2 means no report: only the error goes to stderr. Any other status still writes the
    // JSON and becomes the exit code.
    if (status == 2) {
        std::fputs(error.toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
        return 2;
    }
    writeOut(json);
    return status;
}

int runExport(const QCommandLineParser &parser, const CommandLine::Options &options)
{
    ExportCommand command;
    command.outputPath = parser.value(options.exportPdf);
    takeSources(command, parser, options, options.sheet);
    if (command.sheetPath.isEmpty())
        return fail(QStringLiteral("Для --export-pdf потрібна оціночна відомість: --sheet ВІДОМІСТЬ."), 2);
    // Unlike --print, the side here may also be both.
    if (!ExportCommand::parseSide(parser.value(options.side), &command.side))
        return fail(QStringLiteral("--side може бути лише front, back або both."), 2);
    // Without a settings file the user's own settings store is read.
    QString error;
    if (command.settingsPath.isEmpty() && !Paths::init(&error))
        return fail(error, 1);
    if (command.run(&error) != 0)
        return fail(error, 1);
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    // The platform plugin is chosen inside QApplication's constructor, so the variable must be set
    // before it.
    if (wantsHeadless(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Blankar"));
    QApplication::setOrganizationName(QString());
    QApplication::setApplicationVersion(Version::program());
    QGuiApplication::setDesktopFileName(QStringLiteral(BLANKAR_APP_ID));

    QTranslator qtTranslator;
    // Qt's own Ukrainian translations are loaded from Qt's translations folder; if they are
    // missing, Qt's texts simply stay untranslated.
    if (qtTranslator.load(QLocale(QLocale::Ukrainian, QLocale::Ukraine), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);

    QCommandLineParser parser;
    const CommandLine::Options options;
    CommandLine::setUp(parser, options);
    // A mistake in the options ends the program before anything starts, with
    // the status the headless modes give bad arguments.
    if (!parser.parse(QApplication::arguments())) {
        std::fputs(parser.errorText().toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    // If several modes are given, the first in this order wins and the rest are ignored.
    if (parser.isSet(options.check))
        return runCheck(parser, options);
    if (parser.isSet(options.dumpSheet))
        return SheetDump::run(parser.value(options.dumpSheet));
    if (parser.isSet(options.exportPdf))
        return runExport(parser, options);
    if (parser.isSet(options.print))
        return runPrint(parser, options);
    if (parser.isSet(options.journal))
        return runJournal(parser, options);

    // The style and palette matter only for the window, so they are applied after every headless
    // mode has returned.
    applyLook(app);

    QString error;
    if (!Paths::init(&error)) {
        // There is no window yet, so the message box has no parent.
        MessageBox::error(nullptr, error);
        return 1;
    }

    MainWindow mainWindow;
    // Both dialogs are parented to the main window, which deletes them with itself.
    mainWindow.setLayoutDialog(new LayoutDialog(&mainWindow));
    mainWindow.setAboutBox(new AboutBox(&mainWindow));
    mainWindow.showMaximized();
    const QStringList files = parser.positionalArguments();
    // Only the first positional argument is opened; the file is opened once the window has been
    // shown.
    if (!files.isEmpty())
        mainWindow.openWhenShown(files.constFirst());
    return app.exec();
}
