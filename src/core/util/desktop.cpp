/*
 * Routes every address through a replaceable opener and falls back to QDesktopServices when none
 * is set. openInBrowser turns a refusal into a BlankarError.
 */
#include "desktop.h"

#include "core/util/error.h"

#include <QDesktopServices>

namespace {
Desktop::UrlOpener g_opener;
}  // namespace

namespace Desktop {

void setUrlOpener(UrlOpener opener)
{
    g_opener = std::move(opener);
}

bool openUrl(const QUrl &url)
{
    // An empty std::function tests false, so setUrlOpener({}) hands addresses back to the desktop.
    if (g_opener)
        return g_opener(url);
    return QDesktopServices::openUrl(url);
}

bool openInBrowser(const QUrl &url)
{
    if (!openUrl(url))
        throw BlankarError(QStringLiteral("Cannot run default browser!"));
    return true;
}

}  // namespace Desktop
