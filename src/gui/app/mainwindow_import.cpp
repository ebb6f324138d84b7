// The main window's part of the assessment-sheet import: the two commands of
// the page "Дані" and the import run with its wait panel.

#include "gui/app/mainwindow.h"

#include "gui/app/filedialog.h"
#include "gui/app/helptexts.h"
#include "gui/app/messagebox.h"
#include "gui/app/progresspanel.h"
#include "gui/print/printcontroller.h"
#include "core/import/sheetimport.h"
#include "core/import/workbookreader.h"
#include "core/util/error.h"
#include "core/util/paths.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QUrl>

QString MainWindow::templateFileName()
{
    // Both letters "i" of "вiдомостi" are Latin, as the file has always been named.
    return QStringLiteral("Шаблон вiдомостi.xlt");
}

QString MainWindow::importFilter()
{
    // The Excel entry comes first and stays the default; sheets kept by
    // LibreOffice, and every kind the reader knows, are offered after it.
    return QStringLiteral("Файли MS Excel (*.xls; *.xlsx)|*.xls;*.xlsx"
                          "|Таблиці OpenDocument (*.ods)|*.ods"
                          "|Усі оціночні відомості (*.xls; *.xlsx; *.xlsm; *.xlt; *.xltx; *.ods)"
                          "|*.xls;*.xlsx;*.xlsm;*.xlt;*.xltx;*.ods");
}

void MainWindow::connectImportCommands()
{
    connect(acImportFromExcel, &QAction::triggered, this,
            [this] { runGuarded([this] { acImportFromExcelExecute(); }); });
    connect(acOpenTemplate, &QAction::triggered, this,
            [this] { runGuarded([this] { acOpenTemplateExecute(); }); });
}

void MainWindow::acImportFromExcelExecute()
{
    const QString dir =
        m_importedFileName.isEmpty() ? QString() : QFileInfo(m_importedFileName).absolutePath();
    const QString path = FileDialog::getOpenFileName(this, importFilter(), dir);
    if (!path.isEmpty())
        ImportWorkbook(path);
}

void MainWindow::acOpenTemplateExecute()
{
    const QString path = Paths::findProgramFile(templateFileName());
    if (!QFileInfo(path).isFile()) {
        MessageBox::error(this, QStringLiteral("Файл шаблону не знайдений!"));
        return;
    }
    // The shell's default action for a template makes a new sheet from it.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        throw BlankarError(QStringLiteral("Не вдалося відкрити шаблон!"));
}

void MainWindow::ImportWorkbook(const QString &path)
{
    // Pending events run during the import; a second import started from
    // them would tear down the first one's wait panel and stop flag.
    if (m_importing)
        return;
    m_importing = true;
    const QString fullPath = QFileInfo(path).absoluteFilePath();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_stopRequested = false;
    m_progressPanel->start(QStringLiteral("Імпорт даних..."));
    QCoreApplication::processEvents();

    WorkbookReader reader;
    reader.setProgressHook([this] {
        QCoreApplication::processEvents();
        return !m_stopRequested;
    });
    SheetImport sheetImport;
    sheetImport.processEvents = [] { QCoreApplication::processEvents(); };
    sheetImport.stopRequested = [this] { return m_stopRequested; };
    // The clean-up runs once however the import ends, an error included.
    auto cleanUp = [this] {
        m_progressPanel->finish();
        m_stopRequested = false;
        UpdateCaption();
        QApplication::restoreOverrideCursor();
        m_importing = false;
    };
    SheetImport::Result result;
    try {
        result = sheetImport.run(reader, fullPath);
        if (result.outcome == SheetImport::Outcome::Imported) {
            ImportedSheet &sheet = result.sheet;
            m_model.subjectNames = std::move(sheet.subjectNames);
            m_model.attestationNames = std::move(sheet.attestationNames);
            m_model.graduates = std::move(sheet.graduates);
            fillPupilList();
            // The extra rows of the table are switched on in this menu; the
            // import goes on once the user has closed it.
            if (sheet.manyMarks)
                MainPopupMenu->exec(mapToGlobal(QPoint(width() / 2, height() / 2)));
            selectPupil(0);
            m_importedFileName = fullPath;
            m_printController->setSheetFileName(fullPath);
            acPrint->setEnabled(true);
            acSelectPrinter->setEnabled(true);
            ShowHelp(HelpTexts::HelpGraduates());
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();

    if (result.outcome != SheetImport::Outcome::Stopped) {
        const int printPage =
            sPageControl1->indexOf(sPageControl1->findChild<QWidget *>(QStringLiteral("tshPrint")));
        if (printPage >= 0 && sPageControl1->currentIndex() != printPage)
            sPageControl1->setCurrentIndex(printPage);
    }
    if (!result.message.isEmpty())
        MessageBox::error(this, result.message);
}
