/*
 * Draws a supplement's typed data for either side, and the grey imitation of the blank, onto a
 * DrawSurface from the Document. Single-line texts go through FieldWriter, which works out each
 * text's room, fits the font when fitting is on, records overflows in millimetres and puts the
 * field font back after every text. FrontTable writes subjects and marks on the left and right
 * pages and then the attestation, keeping each drawn row so it can afterwards report rows below
 * the table or rows sharing a line. BlankRenderer chooses the side, redraws a single school line,
 * and examine runs the data pass on a recording printer surface only to collect the RenderResult.
 */
#include "renderer.h"

#include "core/document/document.h"
#include "core/document/vocabulary.h"
#include "core/render/drawsurface.h"
#include "core/render/primitives.h"
#include "core/render/textfit.h"
#include "core/util/numbers.h"

#include <QFont>

#include <algorithm>

const QString AttestationEntryHint = QStringLiteral("Клацніть по додатку, аби показати/сховати поля введення");

namespace {

using L = LineId;

// The study dates and the gender endings are set in this font rather than a field font.
QFont smallBold(const QString &family = QStringLiteral("Times New Roman"))
{
    // Times New Roman unless a family is given; the gender endings pass the full-name font's
    // family.
    QFont f(family);
    f.setPointSize(11);
    f.setBold(true);
    f.setItalic(false);
    return f;
}

QString twoDigitDay(const QDate &d)
{
    // Always two digits, so the fifth day gives 05.
    return d.toString(QStringLiteral("dd"));
}

QString twoDigitYear(const QDate &d)
{
    return d.toString(QStringLiteral("yy"));
}

// Sets single-line texts, each in the room its line gives it: from where the
// text starts to the line's end, never past the paper's edge or over the fold
// between the two pages of a side. With fitting on, a wider text is fitted;
// whatever stays wider is reported.
class FieldWriter
{
public:
    // overflows may be null, as drawSchoolLine passes it; then texts are still fitted but nothing
    // is recorded.
    FieldWriter(DrawSurface &surface, const BlankLayout &layout, bool fit, QVector<TextOverflow> *overflows)
        : m_surface(surface), m_layout(layout), m_fit(fit), m_overflows(overflows)
    {
    }

    bool fits() const { return m_fit; }
    const QFont &font() const { return m_font; }
    DrawSurface &surface() { return m_surface; }

    void setFont(const QFont &font)
    {
        // Kept as the field font: fitting starts from it and restoreFont returns to it after every
        // text.
        m_font = font;
        applyFieldFont(m_surface, font);
    }

    // Left-aligned from x to rightMm.
    void left(TextField field, int x, double rightMm, const QString &text, double y, int item = -1)
    {
        // The room is measured and the font fitted before drawing, so the text is drawn in the
        // fitted font.
        prepare(field, item, text, roomFrom(x, rightMm));
        drawTextMm(m_surface, x, text, y);
        restoreFont();
    }
    void left(TextField field, LineId line, int offset, const QString &text, int item = -1)
    {
        // offset moves the start right of the line's X while the room still ends at the line's
        // end: a line at 20 of length 50 with offset 1 starts at 21 and has room up to 70.
        const LinePos &pos = m_layout[line];
        left(field, pos.x + offset, pos.x + pos.length, text, pos.y, item);
    }

    // Centred on centre, inside the stretch from leftMm to rightMm.
    void centred(TextField field, int centre, double leftMm, double rightMm, const QString &text, double y)
    {
        // Each limit is first cut at the edges of the centre's page, and the room is twice the
        // distance to the nearer one, so the centred text stays inside both: centred on 75 within
        // 20 to 140 on one page, half is 55 and the room is 110 mm.
        const double half = qMin(centre - qMax(leftMm, pageLeft(centre)), qMin(rightMm, pageRight(centre)) - centre);
        // Converted to device units and truncated; a centre outside its stretch gives a negative
        // half, which is clamped to no room.
        prepare(field, -1, text, qMax(0, int(2 * half * m_surface.mapping().unitsPerMmX())));
        drawCentredTextMm(m_surface, centre, text, y);
        restoreFont();
    }
    void centred(TextField field, LineId line, int centre, const QString &text, double y)
    {
        const LinePos &pos = m_layout[line];
        centred(field, centre, pos.x, pos.x + pos.length, text, y);
    }

    void inSegment(TextField field, const Segment &segment, const QString &text)
    {
        const double centre = segment.x + segment.length / 2.0;
        // The same symmetric room as in centred, taken around the segment's midpoint.
        const double half = qMin(centre - qMax(double(segment.x), pageLeft(centre)),
                                 qMin(double(segment.x + segment.length), pageRight(centre)) - centre);
        prepare(field, -1, text, qMax(0, int(2 * half * m_surface.mapping().unitsPerMmX())));
        textInSegment(m_surface, segment, text);
        restoreFont();
    }

    // Device units from x to rightMm, cut at the edge of x's page.
    int roomFrom(int x, double rightMm) const
    {
        const DeviceMapping &m = m_surface.mapping();
        // rightMm is cut at the right edge of x's page; a right end left of x gives no room rather
        // than a negative one.
        return qMax(0, m.x(qMin(rightMm, pageRight(x))) - m.x(x));
    }
    int width(const QString &text) const { return m_surface.textWidth(text); }

    // A text that had no room at all and was left out.
    void reportLeftOut(TextField field, int item, const QString &text)
    {
        // Recorded with a room of 0 and the width, in millimetres, measured in the current font.
        if (m_overflows)
            m_overflows->append({field, item, text, width(text) / m_surface.mapping().unitsPerMmX(), 0});
    }

private:
    // The fold lies at half the paper width; an X exactly on it belongs to the right page.
    double fold() const { return m_layout.pageWidth / 2.0; }
    double pageLeft(double x) const { return x < fold() ? 0.0 : fold(); }
    double pageRight(double x) const { return x < fold() ? fold() : double(m_layout.pageWidth); }

    void prepare(TextField field, int item, const QString &text, int room)
    {
        int needed = width(text);
        // Fitting happens only when the text is too wide and fitting is on; applyFittedFont leaves
        // the fitted font in force, so the flag tells restoreFont to undo it.
        if (needed > room && m_fit) {
            needed = applyFittedFont(m_surface, m_font, text, room);
            m_fontChanged = true;
        }
        // Still too wide after fitting, or fitting is off: the width and the room are recorded in
        // millimetres, together with the field and item.
        if (needed > room && m_overflows) {
            const double perMm = m_surface.mapping().unitsPerMmX();
            m_overflows->append({field, item, text, needed / perMm, room / perMm});
        }
    }
    // The next text starts from the field font again.
    void restoreFont()
    {
        if (m_fontChanged)
            applyFieldFont(m_surface, m_font);
        m_fontChanged = false;
    }

    DrawSurface &m_surface;
    const BlankLayout &m_layout;
    const bool m_fit;
    QVector<TextOverflow> *m_overflows;
    QFont m_font;
    bool m_fontChanged = false;
};

// Where the table of subjects is being written.
struct TableState
{
    double cursor = 0;  // Y of the next row
    // Millimetres between rows on the current page.
    double pitch = 0;
    // Left edges of the current page's subject and mark columns; a name's room runs from subjX + 1
    // to markX.
    int subjX = 0;
    int markX = 0;
    int stopIndex = 0;  // the first entry the last row run did not examine
};

enum class RunKind { LeftPage, RightPage, Attestation };

// A row of the table as drawn, kept to tell afterwards which entries did not
// get a row of their own.
struct DrawnRow
{
    // Y of the row in millimetres; each piece of a broken name gets its own row with the same
    // entry.
    double y = 0;
    bool rightPage = false;
    bool attestation = false;
    int entry = 0;
    // The whole name with "*" turned into spaces, as the problems report it.
    QString name;
};

class FrontTable
{
public:
    FrontTable(FieldWriter &writer, const Document &model, const TableOptions &options, const Graduate &graduate)
        : m_writer(writer), m_surface(writer.surface()), m_document(model), m_options(options), m_graduate(graduate),
          m_layout(model.layout), m_female(isFemale(graduate.gender))
    {
    }

    // Draws entries from start on, up to the row limit; names broken at "*"
    // (typed, or where a long name must break) take a row per piece, on the
    // left page at the cost of its limit.
    bool rowRun(int start, int limit, RunKind kind)
    {
        // Subjects take their values from the graduate's marks and the attestation from its
        // results; both are looked up in the vocabulary.
        const TextField field = kind == RunKind::Attestation ? TextField::Attestation : TextField::Subject;
        const QStringList &names = kind == RunKind::Attestation ? m_document.attestationNames : m_document.subjectNames;
        const QStringList &values = kind == RunKind::Attestation ? m_graduate.attestationResults : m_graduate.marks;
        // An entry with an empty name or mark takes no row, and each one moves the loop's end one
        // further, so limit counts rows rather than entries.
        int skipped = 0;
        bool drawn = false;
        int i = start;
        // Set before the early return, so a run that draws nothing reports its start as the place
        // where it stopped.
        m_table.stopIndex = i;
        // A graduate with no subjects gets no table rows at all, and no structured attestation row
        // either.
        if (m_graduate.subjectCount == 0)
            return false;
        if (kind == RunKind::Attestation && !m_options.attestationAfterSubjects) {
            // A broken attestation name ends on the last line of the right page.
            m_table.cursor = m_layout.y(L::RightLastRow);
            if (!m_document.attestationNames.isEmpty())
                m_table.cursor -= rows(m_document.attestationNames.constFirst()).count(QLatin1Char('*')) * rightPitch();
        }
        // limit is an inclusive index: a left-page limit of 7 allows entries 0 to 7, which is
        // eight rows.
        while (i <= limit + skipped && i < names.size() && i < values.size()) {
            QString name = rows(names.at(i));
            const DrawnRow row {0, kind != RunKind::LeftPage, kind == RunKind::Attestation, i,
                                QString(names.at(i)).replace(QLatin1Char('*'), QLatin1Char(' ')).simplified()};
            QString word = m_document.vocabulary.markWord(values.at(i));
            if (kind != RunKind::Attestation && word.isEmpty())
                word = values.at(i);  // a mark the vocabulary does not know is printed as written
            if (name.isEmpty() || word.isEmpty()) {
                // An attestation result the vocabulary has no word for ends the run, which then
                // reports nothing drawn, and the caller falls back to the free lines.
                if (kind == RunKind::Attestation)
                    break;
                ++skipped;
                ++i;
                continue;
            }
            word = Vocabulary::withGenderEnding(word, m_female);
            int star;
            // Every piece before a "*" takes a row of its own without a mark; on the left page
            // each one costs a row of the limit.
            while ((star = name.indexOf(QLatin1Char('*'))) >= 0) {
                m_writer.left(field, m_table.subjX + 1, m_table.markX, name.left(star), m_table.cursor, i);
                m_rows << DrawnRow {m_table.cursor, row.rightPage, row.attestation, row.entry, row.name};
                name = name.mid(star + 1);
                m_table.cursor += m_table.pitch;
                if (kind == RunKind::LeftPage)
                    --limit;
            }
            m_writer.left(field, m_table.subjX + 1, m_table.markX, name, m_table.cursor, i);
            // The mark goes only on the last piece's row and is drawn directly, outside the
            // writer's fitting and overflow checks.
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
    // right page's last line (or starting after the last subject).
    bool freeAttestationLines()
    {
        const int n = m_graduate.attestationResults.size();
        // After the subjects, the first row sits at the cursor; otherwise the block ends on the
        // last row. With 3 results and bottom B, the rows stand at B minus two pitches, B minus
        // one pitch and B.
        const double bottom =
            m_options.attestationAfterSubjects ? m_table.cursor + (n - 1) * rightPitch() : m_layout.y(L::RightLastRow);
        bool drawn = false;
        for (int i = 0; i < n; ++i) {
            // An empty result leaves its row blank but keeps the other rows in place.
            if (m_graduate.attestationResults.at(i).isEmpty())
                continue;
            const double y = bottom - (n - 1 - i) * rightPitch();
            // Drawn straight at the last row's X + 1, with no fitting and no overflow report.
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
        // One font serves the whole table; the writer restores it after each fitted name.
        m_writer.setFont(m_document.fonts.font(RoleSubjectMark));

        m_table.pitch = leftPitch();
        m_table.subjX = m_layout.x(L::LeftFirstSubject);
        m_table.markX = m_layout.x(L::LeftFirstMark);
        m_table.cursor = m_layout.y(L::LeftFirstSubject);
        // A limit of 7 gives eight rows, and 8 gives nine with the extra bottom row, matching the
        // seven intervals of leftPitch.
        rowRun(0, m_options.useExtraBottomRow ? 8 : 7, RunKind::LeftPage);
        const int leftStop = m_table.stopIndex;

        m_table.pitch = rightPitch();
        m_table.subjX = m_layout.x(L::RightFirstSubject);
        m_table.markX = m_layout.x(L::RightFirstMark);
        // With the extra top row, the right page starts one row above its first layout line.
        m_table.cursor = m_layout.y(L::RightFirstSubject) - (m_options.useExtraTopRow ? rightPitch() : 0.0);
        // The last mark's index as the limit: the right page has no row limit of its own, and rows
        // that run past its last row are reported as below the table.
        rowRun(leftStop, m_graduate.marks.size() - 1, RunKind::RightPage);

        bool structured = false;
        // A structured attestation row needs exactly one result and at least one attestation name.
        // It draws entry 0 only, and it continues at the cursor when it follows the subjects.
        if (m_graduate.attestationResults.size() == 1 && !m_document.attestationNames.isEmpty())
            structured = rowRun(0, 0, RunKind::Attestation);
        // A structured row leaves nothing to type; otherwise the state tells whether any free line
        // was filled.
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
        // A tolerance so that a row reached by summing pitches and landing on the last row is not
        // counted as below it.
        constexpr double slack = 0.01;
        // With the extra bottom row, the left page's bottom is one pitch lower.
        const double leftBottom =
            m_layout.y(L::LeftLastRow) + (m_options.useExtraBottomRow ? leftPitch() : 0.0) + slack;
        const double rightBottom = m_layout.y(L::RightLastRow) + slack;
        QVector<TableProblem> found;
        // True once the entry, subject or attestation, already has a problem, so the first kind
        // found is the one kept.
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
            // Two rows closer than half their page's pitch share a line; rows on the other page
            // and pieces of the same entry are skipped.
            const double half = (row.rightPage ? rightPitch() : leftPitch()) / 2;
            for (int b = 0; b < m_rows.size(); ++b) {
                const DrawnRow &other = m_rows.at(b);
                if (a == b || other.rightPage != row.rightPage ||
                    (other.attestation == row.attestation && other.entry == row.entry))
                    continue;
                if (qAbs(other.y - row.y) < half && !named(row)) {
                    found << TableProblem {TableProblem::Overlapping, row.attestation, row.entry, row.name};
                    // One report per entry is enough, so the inner search stops.
                    break;
                }
            }
        }
        return found;
    }

    // The name as rows of the current page's subject column: broken at "*",
    // and with fitting on also where it must break to fit.
    QString rows(const QString &name) const
    {
        // Without fitting, only a typed "*" breaks the name.
        if (!m_writer.fits())
            return name;
        // Adds breaks at spaces where the name is wider than the current page's subject column in
        // the font now in force, so subjX and markX must already be set for that page.
        return TextFit::breakAtSpaces(name, m_writer.roomFrom(m_table.subjX + 1, m_table.markX),
                                      [this](const QString &text) { return m_writer.width(text); });
    }

    // Seven intervals make eight rows on the left page; the right page's 22 intervals make 23
    // rows.
    double leftPitch() const { return (m_layout.y(L::LeftLastRow) - m_layout.y(L::LeftFirstSubject)) / 7; }
    double rightPitch() const { return (m_layout.y(L::RightLastRow) - m_layout.y(L::RightFirstSubject)) / 22; }

    FieldWriter &m_writer;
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
    // The height is given for zoom 1, so 14 at zoom 1.5 becomes 21; text and rules share the same
    // grey.
    s.setFontHeight(Numbers::nearest(double(heightAtZoom1) * double(zoom)));
    s.setTextColor(QColor(192, 192, 192));
    s.setPenColor(QColor(192, 192, 192));
}

void drawFrontGroupData(FieldWriter &w, const Document &m, const PartSwitches &parts)
{
    const BlankLayout &lay = m.layout;
    const GroupData &d = m.groupData;
    // The school switch covers both study dates as well as the school lines.
    if (parts.school) {
        w.setFont(smallBold());
        const LinePos &month = lay[L::StudyStartMonth];
        const LinePos &year = lay[L::StudyStartYear];
        // The end date takes the columns of the start date's month and year.
        const auto writeDate = [&](TextField field, const QDate &date, LineId dayLine, double yearY) {
            // The day is centred in its segment; the month starts 2 mm into the month line and the
            // year 1 mm into the year line, each with room up to its line's end.
            w.inSegment(field, lay.segment(dayLine), twoDigitDay(date));
            w.left(field, month.x + 2, month.x + month.length, m.vocabulary.monthName(date.month()), lay.y(dayLine));
            // The start year stands on its own line's Y and the end year on the end day's Y.
            w.left(field, year.x + 1, year.x + year.length, twoDigitYear(date), yearY);
        };
        writeDate(TextField::StudyStart, d.studyStart, L::StudyStartDay, year.y);
        writeDate(TextField::StudyEnd, d.studyEnd, L::StudyEndDay, lay.y(L::StudyEndDay));

        w.setFont(m.fonts.font(RoleSchool));
        // Centred on the sheet's centre X, limited both by the line and by the page the centre
        // lies on.
        w.centred(TextField::School1, L::School1, lay.centreXmm, d.schoolLine1, lay.y(L::School1));
        w.centred(TextField::School2, L::School2, lay.centreXmm, d.schoolLine2, lay.y(L::School2));
    }
    if (parts.profession) {
        w.setFont(m.fonts.font(RoleProfession));
        const LinePos &lower = lay[L::Profession3];
        w.left(TextField::Profession1, L::Profession1, 1, d.professionLine1);
        // The middle line has no layout line of its own: it is ruled like the lower one.
        w.left(TextField::Profession2, lower.x, lower.x + lower.length, d.professionLine2,
               (lay.y(L::Profession1) + lay.y(L::Profession3)) / 2);
        // The lower line starts exactly at its X, while the first starts 1 mm in.
        w.left(TextField::Profession3, L::Profession3, 0, d.professionLine3);
    }
}

RenderResult drawFrontData(DrawSurface &s, const Document &m, const RenderRequest &request)
{
    RenderResult result;
    FieldWriter w(s, m.layout, request.options.fitLongTexts, &result.overflows);
    const PartSwitches &parts = request.parts;
    // Group data are drawn even when the row has no graduate; the result then holds only their
    // overflows.
    drawFrontGroupData(w, m, parts);
    const Graduate *graduate = m.graduate(request.graduate);
    if (!graduate)
        return result;
    const BlankLayout &lay = m.layout;

    if (parts.seriesAndNumber) {
        w.setFont(m.fonts.font(RoleSeriesNumber));
        w.left(TextField::Series, L::Series, 1, graduate->series);
        // The number starts 3 mm into its line and the series 1 mm into its own.
        w.left(TextField::Number, L::Number, 3, graduate->number);
    }
    const QFont &fio = m.fonts.font(RoleFullName);
    w.setFont(fio);
    if (parts.fullName) {
        const NameLines name = splitFullName(graduate->fullName);
        w.centred(TextField::FullName1, L::FullName1, lay.centreXmm, name.line1, lay.y(L::FullName1));
        w.centred(TextField::FullName2, L::FullName2, lay.centreXmm, name.line2, lay.y(L::FullName2));
        // The gender endings are set small and bold in the full name's family, straight on the
        // surface and outside the writer's fitting; the table sets its own font afterwards.
        applyFieldFont(s, smallBold(fio.family()));
        const bool female = isFemale(graduate->gender);
        drawTextMm(s, lay.x(L::TopGenderEnding) + 1, topGenderEnding(female), lay.y(L::TopGenderEnding));
        drawTextMm(s, lay.x(L::LowerGenderEnding) + 1, lowerGenderEnding(female), lay.y(L::LowerGenderEnding));
    }
    if (parts.marks) {
        result.tableDrawn = true;
        FrontTable(w, m, request.options, *graduate).draw(&result);
        // The hint stays whenever the free attestation lines are used, whether they are filled or
        // empty.
        if (result.attestation != AttestationEntry::NotApplicable)
            result.hint = AttestationEntryHint;
    }
    return result;
}

// The qualification on the blank's lines: the first on its own short line,
// the others one row apart from the fourth line's X. With fitting on, the
// typed paragraphs are wrapped to those lines; when they need more lines than
// the blank has, the whole text is condensed, then set smaller, as a single
// line would be, until it takes no more.
void drawQualification(FieldWriter &w, const BlankLayout &lay, const QStringList &paragraphs)
{
    constexpr int Rows = 5;
    // Three intervals lie between the first line and the fourth: rows stand one pitch apart from
    // the first line's Y, and the fifth row lies one pitch below the fourth line.
    const double pitch = (lay.y(L::Qualification4) - lay.y(L::Qualification1)) / 3;
    const LinePos &first = lay[L::Qualification1];
    const LinePos &others = lay[L::Qualification4];
    const auto x = [&](int row) { return row == 0 ? first.x + 1 : others.x + 1; };
    const auto right = [&](int row) { return row == 0 ? first.x + first.length : others.x + others.length; };
    // Wraps with the font now in force, so each setFont can change the number of lines it gives.
    const auto wrapped = [&] {
        return TextFit::wrapParagraphs(
            paragraphs, [&](int row) { return w.roomFrom(x(row), right(row)); },
            [&w](const QString &text) { return w.width(text); });
    };
    // A copy, because w.setFont during the search replaces the writer's font.
    const QFont fieldFont = w.font();
    // Without fitting, each typed paragraph takes one row as it was typed.
    QStringList lines = paragraphs;
    if (w.fits()) {
        lines = wrapped();
        if (lines.size() > Rows) {
            const TextFit::Setting setting =
                TextFit::choose(qMax(0.0, fieldFont.pointSizeF()), Rows, [&](int stretch, double size) {
                    w.setFont(TextFit::fontAt(fieldFont, stretch, size));
                    return int(wrapped().size());
                });
            // If no setting brings the text within five rows, the field font is used and the
            // excess lines are reported below.
            w.setFont(setting.fits ? TextFit::fontAt(fieldFont, setting.stretch, setting.pointSize) : fieldFont);
            lines = wrapped();
        }
    }
    for (int row = 0; row < Rows; ++row)
        w.left(TextField::Qualification, x(row), right(row), lines.value(row), first.y + row * pitch, row);
    // Lines that got no row are reported as left out, with no room.
    for (int row = Rows; row < lines.size(); ++row) {
        if (!lines.at(row).isEmpty())
            w.reportLeftOut(TextField::Qualification, row, lines.at(row));
    }
    if (w.font() != fieldFont)
        w.setFont(fieldFont);
}

RenderResult drawBackData(DrawSurface &s, const Document &m, const RenderRequest &request)
{
    RenderResult result;
    FieldWriter w(s, m.layout, request.options.fitLongTexts, &result.overflows);
    const PartSwitches &parts = request.parts;
    const BlankLayout &lay = m.layout;
    const GroupData &d = m.groupData;
    // One font serves every field on the back side.
    w.setFont(m.fonts.font(RoleBackSide));
    if (parts.qualification) {
        // The commission date is written in three parts: the day and the month centred in their
        // segments, and the year 1 mm into its line.
        w.inSegment(TextField::CommissionDate, lay.segment(L::CommissionDay), twoDigitDay(d.commissionDecisionDate));
        w.inSegment(TextField::CommissionDate, lay.segment(L::CommissionMonth),
                    m.vocabulary.monthName(d.commissionDecisionDate.month()));
        w.left(TextField::CommissionDate, L::CommissionYear, 1, twoDigitYear(d.commissionDecisionDate));
        drawQualification(w, lay, d.qualificationLines);
    }
    if (parts.signatories) {
        w.left(TextField::CommissionHead, L::CommissionHead, 1, d.commissionHead);
        w.left(TextField::Director, L::Director, 1, d.director);
    }
    if (parts.issueDateAndRegistration) {
        // Without a graduate the registration number is left out, while the issue date is still
        // drawn.
        if (const Graduate *graduate = m.graduate(request.graduate))
            w.left(TextField::RegistrationNumber, L::RegistrationNumber, 1, graduate->registrationNumber);
        w.inSegment(TextField::IssueDate, lay.segment(L::IssueDay), twoDigitDay(d.issueDate));
        w.inSegment(TextField::IssueDate, lay.segment(L::IssueMonth), m.vocabulary.monthName(d.issueDate.month()));
        w.left(TextField::IssueDate, L::IssueYear, 1, twoDigitYear(d.issueDate));
    }
    return result;
}

QPoint drawFrontBlank(DrawSurface &s, const Document &m)
{
    const BlankLayout &lay = m.layout;
    // Imitation letters are 14 high at zoom 1; the fixed Y values and the X offsets below are in
    // millimetres.
    setImitationFont(s, s.mapping().zoomFactor(), 14);

    drawCentredTextMm(s, lay.centreXmm, QStringLiteral("ДОДАТОК ДО ДИПЛОМА"), 13);
    drawCentredTextMm(s, lay.centreXmm, QStringLiteral("кваліфікованого робітника"), 18);
    drawTextMm(s, lay.x(L::Series) + lay.length(L::Series) + 1, QStringLiteral("№"), lay.y(L::Series));
    drawTextMm(s, lay.x(L::FullName1), QStringLiteral("навча"), lay.y(L::StudyStartDay));
    drawTextMm(s, lay.x(L::StudyStartDay) - 5, QStringLiteral("з"), lay.y(L::StudyStartDay));
    drawTextMm(s, lay.x(L::StudyStartYear) - 5, QStringLiteral("20"), lay.y(L::StudyStartYear));
    // Rules for the end date's month and year, 28 mm and 7 mm long, drawn on the end day's Y.
    drawHorizontalLineMm(s, lay.x(L::StudyStartMonth), 28, lay.y(L::StudyEndDay));
    drawHorizontalLineMm(s, lay.x(L::StudyStartYear), 7, lay.y(L::StudyEndDay));
    drawTextMm(s, lay.x(L::StudyEndDay) - 5, QStringLiteral("по"), lay.y(L::StudyEndDay));
    drawTextMm(s, lay.x(L::StudyStartYear) - 5, QStringLiteral("20"), lay.y(L::StudyEndDay));
    drawTextMm(s, lay.x(L::School1), QStringLiteral("у"), lay.y(L::School1));
    drawTextMm(s, lay.x(L::FullName1), QStringLiteral("за професією"), lay.y(L::Profession1));
    // The ruled middle profession line, halfway between the first and third lines.
    drawHorizontalLineMm(s, lay.x(L::FullName1), 98, (lay.y(L::Profession1) + lay.y(L::Profession3)) / 2);
    drawTextMm(s, lay.x(L::FullName1), QStringLiteral("і одержа"), lay.y(L::LowerGenderEnding));
    drawTextMm(s, lay.x(L::LowerGenderEnding) + 11, QStringLiteral("такі оцінки з навчальних предметів:"),
               lay.y(L::LowerGenderEnding));
    drawTextMm(s, lay.x(L::LeftFirstSubject) + 18, QStringLiteral("назва предмета"), lay.y(L::LeftFirstSubject) - 5);
    drawTextMm(s, lay.x(L::LeftFirstMark) + 12, QStringLiteral("бал"), lay.y(L::LeftFirstMark) - 5);

    // The ruled rows of the table that are not layout lines themselves.
    auto rule = [&s](Segment subj, Segment mark, double pitch, int rowsInBoth) {
        // subj and mark are copies: each step moves both down one pitch and rules them, and then
        // the mark column gets one more rule on its own. The left page gets 6 + 1 rules and the
        // right page 21 + 1.
        for (int i = 0; i < rowsInBoth; ++i) {
            subj.y += pitch;
            mark.y += pitch;
            segmentLine(s, subj);
            segmentLine(s, mark);
        }
        mark.y += pitch;
        segmentLine(s, mark);
    };
    // The same pitches as FrontTable's leftPitch and rightPitch, so the ruled lines and the drawn
    // rows line up.
    const double pL = (lay.y(L::LeftLastRow) - lay.y(L::LeftFirstSubject)) / 7;
    const double pR = (lay.y(L::RightLastRow) - lay.y(L::RightFirstSubject)) / 22;
    rule(lay.segment(L::LeftFirstSubject), lay.segment(L::LeftFirstMark), pL, 6);
    rule(lay.segment(L::RightFirstSubject), lay.segment(L::RightFirstMark), pR, 21);

    const double scale = s.mapping().scale();
    // A point five right-page rows above the last row, at that row's X, converted by the scale
    // alone and rounded.
    return QPoint(Numbers::nearest(lay.x(L::RightLastRow) * scale),
                  Numbers::nearest((lay.y(L::RightLastRow) - 5 * pR) * scale));
}

void drawBackBlank(DrawSurface &s, const Document &m)
{
    const BlankLayout &lay = m.layout;
    // Back-side imitation letters are 13 high at zoom 1.
    setImitationFont(s, s.mapping().zoomFactor(), 13);
    const int left = lay.x(L::Qualification4);
    // The qualification pitch as drawQualification computes it; the two rules are drawn one and
    // two steps above the fourth qualification line.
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
    // The height is read before the italic change and set again after each setFont, so the italic
    // and upright labels keep it.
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

RenderRequest shownSide(const ViewState &view)
{
    // The request mirrors the view: the current row, the side shown, the parts switched on and the
    // table options.
    RenderRequest request;
    request.graduate = view.currentRow();
    request.backSide = view.backSide();
    request.parts = view.parts();
    request.options = view.tableOptions();
    return request;
}

RenderResult BlankRenderer::drawData(DrawSurface &surface, const RenderRequest &request) const
{
    if (request.backSide)
        return drawBackData(surface, m_document, request);
    return drawFrontData(surface, m_document, request);
}

void BlankRenderer::drawSchoolLine(DrawSurface &surface, LineId line, const QString &text,
                                   const TableOptions &options) const
{
    const BlankLayout &lay = m_document.layout;
    // No overflow list: the line is fitted when the options ask for it, but nothing is reported.
    FieldWriter w(surface, lay, options.fitLongTexts, nullptr);
    w.setFont(m_document.fonts.font(RoleSchool));
    w.centred(line == L::School1 ? TextField::School1 : TextField::School2, line, lay.centreXmm, text, lay.y(line));
}

RenderResult BlankRenderer::examine(const RenderRequest &request) const
{
    const PrinterMetrics metrics;
    // Draws into a recording surface with a printer mapping, so overflows, table problems and the
    // attestation state are measured as on paper.
    RecordingSurface surface(SurfaceKind::Printer, DeviceMapping::forPrinter(metrics));
    // A starting font for the surface before any field font is put in force.
    surface.setFont(QFont(QStringLiteral("Times New Roman")));
    return drawData(surface, request);
}

QPoint BlankRenderer::drawBlank(DrawSurface &surface, bool backSide) const
{
    if (backSide) {
        drawBackBlank(surface, m_document);
        // The back side has no attestation entry field, so a null point is returned.
        return {};
    }
    return drawFrontBlank(surface, m_document);
}
