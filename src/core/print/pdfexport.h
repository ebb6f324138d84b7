#pragma once

#include "core/document/viewstate.h"

#include <QString>
#include <QVector>
#include <functional>
#include <memory>

struct Document;

// Which side of the supplement a page carries.
enum class ExportSide { Front, Back, Both };

// Writes supplements to a PDF the way the printer gets them: only the data,
// at the layout's places, one landscape page of the blank's size per side,
// through the very placement the preview and the printer use.
struct PdfExport
{
    ExportSide side = ExportSide::Front;
    PartSwitches parts;
    TableOptions options;
    // Graduates by index into the document's list, in this order; none means
    // one page (or pair) without per-graduate data.
    QVector<int> graduates;
    // Called before each graduate with the count done so far; returning false stops.
    std::function<bool(int done, int total)> progress;
    int resolution = 1200;

    // Returns false with a message for the user when the file cannot be
    // written or the export was stopped.
    bool write(const Document &document, const QString &path, QString *error = nullptr) const;
};

// The same file written one graduate at a time, so a window can stay
// responsive and offer a stop between graduates. The file appears only when
// finish() succeeds: a cancelled or failed export leaves whatever was there.
class PdfExportWriter
{
public:
    // The document must outlive the writer.
    PdfExportWriter(const PdfExport &settings, const Document &document);
    ~PdfExportWriter();

    // Opens the file and the first page; false with a message for the user.
    bool begin(const QString &path, QString *error = nullptr);
    // Graduates (or the one page without them) to write, and those written.
    int count() const { return int(m_who.size()); }
    int written() const { return m_written; }
    bool atEnd() const { return m_written >= count(); }
    // The pages of the next graduate.
    void writeNext();
    // Ends the document and puts the file in place; false with a message.
    bool finish(QString *error = nullptr);
    // Drops everything written so far.
    void cancel();

private:
    struct Device;
    PdfExport m_settings;
    const Document &m_document;
    QString m_path;
    QVector<int> m_who;
    int m_written = 0;
    bool m_firstPage = true;
    std::unique_ptr<Device> m_device;
};
