/*
 * A QMenu with a gradient band down its left edge carrying text that reads upward; the band's
 * width is reserved as the left contents margin.
 */
#include "extralinemenu.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int kBandWidth = 24;
}

ExtraLineMenu::ExtraLineMenu(const QString &extraLine, QWidget *parent) : QMenu(parent), m_extraLine(extraLine)
{
    setContentsMargins(kBandWidth, 0, 0, 0);
}

void ExtraLineMenu::paintEvent(QPaintEvent *event)
{
    QMenu::paintEvent(event);
    QPainter p(this);
    const QRect band(1, 1, kBandWidth - 2, height() - 2);
    QLinearGradient g(band.topLeft(), band.bottomLeft());
    g.setColorAt(0, QColor(0x5b, 0x7f, 0xb5));
    g.setColorAt(1, QColor(0x2b, 0x57, 0x9a));
    p.fillRect(band, g);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    p.setFont(f);
    p.setPen(Qt::white);
    // After the rotation by -90 degrees, x runs up the band from its bottom, so the text rect's
    // width is the band's height.
    p.translate(band.left(), band.bottom());
    p.rotate(-90);
    p.drawText(QRect(8, 0, band.height() - 16, band.width()), Qt::AlignLeft | Qt::AlignVCenter, m_extraLine);
}
