#pragma once

#include "core/render/renderer.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class BlankPrinter;
class PdfExportWriter;
class QTimer;
class QWidget;
class ViewState;
struct Document;

// Printing and saving as PDF of what the window shows: the side shown of the
// graduate selected (or of every graduate), with the part switches and table
// options in force. It reads the document and the view state and changes
// neither; moving on to the next graduate after printing is asked for with
// advanceRequested(). Errors of the check of the group that concern what
// is about to be printed are asked about first. Long work is reported through the progress signals,
// and one job runs at a time: a command given meanwhile is ignored.
class PrintController : public QObject
{
    Q_OBJECT

public:
    // `dialogParent` carries the questions, messages and dialogs.
    PrintController(const Document &document, ViewState *view, QWidget *dialogParent, QObject *parent = nullptr);
    ~PrintController() override;

    // The printer of the run: the system's default until the print dialog picks another.
    BlankPrinter &printer() const { return *m_printer; }

    bool isBusy() const { return m_busy; }
    bool autoAdvance() const { return m_autoAdvance; }
    // The assessment sheet the group came from: the group PDF is named after
    // it and suggested beside it.
    QString sheetFileName() const { return m_sheetFileName; }

    // The side shown of the graduate selected.
    RenderRequest currentRequest() const;
    // The file offered in the save dialog for the PDF of the current graduate or of the group.
    QString suggestedPdfPath(bool wholeGroup) const;

    // A question put before a page goes to the printer, in the order added;
    // the first that returns false stops the job before anything is printed.
    using PrintCheck = std::function<bool(const RenderRequest &request)>;
    void addPrintCheck(const PrintCheck &check);

public slots:
    // On the current printer, then on to the next graduate when auto-advance is on.
    void print();
    // The print dialog first; printing only when the user confirms it.
    void choosePrinterAndPrint();
    // The side shown of the current graduate into a PDF file chosen by the user.
    void exportPdf();
    // The side shown of every graduate into one PDF, a page per graduate,
    // with progress; stop() ends it and leaves no file.
    void exportGroupPdf();
    // The user's "Зупинити": honoured by the group PDF, between graduates.
    void stop();
    void setAutoAdvance(bool on);
    void setSheetFileName(const QString &path);

signals:
    void busyChanged(bool busy);
    // For the progress panel.
    void progressStarted(const QString &status);
    void progressChanged(int done, int total);
    void progressFinished();
    // A page went to the printer with auto-advance on.
    void advanceRequested();
    // The printer (named as the user knows it) has taken the whole page.
    void pagePrinted(const RenderRequest &request, const QString &printerName);

private:
    // Errors of the check that would go on paper are named and the user
    // asked whether to print anyway; true when there are none or she agrees.
    bool confirmDespiteErrors(bool wholeGroup) const;
    void printJob();
    void waitForPrinter();
    void exportToPdf(bool wholeGroup);
    void writeNextGraduate();
    void endGroupExport(bool written, bool stopped, const QString &error);
    void setBusy(bool busy);

    const Document &m_document;
    ViewState *m_view;
    QWidget *m_dialogParent;
    BlankPrinter *m_printer;
    QTimer *m_printerPoll;
    QTimer *m_groupStep;
    bool m_busy = false;
    bool m_autoAdvance = true;
    bool m_stopRequested = false;
    QString m_sheetFileName;
    QVector<PrintCheck> m_printChecks;
    RenderRequest m_jobRequest;

    // The group PDF under way: drawn from a copy, so what the user does
    // between graduates neither changes the file half-way nor is undone by it.
    struct GroupExport;
    std::unique_ptr<GroupExport> m_group;
};
