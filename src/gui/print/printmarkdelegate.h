#pragma once

#include <QStyledItemDelegate>

// Draws a graduate's row with two small marks at its right end, "2-3 ✓" and
// "1-4 ✓", for the sides the print journal holds; the item's data say which.
class PrintMarkDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum Role { FrontPrintedRole = Qt::UserRole + 40, BackPrintedRole };

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
