/*
 * Builds the addresses of the help and feedback pages and opens them in the browser. WebHost reads
 * the host from the ini and falls back to the default when the value does not pass; MakerPage puts
 * it together with a fixed scheme and path. OpenWebPage checks the finished address once more
 * before it goes to the shell.
 */
#include "controls/WebPages.h"

#include "platform/AppPaths.h"
#include "platform/CIniSection.h"
#include "platform/Shell.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
QUrl MakerPage(const QString& path, const QString& query = QString())
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(WebHost());
    url.setPath(path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}
}

QString DefaultWebHost()
{
    return QStringLiteral("www.coinvale.example");
}

bool IsValidHostName(const QString& host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    // One to 63 characters: a letter or digit, then optionally up to 61 more with hyphens and a
    // closing letter or digit. "a-b" passes; "-a" and the empty label in "a..b" do not.
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    const QStringList labels = host.split(QLatin1Char('.'));
    for (const QString& part : labels) {
        if (!label.match(part).hasMatch())
            return false;
    }
    // An all-digit last label would make this an IP address in disguise.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return !digits.match(labels.last()).hasMatch();
}

QString WebHost()
{
    const QString value = CIniSection(QStringLiteral("Main")).GetString(QStringLiteral("sWebHost")).trimmed();
    QString host = value;
    if (value.contains(QStringLiteral("://"))) {
        const QUrl url(value, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QStringLiteral("https") && scheme != QStringLiteral("http")))
            return DefaultWebHost();
        // port() is -1 when no port is written. An address with a port or user name is refused as
        // a whole, not cut down to its host.
        if (!url.userInfo().isEmpty() || url.port() != -1)
            return DefaultWebHost();
        host = url.host();
    }
    if (!IsValidHostName(host))
        return DefaultWebHost();
    return host.toLower();
}

QUrl OnlineHelpUrl()
{
    return MakerPage(QStringLiteral("/pennywell/help/index.htm"));
}

QUrl FeedbackUrl()
{
    return MakerPage(QStringLiteral("/velmor2/board/"), QStringLiteral("id=12"));
}

QUrl LocalHelpUrl()
{
    return QUrl::fromLocalFile(ProgramFolder() + QStringLiteral("/help/index.htm"));
}

bool OpenWebPage(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QStringLiteral("https") && scheme != QStringLiteral("http")))
        return false;
    return Shell::OpenUrl(url);
}

void OpenHelpPage(bool online)
{
    // The local page is a file address, which OpenWebPage would refuse, so it goes to the shell
    // directly.
    if (online)
        OpenWebPage(OnlineHelpUrl());
    else
        Shell::OpenUrl(LocalHelpUrl());
}
