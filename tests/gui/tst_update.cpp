#include "guitest.h"

#include "httpserver.h"

#include "gui/app/mainwindow.h"
#include "gui/update/aboutbox.h"
#include "core/update/downloadprogress.h"
#include "core/update/updatecheck.h"
#include "core/update/version.h"
#include "core/update/webclient.h"
#include "core/util/desktop.h"
#include "core/util/ini.h"
#include "core/util/site.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSslKey>
#include <QSslServer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

QByteArray manifest(const QByteArray &lastVersion, const QByteArray &setupFileName,
                    const QByteArray &importance = QByteArray())
{
    QByteArray text = "[Blankar]\r\nLastVersion=" + lastVersion + "\r\n";
    if (!importance.isNull())
        text += "Importance=" + importance + "\r\n";
    if (!setupFileName.isNull())
        text += "SetupFileName=" + setupFileName + "\r\n";
    return text;
}

HttpRoute text(const QByteArray &body, const QByteArray &contentType = "text/plain; charset=utf-8")
{
    HttpRoute r;
    r.body = body;
    r.contentType = contentType;
    return r;
}

QByteArray payload(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char((quint64(i) * 7919u) % 251u);
    return data;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

struct ShownMessage
{
    MessageBox::Icon icon;
    QString text;
};

QVector<ShownMessage> messages()
{
    QVector<ShownMessage> out;
    for (const MessageBox::Shown &s : MessageBox::shown())
        out.append({s.icon, s.text});
    return out;
}

const QString kUpToDate = QStringLiteral("Ви використовуєте саму останню версію програми");
const QString kCheckFailed = QStringLiteral("Oops! Не можливо перевірити наявність нової версії. ((");
const QString kOrdinaryQuestion =
    QStringLiteral("Є доступні оновлення програми! Рекомендується оновити версію!\r\rСкачати?");
const QString kUrgentQuestion = QStringLiteral(
    "Є доступні ВАЖЛИВІ оновлення програми!\rДля коректного заповнення додатків ВКРАЙ НЕОБХІДНО оновити "
    "версію!\r\rСкачати?");
const QString kStopped = QStringLiteral("Завантаження зупинено");
const QString kDownloadFailed = QStringLiteral("Не вдалося скачати нову версію програми");

QString successText(const QString &path)
{
    return QStringLiteral(
               "Нову версію програми завантажено у %1.\r\rВийдіть із програми та запустіть скачаний "
               "інсталятор.")
        .arg(QDir::toNativeSeparators(path));
}

// What the window showed while a download ran, sampled every few
// milliseconds; act() may do what a user would do in the middle.
struct DownloadProbe
{
    QTimer timer;
    bool panelSeen = false;
    bool detailsSeen = false;
    bool marqueeSeen = false;
    bool normalBarSeen = false;
    QStringList details;
    std::function<void(DownloadProbe &)> act;
    QFrame *panel = nullptr;
    QLabel *label = nullptr;
    QProgressBar *bar = nullptr;

    explicit DownloadProbe(MainWindow *w)
    {
        panel = w->findChild<QFrame *>(QStringLiteral("WaitPanel"));
        label = w->findChild<QLabel *>(QStringLiteral("lblDownloadDetailes"));
        bar = w->findChild<QProgressBar *>(QStringLiteral("sProgressBar"));
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (!panel->isVisible())
                return;
            panelSeen = true;
            if (label->isVisible()) {
                detailsSeen = true;
                if (!label->text().isEmpty() && (details.isEmpty() || details.constLast() != label->text()))
                    details << label->text();
            }
            (bar->maximum() == 0 ? marqueeSeen : normalBarSeen) = true;
            if (act)
                act(*this);
        });
        timer.start();
    }
};

} // namespace

class TestUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Without a network.
    void versionComparison_data();
    void versionComparison();
    void manifestOutcome_data();
    void manifestOutcome();
    void progressTexts_data();
    void progressTexts();
    void siteAddresses();

    // The HTTP client against the local server.
    void fetchToFile_data();
    void fetchToFile();
    void fetchRefusesUntrustedCertificate();

    // The window.
    void checkOnDemand_data();
    void checkOnDemand();
    void questionFollowsImportance_data();
    void questionFollowsImportance();
    void unreachableSite();
    void timerCheck();
    void downloadCompletes();
    void downloadStoppedByUser();
    void stopBeforeFirstData();
    void downloadCutOffByServer();
    void serverSendsNoSize();
    void help();
    void aboutBox();

private:
    MainWindow *window();
    void serveNewVersion(const QByteArray &setupFileName, const HttpRoute &installer);

    TestHttpServer m_server;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<QTemporaryDir> m_dir;
    QList<QUrl> m_opened;
    bool m_openerAccepts = true;
};

void TestUpdate::initTestCase()
{
    QVERIFY(m_server.start());
    Desktop::setUrlOpener([this](const QUrl &url) {
        m_opened << url;
        return m_openerAccepts;
    });
}

void TestUpdate::init()
{
    qputenv("BLANKAR_UPDATE_URL", m_server.baseUrl().toUtf8());
    m_server.clearRoutes();
    m_server.clearRequests();
    MessageBox::clearShown();
    m_opened.clear();
    m_openerAccepts = true;
    m_dir = std::make_unique<QTemporaryDir>();
    QFile::remove(Update::manifestCopyPath());
}

void TestUpdate::cleanup()
{
    m_window.reset();
    m_dir.reset();
}

MainWindow *TestUpdate::window()
{
    if (!m_window) {
        m_window = std::make_unique<MainWindow>();
        m_window->show();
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
    m_server.route("/last_versions.ini", text(manifest("4.2.0.0", setupFileName)));
    m_server.route("/downloads/" + setupFileName, installer);
}

// ---------------------------------------------------------------------------

void TestUpdate::versionComparison_data()
{
    QTest::addColumn<QString>("published");
    QTest::addColumn<bool>("newer");
    QTest::newRow("4.1.0.1") << "4.1.0.1" << true;
    QTest::newRow("4.10.0.0") << "4.10.0.0" << true;
    QTest::newRow("5.0") << "5.0" << true;
    QTest::newRow("10.0.0.0 (numeric, not text order)") << "10.0.0.0" << true;
    QTest::newRow("4.1.0.0.1") << "4.1.0.0.1" << true;
    QTest::newRow("blanks around") << " 4.2 " << true;
    QTest::newRow("4.1.0.0") << "4.1.0.0" << false;
    QTest::newRow("4.1 equals 4.1.0.0") << "4.1" << false;
    QTest::newRow("leading zero 4.01.0.0") << "4.01.0.0" << false;
    QTest::newRow("4.0.9.9") << "4.0.9.9" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("not a version") << "<html>" << false;
    QTest::newRow("empty part") << "5..0" << false;
    QTest::newRow("huge part, no overflow") << "4.99999999999999999999999" << true;
}

void TestUpdate::versionComparison()
{
    QFETCH(QString, published);
    QFETCH(bool, newer);
    QCOMPARE(Version::isNewer(published, QStringLiteral("4.1.0.0")), newer);
    QCOMPARE(Version::isNewer(published), newer);
}

void TestUpdate::manifestOutcome_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("importance");

    const QString untouched = QStringLiteral("untouched");
    QTest::newRow("newer, critical") << manifest("4.1.0.1", "Blankar-4.1.0.1.exe", "Critical")
                                     << "Blankar-4.1.0.1.exe"
                                     << "Critical";
    QTest::newRow("newer, critical in lower case")
        << manifest("4.10.0.0", "Setup.exe", "critical") << "Setup.exe"
        << "critical";
    QTest::newRow("newer, no importance") << manifest("5.0", "Setup.exe") << "Setup.exe"
                                          << "";
    QTest::newRow("names in another letter case")
        << QByteArray("[BLANKAR]\nlastversion=10.0.0.0\nSETUPFILENAME=\"Setup 10.exe\"\n") << "Setup 10.exe"
        << "";
    QTest::newRow("same version") << manifest("4.1.0.0", "Setup.exe", "Critical") << "" << untouched;
    QTest::newRow("older version") << manifest("4.0.9.9", "Setup.exe") << "" << untouched;
    QTest::newRow("no LastVersion") << QByteArray("[Blankar]\nSetupFileName=Setup.exe\n") << "" << untouched;
    QTest::newRow("newer without SetupFileName") << manifest("4.2", QByteArray()) << ""
                                                 << "";
    QTest::newRow("SetupFileName 000") << manifest("4.2", "000") << "000" << untouched;
    QTest::newRow("error page") << QByteArray("<html><head><title>Сайт недоступний</title></head></html>")
                                << "000" << untouched;
    QTest::newRow("other section only")
        << QByteArray("[Other]\nLastVersion=9.0\nSetupFileName=x.exe\n") << "000" << untouched;
    QTest::newRow("path separator") << manifest("4.2", "sub/Setup.exe") << "000" << untouched;
    QTest::newRow("backslash") << manifest("4.2", "..\\Setup.exe") << "000" << untouched;
    QTest::newRow("parent folder") << manifest("4.2", "..") << "000" << untouched;
    QTest::newRow("drive") << manifest("4.2", "C:Setup.exe") << "000" << untouched;
    QTest::newRow("control character") << manifest("4.2", "Setup\x01.exe") << "000" << untouched;
}

void TestUpdate::manifestOutcome()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, outcome);
    QFETCH(QString, importance);
    IniFile ini;
    ini.parse(QString::fromUtf8(text));
    QString gotImportance = QStringLiteral("untouched");
    QCOMPARE(Update::evaluateManifest(ini, &gotImportance, QStringLiteral("4.1.0.0")), outcome);
    if (outcome != Update::failedOutcome() && !outcome.isEmpty())
        QCOMPARE(gotImportance, importance);
    else if (importance == QLatin1String("untouched"))
        QCOMPARE(gotImportance, importance);
}

void TestUpdate::progressTexts_data()
{
    QTest::addColumn<double>("previousAverage");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<QString>("details");

    const qint64 kb = 1024;
    QTest::newRow("2.0 s, 200 KB, 1000 KB to go")
        << 0.0 << 200 * kb << 2.0 << 1200 * kb
        << QStringLiteral("Средняя скорость 50,0 КБ/с; Осталось  0: 0:20");
    QTest::newRow("previous average weighs half")
        << 30.0 << 200 * kb << 2.0 << 1200 * kb
        << QStringLiteral("Средняя скорость 65,0 КБ/с; Осталось  0: 0:15");
    QTest::newRow("hours, minutes, seconds")
        << 0.0 << 2 * kb << 1.0 << (2 + 3725) * kb
        << QStringLiteral("Средняя скорость 1,0 КБ/с; Осталось  1: 2: 5");
    QTest::newRow("more than 99 hours") << 0.0 << 2 * kb << 1.0 << (2 + 360000 + 59) * kb
                                        << QStringLiteral("Средняя скорость 1,0 КБ/с; Осталось 100: 0:59");
    QTest::newRow("no digit grouping") << 0.0 << 4938 * kb << 2.0 << 4938 * kb
                                       << QStringLiteral("Средняя скорость 1234,5 КБ/с; Осталось  0: 0: 0");
    QTest::newRow("size unknown: no estimate")
        << 0.0 << 200 * kb << 2.0 << qint64(0) << QStringLiteral("Средняя скорость 50,0 КБ/с; ");
    QTest::newRow("more than announced: no estimate")
        << 0.0 << 200 * kb << 2.0 << 100 * kb << QStringLiteral("Средняя скорость 50,0 КБ/с; ");
    QTest::newRow("no time yet: no speed, no estimate")
        << 0.0 << 200 * kb << 0.0 << 1200 * kb << QStringLiteral("Средняя скорость 0,0 КБ/с; ");
}

void TestUpdate::progressTexts()
{
    QFETCH(double, previousAverage);
    QFETCH(qint64, received);
    QFETCH(double, elapsed);
    QFETCH(qint64, maximum);
    QFETCH(QString, details);
    const QLocale ukrainian(QLocale::Ukrainian, QLocale::Ukraine);
    const double average = DownloadProgress::nextAverageSpeed(previousAverage, received, elapsed);
    QCOMPARE(DownloadProgress::detailsText(average, maximum, received, ukrainian), details);
}

void TestUpdate::siteAddresses()
{
    qputenv("BLANKAR_UPDATE_URL", "http://127.0.0.1:8080/");
    QCOMPARE(Site::manifestUrl().toString(), QStringLiteral("http://127.0.0.1:8080/last_versions.ini"));
    QCOMPARE(Site::helpUrl().toString(), QStringLiteral("http://127.0.0.1:8080/help"));
    QCOMPARE(Site::downloadUrl(QStringLiteral("Blankar Setup #2.exe")).toEncoded(),
             QByteArray("http://127.0.0.1:8080/downloads/Blankar%20Setup%20%232.exe"));
    qunsetenv("BLANKAR_UPDATE_URL");
    QCOMPARE(Site::base().toString(), Site::builtInBase());
    QCOMPARE(Site::base().scheme(), QStringLiteral("https"));
    QCOMPARE(Site::manifestUrl().toString(), Site::builtInBase() + QStringLiteral("/last_versions.ini"));
}

// ---------------------------------------------------------------------------

void TestUpdate::fetchToFile_data()
{
    QTest::addColumn<HttpRoute>("answer");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<bool>("ok");

    const QByteArray body = payload(300 * 1024);
    HttpRoute whole;
    whole.body = body;
    whole.chunkBytes = 64 * 1024;
    QTest::newRow("complete") << whole << qint64(-1) << true;

    HttpRoute noSize = whole;
    noSize.sendLength = false;
    QTest::newRow("no size") << noSize << qint64(-1) << true;

    HttpRoute cut = whole;
    cut.cutAfter = 100 * 1024;
    QTest::newRow("cut off") << cut << qint64(-1) << false;

    HttpRoute cutNoSize = whole;
    cutNoSize.cutAfter = 0;
    cutNoSize.sendLength = true;
    QTest::newRow("headers only") << cutNoSize << qint64(-1) << false;

    HttpRoute notFound = whole;
    notFound.status = "404 Not Found";
    QTest::newRow("404") << notFound << qint64(-1) << false;

    HttpRoute serverError = whole;
    serverError.status = "500 Internal Server Error";
    QTest::newRow("500") << serverError << qint64(-1) << false;

    HttpRoute silent = whole;
    silent.headerDelayMsec = 5000;
    QTest::newRow("server silent") << silent << qint64(-1) << false;

    QTest::newRow("larger than allowed") << whole << qint64(64 * 1024) << false;
    QTest::newRow("larger than allowed, no size") << noSize << qint64(64 * 1024) << false;
}

void TestUpdate::fetchToFile()
{
    QFETCH(HttpRoute, answer);
    QFETCH(qint64, maxBytes);
    QFETCH(bool, ok);
    m_server.route("/file.bin", answer);
    const QString target = m_dir->filePath(QStringLiteral("file.bin"));
    writeFile(target, "previous content");

    WebClient client;
    client.setTransferTimeout(500);
    int begins = 0, ends = 0;
    qint64 lastWork = 0, expected = 0;
    connect(&client, &WebClient::workBegin, [&](qint64 e) { ++begins, expected = e; });
    connect(&client, &WebClient::work, [&](qint64 r) { lastWork = r; });
    connect(&client, &WebClient::workEnd, [&] { ++ends; });
    WebClient::FetchOptions options;
    options.maxBytes = maxBytes;
    QCOMPARE(client.fetchToFile(QUrl(m_server.baseUrl() + QStringLiteral("/file.bin")), target, options), ok);
    QVERIFY(!client.isBusy());
    QCOMPARE(readAll(target), ok ? answer.body : QByteArray("previous content"));
    QCOMPARE(filesIn(m_dir->path()), QStringList{QStringLiteral("file.bin")});
    if (ok) {
        QCOMPARE(begins, 1);
        QCOMPARE(ends, 1);
        QCOMPARE(lastWork, qint64(answer.body.size()));
        QCOMPARE(expected, answer.sendLength ? qint64(answer.body.size()) : qint64(-1));
    } else {
        QVERIFY(!client.lastError().isEmpty());
    }
}

void TestUpdate::fetchRefusesUntrustedCertificate()
{
    QFile certFile(testDataPath(QStringLiteral("selfsigned.crt")));
    QFile keyFile(testDataPath(QStringLiteral("selfsigned.key")));
    QVERIFY(certFile.open(QIODevice::ReadOnly));
    QVERIFY(keyFile.open(QIODevice::ReadOnly));
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(certFile.readAll()));
    config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    QSslServer server;
    server.setSslConfiguration(config);
    int handshakes = 0;
    connect(&server, &QSslServer::startedEncryptionHandshake, [&] { ++handshakes; });
    // A client that let the certificate pass would get a complete answer.
    connect(&server, &QTcpServer::pendingConnectionAvailable, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                socket->disconnectFromHost();
            });
        }
    });
    QVERIFY(server.listen(QHostAddress::LocalHost));

    const QString target = m_dir->filePath(QStringLiteral("setup.exe"));
    WebClient client;
    QVERIFY(
        !client.fetchToFile(QUrl(QStringLiteral("https://127.0.0.1:%1/x").arg(server.serverPort())), target));
    QCOMPARE(handshakes, 1);
    QVERIFY(!QFile::exists(target));
    QVERIFY(filesIn(m_dir->path()).isEmpty());
}

// ---------------------------------------------------------------------------

void TestUpdate::checkOnDemand_data()
{
    QTest::addColumn<HttpRoute>("answer");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("copyReplaced");

    QTest::newRow("same version") << text(manifest("4.1.0.0", "Setup.exe")) << int(MessageBox::Information)
                                  << kUpToDate << true;
    QTest::newRow("10.0.0.0 is newer, but no SetupFileName")
        << text(manifest("10.0.0.0", QByteArray())) << int(MessageBox::Information) << kUpToDate << true;
    QTest::newRow("SetupFileName 000")
        << text(manifest("5.0", "000")) << int(MessageBox::Error) << kCheckFailed << true;
    QTest::newRow("unsafe SetupFileName")
        << text(manifest("5.0", "../../.bashrc")) << int(MessageBox::Error) << kCheckFailed << true;
    QTest::newRow("error page with 200")
        << text("<!DOCTYPE html><html><body>Login</body></html>", "text/html") << int(MessageBox::Error)
        << kCheckFailed << true;
    HttpRoute notFound = text("<html>404</html>", "text/html");
    notFound.status = "404 Not Found";
    QTest::newRow("404") << notFound << int(MessageBox::Error) << kCheckFailed << false;
    QTest::newRow("oversized") << text("[Blankar]\r\nLastVersion=5.0\r\n" + QByteArray(100 * 1024, ';'))
                               << int(MessageBox::Error) << kCheckFailed << false;
}

void TestUpdate::checkOnDemand()
{
    QFETCH(HttpRoute, answer);
    QFETCH(int, icon);
    QFETCH(QString, message);
    QFETCH(bool, copyReplaced);
    m_server.route("/last_versions.ini", answer);
    writeFile(Update::manifestCopyPath(), "old copy");

    window()->action(QStringLiteral("acCheckUpdate"))->trigger();

    const auto shown = messages();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(int(shown.at(0).icon), icon);
    QCOMPARE(shown.at(0).text, message);
    QCOMPARE(m_server.requests("/last_versions.ini"), 1);
    QCOMPARE(readAll(Update::manifestCopyPath()), copyReplaced ? answer.body : QByteArray("old copy"));
}

void TestUpdate::questionFollowsImportance_data()
{
    QTest::addColumn<QByteArray>("importance");
    QTest::addColumn<QString>("question");
    QTest::newRow("Critical") << QByteArray("Critical") << kUrgentQuestion;
    QTest::newRow("critical") << QByteArray("critical") << kOrdinaryQuestion;
    QTest::newRow("none") << QByteArray() << kOrdinaryQuestion;
}

void TestUpdate::questionFollowsImportance()
{
    QFETCH(QByteArray, importance);
    QFETCH(QString, question);
    m_server.route("/last_versions.ini", text(manifest("4.1.0.1", "Setup.exe", importance)));
    MainWindow *w = window();
    auto *ribbon = w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"));
    QVERIFY(ribbon->tabText(ribbon->currentIndex()) != QStringLiteral("Допомога"));

    MessageBox::setNextAnswer(QMessageBox::No);
    FileDialog::setNextFileName(m_dir->filePath(QStringLiteral("never.exe")));
    w->action(QStringLiteral("acCheckUpdate"))->trigger();

    const auto shown = messages();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(int(shown.at(0).icon), int(MessageBox::Warning));
    QCOMPARE(shown.at(0).text, question);
    QCOMPARE(MessageBox::shown().at(0).buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(ribbon->tabText(ribbon->currentIndex()), QStringLiteral("Допомога"));
    // "No" ends the flow: no dialog, no download.
    QCOMPARE(m_server.requests("/downloads/Setup.exe"), 0);
    FileDialog::setTestMode(true); // drop the unused name
}

void TestUpdate::unreachableSite()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    qputenv("BLANKAR_UPDATE_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(port));

    MainWindow *w = window();
    w->findChild<QCheckBox *>(QStringLiteral("cbAutoCheckUpdate"))->setChecked(true);
    w->UpdateTimerTimer();
    QVERIFY(MessageBox::shown().isEmpty());

    w->action(QStringLiteral("acCheckUpdate"))->trigger();
    const auto shown = messages();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(int(shown.at(0).icon), int(MessageBox::Error));
    QCOMPARE(shown.at(0).text, kCheckFailed);
}

void TestUpdate::timerCheck()
{
    m_server.route("/last_versions.ini", text(manifest("4.2", "Setup.exe")));
    MainWindow *w = window();
    auto *timer = w->findChild<QTimer *>(QStringLiteral("UpdateTimer"));
    auto *autoCheck = w->findChild<QCheckBox *>(QStringLiteral("cbAutoCheckUpdate"));

    // Unticked: the timer only disables itself.
    timer->start();
    w->UpdateTimerTimer();
    QVERIFY(!timer->isActive());
    QCOMPARE(m_server.requests("/last_versions.ini"), 0);
    QVERIFY(MessageBox::shown().isEmpty());

    autoCheck->setChecked(true);
    timer->start();
    MessageBox::setNextAnswer(QMessageBox::No);
    w->UpdateTimerTimer();
    QVERIFY(!timer->isActive());
    QCOMPARE(m_server.requests("/last_versions.ini"), 1);
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages().at(0).text, kOrdinaryQuestion);

    // The question was answered: coming back to the window does not ask again.
    w->UpdateTimerTimer();
    QCOMPARE(m_server.requests("/last_versions.ini"), 1);
    QCOMPARE(messages().size(), 1);
    // On demand the check still runs.
    w->action(QStringLiteral("acCheckUpdate"))->trigger();
    QCOMPARE(m_server.requests("/last_versions.ini"), 2);
    QCOMPARE(messages().size(), 2);
}

void TestUpdate::downloadCompletes()
{
    HttpRoute installer;
    installer.body = payload(600 * 1024);
    installer.chunkBytes = 32 * 1024;
    installer.chunkDelayMsec = 15;
    serveNewVersion("Blankar-4.2.0.0.exe", installer);
    MainWindow *w = window();
    DownloadProbe probe(w);

    MessageBox::setNextAnswer(QMessageBox::Yes);
    // Typed without an extension: the installer's own is added.
    FileDialog::setNextFileName(m_dir->filePath(QStringLiteral("blankar-new")));
    w->action(QStringLiteral("acCheckUpdate"))->trigger();

    const QString saved = m_dir->filePath(QStringLiteral("blankar-new.exe"));
    QCOMPARE(FileDialog::lastFilter(), QStringLiteral("Всі файли|*.*"));
    const auto shown = messages();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).text, kOrdinaryQuestion);
    QCOMPARE(int(shown.at(1).icon), int(MessageBox::Information));
    QCOMPARE(shown.at(1).text, successText(saved));
    QCOMPARE(readAll(saved), installer.body);
    QCOMPARE(filesIn(m_dir->path()), QStringList{QStringLiteral("blankar-new.exe")});

    QVERIFY(probe.panelSeen);
    QVERIFY(probe.detailsSeen);
    QVERIFY(probe.normalBarSeen);
    QVERIFY(!probe.details.isEmpty());
    for (const QString &d : std::as_const(probe.details))
        QVERIFY2(d.startsWith(QStringLiteral("Средняя скорость ")) && d.contains(QStringLiteral(" КБ/с; ")),
                 qPrintable(d));
    QVERIFY2(probe.details.constLast().contains(QStringLiteral("Осталось ")),
             qPrintable(probe.details.join('\n')));
    QVERIFY(!probe.panel->isVisible());
    QVERIFY(!probe.label->isVisible());
    QVERIFY(!w->stopRequested());
}

void TestUpdate::downloadStoppedByUser()
{
    HttpRoute installer;
    installer.body = payload(8 * 1024 * 1024);
    installer.chunkBytes = 16 * 1024;
    installer.chunkDelayMsec = 20;
    serveNewVersion("Setup.exe", installer);
    MainWindow *w = window();
    const QString target = m_dir->filePath(QStringLiteral("Setup.exe"));
    writeFile(target, "the user's own file");

    DownloadProbe probe(w);
    int clicks = 0;
    probe.act = [&](DownloadProbe &p) {
        if (p.details.isEmpty() || clicks > 0)
            return;
        // While the body arrives: a second check cannot start, and the
        // stop button is there to be clicked.
        w->action(QStringLiteral("acCheckUpdate"))->trigger();
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btnStop")), Qt::LeftButton);
        ++clicks;
    };
    MessageBox::setNextAnswer(QMessageBox::Yes);
    FileDialog::setNextFileName(target);
    QElapsedTimer clock;
    clock.start();
    w->action(QStringLiteral("acCheckUpdate"))->trigger();

    QCOMPARE(clicks, 1);
    QVERIFY2(clock.elapsed() < 6000, "the transfer was not broken off");
    const auto shown = messages();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(int(shown.at(1).icon), int(MessageBox::Warning));
    QCOMPARE(shown.at(1).text, kStopped);
    QCOMPARE(m_server.requests("/last_versions.ini"), 1);
    QCOMPARE(readAll(target), QByteArray("the user's own file"));
    QCOMPARE(filesIn(m_dir->path()), QStringList{QStringLiteral("Setup.exe")});
    QVERIFY(!w->stopRequested());
    QVERIFY(!probe.panel->isVisible());
}

void TestUpdate::stopBeforeFirstData()
{
    HttpRoute installer;
    installer.body = payload(1024);
    installer.headerDelayMsec = 10000;
    serveNewVersion("Setup.exe", installer);
    MainWindow *w = window();
    const QString target = m_dir->filePath(QStringLiteral("Setup.exe"));

    DownloadProbe probe(w);
    QElapsedTimer clock;
    probe.act = [&](DownloadProbe &) {
        if (!clock.isValid())
            clock.start();
        else if (clock.elapsed() > 200 && !w->stopRequested())
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btnStop")), Qt::LeftButton);
    };
    MessageBox::setNextAnswer(QMessageBox::Yes);
    FileDialog::setNextFileName(target);
    QElapsedTimer total;
    total.start();
    w->action(QStringLiteral("acCheckUpdate"))->trigger();

    QVERIFY2(total.elapsed() < 6000, "a stop before the first data was ignored");
    QCOMPARE(messages().size(), 2);
    QCOMPARE(messages().at(1).text, kStopped);
    QVERIFY(!QFile::exists(target));
    QVERIFY(filesIn(m_dir->path()).isEmpty());
}

void TestUpdate::downloadCutOffByServer()
{
    HttpRoute installer;
    installer.body = payload(512 * 1024);
    installer.chunkBytes = 64 * 1024;
    installer.chunkDelayMsec = 10;
    installer.cutAfter = 200 * 1024;
    serveNewVersion("Setup.exe", installer);
    MainWindow *w = window();
    const QString target = m_dir->filePath(QStringLiteral("Setup.exe"));

    MessageBox::setNextAnswer(QMessageBox::Yes);
    FileDialog::setNextFileName(target);
    w->action(QStringLiteral("acCheckUpdate"))->trigger();

    const auto shown = messages();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(int(shown.at(1).icon), int(MessageBox::Error));
    QCOMPARE(shown.at(1).text, kDownloadFailed);
    QVERIFY(!QFile::exists(target));
    QVERIFY(filesIn(m_dir->path()).isEmpty());
    QVERIFY(!w->findChild<QFrame *>(QStringLiteral("WaitPanel"))->isVisible());
}

void TestUpdate::serverSendsNoSize()
{
    HttpRoute installer;
    installer.body = payload(400 * 1024);
    installer.sendLength = false;
    installer.chunkBytes = 32 * 1024;
    installer.chunkDelayMsec = 15;
    serveNewVersion("Setup.exe", installer);
    MainWindow *w = window();
    const QString target = m_dir->filePath(QStringLiteral("Setup.exe"));

    DownloadProbe probe(w);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    FileDialog::setNextFileName(target);
    w->action(QStringLiteral("acCheckUpdate"))->trigger();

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
    qputenv("BLANKAR_UPDATE_URL", "https://example.org");
    MainWindow *w = window();
    w->action(QStringLiteral("acHelp"))->trigger();
    QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/help"))});
    QVERIFY(MessageBox::shown().isEmpty());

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
    QCOMPARE(messages().size(), 1);
}

void TestUpdate::aboutBox()
{
    qputenv("BLANKAR_UPDATE_URL", "https://example.org");
    MainWindow *w = window();
    auto *box = new TAboutBox(w);
    w->setAboutBox(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("About"));

    for (int round = 0; round < 2; ++round) {
        bool seen = false;
        QTimer::singleShot(0, box, [&] {
            seen = box->isVisible() && box->isModal();
            QCOMPARE(box->findChild<QLabel *>(QStringLiteral("lblVersion"))->text(),
                     QStringLiteral("Версія 4.1.0.0"));
            QCOMPARE(box->findChild<QLabel *>(QStringLiteral("ProductName"))->text(),
                     QStringLiteral("Бланкар"));
            QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("OKButton")), Qt::LeftButton);
        });
        w->action(QStringLiteral("acShowAbout"))->trigger();
        QVERIFY(seen);
        QVERIFY(!box->isVisible());
    }

    QLabel *site = box->siteLink();
    QCOMPARE(site->text(), QStringLiteral("https://example.org"));
    QCOMPARE(site->toolTip(), QStringLiteral("Сайт програми<br>https://example.org"));
    QVERIFY(site->font().underline());
    QVERIFY(!site->font().bold());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(site, &enter);
    QVERIFY(site->font().bold());
    QVERIFY(!site->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(site, &leave);
    QVERIFY(site->font().underline());

    QLabel *support = box->supportLink();
    QCOMPARE(support->text(), Site::supportMailbox());
    QCOMPARE(support->toolTip(), QStringLiteral("Технічна підтримка<br>mailto:") + Site::supportMailbox());

    box->show();
    m_openerAccepts = false; // a refused link shows nothing
    QTest::mouseClick(site, Qt::LeftButton);
    QTest::mouseClick(support, Qt::LeftButton);
    QCOMPARE(m_opened.size(), 2);
    QCOMPARE(m_opened.at(0), QUrl(QStringLiteral("https://example.org")));
    QCOMPARE(m_opened.at(1).scheme(), QStringLiteral("mailto"));
    QCOMPARE(m_opened.at(1).path(), Site::supportMailbox());
    QVERIFY(m_opened.at(1).query(QUrl::FullyDecoded).contains(QStringLiteral("Бланкар")));
    QVERIFY(MessageBox::shown().isEmpty());
    box->hide();
}

BLANKAR_TEST_MAIN(TestUpdate)
#include "tst_update.moc"
