// The check of the group: each finding on a document built for it, the table
// limits as the renderer finds them, the file stamp of the sheet, the filter
// used before printing, and "blankar --check" on a real workbook.

#include "coretest.h"

#include "core/check/groupcheck.h"
#include "core/document/document.h"
#include "core/document/settingsstore.h"
#include "core/render/renderer.h"
#include "core/util/filestamp.h"
#include "core/util/ini.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

using Edit = std::function<void(Document &)>;
// Registers the std::function type so it can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Edit)

namespace {

// `stem` holds a %1 placeholder filled with 1..count; for example ("Предмет %1", 3) gives "Предмет
// 1", "Предмет 2", "Предмет 3". A count of 0 gives an empty list.
QStringList numbered(const QString &stem, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << stem.arg(i);
    return out;
}

// Three graduates and group data with nothing to find.
Document completeGroup()
{
    Document d;
    d.layout = BlankLayout::defaults();
    d.subjectNames = {QStringLiteral("Математика"), QStringLiteral("Фізика")};
    d.attestationNames = {QStringLiteral("Кваліфікаційна атестація")};
    // The genders "ч", "Ж" and "ж" and the hyphen-and-underscore name must all pass, since
    // completeGroupHasNoFinding expects no finding at all. The three numbers differ while every
    // series is "КР".
    d.graduates = {
        sampleGraduate(QStringLiteral("Іваненко Петро Іванович"), QStringLiteral("ч"), QStringLiteral("10000001")),
        sampleGraduate(QStringLiteral("Петренко Ольга Петрівна"), QStringLiteral("Ж"), QStringLiteral("10000002")),
        sampleGraduate(QStringLiteral("Сидоренко-Бойко_Анна Іванівна"), QStringLiteral("ж"),
                       QStringLiteral("10000003"))};
    completeGroupData(d.groupData);
    return d;
}

// The first graduate takes `count` subjects, each with a mark.
void manySubjects(Document &d, int count)
{
    d.subjectNames = numbered(QStringLiteral("Предмет %1"), count);
    // Only graduate 0 gets `count` marks. The other graduates keep their two marks and a
    // subjectCount of 2 while subjectNames now holds `count` names.
    Graduate &g = d.graduates[0];
    g.marks = QStringList();
    for (int i = 0; i < count; ++i)
        g.marks << QStringLiteral("10");
    g.subjectCount = count;
}

// Keeps the order GroupCheck returned, since several tests compare these lists directly with an
// expected order.
QStringList codes(const QVector<Finding> &findings)
{
    QStringList out;
    for (const Finding &f : findings)
        out << f.code;
    return out;
}

QVector<Finding> withCode(const QVector<Finding> &findings, const QString &code)
{
    QVector<Finding> out;
    for (const Finding &f : findings) {
        if (f.code == code)
            out << f;
    }
    return out;
}

}  // namespace

class TestCheck : public QObject
{
    Q_OBJECT

private slots:
    void completeGroupHasNoFinding();
    void finding_data();
    void finding();
    void tableLimits_data();
    void tableLimits();
    void sheetChangedOnDisk();
    void concerningAPrint_data();
    void concerningAPrint();
    void printQuestionNamesTheFirstErrors();
    void json();

    void checkCommand_data();
    void checkCommand();
    void checkCommandFindings();
};

void TestCheck::completeGroupHasNoFinding()
{
    const QVector<Finding> found = GroupCheck::run(completeGroup(), TableOptions());
    // On failure the message lists the codes that were found.
    QVERIFY2(found.isEmpty(), qPrintable(codes(found).join(QLatin1Char(' '))));
    QVERIFY(!GroupCheck::hasError(found));
}

// One edit of a complete group, and what it must bring: one finding with this
// code (or `count` of them), for this graduate (-1: the group), side and field.
void TestCheck::finding_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("graduate");
    QTest::addColumn<bool>("backSide");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("inMessage");

    // Both helpers wrap a captureless lambda, converted to a function pointer, into an Edit.
    // `graduate` also captures which graduate it changes.
    auto group = [](void (*change)(GroupData &)) { return Edit([change](Document &d) { change(d.groupData); }); };
    auto graduate = [](int i, void (*change)(Graduate &)) {
        return Edit([i, change](Document &d) { change(d.graduates[i]); });
    };

    // A line of spaces must count as empty, so the check trims before testing.
    QTest::newRow("school lines empty") << group([](GroupData &g) { g.schoolLine1 = QStringLiteral("  "); })
                                        << "school-empty" << -1 << false << "school" << true << 1
                                        << "навчального закладу";
    QTest::newRow("profession empty") << group([](GroupData &g) { g.professionLine1.clear(); }) << "profession-empty"
                                      << -1 << false << "profession" << true << 1 << "професію";
    // Every qualification line is blank, so there is one finding for the whole list, and it is on
    // the back side.
    QTest::newRow("qualification empty") << group([](GroupData &g) {
        g.qualificationLines = {QString(), QStringLiteral(" ")};
    }) << "qualification-empty" << -1 << true
                                         << "qualification" << true << 1 << "кваліфікацію";
    QTest::newRow("commission head empty")
        << group([](GroupData &g) { g.commissionHead.clear(); }) << "commission-head-empty" << -1 << true
        << "commissionHead" << true << 1 << "голову";
    QTest::newRow("director empty") << group([](GroupData &g) { g.director.clear(); }) << "director-empty" << -1 << true
                                    << "director" << true << 1 << "директора";
    // The end 30.06.2021 now falls before the start 01.09.2021, and the message must quote the end
    // date as dd.MM.yyyy.
    QTest::newRow("study ends before it starts")
        << group([](GroupData &g) { g.studyEnd = QDate(2021, 6, 30); }) << "study-dates-order" << -1 << false
        << "studyDates" << true << 1 << "30.06.2021";
    // Issue on 20.06.2024 precedes the decision of 25.06.2024, and the message must quote the
    // decision date.
    QTest::newRow("issued before the decision")
        << group([](GroupData &g) { g.issueDate = QDate(2024, 6, 20); }) << "issue-date-order" << -1 << true
        << "issueDate" << true << 1 << "25.06.2024";
    // All four dates equal to today count as never set. This is the one row whose finding is not
    // an error, so hasError must stay false.
    QTest::newRow("dates never set") << group([](GroupData &g) {
        g.studyStart = g.studyEnd = g.commissionDecisionDate = g.issueDate = QDate::currentDate();
    }) << "dates-not-set" << -1 << false
                                     << "dates" << false << 1 << QDate::currentDate().toString("dd.MM.yyyy");

    QTest::newRow("gender neither ч nor ж") << graduate(1, [](Graduate &g) { g.gender = QStringLiteral("м"); })
                                            << "gender-unknown" << 1 << false << "gender" << true << 1 << "«м»";
    QTest::newRow("gender empty") << graduate(2, [](Graduate &g) { g.gender.clear(); }) << "gender-unknown" << 2
                                  << false << "gender" << true << 1 << "не вказано";
    QTest::newRow("one part of a name") << graduate(0, [](Graduate &g) { g.fullName = QStringLiteral(" Іваненко "); })
                                        << "name-incomplete" << 0 << false << "fullName" << true << 1 << "«Іваненко»";
    QTest::newRow("series empty") << graduate(1, [](Graduate &g) { g.series.clear(); }) << "series-empty" << 1 << false
                                  << "series" << true << 1 << "серію";
    QTest::newRow("number empty") << graduate(2, [](Graduate &g) { g.number = QStringLiteral(" "); }) << "number-empty"
                                  << 2 << false << "number" << true << 1 << "номер";
    // Both are told, each naming the other.
    QTest::newRow("series and number twice")
        << graduate(2, [](Graduate &g) { g.number = QStringLiteral("10000001 "), g.series = QStringLiteral("кр"); })
        << "number-duplicate" << 2 << false << "number" << true << 2 << "«Іваненко Петро Іванович»";
    // marks[1] is the mark for the second subject, "Фізика", which is why the message pairs the
    // mark with that name.
    QTest::newRow("a mark the vocabulary does not know")
        << graduate(1, [](Graduate &g) { g.marks[1] = QStringLiteral("відм"); }) << "mark-unknown" << 1 << false
        << "marks" << true << 1 << "«відм» з предмета «Фізика»";
    // Texts wider than their line even after condensing and setting smaller.
    QTest::newRow("school line too long to fit") << group([](GroupData &g) {
        g.schoolLine1 = QStringLiteral("Державному професійно-технічному навчальному закладі ") +
            QStringLiteral("Вище професійне училище імені видатного діяча освіти України");
    }) << "text-overflow" << -1 << false << "school"
                                                 << true << 1 << "Назва навчального закладу";
    QTest::newRow("series too long to fit")
        << graduate(1, [](Graduate &g) { g.series = QStringLiteral("КРКРКРКРКРКРКРКРКРКРКРКРКРКРКР"); })
        << "text-overflow" << 1 << false << "series" << true << 1 << "Серія";
    // Forty subjects: the first 30 fit, subject 31 shares the attestation's row, and subjects
    // 32..40 (nine) fall below. The message names the first four of those and counts the other
    // five.
    QTest::newRow("forty subjects: rows below the table")
        << Edit([](Document &d) { manySubjects(d, 40); }) << "table-overflow" << 0 << false << "marks" << true << 1
        << "«Предмет 32», «Предмет 33», «Предмет 34», «Предмет 35» і ще 5";
    QTest::newRow("forty subjects: a subject under the attestation")
        << Edit([](Document &d) { manySubjects(d, 40); }) << "table-overlap" << 0 << false << "marks" << true << 1
        << "«Предмет 31», «Кваліфікаційна атестація»";
}

void TestCheck::finding()
{
    QFETCH(Edit, edit);
    QFETCH(QString, code);
    QFETCH(int, graduate);
    QFETCH(bool, backSide);
    QFETCH(QString, field);
    QFETCH(bool, error);
    QFETCH(int, count);
    QFETCH(QString, inMessage);

    // Each row starts from a fresh complete group, so only this row's edit can produce findings.
    Document d = completeGroup();
    edit(d);
    const QVector<Finding> all = GroupCheck::run(d, TableOptions());
    const QVector<Finding> found = withCode(all, code);
    QCOMPARE(found.size(), count);
    // With a count above one, only the last finding of the code is checked in detail.
    const Finding &f = found.constLast();
    QCOMPARE(f.graduate, graduate);
    // A group finding carries no graduate name. A graduate finding carries the name as it stands
    // after the edit.
    QCOMPARE(f.graduateName, graduate < 0 ? QString() : d.graduates.at(graduate).fullName);
    QCOMPARE(f.backSide, backSide);
    QCOMPARE(f.field, field);
    QCOMPARE(f.isError(), error);
    QVERIFY2(f.message.contains(inMessage), qPrintable(f.message));
    // The group had no error before the edit, so the edit alone decides whether any error exists.
    QCOMPARE(GroupCheck::hasError(all), error);
    // Nothing else was found: every edit brings only its own finding (forty
    // subjects bring both of the table's).
    QCOMPARE(all.size(), code.startsWith(QLatin1String("table-")) ? 2 : count);
}

// The table as the renderer lays it out: which subjects fall below the right
// page's last row and which share a row with the attestation result.
void TestCheck::tableLimits_data()
{
    QTest::addColumn<int>("subjects");
    QTest::addColumn<QString>("starred");  // a subject name broken in two rows
    QTest::addColumn<bool>("extraRows");
    QTest::addColumn<bool>("attestationAfterSubjects");
    QTest::addColumn<QStringList>("below");
    QTest::addColumn<QStringList>("overlapping");

    const QString att = QStringLiteral("Кваліфікаційна атестація");
    // Traced from the rows below: 30 subjects fill the table and a 31st shares the attestation's
    // row. A name marked with "*" takes two rows, so 30 subjects then act like 31. The extra rows
    // add two more, so 32 fit and 33 overlap. With the attestation after the subjects, 31 subjects
    // fit and the attestation alone falls below, while with 33 both subjects 32 and 33 fall below
    // too.
    QTest::newRow("30 fit") << 30 << "" << false << false << QStringList() << QStringList();
    QTest::newRow("31: the last one under the attestation")
        << 31 << "" << false << false << QStringList() << QStringList {"Предмет 31", att};
    QTest::newRow("30 with a broken name: one row short")
        << 30 << "Предмет*1" << false << false << QStringList() << QStringList {"Предмет 30", att};
    QTest::newRow("32 with the extra rows") << 32 << "" << true << false << QStringList() << QStringList();
    QTest::newRow("33 with the extra rows")
        << 33 << "" << true << false << QStringList() << QStringList {"Предмет 33", att};
    QTest::newRow("31, attestation after the subjects")
        << 31 << "" << false << true << QStringList {att} << QStringList();
    QTest::newRow("33, attestation after the subjects")
        << 33 << "" << false << true << QStringList {"Предмет 32", "Предмет 33", att} << QStringList();
}

void TestCheck::tableLimits()
{
    QFETCH(int, subjects);
    QFETCH(QString, starred);
    QFETCH(bool, extraRows);
    QFETCH(bool, attestationAfterSubjects);
    QFETCH(QStringList, below);
    QFETCH(QStringList, overlapping);

    Document d = completeGroup();
    manySubjects(d, subjects);
    // Only the first subject's name is replaced, so every other name still starts with "Предмет".
    if (!starred.isEmpty())
        d.subjectNames[0] = starred;
    RenderRequest request;
    request.graduate = 0;
    // Both extra-row options are switched together, since the rows use them only as a pair.
    request.options.useExtraBottomRow = request.options.useExtraTopRow = extraRows;
    request.options.attestationAfterSubjects = attestationAfterSubjects;
    QStringList foundBelow, foundOverlapping;
    // Each problem goes to one list by its kind, in the order the renderer reported them, so the
    // comparisons below also check that order.
    for (const TableProblem &p : BlankRenderer(d).examine(request).tableProblems)
        (p.kind == TableProblem::BelowTable ? foundBelow : foundOverlapping) << p.name;
    QCOMPARE(foundBelow, below);
    QCOMPARE(foundOverlapping, overlapping);

    // The check reports exactly that, under the same options.
    const QVector<Finding> found = GroupCheck::run(d, request.options);
    // The check gives one table-overflow finding for all subjects below, however many there are,
    // and a separate one when the attestation is below. For example, 33 subjects with the
    // attestation after them give 1 + 1 = 2. Any overlap gives a single table-overlap finding.
    const bool subjectsBelow = std::any_of(below.cbegin(), below.cend(),
                                           [](const QString &n) { return n.startsWith(QStringLiteral("Предмет")); });
    const bool attestationBelow = below.contains(QStringLiteral("Кваліфікаційна атестація"));
    QCOMPARE(withCode(found, QStringLiteral("table-overflow")).size(), int(subjectsBelow) + int(attestationBelow));
    QCOMPARE(withCode(found, QStringLiteral("table-overlap")).size(), overlapping.isEmpty() ? 0 : 1);
}

void TestCheck::sheetChangedOnDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("група.xlsx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // "first contents" and "other contents" are both 14 bytes, so the later change can only be
    // seen through the bytes, not through the size.
    file.write("first contents");
    file.close();

    Document d = completeGroup();
    // The stamp is taken once here, and each state() call below compares it with the file as it is
    // on disk at that moment.
    d.sheetSource = FileStamp::of(path);
    QCOMPARE(d.sheetSource.state(), FileStamp::State::Unchanged);
    QVERIFY(GroupCheck::run(d, TableOptions()).isEmpty());

    // Touched, same bytes: nothing changed.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // setFileTime needs the file open. Moving the modification time a minute ahead with the same
    // bytes must still read as Unchanged.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(d.sheetSource.state(), FileStamp::State::Unchanged);

    // Same size, other bytes.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("other contents");
    file.close();
    QCOMPARE(d.sheetSource.state(), FileStamp::State::Changed);
    const QVector<Finding> found = GroupCheck::run(d, TableOptions());
    QCOMPARE(codes(found), QStringList {QStringLiteral("sheet-changed")});
    // A changed sheet is only a warning, so it alone does not make hasError true.
    QCOMPARE(found.constFirst().severity, Finding::Warning);
    QVERIFY(found.constFirst().message.contains(QStringLiteral("«група.xlsx»")));

    QVERIFY(QFile::remove(path));
    // Removing the file turns the same stamp into Missing without taking it again.
    QCOMPARE(d.sheetSource.state(), FileStamp::State::Missing);
    // A group never imported has nothing to compare.
    QCOMPARE(FileStamp().state(), FileStamp::State::Unchanged);
}

// Which errors stop a print: those on the side printed, of the graduate
// printed or of the group data, under a part switch that is on.
void TestCheck::concerningAPrint_data()
{
    QTest::addColumn<int>("graduate");
    QTest::addColumn<bool>("backSide");
    QTest::addColumn<QString>("partOff");
    QTest::addColumn<bool>("wholeGroup");
    QTest::addColumn<QStringList>("expected");

    // Group findings come first, then graduates in order. The school and series errors are on the
    // front and the director error is on the back, so a front print never sees the director.
    // Switching off the signatories part drops the director error from the back. The whole-group
    // print also brings in graduate 2's gender.
    QTest::newRow("front of graduate 1") << 1 << false << "" << false << QStringList {"school-empty", "series-empty"};
    QTest::newRow("front of graduate 0") << 0 << false << "" << false << QStringList {"school-empty"};
    QTest::newRow("front, school switched off") << 1 << false << "school" << false << QStringList {"series-empty"};
    QTest::newRow("back of graduate 1") << 1 << true << "" << false << QStringList {"director-empty"};
    QTest::newRow("back, signatories switched off") << 1 << true << "signatories" << false << QStringList();
    QTest::newRow("front of the group") << -1 << false << "" << true
                                        << QStringList {"school-empty", "series-empty", "gender-unknown"};
}

void TestCheck::concerningAPrint()
{
    QFETCH(int, graduate);
    QFETCH(bool, backSide);
    QFETCH(QString, partOff);
    QFETCH(bool, wholeGroup);
    QFETCH(QStringList, expected);

    // Four errors, one of each scope: school (group, front), director (group, back), series
    // (graduate 1, front) and gender (graduate 2, front).
    Document d = completeGroup();
    d.groupData.schoolLine1.clear();
    d.groupData.director.clear();
    d.graduates[1].series.clear();
    d.graduates[2].gender = QStringLiteral("?");
    // Only the named switch is turned off. Otherwise the default switches are used.
    PartSwitches parts;
    if (partOff == QLatin1String("school"))
        parts.school = false;
    else if (partOff == QLatin1String("signatories"))
        parts.signatories = false;
    // The check runs once over everything, and `concerning` only filters what it found.
    const QVector<Finding> all = GroupCheck::run(d, TableOptions());
    QCOMPARE(codes(GroupCheck::concerning(all, graduate, backSide, parts, wholeGroup)), expected);
}

void TestCheck::printQuestionNamesTheFirstErrors()
{
    Document d = completeGroup();
    d.groupData.schoolLine1.clear();
    for (Graduate &g : d.graduates)
        g.series.clear();
    // After the copy, each of the three numbers appears twice, giving six number-duplicate
    // findings. With six empty series and the empty school line, that makes 13 errors.
    d.graduates.append(d.graduates);  // six graduates, three pairs with the same number
    const QVector<Finding> errors =
        GroupCheck::concerning(GroupCheck::run(d, TableOptions()), -1, false, PartSwitches(), true);
    QCOMPARE(errors.size(), 1 + 6 + 6);
    const QString question = GroupCheck::printQuestion(errors);
    QVERIFY(question.startsWith(QStringLiteral("Перевірка знайшла помилки")));
    QVERIFY(question.endsWith(QStringLiteral("Продовжити друк?")));
    QVERIFY(question.contains(QStringLiteral("• Не заповнено назву навчального закладу.")));
    QVERIFY(question.contains(QStringLiteral("• Іваненко Петро Іванович: Не вказано серію додатка.")));
    QVERIFY(question.contains(QStringLiteral("… і ще 8")));
    // Five bullet lines are listed, and the remaining 13 − 5 = 8 are counted in "… і ще 8".
    QCOMPARE(question.count(QStringLiteral("• ")), 5);
}

void TestCheck::json()
{
    Document d = completeGroup();
    d.groupData.director.clear();
    // A single word holding quotes is both an incomplete name and a test of quote escaping in the
    // JSON.
    d.graduates[1].fullName = QStringLiteral("Петренко\"Оля\"");
    const QVector<Finding> found = GroupCheck::run(d, TableOptions());
    QCOMPARE(codes(found), (QStringList {"director-empty", "name-incomplete"}));

    // The second argument gives the sheet row of each graduate by index, so graduate 1 reports row
    // 4. A group finding has a null row and an empty graduate.
    const QByteArray text = GroupCheck::toJson(found, {3, 4, 7});
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonArray items = doc.object().value(QLatin1String("findings")).toArray();
    QCOMPARE(items.size(), 2);
    const QJsonObject group = items.at(0).toObject();
    QVERIFY(group.value(QLatin1String("row")).isNull());
    QCOMPARE(group.value(QLatin1String("graduate")).toString(), QString());
    QCOMPARE(group.value(QLatin1String("side")).toString(), QStringLiteral("back"));
    QCOMPARE(group.value(QLatin1String("field")).toString(), QStringLiteral("director"));
    QCOMPARE(group.value(QLatin1String("severity")).toString(), QStringLiteral("error"));
    QCOMPARE(group.value(QLatin1String("code")).toString(), QStringLiteral("director-empty"));
    QCOMPARE(group.value(QLatin1String("message")).toString(), found.at(0).message);
    const QJsonObject named = items.at(1).toObject();
    QCOMPARE(named.value(QLatin1String("row")).toInt(), 4);
    QCOMPARE(named.value(QLatin1String("graduate")).toString(), QStringLiteral("Петренко\"Оля\""));
    QCOMPARE(named.value(QLatin1String("side")).toString(), QStringLiteral("front"));
    // Keys in the documented order, one finding a line.
    QVERIFY(text.startsWith("{\"findings\":[\n{\"row\":null,\"graduate\":\"\",\"side\":\"back\",\"field\":"));
    // Four line breaks: one after the opening bracket, one after each of the two findings, and one
    // after the closing bracket. The empty case below puts everything on one line.
    QCOMPARE(text.count('\n'), 4);
    QCOMPARE(GroupCheck::toJson({}, {}), QByteArray("{\"findings\":[]}\n"));
}

// ---------------------------------------------------------------------------
// The real program on a real workbook

namespace {

// Group data with nothing to find, as a plain settings file.
QString writeCompleteSettings(const QTemporaryDir &dir)
{
    // An empty path means the save failed, which checkCommand catches with its non-empty check.
    const QString path = dir.filePath(QStringLiteral("group.ini"));
    Document d = completeGroup();
    IniFile ini;
    SettingsStore::write(ini, d.groupData, d.fonts, StoreOptions());
    QString why;
    return ini.save(path, &why) ? path : QString();
}

}  // namespace

void TestCheck::checkCommand_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("completeSettings");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("json");

    // BLANKAR_SOURCE_DIR is the source folder handed in at build time, so the example workbook is
    // read from the source tree.
    const QString example = QStringLiteral(BLANKAR_SOURCE_DIR "/examples/Приклад оціночної відомості.xls");
    // Exit code 0 means no error, and 1 means at least one error finding. Code 2 means the check
    // could not run, in which case nothing is written to standard output and a message goes to
    // standard error.
    QTest::newRow("example sheet, complete group data: no error")
        << QStringList {"--check", example} << true << 0 << true;
    QTest::newRow("example sheet, empty group data: errors") << QStringList {"--check", example} << false << 1 << true;
    QTest::newRow("a sheet that is no workbook")
        << QStringList {"--check", testDataPath("not_a_workbook.xlsx")} << true << 2 << false;
    QTest::newRow("no sheet there") << QStringList {"--check", testDataPath("no_such_sheet.xlsx")} << true << 2
                                    << false;
    QTest::newRow("no sheet named") << QStringList {"--check"} << true << 2 << false;
    // "--checked" is close to "--check" but must still be refused as an unknown option.
    QTest::newRow("an unknown option") << QStringList {"--check", example, "--checked"} << true << 2 << false;
    QTest::newRow("a layout that is not there")
        << QStringList {"--check", example, "--layout", testDataPath("no_such_layout.blf")} << true << 2 << false;
}

void TestCheck::checkCommand()
{
    QFETCH(QStringList, args);
    QFETCH(bool, completeSettings);
    QFETCH(int, exitCode);
    QFETCH(bool, json);

    QTemporaryDir dir;
    // Empty group data come from a settings file of nothing but a heading.
    QString settings = dir.filePath(QStringLiteral("empty.ini"));
    if (completeSettings) {
        settings = writeCompleteSettings(dir);
    } else {
        QFile f(settings);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[CommonData]\n");
    }
    QVERIFY(!settings.isEmpty());
    // `args` is this row's own copy, so appending the settings option changes no other row. The
    // displayless environment makes the program choose its headless platform itself.
    const ProgramRun run = runBlankar(args << QStringLiteral("--settings") << settings, displaylessEnvironment());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    // Empty output parses to no object, so the rows that expect no JSON see false here.
    const QJsonDocument doc = QJsonDocument::fromJson(run.out);
    QCOMPARE(doc.isObject(), json);
    if (!json) {
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.trimmed().isEmpty());
        return;
    }
    const QJsonArray items = doc.object().value(QLatin1String("findings")).toArray();
    bool anyError = false;
    // A finding counts as an error only when its severity is "error". Warnings alone must still
    // leave exit code 0.
    for (const QJsonValue &item : items)
        anyError = anyError || item.toObject().value(QLatin1String("severity")).toString() == QLatin1String("error");
    QCOMPARE(anyError, exitCode == 1);
}

// A sheet written with one problem a row: each is reported with its row.
void TestCheck::checkCommandFindings()
{
    QTemporaryDir dir;
    const QString settings = writeCompleteSettings(dir);
    const ProgramRun run =
        runBlankar({"--check", testDataPath("check_group.xlsx"), "--settings", settings}, displaylessEnvironment());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QStringList found;
    for (const QJsonValue &item :
         QJsonDocument::fromJson(run.out).object().value(QLatin1String("findings")).toArray()) {
        const QJsonObject f = item.toObject();
        // Each finding becomes "row code field severity", so one comparison checks all four
        // together.
        found << QStringLiteral("%1 %2 %3 %4")
                     .arg(f.value(QLatin1String("row")).toInt())
                     .arg(f.value(QLatin1String("code")).toString(), f.value(QLatin1String("field")).toString(),
                          f.value(QLatin1String("severity")).toString());
    }
    // Rows 3 and 8 share a number, so each gets a duplicate finding. Row 10 carries both table
    // findings, from the forty-subject case.
    const QStringList expected = {
        "3 number-duplicate number error", "4 gender-unknown gender error", "5 name-incomplete fullName error",
        "6 series-empty series error",     "7 number-empty number error",   "8 number-duplicate number error",
        "9 mark-unknown marks error",      "10 table-overflow marks error", "10 table-overlap marks error",
    };
    QCOMPARE(found, expected);
}

BLANKAR_CORE_TEST_MAIN(TestCheck)
#include "tst_check.moc"
