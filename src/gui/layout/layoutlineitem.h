#pragma once

#include "core/layout/blanklayout.h"

#include <QWidget>

class PreviewMapping;

// A layout line over the preview: a thin stroke where its field's text will
// stand, at the current zoom. It shows a place in millimetres that the layout
// editor gives it; while it is dragged it shows where it would go, and the
// editor decides what becomes of that. It never writes into the layout.
class LayoutLineItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int LineHeight = 9;

    // Created hidden, named after the line (its section in a layout file),
    // at X 10, Y 10 with the line's length. `mapping` gives the pixels per
    // millimetre of the preview and must outlive the item.
    LayoutLineItem(LineId id, const PreviewMapping *mapping, QWidget *parent = nullptr);

    LineId lineId() const { return m_id; }
    // A linked line shares one coordinate with its associated line and
    // moves only along the other.
    LineKind lineKind() const { return m_kind; }
    bool isBackSide() const { return m_backSide; }

    // The place shown, in millimetres.
    const LinePos &place() const { return m_place; }
    int xMm() const { return m_place.x; }
    double yMm() const { return m_place.y; }
    int lengthMm() const { return m_place.length; }
    // Shows the line at another place: pixels and hint follow.
    void setPlace(const LinePos &place);
    void setXMm(int x);
    void setYMm(double y);

    // Pixel place and width from the millimetres after the scale changed.
    void rescale();

    // The active line is drawn dark in a dotted frame, the others light grey.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    static QString hintText(int x, double y, const QLocale &locale = QLocale());
    // Y as the hint and the status bar show it: one decimal, at least four characters.
    static QString shownY(double y, const QLocale &locale = QLocale());

signals:
    void pressed(LayoutLineItem *line, Qt::MouseButton button, const QPoint &pos);
    void dragged(LayoutLineItem *line, const QPoint &pos);
    void released(LayoutLineItem *line, Qt::MouseButton button, const QPoint &pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void placeControl();

    LineId m_id;
    LineKind m_kind;
    bool m_backSide;
    LinePos m_place;
    const PreviewMapping *m_mapping;
    bool m_active = false;
};
