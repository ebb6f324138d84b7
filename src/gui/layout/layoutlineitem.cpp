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
    QImage img(kPictureWidth, TImgLine::LineHeight, QImage::Format_ARGB32);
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
    QImage img(kPictureWidth, TImgLine::LineHeight, QImage::Format_ARGB32);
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
    const int bottom = TImgLine::LineHeight - 1;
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

TImgLine::TImgLine(const QString &name, bool backSide, LinePos *values, const PreviewMapping *mapping,
                   QWidget *parent)
    : TImgLine(LineKind::Plain, name, backSide, nullptr, nullptr, -1, values, mapping, parent)
{
}

TImgLine::TImgLine(const QString &name, bool backSide, LayoutSpinEdit *editX, LayoutSpinEdit *editY,
                   int length, LinePos *values, const PreviewMapping *mapping, QWidget *parent)
    : TImgLine(LineKind::Plain, name, backSide, editX, editY, length, values, mapping, parent)
{
}

TImgLine::TImgLine(LineKind kind, const QString &name, bool backSide, LayoutSpinEdit *editX,
                   LayoutSpinEdit *editY, int length, LinePos *values, const PreviewMapping *mapping,
                   QWidget *parent)
    : QWidget(parent), m_kind(kind), m_values(values ? values : &m_ownValues), m_mapping(mapping)
{
    Q_ASSERT(mapping);
    // A new line starts at 10, 10 with 10 mm; its place follows from them.
    m_values->Length = 10;
    m_values->Y = 10.0;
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

void TImgLine::setX(int x)
{
    // Also with the same value: the control is put back where X says.
    m_values->X = x;
    move(pixelLeft(), this->y());
    rebuildHint();
}

void TImgLine::setY(double y)
{
    if (y == m_values->Y)
        return;
    m_values->Y = y;
    move(this->x(), pixelTop());
    rebuildHint();
}

void TImgLine::setLength(int length)
{
    if (length == m_values->Length)
        return;
    m_values->Length = length;
    resize(pixelWidth(), LineHeight);
}

int TImgLine::pixelLeft() const
{
    return Numbers::nearest(m_values->X * double(m_mapping->scaleX()));
}

int TImgLine::pixelTop() const
{
    // Row 4 of the picture lies on the line.
    return Numbers::nearest(m_values->Y * double(m_mapping->scaleY())) - 4;
}

int TImgLine::pixelWidth() const
{
    return qMax(0, Numbers::nearest(m_values->Length * double(m_mapping->scaleX())));
}

void TImgLine::ReScale()
{
    setGeometry(pixelLeft(), pixelTop(), pixelWidth(), LineHeight);
}

void TImgLine::syncToValues()
{
    ReScale();
    rebuildHint();
}

QString TImgLine::shownY(double y, const QLocale &locale)
{
    QLocale loc = locale;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(y, 'f', 1).rightJustified(4, QLatin1Char(' '));
}

QString TImgLine::hintText(int x, double y, const QLocale &locale)
{
    const QString yText = shownY(y, locale);
    return QStringLiteral("Зліва <b>%1</b> мм;<br>Зверху <b>%2</b> мм <p><p>Для переміщення використовуйте "
                          "<b>мишу</b> або <b>стрілки</b> клавіатури.<p>Для більш точного переміщення "
                          "утримуйте <b>Ctrl</b> разом зі стрілками.")
        .arg(x)
        .arg(yText);
}

void TImgLine::rebuildHint()
{
    setToolTip(hintText(m_values->X, m_values->Y));
}

void TImgLine::SetGrey()
{
    m_black = false;
    update();
}

void TImgLine::SetBlack()
{
    m_black = true;
    update();
}

void TImgLine::SetFromEdits()
{
    if (m_edX)
        setX(LayoutRules::readXField(m_edX->text(), int(m_edX->factoryValue())));
    if (m_edY)
        setY(LayoutRules::readYField(m_edY->text(), m_edY->factoryValue()));
}

void TImgLine::DisplayToEdits()
{
    if (m_kind != LineKind::XLinked && m_edX)
        m_edX->setText(QString::number(m_values->X));
    if (m_kind != LineKind::YLinked && m_edY)
        m_edY->setText(LayoutRules::yFieldText(m_values->Y));
}

void TImgLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(rect(), picture(m_black));
}

void TImgLine::mousePressEvent(QMouseEvent *event)
{
    emit mouseDown(this, event->button(), event->position().toPoint());
    event->accept();
}

void TImgLine::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(this, event->position().toPoint());
    event->accept();
}

void TImgLine::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseUp(this, event->button(), event->position().toPoint());
    event->accept();
}

// ---------------------------------------------------------------------------

TXLnkImgLine::TXLnkImgLine(const QString &name, bool backSide, TImgLine *assocImgLine, LayoutSpinEdit *editY,
                           int length, LinePos *values, const PreviewMapping *mapping, QWidget *parent)
    : TImgLine(LineKind::XLinked, name, backSide, nullptr, editY, length, values, mapping, parent),
      m_assoc(assocImgLine)
{
    setEdX(assocImgLine ? assocImgLine->edX() : nullptr);
    setCursor(Qt::SizeVerCursor);
}

TYLnkImgLine::TYLnkImgLine(const QString &name, bool backSide, TImgLine *assocImgLine, LayoutSpinEdit *editX,
                           int length, LinePos *values, const PreviewMapping *mapping, QWidget *parent)
    : TImgLine(LineKind::YLinked, name, backSide, editX, nullptr, length, values, mapping, parent),
      m_assoc(assocImgLine)
{
    setEdY(assocImgLine ? assocImgLine->edY() : nullptr);
    setCursor(Qt::SizeHorCursor);
}
