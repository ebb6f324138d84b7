/*
 * GUI tests of the print journal, run against a real main window. Each test starts from a cleared
 * data folder, a fresh temporary folder and a shown window, then imports a three-graduate workbook
 * through the window. It prints by pointing the print controller's own printer at a PDF file in
 * that folder. It then checks the journal (read back through a separate PrintJournal), the list
 * marks and notes, the printed-count label and the message boxes MessageBox recorded. The helpers
 * need init to have made tmp and w, and importGroup to run before any print.
 */
#include "guitest.h"

#include "core/journal/printjournal.h"
#include "gui/common/graduateitem.h"
#include "gui/print/blankprinter.h"
#include "gui/print/journalcontroller.h"
#include "gui/print/journaldialog.h"
#include "gui/print/printcontroller.h"
#include "gui/print/printmarkdelegate.h"

#include <QAction>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <memory>

// The print journal in the window: records made by the print path, marks in
// the list, the reprint question, the journal window; and --print on a real
// print queue.
class TestPrintJournal : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test. The data folder and the recorded message boxes are cleared, so no
    // journal or question from an earlier test leaks in. Replacing tmp deletes the previous
    // temporary folder, since QTemporaryDir removes itself by default.
    void init();
    void cleanup();

    void printIsRecordedAndMarked();
    void pdfExportIsNotRecorded();
    void reprintQuestion_data();
    void reprintQuestion();
    void partialPrintDoesNotAsk();
    void marksSurviveReimport();
    void selectNextUnprinted();
    void journalWindow();
    void brokenJournalNeverStopsPrinting_data();
    void brokenJournalNeverStopsPrinting();
    void headlessPrintOnAQueue();

private:
    // Every window made here starts with cbAutoNext unchecked. Several tests print the same
    // graduate twice without selecting it again, so the current row must stay where it is after
    // printing.
    void startWindow();
    // The file is copied only when it is not there yet. QFile::copy fails on an existing target,
    // and a second import in the same test must read the very same file so that its journal key
    // and hash still match.
    void importGroup(const QString &name = QStringLiteral("graduates.xlsx"));
    QString printToPdf(const QString &name);
    bool printCurrent();
    QVector<PrintRecord> journalRecords() const;
    PrintController *printer() const { return w->findChild<PrintController *>(); }
    bool marked(int row, bool back) const
    {
        return w->graduateList()
            ->item(row)
            ->data(back ? PrintMarkDelegate::BackPrintedRole : PrintMarkDelegate::FrontPrintedRole)
            .toBool();
    }
    QString printNote(int row) const
    {
        return w->graduateList()->item(row)->data(GraduateItem::PrintedNoteRole).toString();
    }
    QString printedCount() const { return w->findChild<QLabel *>(QStringLiteral("lblPrintedCount"))->text(); }

    std::unique_ptr<MainWindow> w;
    std::unique_ptr<QTemporaryDir> tmp;
    QString sheetPath;
};

void TestPrintJournal::init()
{
    clearDataDir();
    MessageBox::clearShown();
    tmp = std::make_unique<QTemporaryDir>();
    startWindow();
}

void TestPrintJournal::cleanup()
{
    w.reset();
}

void TestPrintJournal::startWindow()
{
    w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->findChild<QCheckBox *>(QStringLiteral("cbAutoNext"))->setChecked(false);
}

// A real workbook imported through the window, from a folder of the test's own.
void TestPrintJournal::importGroup(const QString &name)
{
    sheetPath = tmp->filePath(name);
    if (!QFileInfo::exists(sheetPath))
        QVERIFY(QFile::copy(testDataPath(name), sheetPath));
    QVERIFY(importSheet(*w, sheetPath));
    // The workbook fixture holds three graduates. The row counts in the label texts checked below
    // are "of 3" because of this.
    QCOMPARE(w->graduateList()->count(), 3);
    // Data the check of the group finds nothing wrong with (the sheet holds a
    // mark the vocabulary does not know): the only question left is the journal's.
    completeGroupData(w->document().groupData);
    // Each non-empty mark the vocabulary has no word for becomes "10". Without this the group
    // check would raise its own message, and MessageBox::shown() counts would no longer isolate
    // the journal's question.
    for (Graduate &graduate : w->document().graduates) {
        for (QString &mark : graduate.marks) {
            if (!mark.isEmpty() && w->document().vocabulary.markWord(mark).isEmpty())
                mark = QStringLiteral("10");
        }
    }
}

// The controller's own QPrinter is redirected to a PDF file, so the job goes through the ordinary
// print path and is journaled. The record's printer field then equals this file's native path.
QString TestPrintJournal::printToPdf(const QString &name)
{
    const QString path = tmp->filePath(name);
    QPrinter &p = printer()->printer().printer();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(path);
    return path;
}

// Returns false if the controller is still busy after 20 seconds, so a hung print fails the
// calling QVERIFY instead of blocking the run.
bool TestPrintJournal::printCurrent()
{
    w->action(QStringLiteral("acPrint"))->trigger();
    return QTest::qWaitFor([this] { return !printer()->isBusy(); }, 20000);
}

// A separate PrintJournal is opened at its default location, so the test sees what was written to
// disk rather than the window's copy. It yields an empty vector when the journal cannot be opened.
// The tests below read the result newest first.
QVector<PrintRecord> TestPrintJournal::journalRecords() const
{
    PrintJournal journal;
    return journal.open() ? journal.records() : QVector<PrintRecord>();
}

void TestPrintJournal::printIsRecordedAndMarked()
{
    importGroup();
    // The label has one count per side of the supplement; before any print both are 0 of 3.
    QCOMPARE(printedCount(), QStringLiteral("Надруковано: с. 2-3 — 0 з 3; с. 1-4 — 0 з 3"));
    w->selectGraduate(1);
    const QString pdf = printToPdf(QStringLiteral("page.pdf"));
    QVERIFY(printCurrent());
    QVERIFY(QFileInfo::exists(pdf));
    QCOMPARE(MessageBox::shown().size(), 0);

    const QVector<PrintRecord> records = journalRecords();
    QCOMPARE(records.size(), 1);
    const PrintRecord &r = records.constFirst();
    const Graduate &g = w->document().graduates.at(1);
    QCOMPARE(r.fullName, g.fullName);
    QCOMPARE(r.series, g.series);
    QCOMPARE(r.number, g.number);
    QCOMPARE(r.registrationNumber, g.registrationNumber);
    // List index 1 is stored as row 2, one above the list position.
    QCOMPARE(r.row, 2);
    QVERIFY(!r.backSide);
    QVERIFY(!r.partial);
    // A full print stores a parts string of all ones and no partial flag; compare the partial case
    // below.
    QCOMPARE(r.parts, QStringLiteral("11111111"));
    QCOMPARE(r.printer, QDir::toNativeSeparators(pdf));
    QCOMPARE(r.sheetPath, PrintJournal::sheetKey(sheetPath));
    QCOMPARE(r.sheetHash, PrintJournal::fileHash(sheetPath));
    // Allows a minute of drift between the record's time and now.
    QVERIFY(qAbs(r.time.secsTo(QDateTime::currentDateTime())) < 60);

    QVERIFY(marked(1, false));
    QVERIFY(!marked(1, true));
    QVERIFY(!marked(0, false));
    // The tooltip shows the print note beside whatever the check found.
    const QString note = printNote(1);
    QVERIFY(note.startsWith(QStringLiteral("с. 2-3: надруковано ")));
    QVERIFY(note.endsWith(QStringLiteral(" на ") + QDir::toNativeSeparators(pdf)));
    QVERIFY(w->graduateList()->item(1)->toolTip().contains(note));
    QVERIFY(printNote(0).isEmpty());
    // Printing the inner side of graduate 1 moves only the first count, from 0 to 1 of 3.
    QCOMPARE(printedCount(), QStringLiteral("Надруковано: с. 2-3 — 1 з 3; с. 1-4 — 0 з 3"));

    w->action(QStringLiteral("acSideSwitch"))->trigger();
    QVERIFY(printCurrent());
    QVERIFY(marked(1, true));
    // Being the newest record, the outer-side print comes first and carries backSide.
    QCOMPARE(journalRecords().constFirst().backSide, true);
    QCOMPARE(printedCount(), QStringLiteral("Надруковано: с. 2-3 — 1 з 3; с. 1-4 — 1 з 3"));
}

// The acPrintToPdf export writes the file chosen in the file dialog but must leave the journal
// empty and the list unmarked.
void TestPrintJournal::pdfExportIsNotRecorded()
{
    importGroup();
    FileDialog::setNextFileName(tmp->filePath(QStringLiteral("one.pdf")));
    w->action(QStringLiteral("acPrintToPdf"))->trigger();
    QVERIFY(QTest::qWaitFor([this] { return !printer()->isBusy(); }, 20000));
    QVERIFY(QFileInfo::exists(tmp->filePath(QStringLiteral("one.pdf"))));
    QCOMPARE(journalRecords().size(), 0);
    QVERIFY(!marked(0, false));
}

void TestPrintJournal::reprintQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("printed");
    QTest::newRow("Yes prints again") << int(QMessageBox::Yes) << true;
    QTest::newRow("No prints nothing") << int(QMessageBox::No) << false;
}

// Graduate 0, current after import, is printed once. The same side is then printed again with the
// answer preset, and the test checks the single question and its outcome.
void TestPrintJournal::reprintQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, printed);
    importGroup();
    printToPdf(QStringLiteral("first.pdf"));
    QVERIFY(printCurrent());
    QCOMPARE(MessageBox::shown().size(), 0);
    const PrintRecord first = journalRecords().constFirst();

    const QString second = printToPdf(QStringLiteral("second.pdf"));
    MessageBox::setNextAnswer(QMessageBox::StandardButton(answer));
    QVERIFY(printCurrent());
    QCOMPARE(MessageBox::shown().size(), 1);
    const MessageBox::Shown &q = MessageBox::shown().constFirst();
    QCOMPARE(q.icon, MessageBox::Question);
    QCOMPARE(q.buttons, QMessageBox::Yes | QMessageBox::No);
    // The question names the graduate, and takes the time (to the minute, day first) and printer
    // from the first record. A format change in either place fails here.
    QCOMPARE(q.text,
             QStringLiteral("Цей бік додатка для %1 вже надруковано %2 на %3. Надрукувати ще раз?")
                 .arg(w->document().graduates.at(0).fullName, first.time.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                      first.printer));
    // No means nothing is printed and nothing recorded: the second PDF file is never created.
    QCOMPARE(QFileInfo::exists(second), printed);
    QCOMPARE(journalRecords().size(), printed ? 2 : 1);

    // The other side of the same graduate has not been printed: no question.
    MessageBox::clearShown();
    w->action(QStringLiteral("acSideSwitch"))->trigger();
    QVERIFY(printCurrent());
    QCOMPARE(MessageBox::shown().size(), 0);
    QCOMPARE(journalRecords().size(), printed ? 3 : 2);
}

// After a full print, toggling acPrintSchoolName makes the next print partial. Reprinting part of
// an already printed side asks nothing.
void TestPrintJournal::partialPrintDoesNotAsk()
{
    importGroup();
    printToPdf(QStringLiteral("full.pdf"));
    QVERIFY(printCurrent());
    w->action(QStringLiteral("acPrintSchoolName"))->trigger();
    const QString partial = printToPdf(QStringLiteral("partial.pdf"));
    QVERIFY(printCurrent());
    QCOMPARE(MessageBox::shown().size(), 0);
    QVERIFY(QFileInfo::exists(partial));
    const QVector<PrintRecord> records = journalRecords();
    QCOMPARE(records.size(), 2);
    // Newest first: index 0 is the partial print, with a parts string that differs from the full
    // one and its own partial flag.
    QVERIFY(records.at(0).partial);
    QCOMPARE(records.at(0).parts, QStringLiteral("11011111"));
    QVERIFY(!records.at(1).partial);
    QVERIFY(printNote(0).contains(QStringLiteral("(частково)")));
}

// The same sheet read again (after an edit, in another run) keeps its marks;
// another sheet with the same graduates has none.
void TestPrintJournal::marksSurviveReimport()
{
    // Marks are tied to the sheet file, not only to the graduates. Reopening the window and
    // importing the same file restores them, and a second print of that side asks again. The .ods
    // copy of the same group starts unmarked.
    importGroup();
    w->selectGraduate(2);
    printToPdf(QStringLiteral("page.pdf"));
    QVERIFY(printCurrent());
    QVERIFY(marked(2, false));

    // The window is destroyed and recreated, so the restored mark can only come from the journal
    // on disk.
    w.reset();
    startWindow();
    importGroup();
    QVERIFY(marked(2, false));
    QVERIFY(!marked(0, false) && !marked(1, false));
    QCOMPARE(printedCount(), QStringLiteral("Надруковано: с. 2-3 — 1 з 3; с. 1-4 — 0 з 3"));
    w->selectGraduate(2);
    printToPdf(QStringLiteral("again.pdf"));
    QVERIFY(printCurrent());
    QCOMPARE(MessageBox::shown().size(), 1);

    // importGroup copies this new file alongside the first, and the label drops back to 0 of 3.
    importGroup(QStringLiteral("graduates.ods"));
    QVERIFY(!marked(2, false));
    QCOMPARE(printedCount(), QStringLiteral("Надруковано: с. 2-3 — 0 з 3; с. 1-4 — 0 з 3"));
}

// Trace on the inner side: rows 0 and 2 are printed, so from row 0 the action goes to 1. On the
// outer side nothing is printed, so from 1 it goes to 2. Back on the inner side from 2, it wraps
// past the printed row 0 to 1.
void TestPrintJournal::selectNextUnprinted()
{
    importGroup();
    QAction *next = w->action(QStringLiteral("acSelectNextUnprinted"));
    QVERIFY(next->isEnabled());
    printToPdf(QStringLiteral("page.pdf"));
    QVERIFY(printCurrent());
    w->selectGraduate(2);
    QVERIFY(printCurrent());
    w->selectGraduate(0);
    next->trigger();
    QCOMPARE(w->graduateList()->currentRow(), 1);
    // The view state must follow the list selection, not just the list widget.
    QCOMPARE(w->viewState()->currentRow(), 1);
    // The side shown counts: nothing has been printed on the outer side.
    w->action(QStringLiteral("acSideSwitch"))->trigger();
    next->trigger();
    QCOMPARE(w->graduateList()->currentRow(), 2);
    // From the last graduate the search goes round to the top.
    w->action(QStringLiteral("acSideSwitch"))->trigger();
    next->trigger();
    QCOMPARE(w->graduateList()->currentRow(), 1);
    QVERIFY(printCurrent());
    QCOMPARE(MessageBox::shown().size(), 0);
    // Every inner spread printed: the user is told, the selection stays.
    next->trigger();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().constFirst().icon, MessageBox::Information);
    QCOMPARE(w->graduateList()->currentRow(), 1);
}

void TestPrintJournal::journalWindow()
{
    importGroup();
    printToPdf(QStringLiteral("page.pdf"));
    // All three graduates go to the same PDF file. No question is expected, because each side is
    // printed only once per graduate.
    for (int row = 0; row < 3; ++row) {
        w->selectGraduate(row);
        QVERIFY(printCurrent());
    }
    w->action(QStringLiteral("acPrintJournal"))->trigger();
    auto *dialog = w->findChild<JournalDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("tblJournal"));
    QCOMPARE(table->rowCount(), 3);
    // Newest first.
    QCOMPARE(table->item(0, 4)->text(), w->document().graduates.at(2).fullName);
    QCOMPARE(table->item(2, 4)->text(), w->document().graduates.at(0).fullName);

    // Narrowed to a graduate by a part of the name.
    auto *filter = dialog->findChild<QLineEdit *>(QStringLiteral("edJournalGraduate"));
    // A lowercase part of a surname still matches one row, so the filter ignores case.
    filter->setText(QStringLiteral("коваль"));
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 4)->text(), w->document().graduates.at(1).fullName);

    // The rows shown go to the CSV file.
    const QString csv = tmp->filePath(QStringLiteral("журнал.csv"));
    FileDialog::setNextFileName(csv);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnJournalExport")), Qt::LeftButton);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The export is expected to start with these three bytes, before the text.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // Two CRLF endings: one line for the header plus the single filtered row, so the export
    // follows the filter and not the whole journal.
    QCOMPARE(bytes.count("\r\n"), 2);
    QVERIFY(QString::fromUtf8(bytes).contains(w->document().graduates.at(1).fullName));
    filter->clear();
    QCOMPARE(table->rowCount(), 3);

    // Removing asks first; No keeps the record.
    table->selectRow(0);
    auto *remove = dialog->findChild<QPushButton *>(QStringLiteral("btnJournalRemove"));
    MessageBox::setNextAnswer(QMessageBox::No);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(MessageBox::shown().size(), 1);
    QVERIFY(MessageBox::shown().constLast().text.startsWith(QStringLiteral("Видалити запис")));
    QCOMPARE(table->rowCount(), 3);
    // Yes removes the newest record, for graduate 2. Its mark is cleared and the label falls to 2
    // of 3, while the others stay marked.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    table->selectRow(0);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(journalRecords().size(), 2);
    QVERIFY(!marked(2, false));
    QVERIFY(marked(1, false));
    QCOMPARE(printedCount(), QStringLiteral("Надруковано: с. 2-3 — 2 з 3; с. 1-4 — 0 з 3"));
}

void TestPrintJournal::brokenJournalNeverStopsPrinting_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("damaged") << "damaged"
                             << "Журнал друку був пошкоджений. Його збережено як";
    QTest::newRow("cannot be opened") << "folder"
                                      << "Журнал друку недоступний:";
}

// The window from init is dropped before the journal path is spoiled, so the next window meets the
// broken journal from its start. The damaged case writes garbage in place of the file. The folder
// case puts a directory at the path so the journal cannot be opened. Printing must go on in both
// cases.
void TestPrintJournal::brokenJournalNeverStopsPrinting()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    w.reset();
    clearDataDir();
    const QString path = PrintJournal::defaultPath();
    const QByteArray garbage = QByteArray("зіпсований журнал ").repeated(200);
    if (fault == QLatin1String("damaged")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    } else {
        QVERIFY(QDir().mkpath(path));
    }
    startWindow();
    importGroup();
    const QString first = printToPdf(QStringLiteral("first.pdf"));
    QVERIFY(printCurrent());
    QVERIFY(QFileInfo::exists(first));
    // A single warning is allowed for the fault, whatever the case.
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().constFirst().icon, MessageBox::Warning);
    QVERIFY2(MessageBox::shown().constFirst().text.startsWith(message),
             qPrintable(MessageBox::shown().constFirst().text));

    // Said once: the next page prints without a word.
    w->selectGraduate(1);
    const QString second = printToPdf(QStringLiteral("second.pdf"));
    QVERIFY(printCurrent());
    QVERIFY(QFileInfo::exists(second));
    QCOMPARE(MessageBox::shown().size(), 1);

    // A damaged journal is kept byte for byte beside it with ".bad" appended, and the warning
    // names that file. A new journal then records both prints.
    if (fault == QLatin1String("damaged")) {
        QFile bad(path + QStringLiteral(".bad"));
        QVERIFY(bad.open(QIODevice::ReadOnly));
        QCOMPARE(bad.readAll(), garbage);
        QVERIFY(MessageBox::shown().constFirst().text.contains(QDir::toNativeSeparators(bad.fileName())));
        // The new journal holds both pages.
        QCOMPARE(journalRecords().size(), 2);
        QVERIFY(marked(0, false) && marked(1, false));
    } else {
        QVERIFY(!marked(0, false));
        // The folder made for this case is removed again. rmdir succeeds only if the directory is
        // still empty.
        QVERIFY(QDir().rmdir(path));
    }
}

// `--print` on the CUPS queue ./test.sh starts (the default printer): one job
// per supplement, each in the journal; printed sides are skipped unless --again.
void TestPrintJournal::headlessPrintOnAQueue()
{
    // Skips unless CUPS_SERVER is set, since the test needs a queue of its own.
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        QSKIP("No print queue of the test script (./test.sh starts one).");
    const QString queue = QStringLiteral("Blankar-PDF");
    // Counts the non-empty lines lpstat prints for all jobs, completed or not, on the queue.
    // Comparisons are made against the count taken before the first run, so older jobs do not
    // matter.
    auto jobs = [&queue] {
        const QString out = runTool(QStringLiteral("lpstat"),
                                    {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue});
        return int(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    };
    const QString sheet = tmp->filePath(QStringLiteral("graduates.xls"));
    QVERIFY(QFile::copy(testDataPath(QStringLiteral("graduates.xls")), sheet));
    QProcessEnvironment env = offscreenEnvironment();
    env.insert(QStringLiteral("HOME"), QDir::homePath());
    const QString journal = tmp->filePath(QStringLiteral("data"));
    // The child process keeps its data in the temporary folder, so its journal starts empty and is
    // shared by every run below.
    env.insert(QStringLiteral("XDG_DATA_HOME"), journal);
    const QStringList unforced = {QStringLiteral("--print"), QStringLiteral("--sheet"), sheet};

    // A fresh profile has no school, profession or signatories: the check of
    // the group finds errors, and nothing goes to the queue without --force.
    const int before = jobs();
    ProgramRun run = runBlankar(unforced, env);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("--force")), run.err.constData());
    QCOMPARE(jobs(), before);

    const QStringList print = unforced + QStringList {QStringLiteral("--force")};
    run = runBlankar(print, env);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    // One job per supplement: three graduates give three jobs.
    QCOMPARE(jobs(), before + 3);
    const QStringList lines = QString::fromUtf8(run.err)
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .filter(QStringLiteral("надіслано на принтер \"Blankar-PDF\""));
    QCOMPARE(lines.size(), 3);

    run = runBlankar({QStringLiteral("--journal"), QStringLiteral("--sheet"), sheet}, env);
    QCOMPARE(run.exitCode, 0);
    const QJsonArray records = QJsonDocument::fromJson(run.out).object().value(QStringLiteral("records")).toArray();
    QCOMPARE(records.size(), 3);
    QStringList names;
    for (const QJsonValue &r : records) {
        QCOMPARE(r[QStringLiteral("side")].toString(), QStringLiteral("front"));
        QCOMPARE(r[QStringLiteral("printer")].toString(), queue);
        QCOMPARE(r[QStringLiteral("partial")].toBool(true), false);
        // Records arrive newest first. Prepending turns them back into sheet order for the
        // comparison.
        names.prepend(r[QStringLiteral("fullName")].toString());
    }
    QCOMPARE(names,
             QStringList({QStringLiteral("Іваненко Петро Олексійович"), QStringLiteral("Коваль Марія Петрівна"),
                          QStringLiteral("Сидоренко-Бойко_Анна Іванівна")}));

    // Printed already: nothing goes to the queue.
    run = runBlankar(print, env);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(jobs(), before + 3);
    QCOMPARE(QString::fromUtf8(run.err).count(QStringLiteral("пропущено, вже надруковано")), 3);

    // With --again, rows 2-3 send two more jobs (5 in all). The whole sheet then sends three more
    // (8 in all).
    run = runBlankar(print + QStringList {QStringLiteral("--again"), QStringLiteral("--rows"), QStringLiteral("2-3")},
                     env);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(jobs(), before + 5);
    run = runBlankar(print + QStringList {QStringLiteral("--again")}, env);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(jobs(), before + 8);
    run = runBlankar({QStringLiteral("--journal"), QStringLiteral("--csv")}, env);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith("\xEF\xBB\xBF"));
    // One CRLF line per record for the eight prints, plus one more line.
    QCOMPARE(run.out.count("\r\n"), 1 + 8);

    // A queue that does not exist: an error, nothing recorded.
    run = runBlankar(print + QStringList {QStringLiteral("--printer"), QStringLiteral("Немає-такого")}, env);
    QCOMPARE(run.exitCode, 1);
    QVERIFY(QString::fromUtf8(run.err).contains(QStringLiteral("Немає-такого")));
}

BLANKAR_TEST_MAIN(TestPrintJournal)
#include "tst_printjournal.moc"
