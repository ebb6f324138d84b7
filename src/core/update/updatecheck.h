#pragma once

#include <QObject>
#include <QString>

class IniFile;
class WebClient;

namespace Update {

// Outcome of a check that could not tell whether a newer version exists.
inline QString failedOutcome()
{
    return QStringLiteral("000");
}

// The manifest is a few lines; anything longer is not one.
constexpr qint64 kManifestMaxBytes = 64 * 1024;

// The local copy of the manifest in the data folder.
QString manifestCopyPath();

// True for a plain file name that can be saved and asked for under
// "/downloads/" as it is: no folder part, no "..", no control characters.
bool isSafeSetupFileName(const QString &name);

// Reads a fetched manifest. Returns the installer's file name when it
// announces a version newer than ownVersion (with importance set to its
// Importance), an empty text when there is nothing newer to install, and
// failedOutcome() when the text is not a manifest (no [Blankar] section, as
// with an error page) or names an installer that cannot be used safely.
// importance is left alone unless a newer version is announced.
QString evaluateManifest(const IniFile &manifest, QString *importance, const QString &ownVersion);

}  // namespace Update

// Asks the site whether a newer version exists: fetches the manifest into the
// data folder and evaluates it against the program's version.
class UpdateChecker : public QObject
{
    Q_OBJECT

public:
    // The manifest is fetched with client, which must stay until the check ends.
    explicit UpdateChecker(WebClient *client, QObject *parent = nullptr);

    // Starts a check; false (and no signal) while the client is busy.
    // Otherwise exactly one of finished() or failed() follows.
    bool start();
    bool isRunning() const { return m_running; }
    // Ends a check that is running, with failed().
    void stop();

    // The longest a whole check may take.
    static constexpr int ManifestDeadlineMsec = 30000;

signals:
    // The site answered with a manifest. setupFileName is the installer of a
    // newer version, empty when there is nothing newer to install.
    void finished(const QString &setupFileName, const QString &importance);
    // No manifest could be fetched, or it was not one, or it named an
    // installer that cannot be used safely.
    void failed(const QString &error);

private:
    void manifestFetched();
    void manifestFailed(const QString &error);

    WebClient *m_client;
    bool m_running = false;
};
