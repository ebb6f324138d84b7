/*
 * Paints an item-view row with up to two right-aligned marks showing which sides are printed,
 * taken from two custom data roles. Rows with neither mark are painted the standard way. Otherwise
 * the background is drawn without text, then the name in a narrowed rectangle, then the marks in
 * two fixed-width slots.
 */
#include "printmarkdelegate.h"

#include <QApplication>
#include <QPainter>

void PrintMarkDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool front = index.data(FrontPrintedRole).toBool();
    const bool back = index.data(BackPrintedRole).toBool();
    // No mark: the row looks exactly as without this delegate.
    if (!front && !back) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QFont small = option.font;
    // 80% of the item font, never under 6 points: 9 pt gives 7.2 pt, 7 pt gives 6 pt.
    small.setPointSizeF(qMax(6.0, small.pointSizeF() * 0.8));
    const QFontMetrics metrics(small);
    // Both places are kept, so the marks of one side stand in a column.
    const int slot = metrics.horizontalAdvance(QStringLiteral("2-3 ✓")) + 6;
    const int marksWidth = 2 * slot;

    // The name gives way to the marks rather than running under them.
    QStyleOptionViewItem nameOption = option;
    nameOption.rect.setRight(option.rect.right() - marksWidth);
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Background and selection are drawn with the text removed, so the name is not drawn twice
    // when painted into the narrower rectangle.
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    QStyledItemDelegate::paint(painter, nameOption, index);

    painter->save();
    painter->setFont(small);
    const bool selected = option.state & QStyle::State_Selected;
    // Selected rows use the palette's highlighted-text colour so the marks stay readable; other
    // rows use a fixed colour.
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : QColor(0x1e, 0x7b, 0x34));
    QRect place(option.rect.right() - marksWidth, option.rect.top(), slot, option.rect.height());
    if (front)
        painter->drawText(place, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("2-3 ✓"));
    // Second slot starts where the first ends; the back mark is kept 2 pixels from the row's right
    // edge.
    place.translate(slot, 0);
    if (back)
        painter->drawText(place.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("1-4 ✓"));
    painter->restore();
}
