/*
 * Gives the workbook readers two ways to take a part out of a .xlsx or .ods zip: readZipPart loads
 * a small part whole, and ZipXmlPart streams a larger one into a QXmlStreamReader through
 * BoundedPartDevice. That device is what enforces the size limit, the limit on text between
 * markup, and the stop request polled from the SheetSink. A caller builds a ZipXmlPart, checks
 * exists(), reads xml(), and then calls finish(), which turns whatever the device or the parser
 * recorded into one reason. readBoundedText and skipElement walk the parser and tick the sink on
 * every element they pass.
 */
#include "zippart.h"

#include "core/import/workbookformats.h"

#include <cstring>

namespace WorkbookFormats {

namespace {
constexpr qint64 MaxMimetypeSize = 4096;
}  // namespace

QString damagedPart(const QString &name)
{
    return QStringLiteral("Книга пошкоджена: частину \"%1\" не вдалося прочитати.").arg(name);
}

bool readZipPart(QuaZip &zip, const QString &name, QByteArray *content)
{
    // A missing part returns false with content untouched. A part that is present but unreadable
    // goes to fail instead.
    if (!zip.setCurrentFile(name, QuaZip::csInsensitive))
        return false;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        fail(damagedPart(name));
    QByteArray data;
    char buffer[4096];
    for (;;) {
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0)
            fail(damagedPart(name));
        if (n == 0)
            break;
        // The total is checked before appending, so data never exceeds MaxMimetypeSize bytes. A
        // part of exactly 4096 bytes is still accepted.
        if (data.size() + n > MaxMimetypeSize)
            fail(damagedPart(name));
        data.append(buffer, n);
    }
    file.close();
    // Closing is what lets QuaZip check the part as a whole, so the zip error is read only after
    // close().
    if (file.getZipError() != UNZ_OK)
        fail(damagedPart(name));
    *content = data;
    return true;
}

BoundedPartDevice::BoundedPartDevice(QuaZipFile &file, qint64 maxSize, SheetSink &sink)
    : m_file(file), m_maxSize(maxSize), m_sink(sink)
{
}

qint64 BoundedPartDevice::readData(char *data, qint64 maxSize)
{
    // Once any limit or a stop has been hit, every later call also reports an error. The parser
    // cannot resume past the cut.
    if (m_state != State::Reading)
        return -1;
    if (!m_sink.poll()) {
        m_state = State::Stopped;
        return -1;
    }
    // Reading at most 64 KiB at a time means poll() runs at least once per 64 KiB, and the size
    // check never overshoots by more than one chunk.
    const qint64 n = m_file.read(data, qMin<qint64>(maxSize, 64 * 1024));
    if (n <= 0)
        return n;
    m_total += n;
    if (m_total > m_maxSize) {
        m_state = State::TooLarge;
        return -1;
    }
    const char *end = data + n;
    // After the loop, m_run counts the bytes since the last '<', including bytes carried over from
    // earlier chunks. For example, "ab<cd" adds 2 to a run that was just reset to 0.
    for (const char *p = data; p < end;) {
        const void *lt = std::memchr(p, '<', size_t(end - p));
        if (!lt) {
            m_run += end - p;
            break;
        }
        m_run = 0;
        p = static_cast<const char *>(lt) + 1;
    }
    if (m_run > MaxXmlRun) {
        m_state = State::RunTooLong;
        return -1;
    }
    return n;
}

ZipXmlPart::ZipXmlPart(QuaZip &zip, const QString &name, SheetSink &sink, qint64 maxSize)
    : m_file(&zip), m_device(m_file, maxSize, sink), m_name(name), m_maxSize(maxSize)
{
    // A missing part leaves m_open false, so exists() is false and finish() does nothing.
    if (!zip.setCurrentFile(name, QuaZip::csInsensitive))
        return;
    if (!m_file.open(QIODevice::ReadOnly) || !m_device.open(QIODevice::ReadOnly))
        fail(damagedPart(name));
    m_open = true;
    m_xml.setDevice(&m_device);
}

void ZipXmlPart::finish()
{
    if (!m_open)
        return;
    // The error flag is read before setDevice(nullptr), because setting the device resets the
    // reader.
    const bool xmlBroken = m_xml.hasError();
    m_xml.setDevice(nullptr);
    m_device.close();
    m_file.close();
    m_open = false;
    // The device state is checked before the parser error. A cut made by the device looks like an
    // early end to the parser, and the specific reason should win.
    switch (m_device.state()) {
    case BoundedPartDevice::State::Stopped:
        throw ReadError {QStringLiteral("Читання перервано."), true};
    case BoundedPartDevice::State::TooLarge:
        fail(partTooLarge(m_name, m_maxSize));
    case BoundedPartDevice::State::RunTooLong:
        fail(QStringLiteral("Книга пошкоджена: у частині \"%1\" суцільний текст понад %L2 МБ без розмітки.")
                 .arg(m_name)
                 .arg(MaxXmlRun / (1024 * 1024)));
    case BoundedPartDevice::State::Reading:
        break;
    }
    if (xmlBroken || m_file.getZipError() != UNZ_OK)
        fail(damagedPart(m_name));
}

QString readBoundedText(QXmlStreamReader &xml, SheetSink &sink, int limit)
{
    QString text;
    int depth = 0;
    while (!xml.atEnd() && !xml.hasError()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (depth == 0) {
                // The comparison is written as a subtraction from limit, so it cannot overflow.
                // For example, with limit 10, 8 characters held and 3 new ones, 3 > 2 and the text
                // is refused.
                if (xml.text().size() > limit - text.size())
                    fail(cellTextTooLong());
                text += xml.text();
            }
            break;
        case QXmlStreamReader::StartElement:
            sink.tick();
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            // A depth of 0 here means the element's own end tag, so the reader is left standing on
            // it.
            if (depth-- == 0)
                return text;
            break;
        default:
            break;
        }
    }
    return text;
}

void skipElement(QXmlStreamReader &xml, SheetSink &sink)
{
    int depth = 0;
    while (!xml.atEnd() && !xml.hasError()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            sink.tick();
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth-- == 0)
                return;
            break;
        default:
            break;
        }
    }
}

}  // namespace WorkbookFormats
