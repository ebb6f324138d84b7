/*
 * Writes blank sides to a PDF through QPdfWriter into a QSaveFile, so the target is replaced only
 * when finish commits. PdfExportWriter must be driven as begin, then writeNext until atEnd, then
 * finish. cancel, or destruction without finish, drops the output. PdfExport::write runs this
 * sequence with an optional progress callback that can stop it.
 */
#include "pdfexport.h"

#include "core/document/document.h"
#include "core/print/printpage.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

// Always returns false so callers can return it directly; error may be null.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

}  // namespace

// Declared in this order so the painter ends before the writer, and the
// writer goes before the file it writes into.
struct PdfExportWriter::Device
{
    explicit Device(const QString &path) : file(path) { }
    QSaveFile file;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    PrinterMetrics metrics;
};

PdfExportWriter::PdfExportWriter(const PdfExport &settings, const Document &document)
    : m_settings(settings), m_document(document), m_who(settings.graduates)
{
    // With no graduates listed, a single entry of -1 is used, so one request is still drawn for
    // each chosen side.
    if (m_who.isEmpty())
        m_who << -1;
}

PdfExportWriter::~PdfExportWriter()
{
    // An unfinished export is discarded rather than committed.
    cancel();
}

bool PdfExportWriter::begin(const QString &path, QString *error)
{
    m_path = path;
    m_written = 0;
    m_firstPage = true;
    // Written to the side first: a failed or stopped export never leaves a
    // half-written file in place of a good one.
    m_device = std::make_unique<Device>(path);
    if (!m_device->file.open(QIODevice::WriteOnly)) {
        const QString why = m_device->file.errorString();
        m_device.reset();
        return fail(error,
                    QStringLiteral("Не вдалося записати файл \"%1\". %2").arg(QDir::toNativeSeparators(path), why));
    }
    m_device->writer = std::make_unique<QPdfWriter>(&m_device->file);
    QPdfWriter &writer = *m_device->writer;
    writer.setCreator(QStringLiteral("Бланкар"));
    writer.setTitle(QStringLiteral("Бланкар"));
    writer.setResolution(m_settings.resolution);
    writer.setPageLayout(blankPageLayout(m_document.layout.pageWidth, m_document.layout.pageHeight));
    // Metrics come from the writer's actual page layout, at its resolution on both axes.
    m_device->metrics = printerMetrics(writer.pageLayout(), writer.resolution(), writer.resolution());
    if (!m_device->painter.begin(&writer)) {
        cancel();
        return fail(error,
                    QStringLiteral("Не вдалося почати документ PDF \"%1\".").arg(QDir::toNativeSeparators(path)));
    }
    return true;
}

void PdfExportWriter::writeNext()
{
    // Does nothing before begin, after finish or cancel, or once every entry is written.
    if (!m_device || atEnd())
        return;
    QVector<bool> sides;
    // Front is drawn before back, so Both gives two pages per graduate.
    if (m_settings.side != ExportSide::Back)
        sides << false;
    if (m_settings.side != ExportSide::Front)
        sides << true;
    RenderRequest request;
    request.graduate = m_who.at(m_written);
    request.parts = m_settings.parts;
    request.options = m_settings.options;
    for (const bool back : sides) {
        // newPage precedes every page except the first, so the PDF does not start with an empty
        // page.
        if (!m_firstPage)
            m_device->writer->newPage();
        m_firstPage = false;
        request.backSide = back;
        drawBlankSide(m_device->painter, m_device->metrics, m_document, request);
    }
    ++m_written;
}

bool PdfExportWriter::finish(QString *error)
{
    if (!m_device)
        return fail(error, QStringLiteral("Не вдалося записати файл \"%1\".").arg(QDir::toNativeSeparators(m_path)));
    if (!m_device->painter.end()) {
        cancel();
        return fail(error, QStringLiteral("Не вдалося записати файл \"%1\".").arg(QDir::toNativeSeparators(m_path)));
    }
    // The writer goes before the commit, in the order the Device comment gives.
    m_device->writer.reset();
    const bool committed = m_device->file.commit();
    // The error text is taken before the device holding the file is destroyed.
    const QString why = m_device->file.errorString();
    m_device.reset();
    if (!committed)
        return fail(error,
                    QStringLiteral("Не вдалося записати файл \"%1\". %2").arg(QDir::toNativeSeparators(m_path), why));
    return true;
}

void PdfExportWriter::cancel()
{
    if (!m_device)
        return;
    if (m_device->painter.isActive())
        m_device->painter.end();
    m_device->writer.reset();
    m_device->file.cancelWriting();
    m_device.reset();
}

bool PdfExport::write(const Document &document, const QString &path, QString *error) const
{
    PdfExportWriter writer(*this, document);
    if (!writer.begin(path, error))
        return false;
    while (!writer.atEnd()) {
        // A false return from progress stops the export and discards the file.
        if (progress && !progress(writer.written(), writer.count())) {
            writer.cancel();
            return fail(error, QStringLiteral("Збереження у PDF зупинено."));
        }
        writer.writeNext();
    }
    // A final call reports completion as count of count.
    if (progress)
        progress(writer.count(), writer.count());
    return writer.finish(error);
}
