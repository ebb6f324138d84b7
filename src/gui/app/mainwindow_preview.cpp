// The preview: the grey blank below, the graduate's data above, the zoom, the
// two sides, and the one redraw at which every change ends.
#include "mainwindow.h"

#include "gui/app/helptexts.h"
#include "gui/shareddata/shareddatapanels.h"
#include "gui/layout/layouteditor.h"
#include "core/render/drawsurface.h"
#include "core/render/renderer.h"
#include "gui/preview/previewlayer.h"
#include "core/render/primitives.h"
#include "core/util/numbers.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Tooltip of the data layer while the back is shown; acSideSwitchExecute sets it, and Redraw
// leaves it alone there, since it sets the tooltip only on the front.
const QString kBackSideHint = QStringLiteral(
    "Дані для цієї сторінки<p>заповнюються у вікні <b>\"Спільні дані\"</b>.<p><p><b>Виключення - реєстраційний "
    "номер</b>,<p>що береться з оціночної відомості");

// One zoom step: 0.01 of zoom factor, which is one percent in the status text.
constexpr float kZoomStep = 0.01f;

} // namespace

void MainWindow::createPreview()
{
    // ImgPreview is created after ImgBlank under the same parent, so the data layer is stacked
    // above the blank.
    ImgBlank = new PreviewLayer(QStringLiteral("ImgBlank"), PanelPreview);
    ImgPreview = new PreviewLayer(QStringLiteral("ImgPreview"), PanelPreview);
    ImgPreview->setWhiteSeeThrough(m_view->blankShown());
    ImgPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    // The side is read at the moment of the click, so the menu always matches the side then shown.
    connect(ImgPreview, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        (m_view->backSide() ? BackPopupMenu : MainPopupMenu)->popup(ImgPreview->mapToGlobal(pos));
    });
    connect(ImgPreview, &PreviewLayer::clicked, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            runGuarded([this] { ImgPreviewClick(); });
    });

    // Entry field for the attestation results: hidden until ImgPreviewClick shows it; BlankRebuild
    // places it and ApplyZoom sizes it and sets its font.
    mmDPA = new QPlainTextEdit(PanelPreview);
    mmDPA->setObjectName(QStringLiteral("mmDPA"));
    mmDPA->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmDPA->setStyleSheet(QStringLiteral("QPlainTextEdit { background: silver; }"));
    mmDPA->hide();

    connect(acSideSwitch, &QAction::triggered, this, [this] { runGuarded([this] { acSideSwitchExecute(); }); });
    connect(acBlankAppearance, &QAction::triggered, this, &MainWindow::acBlankAppearanceExecute);
    // The window watches the events of its own controls (the wheel over any of
    // them, the "Файл" tab, the track bar, the preview's size, the school
    // lines' focus) through one filter on the application.
    qApp->installEventFilter(this);

    // Every change of the table options is seen on the preview at once.
    connect(mAllowDopBottomRow, &QAction::triggered, this, [this] { runGuarded([this] { Redraw(); }); });
    connect(mAllowDopTopRow, &QAction::triggered, this, [this] { runGuarded([this] { Redraw(); }); });
}

// Built afresh from the view on each call, so a drawing always uses the current row, side, parts
// and table options.
RenderRequest MainWindow::renderRequest() const
{
    RenderRequest request;
    request.graduate = m_view->currentRow();
    request.backSide = m_view->backSide();
    request.parts = m_view->parts();
    request.options = m_view->tableOptions();
    return request;
}

DeviceMapping MainWindow::previewMapping() const
{
    return DeviceMapping::forPreview(m_previewMapping);
}

// Page size times scale, rounded: a page width of 210 at scaleX 2.5 gives 525 pixels.
QSize MainWindow::pageSizeInPixels() const
{
    return QSize(Numbers::nearest(m_model.layout.pageWidth * double(m_previewMapping.scaleX())),
                 Numbers::nearest(m_model.layout.pageHeight * double(m_previewMapping.scaleY())));
}

void MainWindow::setPanelSize(const QSize &size)
{
    PanelPreview->resize(size);
    // The scrolled content is kept 4 pixels wider and taller than the panel, e.g. 525×742 gives
    // 529×746.
    sScrollBox->widget()->resize(size + QSize(4, 4));
}

void MainWindow::Redraw()
{
    // Before the window is first shown the layers have no size yet; the
    // first fit to the window draws everything.
    if (ImgPreview->image().isNull()) {
        emit previewRedrawn();
        return;
    }
    // The whole data layer is cleared and drawn again; previewRedrawn is emitted on both paths,
    // even when nothing was drawn.
    ImgPreview->clear();
    {
        QPainter painter(&ImgPreview->image());
        painter.setRenderHint(QPainter::TextAntialiasing);
        PainterSurface surface(painter, SurfaceKind::PreviewData, previewMapping());
        surface.setFont(m_dataLayerFont);
        // The entry state and the hint stay those of the last table drawn:
        // the back side and a front without marks draw none.
        const RenderResult found = BlankRenderer(m_model).drawData(surface, renderRequest());
        if (found.tableDrawn)
            m_lastRender = found;
        // The font the surface ends with is kept and set at the start of the next drawing, here
        // and in liveSchoolPreview.
        m_dataLayerFont = surface.font();
    }
    if (!m_view->backSide())
        ImgPreview->setToolTip(m_lastRender.hint);
    ImgPreview->update();
    emit previewRedrawn();
}

// Resizes the panel and the blank to the page at the current zoom, then draws the grey blank; only
// the front moves the entry field, to the point drawBlank returns.
void MainWindow::BlankRebuild()
{
    setPanelSize(pageSizeInPixels());
    ImgBlank->resizeAndClear(PanelPreview->size());
    // A layout with another page size: the data layer must cover the new panel too.
    if (ImgPreview->size() != PanelPreview->size())
        ImgPreview->resizeAndClear(PanelPreview->size());
    const bool back = m_view->backSide();
    {
        QPainter painter(&ImgBlank->image());
        painter.setRenderHint(QPainter::TextAntialiasing);
        PainterSurface surface(painter, SurfaceKind::PreviewImitation, previewMapping());
        const QPoint entry = BlankRenderer(m_model).drawBlank(surface, back);
        if (!back)
            mmDPA->move(entry);
    }
    m_layoutEditor->showLines();
    ImgBlank->update();
    emit blankRebuilt();
}

// Unlike BlankRebuild, this always resizes and clears the data layer, so the caller must call
// Redraw after it, as WindowRepaint, zoomByWheel and ZoomTrackBarMouseUp do.
void MainWindow::FullPreviewRebuild()
{
    const QSize panel = pageSizeInPixels();
    ImgPreview->move(1, 1);
    ImgPreview->resizeAndClear(panel);
    BlankRebuild();
}

void MainWindow::ApplyZoom(QObject *sender)
{
    m_previewMapping.setZoom();
    setPanelSize(pageSizeInPixels());
    const float zoom = m_previewMapping.zoomFactor();
    QFont entryFont(QStringLiteral("Times New Roman"));
    entryFont.setBold(true);
    entryFont.setItalic(true);
    // Entry font and field scale with zoom: at 0.8, 12 points become 10 and 370×105 becomes
    // 296×84; the font never goes below 1 point.
    entryFont.setPointSize(qMax(1, Numbers::nearest(12 * double(zoom))));
    mmDPA->setFont(entryFont);
    mmDPA->resize(Numbers::nearest(370 * double(zoom)), Numbers::nearest(105 * double(zoom)));
    m_layoutEditor->rescale();
    const QString zoomText = QStringLiteral("Масштаб %1%").arg(qRound(double(zoom) * 100));
    m_statusPanels[3]->setText(zoomText);
    ZoomTrackBar->setToolTip(zoomText);
    // When the track bar itself is the sender, its value is left alone; otherwise it is set with
    // its signals blocked, so no valueChanged goes out.
    if (sender != ZoomTrackBar) {
        QSignalBlocker block(ZoomTrackBar);
        ZoomTrackBar->setValue(Numbers::nearest(double(zoom) * 100));
    }
}

QSize MainWindow::fitPanelSize(const QSize &client, int pageWidth, int pageHeight)
{
    // The panel sits 2 pixels into the box; 14 pixels stay free.
    const float ratio = float(pageWidth) / float(pageHeight);
    // The qMax keeps a zero-height box from dividing by zero. Example: box 800×600, page 210×297:
    // ratio 0.707, box ratio 1.333, so the height is 600−14=586 and the width 414; box 400×900
    // takes the other branch: width 386, height 546.
    const float boxRatio = float(client.width()) / float(qMax(1, client.height()));
    if (boxRatio >= ratio) {
        const int height = client.height() - 2 * 2 - 10;
        return QSize(Numbers::nearest(double(ratio) * height), height);
    }
    const int width = client.width() - 2 * 2 - 10;
    return QSize(width, Numbers::nearest(width / double(ratio)));
}

float MainWindow::FitToWindow()
{
    sScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QSize panel =
        fitPanelSize(sScrollBox->maximumViewportSize(), m_model.layout.pageWidth, m_model.layout.pageHeight);
    // The fitted height is passed as at least 10; the zoom fitZoom gives back is also what this
    // method returns.
    const float zoom = m_previewMapping.fitZoom(m_model.layout.pageHeight, qMax(panel.height(), 10));
    ApplyZoom(nullptr);
    sScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return zoom;
}

// Order matters: fit the zoom, rebuild both layers at the new size, then draw the data on the
// cleared layer.
void MainWindow::WindowRepaint()
{
    FitToWindow();
    FullPreviewRebuild();
    Redraw();
}

void MainWindow::scheduleWindowRepaint()
{
    // Many resizes before the event loop runs give one WindowRepaint, and none happen before the
    // window has first been shown.
    if (m_repaintPending || !m_shownOnce)
        return;
    m_repaintPending = true;
    QTimer::singleShot(0, this, [this] {
        m_repaintPending = false;
        runGuarded([this] { WindowRepaint(); });
    });
}

void MainWindow::zoomByWheel(int notches)
{
    float zoom = m_previewMapping.zoomFactor();
    // Each notch adds or takes one step; a step down is taken only while zoom is above three
    // steps, so three notches down from 0.05 stop near 0.03.
    for (int i = 0; i < qAbs(notches); ++i) {
        if (notches > 0)
            zoom += kZoomStep;
        else if (zoom > 3 * kZoomStep)
            zoom -= kZoomStep;
    }
    // At the floor, or with no change, nothing is rebuilt.
    if (zoom == m_previewMapping.zoomFactor())
        return;
    m_previewMapping.setZoomFactor(zoom);
    ApplyZoom(nullptr);
    FullPreviewRebuild();
    Redraw();
}

void MainWindow::ZoomTrackBarMouseUp()
{
    // The track bar works in percent: 150 gives a zoom factor of 1.5.
    m_previewMapping.setZoomFactor(ZoomTrackBar->value() / 100.0f);
    ApplyZoom(ZoomTrackBar);
    FullPreviewRebuild();
    Redraw();
}

// On the back, an open entry field is hidden and the back hint set; on the front, the old hint is
// dropped, and Redraw sets a new one only if a table is drawn.
void MainWindow::acSideSwitchExecute()
{
    const bool back = m_view->backSide();
    if (back) {
        if (m_entryFieldShown) {
            mmDPA->hide();
            m_entryFieldShown = false;
        }
        ImgPreview->setToolTip(kBackSideHint);
    } else {
        m_lastRender.hint.clear();
        ImgPreview->setToolTip(QString());
    }
    m_layoutEditor->showLines();
    BlankRebuild();
    Redraw();
    if (back)
        ShowHelp(HelpTexts::HelpBackSide());
    else
        ShowHelp(lbPupils->count() > 0 ? HelpTexts::HelpGraduates() : HelpTexts::HelpStart());
}

void MainWindow::acBlankAppearanceExecute()
{
    const bool on = m_view->blankShown();
    ImgBlank->setVisible(on);
    ImgPreview->setWhiteSeeThrough(on);
    m_layoutEditor->showLines();
}

// If the partial-print panel is open, a click closes it. On the front with an applicable
// attestation, the first click opens the entry field; the second hides it, stores its lines as the
// current graduate's results and redraws.
void MainWindow::ImgPreviewClick()
{
    if (acShowPartialPrintPanel->isChecked())
        acShowPartialPrintPanel->trigger();
    m_layoutEditor->clearSelection();
    if (m_view->backSide() || m_lastRender.attestation == AttestationEntry::NotApplicable)
        return;
    if (!m_entryFieldShown) {
        m_entryFieldShown = true;
        mmDPA->show();
        mmDPA->raise();
        mmDPA->setFocus();
        return;
    }
    m_entryFieldShown = false;
    mmDPA->hide();
    if (Graduate *pupil = m_model.graduate(m_view->currentRow())) {
        QStringList lines;
        const QTextDocument *doc = mmDPA->document();
        if (!doc->isEmpty()) {
            for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
                lines << b.text();
        }
        // An Enter after the last result is no row of its own: it would only
        // push the block one row up from the page's last line.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        pupil->attestationResults = lines;
    }
    Redraw();
}

// Returns false in every case, so the filter only watches and never swallows an event.
bool MainWindow::previewEventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        // Seen here for every widget the event passes on its way up, so it is
        // counted only once; notches of fine wheels and touchpads add up.
        auto *wheel = static_cast<QWheelEvent *>(event);
        auto *target = qobject_cast<QWidget *>(watched);
        if (!target || target->window() != this || (wheel->modifiers() & Qt::ControlModifier) == 0)
            return false;
        // A wheel event passed up to a parent is the same object with the same timestamp; that
        // pair tells a repeat from a new event.
        if (event == m_lastWheel && wheel->timestamp() == m_lastWheelTime)
            return false;
        m_lastWheel = event;
        m_lastWheelTime = wheel->timestamp();
        // Deltas add up in units of 120: three events of 40 give one notch at the third, and −150
        // gives −1 notch, leaving −30.
        m_wheelRemainder += wheel->angleDelta().y();
        const int notches = m_wheelRemainder / 120;
        m_wheelRemainder -= notches * 120;
        if (notches != 0)
            runGuarded([this, notches] { zoomByWheel(notches); });
        return false;  // the scroll box still scrolls
    }
    // The track bar's value is applied only on release, not while it is dragged.
    if (watched == ZoomTrackBar && event->type() == QEvent::MouseButtonRelease) {
        runGuarded([this] { ZoomTrackBarMouseUp(); });
        return false;
    }
    if (watched == sScrollBox->viewport() && event->type() == QEvent::Resize) {
        scheduleWindowRepaint();
        return false;
    }
    if ((watched == m_sharedDataPanel->edSchool1 || watched == m_sharedDataPanel->edSchool2) &&
        event->type() == QEvent::FocusIn) {
        // The text at focus is remembered so the first live change can erase what was drawn from
        // it.
        m_lastSchoolText = static_cast<QLineEdit *>(watched)->text();
        return false;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The school lines shown while they are typed

void MainWindow::attachLiveSchoolPreview()
{
    connect(m_sharedDataPanel->edSchool1, &QLineEdit::textChanged, this,
            [this](const QString &text) { liveSchoolPreview(LineId::School1, text); });
    connect(m_sharedDataPanel->edSchool2, &QLineEdit::textChanged, this,
            [this](const QString &text) { liveSchoolPreview(LineId::School2, text); });
}

// Draws over the layer in place, with no full Redraw: the old text is erased at the line's y, the
// new one drawn centred in the school font, and the profession font is left as the one stored.
void MainWindow::liveSchoolPreview(LineId line, const QString &text)
{
    if (ImgPreview->image().isNull())
        return;
    const double y = m_model.layout.y(line);
    {
        QPainter painter(&ImgPreview->image());
        painter.setRenderHint(QPainter::TextAntialiasing);
        PainterSurface surface(painter, SurfaceKind::PreviewData, previewMapping());
        surface.setFont(m_dataLayerFont);
        // The erase uses the font the layer last ended with, before the school font is applied.
        eraseTextMm(surface, m_model.layout.centreXmm, m_lastSchoolText, y);
        m_lastSchoolText = text;
        applyFieldFont(surface, m_model.fonts.font(RoleSchool));
        drawCentredTextMm(surface, m_model.layout.centreXmm, text, y);
        applyFieldFont(surface, m_model.fonts.font(RoleProfession));
        m_dataLayerFont = surface.font();
    }
    ImgPreview->update();
}

// Clears a band across the whole page width at both school lines, not only the last text typed.
void MainWindow::eraseSchoolLines()
{
    if (ImgPreview->image().isNull())
        return;
    QPainter painter(&ImgPreview->image());
    PainterSurface surface(painter, SurfaceKind::PreviewData, previewMapping());
    surface.setFont(m_dataLayerFont);
    eraseBandMm(surface, 0, m_model.layout.pageWidth, m_model.layout.y(LineId::School1));
    eraseBandMm(surface, 0, m_model.layout.pageWidth, m_model.layout.y(LineId::School2));
    ImgPreview->update();
}
