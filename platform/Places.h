#pragma once
// The environment variables that name a place (the home folder, the XDG
// base folders, the temporary folder), read through one rule. Plain C++ (no
// Qt): the plug-in and the channel read them here, and so do the programs'
// Qt code and, through the environment settlePlaceVariables writes, Qt's
// own readers (QStandardPaths, QDir::homePath, QDir::tempPath).
//
// The rule (docs/places.md):
// - a variable that is unset, empty or only blanks is unset: its default;
// - a value that is not an absolute folder is not taken: its default, said;
//   TMPDIR and XDG_RUNTIME_DIR must name a folder that is there; HOME and
//   the folders under it (XDG_CONFIG_HOME ...) may name one still to be
//   made, but nothing else (a file);
// - a list (XDG_CONFIG_DIRS, XDG_DATA_DIRS) keeps its absolute entries and
//   drops the others (said); with none left, its default;
// - the defaults are freedesktop.org's XDG Base Directory ones: $HOME/.config,
//   $HOME/.local/share, $HOME/.local/state, $HOME/.cache, /etc/xdg and
//   /usr/local/share/:/usr/share/; TMPDIR's is /tmp (POSIX); HOME's is the
//   home folder of the user's account (the passwd entry); XDG_RUNTIME_DIR has
//   none (each reader falls back to a private folder of its own).

#include <cstddef>
#include <string>
#include <vector>

namespace Nuvel {
namespace Places {

// What a variable holds, and so which of the rule's checks it gets.
enum class PlaceKind {
    Home,       // a folder (or one still to be made); default: the account's home folder
    UnderHome,  // a folder (or one still to be made); default: $HOME/<default>
    Runtime,    // an existing folder; no default
    Temporary,  // an existing folder; default: <default>
    List,       // ':'-separated absolute folders; default: <default>
};

// The list of place variables: X(id, "NAME", kind, "default"). Every reader
// and the tests walk it; a variable added here is read by the rule and
// tried by the tests.
#define CORVANTA_PLACE_VARIABLES(X)                                                                                   \
    X(Home, "HOME", Home, "")                                                                                         \
    X(ConfigHome, "XDG_CONFIG_HOME", UnderHome, ".config")                                                            \
    X(DataHome, "XDG_DATA_HOME", UnderHome, ".local/share")                                                           \
    X(StateHome, "XDG_STATE_HOME", UnderHome, ".local/state")                                                         \
    X(CacheHome, "XDG_CACHE_HOME", UnderHome, ".cache")                                                               \
    X(RuntimeDir, "XDG_RUNTIME_DIR", Runtime, "")                                                                     \
    X(ConfigDirs, "XDG_CONFIG_DIRS", List, "/etc/xdg")                                                                \
    X(DataDirs, "XDG_DATA_DIRS", List, "/usr/local/share/:/usr/share/")                                               \
    X(TempDir, "TMPDIR", Temporary, "/tmp")

enum class PlaceVariable {
#define CORVANTA_PLACE_ENUM(id, name, kind, fallback) id,
    CORVANTA_PLACE_VARIABLES(CORVANTA_PLACE_ENUM)
#undef CORVANTA_PLACE_ENUM
};

struct PlaceVariableDef {
    PlaceVariable id;
    char const* name;
    PlaceKind kind;
    char const* fallback;  // the default ("" for HOME: the account's; none for the runtime folder)
};

// The list above, in its order.
extern PlaceVariableDef const kPlaceVariables[];
extern std::size_t const kPlaceVariableCount;
PlaceVariableDef const& definition(PlaceVariable variable);

// How the rule took a variable's value.
enum class PlaceVerdict {
    Taken,       // the value names a place: used as it is
    Unset,       // unset, empty or only blanks: the default, unsaid
    Relative,    // not an absolute path: the default, said
    NotAFolder,  // absolute, but no folder stands there: the default, said
    Dropped,     // a list some of whose entries are not absolute: the rest (or the default), said
};

struct Place {
    PlaceVariable variable = PlaceVariable::Home;
    std::string given;  // the value in the environment ("" when unset)
    std::string value;  // the place the rule gives; "" when there is none
    PlaceVerdict verdict = PlaceVerdict::Unset;
    // The value given is not the one used, and the user should know.
    bool said() const { return verdict != PlaceVerdict::Taken && verdict != PlaceVerdict::Unset; }
};

// The rule: the place `variable` names now (the environment as it is).
Place place(PlaceVariable variable);
// place(variable).value: "" when there is none.
std::string placePath(PlaceVariable variable);
// The home folder of the user's account (its passwd entry), when that is an
// absolute path of a folder or of nothing yet; else "".
std::string accountHome();

// The line a program without translations (a test program, a benchmark)
// says for a value not taken, in the host's words: `TMPDIR="rel" is not an
// absolute path: /tmp is used instead`; "" when there is nothing to say.
std::string placeNote(Place const& place);

// Writes each place variable back into the environment as the rule gives it
// (a value not taken is replaced by its default, or unset where there is
// none), so that whatever reads the environment itself afterwards (Qt's
// standard paths, the processes started later) finds what the rule gives.
// Returns the variables whose value was not taken (Place::said), in the
// list's order, for the program to say; HOME among them with an empty value
// when the account has no home folder either.
std::vector<Place> settlePlaceVariables();

} // namespace Places
} // namespace Nuvel
