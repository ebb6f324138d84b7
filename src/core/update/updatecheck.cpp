#include "updatecheck.h"

#include "core/update/version.h"
#include "core/update/webclient.h"
#include "core/util/ini.h"
#include "core/util/paths.h"
#include "core/util/site.h"

namespace {
const QString kSection = QStringLiteral("Blankar");
} // namespace

namespace Update {

QString manifestCopyPath()
{
    return Paths::dataDir() + QStringLiteral("last_versions.ini");
}

bool isSafeSetupFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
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
    if (setupFileName == failedOutcome() || !isSafeSetupFileName(setupFileName))
        return failedOutcome();
    if (importance)
        *importance = manifest.readString(kSection, QStringLiteral("Importance"));
    return setupFileName;
}

QString checkForUpdate(WebClient &client, QString *importance)
{
    WebClient::FetchOptions options;
    options.maxBytes = kManifestMaxBytes;
    if (!client.fetchToFile(Site::manifestUrl(), manifestCopyPath(), options))
        return failedOutcome();
    IniFile manifest;
    if (!manifest.load(manifestCopyPath()))
        return failedOutcome();
    return evaluateManifest(manifest, importance, Version::program());
}

} // namespace Update
