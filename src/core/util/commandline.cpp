/*
 * Builds the program's command-line options and hands them, with the help text and the optional
 * file argument, to a QCommandLineParser. The Options constructor gives each option its single
 * long name, its description and, when it takes a value, the value's name. all() lists them in
 * help order. setUp registers the help and version entries first, then the positional file
 * argument, then that list. Options built without a value name are plain switches that are either
 * present or absent.
 */
#include "commandline.h"

#include <QCommandLineParser>

namespace CommandLine {

// Each option is built from name, description, optional value name and optional default. A value
// name makes the option take a value, which the help shows as, for example, --sheet <відомість>.
// side is the only option with a default, so reading it without the option given yields front.
// print, again, force, journal and csv have no value name and are switches.
Options::Options()
    : dumpSheet(QStringLiteral("dump-sheet"),
                QStringLiteral("Вивести у форматі JSON те, що імпорт прочитає з оціночної відомості, і завершити "
                               "роботу."),
                QStringLiteral("відомість")),
      exportPdf(QStringLiteral("export-pdf"),
                QStringLiteral("Зберегти додатки всіх випускників відомості (--sheet) у PDF без вікна і завершити "
                               "роботу."),
                QStringLiteral("файл.pdf")),
      sheet(QStringLiteral("sheet"), QStringLiteral("Оціночна відомість для --export-pdf, --print або --journal."),
            QStringLiteral("відомість")),
      layout(QStringLiteral("layout"),
             QStringLiteral("Файл макету .blf для --export-pdf і --print (без нього: макет з налаштувань або "
                            "макет за замовчуванням)."),
             QStringLiteral("файл.blf")),
      settings(QStringLiteral("settings"),
               QStringLiteral("Звичайний INI-файл зі спільними даними, шрифтами та параметрами для --export-pdf і "
                              "--print (без нього: налаштування користувача)."),
               QStringLiteral("файл.ini")),
      side(QStringLiteral("side"),
           QStringLiteral("Сторона для --export-pdf: front (с. 2-3, типово), back (с. 1-4) або both (обидві, для "
                          "кожного випускника по черзі); для --print front або back."),
           QStringLiteral("front|back|both"), QStringLiteral("front")),
      print(QStringLiteral("print"),
            QStringLiteral("Надрукувати додатки випускників відомості (--sheet) без вікна, кожен окремим завданням, і "
                           "записати їх до журналу друку. Уже надруковані пропускаються (див. --again).")),
      printer(QStringLiteral("printer"), QStringLiteral("Принтер для --print (без нього: принтер за замовчуванням)."),
              QStringLiteral("назва")),
      rows(QStringLiteral("rows"), QStringLiteral("Лише випускники з цими номерами у списку для --print, напр. 3-10."),
           QStringLiteral("A-B")),
      again(QStringLiteral("again"),
            QStringLiteral("Для --print: друкувати і ті додатки, чию сторону вже надруковано.")),
      force(QStringLiteral("force"),
            QStringLiteral("Для --print: друкувати, навіть коли перевірка групи знаходить помилки (без цього нічого "
                           "не друкується).")),
      journal(QStringLiteral("journal"),
              QStringLiteral("Вивести записи журналу друку (JSON; з --sheet лише цієї відомості) і завершити роботу.")),
      csv(QStringLiteral("csv"), QStringLiteral("Для --journal: CSV замість JSON.")),
      check(QStringLiteral("check"),
            QStringLiteral("Перевірити дані всіх випускників відомості та спільні дані, вивести знахідки у форматі "
                           "JSON і завершити роботу (код 0: помилок немає, 1: є помилки, 2: неправильні параметри "
                           "або відомість не прочитано)."),
            QStringLiteral("відомість"))
{
}

QList<QCommandLineOption> Options::all() const
{
    // The help follows this list rather than the member order, so check comes right after side
    // although it is declared last. Each of the fourteen members appears once here. An option left
    // out of this list is never registered with the parser.
    return {dumpSheet, exportPdf, sheet, layout, settings, side,    check,
            print,     printer,   rows,  again,  force,    journal, csv};
}

QString description()
{
    // setUp passes this to the parser as the application description shown by --help.
    return QStringLiteral("Бланкар: друк даних випускників на бланки додатків до диплома кваліфікованого робітника.");
}

QString fileArgumentName()
{
    // The name under which the positional file argument is listed in the help.
    return QStringLiteral("файл");
}

QString fileArgumentDescription()
{
    return QStringLiteral("Оціночна відомість (імпортується) або файл макету .blf (відкривається) після запуску.");
}

QString fileArgumentSyntax()
{
    // The brackets mark the file as optional in the usage line of the help.
    return QStringLiteral("[файл]");
}

// The order of calls sets the order in the help. addHelpOption and addVersionOption come first,
// and the version text is the application version set on QCoreApplication.
void setUp(QCommandLineParser &parser, const Options &options)
{
    parser.setApplicationDescription(description());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(fileArgumentName(), fileArgumentDescription(), fileArgumentSyntax());
    // The options arrive in the order all() gives.
    parser.addOptions(options.all());
}

}  // namespace CommandLine
