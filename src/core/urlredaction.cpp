#include "core/urlredaction.h"

QString redactUrl(const QString& url)
{
    const int schemeEnd = url.indexOf(QLatin1String("://"));
    const int authorityStart = schemeEnd < 0 ? 0 : schemeEnd + 3;
    int authorityEnd = url.size();
    for (const QChar stop : {QChar('/'), QChar('?'), QChar('#')}) {
        const int at = url.indexOf(stop, authorityStart);
        if (at >= 0 && at < authorityEnd)
            authorityEnd = at;
    }
    // The last '@' of the authority ends the account: passwords may hold '@'.
    const int accountEnd = url.lastIndexOf(QChar('@'), authorityEnd - 1);
    if (accountEnd < authorityStart || authorityEnd == authorityStart)
        return url;
    return url.left(authorityStart) + url.mid(accountEnd + 1);
}

std::string redactUrl(const std::string& url)
{
    return redactUrl(QString::fromStdString(url)).toStdString();
}
