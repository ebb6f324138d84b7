#include "renderer.h"

#include "core/document/document.h"
#include "core/document/vocabulary.h"
#include "core/render/drawsurface.h"
#include "core/render/primitives.h"
#include "core/util/numbers.h"

#include <QFont>

#include <algorithm>

const QString AttestationEntryHint = QStringLiteral("Клацніть по додатку, аби показати/сховати поля введення");

namespace {

using L = LineId;

// The study dates and the gender endings are set in this font rather than a field font.
QFont smallBold(const QString &family = QStringLiteral("Times New Roman"))
{
    QFont f(family);
    f.setPointSize(11);
    f.setBold(true);
    f.setItalic(false);
    return f;
}

QString twoDigitDay(const QDate &d)
{
    return d.toString(QStringLiteral("dd"));
}

QString twoDigitYear(const QDate &d)
{
    return d.toString(QStringLiteral("yy"));
}

// Where the table of subjects is being written.
struct TableState
{
    double cursor = 0;  // Y of the next row
    double pitch = 0;
    int subjX = 0;
    int markX = 0;
    int stopIndex = 0;  // the first entry the last row run did not examine
};

enum class RunKind { LeftPage, RightPage, Attestation };

// A row of the table as drawn, kept to tell afterwards which entries did not
// get a row of their own.
struct DrawnRow
{
    double y = 0;
    bool rightPage = false;
    bool attestation = false;
    int entry = 0;
    QString name;
};

class FrontTable
{
public:
    FrontTable(DrawSurface &surface, const Document &model, const TableOptions &options, const Graduate &graduate)
        : m_surface(surface), m_document(model), m_options(options), m_graduate(graduate), m_layout(model.layout),
          m_female(isFemale(graduate.gender))
    {
    }

    // Draws entries from start on, up to the row limit; names broken at "*"
    // take a row per piece, on the left page at the cost of its limit.
    bool rowRun(int start, int limit, RunKind kind)
    {
        const QStringList &names = kind == RunKind::Attestation ? m_document.attestationNames : m_document.subjectNames;
        const QStringList &values = kind == RunKind::Attestation ? m_graduate.attestationResults : m_graduate.marks;
        int skipped = 0;
        bool drawn = false;
        int i = start;
        m_table.stopIndex = i;
        if (m_graduate.subjectCount == 0)
            return false;
        if (kind == RunKind::Attestation && !m_options.attestationAfterSubjects) {
            // A broken attestation name ends on the last line of the right page.
            m_table.cursor = m_layout.y(L::RightLastRow);
            if (!m_document.attestationNames.isEmpty())
                m_table.cursor -= m_document.attestationNames.constFirst().count(QLatin1Char('*')) * rightPitch();
        }
        while (i <= limit + skipped && i < names.size() && i < values.size()) {
            QString name = names.at(i);
            const DrawnRow row {0, kind != RunKind::LeftPage, kind == RunKind::Attestation, i,
                                QString(name).replace(QLatin1Char('*'), QLatin1Char(' ')).simplified()};
            QString word = m_document.vocabulary.markWord(values.at(i));
            if (kind != RunKind::Attestation && word.isEmpty())
                word = values.at(i);  // a mark the vocabulary does not know is printed as written
            if (name.isEmpty() || word.isEmpty()) {
                if (kind == RunKind::Attestation)
                    break;
                ++skipped;
                ++i;
                continue;
            }
            word = Vocabulary::withGenderEnding(word, m_female);
            int star;
            while ((star = name.indexOf(QLatin1Char('*'))) >= 0) {
                drawTextMm(m_surface, m_table.subjX + 1, name.left(star), m_table.cursor);
                m_rows << DrawnRow {m_table.cursor, row.rightPage, row.attestation, row.entry, row.name};
                name = name.mid(star + 1);
                m_table.cursor += m_table.pitch;
                if (kind == RunKind::LeftPage)
                    --limit;
            }
            drawTextMm(m_surface, m_table.subjX + 1, name, m_table.cursor);
            drawTextMm(m_surface, m_table.markX + 1, word, m_table.cursor);
            m_rows << DrawnRow {m_table.cursor, row.rightPage, row.attestation, row.entry, row.name};
            drawn = true;
            m_table.cursor += m_table.pitch;
            ++i;
        }
        m_table.stopIndex = i;
        return drawn;
    }

    // The attestation results typed by hand: a block of rows ending on the
    // right page'm_surface last line (or starting after the last subject).
    bool freeAttestationLines()
    {
        const int n = m_graduate.attestationResults.size();
        const double bottom =
            m_options.attestationAfterSubjects ? m_table.cursor + (n - 1) * rightPitch() : m_layout.y(L::RightLastRow);
        bool drawn = false;
        for (int i = 0; i < n; ++i) {
            if (m_graduate.attestationResults.at(i).isEmpty())
                continue;
            const double y = bottom - (n - 1 - i) * rightPitch();
            drawTextMm(m_surface, m_layout.x(L::RightLastRow) + 1, m_graduate.attestationResults.at(i), y);
            m_rows << DrawnRow {y, true, true, i, m_graduate.attestationResults.at(i)};
            drawn = true;
        }
        return drawn;
    }

    // The left page, the right page, then the attestation: as a row from the
    // sheet when it can be, else as the free lines; state tells which.
    void draw(RenderResult *result)
    {
        AttestationEntry *state = &result->attestation;
        applyFieldFont(m_surface, m_document.fonts.font(RoleSubjectMark));

        m_table.pitch = leftPitch();
        m_table.subjX = m_layout.x(L::LeftFirstSubject);
        m_table.markX = m_layout.x(L::LeftFirstMark);
        m_table.cursor = m_layout.y(L::LeftFirstSubject);
        rowRun(0, m_options.useExtraBottomRow ? 8 : 7, RunKind::LeftPage);
        const int leftStop = m_table.stopIndex;

        m_table.pitch = rightPitch();
        m_table.subjX = m_layout.x(L::RightFirstSubject);
        m_table.markX = m_layout.x(L::RightFirstMark);
        m_table.cursor = m_layout.y(L::RightFirstSubject) - (m_options.useExtraTopRow ? rightPitch() : 0.0);
        rowRun(leftStop, m_graduate.marks.size() - 1, RunKind::RightPage);

        bool structured = false;
        if (m_graduate.attestationResults.size() == 1 && !m_document.attestationNames.isEmpty())
            structured = rowRun(0, 0, RunKind::Attestation);
        if (structured)
            *state = AttestationEntry::NotApplicable;
        else
            *state = freeAttestationLines() ? AttestationEntry::Filled : AttestationEntry::Empty;
        result->tableProblems = problems();
    }

private:
    // Rows below their page's last row, then rows that share a row with
    // another entry; each entry is named once.
    QVector<TableProblem> problems() const
    {
        constexpr double slack = 0.01;
        const double leftBottom =
            m_layout.y(L::LeftLastRow) + (m_options.useExtraBottomRow ? leftPitch() : 0.0) + slack;
        const double rightBottom = m_layout.y(L::RightLastRow) + slack;
        QVector<TableProblem> found;
        auto named = [&found](const DrawnRow &row) {
            return std::any_of(found.cbegin(), found.cend(), [&row](const TableProblem &p) {
                return p.attestation == row.attestation && p.entry == row.entry;
            });
        };
        for (const DrawnRow &row : m_rows) {
            if (row.y > (row.rightPage ? rightBottom : leftBottom) && !named(row))
                found << TableProblem {TableProblem::BelowTable, row.attestation, row.entry, row.name};
        }
        for (int a = 0; a < m_rows.size(); ++a) {
            const DrawnRow &row = m_rows.at(a);
            const double half = (row.rightPage ? rightPitch() : leftPitch()) / 2;
            for (int b = 0; b < m_rows.size(); ++b) {
                const DrawnRow &other = m_rows.at(b);
                if (a == b || other.rightPage != row.rightPage ||
                    (other.attestation == row.attestation && other.entry == row.entry))
                    continue;
                if (qAbs(other.y - row.y) < half && !named(row)) {
                    found << TableProblem {TableProblem::Overlapping, row.attestation, row.entry, row.name};
                    break;
                }
            }
        }
        return found;
    }

    double leftPitch() const { return (m_layout.y(L::LeftLastRow) - m_layout.y(L::LeftFirstSubject)) / 7; }
    double rightPitch() const { return (m_layout.y(L::RightLastRow) - m_layout.y(L::RightFirstSubject)) / 22; }

    DrawSurface &m_surface;
    const Document &m_document;
    const TableOptions &m_options;
    const Graduate &m_graduate;
    const BlankLayout &m_layout;
    const bool m_female;
    TableState m_table;
    QVector<DrawnRow> m_rows;
};

void setImitationFont(DrawSurface &s, float zoom, int heightAtZoom1)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setBold(true);
    s.setFont(f);
    s.setFontHeight(Numbers::nearest(double(heightAtZoom1) * double(zoom)));
    s.setTextColor(QColor(192, 192, 192));
    s.setPenColor(QColor(192, 192, 192));
}

void drawFrontGroupData(DrawSurface &s, const Document &m, const PartSwitches &parts)
{
    const BlankLayout &lay = m.layout;
    const GroupData &d = m.groupData;
    if (parts.school) {
        applyFieldFont(s, smallBold());
        textInSegment(s, lay.segment(L::StudyStartDay), twoDigitDay(d.studyStart));
        drawTextMm(s, lay.x(L::StudyStartMonth) + 2, m.vocabulary.monthName(d.studyStart.month()),
                   lay.y(L::StudyStartDay));
        drawTextMm(s, lay.x(L::StudyStartYear) + 1, twoDigitYear(d.studyStart), lay.y(L::StudyStartYear));
        textInSegment(s, lay.segment(L::StudyEndDay), twoDigitDay(d.studyEnd));
        drawTextMm(s, lay.x(L::StudyStartMonth) + 2, m.vocabulary.monthName(d.studyEnd.month()), lay.y(L::StudyEndDay));
        drawTextMm(s, lay.x(L::StudyStartYear) + 1, twoDigitYear(d.studyEnd), lay.y(L::StudyEndDay));

        applyFieldFont(s, m.fonts.font(RoleSchool));
        drawCentredTextMm(s, lay.centreXmm, d.schoolLine1, lay.y(L::School1));
        drawCentredTextMm(s, lay.centreXmm, d.schoolLine2, lay.y(L::School2));
    }
    if (parts.profession) {
        applyFieldFont(s, m.fonts.font(RoleProfession));
        drawTextMm(s, lay.x(L::Profession1) + 1, d.professionLine1, lay.y(L::Profession1));
        drawTextMm(s, lay.x(L::Profession3), d.professionLine2, (lay.y(L::Profession1) + lay.y(L::Profession3)) / 2);
        drawTextMm(s, lay.x(L::Profession3), d.professionLine3, lay.y(L::Profession3));
    }
}

RenderResult drawFrontData(DrawSurface &s, const Document &m, const RenderRequest &request)
{
    RenderResult result;
    const PartSwitches &parts = request.parts;
    drawFrontGroupData(s, m, parts);
    const Graduate *graduate = m.graduate(request.graduate);
    if (!graduate)
        return result;
    const BlankLayout &lay = m.layout;

    if (parts.seriesAndNumber) {
        applyFieldFont(s, m.fonts.font(RoleSeriesNumber));
        drawTextMm(s, lay.x(L::Series) + 1, graduate->series, lay.y(L::Series));
        drawTextMm(s, lay.x(L::Number) + 3, graduate->number, lay.y(L::Number));
    }
    const QFont &fio = m.fonts.font(RoleFullName);
    applyFieldFont(s, fio);
    if (parts.fullName) {
        const NameLines name = splitFullName(graduate->fullName);
        drawCentredTextMm(s, lay.centreXmm, name.line1, lay.y(L::FullName1));
        drawCentredTextMm(s, lay.centreXmm, name.line2, lay.y(L::FullName2));
        applyFieldFont(s, smallBold(fio.family()));
        const bool female = isFemale(graduate->gender);
        drawTextMm(s, lay.x(L::TopGenderEnding) + 1, topGenderEnding(female), lay.y(L::TopGenderEnding));
        drawTextMm(s, lay.x(L::LowerGenderEnding) + 1, lowerGenderEnding(female), lay.y(L::LowerGenderEnding));
    }
    if (parts.marks) {
        result.tableDrawn = true;
        FrontTable(s, m, request.options, *graduate).draw(&result);
        if (result.attestation != AttestationEntry::NotApplicable)
            result.hint = AttestationEntryHint;
    }
    return result;
}

void drawBackData(DrawSurface &s, const Document &m, const RenderRequest &request)
{
    const PartSwitches &parts = request.parts;
    const BlankLayout &lay = m.layout;
    const GroupData &d = m.groupData;
    applyFieldFont(s, m.fonts.font(RoleBackSide));
    if (parts.qualification) {
        textInSegment(s, lay.segment(L::CommissionDay), twoDigitDay(d.commissionDecisionDate));
        textInSegment(s, lay.segment(L::CommissionMonth), m.vocabulary.monthName(d.commissionDecisionDate.month()));
        drawTextMm(s, lay.x(L::CommissionYear) + 1, twoDigitYear(d.commissionDecisionDate), lay.y(L::CommissionYear));
        const double q = (lay.y(L::Qualification4) - lay.y(L::Qualification1)) / 3;
        drawTextMm(s, lay.x(L::Qualification1) + 1, d.qualificationLines.value(0), lay.y(L::Qualification1));
        for (int k = 1; k <= 4; ++k)
            drawTextMm(s, lay.x(L::Qualification4) + 1, d.qualificationLines.value(k),
                       lay.y(L::Qualification1) + k * q);
    }
    if (parts.signatories) {
        drawTextMm(s, lay.x(L::CommissionHead) + 1, d.commissionHead, lay.y(L::CommissionHead));
        drawTextMm(s, lay.x(L::Director) + 1, d.director, lay.y(L::Director));
    }
    if (parts.issueDateAndRegistration) {
        if (const Graduate *graduate = m.graduate(request.graduate))
            drawTextMm(s, lay.x(L::RegistrationNumber) + 1, graduate->registrationNumber, lay.y(L::RegistrationNumber));
        textInSegment(s, lay.segment(L::IssueDay), twoDigitDay(d.issueDate));
        textInSegment(s, lay.segment(L::IssueMonth), m.vocabulary.monthName(d.issueDate.month()));
        drawTextMm(s, lay.x(L::IssueYear) + 1, twoDigitYear(d.issueDate), lay.y(L::IssueYear));
    }
}

QPoint drawFrontBlank(DrawSurface &s, const Document &m)
{
    const BlankLayout &lay = m.layout;
    setImitationFont(s, s.mapping().zoomFactor(), 14);

    drawCentredTextMm(s, lay.centreXmm, QStringLiteral("ДОДАТОК ДО ДИПЛОМА"), 13);
    drawCentredTextMm(s, lay.centreXmm, QStringLiteral("кваліфікованого робітника"), 18);
    drawTextMm(s, lay.x(L::Series) + lay.length(L::Series) + 1, QStringLiteral("№"), lay.y(L::Series));
    drawTextMm(s, lay.x(L::FullName1), QStringLiteral("навча"), lay.y(L::StudyStartDay));
    drawTextMm(s, lay.x(L::StudyStartDay) - 5, QStringLiteral("з"), lay.y(L::StudyStartDay));
    drawTextMm(s, lay.x(L::StudyStartYear) - 5, QStringLiteral("20"), lay.y(L::StudyStartYear));
    drawHorizontalLineMm(s, lay.x(L::StudyStartMonth), 28, lay.y(L::StudyEndDay));
    drawHorizontalLineMm(s, lay.x(L::StudyStartYear), 7, lay.y(L::StudyEndDay));
    drawTextMm(s, lay.x(L::StudyEndDay) - 5, QStringLiteral("по"), lay.y(L::StudyEndDay));
    drawTextMm(s, lay.x(L::StudyStartYear) - 5, QStringLiteral("20"), lay.y(L::StudyEndDay));
    drawTextMm(s, lay.x(L::School1), QStringLiteral("у"), lay.y(L::School1));
    drawTextMm(s, lay.x(L::FullName1), QStringLiteral("за професією"), lay.y(L::Profession1));
    drawHorizontalLineMm(s, lay.x(L::FullName1), 98, (lay.y(L::Profession1) + lay.y(L::Profession3)) / 2);
    drawTextMm(s, lay.x(L::FullName1), QStringLiteral("і одержа"), lay.y(L::LowerGenderEnding));
    drawTextMm(s, lay.x(L::LowerGenderEnding) + 11, QStringLiteral("такі оцінки з навчальних предметів:"),
               lay.y(L::LowerGenderEnding));
    drawTextMm(s, lay.x(L::LeftFirstSubject) + 18, QStringLiteral("назва предмета"), lay.y(L::LeftFirstSubject) - 5);
    drawTextMm(s, lay.x(L::LeftFirstMark) + 12, QStringLiteral("бал"), lay.y(L::LeftFirstMark) - 5);

    // The ruled rows of the table that are not layout lines themselves.
    auto rule = [&s](Segment subj, Segment mark, double pitch, int rowsInBoth) {
        for (int i = 0; i < rowsInBoth; ++i) {
            subj.y += pitch;
            mark.y += pitch;
            segmentLine(s, subj);
            segmentLine(s, mark);
        }
        mark.y += pitch;
        segmentLine(s, mark);
    };
    const double pL = (lay.y(L::LeftLastRow) - lay.y(L::LeftFirstSubject)) / 7;
    const double pR = (lay.y(L::RightLastRow) - lay.y(L::RightFirstSubject)) / 22;
    rule(lay.segment(L::LeftFirstSubject), lay.segment(L::LeftFirstMark), pL, 6);
    rule(lay.segment(L::RightFirstSubject), lay.segment(L::RightFirstMark), pR, 21);

    const double scale = s.mapping().scale();
    return QPoint(Numbers::nearest(lay.x(L::RightLastRow) * scale),
                  Numbers::nearest((lay.y(L::RightLastRow) - 5 * pR) * scale));
}

void drawBackBlank(DrawSurface &s, const Document &m)
{
    const BlankLayout &lay = m.layout;
    setImitationFont(s, s.mapping().zoomFactor(), 13);
    const int left = lay.x(L::Qualification4);
    const double q = (lay.y(L::Qualification4) - lay.y(L::Qualification1)) / 3;

    drawTextMm(s, left, QStringLiteral("Рішенням державної кваліфікаційної комісії"), 22);
    drawTextMm(s, left, QStringLiteral("від"), lay.y(L::CommissionDay));
    drawTextMm(s, lay.x(L::CommissionYear) - 5, QStringLiteral("20"), lay.y(L::CommissionYear));
    drawTextMm(s, lay.x(L::CommissionYear) + 10, QStringLiteral("р. йому (їй)"), lay.y(L::CommissionYear));
    drawTextMm(s, left, QStringLiteral("присвоєно кваліфікацію"), lay.y(L::Qualification1));
    Segment row = lay.segment(L::Qualification4);
    row.y = lay.y(L::Qualification4) - q;
    segmentLine(s, row);
    row.y = lay.y(L::Qualification4) - 2 * q;
    segmentLine(s, row);

    QFont italic = s.font();
    italic.setItalic(true);
    const int height = s.fontHeight();
    s.setFont(italic);
    s.setFontHeight(height);
    drawTextMm(s, left, QStringLiteral("Голова державної"), lay.y(L::CommissionHead) - 10);
    drawTextMm(s, left, QStringLiteral("кваліфікаційної комісії"), lay.y(L::CommissionHead) - 6);
    drawTextMm(s, left, QStringLiteral("Директор"), lay.y(L::Director));
    QFont upright = s.font();
    upright.setItalic(false);
    s.setFont(upright);
    s.setFontHeight(height);

    drawTextMm(s, lay.x(L::IssueYear) - 5, QStringLiteral("20"), lay.y(L::IssueYear));
    drawTextMm(s, lay.x(L::IssueYear) + lay.length(L::IssueYear) + 1, QStringLiteral("р."), lay.y(L::IssueYear));
    drawTextMm(s, lay.x(L::RegistrationNumber) - 35, QStringLiteral("Реєстраційний номер"),
               lay.y(L::RegistrationNumber));
}

}  // namespace

RenderResult BlankRenderer::drawData(DrawSurface &surface, const RenderRequest &request) const
{
    if (request.backSide) {
        drawBackData(surface, m_document, request);
        return {};
    }
    return drawFrontData(surface, m_document, request);
}

RenderResult BlankRenderer::examine(const RenderRequest &request) const
{
    const PrinterMetrics metrics;
    RecordingSurface surface(SurfaceKind::Printer, DeviceMapping::forPrinter(metrics));
    surface.setFont(QFont(QStringLiteral("Times New Roman")));
    return drawData(surface, request);
}

QPoint BlankRenderer::drawBlank(DrawSurface &surface, bool backSide) const
{
    if (backSide) {
        drawBackBlank(surface, m_document);
        return {};
    }
    return drawFrontBlank(surface, m_document);
}
