#include "importcontroller.h"

#include "core/import/workbookreader.h"
#include "core/util/error.h"
#include "core/util/paths.h"
#include "gui/dialogs/filedialog.h"
#include "gui/dialogs/messagebox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QUrl>

ImportController::ImportController(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("importController"));
}

ImportController::~ImportController()
{
    if (m_worker) {
        m_stopRequested = true;
        m_worker->wait();
        delete m_worker;
    }
    if (m_running)
        QApplication::restoreOverrideCursor();
}

QString ImportController::templateFileName()
{
    // Both letters "i" of "вiдомостi" are Latin, as the file has always been named.
    return QStringLiteral("Шаблон вiдомостi.xlt");
}

QString ImportController::importFilter()
{
    // The Excel entry comes first and stays the default; sheets kept by
    // LibreOffice, and every kind the reader knows, are offered after it.
    return QStringLiteral("Файли MS Excel (*.xls; *.xlsx)|*.xls;*.xlsx"
                          "|Таблиці OpenDocument (*.ods)|*.ods"
                          "|Усі оціночні відомості (*.xls; *.xlsx; *.xlsm; *.xlt; *.xltx; *.ods)"
                          "|*.xls;*.xlsx;*.xlsm;*.xlt;*.xltx;*.ods");
}

void ImportController::importWithDialog()
{
    const QString dir = m_importedFileName.isEmpty() ? QString() : QFileInfo(m_importedFileName).absolutePath();
    const QString path = FileDialog::getOpenFileName(m_window, importFilter(), dir);
    if (!path.isEmpty())
        importWorkbook(path);
}

void ImportController::openTemplate()
{
    const QString path = Paths::findProgramFile(templateFileName());
    if (!QFileInfo(path).isFile()) {
        MessageBox::error(m_window, QStringLiteral("Файл шаблону не знайдений!"));
        return;
    }
    // The shell's default action for a template makes a new sheet from it.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        MessageBox::error(m_window, QStringLiteral("Не вдалося відкрити шаблон!"));
}

void ImportController::stop()
{
    if (m_running)
        m_stopRequested = true;
}

void ImportController::importWorkbook(const QString &path)
{
    if (m_running)
        return;
    m_running = true;
    // A stop clicked for earlier work never stops this one.
    m_stopRequested = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit progressStarted(QStringLiteral("Імпорт даних..."));
    // The reading starts once the events already waiting have run: a stop
    // asked for among them ends the import before anything is read.
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    QTimer::singleShot(0, this, [this, fullPath] { startReading(fullPath); });
}

void ImportController::startReading(const QString &path)
{
    m_readingPath = path;
    m_result = SheetImport::Result();
    m_unexpectedError.clear();
    m_worker = QThread::create([this] {
        try {
            WorkbookReader reader(m_locale);
            reader.setProgressHook([this] { return !m_stopRequested; });
            SheetImport sheetImport;
            sheetImport.stopRequested = [this] { return bool(m_stopRequested); };
            m_result = sheetImport.run(reader, m_readingPath);
        } catch (const BlankarError &e) {
            m_unexpectedError = e.message();
        } catch (const std::exception &e) {
            m_unexpectedError = QString::fromUtf8(e.what());
        }
    });
    connect(m_worker, &QThread::finished, this, &ImportController::readingFinished, Qt::QueuedConnection);
    m_worker->start();
}

void ImportController::readingFinished()
{
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;

    const bool broken = !m_unexpectedError.isEmpty();
    const SheetImport::Outcome outcome = m_result.outcome;
    if (!broken && outcome == SheetImport::Outcome::Imported) {
        m_importedFileName = m_readingPath;
        emit sheetImported(m_result.sheet);
    }
    QApplication::restoreOverrideCursor();
    m_running = false;
    m_stopRequested = false;
    emit progressFinished();
    emit finished(!broken && outcome != SheetImport::Outcome::Stopped);

    const QString message = broken ? m_unexpectedError : m_result.message;
    m_result = SheetImport::Result();
    if (!message.isEmpty())
        MessageBox::error(m_window, message);
}
