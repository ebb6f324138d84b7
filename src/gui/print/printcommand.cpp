/*
 * Prints a range of graduates from the command line, without a window. parseRows turns text such
 * as "3-7" into the row fields. run loads the sheet and checks the group, refusing on errors
 * unless forced. It then selects the printer and prints row by row, skipping sides the journal
 * already holds unless asked again. It waits for each job and then records it. Each step is
 * logged, and any failure returns 1 with the reason in error.
 */
#include "printcommand.h"

#include "core/check/groupcheck.h"

#include "core/document/document.h"
#include "core/document/settingsstore.h"
#include "core/journal/printjournal.h"
#include "core/print/exportcommand.h"
#include "core/render/renderer.h"
#include "gui/print/blankprinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>

bool PrintCommand::parseRows(const QString &text, int *first, int *last)
{
    // Group 2 is the whole dash part and group 3 the digits after the dash. "5" gives 5..5, "3-7"
    // gives 3..7, and "3-" gives 3..0, where 0 means up to the last row. "0" and "7-3" are
    // refused, and spaces around the parts are allowed.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+)\\s*(-\\s*(\\d*)\\s*)?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    // toInt gives 0 on overflow, which the a < 1 test then refuses.
    const int a = m.captured(1).toInt();
    const int b = m.captured(2).isEmpty() ? a : (m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    if (a < 1 || (b != 0 && b < a))
        return false;
    *first = a;
    *last = b;
    return true;
}

int PrintCommand::run(QTextStream &log, QString *error) const
{
    Document model;
    StoreOptions options;
    if (load(model, options, nullptr, error) != HeadlessSources::Failure::None)
        return 1;
    if (model.graduates.isEmpty()) {
        *error = QStringLiteral("В оціночній відомості \"%1\" немає жодного випускника.")
                     .arg(QDir::toNativeSeparators(sheetPath));
        return 1;
    }
    QString layoutUsed = layoutPath;
    // An explicit layout wins. Otherwise the stored layout is named in the records, but only if
    // its file still exists.
    if (layoutUsed.isEmpty() && !options.layoutFileName.isEmpty() && QFileInfo(options.layoutFileName).isFile())
        layoutUsed = options.layoutFileName;

    const int count = int(model.graduates.size());
    const int from = firstRow;
    // With 25 graduates, "20-" and "20-40" both print rows 20..25, while "30" fails below.
    const int to = lastRow == 0 ? count : qMin(lastRow, count);
    if (from > count) {
        *error = QStringLiteral("У відомості лише %1 випускників: рядків від %2 немає.").arg(count).arg(from);
        return 1;
    }

    // Nothing goes on paper that the check of the group finds wrong, unless forced.
    TableOptions table;
    table.attestationAfterSubjects = options.attestationAfterSubjects;
    table.fitLongTexts = options.fitLongTexts;
    QVector<Finding> errors;
    // Findings are 0-based, so the range test adds 1. Errors not tied to a graduate (graduate < 0)
    // block any range.
    for (const Finding &f : GroupCheck::concerning(GroupCheck::run(model, table), -1, backSide, PartSwitches(), true)) {
        if (f.isError() && (f.graduate < 0 || (f.graduate + 1 >= from && f.graduate + 1 <= to)))
            errors << f;
    }
    for (const Finding &f : std::as_const(errors))
        log << (f.graduate >= 0 ? f.graduateName + QStringLiteral(": ") : QStringLiteral("Спільні дані: ")) << f.message
            << Qt::endl;
    // Errors are logged even when forced.
    if (!errors.isEmpty() && !force) {
        *error = QStringLiteral("Перевірка групи знайшла помилки: нічого не надруковано (--force друкує попри них).");
        return 1;
    }

    BlankPrinter printer;
    if (!printerName.isEmpty()) {
        // An unknown name is refused before it is set on the printer.
        if (QPrinterInfo::printerInfo(printerName).isNull()) {
            *error = QStringLiteral("Принтер \"%1\" не знайдено.").arg(printerName);
            return 1;
        }
        printer.printer().setPrinterName(printerName);
    }
    const QString trouble = printer.problem();
    if (!trouble.isEmpty()) {
        *error = trouble;
        return 1;
    }

    // Printing goes on without a journal that cannot be used; it is said once.
    PrintJournal journal(journalPath.isEmpty() ? PrintJournal::defaultPath() : journalPath);
    bool journalTold = false;
    auto tellJournal = [&] {
        if (journalTold)
            return;
        if (!journal.keptAsidePath().isEmpty()) {
            journalTold = true;
            log << QStringLiteral("Журнал друку був пошкоджений. Його збережено як \"%1\", а записи ведуться у "
                                  "новому журналі.")
                       .arg(QDir::toNativeSeparators(journal.keptAsidePath()))
                << Qt::endl;
        } else if (!journal.lastError().isEmpty()) {
            journalTold = true;
            log << QStringLiteral("Журнал друку недоступний: %1. Друк триває без запису до журналу.")
                       .arg(journal.lastError())
                << Qt::endl;
        }
    };
    // A failure to open is logged at once and printing goes on.
    journal.open();
    tellJournal();

    const QString sheetKey = PrintJournal::sheetKey(sheetPath);
    const QString sheetHash = PrintJournal::fileHash(sheetPath);
    QVector<PrintRecord> printed;
    for (const PrintRecord &r : journal.records(sheetKey))
        printed << r;

    RenderRequest request;
    request.backSide = backSide;
    request.options.attestationAfterSubjects = options.attestationAfterSubjects;
    request.options.fitLongTexts = options.fitLongTexts;
    const QString side = backSide ? QStringLiteral("с. 1-4") : QStringLiteral("с. 2-3");
    for (int row = from; row <= to; ++row) {
        const Graduate &g = model.graduates.at(row - 1);
        const QString who = QStringLiteral("%1. %2 (%3)").arg(row).arg(g.fullName, side);
        // With again set, printed sides are printed once more.
        if (!again) {
            if (const PrintRecord *done = PrintJournal::lastPrint(printed, g, row, backSide)) {
                log << QStringLiteral("%1: пропущено, вже надруковано %2 на %3")
                           .arg(who, done->time.toString(QStringLiteral("dd.MM.yyyy HH:mm")), done->printer)
                    << Qt::endl;
                continue;
            }
        }
        request.graduate = row - 1;
        // printPage fills error. Printing stops at the first failed row; rows before it were
        // already sent and recorded.
        if (!printer.printPage(model, request, error)) {
            log << QStringLiteral("%1: не надруковано").arg(who) << Qt::endl;
            return 1;
        }
        // Waits until the job is no longer active, serving events and sleeping 20 ms between
        // checks, so the record is written after the job.
        while (printer.busy()) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        PrintRecord record;
        record.printer = printer.destinationName();
        record.backSide = backSide;
        record.parts = PrintRecord::partsText(request.parts);
        record.fullName = g.fullName;
        record.series = g.series;
        record.number = g.number;
        record.registrationNumber = g.registrationNumber;
        record.row = row;
        record.sheetPath = sheetKey;
        record.sheetHash = sheetHash;
        record.layoutPath = layoutUsed;
        // A journal that failed to open earlier is tried again before each record.
        if (!journal.isOpen())
            journal.open();
        if (journal.add(record))
            printed.prepend(record);
        tellJournal();
        log << QStringLiteral("%1: надіслано на принтер \"%2\"").arg(who, record.printer) << Qt::endl;
    }
    return 0;
}
