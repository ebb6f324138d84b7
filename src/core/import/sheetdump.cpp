/*
 * Turns an imported sheet into JSON text by hand. quoted and list build the escaped strings and
 * arrays, and toJson lays out the fields one graduate at a time. run drives the same reader and
 * import that the application uses, then writes out either the result or the error.
 */
#include "sheetdump.h"

#include "core/import/sheetimport.h"
#include "core/import/workbookreader.h"

#include <cstdio>

namespace SheetDump {

namespace {

QByteArray quoted(const QString &text)
{
    QByteArray out = "\"";
    // The UTF-8 bytes are walked one at a time. Bytes of multibyte characters are 0x80 or above
    // and pass through unchanged, so the output stays valid UTF-8.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out +=
                    QByteArray("\\u00") + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    return out + '"';
}

QByteArray list(const QStringList &texts)
{
    QByteArrayList items;
    for (const QString &t : texts)
        items << quoted(t);
    return '[' + items.join(", ") + ']';
}

void write(std::FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Flushed at once, so the whole text is written before run returns its exit status.
    std::fflush(stream);
}

}  // namespace

QByteArray toJson(const ImportedSheet &sheet)
{
    QByteArray out = "{\n";
    out += "  \"subjects\": " + list(sheet.subjectNames) + ",\n";
    out += "  \"attestation\": " + list(sheet.attestationNames) + ",\n";
    out += "  \"graduates\": [";
    for (int i = 0; i < sheet.graduates.size(); ++i) {
        const Graduate &p = sheet.graduates.at(i);
        out += i == 0 ? "\n" : ",\n";
        // value() yields 0 for a graduate with no recorded row, rather than reading past the list.
        out += "    {\"row\": " + QByteArray::number(sheet.rows.value(i)) +
            ", \"regNum\": " + quoted(p.registrationNumber) + ", \"fio\": " + quoted(p.fullName) +
            ", \"gender\": " + quoted(p.gender) + ", \"seria\": " + quoted(p.series) +
            ", \"number\": " + quoted(p.number) + ", \"marks\": " + list(p.marks) +
            ", \"subjCount\": " + QByteArray::number(p.subjectCount) + ", \"dpa\": " + list(p.attestationResults) + "}";
    }
    // An empty list closes on the same line as its "[", giving "[]".
    out += sheet.graduates.isEmpty() ? "]\n" : "\n  ]\n";
    out += "}\n";
    return out;
}

int run(const QString &path)
{
    WorkbookReader reader;
    SheetImport sheetImport;
    const SheetImport::Result result = sheetImport.run(reader, path);
    if (result.outcome != SheetImport::Outcome::Imported) {
        // Every outcome other than Imported, including a stop, gives exit status 1 and writes the
        // message as one line.
        write(stderr, result.message.toUtf8() + '\n');
        return 1;
    }
    write(stdout, toJson(result.sheet));
    return 0;
}

}  // namespace SheetDump
