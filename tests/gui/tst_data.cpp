/*
 * Drives the main window the way a user would and checks what ends up in the document's group
 * data, in the data directory, in back-page .bdf files and in the graduate list. Each test
 * triggers named actions, types into child widgets found by object name and clicks panel buttons,
 * then reads the results through the document, the list widget, an INI reader, signal spies and
 * MessageBox::shown(). Before every test, init() empties the data directory and forgets recorded
 * message boxes, so no files or messages carry over from one test to the next. File dialogs are
 * given their answer beforehand with FileDialog::setNextFileName, and imports run until
 * ImportController::finished is seen.
 */
#include "guitest.h"

#include "core/document/backdatafile.h"
#include "core/document/filecrypt.h"
#include "core/document/graduate.h"
#include "core/document/settingsstore.h"
#include "core/util/ini.h"
#include "core/util/textcodec.h"
#include "gui/app/helptexts.h"
#include "gui/app/mainwindow.h"
#include "gui/import/importcontroller.h"
#include "gui/preview/previewview.h"
#include "gui/shareddata/shareddatapanels.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <memory>

namespace {

// Hidden files are listed too, and sorted by name, so a test can compare against an exact list; an
// empty list means nothing has been written yet.
QStringList dataDirFiles()
{
    return QDir(Paths::dataDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The fields of the shared-data panels, found as the user's tools find them: by name.
template<class Widget> Widget *field(const QWidget &window, const char *name)
{
    // findChild searches all descendants, not only direct children. qFatal ends the whole run
    // instead of returning null, so callers dereference the result without a check.
    Widget *w = window.findChild<Widget *>(QLatin1String(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}
// Returns the first panel of that type, or null when there is none; the helpers below dereference
// it without checking.
SharedDataPanel *sharedPanel(const QWidget &window)
{
    return window.findChild<SharedDataPanel *>();
}
BackSharedDataPanel *backPanel(const QWidget &window)
{
    return window.findChild<BackSharedDataPanel *>();
}
// The search is limited to the shared panel, so a button with the same object name elsewhere in
// the window is never picked.
QPushButton *sharedButton(const QWidget &window, const char *name)
{
    return field<QPushButton>(*sharedPanel(window), name);
}
// These are the lines as the back panel itself reports them, which tests compare with the group
// data to see that both agree.
QStringList qualificationLines(const QWidget &window)
{
    return backPanel(window)->qualificationLines();
}
// Each list item becomes one paragraph and an empty item becomes a blank line, e.g. {"Кухар", "",
// "3 розряду"} gives three paragraphs with the middle one empty.
void setQualification(const QWidget &window, const QStringList &lines)
{
    field<QPlainTextEdit>(window, "mmQualification")->setPlainText(lines.join(QLatin1Char('\n')));
}
ImportController *importer(const QWidget &window)
{
    return window.findChild<ImportController *>();
}

// Receives what the program hands to the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL in order of arrival; tests use its size to tell whether a further request reached
    // the desktop.
    QList<QUrl> urls;
public slots:
    // Must be a slot named "open", because QDesktopServices::setUrlHandler is given this object
    // and the method name as a string.
    void open(const QUrl &url) { urls << url; }
};

// Closes every pop-up menu as soon as it shows, noting which it was.
class PopupCloser : public QObject
{
public:
    // Object names of the closed menus in the order they appeared; a menu without a name adds an
    // empty string.
    QStringList shown;
    PopupCloser()
    {
        // Polling is used because a menu shown with exec() blocks in its own event loop; this
        // timer still fires inside that loop, closes the menu and lets the blocked code go on.
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // When no popup is active, or it is not a QMenu, the tick does nothing.
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                shown << menu->objectName();
                menu->close();
            }
        });
        // The timer starts in the constructor, so the closer must exist before the code that opens
        // menus runs; it keeps polling until the object is destroyed.
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// Returns null if the window is not exposed in time, which callers catch with QVERIFY. Recorded
// messages are cleared only after showing, so anything raised during startup does not count in a
// test's expectations.
std::unique_ptr<MainWindow> shownWindow()
{
    auto w = std::make_unique<MainWindow>();
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    MessageBox::clearShown();
    return w;
}

QString ribbonPage(const MainWindow &w)
{
    // Neither the tab widget nor its current page is checked for null.
    return w.findChild<QTabWidget *>(QStringLiteral("sPageControl1"))->currentWidget()->objectName();
}

QStringList listItems(const MainWindow &w)
{
    QStringList items;
    // Texts in display order, so a comparison also checks the ordering of the list.
    for (int i = 0; i < w.graduateList()->count(); ++i)
        items << w.graduateList()->item(i)->text();
    return items;
}

}  // namespace

// Each private slot is one test; Qt Test calls init() before every test, and a slot ending in
// _data supplies rows to the test of the same name.
class TestData : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Done before each test so files written by an earlier test do not change what this one
        // reads.
        clearDataDir();
        MessageBox::clearShown();
    }
    void initTestCase();

    // Shared data panels
    void confirmSchoolLines_data();
    void confirmSchoolLines();
    void cancelKeepsWhatTakesEffectAtOnce();
    void backPanelTogglesWithoutChangingValues();

    // Settings store
    void firstStartAndRestart();

    // Back-page data commands
    void backDataRoundTrip_data();
    void backDataRoundTrip();
    void longQualificationWrapsInTheBox();
    void backDataFromAnOldInstallation();
    void backDataReplacesAnEarlierSet();
    void backDataCommandsFollowTheSide();
    void backDataUnwritable();

    // Import in the main window
    void windowImport();
    void windowImportFromDropAndCommandLine();
    void windowImportFailureKeepsList_data();
    void windowImportFailureKeepsList();
    void windowManyMarksMenu_data();
    void windowManyMarksMenu();
    void windowStopBeforeReading();
    void windowOpenTemplate();
};

// Runs once, before the first test.
void TestData::initTestCase()
{
    // Cell texts follow the user's locale: the sheets' users are Ukrainian.
    QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
}

void TestData::confirmSchoolLines_data()
{
    // A row is rejected only when both school lines are identical. The rows show that the
    // comparison is case-sensitive and does not trim: a changed capital letter or a trailing space
    // is enough for acceptance.
    QTest::addColumn<QString>("school1");
    QTest::addColumn<QString>("school2");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("both empty") << ""
                                << "" << true;
    QTest::newRow("only the second") << ""
                                     << "училищі №5" << true;
    QTest::newRow("two lines") << "Вищому професійному"
                               << "училищі №5" << true;
    QTest::newRow("identical") << "училищі №5"
                               << "училищі №5" << false;
    QTest::newRow("differ in case only") << "училищі №5"
                                         << "Училищі №5" << true;
    QTest::newRow("differ by a trailing space") << "училищі №5"
                                                << "училищі №5 " << true;
}

void TestData::confirmSchoolLines()
{
    QFETCH(QString, school1);
    QFETCH(QString, school2);
    QFETCH(bool, accepted);
    MainWindow w;
    w.show();
    w.activateWindow();
    // The window has to be active because the rejection case checks which field has keyboard
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Cleared after showing so that only a message caused by the OK click is counted.
    MessageBox::clearShown();
    w.action(QStringLiteral("acSharedData"))->trigger();
    SharedDataPanel *panel = sharedPanel(w);
    QVERIFY(panel->isVisible());
    field<QLineEdit>(w, "edSchool1")->setText(school1);
    field<QLineEdit>(w, "edSchool2")->setText(school2);
    field<QLineEdit>(w, "edProfession1")->setText(QStringLiteral("Кухар"));
    QTest::mouseClick(sharedButton(w, "btnOK"), Qt::LeftButton);

    // On rejection, the panel stays open and the action stays checked. No field is applied, not
    // even the profession that was correct, so either all three lines take effect or none does.
    QCOMPARE(panel->isVisible(), !accepted);
    QCOMPARE(w.action(QStringLiteral("acSharedData"))->isChecked(), !accepted);
    QCOMPARE(w.document().groupData.schoolLine1, accepted ? school1 : QString());
    QCOMPARE(w.document().groupData.schoolLine2, accepted ? school2 : QString());
    QCOMPARE(w.document().groupData.professionLine1, accepted ? QStringLiteral("Кухар") : QString());
    if (accepted) {
        QVERIFY(MessageBox::shown().isEmpty());
        // After acceptance, the help text is the first start text followed by two carriage
        // returns.
        QCOMPARE(w.helpText(), HelpTexts::start().constFirst() + QStringLiteral("\r\r"));
    } else {
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().first().text,
                 QStringLiteral("Два рядки назви навчального закладу НЕ повинні дублюватися!\r"
                                "Вони потрібні для розділення назви на дві частини"));
        // After the warning, focus goes back to the first school line so the user can correct it.
        QVERIFY(field<QLineEdit>(w, "edSchool1")->hasFocus());
    }
}

// Shows that the panel's fields take effect in two ways. The begin date and the director apply
// while they are edited; the profession applies only on OK. Cancel undoes neither kind.
void TestData::cancelKeepsWhatTakesEffectAtOnce()
{
    MainWindow w;
    w.show();
    QAction *sharedData = w.action(QStringLiteral("acSharedData"));
    SharedDataPanel *panel = sharedPanel(w);
    sharedData->trigger();
    // The first round sets a confirmed profession that the cancelled second round must leave
    // untouched.
    field<QLineEdit>(w, "edProfession1")->setText(QStringLiteral("Кухар"));
    QTest::mouseClick(sharedButton(w, "btnOK"), Qt::LeftButton);
    QCOMPARE(w.document().groupData.professionLine1, QStringLiteral("Кухар"));

    sharedData->trigger();
    const QDate begin(2014, 3, 5);
    field<QDateEdit>(w, "dtpBeginDate")->setDate(begin);
    QCOMPARE(w.document().groupData.studyStart, begin);  // in force at once
    field<QLineEdit>(w, "edProfession1")->setText(QStringLiteral("Кондитер"));
    QCOMPARE(w.document().groupData.professionLine1, QStringLiteral("Кухар"));  // only on confirmation
    field<QLineEdit>(w, "edDirector")->setText(QStringLiteral("Коваль О. П."));
    // The director was typed during the round that is now cancelled, yet it must remain in force.
    QTest::mouseClick(sharedButton(w, "btnCancel"), Qt::LeftButton);

    QVERIFY(!panel->isVisible());
    QVERIFY(!w.action(QStringLiteral("acSharedData"))->isChecked());
    QCOMPARE(w.document().groupData.studyStart, begin);
    QCOMPARE(w.document().groupData.director, QStringLiteral("Коваль О. П."));
    QCOMPARE(w.document().groupData.professionLine1, QStringLiteral("Кухар"));
    // Cancel hides the panel without resetting its editors, so the discarded text is still shown.
    QCOMPARE(field<QLineEdit>(w, "edProfession1")->text(), QStringLiteral("Кондитер"));
}

void TestData::backPanelTogglesWithoutChangingValues()
{
    MainWindow w;
    w.show();
    w.action(QStringLiteral("acSharedData"))->trigger();
    BackSharedDataPanel *back = backPanel(w);
    QVERIFY(!back->isVisible());
    // The back panel starts hidden and is toggled by this button of the shared panel.
    QTest::mouseClick(sharedButton(w, "btnBackSharedData"), Qt::LeftButton);
    QVERIFY(back->isVisible());
    // The back panel is placed so its bottom edge lines up with the shared panel's bottom edge.
    QCOMPARE(back->y() + back->height(), sharedPanel(w)->y() + sharedPanel(w)->height());
    // The back-page data are in force as they are typed.
    setQualification(w, {QStringLiteral("Кухар"), QString(), QStringLiteral("3 розряду")});
    field<QLineEdit>(w, "edGolova")->setText(QStringLiteral("Петренко П. П."));
    // Taken before toggling so that hiding and showing the panel can be shown to change none of
    // these values.
    const GroupData before = w.document().groupData;
    QCOMPARE(before.qualificationLines, QStringList({"Кухар", "", "3 розряду"}));
    QCOMPARE(before.commissionHead, QStringLiteral("Петренко П. П."));

    QTest::mouseClick(sharedButton(w, "btnBackSharedData"), Qt::LeftButton);
    QVERIFY(!back->isVisible());
    QTest::mouseClick(sharedButton(w, "btnBackSharedData"), Qt::LeftButton);
    QVERIFY(back->isVisible());
    QCOMPARE(w.document().groupData.qualificationLines, before.qualificationLines);
    QCOMPARE(w.document().groupData.commissionHead, before.commissionHead);
    // After the panel is shown again, it displays the same lines the group data hold.
    QCOMPARE(qualificationLines(w), before.qualificationLines);
}

void TestData::firstStartAndRestart()
{
    clearDataDir();
    QFont bigName;
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Starting the program writes nothing; the first file appears only when the shared data
        // are confirmed.
        QCOMPARE(dataDirFiles(), QStringList());
        QCOMPARE(w.document().groupData.studyStart, QDate::currentDate());
        QVERIFY(w.findChild<QCheckBox *>("cbAutoNext")->isChecked());
        QVERIFY(w.findChild<QCheckBox *>("cbAutoCheckUpdate")->isChecked());
        QVERIFY(!w.action("mDpaAfterSubjects")->isChecked());
        QVERIFY(w.action("acFitLongTexts")->isChecked());
        QVERIFY(w.viewState()->tableOptions().fitLongTexts);

        w.action("acSharedData")->trigger();
        field<QDateEdit>(w, "dtpBeginDate")->setDate(QDate(2021, 9, 1));
        field<QLineEdit>(w, "edSchool1")->setText(QStringLiteral("Вищому професійному училищі \"Лідер\""));
        field<QLineEdit>(w, "edSchool2")->setText(QStringLiteral("м. Києва"));
        field<QLineEdit>(w, "edProfession1")->setText(QStringLiteral("Кухар; кондитер"));
        field<QPlainTextEdit>(w, "mmQualification")->setPlainText(QStringLiteral("Кухар 4 розряду\n\nкондитер"));
        field<QLineEdit>(w, "edGolova")->setText(QStringLiteral("Бондар І. В."));
        QTest::mouseClick(sharedButton(w, "btnOK"), Qt::LeftButton);
        // Confirming writes exactly one file to the data directory.
        QCOMPARE(dataDirFiles(), QStringList({"common.dat"}));

        bigName = w.document().fonts.font(RoleFullName);
        bigName.setPointSize(16);
        w.document().fonts.setFont(RoleFullName, bigName);
        w.findChild<QCheckBox *>("cbAutoNext")->setChecked(false);
        w.action("mDpaAfterSubjects")->trigger();
        w.action("acFitLongTexts")->trigger();
        QVERIFY(!w.viewState()->tableOptions().fitLongTexts);
        // The path does not need to exist: only the name is stored and given back after the
        // restart.
        w.setLayoutFileName(QStringLiteral("/nowhere/Canon.blf"));
        // close() must return true, i.e. the window agreed to close, for the settings to have gone
        // through the normal close path.
        QVERIFY(w.close());
    }
    // Closing adds no second file; font, options and layout name are kept in the same common.dat.
    QCOMPARE(dataDirFiles(), QStringList({"common.dat"}));

    MainWindow again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    const GroupData &s = again.document().groupData;
    QCOMPARE(s.studyStart, QDate(2021, 9, 1));
    QCOMPARE(s.schoolLine1, QStringLiteral("Вищому професійному училищі \"Лідер\""));
    QCOMPARE(field<QLineEdit>(again, "edSchool2")->text(), QStringLiteral("м. Києва"));
    QCOMPARE(s.professionLine1, QStringLiteral("Кухар; кондитер"));
    QCOMPARE(field<QLineEdit>(again, "edProfession1")->text(), QStringLiteral("Кухар; кондитер"));
    // The blank middle paragraph typed before the restart does not come back: the stored lines
    // omit it.
    QCOMPARE(s.qualificationLines, QStringList({"Кухар 4 розряду", "кондитер"}));
    QCOMPARE(field<QLineEdit>(again, "edGolova")->text(), QStringLiteral("Бондар І. В."));
    QCOMPARE(again.document().fonts.font(RoleFullName).pointSize(), 16);
    QVERIFY(!again.findChild<QCheckBox *>("cbAutoNext")->isChecked());
    QVERIFY(again.action("mDpaAfterSubjects")->isChecked());
    QVERIFY(!again.action("acFitLongTexts")->isChecked());
    QVERIFY(!again.viewState()->tableOptions().fitLongTexts);
    QCOMPARE(again.layoutFileName(), QStringLiteral("/nowhere/Canon.blf"));
}

void TestData::backDataRoundTrip_data()
{
    // keysWritten is the number of LineN keys the save must write, which equals the memo's length.
    // reopened is what the panel shows after loading, always five lines: three saved lines are
    // padded with two empty ones, and seven are cut to the first five. An empty fourth line stays
    // in its place.
    QTest::addColumn<QStringList>("memo");
    QTest::addColumn<int>("keysWritten");
    QTest::addColumn<QStringList>("reopened");
    QTest::newRow("three lines") << QStringList({"Кухар", "4 розряду", "кондитер"}) << 3
                                 << QStringList({"Кухар", "4 розряду", "кондитер", "", ""});
    QTest::newRow("seven lines") << QStringList({"1", "2", "3", "", "5", "6", "7"}) << 7
                                 << QStringList({"1", "2", "3", "", "5"});
}

void TestData::longQualificationWrapsInTheBox()
{
    const QString typed =
        QStringLiteral("кваліфікованого робітника з професії слюсар з ремонту колісних транспортних засобів "
                       "третього розряду; водій автотранспортних засобів категорії С");
    QTemporaryDir dir;
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Switching to the back side is what enables the back-data commands, as
    // backDataCommandsFollowTheSide checks.
    w.action("acSideSwitch")->trigger();
    w.action("acSharedData")->trigger();
    QTest::mouseClick(sharedButton(w, "btnBackSharedData"), Qt::LeftButton);
    auto *box = field<QPlainTextEdit>(w, "mmQualification");
    // QTRY_VERIFY retries while events are processed, since the panel may become visible only
    // after the click has been handled.
    QTRY_VERIFY(box->isVisible());
    box->setFocus();
    box->insertPlainText(typed);  // as typed or pasted at the cursor
    // Return starts a second paragraph; the visual lines created by wrapping are not paragraphs
    // and are not stored separately.
    QTest::keyClick(box, Qt::Key_Return);
    box->insertPlainText(QStringLiteral("водія"));

    // The box wraps at its width instead of scrolling sideways.
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // A maximum of 0 means the horizontal scroll bar has no range, so nothing lies beyond the
    // box's width.
    QCOMPARE(box->horizontalScrollBar()->maximum(), 0);
    QVERIFY(box->document()->firstBlock().layout()->lineCount() > 1);
    // Stored as typed: one line per paragraph, in the group data and in a file.
    const QStringList paragraphs = {typed, QStringLiteral("водія")};
    QCOMPARE(w.document().groupData.qualificationLines, paragraphs);
    FileDialog::setNextFileName(dir.filePath("long.bdf"));
    w.action("acSaveBackData")->trigger();
    IniFile file;
    QVERIFY(file.load(dir.filePath("long.bdf")));
    QCOMPARE(file.readString(QStringLiteral("mmQualification"), QStringLiteral("Line1")), typed);
    QCOMPARE(file.readString(QStringLiteral("mmQualification"), QStringLiteral("Line2")), QStringLiteral("водія"));
    // Only as many LineN keys are written as there are paragraphs; the padding to five lines
    // happens only when a file is read.
    QVERIFY(!file.hasKey("mmQualification", QStringLiteral("Line3")));
}

void TestData::backDataRoundTrip()
{
    QFETCH(QStringList, memo);
    QFETCH(int, keysWritten);
    QFETCH(QStringList, reopened);
    QTemporaryDir dir;
    MainWindow w;
    w.show();
    // Without switching to the back side, the back-data commands stay disabled and the triggers
    // would do nothing.
    w.action("acSideSwitch")->trigger();
    setQualification(w, memo);
    field<QLineEdit>(w, "edGolova")->setText(QStringLiteral("Бондар І. В."));
    field<QLineEdit>(w, "edDirector")->setText(QStringLiteral("Коваль О. П."));

    // The name is given without an extension; the saved file is expected at group31.bdf, so the
    // extension is added.
    FileDialog::setNextFileName(dir.filePath("group31"));
    w.action("acSaveBackData")->trigger();
    // The filter has the form description|pattern.
    QCOMPARE(FileDialog::lastFilter(), QStringLiteral("Файли даних задньої сторінки (*.bdf)|*.bdf"));
    const QString saved = dir.filePath("group31.bdf");
    IniFile file;
    QVERIFY(file.load(saved));
    // Exactly keysWritten keys: Line3 is present and Line4 absent for three lines, and Line7
    // present and Line8 absent for seven.
    QVERIFY(file.hasKey("mmQualification", QStringLiteral("Line%1").arg(keysWritten)));
    QVERIFY(!file.hasKey("mmQualification", QStringLiteral("Line%1").arg(keysWritten + 1)));

    // Every back-page value is changed before reopening, so each one the test checks afterwards
    // must have come from the file.
    setQualification(w, {"інше"});
    field<QLineEdit>(w, "edGolova")->clear();
    field<QLineEdit>(w, "edDirector")->clear();
    // Clearing the editor clears the director in the group data at once.
    QCOMPARE(w.document().groupData.director, QString());
    // The spy is created before the open so that a redraw caused by loading is counted; more than
    // one redraw is allowed.
    QSignalSpy redraws(w.preview(), &PreviewView::redrawn);
    FileDialog::setNextFileName(saved);
    w.action("acOpenBackData")->trigger();
    QCOMPARE(qualificationLines(w), reopened);
    QCOMPARE(w.document().groupData.qualificationLines, reopened);
    QCOMPARE(w.document().groupData.commissionHead, QStringLiteral("Бондар І. В."));
    QCOMPARE(field<QLineEdit>(w, "edDirector")->text(), QStringLiteral("Коваль О. П."));
    QCOMPARE(w.document().groupData.director, QStringLiteral("Коваль О. П."));
    QVERIFY(redraws.count() >= 1);
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestData::backDataFromAnOldInstallation()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.bdf");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Written by an existing Windows installation: Windows-1251, CRLF, and no "Fields" section.
    f.write(TextCodec::toCp1251(QStringLiteral("[mmQualification]\r\nLine1=Оператор комп'ютерного набору\r\n"
                                               "Line2=II категорії\r\n")));
    f.close();
    MainWindow w;
    w.show();
    w.action("acSideSwitch")->trigger();
    // A value is typed first to show that opening a file without that key clears the field instead
    // of keeping it.
    field<QLineEdit>(w, "edGolova")->setText(QStringLiteral("стара назва"));
    FileDialog::setNextFileName(path);
    w.action("acOpenBackData")->trigger();
    // Two lines from the file, padded with three empty lines to five.
    QCOMPARE(qualificationLines(w), QStringList({"Оператор комп'ютерного набору", "II категорії", "", "", ""}));
    QCOMPARE(field<QLineEdit>(w, "edGolova")->text(), QString());
    QCOMPARE(w.document().groupData.commissionHead, QString());
}

void TestData::backDataReplacesAnEarlierSet()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("group.bdf");
    MainWindow w;
    w.show();
    w.action("acSideSwitch")->trigger();
    setQualification(w, {"A1", "A2", "A3", "A4", "A5"});
    FileDialog::setNextFileName(path);
    w.action("acSaveBackData")->trigger();
    // The second save writes fewer lines to the same path. The check below shows that none of the
    // earlier A3 to A5 lines remain in the file.
    setQualification(w, {"B1", "B2"});
    FileDialog::setNextFileName(path);
    w.action("acSaveBackData")->trigger();
    FileDialog::setNextFileName(path);
    w.action("acOpenBackData")->trigger();
    // Nothing of the earlier group's qualification comes back.
    QCOMPARE(qualificationLines(w), QStringList({"B1", "B2", "", "", ""}));
    QCOMPARE(w.document().groupData.qualificationLines, QStringList({"B1", "B2", "", "", ""}));
}

void TestData::backDataCommandsFollowTheSide()
{
    // The window is never shown here; only the enabled state of the actions and the values of the
    // fields matter.
    MainWindow w;
    QVERIFY(!w.action("acOpenBackData")->isEnabled());
    QVERIFY(!w.action("acSaveBackData")->isEnabled());
    w.action("acSideSwitch")->trigger();
    QVERIFY(w.action("acOpenBackData")->isEnabled());
    QVERIFY(w.action("acSaveBackData")->isEnabled());
    w.action("acSideSwitch")->trigger();
    QVERIFY(!w.action("acOpenBackData")->isEnabled());
    // Cancelling the dialog changes nothing.
    w.action("acSideSwitch")->trigger();
    field<QLineEdit>(w, "edDirector")->setText(QStringLiteral("Коваль"));
    // The director typed just before this open must survive in both the editor and the group data.
    w.action("acOpenBackData")->trigger();
    QCOMPARE(field<QLineEdit>(w, "edDirector")->text(), QStringLiteral("Коваль"));
    QCOMPARE(w.document().groupData.director, QStringLiteral("Коваль"));
}

void TestData::backDataUnwritable()
{
    QTemporaryDir dir;
    MainWindow w;
    w.show();
    w.action("acSideSwitch")->trigger();
    // The folder does not exist under the temporary directory, so the save must fail.
    FileDialog::setNextFileName(dir.filePath("no/such/folder/x.bdf"));
    w.action("acSaveBackData")->trigger();
    // Exactly one message: the failure is reported once, as an error whose text begins with the
    // given words.
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().icon, MessageBox::Error);
    QVERIFY(MessageBox::shown().first().text.startsWith(QStringLiteral("Не вдалося зберегти файл")));
}

void TestData::windowImportFromDropAndCommandLine()
{
    // A file named on the command line is imported once the window has been shown.
    {
        MainWindow w;
        w.openWhenShown(testDataPath("graduates.ods"));
        // Nothing is imported before the window is shown.
        QCOMPARE(w.importedFileName(), QString());
        w.show();
        // QTRY_COMPARE waits because the import completes only after event processing.
        QTRY_COMPARE(w.importedFileName(), testDataPath("graduates.ods"));
        QCOMPARE(w.graduateList()->count(), 3);
    }
    // Two sheets dropped at once: only the first is imported.
    auto w = shownWindow();
    QVERIFY(w);
    auto *mime = new QMimeData;
    mime->setUrls(
        {QUrl::fromLocalFile(testDataPath("no_subjects.xlsx")), QUrl::fromLocalFile(testDataPath("graduates.xlsx"))});
    const QPoint at = w->rect().center();
    // The drag-enter event comes first, as in a real drag, before the drop is delivered to the
    // window.
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &drop);
    QTRY_COMPARE(w->importedFileName(), testDataPath("no_subjects.xlsx"));
    // The pause gives a second file time to be imported if the drop had queued one, before the
    // list is checked.
    QTest::qWait(50);
    QCOMPARE(listItems(*w), QStringList {"Перший Учень"});
    // The events do not take ownership of the mime data, so it is deleted here after its last use.
    delete mime;
}

void TestData::windowImport()
{
    auto w = shownWindow();
    QVERIFY(w);
    const QString first = testDataPath("graduates.xlsx");
    FileDialog::setNextFileName(first);
    // The spy is attached before the import starts so that its finished signal cannot be missed.
    QSignalSpy ended(importer(*w), &ImportController::finished);
    w->action(QStringLiteral("acImportFromExcel"))->trigger();
    QVERIFY(ended.wait());

    QVERIFY(FileDialog::lastFilter().startsWith(QStringLiteral("Файли MS Excel (*.xls; *.xlsx)|*.xls;*.xlsx")));
    QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(MessageBox::shown().value(0).text));
    QCOMPARE(listItems(*w),
             QStringList({"Іваненко Петро Олексійович", "Коваль Марія Петрівна", "Сидоренко-Бойко_Анна Іванівна"}));
    QCOMPARE(w->graduateList()->currentRow(), 0);
    QCOMPARE(w->viewState()->currentRow(), 0);
    QCOMPARE(w->document().subjectNames.size(), 4);
    QCOMPARE(w->document().attestationNames.size(), 2);
    // The second graduate's first mark is kept as the three-space string the test expects from
    // this sheet.
    QCOMPARE(w->document().graduates.at(1).marks.at(0), QStringLiteral("   "));
    QCOMPARE(w->importedFileName(), first);
    QCOMPARE(w->windowTitle(), MainWindow::windowCaption(QString(), first));
    // The caption shows the imported file's base name in quotes, without its folder or extension.
    QVERIFY(w->windowTitle().contains(QStringLiteral("\"graduates\"")));
    QVERIFY(w->action(QStringLiteral("acPrint"))->isEnabled());
    QVERIFY(w->action(QStringLiteral("acSelectPrinter"))->isEnabled());
    QCOMPARE(w->helpText(), HelpTexts::graduates().join(QStringLiteral("\r\r")) + QStringLiteral("\r\r"));
    QVERIFY(!w->findChild<QFrame *>(QStringLiteral("WaitPanel"))->isVisible());
    QVERIFY(!QApplication::overrideCursor());
    // A successful import switches the ribbon to the print page.
    QCOMPARE(ribbonPage(*w), QStringLiteral("tshPrint"));

    // A second sheet, this time dropped: it replaces the first completely.
    const QString second = testDataPath("no_subjects.xlsx");
    // openFile replaces the subjects, graduates and marks of the first sheet, leaving nothing from
    // it behind.
    w->openFile(second);
    QVERIFY(ended.wait());
    QCOMPARE(listItems(*w), QStringList {"Перший Учень"});
    QVERIFY(w->document().subjectNames.isEmpty());
    QCOMPARE(w->document().graduates.size(), 1);
    QVERIFY(w->document().graduates.at(0).marks.isEmpty());
    QCOMPARE(w->importedFileName(), second);
    QVERIFY(w->windowTitle().contains(QStringLiteral("\"no_subjects\"")));

    // A sheet without graduates empties the list; printing stays enabled.
    w->openFile(testDataPath("empty_b3.xlsx"));
    QVERIFY(ended.wait());
    QCOMPARE(w->graduateList()->count(), 0);
    QVERIFY(w->document().graduates.isEmpty());
    // With an empty list, the view's current row is -1.
    QCOMPARE(w->viewState()->currentRow(), -1);
    QVERIFY(w->action(QStringLiteral("acPrint"))->isEnabled());
    QVERIFY(MessageBox::shown().isEmpty());

    // An import asked for while one runs is ignored: the first one ends as it would alone.
    ended.clear();
    importer(*w)->importWorkbook(first);
    QVERIFY(importer(*w)->isRunning());
    // Asked for while the first import is still running, according to the check just above.
    importer(*w)->importWorkbook(second);
    QVERIFY(ended.wait());
    // Waits a little after the first finished signal, so a second one, had the ignored request
    // started, would be counted.
    QTest::qWait(100);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(w->importedFileName(), first);
    QCOMPARE(w->graduateList()->count(), 3);
    QVERIFY(!importer(*w)->isRunning());
}

void TestData::windowImportFailureKeepsList_data()
{
    // Three unreadable or malformed sheets; each must fail with an error and leave the earlier
    // import in place.
    QTest::addColumn<QString>("file");
    QTest::newRow("truncated zip") << "truncated.xlsx";
    QTest::newRow("damaged xls") << "damaged_sst.xls";
    QTest::newRow("header without \"*\"") << "header_no_end.xlsx";
}

void TestData::windowImportFailureKeepsList()
{
    QFETCH(QString, file);
    auto w = shownWindow();
    QVERIFY(w);
    const QString good = testDataPath("graduates.ods");
    QVERIFY(importSheet(*w, good));
    // Page index 1 is the one the stop test reads as tshData. After the failed import, the test
    // expects tshPrint, so a failure still moves the ribbon page even though it keeps the list.
    w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"))->setCurrentIndex(1);
    const QStringList before = listItems(*w);
    QCOMPARE(before.size(), 3);

    QVERIFY(importSheet(*w, testDataPath(file)));
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().icon, MessageBox::Error);
    // The error text names the file with the platform's native separators.
    QVERIFY(MessageBox::shown().first().text.contains(QDir::toNativeSeparators(testDataPath(file))));
    QCOMPARE(listItems(*w), before);
    QCOMPARE(w->document().graduates.size(), 3);
    QCOMPARE(w->document().subjectNames.size(), 4);
    QCOMPARE(w->importedFileName(), good);
    QCOMPARE(w->windowTitle(), MainWindow::windowCaption(QString(), good));
    QVERIFY(!w->findChild<QFrame *>(QStringLiteral("WaitPanel"))->isVisible());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(ribbonPage(*w), QStringLiteral("tshPrint"));
}

void TestData::windowManyMarksMenu_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("menus");
    // 33 marks produce one menu named MainPopupMenu and 32 marks produce none, so the menu appears
    // only above 32 marks.
    QTest::newRow("two graduates with 33 marks: one menu") << "marks33.xlsx" << QStringList {"MainPopupMenu"};
    QTest::newRow("32 marks") << "marks32.xlsx" << QStringList {};
}

void TestData::windowManyMarksMenu()
{
    QFETCH(QString, file);
    auto w = shownWindow();
    QVERIFY(w);
    // Created before the import so that the menu, which blocks the import, gets closed; QTEST then
    // compares the closed menus with the row's "menus" column.
    PopupCloser closer;
    QVERIFY(importSheet(*w, testDataPath(file)));
    QTEST(closer.shown, "menus");
    // The import went on once the menu closed.
    QCOMPARE(w->graduateList()->currentRow(), 0);
    QCOMPARE(w->importedFileName(), testDataPath(file));
}

void TestData::windowStopBeforeReading()
{
    auto w = shownWindow();
    QVERIFY(w);
    QVERIFY(importSheet(*w, testDataPath("graduates.xls")));
    w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"))->setCurrentIndex(1);

    // "Зупинити" is clicked as soon as the wait panel lets events through.
    auto *stop = w->findChild<QPushButton *>(QStringLiteral("btnStop"));
    // The click is queued before the import starts and runs at the first event processing. The
    // button is the context object, so the call is dropped if the button is destroyed first.
    QTimer::singleShot(0, stop, [stop] { QTest::mouseClick(stop, Qt::LeftButton); });
    QSignalSpy ended(importer(*w), &ImportController::finished);
    importer(*w)->importWorkbook(testDataPath("no_subjects.xlsx"));
    QVERIFY(w->findChild<QFrame *>(QStringLiteral("WaitPanel"))->isVisible());
    QVERIFY(ended.wait());
    // The first argument of the one finished signal is false: the stopped import did not succeed.
    QCOMPARE(ended.first().first().toBool(), false);

    // The earlier list, file name and page all stay as they were after the first import.
    QCOMPARE(w->graduateList()->count(), 3);
    QCOMPARE(w->importedFileName(), testDataPath("graduates.xls"));
    QVERIFY(!w->findChild<QFrame *>(QStringLiteral("WaitPanel"))->isVisible());
    QCOMPARE(ribbonPage(*w), QStringLiteral("tshData"));  // a stop leaves the page alone
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestData::windowOpenTemplate()
{
    auto w = shownWindow();
    QVERIFY(w);
    UrlCatcher desktop;
    // File URLs go to the catcher instead of the real desktop, so the test can see which path the
    // program asked to open.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    w->action(QStringLiteral("acOpenTemplate"))->trigger();
    QCOMPARE(desktop.urls.size(), 1);
    const QString opened = desktop.urls.first().toLocalFile();
    QCOMPARE(QFileInfo(opened).fileName(), QStringLiteral("Шаблон вiдомостi.xlt"));
    QVERIFY(!opened.contains(QChar(0x0456)));  // both "i" are Latin
    // The path handed to the desktop must point to an existing file.
    QVERIFY(QFileInfo(opened).isFile());
    QVERIFY(MessageBox::shown().isEmpty());

    // Without the file beside the program the user is told so.
    const QString beside = Paths::programDir() + ImportController::templateFileName();
    const QString aside = beside + QStringLiteral(".aside");
    // The template next to the program is moved aside so the program cannot find it there.
    QVERIFY(QFile::rename(beside, aside));
    // If a copy is found elsewhere, the error path cannot be reached, so the trigger is skipped.
    const bool installedElsewhere = QFileInfo::exists(Paths::findProgramFile(ImportController::templateFileName()));
    if (!installedElsewhere)
        w->action(QStringLiteral("acOpenTemplate"))->trigger();
    // The file is restored and the handler removed before QSKIP, which returns from the test at
    // once and would otherwise leave both changed.
    QVERIFY(QFile::rename(aside, beside));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    if (installedElsewhere)
        QSKIP("an installed template is found instead");
    // Still one URL: with the template gone, nothing more is sent to the desktop and only the
    // error message is shown.
    QCOMPARE(desktop.urls.size(), 1);
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().icon, MessageBox::Error);
    QCOMPARE(MessageBox::shown().first().text, QStringLiteral("Файл шаблону не знайдений!"));
}

BLANKAR_TEST_MAIN(TestData)
#include "tst_data.moc"
