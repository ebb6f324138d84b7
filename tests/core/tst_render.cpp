/*
 * Tests the rendering core: field font defaults, the millimetre-to-device mappings for the screen
 * preview and the printer, how text, rules and erasers are placed, where the blank renderer puts
 * each field and mark word, long-text fitting, and the headless PDF export. Most tests draw on a
 * RecordingSurface, which keeps every text, line and fill in device coordinates so that
 * expectations can be checked as numbers. Two tests compare it with real QPainter output.
 * Placement tests use a 2540 dpi printer with fixed metrics, so one device unit is 0.01 mm.
 * Fitting tests measure with the real font, and the export tests run the program as a separate
 * process and read the words back from the PDF.
 */
#include "coretest.h"

#include "core/document/document.h"
#include "core/document/fonts.h"
#include "core/print/pdfexport.h"
#include "core/render/drawsurface.h"
#include "core/render/primitives.h"
#include "core/render/renderer.h"
#include "core/render/textfit.h"

#include <QPainter>
#include <QTemporaryDir>

namespace {

// The preview of a 96 dpi screen at the initial zoom 1.5.
PreviewMapping standardPreview()
{
    // At 96 dpi and zoom 1.5 the scale is 96 × 1.5 / 25.4 = 5.6692915 pixels a millimetre, the
    // value that previewMapping and zoomAndFit compare against.
    PreviewMapping preview(96);
    preview.setZoomFactor(1.5f);
    return preview;
}

// A 600 dpi printer whose printable area starts 100 dots (1/6 inch) from the
// left edge and 50 dots from the top.
PrinterMetrics standardPrinter()
{
    PrinterMetrics printer;
    printer.dpiX = 600;
    printer.dpiY = 600;
    // Offsets are given in inches, 100/600 and 50/600. At 600 dpi a millimetre is 23.622 dots, so
    // the mapping takes 100 dots off x and 50 dots off y, as printerMapping checks.
    printer.leftOffset = 100.0 / 600;
    printer.topOffset = 50.0 / 600;
    return printer;
}

// Picks one of the two standard mappings, so a data-driven test can run the same case once on the
// preview and once on paper.
DeviceMapping mappingFor(bool printer)
{
    return printer ? DeviceMapping::forPrinter(standardPrinter()) : DeviceMapping::forPreview(standardPreview());
}

}  // namespace

// Qt Test class: each private slot is a test, and a slot with the _data suffix fills the table
// that its namesake reads through QFETCH and QTEST.
class TestRender : public QObject
{
    Q_OBJECT

private slots:
    // Pins the screen resolution to 96 dpi before any test runs, so pixel expectations derived
    // from 96 dpi do not change with the machine's display.
    void initTestCase() { PreviewMapping::setScreenResolutionOverride(96); }
    void fieldFontDefaults_data();
    void fieldFontDefaults();
    void restoreDefaultsReplacesEveryFont();

    void previewMapping_data();
    void previewMapping();
    void printerMapping();
    void zoomAndFit();
    void textPlacement_data();
    void textPlacement();
    void ruleLines_data();
    void ruleLines();
    void erasersWorkOnThePreviewOnly_data();
    void erasersWorkOnThePreviewOnly();
    void fieldFontOnSurface_data();
    void fieldFontOnSurface();
    void scaledFontHeight_data();
    void scaledFontHeight();
    void painterTextStandsOnItsLineOverAnOpaqueCell();
    void recordingMeasuresLikeThePainter_data();
    void recordingMeasuresLikeThePainter();

    void frontName_data();
    void frontName();
    void frontDatesSchoolProfession();
    void subjectRows_data();
    void subjectRows();
    void attestation_data();
    void attestation();
    void marksSwitchedOffDrawNoTable();
    void markWordsWithEndings();
    void emptyListDrawsOnlySharedData();
    void backSide_data();
    void backSide();
    void frontImitation();
    void backImitation();

    void fittingRule_data();
    void fittingRule();
    void breakAtSpaces_data();
    void breakAtSpaces();
    void fieldsFitTheirRoom_data();
    void fieldsFitTheirRoom();
    void subjectNamesBreakLikeAStar_data();
    void subjectNamesBreakLikeAStar();
    void qualificationWraps_data();
    void qualificationWraps();
    void fittingOffDrawsAsItIs();
    void fittedPdfKeepsWordsOnTheirLines();

    void exportSheetToPdf();
    void exportFailures_data();
    void exportFailures();
};

void TestRender::fieldFontDefaults_data()
{
    // One row per font role: its default point size, whether it is italic, and the settings
    // section name under which the font is stored.
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("section");
    QTest::newRow("series and number") << int(RoleSeriesNumber) << 11 << false << "FontSeriaNumb";
    QTest::newRow("name") << int(RoleFullName) << 13 << true << "FontFIO";
    QTest::newRow("school") << int(RoleSchool) << 12 << false << "FontSchool";
    QTest::newRow("subjects and marks") << int(RoleSubjectMark) << 12 << true << "FontSubjMark";
    QTest::newRow("back side") << int(RoleBackSide) << 12 << true << "FontBackSide";
    QTest::newRow("profession") << int(RoleProfession) << 12 << false << "FontProfession";
}

void TestRender::fieldFontDefaults()
{
    QFETCH(int, role);
    // A freshly built FieldFonts must already hold the defaults. Every role is bold, not
    // underlined and in the same family; only size and italic vary.
    const FieldFonts fonts;
    const QFont &f = fonts.font(role);
    QCOMPARE(f.family(), QStringLiteral("Times New Roman"));
    QTEST(f.pointSize(), "size");
    QVERIFY(f.bold());
    QTEST(f.italic(), "italic");
    QVERIFY(!f.underline());
    QTEST(FieldFonts::sectionName(role), "section");
}

void TestRender::restoreDefaultsReplacesEveryFont()
{
    FieldFonts fonts;
    // Overwrites every role with a clearly different font and checks that one of them took effect.
    // It then restores the defaults and compares each role with a fresh FieldFonts. Both loops
    // rely on the roles being consecutive integers from RoleSeriesNumber to RoleProfession.
    for (int role = RoleSeriesNumber; role <= RoleProfession; ++role) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(30);
        f.setBold(false);
        f.setItalic(true);
        fonts.setFont(role, f);
    }
    QCOMPARE(fonts.font(RoleSchool).pointSize(), 30);
    fonts.restoreDefaults();
    const FieldFonts fresh;
    for (int role = RoleSeriesNumber; role <= RoleProfession; ++role)
        QCOMPARE(fonts.font(role), fresh.font(role));
    // isRole must reject both 0 and RoleRestoreDefaults, so neither counts as a font role.
    QVERIFY(!FieldFonts::isRole(0));
    QVERIFY(!FieldFonts::isRole(RoleRestoreDefaults));
}

void TestRender::previewMapping_data()
{
    QTest::addColumn<double>("mm");
    QTest::addColumn<int>("pixel");
    // Each row is millimetres and the expected rounded pixel: 30 × 5.6693 = 170.08 → 170, 210 →
    // 1190.55 → 1191, 148 → 839.05 → 839. For −10 the value −56.69 → −57 shows that negatives also
    // round to the nearest pixel.
    QTest::newRow("x 30") << 30.0 << 170;
    QTest::newRow("y 22 (124.72)") << 22.0 << 125;
    QTest::newRow("page width 210") << 210.0 << 1191;
    QTest::newRow("page height 148") << 148.0 << 839;
    QTest::newRow("negative") << -10.0 << -57;
}

void TestRender::previewMapping()
{
    QFETCH(double, mm);
    const PreviewMapping preview = standardPreview();
    // Both axes share one scale, so one table row checks x and y. The DeviceMapping built from the
    // preview must give the same pixels as the PreviewMapping itself.
    QCOMPARE(preview.scaleX(), 5.6692915f);
    QCOMPARE(preview.scaleY(), preview.scaleX());
    QTEST(preview.toPixelsX(mm), "pixel");
    QTEST(preview.toPixelsY(mm), "pixel");
    const DeviceMapping m = DeviceMapping::forPreview(preview);
    QVERIFY(!m.isPrinter());
    QTEST(m.x(mm), "pixel");
    QTEST(m.y(mm), "pixel");
}

void TestRender::printerMapping()
{
    const DeviceMapping m = DeviceMapping::forPrinter(standardPrinter());
    QVERIFY(m.isPrinter());
    // Worked values: 10 mm is 236.22 dots from the paper's edge, and less the 100-dot offset that
    // gives 136. 25.4 mm is 600 dots, giving 500 in x and 550 in y. 0 mm in y lies 50 dots above
    // the printable area, hence −50.
    QCOMPARE(m.x(10), 136);
    QCOMPARE(m.x(25.4), 500);
    // Millimetres count from the paper's edge, not from the printable area.
    QCOMPARE(m.y(25.4), 550);
    QCOMPARE(m.y(0), -50);
    QCOMPARE(m.resolutionY(), 600);
}

void TestRender::zoomAndFit()
{
    // A new PreviewMapping starts at zoom 1.5, so its scale is usable at once. Setting zoom 1.0
    // then gives 96 / 25.4 = 3.7795 pixels a millimetre.
    PreviewMapping preview(96);
    QCOMPARE(preview.zoomFactor(), 1.5f);  // the scale is ready before any window exists
    QCOMPARE(preview.scaleX(), 5.6692915f);
    preview.setZoomFactor(1.0f);
    QCOMPARE(preview.scaleX(), float(96 / 25.4));

    // A panel 554 pixels high shows the 148 mm page.
    const float zoom = preview.fitZoom(148, 554);
    QCOMPARE(preview.scaleX(), float(554.0 / 148));
    QCOMPARE(preview.scaleY(), preview.scaleX());
    QCOMPARE(zoom, preview.zoomFactor());
    QVERIFY(qAbs(zoom - 0.9904f) < 0.00005f);

    // A mapping built for 144 dpi keeps that resolution despite the 96 dpi override set in
    // initTestCase, giving 144 × 1.5 / 25.4 = 8.504 px/mm.
    PreviewMapping sharp(144);
    QCOMPARE(sharp.screenResolution(), 144);
    QCOMPARE(sharp.scaleX(), float(144 * 1.5 / 25.4));
}

void TestRender::textPlacement_data()
{
    QTest::addColumn<bool>("printer");
    QTest::addColumn<QString>("primitive");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("length");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("expectedLeft");
    QTest::addColumn<int>("expectedTop");

    // Every character 1 pixel wide and 41 characters, so half a text is 20.5
    // pixels; every cell 18 pixels high.
    QTest::newRow("out, preview") << false << "out" << 30 << 0 << 22.0 << 170 << 107;
    // Left-aligned text on paper: x(10) is 136, and the cell's top is the mapped baseline 550 less
    // the 18-unit cell height, so y names the line the text stands on.
    QTest::newRow("out, printer") << true << "out" << 10 << 0 << 25.4 << 136 << 550 - 18;
    // The preview keeps the half width fractional (209.76 - 20.5 -> 189);
    // paper subtracts the rounded half width from the mapped centre (774 - 20).
    QTest::newRow("centre, preview") << false << "centre" << 37 << 0 << 22.0 << 189 << 107;
    QTest::newRow("centre, printer") << true << "centre" << 37 << 0 << 25.4 << 754 << 532;
    // A segment is drawn like centred text at its midpoint. 32 + 10/2 = 37 mm matches the centre
    // rows. For 20 + 7/2 = 23.5 mm, the preview gives 133.23 − 20.5 → 113, and paper gives 555.12
    // − 100 = 455, less 20, = 435.
    QTest::newRow("segment 32+10 on 37 mm, preview") << false << "segment" << 32 << 10 << 22.0 << 189 << 107;
    QTest::newRow("segment 32+10 on 37 mm, printer") << true << "segment" << 32 << 10 << 25.4 << 754 << 532;
    QTest::newRow("segment 20+7 on 23.5 mm, preview") << false << "segment" << 20 << 7 << 22.0 << 113 << 107;
    QTest::newRow("segment 20+7 on 23.5 mm, printer") << true << "segment" << 20 << 7 << 25.4 << 435 << 532;
}

void TestRender::textPlacement()
{
    QFETCH(bool, printer);
    QFETCH(QString, primitive);
    QFETCH(int, x);
    QFETCH(int, length);
    QFETCH(double, y);
    // Fixed metrics make every character 1 unit wide and every cell 18 units high, so the recorded
    // positions depend only on the mapping.
    RecordingSurface surface(printer ? SurfaceKind::Printer : SurfaceKind::PreviewData, mappingFor(printer));
    surface.setFixedMetrics(1, 18);
    // Forty-one characters make the half width 20.5, the value at which preview and printer
    // rounding differ.
    const QString text(41, QLatin1Char('w'));
    if (primitive == QLatin1String("out"))
        drawTextMm(surface, x, text, y);
    else if (primitive == QLatin1String("centre"))
        drawCentredTextMm(surface, x, text, y);
    else
        textInSegment(surface, Segment {x, length, y}, text);
    QCOMPARE(surface.texts().size(), 1);
    const RecordingSurface::Text &t = surface.texts().constFirst();
    QTEST(t.left, "expectedLeft");
    QTEST(t.top, "expectedTop");
    QCOMPARE(t.text, text);  // drawn in full, never clipped
}

void TestRender::ruleLines_data()
{
    QTest::addColumn<bool>("printer");
    QTest::addColumn<QLine>("expected");
    // Preview: x(5) = 28.35 → 28, x(103) = 583.94 → 584 and y(74.5) = 422.36 → 422. Paper: y(74.5)
    // = 1759.84 − 50 → 1710. Both lines start 5 mm in and end 98 mm later, at 103 mm.
    QTest::newRow("preview") << false << QLine(28, 422, 584, 422);
    QTest::newRow("printer") << true
                             << QLine(DeviceMapping::forPrinter(standardPrinter()).x(5), 1710,
                                      DeviceMapping::forPrinter(standardPrinter()).x(103), 1710);
}

void TestRender::ruleLines()
{
    QFETCH(bool, printer);
    QFETCH(QLine, expected);
    RecordingSurface surface(printer ? SurfaceKind::Printer : SurfaceKind::PreviewImitation, mappingFor(printer));
    // Both primitives get the same three numbers and must record the identical line.
    drawHorizontalLineMm(surface, 5, 98, 74.5);
    segmentLine(surface, Segment {5, 98, 74.5});
    QCOMPARE(surface.lines().size(), 2);
    for (const RecordingSurface::Line &l : surface.lines())
        QCOMPARE(QLine(l.x1, l.y1, l.x2, l.y2), expected);
}

void TestRender::erasersWorkOnThePreviewOnly_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRect>("band");
    QTest::addColumn<QRect>("text");
    // Band: 0 to 210 mm, bottom on 57 mm (323), one cell (18) high.
    // Text "abc" plus two blanks, 35 pixels: the half width is truncated to 17,
    // so the left edge is nearest(311.81 - 17) = 295, not 294.
    const QRect band(QPoint(0, 305), QPoint(1190, 322));
    // x(210) is 1191, so the band's inclusive right edge is 1190. For the text, y(31) = 175.75 →
    // 176, so its top is 176 − 18 = 158 and its bottom 175. Being 35 pixels wide from 295, its
    // inclusive right edge is 329.
    const QRect text(QPoint(295, 158), QPoint(329, 175));
    QTest::newRow("data layer") << int(SurfaceKind::PreviewData) << band << text;
    QTest::newRow("imitation layer") << int(SurfaceKind::PreviewImitation) << band << text;
    QTest::newRow("printer") << int(SurfaceKind::Printer) << QRect() << QRect();
}

void TestRender::erasersWorkOnThePreviewOnly()
{
    QFETCH(int, kind);
    QFETCH(QRect, band);
    QFETCH(QRect, text);
    const bool printer = SurfaceKind(kind) == SurfaceKind::Printer;
    RecordingSurface surface(SurfaceKind(kind), mappingFor(printer));
    surface.setFixedMetrics(7, 18);
    // Neither eraser draws text on any kind of surface. On the two preview layers each adds one
    // fill, the band first.
    eraseBandMm(surface, 0, 210, 57);
    eraseTextMm(surface, 55, QStringLiteral("abc"), 31);
    QVERIFY(surface.texts().isEmpty());
    if (printer) {
        QVERIFY(surface.fills().isEmpty());
        return;
    }
    QCOMPARE(surface.fills().size(), 2);
    QCOMPARE(surface.fills().at(0), band);
    QCOMPARE(surface.fills().at(1), text);
}

void TestRender::fieldFontOnSurface_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("fontHeight");
    QTest::addColumn<bool>("keepsPoints");
    // Twelve points at 96 dpi are 16 pixels. The data layer multiplies that by the zoom (16 × 1.5
    // = 24) and sets a pixel size. The imitation layer stays at 16. The printer at 600 dpi gives
    // 12 × 600 / 72 = 100 dots and keeps the point size.
    QTest::newRow("data layer, zoom 1.5") << int(SurfaceKind::PreviewData) << 1.5f << 12 << 24 << false;
    QTest::newRow("data layer, zoom 1.25: 14.67 -> 15 -> 18.75")
        << int(SurfaceKind::PreviewData) << 1.25f << 11 << 19 << false;
    QTest::newRow("imitation layer is not zoomed") << int(SurfaceKind::PreviewImitation) << 1.5f << 12 << 16 << true;
    QTest::newRow("printer keeps the point size") << int(SurfaceKind::Printer) << 1.5f << 12 << 100 << true;
}

void TestRender::fieldFontOnSurface()
{
    QFETCH(int, kind);
    QFETCH(float, zoom);
    QFETCH(int, pointSize);
    QFETCH(bool, keepsPoints);
    PreviewMapping preview(96);
    preview.setZoomFactor(zoom);
    const bool printer = SurfaceKind(kind) == SurfaceKind::Printer;
    const DeviceMapping mapping =
        printer ? DeviceMapping::forPrinter(standardPrinter()) : DeviceMapping::forPreview(preview);
    RecordingSurface surface(SurfaceKind(kind), mapping);
    // applyFieldFont must replace this red with black, so the test also checks that applying a
    // field font resets the text colour.
    surface.setTextColor(Qt::red);
    SchoolFont font;
    font.setPointSize(pointSize);
    applyFieldFont(surface, font);
    QTEST(surface.fontHeight(), "fontHeight");
    QCOMPARE(surface.font().family(), QStringLiteral("Times New Roman"));
    QVERIFY(surface.font().bold());
    QCOMPARE(surface.textColor(), QColor(Qt::black));
    if (keepsPoints)
        QCOMPARE(surface.font().pointSize(), pointSize);
    else
        QCOMPARE(surface.font().pixelSize(), surface.fontHeight());
}

void TestRender::scaledFontHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("expected");
    // Halves go to the even neighbour: −17.5 → −18, 19.5 → 20 and 2.5 → 2. The sign of a negative
    // height is kept.
    QTest::newRow("-14 x 1.25 = -17.5") << -14 << 1.25f << -18;
    QTest::newRow("16 x 1.5") << 16 << 1.5f << 24;
    QTest::newRow("13 x 1.5 = 19.5") << 13 << 1.5f << 20;
    QTest::newRow("14 x 1.5") << 14 << 1.5f << 21;
    QTest::newRow("5 x 0.5 = 2.5") << 5 << 0.5f << 2;
}

void TestRender::scaledFontHeight()
{
    QFETCH(int, height);
    QFETCH(float, zoom);
    QTEST(::scaledFontHeight(height, zoom), "expected");
}

void TestRender::painterTextStandsOnItsLineOverAnOpaqueCell()
{
    // The image starts fully red, so any pixel that drawing changes stands out; the cell fill and
    // the glyphs are then told apart by lightness.
    QImage image(400, 120, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const DeviceMapping mapping = DeviceMapping::forPreview(standardPreview());
    {
        QPainter painter(&image);
        PainterSurface surface(painter, SurfaceKind::PreviewData, mapping);
        applyFieldFont(surface, SchoolFont());
        // textHeight must equal the ascent plus the descent of the applied font, which is the
        // height of the cell the painter fills.
        const int h = surface.textHeight(QStringLiteral("Шy"));
        const QFontMetrics fm(surface.font());
        QCOMPARE(h, fm.ascent() + fm.descent());
        drawTextMm(surface, 5, QStringLiteral("Шy"), 15);
    }
    const int line = mapping.y(15);  // 85
    const int left = mapping.x(5);   // 28
    int lowestInk = -1;
    int red = 0;
    int cellRows = 0;
    // Scans each row above the baseline in a 10-pixel strip from the text's left edge. Any non-red
    // pixel puts the row inside the filled cell, and a dark one marks ink, so lowestInk ends as
    // the bottom row of the glyphs.
    for (int y = 0; y < line; ++y) {
        bool rowInCell = false;
        for (int x = left; x < left + 10; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == Qt::red)
                continue;
            rowInCell = true;
            if (c.lightness() < 128)
                lowestInk = y;
        }
        if (rowInCell)
            ++cellRows;
    }
    // Every pixel on the baseline row itself must still be red: the cell ends just above the line
    // the text stands on.
    for (int x = 0; x < image.width(); ++x)
        red += image.pixelColor(x, line) == Qt::red ? 1 : 0;
    QCOMPARE(red, image.width());   // nothing below the line
    QVERIFY(lowestInk > line - 8);  // the descender of "y" reaches down to it
    QVERIFY(lowestInk < line);
    QVERIFY(cellRows >= 24);  // the whole cell was filled, not only the glyphs
    // An alpha of 255 inside the cell shows that the fill is opaque and hides whatever lies
    // beneath it.
    QCOMPARE(image.pixelColor(left + 2, line - 1).alpha(), 255);
    QVERIFY(image.pixelColor(left - 1, line - 1) == Qt::red);  // the cell starts at x
}

void TestRender::recordingMeasuresLikeThePainter_data()
{
    QTest::addColumn<bool>("printer");
    QTest::newRow("preview") << false;
    QTest::newRow("printer") << true;
}

void TestRender::recordingMeasuresLikeThePainter()
{
    QFETCH(bool, printer);
    const DeviceMapping mapping = mappingFor(printer);
    const SurfaceKind kind = printer ? SurfaceKind::Printer : SurfaceKind::PreviewData;
    QImage page(10, 10, QImage::Format_ARGB32);
    // Sets the image's dots per metre from the mapping's resolution (96 dpi → 3780, 600 dpi →
    // 23622), so QPainter's font metrics use the same resolution as the mapping.
    const int dpm = qRound(mapping.resolutionY() / 0.0254);
    page.setDotsPerMeterX(dpm);
    page.setDotsPerMeterY(dpm);
    QPainter painter(&page);
    PainterSurface painted(painter, kind, mapping);
    RecordingSurface recorded(kind, mapping);
    // The same field font is applied to both surfaces through the common DrawSurface interface, so
    // the widths and heights of one text must then agree.
    for (DrawSurface *s : {static_cast<DrawSurface *>(&painted), static_cast<DrawSurface *>(&recorded)})
        applyFieldFont(*s, FullNameFont());
    const QString text = QStringLiteral("Шевченко Тарас");
    QCOMPARE(recorded.textWidth(text), painted.textWidth(text));
    QCOMPARE(recorded.textHeight(text), painted.textHeight(text));
    // 13 points: 17 pixels zoomed to 26 on screen, 108 dots on paper.
    QCOMPARE(recorded.fontHeight(), printer ? 108 : 26);
    // For this text textHeight is larger than fontHeight, so fontHeight is not the height of the
    // drawn cell.
    QVERIFY(recorded.textHeight(text) > recorded.fontHeight());
}

// ---------------------------------------------------------------------------
// Placement, measured on a page of 2540 dots per inch: a hundred dots a
// millimetre, with every character 1 mm wide and every text cell 4 mm high.

namespace {

// A recorded text converted back to millimetres. Dividing device units by 100 works because the
// placement page has 100 dots a millimetre.
struct Placed
{
    QString text;
    double left;    // mm
    double centre;  // mm
    double bottom;  // mm: the line the text stands on
};

// The first graduate of the list, every part on.
RenderRequest firstGraduate(bool back = false)
{
    RenderRequest request;
    request.graduate = 0;
    request.backSide = back;
    return request;
}

// Renders the data of a request on a 2540 dpi printer surface whose fixed metrics are 1 mm a
// character and 4 mm a cell. It returns every text in drawing order with its left edge, centre and
// bottom in millimetres. The centre is the left edge plus half the recorded width, and the bottom
// is top plus height. The render result is copied out only when found is given.
QVector<Placed> place(const Document &model, const RenderRequest &request, RenderResult *found = nullptr)
{
    PrinterMetrics hundredPerMm;
    hundredPerMm.dpiX = hundredPerMm.dpiY = 2540;
    RecordingSurface page(SurfaceKind::Printer, DeviceMapping::forPrinter(hundredPerMm));
    page.setFixedMetrics(100, 400);
    const RenderResult result = BlankRenderer(model).drawData(page, request);
    if (found)
        *found = result;
    QVector<Placed> out;
    for (const auto &t : page.texts())
        out.append({t.text, t.left / 100.0, (t.left + t.width / 2.0) / 100.0, (t.top + t.height) / 100.0});
    return out;
}

QVector<Placed> place(const Document &model, bool back = false)
{
    // Shortcut for the first graduate with every part on, front or back.
    return place(model, firstGraduate(back));
}

// Returns the match that comes after occurrence earlier ones. The post-decrement reaches zero on
// the (occurrence + 1)-th equal text, so 0 finds the first and 1 the second. It gives null when
// there are fewer matches.
const Placed *find(const QVector<Placed> &all, const QString &text, int occurrence = 0)
{
    for (const Placed &p : all) {
        if (p.text == text && occurrence-- == 0)
            return &p;
    }
    return nullptr;
}

QStringList texts(const QVector<Placed> &all)
{
    QStringList out;
    for (const Placed &p : all)
        out << p.text;
    return out;
}

// Builds a graduate with a fixed series, number and registration number. subjectCount counts only
// the non-empty marks, so an empty mark stands for an unmarked subject.
Graduate graduate(const QString &fio, const QString &gender, const QStringList &marks, const QStringList &dpa = {})
{
    Graduate p;
    p.fullName = fio;
    p.gender = gender;
    p.series = QStringLiteral("КР");
    p.number = QStringLiteral("12345678");
    p.registrationNumber = QStringLiteral("117");
    p.marks = marks;
    for (const QString &m : marks)
        p.subjectCount += m.isEmpty() ? 0 : 1;
    p.attestationResults = dpa;
    return p;
}

// A model with one graduate and the default layout.
void withGraduate(Document &m, const Graduate &p, const QStringList &subjects, const QStringList &dpaNames = {})
{
    m.layout = BlankLayout::defaults();
    m.graduates = {p};
    m.subjectNames = subjects;
    m.attestationNames = dpaNames;
}

QStringList repeated(const QString &text, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << text;
    return out;
}

// Names run from stem1 to stemN, counting from 1.
QStringList numbered(const QString &stem, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << stem + QString::number(i);
    return out;
}

}  // namespace

void TestRender::frontName_data()
{
    // Columns: the full name, the gender, the two expected name lines, and the gendered endings
    // expected on the top line and lower on the page.
    QTest::addColumn<QString>("fio");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("lower");
    // The rows show several cases. The split is at the first space. An underscore before that
    // space joins two words into the first line with a space. An underscore after it is left as
    // typed. Both cases of the feminine letter give one set of endings, and any other value, empty
    // or a Latin M included, gives the other.
    QTest::newRow("female") << "Аа Бб Вв"
                            << "ж"
                            << "Аа"
                            << "Бб Вв"
                            << "лась"
                            << "ла";
    QTest::newRow("female, capital") << "Аа Бб Вв"
                                     << "Ж"
                                     << "Аа"
                                     << "Бб Вв"
                                     << "лась"
                                     << "ла";
    QTest::newRow("male, surname of two words") << "Аа_Бб Вв Гг"
                                                << "ч"
                                                << "Аа Бб"
                                                << "Вв Гг"
                                                << "вся"
                                                << "в";
    QTest::newRow("no space") << "Аа_Бб"
                              << ""
                              << "Аа Бб"
                              << ""
                              << "вся"
                              << "в";
    QTest::newRow("underscore after the surname") << "Аа Бб_Вв"
                                                  << "M"
                                                  << "Аа"
                                                  << "Бб_Вв"
                                                  << "вся"
                                                  << "в";
}

void TestRender::frontName()
{
    QFETCH(QString, fio);
    QFETCH(QString, gender);
    QFETCH(QString, line1);
    QFETCH(QString, line2);
    Document m;
    withGraduate(m, graduate(fio, gender, {}), {});
    const QVector<Placed> all = place(m);
    const Placed *l1 = find(all, line1);
    QVERIFY(l1);
    // Both name lines are centred at 54 mm, and the first stands on 31 mm. The second is found by
    // its baseline at 38 mm rather than by its text, because it can be empty.
    QCOMPARE_MM(l1->centre, 54.0, 0.05);
    QCOMPARE_MM(l1->bottom, 31.0, 0.05);
    const Placed *l2 = nullptr;
    for (const Placed &p : all)
        if (qAbs(p.bottom - 38.0) < 0.01)
            l2 = &p;
    QVERIFY(l2);
    QCOMPARE(l2->text, line2);
    QCOMPARE_MM(l2->centre, 54.0, 0.05);
    QCOMPARE_MM(l2->bottom, 38.0, 0.05);
    QFETCH(QString, top);
    QFETCH(QString, lower);
    const Placed *t = find(all, top);
    QVERIFY(t);
    QCOMPARE_MM(t->left, 16.0, 0.05);  // TopGenderLine X 15 + 1
    QCOMPARE_MM(t->bottom, 45.0, 0.05);
    const Placed *l = find(all, lower);
    QVERIFY(l);
    // The lower ending starts at 20 mm on 86 mm.
    QCOMPARE_MM(l->left, 20.0, 0.05);
    QCOMPARE_MM(l->bottom, 86.0, 0.05);
    // The series starts at 31 mm and the number at 48 mm, both standing on 22 mm.
    QCOMPARE_MM(find(all, QStringLiteral("КР"))->left, 31.0, 0.05);
    QCOMPARE_MM(find(all, QStringLiteral("12345678"))->left, 48.0, 0.05);
    QCOMPARE_MM(find(all, QStringLiteral("12345678"))->bottom, 22.0, 0.05);
}

void TestRender::frontDatesSchoolProfession()
{
    Document m;
    withGraduate(m, graduate(QStringLiteral("Аа Бб"), QString(), {}), {});
    m.groupData.studyStart = QDate(2014, 3, 5);
    m.groupData.studyEnd = QDate(2017, 6, 30);
    m.groupData.schoolLine1 = QStringLiteral("Вищому професійному");
    m.groupData.schoolLine2 = QStringLiteral("училищі №5");
    m.groupData.professionLine1 = QStringLiteral("Кухар");
    m.groupData.professionLine2 = QStringLiteral("кондитер");
    m.groupData.professionLine3 = QStringLiteral("офіціант");
    const QVector<Placed> all = place(m);
    // Each date is drawn as a two-digit day centred at 37 mm, a month word starting at 47 mm and
    // the year's last two digits from 81 mm. The end date repeats this on 51 mm, 6 mm lower.
    QCOMPARE_MM(find(all, "05")->centre, 37.0, 0.05);
    QCOMPARE_MM(find(all, "05")->bottom, 45.0, 0.05);
    QCOMPARE_MM(find(all, "березня")->left, 47.0, 0.05);
    QCOMPARE_MM(find(all, "14")->left, 81.0, 0.05);
    QCOMPARE_MM(find(all, "14")->bottom, 45.0, 0.05);
    QCOMPARE_MM(find(all, "30")->centre, 37.0, 0.05);
    QCOMPARE_MM(find(all, "30")->bottom, 51.0, 0.05);
    QCOMPARE_MM(find(all, "червня")->left, 47.0, 0.05);
    QCOMPARE_MM(find(all, "17")->bottom, 51.0, 0.05);
    // School lines are centred at 54 mm, 6 mm apart. The first profession line starts at 29 mm and
    // the later ones at 5 mm, 5.5 mm apart.
    QCOMPARE_MM(find(all, "Вищому професійному")->centre, 54.0, 0.05);
    QCOMPARE_MM(find(all, "Вищому професійному")->bottom, 57.0, 0.05);
    QCOMPARE_MM(find(all, "училищі №5")->bottom, 63.0, 0.05);
    QCOMPARE_MM(find(all, "Кухар")->left, 29.0, 0.05);
    QCOMPARE_MM(find(all, "Кухар")->bottom, 69.0, 0.05);
    QCOMPARE_MM(find(all, "кондитер")->left, 5.0, 0.05);
    QCOMPARE_MM(find(all, "кондитер")->bottom, 74.5, 0.05);
    QCOMPARE_MM(find(all, "офіціант")->bottom, 80.0, 0.05);
}

void TestRender::subjectRows_data()
{
    QTest::addColumn<QStringList>("subjects");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<bool>("bottomRow");
    QTest::addColumn<bool>("topRow");
    // The subject each Y belongs to, in the order drawn: "name@x:y".
    QTest::addColumn<QStringList>("expected");

    const QStringList twelve = numbered("Предмет", 12);
    const QStringList tens = repeated(QStringLiteral("10"), 12);
    auto leftRow = [](const QString &name, int row) {
        return QStringLiteral("%1@6:%2").arg(name).arg(99 + row * 38.0 / 7, 0, 'f', 2);
    };
    auto rightRow = [](const QString &name, double y) {
        return QStringLiteral("%1@108:%2").arg(name).arg(y, 0, 'f', 2);
    };
    QStringList plain;
    for (int i = 0; i < 8; ++i)
        plain << leftRow(twelve.at(i), i);
    plain << rightRow("Предмет9", 17) << rightRow("Предмет10", 22.45) << rightRow("Предмет11", 27.91)
          << rightRow("Предмет12", 33.36);
    // Twelve marked subjects: eight fill rows 0 to 7 of the left page, and the other four continue
    // at the top of the right page.
    QTest::newRow("12 subjects") << twelve << tens << false << false << plain;

    QStringList bottom;
    for (int i = 0; i < 9; ++i)
        bottom << leftRow(twelve.at(i), i);
    bottom << rightRow("Предмет10", 17) << rightRow("Предмет11", 22.45) << rightRow("Предмет12", 27.91);
    // The extra bottom row gives the left page a ninth row at 99 + 8 × 38/7 = 142.43 mm, so only
    // three subjects move to the right page.
    QTest::newRow("room at the bottom of the left page") << twelve << tens << true << false << bottom;

    QStringList top = plain.mid(0, 8);
    top << rightRow("Предмет9", 11.55) << rightRow("Предмет10", 17) << rightRow("Предмет11", 22.45)
        << rightRow("Предмет12", 27.91);
    // The extra top row adds a right-page row one pitch above 17 mm, at 11.55 mm, and the ninth
    // subject goes there.
    QTest::newRow("room at the top of the right page") << twelve << tens << false << true << top;

    QStringList gapMarks = tens;
    gapMarks[2] = QString();
    QStringList gap;
    int row = 0;
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8})
        gap << leftRow(twelve.at(i), row++);
    gap << rightRow("Предмет10", 17) << rightRow("Предмет11", 22.45) << rightRow("Предмет12", 27.91);
    // An empty mark drops its subject and closes the gap: the third subject is left out and every
    // later one moves up a row.
    QTest::newRow("subject 3 not marked") << twelve << gapMarks << false << false << gap;

    QStringList broken = twelve;
    broken[1] = QStringLiteral("Основи*галузевої економіки");
    QStringList brokenRows = {leftRow("Предмет1", 0), leftRow("Основи", 1), leftRow("галузевої економіки", 2)};
    for (int i = 2; i < 7; ++i)
        brokenRows << leftRow(twelve.at(i), i + 1);
    brokenRows << rightRow("Предмет8", 17);
    // A star breaks a name over two rows. Only eight marks are given, so the broken name pushes
    // the eighth subject onto the right page.
    QTest::newRow("a name broken in two") << broken << tens.mid(0, 8) << false << false << brokenRows;

    QStringList lastBroken = twelve.mid(0, 9);
    lastBroken[7] = QStringLiteral("Фізична*культура");
    QStringList lastRows;
    for (int i = 0; i < 7; ++i)
        lastRows << leftRow(twelve.at(i), i);
    lastRows << leftRow("Фізична", 7) << QStringLiteral("культура@6:142.43") << rightRow("Предмет9", 17);
    // When the last left row holds the first piece of a broken name, the second piece goes to the
    // row below, at 142.43 mm, even with the extra bottom row off. The next subject then starts
    // the right page.
    QTest::newRow("a broken name on the last left row") << lastBroken << tens.mid(0, 9) << false << false << lastRows;
}

void TestRender::subjectRows()
{
    QFETCH(QStringList, subjects);
    QFETCH(QStringList, marks);
    QFETCH(bool, bottomRow);
    QFETCH(bool, topRow);
    QFETCH(QStringList, expected);
    Document m;
    withGraduate(m, graduate("Аа Бб", "ж", marks), subjects);
    RenderRequest request = firstGraduate();
    request.options.useExtraBottomRow = bottomRow;
    request.options.useExtraTopRow = topRow;
    // Switches off the name, series, school and profession, so only subject rows and mark words
    // are drawn.
    request.parts.fullName = request.parts.seriesAndNumber = request.parts.school = request.parts.profession = false;
    QStringList actual;
    for (const Placed &p : place(m, request)) {
        if (p.text == QStringLiteral("десять")) {
            // Mark words are checked only by position: 74 mm on the left page and 176 mm on the
            // right, told apart by whether they lie left of 100 mm.
            QCOMPARE_MM(p.left, p.left < 100 ? 74.0 : 176.0, 0.05);
            continue;
        }
        // Every other text becomes name@x:y, with y rounded to two decimals, the same form as the
        // expected table.
        actual << QStringLiteral("%1@%2:%3").arg(p.text).arg(p.left).arg(p.bottom, 0, 'f', 2);
    }
    QCOMPARE(actual, expected);
}

void TestRender::attestation_data()
{
    QTest::addColumn<QStringList>("dpaNames");
    QTest::addColumn<QStringList>("dpa");
    QTest::addColumn<int>("subjects");
    QTest::addColumn<bool>("afterSubjects");
    QTest::addColumn<QStringList>("expected");  // "text@x:y" of the attestation rows
    QTest::addColumn<int>("state");

    const int na = int(AttestationEntry::NotApplicable);
    const int empty = int(AttestationEntry::Empty);
    const int filled = int(AttestationEntry::Filled);
    // A broken attestation name with a value that has a word: both pieces go on the right page's
    // last two rows (137 − 60/11 = 131.55 and 137 mm), the word stands at 176 mm beside the last
    // piece, and the state is NotApplicable.
    QTest::newRow("one broken name, a known value")
        << QStringList {"Державна*атестація"} << QStringList {"11"} << 5 << false
        << QStringList {"Державна@108:131.55", "атестація@108:137.00", "одинадцять@176:137.00"} << na;
    // With two names, the filled values are drawn by themselves as free lines on those two rows
    // and the state is Filled. With both values empty nothing is drawn and the state is Empty.
    QTest::newRow("two columns, both filled") << QStringList {"Теорія", "Практика"} << QStringList {"10", "11"} << 5
                                              << false << QStringList {"10@108:131.55", "11@108:137.00"} << filled;
    QTest::newRow("two columns, both empty")
        << QStringList {"Теорія", "Практика"} << QStringList {"", ""} << 5 << false << QStringList {} << empty;
    QTest::newRow("a value the vocabulary does not know") << QStringList {"Атестація"} << QStringList {"добре"} << 5
                                                          << false << QStringList {"добре@108:137.00"} << filled;
    // After 25 subjects, 8 left rows and 17 right rows are in use, so the attestation lands on
    // right row 17: 17 + 17 × 60/11 = 109.73 mm.
    QTest::newRow("after 25 subjects") << QStringList {"Атестація"} << QStringList {"12"} << 25 << true
                                       << QStringList {"Атестація@108:109.73", "дванадцять@176:109.73"} << na;
    QTest::newRow("free lines after 25 subjects") << QStringList {"A", "B"} << QStringList {"x", "y"} << 25 << true
                                                  << QStringList {"x@108:109.73", "y@108:115.18"} << filled;
    QTest::newRow("no marks: a single value is a free line")
        << QStringList {"Атестація"} << QStringList {"12"} << 0 << false << QStringList {"12@108:137.00"} << filled;
}

void TestRender::attestation()
{
    QFETCH(QStringList, dpaNames);
    QFETCH(QStringList, dpa);
    QFETCH(int, subjects);
    QFETCH(bool, afterSubjects);
    QFETCH(QStringList, expected);
    QFETCH(int, state);
    Document m;
    const QStringList names = numbered("Предмет", subjects);
    withGraduate(m, graduate("Аа Бб", "ч", repeated(QStringLiteral("9"), subjects), dpa), names, dpaNames);
    RenderRequest request = firstGraduate();
    request.options.attestationAfterSubjects = afterSubjects;
    request.parts.fullName = request.parts.seriesAndNumber = request.parts.school = request.parts.profession = false;
    RenderResult found;
    QStringList actual;
    for (const Placed &p : place(m, request, &found)) {
        // Filters out the subject names and their mark word, leaving only the attestation texts in
        // drawing order.
        if (!p.text.startsWith(QStringLiteral("Предмет")) && p.text != QStringLiteral("дев'ять"))
            actual << QStringLiteral("%1@%2:%3").arg(p.text).arg(p.left).arg(p.bottom, 0, 'f', 2);
    }
    QCOMPARE(actual, expected);
    QCOMPARE(int(found.attestation), state);
    // Every state except NotApplicable comes with the hint text.
    QCOMPARE(found.hint, state == int(AttestationEntry::NotApplicable) ? QString() : AttestationEntryHint);
    QVERIFY(found.tableDrawn);
    // Asking without a device finds the same.
    QCOMPARE(int(BlankRenderer(m).examine(request).attestation), state);
}

void TestRender::marksSwitchedOffDrawNoTable()
{
    Document m;
    // Both attestation values are empty, yet with the marks part off the state must still be
    // NotApplicable with no hint.
    withGraduate(m, graduate("Аа Бб", "ч", {"10"}, {"", ""}), {"Предмет"}, {"A", "B"});
    RenderRequest request = firstGraduate();
    request.parts.marks = false;
    RenderResult found;
    const QVector<Placed> all = place(m, request, &found);
    QVERIFY(find(all, "Аа"));
    QVERIFY(!find(all, "Предмет"));
    QVERIFY(!find(all, "десять"));
    // Switching marks off leaves the name drawn but no subject or mark word, and the table is
    // reported as not drawn.
    QVERIFY(!found.tableDrawn);
    QCOMPARE(found.attestation, AttestationEntry::NotApplicable);
    QCOMPARE(found.hint, QString());
}

void TestRender::markWordsWithEndings()
{
    Document m;
    // Each mark goes through the mark vocabulary: short forms expand to full words with the
    // gender's ending, the full word gets the ending too, a decimal mark stays as digits, and an
    // abbreviation expands to its full word.
    withGraduate(m, graduate("Аа Бб", "Ж", {"зв", "НА", "звільнен", "7,5", "зарах."}), numbered("П", 5));
    QStringList words = texts(place(m));
    QVERIFY(words.contains("звільнена"));
    QVERIFY(words.contains("не атестована"));
    QCOMPARE(words.count("звільнена"), 2);  // the full word gets the ending too
    QVERIFY(words.contains("7,5"));
    QVERIFY(words.contains("зараховано"));
    // Clearing the gender switches both gendered words to the other endings.
    m.graduates[0].gender = QString();
    words = texts(place(m));
    QVERIFY(words.contains("звільнений"));
    QVERIFY(words.contains("не атестований"));
}

void TestRender::emptyListDrawsOnlySharedData()
{
    Document m;
    m.layout = BlankLayout::defaults();
    m.groupData.schoolLine1 = QStringLiteral("Школа");
    m.groupData.professionLine1 = QStringLiteral("Кухар");
    m.groupData.studyStart = QDate(2020, 9, 1);
    m.groupData.studyEnd = QDate(2023, 6, 30);
    m.groupData.commissionHead = QStringLiteral("Голова");
    // With no graduates the front still draws the shared group data. Each date comes out as day,
    // month word and two-digit year, followed by the school and profession lines, with empty
    // strings for their unset further lines.
    QCOMPARE(texts(place(m)), QStringList({"01", "вересня", "20", "30", "червня", "23", "Школа", "", "Кухар", "", ""}));
    const QStringList back = texts(place(m, true));
    // The back draws the commission head but no registration number, which only a graduate
    // supplies.
    QVERIFY(back.contains("Голова"));
    QVERIFY(!back.contains("117"));
}

void TestRender::backSide_data()
{
    QTest::addColumn<int>("qualLines");
    QTest::addColumn<bool>("chiefs");
    // The qualification lines come from a fixed five-line list cut to the row's count; the second
    // row also switches the signatories off.
    QTest::newRow("three qualification lines") << 3 << true;
    QTest::newRow("five qualification lines, names off") << 5 << false;
}

void TestRender::backSide()
{
    QFETCH(int, qualLines);
    QFETCH(bool, chiefs);
    Document m;
    withGraduate(m, graduate("Аа Бб", "ч", {}), {});
    m.groupData.commissionDecisionDate = QDate(2014, 6, 20);
    m.groupData.issueDate = QDate(2014, 7, 1);
    m.groupData.qualificationLines = QStringList({"Q0", "Q1", "Q2", "Q3", "Q4"}).mid(0, qualLines);
    m.groupData.commissionHead = QStringLiteral("Голова");
    m.groupData.director = QStringLiteral("Директор");
    RenderRequest request = firstGraduate(true);
    request.parts.signatories = chiefs;
    const QVector<Placed> all = place(m, request);
    // The decision date's day is centred at 23.5 mm on 27 mm and its month word at 43 mm, with the
    // year from 64 mm.
    QCOMPARE_MM(find(all, "20")->centre, 23.5, 0.05);
    QCOMPARE_MM(find(all, "20")->bottom, 27.0, 0.05);
    QCOMPARE_MM(find(all, "червня")->centre, 43.0, 0.05);
    QCOMPARE_MM(find(all, "14")->left, 64.0, 0.05);
    // The first qualification line starts at 55 mm on 35 mm. The later ones start at 15 mm, a
    // third of 16 mm apart: 40.33, 45.67, 51 and 56.33 mm.
    QCOMPARE_MM(find(all, "Q0")->left, 55.0, 0.05);
    QCOMPARE_MM(find(all, "Q0")->bottom, 35.0, 0.05);
    QCOMPARE_MM(find(all, "Q1")->left, 15.0, 0.05);
    QCOMPARE_MM(find(all, "Q1")->bottom, 40.33, 0.05);
    QCOMPARE_MM(find(all, "Q2")->bottom, 45.67, 0.05);
    if (qualLines == 5) {
        QCOMPARE_MM(find(all, "Q3")->bottom, 51.0, 0.05);
        QCOMPARE_MM(find(all, "Q4")->bottom, 56.33, 0.05);
    } else {
        QVERIFY(!find(all, "Q3"));
    }
    QCOMPARE(bool(find(all, "Голова")), chiefs);
    if (chiefs) {
        // The commission head stands at 15 mm on 75 mm and the director at 36 mm on 82 mm.
        QCOMPARE_MM(find(all, "Голова")->left, 15.0, 0.05);
        QCOMPARE_MM(find(all, "Голова")->bottom, 75.0, 0.05);
        QCOMPARE_MM(find(all, "Директор")->left, 36.0, 0.05);
        QCOMPARE_MM(find(all, "Директор")->bottom, 82.0, 0.05);
    }
    // The registration number stands at 56 mm on 122 mm, and the issue date's day is centred at 20
    // mm on 107 mm.
    QCOMPARE_MM(find(all, "117")->left, 56.0, 0.05);
    QCOMPARE_MM(find(all, "117")->bottom, 122.0, 0.05);
    QCOMPARE_MM(find(all, "01")->centre, 20.0, 0.05);
    QCOMPARE_MM(find(all, "01")->bottom, 107.0, 0.05);
    QCOMPARE_MM(find(all, "липня")->centre, 44.0, 0.05);
    // The issue year is the second text with those two digits, so the lookup skips the decision
    // date's year.
    QCOMPARE_MM(find(all, "14", 1)->left, 67.0, 0.05);
    QCOMPARE_MM(find(all, "14", 1)->bottom, 107.0, 0.05);
}

void TestRender::frontImitation()
{
    Document m;
    m.layout = BlankLayout::defaults();
    RecordingSurface blank(SurfaceKind::PreviewImitation, DeviceMapping::forPreview(standardPreview()));
    // Draws the grey printed blank on the imitation layer; for the front, drawBlank returns a
    // point in preview pixels that must be (607, 622).
    const QPoint entryField = BlankRenderer(m).drawBlank(blank, false);
    QCOMPARE(entryField, QPoint(607, 622));
    const double scale = standardPreview().scaleX();
    // Finds the given occurrence of a text and converts its left edge and baseline back to
    // millimetres with the preview scale; it gives (−1, −1) when the text is not there.
    auto at = [&](const QString &text, int occurrence = 0) -> QPointF {
        for (const auto &t : blank.texts())
            if (t.text == text && occurrence-- == 0)
                return QPointF(t.left / scale, (t.top + t.height) / scale);
        return QPointF(-1, -1);
    };
    // Positions are compared within 0.2 mm, more than the pixel rounding at 5.67 px/mm.
    auto near = [](QPointF a, double x, double y) { return qAbs(a.x() - x) < 0.2 && qAbs(a.y() - y) < 0.2; };
    QVERIFY(near(at("№"), 41, 22));
    QVERIFY(near(at("з"), 27, 45));
    QVERIFY(near(at("20"), 75, 45));
    QVERIFY(near(at("20", 1), 75, 51));
    QVERIFY(near(at("по"), 27, 51));
    QVERIFY(near(at("такі оцінки з навчальних предметів:"), 30, 86));
    QVERIFY(near(at("назва предмета"), 23, 94));
    QVERIFY(near(at("бал"), 85, 94));
    // Blank texts are drawn at a 21-pixel font height in light grey.
    QCOMPARE(blank.texts().first().fontHeight, 21);
    QCOMPARE(blank.texts().first().color, QColor(192, 192, 192));

    // Rules: 2 date rules, the middle profession rule, 7 rows on the left, 22 on the right.
    QCOMPARE(blank.lines().size(), 3 + 13 + 43);
    // Index 2 is the middle profession rule, from 5 to 103 mm at 74.5 mm, after the two date
    // rules.
    const auto &middle = blank.lines().at(2);
    QCOMPARE(middle.x1, standardPreview().toPixelsX(5));
    QCOMPARE(middle.x2, standardPreview().toPixelsX(103));
    QCOMPARE(middle.y1, standardPreview().toPixelsY(74.5));
    // Left-page rules come in pairs per row, one under the subject column from 5 mm and one under
    // the mark column from 73 mm. They start one pitch below 99 mm and follow in steps of 38/7 mm.
    // Index 15 is a single mark-column rule at 137 mm, and the last rule, under the right page's
    // mark column from 175 mm, is also at 137 mm.
    const double leftRows[] = {104.43, 109.86, 115.29, 120.71, 126.14, 131.57};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(blank.lines().at(3 + 2 * i).y1, standardPreview().toPixelsY(leftRows[i]));
        QCOMPARE(blank.lines().at(3 + 2 * i).x1, standardPreview().toPixelsX(5));
        QCOMPARE(blank.lines().at(4 + 2 * i).x1, standardPreview().toPixelsX(73));
    }
    QCOMPARE(blank.lines().at(15).y1, standardPreview().toPixelsY(137));
    QCOMPARE(blank.lines().at(15).x1, standardPreview().toPixelsX(73));
    QCOMPARE(blank.lines().last().y1, standardPreview().toPixelsY(137));
    QCOMPARE(blank.lines().last().x1, standardPreview().toPixelsX(175));

    // Lines follow the layout: "з" and "по" stay 5 mm before the day.
    m.layout[LineId::StudyStartDay].x = 40;
    m.layout[LineId::StudyEndDay].x = 40;
    blank.clear();
    BlankRenderer(m).drawBlank(blank, false);
    QVERIFY(near(at("з"), 35, 45));
    QVERIFY(near(at("по"), 35, 51));
}

void TestRender::backImitation()
{
    Document m;
    m.layout = BlankLayout::defaults();
    RecordingSurface blank(SurfaceKind::PreviewImitation, DeviceMapping::forPreview(standardPreview()));
    // The back side's drawBlank returns a null point, unlike the front's.
    QCOMPARE(BlankRenderer(m).drawBlank(blank, true), QPoint());
    const double scale = standardPreview().scaleX();
    auto at = [&](const QString &text) -> const RecordingSurface::Text * {
        for (const auto &t : blank.texts())
            if (t.text == text)
                return &t;
        return nullptr;
    };
    auto near = [&](const QString &text, double x, double y) {
        const auto *t = at(text);
        return t && qAbs(t->left / scale - x) < 0.2 && qAbs((t->top + t->height) / scale - y) < 0.2;
    };
    QVERIFY(near("Рішенням державної кваліфікаційної комісії", 14, 22));
    QVERIFY(near("від", 14, 27));
    QVERIFY(near("20", 58, 27));
    QVERIFY(near("р. йому (їй)", 73, 27));
    QVERIFY(near("присвоєно кваліфікацію", 14, 35));
    QVERIFY(near("Голова державної", 14, 65));
    QVERIFY(near("кваліфікаційної комісії", 14, 69));
    QVERIFY(near("Директор", 14, 82));
    QVERIFY(near("р.", 74, 107));
    QVERIFY(near("Реєстраційний номер", 20, 122));
    // Signatory captions are italic and the year suffix is not; after drawing, the surface font is
    // bold and upright.
    QVERIFY(at("Голова державної")->font.italic());
    QVERIFY(at("Директор")->font.italic());
    QVERIFY(!at("р.")->font.italic());
    QCOMPARE(at("від")->fontHeight, 20);
    QVERIFY(!blank.font().italic());
    QVERIFY(blank.font().bold());
    QCOMPARE(blank.lines().size(), 2);
    // The two rules lie under the second and third qualification rows, 16/3 and 32/3 mm above 51
    // mm, and end at 89 mm.
    QCOMPARE(blank.lines().at(0).y1, standardPreview().toPixelsY(51 - 16.0 / 3));
    QCOMPARE(blank.lines().at(1).y1, standardPreview().toPixelsY(51 - 32.0 / 3));
    QCOMPARE(blank.lines().at(0).x2, standardPreview().toPixelsX(89));
}

// ---------------------------------------------------------------------------
// Texts that fit: the rule, then the renderer with the real font on the
// printer and on the preview

void TestRender::fittingRule_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("natural");  // width at 100 % and the font's own size
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("stretch");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("fits");
    // Columns: the font's point size, the natural width at 100 % stretch, the room, and the
    // expected stretch, size and fit.
    QTest::newRow("fits") << 12.0 << 900 << 1000 << 100 << 12.0 << true;
    QTest::newRow("exactly the room") << 12.0 << 1000 << 1000 << 100 << 12.0 << true;
    // Worked: 1100 at 90 % is 990, while 91 % would be 1001, so 90 is the widest stretch that
    // fits. 1176 at 85 % is 999.6, truncated to 999.
    QTest::newRow("condensed") << 12.0 << 1100 << 1000 << 90 << 12.0 << true;
    QTest::newRow("condensed to the narrowest") << 12.0 << 1176 << 1000 << 85 << 12.0 << true;
    // Once 85 % is still too wide the size drops. 1400 × 0.85 = 1190, which at 10 pt is 1190 ×
    // 10/12 = 991 and fits, while 10.5 pt gives 1041. For 11 pt, 1300 × 0.85 × 9.5/11 = 954 fits
    // and 10 pt gives 1004. So 10 and 9.5 are the largest half-point sizes that fit.
    QTest::newRow("smaller") << 12.0 << 1400 << 1000 << 85 << 10.0 << true;
    QTest::newRow("smaller, odd size") << 11.0 << 1300 << 1000 << 85 << 9.5 << true;
    QTest::newRow("the smallest") << 12.0 << 1760 << 1000 << 85 << 8.0 << true;
    // If even 85 % at 8 pt is too wide (1800 × 0.85 × 8/12 = 1020), the setting falls back to the
    // font as it is, with fits false. An 8-point font has no smaller size, so 1200 × 0.85 = 1020
    // fails straight away.
    QTest::newRow("still too wide") << 12.0 << 1800 << 1000 << 100 << 12.0 << false;
    QTest::newRow("an 8-point font is only condensed") << 8.0 << 1200 << 1000 << 100 << 8.0 << false;
}

void TestRender::fittingRule()
{
    QFETCH(double, points);
    QFETCH(int, natural);
    QFETCH(int, room);
    int calls = 0;
    // The callback makes width linear in stretch and size, truncated to an int, so every row's
    // outcome can be worked out by hand; calls counts the measurements that choose makes.
    const TextFit::Setting setting = TextFit::choose(points, room, [&](int stretch, double size) {
        ++calls;
        return int(natural * stretch / 100.0 * size / points);
    });
    QTEST(setting.stretch, "stretch");
    QTEST(setting.pointSize, "size");
    QTEST(setting.fits, "fits");
    // choose may take at most 30 measurements.
    QVERIFY2(calls <= 30, qPrintable(QString::number(calls)));
}

void TestRender::breakAtSpaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("broken");  // one unit a character, a room of 12
    QTest::newRow("fits") << "Аааа Бббб"
                          << "Аааа Бббб";
    QTest::newRow("at the last space that fits") << "Аааа Ббб Вввв Гггг"
                                                 << "Аааа Ббб*Вввв Гггг";
    QTest::newRow("twice") << "Аааа Ббб Вввв Гггг Дддд Еее"
                           << "Аааа Ббб*Вввв Гггг*Дддд Еее";
    QTest::newRow("a typed star stays, its piece breaks") << "Аа*Бббб Вввв Гггг"
                                                          << "Аа*Бббб Вввв*Гггг";
    QTest::newRow("a word wider than the room stands alone") << "Аааааааааааааа Бб Вв"
                                                             << "Аааааааааааааа*Бб Вв";
    QTest::newRow("a single word is left to the font") << "Ааааааааааааааааа"
                                                       << "Ааааааааааааааааа";
}

void TestRender::breakAtSpaces()
{
    QFETCH(QString, name);
    // Width is one unit a character and the room is 12. Worked: "Аааа Ббб" is 8 units, and adding
    // " Вввв" makes 13, so the break falls before it; the rest, 9 units, fits.
    QTEST(TextFit::breakAtSpaces(name, 12, [](const QString &t) { return int(t.size()); }), "broken");
}

namespace {

// Texts long enough that the tests expect them to overflow their fields in the default fonts; they
// are shared by the fitting tests.
const QString LongSchool = QStringLiteral("Державному професійно-технічному навчальному закладі");
const QString LongProfession = QStringLiteral("Муляр; штукатур; лицювальник-плиточник");
const QString LongQualification =
    QStringLiteral("кваліфікованого робітника з професії слюсар з ремонту колісних транспортних засобів третього "
                   "розряду; водій автотранспортних засобів категорії С");
const QString LongLanguage = QStringLiteral("Іноземна мова (за професійним спрямуванням)");
const QString LongMaths = QStringLiteral("Математика (алгебра і початки аналізу та геометрія)");

// A surface measuring with the real font: the standard printer, or the data
// layer of the standard preview.
std::unique_ptr<RecordingSurface> realSurface(bool printer)
{
    return std::make_unique<RecordingSurface>(printer ? SurfaceKind::Printer : SurfaceKind::PreviewData,
                                              mappingFor(printer));
}

RenderResult drawOn(RecordingSurface &surface, const Document &m, RenderRequest request, bool fit)
{
    // Clears earlier recordings and resets the font, so two renders on one surface start the same.
    // The request is taken by value, so setting fitLongTexts leaves the caller's copy unchanged.
    surface.clear();
    surface.setFont(QFont(QStringLiteral("Times New Roman")));
    request.options.fitLongTexts = fit;
    return BlankRenderer(m).drawData(surface, request);
}

const RecordingSurface::Text *textOn(const RecordingSurface &surface, const QString &text)
{
    return surface.findText(text);
}

int overflowsOf(const RenderResult &r, TextField field)
{
    // Counts the overflow reports for one field.
    int n = 0;
    for (const TextOverflow &o : r.overflows)
        n += o.field == field ? 1 : 0;
    return n;
}

}  // namespace

void TestRender::fieldsFitTheirRoom_data()
{
    QTest::addColumn<bool>("printer");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("fromMm");  // the room of the text
    QTest::addColumn<double>("toMm");
    QTest::addColumn<QString>("outcome");  // kept, condensed, smaller, fitted (either), reported

    // Each row gives the field, its text, the millimetre span it must fit in and the expected
    // outcome; every case runs once on paper and once on the preview's data layer.
    const int school = int(TextField::School1), profession = int(TextField::Profession1);
    const int head = int(TextField::CommissionHead);
    for (bool printer : {true, false}) {
        const char *on = printer ? "paper" : "preview";
        QTest::addRow("%s: a school line that fits", on)
            << printer << school << "Вищому професійному училищі" << 5.0 << 103.0 << "kept";
        QTest::addRow("%s: the long school line", on) << printer << school << LongSchool << 5.0 << 103.0 << "condensed";
        QTest::addRow("%s: the long profession", on)
            << printer << profession << LongProfession << 29.0 << 103.0 << "fitted";
        // The commission head is on the back, with room from 15 to 64 mm.
        QTest::addRow("%s: a long commission head", on)
            << printer << head << "Бондаренко Олександра Володимирівна" << 15.0 << 64.0 << "smaller";
        QTest::addRow("%s: a school line too long for any size", on)
            << printer << school << LongSchool + " " + LongSchool + " " + LongSchool << 5.0 << 103.0 << "reported";
    }
}

void TestRender::fieldsFitTheirRoom()
{
    QFETCH(bool, printer);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(double, fromMm);
    QFETCH(double, toMm);
    QFETCH(QString, outcome);
    Document m;
    withGraduate(m, graduate("Аа Бб", "ч", {}), {});
    // Only the field under test is filled and the others are cleared, so no other overflow is
    // counted.
    m.groupData.schoolLine1 = field == int(TextField::School1) ? text : QString();
    m.groupData.professionLine1 = field == int(TextField::Profession1) ? text : QString();
    m.groupData.commissionHead = field == int(TextField::CommissionHead) ? text : QString();
    // The commission head lives on the back side, so that case renders the back.
    const bool back = field == int(TextField::CommissionHead);

    auto surface = realSurface(printer);
    // Renders the same model twice on one surface, first with fitting off and then on. The
    // unfitted text is copied out because the second render clears the recording.
    const RenderResult asIs = drawOn(*surface, m, firstGraduate(back), false);
    const RecordingSurface::Text unfitted = *textOn(*surface, text);
    const RenderResult fitted = drawOn(*surface, m, firstGraduate(back), true);
    const RecordingSurface::Text *drawn = textOn(*surface, text);
    QVERIFY(drawn);
    const DeviceMapping &map = surface->mapping();
    // inside checks against the field's span mapped to device units. condensed means a stretch
    // from TextFit::NarrowestStretch up to, but not including, 100.
    const bool inside = drawn->left >= map.x(fromMm) && drawn->left + drawn->width <= map.x(toMm);
    const int stretch = drawn->font.stretch();
    const bool condensed = stretch >= TextFit::NarrowestStretch && stretch < 100;

    // Too wide as it is, the text is reported with fitting off, and only unfitted texts with it on.
    const bool tooWide = outcome != QLatin1String("kept");
    QCOMPARE(overflowsOf(asIs, TextField(field)), tooWide ? 1 : 0);
    QCOMPARE(overflowsOf(fitted, TextField(field)), outcome == QLatin1String("reported") ? 1 : 0);
    if (outcome == QLatin1String("kept") || outcome == QLatin1String("reported")) {
        // Drawn as it is, at its own place, in the field font.
        QCOMPARE(drawn->left, unfitted.left);
        QCOMPARE(drawn->width, unfitted.width);
        QCOMPARE(drawn->fontHeight, unfitted.fontHeight);
        QCOMPARE(drawn->font.stretch(), unfitted.font.stretch());
        QCOMPARE(inside, outcome == QLatin1String("kept"));
        if (outcome == QLatin1String("reported")) {
            const TextOverflow &o = fitted.overflows.constFirst();
            QCOMPARE(o.text, text);
            // The reported room is within one device unit of the span because both ends are mapped
            // and rounded; the needed width is the unfitted width in millimetres.
            QCOMPARE_MM(o.availableMm, toMm - fromMm, 1.01 / map.unitsPerMmX());  // one device unit
            QCOMPARE_MM(o.neededMm, unfitted.width / map.unitsPerMmX(), 0.01);
            QVERIFY(o.neededMm > o.availableMm);
        }
        return;
    }
    QVERIFY2(inside,
             qPrintable(QStringLiteral("%1..%2 in %3..%4 mm")
                            .arg(drawn->left / map.unitsPerMmX())
                            .arg((drawn->left + drawn->width) / map.unitsPerMmX())
                            .arg(fromMm)
                            .arg(toMm)));
    // Every fitted outcome is condensed. Condensed-only texts keep the field font height, while
    // smaller ones sit at the narrowest stretch with a lower height.
    QVERIFY(condensed);
    if (outcome == QLatin1String("condensed"))
        QCOMPARE(drawn->fontHeight, unfitted.fontHeight);
    if (outcome == QLatin1String("smaller")) {
        QCOMPARE(stretch, TextFit::NarrowestStretch);
        QVERIFY(drawn->fontHeight < unfitted.fontHeight);
    }
    // A centred text keeps its centre.
    if (field == int(TextField::School1))
        QVERIFY(qAbs((drawn->left + drawn->width / 2.0) - map.x(54)) <= 2);
}

void TestRender::subjectNamesBreakLikeAStar_data()
{
    QTest::addColumn<bool>("printer");
    QTest::addColumn<QStringList>("subjects");
    QTest::addColumn<QStringList>("attestation");

    // The realistic names include two long ones and one already typed with a star; the full list
    // adds more, so the rows run onto the right page.
    const QStringList realistic = {QStringLiteral("Українська мова"), LongLanguage, LongMaths,
                                   QStringLiteral("Охорона праці"), QStringLiteral("Основи*галузевої економіки")};
    QStringList full = realistic +
        QStringList {LongLanguage, QStringLiteral("Фізична культура"), LongMaths, QStringLiteral("Креслення"),
                     QStringLiteral("Спецтехнологія")};
    const QStringList attestation = {
        QStringLiteral("Державна кваліфікаційна атестація з професії слюсар з ремонту колісних транспортних засобів")};
    for (bool printer : {true, false}) {
        const char *on = printer ? "paper" : "preview";
        QTest::addRow("%s: long names on the left page", on) << printer << realistic << attestation;
        QTest::addRow("%s: long names push subjects to the right page", on) << printer << full << attestation;
    }
}

void TestRender::subjectNamesBreakLikeAStar()
{
    QFETCH(bool, printer);
    QFETCH(QStringList, subjects);
    QFETCH(QStringList, attestation);
    Document m;
    // Each subject gets mark 10 and the single attestation gets 11, so every name ends at a mark
    // word.
    withGraduate(m, graduate("Аа Бб", "ч", repeated(QStringLiteral("10"), subjects.size()), {"11"}), subjects,
                 attestation);
    RenderRequest request = firstGraduate();
    request.parts.fullName = request.parts.seriesAndNumber = request.parts.school = request.parts.profession = false;
    auto surface = realSurface(printer);
    const RenderResult fitted = drawOn(*surface, m, request, true);
    const QVector<RecordingSurface::Text> drawn = surface->texts();
    QCOMPARE(overflowsOf(fitted, TextField::Subject), 0);
    QCOMPARE(overflowsOf(fitted, TextField::Attestation), 0);

    // The rows drawn before each mark word make up one name: joined with "*"
    // they are the name as the user would have had to break it.
    const DeviceMapping &map = surface->mapping();
    struct Row
    {
        QString text;
        int room;
    };
    // Splits the drawing into names: texts gather until a mark word closes the name. The empty
    // group left after the last mark is removed. Each row also records its room, from the column's
    // start to the mark column.
    QVector<QVector<Row>> names(1);
    for (const RecordingSurface::Text &t : drawn) {
        if (t.text == QStringLiteral("десять") || t.text == QStringLiteral("одинадцять")) {
            names.append(QVector<Row>());
            continue;
        }
        // Each row lies in the subject column, left of the marks.
        const bool left = t.left < map.x(105);
        const int markX = left ? map.x(73) : map.x(175);
        QVERIFY2(t.left + t.width <= markX, qPrintable(t.text));
        names.last().append({t.text, markX - (left ? map.x(6) : map.x(108))});
    }
    names.removeLast();
    QCOMPARE(names.size(), subjects.size() + 1);

    // Measures with the subject font, so the check below uses the same widths as the renderer.
    applyFieldFont(*surface, m.fonts.font(RoleSubjectMark));
    QStringList starred;
    int rowCount = 0;
    for (const QVector<Row> &name : names) {
        QStringList texts;
        for (int i = 0; i < name.size(); ++i) {
            texts << name.at(i).text;
            // Each break is at the last space that fits: the next word would not.
            if (i + 1 < name.size() && name.at(i).text != QStringLiteral("Основи")) {
                // The candidate is the row plus a space and the first word of the next row, and it
                // must not fit. The piece before a typed star is exempt, since its break was typed
                // rather than found.
                const QString longer = name.at(i).text + QLatin1Char(' ') + name.at(i + 1).text.section(' ', 0, 0);
                QVERIFY2(surface->textWidth(longer) > name.at(i).room, qPrintable(longer));
            }
        }
        starred << texts.join(QLatin1Char('*'));
        rowCount += int(name.size());
    }
    QVERIFY(rowCount >= subjects.size() + 1 + 4);  // the long names took rows of their own
    QVERIFY(starred.contains(QStringLiteral("Основи*галузевої економіки")));

    // Typed that way and drawn without fitting, the names take the very same rows.
    Document typed = m;
    // Typing the joined names back as starred names and drawing them with fitting off must give
    // the same texts at the same places and widths, so fitting breaks a name just as a typed star
    // would.
    typed.subjectNames = starred.mid(0, subjects.size());
    typed.attestationNames = {starred.constLast()};
    const RenderResult asIs = drawOn(*surface, typed, request, false);
    QCOMPARE(asIs.overflows.size(), 0);
    const QVector<RecordingSurface::Text> again = surface->texts();
    QCOMPARE(again.size(), drawn.size());
    for (int i = 0; i < drawn.size(); ++i) {
        QCOMPARE(again.at(i).text, drawn.at(i).text);
        QCOMPARE(again.at(i).left, drawn.at(i).left);
        QCOMPARE(again.at(i).top, drawn.at(i).top);
        QCOMPARE(again.at(i).width, drawn.at(i).width);
    }
}

void TestRender::qualificationWraps_data()
{
    QTest::addColumn<bool>("printer");
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QStringList>("startsOfRows");  // words that must begin a printed row
    QTest::addColumn<bool>("reported");

    // Three copies of the long qualification are more than five rows can hold.
    const QString noRoom = LongQualification + " " + LongQualification + " " + LongQualification;
    for (bool printer : {true, false}) {
        const char *on = printer ? "paper" : "preview";
        QTest::addRow("%s: the long qualification", on)
            << printer << QStringList {LongQualification} << QStringList {"кваліфікованого"} << false;
        QTest::addRow("%s: a typed paragraph starts a row", on)
            << printer
            << QStringList {"кваліфікованого робітника з професії слюсар з ремонту колісних транспортних засобів",
                            "водій категорії С"}
            << QStringList {"кваліфікованого", "водій"} << false;
        // The empty paragraph leaves an empty row, and the other lines fit and must start their
        // rows as typed.
        QTest::addRow("%s: lines that fit stay as typed", on)
            << printer << QStringList {"кухаря", "четвертого розряду", "", "кондитера"}
            << QStringList {"кухаря", "четвертого", "кондитера"} << false;
        QTest::addRow("%s: more than the blank holds", on)
            << printer << QStringList {noRoom} << QStringList {"кваліфікованого"} << true;
    }
}

void TestRender::qualificationWraps()
{
    QFETCH(bool, printer);
    QFETCH(QStringList, paragraphs);
    QFETCH(QStringList, startsOfRows);
    QFETCH(bool, reported);
    Document m;
    withGraduate(m, graduate("Аа Бб", "ч", {}), {});
    m.groupData.qualificationLines = paragraphs;
    RenderRequest request = firstGraduate(true);
    // Signatories and the issue date are off, so the qualification rows are the last five texts
    // drawn.
    request.parts.signatories = request.parts.issueDateAndRegistration = false;
    auto surface = realSurface(printer);
    const DeviceMapping &map = surface->mapping();
    const RenderResult asIs = drawOn(*surface, m, request, false);
    const QVector<RecordingSurface::Text> typed = surface->texts();
    const RenderResult found = drawOn(*surface, m, request, true);

    // The five rows: from Qual1Line (X 54, 30 mm) and then from Qual4Line (X 14, 75 mm), a third of the gap apart.
    const QVector<RecordingSurface::Text> &drawn = surface->texts();
    // The first row starts at 55 mm on 35 mm with room to 84 mm. Rows 1 to 4 start at 15 mm on 35
    // + row × 16/3 mm with room to 89 mm; for example, row 3 stands on 51 mm.
    const QVector<RecordingSurface::Text> rows = drawn.mid(drawn.size() - 5);
    QStringList printedWords;
    QStringList firstWords;
    for (int row = 0; row < 5; ++row) {
        const RecordingSurface::Text &t = rows.at(row);
        QCOMPARE(t.left, map.x(row == 0 ? 55 : 15));
        QCOMPARE(t.top + t.height, map.y(35 + row * 16.0 / 3));
        if (!reported)
            QVERIFY2(t.left + t.width <= map.x(row == 0 ? 84 : 89), qPrintable(t.text));
        printedWords += t.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        firstWords << t.text.section(QLatin1Char(' '), 0, 0);
    }
    for (const QString &start : startsOfRows)
        QVERIFY2(firstWords.contains(start), qPrintable(start));
    // The typed words, joined over all paragraphs, must equal the printed words exactly unless the
    // text overflows.
    const QStringList typedWords = paragraphs.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!reported) {
        QCOMPARE(printedWords, typedWords);  // nothing lost, nothing added
        QCOMPARE(overflowsOf(found, TextField::Qualification), 0);
    } else {
        // What has no row left is reported and left out.
        QVERIFY(overflowsOf(found, TextField::Qualification) > 0);
        // The last report is for an item past the fifth row, with no room at all.
        QCOMPARE(found.overflows.constLast().availableMm, 0.0);
        QVERIFY(found.overflows.constLast().item >= 5);
        QVERIFY(printedWords.size() < typedWords.size());
    }
    // Lines that fit print exactly as before.
    if (startsOfRows.size() == 3) {
        QCOMPARE(asIs.overflows.size(), 0);
        QCOMPARE(drawn.size(), typed.size());
        for (int i = 0; i < drawn.size(); ++i) {
            QCOMPARE(drawn.at(i).text, typed.at(i).text);
            QCOMPARE(drawn.at(i).left, typed.at(i).left);
            QCOMPARE(drawn.at(i).top, typed.at(i).top);
        }
    }
}

void TestRender::fittingOffDrawsAsItIs()
{
    // With fitting off every text is drawn where and how it always was,
    // however long; each one too wide is still reported.
    Document m;
    // Three subjects, two of them long, plus a long school, profession and first qualification
    // line, drawn on paper with fitting off.
    withGraduate(m, graduate("Аа Бб", "ч", repeated(QStringLiteral("10"), 3)),
                 {LongLanguage, LongMaths, QStringLiteral("Креслення")});
    m.groupData.schoolLine1 = LongSchool;
    m.groupData.professionLine1 = LongProfession;
    m.groupData.qualificationLines = {LongQualification, QStringLiteral("водія")};
    auto surface = realSurface(true);
    const DeviceMapping &map = surface->mapping();
    const RenderResult front = drawOn(*surface, m, firstGraduate(), false);
    const QFont schoolFont = m.fonts.font(RoleSchool);
    applyFieldFont(*surface, schoolFont);
    const int schoolWidth = surface->textWidth(LongSchool);
    const RecordingSurface::Text *school = surface->findText(LongSchool);
    QVERIFY(school);
    // Centred as usual: the mapped centre at 54 mm less the rounded half of the school font's own
    // width.
    QCOMPARE(school->left, map.x(54) - qRound(schoolWidth / 2.0));
    QCOMPARE(school->width, schoolWidth);
    QCOMPARE(school->font, schoolFont);
    QVERIFY(school->left < map.x(5));  // wider than its line: it starts left of it
    QCOMPARE(surface->findText(LongProfession)->left, map.x(29));
    QCOMPARE(surface->findText(LongLanguage)->left, map.x(6));
    QCOMPARE(surface->findText(LongLanguage)->top + surface->findText(LongLanguage)->height, map.y(99));
    QCOMPARE(surface->findText(LongMaths)->top + surface->findText(LongMaths)->height, map.y(99 + 38.0 / 7));
    QStringList over;
    for (const TextOverflow &o : front.overflows)
        over << o.text;
    // Overflows come in drawing order: school, profession, then the two long subjects.
    QCOMPARE(over, QStringList({LongSchool, LongProfession, LongLanguage, LongMaths}));

    const RenderResult back = drawOn(*surface, m, firstGraduate(true), false);
    const RecordingSurface::Text *qualification = surface->findText(LongQualification);
    QVERIFY(qualification);
    QCOMPARE(qualification->left, map.x(55));
    QCOMPARE(qualification->top + qualification->height, map.y(35));
    QCOMPARE(surface->findText(QStringLiteral("водія"))->left, map.x(15));
    QCOMPARE(back.overflows.size(), 1);
    QCOMPARE(back.overflows.constFirst().field, TextField::Qualification);
    QCOMPARE(back.overflows.constFirst().item, 0);
    // The first qualification row has 84 − 55 = 29 mm of room.
    QCOMPARE_MM(back.overflows.constFirst().availableMm, 29.0, 0.01);
}

void TestRender::fittedPdfKeepsWordsOnTheirLines()
{
    // Written by the export the printer path shares, with fitting on and off.
    Document m;
    withGraduate(m, graduate("Аа Бб", "ч", repeated(QStringLiteral("12"), 4)),
                 {LongLanguage, QStringLiteral("Фізика"), LongMaths, QStringLiteral("Креслення")});
    m.groupData.schoolLine1 = LongSchool;
    m.groupData.professionLine1 = LongProfession;
    m.groupData.qualificationLines = {LongQualification};
    QTemporaryDir dir;
    // Writes both sides of the first graduate to a PDF, with fitting on or off, and reads back the
    // word boxes in millimetres.
    auto words = [&](bool fit) {
        PdfExport exporter;
        exporter.side = ExportSide::Both;
        exporter.graduates = {0};
        exporter.options.fitLongTexts = fit;
        const QString pdf = dir.filePath(fit ? "fit.pdf" : "asis.pdf");
        QString error;
        // A failed write only warns; the empty word list then fails the check that follows.
        if (!exporter.write(m, pdf, &error))
            qWarning() << error;
        return pdfWords(pdf, 0);
    };
    const QVector<PdfWord> fitted = words(true);
    QVERIFY(!fitted.isEmpty());
    const QStringList schoolWords = LongSchool.split(' '), professionWords = LongProfession.split(' ');
    const QStringList qualificationWords = LongQualification.split(' ');
    const double slack = 0.2;  // pdftotext's boxes are a little wider than the advance
    int qualificationFound = 0;
    for (const PdfWord &w : fitted) {
        // With fitting on, every word stays on the page and inside its field: school words between
        // 5 and 103 mm on 57, profession words between 29 and 103 on 69, and subject words left of
        // the mark column.
        QVERIFY2(w.left >= 0 && w.right <= 210, qPrintable(w.text));
        if (w.page == 1 && qAbs(w.bottom - 57) < 2 && schoolWords.contains(w.text))
            QVERIFY2(w.left >= 5 - slack && w.right <= 103 + slack, qPrintable(w.text));
        if (w.page == 1 && qAbs(w.bottom - 69) < 2 && professionWords.contains(w.text))
            QVERIFY2(w.left >= 29 - slack && w.right <= 103 + slack, qPrintable(w.text));
        if (w.page == 1 && w.bottom > 95 && w.left < 73)  // subject words stay left of the marks
            QVERIFY2(w.right <= 73 + slack, qPrintable(w.text));
        // Qualification words between 33 and 60 mm on page 2 must keep within their row: 55 to 84
        // mm on the first row, 15 to 89 mm on the others.
        if (w.page == 2 && w.bottom > 33 && w.bottom < 60 && qualificationWords.contains(w.text)) {
            ++qualificationFound;
            const bool first = qAbs(w.bottom - 35) < 1.5;
            QVERIFY2(w.left >= (first ? 55 : 15) - slack && w.right <= (first ? 84 : 89) + slack, qPrintable(w.text));
        }
    }
    // The number of qualification words found in the row band must equal the number typed, so none
    // is lost in wrapping.
    QCOMPARE(qualificationFound, qualificationWords.size());
    // The long subject name wraps: its last word lies more than 3 mm below its first.
    QVERIFY(findWord(fitted, QStringLiteral("спрямуванням)"), 1));
    QVERIFY(findWord(fitted, QStringLiteral("спрямуванням)"), 1)->bottom >
            findWord(fitted, QStringLiteral("Іноземна"), 1)->bottom + 3);

    // Without fitting the same words come out as they always did: past the line and the page.
    const QVector<PdfWord> asIs = words(false);
    // Without fitting, the profession runs past 105 mm, the end of the qualification falls off the
    // page, and the long subject stays on one line.
    QVERIFY(findWord(asIs, QStringLiteral("лицювальник-плиточник"), 1)->right > 105);
    QVERIFY(findWord(asIs, QStringLiteral("категорії"), 2) == nullptr);  // beyond the page's edge
    QVERIFY(qAbs(findWord(asIs, QStringLiteral("спрямуванням)"), 1)->bottom -
                 findWord(asIs, QStringLiteral("Іноземна"), 1)->bottom) < 0.5);
}

// ---------------------------------------------------------------------------
// The headless export: the real program, a real workbook, a real PDF

namespace {

// Runs the program as a command on a machine without a display; -1 when it
// did not end by itself.
int runHeadless(const QStringList &args, QString *errors = nullptr)
{
    const ProgramRun run = runBlankar(args, displaylessEnvironment());
    // The error stream is decoded as UTF-8.
    if (errors)
        *errors = QString::fromUtf8(run.err);
    return run.finished ? run.exitCode : -1;
}

}  // namespace

void TestRender::exportSheetToPdf()
{
    QTemporaryDir dir;
    // Writes a small settings file with a school line, a study start, a commission head and a size
    // of 14 under the full-name font's section, then exports a three-graduate sheet with both
    // sides.
    const QString settings = dir.filePath("group.ini");
    QFile f(settings);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[CommonData]\nSchool1=\"^\xd0\x9b\xd1\x96\xd0\xb4\xd0\xb5\xd1\x80^\"\nBeginDate=2021-09-01\n"
            "edGolova=\xd0\x91\xd0\xbe\xd0\xbd\xd0\xb4\xd0\xb0\xd1\x80\n[FontFIO]\nSize=14\n");
    f.close();
    const QString pdf = dir.filePath("group.pdf");
    QString errors;
    QCOMPARE(runHeadless({"--export-pdf", pdf, "--sheet", testDataPath("graduates.xlsx"), "--settings", settings,
                          "--side", "both"},
                         &errors),
             0);
    // Passes when the error output is empty or holds no failure message.
    QVERIFY2(errors.trimmed().isEmpty() || !errors.contains(QStringLiteral("Не вдалося")), qPrintable(errors));

    const PdfInfo info = pdfInfo(pdf);
    QCOMPARE(info.pages, 6);  // three graduates, front then back for each
    QVERIFY(qAbs(info.sizeMm.width() - 210) < 0.5 && qAbs(info.sizeMm.height() - 148) < 0.5);
    const QVector<PdfWord> words = pdfWords(pdf, 0);
    // Only the data: nothing of the grey blank.
    for (const PdfWord &w : words)
        QVERIFY2(w.text != QStringLiteral("ДОДАТОК") && w.text != QStringLiteral("навча"), qPrintable(w.text));

    // The name is centred at 54 mm on 31 mm and the mark word starts at 74 mm on 99 mm, the same
    // places the placement tests expect.
    const PdfWord *name = findWord(words, QStringLiteral("Іваненко"), 1);
    QVERIFY(name);
    QVERIFY(qAbs(name->centre() - 54) < 0.3);
    QVERIFY(qAbs(name->bottom - 31) < 0.3);
    const PdfWord *mark = findWord(words, QStringLiteral("десять"), 1);
    QVERIFY(mark);
    QVERIFY(qAbs(mark->left - 74) < 0.3);
    QVERIFY(qAbs(mark->bottom - 99) < 0.3);
    const PdfWord *month = findWord(words, QStringLiteral("вересня"), 1);
    QVERIFY(month);
    QVERIFY(qAbs(month->left - 47) < 0.3);
    QVERIFY(qAbs(month->bottom - 45) < 0.3);
    QVERIFY(findWord(words, QStringLiteral("\"Лідер\""), 1));
    // Page 2 is the first back side: the registration number stands at 56 mm on 122 mm, and the
    // commission head from the settings starts at 15 mm.
    const PdfWord *regNum = findWord(words, QStringLiteral("101"), 2);
    QVERIFY(regNum);
    QVERIFY(qAbs(regNum->left - 56) < 0.3);
    QVERIFY(qAbs(regNum->bottom - 122) < 0.3);
    const PdfWord *golova = findWord(words, QStringLiteral("Бондар"), 2);
    QVERIFY(golova);
    QVERIFY(qAbs(golova->left - 15) < 0.3);
    // Pages 3 and 5 are the fronts of the next two graduates.
    QVERIFY(findWord(words, QStringLiteral("Коваль"), 3));
    QVERIFY(findWord(words, QStringLiteral("Сидоренко-Бойко"), 5));

    // A layout file moves the data with it.
    const QString moved = dir.filePath("moved.pdf");
    // Without --side the export writes three pages, one for each graduate.
    QCOMPARE(runHeadless({"--export-pdf", moved, "--sheet", testDataPath("graduates.xlsx"), "--settings", settings,
                          "--layout", testDataPath("layout_links.blf")}),
             0);
    QCOMPARE(pdfInfo(moved).pages, 3);
    const QVector<PdfWord> front = pdfWords(moved, 0);
    QVERIFY(findWord(front, QStringLiteral("ВК"), 1));

    // The export follows the option in the settings: a school line too long for
    // its line is fitted, or with "FitLongTexts=0" drawn as it always was.
    for (const bool fit : {true, false}) {
        const QString ini = dir.filePath(fit ? "fit.ini" : "asis.ini");
        QFile longLine(ini);
        QVERIFY(longLine.open(QIODevice::WriteOnly));
        longLine.write("[CommonData]\nSchool1=");
        longLine.write(QStringLiteral("Державному професійно-технічному навчальному закладі").toUtf8());
        longLine.write(fit ? "\n" : "\n[Settings]\nFitLongTexts=0\n");
        longLine.close();
        const QString out = dir.filePath(fit ? "fit.pdf" : "asis.pdf");
        QCOMPARE(runHeadless({"--export-pdf", out, "--sheet", testDataPath("graduates.xlsx"), "--settings", ini}), 0);
        const PdfWord *first = findWord(pdfWords(out, 1), QStringLiteral("Державному"), 1);
        const PdfWord *last = findWord(pdfWords(out, 1), QStringLiteral("закладі"), 1);
        QVERIFY(first && last);
        // The limits of 4.8 and 103.2 allow 0.2 mm around the 5 to 103 mm line, and the words must
        // lie within them exactly when fitting is on.
        QCOMPARE(first->left >= 4.8 && last->right <= 103.2, fit);
    }
    // The series must stand on the Series line of the layout file that was passed, within 0.3 mm.
    QVERIFY(qAbs(findWord(front, QStringLiteral("ВК"), 1)->bottom -
                 BlankLayout::fromFile(testDataPath("layout_links.blf")).y(LineId::Series)) < 0.3);
}

void TestRender::exportFailures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString sheet = testDataPath("graduates.xlsx");
    // Usage errors exit with status 2 and name the bad option; failures to read or write a file
    // exit with 1 and name the path. OUT is replaced by a path in a temporary folder.
    QTest::newRow("no sheet") << QStringList {"--export-pdf", "OUT"} << 2 << "--sheet";
    QTest::newRow("bad side") << QStringList {"--export-pdf", "OUT", "--sheet", sheet, "--side", "left"} << 2
                              << "--side";
    QTest::newRow("unreadable sheet") << QStringList {"--export-pdf", "OUT", "--sheet", testDataPath("truncated.xlsx")}
                                      << 1 << "truncated.xlsx";
    QTest::newRow("missing layout") << QStringList {"--export-pdf", "OUT", "--sheet", sheet, "--layout", "/no/such.blf"}
                                    << 1 << "/no/such.blf";
    QTest::newRow("missing settings") << QStringList {"--export-pdf", "OUT",        "--sheet",
                                                      sheet,          "--settings", "/no/such.ini"}
                                      << 1 << "/no/such.ini";
    QTest::newRow("unwritable output") << QStringList {"--export-pdf", "/no/such/folder/out.pdf", "--sheet", sheet} << 1
                                       << "/no/such/folder/out.pdf";
}

void TestRender::exportFailures()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString out = dir.filePath("out.pdf");
    args.replaceInStrings(QStringLiteral("OUT"), out);
    QString errors;
    QCOMPARE(runHeadless(args, &errors), status);
    QVERIFY2(errors.contains(message), qPrintable(errors));
    // No failure may leave an output file behind.
    QVERIFY(!QFile::exists(out));
}

BLANKAR_CORE_TEST_MAIN(TestRender)
#include "tst_render.moc"
