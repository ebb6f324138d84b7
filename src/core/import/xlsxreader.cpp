// Excel 2007+ workbooks (.xlsx, .xlsm, .xltx): an OPC zip package of XML parts.

#include "core/import/workbookformats.h"
#include "core/import/zippart.h"

#include <QDir>
#include <QHash>
#include <QUrl>
#include <QVector>

namespace WorkbookFormats {

namespace {

// Shared strings beyond these are not a sheet of graduates but an attempt
// to exhaust memory.
constexpr int MaxSharedStrings = 4'000'000;
constexpr qint64 MaxSharedChars = 256LL * 1024 * 1024;

struct Relationship
{
    QString type;  // the last segment of the type URI: "officeDocument", "worksheet", ...
    QString target;
};

QString folderOf(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship's target made into a part name: absolute targets start at
// the package root (openpyxl writes these), relative ones at the source's folder.
QString resolveTarget(const QString &sourcePart, const QString &target)
{
    QString t = QUrl::fromPercentEncoding(target.toUtf8());
    QString path = t.startsWith(QLatin1Char('/')) ? t.mid(1) : folderOf(sourcePart) + t;
    path = QDir::cleanPath(path);
    while (path.startsWith(QLatin1String("../")))
        path = path.mid(3);
    return path;
}

QString relsPartOf(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QLatin1String("_rels/") + part.mid(slash + 1) + QLatin1String(".rels");
}

QHash<QString, Relationship> readRelationships(QuaZip &zip, const QString &sourcePart)
{
    QHash<QString, Relationship> rels;
    const QString relsPart = relsPartOf(sourcePart);
    ZipXmlPart part(zip, relsPart);
    if (!part.exists())
        return rels;
    QXmlStreamReader &xml = part.xml();
    // Only the root element is read: asking for a further top-level element
    // would make the reader report the end of the part as premature.
    if (xml.readNextStartElement() && xml.name() == QLatin1String("Relationships")) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("Relationship")) {
                const QXmlStreamAttributes a = xml.attributes();
                const QString type = a.value(QLatin1String("Type")).toString();
                Relationship r;
                r.type = type.mid(type.lastIndexOf(QLatin1Char('/')) + 1);
                r.target = a.value(QLatin1String("TargetMode")) == QLatin1String("External")
                    ? QString()
                    : resolveTarget(sourcePart, a.value(QLatin1String("Target")).toString());
                rels.insert(a.value(QLatin1String("Id")).toString(), r);
            }
            xml.skipCurrentElement();
        }
    }
    part.finish();
    return rels;
}

QString findByType(const QHash<QString, Relationship> &rels, const QString &type)
{
    for (const Relationship &r : rels)
        if (r.type == type && !r.target.isEmpty())
            return r.target;
    return QString();
}

// The text of a string item (<si> or <is>): plain <t>, or rich-text runs
// <r><t> joined; phonetic guides (<rPh>) are not part of the text.
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("t")) {
            text += xml.readElementText();
        } else if (xml.name() == QLatin1String("r")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("t"))
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return decodeXmlEscapes(text);
}

QVector<QString> readSharedStrings(QuaZip &zip, const QString &partName, SheetSink &sink)
{
    QVector<QString> strings;
    if (partName.isEmpty())
        return strings;
    ZipXmlPart part(zip, partName);
    if (!part.exists())
        return strings;
    QXmlStreamReader &xml = part.xml();
    qint64 chars = 0;
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("si")) {
                xml.skipCurrentElement();
                continue;
            }
            strings.append(readStringItem(xml));
            chars += strings.constLast().size();
            if (strings.size() > MaxSharedStrings || chars > MaxSharedChars)
                fail(QStringLiteral("Книга завелика: забагато тексту."));
            sink.tick();
        }
    }
    part.finish();
    return strings;
}

// Number kinds of the cell formats (<cellXfs>), by the index a cell's "s" holds.
QVector<NumberKind> readCellFormats(QuaZip &zip, const QString &partName)
{
    QVector<NumberKind> kinds;
    if (partName.isEmpty())
        return kinds;
    ZipXmlPart part(zip, partName);
    if (!part.exists())
        return kinds;
    QHash<int, QString> codes;
    QVector<int> formatIds;
    QXmlStreamReader &xml = part.xml();
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("numFmts")) {
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("numFmt")) {
                        const QXmlStreamAttributes a = xml.attributes();
                        codes.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                     a.value(QLatin1String("formatCode")).toString());
                    }
                    xml.skipCurrentElement();
                }
            } else if (xml.name() == QLatin1String("cellXfs")) {
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("xf"))
                        formatIds.append(xml.attributes().value(QLatin1String("numFmtId")).toInt());
                    xml.skipCurrentElement();
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    part.finish();
    kinds.reserve(formatIds.size());
    for (int id : std::as_const(formatIds)) {
        const auto code = codes.constFind(id);
        kinds.append(code != codes.constEnd() ? formatCodeKind(*code) : builtinFormatKind(id));
    }
    return kinds;
}

struct Book
{
    QString sheetPart;
    QString sheetName;
    bool date1904 = false;
};

Book readBook(QuaZip &zip, const QString &bookPart, const QHash<QString, Relationship> &rels)
{
    struct SheetEntry
    {
        QString name;
        QString relId;
    };
    QVector<SheetEntry> sheets;
    int activeTab = 0;
    Book book;

    ZipXmlPart part(zip, bookPart);
    if (!part.exists())
        fail(QStringLiteral("Це архів zip, але не книга Excel чи OpenDocument."));
    QXmlStreamReader &xml = part.xml();
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("workbookPr")) {
                const auto v = xml.attributes().value(QLatin1String("date1904"));
                book.date1904 = v == QLatin1String("1") || v == QLatin1String("true");
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("bookViews")) {
                bool first = true;
                while (xml.readNextStartElement()) {
                    if (first && xml.name() == QLatin1String("workbookView")) {
                        activeTab = xml.attributes().value(QLatin1String("activeTab")).toInt();
                        first = false;
                    }
                    xml.skipCurrentElement();
                }
            } else if (xml.name() == QLatin1String("sheets")) {
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("sheet")) {
                        SheetEntry e;
                        for (const QXmlStreamAttribute &a : xml.attributes()) {
                            if (a.name() == QLatin1String("name"))
                                e.name = a.value().toString();
                            else if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                                e.relId = a.value().toString();
                        }
                        sheets.append(e);
                    }
                    xml.skipCurrentElement();
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    part.finish();

    if (sheets.isEmpty())
        fail(QStringLiteral("У книзі немає жодного аркуша."));
    if (activeTab < 0 || activeTab >= sheets.size())
        activeTab = 0;
    const SheetEntry &active = sheets.at(activeTab);
    const Relationship rel = rels.value(active.relId);
    if (rel.type == QLatin1String("chartsheet"))
        fail(QStringLiteral("Активний аркуш \"%1\" є діаграмою, а не таблицею.").arg(active.name));
    if (rel.target.isEmpty())
        fail(QStringLiteral("Книга пошкоджена: не знайдено активний аркуш \"%1\".").arg(active.name));
    book.sheetPart = rel.target;
    book.sheetName = active.name;
    return book;
}

// "AB12" -> column 28, row 12. False for anything else.
bool parseCellRef(QStringView ref, qint64 *row, qint64 *column)
{
    qint64 c = 0;
    int i = 0;
    for (; i < ref.size() && ref.at(i).isLetter(); ++i) {
        const char16_t ch = ref.at(i).toUpper().unicode();
        if (ch < u'A' || ch > u'Z' || c > MaxColumns)
            return false;
        c = c * 26 + (ch - u'A' + 1);
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    if (!ok || r < 1)
        return false;
    *row = r;
    *column = c;
    return true;
}

void readSheet(QuaZip &zip, const Book &book, const QVector<QString> &strings, const QVector<NumberKind> &kinds,
               SheetSink &sink)
{
    ZipXmlPart part(zip, book.sheetPart);
    if (!part.exists())
        fail(QStringLiteral("Книга пошкоджена: не знайдено активний аркуш \"%1\".").arg(book.sheetName));
    QXmlStreamReader &xml = part.xml();
    if (!xml.readNextStartElement())
        fail(damagedPart(book.sheetPart));
    if (xml.name() == QLatin1String("chartsheet"))
        fail(QStringLiteral("Активний аркуш \"%1\" є діаграмою, а не таблицею.").arg(book.sheetName));

    qint64 row = 0;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("sheetData")) {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("row")) {
                xml.skipCurrentElement();
                continue;
            }
            sink.tick();
            const auto r = xml.attributes().value(QLatin1String("r"));
            bool ok = false;
            const qint64 given = r.toLongLong(&ok);
            row = ok && given > 0 ? given : row + 1;
            qint64 column = 0;
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("c")) {
                    xml.skipCurrentElement();
                    continue;
                }
                const QXmlStreamAttributes a = xml.attributes();
                qint64 refRow = row, refColumn = column + 1;
                if (parseCellRef(a.value(QLatin1String("r")), &refRow, &refColumn) && refRow == row)
                    column = refColumn;
                else
                    ++column;
                const QString type = a.value(QLatin1String("t")).toString();
                const int style = a.value(QLatin1String("s")).toInt();

                QString value;
                QString inlineText;
                bool hasValue = false, hasFormula = false, hasInline = false;
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("v")) {
                        value = xml.readElementText();
                        hasValue = true;
                    } else if (xml.name() == QLatin1String("is")) {
                        inlineText = readStringItem(xml);
                        hasInline = true;
                    } else {
                        hasFormula = hasFormula || xml.name() == QLatin1String("f");
                        xml.skipCurrentElement();
                    }
                }

                if (type == QLatin1String("s")) {
                    const int index = value.trimmed().toInt(&ok);
                    if (ok && index >= 0 && index < strings.size())
                        sink.setText(row, column, strings.at(index));
                    else
                        sink.setUnreadable(row, column);
                } else if (type == QLatin1String("inlineStr")) {
                    sink.setText(row, column, hasInline ? inlineText : decodeXmlEscapes(value));
                } else if (type == QLatin1String("str")) {
                    sink.setText(row, column, decodeXmlEscapes(value));
                } else if (type == QLatin1String("b")) {
                    const QString v = value.trimmed();
                    if (v == QLatin1String("1") || v == QLatin1String("true"))
                        sink.setText(row, column, QStringLiteral("True"));
                    else if (v == QLatin1String("0") || v == QLatin1String("false"))
                        sink.setText(row, column, QStringLiteral("False"));
                    else
                        sink.setUnreadable(row, column);
                } else if (type == QLatin1String("e")) {
                    sink.setUnreadable(row, column);  // #DIV/0!, #N/A: no value to give
                } else if (type == QLatin1String("d")) {
                    const QString text = isoDateText(value.trimmed(), sink.locale());
                    if (text.isEmpty())
                        sink.setUnreadable(row, column);
                    else
                        sink.setText(row, column, text);
                } else if (!hasValue || value.trimmed().isEmpty()) {
                    // A formula saved without its result (as some libraries
                    // write them) has a value nobody computed.
                    if (hasFormula)
                        sink.setUnreadable(row, column);
                } else {
                    const double number = value.trimmed().toDouble(&ok);
                    if (!ok)
                        sink.setUnreadable(row, column);
                    else
                        sink.setNumber(row, column, number,
                                       style >= 0 && style < kinds.size() ? kinds.at(style) : NumberKind::Number,
                                       book.date1904);
                }
            }
        }
    }
    part.finish();
}

}  // namespace

void readXlsx(QuaZip &zip, SheetSink &sink)
{
    const QHash<QString, Relationship> packageRels = readRelationships(zip, QString());
    QString bookPart = findByType(packageRels, QStringLiteral("officeDocument"));
    if (bookPart.isEmpty())
        bookPart = QStringLiteral("xl/workbook.xml");
    const QHash<QString, Relationship> bookRels = readRelationships(zip, bookPart);
    const Book book = readBook(zip, bookPart, bookRels);
    sink.sheetName = book.sheetName;
    const QVector<QString> strings =
        readSharedStrings(zip, findByType(bookRels, QStringLiteral("sharedStrings")), sink);
    const QVector<NumberKind> kinds = readCellFormats(zip, findByType(bookRels, QStringLiteral("styles")));
    readSheet(zip, book, strings, kinds, sink);
}

}  // namespace WorkbookFormats
