#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>

// An INI text with the semantics of the Windows profile functions that the
// program's files have always used: sections and keys match without regard
// to letter case, values read back without surrounding blanks and without
// one pair of enclosing quotes, a missing file, section or key reads as the
// caller's default, and writing a key leaves every other line of the file
// as it was.
class IniFile
{
public:
    IniFile() = default;

    // A file that does not exist loads as empty and is not an error.
    // Returns false (with a message) only when an existing file cannot be read.
    bool load(const QString &path, QString *error = nullptr);
    void parse(const QString &text);

    // Written atomically: either the whole new text lands or the old file stays.
    // A file without any write permission (read-only) is refused.
    // Windows-1251 when every character fits, UTF-8 otherwise; CRLF line ends.
    bool save(const QString &path, QString *error = nullptr) const;
    QString toText() const;

    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    QStringList sectionNames() const;

    // The value as stored, or a null string when the key is missing.
    QString rawValue(const QString &section, const QString &key) const;

    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    // Decimal; a value starting with 0x (or $) is hexadecimal. Anything else gives def.
    int readInt(const QString &section, const QString &key, int def) const;
    // Any integer other than 0 is true; a value that is not an integer gives def.
    bool readBool(const QString &section, const QString &key, bool def) const;
    // The locale's short date with a four-digit year; ISO dates are accepted too.
    QDate readDate(const QString &section, const QString &key, const QDate &def,
                   const QLocale &locale = QLocale()) const;
    // Either "." or "," is accepted as the decimal separator.
    double readReal(const QString &section, const QString &key, double def) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInt(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void writeDate(const QString &section, const QString &key, const QDate &value, const QLocale &locale = QLocale());
    // Shortest form, up to 15 significant digits, with the locale's separator.
    void writeReal(const QString &section, const QString &key, double value, const QLocale &locale = QLocale());

    // Value conversions shared with other readers of user-typed numbers.
    static bool parseInt(const QString &text, int *value);
    static bool parseReal(const QString &text, double *value);
    static QString unquote(const QString &value);

private:
    struct Line
    {
        QString key;  // empty for lines that are not key=value
        QString value;
        QString raw;  // the line as read, kept for comments and blank lines
    };
    struct Section
    {
        QString name;  // empty for the lines before the first section header
        bool header = false;
        QVector<Line> lines;
    };

    const Section *findSection(const QString &name) const;
    Section &sectionForWrite(const QString &name);
    const Line *findLine(const QString &section, const QString &key) const;

    QVector<Section> m_sections;
};

// The message for keys of a file (a layout file, the settings) whose values
// were impossible and took their defaults; keys as "[Section] Key".
QString replacedKeysMessage(const QString &file, const QStringList &keys);
