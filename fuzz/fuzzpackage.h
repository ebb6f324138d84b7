#pragma once

// Turns a fuzzer's input into the zip package an .xlsx or .ods reader opens.
//
// An input that starts as a zip archive ("PK") is the package itself, so
// damaged archives get their turn. Any other input lists the package's parts
// unpacked, each one as
//
//     @@part NAME
//     CONTENT
//
// and is packed here (stored, uncompressed), so that mutations reach the XML
// of the parts instead of dying in the compressed data.

#include <QBuffer>
#include <QByteArray>
#include <QList>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace Fuzz {

// More parts than any real workbook has; keeps one input's packing short.
constexpr int MaxParts = 64;

inline QByteArray packageFromInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (input.startsWith("PK"))
        return QByteArray(input.constData(), input.size());

    static const QByteArray marker("@@part ");
    QByteArray package;
    QBuffer buffer(&package);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return QByteArray();
    qsizetype at = input.indexOf(marker);
    for (int parts = 0; at >= 0 && parts < MaxParts; ++parts) {
        const qsizetype nameStart = at + marker.size();
        const qsizetype next = input.indexOf(marker, nameStart);
        const qsizetype end = next < 0 ? input.size() : next;
        qsizetype nameEnd = input.indexOf('\n', nameStart);
        if (nameEnd < 0 || nameEnd > end)
            nameEnd = end;
        const QString name = QString::fromUtf8(input.mid(nameStart, nameEnd - nameStart));
        QByteArray content = input.mid(qMin(nameEnd + 1, end), end - qMin(nameEnd + 1, end));
        // The line end before the next marker belongs to the marker.
        if (next >= 0 && content.endsWith('\n'))
            content.chop(1);
        QuaZipFile file(&zip);
        if (!name.isEmpty() && file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, 0, 0)) {
            file.write(content);
            file.close();
        }
        at = next;
    }
    zip.close();
    return package;
}

}  // namespace Fuzz
