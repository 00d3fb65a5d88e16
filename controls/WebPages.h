#pragma once
#include <QString>
#include <QUrl>

// The maker's web pages (online help, feedback board) and the local help page.
// The host comes from the ini ("Main", "sWebHost"); only a valid host name is taken from it,
// so a hand-edited value can never turn the address into another scheme, a user name or a path.

// The default host when the setting is missing or not a valid host name.
QString DefaultWebHost();
// True for a DNS host name: dot-separated labels of letters, digits and inner hyphens.
bool IsValidHostName(const QString& host);
// The host of the setting: a bare host name or an http(s) address whose host is taken;
// anything else gives the default.
QString WebHost();

QUrl OnlineHelpUrl();
QUrl FeedbackUrl();
// "help/index.htm" in the installed program's data folder.
QUrl LocalHelpUrl();

// Opens only http and https addresses in the user's browser; false for anything else.
bool OpenWebPage(const QUrl& url);
// The help page: the online one, or the local one when there is no connection. Failures of the
// browser are not reported (nothing of our own is shown).
void OpenHelpPage(bool online);
