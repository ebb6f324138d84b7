#pragma once

#include <QImage>
#include <QWidget>

// One of the preview's two picture layers: the grey imitation of the blank
// below, the graduate's data above. The data layer's white is see-through
// while the imitation is shown, so the data stand among the blank's words.
class PreviewLayer : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewLayer(const QString &name, QWidget *parent = nullptr);

    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }
    // Resizes the picture (and the widget) and fills it with white.
    void resizeAndClear(const QSize &size);
    void clear();

    void setWhiteSeeThrough(bool on);
    bool whiteSeeThrough() const { return m_seeThrough; }

signals:
    void clicked(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    bool m_seeThrough = false;
};
