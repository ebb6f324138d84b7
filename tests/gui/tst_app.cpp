/*
 * Exercises the main window through Qt Test. Before each slot, init() clears the data directory
 * and the MessageBox record, then builds a new MainWindow; cleanup() destroys it, so no slot sees
 * another's window or settings. Slots that test static helpers (file-dialog filters, captions,
 * dropped-file kinds) never show the window. Slots that depend on geometry, clicks or drops show
 * it and wait until it is exposed first. Message boxes are checked through MessageBox::shown(),
 * the list recorded since the last clearShown(). Font-dialog steps are queued on a zero-delay
 * timer before the menu action is triggered, because trigger() returns only after the dialog has
 * closed.
 */
#include "guitest.h"

#include "core/document/backdatafile.h"
#include "gui/app/helptexts.h"
#include "gui/app/mainwindow.h"
#include "gui/app/progresspanel.h"
#include "gui/fonts/fontdialog.h"
#include "gui/preview/previewview.h"
#include "gui/print/partialprintpanel.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

namespace {

// Flattens a menu into one comparable list. A separator becomes "-", a submenu entry becomes the
// submenu's objectName, and any other entry becomes its action's objectName. For example, the
// print submenu inside MainMenu appears as "mPrint".
QStringList actionNames(const QMenu *menu)
{
    QStringList names;
    for (const QAction *a : menu->actions())
        names << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->menu()->objectName() : a->objectName());
    return names;
}

// Creates or truncates the file and writes one byte so it exists with content. A QVERIFY failure
// here returns only from touch(); it is still recorded as a test failure.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

}  // namespace

class TestApp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileDialogFilters_data();
    void fileDialogFilters();
    void captionOnFirstStart();
    void caption_data();
    void caption();
    void startupShowsHelp();
    void commands_data();
    void everyConnectionIsMade();
    void commands();
    void menus();
    void ribbonPages();
    void fileTabOpensMainMenuAndKeepsThePage();
    void ribbonPageChangeClosesPartialPrint();
    void classifyDroppedFile_data();
    void classifyDroppedFile();
    void backDataFileOpens();
    void droppedFiles_data();
    void droppedFiles();
    void waitPanel();
    void pupilSelectionAndNext();
    void statusBarSideSwitch();
    void fontApplyThenCancel();
    void fontOk();
    void restoreDefaultFonts_data();
    void restoreDefaultFonts();

private:
    // The window under test, owned by the fixture; init() replaces it and cleanup() destroys it
    // for each slot.
    std::unique_ptr<MainWindow> w;
};

// clearDataDir() runs before the constructor so the new window reads no settings saved by an
// earlier slot.
void TestApp::init()
{
    clearDataDir();
    MessageBox::clearShown();
    w = std::make_unique<MainWindow>();
}

// Destroys the window before the next init() builds a new one, so two windows never coexist.
void TestApp::cleanup()
{
    w.reset();
}

// Each row pairs a filter in "description|pattern|description|pattern" form with the Qt form.
// Patterns written with "; " inside a description become space-separated, so "(*.xls; *.xlsx)"
// becomes "(*.xls *.xlsx)". Separate pairs are joined by ";;", and a description without patterns
// gains its pattern in parentheses, as in "Всі файли (*.*)".
void TestApp::fileDialogFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("patterns in the description") << "Файли MS Excel (*.xls; *.xlsx)|*.xls;*.xlsx"
                                                 << "Файли MS Excel (*.xls *.xlsx)";
    QTest::newRow("two filters") << "Файли макетів бланків (*.blf)|*.blf|Всі файли|*.*"
                                 << "Файли макетів бланків (*.blf);;Всі файли (*.*)";
}

void TestApp::fileDialogFilters()
{
    QFETCH(QString, filter);
    // QTEST reads the current row's "expected" column directly, so only "filter" needs a QFETCH.
    QTEST(FileDialog::qtFilter(filter), "expected");
}

void TestApp::captionOnFirstStart()
{
    // A new window has neither a layout file nor a sheet, so the caption falls back to the default
    // layout name.
    QCOMPARE(w->windowTitle(), QStringLiteral("Бланкар 4.1 - Налаштування макету: \"За замовчуванням\""));
}

// The layout name is the file's base name with only the last ".blf" removed: "v.1.2.blf" gives
// "v.1.2". A file named just ".blf" leaves an empty name and falls back to the default. A sheet
// adds its own quoted base name before the layout part.
void TestApp::caption_data()
{
    QTest::addColumn<QString>("layoutFile");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing") << ""
                             << ""
                             << "Бланкар 4.1 - Налаштування макету: \"За замовчуванням\"";
    QTest::newRow("layout file") << "/home/u/Canon LBP.blf"
                                 << ""
                                 << "Бланкар 4.1 - Налаштування макету: \"Canon LBP\"";
    QTest::newRow("layout name with dots") << "/home/u/v.1.2.blf"
                                           << ""
                                           << "Бланкар 4.1 - Налаштування макету: \"v.1.2\"";
    QTest::newRow("layout file named only .blf") << "/home/u/.blf"
                                                 << ""
                                                 << "Бланкар 4.1 - Налаштування макету: \"За замовчуванням\"";
    QTest::newRow("sheet") << ""
                           << "/home/u/Група 31.xlsx"
                           << "Бланкар 4.1 - \"Група 31\" - Налаштування макету: \"За замовчуванням\"";
    QTest::newRow("both") << "/a/b.blf"
                          << "/c/d.xls"
                          << "Бланкар 4.1 - \"d\" - Налаштування макету: \"b\"";
}

void TestApp::caption()
{
    QFETCH(QString, layoutFile);
    QFETCH(QString, sheet);
    QTEST(MainWindow::windowCaption(layoutFile, sheet), "expected");
    // Both captions must take the layout name from the same layoutName(), for every row.
    QCOMPARE(MainWindow::layoutDialogCaption(layoutFile),
             QStringLiteral("Налаштування макету бланка Додатку: \"%1\"").arg(MainWindow::layoutName(layoutFile)));
}

void TestApp::startupShowsHelp()
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Help paragraphs are joined by "\r\r" and end with a trailing "\r\r". At startup only the
    // first paragraph of start() is shown; after showHelp(graduates()) all of its paragraphs are
    // shown.
    QCOMPARE(w->helpText(), HelpTexts::start().constFirst() + QStringLiteral("\r\r"));
    w->showHelp(HelpTexts::graduates());
    QCOMPARE(w->helpText(), HelpTexts::graduates().join(QStringLiteral("\r\r")) + QStringLiteral("\r\r"));
    QVERIFY(w->findChild<QLabel *>(QStringLiteral("lblHelp1"))->text().startsWith(QStringLiteral("Попередній")));
}

void TestApp::everyConnectionIsMade()
{
    // A connection to an object not made yet is refused with a warning and
    // silently lost: building the window must not try one.
    w.reset();
    // Any warning matching the pattern now fails the test, both while constructing and while first
    // showing the window.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::connect")));
    w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

void TestApp::commands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("enabled");
    // Here -1 means the action must not be checkable, 0 means checkable and unchecked at start,
    // and 1 means checkable and checked at start.
    QTest::addColumn<int>("checked");  // -1: not a toggle

    // An empty key sequence is the value expected for commands without a shortcut.
    const QKeySequence none;
    QTest::newRow("shared data") << "acSharedData"
                                 << "Спільні дані..." << none << true << 0;
    QTest::newRow("template") << "acOpenTemplate"
                              << "Створити оціночну відомість..." << QKeySequence(QStringLiteral("Ctrl+N")) << true
                              << -1;
    QTest::newRow("import") << "acImportFromExcel"
                            << "Імпортувати оціночну відомість..." << QKeySequence(QStringLiteral("Ctrl+O")) << true
                            << -1;
    QTest::newRow("side switch") << "acSideSwitch"
                                 << "Перегорнути додаток" << none << true << 0;
    QTest::newRow("fit long texts") << "acFitLongTexts"
                                    << "Вміщати довгі написи" << none << true << 1;
    QTest::newRow("layout settings") << "acBlankSettings"
                                     << "Налаштувати макет бланку..." << none << true << -1;
    // Undo, save, restore, printing and the back-data commands are expected to start disabled in a
    // new window; the other rows start enabled.
    QTest::newRow("undo") << "acUndo"
                          << "Скасувати" << QKeySequence(QStringLiteral("Ctrl+Z")) << false << -1;
    QTest::newRow("open layout") << "acOpenBlank"
                                 << "Відкрити макет..." << none << true << -1;
    QTest::newRow("save layout") << "acSaveBlankSettings"
                                 << "Зберегти зміни макету" << QKeySequence(QStringLiteral("Ctrl+S")) << false << -1;
    QTest::newRow("restore layout") << "acRestoreDefaultBlank"
                                    << "Відновити налаштування макету за замовчуванням" << none << false << -1;
    QTest::newRow("fonts") << "acFonts"
                           << "Шрифти..." << none << true << -1;
    QTest::newRow("print") << "acPrint"
                           << "Друк на поточний принтер" << QKeySequence(QStringLiteral("Ctrl+P")) << false << -1;
    QTest::newRow("select printer") << "acSelectPrinter"
                                    << "Друк із вибором принтера..." << QKeySequence(QStringLiteral("Ctrl+Alt+P"))
                                    << false << -1;
    QTest::newRow("print to pdf") << "acPrintToPdf"
                                  << "Друк у PDF..." << none << false << -1;
    QTest::newRow("print group to pdf") << "acPrintGroupToPdf"
                                        << "Друк групи у PDF..." << none << false << -1;
    QTest::newRow("partial print") << "acShowPartialPrintPanel"
                                   << "Частковий друк..." << none << true << 0;
    QTest::newRow("seria") << "acPrintSeriaNumb"
                           << "Серію та № диплома" << none << true << 1;
    QTest::newRow("fio") << "acPrintFIO"
                         << "П.І.Б." << none << true << 1;
    QTest::newRow("school") << "acPrintSchoolName"
                            << "Назву навч. закладу та дати навчання" << none << true << 1;
    QTest::newRow("profession") << "acPrintProfession"
                                << "Професію" << none << true << 1;
    QTest::newRow("marks") << "acPrintMarks"
                           << "Оцінки" << none << true << 1;
    QTest::newRow("qual") << "acPrintQual"
                          << "Кваліфікацію" << none << true << 1;
    QTest::newRow("chiefs") << "acPrintChiefs"
                            << "Прізвища директора та голови комісії" << none << true << 1;
    QTest::newRow("date regnum") << "acPrintDateRegNum"
                                 << "Реєстр. № та дату видачі" << none << true << 1;
    QTest::newRow("help") << "acHelp"
                          << "Допомога..." << none << true << -1;
    QTest::newRow("check update") << "acCheckUpdate"
                                  << "Перевірити доступні оновлення зараз..." << none << true << -1;
    QTest::newRow("about") << "acShowAbout"
                           << "Про програму..." << none << true << -1;
    QTest::newRow("open back data") << "acOpenBackData"
                                    << "Відкрити дані..." << none << false << -1;
    QTest::newRow("save back data") << "acSaveBackData"
                                    << "Зберегти дані..." << none << false << -1;
    QTest::newRow("exit") << "mExit"
                          << "Вихід" << none << true << -1;
}

void TestApp::commands()
{
    QFETCH(QString, name);
    // "checked" is fetched because it drives the checks below; the other columns are read directly
    // by QTEST.
    QFETCH(int, checked);
    QAction *a = w->action(name);
    QVERIFY2(a, qPrintable(name));
    QTEST(a->text(), "caption");
    QTEST(a->shortcut(), "shortcut");
    QTEST(a->isEnabled(), "enabled");
    // Checkability follows the column: a row with -1 must not be checkable, while 0 and 1 must be
    // checkable.
    QCOMPARE(a->isCheckable(), checked >= 0);
    if (checked >= 0)
        QCOMPARE(a->isChecked(), checked == 1);
    // Every command except mExit must carry a tooltip, an icon and a non-empty "category"
    // property.
    if (name != QLatin1String("mExit")) {
        QVERIFY(!a->toolTip().isEmpty());
        QVERIFY(!a->icon().isNull());
        QVERIFY(!a->property("category").toString().isEmpty());
    }
}

void TestApp::menus()
{
    // Compares the whole menu structure, separators included, so any reordering, added entry or
    // lost separator fails the test.
    QCOMPARE(actionNames(w->findChild<QMenu *>(QStringLiteral("MainMenu"))),
             QStringList({"acSharedData", "-", "acOpenTemplate", "acImportFromExcel", "acBlankSettings", "mPrint", "-",
                          "acHelp", "acCheckUpdate", "acShowAbout", "-", "mExit"}));
    QCOMPARE(actionNames(w->findChild<QMenu *>(QStringLiteral("mPrint"))),
             QStringList({"acPrint", "acSelectPrinter", "-", "acPrintToPdf", "acPrintGroupToPdf"}));
    QCOMPARE(actionNames(w->findChild<QMenu *>(QStringLiteral("MainPopupMenu"))),
             QStringList({"acUndo", "-", "acSideSwitch", "-", "mAllowDopBottomRow", "mAllowDopTopRow", "-",
                          "mDpaAfterSubjects"}));
    QCOMPARE(actionNames(w->findChild<QMenu *>(QStringLiteral("BackPopupMenu"))),
             QStringList({"acSideSwitch", "-", "acOpenBackData", "acSaveBackData"}));
    auto *printMenu = w->findChild<QMenu *>(QStringLiteral("PrintMenu"));
    QCOMPARE(actionNames(printMenu), QStringList({"acPrint", "acSelectPrinter"}));
    // The print menu lists only the two printer commands and has acPrint as its default action.
    QCOMPARE(printMenu->defaultAction(), w->action(QStringLiteral("acPrint")));

    // FontsMenu entries are recorded by their integer data(), with separators as 0. Their order
    // and the separator positions must match exactly.
    QList<int> roles;
    for (const QAction *a : w->findChild<QMenu *>(QStringLiteral("FontsMenu"))->actions())
        roles << (a->isSeparator() ? 0 : a->data().toInt());
    QCOMPARE(roles, QList<int>({1, 2, 3, 6, 4, 0, 5, 0, -1}));
    // Each MainPopupMenu entry whose objectName starts with 'm' (the table options) must be a
    // toggle that starts unchecked.
    for (QAction *a : w->findChild<QMenu *>(QStringLiteral("MainPopupMenu"))->actions()) {
        if (a->objectName().startsWith(QLatin1Char('m')))
            QVERIFY(a->isCheckable() && !a->isChecked());
    }
}

void TestApp::ribbonPages()
{
    auto *pages = w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"));
    QStringList titles;
    for (int i = 0; i < pages->count(); ++i)
        titles << pages->tabText(i);
    QCOMPARE(titles, QStringList({"Файл", "Дані", "Вигляд", "Макет", "Друк", "Допомога"}));
    // The window opens on the tab at index 1, not on the first tab.
    QCOMPARE(pages->currentIndex(), 1);

    // The buttons of each page, left to right, as the commands they run.
    auto buttonsOf = [&](const char *page) {
        QStringList names;
        QList<QToolButton *> buttons = pages->findChild<QWidget *>(QLatin1String(page))->findChildren<QToolButton *>();
        std::sort(buttons.begin(), buttons.end(), [](QToolButton *a, QToolButton *b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        for (QToolButton *b : buttons)
            names << (b->defaultAction() ? b->defaultAction()->objectName() : b->objectName());
        return names;
    };
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(buttonsOf("tshData"),
             QStringList({"acSharedData", "acOpenTemplate", "acImportFromExcel", "acOpenBackData", "acSaveBackData"}));
    // Each page is made current before its buttons are read, so they have real laid-out positions.
    pages->setCurrentIndex(3);
    QCOMPARE(buttonsOf("tshMaket"),
             QStringList({"acBlankSettings", "acUndo", "acOpenBlank", "acSaveBlankSettings", "acRestoreDefaultBlank",
                          "acFonts"}));
    QVERIFY(w->findChild<QToolButton *>(QStringLiteral("btnFonts"))->menu());
    // lblModified must be hidden in a new window.
    QVERIFY(!w->findChild<QLabel *>(QStringLiteral("lblModified"))->isVisible());
    pages->setCurrentIndex(4);
    QCOMPARE(buttonsOf("tshPrint"),
             QStringList({"acPrint", "acSelectPrinter", "acShowPartialPrintPanel", "acPrintToPdf", "acPrintGroupToPdf",
                          "acShowCheckPanel", "acSelectNextUnprinted", "acPrintJournal"}));
    // Both option checkboxes are expected to be checked by default.
    QVERIFY(w->findChild<QCheckBox *>(QStringLiteral("cbAutoNext"))->isChecked());
    pages->setCurrentIndex(5);
    QCOMPARE(buttonsOf("tshHelp"), QStringList({"acHelp", "acCheckUpdate", "acShowAbout"}));
    QVERIFY(w->findChild<QCheckBox *>(QStringLiteral("cbAutoCheckUpdate"))->isChecked());
}

// Clicking the first tab must open MainMenu while keeping the page that was current, here index 2.
void TestApp::fileTabOpensMainMenuAndKeepsThePage()
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *pages = w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"));
    pages->setCurrentIndex(2);
    QTabBar *bar = pages->tabBar();
    // The click lands in the middle of the first tab's rectangle, as a user's click would.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    auto *menu = w->findChild<QMenu *>(QStringLiteral("MainMenu"));
    // QTRY_VERIFY keeps processing events until the menu appears or the timeout passes.
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(pages->currentIndex(), 2);
    menu->close();
    // Reaching "Файл" by the keyboard does not make it a page either.
    pages->setCurrentIndex(0);
    QCOMPARE(pages->currentIndex(), 2);
    // Closes the menu again so no popup is left open when the slot ends.
    menu->close();
}

// Opening the partial-print panel and then changing the ribbon page must uncheck the action and
// hide the panel. Index 4 differs from the starting index 1, so a real page change happens.
void TestApp::ribbonPageChangeClosesPartialPrint()
{
    QAction *partial = w->action(QStringLiteral("acShowPartialPrintPanel"));
    partial->trigger();
    QVERIFY(partial->isChecked());
    QVERIFY(w->partialPrintPanel()->isVisibleTo(w.get()));
    w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"))->setCurrentIndex(4);
    QVERIFY(!partial->isChecked());
    QVERIFY(!w->partialPrintPanel()->isVisibleTo(w.get()));
}

// Workbook extensions match in any letter case ("a.XLSX" is a workbook), but only lower-case
// ".blf" is a layout, so "a.BLF" is refused. A trailing '/' makes the row create a directory, and
// "<missing>" creates nothing; both are expected to be ignored.
void TestApp::classifyDroppedFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("xls") << "a.xls" << int(DroppedFileKind::Workbook);
    QTest::newRow("XLSX in capitals") << "a.XLSX" << int(DroppedFileKind::Workbook);
    QTest::newRow("xlsm") << "a.xlsm" << int(DroppedFileKind::Workbook);
    QTest::newRow("xlt") << "a.xlt" << int(DroppedFileKind::Workbook);
    QTest::newRow("xltx") << "a.xltx" << int(DroppedFileKind::Workbook);
    QTest::newRow("ods") << "a.ods" << int(DroppedFileKind::Workbook);
    QTest::newRow("blf") << "a.blf" << int(DroppedFileKind::Layout);
    QTest::newRow("BLF in capitals") << "a.BLF" << int(DroppedFileKind::Refused);
    QTest::newRow("bdf") << "a.bdf" << int(DroppedFileKind::BackData);
    QTest::newRow("text") << "a.txt" << int(DroppedFileKind::Refused);
    QTest::newRow("folder") << "folder.xlsx/" << int(DroppedFileKind::Ignored);
    QTest::newRow("missing") << "<missing>" << int(DroppedFileKind::Ignored);
}

void TestApp::classifyDroppedFile()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    // The temporary directory and everything created in it are removed when it goes out of scope.
    QTemporaryDir dir;
    QString path = dir.filePath(name);
    if (name.endsWith(QLatin1Char('/')))
        QVERIFY(QDir().mkpath(path));
    else if (name != QLatin1String("<missing>"))
        touch(path);
    // The leading :: reaches the free function; without it, name lookup would find this class's
    // slot of the same name.
    QCOMPARE(int(::classifyDroppedFile(path)), kind);
}

// Writes a back-data file, opens it the way the file manager would, and expects no message box,
// the back side shown, and the group data taken from the file.
void TestApp::backDataFileOpens()
{
    // What the file manager hands over when a back-page data file is double-clicked.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("група 31.bdf"));
    BackPageData values;
    values.qualificationLines = {QStringLiteral("кваліфікованого робітника з професії муляр")};
    values.commissionHead = QStringLiteral("Бондар О. П.");
    values.director = QStringLiteral("Коваль І. І.");
    QVERIFY(BackDataFile::write(path, values));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Cleared after showing so that anything shown during startup does not count against
    // openFile().
    MessageBox::clearShown();
    w->openFile(path);
    QVERIFY(MessageBox::shown().isEmpty());
    QVERIFY(w->viewState()->backSide());
    QCOMPARE(w->document().groupData.commissionHead, values.commissionHead);
    QCOMPARE(w->document().groupData.director, values.director);
    // value(0) yields an empty string on an empty list, so a missing line fails the comparison
    // instead of asserting.
    QCOMPARE(w->document().groupData.qualificationLines.value(0), values.qualificationLines.at(0));
}

// An empty message means no box may appear; otherwise exactly one error box with that text is
// expected.
void TestApp::droppedFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder") << QStringList({"dir/"}) << "";
    QTest::newRow("a folder first, then a layout") << QStringList({"dir/", "ok.blf"}) << "";
    QTest::newRow("layout in capitals") << QStringList({"LAYOUT.BLF"})
                                        << "Це не файл Excel та не файл налаштуваннь макету бланка";
    QTest::newRow("a picture first, a sheet second")
        << QStringList({"photo.png", "sheet.xlsx"}) << "Це не файл Excel та не файл налаштуваннь макету бланка";
}

void TestApp::droppedFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QList<QUrl> urls;
    for (const QString &f : files) {
        const QString path = dir.filePath(f);
        if (f.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(path));
        else
            touch(path);
        urls << QUrl::fromLocalFile(path);
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    MessageBox::clearShown();

    // The MIME data is created on the heap because both events refer to it; it is deleted at the
    // end of the slot.
    auto *mime = new QMimeData;
    mime->setUrls(urls);
    const QPoint at = w->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &enter);
    // The enter event must be accepted first, or a real drag would never deliver the drop.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &drop);
    // The short wait lets any work the drop posts to the event loop run before the checks.
    QTest::qWait(50);
    // Only the first file counts: a layout after a folder is not opened either.
    QCOMPARE(w->layoutFileName(), QString());
    // With "dir/" followed by "ok.blf", the layout stays unopened and nothing is shown. With
    // "photo.png" followed by "sheet.xlsx", the error appears even though a sheet comes second.
    if (message.isEmpty()) {
        QVERIFY(MessageBox::shown().isEmpty());
    } else {
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().first().icon, MessageBox::Error);
        QCOMPARE(MessageBox::shown().first().text, message);
    }
    delete mime;
}

void TestApp::waitPanel()
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *panel = w->findChild<ProgressPanel *>();
    QCOMPARE(panel->objectName(), QStringLiteral("WaitPanel"));
    auto *status = w->findChild<QLabel *>(QStringLiteral("lblWaitStatus"));
    auto *bar = w->findChild<QProgressBar *>(QStringLiteral("sProgressBar"));
    auto *details = w->findChild<QLabel *>(QStringLiteral("lblDownloadDetailes"));
    auto *stop = w->findChild<QPushButton *>(QStringLiteral("btnStop"));
    QVERIFY(panel->isAncestorOf(status) && panel->isAncestorOf(bar) && panel->isAncestorOf(details) &&
            panel->isAncestorOf(stop));
    QVERIFY(!panel->isVisible());
    // Top-left corner that centres the panel, using integer division. For example, an 800x600
    // window and a 300x100 panel give (250, 250).
    const auto centred = [&] {
        return QPoint(w->width() / 2 - panel->width() / 2, w->height() / 2 - panel->height() / 2);
    };

    panel->start(QStringLiteral("Імпорт даних..."));
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->pos(), centred());
    QCOMPARE(status->text(), QStringLiteral("Імпорт даних..."));
    // A range of 0..0 makes QProgressBar show a busy indicator instead of a percentage.
    QCOMPARE(bar->maximum(), 0);  // indeterminate
    QVERIFY(!details->isVisible());
    // setProgress(2, 5) switches the bar to a real range with maximum 5 and value 2.
    panel->setProgress(2, 5);
    QCOMPARE(bar->maximum(), 5);
    QCOMPARE(bar->value(), 2);
    panel->setDetails(QStringLiteral("1 КБ/с"));
    QVERIFY(details->isVisible());
    QCOMPARE(details->text(), QStringLiteral("1 КБ/с"));
    // It stays in the middle of the window.
    w->resize(w->width() + 100, w->height() + 60);
    // QTRY_COMPARE is used because the panel is repositioned while handling the resize, which a
    // top-level window receives through the event loop.
    QTRY_COMPARE(panel->pos(), centred());

    QSignalSpy stops(panel, &ProgressPanel::stopRequested);
    QTest::mouseClick(stop, Qt::LeftButton);
    // One click on Stop must emit stopRequested exactly once.
    QCOMPARE(stops.count(), 1);
    // finish() must hide the panel, clear the status text and hide the details.
    panel->finish();
    QVERIFY(!panel->isVisible());
    QCOMPARE(status->text(), QString());
    QVERIFY(!details->isVisible());
    // The next start asks anew: busy, without the details of the last work.
    panel->start(QStringLiteral("Завантаження оновлення..."));
    QCOMPARE(bar->maximum(), 0);
    QVERIFY(!details->isVisible());
    panel->finish();

    // A stop clicked for earlier work never stops the next import.
    emit panel->stopRequested();
    QVERIFY(importSheet(*w, testDataPath(QStringLiteral("graduates.xlsx"))));
    QCOMPARE(w->graduateList()->count(), 3);
    QVERIFY(!panel->isVisible());
}

void TestApp::pupilSelectionAndNext()
{
    for (const char *name : {"Іваненко Іван Іванович", "Петренко Марія Петрівна", "Сидоренко Олег"}) {
        Graduate p;
        p.fullName = QString::fromUtf8(name);
        // Graduates are added to the document directly, so fillGraduateList() is what brings the
        // list widget into step.
        w->document().graduates.append(p);
    }
    w->fillGraduateList();
    QListWidget *list = w->graduateList();
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(1)->text(), QStringLiteral("Петренко Марія Петрівна"));
    // No graduate is selected until selectGraduate() or a click.
    QCOMPARE(w->viewState()->currentRow(), -1);

    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);
    w->selectGraduate(0);
    QCOMPARE(w->viewState()->currentRow(), 0);
    // One selection must cause exactly one preview redraw.
    QCOMPARE(redraws.count(), 1);

    QAction *partial = w->action(QStringLiteral("acShowPartialPrintPanel"));
    // Turning on partial print and then moving to the next graduate must switch partial print off.
    partial->trigger();
    w->selectNextGraduate();
    QCOMPARE(w->viewState()->currentRow(), 1);
    QVERIFY(!partial->isChecked());
    w->selectNextGraduate();
    // With 3 graduates starting from row 1, the first call moves to row 2 and the second leaves it
    // at 2, the last row.
    w->selectNextGraduate();
    QCOMPARE(list->currentRow(), 2);
    QCOMPARE(w->viewState()->currentRow(), 2);

    // A click of the user runs the same selection change.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(w->viewState()->currentRow(), 0);
}

void TestApp::statusBarSideSwitch()
{
    // The status-bar toggle and acSideSwitch must stay in step in both directions, and the
    // toggle's text must show the side in view.
    auto *toggle = w->findChild<QToolButton *>(QStringLiteral("ToggleSwitch2"));
    QCOMPARE(toggle->text(), QStringLiteral("с. 2-3"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(w->action(QStringLiteral("acSideSwitch"))->isChecked());
    QVERIFY(w->viewState()->backSide());
    QCOMPARE(toggle->text(), QStringLiteral("с. 1-4"));
    w->action(QStringLiteral("acSideSwitch"))->trigger();
    QVERIFY(!toggle->isChecked());
    QCOMPARE(toggle->text(), QStringLiteral("с. 2-3"));
}

void TestApp::fontApplyThenCancel()
{
    // The spy is created before the dialog opens, so it counts every redraw caused by Apply or
    // Cancel.
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);
    auto *dlg = w->findChild<FontDialog *>();
    // The lambda runs once the dialog's own event loop is running. Apply commits size 20 and keeps
    // the dialog open; the 30 entered afterwards is discarded by Cancel.
    QTimer::singleShot(0, dlg, [dlg] {
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->findChild<QSpinBox *>(QStringLiteral("sbSize"))->value(), 12);
        dlg->findChild<QSpinBox *>(QStringLiteral("sbSize"))->setValue(20);
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("btnApply")), Qt::LeftButton);
        QVERIFY(dlg->isVisible());
        dlg->findChild<QSpinBox *>(QStringLiteral("sbSize"))->setValue(30);
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    // The action name is "mFont" followed by the role's number.
    w->action(QStringLiteral("mFont%1").arg(RoleSchool))->trigger();
    QCOMPARE(w->document().fonts.font(RoleSchool).pointSize(), 20);
    QCOMPARE(w->document().fonts.font(RoleSchool).family(), QStringLiteral("Times New Roman"));
    // Other roles keep their sizes, so the full-name font stays at 13.
    QCOMPARE(w->document().fonts.font(RoleFullName).pointSize(), 13);
    QCOMPARE(redraws.count(), 1);
}

void TestApp::fontOk()
{
    auto *dlg = w->findChild<FontDialog *>();
    // The full-name font starts both bold and italic. Only bold is cleared and the size set to 16,
    // so italic must survive OK.
    QTimer::singleShot(0, dlg, [dlg] {
        QVERIFY(dlg->findChild<QCheckBox *>(QStringLiteral("chkBold"))->isChecked());
        QVERIFY(dlg->findChild<QCheckBox *>(QStringLiteral("chkItalic"))->isChecked());
        dlg->findChild<QCheckBox *>(QStringLiteral("chkBold"))->setChecked(false);
        dlg->findChild<QSpinBox *>(QStringLiteral("sbSize"))->setValue(16);
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    w->action(QStringLiteral("mFont%1").arg(RoleFullName))->trigger();
    const QFont &f = w->document().fonts.font(RoleFullName);
    QCOMPARE(f.pointSize(), 16);
    QVERIFY(!f.bold());
    QVERIFY(f.italic());
    // The dialog keeps the role it was last opened for, and that role is read after it has closed.
    QCOMPARE(dlg->role(), int(RoleFullName));
}

void TestApp::restoreDefaultFonts_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("sizeAfter");
    // Answering No must leave the size at 30; answering Yes must return it to 12.
    QTest::newRow("No keeps the fonts") << int(QMessageBox::No) << 30;
    QTest::newRow("Yes restores them") << int(QMessageBox::Yes) << 12;
}

void TestApp::restoreDefaultFonts()
{
    QFETCH(int, answer);
    // The font is enlarged to 30 first so that a restore is visible as a change back to 12.
    QFont big = w->document().fonts.font(RoleSubjectMark);
    big.setPointSize(30);
    w->document().fonts.setFont(RoleSubjectMark, big);
    QSignalSpy redraws(w->preview(), &PreviewView::redrawn);
    // Presets the answer returned by the next question box, so the confirmation does not wait for
    // a user.
    MessageBox::setNextAnswer(QMessageBox::StandardButton(answer));
    w->action(QStringLiteral("mDefaultFonts"))->trigger();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().icon, MessageBox::Question);
    QCOMPARE(MessageBox::shown().first().text,
             QStringLiteral("Ви дійсно бажаєте повернути всі шрифти до налаштувань за замовчуванням?"));
    QTEST(w->document().fonts.font(RoleSubjectMark).pointSize(), "sizeAfter");
    // Exactly one redraw is expected for either answer.
    QCOMPARE(redraws.count(), 1);
}

BLANKAR_TEST_MAIN(TestApp)
#include "tst_app.moc"
