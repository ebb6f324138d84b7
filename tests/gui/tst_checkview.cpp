// The check of the group where the user looks: the marks and tooltips of the
// graduate list, kept up to date, and the "Перевірка" panel that leads to
// the graduate and side a finding concerns.

#include "guitest.h"

#include "gui/check/checkcontroller.h"
#include "gui/check/checkpanel.h"
#include "gui/shareddata/shareddatapanels.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

class TestCheckView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { w.reset(); }

    void listMarks();
    void marksFollowTheTableOptions();
    void marksFollowTheGroupData();
    void panelLeadsToTheFinding();

private:
    void loadGroup();
    int mark(int row) const { return w->graduateList()->item(row)->data(CheckController::MarkRole).toInt(); }
    QString tip(int row) const { return w->graduateList()->item(row)->toolTip(); }
    std::unique_ptr<MainWindow> w;
};

void TestCheckView::init()
{
    clearDataDir();
    MessageBox::setTestMode(true);
    FileDialog::setTestMode(true);
    w = std::make_unique<MainWindow>();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
}

// Three graduates as an import leaves them; the second has no series, the
// third takes 31 subjects, one more than the table holds without its extra rows.
void TestCheckView::loadGroup()
{
    Document &d = w->document();
    completeGroupData(d.groupData);
    for (int i = 1; i <= 31; ++i)
        d.subjectNames << QStringLiteral("Предмет %1").arg(i);
    d.attestationNames = {QStringLiteral("Кваліфікаційна атестація")};
    d.graduates = {
        sampleGraduate(QStringLiteral("Іваненко Петро Іванович"), QStringLiteral("ч"), QStringLiteral("10000001")),
        sampleGraduate(QStringLiteral("Петренко Ольга Петрівна"), QStringLiteral("ж"), QStringLiteral("10000002")),
        sampleGraduate(QStringLiteral("Сидоренко Семен Семенович"), QStringLiteral("ч"), QStringLiteral("10000003"))};
    d.graduates[1].series.clear();
    Graduate &many = d.graduates[2];
    many.marks.clear();
    for (int i = 0; i < 31; ++i)
        many.marks << QStringLiteral("10");
    many.subjectCount = 31;
    w->fillGraduateList();
    w->selectGraduate(0);
}

void TestCheckView::listMarks()
{
    loadGroup();
    QTRY_COMPARE(mark(1), int(CheckController::ErrorMark));
    QCOMPARE(mark(0), int(CheckController::NoMark));
    QCOMPARE(mark(2), int(CheckController::ErrorMark));
    QVERIFY(w->graduateList()->item(0)->icon().isNull());
    QVERIFY(!w->graduateList()->item(1)->icon().isNull());
    QVERIFY(tip(0).isEmpty());
    QCOMPARE(tip(1), QStringLiteral("<b>Помилка</b> (с. 2-3): Не вказано серію додатка."));
    QVERIFY2(tip(2).contains(QStringLiteral("«Предмет 31», «Кваліфікаційна атестація»")), qPrintable(tip(2)));

    // A new list starts from the findings anew: a graduate that was fine can have an error now.
    Document &d = w->document();
    std::swap(d.graduates[0], d.graduates[1]);
    w->fillGraduateList();
    QTRY_COMPARE(mark(0), int(CheckController::ErrorMark));
    QTRY_COMPARE(mark(1), int(CheckController::NoMark));
    QVERIFY(w->graduateList()->item(1)->icon().isNull());
}

void TestCheckView::marksFollowTheTableOptions()
{
    loadGroup();
    QTRY_COMPARE(mark(2), int(CheckController::ErrorMark));
    // The extra row at the bottom of the left page makes room for the 31st subject.
    w->findChild<QAction *>(QStringLiteral("mAllowDopBottomRow"))->trigger();
    QVERIFY(w->viewState()->tableOptions().useExtraBottomRow);
    QTRY_COMPARE(mark(2), int(CheckController::NoMark));
    QVERIFY(tip(2).isEmpty());
    w->findChild<QAction *>(QStringLiteral("mAllowDopBottomRow"))->trigger();
    QTRY_COMPARE(mark(2), int(CheckController::ErrorMark));
}

// Group data typed in the panels are checked as they are typed; they mark
// the panel's list, not the graduates.
void TestCheckView::marksFollowTheGroupData()
{
    loadGroup();
    auto *check = w->checkController();
    QTRY_VERIFY(check->findings().size() == 2);
    w->action(QStringLiteral("acSharedData"))->trigger();
    auto *back = w->findChild<BackSharedDataPanel *>();
    QVERIFY(back);
    auto *director = back->findChild<QLineEdit *>(QStringLiteral("edDirector"));
    QVERIFY(director);
    QTest::keyClicks(director, QStringLiteral("Melnyk"));
    QCOMPARE(w->document().groupData.director, QStringLiteral("Melnyk"));
    director->selectAll();
    QTest::keyClick(director, Qt::Key_Backspace);
    QTRY_COMPARE(check->findings().size(), 3);
    QCOMPARE(check->findings().constFirst().code, QStringLiteral("director-empty"));
    QCOMPARE(mark(0), int(CheckController::NoMark));
    QTest::keyClicks(director, QStringLiteral("Melnyk"));
    QTRY_COMPARE(check->findings().size(), 2);
}

void TestCheckView::panelLeadsToTheFinding()
{
    loadGroup();
    Document &d = w->document();
    d.groupData.director.clear();
    w->checkController()->refresh();

    w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"))->setCurrentIndex(4);
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("btnShowCheckPanel")), Qt::LeftButton);
    CheckPanel *panel = w->checkPanel();
    QVERIFY(panel->isVisible());
    QTreeWidget *list = panel->list();
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Спільні дані"));
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("с. 1-4"));
    QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("Не вказано директора."));
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("Петренко Ольга Петрівна"));
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("lblCheckSummary"))->text(),
             QStringLiteral("Помилок: 3, попереджень: 0"));

    auto click = [list](int index) {
        QTreeWidgetItem *item = list->topLevelItem(index);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
    };
    // The graduate's finding: that graduate, on the inner spread.
    click(1);
    QCOMPARE(w->viewState()->currentRow(), 1);
    QCOMPARE(w->graduateList()->currentRow(), 1);
    QVERIFY(!w->viewState()->backSide());
    // The group's finding on the outer side: the graduate stays, the blank turns.
    click(0);
    QCOMPARE(w->viewState()->currentRow(), 1);
    QVERIFY(w->viewState()->backSide());
    QVERIFY(w->action(QStringLiteral("acSideSwitch"))->isChecked());
    click(2);
    QCOMPARE(w->viewState()->currentRow(), 2);
    QVERIFY(!w->viewState()->backSide());

    // Fixed data leave the panel's list.
    d.groupData.director = QStringLiteral("Мельник");
    w->checkController()->refresh();
    QCOMPARE(list->topLevelItemCount(), 2);

    w->action(QStringLiteral("acShowCheckPanel"))->trigger();
    QVERIFY(!panel->isVisible());
}

BLANKAR_TEST_MAIN(TestCheckView)
#include "tst_checkview.moc"
