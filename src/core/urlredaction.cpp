/*
 * Finds the user information in a URL and either masks its password or cuts it out whole. Both
 * ways rest on findUserInfo, where npos in at means there is none, and the URL then comes back as
 * it was. The QString form converts around the std::string one.
 */
#include "core/urlredaction.h"

namespace {

struct UserInfo
{
    size_t start = std::string::npos; // first character of the user information
    size_t at = std::string::npos;    // the '@' that ends it
};

UserInfo findUserInfo(const std::string& url)
{
    const size_t schemeEnd = url.find("://");
    const size_t authorityStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    // An '@' in the path, query or fragment lies past this end and is not considered.
    size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string::npos) {
        authorityEnd = url.size();
    }
    // The last '@' ends the user information: a password may hold an
    // unescaped '@' of its own.
    const size_t at = url.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
    if (at == std::string::npos || at < authorityStart) {
        return {};
    }
    return {authorityStart, at};
}

} // namespace

std::string redactUrl(const std::string& url)
{
    const UserInfo info = findUserInfo(url);
    if (info.at == std::string::npos) {
        return url;
    }
    const size_t authorityStart = info.start;
    const size_t at = info.at;
    // A colon after the '@' belongs to the port: user@host:554 has no password and stays.
    // user:p@ss@host becomes user:***@host.
    const size_t colon = url.find(':', authorityStart);
    if (colon == std::string::npos || colon > at) {
        return url;
    }
    return url.substr(0, colon + 1) + "***" + url.substr(at);
}

QString redactUrl(const QString& url)
{
    return QString::fromStdString(redactUrl(url.toStdString()));
}

std::string urlWithoutUserInfo(const std::string& url)
{
    const UserInfo info = findUserInfo(url);
    if (info.at == std::string::npos) {
        return url;
    }
    return url.substr(0, info.start) + url.substr(info.at + 1);
}
