#pragma once

// Parts of the zip containers of .xlsx and .ods workbooks; for the readers of
// those formats only.

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace WorkbookFormats {

// Reads a small part whole. False when the archive has no such part; a part
// that cannot be read ends the reading with a ReadError.
bool readZipPart(QuaZip &zip, const QString &name, QByteArray *content);

// A part streamed through an XML reader, so that a large sheet never sits in
// memory as text. Part names are matched without regard to case, as the
// package format wants.
class ZipXmlPart
{
public:
    ZipXmlPart(QuaZip &zip, const QString &name);
    ZipXmlPart(const ZipXmlPart &) = delete;
    ZipXmlPart &operator=(const ZipXmlPart &) = delete;

    bool exists() const { return m_open; }
    QXmlStreamReader &xml() { return m_xml; }
    // Ends the reading of the part; a ReadError when its XML or its
    // compressed data turned out damaged.
    void finish();

private:
    QuaZipFile m_file;
    QXmlStreamReader m_xml;
    QString m_name;
    bool m_open = false;
};

// Reason for a part that is damaged.
QString damagedPart(const QString &name);

}  // namespace WorkbookFormats
