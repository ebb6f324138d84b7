#include "coretest.h"

#include "updatetest.h"

#include "core/update/downloadprogress.h"
#include "core/update/updatecheck.h"
#include "core/update/version.h"
#include "core/update/webclient.h"
#include "core/util/ini.h"
#include "core/util/paths.h"
#include "core/util/site.h"

#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>

#include <memory>

// The update logic without a window: versions, the manifest, the download
// arithmetic, the HTTP client and the manifest check against a local server.
class TestWebClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void versionComparison_data();
    void versionComparison();
    void manifestOutcome_data();
    void manifestOutcome();
    void progressTexts_data();
    void progressTexts();
    void barValue_data();
    void barValue();
    void siteAddresses();

    void fetchToFile_data();
    void fetchToFile();
    void fetchRefusedAtStart();
    void deadlineEndsASlowServer();
    void oneFetchAtATime();
    void cancel_data();
    void cancel();
    void fetchRefusesUntrustedCertificate();

    void checker_data();
    void checker();
    void checkerUnreachableSite();

private:
    TestHttpServer m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestWebClient::initTestCase()
{
    QVERIFY(Paths::init());
    QVERIFY(m_server.start());
}

void TestWebClient::init()
{
    qputenv("BLANKAR_UPDATE_URL", m_server.baseUrl().toUtf8());
    m_server.clearRoutes();
    m_server.clearRequests();
    m_dir = std::make_unique<QTemporaryDir>();
    QFile::remove(Update::manifestCopyPath());
}

void TestWebClient::cleanup()
{
    m_dir.reset();
}

void TestWebClient::versionComparison_data()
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

void TestWebClient::versionComparison()
{
    QFETCH(QString, published);
    QFETCH(bool, newer);
    QCOMPARE(Version::isNewer(published, QStringLiteral("4.1.0.0")), newer);
    QCOMPARE(Version::isNewer(published), newer);
}

void TestWebClient::manifestOutcome_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("importance");

    const QString untouched = QStringLiteral("untouched");
    QTest::newRow("newer, critical") << manifestText("4.1.0.1", "Blankar-4.1.0.1.exe", "Critical")
                                     << "Blankar-4.1.0.1.exe"
                                     << "Critical";
    QTest::newRow("newer, critical in lower case") << manifestText("4.10.0.0", "Setup.exe", "critical") << "Setup.exe"
                                                   << "critical";
    QTest::newRow("newer, no importance") << manifestText("5.0", "Setup.exe") << "Setup.exe"
                                          << "";
    QTest::newRow("names in another letter case")
        << QByteArray("[BLANKAR]\nlastversion=10.0.0.0\nSETUPFILENAME=\"Setup 10.exe\"\n") << "Setup 10.exe"
        << "";
    QTest::newRow("same version") << manifestText("4.1.0.0", "Setup.exe", "Critical") << "" << untouched;
    QTest::newRow("older version") << manifestText("4.0.9.9", "Setup.exe") << "" << untouched;
    QTest::newRow("no LastVersion") << QByteArray("[Blankar]\nSetupFileName=Setup.exe\n") << "" << untouched;
    QTest::newRow("newer without SetupFileName") << manifestText("4.2", QByteArray()) << ""
                                                 << "";
    QTest::newRow("SetupFileName 000") << manifestText("4.2", "000") << "000" << untouched;
    QTest::newRow("error page") << QByteArray("<html><head><title>Сайт недоступний</title></head></html>") << "000"
                                << untouched;
    QTest::newRow("other section only") << QByteArray("[Other]\nLastVersion=9.0\nSetupFileName=x.exe\n") << "000"
                                        << untouched;
    QTest::newRow("path separator") << manifestText("4.2", "sub/Setup.exe") << "000" << untouched;
    QTest::newRow("backslash") << manifestText("4.2", "..\\Setup.exe") << "000" << untouched;
    QTest::newRow("parent folder") << manifestText("4.2", "..") << "000" << untouched;
    QTest::newRow("drive") << manifestText("4.2", "C:Setup.exe") << "000" << untouched;
    QTest::newRow("control character") << manifestText("4.2", "Setup\x01.exe") << "000" << untouched;
}

void TestWebClient::manifestOutcome()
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

void TestWebClient::progressTexts_data()
{
    QTest::addColumn<double>("previousAverage");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<QString>("details");

    const qint64 kb = 1024;
    QTest::newRow("2.0 s, 200 KB, 1000 KB to go")
        << 0.0 << 200 * kb << 2.0 << 1200 * kb << QStringLiteral("Средняя скорость 50,0 КБ/с; Осталось  0: 0:20");
    QTest::newRow("previous average weighs half")
        << 30.0 << 200 * kb << 2.0 << 1200 * kb << QStringLiteral("Средняя скорость 65,0 КБ/с; Осталось  0: 0:15");
    QTest::newRow("hours, minutes, seconds")
        << 0.0 << 2 * kb << 1.0 << (2 + 3725) * kb << QStringLiteral("Средняя скорость 1,0 КБ/с; Осталось  1: 2: 5");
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

void TestWebClient::progressTexts()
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

void TestWebClient::barValue_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("value");
    QTest::newRow("start") << qint64(0) << qint64(1000) << 0;
    QTest::newRow("thousandths truncated") << qint64(2999) << qint64(10000) << 299;
    QTest::newRow("three tenths") << qint64(3) << qint64(10) << 300;
    QTest::newRow("complete") << qint64(600 * 1024) << qint64(600 * 1024) << 1000;
    QTest::newRow("more than announced") << qint64(5000) << qint64(1000) << 1000;
    QTest::newRow("size unknown") << qint64(5000) << qint64(-1) << 0;
    QTest::newRow("beyond int range") << qint64(3) * 1024 * 1024 * 1024 << qint64(6) * 1024 * 1024 * 1024 << 500;
    QTest::newRow("no overflow near the top")
        << std::numeric_limits<qint64>::max() / 2 << std::numeric_limits<qint64>::max() << 500;
}

void TestWebClient::barValue()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(int, value);
    QCOMPARE(DownloadProgress::barValue(received, total), value);
}

void TestWebClient::siteAddresses()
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

void TestWebClient::fetchToFile_data()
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

void TestWebClient::deadlineEndsASlowServer()
{
    // One byte every 100 ms never trips the transfer timeout; the deadline
    // ends the fetch all the same, and nothing reaches the target.
    HttpRoute slow;
    slow.body = QByteArray(1000, 'x');
    slow.chunkBytes = 1;
    slow.chunkDelayMsec = 100;
    m_server.route("/slow.ini", slow);
    const QString target = m_dir->filePath(QStringLiteral("slow.ini"));
    WebClient client;
    client.setTransferTimeout(500);
    client.setDeadline(700);
    QSignalSpy finished(&client, &WebClient::finished);
    QSignalSpy failed(&client, &WebClient::failed);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(client.fetchToFile(QUrl(m_server.baseUrl() + QStringLiteral("/slow.ini")), target));
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QCOMPARE(finished.size(), 0);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(client.lastError(), QStringLiteral("Сервер не відповів вчасно."));
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(filesIn(m_dir->path()), QStringList());
}

void TestWebClient::fetchToFile()
{
    QFETCH(HttpRoute, answer);
    QFETCH(qint64, maxBytes);
    QFETCH(bool, ok);
    m_server.route("/file.bin", answer);
    const QString target = m_dir->filePath(QStringLiteral("file.bin"));
    QVERIFY(writeFile(target, "previous content"));

    WebClient client;
    client.setTransferTimeout(500);
    QSignalSpy started(&client, &WebClient::transferStarted);
    QSignalSpy progress(&client, &WebClient::progress);
    QSignalSpy finished(&client, &WebClient::finished);
    QSignalSpy failed(&client, &WebClient::failed);
    QVERIFY(client.fetchToFile(QUrl(m_server.baseUrl() + QStringLiteral("/file.bin")), target, maxBytes));
    QVERIFY(client.isBusy());
    // The call only starts the fetch.
    QCOMPARE(finished.size() + failed.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size() + failed.size(), 1, 10000);
    QVERIFY(!client.isBusy());
    QCOMPARE(finished.size(), ok ? 1 : 0);
    QCOMPARE(readAll(target), ok ? answer.body : QByteArray("previous content"));
    QCOMPARE(filesIn(m_dir->path()), QStringList {QStringLiteral("file.bin")});
    if (ok) {
        const qint64 expected = answer.sendLength ? qint64(answer.body.size()) : qint64(-1);
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.at(0).at(0).toLongLong(), expected);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.constLast().at(0).toLongLong(), qint64(answer.body.size()));
        QCOMPARE(progress.constLast().at(1).toLongLong(), expected);
        for (int i = 1; i < progress.size(); ++i)
            QVERIFY(progress.at(i).at(0).toLongLong() > progress.at(i - 1).at(0).toLongLong());
    } else {
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        QCOMPARE(client.lastError(), failed.at(0).at(0).toString());
    }
    // Exactly one end, and nothing after it.
    QTest::qWait(50);
    QCOMPARE(finished.size() + failed.size(), 1);
}

void TestWebClient::fetchRefusedAtStart()
{
    WebClient client;
    QSignalSpy finished(&client, &WebClient::finished);
    QSignalSpy failed(&client, &WebClient::failed);
    const QString target = m_dir->filePath(QStringLiteral("x.bin"));
    QVERIFY(!client.fetchToFile(QUrl(QStringLiteral("ftp://127.0.0.1/x.bin")), target));
    QVERIFY(client.lastError().contains(QStringLiteral("ftp://127.0.0.1/x.bin")));
    QVERIFY(!client.fetchToFile(QUrl(m_server.baseUrl() + QStringLiteral("/x.bin")),
                                m_dir->filePath(QStringLiteral("no such folder/x.bin"))));
    QVERIFY(!client.lastError().isEmpty());
    QVERIFY(!client.isBusy());
    QTest::qWait(50);
    QCOMPARE(finished.size() + failed.size(), 0);
    QCOMPARE(m_server.requests("/x.bin"), 0);
    QVERIFY(filesIn(m_dir->path()).isEmpty());
}

void TestWebClient::oneFetchAtATime()
{
    HttpRoute slow;
    slow.body = payload(64 * 1024);
    slow.headerDelayMsec = 200;
    m_server.route("/a.bin", slow);
    m_server.route("/b.bin", slow);
    WebClient client;
    QSignalSpy finished(&client, &WebClient::finished);
    QSignalSpy failed(&client, &WebClient::failed);
    const QString a = m_dir->filePath(QStringLiteral("a.bin"));
    const QString b = m_dir->filePath(QStringLiteral("b.bin"));
    QVERIFY(client.fetchToFile(QUrl(m_server.baseUrl() + QStringLiteral("/a.bin")), a));
    QVERIFY(!client.fetchToFile(QUrl(m_server.baseUrl() + QStringLiteral("/b.bin")), b));
    QVERIFY(!client.lastError().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(failed.size(), 0);
    QCOMPARE(readAll(a), slow.body);
    QCOMPARE(m_server.requests("/b.bin"), 0);

    // The end handler may start the next fetch at once.
    connect(
        &client, &WebClient::finished, &client,
        [&] {
            if (finished.size() == 2)
                QVERIFY(client.fetchToFile(QUrl(m_server.baseUrl() + QStringLiteral("/b.bin")), b));
        },
        Qt::DirectConnection);
    QVERIFY(client.fetchToFile(QUrl(m_server.baseUrl() + QStringLiteral("/a.bin")), a));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 10000);
    QCOMPARE(readAll(b), slow.body);
    QCOMPARE(filesIn(m_dir->path()), QStringList({QStringLiteral("a.bin"), QStringLiteral("b.bin")}));
}

void TestWebClient::cancel_data()
{
    QTest::addColumn<HttpRoute>("answer");
    QTest::addColumn<bool>("afterFirstData");

    HttpRoute silent;
    silent.body = payload(1024);
    silent.headerDelayMsec = 10000;
    QTest::newRow("before the first data") << silent << false;

    HttpRoute slow;
    slow.body = payload(8 * 1024 * 1024);
    slow.chunkBytes = 16 * 1024;
    slow.chunkDelayMsec = 20;
    QTest::newRow("while the body arrives") << slow << true;
}

void TestWebClient::cancel()
{
    QFETCH(HttpRoute, answer);
    QFETCH(bool, afterFirstData);
    m_server.route("/Setup.exe", answer);
    const QString target = m_dir->filePath(QStringLiteral("Setup.exe"));
    QVERIFY(writeFile(target, "the user's own file"));

    WebClient client;
    QSignalSpy progress(&client, &WebClient::progress);
    QSignalSpy finished(&client, &WebClient::finished);
    QSignalSpy failed(&client, &WebClient::failed);
    QVERIFY(client.fetchToFile(QUrl(m_server.baseUrl() + QStringLiteral("/Setup.exe")), target));
    if (afterFirstData)
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), 10000);
    else
        QTest::qWait(200);
    client.cancel();
    // Well before the server would have sent it all.
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 3000);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Зупинено."));
    QCOMPARE(finished.size(), 0);
    QVERIFY(!client.isBusy());
    QCOMPARE(readAll(target), QByteArray("the user's own file"));
    QCOMPARE(filesIn(m_dir->path()), QStringList {QStringLiteral("Setup.exe")});
    // A cancel with nothing running does nothing.
    client.cancel();
    QTest::qWait(50);
    QCOMPARE(failed.size(), 1);
}

void TestWebClient::fetchRefusesUntrustedCertificate()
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
    QSignalSpy finished(&client, &WebClient::finished);
    QSignalSpy failed(&client, &WebClient::failed);
    QVERIFY(client.fetchToFile(QUrl(QStringLiteral("https://127.0.0.1:%1/x").arg(server.serverPort())), target));
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(handshakes, 1);
    QVERIFY(!QFile::exists(target));
    QVERIFY(filesIn(m_dir->path()).isEmpty());
}

void TestWebClient::checker_data()
{
    QTest::addColumn<HttpRoute>("answer");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("setupFileName");
    QTest::addColumn<QString>("importance");
    QTest::addColumn<bool>("copyReplaced");

    QTest::newRow("same version") << textRoute(manifestText("4.1.0.0", "Setup.exe", "Critical")) << true << ""
                                  << "" << true;
    QTest::newRow("newer, critical") << textRoute(manifestText("4.1.0.1", "Setup.exe", "Critical")) << true
                                     << "Setup.exe"
                                     << "Critical" << true;
    QTest::newRow("10.0.0.0 is newer, no importance")
        << textRoute(manifestText("10.0.0.0", "Blankar 10.exe")) << true << "Blankar 10.exe"
        << "" << true;
    QTest::newRow("newer, but no SetupFileName") << textRoute(manifestText("10.0.0.0", QByteArray())) << true << ""
                                                 << "" << true;
    QTest::newRow("SetupFileName 000") << textRoute(manifestText("5.0", "000")) << false << ""
                                       << "" << true;
    QTest::newRow("unsafe SetupFileName") << textRoute(manifestText("5.0", "../../.bashrc")) << false << ""
                                          << "" << true;
    QTest::newRow("error page with 200") << textRoute("<!DOCTYPE html><html><body>Login</body></html>", "text/html")
                                         << false << ""
                                         << "" << true;
    HttpRoute notFound = textRoute("<html>404</html>", "text/html");
    notFound.status = "404 Not Found";
    QTest::newRow("404") << notFound << false << ""
                         << "" << false;
    QTest::newRow("oversized") << textRoute("[Blankar]\r\nLastVersion=5.0\r\n" + QByteArray(100 * 1024, ';')) << false
                               << ""
                               << "" << false;
}

void TestWebClient::checker()
{
    QFETCH(HttpRoute, answer);
    QFETCH(bool, answered);
    QFETCH(QString, setupFileName);
    QFETCH(QString, importance);
    QFETCH(bool, copyReplaced);
    m_server.route("/last_versions.ini", answer);
    QVERIFY(writeFile(Update::manifestCopyPath(), "old copy"));

    WebClient client;
    UpdateChecker checker(&client);
    QSignalSpy finished(&checker, &UpdateChecker::finished);
    QSignalSpy failed(&checker, &UpdateChecker::failed);
    QVERIFY(checker.start());
    QVERIFY(checker.isRunning());
    // One check at a time.
    QVERIFY(!checker.start());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size() + failed.size(), 1, 10000);
    QVERIFY(!checker.isRunning());
    QVERIFY(!client.isBusy());
    QCOMPARE(m_server.requests("/last_versions.ini"), 1);
    QCOMPARE(finished.size(), answered ? 1 : 0);
    if (answered) {
        QCOMPARE(finished.at(0).at(0).toString(), setupFileName);
        QCOMPARE(finished.at(0).at(1).toString(), importance);
    } else {
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    }
    QCOMPARE(readAll(Update::manifestCopyPath()), copyReplaced ? answer.body : QByteArray("old copy"));
}

void TestWebClient::checkerUnreachableSite()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    qputenv("BLANKAR_UPDATE_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(port));

    WebClient client;
    UpdateChecker checker(&client);
    QSignalSpy finished(&checker, &UpdateChecker::finished);
    QSignalSpy failed(&checker, &UpdateChecker::failed);
    QVERIFY(checker.start());
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QCOMPARE(finished.size(), 0);
    QVERIFY(!QFile::exists(Update::manifestCopyPath()));
}

BLANKAR_CORE_TEST_MAIN(TestWebClient)
#include "tst_webclient.moc"
