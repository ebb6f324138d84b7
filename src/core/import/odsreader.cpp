// OpenDocument spreadsheets (.ods): a zip package whose content.xml holds
// every table and whose settings.xml names the active one.

#include "core/import/workbookformats.h"
#include "core/import/zippart.h"

#include <QVector>

#include <cmath>

namespace WorkbookFormats {

namespace {

const QString kContent = QStringLiteral("content.xml");

// Attributes are looked up by namespace, not by the prefixes a writer chose.
const QString nsOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString nsTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString nsText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString nsConfig = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:config:1.0");
const QString nsManifest = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
const QString nsCalcExt = QStringLiteral("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");

// A document saved with a password keeps its parts encrypted; the manifest,
// which stays readable, says so. The whole package is encrypted into one
// part by newer writers, the content alone by older ones.
bool passwordNeeded(QuaZip &zip, SheetSink &sink)
{
    ZipXmlPart part(zip, QStringLiteral("META-INF/manifest.xml"), sink);
    if (!part.exists())
        return false;
    QXmlStreamReader &xml = part.xml();
    bool encrypted = false;
    QString entry;
    while (!encrypted && !xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.namespaceUri() != nsManifest)
            continue;
        if (xml.name() == QLatin1String("file-entry"))
            entry = xml.attributes().value(nsManifest, QLatin1String("full-path")).toString();
        else if (xml.name() == QLatin1String("encryption-data"))
            encrypted = entry == kContent || entry == QLatin1String("encrypted-package");
    }
    part.finish();
    return encrypted;
}

QString activeTableName(QuaZip &zip, SheetSink &sink)
{
    ZipXmlPart part(zip, QStringLiteral("settings.xml"), sink);
    if (!part.exists())
        return QString();
    QXmlStreamReader &xml = part.xml();
    QString name;
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("config-item") &&
            xml.attributes().value(nsConfig, QLatin1String("name")) == QLatin1String("ActiveTable")) {
            name = readBoundedText(xml, sink, MaxCellText);
            break;
        }
    }
    part.finish();
    return name;
}

// Text of a paragraph, with the elements that stand for white space put
// back. Spans, links and fields nest to any depth the file likes: they are
// followed by a depth count, never by recursion. `budget` is what the cell
// may still take.
void appendParagraphText(QXmlStreamReader &xml, SheetSink &sink, QString &text, int budget)
{
    auto append = [&](QStringView part) {
        if (part.size() > budget - text.size())
            fail(cellTextTooLong());
        text += part;
    };
    int depth = 0;
    while (!xml.atEnd() && !xml.hasError()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            append(xml.text());
            break;
        case QXmlStreamReader::StartElement:
            sink.tick();
            if (xml.name() == QLatin1String("s")) {
                bool ok = false;
                const qint64 n = xml.attributes().value(nsText, QLatin1String("c")).toLongLong(&ok);
                const qint64 spaces = ok ? qMax<qint64>(0, n) : 1;
                if (spaces > budget - text.size())
                    fail(cellTextTooLong());
                text += QString(int(spaces), QLatin1Char(' '));
                skipElement(xml, sink);
            } else if (xml.name() == QLatin1String("tab")) {
                append(u"\t");
                skipElement(xml, sink);
            } else if (xml.name() == QLatin1String("line-break")) {
                append(u"\n");
                skipElement(xml, sink);
            } else if (xml.name() == QLatin1String("note") || xml.name() == QLatin1String("annotation") ||
                       xml.name() == QLatin1String("ruby-text")) {
                skipElement(xml, sink);
            } else {
                ++depth;  // spans, links, fields: their text counts
            }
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

struct CellValue
{
    enum Kind { Empty, Text, Unreadable } kind = Empty;
    QString text;
};

CellValue readCell(QXmlStreamReader &xml, SheetSink &sink)
{
    const QLocale &locale = sink.locale();
    const QXmlStreamAttributes a = xml.attributes();
    const QString type = a.value(nsOffice, QLatin1String("value-type")).toString();
    const bool error = a.value(nsCalcExt, QLatin1String("value-type")) == QLatin1String("error");

    // Paragraphs are separate lines of one text, which has the cell's limit.
    QString paragraphs;
    bool firstParagraph = true;
    while (xml.readNextStartElement()) {
        sink.tick();
        if (xml.name() == QLatin1String("p") || xml.name() == QLatin1String("h")) {
            if (!firstParagraph) {
                if (paragraphs.size() >= MaxCellText)
                    fail(cellTextTooLong());
                paragraphs += QLatin1Char('\n');
            }
            firstParagraph = false;
            appendParagraphText(xml, sink, paragraphs, MaxCellText);
        } else {
            skipElement(xml, sink);  // comments, drawings, detective marks
        }
    }

    CellValue v;
    auto text = [&v](const QString &t) {
        v.kind = t.isEmpty() ? CellValue::Empty : CellValue::Text;
        v.text = t;
    };
    auto orUnreadable = [&v, &text](const QString &t) {
        if (t.isEmpty())
            v.kind = CellValue::Unreadable;
        else
            text(t);
    };
    if (error) {
        v.kind = CellValue::Unreadable;
    } else if (type == QLatin1String("float") || type == QLatin1String("percentage") ||
               type == QLatin1String("currency")) {
        bool ok = false;
        const double number = a.value(nsOffice, QLatin1String("value")).toDouble(&ok);
        orUnreadable(ok && std::isfinite(number) ? numberText(number, locale) : QString());
    } else if (type == QLatin1String("date")) {
        orUnreadable(isoDateText(a.value(nsOffice, QLatin1String("date-value")).toString(), locale));
    } else if (type == QLatin1String("time")) {
        orUnreadable(isoDurationText(a.value(nsOffice, QLatin1String("time-value")).toString(), locale));
    } else if (type == QLatin1String("boolean")) {
        const auto b = a.value(nsOffice, QLatin1String("boolean-value"));
        orUnreadable(b == QLatin1String("true")        ? QStringLiteral("True")
                         : b == QLatin1String("false") ? QStringLiteral("False")
                                                       : QString());
    } else if (a.hasAttribute(nsOffice, QLatin1String("string-value"))) {
        const auto value = a.value(nsOffice, QLatin1String("string-value"));
        if (value.size() > MaxCellText)
            fail(cellTextTooLong());
        text(value.toString());
    } else {
        text(paragraphs);
    }
    return v;
}

qint64 repeatCount(const QXmlStreamAttributes &a, const QString &name)
{
    bool ok = false;
    const qint64 n = a.value(nsTable, name).toLongLong(&ok);
    // No repeat reaches past the largest sheet; a larger one must not
    // overflow the counting of rows and columns.
    return ok && n > 0 ? qMin(n, qint64(MaxRows) * MaxColumns) : 1;
}

class TableReader
{
public:
    TableReader(QXmlStreamReader &xml, SheetSink &sink) : m_xml(xml), m_sink(sink) { }

    // Rows can sit inside header-row, row and row-group wrappers, nested to
    // any depth: a count of open wrappers follows them.
    void readRows()
    {
        int depth = 0;
        for (;;) {
            if (!m_xml.readNextStartElement()) {
                if (depth == 0 || m_xml.atEnd() || m_xml.hasError())
                    return;
                --depth;  // the end of a wrapper
                continue;
            }
            m_sink.tick();
            const auto name = m_xml.name();
            if (name == QLatin1String("table-row"))
                readRow();
            else if (name == QLatin1String("table-header-rows") || name == QLatin1String("table-rows") ||
                     name == QLatin1String("table-row-group"))
                ++depth;
            else
                skipElement(m_xml, m_sink);
        }
    }

private:
    void readRow()
    {
        m_sink.tick();
        const qint64 repeat = repeatCount(m_xml.attributes(), QStringLiteral("number-rows-repeated"));
        struct Span
        {
            qint64 column;
            qint64 count;
            CellValue value;
        };
        QVector<Span> filled;
        qint64 column = 1;
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            m_sink.tick();
            if (name != QLatin1String("table-cell") && name != QLatin1String("covered-table-cell")) {
                skipElement(m_xml, m_sink);
                continue;
            }
            const qint64 count = repeatCount(m_xml.attributes(), QStringLiteral("number-columns-repeated"));
            CellValue value = readCell(m_xml, m_sink);
            // A trailing run of empty cells often repeats to the sheet's
            // edge: it is skipped, never spelled out.
            if (value.kind != CellValue::Empty && column <= MaxColumns)
                filled.append({column, qMin(count, MaxColumns - column + 1), value});
            column += qMin(count, qint64(MaxColumns) + 1);
        }
        if (!filled.isEmpty()) {
            const qint64 rows = qMin(repeat, MaxRows - m_row + 1);
            // Repeats multiply: the cells they would make are counted
            // against the sheet's limit before any is made.
            qint64 perRow = 0;
            for (const Span &s : std::as_const(filled))
                perRow += s.count;
            if (rows > 0)
                m_sink.expectCells(perRow > MaxRows * qint64(MaxColumns) / rows ? MaxRows * qint64(MaxColumns)
                                                                                : perRow * rows);
            for (qint64 r = 0; r < rows; ++r) {
                for (const Span &s : std::as_const(filled)) {
                    for (qint64 c = 0; c < s.count; ++c) {
                        if (s.value.kind == CellValue::Unreadable)
                            m_sink.setUnreadable(m_row + r, s.column + c);
                        else
                            m_sink.setText(m_row + r, s.column + c, s.value.text);
                    }
                }
                m_sink.tick();
            }
        }
        m_row = qMin(m_row + repeat, qint64(MaxRows) + 1);
    }

    QXmlStreamReader &m_xml;
    SheetSink &m_sink;
    qint64 m_row = 1;
};

// Reads the table named `wanted` (the first table when empty). False when
// the content has no such table.
bool readTable(QuaZip &zip, const QString &wanted, SheetSink &sink)
{
    ZipXmlPart part(zip, kContent, sink, MaxLargePartSize);
    if (!part.exists())
        fail(QStringLiteral("Книга пошкоджена: у ній немає частини \"content.xml\"."));
    QXmlStreamReader &xml = part.xml();
    bool found = false;
    // A part cut short reports a premature end but not the end of the
    // input, so errors end the scan too.
    while (!found && !xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("table") ||
            xml.namespaceUri() != nsTable)
            continue;
        const QString name = xml.attributes().value(nsTable, QLatin1String("name")).toString();
        if (!wanted.isEmpty() && name != wanted) {
            skipElement(xml, sink);
            continue;
        }
        found = true;
        sink.sheetName = name;
        TableReader(xml, sink).readRows();
    }
    part.finish();
    return found;
}

}  // namespace

void readOds(QuaZip &zip, SheetSink &sink)
{
    if (passwordNeeded(zip, sink))
        fail(passwordProtected());
    const QString active = activeTableName(zip, sink);
    if (!active.isEmpty() && readTable(zip, active, sink))
        return;
    if (!readTable(zip, QString(), sink))
        fail(QStringLiteral("У книзі немає жодного аркуша."));
}

}  // namespace WorkbookFormats
