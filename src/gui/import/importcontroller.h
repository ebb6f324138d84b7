#pragma once

#include "core/import/sheetimport.h"

#include <QLocale>
#include <QObject>
#include <QString>

#include <atomic>

class QThread;
class QWidget;

// The assessment-sheet commands: the import with its file dialog, the import
// of a file named elsewhere (dropped, on the command line) and the opening of
// the shipped template. The sheet is read on a worker thread, so the window
// stays alive and "Зупинити" is heard; what was read is handed over whole by
// a signal, and failures are told to the user here.
class ImportController : public QObject
{
    Q_OBJECT

public:
    // Dialogs and messages open over `window`.
    explicit ImportController(QWidget *window);
    ~ImportController() override;

    // The sheet imported last, absolute; empty before the first import.
    QString importedFileName() const { return m_importedFileName; }
    bool isRunning() const { return m_running; }

    // The template a new sheet is made from, beside the program.
    static QString templateFileName();
    // The filter of the import dialog, "Description|patterns" entries.
    static QString importFilter();

public slots:
    // "Імпортувати оціночну відомість...": the dialog opens in the folder of
    // the sheet imported last.
    void importWithDialog();
    // Ignored while an import runs.
    void importWorkbook(const QString &path);
    // "Створити оціночну відомість...": the desktop makes a new sheet from the template.
    void openTemplate();
    // Ends the running import at its next check; before anything was read,
    // nothing changes.
    void stop();

signals:
    // The import began or ended; progress is shown meanwhile.
    void progressStarted(const QString &status);
    void progressFinished();
    // A sheet was read; the previous graduate list is to be replaced by it.
    // Emitted before progressFinished.
    void sheetImported(const ImportedSheet &sheet);
    // Emitted last, after progressFinished. `completed` is false when the user
    // stopped the import before anything was read, or an unexpected error broke
    // it off; a sheet that could not be read completes with a message.
    void finished(bool completed);

private:
    void startReading(const QString &path);
    void readingFinished();

    QWidget *m_window;
    QLocale m_locale;
    QString m_importedFileName;
    bool m_running = false;
    std::atomic<bool> m_stopRequested {false};
    QThread *m_worker = nullptr;
    // Written by the worker, read once it has finished.
    QString m_readingPath;
    SheetImport::Result m_result;
    QString m_unexpectedError;
};
