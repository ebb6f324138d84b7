#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

// A stretch of a layout line, copied from it at the moment of drawing.
struct Segment
{
    int x = 0;       // whole mm from the left edge of the paper
    int length = 0;  // whole mm
    double y = 0;    // mm from the top edge of the paper
};

class IniFile;

// The 31 named layout lines, in the order they are created.
enum class LineId : int {
    Series,
    Number,
    FullName1,
    FullName2,
    StudyStartDay,
    StudyStartMonth,
    StudyStartYear,
    TopGenderEnding,
    StudyEndDay,
    Profession1,
    Profession3,
    LowerGenderEnding,
    School1,
    School2,
    LeftFirstSubject,
    LeftFirstMark,
    RightFirstSubject,
    RightFirstMark,
    LeftLastRow,
    RightLastRow,
    CommissionDay,
    CommissionMonth,
    CommissionYear,
    Qualification1,
    Qualification4,
    CommissionHead,
    Director,
    RegistrationNumber,
    IssueDay,
    IssueMonth,
    IssueYear,
};
constexpr int LineCount = 31;

// A linked line shares one coordinate with its associated line: an X-linked
// line starts where the other starts, a Y-linked one stands on its row.
enum class LineKind { Plain, XLinked, YLinked };

struct LineSpec
{
    LineId id;
    const char *name;  // also the line's section in a layout file
    bool backSide;     // pages 1 and 4 rather than the spread with the marks
    LineKind kind;
    LineId assoc;        // the associated line of a linked line, else the line itself
    const char *xField;  // dialog field of X (a linked line's is its associated line's)
    const char *yField;
    int length;  // mm, given when the line is created
};

const std::array<LineSpec, LineCount> &lineSpecs();
const LineSpec &lineSpec(LineId id);
std::optional<LineId> lineByName(const QString &name);
QVector<LineId> spreadLineIds();  // the 20 lines of the inner spread, creation order
QVector<LineId> backLineIds();    // the 11 lines of the outer side

// Where a field goes on the paper, in millimetres.
struct LinePos
{
    int x = 10;
    double y = 10.0;
    int length = 10;
};

// Every layout value drawing reads. Linked lines keep their own copy of the
// shared coordinate; applying the dialog's fields brings it level.
struct BlankLayout
{
    std::array<LinePos, LineCount> lines;  // as created: X 10, Y 10, the creation length
    int pageWidth = 210;
    int pageHeight = 148;
    int centreXmm = 54;  // the name and school lines are centred on it

    BlankLayout();

    LinePos &operator[](LineId id) { return lines[size_t(id)]; }
    const LinePos &operator[](LineId id) const { return lines[size_t(id)]; }
    int x(LineId id) const { return (*this)[id].x; }
    double y(LineId id) const { return (*this)[id].y; }
    int length(LineId id) const { return (*this)[id].length; }
    Segment segment(LineId id) const;

    // The layout of a start without a layout file: the dialog's factory values
    // applied to freshly created lines (TopGenderLine at X 16, Qual1Line 35 mm).
    static BlankLayout firstStart();
    // Every value from the built-in defaults (what "restore defaults" gives:
    // TopGenderLine at X 15, Qual1Line 30 mm).
    static BlankLayout defaults();
    // The layout loaded from a layout file at start-up, by the reading rules.
    // Keys whose values were no number or lay outside the blank took their
    // defaults; they are added to `replaced` as "[Section] Key".
    static BlankLayout fromFile(const QString &path, QStringList *replaced = nullptr);
};

// The layout settings dialog's fields, as the rules see them.
enum class FieldKind { Page, X, Y };
struct FieldSpec
{
    const char *name;
    FieldKind kind;
    double factory;  // initial content and the value of a text that is not a number
};
const QVector<FieldSpec> &fieldSpecs();
const FieldSpec *fieldSpec(const QString &name);

// The texts of the dialog's fields by field name. Rules over texts let a
// layout be built exactly as the window builds it, without any widget.
class LayoutFields
{
public:
    // Every field with its factory value, as the dialog opens the first time.
    static LayoutFields factory(const QLocale &locale = QLocale());

    QString text(const QString &name) const { return m_texts.value(name); }
    void setText(const QString &name, const QString &text) { m_texts.insert(name, text); }
    bool operator==(const LayoutFields &other) const { return m_texts == other.m_texts; }

private:
    QHash<QString, QString> m_texts;
};

namespace LayoutRules {

// X field: a whole number (0x hexadecimal too), else the factory value.
int readXField(const QString &text, int factory);
// Y field: "." and "," are both read as the decimal separator.
double readYField(const QString &text, double factory, const QLocale &locale = QLocale());
// How a Y field shows a value: shortest form, the locale's separator.
QString yFieldText(double y, const QLocale &locale = QLocale());

// The line takes X and Y from its fields.
void setFromFields(LineId id, const LayoutFields &fields, BlankLayout &layout, const QLocale &locale = QLocale());
// The line writes X and Y into its fields, except a linked coordinate.
void displayToFields(LineId id, const BlankLayout &layout, LayoutFields &fields, const QLocale &locale = QLocale());

// Fields to page size, lines and CenterXmm. Lengths are not touched.
void applySettings(const LayoutFields &fields, BlankLayout &layout, const QLocale &locale = QLocale());
// Page size and lines to fields.
void displaySettings(const BlankLayout &layout, LayoutFields &fields, const QLocale &locale = QLocale());

// Reads every value of a layout file (a missing one takes its default).
// LeftLastLine and RightLastLine keep their X and length: their Y comes from
// NonLinesData.
void readLayoutFile(const IniFile &ini, BlankLayout &layout, QStringList *replaced = nullptr);
// Writes every line's section and NonLinesData; other content stays.
void writeLayoutFile(const BlankLayout &layout, IniFile &ini, const QLocale &locale = QLocale());

// Read the file (an empty or missing name gives the defaults), show the
// values in the fields, apply the fields. Reading never fails.
void loadSettings(const QString &path, BlankLayout &layout, LayoutFields &fields, const QLocale &locale = QLocale(),
                  QStringList *replaced = nullptr);
// Writes the layout into the file, keeping the file's other content. Throws
// BlankarError naming the file when it cannot be written; the file is then
// left as it was.
void writeLayoutFileAt(const QString &path, const BlankLayout &layout, const QLocale &locale = QLocale());
// Apply the fields, then write the file (see writeLayoutFileAt).
void saveSettings(const QString &path, const LayoutFields &fields, BlankLayout &layout,
                  const QLocale &locale = QLocale());

// The section holding the values that are not lines.
inline QString nonLinesSection()
{
    return QStringLiteral("NonLinesData");
}

}  // namespace LayoutRules
