/*
 * Makes texts fit the width the blank gives them, measuring only through width functions the
 * caller passes in, so the same rules work on any device. choose finds a font setting for one line
 * by condensing first and shrinking second. fontAt turns that setting into a font to draw with.
 * breakAtSpaces marks with "*" the places where a long name must break, and wrapParagraphs splits
 * paragraphs into printed lines whose room may differ by position.
 */
#include "textfit.h"

#include <QtGlobal>

namespace TextFit {

QFont fontAt(const QFont &font, int stretch, double pointSize)
{
    QFont f = font;
    f.setStretch(stretch);
    // A size of 0 or less keeps the font's own size.
    if (pointSize > 0)
        f.setPointSizeF(pointSize);
    return f;
}

Setting choose(double pointSize, int room, const WidthAt &width)
{
    const int natural = width(100, pointSize);
    if (natural <= room)
        return {100, pointSize, true};

    // Start near the stretch the ratio suggests and walk to the widest that fits.
    int stretch = qBound(NarrowestStretch, int(100.0 * room / natural), 99);
    while (stretch > NarrowestStretch && width(stretch, pointSize) > room)
        --stretch;
    if (width(stretch, pointSize) <= room) {
        // The guess may sit below the widest stretch that fits, so the loop climbs back up,
        // stopping before 100, which is already known to be too wide.
        while (stretch < 99 && width(stretch + 1, pointSize) <= room)
            ++stretch;
        return {stretch, pointSize, true};
    }
    // Smaller sizes are tried only at the narrowest stretch. The epsilon lets 8.0 be reached
    // despite floating steps: from 10 points it tries 9.5, 9, 8.5 and 8. From 8 points or less the
    // loop does not run.
    for (double size = pointSize - PointStep; size >= SmallestPointSize - 1e-9; size -= PointStep) {
        if (width(NarrowestStretch, size) <= room)
            return {NarrowestStretch, size, true};
    }
    return {100, pointSize, false};
}

QString breakAtSpaces(const QString &name, int room, const WidthOf &width)
{
    QStringList out;
    // Each piece between existing "*" marks is broken on its own.
    const QStringList pieces = name.split(QLatin1Char('*'));
    for (QString piece : pieces) {
        while (width(piece) > room) {
            int at = -1;
            for (int space = piece.indexOf(QLatin1Char(' ')); space >= 0;
                 space = piece.indexOf(QLatin1Char(' '), space + 1)) {
                const QString head = piece.left(space).trimmed();
                if (head.isEmpty())
                    continue;
                const bool fits = width(head) <= room;
                // Stop at the first head that is too wide and keep the last space that fitted. If
                // even the first word is too wide, it still takes that space.
                if (!fits && at >= 0)
                    break;
                at = space;  // the first word stands alone even when it is too wide
                if (!fits)
                    break;
            }
            // No space with a non-empty head before it, so the piece is kept whole even when it is
            // too wide.
            if (at < 0)
                break;  // a single word: fitted as it is
            out << piece.left(at).trimmed();
            piece = piece.mid(at + 1).trimmed();
        }
        out << piece;
    }
    return out.join(QLatin1Char('*'));
}

QStringList wrapParagraphs(const QStringList &paragraphs, const std::function<int(int line)> &roomOf,
                           const WidthOf &width)
{
    QStringList lines;
    for (const QString &paragraph : paragraphs) {
        // The room depends on how many lines have been printed so far, so the third printed line
        // gets roomOf(2).
        if (width(paragraph) <= roomOf(int(lines.size()))) {
            lines << paragraph;
            continue;
        }
        QString line;
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &word : words) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // The first word on a line is always taken, even when it is too wide for it.
            if (line.isEmpty() || width(longer) <= roomOf(int(lines.size()))) {
                line = longer;
            } else {
                lines << line;
                line = word;
            }
        }
        lines << line;
    }
    return lines;
}

}  // namespace TextFit
