#include "previewlayer.h"

#include <QMouseEvent>
#include <QPainter>

PreviewLayer::PreviewLayer(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
}

void PreviewLayer::resizeAndClear(const QSize &size)
{
    if (m_image.size() != size)
        m_image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    resize(size);
    clear();
}

void PreviewLayer::clear()
{
    m_image.fill(Qt::white);
    update();
}

void PreviewLayer::setWhiteSeeThrough(bool on)
{
    m_seeThrough = on;
    update();
}

void PreviewLayer::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // Multiplying keeps what lies below wherever this layer is white, and the
    // anti-aliased edges of the letters blend as ink would.
    if (m_seeThrough)
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.drawImage(event->rect(), m_image, event->rect());
}

void PreviewLayer::mousePressEvent(QMouseEvent *event)
{
    emit clicked(event->button());
    QWidget::mousePressEvent(event);
}
