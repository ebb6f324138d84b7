/*
 * Tests the blank-layout feature at three levels: the layout model with its file load and save
 * rules, the line controls drawn on the preview, and the editor, dialog and main-window commands
 * built on them. Model tests call LayoutRules and BlankLayout directly on fixture files, copied
 * into temporary directories whenever a test writes. Window tests go through startWindow, which
 * stores the remembered layout file name in the settings store before building MainWindow and its
 * LayoutDialog. File and message boxes are answered from values queued on FileDialog and
 * MessageBox before each action, and MessageBox's record of shown boxes is cleared before every
 * test. The screen resolution is pinned at 96 dpi and the default locale is the comma one, so the
 * pixel and text expectations hold on any machine.
 */
#include "guitest.h"

#include "core/document/document.h"
#include "core/document/settingsstore.h"
#include "core/document/viewstate.h"
#include "core/layout/blanklayout.h"
#include "core/util/error.h"
#include "core/util/ini.h"
#include "core/util/numbers.h"
#include "core/util/textcodec.h"
#include "gui/app/mainwindow.h"
#include "gui/layout/layoutdialog.h"
#include "gui/layout/layouteditor.h"
#include "gui/layout/layoutlineitem.h"
#include "gui/layout/layoutspinedit.h"
#include "gui/layout/movelinecommand.h"
#include "gui/preview/previewview.h"
#include "gui/print/partialprintpanel.h"
#include "gui/shareddata/shareddatapanels.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <functional>
#include <memory>

namespace {

// Ukrainian formats decimals with a comma and US English with a point. The suite normally runs
// under kComma, so texts like "22,5" are the norm, and kPoint rows check that parsing accepts
// either separator.
const QLocale kComma(QLocale::Ukrainian, QLocale::Ukraine);
const QLocale kPoint(QLocale::English, QLocale::UnitedStates);

// Sets the default locale for one test and puts the comma locale back after.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    // Restores kComma rather than whatever was set before the scope, because kComma is the
    // suite-wide default that initTestCase and cleanup also use.
    ~LocaleScope() { QLocale::setDefault(kComma); }
};

// Reads raw bytes without decoding, so tests can check the encoding and line endings actually
// written. A file that cannot be opened gives an empty array.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString copyFixture(const QTemporaryDir &dir, const QString &name)
{
    const QString target = dir.filePath(name);
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first. An
    // empty return tells the caller the copy failed.
    QFile::remove(target);
    if (!QFile::copy(testDataPath(name), target))
        return QString();
    // Owner read and write are set whatever the source permissions were, so save tests can write
    // the copy, and makeReadOnly can later remove the write bit on purpose.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

void makeReadOnly(const QString &path)
{
    // Setting only read bits clears every write bit. The save tests then expect an error and
    // byte-for-byte unchanged contents.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);
}

// Compares every line's X, Y and length exactly, with Y compared as a double, then the page size
// and centre. The first differing line is logged with both triples, so a failing QVERIFY shows
// which line broke. A page or centre difference returns false without a log.
bool sameLayout(const BlankLayout &a, const BlankLayout &b)
{
    for (const LineSpec &s : lineSpecs()) {
        if (a[s.id].x != b[s.id].x || a[s.id].y != b[s.id].y || a[s.id].length != b[s.id].length) {
            qWarning("%s differs: %d %g %d against %d %g %d", s.name, a[s.id].x, a[s.id].y, a[s.id].length, b[s.id].x,
                     b[s.id].y, b[s.id].length);
            return false;
        }
    }
    return a.pageWidth == b.pageWidth && a.pageHeight == b.pageHeight && a.centreXmm == b.centreXmm;
}

// Pixels of a line control as it paints itself, without any background.
QImage renderLine(LayoutLineItem *line)
{
    // The transparent fill leaves alpha 0 wherever the control paints nothing. greyAndActiveLooks
    // relies on this to tell the stroke from the gaps around it.
    QImage img(line->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // An empty source region renders the whole widget. With no render flags, neither the window
    // background nor child widgets are drawn, so only the control's own painting lands in the
    // image.
    line->render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

// The layout editor on a bare panel, without the main window.
struct BareEditor
{
    // Members are built in declaration order and destroyed in reverse. The editor, declared last,
    // is therefore destroyed first, before the document, view, panel and mapping it was given
    // pointers to.
    Document document;
    ViewState view;
    QWidget panel;
    // 96 dpi. At zoom 1.0 this is 96 / 25.4 ≈ 3.78 pixels per millimetre, the scale behind most
    // pixel expectations in this file.
    PreviewMapping mapping {96};
    std::unique_ptr<LayoutEditor> editor;

    BareEditor()
    {
        mapping.setZoomFactor(1.0f);
        panel.resize(800, 600);
        editor = std::make_unique<LayoutEditor>(&document, &view, &panel, &mapping);
        // An empty name starts the editor with no layout file. In editorOnABarePanel this leaves
        // Series at X 30, Y 22 and restore-defaults disabled until something moves.
        editor->loadStartLayout(QString());
        // The panel is shown so that focus and key events can reach it. Tests wait for it to
        // become active before sending input.
        panel.show();
    }
    // Converts millimetres to pixels at the current zoom, rounded with qRound. For example, 2 mm
    // at zoom 1.0 is 7.56, so 8 pixels, and 3 mm is 11.34, so 11 pixels.
    int pixels(double mm) const { return qRound(mm * double(mapping.scaleX())); }
};

}  // namespace

// Each private slot is one QTest test, and a slot ending in _data supplies rows for the slot of
// the same name without that suffix. init and cleanup run around every test, so each one starts
// with no window, an empty message record and the comma locale.
class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The layout model and its rules, without widgets.
    void everyFieldBelongsToItsLines();
    void firstStartAndDefaultsDiffer_data();
    void firstStartAndDefaultsDiffer();
    void loadRules_data();
    void loadRules();
    void saveWritesEverySectionInOrder();
    void savedLayoutLoadsBack_data();
    void savedLayoutLoadsBack();
    void saveKeepsOtherContentOfAnOldFile();
    void saveIntoReadOnlyFileFails();
    void applyReadsFieldTexts_data();
    void applyReadsFieldTexts();

    // Layout line controls.
    void linePixelRules();
    void placingMovesTheControlAndItsHint();
    void hintShowsTheLocaleSeparator();
    void dialogFieldsReadEitherSeparator_data();
    void dialogFieldsReadEitherSeparator();
    void displaySkipsTheLinkedCoordinate();
    void greyAndActiveLooks();
    void spinFieldsStep_data();
    void spinFieldsStep();

    // The editor and the dialog without the window.
    void editorOnABarePanel();
    void editorAndDialogRoundTrip();

    // The window and the dialog.
    void dialogHasEveryField();
    void firstStartWithoutLayoutFile();
    void startWithRememberedFile_data();
    void startWithRememberedFile();
    void typingAndApplyingMovesLinesAndRefreshesCaption();
    void applyWithoutFileAsksForOne();
    void readOnlyLayoutFileGivesErrorAndAppRuns();
    void restoreDefaults();
    void openAndSaveAs();
    void pageFieldsTakeDigitsOnly();
    void droppedLayoutFileIsOpened();
    void selectLineAndRescale();

    // Calibrating on the preview: the pointer, the arrow keys, undo and the
    // layout commands of the window.
    void pressWithoutDragCommitsNothing_data();
    void pressWithoutDragCommitsNothing();
    void dragMovesOneControlAndCommitsOnRelease();
    void dragRules_data();
    void dragRules();
    void arrowKeys_data();
    void arrowKeys();
    void arrowKeysInPractice();
    void undoStepByStep();
    void undoTwoLinesInReverseOrder();
    void saveCommand();
    void restoreDefaultsCommand();
    void openCommand();
    void closeWithUnsavedChanges_data();
    void closeWithUnsavedChanges();

private:
    void startWindow(const QString &lastFileName = QString());
    // Looks a dialog field up by its object name. Valid only after startWindow has set dlg.
    LayoutSpinEdit *field(const char *name) const { return dlg->field(QLatin1String(name)); }
    LayoutEditor *editor() const { return w->layoutEditor(); }
    LayoutLineItem *line(LineId id) const { return editor()->line(id); }
    // The undo stack's index, that is the number of steps that can be undone right now. After
    // undos this is lower than the stack's count.
    int undoSteps() const { return editor()->undoStack()->index(); }
    QAction *act(const char *name) const { return w->action(QLatin1String(name)); }
    QWidget *panel() const { return w->findChild<QWidget *>(QStringLiteral("PanelPreview")); }
    // Same conversion as BareEditor::pixels, but at the zoom of the window's own preview, so it
    // follows the zoom slider.
    int pixels(double mm) const { return qRound(mm * double(w->preview()->mapping().scaleX())); }
    void dragLine(LayoutLineItem *l, const QPoint &delta, int steps, Qt::MouseButton button = Qt::LeftButton,
                  const std::function<void()> &afterStep = {});
    void pickLine(LayoutLineItem *l);
    void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool unsavedShown() const;

    // The window parents the dialog, so destroying w also deletes the dialog. cleanup only needs
    // to reset w and then forget dlg.
    std::unique_ptr<MainWindow> w;
    LayoutDialog *dlg = nullptr;
};

void TestLayout::initTestCase()
{
    // Pixel positions must not depend on the machine running the tests.
    PreviewMapping::setScreenResolutionOverride(96);
    // Comma is the suite's normal locale. Both LocaleScope and cleanup return to it, so a test
    // that changes it cannot leak into the next.
    QLocale::setDefault(kComma);
}

void TestLayout::init()
{
    // MessageBox keeps every box shown. Clearing the record here lets each test count only its own
    // boxes, as in the size() == 1 checks.
    MessageBox::clearShown();
}

void TestLayout::cleanup()
{
    // Resetting the window before clearing dlg matters: the dialog dies with the window, and dlg
    // must not be used afterwards.
    w.reset();
    dlg = nullptr;
    // Reset again in case a test changed the default without a LocaleScope.
    QLocale::setDefault(kComma);
}

void TestLayout::startWindow(const QString &lastFileName)
{
    // The layout file in use comes from the settings store, as at a real start.
    clearDataDir();
    StoreOptions remembered;
    remembered.layoutFileName = lastFileName;
    QVERIFY(SettingsStore::save(GroupData(), FieldFonts(), remembered));
    w = std::make_unique<MainWindow>();
    // A fresh dialog parented to the window is handed to it. Handing over a dialog also clears the
    // editor's undo history, as undoStepByStep shows.
    dlg = new LayoutDialog(w.get());
    w->setLayoutDialog(dlg);
    w->show();
    // Waiting for exposure lets geometry and focus settle before any pixel or key checks. A
    // non-null IssueYear line shows that the editor has built its controls.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(editor()->line(LineId::IssueYear));
}

// ---------------------------------------------------------------------------

void TestLayout::everyFieldBelongsToItsLines()
{
    // Each field is shown by exactly one line (linked lines never show the
    // coordinate they share), and every line field exists in the dialog.
    QHash<QString, int> writers;
    // Each line spec must name real X and Y fields. A plain line writes both. An X-linked line
    // shares its associate's X field and a Y-linked line its Y field, so each skips writing the
    // coordinate it shares.
    for (const LineSpec &s : lineSpecs()) {
        QVERIFY2(fieldSpec(QLatin1String(s.xField)), s.xField);
        QVERIFY2(fieldSpec(QLatin1String(s.yField)), s.yField);
        if (s.kind != LineKind::XLinked)
            ++writers[QLatin1String(s.xField)];
        if (s.kind != LineKind::YLinked)
            ++writers[QLatin1String(s.yField)];
        // A linked line's associate must itself be plain and on the same side of the blank, and
        // the shared field name must equal the associate's field for that coordinate.
        if (s.kind != LineKind::Plain) {
            const LineSpec &assoc = lineSpec(s.assoc);
            QCOMPARE(assoc.kind, LineKind::Plain);
            QCOMPARE(assoc.backSide, s.backSide);
            if (s.kind == LineKind::XLinked)
                QCOMPARE(QLatin1String(s.xField), QLatin1String(assoc.xField));
            else
                QCOMPARE(QLatin1String(s.yField), QLatin1String(assoc.yField));
        }
    }
    // Page fields belong to no line. Every other field must have exactly one writing line, so no
    // coordinate is displayed twice or not at all.
    for (const FieldSpec &f : fieldSpecs()) {
        if (f.kind != FieldKind::Page)
            QVERIFY2(writers.value(QLatin1String(f.name)) == 1, f.name);
    }
    // 20 spread lines plus 11 back lines make the 31 line sections that the save tests count.
    QCOMPARE(spreadLineIds().size(), 20);
    QCOMPARE(backLineIds().size(), 11);
}

void TestLayout::firstStartAndDefaultsDiffer_data()
{
    // One row per line, with first-start and default values side by side. Y has a single column
    // because both layouts agree on every Y. Among these rows, only TopGenderEnding's X (16
    // against 15) and Qualification1's length (35 against 30) differ.
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("firstX");
    QTest::addColumn<double>("firstY");
    QTest::addColumn<int>("firstLength");
    QTest::addColumn<int>("defaultX");
    QTest::addColumn<int>("defaultLength");
    QTest::newRow("TopGenderLine: X 16 against 15") << int(LineId::TopGenderEnding) << 16 << 45.0 << 10 << 15 << 10;
    QTest::newRow("Qual1Line: 35 mm against 30") << int(LineId::Qualification1) << 54 << 35.0 << 35 << 54 << 30;
    QTest::newRow("SeriaLine") << int(LineId::Series) << 30 << 22.0 << 10 << 30 << 10;
    QTest::newRow("NumberLine on the series row") << int(LineId::Number) << 45 << 22.0 << 32 << 45 << 32;
    QTest::newRow("School2Line starts with the name") << int(LineId::School2) << 5 << 63.0 << 98 << 5 << 98;
    QTest::newRow("LeftLastLine") << int(LineId::LeftLastRow) << 5 << 137.0 << 63 << 5 << 63;
    QTest::newRow("RightFirstMarkLine") << int(LineId::RightFirstMark) << 175 << 17.0 << 30 << 175 << 30;
    QTest::newRow("YearLine") << int(LineId::IssueYear) << 66 << 107.0 << 7 << 66 << 7;
}

void TestLayout::firstStartAndDefaultsDiffer()
{
    QFETCH(int, line);
    QFETCH(double, firstY);
    const LineId id = LineId(line);
    const BlankLayout first = BlankLayout::firstStart();
    const BlankLayout defaults = BlankLayout::defaults();
    QTEST(first.x(id), "firstX");
    QCOMPARE(first.y(id), firstY);
    QTEST(first.length(id), "firstLength");
    QTEST(defaults.x(id), "defaultX");
    QCOMPARE(defaults.y(id), firstY);
    QTEST(defaults.length(id), "defaultLength");
    // Both layouts share a centre at 54 mm and a 210 × 148 mm page, so the differences lie only in
    // the line values checked above.
    for (const BlankLayout *l : {&first, &defaults}) {
        QCOMPARE(l->centreXmm, 54);
        QCOMPARE(l->pageWidth, 210);
        QCOMPARE(l->pageHeight, 148);
    }
}

void TestLayout::loadRules_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("commaLocale");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("length");

    // Each row loads a fixture from the test data directory under the locale picked by
    // commaLocale, then checks one line's X, Y and length.
    const int seria = int(LineId::Series);
    // Numbers in the file may be written in hexadecimal: 0x1E loads as 30.
    QTest::newRow("0x1E reads as 30") << "layout_links.blf" << true << seria << 30 << 24.0 << 12;
    // Number shares Series' Y, so whatever its own section says, it takes Series' 24.0.
    QTest::newRow("Y-linked line ignores its own Y")
        << "layout_links.blf" << true << int(LineId::Number) << 50 << 24.0 << 30;
    // FullName2 shares FullName1's X, so it takes 5 whatever its own X key holds.
    QTest::newRow("X-linked line ignores its own X")
        << "layout_links.blf" << true << int(LineId::FullName2) << 5 << 39.5 << 90;
    QTest::newRow("end date follows the start date's X")
        << "layout_links.blf" << true << int(LineId::StudyEndDay) << 32 << 52.0 << 10;
    // The last-row lines take their Y from LeftLastY and RightLastY under [NonLinesData], as the
    // written file in saveWritesEverySectionInOrder shows. Values in their own sections make no
    // difference.
    QTest::newRow("LeftLastLine section never read")
        << "layout_links.blf" << true << int(LineId::LeftLastRow) << 5 << 140.0 << 63;
    QTest::newRow("RightLastLine section never read")
        << "layout_links.blf" << true << int(LineId::RightLastRow) << 107 << 141.0 << 63;
    // A line whose section is absent falls back to defaults(), not first start: Qualification1
    // gets length 30.
    QTest::newRow("missing section gives defaults")
        << "layout_links.blf" << true << int(LineId::Qualification1) << 54 << 35.0 << 30;
    // Comma and point files give the same values under either locale: Series at X 31, Y 22.5.
    QTest::newRow("comma file, comma locale") << "layout_comma.blf" << true << seria << 31 << 22.5 << 10;
    QTest::newRow("comma file, point locale") << "layout_comma.blf" << false << seria << 31 << 22.5 << 10;
    QTest::newRow("point file, comma locale") << "layout_point.blf" << true << seria << 31 << 22.5 << 10;
    QTest::newRow("point file, point locale")
        << "layout_point.blf" << false << int(LineId::Qualification4) << 14 << 51.7 << 75;
    QTest::newRow("comma file, LeftLastY under a point locale")
        << "layout_comma.blf" << false << int(LineId::LeftLastRow) << 5 << 136.5 << 63;
    // A Windows-1251 file with CRLF line endings is decoded as such and its values read normally.
    QTest::newRow("Windows-1251 with CRLF")
        << "layout_cp1251.blf" << false << int(LineId::Director) << 36 << 83.5 << 52;
    // Text that is not a number leaves the default for that one key, while other keys still load.
    QTest::newRow("words give defaults") << "layout_garbage.blf" << true << seria << 30 << 22.0 << 10;
    QTest::newRow("0x alone and units give defaults")
        << "layout_garbage.blf" << true << int(LineId::CommissionHead) << 14 << 75.0 << 50;
    // A missing file and an empty name both give defaults(): TopGenderEnding X 15 and
    // Qualification1 length 30, unlike first start.
    QTest::newRow("missing file gives defaults")
        << "no such file.blf" << true << int(LineId::TopGenderEnding) << 15 << 45.0 << 10;
    QTest::newRow("no name gives defaults") << "" << true << int(LineId::Qualification1) << 54 << 35.0 << 30;
}

void TestLayout::loadRules()
{
    QFETCH(QString, file);
    QFETCH(bool, commaLocale);
    QFETCH(int, line);
    // The scope lives to the end of the test, so it covers both the load and the check of the
    // field texts' separator.
    LocaleScope locale(commaLocale ? kComma : kPoint);
    // An empty row name keeps the path empty instead of pointing at the data directory itself.
    const QString path = file.isEmpty() ? QString() : testDataPath(file);
    BlankLayout layout;
    LayoutFields fields = LayoutFields::factory();
    // One call fills both the layout and the dialog field texts from the same file.
    LayoutRules::loadSettings(path, layout, fields);
    const LineId id = LineId(line);
    QTEST(layout.x(id), "x");
    QTEST(layout.y(id), "y");
    QTEST(layout.length(id), "length");
    // The two loading paths, loadSettings and fromFile, must agree on every line and on the page.
    QVERIFY(sameLayout(layout, BlankLayout::fromFile(path)));
    // The fields show what was loaded, with the locale's separator.
    const LineSpec &spec = lineSpec(id);
    // yFieldText formats under the current default locale, so this also checks that the fields
    // show the separator LocaleScope chose.
    QCOMPARE(fields.text(QLatin1String(spec.yField)), LayoutRules::yFieldText(layout.y(id)));
    if (file == QLatin1String("layout_garbage.blf")) {
        // A page of no size cannot be drawn or printed: the default stands.
        QCOMPARE(layout.pageWidth, 210);
        QCOMPARE(layout.pageHeight, 148);
    }
    // This fixture carries its own page size, 211 × 149, which must replace the 210 × 148 default.
    if (file == QLatin1String("layout_links.blf")) {
        QCOMPARE(layout.pageWidth, 211);
        QCOMPARE(layout.pageHeight, 149);
    }
}

void TestLayout::saveWritesEverySectionInOrder()
{
    LocaleScope locale(kComma);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.blf"));
    BlankLayout layout;
    LayoutFields fields = LayoutFields::factory();
    // Typed with a point under the comma locale. saveSettings applies the fields before writing,
    // so Series and its Y-linked Number both get 22.5, written as "22,5".
    fields.setText(QStringLiteral("edSeriaY"), QStringLiteral("22.5"));
    LayoutRules::saveSettings(path, fields, layout);

    // Decoding with TextCodec gives the exact text, CRLFs included, for a whole-file comparison.
    const QString text = TextCodec::decode(readBytes(path));
    QStringList expected;
    // The expected text is built from the layout after the save: one section per line in lineSpecs
    // order, each with X, Y and L. Y uses the shortest comma form, so 35 is written "35" and 22.5
    // is written "22,5".
    for (const LineSpec &s : lineSpecs()) {
        const LinePos &p = layout[s.id];
        expected << QStringLiteral("[%1]").arg(QLatin1String(s.name)) << QStringLiteral("X=%1").arg(p.x)
                 << QStringLiteral("Y=%1").arg(Numbers::shortest(p.y, kComma)) << QStringLiteral("L=%1").arg(p.length);
    }
    // The non-line values close the file in this fixed order, with both last-row Y values and the
    // page size.
    expected << QStringLiteral("[NonLinesData]") << QStringLiteral("LeftLastY=137") << QStringLiteral("RightLastY=137")
             << QStringLiteral("PageWidth=210") << QStringLiteral("PageHeight=148");
    // Every line ends in CRLF, the last one too.
    QCOMPARE(text, expected.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
    QVERIFY(text.startsWith(QLatin1String("[SeriaLine]\r\nX=30\r\nY=22,5\r\nL=10\r\n[NumberLine]\r\nX=45\r\nY=22,5")));
    QVERIFY(text.contains(QLatin1String("[Qual1Line]\r\nX=54\r\nY=35\r\nL=35\r\n")));
    // 31 line sections plus [NonLinesData] give 32 opening brackets, which also shows that nothing
    // else written uses one.
    QCOMPARE(text.count(QLatin1Char('[')), 32);
}

void TestLayout::savedLayoutLoadsBack_data()
{
    QTest::addColumn<bool>("commaLocale");
    QTest::newRow("comma") << true;
    QTest::newRow("point") << false;
}

void TestLayout::savedLayoutLoadsBack()
{
    QFETCH(bool, commaLocale);
    LocaleScope locale(commaLocale ? kComma : kPoint);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round.blf"));
    // Every kind of value away from its default: X, a fractional Y, lengths,
    // both last lines, the page.
    BlankLayout layout = BlankLayout::fromFile(testDataPath(QStringLiteral("layout_links.blf")));
    // With the fixture's page and linked values kept, this moves a length away from its default
    // too, so every kind of value is exercised.
    layout[LineId::Qualification4].length = 80;
    LayoutFields fields;
    // displaySettings fills the fields from the layout. The edits below then override single
    // fields in different forms: a comma, a point, a negative X and a page width.
    LayoutRules::displaySettings(layout, fields);
    fields.setText(QStringLiteral("edDateY"), QStringLiteral("108,3"));
    fields.setText(QStringLiteral("edRightLastY"), QStringLiteral("139.7"));
    fields.setText(QStringLiteral("edGolovaX"), QStringLiteral("-3"));
    fields.setText(QStringLiteral("edPageWidth"), QStringLiteral("200"));
    // saveSettings applies the fields to the layout before writing, which the two checks after it
    // confirm: edDateY reaches IssueMonth's Y, and edGolovaX reaches CommissionHead's X.
    LayoutRules::saveSettings(path, fields, layout);
    QCOMPARE(layout.y(LineId::IssueMonth), 108.3);
    QCOMPARE(layout.x(LineId::CommissionHead), -3);

    // Reading the file back must give exactly the applied layout, including the point-typed 139.7
    // and the negative X.
    const BlankLayout back = BlankLayout::fromFile(path);
    QVERIFY(sameLayout(back, layout));
    QCOMPARE(back.y(LineId::RightLastRow), 139.7);
    QCOMPARE(back.length(LineId::Qualification4), 80);
    QCOMPARE(back.pageWidth, 200);
    QCOMPARE(back.x(LineId::Series), 30);
}

void TestLayout::saveKeepsOtherContentOfAnOldFile()
{
    LocaleScope locale(kComma);
    QTemporaryDir dir;
    // A copy, because this test overwrites the file.
    const QString path = copyFixture(dir, QStringLiteral("layout_cp1251.blf"));
    QVERIFY(!path.isEmpty());
    BlankLayout layout = BlankLayout::fromFile(path);
    QCOMPARE(layout.pageWidth, 211);
    LayoutFields fields;
    LayoutRules::displaySettings(layout, fields);
    // Saving over an existing file keeps whatever the layout code does not own: the leading
    // comment and a foreign section.
    LayoutRules::saveSettings(path, fields, layout);

    const QByteArray bytes = readBytes(path);
    // Still Windows-1251 with CRLF, the comment and the foreign section kept.
    QVERIFY(bytes.startsWith(TextCodec::toCp1251(
        QStringLiteral("; Макет для принтера у кабінеті №12\r\n[Примітка]\r\nПринтер=Canon LBP 2900, лоток 2\r\n"
                       "[DirectorLine]\r\nX=36\r\nY=83,5\r\nL=52\r\n"))));
    // Either no section header follows a line feed at all, or every one that does follows a CRLF.
    // This means no bare LF line ending appears before a section.
    QVERIFY(!bytes.contains("\n[") || bytes.count("\r\n[") == bytes.count("\n["));
    IniFile ini;
    QVERIFY(ini.load(path));
    // 31 line sections, [NonLinesData] and the kept foreign section make 33.
    QCOMPARE(ini.sectionNames().size(), 33);
    QCOMPARE(ini.readString(QStringLiteral("Примітка"), QStringLiteral("Принтер")),
             QStringLiteral("Canon LBP 2900, лоток 2"));
    QVERIFY(sameLayout(BlankLayout::fromFile(path), layout));
}

void TestLayout::saveIntoReadOnlyFileFails()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("layout_point.blf"));
    makeReadOnly(path);
    const QByteArray before = readBytes(path);
    BlankLayout layout;
    // saveSettings reports a failed write by throwing BlankarError, so returning normally fails
    // the test.
    try {
        LayoutRules::saveSettings(path, LayoutFields::factory(), layout);
        QFAIL("a read-only layout file was written");
    } catch (const BlankarError &e) {
        // The message must name the file with native separators and say it is read-only, so the
        // user can tell which file to fix.
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("лише для читання")), qPrintable(e.message()));
    }
    // The bytes on disk are untouched by the failed save.
    QCOMPARE(readBytes(path), before);
    // The values were applied all the same: the window shows what it will print.
    QCOMPARE(layout.x(LineId::TopGenderEnding), 16);
}

void TestLayout::applyReadsFieldTexts_data()
{
    QTest::addColumn<bool>("commaLocale");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<double>("value");  // X or Y of the line, page width for page fields

    // Each row sets one field text on otherwise factory fields, applies them, and reads back the
    // resulting value.
    const int seria = int(LineId::Series);
    QTest::newRow("point under a comma locale") << true << "edSeriaY"
                                                << "45.5" << seria << 45.5;
    QTest::newRow("comma under a point locale") << false << "edSeriaY"
                                                << "45,5" << seria << 45.5;
    // Unparseable or empty Y text falls back to the factory Y of that field, 22.0 for Series.
    QTest::newRow("letters give the factory Y") << true << "edSeriaY"
                                                << "abc" << seria << 22.0;
    QTest::newRow("empty Y") << true << "edSeriaY"
                             << "" << seria << 22.0;
    QTest::newRow("letters give the factory X") << true << "edTopGenderX"
                                                << "1a" << int(LineId::TopGenderEnding) << 16.0;
    // Fields accept hexadecimal like the file does: 0x1E gives 30.
    QTest::newRow("hexadecimal X") << true << "edSeriaX"
                                   << "0x1E" << seria << 30.0;
    // Typing the shared Y field moves the Y-linked Number line, not only Series.
    QTest::newRow("linked line takes the shared Y") << true << "edSeriaY"
                                                    << "23" << int(LineId::Number) << 23.0;
    // line -1 marks a page-width row. An empty or zero width falls back to 210, since a page of no
    // width cannot be drawn.
    QTest::newRow("empty page width") << true << "edPageWidth"
                                      << "" << -1 << 210.0;
    QTest::newRow("page width") << true << "edPageWidth"
                                << "297" << -1 << 297.0;
    QTest::newRow("a page of no width") << true << "edPageWidth"
                                        << "0" << -1 << 210.0;
}

void TestLayout::applyReadsFieldTexts()
{
    QFETCH(bool, commaLocale);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(double, value);
    LocaleScope locale(commaLocale ? kComma : kPoint);
    // Starting from factory fields means only the field under test differs from the defaults.
    LayoutFields fields = LayoutFields::factory();
    fields.setText(field, text);
    BlankLayout layout;
    LayoutRules::applySettings(fields, layout);
    // Dispatch on the row: page rows compare the width, and otherwise the field name's last letter
    // tells whether X or Y was set.
    if (line < 0)
        QCOMPARE(double(layout.pageWidth), value);
    else if (field.endsWith(QLatin1Char('Y')))
        QCOMPARE(layout.y(LineId(line)), value);
    else
        QCOMPARE(double(layout.x(LineId(line))), value);
}

// ---------------------------------------------------------------------------

void TestLayout::linePixelRules()
{
    PreviewMapping preview(96);
    preview.setZoomFactor(1.0f);  // 96 / 25.4 pixels per millimetre
    QWidget panel;
    // A new control stays hidden until the editor shows it. Its object name is the line's section
    // name in layout files.
    LayoutLineItem line(LineId::Series, &preview, &panel);
    QVERIFY(line.isHidden());
    QCOMPARE(line.objectName(), QStringLiteral("SeriaLine"));
    QCOMPARE(line.lengthMm(), 10);
    // At 96 / 25.4 px/mm: X 30 mm is 113.4, giving 113. Y 22 mm is 83.15, giving 83, and the top
    // sits 4 pixels higher, at 79. A length of 10 mm is 37.8, giving 38 pixels wide, and the
    // control is 9 pixels high.
    line.setPlace({30, 22.0, 10});
    QCOMPARE(line.geometry(), QRect(113, 79, 38, 9));

    // At zoom 1.5 the scale is 5.67 px/mm: X 30 gives 170, Y 22 gives 124.7, rounded to 125 and
    // minus 4 is 121, and 10 mm gives 57. The millimetre values must not change with the zoom.
    preview.setZoomFactor(1.5f);
    line.rescale();
    QCOMPARE(line.geometry(), QRect(170, 121, 57, 9));
    QCOMPARE(line.xMm(), 30);
    QCOMPARE(line.yMm(), 22.0);
    QCOMPARE(line.lengthMm(), 10);

    // A 20 mm length at zoom 1.5 is 113.4, so 113 pixels. The height stays 9 at any zoom.
    line.setPlace({30, 22.0, 20});
    QCOMPARE(line.width(), 113);
    QCOMPARE(line.height(), 9);
}

void TestLayout::placingMovesTheControlAndItsHint()
{
    PreviewMapping preview(96);
    LayoutLineItem line(LineId::Series, &preview);
    line.setPlace({30, 22.0, 10});
    const QRect placed = line.geometry();

    // Moving the control away and staling its tooltip shows that setXMm re-places the control from
    // millimetres and rewrites the hint, even when X keeps its value.
    line.move(0, 0);
    line.setToolTip(QStringLiteral("stale"));
    line.setXMm(30);
    QCOMPARE(line.geometry(), placed);
    QCOMPARE(line.toolTip(), LayoutLineItem::hintText(30, 22.0));

    line.setYMm(22.5);
    // The control's top is 4 pixels above Y converted to pixels, the row where the stroke is
    // drawn. X is unaffected.
    QCOMPARE(line.y(), preview.toPixelsY(22.5) - 4);
    QCOMPARE(line.x(), placed.x());
    QCOMPARE(line.toolTip(), LayoutLineItem::hintText(30, 22.5));
}

void TestLayout::hintShowsTheLocaleSeparator()
{
    const QString tail = QStringLiteral(" мм <p><p>Для переміщення використовуйте <b>мишу</b> або <b>стрілки</b> "
                                        "клавіатури.<p>Для більш точного переміщення утримуйте <b>Ctrl</b> разом зі "
                                        "стрілками.");
    // The hint shows X as an integer and Y with one decimal, using the given locale's separator.
    QCOMPARE(LayoutLineItem::hintText(5, 99.0, kComma),
             QStringLiteral("Зліва <b>5</b> мм;<br>Зверху <b>99,0</b>") + tail);
    QCOMPARE(LayoutLineItem::hintText(5, 99.0, kPoint),
             QStringLiteral("Зліва <b>5</b> мм;<br>Зверху <b>99.0</b>") + tail);
    // 9.46 rounds to "9,5" and is padded to four characters with a leading space. "1234,5" is
    // already longer, so it gets no padding.
    QVERIFY(LayoutLineItem::hintText(12, 9.46, kComma).contains(QLatin1String("<b> 9,5</b>")));
    QVERIFY(LayoutLineItem::hintText(12, 1234.5, kComma).contains(QLatin1String("<b>1234,5</b>")));

    PreviewMapping preview(96);
    LayoutLineItem line(LineId::Series, &preview);
    // Without a locale argument the control uses the default locale, here the comma.
    line.setPlace({5, 99.0, 10});
    QCOMPARE(line.toolTip(), QStringLiteral("Зліва <b>5</b> мм;<br>Зверху <b>99,0</b>") + tail);
}

void TestLayout::dialogFieldsReadEitherSeparator_data()
{
    QTest::addColumn<bool>("commaLocale");
    QTest::addColumn<QString>("xText");
    QTest::addColumn<QString>("yText");
    QTest::addColumn<int>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("45.5 under a comma locale") << true << "12"
                                               << "45.5" << 12 << 45.5;
    QTest::newRow("45,5 under a point locale") << false << "12"
                                               << "45,5" << 12 << 45.5;
    QTest::newRow("letters give the factory values") << true << "x1"
                                                     << "abc" << 30 << 22.0;
}

void TestLayout::dialogFieldsReadEitherSeparator()
{
    // The dialog alone, as its owner sees it: values in, fields typed,
    // the applied values out through its signal.
    QFETCH(bool, commaLocale);
    QFETCH(QString, xText);
    QFETCH(QString, yText);
    LocaleScope locale(commaLocale ? kComma : kPoint);
    LayoutDialog dialog;
    // setLayoutValues fills the fields. applyFields parses them, emits layoutChanged once with the
    // result, and keeps that result as layoutValues.
    dialog.setLayoutValues(BlankLayout::firstStart());
    QList<BlankLayout> applied;
    // Collects every emitted layout, so the size check proves that exactly one emission came from
    // one apply.
    connect(&dialog, &LayoutDialog::layoutChanged, this, [&](const BlankLayout &l) { applied << l; });
    dialog.field(QStringLiteral("edSeriaX"))->setText(xText);
    dialog.field(QStringLiteral("edSeriaY"))->setText(yText);
    dialog.applyFields();
    QCOMPARE(applied.size(), 1);
    QTEST(applied.constFirst().x(LineId::Series), "x");
    QTEST(applied.constFirst().y(LineId::Series), "y");
    // The line on the series row takes the shared Y.
    QTEST(applied.constFirst().y(LineId::Number), "y");
    QCOMPARE(dialog.layoutValues().y(LineId::Series), applied.constFirst().y(LineId::Series));
}

void TestLayout::displaySkipsTheLinkedCoordinate()
{
    LayoutFields fields = LayoutFields::factory();
    BlankLayout layout = BlankLayout::firstStart();
    layout[LineId::Series].y = 22.0;
    layout[LineId::FullName1].x = 5;
    layout[LineId::Number].x = 47;
    layout[LineId::Number].y = 99.5;   // a stale copy of the shared Y
    layout[LineId::FullName2].x = 40;  // a stale copy of the shared X
    layout[LineId::FullName2].y = 38.5;
    fields.setText(QStringLiteral("edSeriaY"), QStringLiteral("22"));
    fields.setText(QStringLiteral("edFio1X"), QStringLiteral("5"));
    // displayToFields writes only a linked line's free coordinate: Number writes X and FullName2
    // writes Y. The shared fields keep their typed text despite the stale copies in the layout.
    LayoutRules::displayToFields(LineId::Number, layout, fields);
    LayoutRules::displayToFields(LineId::FullName2, layout, fields);
    QCOMPARE(fields.text(QStringLiteral("edNumberX")), QStringLiteral("47"));
    QCOMPARE(fields.text(QStringLiteral("edSeriaY")), QStringLiteral("22"));
    // Y fields use the default comma locale: 38.5 shows as "38,5".
    QCOMPARE(fields.text(QStringLiteral("edFio2Y")), QStringLiteral("38,5"));
    QCOMPARE(fields.text(QStringLiteral("edFio1X")), QStringLiteral("5"));

    // Applying brings the stored copy of the shared coordinate level.
    LayoutRules::setFromFields(LineId::Number, fields, layout);
    LayoutRules::setFromFields(LineId::FullName2, fields, layout);
    QCOMPARE(layout.y(LineId::Number), 22.0);
    QCOMPARE(layout.x(LineId::FullName2), 5);

    // On the preview the linked lines move only along their free coordinate.
    PreviewMapping preview(96);
    // The cursor shows which way a line can be dragged: up and down only for an X-linked line,
    // sideways only for a Y-linked one, and any way for a plain line.
    QCOMPARE(LayoutLineItem(LineId::FullName2, &preview).cursor().shape(), Qt::SizeVerCursor);
    QCOMPARE(LayoutLineItem(LineId::Number, &preview).cursor().shape(), Qt::SizeHorCursor);
    QCOMPARE(LayoutLineItem(LineId::Series, &preview).cursor().shape(), Qt::SizeAllCursor);
}

void TestLayout::greyAndActiveLooks()
{
    PreviewMapping preview(96);
    preview.setZoomFactor(1.0f);
    LayoutLineItem line(LineId::Series, &preview);
    // At zoom 1.0, 79 mm is 298.6 pixels, rounded to 299, and 80 mm is 302.4, rounded to 302.
    line.setPlace({10, 10.0, 79});  // 300 pixels
    QCOMPARE(line.width(), 299);
    line.setPlace({10, 10.0, 80});
    QCOMPARE(line.width(), 302);
    // Forcing the size to 300 × 9 fixes the pixel columns the checks use: 0, 150 and 299 are both
    // ends and the middle.
    line.resize(300, 9);

    QImage grey = renderLine(&line);
    const QColor lightGrey(190, 190, 190);
    // Inactive look: a two-pixel light grey stroke on rows 4 and 5, with nothing painted above it.
    for (int x : {0, 150, 299}) {
        QCOMPARE(grey.pixelColor(x, 4), lightGrey);
        QCOMPARE(grey.pixelColor(x, 5), lightGrey);
        QCOMPARE(grey.pixelColor(x, 3).alpha(), 0);
        QCOMPARE(grey.pixelColor(x, 0).alpha(), 0);
    }

    // Active look: a one-pixel dark stroke on row 4 only, black end marks at both ends, and a
    // dotted border around the control.
    line.setActive(true);
    QVERIFY(line.isActive());
    QImage black = renderLine(&line);
    QCOMPARE(black.pixelColor(150, 4), QColor(51, 51, 51));
    QCOMPARE(black.pixelColor(150, 5).alpha(), 0);
    QCOMPARE(black.pixelColor(2, 3), QColor(Qt::black));    // end mark on the left
    QCOMPARE(black.pixelColor(297, 5), QColor(Qt::black));  // and on the right
    QCOMPARE(black.pixelColor(294, 4), QColor(Qt::black));
    QCOMPARE(black.pixelColor(294, 3).alpha(), 0);
    // The dotted frame: every other pixel of the border is dark.
    QCOMPARE(black.pixelColor(100, 0), QColor(Qt::black));
    QCOMPARE(black.pixelColor(101, 0).alpha(), 0);
    QCOMPARE(black.pixelColor(100, 8), QColor(Qt::black));
    QCOMPARE(black.pixelColor(0, 2).alpha(), 0);  // the end mark inverted to see-through white
    QCOMPARE(black.pixelColor(0, 3), QColor(Qt::black));

    // Deactivating must restore exactly the grey image, pixel for pixel.
    line.setActive(false);
    QCOMPARE(renderLine(&line), grey);
}

void TestLayout::spinFieldsStep_data()
{
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("expected");
    // Integers step by 1 and stop at 0 going down, but a negative text may still step up. Decimals
    // step by 0.1 and show one decimal with a comma: 0,95 plus ten tenths is 1,95, shown as "2,0".
    QTest::newRow("X up") << false << "30" << 1 << "31";
    QTest::newRow("X not below zero") << false << "0" << -1 << "0";
    QTest::newRow("X off the paper comes back") << false << "-3" << 1 << "-2";
    QTest::newRow("X from letters starts at the factory value") << false << "" << 1 << "31";
    QTest::newRow("Y by a tenth") << true << "22" << 1 << "22,1";
    QTest::newRow("Y typed with a point") << true << "45.5" << -1 << "45,4";
    QTest::newRow("Y ten steps") << true << "0,95" << 10 << "2,0";
}

void TestLayout::spinFieldsStep()
{
    QFETCH(bool, decimal);
    QFETCH(QString, text);
    QFETCH(int, steps);
    // The second argument is the value stepped from when the text is not a number: 30 for X and
    // 22.0 for Y. For example, an empty X text stepped up gives 31.
    LayoutSpinEdit edit(decimal ? LayoutSpinEdit::Decimal : LayoutSpinEdit::Integer, decimal ? 22.0 : 30);
    edit.setText(text);
    edit.stepBy(steps);
    QTEST(edit.text(), "expected");
}

// ---------------------------------------------------------------------------

void TestLayout::editorOnABarePanel()
{
    BareEditor bare;
    QVERIFY(QTest::qWaitForWindowActive(&bare.panel));
    LayoutEditor &editor = *bare.editor;
    // The spies count placements, moves and status changes, which shows what a drag emits at each
    // stage.
    QSignalSpy placed(&editor, &LayoutEditor::linesPlaced);
    QSignalSpy moved(&editor, &LayoutEditor::lineMoved);
    QSignalSpy status(&editor, &LayoutEditor::statusTextChanged);
    LayoutLineItem *seria = editor.line(LineId::Series);
    QVERIFY(seria->isVisible());
    // IssueDay lies on the back side, so it stays hidden while the spread is shown.
    QVERIFY(!editor.line(LineId::IssueDay)->isVisible());
    QVERIFY(!editor.canRestoreDefaults());

    // A drag shows the line where it would go and writes nothing until the
    // button is released; then the move is placed once, linked lines with it.
    const QPoint grab(6, 4);
    // (6, 4) is on the stroke row. The press makes Series the active line and puts its position in
    // the status text.
    QTest::mousePress(seria, Qt::LeftButton, {}, grab);
    QCOMPARE(editor.activeLine(), seria);
    QCOMPARE(status.last().constFirst().toString(), QStringLiteral("Активна линія - зліва: 30 мм; зверху: 22,0 мм"));
    // 2 mm and 3 mm are 8 and 11 pixels. 11 pixels read back as 2.91 mm, which the drag rounds to
    // whole millimetres, so the control shows X 32, Y 25 while the document still holds 22.
    QTest::mouseMove(seria, grab + QPoint(bare.pixels(2), bare.pixels(3)));
    QCOMPARE(seria->xMm(), 32);
    QCOMPARE(seria->yMm(), 25.0);
    QCOMPARE(bare.document.layout.y(LineId::Series), 22.0);
    QCOMPARE(editor.line(LineId::Number)->yMm(), 22.0);
    QCOMPARE(placed.count(), 0);
    // The release point is in the control's own coordinates, which moved with it, so the press
    // offset lands back on the same spot.
    QTest::mouseRelease(seria, Qt::LeftButton, {}, grab);
    QCOMPARE(bare.document.layout.x(LineId::Series), 32);
    QCOMPARE(bare.document.layout.y(LineId::Series), 25.0);
    QCOMPARE(bare.document.layout.y(LineId::Number), 25.0);
    QCOMPARE(editor.line(LineId::Number)->yMm(), 25.0);
    // The whole drag becomes one placement, one lineMoved and one undo step. The Y-linked Number
    // line follows only at this point.
    QCOMPARE(placed.count(), 1);
    QCOMPARE(moved.count(), 1);
    QVERIFY(bare.view.layoutModified());
    QVERIFY(editor.canRestoreDefaults());
    QCOMPARE(editor.undoStack()->count(), 1);

    // Keys typed on the panel move the active line; Ctrl counts when the
    // arrow went down.
    QVERIFY(bare.panel.hasFocus());
    // Ctrl is down when the arrow is pressed but released first, and the fine step still applies:
    // 25.0 minus 0.2 is 24.8.
    QTest::keyPress(&bare.panel, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyRelease(&bare.panel, Qt::Key_Up, Qt::NoModifier);
    QCOMPARE(bare.document.layout.y(LineId::Series), 24.8);
    QCOMPARE(editor.undoStack()->count(), 2);

    // An arrow typed into a field on the panel stays there, even when the
    // field lets it pass up to the panel.
    auto *typed = new QLineEdit(&bare.panel);
    typed->show();
    typed->setFocus();
    QVERIFY(typed->hasFocus());
    QTest::keyClick(typed, Qt::Key_Up);
    QTest::keyClick(typed, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(bare.document.layout.y(LineId::Series), 24.8);
    QCOMPARE(editor.undoStack()->count(), 2);

    // Undo goes back move by move; with nothing left the layout is as saved.
    editor.undo();
    QCOMPARE(bare.document.layout.y(LineId::Series), 25.0);
    QVERIFY(bare.view.layoutModified());
    editor.undo();
    QCOMPARE(bare.document.layout.x(LineId::Series), 30);
    QCOMPARE(bare.document.layout.y(LineId::Number), 22.0);
    QCOMPARE(seria->xMm(), 30);
    QVERIFY(!bare.view.layoutModified());
    QVERIFY(!editor.canRestoreDefaults());
    QVERIFY(!editor.undoStack()->canUndo());
    // After the drag, the key step and the two undos, linesPlaced has fired four times in all.
    QCOMPARE(placed.count(), 4);

    // The items follow the scale; the layout stays.
    bare.mapping.setZoomFactor(1.5f);
    editor.rescale();
    QCOMPARE(seria->geometry(), QRect(170, 121, 57, 9));
    // Turning to the back side hides spread lines and shows back lines. Hiding the blank hides the
    // back lines too.
    bare.view.setBackSide(true);
    QVERIFY(!seria->isVisible());
    QVERIFY(editor.line(LineId::IssueDay)->isVisible());
    bare.view.setBlankShown(false);
    QVERIFY(!editor.line(LineId::IssueDay)->isVisible());
}

void TestLayout::editorAndDialogRoundTrip()
{
    QTemporaryDir dir;
    BareEditor bare;
    QVERIFY(QTest::qWaitForWindowActive(&bare.panel));
    LayoutEditor &editor = *bare.editor;
    LayoutDialog dialog;
    // Connects the editor to a dialog so that applies, saves and opens go through it.
    editor.setDialog(&dialog);
    QSignalSpy replaced(&editor, &LayoutEditor::layoutReplaced);
    QSignalSpy files(&editor, &LayoutEditor::fileNameChanged);

    // Fields applied in the dialog reach the document and the lines.
    dialog.field(QStringLiteral("edSeriaY"))->setText(QStringLiteral("25,5"));
    dialog.applyFields();
    QCOMPARE(bare.document.layout.y(LineId::Series), 25.5);
    QCOMPARE(editor.line(LineId::Number)->yMm(), 25.5);
    QCOMPARE(replaced.count(), 0);

    // A move on the preview shows in the dialog.
    editor.selectLine(editor.line(LineId::FullName1));
    // Down moves the active FullName1 by 1 mm, from 31 to 32. The dialog field and its
    // layoutValues follow at once.
    QTest::keyClick(&bare.panel, Qt::Key_Down);
    QCOMPARE(dialog.field(QStringLiteral("edFio1Y"))->text(), QStringLiteral("32"));
    QCOMPARE(dialog.layoutValues().y(LineId::FullName1), 32.0);

    // "Зберегти як...": the file becomes the editor's; the window is told
    // after the dialog's handler has returned.
    const QString path = dir.filePath(QStringLiteral("Canon.blf"));
    // The next file dialog answers with this path.
    FileDialog::setNextFileName(path);
    QVERIFY(dialog.saveAs());
    QCOMPARE(editor.fileName(), path);
    QCOMPARE(files.count(), 1);
    QCOMPARE(replaced.count(), 0);
    // fileNameChanged is emitted during saveAs, but layoutReplaced is queued. QTRY waits for it to
    // arrive.
    QTRY_COMPARE(replaced.count(), 1);
    QCOMPARE(BlankLayout::fromFile(path).y(LineId::FullName1), 32.0);
    QCOMPARE(BlankLayout::fromFile(path).y(LineId::Series), 25.5);

    // The save command writes into that file and clears the unsaved state.
    QTest::keyClick(&bare.panel, Qt::Key_Right);
    QVERIFY(bare.view.layoutModified());
    QVERIFY(editor.save());
    QVERIFY(!bare.view.layoutModified());
    QCOMPARE(BlankLayout::fromFile(path).x(LineId::FullName1), 6);

    // The open command chooses through the dialog.
    const QString other = copyFixture(dir, QStringLiteral("layout_comma.blf"));
    FileDialog::setNextFileName(other);
    editor.open();
    QCOMPARE(editor.fileName(), other);
    QCOMPARE(dialog.fileName(), other);
    QCOMPARE(bare.document.layout.y(LineId::LeftLastRow), 136.5);
    QCOMPARE(dialog.field(QStringLiteral("edLeftLastY"))->text(), QStringLiteral("136,5"));
    QVERIFY(editor.canRestoreDefaults());

    // Back to the defaults: no file, the default values everywhere.
    editor.restoreDefaults();
    QCOMPARE(MessageBox::shown().size(), 1);
    QVERIFY(editor.fileName().isEmpty());
    QVERIFY(dialog.fileName().isEmpty());
    QVERIFY(sameLayout(bare.document.layout, BlankLayout::defaults()));
    QVERIFY(sameLayout(dialog.layoutValues(), BlankLayout::defaults()));
    QCOMPARE(dialog.field(QStringLiteral("edTopGenderX"))->text(), QStringLiteral("15"));
    QVERIFY(!editor.canRestoreDefaults());

    // Without a dialog there is nothing to save through.
    editor.setDialog(nullptr);
    QVERIFY(!editor.save());
}

void TestLayout::dialogHasEveryField()
{
    startWindow();
    for (const FieldSpec &spec : fieldSpecs()) {
        const QString name = QLatin1String(spec.name);
        // Page fields are plain line edits, not the editor of a spin box, and show their factory
        // value as an integer.
        if (spec.kind == FieldKind::Page) {
            auto *edit = dlg->findChild<QLineEdit *>(name);
            QVERIFY2(edit && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget()), spec.name);
            QCOMPARE(edit->text(), QString::number(int(spec.factory)));
            continue;
        }
        LayoutSpinEdit *edit = field(spec.name);
        QVERIFY2(edit && edit->objectName() == name, spec.name);
        QCOMPARE(edit->kind() == LayoutSpinEdit::Decimal, spec.kind == FieldKind::Y);
        // Y fields are decimal spin edits showing their factory value with a comma and one
        // decimal, for example "22,0". X and length fields show integers.
        QCOMPARE(edit->text(),
                 spec.kind == FieldKind::Y ? kComma.toString(spec.factory, 'f', 1)
                                           : QString::number(int(spec.factory)));
    }
    auto *tabs = dlg->findChild<QTabWidget *>();
    QCOMPARE(tabs->tabText(0), QStringLiteral("Розворот з оцінками"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Задня частина"));
    // The commission-head field sits on the back-side tab only, while profession fields sit on the
    // spread tab.
    QVERIFY(tabs->widget(0)->isAncestorOf(field("edGolovaX")) == false);
    QVERIFY(tabs->widget(1)->isAncestorOf(field("edGolovaX")));
    QVERIFY(tabs->widget(0)->isAncestorOf(field("edProfession1X")));
    const QStringList buttons = {"btnOpen", "btnSave", "btnRestoreDefaults", "btnOK", "btnCancel", "btnApply"};
    const QStringList captions = {"Відкрити...", "Зберегти як...", "Відновити\nналаштування макету\nза замовчуванням",
                                  "OK",          "Скасувати",      "Застосувати"};
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(dlg->findChild<QPushButton *>(buttons.at(i))->text(), captions.at(i));
    QStringList groups;
    for (const QGroupBox *g : dlg->findChildren<QGroupBox *>())
        groups << g->title();
    for (const char *title : {"Лінії дат навчання", "Зліва лінії ", "Лінія \"навча __ \"", "Лінії \"за професією ___\"",
                              "Перша лінія кваліфікації ", "Лінія \"Голова державної...\" "})
        QVERIFY2(groups.contains(QString::fromUtf8(title)), title);
    // Three group boxes share the same title, so the count checks that none was dropped.
    QCOMPARE(groups.count(QStringLiteral("Зліва лінії ")), 3);

    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);
    field("edSeriaX")->setText(QStringLiteral("99"));
    // Cancel rejects the dialog without applying. The typed text stays in the field until the
    // dialog is next filled from the layout.
    dlg->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    QCOMPARE(line(LineId::Series)->xMm(), 30);                  // nothing applied
    QCOMPARE(field("edSeriaX")->text(), QStringLiteral("99"));  // kept until shown again from the lines
    // A short wait lets any queued redraw run before checking that none came.
    QTest::qWait(10);
    QCOMPARE(redraws.count(), 0);
}

void TestLayout::firstStartWithoutLayoutFile()
{
    startWindow();
    QCOMPARE(editor()->spreadLines().size(), 20);
    QCOMPARE(editor()->backLines().size(), 11);
    // Every spread line is a child of the preview panel and visible at start, while back lines are
    // hidden.
    QWidget *panel = w->findChild<QWidget *>(QStringLiteral("PanelPreview"));
    for (LayoutLineItem *l : editor()->spreadLines()) {
        QCOMPARE(l->parentWidget(), panel);
        QVERIFY2(l->isVisible(), qPrintable(l->objectName()));
        QVERIFY(!l->isBackSide());
    }
    for (LayoutLineItem *l : editor()->backLines())
        QVERIFY(!l->isVisible() && l->isBackSide());

    QCOMPARE(line(LineId::TopGenderEnding)->xMm(), 16);
    QCOMPARE(line(LineId::Qualification1)->lengthMm(), 35);
    QVERIFY(sameLayout(w->document().layout, BlankLayout::firstStart()));
    QVERIFY(!w->action(QStringLiteral("acRestoreDefaultBlank"))->isEnabled());
    // With no file, the dialog title names the default layout.
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Налаштування макету бланка Додатку: \"За замовчуванням\""));

    // The lines follow the dialog's fields, linked lines their associated
    // line's.
    field("edSeriaX")->setText(QStringLiteral("31"));
    field("edSeriaY")->setText(QStringLiteral("23"));
    // edFio1X is shared by FullName1 and the X-linked School2, so School2 moves to 6 as well, both
    // on screen and in the document.
    field("edFio1X")->setText(QStringLiteral("6"));
    field("edLeftLastY")->setText(QStringLiteral("138"));
    dlg->applyFields();
    QCOMPARE(line(LineId::Series)->xMm(), 31);
    QCOMPARE(line(LineId::Number)->yMm(), 23.0);
    QCOMPARE(line(LineId::School2)->xMm(), 6);
    QCOMPARE(line(LineId::LeftLastRow)->yMm(), 138.0);
    QCOMPARE(w->document().layout.x(LineId::School2), 6);
    field("edSeriaX")->setText(QStringLiteral("30"));
    dlg->applyFields();
    // X has no pixel offset: the control's left edge is exactly toPixelsX of its X.
    const int zoomed = w->preview()->mapping().toPixelsX(30);
    QCOMPARE(line(LineId::Series)->x(), zoomed);

    // Switching sides shows the other side's lines.
    w->action(QStringLiteral("acSideSwitch"))->trigger();
    QVERIFY(line(LineId::IssueDay)->isVisible());
    QVERIFY(!line(LineId::Series)->isVisible());
    w->action(QStringLiteral("acBlankAppearance"))->trigger();
    QVERIFY(!line(LineId::IssueDay)->isVisible());
}

void TestLayout::startWithRememberedFile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("file still there") << true;
    QTest::newRow("file deleted since") << false;
}

void TestLayout::startWithRememberedFile()
{
    QFETCH(bool, exists);
    QTemporaryDir dir;
    QString path = copyFixture(dir, QStringLiteral("layout_links.blf"));
    // With the copy removed, a name in the same directory is remembered instead, one that does not
    // exist at start.
    if (!exists) {
        QFile::remove(path);
        path = dir.filePath(QStringLiteral("Canon.blf"));
    }
    startWindow(path);
    // Restore-defaults is enabled only when the remembered file was actually loaded.
    QCOMPARE(w->action(QStringLiteral("acRestoreDefaultBlank"))->isEnabled(), exists);
    // The remembered name is kept, and shown in the title, even when the file is missing.
    QCOMPARE(w->layoutFileName(), path);
    const QString name = QFileInfo(path).completeBaseName();
    QCOMPARE(w->windowTitle(), QStringLiteral("Бланкар 4.1 - Налаштування макету: \"%1\"").arg(name));
    if (exists) {
        QCOMPARE(line(LineId::Series)->xMm(), 30);
        QCOMPARE(line(LineId::Series)->yMm(), 24.0);
        // A whole Y loaded from a file shows without decimals, "24", unlike the factory text
        // "22,0".
        QCOMPARE(field("edSeriaY")->text(), QStringLiteral("24"));
        QCOMPARE(dlg->pageWidthField()->text(), QStringLiteral("211"));
        QVERIFY(sameLayout(w->document().layout, BlankLayout::fromFile(path)));
    } else {
        // A missing remembered file gives first-start values, not defaults(): TopGenderEnding X
        // 16.
        QCOMPARE(line(LineId::TopGenderEnding)->xMm(), 16);
        QVERIFY(sameLayout(w->document().layout, BlankLayout::firstStart()));
    }
}

void TestLayout::typingAndApplyingMovesLinesAndRefreshesCaption()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("layout_point.blf"));
    startWindow(path);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);

    LayoutSpinEdit *edSeriaY = field("edSeriaY");
    edSeriaY->selectAll();
    // Text typed with a point is kept as typed until it is applied.
    QTest::keyClicks(edSeriaY, QStringLiteral("25.5"));
    QCOMPARE(edSeriaY->text(), QStringLiteral("25.5"));
    LayoutSpinEdit *edBEDayX = field("edBEDayX");
    edBEDayX->selectAll();
    // The spin edit refuses the letter, so "4a0" arrives as "40".
    QTest::keyClicks(edBEDayX, QStringLiteral("4a0"));  // the letter cannot be typed
    QCOMPARE(edBEDayX->text(), QStringLiteral("40"));
    QCOMPARE(line(LineId::Series)->yMm(), 22.5);  // nothing moves before applying

    // A stale title shows whether, and when, the window refreshes it after the apply.
    w->setWindowTitle(QStringLiteral("stale"));
    dlg->findChild<QPushButton *>(QStringLiteral("btnApply"))->click();
    // The lines moved at once, linked ones with them.
    QCOMPARE(line(LineId::Series)->yMm(), 25.5);
    QCOMPARE(line(LineId::Number)->yMm(), 25.5);
    QCOMPARE(line(LineId::StudyEndDay)->xMm(), 40);
    // The control's top is 4 pixels above Y 25.5 in pixels, the same rule as in
    // placingMovesTheControlAndItsHint.
    QCOMPARE(line(LineId::Series)->y(), w->preview()->mapping().toPixelsY(25.5) - 4);
    QCOMPARE(w->document().layout.y(LineId::Number), 25.5);
    // The window follows only after the dialog's handler has returned.
    QCOMPARE(redraws.count(), 0);
    QCOMPARE(w->windowTitle(), QStringLiteral("stale"));
    QTRY_COMPARE(redraws.count(), 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("Бланкар 4.1 - Налаштування макету: \"layout_point\""));
    // Applying means saving.
    QCOMPARE(BlankLayout::fromFile(path).y(LineId::Series), 25.5);
    QVERIFY(dlg->isVisible());

    // OK closes the dialog as accepted and brings a second redraw. No message box appears on
    // success.
    dlg->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QTRY_COMPARE(redraws.count(), 2);
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestLayout::applyWithoutFileAsksForOne()
{
    QTemporaryDir dir;
    startWindow();
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);
    field("edFio1X")->setText(QStringLiteral("9"));

    // An empty name stands for a cancelled file dialog: nothing is applied, and no file name is
    // taken.
    FileDialog::setNextFileName(QString());  // cancelled
    QVERIFY(!dlg->applyAndSave());
    QCOMPARE(FileDialog::lastFilter(), QStringLiteral("Файли макетів бланків (*.blf)|*.blf"));
    QCOMPARE(line(LineId::FullName1)->xMm(), 5);  // nothing applied
    QVERIFY(w->layoutFileName().isEmpty());
    // Even when the save is cancelled, the window redraws once.
    QTRY_COMPARE(redraws.count(), 1);  // the window still redraws

    // A name without an extension gets ".blf" appended.
    const QString path = dir.filePath(QStringLiteral("Epson L805"));  // the extension is added
    FileDialog::setNextFileName(path);
    QVERIFY(dlg->applyAndSave());
    QCOMPARE(w->layoutFileName(), path + QStringLiteral(".blf"));
    QCOMPARE(line(LineId::FullName1)->xMm(), 9);
    QCOMPARE(line(LineId::School2)->xMm(), 9);
    // After this apply, centreXmm reads 58 (it is 54 at first start).
    QCOMPARE(w->document().layout.centreXmm, 58);
    QVERIFY(QFile::exists(path + QStringLiteral(".blf")));
    QTRY_COMPARE(w->windowTitle(), QStringLiteral("Бланкар 4.1 - Налаштування макету: \"Epson L805\""));
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Налаштування макету бланка Додатку: \"Epson L805\""));
}

void TestLayout::readOnlyLayoutFileGivesErrorAndAppRuns()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("layout_comma.blf"));
    startWindow(path);
    // The file is made read-only only after the window has loaded it, so the start itself is
    // normal.
    makeReadOnly(path);
    const QByteArray before = readBytes(path);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);

    field("edQual4Y")->setText(QStringLiteral("60"));
    // OK tries to save into the read-only file and shows one error box that names the file. The
    // file's bytes stay the same.
    dlg->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    QCOMPARE(MessageBox::shown().size(), 1);
    const MessageBox::Shown &shown = MessageBox::shown().constFirst();
    QCOMPARE(shown.icon, MessageBox::Error);
    QVERIFY2(shown.text.contains(QDir::toNativeSeparators(path)), qPrintable(shown.text));
    QVERIFY2(shown.text.startsWith(QStringLiteral("Не вдалося зберегти макет бланка")), qPrintable(shown.text));
    QCOMPARE(readBytes(path), before);
    // The dialog stays open on a failed save, so the layout can still be saved elsewhere.
    QVERIFY(dlg->isVisible());  // the layout can still go into another file
    // The line follows the field, and the window redraws it.
    QCOMPARE(line(LineId::Qualification4)->yMm(), 60.0);
    QTRY_COMPARE(redraws.count(), 1);

    // Saving to another name works and makes that file the window's layout file.
    const QString other = dir.filePath(QStringLiteral("copy.blf"));
    FileDialog::setNextFileName(other);
    QVERIFY(dlg->saveAs());
    QCOMPARE(w->layoutFileName(), other);
    QCOMPARE(BlankLayout::fromFile(other).y(LineId::Qualification4), 60.0);
    QVERIFY(w->isVisible());
}

void TestLayout::restoreDefaults()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("layout_links.blf"));
    startWindow(path);
    QCOMPARE(line(LineId::Series)->yMm(), 24.0);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);

    // The button shows an information box, closes the dialog as accepted, forgets the file name,
    // and puts defaults() into the lines and fields.
    dlg->findChild<QPushButton *>(QStringLiteral("btnRestoreDefaults"))->click();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().constFirst().icon, MessageBox::Information);
    QCOMPARE(MessageBox::shown().constFirst().text, QStringLiteral("Встановлено налаштування макету за замовчуванням"));
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QVERIFY(w->layoutFileName().isEmpty());
    QCOMPARE(line(LineId::TopGenderEnding)->xMm(), 15);
    QCOMPARE(line(LineId::Qualification1)->lengthMm(), 30);
    QCOMPARE(line(LineId::Series)->yMm(), 22.0);
    QCOMPARE(field("edTopGenderX")->text(), QStringLiteral("15"));
    QCOMPARE(dlg->pageWidthField()->text(), QStringLiteral("210"));
    QVERIFY(sameLayout(w->document().layout, BlankLayout::defaults()));
    QTRY_COMPARE(redraws.count(), 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("Бланкар 4.1 - Налаштування макету: \"За замовчуванням\""));
    // The previously loaded file keeps its contents.
    QCOMPARE(BlankLayout::fromFile(path).y(LineId::Series), 24.0);  // the file is left alone
}

void TestLayout::openAndSaveAs()
{
    QTemporaryDir dir;
    startWindow();
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);

    // A cancelled open returns false and leaves the window without a file.
    FileDialog::setNextFileName(QString());
    QVERIFY(!dlg->openLayout());
    QVERIFY(w->layoutFileName().isEmpty());

    const QString source = copyFixture(dir, QStringLiteral("layout_cp1251.blf"));
    FileDialog::setNextFileName(source);
    QVERIFY(dlg->openLayout());
    QCOMPARE(w->layoutFileName(), source);
    QCOMPARE(line(LineId::Director)->yMm(), 83.5);
    QCOMPARE(line(LineId::Director)->lengthMm(), 52);
    QCOMPARE(field("edDirectorY")->text(), QStringLiteral("83,5"));
    // TopGenderEnding's key is missing from this file, so it gets the default 15.
    QCOMPARE(line(LineId::TopGenderEnding)->xMm(), 15);  // a file without the key gives the default
    QTRY_COMPARE(redraws.count(), 1);
    QTRY_COMPARE(w->windowTitle(), QStringLiteral("Бланкар 4.1 - Налаштування макету: \"layout_cp1251\""));

    FileDialog::setNextFileName(QString());
    field("edDirectorX")->setText(QStringLiteral("40"));
    // A cancelled save-as neither applies the typed X nor writes anything, so Director stays at
    // 36.
    QVERIFY(!dlg->saveAs());  // cancelled: nothing applied or written
    QCOMPARE(line(LineId::Director)->xMm(), 36);

    const QString copy = dir.filePath(QStringLiteral("copy.blf"));
    FileDialog::setNextFileName(copy);
    QVERIFY(dlg->saveAs());
    QCOMPARE(w->layoutFileName(), copy);
    QCOMPARE(line(LineId::Director)->xMm(), 40);
    const BlankLayout saved = BlankLayout::fromFile(copy);
    QVERIFY(sameLayout(saved, w->document().layout));
    QCOMPARE(saved.x(LineId::Director), 40);
    // Save-as writes the new file only: the source file keeps X 36.
    QCOMPARE(BlankLayout::fromFile(source).x(LineId::Director), 36);
}

void TestLayout::pageFieldsTakeDigitsOnly()
{
    startWindow();
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    QLineEdit *width = dlg->pageWidthField();
    QCOMPARE(width->objectName(), QStringLiteral("edPageWidth"));
    width->selectAll();
    QTest::keyClick(width, Qt::Key_Backspace);
    // Only digits get in: the minus sign, the letter and the comma are dropped, leaving "297".
    QTest::keyClicks(width, QStringLiteral("-2a9,7"));
    QCOMPARE(width->text(), QStringLiteral("297"));
    dlg->applyFields();
    QCOMPARE(w->document().layout.pageWidth, 297);

    // An empty width and a height of non-digits both fall back to the 210 × 148 default on apply.
    // displayValues then writes the default back into the field.
    width->clear();
    QTest::keyClicks(dlg->pageHeightField(), QStringLiteral("x"));
    dlg->applyFields();
    QCOMPARE(w->document().layout.pageWidth, 210);
    QCOMPARE(w->document().layout.pageHeight, 148);
    dlg->displayValues();
    QCOMPARE(width->text(), QStringLiteral("210"));
}

void TestLayout::droppedLayoutFileIsOpened()
{
    QTemporaryDir dir;
    startWindow();
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);
    const QString path = copyFixture(dir, QStringLiteral("layout_comma.blf"));
    // openFile loads synchronously, so the redraw has already happened and no QTRY is needed.
    w->openFile(path);
    QCOMPARE(w->layoutFileName(), path);
    QVERIFY(w->action(QStringLiteral("acRestoreDefaultBlank"))->isEnabled());
    QCOMPARE(line(LineId::Series)->yMm(), 22.5);
    QCOMPARE(line(LineId::LeftLastRow)->yMm(), 136.5);
    QCOMPARE(field("edLeftLastY")->text(), QStringLiteral("136,5"));
    QCOMPARE(redraws.count(), 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("Бланкар 4.1 - Налаштування макету: \"layout_comma\""));
}

void TestLayout::selectLineAndRescale()
{
    startWindow();
    LayoutLineItem *seria = line(LineId::Series);
    LayoutLineItem *day = line(LineId::IssueDay);
    editor()->selectLine(seria);
    QCOMPARE(editor()->activeLine(), seria);
    QVERIFY(seria->isActive());
    editor()->selectLine(day);
    QVERIFY(!seria->isActive());
    QVERIFY(day->isActive());
    // Selecting a line moves the keyboard focus to the preview panel, so arrow keys reach the
    // editor.
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("PanelPreview"))->hasFocus());
    editor()->selectLine(nullptr);
    QCOMPARE(editor()->activeLine(), nullptr);
    QVERIFY(!day->isActive());

    // The lines follow the zoom the track bar sets.
    const BlankLayout before = w->document().layout;
    auto *bar = w->findChild<QSlider *>(QStringLiteral("ZoomTrackBar"));
    // The zoom takes effect on the slider's release. Value 100 gives zoom factor 1.0, where
    // Series' geometry matches linePixelRules.
    bar->setValue(100);
    QTest::mouseRelease(bar, Qt::LeftButton);
    QCOMPARE(w->preview()->mapping().zoomFactor(), 1.0f);
    QVERIFY(sameLayout(w->document().layout, before));
    QCOMPARE(seria->geometry(), QRect(113, 79, 38, 9));
    QCOMPARE(line(LineId::RegistrationNumber)->geometry(), QRect(208, 457, 132, 9));
}

// ---------------------------------------------------------------------------
// Calibrating on the preview

// Drags as the pointer does: pressed on the stroke, moved in equal steps by
// `delta` pixels in all, released where it stopped. The line grabs the
// pointer, so every event goes to it, in its own coordinates at that moment.
void TestLayout::dragLine(LayoutLineItem *l, const QPoint &delta, int steps, Qt::MouseButton button,
                          const std::function<void()> &afterStep)
{
    QWidget *parent = l->parentWidget();
    // The press lands at (6, 4) inside the control, which is on its stroke row.
    const QPoint start = l->geometry().topLeft() + QPoint(6, 4);
    QTest::mousePress(l, button, {}, l->mapFrom(parent, start));
    for (int i = 1; i <= steps; ++i) {
        // Points are mapped afresh at each step because the control moves under the pointer. The
        // last step, with i equal to steps, lands exactly on start + delta, so rounding in the
        // earlier steps does not affect the end point.
        QTest::mouseMove(l, l->mapFrom(parent, start + delta * i / steps));
        if (afterStep)
            afterStep();
    }
    // The release happens at the end point, where the line is committed.
    QTest::mouseRelease(l, button, {}, l->mapFrom(parent, start + delta));
}

void TestLayout::pickLine(LayoutLineItem *l)
{
    // A click with no movement only picks the line, as pressWithoutDragCommitsNothing shows.
    QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(6, 4));
    QCOMPARE(editor()->activeLine(), l);
}

// To the control that has the keyboard focus, as a real key goes.
void TestLayout::pressKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys go to the focused widget, or to the window when nothing has focus, so focus rules are
    // tested as a user meets them.
    QWidget *target = w->focusWidget() ? w->focusWidget() : w.get();
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

bool TestLayout::unsavedShown() const
{
    // The unsaved state shows in three places: the reminder label, status panel 1 and the enabled
    // save action.
    const bool label = !w->findChild<QLabel *>(QStringLiteral("lblModified"))->isHidden();
    const bool status = w->statusPanel(1)->text() == QStringLiteral("Зміни макету бланку не збережені !");
    const bool save = act("acSaveBlankSettings")->isEnabled();
    // A disagreement between them is logged, and the function returns true only when all three
    // show it.
    if (label != status || label != save)
        qWarning("unsaved state out of step: label %d, status %d, save %d", label, status, save);
    return label && status && save;
}

void TestLayout::pressWithoutDragCommitsNothing_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("movePixels");
    QTest::newRow("left click, no movement") << int(Qt::LeftButton) << 0;
    // The right button can move the pointer but never drags. The press still picks the line.
    QTest::newRow("right button moved") << int(Qt::RightButton) << 25;
}

void TestLayout::pressWithoutDragCommitsNothing()
{
    QFETCH(int, button);
    QFETCH(int, movePixels);
    startWindow();
    LayoutLineItem *seria = line(LineId::Series);
    const QRect before = seria->geometry();
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);
    QSignalSpy rebuilds(w->preview(), &PreviewView::blankRebuilt);
    // The partial print panel is opened so the test can check that pressing a line closes it and
    // unchecks its action.
    act("acShowPartialPrintPanel")->trigger();
    QVERIFY(w->partialPrintPanel()->isVisible());

    dragLine(seria, QPoint(movePixels, movePixels), 3, Qt::MouseButton(button));
    QVERIFY(!w->partialPrintPanel()->isVisible());
    QVERIFY(!act("acShowPartialPrintPanel")->isChecked());

    // The line is picked: dark look, keys go to the preview, status shows it.
    QCOMPARE(editor()->activeLine(), seria);
    QVERIFY(seria->isActive());
    QCOMPARE(w->focusWidget(), panel());
    QCOMPARE(w->statusPanel(2)->text(), QStringLiteral("Активна линія - зліва: 30 мм; зверху: 22,0 мм"));
    // Nothing else changed.
    QCOMPARE(seria->geometry(), before);
    QCOMPARE(seria->xMm(), 30);
    QCOMPARE(seria->yMm(), 22.0);
    QVERIFY(!editor()->draggedLine());
    QVERIFY(undoSteps() == 0);
    QVERIFY(!act("acUndo")->isEnabled());
    QVERIFY(!act("acRestoreDefaultBlank")->isEnabled());
    QVERIFY(!unsavedShown());
    // A short wait lets any queued redraw or rebuild run before checking that none came.
    QTest::qWait(10);
    QCOMPARE(redraws.count(), 0);
    QCOMPARE(rebuilds.count(), 0);
}

void TestLayout::dragMovesOneControlAndCommitsOnRelease()
{
    startWindow();
    // The ribbon starts on the data tab. A committed drag switches it to the layout tab.
    auto *ribbon = w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"));
    QCOMPARE(ribbon->currentWidget()->objectName(), QStringLiteral("tshData"));
    LayoutLineItem *day = line(LineId::StudyStartDay);
    // These lines share StudyStartDay's Y, so they must stay put during the drag and follow only
    // on release.
    const QList<LineId> followers = {LineId::StudyStartMonth, LineId::StudyStartYear, LineId::TopGenderEnding};
    QHash<LayoutLineItem *, QRect> places;
    for (LayoutLineItem *l : editor()->spreadLines())
        places.insert(l, l->geometry());
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);
    QSignalSpy rebuilds(w->preview(), &PreviewView::blankRebuilt);

    int steps = 0;
    // 6 mm is 22.68, so 23 pixels, over four steps. afterStep checks after each step that only the
    // dragged control moved and nothing was drawn or recorded.
    dragLine(day, QPoint(0, pixels(6)), 4, Qt::LeftButton, [&] {
        ++steps;
        QCOMPARE(editor()->draggedLine(), day);
        // Only the dragged control moves; nothing is drawn, nothing follows.
        for (LayoutLineItem *l : editor()->spreadLines()) {
            if (l != day)
                QCOMPARE(l->geometry(), places.value(l));
        }
        for (LineId id : followers)
            QCOMPARE(line(id)->yMm(), 45.0);
        QCOMPARE(redraws.count(), 0);
        QCOMPARE(rebuilds.count(), 0);
        QVERIFY(undoSteps() == 0);
    });
    QCOMPARE(steps, 4);
    QVERIFY(!editor()->draggedLine());

    // 23 pixels read as 6.09 mm, rounded to whole millimetres: 45 + 6 = 51. X stays 32.
    QCOMPARE(day->yMm(), 51.0);
    QCOMPARE(day->xMm(), 32);
    for (LineId id : followers) {
        QCOMPARE(line(id)->yMm(), 51.0);
        QCOMPARE(line(id)->y(), day->y());
    }
    QCOMPARE(field("edBeginDateY")->text(), QStringLiteral("51"));
    // One rebuild and one redraw for the whole drag.
    QCOMPARE(rebuilds.count(), 1);
    QCOMPARE(redraws.count(), 1);
    QCOMPARE(undoSteps(), 1);
    // The only command on the stack is the move, with its from and to positions.
    const auto *move = static_cast<const MoveLineCommand *>(editor()->undoStack()->command(0));
    QCOMPARE(move->line(), LineId::StudyStartDay);
    QCOMPARE(move->from().x, 32);
    QCOMPARE(move->from().y, 45.0);
    QCOMPARE(move->to().y, 51.0);
    QVERIFY(act("acUndo")->isEnabled());
    QVERIFY(act("acRestoreDefaultBlank")->isEnabled());
    QVERIFY(unsavedShown());
    QCOMPARE(ribbon->currentWidget()->objectName(), QStringLiteral("tshMaket"));
    QCOMPARE(w->statusPanel(2)->text(), QStringLiteral("Активна линія - зліва: 32 мм; зверху: 51,0 мм"));
}

void TestLayout::dragRules_data()
{
    QTest::addColumn<int>("lineId");
    QTest::addColumn<QString>("typedY");  // the line's Y field before the drag; empty keeps it
    QTest::addColumn<QPointF>("byMm");
    QTest::addColumn<int>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("partnerId");  // a line linked to it, -1 for none
    QTest::addColumn<int>("partnerX");
    QTest::addColumn<double>("partnerY");

    // A drag puts Y on a whole millimetre: a typed 22.4 dragged only sideways lands on 22. X 30 +
    // 2 = 32, and Number keeps X 45 but shares Y 22.
    QTest::newRow("Y 22.4 dragged sideways lands on 22")
        << int(LineId::Series) << "22,4" << QPointF(2, 0) << 32 << 22.0 << int(LineId::Number) << 45 << 22.0;
    // FullName2 moves only in Y: 38 + 3 = 41. FullName1, whose X it shares, stays at 5 and 31.
    QTest::newRow("X-linked line moves only up and down")
        << int(LineId::FullName2) << "" << QPointF(4, 3) << 5 << 41.0 << int(LineId::FullName1) << 5 << 31.0;
    // Number moves only in X: 45 + 3 = 48. Series stays where it was.
    QTest::newRow("Y-linked line moves only sideways")
        << int(LineId::Number) << "" << QPointF(3, 5) << 48 << 22.0 << int(LineId::Series) << 30 << 22.0;
    // Moving FullName1 to X 5 − 3 = 2 takes its X-linked School2 with it.
    QTest::newRow("moving the associated line moves the X-linked ones")
        << int(LineId::FullName1) << "" << QPointF(-3, 0) << 2 << 31.0 << int(LineId::School2) << 2 << 63.0;
    // There is no lower bound: 30 − 40 = −10 and 22 − 1 = 21.
    QTest::newRow("no limits: beyond the left edge")
        << int(LineId::Series) << "" << QPointF(-40, -1) << -10 << 21.0 << -1 << 0 << 0.0;
}

void TestLayout::dragRules()
{
    QFETCH(int, lineId);
    QFETCH(QString, typedY);
    QFETCH(QPointF, byMm);
    QFETCH(int, x);
    QFETCH(double, y);
    QFETCH(int, partnerId);
    QFETCH(int, partnerX);
    QFETCH(double, partnerY);
    startWindow();
    LayoutLineItem *l = line(LineId(lineId));
    // The Y is typed through the dialog first, so the drag starts from a fractional Y.
    if (!typedY.isEmpty()) {
        field(lineSpec(LineId(lineId)).yField)->setText(typedY);
        dlg->applyFields();
        QCOMPARE(l->yMm(), 22.4);
    }
    dragLine(l, QPoint(pixels(byMm.x()), pixels(byMm.y())), 3);
    QCOMPARE(l->xMm(), x);
    QCOMPARE(l->yMm(), y);
    if (partnerId >= 0) {
        QCOMPARE(line(LineId(partnerId))->xMm(), partnerX);
        QCOMPARE(line(LineId(partnerId))->yMm(), partnerY);
    }
    QCOMPARE(undoSteps(), 1);
    // The model the printer draws from holds the same values as the controls.
    QCOMPARE(w->document().layout.x(LineId(lineId)), x);
    QCOMPARE(w->document().layout.y(LineId(lineId)), y);
}

void TestLayout::arrowKeys_data()
{
    QTest::addColumn<int>("lineId");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("x");
    QTest::addColumn<double>("y");

    const int seria = int(LineId::Series);
    const int ctrl = int(Qt::ControlModifier);
    // Ctrl gives a 0.2 mm step on Y only. Adding Shift, or using Shift alone, gives 1 mm, and X
    // always moves by 1 mm.
    QTest::newRow("Ctrl+Up: 0.2 mm") << seria << int(Qt::Key_Up) << ctrl << 30 << 21.8;
    QTest::newRow("Up: 1 mm") << seria << int(Qt::Key_Up) << 0 << 30 << 21.0;
    QTest::newRow("Ctrl+Shift+Up: 1 mm") << seria << int(Qt::Key_Up) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                         << 30 << 21.0;
    QTest::newRow("Ctrl+Down: 0.2 mm") << seria << int(Qt::Key_Down) << ctrl << 30 << 22.2;
    QTest::newRow("Shift+Down: 1 mm") << seria << int(Qt::Key_Down) << int(Qt::ShiftModifier) << 30 << 23.0;
    QTest::newRow("Ctrl+Left: X always 1 mm") << seria << int(Qt::Key_Left) << ctrl << 29 << 22.0;
    QTest::newRow("Right") << seria << int(Qt::Key_Right) << 0 << 31 << 22.0;
    // The keypad modifier does not stop an arrow from counting.
    QTest::newRow("keypad Up is an arrow too") << seria << int(Qt::Key_Up) << int(Qt::KeypadModifier) << 30 << 21.0;
    QTest::newRow("other keys do nothing") << seria << int(Qt::Key_PageDown) << 0 << 30 << 22.0;
    const int fio2 = int(LineId::FullName2);
    // FullName2 ignores Left and Right, since its X is shared, but moves with Up and Down.
    QTest::newRow("Fio2Line: Left does nothing") << fio2 << int(Qt::Key_Left) << 0 << 5 << 38.0;
    QTest::newRow("Fio2Line: Right does nothing") << fio2 << int(Qt::Key_Right) << 0 << 5 << 38.0;
    QTest::newRow("Fio2Line: Up moves it") << fio2 << int(Qt::Key_Up) << 0 << 5 << 37.0;
    QTest::newRow("Fio2Line: Down moves it") << fio2 << int(Qt::Key_Down) << ctrl << 5 << 38.2;
    const int number = int(LineId::Number);
    // Number ignores Up and Down, since its Y is shared, but moves with Left and Right.
    QTest::newRow("NumberLine: Up does nothing") << number << int(Qt::Key_Up) << 0 << 45 << 22.0;
    QTest::newRow("NumberLine: Left moves it") << number << int(Qt::Key_Left) << 0 << 44 << 22.0;
}

void TestLayout::arrowKeys()
{
    QFETCH(int, lineId);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, x);
    QFETCH(double, y);
    startWindow();
    LayoutLineItem *l = line(LineId(lineId));
    const int oldX = l->xMm();
    const double oldY = l->yMm();
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);

    // Without an active line the keys do nothing.
    pressKey(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(l->xMm(), oldX);
    QCOMPARE(l->yMm(), oldY);

    pickLine(l);
    pressKey(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(l->xMm(), x);
    QCOMPARE(l->yMm(), y);
    // Rows whose key does nothing must leave no undo step, no unsaved mark and no redraw.
    const bool moved = x != oldX || y != oldY;
    QCOMPARE(undoSteps(), moved ? 1 : 0);
    QCOMPARE(act("acUndo")->isEnabled(), moved);
    QCOMPARE(unsavedShown(), moved);
    QCOMPARE(redraws.count(), moved ? 1 : 0);
    QCOMPARE(editor()->activeLine(), l);
    if (moved) {
        // The status shows the new position, with Y formatted with a comma and one decimal.
        QCOMPARE(w->statusPanel(2)->text(),
                 QStringLiteral("Активна линія - зліва: %1 мм; зверху: %2 мм").arg(x).arg(kComma.toString(y, 'f', 1)));
    }
}

void TestLayout::arrowKeysInPractice()
{
    startWindow();
    LayoutLineItem *seria = line(LineId::Series);
    pickLine(seria);

    // Holding a key down moves the line once, on the real release.
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(panel(), &repeated);
    QCOMPARE(seria->yMm(), 22.0);

    // Ctrl let go a moment before the arrow still gives the fine step.
    QTest::keyPress(panel(), Qt::Key_Up, Qt::ControlModifier);
    QTest::keyRelease(panel(), Qt::Key_Up, Qt::NoModifier);
    QCOMPARE(seria->yMm(), 21.8);
    act("acUndo")->trigger();
    QCOMPARE(seria->yMm(), 22.0);

    // Typing in the shared data keeps the text cursor's arrows to itself.
    act("acSharedData")->trigger();
    QLineEdit *school = w->findChild<QLineEdit *>(QStringLiteral("edSchool1"));
    QVERIFY(school->isVisible());
    school->setFocus();
    QCOMPARE(w->focusWidget(), school);
    pressKey(Qt::Key_Up);
    pressKey(Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(seria->yMm(), 22.0);
    QCOMPARE(seria->xMm(), 30);
    QVERIFY(undoSteps() == 0);
    act("acSharedData")->trigger();

    // On a zoomed preview the arrows move the line, not the scroll box.
    auto *bar = w->findChild<QSlider *>(QStringLiteral("ZoomTrackBar"));
    // The largest zoom makes the scroll box scrollable. Arrows then move the line by 1 mm without
    // scrolling the view.
    bar->setValue(bar->maximum());
    QTest::mouseRelease(bar, Qt::LeftButton);
    auto *box = w->findChild<QScrollArea *>(QStringLiteral("sScrollBox"));
    QTRY_VERIFY(box->verticalScrollBar()->maximum() > 0);
    pickLine(seria);
    const int scrolled = box->verticalScrollBar()->value();
    pressKey(Qt::Key_Down);
    QCOMPARE(seria->yMm(), 23.0);
    QCOMPARE(box->verticalScrollBar()->value(), scrolled);
}

void TestLayout::undoStepByStep()
{
    startWindow();
    LayoutLineItem *seria = line(LineId::Series);
    pickLine(seria);
    // Three Down presses: 22 + 3 = 25, one undo step each.
    for (int i = 0; i < 3; ++i)
        pressKey(Qt::Key_Down);
    QCOMPARE(seria->yMm(), 25.0);
    QCOMPARE(undoSteps(), 3);
    auto *ribbon = w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"));
    // A different ribbon tab and no active line show that undo changes neither of them.
    ribbon->setCurrentIndex(2);
    editor()->selectLine(nullptr);

    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);
    QSignalSpy rebuilds(w->preview(), &PreviewView::blankRebuilt);
    const double expected[] = {24.0, 23.0, 22.0};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(act("acUndo")->isEnabled());
        // Each Ctrl+Z restores one step, and the shared Y, the field text, one redraw and one
        // rebuild follow each time.
        QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(seria->yMm(), expected[i]);
        QCOMPARE(line(LineId::Number)->yMm(), expected[i]);
        QCOMPARE(field("edSeriaY")->text(), kComma.toString(expected[i]));
        QCOMPARE(redraws.count(), i + 1);
        QCOMPARE(rebuilds.count(), i + 1);
        // The unsaved state lasts while records remain.
        QCOMPARE(unsavedShown(), i < 2);
    }
    QVERIFY(undoSteps() == 0);
    QVERIFY(!act("acUndo")->isEnabled());
    QVERIFY(!act("acSaveBlankSettings")->isEnabled());
    QVERIFY(!act("acRestoreDefaultBlank")->isEnabled());
    QVERIFY(w->statusPanel(1)->text().isEmpty());
    // Undo neither picks a line nor turns the ribbon.
    QCOMPARE(editor()->activeLine(), nullptr);
    QCOMPARE(ribbon->currentIndex(), 2);

    // A new settings dialog starts the history afresh.
    pickLine(seria);
    pressKey(Qt::Key_Up);
    QVERIFY(act("acUndo")->isEnabled());
    // Handing the window a new dialog empties the undo stack, disables undo, and reconnects the
    // editor to that dialog.
    auto *fresh = new LayoutDialog(w.get());
    w->setLayoutDialog(fresh);
    QCOMPARE(editor()->undoStack()->count(), 0);
    QVERIFY(!act("acUndo")->isEnabled());
    QCOMPARE(editor()->dialog(), fresh);
    delete fresh;
}

void TestLayout::undoTwoLinesInReverseOrder()
{
    startWindow();
    LayoutLineItem *a = line(LineId::Series);
    LayoutLineItem *b = line(LineId::LowerGenderEnding);
    // Series goes from 30, 22 to 35, 24.
    dragLine(a, QPoint(pixels(5), pixels(2)), 2);
    // LowerGenderEnding goes from 19, 86 to 15, 83. The last dragged line stays active.
    dragLine(b, QPoint(pixels(-4), pixels(-3)), 2);
    QCOMPARE(a->xMm(), 35);
    QCOMPARE(a->yMm(), 24.0);
    QCOMPARE(b->xMm(), 15);
    QCOMPARE(b->yMm(), 83.0);
    QCOMPARE(editor()->activeLine(), b);

    // Undo takes back the later move first, puts the control back at the pixels for 19, 86, leaves
    // Series alone and keeps b active.
    act("acUndo")->trigger();
    QCOMPARE(b->xMm(), 19);
    QCOMPARE(b->yMm(), 86.0);
    QCOMPARE(b->geometry().topLeft(),
             QPoint(w->preview()->mapping().toPixelsX(19), w->preview()->mapping().toPixelsY(86) - 4));
    QCOMPARE(a->xMm(), 35);
    QCOMPARE(a->yMm(), 24.0);
    QVERIFY(unsavedShown());
    QCOMPARE(editor()->activeLine(), b);

    // The second undo empties the history and clears the unsaved mark. Number follows Series' Y
    // back to 22.
    act("acUndo")->trigger();
    QCOMPARE(a->xMm(), 30);
    QCOMPARE(a->yMm(), 22.0);
    QCOMPARE(line(LineId::Number)->yMm(), 22.0);
    QVERIFY(!unsavedShown());
}

void TestLayout::saveCommand()
{
    QTemporaryDir dir;
    startWindow();
    LayoutLineItem *seria = line(LineId::Series);
    pickLine(seria);
    // Ctrl+Up moves Series from 22 to 21.8.
    pressKey(Qt::Key_Up, Qt::ControlModifier);
    QVERIFY(unsavedShown());

    // No layout file yet and the file dialog cancelled: nothing is saved,
    // so the changes stay marked.
    FileDialog::setNextFileName(QString());
    // With no layout file, Ctrl+S asks for one using the layout file filter. Cancelling leaves the
    // changes marked.
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FileDialog::lastFilter(), QStringLiteral("Файли макетів бланків (*.blf)|*.blf"));
    QVERIFY(w->layoutFileName().isEmpty());
    QVERIFY(unsavedShown());

    // A click on the reminder saves.
    const QString path = dir.filePath(QStringLiteral("Canon.blf"));
    FileDialog::setNextFileName(path);
    auto *label = w->findChild<QLabel *>(QStringLiteral("lblModified"));
    // A click on the unsaved reminder saves too, asking for a file name when there is none.
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(w->layoutFileName(), path);
    QCOMPARE(BlankLayout::fromFile(path).y(LineId::Series), 21.8);
    QVERIFY(!unsavedShown());
    QVERIFY(w->statusPanel(1)->text().isEmpty());
    // Saving keeps the undo history.
    QVERIFY(act("acUndo")->isEnabled());
    QTRY_COMPARE(w->windowTitle(), QStringLiteral("Бланкар 4.1 - Налаштування макету: \"Canon\""));

    // Later saves go into the current file without asking.
    pressKey(Qt::Key_Right);
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(BlankLayout::fromFile(path).x(LineId::Series), 31);
    QVERIFY(!unsavedShown());
    QVERIFY(MessageBox::shown().isEmpty());

    // A save that fails keeps the changes marked.
    pressKey(Qt::Key_Right);
    // Made read-only after the change, so this save fails with an error box, the file keeps X 31
    // and the unsaved mark stays.
    makeReadOnly(path);
    act("acSaveBlankSettings")->trigger();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().constFirst().icon, MessageBox::Error);
    QCOMPARE(BlankLayout::fromFile(path).x(LineId::Series), 31);
    QVERIFY(unsavedShown());
}

void TestLayout::restoreDefaultsCommand()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("layout_links.blf"));
    startWindow(path);
    QVERIFY(act("acRestoreDefaultBlank")->isEnabled());
    LayoutLineItem *seria = line(LineId::Series);
    QCOMPARE(seria->yMm(), 24.0);
    pickLine(seria);
    // Down moves Series from 24 to 25 before restoring, so undo has something to take back.
    pressKey(Qt::Key_Down);
    QCOMPARE(seria->yMm(), 25.0);
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);
    QSignalSpy rebuilds(w->preview(), &PreviewView::blankRebuilt);

    // The command shows one information box, drops the file name, sets defaults() and disables
    // itself. It rebuilds and redraws once.
    act("acRestoreDefaultBlank")->trigger();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().constFirst().icon, MessageBox::Information);
    QCOMPARE(MessageBox::shown().constFirst().text, QStringLiteral("Встановлені налаштування макету за замовчуванням"));
    QVERIFY(w->layoutFileName().isEmpty());
    QVERIFY(sameLayout(w->document().layout, BlankLayout::defaults()));
    QCOMPARE(line(LineId::TopGenderEnding)->xMm(), 15);
    QCOMPARE(field("edTopGenderX")->text(), QStringLiteral("15"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Бланкар 4.1 - Налаштування макету: \"За замовчуванням\""));
    QVERIFY(!act("acRestoreDefaultBlank")->isEnabled());
    QVERIFY(!unsavedShown());
    QCOMPARE(redraws.count(), 1);
    QCOMPARE(rebuilds.count(), 1);
    // The loaded file keeps its contents.
    QCOMPARE(BlankLayout::fromFile(path).y(LineId::Series), 24.0);

    // The history stays: undo puts the line back where it was recorded.
    QVERIFY(act("acUndo")->isEnabled());
    // Undo returns the line to the position recorded before the key step, 24, and makes it the
    // active line again.
    act("acUndo")->trigger();
    QCOMPARE(seria->yMm(), 24.0);
    QCOMPARE(editor()->activeLine(), seria);
}

void TestLayout::openCommand()
{
    QTemporaryDir dir;
    startWindow();
    LayoutLineItem *seria = line(LineId::Series);
    pickLine(seria);
    pressKey(Qt::Key_Down);
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);
    QSignalSpy rebuilds(w->preview(), &PreviewView::blankRebuilt);

    // Cancelled: the window refreshes all the same.
    FileDialog::setNextFileName(QString());
    act("acOpenBlank")->trigger();
    QVERIFY(w->layoutFileName().isEmpty());
    QVERIFY(act("acRestoreDefaultBlank")->isEnabled());
    QCOMPARE(rebuilds.count(), 1);
    QCOMPARE(redraws.count(), 1);

    const QString path = copyFixture(dir, QStringLiteral("layout_comma.blf"));
    FileDialog::setNextFileName(path);
    // Opening loads the file's values into the lines but leaves the unsaved mark and the undo
    // history as they were.
    act("acOpenBlank")->trigger();
    QCOMPARE(w->layoutFileName(), path);
    QCOMPARE(seria->yMm(), 22.5);
    QCOMPARE(line(LineId::LeftLastRow)->yMm(), 136.5);
    QCOMPARE(w->windowTitle(), QStringLiteral("Бланкар 4.1 - Налаштування макету: \"layout_comma\""));
    // The unsaved state and the history are left as they were.
    QVERIFY(unsavedShown());
    QCOMPARE(undoSteps(), 1);
    // The wait lets queued refreshes run. There must be exactly one more rebuild and redraw.
    QTest::qWait(20);
    QCOMPARE(rebuilds.count(), 2);
    QCOMPARE(redraws.count(), 2);
}

void TestLayout::closeWithUnsavedChanges_data()
{
    QTest::addColumn<bool>("withChange");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveDialogCancelled");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("fileWritten");

    // NoButton means no answer is queued. It is used in the row where no question should be asked.
    QTest::newRow("nothing changed: no question") << false << int(QMessageBox::NoButton) << false << true << false;
    QTest::newRow("Cancel stays open") << true << int(QMessageBox::Cancel) << false << false << false;
    QTest::newRow("No closes without saving") << true << int(QMessageBox::No) << false << true << false;
    QTest::newRow("Yes saves, then closes") << true << int(QMessageBox::Yes) << false << true << true;
    // Without a layout file, Yes asks for a file name. The empty name cancels that, so the window
    // stays open.
    QTest::newRow("Yes, save dialog cancelled: stays open") << true << int(QMessageBox::Yes) << true << false << false;
}

void TestLayout::closeWithUnsavedChanges()
{
    QFETCH(bool, withChange);
    QFETCH(int, answer);
    QFETCH(bool, saveDialogCancelled);
    QFETCH(bool, closes);
    QFETCH(bool, fileWritten);
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("layout_point.blf"));
    // The cancelled-save row starts with no file, so that Yes has to ask for one.
    startWindow(saveDialogCancelled ? QString() : path);
    const QByteArray before = readBytes(path);
    const double oldY = line(LineId::FullName1)->yMm();
    if (withChange) {
        pickLine(line(LineId::FullName1));
        // Down moves FullName1 by 1 mm, which the written file must show as oldY + 1.
        pressKey(Qt::Key_Down);
    }
    if (answer != QMessageBox::NoButton)
        MessageBox::setNextAnswer(QMessageBox::StandardButton(answer));
    // Any file dialog opened while closing is cancelled.
    FileDialog::setNextFileName(QString());

    // close returns whether the window actually closed, and visibility must agree with it.
    QCOMPARE(w->close(), closes);
    QCOMPARE(w->isVisible(), !closes);
    if (withChange) {
        QCOMPARE(MessageBox::shown().size(), 1);
        const MessageBox::Shown &asked = MessageBox::shown().constFirst();
        QCOMPARE(asked.text, QStringLiteral("Зміни макету бланку не збережені! Зберегти?"));
        QCOMPARE(asked.icon, MessageBox::Question);
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    } else {
        QVERIFY(MessageBox::shown().isEmpty());
    }
    // The file changes only when Yes saved into it; in every other case its bytes are unchanged.
    if (fileWritten)
        QCOMPARE(BlankLayout::fromFile(path).y(LineId::FullName1), oldY + 1);
    else
        QCOMPARE(readBytes(path), before);
    // A window that stays open still protects the changes.
    if (!closes)
        QVERIFY(unsavedShown());
}

BLANKAR_TEST_MAIN(TestLayout)
#include "tst_layout.moc"
