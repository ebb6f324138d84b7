#include "coretest.h"

#include "core/document/viewstate.h"
#include "core/journal/journalcommand.h"
#include "core/journal/printjournal.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Copies the graduate's identity into a record with a fixed printer and all eight parts on. The
// sheet key and SHA-256 hash are taken from the sheet file as it is now, so a later edit of the
// file does not change the record.
PrintRecord recordOf(const Graduate &g, int row, const QString &sheet, bool back = false)
{
    PrintRecord r;
    r.printer = QStringLiteral("Blankar-PDF");
    r.backSide = back;
    r.parts = QStringLiteral("11111111");
    r.fullName = g.fullName;
    r.series = g.series;
    r.number = g.number;
    r.registrationNumber = g.registrationNumber;
    r.row = row;
    r.sheetPath = PrintJournal::sheetKey(sheet);
    r.sheetHash = PrintJournal::fileHash(sheet);
    return r;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A value straight from the database file, through a connection of the test's own.
QString pragma(const QString &path, const QString &name)
{
    QString value;
    {
        // A separate connection named "probe", so the value comes from the file itself and not
        // from a PrintJournal connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA ") + name) && q.next())
                value = q.value(0).toString();
        }
        db.close();
    }
    // Runs after the scope above has closed and destroyed the QSqlDatabase handle, so the
    // connection is no longer in use when removed.
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return value;
}

}  // namespace

class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void recordsSurviveReopening();
    void matchesAcrossReimport_data();
    void matchesAcrossReimport();
    void removesOneRecord();
    void csvOpensInASpreadsheetReader();
    void journalCommandWritesJson();
    void damagedFileIsKeptAside_data();
    void damagedFileIsKeptAside();
    void unavailableJournal_data();
    void unavailableJournal();
    void lockedJournalRefusesTheRecordOnly();

private:
    // Always inside this test's temporary directory, so no test sees another test's journal.
    QString journalPath() const { return m_dir->filePath(QStringLiteral("journal.sqlite")); }
    QString sheet(const QString &name);
    // Replaced in init before each test; the old directory and everything in it go away with it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestJournal::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Writes the file only if it is missing, with its name as content. A later call therefore keeps
// any edit, as matchesAcrossReimport relies on when it edits the sheet.
QString TestJournal::sheet(const QString &name)
{
    const QString path = m_dir->filePath(name);
    if (!QFileInfo::exists(path))
        writeFile(path, name.toUtf8());
    return path;
}

void TestJournal::recordsSurviveReopening()
{
    const QString sheetA = sheet(QStringLiteral("група А.xls"));
    const QString sheetB = sheet(QStringLiteral("група Б.xls"));
    {
        PrintJournal journal(journalPath());
        QVERIFY2(journal.open(), qPrintable(journal.lastError()));
        // first is one minute old, other is an hour older still and second gets no time, which
        // fixes the order checked after reopening: second, first, other.
        PrintRecord first = recordOf(sampleGraduate(), 1, sheetA);
        first.time = QDateTime::currentDateTime().addSecs(-60);
        PrintRecord second =
            recordOf(sampleGraduate(QStringLiteral("Петренко Ольга"), QStringLiteral("ж"), QStringLiteral("10000002")),
                     2, sheetA, true);
        second.partial = true;
        second.parts = QStringLiteral("01111111");
        second.layoutPath = m_dir->filePath(QStringLiteral("макет.blf"));
        PrintRecord other = recordOf(sampleGraduate(), 1, sheetB);
        other.time = first.time.addSecs(-3600);
        QVERIFY2(journal.add(first), qPrintable(journal.lastError()));
        QVERIFY(journal.add(second));
        QVERIFY(journal.add(other));
        // add writes the new id back into the record; ids grow in the order of adding.
        QVERIFY(first.id > 0 && second.id > first.id);
    }
    // These are read from the file after the journal object is gone: the schema version is stored
    // as user_version and the journal mode is WAL.
    QCOMPARE(pragma(journalPath(), QStringLiteral("user_version")), QString::number(PrintJournal::SchemaVersion));
    QCOMPARE(pragma(journalPath(), QStringLiteral("journal_mode")), QStringLiteral("wal"));

    PrintJournal journal(journalPath());
    QVERIFY(journal.open());
    QVERIFY(journal.keptAsidePath().isEmpty());
    const QVector<PrintRecord> all = journal.records();
    QCOMPARE(all.size(), 3);
    // Newest first.
    QCOMPARE(all.at(0).fullName, QStringLiteral("Петренко Ольга"));
    QCOMPARE(all.at(1).fullName, QStringLiteral("Іваненко Петро Іванович"));
    QCOMPARE(all.at(2).sheetPath, PrintJournal::sheetKey(sheetB));
    const PrintRecord &back = all.at(0);
    QVERIFY(back.backSide);
    QVERIFY(back.partial);
    QCOMPARE(back.parts, QStringLiteral("01111111"));
    // This back-side record with parts "01111111" reads "с. 1-4"; the front-side record in
    // csvOpensInASpreadsheetReader reads "с. 2-3".
    QCOMPARE(back.sideText(), QStringLiteral("с. 1-4"));
    QCOMPARE(back.printer, QStringLiteral("Blankar-PDF"));
    QCOMPARE(back.series, QStringLiteral("КР"));
    QCOMPARE(back.number, QStringLiteral("10000002"));
    QCOMPARE(back.registrationNumber, QStringLiteral("1"));
    QCOMPARE(back.row, 2);
    // The stored hash is the lowercase hex SHA-256 of the sheet file's bytes.
    QCOMPARE(back.sheetHash,
             QString::fromLatin1(QCryptographicHash::hash(readAll(sheetA), QCryptographicHash::Sha256).toHex()));
    QCOMPARE(back.layoutPath, m_dir->filePath(QStringLiteral("макет.blf")));
    // second was given no time, yet it comes back stamped within a minute of now.
    QVERIFY(qAbs(back.time.secsTo(QDateTime::currentDateTime())) < 60);
    // records(sheet) keeps only that sheet's records; sheets() lists each sheet once.
    QCOMPARE(journal.records(sheetA).size(), 2);
    QCOMPARE(journal.records(sheetB).size(), 1);
    QCOMPARE(journal.sheets().size(), 2);
}

void TestJournal::matchesAcrossReimport_data()
{
    QTest::addColumn<QString>("series");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("sameSheet");
    QTest::addColumn<bool>("backSide");
    QTest::addColumn<bool>("found");
    // Printed as row 3: "КР 10000003", Сидоренко Семен.
    QTest::newRow("same graduate, same place") << "КР"
                                               << "10000003"
                                               << "Сидоренко Семен" << 3 << true << false << true;
    // Series and number decide alone: a new row and a longer name still find the print.
    QTest::newRow("moved in the list, name corrected") << "КР"
                                                       << "10000003"
                                                       << "Сидоренко Семен Семенович" << 1 << true << false << true;
    // A different number does not match, even with the same name and row.
    QTest::newRow("another number in the same row") << "КР"
                                                    << "10000009"
                                                    << "Сидоренко Семен" << 3 << true << false << false;
    QTest::newRow("the other side") << "КР"
                                    << "10000003"
                                    << "Сидоренко Семен" << 3 << true << true << false;
    QTest::newRow("another sheet") << "КР"
                                   << "10000003"
                                   << "Сидоренко Семен" << 3 << false << false << false;
    // Without series and number the name and the place in the list decide.
    QTest::newRow("no number: same name and row") << ""
                                                  << ""
                                                  << "Коваль Анна" << 4 << true << false << true;
    // Without a number both the name and the row must agree; a change in either one finds nothing.
    QTest::newRow("no number: same name, other row") << ""
                                                     << ""
                                                     << "Коваль Анна" << 5 << true << false << false;
    QTest::newRow("no number: other name, same row") << ""
                                                     << ""
                                                     << "Коваль Ганна" << 4 << true << false << false;
}

void TestJournal::matchesAcrossReimport()
{
    QFETCH(QString, series);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(bool, sameSheet);
    QFETCH(bool, backSide);
    QFETCH(bool, found);
    // Two separate sheet files, so their keys and hashes differ.
    const QString printedSheet = sheet(QStringLiteral("відомість.xls"));
    const QString otherSheet = sheet(QStringLiteral("інша.xls"));
    PrintJournal journal(journalPath());
    QVERIFY(journal.open());
    Graduate printed =
        sampleGraduate(QStringLiteral("Сидоренко Семен"), QStringLiteral("ч"), QStringLiteral("10000003"));
    PrintRecord record = recordOf(printed, 3, printedSheet);
    QVERIFY(journal.add(record));
    // A graduate with neither series nor number, printed from row 4.
    Graduate unnumbered = sampleGraduate(QStringLiteral("Коваль Анна"), QStringLiteral("ж"), QString());
    unnumbered.series.clear();
    PrintRecord second = recordOf(unnumbered, 4, printedSheet);
    QVERIFY(journal.add(second));

    // The sheet read again later: the same file, perhaps edited.
    QVERIFY(writeFile(printedSheet, "edited"));
    Graduate reimported = sampleGraduate(name, QStringLiteral("ч"), number);
    reimported.series = series;
    // The other sheet has no records at all, so every case that reads it finds nothing.
    const QVector<PrintRecord> records = journal.records(sameSheet ? printedSheet : otherSheet);
    // lastPrint returns a pointer into records, or nullptr when no record matches.
    const PrintRecord *hit = PrintJournal::lastPrint(records, reimported, row, backSide);
    QCOMPARE(hit != nullptr, found);
}

void TestJournal::removesOneRecord()
{
    PrintJournal journal(journalPath());
    QVERIFY(journal.open());
    PrintRecord a = recordOf(sampleGraduate(), 1, sheet(QStringLiteral("s.xls")));
    // b has the same fields as a; each add still stores its own row with its own id.
    PrintRecord b = a;
    QVERIFY(journal.add(a));
    QVERIFY(journal.add(b));
    QVERIFY(journal.remove(a.id));
    // Removing an id that is already gone reports false.
    QVERIFY(!journal.remove(a.id));
    const QVector<PrintRecord> left = journal.records();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.constFirst().id, b.id);
}

void TestJournal::csvOpensInASpreadsheetReader()
{
    // The sheet name holds ";" and quotes, the CSV's delimiter and quote characters, so the path
    // field must be quoted and escaped.
    const QString sheetPath = sheet(QStringLiteral("група; \"11-А\".xls"));
    PrintJournal journal(journalPath());
    QVERIFY(journal.open());
    PrintRecord r = recordOf(sampleGraduate(QStringLiteral("Ґудзь Їжак \"Єйович\"")), 7, sheetPath);
    // A local time without a zone; the CSV shows it as "2024-06-20 09:05:07".
    r.time = QDateTime(QDate(2024, 6, 20), QTime(9, 5, 7));
    r.partial = true;
    QVERIFY(journal.add(r));
    const QByteArray csv = PrintJournal::toCsv(journal.records());
    // The CSV starts with the UTF-8 byte order mark, which spreadsheet programs use to detect the
    // encoding.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QString csvPath = m_dir->filePath(QStringLiteral("journal.csv"));
    QVERIFY(writeFile(csvPath, csv));

    // Python's csv module reads it as a spreadsheet program would: the BOM
    // taken off by utf-8-sig, ";" between fields, quoted fields kept whole.
    QProcess python;
    // Needs python3 on the PATH; the script prints the parsed rows as a JSON array of arrays of
    // strings.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n"),
                  csvPath});
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(python.exitCode(), 0);
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    QCOMPARE(rows.size(), 2);
    const QJsonArray header = rows.at(0).toArray();
    const QJsonArray row = rows.at(1).toArray();
    // Header and record row must have the same 12 fields. A field split at the ";" inside the path
    // or name would change the count.
    QCOMPARE(header.size(), 12);
    QCOMPARE(row.size(), 12);
    QCOMPARE(header.at(0).toString(), QStringLiteral("Час"));
    QCOMPARE(header.at(4).toString(), QStringLiteral("ПІБ"));
    QCOMPARE(row.at(0).toString(), QStringLiteral("2024-06-20 09:05:07"));
    QCOMPARE(row.at(1).toString(), QStringLiteral("Blankar-PDF"));
    QCOMPARE(row.at(2).toString(), QStringLiteral("с. 2-3"));
    // The partial flag is written as the word "так".
    QCOMPARE(row.at(3).toString(), QStringLiteral("так"));
    QCOMPARE(row.at(4).toString(), QStringLiteral("Ґудзь Їжак \"Єйович\""));
    QCOMPARE(row.at(5).toString(), QStringLiteral("КР"));
    QCOMPARE(row.at(6).toString(), QStringLiteral("10000001"));
    QCOMPARE(row.at(8).toString(), QStringLiteral("7"));
    // The sheet column shows the sheet key with native separators, as the JSON export does.
    QCOMPARE(row.at(9).toString(), QDir::toNativeSeparators(PrintJournal::sheetKey(sheetPath)));
}

void TestJournal::journalCommandWritesJson()
{
    JournalCommand command;
    command.journalPath = journalPath();
    QByteArray out;
    QString error;
    // No journal yet: no records, and no file made.
    QCOMPARE(command.run(&out, &error), 0);
    QCOMPARE(QJsonDocument::fromJson(out).object().value(QStringLiteral("records")).toArray().size(), 0);
    // Reading the journal must not create it.
    QVERIFY(!QFileInfo::exists(journalPath()));

    const QString sheetA = sheet(QStringLiteral("a.xls"));
    {
        PrintJournal journal(journalPath());
        QVERIFY(journal.open());
        PrintRecord r = recordOf(sampleGraduate(), 2, sheetA, true);
        // 09:05:07 at UTC+3 is 06:05:07 UTC. The export keeps the instant, which the comparison
        // checks in UTC.
        r.time = QDateTime(QDate(2024, 6, 20), QTime(9, 5, 7), Qt::OffsetFromUTC, 3 * 3600);
        QVERIFY(journal.add(r));
        PrintRecord other = recordOf(sampleGraduate(), 1, sheet(QStringLiteral("b.xls")));
        QVERIFY(journal.add(other));
    }
    // With a sheet path set, only that sheet's records are written: one of the two.
    command.sheetPath = sheetA;
    QCOMPARE(command.run(&out, &error), 0);
    const QJsonArray records = QJsonDocument::fromJson(out).object().value(QStringLiteral("records")).toArray();
    QCOMPARE(records.size(), 1);
    const QJsonObject r = records.at(0).toObject();
    QCOMPARE(QDateTime::fromString(r.value(QStringLiteral("time")).toString(), Qt::ISODate).toUTC(),
             QDateTime(QDate(2024, 6, 20), QTime(6, 5, 7), Qt::UTC));
    QCOMPARE(r.value(QStringLiteral("printer")).toString(), QStringLiteral("Blankar-PDF"));
    QCOMPARE(r.value(QStringLiteral("side")).toString(), QStringLiteral("back"));
    // The default true makes a missing "partial" key fail the check.
    QCOMPARE(r.value(QStringLiteral("partial")).toBool(true), false);
    QCOMPARE(r.value(QStringLiteral("fullName")).toString(), QStringLiteral("Іваненко Петро Іванович"));
    QCOMPARE(r.value(QStringLiteral("series")).toString(), QStringLiteral("КР"));
    QCOMPARE(r.value(QStringLiteral("number")).toString(), QStringLiteral("10000001"));
    QCOMPARE(r.value(QStringLiteral("registrationNumber")).toString(), QStringLiteral("1"));
    QCOMPARE(r.value(QStringLiteral("row")).toInt(), 2);
    QCOMPARE(r.value(QStringLiteral("sheet")).toString(), QDir::toNativeSeparators(PrintJournal::sheetKey(sheetA)));

    command.csv = true;
    command.sheetPath.clear();
    QCOMPARE(command.run(&out, &error), 0);
    // Three CRLF line ends: the header plus the two records of both sheets, since the sheet filter
    // was cleared.
    QCOMPARE(out.count("\r\n"), 3);
}

void TestJournal::damagedFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("foreignDatabase");
    // Text repeated 300 times, so the file is more than a few bytes, yet is still not a database.
    QTest::newRow("not a database") << QByteArray("Це не база даних.\n").repeated(300) << false;
    QTest::newRow("another program's database") << QByteArray() << true;
    QTest::newRow("header torn off") << QByteArray() << false;
}

void TestJournal::damagedFileIsKeptAside()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, foreignDatabase);
    if (foreignDatabase) {
        {
            // A valid SQLite database whose only table is not the journal's.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(journalPath());
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE notes (text TEXT)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    } else if (content.isEmpty()) {
        // A journal with records whose first page is overwritten.
        {
            PrintJournal journal(journalPath());
            QVERIFY(journal.open());
            PrintRecord r = recordOf(sampleGraduate(), 1, sheet(QStringLiteral("s.xls")));
            QVERIFY(journal.add(r));
        }
        QFile file(journalPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // ReadWrite without Truncate overwrites only the first 100 bytes, the SQLite file header,
        // and leaves the pages with the record behind it.
        QVERIFY(file.write(QByteArray(100, 'x')) == 100);
    } else {
        QVERIFY(writeFile(journalPath(), content));
    }
    // Read before opening, so the ".bad" copy can be compared byte for byte.
    const QByteArray damaged = readAll(journalPath());

    PrintJournal journal(journalPath());
    QVERIFY2(journal.open(), qPrintable(journal.lastError()));
    // A damaged file is moved to the same path plus ".bad". The open still succeeds with a new,
    // empty journal that takes records.
    QCOMPARE(journal.keptAsidePath(), journalPath() + QStringLiteral(".bad"));
    QCOMPARE(readAll(journalPath() + QStringLiteral(".bad")), damaged);
    QCOMPARE(journal.records().size(), 0);
    PrintRecord r = recordOf(sampleGraduate(), 1, sheet(QStringLiteral("s.xls")));
    QVERIFY(journal.add(r));
    QCOMPARE(journal.records().size(), 1);
}

void TestJournal::unavailableJournal_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder in the file's place") << "folder"
                                                  << "не є файлом";
    QTest::newRow("no data folder") << "missing"
                                    << "немає теки";
    QTest::newRow("made by a newer program") << "newer"
                                             << "новішою версією";
}

void TestJournal::unavailableJournal()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString path = journalPath();
    // A folder where the journal file should be.
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("missing")) {
        // The parent folder "gone" is never created.
        path = m_dir->filePath(QStringLiteral("gone/journal.sqlite"));
    } else {
        {
            PrintJournal journal(path);
            QVERIFY(journal.open());
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            // A schema version one above what this code knows, as a newer program would leave it.
            QVERIFY(
                QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = %1").arg(PrintJournal::SchemaVersion + 1)));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    }
    PrintJournal journal(path);
    QVERIFY(!journal.open());
    QVERIFY2(journal.lastError().contains(reason), qPrintable(journal.lastError()));
    // Unlike a damaged file, an unavailable journal is left where it is: nothing is moved aside
    // and no ".bad" file appears.
    QVERIFY(journal.keptAsidePath().isEmpty());
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bad")));
    PrintRecord r = recordOf(sampleGraduate(), 1, sheet(QStringLiteral("s.xls")));
    // After a failed open, adding fails and reading gives no records.
    QVERIFY(!journal.add(r));
    QCOMPARE(journal.records().size(), 0);
}

// Another program holding the write lock past the wait: the record is
// refused with the reason, and the journal works again once the lock is gone.
void TestJournal::lockedJournalRefusesTheRecordOnly()
{
    PrintJournal journal(journalPath());
    QVERIFY(journal.open());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        db.setDatabaseName(journalPath());
        QVERIFY(db.open());
        QSqlQuery q(db);
        // An exclusive transaction with a row written keeps the write lock held through the
        // attempt below. The INSERT's column list matches the journal's prints table.
        QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO prints (printed_at, printer, side, partial, parts, full_name, "
                                      "series, number, registration_number, list_row, sheet_path, sheet_hash, "
                                      "layout_path) VALUES ('', '', 'front', 0, '', '', '', '', '', 0, '', '', '')")));
        PrintRecord r = recordOf(sampleGraduate(), 1, sheet(QStringLiteral("s.xls")));
        // The add fails while the lock is held, and the error says the journal is locked.
        QVERIFY(!journal.add(r));
        QVERIFY2(journal.lastError().contains(QStringLiteral("заблоковано")), qPrintable(journal.lastError()));
        // Rolling back drops the holder's row and frees the lock.
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    PrintRecord r = recordOf(sampleGraduate(), 1, sheet(QStringLiteral("s.xls")));
    QVERIFY(journal.add(r));
    // One record only: the holder's row was rolled back, and the refused record was not kept.
    QCOMPARE(journal.records().size(), 1);
}

BLANKAR_CORE_TEST_MAIN(TestJournal)
#include "tst_journal.moc"
