// Excel 2007+ workbooks (.xlsx, .xlsm, .xltx): an OPC zip package of XML parts.

#include "core/import/workbookformats.h"
#include "core/import/zippart.h"

#include <QDir>
#include <QHash>
#include <QUrl>
#include <QVector>

namespace WorkbookFormats {

namespace {

struct Relationship
{
    QString type;  // the last segment of the type URI: "officeDocument", "worksheet", ...
    QString target;
};

// Returns everything up to and including the last slash, so "xl/workbook.xml" gives "xl/". A name
// without a slash gives an empty string, so relative targets of root-level parts resolve at the
// package root.
QString folderOf(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship's target made into a part name: absolute targets start at
// the package root (openpyxl writes these), relative ones at the source's folder.
QString resolveTarget(const QString &sourcePart, const QString &target)
{
    // Percent escapes are decoded first, so a target "sheet%201.xml" names the part "sheet 1.xml".
    QString t = QUrl::fromPercentEncoding(target.toUtf8());
    // For example, source "xl/workbook.xml" with target "worksheets/sheet1.xml" gives
    // "xl/worksheets/sheet1.xml", and target "/xl/styles.xml" gives "xl/styles.xml".
    QString path = t.startsWith(QLatin1Char('/')) ? t.mid(1) : folderOf(sourcePart) + t;
    // cleanPath folds "xl/../a.xml" to "a.xml" but keeps leading "../" segments it cannot fold.
    // The loop strips those, so "../../a.xml" becomes "a.xml" and no name climbs above the package
    // root.
    path = QDir::cleanPath(path);
    while (path.startsWith(QLatin1String("../")))
        path = path.mid(3);
    return path;
}

// Builds the name of the .rels part for a part: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels". An empty name gives "_rels/.rels", the package's own
// relationships, which readXlsx relies on.
QString relsPartOf(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QLatin1String("_rels/") + part.mid(slash + 1) + QLatin1String(".rels");
}

QHash<QString, Relationship> readRelationships(QuaZip &zip, const QString &sourcePart, SheetSink &sink)
{
    QHash<QString, Relationship> rels;
    const QString relsPart = relsPartOf(sourcePart);
    ZipXmlPart part(zip, relsPart, sink);
    if (!part.exists())
        return rels;
    QXmlStreamReader &xml = part.xml();
    // Only the root element is read: asking for a further top-level element
    // would make the reader report the end of the part as premature.
    if (xml.readNextStartElement() && xml.name() == QLatin1String("Relationships")) {
        while (xml.readNextStartElement()) {
            sink.tick();
            if (xml.name() == QLatin1String("Relationship")) {
                // The count is checked before inserting, so the hash never holds more than
                // MaxRelationships entries.
                if (rels.size() >= MaxRelationships)
                    fail(tooMany(QStringLiteral("зв'язків між частинами"), MaxRelationships));
                const QXmlStreamAttributes a = xml.attributes();
                const QString type = a.value(QLatin1String("Type")).toString();
                Relationship r;
                // Only the text after the last slash of the type URI is kept, so
                // ".../relationships/worksheet" is stored as "worksheet".
                r.type = type.mid(type.lastIndexOf(QLatin1Char('/')) + 1);
                // External targets are stored empty, which findByType then skips.
                r.target = a.value(QLatin1String("TargetMode")) == QLatin1String("External")
                    ? QString()
                    : resolveTarget(sourcePart, a.value(QLatin1String("Target")).toString());
                // A repeated Id replaces the earlier entry.
                rels.insert(a.value(QLatin1String("Id")).toString(), r);
            }
            skipElement(xml, sink);
        }
    }
    part.finish();
    return rels;
}

// Returns the target of a relationship with the given type, ignoring external ones. An empty
// result means no usable relationship of that type exists.
QString findByType(const QHash<QString, Relationship> &rels, const QString &type)
{
    for (const Relationship &r : rels)
        if (r.type == type && !r.target.isEmpty())
            return r.target;
    return QString();
}

// The text of a string item (<si> or <is>): plain <t>, or rich-text runs
// <r><t> joined; phonetic guides (<rPh>) are not part of the text. The
// whole item has the limit of one cell.
QString readStringItem(QXmlStreamReader &xml, SheetSink &sink)
{
    QString text;
    while (xml.readNextStartElement()) {
        sink.tick();
        if (xml.name() == QLatin1String("t")) {
            // The limit shrinks by what has already been collected, so all pieces together stay
            // within MaxCellText. For example, with a limit of 100 and 30 characters already read,
            // the next <t> can add at most 70.
            text += readBoundedText(xml, sink, MaxCellText - int(text.size()));
        } else if (xml.name() == QLatin1String("r")) {
            while (xml.readNextStartElement()) {
                sink.tick();
                if (xml.name() == QLatin1String("t"))
                    text += readBoundedText(xml, sink, MaxCellText - int(text.size()));
                else
                    skipElement(xml, sink);
            }
        } else {
            skipElement(xml, sink);
        }
    }
    // Escapes are decoded once, on the joined text, after the length limits have been applied to
    // the raw text.
    return decodeXmlEscapes(text);
}

// Returns the shared string table in document order; a cell with t="s" holds a position in this
// vector. An empty part name or a missing part gives an empty table, and every such cell then
// becomes unreadable.
QVector<QString> readSharedStrings(QuaZip &zip, const QString &partName, SheetSink &sink)
{
    QVector<QString> strings;
    if (partName.isEmpty())
        return strings;
    ZipXmlPart part(zip, partName, sink, MaxLargePartSize);
    if (!part.exists())
        return strings;
    QXmlStreamReader &xml = part.xml();
    qint64 chars = 0;
    // The root element is accepted whatever its name; only its children are examined.
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            sink.tick();
            // Children other than <si> are skipped without taking a position, so the indexes stay
            // aligned with the <si> items.
            if (xml.name() != QLatin1String("si")) {
                skipElement(xml, sink);
                continue;
            }
            if (strings.size() >= MaxSharedStrings)
                fail(tooMany(QStringLiteral("рядків тексту"), MaxSharedStrings));
            strings.append(readStringItem(xml, sink));
            // The character count is a running total over the whole table, not per item.
            chars += strings.constLast().size();
            if (chars > MaxSharedChars)
                fail(QStringLiteral("Книга завелика: у ній понад %L1 символів тексту.").arg(MaxSharedChars));
        }
    }
    part.finish();
    return strings;
}

// Number kinds of the cell formats (<cellXfs>), by the index a cell's "s" holds.
QVector<NumberKind> readCellFormats(QuaZip &zip, const QString &partName, SheetSink &sink)
{
    QVector<NumberKind> kinds;
    if (partName.isEmpty())
        return kinds;
    ZipXmlPart part(zip, partName, sink);
    if (!part.exists())
        return kinds;
    // codes maps a custom numFmtId to its format code. formatIds holds the numFmtId of each <xf>
    // in cellXfs, in order, so a position in it is a cell's style index.
    QHash<int, QString> codes;
    QVector<int> formatIds;
    QXmlStreamReader &xml = part.xml();
    if (xml.readNextStartElement()) {
        const QString what = QStringLiteral("стилів клітинок");
        while (xml.readNextStartElement()) {
            sink.tick();
            if (xml.name() == QLatin1String("numFmts")) {
                while (xml.readNextStartElement()) {
                    sink.tick();
                    if (xml.name() == QLatin1String("numFmt")) {
                        if (codes.size() >= MaxStyles)
                            fail(tooMany(what, MaxStyles));
                        const QXmlStreamAttributes a = xml.attributes();
                        const auto code = a.value(QLatin1String("formatCode"));
                        if (code.size() > MaxCellText)
                            fail(cellTextTooLong());
                        // A repeated numFmtId replaces the earlier code. A missing numFmtId
                        // converts to 0.
                        codes.insert(a.value(QLatin1String("numFmtId")).toInt(), code.toString());
                    }
                    skipElement(xml, sink);
                }
            } else if (xml.name() == QLatin1String("cellXfs")) {
                while (xml.readNextStartElement()) {
                    sink.tick();
                    // Only <xf> elements inside <cellXfs> are counted. <cellStyleXfs> and other
                    // sections fall to the outer skip.
                    if (xml.name() == QLatin1String("xf")) {
                        if (formatIds.size() >= MaxStyles)
                            fail(tooMany(what, MaxStyles));
                        formatIds.append(xml.attributes().value(QLatin1String("numFmtId")).toInt());
                    }
                    skipElement(xml, sink);
                }
            } else {
                skipElement(xml, sink);
            }
        }
    }
    part.finish();
    // Kinds are resolved only after the whole part has been read, so <numFmts> may come before or
    // after <cellXfs>. For example, an xf with numFmtId 164 and a matching <numFmt> uses
    // formatCodeKind on that code, while numFmtId 14 with no custom entry uses
    // builtinFormatKind(14).
    kinds.reserve(formatIds.size());
    for (int id : std::as_const(formatIds)) {
        const auto code = codes.constFind(id);
        kinds.append(code != codes.constEnd() ? formatCodeKind(*code) : builtinFormatKind(id));
    }
    return kinds;
}

// Holds what readSheet needs from the workbook: the active sheet's part and name, and the date
// base passed to setNumber.
struct Book
{
    QString sheetPart;
    QString sheetName;
    bool date1904 = false;
};

Book readBook(QuaZip &zip, const QString &bookPart, const QHash<QString, Relationship> &rels, SheetSink &sink)
{
    struct SheetEntry
    {
        QString name;
        QString relId;
    };
    QVector<SheetEntry> sheets;
    // Stays 0 when the workbook has no <workbookView>, so the first sheet is taken.
    int activeTab = 0;
    Book book;

    ZipXmlPart part(zip, bookPart, sink);
    if (!part.exists())
        fail(QStringLiteral("Це архів zip, але не книга Excel чи OpenDocument."));
    QXmlStreamReader &xml = part.xml();
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            sink.tick();
            if (xml.name() == QLatin1String("workbookPr")) {
                const auto v = xml.attributes().value(QLatin1String("date1904"));
                // Only "1" or "true" set the 1904 base; a missing attribute or any other value
                // leaves it false.
                book.date1904 = v == QLatin1String("1") || v == QLatin1String("true");
                skipElement(xml, sink);
            } else if (xml.name() == QLatin1String("bookViews")) {
                bool first = true;
                while (xml.readNextStartElement()) {
                    sink.tick();
                    // Only the first <workbookView> decides the active tab; later views are
                    // skipped.
                    if (first && xml.name() == QLatin1String("workbookView")) {
                        activeTab = xml.attributes().value(QLatin1String("activeTab")).toInt();
                        first = false;
                    }
                    skipElement(xml, sink);
                }
            } else if (xml.name() == QLatin1String("sheets")) {
                while (xml.readNextStartElement()) {
                    sink.tick();
                    if (xml.name() == QLatin1String("sheet")) {
                        if (sheets.size() >= MaxSheets)
                            fail(tooMany(QStringLiteral("аркушів"), MaxSheets));
                        SheetEntry e;
                        // The relationship id is the "id" attribute that carries a namespace
                        // (r:id). An "id" without a namespace is ignored.
                        for (const QXmlStreamAttribute &a : xml.attributes()) {
                            if (a.name() == QLatin1String("name"))
                                e.name = a.value().toString();
                            else if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                                e.relId = a.value().toString();
                        }
                        sheets.append(e);
                    }
                    skipElement(xml, sink);
                }
            } else {
                skipElement(xml, sink);
            }
        }
    }
    part.finish();

    if (sheets.isEmpty())
        fail(QStringLiteral("У книзі немає жодного аркуша."));
    // An index out of range falls back to the first sheet: activeTab 5 in a book of two sheets
    // selects sheet 0.
    if (activeTab < 0 || activeTab >= sheets.size())
        activeTab = 0;
    const SheetEntry &active = sheets.at(activeTab);
    // An unknown relId yields a default Relationship with empty type and target, which leads to
    // the "not found" failure below.
    const Relationship rel = rels.value(active.relId);
    // Chart sheets are caught here by relationship type, and again in readSheet by the part's root
    // element.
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
    // The column is accumulated in base 26 with A as 1: "AB" gives 1*26 + 2 = 28.
    qint64 c = 0;
    int i = 0;
    for (; i < ref.size() && ref.at(i).isLetter(); ++i) {
        const char16_t ch = ref.at(i).toUpper().unicode();
        // Letters outside A to Z are rejected. Checking against MaxColumns before the next
        // multiply stops a long run of letters from growing the value without bound.
        if (ch < u'A' || ch > u'Z' || c > MaxColumns)
            return false;
        c = c * 26 + (ch - u'A' + 1);
    }
    // The reference needs at least one letter and at least one character after the letters.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    // The rest must parse as a whole number of at least 1, so "A0" and "A1.5" are rejected. The
    // outputs are written only on success, so callers keep their defaults when this returns false.
    if (!ok || r < 1)
        return false;
    *row = r;
    *column = c;
    return true;
}

// Reads the active sheet and hands each cell to the sink with 1-based row and column. The strings
// and kinds passed in must come from the same workbook, because cells index into them.
void readSheet(QuaZip &zip, const Book &book, const QVector<QString> &strings, const QVector<NumberKind> &kinds,
               SheetSink &sink)
{
    ZipXmlPart part(zip, book.sheetPart, sink, MaxLargePartSize);
    if (!part.exists())
        fail(QStringLiteral("Книга пошкоджена: не знайдено активний аркуш \"%1\".").arg(book.sheetName));
    QXmlStreamReader &xml = part.xml();
    if (!xml.readNextStartElement())
        fail(damagedPart(book.sheetPart));
    if (xml.name() == QLatin1String("chartsheet"))
        fail(QStringLiteral("Активний аркуш \"%1\" є діаграмою, а не таблицею.").arg(book.sheetName));

    // The row counter lives outside the <row> loop, so a <row> without "r" continues from the
    // previous row.
    qint64 row = 0;
    while (xml.readNextStartElement()) {
        sink.tick();
        if (xml.name() != QLatin1String("sheetData")) {
            skipElement(xml, sink);
            continue;
        }
        while (xml.readNextStartElement()) {
            sink.tick();
            if (xml.name() != QLatin1String("row")) {
                skipElement(xml, sink);
                continue;
            }
            sink.tick();
            const auto r = xml.attributes().value(QLatin1String("r"));
            bool ok = false;
            const qint64 given = r.toLongLong(&ok);
            // A missing, zero or non-numeric "r" means previous row plus one: rows with r=5, no r,
            // and r=9 become 5, 6 and 9.
            row = ok && given > 0 ? given : row + 1;
            qint64 column = 0;
            while (xml.readNextStartElement()) {
                sink.tick();
                if (xml.name() != QLatin1String("c")) {
                    skipElement(xml, sink);
                    continue;
                }
                const QXmlStreamAttributes a = xml.attributes();
                // The cell's own reference is used only when it parses and its row matches the
                // current row; otherwise the column advances by one. Cells A1, unlabelled, D1
                // become columns 1, 2 and 4.
                qint64 refRow = row, refColumn = column + 1;
                if (parseCellRef(a.value(QLatin1String("r")), &refRow, &refColumn) && refRow == row)
                    column = refColumn;
                else
                    ++column;
                const QString type = a.value(QLatin1String("t")).toString();
                // A missing "s" converts to 0, so such cells use kinds[0] when the styles part
                // gave any.
                const int style = a.value(QLatin1String("s")).toInt();

                QString value;
                QString inlineText;
                // hasValue tells an absent <v> from an empty one. hasFormula only decides whether
                // an empty cell is reported as unreadable. A cell with neither a value nor a
                // formula makes no sink call and stays blank.
                bool hasValue = false, hasFormula = false, hasInline = false;
                while (xml.readNextStartElement()) {
                    sink.tick();
                    if (xml.name() == QLatin1String("v")) {
                        value = readBoundedText(xml, sink, MaxCellText);
                        hasValue = true;
                    } else if (xml.name() == QLatin1String("is")) {
                        inlineText = readStringItem(xml, sink);
                        hasInline = true;
                    } else {
                        hasFormula = hasFormula || xml.name() == QLatin1String("f");
                        skipElement(xml, sink);
                    }
                }

                if (type == QLatin1String("s")) {
                    // The shared string index may carry surrounding whitespace. An index that
                    // fails to parse or lies outside the table makes the cell unreadable.
                    const int index = value.trimmed().toInt(&ok);
                    if (ok && index >= 0 && index < strings.size())
                        sink.setText(row, column, strings.at(index));
                    else
                        sink.setUnreadable(row, column);
                } else if (type == QLatin1String("inlineStr")) {
                    // An inline string comes from <is>; when that is absent, the text of <v> is
                    // used instead.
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
                    // isoDateText formats the date using the sink's locale. An empty result counts
                    // as unreadable.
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
                    // Any other type, including "n" or none, is parsed as a number; text that
                    // fails to parse is reported as unreadable.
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

// Calls must run in this order: package relationships (an empty source name selects
// "_rels/.rels"), the workbook and its relationships, then strings and styles. The sheet comes
// last because its cells index into both.
void readXlsx(QuaZip &zip, SheetSink &sink)
{
    const QHash<QString, Relationship> packageRels = readRelationships(zip, QString(), sink);
    QString bookPart = findByType(packageRels, QStringLiteral("officeDocument"));
    // With no officeDocument relationship, the usual workbook location is tried.
    if (bookPart.isEmpty())
        bookPart = QStringLiteral("xl/workbook.xml");
    const QHash<QString, Relationship> bookRels = readRelationships(zip, bookPart, sink);
    const Book book = readBook(zip, bookPart, bookRels, sink);
    // The sheet name is set on the sink before any cell is delivered.
    sink.sheetName = book.sheetName;
    const QVector<QString> strings =
        readSharedStrings(zip, findByType(bookRels, QStringLiteral("sharedStrings")), sink);
    const QVector<NumberKind> kinds = readCellFormats(zip, findByType(bookRels, QStringLiteral("styles")), sink);
    readSheet(zip, book, strings, kinds, sink);
}

}  // namespace WorkbookFormats
