/*
 * Draws one layout line as a small widget over the preview and keeps its pixel geometry and hint
 * in step with its place in millimetres. Every setter and rescale ends in placeControl, which
 * converts millimetres to pixels through the preview mapping and rebuilds the tooltip. Two
 * pictures are built once and shared by all items, then stretched over the widget: a grey one
 * normally and a dark framed one for the active line. Mouse presses, moves and releases are only
 * passed on as signals carrying the item and the local point, so the receiver decides what moves.
 */
#include "layoutlineitem.h"

#include "core/render/devicemapping.h"
#include "core/util/numbers.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Both pictures are drawn at this width and stretched to the item's pixel width in paintEvent.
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
    // The stroke runs between the end marks, which cover columns 0–4 and 295–299 over rows 2–6;
    // column 294 gets a single black pixel on the stroke's row.
    for (int x = 5; x <= 293; ++x)
        img.setPixel(x, 4, qRgb(51, 51, 51));
    for (int y = 2; y <= 6; ++y) {
        for (int x = 0; x <= 4; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
        for (int x = 295; x <= 299; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    }
    img.setPixel(294, 4, qRgb(0, 0, 0));

    // Inverts a border pixel as if on white paper. A see-through pixel counts as white and turns
    // black. A black end-mark pixel turns white and is stored as see-through, so the frame shows
    // gaps across the marks; for example (0,2) is inverted and becomes see-through.
    auto invert = [&img](int x, int y) {
        const QRgb c = img.pixel(x, y);
        const QRgb base = qAlpha(c) == 0 ? qRgb(255, 255, 255) : c;
        const QRgb inv = qRgb(255 - qRed(base), 255 - qGreen(base), 255 - qBlue(base));
        img.setPixel(x, y, inv == qRgb(255, 255, 255) ? kSeeThrough : inv);
    };
    const int right = kPictureWidth - 1;
    const int bottom = LayoutLineItem::LineHeight - 1;
    // Top and bottom rows are inverted where x + y is even; with LineHeight 9 the bottom is row 8,
    // so on both rows the even columns get a dot.
    for (int x = 0; x <= right; ++x) {
        for (int y : {0, bottom}) {
            if ((x + y) % 2 == 0)
                invert(x, y);
        }
    }
    // The side columns skip the corners already done; the same parity keeps the dots alternating
    // round the corners, for example (299,1) with 299 + 1 = 300.
    for (int y = 1; y < bottom; ++y) {
        for (int x : {0, right}) {
            if ((x + y) % 2 == 0)
                invert(x, y);
        }
    }
    return img;
}

// Function-local statics build each picture once, at the first paint, and every item draws the
// same image.
const QImage &picture(bool black)
{
    static const QImage grey = greyPicture();
    static const QImage active = blackPicture();
    return black ? active : grey;
}

}  // namespace

// Kind and back-side flag come from the line's spec, and the geometry is set at once from the
// spec's length, so the item has a size before its first setPlace; it stays hidden until shown
// from outside.
LayoutLineItem::LayoutLineItem(LineId id, const PreviewMapping *mapping, QWidget *parent)
    : QWidget(parent), m_id(id), m_kind(lineSpec(id).kind), m_backSide(lineSpec(id).backSide), m_mapping(mapping)
{
    Q_ASSERT(mapping);
    const LineSpec &spec = lineSpec(id);
    setObjectName(QLatin1String(spec.name));
    m_place.length = spec.length;
    placeControl();
    hide();
    // The cursor shows the allowed movement: Plain lines move freely, XLinked ones vertically,
    // YLinked ones horizontally.
    switch (m_kind) {
    case LineKind::Plain:
        setCursor(Qt::SizeAllCursor);
        break;
    case LineKind::XLinked:
        setCursor(Qt::SizeVerCursor);
        break;
    case LineKind::YLinked:
        setCursor(Qt::SizeHorCursor);
        break;
    }
}

void LayoutLineItem::setPlace(const LinePos &place)
{
    m_place = place;
    placeControl();
}

void LayoutLineItem::setXMm(int x)
{
    m_place.x = x;
    placeControl();
}

void LayoutLineItem::setYMm(double y)
{
    m_place.y = y;
    placeControl();
}

void LayoutLineItem::rescale()
{
    placeControl();
}

// Each millimetre value times the mapping's scale is rounded to the nearest pixel. For example, y
// 12.5 at scaleY 4 gives 50, so the top is 46 and picture row 4 lands on pixel 50. A negative
// scaled length is clamped to width 0.
void LayoutLineItem::placeControl()
{
    // Row 4 of the picture lies on the line.
    setGeometry(Numbers::nearest(m_place.x * double(m_mapping->scaleX())),
                Numbers::nearest(m_place.y * double(m_mapping->scaleY())) - 4,
                qMax(0, Numbers::nearest(m_place.length * double(m_mapping->scaleX()))), LineHeight);
    // The hint is rebuilt here too, so it always shows the same millimetres as the position.
    setToolTip(hintText(m_place.x, m_place.y));
}

QString LayoutLineItem::shownY(double y, const QLocale &locale)
{
    QLocale loc = locale;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(y, 'f', 1).rightJustified(4, QLatin1Char(' '));
}

// X is filled in as a plain integer and Y through shownY, so the hint and the status bar show Y
// the same way.
QString LayoutLineItem::hintText(int x, double y, const QLocale &locale)
{
    const QString yText = shownY(y, locale);
    return QStringLiteral("Зліва <b>%1</b> мм;<br>Зверху <b>%2</b> мм <p><p>Для переміщення використовуйте "
                          "<b>мишу</b> або <b>стрілки</b> клавіатури.<p>Для більш точного переміщення "
                          "утримуйте <b>Ctrl</b> разом зі стрілками.")
        .arg(x)
        .arg(yText);
}

// Only the flag changes and a repaint is scheduled; the place and geometry stay as they are.
void LayoutLineItem::setActive(bool active)
{
    m_active = active;
    update();
}

void LayoutLineItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Smoothing is off so the one-pixel dots and the stroke stay sharp when the picture is
    // stretched to the widget's width.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(rect(), picture(m_active));
}

void LayoutLineItem::mousePressEvent(QMouseEvent *event)
{
    // Positions are local to the item and truncated to ints. The event is accepted so it does not
    // propagate to the panel below.
    emit pressed(this, event->button(), event->position().toPoint());
    event->accept();
}

void LayoutLineItem::mouseMoveEvent(QMouseEvent *event)
{
    emit dragged(this, event->position().toPoint());
    event->accept();
}

void LayoutLineItem::mouseReleaseEvent(QMouseEvent *event)
{
    emit released(this, event->button(), event->position().toPoint());
    event->accept();
}
