/*
 * Tests the update checker end to end over a local HTTP server, which the update URL environment
 * variable points at in init. Each test sets the server's routes, then drives an UpdateController
 * either alone on a bare host widget or through a MainWindow's actions, check box and wait panel.
 * It then checks the message boxes recorded by MessageBox::shown(), the server's request counts
 * and the files left in a per-test temporary directory. Message and file dialogs get scripted
 * answers, and Desktop's URL opener is replaced so links are recorded, not launched. init clears
 * this shared state before each test and cleanup destroys the window, controllers and directory
 * after it.
 */
#include "guitest.h"

#include "updatetest.h"

#include "core/update/updatecheck.h"
#include "core/util/desktop.h"
#include "core/util/site.h"
#include "gui/app/mainwindow.h"
#include "gui/update/aboutbox.h"
#include "gui/update/updatecontroller.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The icon and text of one recorded message box, so a test can compare both without the buttons.
struct ShownMessage
{
    MessageBox::Icon icon;
    QString text;
};

// Copies MessageBox::shown() in display order and drops the buttons; questionFollowsImportance
// reads MessageBox::shown() directly to check them.
QVector<ShownMessage> messages()
{
    QVector<ShownMessage> out;
    for (const MessageBox::Shown &s : MessageBox::shown())
        out.append({s.icon, s.text});
    return out;
}

// Expected message texts, compared exactly; any change to the controller's wording must be matched
// here, including the bare \r separators.
const QString kUpToDate = QStringLiteral("Ви використовуєте саму останню версію програми");
const QString kCheckFailed = QStringLiteral("Oops! Не можливо перевірити наявність нової версії. ((");
const QString kOrdinaryQuestion =
    QStringLiteral("Є доступні оновлення програми! Рекомендується оновити версію!\r\rСкачати?");
const QString kUrgentQuestion =
    QStringLiteral("Є доступні ВАЖЛИВІ оновлення програми!\rДля коректного заповнення додатків ВКРАЙ НЕОБХІДНО оновити "
                   "версію!\r\rСкачати?");
const QString kStopped = QStringLiteral("Завантаження зупинено");
const QString kDownloadFailed = QStringLiteral("Не вдалося скачати нову версію програми");

// Long enough for any answer of the local server; the slow routes take a few seconds.
constexpr int kEndTimeoutMsec = 20000;

// Builds the message expected after a finished download; the path goes through toNativeSeparators,
// so on Windows a path built with slashes compares with backslashes.
QString successText(const QString &path)
{
    return QStringLiteral("Нову версію програми завантажено у %1.\r\rВийдіть із програми та запустіть скачаний "
                          "інсталятор.")
        .arg(QDir::toNativeSeparators(path));
}

// What the window showed while a download ran, sampled every few
// milliseconds; act() may do what a user would do in the middle.
struct DownloadProbe
{
    // Fires every 5 ms from construction until the probe is destroyed at the end of the test's
    // scope.
    QTimer timer;
    bool panelSeen = false;
    bool detailsSeen = false;
    bool marqueeSeen = false;
    bool normalBarSeen = false;
    QStringList details;
    QList<int> barValues;
    std::function<void(DownloadProbe &)> act;
    QFrame *panel = nullptr;
    QLabel *label = nullptr;
    QProgressBar *bar = nullptr;

    // Finds the wait panel, details label and progress bar by object name, so renaming them in the
    // window breaks these tests.
    explicit DownloadProbe(MainWindow *w)
    {
        panel = w->findChild<QFrame *>(QStringLiteral("WaitPanel"));
        label = w->findChild<QLabel *>(QStringLiteral("lblDownloadDetailes"));
        bar = w->findChild<QProgressBar *>(QStringLiteral("sProgressBar"));
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // Samples only while the panel is visible, so every flag and list reflects the
            // download itself, not the window before or after it.
            if (!panel->isVisible())
                return;
            panelSeen = true;
            if (label->isVisible()) {
                detailsSeen = true;
                // Consecutive equal samples collapse, so details holds each change of text:
                // samples A, A, B, A give A, B, A.
                if (!label->text().isEmpty() && (details.isEmpty() || details.constLast() != label->text()))
                    details << label->text();
            }
            (bar->maximum() == 0 ? marqueeSeen : normalBarSeen) = true;
            // A maximum of 0 is the bar's indeterminate mode, so only a determinate bar
            // contributes values to barValues.
            if (bar->maximum() > 0)
                barValues << bar->value();
            // Runs after this tick's sampling, so act already sees the newest details text.
            if (act)
                act(*this);
        });
        timer.start();
    }
};

}  // namespace

// The update controller over a bare window, and the main window's wiring of
// it (action, auto-check box, activation, help page, wait panel, stop button),
// against a local HTTP server.
class TestUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The controller.
    void checkOnDemand_data();
    void checkOnDemand();
    void questionFollowsImportance_data();
    void questionFollowsImportance();
    void unreachableSite();
    void automaticCheck();
    void stopBeforeFirstData();
    void downloadCutOffByServer();

    // The window.
    void autoCheckFollowsWindow();
    void questionOnHelpPage();
    void downloadCompletes();
    void downloadStoppedByUser();
    void serverSendsNoSize();
    void help();
    void aboutBox();

private:
    // Returns a new controller on each call; all share m_host as parent.
    UpdateController *controller();
    // Creates and shows the window once per test and returns the same one afterwards.
    MainWindow *window();
    UpdateController *windowController() { return window()->findChild<UpdateController *>(); }
    void serveNewVersion(const QByteArray &setupFileName, const HttpRoute &installer);

    // Started once for the whole run; init clears its routes and request counts before each test.
    TestHttpServer m_server;
    // Parent of every controller from controller(); resetting it in cleanup deletes them all.
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<MainWindow> m_window;
    // Recreated in init, so filesIn sees only what the current test left behind.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Every URL handed to the opener, in order, whether the opener accepted it or not.
    QList<QUrl> m_opened;
    // Read by the opener at call time, so a test can flip it between two triggers; false simulates
    // a browser that will not start.
    bool m_openerAccepts = true;
};

void TestUpdate::initTestCase()
{
    QVERIFY(m_server.start());
    // The lambda keeps this, which is valid because the test object lives for the whole run.
    Desktop::setUrlOpener([this](const QUrl &url) {
        m_opened << url;
        return m_openerAccepts;
    });
}

void TestUpdate::init()
{
    // Reset before each test because unreachableSite, help and aboutBox point the variable
    // elsewhere.
    qputenv("BLANKAR_UPDATE_URL", m_server.baseUrl().toUtf8());
    m_server.clearRoutes();
    m_server.clearRequests();
    MessageBox::clearShown();
    FileDialog::setTestMode(true);  // no name left over from an earlier test
    m_opened.clear();
    m_openerAccepts = true;
    m_dir = std::make_unique<QTemporaryDir>();
    // A manifest copy left by an earlier test would disturb checkOnDemand's comparison of the
    // copy's contents.
    QFile::remove(Update::manifestCopyPath());
}

void TestUpdate::cleanup()
{
    // The window and the controllers go before the temporary directory they may have written into.
    m_window.reset();
    m_host.reset();
    m_dir.reset();
}

UpdateController *TestUpdate::controller()
{
    if (!m_host)
        m_host = std::make_unique<QWidget>();
    return new UpdateController(m_host.get());
}

MainWindow *TestUpdate::window()
{
    if (!m_window) {
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        // A window that is never exposed only produces a warning; the test goes on.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("window not exposed");
        // The tests start each check themselves; the timer armed by showing
        // the window must not start one of its own in between. (Unticked
        // after the show, which loads the box's state from the settings.)
        m_window->findChild<QCheckBox *>(QStringLiteral("cbAutoCheckUpdate"))->setChecked(false);
    }
    return m_window.get();
}

void TestUpdate::serveNewVersion(const QByteArray &setupFileName, const HttpRoute &installer)
{
    m_server.route("/last_versions.ini", textRoute(manifestText("4.2.0.0", setupFileName)));
    m_server.route("/downloads/" + setupFileName, installer);
}

// ---------------------------------------------------------------------------

void TestUpdate::checkOnDemand_data()
{
    // Per row: the manifest answer, the expected icon and text, and whether the manifest copy then
    // holds the served body.
    QTest::addColumn<HttpRoute>("answer");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("copyReplaced");

    // The same version as the running program counts as up to date and still replaces the copy.
    QTest::newRow("same version") << textRoute(manifestText("4.1.0.0", "Setup.exe")) << int(MessageBox::Information)
                                  << kUpToDate << true;
    // A newer version with an empty setup file name is reported as up to date, not as an error.
    QTest::newRow("10.0.0.0 is newer, but no SetupFileName")
        << textRoute(manifestText("10.0.0.0", QByteArray())) << int(MessageBox::Information) << kUpToDate << true;
    // This row and the next two fail the check, yet the body still replaces the copy.
    QTest::newRow("SetupFileName 000") << textRoute(manifestText("5.0", "000")) << int(MessageBox::Error)
                                       << kCheckFailed << true;
    QTest::newRow("unsafe SetupFileName")
        << textRoute(manifestText("5.0", "../../.bashrc")) << int(MessageBox::Error) << kCheckFailed << true;
    QTest::newRow("error page with 200") << textRoute("<!DOCTYPE html><html><body>Login</body></html>", "text/html")
                                         << int(MessageBox::Error) << kCheckFailed << true;
    // A non-success status or a body of more than 100 KiB leaves the old copy in place.
    HttpRoute notFound = textRoute("<html>404</html>", "text/html");
    notFound.status = "404 Not Found";
    QTest::newRow("404") << notFound << int(MessageBox::Error) << kCheckFailed << false;
    QTest::newRow("oversized") << textRoute("[Blankar]\r\nLastVersion=5.0\r\n" + QByteArray(100 * 1024, ';'))
                               << int(MessageBox::Error) << kCheckFailed << false;
}

void TestUpdate::checkOnDemand()
{
    QFETCH(HttpRoute, answer);
    QFETCH(int, icon);
    QFETCH(QString, message);
    QFETCH(bool, copyReplaced);
    m_server.route("/last_versions.ini", answer);
    QVERIFY(writeFile(Update::manifestCopyPath(), "old copy"));

    UpdateController *c = controller();
    QSignalSpy finished(c, &UpdateController::finished);
    QSignalSpy offered(c, &UpdateController::newVersionFound);
    c->checkNow();
    // Busy right after checkNow: the request runs asynchronously and only finished ends it.
    QVERIFY(c->isBusy());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kEndTimeoutMsec);
    QVERIFY(!c->isBusy());

    const auto shown = messages();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(int(shown.at(0).icon), icon);
    QCOMPARE(shown.at(0).text, message);
    QCOMPARE(offered.size(), 0);
    QCOMPARE(m_server.requests("/last_versions.ini"), 1);
    // Compares the copy against the exact served body, or against the text seeded above it.
    QCOMPARE(readAll(Update::manifestCopyPath()), copyReplaced ? answer.body : QByteArray("old copy"));
}

void TestUpdate::questionFollowsImportance_data()
{
    QTest::addColumn<QByteArray>("importance");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    // Importance is matched case-sensitively: only "Critical" gets the urgent question, while
    // "critical" gets the ordinary one.
    QTest::newRow("Critical") << QByteArray("Critical") << int(QMessageBox::No) << kUrgentQuestion;
    QTest::newRow("critical") << QByteArray("critical") << int(QMessageBox::No) << kOrdinaryQuestion;
    QTest::newRow("none") << QByteArray() << int(QMessageBox::No) << kOrdinaryQuestion;
    QTest::newRow("yes, then no file chosen") << QByteArray() << int(QMessageBox::Yes) << kOrdinaryQuestion;
}

void TestUpdate::questionFollowsImportance()
{
    QFETCH(QByteArray, importance);
    QFETCH(int, answer);
    QFETCH(QString, question);
    m_server.route("/last_versions.ini", textRoute(manifestText("4.1.0.1", "Setup.exe", importance)));
    m_server.route("/downloads/Setup.exe", textRoute("installer"));

    UpdateController *c = controller();
    QSignalSpy finished(c, &UpdateController::finished);
    QSignalSpy offered(c, &UpdateController::newVersionFound);
    QSignalSpy started(c, &UpdateController::progressStarted);
    MessageBox::setNextAnswer(QMessageBox::StandardButton(answer));
    // With No, a file name is scripted anyway, so a download that ignored the answer would leave
    // never.exe in the directory.
    if (answer == QMessageBox::No)
        FileDialog::setNextFileName(m_dir->filePath(QStringLiteral("never.exe")));
    c->checkNow();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kEndTimeoutMsec);

    const auto shown = messages();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(int(shown.at(0).icon), int(MessageBox::Warning));
    QCOMPARE(shown.at(0).text, question);
    QCOMPARE(MessageBox::shown().at(0).buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(offered.size(), 1);
    // "No", or no file chosen, ends the flow: no download.
    QCOMPARE(started.size(), 0);
    QCOMPARE(m_server.requests("/downloads/Setup.exe"), 0);
    QVERIFY(filesIn(m_dir->path()).isEmpty());
    // The filter is only set when Yes opened the save dialog.
    if (answer == QMessageBox::Yes)
        QCOMPARE(FileDialog::lastFilter(), QStringLiteral("Всі файли|*.*"));
}

void TestUpdate::unreachableSite()
{
    // Listening and then closing frees a local port that nothing serves, so the connection is
    // refused at once.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    qputenv("BLANKAR_UPDATE_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(port));

    UpdateController *c = controller();
    QSignalSpy finished(c, &UpdateController::finished);
    // Without enabling, checkAutomatically would return without making a request.
    c->setAutoCheckEnabled(true);
    c->checkAutomatically();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kEndTimeoutMsec);
    QVERIFY(MessageBox::shown().isEmpty());

    // The site never answered: the next automatic check tries again, silently.
    c->checkAutomatically();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, kEndTimeoutMsec);
    QVERIFY(MessageBox::shown().isEmpty());

    // The same failure on demand is reported as an error.
    c->checkNow();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, kEndTimeoutMsec);
    const auto shown = messages();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(int(shown.at(0).icon), int(MessageBox::Error));
    QCOMPARE(shown.at(0).text, kCheckFailed);
}

void TestUpdate::automaticCheck()
{
    m_server.route("/last_versions.ini", textRoute(manifestText("4.2", "Setup.exe")));
    UpdateController *c = controller();
    // The controller's own single-shot timer delays an automatic check by 5000 ms after
    // scheduleAutoCheck.
    auto *timer = c->findChild<QTimer *>(QStringLiteral("UpdateTimer"));
    QVERIFY(timer);
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 5000);
    QSignalSpy finished(c, &UpdateController::finished);

    // Disabled: the timer only disables itself.
    c->setAutoCheckEnabled(false);
    c->scheduleAutoCheck();
    QVERIFY(timer->isActive());
    c->checkAutomatically();
    QVERIFY(!timer->isActive());
    QVERIFY(!c->isBusy());
    // Gives a stray request time to reach the server before its count is checked.
    QTest::qWait(100);
    QCOMPARE(m_server.requests("/last_versions.ini"), 0);
    QCOMPARE(finished.size(), 0);
    QVERIFY(MessageBox::shown().isEmpty());

    c->setAutoCheckEnabled(true);
    c->scheduleAutoCheck();
    // No ends the flow before any download.
    MessageBox::setNextAnswer(QMessageBox::No);
    c->checkAutomatically();
    // Starting the check stops the pending timer, so it cannot start a second check.
    QVERIFY(!timer->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kEndTimeoutMsec);
    QCOMPARE(m_server.requests("/last_versions.ini"), 1);
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages().at(0).text, kOrdinaryQuestion);

    // The question was answered: coming back to the window does not ask again.
    c->checkAutomatically();
    QVERIFY(!c->isBusy());
    // Same wait as above, so a late request would still be counted.
    QTest::qWait(100);
    QCOMPARE(m_server.requests("/last_versions.ini"), 1);
    QCOMPARE(messages().size(), 1);
    QCOMPARE(finished.size(), 1);
    // On demand the check still runs.
    c->checkNow();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, kEndTimeoutMsec);
    QCOMPARE(m_server.requests("/last_versions.ini"), 2);
    QCOMPARE(messages().size(), 2);
}

void TestUpdate::stopBeforeFirstData()
{
    // The server waits 10 seconds before sending headers, so cancel comes before any data.
    HttpRoute installer;
    installer.body = payload(1024);
    installer.headerDelayMsec = 10000;
    serveNewVersion("Setup.exe", installer);
    const QString target = m_dir->filePath(QStringLiteral("Setup.exe"));

    UpdateController *c = controller();
    QSignalSpy finished(c, &UpdateController::finished);
    QSignalSpy started(c, &UpdateController::progressStarted);
    QSignalSpy ended(c, &UpdateController::progressFinished);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    FileDialog::setNextFileName(target);
    c->checkNow();
    QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, kEndTimeoutMsec);
    QCOMPARE(started.at(0).at(0).toString(), QStringLiteral("Завантаження оновлення..."));
    // Lets the download request reach the server before cancel.
    QTest::qWait(200);
    QCOMPARE(m_server.requests("/downloads/Setup.exe"), 1);
    QCOMPARE(finished.size(), 0);
    c->cancel();
    // Long before the server would send anything.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 3000);
    QCOMPARE(ended.size(), 1);
    // The first message is the question, the second the warning about the stop.
    QCOMPARE(messages().size(), 2);
    QCOMPARE(int(messages().at(1).icon), int(MessageBox::Warning));
    QCOMPARE(messages().at(1).text, kStopped);
    // No partial file is left under the chosen name or anywhere in the directory.
    QVERIFY(!QFile::exists(target));
    QVERIFY(filesIn(m_dir->path()).isEmpty());
}

void TestUpdate::downloadCutOffByServer()
{
    // 512 KiB is announced, but the server closes after 200 KiB, sent in 64 KiB pieces 10 ms
    // apart.
    HttpRoute installer;
    installer.body = payload(512 * 1024);
    installer.chunkBytes = 64 * 1024;
    installer.chunkDelayMsec = 10;
    installer.cutAfter = 200 * 1024;
    serveNewVersion("Setup.exe", installer);
    const QString target = m_dir->filePath(QStringLiteral("Setup.exe"));

    UpdateController *c = controller();
    QSignalSpy finished(c, &UpdateController::finished);
    QSignalSpy started(c, &UpdateController::progressStarted);
    QSignalSpy progress(c, &UpdateController::progress);
    QSignalSpy ended(c, &UpdateController::progressFinished);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    FileDialog::setNextFileName(target);
    c->checkNow();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kEndTimeoutMsec);

    const auto shown = messages();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(int(shown.at(1).icon), int(MessageBox::Error));
    QCOMPARE(shown.at(1).text, kDownloadFailed);
    QCOMPARE(started.size(), 1);
    QCOMPARE(ended.size(), 1);
    // What arrived was counted against the announced size, and never reached it.
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.constLast().at(1).toLongLong(), qint64(installer.body.size()));
    QVERIFY(progress.constLast().at(0).toLongLong() <= installer.cutAfter);
    // The partial file is removed after the failure.
    QVERIFY(!QFile::exists(target));
    QVERIFY(filesIn(m_dir->path()).isEmpty());
}

// ---------------------------------------------------------------------------

void TestUpdate::autoCheckFollowsWindow()
{
    // The same version as the running one, so the automatic check finds nothing and shows nothing.
    m_server.route("/last_versions.ini", textRoute(manifestText("4.1.0.0", "Setup.exe")));
    // Built directly rather than through window(), which unticks the box; here the box keeps its
    // loaded state, and the window dies with w at the end of the test.
    auto w = std::make_unique<MainWindow>();
    auto *c = w->findChild<UpdateController *>();
    QVERIFY(c);
    auto *box = w->findChild<QCheckBox *>(QStringLiteral("cbAutoCheckUpdate"));
    auto *timer = w->findChild<QTimer *>(QStringLiteral("UpdateTimer"));
    // Ticking and unticking the box switches the controller's automatic checks in both directions.
    QVERIFY(box->isChecked());
    QVERIFY(c->isAutoCheckEnabled());
    box->setChecked(false);
    QVERIFY(!c->isAutoCheckEnabled());
    box->setChecked(true);
    QVERIFY(c->isAutoCheckEnabled());

    // Becoming active arms the timer; when it runs out the check runs,
    // silently, since there is nothing newer.
    QVERIFY(!timer->isActive());
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QVERIFY(timer->isActive());
    QSignalSpy finished(c, &UpdateController::finished);
    // The 5000 ms timer plus the usual time for the server's answer.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000 + kEndTimeoutMsec);
    QCOMPARE(m_server.requests("/last_versions.ini"), 1);
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestUpdate::questionOnHelpPage()
{
    m_server.route("/last_versions.ini", textRoute(manifestText("4.1.0.1", "Setup.exe", "Critical")));
    MainWindow *w = window();
    auto *ribbon = w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"));
    QVERIFY(ribbon->tabText(ribbon->currentIndex()) != QStringLiteral("Допомога"));
    // The page is in front by the time the question comes.
    QString pageWhenAsked;
    // Recording the tab inside the newVersionFound slot shows whether the window changed pages
    // before asking.
    connect(windowController(), &UpdateController::newVersionFound, this,
            [&] { pageWhenAsked = ribbon->tabText(ribbon->currentIndex()); });
    MessageBox::setNextAnswer(QMessageBox::No);

    QSignalSpy finished(windowController(), &UpdateController::finished);
    // Triggers the same action as the window's check-for-updates command.
    w->action(QStringLiteral("acCheckUpdate"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kEndTimeoutMsec);
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages().at(0).text, kUrgentQuestion);
    QCOMPARE(pageWhenAsked, QStringLiteral("Допомога"));
    QCOMPARE(ribbon->tabText(ribbon->currentIndex()), QStringLiteral("Допомога"));
    QCOMPARE(m_server.requests("/downloads/Setup.exe"), 0);
}

void TestUpdate::downloadCompletes()
{
    HttpRoute installer;
    // 600 KiB in 32 KiB pieces 15 ms apart is 19 pieces over about 285 ms, long enough for the 5
    // ms probe to sample many times.
    installer.body = payload(600 * 1024);
    installer.chunkBytes = 32 * 1024;
    installer.chunkDelayMsec = 15;
    serveNewVersion("Blankar-4.2.0.0.exe", installer);
    MainWindow *w = window();
    DownloadProbe probe(w);

    MessageBox::setNextAnswer(QMessageBox::Yes);
    // Typed without an extension: the installer's own is added.
    FileDialog::setNextFileName(m_dir->filePath(QStringLiteral("blankar-new")));
    QSignalSpy finished(windowController(), &UpdateController::finished);
    w->action(QStringLiteral("acCheckUpdate"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kEndTimeoutMsec);

    // The installer's extension is added to the typed name: blankar-new plus .exe from
    // Blankar-4.2.0.0.exe gives blankar-new.exe.
    const QString saved = m_dir->filePath(QStringLiteral("blankar-new.exe"));
    QCOMPARE(FileDialog::lastFilter(), QStringLiteral("Всі файли|*.*"));
    const auto shown = messages();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).text, kOrdinaryQuestion);
    QCOMPARE(int(shown.at(1).icon), int(MessageBox::Information));
    QCOMPARE(shown.at(1).text, successText(saved));
    QCOMPARE(readAll(saved), installer.body);
    // Only the saved installer remains, with no temporary files beside it.
    QCOMPARE(filesIn(m_dir->path()), QStringList {QStringLiteral("blankar-new.exe")});

    QVERIFY(probe.panelSeen);
    QVERIFY(probe.detailsSeen);
    QVERIFY(probe.normalBarSeen);
    QVERIFY(!probe.details.isEmpty());
    // Every detail text shows the average speed in KB/s, and the last one also includes the
    // remaining-time part.
    for (const QString &d : std::as_const(probe.details))
        QVERIFY2(d.startsWith(QStringLiteral("Средняя скорость ")) && d.contains(QStringLiteral(" КБ/с; ")),
                 qPrintable(d));
    QVERIFY2(probe.details.constLast().contains(QStringLiteral("Осталось ")), qPrintable(probe.details.join('\n')));
    // The bar counts thousandths of the announced size and only goes forward.
    QCOMPARE(probe.bar->maximum(), 1000);
    // With a maximum of 1000, 300 KiB of 600 KiB shows as 500; every sample is at least the one
    // before it.
    for (int i = 1; i < probe.barValues.size(); ++i)
        QVERIFY(probe.barValues.at(i) >= probe.barValues.at(i - 1));
    QVERIFY(probe.barValues.constLast() > 0);
    // Both the panel and the details label are hidden once the download ends.
    QVERIFY(!probe.panel->isVisible());
    QVERIFY(!probe.label->isVisible());
}

void TestUpdate::downloadStoppedByUser()
{
    HttpRoute installer;
    // 8 MiB in 16 KiB pieces 20 ms apart is 512 pieces, about ten seconds, so the stop comes well
    // before the end.
    installer.body = payload(8 * 1024 * 1024);
    installer.chunkBytes = 16 * 1024;
    installer.chunkDelayMsec = 20;
    serveNewVersion("Setup.exe", installer);
    MainWindow *w = window();
    const QString target = m_dir->filePath(QStringLiteral("Setup.exe"));
    // The target already holds a user's file, and stopping must leave it unchanged.
    QVERIFY(writeFile(target, "the user's own file"));

    DownloadProbe probe(w);
    int clicks = 0;
    probe.act = [&](DownloadProbe &p) {
        // Waits for the first details text, which shows the body is arriving, and then acts only
        // once.
        if (p.details.isEmpty() || clicks > 0)
            return;
        // While the body arrives: a second check cannot start, and the
        // stop button is there to be clicked.
        w->action(QStringLiteral("acCheckUpdate"))->trigger();
        // A simulated mouse click, so the test depends on the stop button being visible and
        // enabled at that moment.
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btnStop")), Qt::LeftButton);
        ++clicks;
    };
    MessageBox::setNextAnswer(QMessageBox::Yes);
    FileDialog::setNextFileName(target);
    QSignalSpy finished(windowController(), &UpdateController::finished);
    w->action(QStringLiteral("acCheckUpdate"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(clicks, 1, kEndTimeoutMsec);
    // The whole body would take ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 3000);

    const auto shown = messages();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(int(shown.at(1).icon), int(MessageBox::Warning));
    QCOMPARE(shown.at(1).text, kStopped);
    // The second trigger during the download made no new manifest request.
    QCOMPARE(m_server.requests("/last_versions.ini"), 1);
    QCOMPARE(readAll(target), QByteArray("the user's own file"));
    // Only the user's original file remains; the partial download is gone.
    QCOMPARE(filesIn(m_dir->path()), QStringList {QStringLiteral("Setup.exe")});
    QVERIFY(!probe.panel->isVisible());
}

void TestUpdate::serverSendsNoSize()
{
    HttpRoute installer;
    installer.body = payload(400 * 1024);
    // No Content-Length header is sent, so the controller cannot know the total size.
    installer.sendLength = false;
    installer.chunkBytes = 32 * 1024;
    installer.chunkDelayMsec = 15;
    serveNewVersion("Setup.exe", installer);
    MainWindow *w = window();
    const QString target = m_dir->filePath(QStringLiteral("Setup.exe"));

    DownloadProbe probe(w);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    FileDialog::setNextFileName(target);
    QSignalSpy finished(windowController(), &UpdateController::finished);
    w->action(QStringLiteral("acCheckUpdate"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kEndTimeoutMsec);

    QCOMPARE(messages().size(), 2);
    QCOMPARE(messages().at(1).text, successText(target));
    QCOMPARE(readAll(target), installer.body);
    // Nothing to measure against: the bar stays indeterminate and no time is promised.
    QVERIFY(probe.marqueeSeen);
    QVERIFY(!probe.normalBarSeen);
    QVERIFY(!probe.details.isEmpty());
    for (const QString &d : std::as_const(probe.details))
        QVERIFY2(d.startsWith(QStringLiteral("Средняя скорость ")) && d.endsWith(QStringLiteral(" КБ/с; ")),
                 qPrintable(d));
}

void TestUpdate::help()
{
    // The test address is used as the site base, and help opens its help page.
    qputenv("BLANKAR_UPDATE_URL", "https://example.org");
    MainWindow *w = window();
    w->action(QStringLiteral("acHelp"))->trigger();
    QCOMPARE(m_opened, QList<QUrl> {QUrl(QStringLiteral("https://example.org/help"))});
    QVERIFY(MessageBox::shown().isEmpty());

    // A refused open is still recorded by the opener and then reported as an error message.
    m_openerAccepts = false;
    w->action(QStringLiteral("acHelp"))->trigger();
    QCOMPARE(m_opened.size(), 2);
    QCOMPARE(messages().size(), 1);
    QCOMPARE(int(messages().at(0).icon), int(MessageBox::Error));
    QCOMPARE(messages().at(0).text, QStringLiteral("Cannot run default browser!"));
    // The program carries on: the next command works.
    m_openerAccepts = true;
    w->action(QStringLiteral("acHelp"))->trigger();
    QCOMPARE(m_opened.size(), 3);
    // The third open succeeds and adds no message.
    QCOMPARE(messages().size(), 1);
}

void TestUpdate::aboutBox()
{
    qputenv("BLANKAR_UPDATE_URL", "https://example.org");
    MainWindow *w = window();
    // The window owns the box as its parent and shows it from the about action.
    auto *box = new AboutBox(w);
    w->setAboutBox(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("About"));

    // Two rounds show that the box can be shown again after being closed.
    for (int round = 0; round < 2; ++round) {
        bool seen = false;
        // Runs inside the modal box's event loop started by trigger: it checks the labels while
        // the box is shown, and the click closes it so trigger returns.
        QTimer::singleShot(0, box, [&] {
            seen = box->isVisible() && box->isModal();
            QCOMPARE(box->findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Версія 4.1.0.0"));
            QCOMPARE(box->findChild<QLabel *>(QStringLiteral("ProductName"))->text(), QStringLiteral("Бланкар"));
            QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("OKButton")), Qt::LeftButton);
        });
        w->action(QStringLiteral("acShowAbout"))->trigger();
        // seen confirms the timer ran while the box was visible and modal.
        QVERIFY(seen);
        QVERIFY(!box->isVisible());
    }

    // The site link shows the base address, underlined, with a tooltip prefix and line break
    // before the address.
    QLabel *site = box->siteLink();
    QCOMPARE(site->text(), QStringLiteral("https://example.org"));
    QCOMPARE(site->toolTip(), QStringLiteral("Сайт програми<br>https://example.org"));
    QVERIFY(site->font().underline());
    QVERIFY(!site->font().bold());
    // Entering the link makes it bold with no underline, and leaving it restores the underline.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(site, &enter);
    QVERIFY(site->font().bold());
    QVERIFY(!site->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(site, &leave);
    QVERIFY(site->font().underline());

    // The support link shows the mailbox and opens it through a mailto URL.
    QLabel *support = box->supportLink();
    QCOMPARE(support->text(), Site::supportMailbox());
    QCOMPARE(support->toolTip(), QStringLiteral("Технічна підтримка<br>mailto:") + Site::supportMailbox());

    box->show();
    m_openerAccepts = false;  // a refused link shows nothing
    // Both clicks reach the opener even though it refuses them.
    QTest::mouseClick(site, Qt::LeftButton);
    QTest::mouseClick(support, Qt::LeftButton);
    QCOMPARE(m_opened.size(), 2);
    QCOMPARE(m_opened.at(0), QUrl(QStringLiteral("https://example.org")));
    QCOMPARE(m_opened.at(1).scheme(), QStringLiteral("mailto"));
    QCOMPARE(m_opened.at(1).path(), Site::supportMailbox());
    // The mailto query carries the same text as the box's ProductName label.
    QVERIFY(m_opened.at(1).query(QUrl::FullyDecoded).contains(QStringLiteral("Бланкар")));
    QVERIFY(MessageBox::shown().isEmpty());
    box->hide();
}

BLANKAR_TEST_MAIN(TestUpdate)
#include "tst_update.moc"
