#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

// The rules by which a text is made to fit the room the blank gives it. They
// measure through a function, so the same rule serves every device.
namespace TextFit {

constexpr int NarrowestStretch = 85;  // per cent of the font's own width
constexpr double SmallestPointSize = 8.0;
constexpr double PointStep = 0.5;

// The font settings a text is drawn with.
struct Setting
{
    int stretch = 100;  // per cent
    double pointSize = 0;
    bool fits = true;  // false: even the smallest setting is too wide; the text keeps its own font
};

// The font at a setting: condensed to its stretch, at its point size.
QFont fontAt(const QFont &font, int stretch, double pointSize);

// The width of the text, in device units, at a stretch and a point size.
using WidthAt = std::function<int(int stretch, double pointSize)>;
// The width of a text in the font in force.
using WidthOf = std::function<int(const QString &text)>;

// A text at most `room` wide keeps its font. A wider one is condensed, down to
// 85 %; then, still condensed, set smaller in half-point steps down to 8
// points. The first setting that fits wins; with none, the font's own setting
// is given with fits false. A font of 8 points or less is only condensed.
Setting choose(double pointSize, int room, const WidthAt &width);

// The name with a "*" at each place it must break to fit `room`: the last
// space at which the line still fits. A word wider than the room alone ends
// its line (it is fitted on its own). A "*" already there stays a break.
QString breakAtSpaces(const QString &name, int room, const WidthOf &width);

// Paragraphs as printed lines: a paragraph that fits its line stays as typed;
// a longer one is broken at spaces so each line fits the room of its place
// (roomOf(0) for the first printed line, and so on). Every paragraph starts a
// new line; a word wider than its line takes a line of its own.
QStringList wrapParagraphs(const QStringList &paragraphs, const std::function<int(int line)> &roomOf,
                           const WidthOf &width);

}  // namespace TextFit
