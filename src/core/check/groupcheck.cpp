/*
 * Checks a document before printing and gathers findings, each with a graduate index (-1 for the
 * group), side, field, severity, code and message. run first checks the group's data and draws the
 * first graduate's two sides once to catch group texts that overflow. It then checks each graduate
 * in order, drawing both sides again for table problems and the graduate's own overflows, and
 * appends that graduate's duplicate-number findings after them. concerning narrows the list to one
 * side and the printed parts; printQuestion and toJson turn it into a question for the user or
 * into output for scripts.
 */
#include "groupcheck.h"

#include "core/document/document.h"
#include "core/render/renderer.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace GroupCheck {

namespace {

QString quoted(const QString &text)
{
    return QStringLiteral("«%1»").arg(text);
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Builds the findings of one graduate, or of the group's data.
class Collector
{
public:
    // Every finding added through one Collector carries its graduate index and name; the group's
    // collector uses -1 and an empty name.
    Collector(QVector<Finding> &out, int graduate, const QString &name) : m_out(out), m_graduate(graduate), m_name(name)
    {
    }

    // field and code are read as Latin-1, so they only take plain ASCII literals.
    void add(bool backSide, const char *field, Finding::Severity severity, const char *code, const QString &message)
    {
        Finding f;
        f.graduate = m_graduate;
        f.graduateName = m_name;
        f.backSide = backSide;
        f.field = QLatin1String(field);
        f.severity = severity;
        f.code = QLatin1String(code);
        f.message = message;
        m_out << f;
    }
    void error(bool backSide, const char *field, const char *code, const QString &message)
    {
        add(backSide, field, Finding::Error, code, message);
    }

private:
    QVector<Finding> &m_out;
    int m_graduate;
    QString m_name;
};

constexpr bool Front = false;
constexpr bool Back = true;

void checkGroupData(const Document &document, Collector &c)
{
    const GroupData &d = document.groupData;
    // The school counts as empty only when both lines are blank; whitespace alone is blank.
    if (blank(d.schoolLine1) && blank(d.schoolLine2))
        c.error(Front, "school", "school-empty", QStringLiteral("Не заповнено назву навчального закладу."));
    if (blank(d.professionLine1) && blank(d.professionLine2) && blank(d.professionLine3))
        c.error(Front, "profession", "profession-empty", QStringLiteral("Не заповнено професію."));
    // The lines are joined with no separator, so this is an error only when every qualification
    // line is blank.
    if (blank(d.qualificationLines.join(QString())))
        c.error(Back, "qualification", "qualification-empty", QStringLiteral("Не заповнено кваліфікацію."));
    if (blank(d.commissionHead))
        c.error(Back, "commissionHead", "commission-head-empty",
                QStringLiteral("Не вказано голову державної кваліфікаційної комісії."));
    if (blank(d.director))
        c.error(Back, "director", "director-empty", QStringLiteral("Не вказано директора."));

    // Equal dates pass; only an end strictly earlier than the start is an error.
    if (d.studyEnd < d.studyStart)
        c.error(Front, "studyDates", "study-dates-order",
                QStringLiteral("Дата закінчення навчання (%1) раніша за дату його початку (%2).")
                    .arg(dateText(d.studyEnd), dateText(d.studyStart)));
    if (d.issueDate < d.commissionDecisionDate)
        c.error(Back, "issueDate", "issue-date-order",
                QStringLiteral("Дата видачі (%1) раніша за дату рішення кваліфікаційної комісії (%2).")
                    .arg(dateText(d.issueDate), dateText(d.commissionDecisionDate)));
    // A group never starts and ends its study, is assessed and gets its
    // supplements on one day: four equal dates are dates nobody set (a fresh
    // profile gives today for all of them).
    if (d.studyStart == d.studyEnd && d.studyEnd == d.commissionDecisionDate && d.commissionDecisionDate == d.issueDate)
        c.add(Front, "dates", Finding::Warning, "dates-not-set",
              QStringLiteral("Усі дати (початку й закінчення навчання, рішення комісії, видачі) однакові: %1. "
                             "Схоже, їх не встановлено.")
                  .arg(dateText(d.studyStart)));

    // Only a sheet stamp in the Changed state gives this warning; no other state is reported here.
    if (document.sheetSource.state() == FileStamp::State::Changed)
        c.add(Front, "sheet", Finding::Warning, "sheet-changed",
              QStringLiteral("Файл відомості %1 змінено після імпорту: надруковано буде те, що було в ньому "
                             "під час імпорту. Імпортуйте його знову.")
                  .arg(quoted(QFileInfo(document.sheetSource.path).fileName())));
}

QString nameList(const QStringList &names)
{
    // Example: six names give the first four quoted and then " і ще 2".
    constexpr int shown = 4;
    QStringList out;
    for (int i = 0; i < names.size() && i < shown; ++i)
        out << quoted(names.at(i));
    QString text = out.join(QStringLiteral(", "));
    if (names.size() > shown)
        text += QStringLiteral(" і ще %1").arg(names.size() - shown);
    return text;
}

// What the renderer found drawing the graduate's side as it would go on paper.
void checkRendering(const RenderResult &result, bool backSide, Collector &c)
{
    QStringList below[2], overlapping[2];  // by subject (0) and attestation (1)
    for (const TableProblem &p : result.tableProblems)
        (p.kind == TableProblem::BelowTable ? below : overlapping)[p.attestation ? 1 : 0] << p.name;
    if (!below[0].isEmpty())
        c.error(backSide, "marks", "table-overflow",
                QStringLiteral("Предмети не вміщаються в таблицю і будуть надруковані нижче її останнього рядка: "
                               "%1.")
                    .arg(nameList(below[0])));
    if (!below[1].isEmpty())
        c.error(backSide, "attestation", "table-overflow",
                QStringLiteral("Результати атестації не вміщаються в таблицю і будуть надруковані нижче її "
                               "останнього рядка: %1.")
                    .arg(nameList(below[1])));
    // Overlaps of both kinds make a single error, filed under marks when any subject overlaps and
    // under attestation otherwise.
    if (!overlapping[0].isEmpty() || !overlapping[1].isEmpty())
        c.error(backSide, overlapping[0].isEmpty() ? "attestation" : "marks", "table-overlap",
                QStringLiteral("Рядки таблиці будуть надруковані один поверх одного: %1.")
                    .arg(nameList(overlapping[0] + overlapping[1])));
}

// Where an overflowing text belongs: the field name the findings use, what a
// secretary calls it, and whether it is the group's rather than a graduate's.
struct OverflowPlace
{
    const char *field;
    QString what;
    bool group;
};

OverflowPlace placeOf(TextField field)
{
    switch (field) {
    case TextField::Series:
        return {"series", QStringLiteral("Серія"), false};
    case TextField::Number:
        return {"number", QStringLiteral("Номер"), false};
    case TextField::FullName1:
    case TextField::FullName2:
        return {"fullName", QStringLiteral("Прізвище, ім'я та по батькові"), false};
    case TextField::StudyStart:
    case TextField::StudyEnd:
        return {"studyDates", QStringLiteral("Дата навчання"), true};
    case TextField::School1:
    case TextField::School2:
        return {"school", QStringLiteral("Назва навчального закладу"), true};
    case TextField::Profession1:
    case TextField::Profession2:
    case TextField::Profession3:
        return {"profession", QStringLiteral("Професія"), true};
    case TextField::Subject:
        return {"marks", QStringLiteral("Назва предмета"), true};
    case TextField::Attestation:
        return {"attestation", QStringLiteral("Назва атестації"), true};
    case TextField::CommissionDate:
        return {"qualification", QStringLiteral("Дата рішення комісії"), true};
    case TextField::Qualification:
        return {"qualification", QStringLiteral("Кваліфікація"), true};
    case TextField::CommissionHead:
        return {"commissionHead", QStringLiteral("Голова комісії"), true};
    case TextField::Director:
        return {"director", QStringLiteral("Директор"), true};
    case TextField::RegistrationNumber:
        return {"registrationNumber", QStringLiteral("Реєстраційний номер"), false};
    case TextField::IssueDate:
        return {"issueDate", QStringLiteral("Дата видачі"), true};
    }
    // A field not handled above gets an empty name and counts as the group's; printedWith then
    // never hides it.
    return {"", QString(), true};
}

// Texts wider than their room even after fitting: of the group's data (group
// true) or of the graduate's own (group false), each text once.
void checkOverflows(const RenderResult &result, bool backSide, bool group, Collector &c)
{
    // The set lives for one call only, so a text is reported once per side and may be reported
    // again for the other side.
    QSet<QString> told;
    for (const TextOverflow &o : result.overflows) {
        const OverflowPlace place = placeOf(o.field);
        if (place.group != group || told.contains(o.text))
            continue;
        told.insert(o.text);
        // A room of zero or less means the text has no line left at all, rather than spilling past
        // its line.
        const QString where = o.availableMm <= 0
            ? QStringLiteral("для нього не лишилося рядка, його не буде надруковано")
            : QStringLiteral("потрібно %1 мм, а місця %2 мм: на папері він вийде за свою "
                             "лінію")
                  .arg(QString::number(o.neededMm, 'f', 1), QString::number(o.availableMm, 'f', 1));
        c.error(
            backSide, place.field, "text-overflow",
            QStringLiteral("%1 %2 не вміщається навіть після стиснення: %3.").arg(place.what, quoted(o.text), where));
    }
}

void checkGraduate(const Document &document, int index, const TableOptions &options, Collector &c)
{
    const Graduate &g = document.graduates.at(index);

    // Split on single spaces with empty parts skipped, so a double space does no harm; a lone
    // surname gives one part and fails.
    const QStringList nameParts = g.fullName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (nameParts.size() < 2)
        c.error(Front, "fullName", "name-incomplete",
                QStringLiteral("У прізвищі, імені та по батькові %1 менше двох частин: другий рядок імені буде "
                               "порожнім.")
                    .arg(quoted(g.fullName.trimmed())));
    // Passes for "ч" in either case or whatever isFemale accepts; anything else, blank included,
    // is an error.
    if (g.gender.compare(QStringLiteral("ч"), Qt::CaseInsensitive) != 0 && !isFemale(g.gender))
        c.error(Front, "gender", "gender-unknown",
                (g.gender.trimmed().isEmpty() ? QStringLiteral("Стать не вказано")
                                              : QStringLiteral("Стать %1 не «ч» і не «ж»").arg(quoted(g.gender))) +
                    QStringLiteral(": закінчення слів буде надруковано як для чоловіка."));
    if (blank(g.series))
        c.error(Front, "series", "series-empty", QStringLiteral("Не вказано серію додатка."));
    if (blank(g.number))
        c.error(Front, "number", "number-empty", QStringLiteral("Не вказано номер додатка."));

    // A mark the vocabulary does not know is printed as it was written.
    for (int i = 0; i < g.marks.size() && i < document.subjectNames.size(); ++i) {
        const QString &mark = g.marks.at(i);
        // A mark is skipped when it is empty, when its subject has no name, or when the vocabulary
        // has a word for it; marks past the end of the subject list are never looked at.
        if (mark.isEmpty() || document.subjectNames.at(i).isEmpty() || !document.vocabulary.markWord(mark).isEmpty())
            continue;
        c.error(Front, "marks", "mark-unknown",
                QStringLiteral("Оцінки %1 з предмета %2 немає у словнику: її буде надруковано так, як записано.")
                    .arg(quoted(mark),
                         quoted(QString(document.subjectNames.at(i)).replace(QLatin1Char('*'), QLatin1Char(' ')))));
    }

    for (const bool backSide : {Front, Back}) {
        RenderRequest request;
        request.graduate = index;
        request.backSide = backSide;
        request.options = options;
        // Both sides are drawn with the given table options; only the graduate's own overflows are
        // taken here, since the group's were reported in run.
        const RenderResult result = BlankRenderer(document).examine(request);
        checkRendering(result, backSide, c);
        checkOverflows(result, backSide, false, c);
    }
}

// Series and number as they identify a supplement: blanks and letter case aside.
QString supplementKey(const Graduate &g)
{
    // Example: series " ab " and number "12" give "AB\n12"; the newline keeps series "A1" with
    // number "2" apart from series "A" with number "12".
    return g.series.simplified().toUpper() + QLatin1Char('\n') + g.number.simplified().toUpper();
}

void checkDuplicates(const Document &document, QVector<Finding> &out)
{
    QHash<QString, int> firstWith;
    for (int i = 0; i < document.graduates.size(); ++i) {
        const Graduate &g = document.graduates.at(i);
        // Only graduates with both series and number blank are left out; one filled field is
        // enough to take part.
        if (blank(g.series) && blank(g.number))
            continue;
        // value(key, i) returns the stored index once a key is present, so the map keeps the
        // earliest graduate with each key.
        firstWith.insert(supplementKey(g), firstWith.value(supplementKey(g), i));
    }
    for (int i = 0; i < document.graduates.size(); ++i) {
        const Graduate &g = document.graduates.at(i);
        if (blank(g.series) && blank(g.number))
            continue;
        // Each of them is told of another one: the first of the list, or for the first the next.
        int other = firstWith.value(supplementKey(g));
        // Example: graduates 2, 5 and 9 share a key; 5 and 9 are told of 2, and 2 is told of 5. A
        // graduate first with a key that nobody else has gets no finding.
        if (other == i) {
            other = -1;
            for (int j = i + 1; j < document.graduates.size() && other < 0; ++j) {
                if (supplementKey(document.graduates.at(j)) == supplementKey(g))
                    other = j;
            }
        }
        if (other < 0)
            continue;
        // These findings go to a separate list; run places each one after its graduate's other
        // findings.
        Collector c(out, i, g.fullName);
        c.error(Front, "number", "number-duplicate",
                QStringLiteral("Серія і номер %1 такі самі, як у випускника %2.")
                    .arg(quoted((g.series.simplified() + QLatin1Char(' ') + g.number.simplified()).trimmed()),
                         quoted(document.graduates.at(other).fullName)));
    }
}

// The switch under which a field goes on paper.
bool printedWith(const QString &field, const PartSwitches &parts)
{
    // Maps each finding field to the PartSwitches member that governs its printing; a field
    // missing from the map, such as "dates" or "sheet", is always kept.
    static const QHash<QString, bool PartSwitches::*> switches = {
        {QStringLiteral("series"), &PartSwitches::seriesAndNumber},
        {QStringLiteral("number"), &PartSwitches::seriesAndNumber},
        {QStringLiteral("fullName"), &PartSwitches::fullName},
        {QStringLiteral("gender"), &PartSwitches::fullName},
        {QStringLiteral("school"), &PartSwitches::school},
        {QStringLiteral("studyDates"), &PartSwitches::school},
        {QStringLiteral("profession"), &PartSwitches::profession},
        {QStringLiteral("marks"), &PartSwitches::marks},
        {QStringLiteral("attestation"), &PartSwitches::marks},
        {QStringLiteral("qualification"), &PartSwitches::qualification},
        {QStringLiteral("commissionHead"), &PartSwitches::signatories},
        {QStringLiteral("director"), &PartSwitches::signatories},
        {QStringLiteral("issueDate"), &PartSwitches::issueDateAndRegistration},
        {QStringLiteral("registrationNumber"), &PartSwitches::issueDateAndRegistration},
    };
    const auto it = switches.constFind(field);
    return it == switches.cend() || parts.*(it.value());
}

QByteArray json(const QString &text)
{
    // A one-element JSON array is written and its brackets are cut off, which leaves only the
    // quoted, escaped string.
    const QByteArray array = QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

}  // namespace

QVector<Finding> run(const Document &document, const TableOptions &options)
{
    QVector<Finding> out;
    Collector group(out, -1, QString());
    checkGroupData(document, group);
    // The group's texts, and the subject names, are the same for every graduate: drawn once
    // for the first graduate (or none) to see what overflows.
    for (const bool backSide : {Front, Back}) {
        RenderRequest request;
        // With no graduates the request carries -1 as its graduate, so the group's texts are still
        // drawn and checked.
        request.graduate = document.graduates.isEmpty() ? -1 : 0;
        request.backSide = backSide;
        request.options = options;
        checkOverflows(BlankRenderer(document).examine(request), backSide, true, group);
    }
    // Duplicates are found over the whole list first, because the first graduate with a key needs
    // to know of later ones.
    QVector<Finding> duplicates;
    checkDuplicates(document, duplicates);
    for (int i = 0; i < document.graduates.size(); ++i) {
        Collector c(out, i, document.graduates.at(i).fullName);
        checkGraduate(document, i, options, c);
        for (const Finding &f : std::as_const(duplicates)) {
            if (f.graduate == i)
                out << f;
        }
    }
    return out;
}

QVector<Finding> concerning(const QVector<Finding> &findings, int graduate, bool backSide, const PartSwitches &parts,
                            bool wholeGroup)
{
    QVector<Finding> out;
    for (const Finding &f : findings) {
        // With wholeGroup every graduate's findings pass; otherwise only the group's and this
        // graduate's. Either way the side must match and the field's part must be switched on.
        if (f.backSide == backSide && (wholeGroup || f.graduate == -1 || f.graduate == graduate) &&
            printedWith(f.field, parts))
            out << f;
    }
    return out;
}

bool hasError(const QVector<Finding> &findings)
{
    return std::any_of(findings.cbegin(), findings.cend(), [](const Finding &f) { return f.isError(); });
}

QString printQuestion(const QVector<Finding> &errors)
{
    // At most five errors are named, the rest only counted; lines are separated by carriage
    // returns, and the blank lines around the list are doubled ones.
    constexpr int named = 5;
    QStringList lines;
    for (int i = 0; i < errors.size() && i < named; ++i) {
        const Finding &f = errors.at(i);
        lines << (f.graduateName.isEmpty() ? QStringLiteral("• ") + f.message
                                           : QStringLiteral("• %1: %2").arg(f.graduateName, f.message));
    }
    if (errors.size() > named)
        lines << QStringLiteral("… і ще %1").arg(errors.size() - named);
    return QStringLiteral("Перевірка знайшла помилки, через які бланк буде зіпсовано:\r\r%1\r\rПродовжити друк?")
        .arg(lines.join(QLatin1Char('\r')));
}

QByteArray toJson(const QVector<Finding> &findings, const QVector<int> &sheetRows)
{
    QByteArrayList items;
    for (const Finding &f : findings) {
        // Group findings, and graduates with no entry in sheetRows, get row null; any other
        // finding gets the sheet row stored at its graduate index.
        const QByteArray row = f.graduate >= 0 && f.graduate < sheetRows.size()
            ? QByteArray::number(sheetRows.at(f.graduate))
            : QByteArray("null");
        items << "{\"row\":" + row + ",\"graduate\":" + json(f.graduateName) +
                ",\"side\":" + (f.backSide ? "\"back\"" : "\"front\"") + ",\"field\":" + json(f.field) +
                ",\"severity\":" + (f.isError() ? "\"error\"" : "\"warning\"") + ",\"code\":" + json(f.code) +
                ",\"message\":" + json(f.message) + '}';
    }
    // An empty list gives a one-line document; otherwise each finding stands on a line of its own.
    if (items.isEmpty())
        return "{\"findings\":[]}\n";
    return "{\"findings\":[\n" + items.join(",\n") + "\n]}\n";
}

QString severityText(Finding::Severity severity)
{
    return severity == Finding::Error ? QStringLiteral("Помилка") : QStringLiteral("Попередження");
}

QString sideText(bool backSide)
{
    return backSide ? QStringLiteral("с. 1-4") : QStringLiteral("с. 2-3");
}

}  // namespace GroupCheck
