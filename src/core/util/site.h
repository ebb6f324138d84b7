#pragma once

#include <QString>
#include <QUrl>

// Addresses on the product web site. The base (scheme and host) is fixed at
// build time; the environment variable BLANKAR_UPDATE_URL replaces it with
// any base, such as a local test server.
namespace Site {

// The base the build was made with, without a trailing slash.
QString builtInBase();
// The base in force: BLANKAR_UPDATE_URL when set, else the built-in one.
QUrl base();

// The base followed by an absolute path; the path is taken literally, so
// characters such as spaces, '?' or '#' in it are encoded, never interpreted.
QUrl address(const QString &path);

QUrl manifestUrl();                              // "/last_versions.ini"
QUrl downloadUrl(const QString &setupFileName);  // "/downloads/" + name
QUrl helpUrl();                                  // "/help"

// The support mailbox, on the host of the built-in site.
QString supportMailbox();
QUrl supportMailUrl();  // "mailto:" with a fixed subject naming the product

}  // namespace Site
