#include "layoutlineitem.h"

#include "gui/layout/layoutspinedit.h"
#include "core/render/devicemapping.h"
#include "core/util/numbers.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kPictureWidth = 300;
const QRgb kSeeThrough = qRgba(255, 255, 255, 0);

// The normal look: a light grey stroke two rows thick on rows 4 and 5, so
// row 4 lies on the line's Y.
QImage greyPicture()
{
    QImage img(kPictureWidth, LayoutLineItem::LineHeight, QImage::Format_ARGB32);
    img.fill(kSeeThrough);
    for (int x = 0; x < kPictureWidth; ++x) {
        img.setPixel(x, 4, qRgb(190, 190, 190));
        img.setPixel(x, 5, qRgb(190, 190, 190));
    }
    return img;
}

// The active look: a dark stroke between black end marks, in a dotted frame
// drawn by inverting every other pixel of the border.
QImage blackPicture()
{
    QImage img(kPictureWidth, LayoutLineItem::LineHeight, QImage::Format_ARGB32);
    img.fill(kSeeThrough);
    for (int x = 5; x <= 293; ++x)
        img.setPixel(x, 4, qRgb(51, 51, 51));
    for (int y = 2; y <= 6; ++y) {
        for (int x = 0; x <= 4; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
        for (int x = 295; x <= 299; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    }
    img.setPixel(294, 4, qRgb(0, 0, 0));

    auto invert = [&img](int x, int y) {
        const QRgb c = img.pixel(x, y);
        const QRgb base = qAlpha(c) == 0 ? qRgb(255, 255, 255) : c;
        const QRgb inv = qRgb(255 - qRed(base), 255 - qGreen(base), 255 - qBlue(base));
        img.setPixel(x, y, inv == qRgb(255, 255, 255) ? kSeeThrough : inv);
    };
    const int right = kPictureWidth - 1;
    const int bottom = LayoutLineItem::LineHeight - 1;
    for (int x = 0; x <= right; ++x) {
        for (int y : {0, bottom}) {
            if ((x + y) % 2 == 0)
                invert(x, y);
        }
    }
    for (int y = 1; y < bottom; ++y) {
        for (int x : {0, right}) {
            if ((x + y) % 2 == 0)
                invert(x, y);
        }
    }
    return img;
}

const QImage &picture(bool black)
{
    static const QImage grey = greyPicture();
    static const QImage active = blackPicture();
    return black ? active : grey;
}

} // namespace

LayoutLineItem::LayoutLineItem(const QString &name, bool backSide, LinePos *values, const PreviewMapping *mapping,
                   QWidget *parent)
    : LayoutLineItem(LineKind::Plain, name, backSide, nullptr, nullptr, -1, values, mapping, parent)
{
}

LayoutLineItem::LayoutLineItem(const QString &name, bool backSide, LayoutSpinEdit *editX, LayoutSpinEdit *editY,
                   int length, LinePos *values, const PreviewMapping *mapping, QWidget *parent)
    : LayoutLineItem(LineKind::Plain, name, backSide, editX, editY, length, values, mapping, parent)
{
}

LayoutLineItem::LayoutLineItem(LineKind kind, const QString &name, bool backSide, LayoutSpinEdit *editX,
                   LayoutSpinEdit *editY, int length, LinePos *values, const PreviewMapping *mapping,
                   QWidget *parent)
    : QWidget(parent), m_kind(kind), m_values(values ? values : &m_ownValues), m_mapping(mapping)
{
    Q_ASSERT(mapping);
    // A new line starts at 10, 10 with 10 mm; its place follows from them.
    m_values->length = 10;
    m_values->y = 10.0;
    setX(10);
    ReScale();
    rebuildHint();
    setObjectName(name);
    m_isDragging = false;
    m_isBackSide = backSide;
    hide();
    setCursor(Qt::SizeAllCursor);
    m_black = false;
    m_edX = editX;
    m_edY = editY;
    if (length >= 0)
        setLength(length);
}

void LayoutLineItem::setX(int x)
{
    // Also with the same value: the control is put back where X says.
    m_values->x = x;
    move(pixelLeft(), this->y());
    rebuildHint();
}

void LayoutLineItem::setY(double y)
{
    if (y == m_values->y)
        return;
    m_values->y = y;
    move(this->x(), pixelTop());
    rebuildHint();
}

void LayoutLineItem::setLength(int length)
{
    if (length == m_values->length)
        return;
    m_values->length = length;
    resize(pixelWidth(), LineHeight);
}

int LayoutLineItem::pixelLeft() const
{
    return Numbers::nearest(m_values->x * double(m_mapping->scaleX()));
}

int LayoutLineItem::pixelTop() const
{
    // Row 4 of the picture lies on the line.
    return Numbers::nearest(m_values->y * double(m_mapping->scaleY())) - 4;
}

int LayoutLineItem::pixelWidth() const
{
    return qMax(0, Numbers::nearest(m_values->length * double(m_mapping->scaleX())));
}

void LayoutLineItem::ReScale()
{
    setGeometry(pixelLeft(), pixelTop(), pixelWidth(), LineHeight);
}

void LayoutLineItem::syncToValues()
{
    ReScale();
    rebuildHint();
}

QString LayoutLineItem::shownY(double y, const QLocale &locale)
{
    QLocale loc = locale;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(y, 'f', 1).rightJustified(4, QLatin1Char(' '));
}

QString LayoutLineItem::hintText(int x, double y, const QLocale &locale)
{
    const QString yText = shownY(y, locale);
    return QStringLiteral("Зліва <b>%1</b> мм;<br>Зверху <b>%2</b> мм <p><p>Для переміщення використовуйте "
                          "<b>мишу</b> або <b>стрілки</b> клавіатури.<p>Для більш точного переміщення "
                          "утримуйте <b>Ctrl</b> разом зі стрілками.")
        .arg(x)
        .arg(yText);
}

void LayoutLineItem::rebuildHint()
{
    setToolTip(hintText(m_values->x, m_values->y));
}

void LayoutLineItem::SetGrey()
{
    m_black = false;
    update();
}

void LayoutLineItem::SetBlack()
{
    m_black = true;
    update();
}

void LayoutLineItem::SetFromEdits()
{
    if (m_edX)
        setX(LayoutRules::readXField(m_edX->text(), int(m_edX->factoryValue())));
    if (m_edY)
        setY(LayoutRules::readYField(m_edY->text(), m_edY->factoryValue()));
}

void LayoutLineItem::DisplayToEdits()
{
    if (m_kind != LineKind::XLinked && m_edX)
        m_edX->setText(QString::number(m_values->x));
    if (m_kind != LineKind::YLinked && m_edY)
        m_edY->setText(LayoutRules::yFieldText(m_values->y));
}

void LayoutLineItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(rect(), picture(m_black));
}

void LayoutLineItem::mousePressEvent(QMouseEvent *event)
{
    emit mouseDown(this, event->button(), event->position().toPoint());
    event->accept();
}

void LayoutLineItem::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(this, event->position().toPoint());
    event->accept();
}

void LayoutLineItem::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseUp(this, event->button(), event->position().toPoint());
    event->accept();
}

// ---------------------------------------------------------------------------

XLinkedLineItem::XLinkedLineItem(const QString &name, bool backSide, LayoutLineItem *assocImgLine, LayoutSpinEdit *editY,
                           int length, LinePos *values, const PreviewMapping *mapping, QWidget *parent)
    : LayoutLineItem(LineKind::XLinked, name, backSide, nullptr, editY, length, values, mapping, parent),
      m_assoc(assocImgLine)
{
    setEdX(assocImgLine ? assocImgLine->edX() : nullptr);
    setCursor(Qt::SizeVerCursor);
}

YLinkedLineItem::YLinkedLineItem(const QString &name, bool backSide, LayoutLineItem *assocImgLine, LayoutSpinEdit *editX,
                           int length, LinePos *values, const PreviewMapping *mapping, QWidget *parent)
    : LayoutLineItem(LineKind::YLinked, name, backSide, editX, nullptr, length, values, mapping, parent),
      m_assoc(assocImgLine)
{
    setEdY(assocImgLine ? assocImgLine->edY() : nullptr);
    setCursor(Qt::SizeHorCursor);
}
