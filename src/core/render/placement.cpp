/*
 * Places the supplement's data, and the preview's imitation of the printed blank, on a
 * DrawSurface, with all positions in millimetres taken from the model's layout. PlaceSide picks
 * the front or the back. The front draws the shared study dates, school and profession, then the
 * pupil's series, name, gender endings and marks table. Inside the table, FrontTable fills the
 * left page, then the right page, then the attestation, and writes the attestation state back into
 * the model, which also sets the preview hint. The imitation functions draw grey captions and
 * rules, with text sized by the zoom.
 */
#include "placement.h"

#include "core/document/vocabulary.h"
#include "core/document/document.h"
#include "core/render/drawsurface.h"
#include "core/render/primitives.h"
#include "core/util/numbers.h"

#include <QFont>

// Set as the preview hint whenever the attestation was not placed as a row of the table.
const QString AttestationEntryHint = QStringLiteral("Клацніть по додатку, аби показати/сховати поля введення");

namespace {

using L = LineId;

// The study dates and the gender endings are set in this font rather than a field font.
QFont smallBold(const QString &family = QStringLiteral("Times New Roman"))
{
    // The family defaults to Times New Roman; the gender endings pass the name font's family so
    // that the two match.
    QFont f(family);
    f.setPointSize(11);
    f.setBold(true);
    f.setItalic(false);
    return f;
}

QString twoDigitDay(const QDate &d)
{
    // The "dd" format pads the day with a zero, so the 5th prints as "05".
    return d.toString(QStringLiteral("dd"));
}

QString twoDigitYear(const QDate &d)
{
    // "yy" gives only the last two digits of the year, because the blank prints the century
    // itself.
    return d.toString(QStringLiteral("yy"));
}

// Where the table of subjects is being written.
struct TableState
{
    double cursor = 0;  // Y of the next row
    // Row spacing in millimetres for the page being written.
    double pitch = 0;
    int subjX = 0;
    int markX = 0;
    int stopIndex = 0;  // the first entry the last row run did not examine
};

// Left and right pages read subjects and marks; Attestation reads the attestation names and
// values.
enum class RunKind { LeftPage, RightPage, Attestation };

class FrontTable
{
public:
    // The gender is read once, since every mark word takes the same ending.
    FrontTable(DrawSurface &surface, const BlankModel &model, const TPupil &pupil)
        : s(surface), m(model), p(pupil), lay(model.layout), female(isFemale(pupil.Gender))
    {
    }

    // Draws entries from start on, up to the row limit; names broken at "*"
    // take a row per piece, on the left page at the cost of its limit.
    bool rowRun(int start, int limit, RunKind kind)
    {
        // Names and values are paired by index; the loop stops at the end of the shorter list.
        const QStringList &names = kind == RunKind::Attestation ? m.DpaNames : m.SubjectNames;
        const QStringList &values = kind == RunKind::Attestation ? p.DPA : p.Marks;
        int skipped = 0;
        bool drawn = false;
        int i = start;
        t.stopIndex = i;
        // With no subjects nothing is drawn and stopIndex stays at start, so the right page also
        // draws nothing.
        if (p.SubjCount == 0)
            return false;
        // When the attestation does not follow the subjects, the cursor starts on the right page's
        // last line and is raised one right pitch for each '*' in the first attestation name. With
        // one '*', the first piece sits one row up and the last piece lands on the last line.
        if (kind == RunKind::Attestation && !m.options.DpaAfterSubjects) {
            // A broken attestation name ends on the last line of the right page.
            t.cursor = lay.y(L::RightLastLine);
            if (!m.DpaNames.isEmpty())
                t.cursor -= m.DpaNames.constFirst().count(QLatin1Char('*')) * pR();
        }
        // The limit is an index, not a count, and each skipped entry extends it by one, so empty
        // entries do not use up rows: a limit of 7 from start 0 allows eight drawn entries.
        while (i <= limit + skipped && i < names.size() && i < values.size()) {
            QString name = names.at(i);
            QString word = m.vocabulary.markWord(values.at(i));
            if (kind != RunKind::Attestation && word.isEmpty())
                word = values.at(i);  // a mark the vocabulary does not know is printed as written
            // An entry without a name or a mark is skipped on a page, but it ends an attestation
            // run.
            if (name.isEmpty() || word.isEmpty()) {
                if (kind == RunKind::Attestation)
                    break;
                ++skipped;
                ++i;
                continue;
            }
            word = Vocabulary::withGenderEnding(word, female);
            int star;
            // Each '*' writes the piece before it on its own row and moves down one pitch. On the
            // left page each extra row also lowers the limit, so "A*B" takes two rows and one
            // fewer entry fits there.
            while ((star = name.indexOf(QLatin1Char('*'))) >= 0) {
                TextOutMm(s, t.subjX + 1, name.left(star), t.cursor);
                name = name.mid(star + 1);
                t.cursor += t.pitch;
                if (kind == RunKind::LeftPage)
                    --limit;
            }
            // The mark goes on the row of the name's last piece.
            TextOutMm(s, t.subjX + 1, name, t.cursor);
            TextOutMm(s, t.markX + 1, word, t.cursor);
            drawn = true;
            t.cursor += t.pitch;
            ++i;
        }
        // The right page starts from this index, so no entry is lost or drawn twice between pages.
        t.stopIndex = i;
        return drawn;
    }

    // The attestation results typed by hand: a block of rows ending on the
    // right page's last line (or starting after the last subject).
    bool freeAttestationLines()
    {
        // Entries are aligned to the bottom: entry i sits (n − 1 − i) right pitches above bottom,
        // so with n = 3 the offsets are 2, 1 and 0 pitches.
        const int n = p.DPA.size();
        // After the subjects, bottom lies n − 1 rows below the cursor, so the first entry starts
        // right where the table ended.
        const double bottom = m.options.DpaAfterSubjects ? t.cursor + (n - 1) * pR() : lay.y(L::RightLastLine);
        bool drawn = false;
        for (int i = 0; i < n; ++i) {
            // An empty entry leaves its row blank but keeps the spacing of the others.
            if (p.DPA.at(i).isEmpty())
                continue;
            TextOutMm(s, lay.x(L::RightLastLine) + 1, p.DPA.at(i), bottom - (n - 1 - i) * pR());
            drawn = true;
        }
        return drawn;
    }

    // The left page, the right page, then the attestation: as a row from the
    // sheet when it can be, else as the free lines; state tells which.
    void draw(AttestationEntry *state)
    {
        // One font serves the whole table, attestation included.
        ApplyFieldFont(s, m.fonts.font(RoleSubjMark));

        t.pitch = pL();
        t.subjX = lay.x(L::LeftFirstSubjLine);
        t.markX = lay.x(L::LeftFirstMarkLine);
        t.cursor = lay.y(L::LeftFirstSubjLine);
        // With the extra bottom row the limit index is 8, otherwise 7: that is nine or eight
        // entries before broken names and skips change it.
        rowRun(0, m.options.AllowDopBottomRow ? 8 : 7, RunKind::LeftPage);
        const int leftStop = t.stopIndex;

        t.pitch = pR();
        t.subjX = lay.x(L::RightFirstSubjLine);
        t.markX = lay.x(L::RightFirstMarkLine);
        // The extra top row starts one right pitch above the right page's first line.
        t.cursor = lay.y(L::RightFirstSubjLine) - (m.options.AllowDopTopRow ? pR() : 0.0);
        // The right page continues from the first entry the left page did not examine, and may run
        // up to the last mark.
        rowRun(leftStop, p.Marks.size() - 1, RunKind::RightPage);

        bool structured = false;
        // Only a single attestation value, with attestation names present, can go as a table row.
        // If nothing of it is drawn, it falls back to the free lines.
        if (p.DPA.size() == 1 && !m.DpaNames.isEmpty())
            structured = rowRun(0, 0, RunKind::Attestation);
        if (structured)
            *state = AttestationEntry::NotApplicable;
        else
            *state = freeAttestationLines() ? AttestationEntry::Filled : AttestationEntry::Empty;
    }

private:
    // Seven rows on the left page and 22 on the right, between the first subject line and the last
    // line; FrontImitation rules its rows with the same divisions.
    double pL() const { return (lay.y(L::LeftLastLine) - lay.y(L::LeftFirstSubjLine)) / 7; }
    double pR() const { return (lay.y(L::RightLastLine) - lay.y(L::RightFirstSubjLine)) / 22; }

    DrawSurface &s;
    const BlankModel &m;
    const TPupil &p;
    const BlankLayout &lay;
    const bool female;
    TableState t;
};

// Example: a height of 14 at zoom 1.5 becomes 21 pixels. The pixel height is fixed, so it follows
// the zoom and not a point size. Grey text and pens set the imitation apart from the black data.
void setImitationFont(DrawSurface &s, float zoom, int heightAtZoom1)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setBold(true);
    s.setFont(f);
    s.setFontHeight(Numbers::nearest(double(heightAtZoom1) * double(zoom)));
    s.setTextColor(QColor(192, 192, 192));
    s.setPenColor(QColor(192, 192, 192));
}

} // namespace

void FrontSharedPlacement(DrawSurface &s, const BlankModel &m)
{
    const BlankLayout &lay = m.layout;
    const SharedData &d = m.shared;
    // The study dates go with the school-name part.
    if (m.parts.SchoolName) {
        ApplyFieldFont(s, smallBold());
        TextInSegment(s, lay.segment(L::BeginDayLine), twoDigitDay(d.BeginDate));
        TextOutMm(s, lay.x(L::BeginMonthLine) + 2, m.vocabulary.monthName(d.BeginDate.month()), lay.y(L::BeginDayLine));
        TextOutMm(s, lay.x(L::BeginYearLine) + 1, twoDigitYear(d.BeginDate), lay.y(L::BeginYearLine));
        TextInSegment(s, lay.segment(L::EndDayLine), twoDigitDay(d.EndDate));
        // The end date reuses the begin month and year columns, on the end day's row.
        TextOutMm(s, lay.x(L::BeginMonthLine) + 2, m.vocabulary.monthName(d.EndDate.month()), lay.y(L::EndDayLine));
        TextOutMm(s, lay.x(L::BeginYearLine) + 1, twoDigitYear(d.EndDate), lay.y(L::EndDayLine));

        ApplyFieldFont(s, m.fonts.font(RoleSchool));
        TextCenterMm(s, lay.CenterXmm, d.SchoolName1, lay.y(L::School1Line));
        TextCenterMm(s, lay.CenterXmm, d.SchoolName2, lay.y(L::School2Line));
    }
    if (m.parts.Profession) {
        ApplyFieldFont(s, m.fonts.font(RoleProfession));
        TextOutMm(s, lay.x(L::Profession1Line) + 1, d.Profession1, lay.y(L::Profession1Line));
        // The second profession line sits halfway between the first and third lines, at the third
        // line's x.
        TextOutMm(s, lay.x(L::Profession3Line), d.Profession2,
                  (lay.y(L::Profession1Line) + lay.y(L::Profession3Line)) / 2);
        TextOutMm(s, lay.x(L::Profession3Line), d.Profession3, lay.y(L::Profession3Line));
    }
}

void FrontPlacement(DrawSurface &s, BlankModel &m)
{
    FrontSharedPlacement(s, m);
    const TPupil *pupil = m.currentPupil();
    // Shared fields above are printed even with no pupils; everything below needs a current pupil.
    if (m.Pupils.isEmpty() || !pupil)
        return;
    const BlankLayout &lay = m.layout;

    if (m.parts.SeriaNumb) {
        ApplyFieldFont(s, m.fonts.font(RoleSeriaNumb));
        TextOutMm(s, lay.x(L::SeriaLine) + 1, pupil->Seria, lay.y(L::SeriaLine));
        TextOutMm(s, lay.x(L::NumberLine) + 3, pupil->Number, lay.y(L::NumberLine));
    }
    const QFont &fio = m.fonts.font(RoleFIO);
    ApplyFieldFont(s, fio);
    if (m.parts.FIO) {
        const FioLines name = splitFio(pupil->FIO);
        TextCenterMm(s, lay.CenterXmm, name.line1, lay.y(L::Fio1Line));
        TextCenterMm(s, lay.CenterXmm, name.line2, lay.y(L::Fio2Line));
        // The gender endings use the small bold size in the name font's family.
        ApplyFieldFont(s, smallBold(fio.family()));
        const bool female = isFemale(pupil->Gender);
        TextOutMm(s, lay.x(L::TopGenderLine) + 1, topGenderEnding(female), lay.y(L::TopGenderLine));
        TextOutMm(s, lay.x(L::LowerGenderLine) + 1, lowerGenderEnding(female), lay.y(L::LowerGenderLine));
    }
    if (m.parts.Marks) {
        // The table writes the attestation state into the model; the hint is cleared only when
        // that state is NotApplicable.
        FrontTable(s, m, *pupil).draw(&m.attestation);
        m.previewHint = m.attestation == AttestationEntry::NotApplicable ? QString() : AttestationEntryHint;
    }
}

void BackPlacement(DrawSurface &s, const BlankModel &m)
{
    const BlankLayout &lay = m.layout;
    const SharedData &d = m.shared;
    ApplyFieldFont(s, m.fonts.font(RoleBackSide));
    if (m.parts.Qual) {
        TextInSegment(s, lay.segment(L::ComissiaDayLine), twoDigitDay(d.ComissiaDate));
        TextInSegment(s, lay.segment(L::ComissiaMonthLine), m.vocabulary.monthName(d.ComissiaDate.month()));
        TextOutMm(s, lay.x(L::ComissiaYearLine) + 1, twoDigitYear(d.ComissiaDate), lay.y(L::ComissiaYearLine));
        // q is one third of the span from the first to the fourth qualification line. Entry k (1
        // to 4) sits k rows below the first line at the fourth line's x, so k = 3 lands on that
        // line and k = 4 one row below it. value() gives an empty string for a missing entry.
        const double q = (lay.y(L::Qual4Line) - lay.y(L::Qual1Line)) / 3;
        TextOutMm(s, lay.x(L::Qual1Line) + 1, d.Qualification.value(0), lay.y(L::Qual1Line));
        for (int k = 1; k <= 4; ++k)
            TextOutMm(s, lay.x(L::Qual4Line) + 1, d.Qualification.value(k), lay.y(L::Qual1Line) + k * q);
    }
    if (m.parts.Chiefs) {
        TextOutMm(s, lay.x(L::GolovaLine) + 1, d.Golova, lay.y(L::GolovaLine));
        TextOutMm(s, lay.x(L::DirectorLine) + 1, d.Director, lay.y(L::DirectorLine));
    }
    if (m.parts.DateRegNum) {
        // The registration number needs a current pupil; the issue date is printed in any case.
        if (const TPupil *pupil = m.currentPupil())
            TextOutMm(s, lay.x(L::RegNumLine) + 1, pupil->RegNum, lay.y(L::RegNumLine));
        TextInSegment(s, lay.segment(L::DayLine), twoDigitDay(d.IssueDate));
        TextInSegment(s, lay.segment(L::MonthLine), m.vocabulary.monthName(d.IssueDate.month()));
        TextOutMm(s, lay.x(L::YearLine) + 1, twoDigitYear(d.IssueDate), lay.y(L::YearLine));
    }
}

void PlaceSide(DrawSurface &surface, BlankModel &model)
{
    // Only the front placement writes back into the model, through the attestation state and the
    // hint.
    if (model.backSide)
        BackPlacement(surface, model);
    else
        FrontPlacement(surface, model);
}

QPoint FrontImitation(DrawSurface &s, const BlankModel &m)
{
    const BlankLayout &lay = m.layout;
    // Captions are 14 pixels high at zoom 1.
    setImitationFont(s, s.mapping().zoomFactor(), 14);

    TextCenterMm(s, lay.CenterXmm, QStringLiteral("ДОДАТОК ДО ДИПЛОМА"), 13);
    TextCenterMm(s, lay.CenterXmm, QStringLiteral("кваліфікованого робітника"), 18);
    TextOutMm(s, lay.x(L::SeriaLine) + lay.length(L::SeriaLine) + 1, QStringLiteral("№"), lay.y(L::SeriaLine));
    TextOutMm(s, lay.x(L::Fio1Line), QStringLiteral("навча"), lay.y(L::BeginDayLine));
    TextOutMm(s, lay.x(L::BeginDayLine) - 5, QStringLiteral("з"), lay.y(L::BeginDayLine));
    TextOutMm(s, lay.x(L::BeginYearLine) - 5, QStringLiteral("20"), lay.y(L::BeginYearLine));
    HorzLineMm(s, lay.x(L::BeginMonthLine), 28, lay.y(L::EndDayLine));
    HorzLineMm(s, lay.x(L::BeginYearLine), 7, lay.y(L::EndDayLine));
    TextOutMm(s, lay.x(L::EndDayLine) - 5, QStringLiteral("по"), lay.y(L::EndDayLine));
    TextOutMm(s, lay.x(L::BeginYearLine) - 5, QStringLiteral("20"), lay.y(L::EndDayLine));
    TextOutMm(s, lay.x(L::School1Line), QStringLiteral("у"), lay.y(L::School1Line));
    TextOutMm(s, lay.x(L::Fio1Line), QStringLiteral("за професією"), lay.y(L::Profession1Line));
    HorzLineMm(s, lay.x(L::Fio1Line), 98, (lay.y(L::Profession1Line) + lay.y(L::Profession3Line)) / 2);
    TextOutMm(s, lay.x(L::Fio1Line), QStringLiteral("і одержа"), lay.y(L::LowerGenderLine));
    TextOutMm(s, lay.x(L::LowerGenderLine) + 11, QStringLiteral("такі оцінки з навчальних предметів:"),
              lay.y(L::LowerGenderLine));
    TextOutMm(s, lay.x(L::LeftFirstSubjLine) + 18, QStringLiteral("назва предмета"), lay.y(L::LeftFirstSubjLine) - 5);
    TextOutMm(s, lay.x(L::LeftFirstMarkLine) + 12, QStringLiteral("бал"), lay.y(L::LeftFirstMarkLine) - 5);

    // The ruled rows of the table that are not layout lines themselves.
    auto rule = [&s](Segment subj, Segment mark, double pitch, int rowsInBoth) {
        // The segments are copies, so moving them leaves the layout untouched. Each step lowers
        // both segments one pitch and rules them, and a last step rules the mark column alone: the
        // left page gets six pairs and a seventh mark rule.
        for (int i = 0; i < rowsInBoth; ++i) {
            subj.Y += pitch;
            mark.Y += pitch;
            SegmentLine(s, subj);
            SegmentLine(s, mark);
        }
        mark.Y += pitch;
        SegmentLine(s, mark);
    };
    const double pL = (lay.y(L::LeftLastLine) - lay.y(L::LeftFirstSubjLine)) / 7;
    const double pR = (lay.y(L::RightLastLine) - lay.y(L::RightFirstSubjLine)) / 22;
    rule(lay.segment(L::LeftFirstSubjLine), lay.segment(L::LeftFirstMarkLine), pL, 6);
    rule(lay.segment(L::RightFirstSubjLine), lay.segment(L::RightFirstMarkLine), pR, 21);

    // The point is converted with the preview scale directly, not with the surface's x() and y():
    // the right page's last-line x, five right rows above its y.
    const double scale = s.mapping().scale();
    return QPoint(Numbers::nearest(lay.x(L::RightLastLine) * scale),
                  Numbers::nearest((lay.y(L::RightLastLine) - 5 * pR) * scale));
}

void BackImitation(DrawSurface &s, const BlankModel &m)
{
    const BlankLayout &lay = m.layout;
    // Back captions are 13 pixels high at zoom 1.
    setImitationFont(s, s.mapping().zoomFactor(), 13);
    const int left = lay.x(L::Qual4Line);
    const double q = (lay.y(L::Qual4Line) - lay.y(L::Qual1Line)) / 3;

    TextOutMm(s, left, QStringLiteral("Рішенням державної кваліфікаційної комісії"), 22);
    TextOutMm(s, left, QStringLiteral("від"), lay.y(L::ComissiaDayLine));
    TextOutMm(s, lay.x(L::ComissiaYearLine) - 5, QStringLiteral("20"), lay.y(L::ComissiaYearLine));
    TextOutMm(s, lay.x(L::ComissiaYearLine) + 10, QStringLiteral("р. йому (їй)"), lay.y(L::ComissiaYearLine));
    TextOutMm(s, left, QStringLiteral("присвоєно кваліфікацію"), lay.y(L::Qual1Line));
    Segment row = lay.segment(L::Qual4Line);
    // Rules the two rows between the first and fourth qualification lines, one and two pitches
    // above the fourth.
    row.Y = lay.y(L::Qual4Line) - q;
    SegmentLine(s, row);
    row.Y = lay.y(L::Qual4Line) - 2 * q;
    SegmentLine(s, row);

    QFont italic = s.font();
    italic.setItalic(true);
    // The pixel height is read once and set again after each change of slant, so italic and
    // upright captions keep the same height.
    const int height = s.fontHeight();
    s.setFont(italic);
    s.setFontHeight(height);
    TextOutMm(s, left, QStringLiteral("Голова державної"), lay.y(L::GolovaLine) - 10);
    TextOutMm(s, left, QStringLiteral("кваліфікаційної комісії"), lay.y(L::GolovaLine) - 6);
    TextOutMm(s, left, QStringLiteral("Директор"), lay.y(L::DirectorLine));
    QFont upright = s.font();
    upright.setItalic(false);
    s.setFont(upright);
    s.setFontHeight(height);

    TextOutMm(s, lay.x(L::YearLine) - 5, QStringLiteral("20"), lay.y(L::YearLine));
    TextOutMm(s, lay.x(L::YearLine) + lay.length(L::YearLine) + 1, QStringLiteral("р."), lay.y(L::YearLine));
    // The caption ends 35 mm to the left of the line for the number.
    TextOutMm(s, lay.x(L::RegNumLine) - 35, QStringLiteral("Реєстраційний номер"), lay.y(L::RegNumLine));
}
