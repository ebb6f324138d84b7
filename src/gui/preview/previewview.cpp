/*
 * Builds and runs the preview: a scroll area holds a white panel with two stacked picture layers,
 * the blank imitation below and the data above, plus a hidden entry field for attestation lines.
 * The zoom lives in the mapping member. applyZoom resizes the panel and the entry field, rebuild
 * sizes both layers and draws the blank, and redraw paints the data; setZoom and fitToWindow run
 * all three in that order. Signals from the view state trigger redraws or side and blank switches.
 * A window-wide event filter turns Ctrl+wheel into zoom notches, and once the view has been
 * fitted, each resize refits it.
 */
#include "previewview.h"

#include "core/document/document.h"
#include "core/document/viewstate.h"
#include "core/render/drawsurface.h"
#include "core/render/primitives.h"
#include "core/util/numbers.h"
#include "gui/preview/previewlayer.h"

#include <QChildEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

const QString kBackSideHint = QStringLiteral("Дані для цієї сторінки<p>заповнюються у вікні <b>\"Спільні "
                                             "дані\"</b>.<p><p><b>Виключення - реєстраційний "
                                             "номер</b>,<p>що береться з оціночної відомості");

// One notch changes the zoom factor by 0.01, which is one percent in zoomText.
constexpr float kZoomStep = 0.01f;

}  // namespace

PreviewView::PreviewView(const Document &document, const ViewState *view, QWidget *parent)
    : QWidget(parent), m_document(document), m_view(view)
{
    setObjectName(QStringLiteral("PreviewView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("sScrollBox"));
    m_scrollArea->setBackgroundRole(QPalette::Mid);
    // The content keeps the size setPanelSize gives it, so the scroll bars follow the page at the
    // current zoom.
    m_scrollArea->setWidgetResizable(false);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("sScrollBoxContent"));
    m_panel = new QWidget(content);
    m_panel->setObjectName(QStringLiteral("PanelPreview"));
    m_panel->setAutoFillBackground(true);
    m_panel->setBackgroundRole(QPalette::Window);  // not the scroll box's grey
    QPalette white = m_panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_panel->setPalette(white);
    // This initial size is replaced by the page's pixel size at the first fit or zoom. The panel
    // sits 2 pixels in from the edge of a content widget that is 4 pixels larger.
    m_panel->setGeometry(2, 2, 3000, 2000);
    content->resize(3004, 2004);
    m_scrollArea->setWidget(content);
    layout->addWidget(m_scrollArea);

    m_blankLayer = new PreviewLayer(QStringLiteral("ImgBlank"), m_panel);
    m_dataLayer = new PreviewLayer(QStringLiteral("ImgPreview"), m_panel);
    // Both layers start in the view state's blank mode, the same pair that showBlank later
    // switches together.
    m_dataLayer->setWhiteSeeThrough(m_view->blankShown());
    m_blankLayer->setVisible(m_view->blankShown());
    m_dataLayer->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is mapped to global coordinates so the receiver can open a menu there directly.
    connect(m_dataLayer, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { emit contextMenuRequested(m_dataLayer->mapToGlobal(pos)); });
    // Only a left press reaches the entry field logic; other buttons are ignored here.
    connect(m_dataLayer, &PreviewLayer::clicked, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            answerPress();
    });

    m_entryField = new QPlainTextEdit(m_panel);
    m_entryField->setObjectName(QStringLiteral("mmDPA"));
    m_entryField->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_entryField->setStyleSheet(QStringLiteral("QPlainTextEdit { background: silver; }"));
    m_entryField->hide();

    // A side change rebuilds the blank, while row, parts and table options only need the data
    // redrawn.
    connect(m_view, &ViewState::backSideChanged, this, &PreviewView::showSide);
    connect(m_view, &ViewState::blankShownChanged, this, &PreviewView::showBlank);
    connect(m_view, &ViewState::currentRowChanged, this, &PreviewView::redraw);
    connect(m_view, &ViewState::partsChanged, this, &PreviewView::redraw);
    connect(m_view, &ViewState::tableOptionsChanged, this, &PreviewView::redraw);

    // This watches the view and all its present children; widgets added later are picked up
    // through ChildAdded in eventFilter.
    watchWheelIn(this);
}

DeviceMapping PreviewView::deviceMapping() const
{
    return DeviceMapping::forPreview(m_mapping);
}

QString PreviewView::zoomText() const
{
    return QStringLiteral("Масштаб %1%").arg(qRound(double(m_mapping.zoomFactor()) * 100));
}

RenderRequest PreviewView::renderRequest() const
{
    return shownSide(*m_view);
}

// The page size in millimetres is multiplied by the scale and rounded; for example, a width of 200
// at scaleX 2.5 gives 500 pixels.
QSize PreviewView::pageSizeInPixels() const
{
    return QSize(Numbers::nearest(m_document.layout.pageWidth * double(m_mapping.scaleX())),
                 Numbers::nearest(m_document.layout.pageHeight * double(m_mapping.scaleY())));
}

void PreviewView::setPanelSize(const QSize &size)
{
    m_panel->resize(size);
    // The content is 4 pixels larger so the 2-pixel margin shows on every side of the panel.
    m_scrollArea->widget()->resize(size + QSize(4, 4));
}

void PreviewView::redraw()
{
    // Before the view is first fitted the layers have no size yet; the fit
    // draws everything.
    if (m_dataLayer->image().isNull()) {
        emit redrawn();
        return;
    }
    // The layer is wiped to white first, so nothing from the previous row or side remains.
    m_dataLayer->clear();
    {
        QPainter painter(&m_dataLayer->image());
        painter.setRenderHint(QPainter::TextAntialiasing);
        PainterSurface surface(painter, SurfaceKind::PreviewData, deviceMapping());
        surface.setFont(m_dataLayerFont);
        // The entry state and the hint stay those of the last table drawn:
        // the back side and a front without marks draw none.
        const RenderResult found = BlankRenderer(m_document).drawData(surface, renderRequest());
        if (found.tableDrawn)
            m_lastRender = found;
        m_dataLayerFont = surface.font();
    }
    // The back side keeps the fixed hint set by showSide; the front shows the hint of the last
    // table drawn.
    if (!m_view->backSide())
        m_dataLayer->setToolTip(m_lastRender.hint);
    m_dataLayer->update();
    // This is also emitted on the early return above, so listeners see every redraw request.
    emit redrawn();
}

void PreviewView::rebuildBlank()
{
    // The panel is resized first so the blank layer takes the page's pixel size at the current
    // zoom.
    setPanelSize(pageSizeInPixels());
    m_blankLayer->resizeAndClear(m_panel->size());
    // A layout with another page size: the data layer must cover the new panel too.
    if (m_dataLayer->size() != m_panel->size())
        m_dataLayer->resizeAndClear(m_panel->size());
    const bool back = m_view->backSide();
    {
        QPainter painter(&m_blankLayer->image());
        painter.setRenderHint(QPainter::TextAntialiasing);
        PainterSurface surface(painter, SurfaceKind::PreviewImitation, deviceMapping());
        // drawBlank returns a point in panel pixels; only on the front side does it move the entry
        // field.
        const QPoint entry = BlankRenderer(m_document).drawBlank(surface, back);
        if (!back)
            m_entryField->move(entry);
    }
    m_blankLayer->update();
    emit blankRebuilt();
}

void PreviewView::rebuild()
{
    // The data layer sits one pixel in from the panel's corner, while the blank layer is never
    // moved.
    m_dataLayer->move(1, 1);
    // Unlike in rebuildBlank, the data layer is resized and cleared here unconditionally.
    m_dataLayer->resizeAndClear(pageSizeInPixels());
    rebuildBlank();
}

void PreviewView::applyZoom()
{
    m_mapping.setZoom();
    setPanelSize(pageSizeInPixels());
    const float zoom = m_mapping.zoomFactor();
    QFont entryFont(QStringLiteral("Times New Roman"));
    entryFont.setBold(true);
    entryFont.setItalic(true);
    // The entry font is 12 points times the zoom, at least 1, so zoom 1.5 gives 18 points. The
    // field is 370 by 105 pixels at zoom 1 and is scaled the same way.
    entryFont.setPointSize(qMax(1, Numbers::nearest(12 * double(zoom))));
    m_entryField->setFont(entryFont);
    m_entryField->resize(Numbers::nearest(370 * double(zoom)), Numbers::nearest(105 * double(zoom)));
    // This is emitted before any rebuild, so line items can already take new pixels from
    // mapping().
    emit zoomChanged(zoom);
}

void PreviewView::setZoom(float zoom)
{
    m_mapping.setZoomFactor(zoom);
    // This order matters: rebuild needs the scale applyZoom sets, and redraw needs the layers that
    // rebuild has sized.
    applyZoom();
    rebuild();
    redraw();
}

void PreviewView::zoomIn()
{
    zoomByNotches(1);
}

void PreviewView::zoomOut()
{
    zoomByNotches(-1);
}

// Each notch adds or removes one step, but a step down is skipped unless the zoom is above 0.03.
// For example, zoom 0.035 with -2 notches goes to 0.025, and the second step is skipped.
void PreviewView::zoomByNotches(int notches)
{
    float zoom = m_mapping.zoomFactor();
    for (int i = 0; i < qAbs(notches); ++i) {
        if (notches > 0)
            zoom += kZoomStep;
        else if (zoom > 3 * kZoomStep)
            zoom -= kZoomStep;
    }
    // setZoom rebuilds and redraws everything, so it runs only when the factor really changed.
    if (zoom != m_mapping.zoomFactor())
        setZoom(zoom);
}

QSize PreviewView::fitPanelSize(const QSize &client, int pageWidth, int pageHeight)
{
    // The panel sits 2 pixels into the box; 14 pixels stay free.
    const float ratio = float(pageWidth) / float(pageHeight);
    // The height is clamped to 1 so an empty client area does not divide by zero.
    const float boxRatio = float(client.width()) / float(qMax(1, client.height()));
    // When the box is relatively wider than the page, its height limits the panel. For example,
    // client 800×600 and page 200×300 give ratio 0.667 and boxRatio 1.333, so the height is 600 −
    // 14 = 586 and the width 391.
    if (boxRatio >= ratio) {
        const int height = client.height() - 2 * 2 - 10;
        return QSize(Numbers::nearest(double(ratio) * height), height);
    }
    // Otherwise the width limits the panel and the height follows from the page ratio.
    const int width = client.width() - 2 * 2 - 10;
    return QSize(width, Numbers::nearest(width / double(ratio)));
}

// Scroll bars are turned off while measuring, so maximumViewportSize is the whole box; they go
// back to as-needed afterwards.
float PreviewView::fitToWindow()
{
    // From now on, each resize of the view schedules a refit.
    m_fitted = true;
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const BlankLayout &layout = m_document.layout;
    const QSize panel = fitPanelSize(m_scrollArea->maximumViewportSize(), layout.pageWidth, layout.pageHeight);
    // The zoom comes from the page height and the fitted panel height, which is kept at 10 pixels
    // or more.
    const float zoom = m_mapping.fitZoom(layout.pageHeight, qMax(panel.height(), 10));
    applyZoom();
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rebuild();
    redraw();
    return zoom;
}

void PreviewView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the view's own size counts: scroll bars coming and going change
    // the scroll box's viewport, never this, so a zoom chosen with the wheel
    // lasts until the window changes its size.
    scheduleRefit();
}

// A zero-delay timer merges a burst of resizes into one fit once the event loop runs; the pending
// flag keeps only one fit queued.
void PreviewView::scheduleRefit()
{
    // Before the first fit, nothing is scheduled.
    if (m_refitPending || !m_fitted)
        return;
    m_refitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refitPending = false;
        fitToWindow();
    });
}

// Going to the back hides an open entry field without emitting its lines and sets the fixed
// back-side hint. Going to the front drops the last hint, which the next table drawn on the front
// sets again.
void PreviewView::showSide(bool back)
{
    if (back) {
        if (m_entryFieldShown) {
            m_entryField->hide();
            m_entryFieldShown = false;
        }
        m_dataLayer->setToolTip(kBackSideHint);
    } else {
        m_lastRender.hint.clear();
        m_dataLayer->setToolTip(QString());
    }
    // The blank is rebuilt before the redraw, so on the front side the entry field has already
    // moved.
    rebuildBlank();
    redraw();
}

void PreviewView::showBlank(bool shown)
{
    // Nothing is redrawn: with the blank hidden the data stand on plain white.
    m_blankLayer->setVisible(shown);
    m_dataLayer->setWhiteSeeThrough(shown);
}

// Each left press toggles the entry field: the first shows and focuses it, and the next hides it,
// emits its lines and redraws. The field does not react on the back side, or when the last table
// found no attestation entry.
void PreviewView::answerPress()
{
    emit dataLayerPressed();
    if (m_view->backSide() || m_lastRender.attestation == AttestationEntry::NotApplicable)
        return;
    if (!m_entryFieldShown) {
        m_entryFieldShown = true;
        m_entryField->show();
        m_entryField->raise();
        m_entryField->setFocus();
        return;
    }
    m_entryFieldShown = false;
    m_entryField->hide();
    QStringList lines;
    const QTextDocument *text = m_entryField->document();
    // An empty field ends as an empty list; a field holding "5", "4", "" sends "5", "4".
    if (!text->isEmpty()) {
        for (QTextBlock b = text->begin(); b.isValid(); b = b.next())
            lines << b.text();
    }
    // An Enter after the last result is no row of its own: it would only
    // push the block one row up from the page's last line.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    emit attestationLinesEntered(lines);
    redraw();
}

// ---------------------------------------------------------------------------
// The wheel

void PreviewView::watchWheelIn(QWidget *area)
{
    // findChildren searches recursively, so every descendant that exists now gets the filter.
    watchWheel(area);
    const QList<QWidget *> children = area->findChildren<QWidget *>();
    for (QWidget *child : children)
        watchWheel(child);
}

void PreviewView::watchWheel(QWidget *widget)
{
    // Installing twice keeps one filter.
    widget->installEventFilter(this);
}

bool PreviewView::eventFilter(QObject *watched, QEvent *event)
{
    // The new child and the children it already has are watched; returning false lets the event
    // continue.
    if (event->type() == QEvent::ChildAdded) {
        // Controls created later in a watched area are watched too.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            watchWheelIn(static_cast<QWidget *>(child));
        return false;
    }
    if (event->type() == QEvent::Wheel)
        return wheelTurned(watched, event);
    return false;
}

bool PreviewView::wheelTurned(QObject *watched, QEvent *event)
{
    // A wheel event not taken by a control travels up through its parents,
    // and each of them is watched: it counts only once. Notches of fine
    // wheels and touchpads add up.
    auto *wheel = static_cast<QWheelEvent *>(event);
    auto *target = qobject_cast<QWidget *>(watched);
    // Only Ctrl+wheel over a widget of this view's window counts; anything else passes through
    // untouched.
    if (!target || target->window() != window() || (wheel->modifiers() & Qt::ControlModifier) == 0)
        return false;
    // The same event object with the same timestamp means the event reached another watched
    // parent, so it is counted only once.
    if (event == m_lastWheel && wheel->timestamp() == m_lastWheelTime)
        return false;
    m_lastWheel = event;
    m_lastWheelTime = wheel->timestamp();
    // Deltas add up, with 120 as one standard notch. Three touchpad deltas of 40 give one notch
    // and leave 0, while −50 gives no notch and keeps −50.
    m_wheelRemainder += wheel->angleDelta().y();
    const int notches = m_wheelRemainder / 120;
    m_wheelRemainder -= notches * 120;
    if (notches != 0)
        zoomByNotches(notches);
    return false;  // the scroll box still scrolls
}

// ---------------------------------------------------------------------------
// The school lines while they are typed

void PreviewView::drawTypedSchoolLine(LineId line, const QString &previous, const QString &text)
{
    // Before the first fit there is no picture to draw on.
    if (m_dataLayer->image().isNull())
        return;
    const BlankLayout &layout = m_document.layout;
    const double y = layout.y(line);
    {
        QPainter painter(&m_dataLayer->image());
        painter.setRenderHint(QPainter::TextAntialiasing);
        PainterSurface surface(painter, SurfaceKind::PreviewData, deviceMapping());
        surface.setFont(m_dataLayerFont);
        // The previous text is wiped at the layout's centre X on the line's Y before the new text
        // is drawn, so old letters do not show through.
        eraseTextMm(surface, layout.centreXmm, previous, y);
        BlankRenderer(m_document).drawSchoolLine(surface, line, text, m_view->tableOptions());
        // The profession role's font is applied last, so the stored data-layer font is that one
        // for the next drawing.
        applyFieldFont(surface, m_document.fonts.font(RoleProfession));
        m_dataLayerFont = surface.font();
    }
    m_dataLayer->update();
}

void PreviewView::eraseSchoolLines()
{
    if (m_dataLayer->image().isNull())
        return;
    const BlankLayout &layout = m_document.layout;
    {
        QPainter painter(&m_dataLayer->image());
        PainterSurface surface(painter, SurfaceKind::PreviewData, deviceMapping());
        surface.setFont(m_dataLayerFont);
        // The whole page width is erased on each school line's Y, whatever was drawn there.
        eraseBandMm(surface, 0, layout.pageWidth, layout.y(LineId::School1));
        eraseBandMm(surface, 0, layout.pageWidth, layout.y(LineId::School2));
    }
    m_dataLayer->update();
}
