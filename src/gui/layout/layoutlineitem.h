#pragma once

#include "core/layout/blanklayout.h"

#include <QWidget>

class LayoutSpinEdit;
class PreviewMapping;

// A layout line over the preview: a thin stroke where its field's text will
// stand, at the current zoom. It is a view of one line of the layout; the
// millimetres it shows and changes are the layout's own values.
class LayoutLineItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int LineHeight = 9;

    // Created hidden at X 10, Y 10, length 10. `values` is the line's place in
    // the layout (a line of its own when null); `mapping` gives the pixels
    // per millimetre of the preview.
    LayoutLineItem(const QString &name, bool backSide, LinePos *values, const PreviewMapping *mapping,
             QWidget *parent = nullptr);
    LayoutLineItem(const QString &name, bool backSide, LayoutSpinEdit *editX, LayoutSpinEdit *editY, int length,
             LinePos *values, const PreviewMapping *mapping, QWidget *parent = nullptr);

    int X() const { return m_values->x; }
    void setX(int x);
    double Y() const { return m_values->y; }
    // Writing the value the line already has changes nothing, not even the hint.
    void setY(double y);
    int Length() const { return m_values->length; }
    void setLength(int length);

    LayoutSpinEdit *edX() const { return m_edX; }
    void setEdX(LayoutSpinEdit *edit) { m_edX = edit; }
    LayoutSpinEdit *edY() const { return m_edY; }
    void setEdY(LayoutSpinEdit *edit) { m_edY = edit; }
    bool IsDragging() const { return m_isDragging; }
    void setIsDragging(bool on) { m_isDragging = on; }
    bool IsBackSide() const { return m_isBackSide; }

    LineKind lineKind() const { return m_kind; }
    bool isActiveLook() const { return m_black; }

    // Pixel place and width from the stored millimetres after the scale changed.
    void ReScale();
    void SetGrey();
    void SetBlack();
    void SetFromEdits();
    void DisplayToEdits();

    // The control follows its values after they were changed in the layout
    // directly (applying the dialog's fields, loading a file).
    void syncToValues();

    static QString hintText(int x, double y, const QLocale &locale = QLocale());
    // Y as the hint and the status bar show it: one decimal, at least four characters.
    static QString shownY(double y, const QLocale &locale = QLocale());

signals:
    void mouseDown(LayoutLineItem *line, Qt::MouseButton button, const QPoint &pos);
    void mouseMove(LayoutLineItem *line, const QPoint &pos);
    void mouseUp(LayoutLineItem *line, Qt::MouseButton button, const QPoint &pos);

protected:
    LayoutLineItem(LineKind kind, const QString &name, bool backSide, LayoutSpinEdit *editX, LayoutSpinEdit *editY,
             int length, LinePos *values, const PreviewMapping *mapping, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int pixelLeft() const;
    int pixelTop() const;
    int pixelWidth() const;
    void rebuildHint();

    LineKind m_kind;
    LinePos m_ownValues;
    LinePos *m_values;
    const PreviewMapping *m_mapping;
    LayoutSpinEdit *m_edX = nullptr;
    LayoutSpinEdit *m_edY = nullptr;
    bool m_isDragging = false;
    bool m_isBackSide = false;
    bool m_black = false;
};

// A line whose X follows its associated line (it moves only up and down).
class XLinkedLineItem : public LayoutLineItem
{
    Q_OBJECT

public:
    XLinkedLineItem(const QString &name, bool backSide, LayoutLineItem *assocImgLine, LayoutSpinEdit *editY,
                 int length, LinePos *values, const PreviewMapping *mapping, QWidget *parent = nullptr);

    LayoutLineItem *AssocIL() const { return m_assoc; }
    void setAssocIL(LayoutLineItem *line) { m_assoc = line; }
    // The associated line's X, 0 without one. The line's own stored X (what
    // LayoutLineItem::X reads) is brought level when the fields are applied.
    int X() const { return m_assoc ? m_assoc->X() : 0; }

private:
    LayoutLineItem *m_assoc;
};

// A line whose Y follows its associated line (it moves only sideways).
class YLinkedLineItem : public LayoutLineItem
{
    Q_OBJECT

public:
    YLinkedLineItem(const QString &name, bool backSide, LayoutLineItem *assocImgLine, LayoutSpinEdit *editX,
                 int length, LinePos *values, const PreviewMapping *mapping, QWidget *parent = nullptr);

    LayoutLineItem *AssocIL() const { return m_assoc; }
    void setAssocIL(LayoutLineItem *line) { m_assoc = line; }
    double Y() const { return m_assoc ? m_assoc->Y() : 0.0; }

private:
    LayoutLineItem *m_assoc;
};
