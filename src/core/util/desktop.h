#pragma once

#include <QUrl>

#include <functional>

// Hands addresses to the desktop, which opens them with the user's default
// program (the browser for web pages, the mail program for "mailto:").
namespace Desktop {

// Tests replace the desktop with a recorder; an empty opener restores it.
using UrlOpener = std::function<bool(const QUrl &)>;
void setUrlOpener(UrlOpener opener);

// True when the desktop accepted the address.
bool openUrl(const QUrl &url);

// As openUrl, but a refusal ends the command with BlankarError
// "Cannot run default browser!".
bool openInBrowser(const QUrl &url);

}  // namespace Desktop
