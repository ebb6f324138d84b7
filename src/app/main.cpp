/*
 * Starts the program: chooses an offscreen platform for modes that need no display, sets up the
 * application and Qt's Ukrainian translations, then reads the command line. A sheet dump runs and
 * exits before any styling, path setup or window. Otherwise it applies the look, prepares the
 * program's paths and builds the main window with its settings and about dialogs, and hands it a
 * file named on the command line to open once the window is shown.
 */
#include "app/mainwindow.h"
#include "app/messagebox.h"
#include "update/aboutbox.h"
#include "update/version.h"
#include "layout/blanksettingsform.h"
#include "data/sheetdump.h"
#include "util/paths.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <cstring>

namespace {

// Modes that work without a window must run where there is no display, so
// the platform is chosen before the application object exists.
bool wantsHeadless(int argc, char **argv)
{
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        // An explicit -platform argument leaves the choice to Qt, whatever other option is also
        // given.
        if (std::strcmp(argv[i], "-platform") == 0)
            return false;
        for (const char *opt : {"--dump-sheet", "--export-pdf", "--help", "-h", "--version", "-v"}) {
            // Matches an option alone or in its "--opt=value" form, so "--export-pdf=a.pdf" counts
            // but "--export-pdfx" does not.
            if (std::strcmp(argv[i], opt) == 0 || (std::strncmp(argv[i], opt, std::strlen(opt)) == 0 &&
                                                   argv[i][std::strlen(opt)] == '='))
                headless = true;
        }
    }
    // A platform already set in the environment is kept even for headless modes.
    return headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

void applyLook(QApplication &app)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Fusion's own standard palette is the base; only the window, mid and highlight colours are
    // changed.
    QPalette light = QApplication::style()->standardPalette();
    light.setColor(QPalette::Window, QColor(0xf3, 0xf5, 0xf8));
    light.setColor(QPalette::Mid, QColor(0xb8, 0xbe, 0xc8));
    light.setColor(QPalette::Highlight, QColor(0x2b, 0x57, 0x9a));
    app.setPalette(light);
    // The tab rules select the ribbon by its object name sPageControl1, so renaming that widget
    // drops them silently.
    app.setStyleSheet(QStringLiteral(
        "QTabWidget#sPageControl1 QTabBar::tab { min-width: 100px; height: 24px; padding: 0 8px; }"
        "QTabWidget#sPageControl1 QTabBar::tab:selected { font-weight: bold; background: #ffffff; }"
        "QTabWidget#sPageControl1 QTabBar::tab:first { background: #2b579a; color: white; }"
        "QTabWidget#sPageControl1 > QWidget { background: #ffffff; }"
        "QToolTip { color: #202020; background: #fffff0; border: 1px solid #a0a0a0; }"));
}

} // namespace

int main(int argc, char *argv[])
{
    // This has to happen before QApplication is constructed, because the platform plugin is loaded
    // in its constructor.
    if (wantsHeadless(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Blankar"));
    QApplication::setOrganizationName(QString());
    QApplication::setApplicationVersion(Version::program());

    QTranslator qtTranslator;
    // Qt's own dialogs are translated only when the qtbase Ukrainian file is found; if it is not,
    // start-up goes on untranslated.
    if (qtTranslator.load(QLocale(QLocale::Ukrainian, QLocale::Ukraine), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Бланкар: друк даних випускників на бланки додатків до диплома кваліфікованого робітника."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("файл"),
                                 QStringLiteral("Оціночна відомість (імпортується) або файл макету .blf "
                                                "(відкривається) після запуску."),
                                 QStringLiteral("[файл]"));
    const QCommandLineOption dumpSheet(
        QStringLiteral("dump-sheet"),
        QStringLiteral("Вивести у форматі JSON те, що імпорт прочитає з оціночної відомості, і завершити роботу."),
        QStringLiteral("відомість"));
    parser.addOption(dumpSheet);
    // For --help and --version, process() prints the text and ends the process here, which is why
    // those options may run headless.
    parser.process(app);
    // The dump's return value becomes the exit code; no paths are set up and no window is made for
    // it.
    if (parser.isSet(dumpSheet))
        return SheetDump::run(parser.value(dumpSheet));

    applyLook(app);

    QString error;
    // Without usable paths the program stops with exit code 1 after showing the reason.
    if (!Paths::init(&error)) {
        MessageBox::error(nullptr, error);
        return 1;
    }

    TMainF mainForm;
    // Both dialogs are parented to the main window, which owns and deletes them.
    mainForm.setSettingsDialog(new TBlankSettingsF(&mainForm));
    mainForm.setAboutBox(new TAboutBox(&mainForm));
    mainForm.showMaximized();
    const QStringList files = parser.positionalArguments();
    // Only the first positional file is used; opening it is deferred until the window is visible.
    if (!files.isEmpty())
        mainForm.openWhenShown(files.constFirst());
    return app.exec();
}
