#pragma once

#include "core/render/devicemapping.h"

#include <QObject>
#include <QString>
#include <memory>

class QPrinter;
class QWidget;
struct Document;
struct RenderRequest;

// The printer of the run and the one-page job on it. The printer is the
// system's default until the print dialog picks another; the blank's paper,
// landscape orientation and the metrics are set anew by every job, after any
// dialog, so nothing the dialog leaves (A4, portrait) ever reaches the page.
class BlankPrinter : public QObject
{
    Q_OBJECT

public:
    static const QString DocumentTitle;

    explicit BlankPrinter(QObject *parent = nullptr);
    ~BlankPrinter() override;

    // Created on first use, so start-up never waits for the print service.
    QPrinter &printer();

    // The print dialog; true when the user confirmed.
    bool choosePrinter(QWidget *parent);

    // A message for the user when the printer cannot take a document at all
    // (no printer installed, the chosen one gone); empty when it can.
    QString problem();

    // The blank's paper in landscape with the smallest margins the printer allows.
    void setUpBlankPage(int pageWidthMm, int pageHeightMm);

    // The whole page: paper, metrics, title, the requested side, end of the
    // document. False with a message for the user when the printer fails.
    bool printPage(const Document &model, const RenderRequest &request, QString *error);

    // The printer's name, or the file a printer writing PDF fills.
    QString destinationName();

    // The document is still being printed.
    bool busy();

    // Resolution and offsets read by the last job.
    const PrinterMetrics &metrics() const { return m_metrics; }

private:
    std::unique_ptr<QPrinter> m_printer;
    PrinterMetrics m_metrics;
};
