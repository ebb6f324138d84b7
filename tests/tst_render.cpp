/*
 * Tests the drawing layer with Qt Test: default field fonts per role, the millimetre-to-device
 * mappings for a 96 dpi preview and a 600 dpi printer, the text, line and eraser primitives, font
 * application and zoom rounding. The helpers below build the two standard mappings, and mappingFor
 * chooses one of them. Most checks draw on a RecordingSurface, which records texts, lines and
 * fills with their device coordinates and can be given fixed character metrics, so that expected
 * positions can be worked out by hand. The last two tests paint for real with a PainterSurface on
 * a QImage, so the recording surface can be compared with the painter.
 */
#include "testsupport.h"

#include "render/drawsurface.h"
#include "render/fonts.h"
#include "render/primitives.h"

#include <QPainter>

namespace {

// The preview of a 96 dpi screen at the initial zoom 1.5.
PreviewMapping standardPreview()
{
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
    // The offsets are in inches; at 600 dpi they come to 100 and 50 dots, which the printer
    // mapping subtracts from x and y.
    printer.leftOffset = 100.0 / 600;
    printer.topOffset = 50.0 / 600;
    return printer;
}

DeviceMapping mappingFor(bool printer)
{
    return printer ? DeviceMapping::forPrinter(standardPrinter()) : DeviceMapping::forPreview(standardPreview());
}

} // namespace

class TestRender : public QObject
{
    Q_OBJECT

private slots:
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
    void applyFieldFont_data();
    void applyFieldFont();
    void scaledFontHeight_data();
    void scaledFontHeight();
    void painterTextStandsOnItsLineOverAnOpaqueCell();
    void recordingMeasuresLikeThePainter_data();
    void recordingMeasuresLikeThePainter();
};

void TestRender::fieldFontDefaults_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("section");
    QTest::newRow("series and number") << int(RoleSeriaNumb) << 11 << false << "FontSeriaNumb";
    QTest::newRow("name") << int(RoleFIO) << 13 << true << "FontFIO";
    QTest::newRow("school") << int(RoleSchool) << 12 << false << "FontSchool";
    QTest::newRow("subjects and marks") << int(RoleSubjMark) << 12 << true << "FontSubjMark";
    QTest::newRow("back side") << int(RoleBackSide) << 12 << true << "FontBackSide";
    QTest::newRow("profession") << int(RoleProfession) << 12 << false << "FontProfession";
}

void TestRender::fieldFontDefaults()
{
    QFETCH(int, role);
    const FieldFonts fonts;
    const QFont &f = fonts.font(role);
    // Every role is expected in bold, non-underlined Times New Roman; only the size, the italic
    // flag and the section name differ by row.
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
    // The loop relies on the roles from RoleSeriaNumb to RoleProfession being consecutive
    // integers.
    for (int role = RoleSeriaNumb; role <= RoleProfession; ++role) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(30);
        f.setBold(false);
        f.setItalic(true);
        fonts.setFont(role, f);
    }
    QCOMPARE(fonts.font(RoleSchool).pointSize(), 30);
    // restoreDefaults must bring back exactly what a newly constructed FieldFonts holds, for every
    // role.
    fonts.restoreDefaults();
    const FieldFonts fresh;
    for (int role = RoleSeriaNumb; role <= RoleProfession; ++role)
        QCOMPARE(fonts.font(role), fresh.font(role));
    QVERIFY(!FieldFonts::isRole(0));
    QVERIFY(!FieldFonts::isRole(RoleRestoreDefaults));
}

void TestRender::previewMapping_data()
{
    QTest::addColumn<double>("mm");
    QTest::addColumn<int>("pixel");
    // At 96 dpi and zoom 1.5 the scale is 96 × 1.5 / 25.4 ≈ 5.66929 pixels per mm, so 30 mm gives
    // 170.08, rounded to 170.
    QTest::newRow("x 30") << 30.0 << 170;
    QTest::newRow("y 22 (124.72)") << 22.0 << 125;
    QTest::newRow("page width 210") << 210.0 << 1191;
    QTest::newRow("page height 148") << 148.0 << 839;
    // Rounding goes to the nearest pixel on both sides of zero: -10 mm is -56.69 and maps to -57.
    QTest::newRow("negative") << -10.0 << -57;
}

void TestRender::previewMapping()
{
    QFETCH(double, mm);
    const PreviewMapping preview = standardPreview();
    QCOMPARE(preview.scaleX(), 5.6692915f);
    QCOMPARE(preview.scaleY(), preview.scaleX());
    QTEST(preview.toPixelsX(mm), "pixel");
    QTEST(preview.toPixelsY(mm), "pixel");
    // DeviceMapping::forPreview must give the same pixels on both axes as the PreviewMapping it
    // wraps.
    const DeviceMapping m = DeviceMapping::forPreview(preview);
    QVERIFY(!m.isPrinter());
    QTEST(m.x(mm), "pixel");
    QTEST(m.y(mm), "pixel");
}

void TestRender::printerMapping()
{
    const DeviceMapping m = DeviceMapping::forPrinter(standardPrinter());
    QVERIFY(m.isPrinter());
    // 10 mm is 236.22 dots at 600 dpi, and subtracting the 100-dot left offset gives 136; 25.4 mm
    // is one inch, so 600 - 100 = 500.
    QCOMPARE(m.x(10), 136);
    QCOMPARE(m.x(25.4), 500);
    // Millimetres count from the paper's edge, not from the printable area.
    QCOMPARE(m.y(25.4), 550);
    // Points above the printable area map to negative dots.
    QCOMPARE(m.y(0), -50);
    QCOMPARE(m.resolutionY(), 600);
}

void TestRender::zoomAndFit()
{
    PreviewMapping preview(96);
    QCOMPARE(preview.zoomFactor(), 1.5f);  // the scale is ready before any window exists
    QCOMPARE(preview.scaleX(), 5.6692915f);
    preview.setZoomFactor(1.0f);
    QCOMPARE(preview.scaleX(), float(96 / 25.4));

    // A panel 554 pixels high shows the 148 mm page.
    const float zoom = preview.FitZoom(148, 554);
    QCOMPARE(preview.scaleX(), float(554.0 / 148));
    QCOMPARE(preview.scaleY(), preview.scaleX());
    QCOMPARE(zoom, preview.zoomFactor());
    QVERIFY(qAbs(zoom - 0.9904f) < 0.00005f);

    PreviewMapping sharp(144);
    QCOMPARE(sharp.screenResolution(), 144);
    // At 144 dpi the scale follows the resolution: 144 × 1.5 / 25.4 ≈ 8.504.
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
    // Text stands on its line: the top is the mapped y less the cell height, 125 - 18 = 107 on
    // screen and 550 - 18 = 532 on paper, while the left edge is the mapped x.
    QTest::newRow("out, printer") << true << "out" << 10 << 0 << 25.4 << 136 << 550 - 18;
    // The preview keeps the half width fractional (209.76 - 20.5 -> 189);
    // paper subtracts the rounded half width from the mapped centre (774 - 20).
    QTest::newRow("centre, preview") << false << "centre" << 37 << 0 << 22.0 << 189 << 107;
    QTest::newRow("centre, printer") << true << "centre" << 37 << 0 << 25.4 << 754 << 532;
    // A segment that starts at 32 mm and is 10 mm long is centred on 37 mm, so it places the text
    // exactly as TextCenterMm does at 37.
    QTest::newRow("segment 32+10 on 37 mm, preview") << false << "segment" << 32 << 10 << 22.0 << 189 << 107;
    QTest::newRow("segment 32+10 on 37 mm, printer") << true << "segment" << 32 << 10 << 25.4 << 754 << 532;
    // 23.5 mm is 133.23 pixels, and 133.23 - 20.5 = 112.73 rounds to 113; on paper 555.12 - 100
    // rounds to 455, and 455 - 20 = 435.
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
    RecordingSurface surface(printer ? SurfaceKind::Printer : SurfaceKind::PreviewData, mappingFor(printer));
    surface.setFixedMetrics(1, 18);
    const QString text(41, QLatin1Char('w'));
    if (primitive == QLatin1String("out"))
        TextOutMm(surface, x, text, y);
    else if (primitive == QLatin1String("centre"))
        TextCenterMm(surface, x, text, y);
    else
        TextInSegment(surface, Segment{x, length, y}, text);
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
    // Both primitives take a start and a length, so the line runs from 5 to 103 mm, which is 28 to
    // 584 pixels on the preview; 74.5 mm is 422.36 pixels there, and on paper 1759.84 - 50 rounds
    // to 1710 dots.
    QTest::newRow("preview") << false << QLine(28, 422, 584, 422);
    QTest::newRow("printer") << true << QLine(DeviceMapping::forPrinter(standardPrinter()).x(5), 1710,
                                              DeviceMapping::forPrinter(standardPrinter()).x(103), 1710);
}

void TestRender::ruleLines()
{
    QFETCH(bool, printer);
    QFETCH(QLine, expected);
    RecordingSurface surface(printer ? SurfaceKind::Printer : SurfaceKind::PreviewImitation, mappingFor(printer));
    // HorzLineMm and SegmentLine, given the same start, length and height, must both record this
    // same line.
    HorzLineMm(surface, 5, 98, 74.5);
    SegmentLine(surface, Segment{5, 98, 74.5});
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
    // A QRect built from two points includes both corners, so the right and bottom sides are one
    // less than the mapped edge: x(210) = 1191 gives 1190, and 31 mm = 176 pixels gives a text
    // bottom of 175 and a top of 158.
    const QRect text(QPoint(295, 158), QPoint(329, 175));
    QTest::newRow("data layer") << int(SurfaceKind::PreviewData) << band << text;
    QTest::newRow("imitation layer") << int(SurfaceKind::PreviewImitation) << band << text;
    // Nothing is erased on paper, so the printer row expects no fills at all.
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
    EraseBandMm(surface, 0, 210, 57);
    EraseTextMm(surface, 55, QStringLiteral("abc"), 31);
    // The erasers only fill rectangles, band first and text second, and never record text.
    QVERIFY(surface.texts().isEmpty());
    if (printer) {
        QVERIFY(surface.fills().isEmpty());
        return;
    }
    QCOMPARE(surface.fills().size(), 2);
    QCOMPARE(surface.fills().at(0), band);
    QCOMPARE(surface.fills().at(1), text);
}

void TestRender::applyFieldFont_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("fontHeight");
    QTest::addColumn<bool>("keepsPoints");
    // 12 points at 96 dpi is 16 pixels, and zooming by 1.5 gives 24; the height is rounded before
    // the zoom and again after it.
    QTest::newRow("data layer, zoom 1.5") << int(SurfaceKind::PreviewData) << 1.5f << 12 << 24 << false;
    QTest::newRow("data layer, zoom 1.25: 14.67 -> 15 -> 18.75") << int(SurfaceKind::PreviewData) << 1.25f << 11
                                                                << 19 << false;
    QTest::newRow("imitation layer is not zoomed") << int(SurfaceKind::PreviewImitation) << 1.5f << 12 << 16 << true;
    // The imitation layer keeps 16 pixels whatever the zoom, and 12 points at 600 dpi is 100 dots.
    QTest::newRow("printer keeps the point size") << int(SurfaceKind::Printer) << 1.5f << 12 << 100 << true;
}

void TestRender::applyFieldFont()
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
    // The red set here must end up black, so applying a field font also resets the text colour.
    surface.setTextColor(Qt::red);
    TFontSchool font;
    font.setPointSize(pointSize);
    ApplyFieldFont(surface, font);
    QTEST(surface.fontHeight(), "fontHeight");
    QCOMPARE(surface.font().family(), QStringLiteral("Times New Roman"));
    QVERIFY(surface.font().bold());
    QCOMPARE(surface.textColor(), QColor(Qt::black));
    // Zoomed fonts are set in pixels equal to fontHeight; the other kinds keep their point size.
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
    // The rows expect ties to go to the even integer: -17.5 to -18, 19.5 to 20 and 2.5 to 2.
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
    // The red background separates untouched pixels from the text cell painted over it.
    QImage image(400, 120, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const DeviceMapping mapping = DeviceMapping::forPreview(standardPreview());
    {
        QPainter painter(&image);
        PainterSurface surface(painter, SurfaceKind::PreviewData, mapping);
        ApplyFieldFont(surface, TFontSchool());
        const int h = surface.textHeight(QStringLiteral("Шy"));
        const QFontMetrics fm(surface.font());
        QCOMPARE(h, fm.ascent() + fm.descent());
        // The text starts 5 mm across and stands on the 15 mm line.
        TextOutMm(surface, 5, QStringLiteral("Шy"), 15);
    }
    const int line = mapping.y(15);  // 85
    const int left = mapping.x(5);   // 28
    int lowestInk = -1;
    int red = 0;
    int cellRows = 0;
    // Scans the rows above the line in the ten columns starting at the left edge: any non-red
    // pixel belongs to the cell, any dark one is ink, and lowestInk keeps the lowest row with ink.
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
    for (int x = 0; x < image.width(); ++x)
        red += image.pixelColor(x, line) == Qt::red ? 1 : 0;
    QCOMPARE(red, image.width());  // nothing below the line
    QVERIFY(lowestInk > line - 8);  // the descender of "y" reaches down to it
    QVERIFY(lowestInk < line);
    QVERIFY(cellRows >= 24);  // the whole cell was filled, not only the glyphs
    // Alpha 255 just above the line shows that the cell is painted opaque.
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
    // Dots per metre = dpi / 0.0254, so 96 dpi gives 3780 and 600 dpi gives 23622, and the
    // painter's font metrics use the mapping's resolution.
    const int dpm = qRound(mapping.resolutionY() / 0.0254);
    page.setDotsPerMeterX(dpm);
    page.setDotsPerMeterY(dpm);
    QPainter painter(&page);
    PainterSurface painted(painter, kind, mapping);
    RecordingSurface recorded(kind, mapping);
    // Both surfaces get the font through the same call, so any difference in the results comes
    // from how each one measures.
    for (DrawSurface *s : {static_cast<DrawSurface *>(&painted), static_cast<DrawSurface *>(&recorded)})
        ApplyFieldFont(*s, TFontFIO());
    const QString text = QStringLiteral("Шевченко Тарас");
    QCOMPARE(recorded.textWidth(text), painted.textWidth(text));
    QCOMPARE(recorded.textHeight(text), painted.textHeight(text));
    // 13 points: 17 pixels zoomed to 26 on screen, 108 dots on paper.
    QCOMPARE(recorded.fontHeight(), printer ? 108 : 26);
    QVERIFY(recorded.textHeight(text) > recorded.fontHeight());
}

BLANKAR_TEST_MAIN(TestRender)
#include "tst_render.moc"
