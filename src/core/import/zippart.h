#pragma once

// Parts of the zip containers of .xlsx and .ods workbooks; for the readers of
// those formats only.

#include "core/import/workbookformats.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace WorkbookFormats {

// Reads a small part whole. False when the archive has no such part; a part
// that cannot be read ends the reading with a ReadError.
bool readZipPart(QuaZip &zip, const QString &name, QByteArray *content);

// The unpacked bytes of a part as the XML reader sees them. It stops (as an
// early end of input) once the part passes its size limit, once a run of
// text without markup grows longer than any real one, or once the reading
// is stopped; the reader's own parser never gets to hold more than that.
class BoundedPartDevice : public QIODevice
{
public:
    enum class State { Reading, TooLarge, RunTooLong, Stopped };

    BoundedPartDevice(QuaZipFile &file, qint64 maxSize, SheetSink &sink);

    State state() const { return m_state; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QuaZipFile &m_file;
    qint64 m_maxSize;
    SheetSink &m_sink;
    qint64 m_total = 0;
    qint64 m_run = 0;  // bytes since the last '<'
    State m_state = State::Reading;
};

// A part streamed through an XML reader, so that a large sheet never sits in
// memory as text. Part names are matched without regard to case, as the
// package format wants.
class ZipXmlPart
{
public:
    ZipXmlPart(QuaZip &zip, const QString &name, SheetSink &sink, qint64 maxSize = MaxSmallPartSize);
    ZipXmlPart(const ZipXmlPart &) = delete;
    ZipXmlPart &operator=(const ZipXmlPart &) = delete;

    bool exists() const { return m_open; }
    QXmlStreamReader &xml() { return m_xml; }
    // Ends the reading of the part; a ReadError when its XML or its
    // compressed data turned out damaged, or a limit was reached.
    void finish();

private:
    QuaZipFile m_file;
    BoundedPartDevice m_device;
    QXmlStreamReader m_xml;
    QString m_name;
    qint64 m_maxSize;
    bool m_open = false;
};

// Reason for a part that is damaged.
QString damagedPart(const QString &name);

// The text of the current element (a cell value, a string run), refused past
// `limit` characters before it is built; child elements are skipped. The
// reader stands on the element's end afterwards.
QString readBoundedText(QXmlStreamReader &xml, SheetSink &sink, int limit);
// skipCurrentElement with a turn for the progress hook on every element.
void skipElement(QXmlStreamReader &xml, SheetSink &sink);

}  // namespace WorkbookFormats
