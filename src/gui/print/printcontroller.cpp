/*
 * Turns the side the window shows into a printed page or a PDF file, reading the document and the
 * view state but never changing them. Printing runs through printJob: the group check, each added
 * PrintCheck and the empty-attestation question may each stop it. Then BlankPrinter::printPage
 * runs, and waitForPrinter polls until the printer is idle before emitting pagePrinted and, with
 * auto-advance on, advanceRequested. A PDF of one graduate is written at once; a group PDF copies
 * the document into GroupExport and writes one graduate per zero-interval timer tick until
 * endGroupExport. m_busy is set for each job and makes print, choosePrinterAndPrint and
 * exportToPdf return at once.
 */
#include "printcontroller.h"

#include "core/check/groupcheck.h"
#include "core/document/document.h"
#include "core/document/viewstate.h"
#include "core/print/pdfexport.h"
#include "gui/dialogs/filedialog.h"
#include "gui/dialogs/messagebox.h"
#include "gui/print/blankprinter.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

namespace {

const QString kEmptyAttestationQuestion =
    QStringLiteral("Не заповнені поля ДПА!\r\rАби їх заповнити, клацніть по додатку.\r\rВсе одно роздрукувати?");
const QString kPrintingStatus = QStringLiteral("Виведення на друк...");
const QString kPdfStatus = QStringLiteral("Збереження у PDF...");
const QString kPdfFilter = QStringLiteral("Файли PDF (*.pdf)|*.pdf");
// Pause between checks of m_printer->busy() in waitForPrinter, so a long job costs one cheap check
// per tenth of a second.
constexpr int kPrinterPollMs = 100;

// A file name suggested in the save dialog: no characters a file system refuses.
QString safeFileName(const QString &stem)
{
    QString name = stem;
    // Backslash, slash, colon, star, question mark, double quote, angle brackets, bar and control
    // characters 0-31 each become an underscore; "A/B:\tC" becomes "A_B__C".
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    name = name.simplified();
    // simplified() trims and collapses whitespace, so a stem that was empty or only spaces falls
    // back to the fixed name.
    return name.isEmpty() ? QStringLiteral("Додаток") : name;
}

}  // namespace

// snapshot must stay declared before writer: members are built in declaration order and the writer
// is built over snapshot; they are destroyed in reverse, writer first.
struct PrintController::GroupExport
{
    GroupExport(const Document &document, const PdfExport &settings)
        : snapshot(document), writer(settings, snapshot) { }
    Document snapshot;
    PdfExportWriter writer;
};

// The printer and both timers are children of this object, so Qt deletes them with the controller.
PrintController::PrintController(const Document &document, ViewState *view, QWidget *dialogParent, QObject *parent)
    : QObject(parent), m_document(document), m_view(view), m_dialogParent(dialogParent),
      m_printer(new BlankPrinter(this)), m_printerPoll(new QTimer(this)), m_groupStep(new QTimer(this))
{
    m_printer->setObjectName(QStringLiteral("BlankPrinter"));
    m_printerPoll->setSingleShot(true);
    m_printerPoll->setInterval(kPrinterPollMs);
    connect(m_printerPoll, &QTimer::timeout, this, &PrintController::waitForPrinter);
    // One graduate per pass of the event loop: the window repaints and
    // "Зупинити" is heard between graduates.
    m_groupStep->setSingleShot(true);
    // Zero interval: the tick fires as soon as control returns to the event loop.
    m_groupStep->setInterval(0);
    connect(m_groupStep, &QTimer::timeout, this, &PrintController::writeNextGraduate);
}

// Defaulted here, where GroupExport is a complete type, as unique_ptr needs for its deleter.
PrintController::~PrintController() = default;

RenderRequest PrintController::currentRequest() const
{
    return shownSide(*m_view);
}

void PrintController::setAutoAdvance(bool on)
{
    m_autoAdvance = on;
}

void PrintController::setSheetFileName(const QString &path)
{
    m_sheetFileName = path;
}

void PrintController::setBusy(bool busy)
{
    // busyChanged fires only on a real change, so a repeated setBusy(false) stays silent.
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

void PrintController::print()
{
    if (m_busy)
        return;
    printJob();
}

void PrintController::choosePrinterAndPrint()
{
    if (m_busy)
        return;
    // Cancelling the dialog prints nothing and leaves the controller idle.
    if (!m_printer->choosePrinter(m_dialogParent))
        return;
    printJob();
}

void PrintController::addPrintCheck(const PrintCheck &check)
{
    m_printChecks << check;
}

bool PrintController::confirmDespiteErrors(bool wholeGroup) const
{
    // For the whole group the row passed is -1 and the wholeGroup flag is passed on; otherwise the
    // current row, side and parts narrow the findings.
    const QVector<Finding> concerning =
        GroupCheck::concerning(GroupCheck::run(m_document, m_view->tableOptions()),
                               wholeGroup ? -1 : m_view->currentRow(), m_view->backSide(), m_view->parts(), wholeGroup);
    QVector<Finding> errors;
    for (const Finding &f : concerning) {
        if (f.isError())
            errors << f;
    }
    // No errors means no question; the question's default button is No, so pressing Enter does not
    // print.
    return errors.isEmpty() ||
        MessageBox::question(m_dialogParent, GroupCheck::printQuestion(errors), QMessageBox::Yes | QMessageBox::No,
                             MessageBox::Warning, QMessageBox::No) == QMessageBox::Yes;
}

void PrintController::printJob()
{
    // Taken once and used for the checks, the printing and, through m_jobRequest, for pagePrinted.
    const RenderRequest request = currentRequest();
    if (!confirmDespiteErrors(false))
        return;
    // Checks run in the order added; the first false returns before setBusy, so no progress
    // signals are sent.
    for (const PrintCheck &check : std::as_const(m_printChecks)) {
        if (!check(request))
            return;
    }
    // Asked only when the table that goes on paper has free lines for the
    // attestation results and none is filled: never for the outer side, nor
    // with the marks switched off.
    if (BlankRenderer(m_document).examine(request).attestation == AttestationEntry::Empty &&
        MessageBox::question(m_dialogParent, kEmptyAttestationQuestion, QMessageBox::Yes | QMessageBox::No,
                             MessageBox::Warning) != QMessageBox::Yes)
        return;

    setBusy(true);
    emit progressStarted(kPrintingStatus);
    // Kept for waitForPrinter, which may run on a later timer tick.
    m_jobRequest = request;
    QString error;
    // The page is drawn on the printer's own surface: the preview's layers
    // are neither cleared nor drawn on.
    if (!m_printer->printPage(m_document, request, &error)) {
        // Closed before the message, so the user sees the window as it is.
        emit progressFinished();
        MessageBox::error(m_dialogParent, error);
        setBusy(false);
        return;
    }
    // First call is direct: a printer already idle ends the job without waiting a timer round.
    waitForPrinter();
}

// The job is done when the printer has taken the whole document; until then
// the panel stays and the window keeps running.
void PrintController::waitForPrinter()
{
    // The single-shot timer is restarted on each busy answer: a printer busy for 250 ms is seen
    // busy at 0, 100 and 200 ms and idle at about 300 ms.
    if (m_printer->busy()) {
        m_printerPoll->start();
        return;
    }
    emit progressFinished();
    setBusy(false);
    // Emitted after setBusy(false), so a slot on pagePrinted or advanceRequested can start the
    // next print.
    emit pagePrinted(m_jobRequest, m_printer->destinationName());
    if (m_autoAdvance)
        emit advanceRequested();
}

void PrintController::exportPdf()
{
    exportToPdf(false);
}

void PrintController::exportGroupPdf()
{
    exportToPdf(true);
}

QString PrintController::suggestedPdfPath(bool wholeGroup) const
{
    // The back side gets the "с. 1-4" label and the front "с. 2-3", the same labels as the print
    // marks.
    const QString side = m_view->backSide() ? QStringLiteral("с. 1-4") : QStringLiteral("с. 2-3");
    QString stem;
    // completeBaseName drops only the last suffix: "a.b.xlsx" gives "a.b".
    if (wholeGroup)
        stem = QFileInfo(m_sheetFileName).completeBaseName();
    else if (const Graduate *graduate = m_document.graduate(m_view->currentRow()))
        stem = graduate->fullName;
    if (stem.isEmpty())
        stem = QStringLiteral("Додатки");
    // Beside the assessment sheet, else in the documents folder; only a folder that exists.
    QString folder;
    // Candidates are tried in order and the first non-empty path that is an existing folder wins.
    for (const QString &candidate :
         {m_sheetFileName.isEmpty() ? QString() : QFileInfo(m_sheetFileName).absolutePath(),
          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()}) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir()) {
            folder = candidate;
            break;
        }
    }
    // E.g. stem "Петренко Олена" on the back side gives "Петренко Олена (с. 1-4).pdf" in that
    // folder.
    return QDir(folder).filePath(safeFileName(stem) + QStringLiteral(" (%1).pdf").arg(side));
}

void PrintController::exportToPdf(bool wholeGroup)
{
    if (m_busy)
        return;
    // Asked before the save dialog, so refusing never asks for a file.
    if (!confirmDespiteErrors(wholeGroup))
        return;
    const QString path =
        FileDialog::getSaveFileName(m_dialogParent, kPdfFilter, QStringLiteral("pdf"), suggestedPdfPath(wholeGroup));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;

    PdfExport job;
    // Side, parts and table options are copied from the view now; later view changes do not reach
    // this job.
    job.side = m_view->backSide() ? ExportSide::Back : ExportSide::Front;
    job.parts = m_view->parts();
    job.options = m_view->tableOptions();
    if (wholeGroup) {
        // Every index from 0 to size-1; for one graduate, only a row that holds a graduate is
        // added.
        for (int i = 0; i < m_document.graduates.size(); ++i)
            job.graduates << i;
    } else if (m_document.graduate(m_view->currentRow())) {
        job.graduates << m_view->currentRow();
    }

    if (!wholeGroup) {
        // One graduate is quick: written at once, without the panel.
        setBusy(true);
        QString error;
        const bool written = job.write(m_document, path, &error);
        setBusy(false);
        if (!written)
            MessageBox::error(m_dialogParent, error);
        return;
    }

    setBusy(true);
    // Cleared so a stop left from an earlier export cannot cancel this one.
    m_stopRequested = false;
    // The document is copied here; a non-null m_group is what stop() and writeNextGraduate test
    // for an export under way.
    m_group = std::make_unique<GroupExport>(m_document, job);
    emit progressStarted(kPdfStatus);
    emit progressChanged(0, m_group->writer.count());
    QString error;
    if (!m_group->writer.begin(path, &error)) {
        // A failed begin ends as not written and not stopped, so its error is shown.
        endGroupExport(false, false, error);
        return;
    }
    // The first graduate is written on the next pass of the event loop.
    m_groupStep->start();
}

void PrintController::writeNextGraduate()
{
    // A tick arriving after endGroupExport has reset m_group does nothing.
    if (!m_group)
        return;
    PdfExportWriter &writer = m_group->writer;
    if (!writer.atEnd()) {
        // Stop is checked before each graduate, so after a click at most the graduate under way is
        // still written; stopped=true suppresses the error message.
        if (m_stopRequested) {
            writer.cancel();
            endGroupExport(false, true, QString());
            return;
        }
        writer.writeNext();
        // With 30 graduates the panel shows 1/30 through 30/30; the tick after the last finds
        // atEnd and finishes the file.
        emit progressChanged(writer.written(), writer.count());
        m_groupStep->start();
        return;
    }
    QString error;
    const bool written = writer.finish(&error);
    endGroupExport(written, false, error);
}

void PrintController::endGroupExport(bool written, bool stopped, const QString &error)
{
    // Resetting first destroys the writer and the snapshot and makes stop() ignore further clicks.
    m_group.reset();
    m_stopRequested = false;
    emit progressFinished();
    if (!written && !stopped)
        MessageBox::error(m_dialogParent, error);
    // Busy is cleared last, after the progress panel closes and any message is shown.
    setBusy(false);
}

void PrintController::stop()
{
    // A click meant for other work (an import, a download) never stops the next export.
    if (m_group)
        m_stopRequested = true;
}
