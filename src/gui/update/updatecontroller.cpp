#include "updatecontroller.h"

#include "core/update/downloadprogress.h"
#include "core/update/updatecheck.h"
#include "core/update/webclient.h"
#include "core/util/site.h"
#include "gui/dialogs/filedialog.h"
#include "gui/dialogs/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

// How long after the window becomes active the automatic check starts.
constexpr int kAutoCheckDelayMsec = 5000;

}  // namespace

UpdateController::UpdateController(QWidget *window)
    : QObject(window), m_window(window), m_web(new WebClient(this)), m_checker(new UpdateChecker(m_web, this)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("UpdateController"));
    m_web->setObjectName(QStringLiteral("UpdateHttpClient"));
    m_timer->setObjectName(QStringLiteral("UpdateTimer"));
    m_timer->setInterval(kAutoCheckDelayMsec);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &UpdateController::checkAutomatically);
    connect(m_checker, &UpdateChecker::finished, this, &UpdateController::checkSucceeded);
    connect(m_checker, &UpdateChecker::failed, this, &UpdateController::checkFailed);
}

void UpdateController::setAutoCheckEnabled(bool on)
{
    m_autoCheck = on;
}

void UpdateController::scheduleAutoCheck()
{
    m_timer->start();
}

void UpdateController::checkAutomatically()
{
    m_timer->stop();
    if (m_autoCheck)
        start(true);
}

void UpdateController::checkNow()
{
    start(false);
}

void UpdateController::start(bool silent)
{
    // One check or download at a time, the questions and dialogs of a
    // running one included.
    if (m_running)
        return;
    // The automatic check asks once per run: after the site has answered,
    // coming back to the window does not bring the same question again.
    if (silent && m_siteAnswered)
        return;
    if (!m_checker->start())
        return;
    m_running = true;
    m_silent = silent;
}

void UpdateController::checkSucceeded(const QString &setupFileName, const QString &importance)
{
    m_siteAnswered = true;
    if (setupFileName.isEmpty()) {
        if (!m_silent)
            MessageBox::information(m_window, QStringLiteral("Ви використовуєте саму останню версію програми"));
        end();
        return;
    }
    offer(setupFileName, importance);
}

void UpdateController::checkFailed()
{
    // A check the user stopped needs no word about failing.
    const bool stopped = m_stopRequested;
    m_stopRequested = false;
    if (!m_silent && !stopped)
        MessageBox::error(m_window, QStringLiteral("Oops! Не можливо перевірити наявність нової версії. (("));
    end();
}

void UpdateController::offer(const QString &setupFileName, const QString &importance)
{
    emit newVersionFound();
    const QString question = importance == QLatin1String("Critical")
        ? QStringLiteral("Є доступні ВАЖЛИВІ оновлення програми!\rДля коректного заповнення додатків ВКРАЙ "
                         "НЕОБХІДНО оновити версію!\r\rСкачати?")
        : QStringLiteral("Є доступні оновлення програми! Рекомендується оновити версію!\r\rСкачати?");
    if (MessageBox::question(m_window, question, QMessageBox::Yes | QMessageBox::No, MessageBox::Warning) !=
        QMessageBox::Yes) {
        end();
        return;
    }

    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString suggested =
        !downloads.isEmpty() && QFileInfo(downloads).isDir() ? QDir(downloads).filePath(setupFileName) : setupFileName;
    // A name typed without an extension gets the installer's own, so the
    // saved file stays runnable.
    const QString target = FileDialog::getSaveFileName(m_window, QStringLiteral("Всі файли|*.*"),
                                                       QFileInfo(setupFileName).suffix(), suggested);
    if (target.isEmpty()) {
        end();
        return;
    }
    startDownload(Site::downloadUrl(setupFileName), target);
}

void UpdateController::startDownload(const QUrl &url, const QString &targetPath)
{
    m_target = targetPath;
    m_stopRequested = false;
    m_expectedBytes = -1;
    m_averageSpeed = 0;
    emit progressStarted(QStringLiteral("Завантаження оновлення..."));
    connect(m_web, &WebClient::transferStarted, this, &UpdateController::transferStarted);
    connect(m_web, &WebClient::progress, this, &UpdateController::transferProgress);
    connect(m_web, &WebClient::finished, this, &UpdateController::downloadSucceeded);
    connect(m_web, &WebClient::failed, this, &UpdateController::downloadFailed);
    if (!m_web->fetchToFile(url, targetPath))
        downloadFailed();
}

void UpdateController::transferStarted(qint64 expectedBytes)
{
    // Without a size the bar stays indeterminate: a bar against a guessed
    // maximum would only mislead.
    m_expectedBytes = expectedBytes > 0 ? expectedBytes : -1;
    if (m_expectedBytes > 0)
        emit progress(0, m_expectedBytes);
    m_downloadClock.start();
    m_averageSpeed = 0;
}

void UpdateController::transferProgress(qint64 bytesReceived)
{
    const double elapsedSeconds = double(m_downloadClock.nsecsElapsed()) / 1e9;
    m_averageSpeed = DownloadProgress::nextAverageSpeed(m_averageSpeed, bytesReceived, elapsedSeconds);
    emit detailsChanged(DownloadProgress::detailsText(m_averageSpeed, m_expectedBytes, bytesReceived));
    emit progress(bytesReceived, m_expectedBytes);
}

void UpdateController::downloadSucceeded()
{
    disconnectDownload();
    emit progressFinished();
    MessageBox::information(m_window,
                            QStringLiteral("Нову версію програми завантажено у %1.\r\rВийдіть із програми "
                                           "та запустіть скачаний інсталятор.")
                                .arg(QDir::toNativeSeparators(m_target)));
    end();
}

void UpdateController::downloadFailed()
{
    disconnectDownload();
    // A stopped or failed fetch never reaches the target: there is no
    // partial file to delete and a file the user chose to replace stays.
    if (m_stopRequested)
        MessageBox::warning(m_window, QStringLiteral("Завантаження зупинено"));
    else
        MessageBox::error(m_window, QStringLiteral("Не вдалося скачати нову версію програми"));
    emit progressFinished();
    end();
}

void UpdateController::cancel()
{
    if (!m_web->isBusy())
        return;
    m_stopRequested = true;
    if (m_checker->isRunning())
        m_checker->stop();  // a slow server must not hold the check
    else
        m_web->cancel();
}

void UpdateController::disconnectDownload()
{
    disconnect(m_web, nullptr, this, nullptr);
}

void UpdateController::end()
{
    m_running = false;
    m_stopRequested = false;
    m_target.clear();
    emit finished();
}
