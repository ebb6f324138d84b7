/*
 * Builds web and mail addresses from one base: the build-time default, or BLANKAR_UPDATE_URL,
 * which is read anew on each call. Trailing slashes are stripped so that address() can append
 * paths that start with '/'.
 */
#include "site.h"

#include <QUrlQuery>

#ifndef BLANKAR_SITE_URL
#define BLANKAR_SITE_URL "https://blankar.org.ua"
#endif

namespace {

QString withoutTrailingSlashes(QString text)
{
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

}  // namespace

namespace Site {

QString builtInBase()
{
    return withoutTrailingSlashes(QStringLiteral(BLANKAR_SITE_URL).trimmed());
}

QUrl base()
{
    const QString overridden = qEnvironmentVariable("BLANKAR_UPDATE_URL").trimmed();
    return QUrl(withoutTrailingSlashes(overridden.isEmpty() ? builtInBase() : overridden));
}

QUrl address(const QString &path)
{
    QUrl url = base();
    url.setPath(withoutTrailingSlashes(url.path()) + path, QUrl::DecodedMode);
    return url;
}

QUrl manifestUrl()
{
    return address(QStringLiteral("/last_versions.ini"));
}

QUrl downloadUrl(const QString &setupFileName)
{
    return address(QStringLiteral("/downloads/") + setupFileName);
}

QUrl helpUrl()
{
    return address(QStringLiteral("/help"));
}

QString supportMailbox()
{
    QString host = QUrl(builtInBase()).host();
    if (host.startsWith(QLatin1String("www.")))
        host = host.mid(4);
    return QStringLiteral("support@") + (host.isEmpty() ? QStringLiteral("blankar.org.ua") : host);
}

QUrl supportMailUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(supportMailbox());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Бланкар: технічна підтримка"));
    url.setQuery(query);
    return url;
}

}  // namespace Site
