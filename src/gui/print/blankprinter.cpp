/*
 * Owns one high-resolution QPrinter, made on first use, and runs a one-page job on it. printPage
 * asks problem() whether the printer can take any document at all. It then sets the blank's paper
 * in landscape, the title and the creator, and hands the printer to printBlankPage, which fills
 * m_metrics. destinationName and busy read the same printer afterwards, so a caller can wait for
 * the job and record where it went.
 */
#include "blankprinter.h"

#include "core/document/document.h"
#include "core/print/printpage.h"
#include "gui/print/printdialog.h"

#include <QDir>
#include <QPrinter>

const QString BlankPrinter::DocumentTitle = QStringLiteral("Бланкар");

BlankPrinter::BlankPrinter(QObject *parent) : QObject(parent) { }

BlankPrinter::~BlankPrinter() = default;

QPrinter &BlankPrinter::printer()
{
    // Every later call shares this one instance, so a printer picked in the dialog stays picked
    // for the next job.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

bool BlankPrinter::choosePrinter(QWidget *parent)
{
    return PrintDialog::exec(parent, printer());
}

QString BlankPrinter::problem()
{
    QPrinter &p = printer();
    // Without any printer the platform falls back to a file writer that has no file.
    if (p.outputFormat() == QPrinter::PdfFormat && p.outputFileName().isEmpty())
        return QStringLiteral("Не знайдено жодного принтера.\r\rВстановіть принтер у системі або виберіть друк "
                              "у файл у вікні \"Друк із вибором принтера...\".");
    if (!p.isValid())
        return QStringLiteral("Принтер \"%1\" недоступний.\r\rВиберіть інший принтер у вікні \"Друк із вибором "
                              "принтера...\".")
            .arg(p.printerName());
    return QString();
}

void BlankPrinter::setUpBlankPage(int pageWidthMm, int pageHeightMm)
{
    QPrinter &p = printer();
    const QPageLayout wanted = blankPageLayout(pageWidthMm, pageHeightMm);
    // setPageLayout fails when the printer does not take the whole layout; only then are the size,
    // orientation and margins applied one by one below.
    if (p.setPageLayout(wanted))
        return;
    // A printer that refuses a part of the layout gets the rest; margins it
    // insists on become the offsets of the printer mapping, never a scaling.
    p.setPageSize(wanted.pageSize());
    p.setPageOrientation(QPageLayout::Landscape);
    // Zero margins are tried first. When the printer refuses them, the layout's own minimum
    // margins are set in the layout's units.
    if (!p.setPageMargins(QMarginsF(), QPageLayout::Millimeter))
        p.setPageMargins(p.pageLayout().minimumMargins(), p.pageLayout().units());
}

bool BlankPrinter::printPage(const Document &model, const RenderRequest &request, QString *error)
{
    // The problem is reported before the layout is touched.
    const QString trouble = problem();
    if (!trouble.isEmpty()) {
        if (error)
            *error = trouble;
        return false;
    }
    QPrinter &p = printer();
    setUpBlankPage(model.layout.pageWidth, model.layout.pageHeight);
    p.setDocName(DocumentTitle);
    p.setCreator(DocumentTitle);
    if (printBlankPage(p, model, request, &m_metrics))
        return true;
    // error may be null, and then only false is returned. The message names the file when the
    // output is PDF, otherwise the printer.
    if (error) {
        *error = p.outputFormat() == QPrinter::PdfFormat
            ? QStringLiteral("Не вдалося надрукувати у файл \"%1\".").arg(QDir::toNativeSeparators(p.outputFileName()))
            : QStringLiteral("Не вдалося надрукувати на принтері \"%1\".").arg(p.printerName());
    }
    return false;
}

QString BlankPrinter::destinationName()
{
    QPrinter &p = printer();
    // A PDF writer without a file name falls through to the printer name.
    if (p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty())
        return QDir::toNativeSeparators(p.outputFileName());
    return p.printerName();
}

bool BlankPrinter::busy()
{
    // False before the first printer() call, and this check does not create the printer.
    return m_printer && m_printer->printerState() == QPrinter::Active;
}
