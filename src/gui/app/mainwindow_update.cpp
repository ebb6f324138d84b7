// Help in the browser, the update check and the installer download.
#include "mainwindow.h"

#include "gui/app/filedialog.h"
#include "gui/app/messagebox.h"
#include "gui/app/progresspanel.h"
#include "core/update/downloadprogress.h"
#include "core/update/updatecheck.h"
#include "core/update/webclient.h"
#include "core/util/desktop.h"
#include "core/util/site.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>

namespace {

// The progress bar counts in thousandths, so that installers of any size fit its int range.
constexpr int kProgressSteps = 1000;

} // namespace

void MainWindow::connectHelpAndUpdates()
{
    m_web = new WebClient(this);
    m_web->setObjectName(QStringLiteral("UpdateHttpClient"));
    connect(m_web, &WebClient::workBegin, this, &MainWindow::HttpWorkBegin);
    connect(m_web, &WebClient::work, this, &MainWindow::HttpWork);
    connect(m_web, &WebClient::workEnd, this, &MainWindow::HttpWorkEnd);
    connect(acHelp, &QAction::triggered, this, [this] { runGuarded([this] { _acHelpExecute(); }); });
    connect(acCheckUpdate, &QAction::triggered, this,
            [this] { runGuarded([this] { acCheckUpdateExecute(); }); });
}

void MainWindow::_acHelpExecute()
{
    Desktop::openInBrowser(Site::helpUrl());
}

void MainWindow::acCheckUpdateExecute()
{
    UpdateFlow(false);
}

void MainWindow::UpdateFlow(bool silent)
{
    // One check or download at a time, the questions and dialogs of a
    // running one included.
    if (m_updateRunning || m_web->isBusy())
        return;
    // The automatic check asks once per run: after the site has answered,
    // coming back to the window does not bring the same question again.
    if (silent && m_siteAnswered)
        return;
    m_updateRunning = true;
    auto finished = qScopeGuard([this] { m_updateRunning = false; });

    QString importance;
    const QString outcome = Update::checkForUpdate(*m_web, &importance);
    const bool failed = outcome == Update::failedOutcome();
    if (!failed)
        m_siteAnswered = true;
    if (!silent && outcome.isEmpty()) {
        MessageBox::information(this, QStringLiteral("Ви використовуєте саму останню версію програми"));
        return;
    }
    if (!silent && failed) {
        MessageBox::error(this, QStringLiteral("Oops! Не можливо перевірити наявність нової версії. (("));
        return;
    }
    if (outcome.isEmpty() || failed)
        return;

    if (auto *helpPage = sPageControl1->findChild<QWidget *>(QStringLiteral("tshHelp"))) {
        const int index = sPageControl1->indexOf(helpPage);
        if (index >= 0 && sPageControl1->currentIndex() != index)
            sPageControl1->setCurrentIndex(index);
    }

    const QString question =
        importance == QLatin1String("Critical")
            ? QStringLiteral(
                  "Є доступні ВАЖЛИВІ оновлення програми!\rДля коректного заповнення додатків ВКРАЙ "
                  "НЕОБХІДНО оновити версію!\r\rСкачати?")
            : QStringLiteral("Є доступні оновлення програми! Рекомендується оновити версію!\r\rСкачати?");
    if (MessageBox::question(this, question, QMessageBox::Yes | QMessageBox::No, MessageBox::Warning) !=
        QMessageBox::Yes)
        return;

    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString suggested =
        !downloads.isEmpty() && QFileInfo(downloads).isDir() ? QDir(downloads).filePath(outcome) : outcome;
    // A name typed without an extension gets the installer's own, so the
    // saved file stays runnable.
    const QString target = FileDialog::getSaveFileName(this, QStringLiteral("Всі файли|*.*"),
                                                       QFileInfo(outcome).suffix(), suggested);
    if (target.isEmpty())
        return;

    if (DownloadInstaller(Site::downloadUrl(outcome), target))
        MessageBox::information(
            this, QStringLiteral("Нову версію програми завантажено у %1.\r\rВийдіть із програми "
                                 "та запустіть скачаний інсталятор.")
                      .arg(QDir::toNativeSeparators(target)));
}

bool MainWindow::DownloadInstaller(const QUrl &url, const QString &targetPath)
{
    bool result = false;
    m_downloading = true;
    m_stopRequested = false;
    m_progressMaximum = 0;
    m_averageSpeed = 0;
    auto cleanup = qScopeGuard([this] {
        m_progressPanel->finish();
        m_downloading = false;
        m_stopRequested = false;
    });
    try {
        m_progressPanel->start(QStringLiteral("Завантаження оновлення..."));
        m_progressPanel->setDetails(QString());

        WebClient::FetchOptions options;
        options.stopRequested = [this] { return m_stopRequested; };
        const bool fetched = m_web->fetchToFile(url, targetPath, options);
        result = fetched && !m_stopRequested;
        // A stopped or failed fetch never reaches the target: there is no
        // partial file to delete and a file the user chose to replace stays.
        if (m_stopRequested)
            MessageBox::warning(this, QStringLiteral("Завантаження зупинено"));
        else if (!fetched)
            MessageBox::error(this, QStringLiteral("Не вдалося скачати нову версію програми"));
    } catch (const std::exception &) {
        result = false;
        MessageBox::error(this, QStringLiteral("Не вдалося скачати нову версію програми"));
    }
    return result;
}

void MainWindow::HttpWorkBegin(qint64 expectedBytes)
{
    if (!m_downloading)
        return;
    // Without a size the bar stays indeterminate: a bar against a guessed
    // maximum would only mislead.
    if (expectedBytes > 0) {
        m_progressMaximum = expectedBytes;
        m_progressPanel->setProgress(0, kProgressSteps);
    }
    m_downloadClock.start();
    m_averageSpeed = 0;
}

void MainWindow::HttpWork(qint64 bytesReceived)
{
    if (!m_downloading)
        return;
    const double elapsedSeconds = double(m_downloadClock.nsecsElapsed()) / 1e9;
    m_averageSpeed = DownloadProgress::nextAverageSpeed(m_averageSpeed, bytesReceived, elapsedSeconds);
    m_progressPanel->setDetails(DownloadProgress::detailsText(m_averageSpeed, m_progressMaximum, bytesReceived));
    if (m_progressMaximum > 0)
        m_progressPanel->setProgress(
            int(qBound(qint64(0), bytesReceived * kProgressSteps / m_progressMaximum, qint64(kProgressSteps))),
            kProgressSteps);
}

void MainWindow::HttpWorkEnd()
{
    m_averageSpeed = 0;
}
