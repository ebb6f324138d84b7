#include "core/check/checkcommand.h"
#include "core/import/sheetdump.h"
#include "core/print/exportcommand.h"
#include "core/update/version.h"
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
        for (const char *opt : {"--dump-sheet", "--export-pdf", "--check", "--help", "-h", "--version", "-v"}) {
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

void writeOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int runCheck(const QCommandLineParser &parser, const QCommandLineOption &check, const QCommandLineOption &layout,
             const QCommandLineOption &settings)
{
    CheckCommand command;
    command.sheetPath = parser.value(check);
    command.layoutPath = parser.value(layout);
    command.settingsPath = parser.value(settings);
    QString error;
    // Without a settings file the user's own settings store is read.
    if (command.settingsPath.isEmpty() && !Paths::init(&error)) {
        std::fputs(error.toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
        return 2;
    }
    QByteArray json;
    const int status = command.run(&json, &error);
    if (status == 2) {
        std::fputs(error.toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
        return 2;
    }
    writeOut(json);
    return status;
}

int runExport(const QCommandLineParser &parser, const QCommandLineOption &exportPdf, const QCommandLineOption &sheet,
              const QCommandLineOption &layout, const QCommandLineOption &settings, const QCommandLineOption &side)
{
    auto fail = [](const QString &message, int status) {
        std::fputs(message.toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
        return status;
    };
    ExportCommand command;
    command.outputPath = parser.value(exportPdf);
    command.sheetPath = parser.value(sheet);
    command.layoutPath = parser.value(layout);
    command.settingsPath = parser.value(settings);
    if (command.sheetPath.isEmpty())
        return fail(QStringLiteral("Для --export-pdf потрібна оціночна відомість: --sheet ВІДОМІСТЬ."), 2);
    if (!ExportCommand::parseSide(parser.value(side), &command.side))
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

    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Ukrainian, QLocale::Ukraine), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Бланкар: друк даних випускників на бланки додатків до диплома кваліфікованого робітника."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("файл"),
                                 QStringLiteral("Оціночна відомість (імпортується) або файл макету .blf "
                                                "(відкривається) після запуску."),
                                 QStringLiteral("[файл]"));
    const QCommandLineOption dumpSheet(
        QStringLiteral("dump-sheet"),
        QStringLiteral("Вивести у форматі JSON те, що імпорт прочитає з оціночної відомості, і завершити роботу."),
        QStringLiteral("відомість"));
    parser.addOption(dumpSheet);
    const QCommandLineOption exportPdf(
        QStringLiteral("export-pdf"),
        QStringLiteral("Зберегти додатки всіх випускників відомості (--sheet) у PDF без вікна і завершити роботу."),
        QStringLiteral("файл.pdf"));
    const QCommandLineOption sheet(QStringLiteral("sheet"), QStringLiteral("Оціночна відомість для --export-pdf."),
                                   QStringLiteral("відомість"));
    const QCommandLineOption layout(QStringLiteral("layout"),
                                    QStringLiteral("Файл макету .blf для --export-pdf (без нього: макет з "
                                                   "налаштувань або макет за замовчуванням)."),
                                    QStringLiteral("файл.blf"));
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral("Звичайний INI-файл зі спільними даними, шрифтами та "
                                                     "параметрами для --export-pdf (без нього: налаштування "
                                                     "користувача)."),
                                      QStringLiteral("файл.ini"));
    const QCommandLineOption side(QStringLiteral("side"),
                                  QStringLiteral("Сторона для --export-pdf: front (с. 2-3, типово), back (с. 1-4) "
                                                 "або both (обидві, для кожного випускника по черзі)."),
                                  QStringLiteral("front|back|both"), QStringLiteral("front"));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("Перевірити дані всіх випускників відомості та спільні дані, "
                                                  "вивести знахідки у форматі JSON і завершити роботу (код 0: "
                                                  "помилок немає, 1: є помилки, 2: неправильні параметри або "
                                                  "відомість не прочитано)."),
                                   QStringLiteral("відомість"));
    parser.addOptions({exportPdf, sheet, layout, settings, side, check});
    // A mistake in the options ends the program before anything starts, with
    // the status the headless modes give bad arguments.
    if (!parser.parse(QApplication::arguments())) {
        std::fputs(parser.errorText().toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
        return 2;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();
    if (parser.isSet(check))
        return runCheck(parser, check, layout, settings);
    if (parser.isSet(dumpSheet))
        return SheetDump::run(parser.value(dumpSheet));
    if (parser.isSet(exportPdf))
        return runExport(parser, exportPdf, sheet, layout, settings, side);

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
