#include "testsupport.h"

#include "app/helptexts.h"
#include "app/mainwindow.h"
#include "data/pupil.h"
#include "data/shareddatapanels.h"
#include "data/vocabulary.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

class TestData : public QObject
{
    Q_OBJECT

private slots:
    void markWordLookup_data();
    void markWordLookup();
    void genderEnding_data();
    void genderEnding();
    void vocabularyTables();
    void splitFio_data();
    void splitFio();
    void gender_data();
    void gender();

    void confirmSchoolLines_data();
    void confirmSchoolLines();
    void cancelKeepsWhatTakesEffectAtOnce();
    void backPanelTogglesWithoutChangingValues();
};

void TestData::markWordLookup_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ЗВ") << "ЗВ" << "звільнен";
    QTest::newRow("Зв") << "Зв" << "звільнен";
    QTest::newRow("зв") << "зв" << "звільнен";
    QTest::newRow("зв with a trailing space") << "зв " << "";
    QTest::newRow("10") << "10" << "десять";
    QTest::newRow("10.0") << "10.0" << "";
    QTest::newRow("010") << "010" << "";
    QTest::newRow("10,5") << "10,5" << "";
    QTest::newRow("зарах.") << "зарах." << "зараховано";
    QTest::newRow("ЗАРАХ.") << "ЗАРАХ." << "зараховано";
    QTest::newRow("зарахов") << "зарахов" << "";
    QTest::newRow("на") << "на" << "не атестован";
    QTest::newRow("НА") << "НА" << "не атестован";
    QTest::newRow("п'ять") << "5" << "п'ять";
    QTest::newRow("empty") << "" << "";
}

void TestData::markWordLookup()
{
    QFETCH(QString, key);
    QTEST(Vocabulary().markWord(key), "expected");
}

void TestData::genderEnding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("female");
    QTest::addColumn<QString>("expected");
    QTest::newRow("звільнен, female") << "звільнен" << true << "звільнена";
    QTest::newRow("звільнен, male") << "звільнен" << false << "звільнений";
    QTest::newRow("не атестован, female") << "не атестован" << true << "не атестована";
    QTest::newRow("не атестован, male") << "не атестован" << false << "не атестований";
    QTest::newRow("other case is not a stem") << "Звільнен" << true << "Звільнен";
    QTest::newRow("other word") << "десять" << true << "десять";
}

void TestData::genderEnding()
{
    QFETCH(QString, text);
    QFETCH(bool, female);
    QTEST(Vocabulary::withGenderEnding(text, female), "expected");
}

void TestData::vocabularyTables()
{
    const Vocabulary v;
    QCOMPARE(v.MarkWords().size(), 21);
    QCOMPARE(v.MarkWords().first(), QStringLiteral("1=один"));
    QCOMPARE(v.MarkWords().at(12), QStringLiteral("на=не атестован"));
    QCOMPARE(v.MarkWords().last(), QStringLiteral("звільн.=звільнен"));
    QCOMPARE(v.MonthNames().size(), 13);
    QCOMPARE(v.monthName(0), QStringLiteral(" "));
    QCOMPARE(v.monthName(1), QStringLiteral("січня"));
    QCOMPARE(v.monthName(3), QStringLiteral("березня"));
    QCOMPARE(v.monthName(12), QStringLiteral("грудня"));
}

void TestData::splitFio_data()
{
    QTest::addColumn<QString>("fio");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    QTest::newRow("three words") << "Перше-Друге Третє Четверте" << "Перше-Друге" << "Третє Четверте";
    QTest::newRow("underscore in surname") << "Перше_Друге Третє" << "Перше Друге" << "Третє";
    QTest::newRow("no space") << "Перше_Друге" << "Перше Друге" << "";
    QTest::newRow("underscore after the surname stays") << "Перше Друге_Третє" << "Перше" << "Друге_Третє";
    QTest::newRow("empty") << "" << "" << "";
}

void TestData::splitFio()
{
    QFETCH(QString, fio);
    const FioLines lines = ::splitFio(fio);
    QTEST(lines.line1, "line1");
    QTEST(lines.line2, "line2");
}

void TestData::gender_data()
{
    QTest::addColumn<QString>("gender");
    QTest::addColumn<bool>("female");
    QTest::newRow("ж") << "ж" << true;
    QTest::newRow("Ж") << "Ж" << true;
    QTest::newRow("ч") << "ч" << false;
    QTest::newRow("Latin M") << "M" << false;
    QTest::newRow("empty") << "" << false;
}

void TestData::gender()
{
    QFETCH(QString, gender);
    QFETCH(bool, female);
    QCOMPARE(isFemale(gender), female);
    QCOMPARE(topGenderEnding(isFemale(gender)), female ? QStringLiteral("лась") : QStringLiteral("вся"));
    QCOMPARE(lowerGenderEnding(isFemale(gender)), female ? QStringLiteral("ла") : QStringLiteral("в"));
}

void TestData::confirmSchoolLines_data()
{
    QTest::addColumn<QString>("school1");
    QTest::addColumn<QString>("school2");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("both empty") << "" << "" << true;
    QTest::newRow("only the second") << "" << "училищі №5" << true;
    QTest::newRow("two lines") << "Вищому професійному" << "училищі №5" << true;
    QTest::newRow("identical") << "училищі №5" << "училищі №5" << false;
    QTest::newRow("differ in case only") << "училищі №5" << "Училищі №5" << true;
    QTest::newRow("differ by a trailing space") << "училищі №5" << "училищі №5 " << true;
}

void TestData::confirmSchoolLines()
{
    QFETCH(QString, school1);
    QFETCH(QString, school2);
    QFETCH(bool, accepted);
    TMainF w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    MessageBox::clearShown();
    w.action(QStringLiteral("acSharedData"))->trigger();
    TSharedDataPanel *panel = w.sharedDataPanel();
    QVERIFY(panel->isVisible());
    panel->edSchool1->setText(school1);
    panel->edSchool2->setText(school2);
    panel->edProfession1->setText(QStringLiteral("Кухар"));
    QTest::mouseClick(panel->btnOK, Qt::LeftButton);

    QCOMPARE(panel->isVisible(), !accepted);
    QCOMPARE(w.action(QStringLiteral("acSharedData"))->isChecked(), !accepted);
    QCOMPARE(w.model().shared.SchoolName1, accepted ? school1 : QString());
    QCOMPARE(w.model().shared.SchoolName2, accepted ? school2 : QString());
    QCOMPARE(w.model().shared.Profession1, accepted ? QStringLiteral("Кухар") : QString());
    if (accepted) {
        QVERIFY(MessageBox::shown().isEmpty());
        QCOMPARE(w.helpText(), HelpTexts::HelpStart().constFirst() + QStringLiteral("\r\r"));
    } else {
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().first().text,
                 QStringLiteral("Два рядки назви навчального закладу НЕ повинні дублюватися!\r"
                                "Вони потрібні для розділення назви на дві частини"));
        QVERIFY(panel->edSchool1->hasFocus());
    }
}

void TestData::cancelKeepsWhatTakesEffectAtOnce()
{
    TMainF w;
    w.show();
    w.model().shared.Profession1 = QStringLiteral("Кухар");
    w.setSharedFields();
    w.action(QStringLiteral("acSharedData"))->trigger();
    TSharedDataPanel *panel = w.sharedDataPanel();
    const QDate begin(2014, 3, 5);
    panel->dtpBeginDate->setDate(begin);
    panel->edProfession1->setText(QStringLiteral("Кондитер"));
    w.backSharedDataPanel()->edDirector->setText(QStringLiteral("Коваль О. П."));
    QTest::mouseClick(panel->btnCancel, Qt::LeftButton);

    QVERIFY(!panel->isVisible());
    QVERIFY(!w.action(QStringLiteral("acSharedData"))->isChecked());
    QCOMPARE(w.model().shared.BeginDate, begin);
    QCOMPARE(w.model().shared.Director, QStringLiteral("Коваль О. П."));
    QCOMPARE(w.model().shared.Profession1, QStringLiteral("Кухар"));
    QCOMPARE(panel->edProfession1->text(), QStringLiteral("Кондитер"));
}

void TestData::backPanelTogglesWithoutChangingValues()
{
    TMainF w;
    w.show();
    w.model().shared.Qualification = {QStringLiteral("Кухар"), QString(), QStringLiteral("3 розряду")};
    w.model().shared.Golova = QStringLiteral("Петренко П. П.");
    w.setSharedFields();
    const SharedData before = w.model().shared;
    w.action(QStringLiteral("acSharedData"))->trigger();
    TBackSharedDataPanel *back = w.backSharedDataPanel();
    QVERIFY(!back->isVisible());
    QTest::mouseClick(w.sharedDataPanel()->btnBackSharedData, Qt::LeftButton);
    QVERIFY(back->isVisible());
    QCOMPARE(back->y() + back->height(), w.sharedDataPanel()->y() + w.sharedDataPanel()->height());
    QTest::mouseClick(w.sharedDataPanel()->btnBackSharedData, Qt::LeftButton);
    QVERIFY(!back->isVisible());
    QCOMPARE(w.model().shared.Qualification, before.Qualification);
    QCOMPARE(w.model().shared.Golova, before.Golova);
    QCOMPARE(back->qualificationLines(), before.Qualification);
}

BLANKAR_TEST_MAIN(TestData)
#include "tst_data.moc"
