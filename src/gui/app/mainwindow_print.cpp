// Printing: the one-page job on the current printer, and supplements saved as PDF.
#include "gui/dialogs/filedialog.h"
#include "gui/app/mainwindow.h"
#include "gui/dialogs/messagebox.h"
#include "gui/app/ribbonbutton.h"
#include "gui/print/blankprinter.h"
#include "core/print/pdfexport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Asked only before a front-side print whose examination found the attestation entry empty; any
// answer but Yes cancels the print.
const QString kEmptyAttestationQuestion = QStringLiteral(
    "Не заповнені поля ДПА!\r\rАби їх заповнити, клацніть по додатку.\r\rВсе одно роздрукувати?");
const QString kPrintingStatus = QStringLiteral("Виведення на друк...");
const QString kPdfStatus = QStringLiteral("Збереження у PDF...");
const QString kPdfFilter = QStringLiteral("Файли PDF (*.pdf)|*.pdf");
// PrintJob checks the printer's busy state this often, and the window handles events between
// checks.
constexpr int kPrinterPollMs = 100;

// A file name suggested in the save dialog: no characters a file system refuses.
QString safeFileName(const QString &stem)
{
    QString name = stem;
    // Backslash, slash, colon, asterisk, question mark, double quote, angle brackets, bar and
    // control characters 0 to 31 each become an underscore; for example "Іванов: А/Б" becomes
    // "Іванов_ А_Б".
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    // Trims the ends and collapses inner runs of whitespace, so a stem of only spaces ends up
    // empty and the default name is used.
    name = name.simplified();
    return name.isEmpty() ? QStringLiteral("Додаток") : name;
}

} // namespace

// While a job or an export runs, the window still processes events: a second
// job must not start inside the first, and a failure must not leave the wait
// panel up.
class PrintingScope
{
public:
    // The flag is a reference to the window's member, so while the scope lives, the entry points
    // that test m_printing return at once.
    PrintingScope(bool &flag, MainWindow &window) : m_flag(flag), m_window(window) { m_flag = true; }
    // Runs on every way out of the scope, the early return after a failed print included, so the
    // wait panel is hidden and the flag cleared each time.
    ~PrintingScope()
    {
        m_window.ShowWaitPanel(false, QString());
        m_flag = false;
    }

private:
    bool &m_flag;
    MainWindow &m_window;
};

void MainWindow::createPrintCommands()
{
    // Parented to the window, so Qt deletes it with the window; printer() hands out the QPrinter
    // it holds.
    m_blankPrinter = new BlankPrinter(this);
    m_blankPrinter->setObjectName(QStringLiteral("BlankPrinter"));
    connect(acPrint, &QAction::triggered, this, [this] { runGuarded([this] { acPrintExecute(); }); });
    connect(acSelectPrinter, &QAction::triggered, this,
            [this] { runGuarded([this] { acSelectPrinterExecute(); }); });

    // Creates one PDF action, stores it in the member passed by pointer reference, and copies the
    // enabled state printing has at that moment.
    auto make = [this](QAction *&slot, const char *name, const QString &caption, const QString &hint) {
        slot = new QAction(QIcon(QStringLiteral(":/icons/pdf.svg")), caption, this);
        slot->setObjectName(QLatin1String(name));
        slot->setToolTip(hint);
        slot->setProperty("category", QStringLiteral("Друк"));
        slot->setEnabled(acPrint->isEnabled());
        addAction(slot);
    };
    make(acPrintToPdf, "acPrintToPdf", QStringLiteral("Друк у PDF..."),
         QStringLiteral(
             "<b>Друк у PDF...</b><p><p>Збереження показаної сторони додатку<br>поточного випускника "
             "у файл PDF:<br>лише дані, на своїх місцях, як їх отримає принтер."));
    make(
        acPrintGroupToPdf, "acPrintGroupToPdf", QStringLiteral("Друк групи у PDF..."),
        QStringLiteral("<b>Друк групи у PDF...</b><p><p>Збереження показаної сторони додатків<br><b>усіх</b> "
                       "випускників списку в один файл PDF,<br>по сторінці на випускника."));
    connect(acPrintToPdf, &QAction::triggered, this,
            [this] { runGuarded([this] { acPrintToPdfExecute(); }); });
    connect(acPrintGroupToPdf, &QAction::triggered, this,
            [this] { runGuarded([this] { acPrintGroupToPdfExecute(); }); });
    // Available exactly when printing is: once a group has been imported.
    connect(acPrint, &QAction::changed, this, [this] {
        acPrintToPdf->setEnabled(acPrint->isEnabled());
        acPrintGroupToPdf->setEnabled(acPrint->isEnabled());
    });

    // Placing the actions in the menu and on the ribbon depends on finding these children by
    // object name and on the page using a horizontal box layout; if a lookup fails, that placement
    // is skipped.
    if (auto *printSub = MainMenu->findChild<QMenu *>(QStringLiteral("mPrint"))) {
        printSub->addSeparator();
        printSub->addAction(acPrintToPdf);
        printSub->addAction(acPrintGroupToPdf);
    }
    if (auto *page = sPageControl1->findChild<QWidget *>(QStringLiteral("tshPrint"))) {
        if (auto *row = qobject_cast<QHBoxLayout *>(page->layout())) {
            auto *divider = new QFrame;
            divider->setFrameShape(QFrame::VLine);
            divider->setFrameShadow(QFrame::Sunken);
            const int end = row->count() - 1; // before the closing stretch
            // With five items (four buttons and the stretch), end is 4: the divider goes to 4, the
            // buttons to 5 and 6, and the stretch moves to 7, so it stays last.
            row->insertWidget(end, divider);
            auto *one = new RibbonButton(acPrintToPdf);
            one->setObjectName(QStringLiteral("btnPrintToPdf"));
            row->insertWidget(end + 1, one);
            auto *group = new RibbonButton(acPrintGroupToPdf);
            group->setObjectName(QStringLiteral("btnPrintGroupToPdf"));
            row->insertWidget(end + 2, group);
        }
    }
}

QPrinter *MainWindow::printer()
{
    // Points into the blank printer, so the pointer is valid only as long as m_blankPrinter lives.
    return &m_blankPrinter->printer();
}

void MainWindow::acPrintExecute()
{
    if (m_printing)
        return;
    PrintJob();
}

void MainWindow::acSelectPrinterExecute()
{
    if (m_printing)
        return;
    // A cancelled printer choice prints nothing.
    if (!m_blankPrinter->choosePrinter(this))
        return;
    PrintJob();
}

bool MainWindow::PrintJob()
{
    const RenderRequest request = renderRequest();
    // The && order means a back-side print skips the examination, and the question is asked only
    // when the entry is empty.
    if (!request.backSide && BlankRenderer(m_model).examine(request).attestation == AttestationEntry::Empty &&
        MessageBox::question(this, kEmptyAttestationQuestion, QMessageBox::Yes | QMessageBox::No,
                             MessageBox::Warning) != QMessageBox::Yes)
        return false;

    QString error;
    {
        PrintingScope scope(m_printing, *this);
        ShowWaitPanel(true, kPrintingStatus);
        // Lets the wait panel paint before printPage, which can block.
        QCoreApplication::processEvents();
        // The page is drawn on the printer's own surface: the preview's layers
        // are neither cleared nor drawn on, and a repaint while the printer
        // works shows the preview as it was.
        if (!m_blankPrinter->printPage(m_model, request, &error)) {
            // Closed before the message, so the user sees the window as it is.
            ShowWaitPanel(false, QString());
            // The scope's destructor hides the panel again and clears m_printing on this return.
            MessageBox::error(this, error);
            return false;
        }
        // Each pass runs a local event loop that quits after 100 ms, so the window keeps
        // responding; because m_printing is still set, a second print request returns early.
        while (m_blankPrinter->busy()) {
            QEventLoop pause;
            QTimer::singleShot(kPrinterPollMs, &pause, &QEventLoop::quit);
            pause.exec();
        }
    }
    // Moving on to the next pupil happens only after a successful job, once the scope has closed
    // the panel and cleared the flag.
    if (cbAutoNext->isChecked())
        selectNextPupil();
    return true;
}

void MainWindow::acPrintToPdfExecute()
{
    exportPdf(false);
}

void MainWindow::acPrintGroupToPdfExecute()
{
    exportPdf(true);
}

void MainWindow::exportPdf(bool wholeGroup)
{
    if (m_printing)
        return;
    // Front side "Іванов Петро" is suggested as "Іванов Петро (с. 2-3).pdf".
    const QString side = m_view->backSide() ? QStringLiteral("с. 1-4") : QStringLiteral("с. 2-3");
    QString stem;
    // completeBaseName drops only the last suffix: "group.v2.xlsx" gives "group.v2".
    if (wholeGroup)
        stem = QFileInfo(importedFileName()).completeBaseName();
    else if (const Graduate *pupil = m_model.graduate(m_view->currentRow()))
        stem = pupil->fullName;
    // No imported file for a group, or no graduate at the current row, falls back to the default
    // stem.
    if (stem.isEmpty())
        stem = QStringLiteral("Додатки");
    // Beside the assessment sheet, else in the documents folder; only a folder that exists.
    QString folder;
    // Tried in order; the first candidate is empty when nothing has been imported, and
    // writableLocation can also return an empty string.
    for (const QString &candidate :
         {importedFileName().isEmpty() ? QString() : QFileInfo(importedFileName()).absolutePath(),
          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()}) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir()) {
            folder = candidate;
            break;
        }
    }
    const QString suggested =
        QDir(folder).filePath(safeFileName(stem) + QStringLiteral(" (%1).pdf").arg(side));
    // An empty path means the dialog was cancelled.
    const QString path = FileDialog::getSaveFileName(this, kPdfFilter, QStringLiteral("pdf"), suggested);
    if (path.isEmpty())
        return;

    PdfExport job;
    job.side = m_view->backSide() ? ExportSide::Back : ExportSide::Front;
    job.parts = m_view->parts();
    job.options = m_view->tableOptions();
    if (wholeGroup) {
        // Bounded by both counts, so no index goes past either; a list of 25 with 24 graduates
        // exports rows 0 to 23.
        for (int i = 0; i < lbPupils->count() && i < m_model.graduates.size(); ++i)
            job.graduates << i;
    } else if (m_model.graduate(m_view->currentRow())) {
        job.graduates << m_view->currentRow();
    }

    // Drawn from a copy: events run between pages, and whatever the user
    // does meanwhile must neither change the file half-way nor be undone by it.
    Document snapshot = m_model;
    QString error;
    bool written = false;
    {
        PrintingScope scope(m_printing, *this);
        // Only a group export shows the panel and reports progress; a single page still holds the
        // scope, so m_printing blocks re-entry.
        if (wholeGroup) {
            ShowWaitPanel(true, kPdfStatus);
            // qMax keeps the maximum at least 1, because a 0..0 range turns the bar into a busy
            // indicator; with no graduates the bar shows 0 of 1.
            sProgressBar->setRange(0, qMax(1, int(job.graduates.size())));
            sProgressBar->setValue(0);
            QCoreApplication::processEvents();
            // Called by write as pages are done; processEvents lets a Stop click be handled, and
            // returning false once m_stopRequested is set asks write to stop.
            job.progress = [this](int done, int total) {
                sProgressBar->setRange(0, qMax(1, total));
                sProgressBar->setValue(done);
                QCoreApplication::processEvents();
                return !m_stopRequested;
            };
        }
        written = job.write(snapshot, path, &error);
    }
    // Read before the reset below; a group export the user stopped shows no error, and clearing
    // the flag lets the next export or download start unstopped.
    const bool stopped = wholeGroup && m_stopRequested;
    m_stopRequested = false;
    if (!written && !stopped)
        MessageBox::error(this, error);
}
