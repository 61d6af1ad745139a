#include "platform/Places.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Nuvel {
namespace Places {

PlaceVariableDef const kPlaceVariables[] = {
#define CORVANTA_PLACE_ROW(id, name, kind, fallback) {PlaceVariable::id, name, PlaceKind::kind, fallback},
    CORVANTA_PLACE_VARIABLES(CORVANTA_PLACE_ROW)
#undef CORVANTA_PLACE_ROW
};
std::size_t const kPlaceVariableCount = sizeof kPlaceVariables / sizeof kPlaceVariables[0];

PlaceVariableDef const& definition(PlaceVariable variable)
{
    for (PlaceVariableDef const& d : kPlaceVariables)
        if (d.id == variable)
            return d;
    return kPlaceVariables[0];
}

namespace {

bool onlyBlanks(std::string const& text)
{
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f')
            return false;
    return true;
}

bool isFolder(std::string const& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isAbsent(std::string const& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) != 0;
}

// The default of a variable whose value is not taken.
std::string fallbackOf(PlaceVariableDef const& d)
{
    switch (d.kind) {
    case PlaceKind::Home:
        return accountHome();
    case PlaceKind::UnderHome: {
        std::string const home = placePath(PlaceVariable::Home);
        return home.empty() ? std::string() : (home == "/" ? "/" : home + "/") + d.fallback;
    }
    case PlaceKind::Runtime:
        return std::string();
    case PlaceKind::Temporary:
    case PlaceKind::List:
        return d.fallback;
    }
    return std::string();
}

} // namespace

std::string accountHome()
{
    long const size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return std::string();
    std::string const home = found->pw_dir;
    return !home.empty() && home[0] == '/' && (isFolder(home) || isAbsent(home)) ? home : std::string();
}

Place place(PlaceVariable variable)
{
    PlaceVariableDef const& d = definition(variable);
    Place p;
    p.variable = variable;
    char const* value = std::getenv(d.name);
    p.given = value ? value : "";
    if (onlyBlanks(p.given)) {
        p.verdict = PlaceVerdict::Unset;
        p.value = fallbackOf(d);
        return p;
    }
    if (d.kind == PlaceKind::List) {
        std::string kept;
        bool dropped = false;
        std::size_t at = 0;
        while (at <= p.given.size()) {
            std::size_t end = p.given.find(':', at);
            if (end == std::string::npos)
                end = p.given.size();
            std::string const entry = p.given.substr(at, end - at);
            if (!entry.empty() && entry[0] == '/')
                kept += (kept.empty() ? "" : ":") + entry;
            else if (!entry.empty())
                dropped = true;
            at = end + 1;
        }
        p.verdict = dropped ? PlaceVerdict::Dropped : PlaceVerdict::Taken;
        p.value = kept.empty() ? fallbackOf(d) : kept;
        return p;
    }
    if (p.given[0] != '/') {
        p.verdict = PlaceVerdict::Relative;
        p.value = fallbackOf(d);
        return p;
    }
    // The home folder and the folders under it may still be made (as the
    // XDG Base Directory document asks of the latter); the temporary and the runtime
    // folder must be there. A file is no folder.
    bool const mayBeMade = d.kind == PlaceKind::Home || d.kind == PlaceKind::UnderHome;
    bool const taken = isFolder(p.given) || (mayBeMade && isAbsent(p.given));
    p.verdict = taken ? PlaceVerdict::Taken : PlaceVerdict::NotAFolder;
    p.value = taken ? p.given : fallbackOf(d);
    return p;
}

std::string placePath(PlaceVariable variable) { return place(variable).value; }

std::string placeNote(Place const& p)
{
    if (!p.said())
        return std::string();
    std::string const head = std::string(definition(p.variable).name) + "=\"" + p.given + "\" ";
    if (p.value.empty())
        return head + "is not an absolute folder: it is not used";
    switch (p.verdict) {
    case PlaceVerdict::Relative:
        return head + "is not an absolute path: " + p.value + " is used instead";
    case PlaceVerdict::Dropped:
        return head + "holds entries that are not absolute paths: " + p.value + " is used instead";
    default:
        return head + "names no folder: " + p.value + " is used instead";
    }
}

std::vector<Place> settlePlaceVariables()
{
    std::vector<Place> notes;
    // In the list's order: HOME first, which the folders under it follow.
    for (PlaceVariableDef const& d : kPlaceVariables) {
        Place const p = place(d.id);
        if (p.verdict == PlaceVerdict::Taken)
            continue;
        if (d.kind == PlaceKind::Home) {
            // Unset, HOME would be "/" to Qt (QDir::homePath): it is set.
            if (p.value.empty())
                ::unsetenv(d.name);
            else
                ::setenv(d.name, p.value.c_str(), 1);
        } else if (p.verdict == PlaceVerdict::Unset || p.value.empty()) {
            // Empty or blank is unset: every reader then takes the default.
            if (std::getenv(d.name))
                ::unsetenv(d.name);
        } else {
            ::setenv(d.name, p.value.c_str(), 1);
        }
        if (p.said() || (d.kind == PlaceKind::Home && p.value.empty()))
            notes.push_back(p);
    }
    return notes;
}

} // namespace Places
} // namespace Nuvel
