#pragma once

#include "core/document/graduate.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

struct PartSwitches;

// One supplement side that a printer accepted.
struct PrintRecord
{
    qint64 id = 0;
    QDateTime time;
    QString printer;
    bool backSide = false;
    // Printed with some part switched off.
    bool partial = false;
    // The part switches in force, one digit per part in the order of the blank ("11111111").
    QString parts;
    QString fullName;
    QString series;
    QString number;
    QString registrationNumber;
    int row = 0;  // place in the graduate list, from 1
    QString sheetPath;
    QString sheetHash;   // SHA-256 of the sheet's content when it was printed
    QString layoutPath;  // empty for the built-in layout

    // "с. 2-3" or "с. 1-4", as the window names the sides.
    QString sideText() const;

    static QString partsText(const PartSwitches &parts);
};

// The journal of printed supplements: an SQLite database (Qt SQL, QSQLITE) in
// WAL mode, one transaction per record, so a crash or power cut loses at most
// the record being written. The schema carries its version (user_version) and
// is brought up to date step by step when opened.
//
// A journal that cannot be used never stops printing: open() and add() return
// false with the reason in lastError(), and the caller goes on without it. A
// file that is not a journal database, or fails its integrity check, is kept
// aside as "<file>.bad" and a new journal is started in its place.
class PrintJournal
{
public:
    static constexpr int SchemaVersion = 1;

    // "journal.sqlite" in the data folder.
    static QString defaultPath();

    explicit PrintJournal(const QString &path = defaultPath());
    ~PrintJournal();
    PrintJournal(const PrintJournal &) = delete;
    PrintJournal &operator=(const PrintJournal &) = delete;

    QString path() const { return m_path; }

    // Opens, creates or upgrades the journal. False when it is unavailable.
    bool open();
    void close();
    bool isOpen() const { return m_open; }
    // Why the journal could not be opened or written, for the user.
    QString lastError() const { return m_error; }
    // Where a damaged journal was kept by the last open(); empty when none was.
    QString keptAsidePath() const { return m_keptAside; }

    // Records a print and sets its id and, when unset, its time.
    bool add(PrintRecord &record);
    bool remove(qint64 id);
    // Newest first; with a sheet, only that sheet's records.
    QVector<PrintRecord> records(const QString &sheetPath = QString()) const;
    // Every sheet with records, as recorded.
    QStringList sheets() const;

    // The form a sheet's path is recorded and matched in.
    static QString sheetKey(const QString &path);
    static QString fileHash(const QString &path);

    // Whether a record is about this graduate of its sheet: by series and
    // number when the graduate has them, else by name and place in the list.
    static bool matches(const PrintRecord &record, const Graduate &graduate, int row);
    // The newest record of the graduate's side among records of one sheet
    // (newest first); null when that side has not been printed.
    static const PrintRecord *lastPrint(const QVector<PrintRecord> &records, const Graduate &graduate, int row,
                                        bool backSide);

    // Spreadsheet text: UTF-8 with a byte order mark, ";" between fields, a header row.
    static QByteArray toCsv(const QVector<PrintRecord> &records);
    // {"records":[{"time":..., "printer":..., "side":"front"|"back", ...}]}
    static QByteArray toJson(const QVector<PrintRecord> &records);

private:
    enum class Opening { Ready, Damaged, Unavailable };
    Opening tryOpen();
    bool migrate(int from);
    bool keepAside();
    void setError(const QString &what, const QString &detail);

    QString m_path;
    QString m_connection;
    bool m_open = false;
    QString m_error;
    QString m_keptAside;
};
