/*
 * Checks that printing with no printer installed shows a single error message and leaves the
 * window usable, then that printing to a PDF file still works. The constructor calls hidePrinters,
 * and initTestCase then checks that QPrinterInfo reports no printer. Before each test, init clears
 * the data directory, puts message boxes in test mode and shows a fresh main window; cleanup
 * destroys that window.
 */
#include "guitest.h"

#include "gui/app/mainwindow.h"
#include "gui/preview/previewlayer.h"
#include "gui/print/blankprinter.h"
#include "gui/print/printcontroller.h"

#include <QAction>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <memory>

namespace {
// Counts the appearances of a widget.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QWidget *widget) { widget->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Each Show event is counted, so a panel shown and then hidden again still counts once
        // even though it is no longer visible.
        if (e->type() == QEvent::Show)
            ++shown;
        // Returning false lets the event reach the widget as usual; the filter only watches.
        return false;
    }
};
}  // namespace

// Printing on a computer without any printer. The program sees no printer
// whatever the machine running the tests has.
class TestNoPrinter : public QObject
{
    Q_OBJECT

public:
    // Hiding runs in the constructor so that it happens before initTestCase checks its result.
    TestNoPrinter() { hidePrinters(); }

private slots:
    void initTestCase();
    void init();
    void cleanup() { w.reset(); }

    void printSaysNoPrinterIsInstalled();

private:
    std::unique_ptr<MainWindow> w;
    std::unique_ptr<QTemporaryDir> tmp;
};

void TestNoPrinter::initTestCase()
{
    QVERIFY2(QPrinterInfo::availablePrinterNames().isEmpty(),
             qPrintable(QPrinterInfo::availablePrinterNames().join(QStringLiteral(", "))));
    QVERIFY(QPrinterInfo::defaultPrinter().isNull());
}

void TestNoPrinter::init()
{
    clearDataDir();
    MessageBox::setTestMode(true);
    tmp = std::make_unique<QTemporaryDir>();
    w = std::make_unique<MainWindow>();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
}

void TestNoPrinter::printSaysNoPrinterIsInstalled()
{
    Document &m = w->document();
    m.subjectNames = {QStringLiteral("Математика"), QStringLiteral("Фізика")};
    m.graduates = {sampleGraduate(),
                   sampleGraduate(QStringLiteral("Петренко Ольга Петрівна"), QStringLiteral("ж"),
                                  QStringLiteral("10000002"), QStringLiteral("2"))};
    completeGroupData(m.groupData);
    w->fillGraduateList();
    w->selectGraduate(0);
    w->action(QStringLiteral("acPrint"))->setEnabled(true);
    auto *panel = w->findChild<QWidget *>(QStringLiteral("WaitPanel"));
    auto *preview = w->findChild<PreviewLayer *>(QStringLiteral("ImgPreview"));
    // The counter is installed before the print action fires, so a show of the wait panel during
    // the failed attempt is counted.
    const ShowCounter panelShown(panel);
    // A deep copy taken before printing, so the failed print can be checked to have left the
    // preview image unchanged.
    const QImage previewBefore = preview->image().copy();

    w->action(QStringLiteral("acPrint"))->trigger();

    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().constFirst().icon, MessageBox::Error);
    QVERIFY2(MessageBox::shown().constFirst().text.startsWith(QStringLiteral("Не знайдено жодного принтера.")),
             qPrintable(MessageBox::shown().constFirst().text));
    QCOMPARE(panelShown.shown, 1);
    QVERIFY(!panel->isVisible());
    QCOMPARE(w->graduateList()->currentRow(), 0);
    QCOMPARE(preview->image(), previewBefore);
    // Drawing goes to the preview again, and printing to a file still works.
    w->selectGraduate(1);
    // Selecting the second graduate must repaint the preview, which shows that drawing still
    // reaches it after the failed print.
    QVERIFY(preview->image() != previewBefore);
    const QString pdf = tmp->filePath(QStringLiteral("page.pdf"));
    auto *controller = w->findChild<PrintController *>();
    QPrinter &printer = controller->printer().printer();
    // With PDF output and a file name set, printing needs no installed printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    w->action(QStringLiteral("acPrint"))->trigger();
    // Printing finishes only once the controller reports it is no longer busy, so the test waits
    // up to 20 seconds for that.
    QVERIFY(QTest::qWaitFor([controller] { return !controller->isBusy(); }, 20000));
    // "10000002" was given to the second graduate, the one selected, so it must appear in the
    // printed page.
    QVERIFY(wordTexts(pdfWords(pdf)).contains(QStringLiteral("10000002")));
}

BLANKAR_TEST_MAIN(TestNoPrinter)
#include "tst_noprinter.moc"
