/*
 * Exercises the eight part switches, the preview's response to them, print jobs through the
 * PrintController and saving one graduate or the whole group as PDF. Before every test function
 * and data row, init builds a fresh MainWindow with message boxes, file dialogs and the print
 * dialog in test mode, and cleanup destroys it. loadGroup fills the window's Document with three
 * graduates. printToPdf points the controller's printer at a file in a per-test temporary folder,
 * and waitUntilIdle runs the event loop until the job ends. Results are read from the written
 * PDFs, the preview layer's image, the recorded message boxes and the switch states packed by
 * ticks into an eight-character string.
 */
#include "guitest.h"

#include "core/print/printpage.h"
#include "core/render/renderer.h"
#include "gui/app/mainwindow.h"
#include "gui/preview/previewlayer.h"
#include "gui/preview/previewview.h"
#include "gui/print/blankprinter.h"
#include "gui/print/partialprintpanel.h"
#include "gui/print/printcontroller.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

namespace {
// A check box reacts to clicks on its indicator and caption, not on the empty rest of its row.
void clickBox(QCheckBox *box)
{
    // The press lands 8 pixels in from the left edge at half the box's height, for example (8, 10)
    // on a box 20 pixels high, so it hits the indicator end of the row rather than the widget's
    // centre.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Words of the grey blank: they show on the preview only, never on paper.
const QStringList kImitationWords = {"ДОДАТОК",   "ДИПЛОМА",       "кваліфікованого", "робітника",  "навча",
                                     "професією", "одержа",        "оцінки",          "предметів:", "назва",
                                     "предмета",  "бал",           "Рішенням",        "присвоєно",  "кваліфікацію",
                                     "Директор",  "Реєстраційний", "номер",           "від"};

// Counts the wait panel's appearances and remembers what it said when painted.
class WaitPanelWatch : public QObject
{
public:
    // Both widgets are looked up by object name, so the window must contain WaitPanel and
    // lblWaitStatus. Only shows and paints that happen after construction are seen, because the
    // filter is installed here.
    explicit WaitPanelWatch(MainWindow &w)
        : panel(w.findChild<QWidget *>(QStringLiteral("WaitPanel"))),
          status(w.findChild<QLabel *>(QStringLiteral("lblWaitStatus")))
    {
        panel->installEventFilter(this);
    }
    // Number of Show events the panel received. A test that expects no panel checks for 0, and one
    // job that shows it checks for 1.
    int shown = 0;
    // Label text captured at the panel's latest Paint event. A status that is set and then
    // replaced before any repaint is never recorded.
    QString statusShown;
    QWidget *panel;
    QLabel *status;

protected:
    // Watches the panel only, ignoring the watched object argument, since the filter is installed
    // on that single widget.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            ++shown;
        // What the user saw: the panel as it was painted.
        if (e->type() == QEvent::Paint)
            statusShown = status->text();
        // Returning false lets every event reach the panel as usual, so watching does not change
        // what the user sees.
        return false;
    }
};

// Builds a graduate with a fixed series, the given number and registration number, marks "12" and
// "10" and one attestation result. The printed-word tests look for these values on paper, for
// instance the number "10000001" and the mark "12" spelled out.
Graduate graduate(const QString &fio, const QString &gender, const QString &number, const QString &regNum)
{
    Graduate p;
    p.fullName = fio;
    p.gender = gender;
    p.series = QStringLiteral("КР");
    p.number = number;
    p.registrationNumber = regNum;
    p.marks = {QStringLiteral("12"), QStringLiteral("10")};
    // Two marks, matching the two subject names that loadGroup puts in the Document.
    p.subjectCount = 2;
    p.attestationResults = {QStringLiteral("11")};
    return p;
}

// The eight part switches in the order of the blank.
const QStringList kSwitchNames = {"acPrintSeriaNumb", "acPrintFIO",  "acPrintSchoolName", "acPrintProfession",
                                  "acPrintMarks",     "acPrintQual", "acPrintChiefs",     "acPrintDateRegNum"};

// Packs the switches into one character each, in kSwitchNames order. For example, everything on
// except acPrintMarks gives "11110111", because the marks switch is at index 4.
QString ticks(MainWindow &w)
{
    QString s;
    for (const QString &name : kSwitchNames)
        s += w.action(name)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}
}  // namespace

// Each slot drives the real main window through actions, widgets, mouse clicks and key presses,
// then inspects the outcome. The private helpers share the window and temporary folder kept in w
// and tmp.
class TestPrint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Destroying the window after each function or data row means no switch state, selection or
    // job carries into the next one.
    void cleanup() { w.reset(); }

    void panelShowsEverySwitch();
    void switchOffWarnsOnTheButton();
    void panelButtons_data();
    void panelButtons();
    void escapeUnmarksAll();
    void panelClosesAndKeepsTheSwitches_data();
    void panelClosesAndKeepsTheSwitches();
    void switchesAreOnAtEveryStart();
    void previewLosesASwitchedOffGroup_data();
    void previewLosesASwitchedOffGroup();

    void printedPageHoldsOnlyTheData_data();
    void printedPageHoldsOnlyTheData();
    void printerOffsetsComeFromThePageLayout();
    void offsetsKeepTheDataInPlaceOnPaper();
    void emptyAttestationQuestion_data();
    void emptyAttestationQuestion();
    void checkErrorsAskedFirst_data();
    void checkErrorsAskedFirst();
    void autoAdvance_data();
    void autoAdvance();
    void printDialog_data();
    void printDialog();
    void printerFailure_data();
    void printerFailure();
    void switchesOnPaper_data();
    void switchesOnPaper();

    void importedGroupPrints();
    void suggestedPdfName_data();
    void suggestedPdfName();
    void pdfOfTheCurrentGraduate();
    void pdfOfTheGroup();
    void stoppedGroupPdfLeavesNoFile();
    void pdfThatCannotBeWritten();

private:
    void openPanel();
    void loadGroup();
    QString printToPdf(const QString &name);
    // Finds the controller among the window's children by type. The helpers and tests depend on
    // there being one, since the first match is used.
    PrintController *controller() const { return w->findChild<PrintController *>(); }
    // Printing and saving go on in the event loop until the job is done.
    bool waitUntilIdle() const
    {
        // qWaitFor keeps processing events, so queued printing steps can run. After 20000 ms with
        // the controller still busy it returns false, which the callers' QVERIFY turns into a
        // failure.
        return QTest::qWaitFor([this] { return !controller()->isBusy(); }, 20000);
    }
    // The layer named ImgPreview holds the rendered data image. The tests compare its pixels
    // before and after commands.
    PreviewLayer *dataLayer() const { return w->findChild<PreviewLayer *>(QStringLiteral("ImgPreview")); }
    // Owned window. It is replaced in init and in switchesAreOnAtEveryStart, which deletes the
    // previous instance.
    std::unique_ptr<MainWindow> w;
    // New temporary folder for each test. Replacing it in the next init removes the previous
    // folder with its PDFs.
    std::unique_ptr<QTemporaryDir> tmp;
};

void TestPrint::init()
{
    clearDataDir();
    // In test mode the dialogs take the answers queued with setNextAnswer, setNextFileName or
    // PrintDialog::setNextAnswer, and record what they showed. The tests read that record through
    // MessageBox::shown, FileDialog::lastFilter and PrintDialog::shownCount.
    MessageBox::setTestMode(true);
    FileDialog::setTestMode(true);
    PrintDialog::setTestMode(true);
    tmp = std::make_unique<QTemporaryDir>();
    w = std::make_unique<MainWindow>();
    w->show();
    w->activateWindow();
    // The window must be active before key clicks such as Ctrl+P or Esc are sent to it, otherwise
    // the shortcuts may not reach it.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
}

// Three graduates as an import leaves them: the list filled, the first one
// selected and drawn, the print commands enabled.
void TestPrint::loadGroup()
{
    // The Document is edited in place through a reference, so the window's list and preview see
    // the data only after fillGraduateList and selectGraduate below.
    Document &m = w->document();
    m.subjectNames = {QStringLiteral("Математика"), QStringLiteral("Фізика")};
    m.attestationNames = {QStringLiteral("Кваліфікаційна атестація")};
    m.graduates = {graduate(QStringLiteral("Іваненко Іван Іванович"), QStringLiteral("ч"), QStringLiteral("10000001"),
                            QStringLiteral("101")),
                   graduate(QStringLiteral("Петренко Ольга Петрівна"), QStringLiteral("ж"), QStringLiteral("10000002"),
                            QStringLiteral("102")),
                   graduate(QStringLiteral("Сидоренко Семен Семенович"), QStringLiteral("ч"),
                            QStringLiteral("10000003"), QStringLiteral("103"))};
    m.groupData.schoolLine1 = QStringLiteral("Училище");
    m.groupData.professionLine1 = QStringLiteral("Слюсар-ремонтник");
    m.groupData.qualificationLines = {QStringLiteral("слюсар")};
    m.groupData.commissionHead = QStringLiteral("Коваль");
    m.groupData.director = QStringLiteral("Мельник");
    // The list must be filled before a row can be selected. Selecting row 0 draws the first
    // graduate, and the print requests later take the selection.
    w->fillGraduateList();
    w->selectGraduate(0);
    // An import is what normally enables these actions (importedGroupPrints shows them disabled at
    // start), so they are turned on by hand here.
    w->action(QStringLiteral("acPrint"))->setEnabled(true);
    w->action(QStringLiteral("acSelectPrinter"))->setEnabled(true);
}

// The current printer becomes a PDF printer writing to a file of the test's folder.
QString TestPrint::printToPdf(const QString &name)
{
    // Only the output of the controller's printer is changed. The next print job on that printer
    // writes this file, and the path is returned so the caller can check for it or read its words.
    const QString path = tmp->filePath(name);
    QPrinter &printer = controller()->printer().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return path;
}

void TestPrint::openPanel()
{
    // Page 4 of the ribbon holds the button that shows the partial-print panel. The real mouse
    // click goes through the same path a user takes.
    w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"))->setCurrentIndex(4);
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("btnShowPartialPrintPanel")), Qt::LeftButton);
    QVERIFY(w->partialPrintPanel()->isVisible());
}

void TestPrint::panelShowsEverySwitch()
{
    openPanel();
    QVERIFY(w->action(QStringLiteral("acShowPartialPrintPanel"))->isChecked());
    QVERIFY(w->findChild<QToolButton *>(QStringLiteral("btnShowPartialPrintPanel"))->isChecked());
    // The test relies on findChildren returning the boxes in the order of the blank, matching
    // kSwitchNames index by index.
    const QList<QCheckBox *> boxes = w->partialPrintPanel()->findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 8);
    for (int i = 0; i < 8; ++i) {
        QAction *partSwitch = w->action(kSwitchNames.at(i));
        QCOMPARE(boxes.at(i)->text(), partSwitch->text());
        QCOMPARE(boxes.at(i)->toolTip(), partSwitch->toolTip());
        // Box names are "cb" plus the action name without its first two characters, for example
        // acPrintMarks gives cbPrintMarks.
        QCOMPARE(boxes.at(i)->objectName(), QStringLiteral("cb") + kSwitchNames.at(i).mid(2));
        QVERIFY(boxes.at(i)->isChecked());
    }
    // The rule stands between the five switches of the inner spread and the three of the outer side.
    auto *rule = w->partialPrintPanel()->findChild<QFrame *>(QStringLiteral("PartialPrintSeparator"));
    // Index 4 is the marks box, the last of the inner spread. Index 5 is the qualification box,
    // the first of the outer side.
    QVERIFY(rule->y() > boxes.at(4)->y() && rule->y() < boxes.at(5)->y());
}

void TestPrint::switchOffWarnsOnTheButton()
{
    openPanel();
    auto *button = w->findChild<QToolButton *>(QStringLiteral("btnShowPartialPrintPanel"));
    // With every switch on, the button has no style sheet at all, and the test relies on that
    // empty state.
    QVERIFY(button->styleSheet().isEmpty());
    // The spy is created after the panel opens, so it counts only redraws caused by the click
    // below.
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);
    auto *marks = w->partialPrintPanel()->findChild<QCheckBox *>(QStringLiteral("cbPrintMarks"));
    clickBox(marks);
    QVERIFY(!w->action(QStringLiteral("acPrintMarks"))->isChecked());
    QVERIFY(!marks->isChecked());
    QVERIFY(!w->viewState()->parts().marks);
    // One click changes the action, the box and the view state together, with exactly one redraw
    // of the preview.
    QCOMPARE(redraws.count(), 1);
    QVERIFY(button->styleSheet().contains(QLatin1String("red")));
    QVERIFY(button->styleSheet().contains(QLatin1String("bold")));
    clickBox(marks);
    QVERIFY(w->viewState()->parts().marks);
    QVERIFY(button->styleSheet().isEmpty());
}

void TestPrint::panelButtons_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("after");
    // Invert flips each character, for example "11110111" becomes "00001000".
    QTest::newRow("mark all") << "01010101"
                              << "btnPrintAll"
                              << "11111111";
    QTest::newRow("unmark all") << "11111111"
                                << "btnPrintNothing"
                                << "00000000";
    QTest::newRow("invert with only the marks off") << "11110111"
                                                    << "btnPrintInvert"
                                                    << "00001000";
}

void TestPrint::panelButtons()
{
    QFETCH(QString, before);
    QFETCH(QString, button);
    QFETCH(QString, after);
    openPanel();
    // The switches are set through their actions, not the boxes, so the next loop checks that the
    // boxes follow the actions.
    for (int i = 0; i < 8; ++i)
        w->action(kSwitchNames.at(i))->setChecked(before.at(i) == QLatin1Char('1'));
    // The boxes show the switches whichever way they were set.
    const QList<QCheckBox *> boxes = w->partialPrintPanel()->findChildren<QCheckBox *>();
    for (int i = 0; i < 8; ++i)
        QCOMPARE(boxes.at(i)->isChecked(), before.at(i) == QLatin1Char('1'));
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);
    QTest::mouseClick(w->partialPrintPanel()->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(ticks(*w), after);
    // A panel button changes up to eight switches but causes one redraw, not one per switch.
    QCOMPARE(redraws.count(), 1);
    QCOMPARE(w->viewState()->parts().allOn(), after == QLatin1String("11111111"));
    QCOMPARE(w->viewState()->parts().marks, after.at(4) == QLatin1Char('1'));
    // The warning style goes away only when all eight switches end up on.
    QCOMPARE(w->findChild<QToolButton *>(QStringLiteral("btnShowPartialPrintPanel"))->styleSheet().isEmpty(),
             after == QLatin1String("11111111"));
}

void TestPrint::escapeUnmarksAll()
{
    openPanel();
    // Esc with the panel open unmarks every switch.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QCOMPARE(ticks(*w), QStringLiteral("00000000"));
    // With the panel closed, Esc changes nothing.
    w->findChild<QPushButton *>(QStringLiteral("btnPrintAll"))->click();
    w->findChild<QPushButton *>(QStringLiteral("btnHidePartialPrintPanel"))->click();
    // Esc is pressed again after the panel is hidden, and the switches stay as btnPrintAll left
    // them.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QCOMPARE(ticks(*w), QStringLiteral("11111111"));
}

void TestPrint::panelClosesAndKeepsTheSwitches_data()
{
    QTest::addColumn<QString>("how");
    // Each row names one way of leaving the panel. The test then checks that the panel is hidden
    // and that the switch changed before leaving survives.
    QTest::newRow("Закрити") << "close";
    QTest::newRow("a graduate chosen") << "graduate";
    QTest::newRow("the graduate already selected clicked") << "same graduate";
    QTest::newRow("another ribbon page") << "page";
    QTest::newRow("a click on the preview") << "preview";
}

void TestPrint::panelClosesAndKeepsTheSwitches()
{
    QFETCH(QString, how);
    Graduate a, b;
    a.fullName = QStringLiteral("Іваненко Іван");
    b.fullName = QStringLiteral("Петренко Петро");
    w->document().graduates = {a, b};
    w->fillGraduateList();
    w->selectGraduate(0);
    QTest::qWait(10);  // the selection change of the program settles before the user's click
    openPanel();
    // Unchecking the name switch clears the second character, so after any way of closing the
    // string must read "10111111".
    clickBox(w->partialPrintPanel()->findChild<QCheckBox *>(QStringLiteral("cbPrintFIO")));
    if (how == QLatin1String("close"))
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btnHidePartialPrintPanel")), Qt::LeftButton);
    else if (how == QLatin1String("graduate"))
        QTest::mouseClick(w->graduateList()->viewport(), Qt::LeftButton, {},
                          w->graduateList()->visualItemRect(w->graduateList()->item(1)).center());
    else if (how == QLatin1String("same graduate"))
        QTest::mouseClick(w->graduateList()->viewport(), Qt::LeftButton, {},
                          w->graduateList()->visualItemRect(w->graduateList()->item(0)).center());
    else if (how == QLatin1String("preview"))
        QTest::mouseClick(dataLayer(), Qt::LeftButton, {}, QPoint(20, 20));
    else
        w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"))->setCurrentIndex(1);
    QVERIFY(!w->partialPrintPanel()->isVisible());
    QVERIFY(!w->action(QStringLiteral("acShowPartialPrintPanel"))->isChecked());
    QCOMPARE(ticks(*w), QStringLiteral("10111111"));
}

void TestPrint::switchesAreOnAtEveryStart()
{
    // trigger toggles a checkable action. Marks at index 4 and chiefs at index 6 go off, giving
    // "11110101".
    w->action(QStringLiteral("acPrintMarks"))->trigger();
    w->action(QStringLiteral("acPrintChiefs"))->trigger();
    QCOMPARE(ticks(*w), QStringLiteral("11110101"));
    // Closing saves the settings store; nothing of the switches goes there.
    QVERIFY(w->close());
    // The old window is deleted when the unique_ptr takes the new one. The new window must start
    // with all switches on and no warning style on the button.
    w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(ticks(*w), QStringLiteral("11111111"));
    QVERIFY(w->viewState()->parts().allOn());
    QVERIFY(w->findChild<QToolButton *>(QStringLiteral("btnShowPartialPrintPanel"))->styleSheet().isEmpty());
}

// ---------------------------------------------------------------------------
// The switches on the preview

namespace {
// Whether anything is drawn in the band of the preview where a text standing
// on the line at y would be: from 4 mm above the line down to it.
bool inkAt(const QImage &image, const DeviceMapping &map, double fromXmm, double toXmm, double yMm)
{
    // The band spans from 4 mm above the line down to one pixel above the line's own device row.
    // For yMm 50 it runs from map.y(46) to map.y(50) - 1, and from map.x(fromXmm) to map.x(toXmm).
    const QRect band(QPoint(map.x(fromXmm), map.y(yMm - 4)), QPoint(map.x(toXmm), map.y(yMm) - 1));
    // Both loops clamp the band to the image, so a band partly outside the preview only scans the
    // visible pixels.
    for (int y = qMax(0, band.top()); y <= qMin(image.height() - 1, band.bottom()); ++y) {
        for (int x = qMax(0, band.left()); x <= qMin(image.width() - 1, band.right()); ++x) {
            // A pixel counts as ink when its grey value is below 128, halfway on the 0 to 255
            // scale, so light grey background does not count.
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}
}  // namespace

void TestPrint::previewLosesASwitchedOffGroup_data()
{
    QTest::addColumn<QString>("switchName");
    // "back" tells which side the switch's group is drawn on: the first five rows are on the inner
    // spread, the last three on the outer side.
    QTest::addColumn<bool>("back");
    QTest::addColumn<int>("line");
    QTest::newRow("series and number") << "acPrintSeriaNumb" << false << int(LineId::Series);
    QTest::newRow("name") << "acPrintFIO" << false << int(LineId::FullName1);
    QTest::newRow("school") << "acPrintSchoolName" << false << int(LineId::School1);
    QTest::newRow("profession") << "acPrintProfession" << false << int(LineId::Profession1);
    QTest::newRow("marks") << "acPrintMarks" << false << int(LineId::LeftFirstSubject);
    QTest::newRow("qualification") << "acPrintQual" << true << int(LineId::Qualification1);
    QTest::newRow("chiefs") << "acPrintChiefs" << true << int(LineId::CommissionHead);
    QTest::newRow("registration number") << "acPrintDateRegNum" << true << int(LineId::RegistrationNumber);
}

void TestPrint::previewLosesASwitchedOffGroup()
{
    QFETCH(QString, switchName);
    QFETCH(bool, back);
    QFETCH(int, line);
    loadGroup();
    const BlankLayout &lay = w->document().layout;
    const LineId id = LineId(line);
    // Centred texts stand around the name's centre, the others start at their line.
    const bool centred = id == LineId::FullName1 || id == LineId::School1;
    // Centred lines are probed 10 mm either side of the blank's centre. The others are probed from
    // their own X to 15 mm past it.
    const double from = centred ? lay.centreXmm - 10 : lay.x(id);
    const double to = centred ? lay.centreXmm + 10 : lay.x(id) + 15;
    QAction *sideSwitch = w->action(QStringLiteral("acSideSwitch"));

    // The other side shown: switching the group off changes nothing there.
    if (!back)
        sideSwitch->trigger();
    // copy() takes a separate image, so later redraws of the layer cannot change the saved one.
    const QImage otherSide = dataLayer()->image().copy();
    w->action(switchName)->trigger();
    QCOMPARE(dataLayer()->image(), otherSide);
    // Triggering again turns the switch back on, so the next step starts with the group visible.
    w->action(switchName)->trigger();

    sideSwitch->trigger();
    // The side now shown must be the group's own side, which the data row names.
    QCOMPARE(w->viewState()->backSide(), back);
    QVERIFY(inkAt(dataLayer()->image(), w->preview()->deviceMapping(), from, to, lay.y(id)));
    // The spy starts after the side switch, so it counts only the redraw caused by switching the
    // group off.
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);
    w->action(switchName)->trigger();
    QCOMPARE(redraws.count(), 1);
    QVERIFY(!inkAt(dataLayer()->image(), w->preview()->deviceMapping(), from, to, lay.y(id)));
    // Turning the blank over and back keeps the group away.
    sideSwitch->trigger();
    sideSwitch->trigger();
    // Two side switches return to the same side. The group must stay hidden, so its state is kept
    // across redraws and does not come only from the first one.
    QVERIFY(!inkAt(dataLayer()->image(), w->preview()->deviceMapping(), from, to, lay.y(id)));
}

// ---------------------------------------------------------------------------
// The print job

void TestPrint::printedPageHoldsOnlyTheData_data()
{
    QTest::addColumn<bool>("back");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("line");
    // mm after the line's X; -1: centred on the name's centre; -2: a word inside a centred line, its Y only
    QTest::addColumn<int>("dx");
    QTest::newRow("series") << false << "КР" << int(LineId::Series) << 1;
    QTest::newRow("number") << false << "10000001" << int(LineId::Number) << 3;
    QTest::newRow("surname") << false << "Іваненко" << int(LineId::FullName1) << -1;
    QTest::newRow("given name") << false << "Іван" << int(LineId::FullName2) << -2;
    QTest::newRow("first subject") << false << "Математика" << int(LineId::LeftFirstSubject) << 1;
    QTest::newRow("its mark") << false << "дванадцять" << int(LineId::LeftFirstMark) << 1;
    QTest::newRow("school") << false << "Училище" << int(LineId::School1) << -1;
    QTest::newRow("registration number") << true << "101" << int(LineId::RegistrationNumber) << 1;
    QTest::newRow("commission head") << true << "Коваль" << int(LineId::CommissionHead) << 1;
    QTest::newRow("director") << true << "Мельник" << int(LineId::Director) << 1;
    QTest::newRow("qualification") << true << "слюсар" << int(LineId::Qualification1) << 1;
}

void TestPrint::printedPageHoldsOnlyTheData()
{
    QFETCH(bool, back);
    QFETCH(QString, word);
    QFETCH(int, line);
    QFETCH(int, dx);
    loadGroup();
    // With auto-advance off, the job leaves the first graduate selected.
    w->findChild<QCheckBox *>(QStringLiteral("cbAutoNext"))->setChecked(false);
    // Back-side rows switch the preview to the outer side, and the job prints the side shown.
    if (back)
        w->action(QStringLiteral("acSideSwitch"))->trigger();
    const QString pdf = printToPdf(QStringLiteral("page.pdf"));
    QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(QFileInfo::exists(pdf));

    const PdfInfo info = pdfInfo(pdf);
    QCOMPARE(info.pages, 1);
    // Landscape, as wide and as high as the blank (PDF sizes are whole points).
    QCOMPARE_MM(info.sizeMm.width(), 210.0, 0.36);
    QCOMPARE_MM(info.sizeMm.height(), 148.0, 0.36);
    QCOMPARE(info.title, QStringLiteral("Бланкар"));

    const QVector<PdfWord> words = pdfWords(pdf);
    // None of the grey blank's words may reach the paper, only the graduate's data.
    for (const QString &grey : kImitationWords)
        QVERIFY2(!wordTexts(words).contains(grey), qPrintable(grey));
    const PdfWord *found = findWord(words, word);
    // On failure the message lists every word found on the page, which helps when the expected
    // word was split or spelled differently.
    QVERIFY2(found, qPrintable(wordTexts(words).join(QLatin1Char(' '))));
    const BlankLayout &lay = w->document().layout;
    const LineId id = LineId(line);
    if (dx == -1)
        QCOMPARE_MM(found->centre(), double(lay.centreXmm), 0.2);
    else if (dx >= 0)
        QCOMPARE_MM(found->left, double(lay.x(id) + dx), 0.2);
    // The bottom of the text cell stands on the line.
    QCOMPARE_MM(found->bottom, lay.y(id), 0.2);
}

void TestPrint::printerOffsetsComeFromThePageLayout()
{
    // A printer of 600 dpi whose printable area starts 100 dots from the
    // left edge and 50 from the top.
    const QPageLayout layout = blankPageLayout(210, 148, QMarginsF(25.4 / 6, 25.4 / 12, 0, 0));
    QCOMPARE(layout.orientation(), QPageLayout::Landscape);
    QCOMPARE(layout.fullRect(QPageLayout::Millimeter).size(), QSizeF(210, 148));
    const PrinterMetrics metrics = printerMetrics(layout, 600, 600);
    QCOMPARE(metrics.dpiX, 600);
    // The offsets are kept in inches: 100 dots out of 600 per inch is 1/6.
    QCOMPARE(metrics.leftOffset, 100.0 / 600);
    QCOMPARE(metrics.topOffset, 50.0 / 600);
    const DeviceMapping map = DeviceMapping::forPrinter(metrics);
    // 10 mm is about 236.2 dots from the sheet's corner. Minus the 100-dot offset that leaves 136,
    // so coordinates are counted from the printable area's start.
    QCOMPARE(map.x(10), 136);
    // 25.4 mm is 600 dots, minus 100 for X gives 500, and minus 50 for Y gives 550.
    QCOMPARE(map.x(25.4), 500);
    QCOMPARE(map.y(25.4), 550);

    // The blank's own paper has no margins: millimetres map from the sheet's corner.
    const PrinterMetrics plain = printerMetrics(blankPageLayout(210, 148), 1200, 1200);
    QCOMPARE(plain.leftOffset, 0.0);
    QCOMPARE(plain.topOffset, 0.0);
    // With no offset, 25.4 mm at 1200 dpi is 1200 dots.
    QCOMPARE(DeviceMapping::forPrinter(plain).x(25.4), 1200);
}

void TestPrint::offsetsKeepTheDataInPlaceOnPaper()
{
    // The same page on paper whose printable area starts 1/6 inch in: the
    // device draws from there, the offsets move everything back.
    Document model;
    model.layout = BlankLayout::defaults();
    model.subjectNames = {QStringLiteral("Математика")};
    model.graduates = {graduate(QStringLiteral("Іваненко Іван Іванович"), QStringLiteral("ч"),
                                QStringLiteral("10000001"), QStringLiteral("101"))};
    RenderRequest request;
    request.graduate = 0;
    QVector<PdfWord> pages[2];
    // The first page has no margins. The second starts its printable area 1/6 inch, 100 dots at
    // 600 dpi, in from both the left and top edges.
    const QMarginsF margins[2] = {QMarginsF(), QMarginsF(25.4 / 6, 25.4 / 6, 0, 0)};
    for (int i = 0; i < 2; ++i) {
        const QString path = tmp->filePath(QStringLiteral("offset%1.pdf").arg(i));
        {
            QPdfWriter writer(path);
            writer.setResolution(600);
            QVERIFY(writer.setPageLayout(blankPageLayout(210, 148, margins[i])));
            PrinterMetrics used;
            // printBlankPage reports through "used" the metrics it drew with, so the test can
            // check that the offsets were taken from the margins.
            QVERIFY(printBlankPage(writer, model, request, &used));
            QCOMPARE(used.leftOffset, i == 0 ? 0.0 : 100.0 / 600);
            QCOMPARE(used.topOffset, i == 0 ? 0.0 : 100.0 / 600);
        }
        pages[i] = pdfWords(path);
    }
    for (const QString &word : {QStringLiteral("КР"), QStringLiteral("Іваненко"), QStringLiteral("дванадцять")}) {
        const PdfWord *plain = findWord(pages[0], word);
        const PdfWord *shifted = findWord(pages[1], word);
        QVERIFY2(plain && shifted, qPrintable(word));
        // Words on both pages must agree to 0.05 mm, showing that the offsets cancel the margins
        // exactly.
        QCOMPARE_MM(shifted->left, plain->left, 0.05);
        QCOMPARE_MM(shifted->bottom, plain->bottom, 0.05);
    }
    // The series must also sit at its layout position, 1 mm after the line's X, not merely at the
    // same place on both pages.
    QCOMPARE_MM(findWord(pages[1], QStringLiteral("КР"))->left, double(model.layout.x(LineId::Series) + 1), 0.3);
}

void TestPrint::emptyAttestationQuestion_data()
{
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("marks");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("printed");
    // "asked" says whether the warning about empty attestation fields appears. "printed" says
    // whether a page is written after the answer.
    QTest::newRow("inner spread, No") << false << true << int(QMessageBox::No) << true << false;
    QTest::newRow("inner spread, Yes") << false << true << int(QMessageBox::Yes) << true << true;
    QTest::newRow("outer side: never asked") << true << true << int(QMessageBox::No) << false << true;
    // No table goes on paper, whatever the preview drew before the marks were switched off.
    QTest::newRow("marks switched off: never asked") << false << false << int(QMessageBox::No) << false << true;
}

void TestPrint::emptyAttestationQuestion()
{
    QFETCH(bool, back);
    QFETCH(bool, marks);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, printed);
    loadGroup();
    // Attestation results to be typed, none typed yet; the preview shows the empty lines.
    w->document().graduates[0].attestationResults.clear();
    w->selectGraduate(0);
    // The renderer must report the attestation as empty for the current request. This confirms the
    // precondition before any printing starts.
    QCOMPARE(BlankRenderer(w->document()).examine(controller()->currentRequest()).attestation, AttestationEntry::Empty);
    if (!marks)
        w->action(QStringLiteral("acPrintMarks"))->trigger();
    if (back)
        w->action(QStringLiteral("acSideSwitch"))->trigger();
    const QString pdf = printToPdf(QStringLiteral("page.pdf"));
    WaitPanelWatch watch(*w);
    // The queued answer is used only if the question is actually asked. Rows where it is never
    // asked print regardless.
    MessageBox::setNextAnswer(QMessageBox::StandardButton(answer));
    w->action(QStringLiteral("acPrint"))->trigger();
    QVERIFY(waitUntilIdle());

    QCOMPARE(MessageBox::shown().size(), asked ? 1 : 0);
    if (asked) {
        const MessageBox::Shown &q = MessageBox::shown().constFirst();
        QCOMPARE(q.icon, MessageBox::Warning);
        QCOMPARE(q.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(q.text,
                 QStringLiteral("Не заповнені поля ДПА!\r\rАби їх заповнити, клацніть по додатку.\r\r"
                                "Все одно роздрукувати?"));
    }
    QCOMPARE(QFileInfo::exists(pdf), printed);
    // The wait panel appears once for a printed page and not at all when the user declines, and it
    // is hidden again in either case.
    QCOMPARE(watch.shown, printed ? 1 : 0);
    if (printed)
        QCOMPARE(watch.statusShown, QStringLiteral("Виведення на друк..."));
    QVERIFY(!watch.panel->isVisible());
    // A printed page moves the selection to row 1, while a declined one leaves it on row 0.
    QCOMPARE(w->graduateList()->currentRow(), printed ? 1 : 0);
}

// Errors of the check that would go on paper are named before anything is
// printed; "Ні" prints nothing. Errors of another graduate, of the other
// side or of a part switched off are not asked about.
void TestPrint::checkErrorsAskedFirst_data()
{
    QTest::addColumn<QString>("command");
    // "series N" clears the series of graduate N, and "director" clears the group's director.
    QTest::addColumn<QString>("problem");  // "series 0", "series 2", "director"
    QTest::addColumn<bool>("back");
    QTest::addColumn<QString>("partOff");
    QTest::addColumn<QString>("asked");  // what the question names; empty: no question

    const QString series = QStringLiteral("Іваненко Іван Іванович: Не вказано серію додатка.");
    const QString director = QStringLiteral("• Не вказано директора.");
    QTest::newRow("print a graduate with an error") << "acPrint"
                                                    << "series 0" << false << "" << series;
    QTest::newRow("PDF of a graduate with an error") << "acPrintToPdf"
                                                     << "series 0" << false << "" << series;
    QTest::newRow("group PDF, another graduate's error") << "acPrintGroupToPdf"
                                                         << "series 2" << false << ""
                                                         << "Сидоренко Семен Семенович: Не вказано серію додатка.";
    QTest::newRow("outer side with a group-data error") << "acPrint"
                                                        << "director" << true << "" << director;
    QTest::newRow("group PDF of the outer side") << "acPrintGroupToPdf"
                                                 << "director" << true << "" << director;
    QTest::newRow("another graduate's error: printed") << "acPrint"
                                                       << "series 2" << false << ""
                                                       << "";
    QTest::newRow("inner spread, error of the outer side: printed") << "acPrint"
                                                                    << "director" << false << ""
                                                                    << "";
    QTest::newRow("error under a switch that is off: printed") << "acPrint"
                                                               << "series 0" << false << "acPrintSeriaNumb"
                                                               << "";
}

void TestPrint::checkErrorsAskedFirst()
{
    QFETCH(QString, command);
    QFETCH(QString, problem);
    QFETCH(bool, back);
    QFETCH(QString, partOff);
    QFETCH(QString, asked);
    loadGroup();
    Document &d = w->document();
    d.groupData.studyStart = QDate(2021, 9, 1);
    if (problem == QLatin1String("director"))
        d.groupData.director.clear();
    else
        d.graduates[problem.right(1).toInt()].series.clear();
    if (back)
        w->action(QStringLiteral("acSideSwitch"))->trigger();
    if (!partOff.isEmpty())
        w->action(partOff)->trigger();

    // Printed on a PDF printer, or saved as PDF, into the same file.
    const QString pdf = printToPdf(QStringLiteral("page.pdf"));
    FileDialog::setNextFileName(pdf);
    // "No" declines the check's question, so when a question is asked no file may appear.
    MessageBox::setNextAnswer(QMessageBox::No);
    w->action(command)->trigger();
    QVERIFY(waitUntilIdle());

    if (asked.isEmpty()) {
        // When no question is expected, the failure message shows the text of the first one shown,
        // if any.
        QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(MessageBox::shown().value(0).text));
        QVERIFY(QFileInfo::exists(pdf));
        return;
    }
    QCOMPARE(MessageBox::shown().size(), 1);
    const MessageBox::Shown &q = MessageBox::shown().constFirst();
    QCOMPARE(q.icon, MessageBox::Warning);
    QCOMPARE(q.buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY2(q.text.contains(asked), qPrintable(q.text));
    // The question names the errors found and ends by asking whether to continue printing.
    QVERIFY(q.text.endsWith(QStringLiteral("Продовжити друк?")));
    QVERIFY(!QFileInfo::exists(pdf));
    // Declining leaves the selection where it was.
    QCOMPARE(w->graduateList()->currentRow(), 0);
}

void TestPrint::autoAdvance_data()
{
    QTest::addColumn<bool>("autoNext");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("after");
    QTest::newRow("on") << true << 0 << 1;
    QTest::newRow("off") << false << 1 << 1;
    // On the last graduate there is nowhere to advance, so the selection stays on row 2.
    QTest::newRow("on, the last graduate") << true << 2 << 2;
}

void TestPrint::autoAdvance()
{
    QFETCH(bool, autoNext);
    QFETCH(int, start);
    QFETCH(int, after);
    loadGroup();
    w->selectGraduate(start);
    w->findChild<QCheckBox *>(QStringLiteral("cbAutoNext"))->setChecked(autoNext);
    // The check box sets the controller's auto-advance flag directly.
    QCOMPARE(controller()->autoAdvance(), autoNext);
    const QString pdf = printToPdf(QStringLiteral("page.pdf"));
    const QImage previewBefore = dataLayer()->image().copy();
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);
    // The controller asks to advance through this signal once per printed page when the flag is
    // on.
    QSignalSpy advance(controller(), &PrintController::advanceRequested);
    QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(waitUntilIdle());
    QCOMPARE(advance.count(), autoNext ? 1 : 0);

    // The page is the graduate who was selected when printing began.
    QVERIFY(wordTexts(pdfWords(pdf)).contains(w->document().graduates.at(start).number));
    QCOMPARE(w->graduateList()->currentRow(), after);
    QCOMPARE(w->viewState()->currentRow(), after);
    // Only moving on redraws the preview; the job itself draws on paper only.
    QCOMPARE(redraws.count(), after != start ? 1 : 0);
    if (after == start)
        QCOMPARE(dataLayer()->image(), previewBefore);
    else
        QVERIFY(dataLayer()->image() != previewBefore);
}

void TestPrint::printDialog_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("cancelled") << false;
    QTest::newRow("A4 portrait chosen") << true;
}

void TestPrint::printDialog()
{
    QFETCH(bool, confirmed);
    loadGroup();
    const QString pdf = tmp->filePath(QStringLiteral("chosen.pdf"));
    // The user picks a file printer and leaves A4 portrait in the dialog.
    PrintDialog::setNextAnswer(confirmed, [pdf](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Portrait);
    });
    // Ctrl+Alt+P opens the print dialog, while plain Ctrl+P prints with the current printer.
    QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(waitUntilIdle());
    QCOMPARE(PrintDialog::shownCount(), 1);
    QCOMPARE(QFileInfo::exists(pdf), confirmed);
    // A confirmed dialog prints and advances. A cancelled one writes nothing and keeps row 0.
    QCOMPARE(w->graduateList()->currentRow(), confirmed ? 1 : 0);
    if (!confirmed)
        return;
    const PdfInfo info = pdfInfo(pdf);
    // The page stays 210 by 148 mm in spite of A4 portrait being chosen in the dialog.
    QCOMPARE_MM(info.sizeMm.width(), 210.0, 0.36);
    QCOMPARE_MM(info.sizeMm.height(), 148.0, 0.36);
    QVERIFY(wordTexts(pdfWords(pdf)).contains(QStringLiteral("10000001")));

    // The printer picked stays current for the next job without a dialog.
    QVERIFY(QFile::remove(pdf));
    QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(waitUntilIdle());
    QCOMPARE(PrintDialog::shownCount(), 1);
    // Auto-advance moved to the second graduate, whose number is on the new page.
    QVERIFY(wordTexts(pdfWords(pdf)).contains(QStringLiteral("10000002")));
    // After the second job the selection advances again, to row 2.
    QCOMPARE(w->graduateList()->currentRow(), 2);
}

void TestPrint::printerFailure_data()
{
    QTest::addColumn<QString>("outputFile");
    QTest::addColumn<QString>("message");
    // A computer without any printer: tst_noprinter.
    QTest::newRow("the document cannot begin") << "missing/page.pdf"
                                               << "Не вдалося надрукувати у файл";
}

void TestPrint::printerFailure()
{
    QFETCH(QString, outputFile);
    QFETCH(QString, message);
    loadGroup();
    QPrinter &printer = controller()->printer().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The subfolder does not exist in the temporary folder, so the PDF output cannot be opened and
    // the job fails.
    printer.setOutputFileName(tmp->filePath(outputFile));
    WaitPanelWatch watch(*w);
    const QImage previewBefore = dataLayer()->image().copy();
    w->action(QStringLiteral("acPrint"))->trigger();
    QVERIFY(waitUntilIdle());

    QCOMPARE(MessageBox::shown().size(), 1);
    // The failure is reported as an error, and its text must start with the row's message.
    QCOMPARE(MessageBox::shown().constFirst().icon, MessageBox::Error);
    QVERIFY2(MessageBox::shown().constFirst().text.startsWith(message),
             qPrintable(MessageBox::shown().constFirst().text));
    QCOMPARE(watch.shown, 1);
    QVERIFY(!watch.panel->isVisible());
    // A failed job does not advance the selection and does not draw on the preview.
    QCOMPARE(w->graduateList()->currentRow(), 0);
    QCOMPARE(dataLayer()->image(), previewBefore);
    // Drawing goes to the preview again: another graduate shows there.
    w->selectGraduate(1);
    QVERIFY(dataLayer()->image() != previewBefore);
    // And a printer that works prints again.
    const QString pdf = printToPdf(QStringLiteral("page.pdf"));
    w->action(QStringLiteral("acPrint"))->trigger();
    QVERIFY(waitUntilIdle());
    QVERIFY(wordTexts(pdfWords(pdf)).contains(QStringLiteral("10000002")));
}

void TestPrint::switchesOnPaper_data()
{
    QTest::addColumn<QString>("switchName");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("series and number") << "acPrintSeriaNumb" << QStringList {"КР", "10000001"}
                                       << QStringList {"Іваненко", "Математика", "101", "Коваль"};
    QTest::newRow("name") << "acPrintFIO" << QStringList {"Іваненко", "Іван", "Іванович", "вся"}
                          << QStringList {"КР", "Училище", "Мельник"};
    QTest::newRow("school") << "acPrintSchoolName" << QStringList {"Училище"}
                            << QStringList {"Іваненко", "Слюсар-ремонтник"};
    QTest::newRow("profession") << "acPrintProfession" << QStringList {"Слюсар-ремонтник"}
                                << QStringList {"Училище", "дванадцять"};
    QTest::newRow("marks") << "acPrintMarks" << QStringList {"Математика", "дванадцять", "Кваліфікаційна"}
                           << QStringList {"Іваненко", "101"};
    QTest::newRow("qualification") << "acPrintQual" << QStringList {"слюсар"}
                                   << QStringList {"Коваль", "101", "Математика"};
    QTest::newRow("chiefs") << "acPrintChiefs" << QStringList {"Коваль", "Мельник"}
                            << QStringList {"слюсар", "101", "Іваненко"};
    QTest::newRow("registration number") << "acPrintDateRegNum" << QStringList {"101"} << QStringList {"Коваль", "КР"};
    // The last row uses the panel's button that unmarks everything, so nothing at all may be
    // printed.
    QTest::newRow("Зняти всі") << "btnPrintNothing" << QStringList() << QStringList();
}

void TestPrint::switchesOnPaper()
{
    QFETCH(QString, switchName);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, kept);
    loadGroup();
    // With auto-advance off, both sides are printed for the same first graduate.
    w->findChild<QCheckBox *>(QStringLiteral("cbAutoNext"))->setChecked(false);
    // Names starting with "btn" are panel buttons, and the others are switch actions.
    if (switchName.startsWith(QLatin1String("btn")))
        w->findChild<QPushButton *>(switchName)->click();
    else
        w->action(switchName)->trigger();
    QStringList printed;
    for (const bool back : {false, true}) {
        // The side is switched only when it differs, so the loop prints the inner spread and then
        // the outer side.
        if (w->viewState()->backSide() != back)
            w->action(QStringLiteral("acSideSwitch"))->trigger();
        const QString pdf = printToPdf(back ? QStringLiteral("back.pdf") : QStringLiteral("front.pdf"));
        w->action(QStringLiteral("acPrint"))->trigger();
        QVERIFY(waitUntilIdle());
        // Each side still gives exactly one page, even when every switch is off.
        QCOMPARE(pdfInfo(pdf).pages, 1);
        // Words of both sides are pooled, since a group's data sits on one side or the other.
        printed += wordTexts(pdfWords(pdf));
    }
    for (const QString &word : missing)
        QVERIFY2(!printed.contains(word), qPrintable(word));
    for (const QString &word : kept)
        QVERIFY2(printed.contains(word), qPrintable(word));
    // Only the unmark-all row has no missing words. There both pages must be empty of any text.
    if (missing.isEmpty())
        QVERIFY2(printed.isEmpty(), qPrintable(printed.join(QLatin1Char(' '))));  // empty pages
}

// ---------------------------------------------------------------------------
// Printing to PDF

void TestPrint::importedGroupPrints()
{
    // A fresh window has nothing to print, so all four print commands start disabled.
    for (const char *name : {"acPrint", "acSelectPrinter", "acPrintToPdf", "acPrintGroupToPdf"})
        QVERIFY(!w->action(QLatin1String(name))->isEnabled());
    QVERIFY(importSheet(*w, testDataPath(QStringLiteral("graduates.ods"))));
    QCOMPARE(w->graduateList()->count(), 3);
    // The import enables printing, and saving as PDF with it.
    for (const char *name : {"acPrint", "acSelectPrinter", "acPrintToPdf", "acPrintGroupToPdf"})
        QVERIFY2(w->action(QLatin1String(name))->isEnabled(), name);

    // A fresh profile has no group data: the check's errors are named first,
    // and printing goes ahead when the user says so.
    const QString pdf = printToPdf(QStringLiteral("page.pdf"));
    // "Yes" answers the check's question, so printing goes ahead despite the missing group data.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(waitUntilIdle());
    QCOMPARE(MessageBox::shown().size(), 1);
    QVERIFY(MessageBox::shown().constFirst().text.contains(QStringLiteral("Не заповнено назву навчального закладу.")));
    QVERIFY(MessageBox::shown().constFirst().text.endsWith(QStringLiteral("Продовжити друк?")));
    const QStringList page = wordTexts(pdfWords(pdf));
    QVERIFY(page.contains(QStringLiteral("Іваненко")));
    // This number comes from the sheet, not from the test's own graduates.
    QVERIFY(page.contains(QStringLiteral("12345")));
    // After the printed page, auto-advance moves the selection to row 1.
    QCOMPARE(w->graduateList()->currentRow(), 1);

    // The group's file is named after the sheet and offered beside it.
    QCOMPARE(controller()->suggestedPdfPath(true), testDataPath(QStringLiteral("graduates (с. 2-3).pdf")));
    const QString group = tmp->filePath(QStringLiteral("group.pdf"));
    FileDialog::setNextFileName(group);
    // The same check question is asked for the group PDF and answered "Yes".
    MessageBox::setNextAnswer(QMessageBox::Yes);
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("btnPrintGroupToPdf")), Qt::LeftButton);
    QVERIFY(waitUntilIdle());
    QCOMPARE(pdfInfo(group).pages, 3);
    // The second number keeps its leading zero, so the number is printed as the text read from the
    // sheet.
    const char *numbers[] = {"12345", "012346", "12347"};
    for (int i = 0; i < 3; ++i)
        QVERIFY(wordTexts(pdfWords(group, i + 1)).contains(QLatin1String(numbers[i])));
}

void TestPrint::suggestedPdfName_data()
{
    QTest::addColumn<bool>("wholeGroup");
    QTest::addColumn<bool>("back");
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("sheet");     // in the test's folder; empty: none imported
    // Placeholders in "expected" are replaced with the sheet's folder or the documents folder
    // before comparing.
    QTest::addColumn<QString>("expected");  // "<sheet>/" or "<documents>/" before the name
    QTest::newRow("graduate, inner spread") << false << false << "Петренко Ольга Петрівна"
                                            << ""
                                            << "<documents>/Петренко Ольга Петрівна (с. 2-3).pdf";
    QTest::newRow("graduate, outer side, beside the sheet") << false << true << "Петренко Ольга Петрівна"
                                                            << "group 7.xlsx"
                                                            << "<sheet>/Петренко Ольга Петрівна (с. 1-4).pdf";
    // The colon, the quotes, the slash and the question mark each become "_" while the space
    // stays, giving "Петренко_ _О_П__".
    QTest::newRow("characters a file system refuses") << false << false << "Петренко: \"О/П\"?"
                                                      << ""
                                                      << "<documents>/Петренко_ _О_П__ (с. 2-3).pdf";
    QTest::newRow("group, named after the sheet") << true << false << "Петренко"
                                                  << "group 7.xlsx"
                                                  << "<sheet>/group 7 (с. 2-3).pdf";
    QTest::newRow("group without a sheet") << true << true << "Петренко"
                                           << ""
                                           << "<documents>/Додатки (с. 1-4).pdf";
    // The sheet's folder does not exist, so the suggestion falls back to the documents folder
    // while keeping the sheet's name.
    QTest::newRow("sheet in a folder gone") << true << false << "Петренко"
                                            << "gone/group 7.xlsx"
                                            << "<documents>/group 7 (с. 2-3).pdf";
}

void TestPrint::suggestedPdfName()
{
    QFETCH(bool, wholeGroup);
    QFETCH(bool, back);
    QFETCH(QString, fullName);
    QFETCH(QString, sheet);
    QFETCH(QString, expected);
    loadGroup();
    w->document().graduates[1].fullName = fullName;
    w->selectGraduate(1);
    if (back)
        w->action(QStringLiteral("acSideSwitch"))->trigger();
    // The sheet name is set only for rows that name one. The others test the case where nothing
    // was imported.
    if (!sheet.isEmpty())
        controller()->setSheetFileName(tmp->filePath(sheet));
    // The documents folder is created, so the location used in the expected path exists.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // For rows without a sheet, "<sheet>" does not occur in expected, so this replacement changes
    // nothing.
    expected.replace(QStringLiteral("<sheet>"), QFileInfo(tmp->filePath(sheet)).absolutePath());
    expected.replace(QStringLiteral("<documents>"),
                     QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QCOMPARE(controller()->suggestedPdfPath(wholeGroup), expected);
}

void TestPrint::pdfOfTheCurrentGraduate()
{
    loadGroup();
    w->selectGraduate(1);
    WaitPanelWatch watch(*w);
    // The file name is given without an extension. The save appends ".pdf", as the next lines
    // check.
    const QString chosen = tmp->filePath(QStringLiteral("Петренко"));
    FileDialog::setNextFileName(chosen);
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("btnPrintToPdf")), Qt::LeftButton);
    QVERIFY(waitUntilIdle());
    // The filter string holds a description and a pattern separated by "|".
    QCOMPARE(FileDialog::lastFilter(), QStringLiteral("Файли PDF (*.pdf)|*.pdf"));
    const QString pdf = chosen + QStringLiteral(".pdf");
    QVERIFY(QFileInfo::exists(pdf));
    const PdfInfo info = pdfInfo(pdf);
    QCOMPARE(info.pages, 1);
    QCOMPARE_MM(info.sizeMm.width(), 210.0, 0.36);
    QCOMPARE_MM(info.sizeMm.height(), 148.0, 0.36);
    const QStringList words = wordTexts(pdfWords(pdf));
    QVERIFY(words.contains(QStringLiteral("Петренко")));
    QVERIFY(words.contains(QStringLiteral("10000002")));
    for (const QString &grey : kImitationWords)
        QVERIFY2(!words.contains(grey), qPrintable(grey));
    QVERIFY(MessageBox::shown().isEmpty());
    // Saving one graduate shows no wait panel and no message.
    QCOMPARE(watch.shown, 0);
    // Saving is no printing: the selection stays.
    QCOMPARE(w->graduateList()->currentRow(), 1);
    QCOMPARE(w->viewState()->currentRow(), 1);
}

void TestPrint::pdfOfTheGroup()
{
    loadGroup();
    w->selectGraduate(1);
    w->action(QStringLiteral("acSideSwitch"))->trigger();
    WaitPanelWatch watch(*w);
    auto *bar = w->findChild<QProgressBar *>(QStringLiteral("sProgressBar"));
    // The spy records every progress value, so the test can check that each page was reported.
    QSignalSpy progress(bar, &QProgressBar::valueChanged);
    // Commands given while the group is written are ignored: one job at a time.
    const QString meanwhile = printToPdf(QStringLiteral("meanwhile.pdf"));
    // At progress 1 the group job is still running. A print and a second group PDF are requested
    // there, and neither may start.
    connect(bar, &QProgressBar::valueChanged, this, [this](int value) {
        if (value != 1)
            return;
        QVERIFY(controller()->isBusy());
        FileDialog::setNextFileName(tmp->filePath(QStringLiteral("second.pdf")));
        w->action(QStringLiteral("acPrint"))->trigger();
        w->action(QStringLiteral("acPrintGroupToPdf"))->trigger();
    });
    const QString pdf = tmp->filePath(QStringLiteral("group.pdf"));
    FileDialog::setNextFileName(pdf);
    w->action(QStringLiteral("acPrintGroupToPdf"))->trigger();
    // The window keeps running while the pages are written.
    QVERIFY(controller()->isBusy());
    QVERIFY(watch.panel->isVisible());
    QVERIFY(waitUntilIdle());

    QVERIFY(!QFileInfo::exists(meanwhile));
    QVERIFY(!QFileInfo::exists(tmp->filePath(QStringLiteral("second.pdf"))));
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(pdfInfo(pdf).pages, 3);
    // The outer side shown, one page per graduate in the list's order.
    for (int page = 1; page <= 3; ++page) {
        const QStringList words = wordTexts(pdfWords(pdf, page));
        // For page 1 this is "101", the first graduate's registration number, which appears on the
        // outer side.
        QVERIFY(words.contains(QStringLiteral("10%1").arg(page)));
        QVERIFY(words.contains(QStringLiteral("Коваль")));
        // The outer side carries no graduate name, so no page of this PDF shows the first
        // graduate's surname.
        QVERIFY(!words.contains(QStringLiteral("Іваненко")));
    }
    QCOMPARE(watch.shown, 1);
    QCOMPARE(watch.statusShown, QStringLiteral("Збереження у PDF..."));
    QVERIFY(!watch.panel->isVisible());
    // The bar's maximum is the number of graduates, 3, and the progress values include 1, 2 and 3.
    QCOMPARE(bar->maximum(), 3);
    QList<int> values;
    for (const QList<QVariant> &args : progress)
        values << args.at(0).toInt();
    QVERIFY(values.contains(1) && values.contains(2) && values.contains(3));
    // Saving the group leaves the selection on row 1 and the outer side shown.
    QCOMPARE(w->graduateList()->currentRow(), 1);
    QCOMPARE(w->viewState()->currentRow(), 1);
    QVERIFY(w->viewState()->backSide());
}

void TestPrint::stoppedGroupPdfLeavesNoFile()
{
    loadGroup();
    const QString pdf = tmp->filePath(QStringLiteral("group.pdf"));
    {
        // A file already at the target path must survive a stopped save unchanged.
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the file saved before");
    }
    auto *bar = w->findChild<QProgressBar *>(QStringLiteral("sProgressBar"));
    auto *stop = w->findChild<QPushButton *>(QStringLiteral("btnStop"));
    // The user stops once the first graduate is done.
    connect(bar, &QProgressBar::valueChanged, stop, [stop](int value) {
        if (value == 1)
            QTest::mouseClick(stop, Qt::LeftButton);
    });
    QSignalSpy progress(bar, &QProgressBar::valueChanged);
    FileDialog::setNextFileName(pdf);
    w->action(QStringLiteral("acPrintGroupToPdf"))->trigger();
    QVERIFY(waitUntilIdle());

    // Stopped after the first graduate: the second was never reached.
    QVERIFY(progress.count() > 0);
    // The last progress reported is 1, so the stop took effect before the second graduate.
    QCOMPARE(progress.constLast().at(0).toInt(), 1);
    QFile kept(pdf);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the file saved before"));
    kept.close();
    // The folder holds only the old file, so no partially written file is left behind.
    QCOMPARE(QDir(tmp->path()).entryList(QDir::Files), QStringList {"group.pdf"});
    QVERIFY(MessageBox::shown().isEmpty());
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("WaitPanel"))->isVisible());
    // The stop leaves the selection on row 0.
    QCOMPARE(w->viewState()->currentRow(), 0);

    // A stop belongs to the work it was given for, never to the next one.
    disconnect(bar, nullptr, stop, nullptr);
    // A stop given while nothing runs must not carry over. The next group save must still write
    // all 3 pages.
    controller()->stop();
    FileDialog::setNextFileName(pdf);
    w->action(QStringLiteral("acPrintGroupToPdf"))->trigger();
    QVERIFY(waitUntilIdle());
    QCOMPARE(pdfInfo(pdf).pages, 3);
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestPrint::pdfThatCannotBeWritten()
{
    loadGroup();
    // Cancelled: nothing at all.
    w->action(QStringLiteral("acPrintToPdf"))->trigger();
    QVERIFY(!controller()->isBusy());
    QVERIFY(MessageBox::shown().isEmpty());
    QVERIFY(QDir(tmp->path()).isEmpty());
    // A folder that does not exist: an error naming the file, nothing written.
    const QString pdf = tmp->filePath(QStringLiteral("missing/page.pdf"));
    FileDialog::setNextFileName(pdf);
    w->action(QStringLiteral("acPrintGroupToPdf"))->trigger();
    QVERIFY(waitUntilIdle());
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().constFirst().icon, MessageBox::Error);
    // The error names the file with the platform's separators, as QDir::toNativeSeparators gives
    // them.
    QVERIFY(MessageBox::shown().constFirst().text.contains(QDir::toNativeSeparators(pdf)));
    QVERIFY(!QFileInfo::exists(pdf));
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("WaitPanel"))->isVisible());
    // The same for one graduate.
    MessageBox::clearShown();
    FileDialog::setNextFileName(pdf);
    w->action(QStringLiteral("acPrintToPdf"))->trigger();
    QCOMPARE(MessageBox::shown().size(), 1);
    QVERIFY(MessageBox::shown().constFirst().text.contains(QDir::toNativeSeparators(pdf)));
    QVERIFY(!QFileInfo::exists(pdf));
}

BLANKAR_TEST_MAIN(TestPrint)
#include "tst_print.moc"
