/*
 * Describes the 31 layout lines and the dialog's fields, and holds the rules that move a layout
 * between an INI layout file, the dialog's field texts and a BlankLayout. Loading reads the file
 * into the layout with range checks, shows the layout in the fields, then applies the fields back.
 * Every path therefore ends with the same field rules: linked lines pick up their shared
 * coordinate, positions stay within a page of the edges, and centreXmm is recomputed. Saving
 * applies the fields first and then writes every line's section and NonLinesData. kLines and
 * kFields are the shared tables all of these rules look up.
 */
#include "blanklayout.h"

#include "core/util/error.h"
#include "core/util/ini.h"
#include "core/util/numbers.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cmath>

namespace {

using L = LineId;
constexpr LineKind Plain = LineKind::Plain;
constexpr LineKind XLnk = LineKind::XLinked;
constexpr LineKind YLnk = LineKind::YLinked;

// Indexed by LineId, because lineSpec reads kLines[size_t(id)], so each entry must sit at its id's
// position in the enum's order. A linked line names its associated line's field for the shared
// coordinate. For example, Number reads edSeriaY just as Series does, which is how the two stand
// on one row.
const std::array<LineSpec, LineCount> kLines = {{
    {L::Series, "SeriaLine", false, Plain, L::Series, "edSeriaX", "edSeriaY", 10},
    {L::Number, "NumberLine", false, YLnk, L::Series, "edNumberX", "edSeriaY", 32},
    {L::FullName1, "Fio1Line", false, Plain, L::FullName1, "edFio1X", "edFio1Y", 98},
    {L::FullName2, "Fio2Line", false, XLnk, L::FullName1, "edFio1X", "edFio2Y", 98},
    {L::StudyStartDay, "BeginDayLine", false, Plain, L::StudyStartDay, "edBEDayX", "edBeginDateY", 10},
    {L::StudyStartMonth, "BeginMonthLine", false, YLnk, L::StudyStartDay, "edBEMonthX", "edBeginDateY", 28},
    {L::StudyStartYear, "BeginYearLine", false, YLnk, L::StudyStartDay, "edBEYearX", "edBeginDateY", 7},
    {L::TopGenderEnding, "TopGenderLine", false, YLnk, L::StudyStartDay, "edTopGenderX", "edBeginDateY", 10},
    {L::StudyEndDay, "EndDayLine", false, XLnk, L::StudyStartDay, "edBEDayX", "edEndDateY", 10},
    {L::Profession1, "Profession1Line", false, Plain, L::Profession1, "edProfession1X", "edProfession1Y", 75},
    {L::Profession3, "Profession3Line", false, XLnk, L::FullName1, "edFio1X", "edProfession3Y", 98},
    {L::LowerGenderEnding, "LowerGenderLine", false, Plain, L::LowerGenderEnding, "edLowerGenderX", "edLowerGenderY",
     10},
    {L::School1, "School1Line", false, XLnk, L::FullName1, "edFio1X", "edSchool1Y", 98},
    {L::School2, "School2Line", false, XLnk, L::FullName1, "edFio1X", "edSchool2Y", 98},
    {L::LeftFirstSubject, "LeftFirstSubjLine", false, Plain, L::LeftFirstSubject, "edLeftFirstSubjX",
     "edLeftFirstSubjY", 63},
    {L::LeftFirstMark, "LeftFirstMarkLine", false, YLnk, L::LeftFirstSubject, "edLeftFirstMarkX", "edLeftFirstSubjY",
     30},
    {L::RightFirstSubject, "RightFirstSubjLine", false, Plain, L::RightFirstSubject, "edRightFirstSubjX",
     "edRightFirstSubjY", 63},
    {L::RightFirstMark, "RightFirstMarkLine", false, YLnk, L::RightFirstSubject, "edRightFirstMarkX",
     "edRightFirstSubjY", 30},
    {L::LeftLastRow, "LeftLastLine", false, XLnk, L::LeftFirstSubject, "edLeftFirstSubjX", "edLeftLastY", 63},
    {L::RightLastRow, "RightLastLine", false, XLnk, L::RightFirstSubject, "edRightFirstSubjX", "edRightLastY", 63},
    {L::CommissionDay, "ComissiaDayLine", true, Plain, L::CommissionDay, "edComissiaDayX", "edComissiaDateY", 7},
    {L::CommissionMonth, "ComissiaMonthLine", true, YLnk, L::CommissionDay, "edComissiaMonthX", "edComissiaDateY", 26},
    {L::CommissionYear, "ComissiaYearLine", true, YLnk, L::CommissionDay, "edComissiaYearX", "edComissiaDateY", 7},
    {L::Qualification1, "Qual1Line", true, Plain, L::Qualification1, "edQual1X", "edQual1Y", 35},
    {L::Qualification4, "Qual4Line", true, Plain, L::Qualification4, "edQual4X", "edQual4Y", 75},
    {L::CommissionHead, "GolovaLine", true, Plain, L::CommissionHead, "edGolovaX", "edGolovaY", 50},
    {L::Director, "DirectorLine", true, Plain, L::Director, "edDirectorX", "edDirectorY", 50},
    {L::RegistrationNumber, "RegNumLine", true, Plain, L::RegistrationNumber, "edRegNumX", "edRegNumY", 35},
    {L::IssueDay, "DayLine", true, Plain, L::IssueDay, "edDayX", "edDateY", 10},
    {L::IssueMonth, "MonthLine", true, YLnk, L::IssueDay, "edMonthX", "edDateY", 28},
    {L::IssueYear, "YearLine", true, YLnk, L::IssueDay, "edYearX", "edDateY", 7},
}};

// The values a layout takes from a file without them, and after restoring
// the defaults. They differ from the dialog's factory values in two places
// (TopGenderLine X, Qual1Line length), and both differences show.
struct LineDefault
{
    LineId id;
    int x;
    // Y may be fractional in a file, while X and length are whole mm.
    double y;
    int length;
};
// Every spread line except LeftLastRow and RightLastRow. Those two take only Y, from NonLinesData,
// and keep the X and length they were created with.
const LineDefault kSpreadDefaults[] = {
    {L::Series, 30, 22, 10},
    {L::Number, 45, 22, 32},
    {L::FullName1, 5, 31, 98},
    {L::FullName2, 5, 38, 98},
    {L::TopGenderEnding, 15, 45, 10},
    {L::LowerGenderEnding, 19, 86, 10},
    {L::StudyStartDay, 32, 45, 10},
    {L::StudyStartMonth, 45, 45, 28},
    {L::StudyStartYear, 80, 45, 7},
    {L::StudyEndDay, 32, 51, 10},
    {L::School1, 5, 57, 98},
    {L::School2, 5, 63, 98},
    {L::Profession1, 28, 69, 75},
    {L::Profession3, 5, 80, 98},
    {L::LeftFirstSubject, 5, 99, 63},
    {L::LeftFirstMark, 73, 99, 30},
    {L::RightFirstSubject, 107, 17, 63},
    {L::RightFirstMark, 175, 17, 30},
};
// The 11 back-side lines, read after the spread and the NonLinesData rows.
const LineDefault kBackDefaults[] = {
    {L::CommissionDay, 20, 27, 7},   {L::CommissionMonth, 30, 27, 26},     {L::CommissionYear, 63, 27, 7},
    {L::Qualification1, 54, 35, 30}, {L::Qualification4, 14, 51, 75},      {L::CommissionHead, 14, 75, 50},
    {L::Director, 35, 82, 50},       {L::RegistrationNumber, 55, 122, 35}, {L::IssueDay, 15, 107, 10},
    {L::IssueMonth, 30, 107, 28},    {L::IssueYear, 66, 107, 7},
};
// Y of LeftLastRow and RightLastRow when NonLinesData lacks it. It equals the factory values of
// edLeftLastY and edRightLastY.
constexpr double kDefaultLastY = 137.0;
constexpr int kDefaultPageWidth = 210;
constexpr int kDefaultPageHeight = 148;

// The blanks and sheets any printer takes; a page outside them cannot be a
// blank and counts as unreadable, so it gives the default.
constexpr int kMinPage = 50;
constexpr int kMaxPage = 500;

// Keeps the value only within [kMinPage, kMaxPage]. For example, 297 stays 297, while 40 or 600
// gives the fallback.
int pageSize(int value, int fallback)
{
    return value >= kMinPage && value <= kMaxPage ? value : fallback;
}

// A value read from a layout file, and the keys that had to take their
// defaults because they lay outside the blank or were no number at all.
class CheckedReader
{
public:
    // replaced may be null, and then nothing is recorded.
    CheckedReader(const IniFile &ini, QStringList *replaced) : m_ini(ini), m_replaced(replaced) { }

    // The range check applies to whatever readInt returns, the default included. With PageWidth
    // 100, a missing X whose default is 175 falls outside [-100, 100] and is listed as replaced,
    // although the returned value is that same default.
    int readInt(const QString &section, const QString &key, int def, int low, int high)
    {
        const int v = m_ini.readInt(section, key, def);
        if (v >= low && v <= high)
            return v;
        note(section, key);
        return def;
    }
    double readReal(const QString &section, const QString &key, double def, double low, double high)
    {
        const double v = m_ini.readReal(section, key, def);
        // A non-finite value such as NaN or infinity is treated like an out-of-range one.
        if (std::isfinite(v) && v >= low && v <= high)
            return v;
        note(section, key);
        return def;
    }

private:
    // Entries look like "[SeriaLine] X", and the same key can appear once per call that rejected
    // it.
    void note(const QString &section, const QString &key)
    {
        if (m_replaced)
            m_replaced->append(QStringLiteral("[%1] %2").arg(section, key));
    }
    const IniFile &m_ini;
    QStringList *m_replaced;
};

// The order in which applying the fields visits the lines of the spread.
const LineId kSpreadApplyOrder[] = {
    L::Series,
    L::Number,
    L::FullName1,
    L::FullName2,
    L::TopGenderEnding,
    L::LowerGenderEnding,
    L::StudyStartDay,
    L::StudyStartMonth,
    L::StudyStartYear,
    L::StudyEndDay,
    L::Profession1,
    L::Profession3,
    L::School1,
    L::School2,
    L::LeftFirstSubject,
    L::LeftFirstMark,
    L::RightFirstSubject,
    L::RightFirstMark,
    L::LeftLastRow,
    L::RightLastRow,
};

// The dialog's fields and their factory values. Linked lines have no fields of their own, so a
// shared coordinate lives in one field: edFio1X serves FullName1, FullName2, Profession3, School1
// and School2. Lengths have no field, which is why applying fields never changes them.
const QVector<FieldSpec> kFields = {
    {"edPageHeight", FieldKind::Page, 148},   {"edPageWidth", FieldKind::Page, 210},
    {"edSeriaY", FieldKind::Y, 22.0},         {"edSeriaX", FieldKind::X, 30},
    {"edNumberX", FieldKind::X, 45},          {"edFio1Y", FieldKind::Y, 31.0},
    {"edFio2Y", FieldKind::Y, 38.0},          {"edFio1X", FieldKind::X, 5},
    {"edSchool1Y", FieldKind::Y, 57.0},       {"edSchool2Y", FieldKind::Y, 63.0},
    {"edBEDayX", FieldKind::X, 32},           {"edBEMonthX", FieldKind::X, 45},
    {"edBEYearX", FieldKind::X, 80},          {"edBeginDateY", FieldKind::Y, 45.0},
    {"edEndDateY", FieldKind::Y, 51.0},       {"edTopGenderX", FieldKind::X, 16},
    {"edLowerGenderY", FieldKind::Y, 86.0},   {"edLowerGenderX", FieldKind::X, 19},
    {"edProfession1Y", FieldKind::Y, 69.0},   {"edProfession3Y", FieldKind::Y, 80.0},
    {"edProfession1X", FieldKind::X, 28},     {"edLeftFirstSubjY", FieldKind::Y, 99.0},
    {"edLeftLastY", FieldKind::Y, 137.0},     {"edLeftFirstSubjX", FieldKind::X, 5},
    {"edLeftFirstMarkX", FieldKind::X, 73},   {"edRightFirstSubjY", FieldKind::Y, 17.0},
    {"edRightLastY", FieldKind::Y, 137.0},    {"edRightFirstSubjX", FieldKind::X, 107},
    {"edRightFirstMarkX", FieldKind::X, 175}, {"edDayX", FieldKind::X, 15},
    {"edMonthX", FieldKind::X, 30},           {"edYearX", FieldKind::X, 66},
    {"edDateY", FieldKind::Y, 107.0},         {"edComissiaDayX", FieldKind::X, 20},
    {"edComissiaMonthX", FieldKind::X, 30},   {"edComissiaYearX", FieldKind::X, 63},
    {"edComissiaDateY", FieldKind::Y, 27.0},  {"edQual1Y", FieldKind::Y, 35.0},
    {"edQual1X", FieldKind::X, 54},           {"edQual4Y", FieldKind::Y, 51.0},
    {"edQual4X", FieldKind::X, 14},           {"edRegNumY", FieldKind::Y, 122.0},
    {"edRegNumX", FieldKind::X, 55},          {"edDirectorY", FieldKind::Y, 82.0},
    {"edDirectorX", FieldKind::X, 35},        {"edGolovaY", FieldKind::Y, 75.0},
    {"edGolovaX", FieldKind::X, 14},
};

// Every field name kLines uses appears in kFields, so the lookup succeeds for those. An unknown
// name trips the assertion in debug builds and yields 0 otherwise.
double factoryOf(const char *field)
{
    const FieldSpec *spec = fieldSpec(QLatin1String(field));
    Q_ASSERT(spec);
    return spec ? spec->factory : 0;
}

// A line's section in the layout file is its name from kLines.
QString sectionOf(LineId id)
{
    return QLatin1String(lineSpec(id).name);
}

// Key names inside each line's section.
const QString kX = QStringLiteral("X");
const QString kY = QStringLiteral("Y");
const QString kL = QStringLiteral("L");

}  // namespace

const std::array<LineSpec, LineCount> &lineSpecs()
{
    return kLines;
}

// No bounds check is made, so id must be one of the enum's values.
const LineSpec &lineSpec(LineId id)
{
    return kLines[size_t(id)];
}

// Linear, case-sensitive scan over the 31 names, returning nullopt for any other text.
std::optional<LineId> lineByName(const QString &name)
{
    for (const LineSpec &s : kLines) {
        if (name == QLatin1String(s.name))
            return s.id;
    }
    return std::nullopt;
}

// Table order, which is creation order, gives the 20 lines whose backSide is false.
QVector<LineId> spreadLineIds()
{
    QVector<LineId> ids;
    for (const LineSpec &s : kLines) {
        if (!s.backSide)
            ids << s.id;
    }
    return ids;
}

QVector<LineId> backLineIds()
{
    QVector<LineId> ids;
    for (const LineSpec &s : kLines) {
        if (s.backSide)
            ids << s.id;
    }
    return ids;
}

// Only lengths come from the table. X and Y keep LinePos's 10 until fields are applied or a file
// is read.
BlankLayout::BlankLayout()
{
    for (const LineSpec &s : kLines)
        lines[size_t(s.id)].length = s.length;
}

// A copy, so later changes to the layout do not move a segment already taken.
Segment BlankLayout::segment(LineId id) const
{
    const LinePos &p = (*this)[id];
    return Segment {p.x, p.length, p.y};
}

// applySettings sets positions, page size and centreXmm but not lengths. Lengths therefore stay
// the creation lengths from kLines (Qual1Line 35 mm), unlike in defaults().
BlankLayout BlankLayout::firstStart()
{
    BlankLayout layout;
    LayoutRules::applySettings(LayoutFields::factory(), layout);
    return layout;
}

// An empty path makes loadSettings skip loading, so every key is missing. Each value then comes
// from kSpreadDefaults, kBackDefaults and kDefaultLastY, followed by the usual display-and-apply
// round trip.
BlankLayout BlankLayout::defaults()
{
    return fromFile(QString());
}

// fields is only scratch for the display-and-apply round trip, and the caller receives the layout
// alone.
BlankLayout BlankLayout::fromFile(const QString &path, QStringList *replaced)
{
    BlankLayout layout;
    LayoutFields fields = LayoutFields::factory();
    LayoutRules::loadSettings(path, layout, fields, QLocale(), replaced);
    return layout;
}

const QVector<FieldSpec> &fieldSpecs()
{
    return kFields;
}

// The pointer points into the static table and stays valid; an unknown name gives nullptr.
const FieldSpec *fieldSpec(const QString &name)
{
    for (const FieldSpec &f : kFields) {
        if (name == QLatin1String(f.name))
            return &f;
    }
    return nullptr;
}

// Y fields show one decimal with the locale's separator, so 22.0 becomes 22,0 under a comma
// locale. X and Page fields show the whole number.
LayoutFields LayoutFields::factory(const QLocale &locale)
{
    LayoutFields fields;
    for (const FieldSpec &f : kFields) {
        const QString name = QLatin1String(f.name);
        if (f.kind == FieldKind::Y)
            fields.setText(name, locale.toString(f.factory, 'f', 1));
        else
            fields.setText(name, QString::number(int(f.factory)));
    }
    return fields;
}

namespace LayoutRules {

// Whenever parsing fails the factory value is returned explicitly, whatever parseInt left in v.
int readXField(const QString &text, int factory)
{
    int v = factory;
    return IniFile::parseInt(text, &v) ? v : factory;
}

double readYField(const QString &text, double factory, const QLocale &locale)
{
    // Whichever separator was typed is read as the locale's, so 22.5 and
    // 22,5 mean the same on every system.
    QString t = text;
    const QString point = locale.decimalPoint();
    // Only a locale whose separator is exactly "," or "." gets the swap; any other separator
    // leaves the text as typed.
    if (point == QLatin1String(","))
        t.replace(QLatin1Char('.'), QLatin1Char(','));
    else if (point == QLatin1String("."))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    QLocale strict = locale;
    // Group separators are refused, so text that parses only with grouping gives the factory
    // value.
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = strict.toDouble(t.trimmed(), &ok);
    // A non-finite result is refused as well and gives the factory value.
    return ok && std::isfinite(v) ? v : factory;
}

QString yFieldText(double y, const QLocale &locale)
{
    return Numbers::shortest(y, locale);
}

// A linked line reads its associated line's field here and so takes the shared coordinate. The
// bounds use the layout's current page size, so the page must already be set.
void setFromFields(LineId id, const LayoutFields &fields, BlankLayout &layout, const QLocale &locale)
{
    const LineSpec &spec = lineSpec(id);
    LinePos &p = layout[id];
    // Positions stay within reach of the page, as in a layout file.
    const int xFactory = int(factoryOf(spec.xField));
    p.x = readXField(fields.text(QLatin1String(spec.xField)), xFactory);
    // An out-of-reach value gives the factory value, not the previous one. For example, with page
    // width 210, an X text of 250 gives the field's factory X.
    if (p.x < -layout.pageWidth || p.x > layout.pageWidth)
        p.x = xFactory;
    p.y = readYField(fields.text(QLatin1String(spec.yField)), factoryOf(spec.yField), locale);
    if (p.y < -layout.pageHeight || p.y > layout.pageHeight)
        p.y = factoryOf(spec.yField);
}

void displayToFields(LineId id, const BlankLayout &layout, LayoutFields &fields, const QLocale &locale)
{
    // A linked line never writes the coordinate it shares, so it cannot put
    // a stale value into its associated line's field.
    const LineSpec &spec = lineSpec(id);
    const LinePos &p = layout[id];
    if (spec.kind != LineKind::XLinked)
        fields.setText(QLatin1String(spec.xField), QString::number(p.x));
    if (spec.kind != LineKind::YLinked)
        fields.setText(QLatin1String(spec.yField), yFieldText(p.y, locale));
}

// The page size is set first because setFromFields checks every position against it. A page text
// that does not parse, or lies outside 50 to 500, gives 210 or 148.
void applySettings(const LayoutFields &fields, BlankLayout &layout, const QLocale &locale)
{
    layout.pageWidth =
        pageSize(readXField(fields.text(QStringLiteral("edPageWidth")), kDefaultPageWidth), kDefaultPageWidth);
    layout.pageHeight =
        pageSize(readXField(fields.text(QStringLiteral("edPageHeight")), kDefaultPageHeight), kDefaultPageHeight);
    for (LineId id : kSpreadApplyOrder)
        setFromFields(id, fields, layout, locale);
    // centreXmm follows FullName1 once the spread lines are placed. With the factory X 5 and
    // length 98, it is 5 + 49 = 54.
    layout.centreXmm = layout.x(LineId::FullName1) + Numbers::nearest(layout.length(LineId::FullName1) / 2.0);
    // Back lines come last, after the centre, and do not affect it.
    for (LineId id : backLineIds())
        setFromFields(id, fields, layout, locale);
}

// Every line is visited in table order. Because linked lines skip the shared coordinate, each
// shared field is written only by the line that owns it.
void displaySettings(const BlankLayout &layout, LayoutFields &fields, const QLocale &locale)
{
    fields.setText(QStringLiteral("edPageWidth"), QString::number(layout.pageWidth));
    fields.setText(QStringLiteral("edPageHeight"), QString::number(layout.pageHeight));
    for (const LineSpec &s : kLines)
        displayToFields(s.id, layout, fields, locale);
}

void readLayoutFile(const IniFile &ini, BlankLayout &layout, QStringList *replaced)
{
    CheckedReader read(ini, replaced);
    // The page first: the lines must lie within its reach. A calibration may
    // shift a line past the edge (the printer's margin makes up for it), so
    // a position may lie up to a page's size beyond either edge.
    const QString nonLines = nonLinesSection();
    layout.pageWidth = read.readInt(nonLines, QStringLiteral("PageWidth"), kDefaultPageWidth, kMinPage, kMaxPage);
    layout.pageHeight = read.readInt(nonLines, QStringLiteral("PageHeight"), kDefaultPageHeight, kMinPage, kMaxPage);
    // The page size just read bounds every position below. Height is a double so it can bound
    // readReal directly.
    const int width = layout.pageWidth;
    const double height = layout.pageHeight;
    auto readLine = [&](const LineDefault &d) {
        const QString section = sectionOf(d.id);
        LinePos &p = layout[d.id];
        p.x = read.readInt(section, kX, d.x, -width, width);
        p.y = read.readReal(section, kY, d.y, -height, height);
        // Length runs from 1 mm to the page width.
        p.length = read.readInt(section, kL, d.length, 1, width);
    };
    for (const LineDefault &d : kSpreadDefaults)
        readLine(d);
    // LeftLastRow and RightLastRow take Y from NonLinesData, so the Y written in their own
    // sections is never read back.
    layout[LineId::LeftLastRow].y =
        read.readReal(nonLines, QStringLiteral("LeftLastY"), kDefaultLastY, -height, height);
    layout[LineId::RightLastRow].y =
        read.readReal(nonLines, QStringLiteral("RightLastY"), kDefaultLastY, -height, height);
    for (const LineDefault &d : kBackDefaults)
        readLine(d);
}

// Writes all 31 sections, including LeftLastLine and RightLastLine, whose section Y readLayoutFile
// ignores in favour of NonLinesData.
void writeLayoutFile(const BlankLayout &layout, IniFile &ini, const QLocale &locale)
{
    for (const LineSpec &s : kLines) {
        const QString section = QLatin1String(s.name);
        const LinePos &p = layout[s.id];
        ini.writeInt(section, kX, p.x);
        ini.writeReal(section, kY, p.y, locale);
        ini.writeInt(section, kL, p.length);
    }
    const QString nonLines = nonLinesSection();
    ini.writeReal(nonLines, QStringLiteral("LeftLastY"), layout.y(LineId::LeftLastRow), locale);
    ini.writeReal(nonLines, QStringLiteral("RightLastY"), layout.y(LineId::RightLastRow), locale);
    ini.writeInt(nonLines, QStringLiteral("PageWidth"), layout.pageWidth);
    ini.writeInt(nonLines, QStringLiteral("PageHeight"), layout.pageHeight);
}

void loadSettings(const QString &path, BlankLayout &layout, LayoutFields &fields, const QLocale &locale,
                  QStringList *replaced)
{
    IniFile ini;
    // A file that cannot be read counts as one without keys, like a missing one.
    if (!path.isEmpty() && !ini.load(path))
        ini = IniFile();
    readLayoutFile(ini, layout, replaced);
    // Showing the read values in the fields and applying them back puts the file's values through
    // the dialog's rules: linked lines take their shared coordinate, and centreXmm is recomputed.
    displaySettings(layout, fields, locale);
    applySettings(fields, layout, locale);
}

void writeLayoutFileAt(const QString &path, const BlankLayout &layout, const QLocale &locale)
{
    // Throws, so no later step runs after any failure.
    auto fail = [&path](const QString &reason) {
        throw BlankarError(QStringLiteral("Не вдалося зберегти макет бланка у файл \"%1\".\n\n%2")
                               .arg(QDir::toNativeSeparators(path), reason));
    };
    if (path.isEmpty())
        fail(QStringLiteral("Не вказано ім'я файлу."));
    IniFile ini;
    QString error;
    // Other sections of an existing file are kept, so it must be read first.
    if (!ini.load(path, &error))
        fail(QStringLiteral("Файл не вдалося прочитати: %1").arg(error));
    writeLayoutFile(layout, ini, locale);
    // The save error is thrown as it stands, under the heading that names the file.
    if (!ini.save(path, &error))
        fail(error);
}

// layout is changed by the apply step even when writing then throws.
void saveSettings(const QString &path, const LayoutFields &fields, BlankLayout &layout, const QLocale &locale)
{
    applySettings(fields, layout, locale);
    writeLayoutFileAt(path, layout, locale);
}

}  // namespace LayoutRules
