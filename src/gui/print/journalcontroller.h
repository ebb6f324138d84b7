#pragma once

#include "core/journal/printjournal.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class JournalDialog;
class QWidget;
class ViewState;
struct Document;
struct RenderRequest;

// The print journal as the window uses it: what has been printed of the
// imported sheet, the question before a side is printed again, the record of
// every page a printer accepted, and the journal window.
//
// A journal that cannot be used never holds printing up: the user is told
// once per run, at the first print, why it is unavailable (or that a damaged
// one was kept aside), and printing goes on without records.
class JournalController : public QObject
{
    Q_OBJECT

public:
    // `dialogParent` carries the questions, messages and the journal window.
    JournalController(const Document &document, ViewState *view, QWidget *dialogParent, QObject *parent = nullptr);
    ~JournalController() override;

    // Opens the journal in the data folder if there is one, quietly: a
    // problem is told at the first print.
    void open();
    PrintJournal &journal() { return m_journal; }

    // The imported sheet, whose records are shown; the layout file in use.
    void setSheetFileName(const QString &path);
    QString sheetFileName() const { return m_sheetFileName; }
    void setLayoutFileName(const QString &path) { m_layoutFileName = path; }

    // The newest record of the graduate's side in the imported sheet, or null.
    const PrintRecord *lastPrint(int graduate, bool backSide) const;
    int printedCount(bool backSide) const;
    // "Надруковано: с. 2-3 — 12 з 60; с. 1-4 — 3 з 60"; empty without graduates.
    QString summary() const;
    // The first graduate after `after` (wrapping round) whose side has not been printed; -1 when none.
    int nextUnprinted(int after, bool backSide) const;

    // Before a page goes to the printer: false when the user does not want
    // a side printed again. A partial print never asks: adding a part to a
    // printed blank is what it is for.
    bool confirmPrint(const RenderRequest &request);

public slots:
    // A printer accepted the page.
    void recordPrint(const RenderRequest &request, const QString &printerName);
    // Asks for the selection of the next graduate whose shown side has not been printed.
    void selectNextUnprinted();
    void showJournal();

signals:
    // The records of the imported sheet changed: marks and counts are out of date.
    void recordsChanged();
    void selectRequested(int graduate);

private:
    void reload();
    void tellProblemOnce();

    const Document &m_document;
    ViewState *m_view;
    QWidget *m_dialogParent;
    PrintJournal m_journal;
    QString m_sheetFileName;
    QString m_sheetKey;
    QString m_sheetHash;
    QString m_layoutFileName;
    QVector<PrintRecord> m_records;  // of the imported sheet, newest first
    bool m_problemTold = false;
    QPointer<JournalDialog> m_dialog;
};
