#include "guitest.h"

#include "core/document/document.h"
#include "core/document/viewstate.h"
#include "core/render/drawsurface.h"
#include "core/render/renderer.h"
#include "gui/app/helptexts.h"
#include "gui/app/mainwindow.h"
#include "gui/layout/layouteditor.h"
#include "gui/layout/layoutlineitem.h"
#include "gui/preview/previewlayer.h"
#include "gui/preview/previewview.h"
#include "gui/shareddata/shareddatapanels.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <memory>

namespace {

// A preview of its own, without a main window: the document and the view
// state are the test's, as they are the window's in the program.
struct Preview
{
    Document document;
    ViewState state;
    std::unique_ptr<PreviewView> view;

    // The view's scroll box gets `client` pixels inside its frame, then the
    // view is shown and fitted as the window does at its first show.
    bool show(const QSize &client = QSize(1000, 700))
    {
        document.layout = BlankLayout::defaults();
        view = std::make_unique<PreviewView>(document, &state);
        const int frame = view->scrollArea()->frameWidth();
        view->resize(client + QSize(2 * frame, 2 * frame));
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return false;
        view->fitToWindow();
        return true;
    }
    QPlainTextEdit *entryField() const { return view->findChild<QPlainTextEdit *>(QStringLiteral("mmDPA")); }
};

Graduate graduateToType()
{
    Graduate g = sampleGraduate(QStringLiteral("Аа Бб"));
    g.marks = {QStringLiteral("10")};
    g.subjectCount = 1;
    g.attestationResults = {QString(), QString()};
    return g;
}

std::unique_ptr<MainWindow> shownWindow()
{
    clearDataDir();
    auto w = std::make_unique<MainWindow>();
    w->resize(1200, 800);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    QTest::qWait(20);
    return w;
}

void sendWheel(QWidget *target, int delta, Qt::KeyboardModifiers modifiers)
{
    static ulong clock = 1000;
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    wheel.setTimestamp(clock += 40);
    QApplication::sendEvent(target, &wheel);
}

// Darkest pixel of the data layer within a band of the page, in millimetres.
int darkest(const PreviewView &view, double x1, double x2, double yTop, double yBottom)
{
    const QImage &img = view.dataLayer()->image();
    const double s = view.mapping().scaleX();
    int dark = 255;
    for (int y = int(yTop * s); y < int(yBottom * s) && y < img.height(); ++y)
        for (int x = int(x1 * s); x < int(x2 * s) && x < img.width(); ++x)
            dark = qMin(dark, qGray(img.pixel(x, y)));
    return dark;
}

bool nearly(float a, float b)
{
    return qAbs(a - b) < 1e-5f;
}

}  // namespace

class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PreviewMapping::setScreenResolutionOverride(96); }

    // The view on its own.
    void fitToTheScrollBox_data();
    void fitToTheScrollBox();
    void layersFollowThePageSize();
    void wheelZoom_data();
    void wheelZoom();
    void zoomSlots();
    void onlyAResizeRefits();
    void followsTheViewState();
    void sidesAndBlank();
    void attestationEntryField();

    // The view in the window.
    void windowZoomControls();
    void windowWheelOverOtherControls();
    void windowSidesAndBlank();
    void windowStoresTypedAttestation();
    void schoolLinesWhileTyping();
};

void TestPreview::fitToTheScrollBox_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("text");
    QTest::newRow("narrower than the page") << QSize(800, 600) << QSize(786, 554) << 0.9904 << "Масштаб 99%";
    QTest::newRow("wider than the page") << QSize(1200, 600) << QSize(831, 586) << 1.0476 << "Масштаб 105%";
}

void TestPreview::fitToTheScrollBox()
{
    QFETCH(QSize, client);
    QFETCH(QSize, panel);
    QFETCH(double, zoom);
    QCOMPARE(PreviewView::fitPanelSize(client, 210, 148), panel);

    Preview p;
    QVERIFY(p.show(client));
    QCOMPARE(p.view->scrollArea()->maximumViewportSize(), client);
    QVERIFY(qAbs(p.view->zoom() - zoom) < 0.0001);
    QTEST(p.view->zoomText(), "text");
    QCOMPARE(p.view->panel()->size(), panel);
    QCOMPARE(p.view->dataLayer()->image().size(), panel);
    QCOMPARE(p.view->blankLayer()->image().size(), panel);
    QCOMPARE(p.view->dataLayer()->pos(), QPoint(1, 1));
    // The fitted page leaves the scroll box without scroll bars.
    QVERIFY(!p.view->scrollArea()->verticalScrollBar()->isVisible());
    QVERIFY(!p.view->scrollArea()->horizontalScrollBar()->isVisible());
}

void TestPreview::layersFollowThePageSize()
{
    Preview p;
    QVERIFY(p.show());
    QSignalSpy rebuilds(p.view.get(), &PreviewView::blankRebuilt);
    // A layout with a wider page: after the blank is rebuilt both layers cover the wider panel.
    p.document.layout.pageWidth = 250;
    p.view->rebuildBlank();
    QCOMPARE(rebuilds.count(), 1);
    const int wide = p.view->panel()->width();
    QCOMPARE(wide, qRound(250 * p.view->mapping().scaleX()));
    QCOMPARE(p.view->dataLayer()->image().width(), wide);
    QCOMPARE(p.view->blankLayer()->image().width(), wide);
}

void TestPreview::wheelZoom_data()
{
    QTest::addColumn<float>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<float>("expected");
    QTest::newRow("down at 0.03 does nothing") << 0.03f << -120 << true << 0.03f;
    QTest::newRow("down at 0.04") << 0.04f << -120 << true << 0.03f;
    QTest::newRow("up") << 1.0f << 120 << true << 1.01f;
    QTest::newRow("two notches at once") << 1.0f << 240 << true << 1.02f;
    QTest::newRow("a fine wheel: half a notch does nothing") << 1.0f << 60 << true << 1.0f;
    QTest::newRow("without Ctrl it only scrolls") << 1.0f << -120 << false << 1.0f;
}

void TestPreview::wheelZoom()
{
    QFETCH(float, start);
    QFETCH(int, delta);
    QFETCH(bool, ctrl);
    QFETCH(float, expected);
    Preview p;
    QVERIFY(p.show());
    p.view->setZoom(start);
    QSignalSpy redraws(p.view.get(), &PreviewView::redrawn);
    QSignalSpy zooms(p.view.get(), &PreviewView::zoomChanged);
    // Over the panel the event travels up through the scroll box: one notch
    // is still one step.
    sendWheel(p.view->panel(), delta, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    QVERIFY2(nearly(p.view->zoom(), expected), qPrintable(QString::number(p.view->zoom())));
    QCOMPARE(redraws.count(), expected == start ? 0 : 1);
    QCOMPARE(zooms.count(), expected == start ? 0 : 1);
    if (delta == 60) {
        // The second half makes the notch.
        sendWheel(p.view->dataLayer(), delta, Qt::ControlModifier);
        QVERIFY(nearly(p.view->zoom(), 1.01f));
    }
    if (ctrl && delta == 120) {
        // A control put on the panel later (a layout line) zooms too, and
        // so does the scroll bar.
        auto *later = new QWidget(p.view->panel());
        later->setGeometry(10, 10, 20, 20);
        sendWheel(later, delta, Qt::ControlModifier);
        QVERIFY(nearly(p.view->zoom(), expected + 0.01f));
        sendWheel(p.view->scrollArea()->verticalScrollBar(), delta, Qt::ControlModifier);
        QVERIFY(nearly(p.view->zoom(), expected + 0.02f));
    }
}

void TestPreview::zoomSlots()
{
    Preview p;
    QVERIFY(p.show());
    QSignalSpy zooms(p.view.get(), &PreviewView::zoomChanged);
    QSignalSpy rebuilds(p.view.get(), &PreviewView::blankRebuilt);
    QSignalSpy redraws(p.view.get(), &PreviewView::redrawn);
    p.view->setZoom(0.8f);
    QCOMPARE(p.view->zoom(), 0.8f);
    QCOMPARE(p.view->zoomText(), QStringLiteral("Масштаб 80%"));
    QCOMPARE(zooms.count(), 1);
    QCOMPARE(zooms.constFirst().constFirst().toFloat(), 0.8f);
    QCOMPARE(rebuilds.count(), 1);
    QCOMPARE(redraws.count(), 1);
    const QSize page(qRound(210 * p.view->mapping().scaleX()), qRound(148 * p.view->mapping().scaleY()));
    QCOMPARE(p.view->panel()->size(), page);
    QCOMPARE(p.view->dataLayer()->image().size(), page);
    // The entry field follows the zoom: 12 points, 370 by 105 pixels at 1.0.
    QCOMPARE(p.entryField()->size(), QSize(296, 84));
    QCOMPARE(p.entryField()->font().pointSize(), 10);
    QVERIFY(p.entryField()->font().bold() && p.entryField()->font().italic());

    p.view->zoomIn();
    QVERIFY(nearly(p.view->zoom(), 0.81f));
    p.view->setZoom(0.04f);
    p.view->zoomOut();
    QVERIFY(nearly(p.view->zoom(), 0.03f));
    zooms.clear();
    p.view->zoomOut();
    QVERIFY(nearly(p.view->zoom(), 0.03f));
    QCOMPARE(zooms.count(), 0);
}

void TestPreview::onlyAResizeRefits()
{
    Preview p;
    QVERIFY(p.show());
    const float fitted = p.view->zoom();
    // A zoom chosen with the wheel brings scroll bars; they change the
    // viewport's size but fit nothing again, however big the zoom.
    for (int i = 0; i < 3; ++i)
        sendWheel(p.view->panel(), 120 * 50, Qt::ControlModifier);
    QVERIFY(nearly(p.view->zoom(), fitted + 1.5f) || qAbs(p.view->zoom() - (fitted + 1.5f)) < 1e-4f);
    QTRY_VERIFY(p.view->scrollArea()->verticalScrollBar()->isVisible());
    QTest::qWait(50);
    QVERIFY(qAbs(p.view->zoom() - (fitted + 1.5f)) < 1e-4f);

    // A change of the view's own size (the window's) fits the page again and redraws.
    QSignalSpy redraws(p.view.get(), &PreviewView::redrawn);
    p.view->resize(p.view->width() + 1, p.view->height());
    QTRY_VERIFY(redraws.count() >= 1);
    QVERIFY(qAbs(p.view->zoom() - fitted) < 0.01);
    QTRY_VERIFY(!p.view->scrollArea()->verticalScrollBar()->isVisible());
}

void TestPreview::followsTheViewState()
{
    Preview p;
    p.document.subjectNames = {QStringLiteral("Математика")};
    p.document.graduates = {sampleGraduate()};
    QVERIFY(p.show());
    QSignalSpy redraws(p.view.get(), &PreviewView::redrawn);
    const double y = p.document.layout.y(LineId::FullName1);
    const int cx = p.document.layout.centreXmm;
    QCOMPARE(darkest(*p.view, cx - 30, cx + 30, y - 4, y), 255);

    p.state.setCurrentRow(0);
    QCOMPARE(redraws.count(), 1);
    QVERIFY(darkest(*p.view, cx - 30, cx + 30, y - 4, y) < 100);
    QCOMPARE(p.view->renderRequest().graduate, 0);

    PartSwitches parts;
    parts.fullName = false;
    p.state.setParts(parts);
    QCOMPARE(redraws.count(), 2);
    QCOMPARE(darkest(*p.view, cx - 30, cx + 30, y - 4, y), 255);
    QVERIFY(!p.view->renderRequest().parts.fullName);

    TableOptions options;
    options.useExtraBottomRow = true;
    p.state.setTableOptions(options);
    QCOMPARE(redraws.count(), 3);
    QVERIFY(p.view->renderRequest().options.useExtraBottomRow);
}

void TestPreview::sidesAndBlank()
{
    Preview p;
    QVERIFY(p.show());
    PreviewLayer *blank = p.view->blankLayer();
    PreviewLayer *data = p.view->dataLayer();
    QVERIFY(blank->isVisible());
    QVERIFY(data->whiteSeeThrough());

    QSignalSpy redraws(p.view.get(), &PreviewView::redrawn);
    QSignalSpy rebuilds(p.view.get(), &PreviewView::blankRebuilt);
    const QImage front = blank->image().copy();
    p.state.setBlankShown(false);
    QVERIFY(!blank->isVisible());
    QVERIFY(!data->whiteSeeThrough());
    p.state.setBlankShown(true);
    QVERIFY(blank->isVisible());
    QVERIFY(data->whiteSeeThrough());
    QCOMPARE(redraws.count(), 0);
    QCOMPARE(rebuilds.count(), 0);

    p.state.setBackSide(true);
    QCOMPARE(rebuilds.count(), 1);
    QCOMPARE(redraws.count(), 1);
    QVERIFY(blank->image() != front);
    QVERIFY(data->toolTip().contains(QStringLiteral("Виключення - реєстраційний номер")));
    QVERIFY(p.view->renderRequest().backSide);
    p.state.setBackSide(false);
    QCOMPARE(data->toolTip(), QString());
    QCOMPARE(blank->image(), front);

    // The context menu is the owner's, asked for where the pointer is.
    QSignalSpy menus(p.view.get(), &PreviewView::contextMenuRequested);
    emit data->customContextMenuRequested(QPoint(5, 7));
    QCOMPARE(menus.count(), 1);
    QCOMPARE(menus.constFirst().constFirst().toPoint(), data->mapToGlobal(QPoint(5, 7)));
}

void TestPreview::attestationEntryField()
{
    Preview p;
    p.document.subjectNames = {QStringLiteral("Математика")};
    p.document.attestationNames = {QStringLiteral("Теорія"), QStringLiteral("Практика")};
    p.document.graduates = {graduateToType()};
    QVERIFY(p.show());
    // The view only reads the document: the owner stores what was typed.
    QObject::connect(p.view.get(), &PreviewView::attestationLinesEntered, p.view.get(),
                     [&p](const QStringList &lines) { p.document.graduates[0].attestationResults = lines; });
    QSignalSpy entered(p.view.get(), &PreviewView::attestationLinesEntered);
    QSignalSpy presses(p.view.get(), &PreviewView::dataLayerPressed);
    p.state.setCurrentRow(0);
    QCOMPARE(p.view->lastRender().attestation, AttestationEntry::Empty);
    PreviewLayer *data = p.view->dataLayer();
    QCOMPARE(data->toolTip(), AttestationEntryHint);
    QPlainTextEdit *field = p.entryField();
    // The field stands where the front imitation puts it.
    {
        QImage scratch(p.view->panel()->size(), QImage::Format_RGB32);
        QPainter painter(&scratch);
        PainterSurface surface(painter, SurfaceKind::PreviewImitation, p.view->deviceMapping());
        const QPoint place = BlankRenderer(p.document).drawBlank(surface, false);
        QVERIFY(place.x() > 0 && place.y() > 0);
        QCOMPARE(field->pos(), place);
    }

    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(presses.count(), 1);
    QVERIFY(field->isVisible());
    QVERIFY(p.view->entryFieldShown());
    QVERIFY(field->hasFocus());
    // Enter after the last line, as one types: no empty row of its own.
    field->setPlainText(QStringLiteral("Теорія - добре\nПрактика - відмінно\n"));
    QSignalSpy redraws(p.view.get(), &PreviewView::redrawn);
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(!field->isVisible());
    QCOMPARE(entered.count(), 1);
    QCOMPARE(entered.constFirst().constFirst().toStringList(), QStringList({"Теорія - добре", "Практика - відмінно"}));
    QCOMPARE(redraws.count(), 1);
    QCOMPARE(p.view->lastRender().attestation, AttestationEntry::Filled);
    // The free lines end on the right page's last line.
    QVERIFY(darkest(*p.view, 108, 140, 137 - 4, 137) < 100);

    // Turning to the outer side hides the field; turning back does not show it again.
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(field->isVisible());
    p.state.setBackSide(true);
    QVERIFY(!field->isVisible());
    QVERIFY(!p.view->entryFieldShown());
    // On the back a click is only a press.
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(!field->isVisible());
    // Back on the front with the marks switched off the table is not drawn,
    // so the hint that turning the page cleared stays cleared.
    PartSwitches noMarks;
    noMarks.marks = false;
    p.state.setParts(noMarks);
    p.state.setBackSide(false);
    QVERIFY(!field->isVisible());
    QCOMPARE(data->toolTip(), QString());
    p.state.setParts(PartSwitches());
    QCOMPARE(data->toolTip(), AttestationEntryHint);

    // When the attestation comes from the sheet, a click is only a press.
    p.document.attestationNames = {QStringLiteral("Атестація")};
    p.document.graduates[0].attestationResults = {QStringLiteral("11")};
    p.view->redraw();
    QCOMPARE(p.view->lastRender().attestation, AttestationEntry::NotApplicable);
    presses.clear();
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(presses.count(), 1);
    QVERIFY(!field->isVisible());
    // Only the left button answers.
    QTest::mouseClick(data, Qt::RightButton, {}, QPoint(50, 50));
    QCOMPARE(presses.count(), 1);
}

// ---------------------------------------------------------------------------
// The view in the window

void TestPreview::windowZoomControls()
{
    auto w = shownWindow();
    QVERIFY(w);
    PreviewView *view = w->preview();
    // The first show fitted the page into the scroll box.
    auto *box = w->findChild<QScrollArea *>(QStringLiteral("sScrollBox"));
    QCOMPARE(view->scrollArea(), box);
    const QSize fitted = PreviewView::fitPanelSize(box->maximumViewportSize(), 210, 148);
    QCOMPARE(w->findChild<QWidget *>(QStringLiteral("PanelPreview"))->height(), fitted.height());
    QCOMPARE(w->findChild<PreviewLayer *>(QStringLiteral("ImgPreview"))->image().height(), fitted.height());
    auto *bar = w->findChild<QSlider *>(QStringLiteral("ZoomTrackBar"));
    QCOMPARE(w->statusPanel(3)->text(), view->zoomText());
    QCOMPARE(bar->toolTip(), view->zoomText());
    QCOMPARE(bar->value(), qRound(view->zoom() * 100));
    QVERIFY(bar->isHidden());
    const float fittedZoom = view->zoom();

    // The hidden track bar zooms when its button is let go.
    bar->setValue(80);
    QCOMPARE(view->zoom(), fittedZoom);
    QTest::mouseRelease(bar, Qt::LeftButton);
    QCOMPARE(view->zoom(), 0.8f);
    QCOMPARE(w->statusPanel(3)->text(), QStringLiteral("Масштаб 80%"));
    QCOMPARE(bar->value(), 80);
    // The layout lines follow the zoom.
    QCOMPARE(w->layoutEditor()->line(LineId::Series)->x(), view->mapping().toPixelsX(30));

    // Any other zoom shows in the status bar and moves the bar.
    view->setZoom(1.234f);
    QCOMPARE(w->statusPanel(3)->text(), QStringLiteral("Масштаб 123%"));
    QCOMPARE(bar->value(), 123);
    QCOMPARE(w->layoutEditor()->line(LineId::Series)->x(), view->mapping().toPixelsX(30));

    // A resize of the window fits the preview again and redraws the data.
    QSignalSpy redraws(view, &PreviewView::redrawn);
    w->resize(w->width() + 1, w->height());
    QTRY_VERIFY(redraws.count() >= 1);
    QVERIFY(qAbs(view->zoom() - fittedZoom) < 0.01);
}

void TestPreview::windowWheelOverOtherControls()
{
    auto w = shownWindow();
    QVERIFY(w);
    w->preview()->setZoom(1.0f);
    // Over the graduate list too the window zooms by one step a notch; the
    // event travels up through the list to the window and counts once.
    sendWheel(w->graduateList()->viewport(), 120, Qt::ControlModifier);
    QVERIFY(nearly(w->preview()->zoom(), 1.01f));
    sendWheel(w->findChild<QWidget *>(QStringLiteral("lblHelp1")), -120, Qt::ControlModifier);
    QVERIFY(nearly(w->preview()->zoom(), 1.0f));
    sendWheel(w->graduateList()->viewport(), 120, Qt::NoModifier);
    QVERIFY(nearly(w->preview()->zoom(), 1.0f));
}

void TestPreview::windowSidesAndBlank()
{
    auto w = shownWindow();
    QVERIFY(w);
    auto *blank = w->findChild<PreviewLayer *>(QStringLiteral("ImgBlank"));
    auto *data = w->findChild<PreviewLayer *>(QStringLiteral("ImgPreview"));
    QVERIFY(w->layoutEditor()->line(LineId::Series)->isVisible());

    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);
    w->action(QStringLiteral("acBlankAppearance"))->trigger();
    QVERIFY(!w->viewState()->blankShown());
    QVERIFY(!blank->isVisible());
    QVERIFY(!data->whiteSeeThrough());
    QVERIFY(!w->layoutEditor()->line(LineId::Series)->isVisible());
    w->action(QStringLiteral("acBlankAppearance"))->trigger();
    QVERIFY(blank->isVisible());
    QVERIFY(w->layoutEditor()->line(LineId::Series)->isVisible());
    QCOMPARE(redraws.count(), 0);

    w->action(QStringLiteral("acSideSwitch"))->trigger();
    QVERIFY(w->layoutEditor()->line(LineId::IssueDay)->isVisible());
    QVERIFY(!w->layoutEditor()->line(LineId::Series)->isVisible());
    QVERIFY(data->toolTip().contains(QStringLiteral("Виключення - реєстраційний номер")));
    QCOMPARE(w->helpText(), HelpTexts::backSide().constFirst() + QStringLiteral("\r\r"));
    QCOMPARE(redraws.count(), 1);
    w->action(QStringLiteral("acSideSwitch"))->trigger();
    QCOMPARE(data->toolTip(), QString());
    QCOMPARE(w->helpText(), HelpTexts::start().constFirst() + QStringLiteral("\r\r"));
}

void TestPreview::windowStoresTypedAttestation()
{
    auto w = shownWindow();
    QVERIFY(w);
    Document &m = w->document();
    m.subjectNames = {QStringLiteral("Математика")};
    m.attestationNames = {QStringLiteral("Теорія"), QStringLiteral("Практика")};
    m.graduates = {graduateToType()};
    w->fillGraduateList();
    w->selectGraduate(0);
    auto *data = w->findChild<PreviewLayer *>(QStringLiteral("ImgPreview"));
    auto *field = w->findChild<QPlainTextEdit *>(QStringLiteral("mmDPA"));

    // A press on the preview closes the partial-print panel and deactivates
    // the layout line before the entry field answers it.
    w->layoutEditor()->selectLine(w->layoutEditor()->line(LineId::Series));
    w->action(QStringLiteral("acShowPartialPrintPanel"))->trigger();
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(field->isVisible());
    QVERIFY(!w->layoutEditor()->activeLine());
    QVERIFY(!w->action(QStringLiteral("acShowPartialPrintPanel"))->isChecked());
    field->setPlainText(QStringLiteral("Теорія - добре\nПрактика - відмінно"));
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(m.graduates[0].attestationResults, QStringList({"Теорія - добре", "Практика - відмінно"}));
    QCOMPARE(w->preview()->lastRender().attestation, AttestationEntry::Filled);
    QVERIFY(darkest(*w->preview(), 108, 140, 137 - 4, 137) < 100);

    // The field's text stays for the next graduate: two clicks store it there.
    m.graduates.append(graduateToType());
    w->fillGraduateList();
    w->selectGraduate(1);
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(m.graduates[1].attestationResults, QStringList({"Теорія - добре", "Практика - відмінно"}));
}

void TestPreview::schoolLinesWhileTyping()
{
    auto w = shownWindow();
    QVERIFY(w);
    const PreviewView &view = *w->preview();
    const double y1 = w->document().layout.y(LineId::School1);
    const int cx = w->document().layout.centreXmm;
    QCOMPARE(darkest(view, cx - 30, cx + 30, y1 - 4, y1), 255);
    w->action(QStringLiteral("acSharedData"))->trigger();
    auto *ed = w->findChild<SharedDataPanel *>()->findChild<QLineEdit *>(QStringLiteral("edSchool1"));
    QVERIFY(ed);
    ed->setFocus();
    for (const QChar c : QStringLiteral("Вищому училищі"))
        QTest::sendKeyEvent(QTest::Click, ed, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(ed->text(), QStringLiteral("Вищому училищі"));
    // Shown before confirmation, centred on the name field's centre.
    QVERIFY(darkest(view, cx - 15, cx - 1, y1 - 4, y1) < 100);
    QVERIFY(darkest(view, cx + 1, cx + 15, y1 - 4, y1) < 100);
    QCOMPARE(darkest(view, cx - 45, cx - 30, y1 - 4, y1), 255);
    QCOMPARE(w->document().groupData.schoolLine1, QString());

    // Cancel brings back what the store holds: nothing.
    QTest::mouseClick(w->findChild<SharedDataPanel *>()->findChild<QPushButton *>(QStringLiteral("btnCancel")),
                      Qt::LeftButton);
    QCOMPARE(ed->text(), QString());
    QCOMPARE(darkest(view, cx - 30, cx + 30, y1 - 4, y1), 255);
}

BLANKAR_TEST_MAIN(TestPreview)
#include "tst_preview.moc"
