#include "commandline.h"

#include <QCommandLineParser>

namespace CommandLine {

Options::Options()
    : dumpSheet(QStringLiteral("dump-sheet"),
                QStringLiteral("Вивести у форматі JSON те, що імпорт прочитає з оціночної відомості, і завершити "
                               "роботу."),
                QStringLiteral("відомість")),
      exportPdf(QStringLiteral("export-pdf"),
                QStringLiteral("Зберегти додатки всіх випускників відомості (--sheet) у PDF без вікна і завершити "
                               "роботу."),
                QStringLiteral("файл.pdf")),
      sheet(QStringLiteral("sheet"), QStringLiteral("Оціночна відомість для --export-pdf."),
            QStringLiteral("відомість")),
      layout(QStringLiteral("layout"),
             QStringLiteral("Файл макету .blf для --export-pdf (без нього: макет з налаштувань або макет за "
                            "замовчуванням)."),
             QStringLiteral("файл.blf")),
      settings(QStringLiteral("settings"),
               QStringLiteral("Звичайний INI-файл зі спільними даними, шрифтами та параметрами для --export-pdf (без "
                              "нього: налаштування користувача)."),
               QStringLiteral("файл.ini")),
      side(QStringLiteral("side"),
           QStringLiteral("Сторона для --export-pdf: front (с. 2-3, типово), back (с. 1-4) або both (обидві, для "
                          "кожного випускника по черзі)."),
           QStringLiteral("front|back|both"), QStringLiteral("front"))
{
}

QList<QCommandLineOption> Options::all() const
{
    return {dumpSheet, exportPdf, sheet, layout, settings, side};
}

QString description()
{
    return QStringLiteral("Бланкар: друк даних випускників на бланки додатків до диплома кваліфікованого робітника.");
}

QString fileArgumentName()
{
    return QStringLiteral("файл");
}

QString fileArgumentDescription()
{
    return QStringLiteral("Оціночна відомість (імпортується) або файл макету .blf (відкривається) після запуску.");
}

QString fileArgumentSyntax()
{
    return QStringLiteral("[файл]");
}

void setUp(QCommandLineParser &parser, const Options &options)
{
    parser.setApplicationDescription(description());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(fileArgumentName(), fileArgumentDescription(), fileArgumentSyntax());
    parser.addOptions(options.all());
}

}  // namespace CommandLine
