/*
 * Keeps an INI text as a list of sections that hold their lines, so that writing a value leaves
 * comments, blank lines, order and unrelated keys as they were. parse splits text into a nameless
 * leading section plus one section per header. Each line keeps its raw text and, when it is
 * key=value, its key and value; toText joins them back with CRLF. Reads take the first section and
 * first key that match without regard to case, then convert through unquote, parseInt or
 * parseReal. Writes change the first matching key or add one. load and save move the text to and
 * from disk through TextCodec.
 */
#include "ini.h"

#include "numbers.h"
#include "textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool IniFile::load(const QString &path, QString *error)
{
    m_sections.clear();
    QFile file(path);
    // A missing file leaves no sections at all, not even the nameless leading one. writeString
    // adds that one back before its first write.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    parse(TextCodec::decode(file.readAll()));
    return true;
}

void IniFile::parse(const QString &text)
{
    m_sections.clear();
    // The nameless first section has no header and holds the lines before the first header. toText
    // writes no header line for it.
    m_sections.append(Section());
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalized.split(QLatin1Char('\n'));
    // Without this, a text ending in a newline would gain one blank line on every load and save.
    // "a=1\n" splits into "a=1" and "", and would come back as "a=1\r\n\r\n".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &raw : std::as_const(lines)) {
        const QString t = raw.trimmed();
        // Any trimmed line starting with '[' and holding a ']' counts as a header. Text after the
        // first ']' is not kept, because toText rebuilds header lines from the name. Duplicate
        // sections are each kept, and lookups use the first.
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            Section s;
            s.name = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
            s.header = true;
            m_sections.append(s);
            continue;
        }
        Line line;
        line.raw = raw;
        const int eq = raw.indexOf(QLatin1Char('='));
        // A line starting with '=' or a ';' comment stays raw even when it holds '='. The value is
        // everything after the first '=', blanks included, so "a = b=c" gives key "a" and value "
        // b=c".
        if (eq > 0 && !t.startsWith(QLatin1Char(';'))) {
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1);
        }
        m_sections.last().lines.append(line);
    }
}

QString IniFile::toText() const
{
    QString out;
    for (const Section &s : m_sections) {
        if (s.header)
            out += QLatin1Char('[') + s.name + QLatin1String("]\r\n");
        for (const Line &l : s.lines) {
            // Key lines are rebuilt from key and value, so "  a = 1" comes back as "a= 1". Every
            // other line comes back exactly as read.
            out += l.key.isEmpty() ? l.raw : l.key + QLatin1Char('=') + l.value;
            out += QLatin1String("\r\n");
        }
    }
    return out;
}

bool IniFile::save(const QString &path, QString *error) const
{
    // A file marked read-only stays untouched even for a user whose rights
    // would let the replacement through (an administrator, root): the mark
    // is the owner's wish.
    const QFileInfo existing(path);
    // The "user" flag asks the system whether this user may write, which is
    // always yes for root; the mode bits carry the mark itself.
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // A mode of 0444 has none of the three write bits and is refused even for root. 0644 passes on
    // to QSaveFile. Only an existing regular file is checked; a missing one is created.
    if (existing.exists() && existing.isFile() && !(existing.permissions() & anyWrite)) {
        if (error)
            *error = QStringLiteral("Файл доступний лише для читання.");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = TextCodec::encodeNarrowest(toText());
    // A short write or a failed commit leaves the old file in place, and the temporary file is
    // dropped.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &s : m_sections) {
        if (s.header && sameName(s.name, name))
            return &s;
    }
    return nullptr;
}

// Unlike findSection, this appends a header section when none matches. The reference points into
// m_sections and holds only until the vector next changes size.
IniFile::Section &IniFile::sectionForWrite(const QString &name)
{
    for (Section &s : m_sections) {
        if (s.header && sameName(s.name, name))
            return s;
    }
    Section s;
    s.name = name;
    s.header = true;
    m_sections.append(s);
    return m_sections.last();
}

const IniFile::Line *IniFile::findLine(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    for (const Line &l : s->lines) {
        // Comment and blank lines have an empty key and are skipped, so they never match, even
        // when the key asked for is empty.
        if (!l.key.isEmpty() && sameName(l.key, key))
            return &l;
    }
    return nullptr;
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return findLine(section, key) != nullptr;
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    for (const Section &s : m_sections) {
        if (s.header)
            names << s.name;
    }
    return names;
}

QString IniFile::rawValue(const QString &section, const QString &key) const
{
    const Line *l = findLine(section, key);
    return l ? l->value : QString();
}

QString IniFile::unquote(const QString &value)
{
    QString v = value.trimmed();
    // At least two characters are needed so that a lone quote is not taken as a pair. Only one
    // pair of the same kind is removed: 'a' gives a, "a' stays as it is, and ""a"" gives "a".
    if (v.size() >= 2) {
        const QChar first = v.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && v.back() == first)
            v = v.mid(1, v.size() - 2);
    }
    return v;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const Line *l = findLine(section, key);
    return l ? unquote(l->value) : def;
}

bool IniFile::parseInt(const QString &text, int *value)
{
    const QString t = text.trimmed();
    bool ok = false;
    int v = 0;
    // "0x1F" and "$1F" both give 31, and "-5" gives -5. "1.5" or an empty text fails, so readInt
    // returns its default.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toInt(&ok, 16);
    else if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toInt(&ok, 16);
    else
        v = t.toInt(&ok, 10);
    if (ok && value)
        *value = v;
    return ok;
}

bool IniFile::parseReal(const QString &text, double *value)
{
    QString t = text.trimmed();
    // The comma becomes a point before the C-locale parse, so "2,5" and "2.5" both give 2.5.
    // "1,234.5" becomes "1.234.5" and fails.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (ok && value)
        *value = v;
    return ok;
}

int IniFile::readInt(const QString &section, const QString &key, int def) const
{
    int v = def;
    return parseInt(readString(section, key), &v) ? v : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    // "2" reads as true. "yes" is not an integer and gives the default.
    return readInt(section, key, def ? 1 : 0) != 0;
}

QDate IniFile::readDate(const QString &section, const QString &key, const QDate &def, const QLocale &locale) const
{
    const QString text = readString(section, key);
    if (text.isEmpty())
        return def;
    // The first valid result among these wins: the locale's short date with a four-digit year, the
    // same format without leading zeros, ISO, then the two dotted day-first forms. An empty value
    // gives the default before any attempt is made.
    QString fmt = Numbers::shortDateFormat4(locale);
    QDate d = locale.toDate(text, fmt);
    if (!d.isValid()) {
        // Day and month without leading zeros, as older files may hold them.
        fmt.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
        d = locale.toDate(text, fmt);
    }
    if (!d.isValid())
        d = QDate::fromString(text, Qt::ISODate);
    // Dates written under another locale: day-first with full stops is what
    // every such locale writes (the Ukrainian one among them).
    for (const char *dotted : {"dd.MM.yyyy", "d.M.yyyy"}) {
        if (!d.isValid())
            d = QDate::fromString(text, QLatin1String(dotted));
    }
    return d.isValid() ? d : def;
}

double IniFile::readReal(const QString &section, const QString &key, double def) const
{
    double v = def;
    return parseReal(readString(section, key), &v) ? v : def;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // This keeps the shape that parse gives, with the nameless section first and header sections
    // after it.
    if (m_sections.isEmpty())
        m_sections.append(Section());
    Section &s = sectionForWrite(section);
    for (Line &l : s.lines) {
        // An existing key keeps its place and its letter case; only the value changes.
        if (!l.key.isEmpty() && sameName(l.key, key)) {
            l.value = value;
            return;
        }
    }
    Line line;
    line.key = key;
    line.value = value;
    // New keys go after the last key of the section, before trailing blank lines.
    int pos = s.lines.size();
    // With the lines "a=1", "b=2", "", "", pos goes from 4 down to 2. The new key lands after b=2,
    // and the blank lines that separate the next section stay below it. A non-blank comment line
    // stops the walk, so the key goes after a trailing comment.
    while (pos > 0 && s.lines.at(pos - 1).key.isEmpty() && s.lines.at(pos - 1).raw.trimmed().isEmpty())
        --pos;
    s.lines.insert(pos, line);
}

void IniFile::writeInt(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    // "1" and "0" read back through readBool as true and false.
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeDate(const QString &section, const QString &key, const QDate &value, const QLocale &locale)
{
    // Written in the format that readDate tries first.
    writeString(section, key, locale.toString(value, Numbers::shortDateFormat4(locale)));
}

void IniFile::writeReal(const QString &section, const QString &key, double value, const QLocale &locale)
{
    // readReal reads it back whether the locale's separator is a point or a comma.
    writeString(section, key, Numbers::shortest(value, locale));
}

QString replacedKeysMessage(const QString &file, const QStringList &keys)
{
    // %1 is the file as given, and %2 is the keys joined with ", ".
    return QStringLiteral("У файлі \"%1\" значення, яких не може бути на бланку, замінено типовими: %2.")
        .arg(file, keys.join(QStringLiteral(", ")));
}
