#include "core/import/sheetdump.h"
#include "core/print/exportcommand.h"
#include "core/update/version.h"
#include "core/util/buildinfo.h"
#include "core/util/commandline.h"
#include "core/util/paths.h"
#include "gui/app/mainwindow.h"
#include "gui/dialogs/messagebox.h"
#include "gui/layout/layoutdialog.h"
#include "gui/update/aboutbox.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>
#include <cstring>

namespace {

// Modes that work without a window must run where there is no display, so
// the platform is chosen before the application object exists.
bool wantsHeadless(int argc, char **argv)
{
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0)
            return false;
        for (const char *opt : {"--dump-sheet", "--export-pdf", "--help", "-h", "--version", "-v"}) {
            if (std::strcmp(argv[i], opt) == 0 ||
                (std::strncmp(argv[i], opt, std::strlen(opt)) == 0 && argv[i][std::strlen(opt)] == '='))
                headless = true;
        }
    }
    return headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

void applyLook(QApplication &app)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette light = QApplication::style()->standardPalette();
    light.setColor(QPalette::Window, QColor(0xf3, 0xf5, 0xf8));
    light.setColor(QPalette::Mid, QColor(0xb8, 0xbe, 0xc8));
    light.setColor(QPalette::Highlight, QColor(0x2b, 0x57, 0x9a));
    app.setPalette(light);
    app.setStyleSheet(
        QStringLiteral("QTabWidget#sPageControl1 QTabBar::tab { min-width: 100px; height: 24px; padding: 0 8px; }"
                       "QTabWidget#sPageControl1 QTabBar::tab:selected { font-weight: bold; background: #ffffff; }"
                       "QTabWidget#sPageControl1 QTabBar::tab:first { background: #2b579a; color: white; }"
                       "QTabWidget#sPageControl1 > QWidget { background: #ffffff; }"
                       "QToolTip { color: #202020; background: #fffff0; border: 1px solid #a0a0a0; }"));
}

int runExport(const QCommandLineParser &parser, const CommandLine::Options &options)
{
    auto fail = [](const QString &message, int status) {
        std::fputs(message.toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
        return status;
    };
    ExportCommand command;
    command.outputPath = parser.value(options.exportPdf);
    command.sheetPath = parser.value(options.sheet);
    command.layoutPath = parser.value(options.layout);
    command.settingsPath = parser.value(options.settings);
    if (command.sheetPath.isEmpty())
        return fail(QStringLiteral("Для --export-pdf потрібна оціночна відомість: --sheet ВІДОМІСТЬ."), 2);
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
    if (wantsHeadless(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Blankar"));
    QApplication::setOrganizationName(QString());
    QApplication::setApplicationVersion(Version::program());
    QGuiApplication::setDesktopFileName(QStringLiteral(BLANKAR_APP_ID));

    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Ukrainian, QLocale::Ukraine), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);

    QCommandLineParser parser;
    const CommandLine::Options options;
    CommandLine::setUp(parser, options);
    parser.process(app);
    if (parser.isSet(options.dumpSheet))
        return SheetDump::run(parser.value(options.dumpSheet));
    if (parser.isSet(options.exportPdf))
        return runExport(parser, options);

    applyLook(app);

    QString error;
    if (!Paths::init(&error)) {
        MessageBox::error(nullptr, error);
        return 1;
    }

    MainWindow mainWindow;
    mainWindow.setLayoutDialog(new LayoutDialog(&mainWindow));
    mainWindow.setAboutBox(new AboutBox(&mainWindow));
    mainWindow.showMaximized();
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        mainWindow.openWhenShown(files.constFirst());
    return app.exec();
}
