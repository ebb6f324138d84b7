/*
 * Drives the main window's partial-print panel through Qt Test: the panel is opened from a ribbon
 * page, and its eight check boxes, its mark-all, unmark-all and invert buttons, the Esc key and
 * three ways of closing it are exercised. Each test gets a new window from init, and cleanup
 * destroys it, so switch states never carry over between tests. The checks compare the part-switch
 * actions through the ticks string, the model's part flags, the count of previewRedrawn signals
 * and the style sheet of the button that shows the panel.
 */
#include "testsupport.h"

#include "app/mainwindow.h"
#include "print/partialprintpanel.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

namespace {
// A check box reacts to clicks on its indicator and caption, not on the empty rest of its row.
void clickBox(QCheckBox *box)
{
    // A point 8 pixels from the left at half the height lands on the indicator whatever the width
    // of the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Encodes the part switches in order as '1' for checked and '0' for unchecked, e.g. all on except
// the fifth gives "11110111"; the data rows and expected values are written in this form.
QString ticks(TMainF &w)
{
    QString s;
    for (QAction *a : w.partSwitches())
        s += a->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}
} // namespace

class TestPrint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Destroying the window here pairs with init, so every test starts from a freshly built
    // window.
    void cleanup() { w.reset(); }

    void panelShowsEverySwitch();
    void switchOffWarnsOnTheButton();
    void panelButtons_data();
    void panelButtons();
    void escapeUnmarksAll();
    void panelClosesAndKeepsTheSwitches_data();
    void panelClosesAndKeepsTheSwitches();

private:
    void openPanel();
    std::unique_ptr<TMainF> w;
};

void TestPrint::init()
{
    clearDataDir();
    w = std::make_unique<TMainF>();
    w->show();
    w->activateWindow();
    // Key and mouse clicks, Esc above all, reach the window only once it is active.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
}

void TestPrint::openPanel()
{
    w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"))->setCurrentIndex(4);
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("btnShowPartialPrintPanel")), Qt::LeftButton);
    QVERIFY(w->partialPrintPanel()->isVisible());
}

void TestPrint::panelShowsEverySwitch()
{
    openPanel();
    QVERIFY(w->action(QStringLiteral("acShowPartialPrintPanel"))->isChecked());
    QVERIFY(w->findChild<QToolButton *>(QStringLiteral("btnShowPartialPrintPanel"))->isChecked());
    const QList<QCheckBox *> boxes = w->partialPrintPanel()->findChildren<QCheckBox *>();
    // The boxes are expected in the same order as partSwitches, which the text comparison and the
    // separator check rely on.
    QCOMPARE(boxes.size(), 8);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(boxes.at(i)->text(), w->partSwitches().at(i)->text());
        QVERIFY(boxes.at(i)->isChecked());
    }
    // The rule stands between the five switches of the inner spread and the three of the outer side.
    auto *rule = w->partialPrintPanel()->findChild<QFrame *>(QStringLiteral("PartialPrintSeparator"));
    QVERIFY(rule->y() > boxes.at(4)->y() && rule->y() < boxes.at(5)->y());
}

void TestPrint::switchOffWarnsOnTheButton()
{
    openPanel();
    auto *button = w->findChild<QToolButton *>(QStringLiteral("btnShowPartialPrintPanel"));
    QVERIFY(button->styleSheet().isEmpty());
    QSignalSpy redraws(w.get(), &TMainF::previewRedrawn);
    auto *marks = w->partialPrintPanel()->findChild<QCheckBox *>(QStringLiteral("cbPrintMarks"));
    clickBox(marks);
    QVERIFY(!w->action(QStringLiteral("acPrintMarks"))->isChecked());
    QVERIFY(!marks->isChecked());
    QVERIFY(!w->model().parts.Marks);
    // One click must cause exactly one preview redraw, although the box, the action and the model
    // flag all change.
    QCOMPARE(redraws.count(), 1);
    // While any part is switched off the button is styled red and bold; switching it back on must
    // leave the style sheet empty again.
    QVERIFY(button->styleSheet().contains(QLatin1String("red")));
    QVERIFY(button->styleSheet().contains(QLatin1String("bold")));
    clickBox(marks);
    QVERIFY(w->model().parts.Marks);
    QVERIFY(button->styleSheet().isEmpty());
}

void TestPrint::panelButtons_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("after");
    QTest::newRow("mark all") << "01010101" << "btnPrintAll" << "11111111";
    QTest::newRow("unmark all") << "11111111" << "btnPrintNothing" << "00000000";
    // Invert flips each switch: "11110111" becomes "00001000", so only the marks switch ends up
    // on.
    QTest::newRow("invert with only the marks off") << "11110111" << "btnPrintInvert" << "00001000";
}

void TestPrint::panelButtons()
{
    QFETCH(QString, before);
    QFETCH(QString, button);
    QFETCH(QString, after);
    openPanel();
    // The starting state is set directly on the actions before the spy exists, so only the
    // button's own redraw is counted.
    for (int i = 0; i < 8; ++i)
        w->partSwitches().at(i)->setChecked(before.at(i) == QLatin1Char('1'));
    QSignalSpy redraws(w.get(), &TMainF::previewRedrawn);
    QTest::mouseClick(w->partialPrintPanel()->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(ticks(*w), after);
    QCOMPARE(redraws.count(), 1);
    // allOn and an empty warning style hold only when all eight switches end up on; the fifth
    // character is the marks switch.
    QCOMPARE(w->model().parts.allOn(), after == QLatin1String("11111111"));
    QCOMPARE(w->model().parts.Marks, after.at(4) == QLatin1Char('1'));
    QCOMPARE(w->findChild<QToolButton *>(QStringLiteral("btnShowPartialPrintPanel"))->styleSheet().isEmpty(),
             after == QLatin1String("11111111"));
}

void TestPrint::escapeUnmarksAll()
{
    openPanel();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QCOMPARE(ticks(*w), QStringLiteral("00000000"));
    // With the panel closed, Esc changes nothing.
    w->findChild<QPushButton *>(QStringLiteral("btnPrintAll"))->click();
    w->findChild<QPushButton *>(QStringLiteral("btnHidePartialPrintPanel"))->click();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QCOMPARE(ticks(*w), QStringLiteral("11111111"));
}

void TestPrint::panelClosesAndKeepsTheSwitches_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Закрити") << "close";
    QTest::newRow("a graduate chosen") << "graduate";
    QTest::newRow("another ribbon page") << "page";
}

void TestPrint::panelClosesAndKeepsTheSwitches()
{
    QFETCH(QString, how);
    TPupil a, b;
    a.FIO = QStringLiteral("Іваненко Іван");
    b.FIO = QStringLiteral("Петренко Петро");
    // Two pupils are needed so that item(1) exists for the graduate row.
    w->model().Pupils = {a, b};
    w->fillPupilList();
    openPanel();
    clickBox(w->partialPrintPanel()->findChild<QCheckBox *>(QStringLiteral("cbPrintFIO")));
    if (how == QLatin1String("close"))
        QTest::mouseClick(w->partialPrintPanel()->btnHidePartialPrintPanel, Qt::LeftButton);
    else if (how == QLatin1String("graduate"))
        QTest::mouseClick(w->pupilList()->viewport(), Qt::LeftButton, {},
                          w->pupilList()->visualItemRect(w->pupilList()->item(1)).center());
    else
        w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"))->setCurrentIndex(1);
    QVERIFY(!w->partialPrintPanel()->isVisible());
    QVERIFY(!w->action(QStringLiteral("acShowPartialPrintPanel"))->isChecked());
    // Whichever way the panel closes, the name switch turned off above, second in order, stays
    // off: "10111111".
    QCOMPARE(ticks(*w), QStringLiteral("10111111"));
}

BLANKAR_TEST_MAIN(TestPrint)
#include "tst_print.moc"
