/*
 * Keeps the print journal in an SQLite file through Qt SQL, with one named connection per
 * PrintJournal object. open() calls tryOpen(), which checks the driver and the folder, reads
 * user_version, verifies the file, switches to WAL with full sync, and runs the schema migrations.
 * If tryOpen() reports damage, open() moves the file and its side files aside once and tries
 * again. add, remove, records and sheets work only while the journal is open. The static helpers
 * compute sheet keys, hashes and record matches, and write CSV or JSON, without touching the
 * database.
 */
#include "printjournal.h"

#include "core/document/viewstate.h"
#include "core/util/paths.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Used both for the availability check and for addDatabase, so the two can never name different
// drivers.
const QString kDriver = QStringLiteral("QSQLITE");

// SQLite's primary result codes, as the Qt driver reports them.
enum SqliteCode {
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    IoError = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADatabase = 26
};

// A missing or non-numeric native code becomes -1. That matches none of the codes, so such an
// error counts as unavailable, not as damage.
int sqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code : -1;
}

// Only these two codes make open() move the file aside. Lock, I/O and permission errors leave the
// file where it is.
bool isDamage(const QSqlError &error)
{
    const int code = sqliteCode(error);
    return code == Corrupt || code == NotADatabase;
}

// Each step brings the schema from version N to N + 1; a journal of any
// earlier version is upgraded through the steps it has not had yet.
const QVector<QStringList> &migrations()
{
    // Entry N takes the schema from version N to N + 1, and migrate() indexes this list by
    // version. The list must therefore hold SchemaVersion entries: with SchemaVersion 1, a fresh
    // file at version 0 runs entry 0.
    static const QVector<QStringList> steps = {
        {QStringLiteral("CREATE TABLE prints ("
                        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                        " printed_at TEXT NOT NULL,"
                        " printer TEXT NOT NULL,"
                        " side TEXT NOT NULL CHECK (side IN ('front', 'back')),"
                        " partial INTEGER NOT NULL,"
                        " parts TEXT NOT NULL,"
                        " full_name TEXT NOT NULL,"
                        " series TEXT NOT NULL,"
                        " number TEXT NOT NULL,"
                        " registration_number TEXT NOT NULL,"
                        " list_row INTEGER NOT NULL,"
                        " sheet_path TEXT NOT NULL,"
                        " sheet_hash TEXT NOT NULL,"
                        " layout_path TEXT NOT NULL)"),
         QStringLiteral("CREATE INDEX prints_by_sheet ON prints (sheet_path)")},
    };
    return steps;
}

// Column indexes follow the order in kColumns, so the two must change together.
PrintRecord recordFrom(const QSqlQuery &q)
{
    PrintRecord r;
    r.id = q.value(0).toLongLong();
    // The text is stored in UTC and shown in local time.
    r.time = QDateTime::fromString(q.value(1).toString(), Qt::ISODateWithMs).toLocalTime();
    r.printer = q.value(2).toString();
    // Any side text other than "back" reads as the front side.
    r.backSide = q.value(3).toString() == QLatin1String("back");
    r.partial = q.value(4).toBool();
    r.parts = q.value(5).toString();
    r.fullName = q.value(6).toString();
    r.series = q.value(7).toString();
    r.number = q.value(8).toString();
    r.registrationNumber = q.value(9).toString();
    r.row = q.value(10).toInt();
    r.sheetPath = q.value(11).toString();
    r.sheetHash = q.value(12).toString();
    r.layoutPath = q.value(13).toString();
    return r;
}

const char kColumns[] = "id, printed_at, printer, side, partial, parts, full_name, series, number, "
                        "registration_number, list_row, sheet_path, sheet_hash, layout_path";

// A field is quoted only when it holds the separator, a quote or a line break, and inner quotes
// are doubled. For example, a"b;c becomes "a""b;c".
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A null string would be stored as NULL.
QString text(const QString &value)
{
    // Every text column is NOT NULL, so binding a null QString would make the insert fail.
    return value.isNull() ? QStringLiteral("") : value;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

QString PrintRecord::sideText() const
{
    return backSide ? QStringLiteral("с. 1-4") : QStringLiteral("с. 2-3");
}

// Always eight characters, one per switch, in this fixed order. With everything on except marks,
// the result is "11110111".
QString PrintRecord::partsText(const PartSwitches &p)
{
    QString text;
    for (bool on : {p.seriesAndNumber, p.fullName, p.school, p.profession, p.marks, p.qualification, p.signatories,
                    p.issueDateAndRegistration})
        text += on ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

QString PrintJournal::defaultPath()
{
    return Paths::dataDir() + QStringLiteral("journal.sqlite");
}

PrintJournal::PrintJournal(const QString &path) : m_path(path)
{
    // Qt registers connections by name for the whole process. A counter shared by all instances
    // gives each journal its own name, so two journals never close each other's connection.
    static QAtomicInt counter;
    m_connection = QStringLiteral("blankar-journal-%1").arg(counter.fetchAndAddRelaxed(1));
}

PrintJournal::~PrintJournal()
{
    close();
}

void PrintJournal::close()
{
    m_open = false;
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void PrintJournal::setError(const QString &what, const QString &detail)
{
    // For example, the result looks like "what (detail)". The detail is dropped when it is empty.
    m_error = detail.isEmpty() ? what : QStringLiteral("%1 (%2)").arg(what, detail);
}

bool PrintJournal::open()
{
    // Each open() starts fresh, so a message or a kept-aside path from an earlier attempt never
    // survives.
    close();
    m_error.clear();
    m_keptAside.clear();
    Opening opening = tryOpen();
    // There is only one retry. If the new file is also reported damaged, the failure branch below
    // handles it.
    if (opening == Opening::Damaged) {
        close();
        if (!keepAside())
            return false;
        opening = tryOpen();
    }
    if (opening != Opening::Ready) {
        // Some paths return Damaged without setting a message, for example when isDamage fires on
        // db.open(). This gives them the generic damaged message.
        if (m_error.isEmpty())
            setError(QStringLiteral("файл журналу \"%1\" пошкоджено").arg(native(m_path)), QString());
        close();
        return false;
    }
    m_open = true;
    return true;
}

PrintJournal::Opening PrintJournal::tryOpen()
{
    if (!QSqlDatabase::isDriverAvailable(kDriver)) {
        setError(QStringLiteral("у системі немає драйвера SQLite для Qt"), QString());
        return Opening::Unavailable;
    }
    const QFileInfo info(m_path);
    // SQLite creates a missing file but not a missing folder, so the folder is checked first.
    // These early returns happen before any connection is added.
    if (!info.absoluteDir().exists()) {
        setError(QStringLiteral("немає теки \"%1\"").arg(native(info.absolutePath())), QString());
        return Opening::Unavailable;
    }
    if (info.exists() && !info.isFile()) {
        setError(QStringLiteral("\"%1\" не є файлом").arg(native(m_path)), QString());
        return Opening::Unavailable;
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, m_connection);
    db.setDatabaseName(m_path);
    // Another copy of the program printing at the same moment holds the
    // write lock only for the length of one record.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    auto unavailable = [this](const QSqlError &error) {
        const int code = sqliteCode(error);
        if (code == Busy || code == Locked)
            setError(QStringLiteral("файл журналу \"%1\" заблоковано іншою програмою").arg(native(m_path)),
                     error.text());
        else
            setError(QStringLiteral("не вдалося відкрити файл журналу \"%1\" для запису").arg(native(m_path)),
                     error.text());
        return Opening::Unavailable;
    };
    // Damage found while opening sends the file aside. Any other error reports the journal as
    // unavailable and leaves the file alone.
    if (!db.open())
        return isDamage(db.lastError()) ? Opening::Damaged : unavailable(db.lastError());

    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return isDamage(q.lastError()) ? Opening::Damaged : unavailable(q.lastError());
    const int version = q.value(0).toInt();
    q.finish();
    // A newer schema is Unavailable, not Damaged, so the file is left in place for the program
    // that wrote it.
    if (version > SchemaVersion) {
        setError(QStringLiteral("файл журналу \"%1\" створено новішою версією програми").arg(native(m_path)),
                 QString());
        return Opening::Unavailable;
    }
    if (version == 0) {
        // A database of some other program is not a journal to write into.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next())
            return isDamage(q.lastError()) ? Opening::Damaged : unavailable(q.lastError());
        // A file with any schema object but no user_version belongs to something else. It is
        // reported as Damaged so that open() moves it aside and starts a new journal.
        if (q.value(0).toInt() > 0) {
            setError(QStringLiteral("файл журналу \"%1\" не є журналом друку").arg(native(m_path)), QString());
            return Opening::Damaged;
        }
        q.finish();
    } else {
        if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next())
            return isDamage(q.lastError()) ? Opening::Damaged : unavailable(q.lastError());
        // quick_check returns the single row "ok" when the file is sound. Otherwise the first
        // problem row becomes the detail of the message.
        if (q.value(0).toString() != QLatin1String("ok")) {
            setError(QStringLiteral("файл журналу \"%1\" пошкоджено").arg(native(m_path)), q.value(0).toString());
            return Opening::Damaged;
        }
        q.finish();
    }

    // Write-ahead logging: a record is either wholly in the file or not at
    // all, and readers never wait for a writer. FULL makes each record
    // durable once its transaction has ended.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
        return isDamage(q.lastError()) ? Opening::Damaged : unavailable(q.lastError());
    q.finish();
    // A failure to set the sync mode is never counted as damage.
    if (!q.exec(QStringLiteral("PRAGMA synchronous=FULL")))
        return unavailable(q.lastError());
    q.finish();

    if (version < SchemaVersion && !migrate(version)) {
        // migrate() has already set the message. Here only the choice between moving the file
        // aside and giving up is made.
        const QSqlError error = db.lastError();
        return isDamage(error) ? Opening::Damaged : Opening::Unavailable;
    }
    return Opening::Ready;
}

bool PrintJournal::migrate(int from)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // Each step commits together with its user_version bump. An interrupted upgrade therefore
    // leaves the file at the last whole version, and the next open() resumes from there.
    for (int version = from; version < SchemaVersion; ++version) {
        if (!db.transaction()) {
            setError(QStringLiteral("не вдалося оновити файл журналу \"%1\"").arg(native(m_path)),
                     db.lastError().text());
            return false;
        }
        QSqlQuery q(db);
        QStringList steps = migrations().at(version);
        steps << QStringLiteral("PRAGMA user_version = %1").arg(version + 1);
        for (const QString &statement : std::as_const(steps)) {
            if (!q.exec(statement)) {
                setError(QStringLiteral("не вдалося оновити файл журналу \"%1\"").arg(native(m_path)),
                         q.lastError().text());
                db.rollback();
                return false;
            }
        }
        if (!db.commit()) {
            setError(QStringLiteral("не вдалося оновити файл журналу \"%1\"").arg(native(m_path)),
                     db.lastError().text());
            db.rollback();
            return false;
        }
    }
    return true;
}

// The damaged file and whatever SQLite kept beside it go aside together; an
// older damaged journal makes way for the newer one.
bool PrintJournal::keepAside()
{
    const QString bad = m_path + QStringLiteral(".bad");
    // Each of the three files moves under the same suffix. For example, journal.sqlite-wal goes to
    // journal.sqlite.bad-wal.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString from = m_path + suffix;
        const QString to = bad + suffix;
        // An older kept-aside file is removed first, because rename does not overwrite an existing
        // file.
        if (QFile::exists(to) && !QFile::remove(to)) {
            setError(QStringLiteral("файл журналу \"%1\" пошкоджено, а відкласти його як \"%2\" не вдалося")
                         .arg(native(m_path), native(bad)),
                     QString());
            return false;
        }
        // A side file that does not exist is simply skipped.
        if (QFile::exists(from) && !QFile::rename(from, to)) {
            setError(QStringLiteral("файл журналу \"%1\" пошкоджено, а відкласти його як \"%2\" не вдалося")
                         .arg(native(m_path), native(bad)),
                     QString());
            return false;
        }
    }
    m_keptAside = bad;
    // The message is cleared so that a successful retry leaves no stale reason behind. A failed
    // retry sets a new one.
    m_error.clear();
    return true;
}

bool PrintJournal::add(PrintRecord &record)
{
    if (!m_open) {
        // A reason left by a failed open() is kept, so the caller still sees why the journal is
        // closed.
        if (m_error.isEmpty())
            m_error = QStringLiteral("журнал не відкрито");
        return false;
    }
    // The caller's record gets the time too, so what it shows matches what was stored.
    if (!record.time.isValid())
        record.time = QDateTime::currentDateTime();
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO prints (printed_at, printer, side, partial, parts, full_name, series, "
                             "number, registration_number, list_row, sheet_path, sheet_hash, layout_path) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // In UTC, so that the text sorts as the time does across a change of clocks.
    q.addBindValue(record.time.toUTC().toString(Qt::ISODateWithMs));
    q.addBindValue(text(record.printer));
    q.addBindValue(record.backSide ? QStringLiteral("back") : QStringLiteral("front"));
    q.addBindValue(record.partial ? 1 : 0);
    q.addBindValue(text(record.parts));
    q.addBindValue(text(record.fullName));
    q.addBindValue(text(record.series));
    q.addBindValue(text(record.number));
    q.addBindValue(text(record.registrationNumber));
    q.addBindValue(record.row);
    q.addBindValue(text(record.sheetPath));
    q.addBindValue(text(record.sheetHash));
    q.addBindValue(text(record.layoutPath));
    // One statement is its own transaction: in the file whole, or not at all.
    if (!q.exec()) {
        // Lock codes, file-level codes and all other errors each get their own message, with the
        // driver's text as the detail.
        const int code = sqliteCode(q.lastError());
        if (code == Busy || code == Locked)
            setError(QStringLiteral("файл журналу \"%1\" заблоковано іншою програмою").arg(native(m_path)),
                     q.lastError().text());
        else if (code == ReadOnly || code == IoError || code == Full || code == CantOpen)
            setError(QStringLiteral("не вдалося записати до файлу журналу \"%1\"").arg(native(m_path)),
                     q.lastError().text());
        else
            setError(QStringLiteral("не вдалося записати до журналу \"%1\"").arg(native(m_path)), q.lastError().text());
        return false;
    }
    // This is the id from AUTOINCREMENT, written back into the caller's record.
    record.id = q.lastInsertId().toLongLong();
    return true;
}

bool PrintJournal::remove(qint64 id)
{
    // This returns false without a message. A failed statement sets a message, but a missing id
    // only yields false.
    if (!m_open)
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("DELETE FROM prints WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec()) {
        setError(QStringLiteral("не вдалося видалити запис з журналу \"%1\"").arg(native(m_path)),
                 q.lastError().text());
        return false;
    }
    return q.numRowsAffected() > 0;
}

QVector<PrintRecord> PrintJournal::records(const QString &sheetPath) const
{
    QVector<PrintRecord> out;
    // A closed journal or a failing query gives an empty list and leaves lastError() unchanged.
    if (!m_open)
        return out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT %1 FROM prints").arg(QLatin1String(kColumns));
    if (!sheetPath.isEmpty())
        sql += QStringLiteral(" WHERE sheet_path = ?");
    // UTC ISO text sorts in the same order as the times it holds. The id breaks ties and puts the
    // later insert first.
    sql += QStringLiteral(" ORDER BY printed_at DESC, id DESC");
    q.prepare(sql);
    if (!sheetPath.isEmpty())
        q.addBindValue(sheetKey(sheetPath));
    if (!q.exec())
        return out;
    while (q.next())
        out << recordFrom(q);
    return out;
}

QStringList PrintJournal::sheets() const
{
    QStringList out;
    if (!m_open)
        return out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("SELECT DISTINCT sheet_path FROM prints ORDER BY sheet_path")))
        return out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QString PrintJournal::sheetKey(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    // canonicalFilePath is empty for a file that does not exist, and the absolute path is used
    // instead. An empty input gives a null string.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString PrintJournal::fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    // The result is 64 lowercase hex digits. It is empty when the file cannot be opened or read.
    return QString::fromLatin1(hash.result().toHex());
}

bool PrintJournal::matches(const PrintRecord &record, const Graduate &graduate, int row)
{
    const QString series = graduate.series.trimmed();
    const QString number = graduate.number.trimmed();
    // Series and number are used only when both are present. The series is compared
    // case-insensitively after trimming, while the number must match exactly after trimming.
    if (!series.isEmpty() && !number.isEmpty())
        return record.series.trimmed().compare(series, Qt::CaseInsensitive) == 0 && record.number.trimmed() == number;
    // Without series and number, both the row and the whitespace-normalised name must agree, so
    // "Ivan  Petrenko " matches "Ivan Petrenko" only at the same row.
    return record.row == row && record.fullName.simplified() == graduate.fullName.simplified();
}

const PrintRecord *PrintJournal::lastPrint(const QVector<PrintRecord> &records, const Graduate &graduate, int row,
                                           bool backSide)
{
    // The first hit is returned, which is the newest only when the list is newest first, as
    // records() gives it. The pointer stays valid only while the vector is unchanged.
    for (const PrintRecord &record : records) {
        if (record.backSide == backSide && matches(record, graduate, row))
            return &record;
    }
    return nullptr;
}

QByteArray PrintJournal::toCsv(const QVector<PrintRecord> &records)
{
    // The header has twelve columns in the same order as the fields below, and rows end with CRLF.
    QString text = QStringLiteral("Час;Принтер;Сторона;Частковий друк;ПІБ;Серія;Номер;Реєстраційний номер;Рядок;"
                                  "Відомість;Контрольна сума відомості;Макет\r\n");
    for (const PrintRecord &r : records) {
        const QStringList fields = {r.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                    r.printer,
                                    r.sideText(),
                                    r.partial ? QStringLiteral("так") : QStringLiteral("ні"),
                                    r.fullName,
                                    r.series,
                                    r.number,
                                    r.registrationNumber,
                                    QString::number(r.row),
                                    QDir::toNativeSeparators(r.sheetPath),
                                    r.sheetHash,
                                    QDir::toNativeSeparators(r.layoutPath)};
        QStringList quoted;
        for (const QString &field : fields)
            quoted << csvField(field);
        text += quoted.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    // The UTF-8 byte order mark is put in front so that spreadsheet programs read the text as
    // UTF-8.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QByteArray PrintJournal::toJson(const QVector<PrintRecord> &records)
{
    QJsonArray list;
    for (const PrintRecord &r : records) {
        list.append(QJsonObject {
            {QStringLiteral("time"), r.time.toOffsetFromUtc(r.time.offsetFromUtc()).toString(Qt::ISODate)},
            {QStringLiteral("printer"), r.printer},
            {QStringLiteral("side"), r.backSide ? QStringLiteral("back") : QStringLiteral("front")},
            {QStringLiteral("partial"), r.partial},
            {QStringLiteral("fullName"), r.fullName},
            {QStringLiteral("series"), r.series},
            {QStringLiteral("number"), r.number},
            {QStringLiteral("registrationNumber"), r.registrationNumber},
            {QStringLiteral("row"), r.row},
            {QStringLiteral("sheet"), QDir::toNativeSeparators(r.sheetPath)},
        });
    }
    return QJsonDocument(QJsonObject {{QStringLiteral("records"), list}}).toJson(QJsonDocument::Indented);
}
