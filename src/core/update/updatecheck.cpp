/*
 * Checks whether a newer version exists: the manifest is fetched through WebClient into the data
 * folder, and its [Blankar] section is evaluated. start wires the client's signals and gives the
 * fetch a deadline. The two handlers disconnect, clear m_running and emit exactly one of finished
 * or failed. evaluateManifest reports one of three outcomes: an installer name, an empty text, or
 * failedOutcome().
 */
#include "updatecheck.h"

#include "core/update/version.h"
#include "core/update/webclient.h"
#include "core/util/ini.h"
#include "core/util/paths.h"
#include "core/util/site.h"

namespace {
const QString kSection = QStringLiteral("Blankar");
}  // namespace

namespace Update {

QString manifestCopyPath()
{
    return Paths::dataDir() + QStringLiteral("last_versions.ini");
}

bool isSafeSetupFileName(const QString &name)
{
    // The ".." test rejects the sequence anywhere in the name, for example "a..b", not only as a
    // whole component.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
        // Invisible characters such as controls, format marks and line or paragraph separators are
        // rejected as well as path separators.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

QString evaluateManifest(const IniFile &manifest, QString *importance, const QString &ownVersion)
{
    if (!manifest.hasSection(kSection))
        return failedOutcome();
    const QString lastVersion = manifest.readString(kSection, QStringLiteral("LastVersion"));
    if (!Version::isNewer(lastVersion, ownVersion))
        return QString();
    const QString setupFileName = manifest.readString(kSection, QStringLiteral("SetupFileName"));
    if (setupFileName.isEmpty())
        return QString();
    // A name equal to failedOutcome() could not be told apart from a failure, so it is treated as
    // one.
    if (setupFileName == failedOutcome() || !isSafeSetupFileName(setupFileName))
        return failedOutcome();
    if (importance)
        *importance = manifest.readString(kSection, QStringLiteral("Importance"));
    return setupFileName;
}

}  // namespace Update

UpdateChecker::UpdateChecker(WebClient *client, QObject *parent) : QObject(parent), m_client(client) { }

bool UpdateChecker::start()
{
    // Returns false before connecting, so a second start while one is running adds no duplicate
    // connections.
    if (m_running || m_client->isBusy())
        return false;
    connect(m_client, &WebClient::finished, this, &UpdateChecker::manifestFetched);
    connect(m_client, &WebClient::failed, this, &UpdateChecker::manifestFailed);
    m_running = true;
    // A server that sends one byte a second never trips the transfer
    // timeout; the whole check has this long.
    m_client->setDeadline(ManifestDeadlineMsec);
    const bool started =
        m_client->fetchToFile(Site::manifestUrl(), Update::manifestCopyPath(), Update::kManifestMaxBytes);
    // The deadline is set only around the fetchToFile call and reset to 0 once it returns.
    m_client->setDeadline(0);
    if (!started) {
        // Reported like any failed fetch, but after start() has returned.
        const QString error = m_client->lastError();
        // Queued, so that a start() that returned true is still followed by exactly one signal,
        // emitted after the caller has connected and returned. m_running stays true until then.
        QMetaObject::invokeMethod(
            this, [this, error] { manifestFailed(error); }, Qt::QueuedConnection);
    }
    return true;
}

void UpdateChecker::stop()
{
    // This only cancels the client; m_running is cleared by the handlers when the client reports.
    if (m_running)
        m_client->cancel();
}

void UpdateChecker::manifestFetched()
{
    // Dropping every client connection to this lets the next start() connect afresh without
    // doubled handlers.
    m_client->disconnect(this);
    m_running = false;
    IniFile manifest;
    QString error;
    if (!manifest.load(Update::manifestCopyPath(), &error)) {
        emit failed(error);
        return;
    }
    QString importance;
    const QString outcome = Update::evaluateManifest(manifest, &importance, Version::program());
    // An empty outcome also reaches finished, with an empty importance.
    if (outcome == Update::failedOutcome())
        emit failed(QStringLiteral("Файл версій не придатний."));
    else
        emit finished(outcome, outcome.isEmpty() ? QString() : importance);
}

void UpdateChecker::manifestFailed(const QString &error)
{
    m_client->disconnect(this);
    m_running = false;
    emit failed(error);
}
