// The model's lists are the classes' only declarations: a class that
// declares its members from its list (document/ModelMembers.h) declares
// no data member beside it, and an enum declared from a list of bits or
// kinds holds no enumerator beside it. The property table reads the lists
// (DocumentPropertyTable.EveryModelFieldHasItsRow); a member written beside
// a list would reach the class and miss the table, so it fails here.
//
// The headers are read as sources: comments, literals and preprocessor
// lines are set aside, macro calls (the lists' expansions, Qt's markers)
// removed, and each statement at a class's own level is taken for a data
// member unless it declares a function, a type, an alias, a friend or a
// static.

#include <QDirIterator>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// The source without comments, string and character literals (kept as
// empty quotes) and preprocessor lines (with their continuations).
std::string modelHeaderCode(const std::string& s)
{
    std::string out;
    std::size_t i = 0;
    bool lineStart = true;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const std::size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? s.size() : end + 2;
            out += ' ';
            continue;
        }
        if (c == '"' || c == '\'') {
            std::size_t j = i + 1;
            while (j < s.size() && s[j] != c) {
                if (s[j] == '\\')
                    ++j;
                ++j;
            }
            out += c;
            out += c;
            i = j + 1;
            lineStart = false;
            continue;
        }
        if (lineStart && c == '#') {
            while (i < s.size() && !(s[i] == '\n' && s[i - 1] != '\\'))
                ++i;
            continue;
        }
        if (c == '\n')
            lineStart = true;
        else if (!std::isspace(static_cast<unsigned char>(c)))
            lineStart = false;
        out += c;
        ++i;
    }
    return out;
}

// Removes every call of a macro (a name in capitals and underscores, of
// two parts at least, followed by its arguments) and Qt's bare markers.
std::string withoutModelMacroCalls(const std::string& s)
{
    std::string out;
    std::size_t i = 0;
    auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (i < s.size()) {
        if (isWordChar(s[i]) && (i == 0 || !isWordChar(s[i - 1]))) {
            std::size_t j = i;
            bool capitals = true, underscore = false;
            while (j < s.size() && isWordChar(s[j])) {
                if (std::islower(static_cast<unsigned char>(s[j])))
                    capitals = false;
                underscore = underscore || s[j] == '_';
                ++j;
            }
            const std::string word = s.substr(i, j - i);
            if (capitals && underscore && !std::isdigit(static_cast<unsigned char>(word[0]))) {
                std::size_t k = j;
                while (k < s.size() && std::isspace(static_cast<unsigned char>(s[k])))
                    ++k;
                if (k < s.size() && s[k] == '(') {
                    int depth = 0;
                    do {
                        depth += s[k] == '(';
                        depth -= s[k] == ')';
                        ++k;
                    } while (k < s.size() && depth > 0);
                    out += ' ';
                    i = k;
                    continue;
                }
                if (word == "Q_OBJECT" || word == "Q_GADGET") {
                    out += ' ';
                    i = j;
                    continue;
                }
            }
            out += word;
            i = j;
            continue;
        }
        out += s[i++];
    }
    return out;
}

std::string trimmedModelText(std::string s)
{
    std::string out;
    bool space = false;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    // Access specifiers before the statement.
    for (bool again = true; again;) {
        again = false;
        for (const char* access : {"public", "protected", "private"}) {
            const std::string a(access);
            if (out.compare(0, a.size(), a) == 0) {
                std::size_t k = a.size();
                while (k < out.size() && out[k] == ' ')
                    ++k;
                if (k < out.size() && out[k] == ':' && (k + 1 >= out.size() || out[k + 1] != ':')) {
                    out = out.substr(k + 1);
                    while (!out.empty() && out[0] == ' ')
                        out.erase(0, 1);
                    again = true;
                }
            }
        }
    }
    return out;
}

bool startsWithModelWord(const std::string& s, const char* word)
{
    const std::string w(word);
    return s.compare(0, w.size(), w) == 0
        && (s.size() == w.size() || !(std::isalnum(static_cast<unsigned char>(s[w.size()])) || s[w.size()] == '_'));
}

std::size_t closingModelBraceOf(const std::string& s, std::size_t open)
{
    int depth = 0;
    for (std::size_t k = open; k < s.size(); ++k) {
        depth += s[k] == '{';
        depth -= s[k] == '}';
        if (depth == 0)
            return k;
    }
    return s.size();
}

// The statements declared at the level of a class body: data members, by
// the rule above.
std::vector<std::string> dataMembersOfModelBody(const std::string& body)
{
    std::vector<std::string> members;
    std::string statement;
    auto finish = [&members](const std::string& raw) {
        const std::string st = trimmedModelText(raw);
        if (st.empty())
            return;
        for (const char* word : {"using", "typedef", "friend", "static", "enum", "class", "struct", "union",
                                 "template", "constexpr", "explicit", "virtual", "inline"})
            if (startsWithModelWord(st, word))
                return;
        const std::string head = st.substr(0, std::min(st.find('='), st.find('{')));
        if (head.find('(') != std::string::npos || head.find("operator") != std::string::npos
            || head.find('~') != std::string::npos)
            return;
        members.push_back(st);
    };
    for (std::size_t k = 0; k < body.size(); ++k) {
        const char c = body[k];
        if (c == '{') {
            const std::size_t close = closingModelBraceOf(body, k);
            const std::string st = trimmedModelText(statement);
            const std::string head = st.substr(0, st.find('='));
            const bool type = startsWithModelWord(st, "enum") || startsWithModelWord(st, "class")
                || startsWithModelWord(st, "struct") || startsWithModelWord(st, "union");
            if (type) {
                statement += " {}";
            } else if (head.find('(') != std::string::npos) {
                statement.clear(); // a function's body
            } else {
                statement += body.substr(k, close - k + 1); // a brace initialiser
            }
            k = close;
            continue;
        }
        if (c == ';') {
            finish(statement);
            statement.clear();
            continue;
        }
        statement += c;
    }
    finish(statement);
    return members;
}

struct ModelListFinding {
    std::string where; // "Class" or "enum Name"
    std::string text;
};

// In one header: every class body that expands a member list, and every
// enum that expands a list of bits or kinds, with what each declares beside
// its list.
std::size_t modelMarkerCount(const std::string& s, const char* marker)
{
    std::size_t n = 0;
    for (std::size_t at = s.find(marker); at != std::string::npos; at = s.find(marker, at + 1))
        ++n;
    return n;
}

// listedBodies: the lists' expansions found at a class's or enum's own
// level.
std::vector<ModelListFinding> declaredBesideTheModelLists(const std::string& source, std::size_t* listedBodies)
{
    const std::string code = modelHeaderCode(source);
    std::vector<ModelListFinding> found;
    for (std::size_t k = 0; k < code.size(); ++k) {
        if (code[k] != '{')
            continue;
        // The declaration the brace opens: back to the last ';', '{' or '}'.
        std::size_t from = code.find_last_of(";{}", k == 0 ? 0 : k - 1);
        from = from == std::string::npos ? 0 : from + 1;
        const std::string head = trimmedModelText(withoutModelMacroCalls(code.substr(from, k - from)));
        const bool isEnum = startsWithModelWord(head, "enum");
        const bool isClass = startsWithModelWord(head, "class") || startsWithModelWord(head, "struct");
        if (!isEnum && !isClass)
            continue;
        const std::size_t close = closingModelBraceOf(code, k);
        const std::string body = code.substr(k + 1, close - k - 1);
        // The body's own level: nested bodies blanked out.
        std::string own;
        for (std::size_t j = 0; j < body.size(); ++j) {
            if (body[j] == '{') {
                const std::size_t end = closingModelBraceOf(body, j);
                own += body.substr(j, end - j + 1);
                j = end;
                continue;
            }
            own += body[j];
        }
        std::string name = head;
        std::size_t nameEnd = name.find(':');
        while (nameEnd != std::string::npos && nameEnd + 1 < name.size() && name[nameEnd + 1] == ':')
            nameEnd = name.find(':', nameEnd + 2);
        name = trimmedModelText(name.substr(0, nameEnd));
        if (isEnum) {
            if (own.find("(CORVANTA_DECLARE_ENUMERATOR)") == std::string::npos)
                continue;
            *listedBodies += modelMarkerCount(own, "(CORVANTA_DECLARE_ENUMERATOR)");
            std::string rest = trimmedModelText(withoutModelMacroCalls(own));
            rest.erase(std::remove_if(rest.begin(), rest.end(), [](char c) { return c == ',' || c == ' '; }),
                rest.end());
            if (!rest.empty())
                found.push_back({name, rest});
            continue;
        }
        // A class whose own level expands a member list.
        std::string level;
        for (std::size_t j = 0; j < body.size(); ++j) {
            if (body[j] == '{') {
                j = closingModelBraceOf(body, j);
                continue;
            }
            level += body[j];
        }
        if (level.find("(CORVANTA_DECLARE_MEMBER)") == std::string::npos)
            continue;
        *listedBodies += modelMarkerCount(level, "(CORVANTA_DECLARE_MEMBER)");
        for (const std::string& m : dataMembersOfModelBody(withoutModelMacroCalls(body)))
            found.push_back({name, m});
    }
    return found;
}

std::string readModelHeader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::string();
    return f.readAll().toStdString();
}

} // namespace

// The reading itself: what it must find and what it must let pass.
TEST(ModelListsAlone, TheReadingFindsAMemberOrEnumeratorBesideItsList)
{
    struct {
        const char* what;
        const char* source;
        std::vector<std::string> found;
    } const cases[] = {
        {"the list alone",
            "class A : public B {\npublic:\n  A();\n  int f() const { return m_x; }\nprivate:\n"
            "  CORVANTA_A_MEMBERS(CORVANTA_DECLARE_MEMBER)\n};\n",
            {}},
        {"a member after the list, no semicolon between",
            "class A {\n  CORVANTA_A_MEMBERS(CORVANTA_DECLARE_MEMBER)\n  int m_extra = 0;\n};\n", {"int m_extra = 0"}},
        {"a member before the list, brace initialised",
            "struct A {\n  QString m_name{QStringLiteral(\"a;b\")};\n  CORVANTA_A_MEMBERS(CORVANTA_DECLARE_MEMBER)\n};\n",
            {"QString m_name{QStringLiteral(\"\")}"}},
        {"a bool in a padding hole, after an access specifier",
            "class A {\n  Q_OBJECT\n  CORVANTA_A_MEMBERS(CORVANTA_DECLARE_MEMBER)\nprotected: bool m_b;\n};\n", {"bool m_b"}},
        {"a pointer and an array", "class A {\n CORVANTA_A_MEMBERS(CORVANTA_DECLARE_MEMBER)\n A* m_p; int m_a[3];\n};\n",
            {"A* m_p", "int m_a[3]"}},
        {"functions, types, aliases, statics, friends and operators pass",
            "class A {\n CORVANTA_A_MEMBERS(CORVANTA_DECLARE_MEMBER)\npublic:\n  A& operator=(const A&) = delete;\n"
            "  ~A();\n  virtual void g() = 0;\n  using T = int;\n  typedef int U;\n  static const int k = 3;\n"
            "  friend class F;\n  enum E { e1, e2 };\n  struct Inner { int n; };\n  template <class X> X h(X x) { return x; }\n"
            "  // int m_commented;\n  /* int m_block; */\n};\n",
            {}},
        {"a class without a list is not read", "class A {\n  int m_x;\n};\n", {}},
        {"an enumerator beside a list of bits",
            "enum eFlags : uint32_t { CORVANTA_FLAG_BITS(CORVANTA_DECLARE_ENUMERATOR) fSpare = 1 << 30 };\n",
            {"fSpare=1<<30"}},
        {"a list of bits alone", "enum eFlags : uint32_t { CORVANTA_FLAG_BITS(CORVANTA_DECLARE_ENUMERATOR) };\n", {}},
    };
    for (const auto& c : cases) {
        std::size_t bodies = 0;
        std::vector<std::string> got;
        for (const ModelListFinding& f : declaredBesideTheModelLists(c.source, &bodies))
            got.push_back(f.text);
        EXPECT_EQ(got, c.found) << c.what;
    }
}

// Every model header: each class and enum declared from a list declares
// nothing beside it.
TEST(ModelListsAlone, EveryModelClassDeclaresItsMembersThroughItsListAlone)
{
    int headers = 0;
    QDirIterator it(QStringLiteral(CORVANTA_SOURCE_DIR "/document"), {QStringLiteral("*.h")}, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const std::string source = readModelHeader(path);
        if (source.find("(CORVANTA_DECLARE_MEMBER)") == std::string::npos
            && source.find("(CORVANTA_DECLARE_ENUMERATOR)") == std::string::npos)
            continue;
        if (path.endsWith(QStringLiteral("/ModelMembers.h")))
            continue; // the macros themselves
        ++headers;
        std::size_t read = 0;
        for (const ModelListFinding& f : declaredBesideTheModelLists(source, &read))
            ADD_FAILURE() << path.toStdString() << ": " << f.where << " declares \"" << f.text
                          << "\" beside its list: declare it in the list, so that the property table sees it";
        // Every expansion of a list was read inside its class or enum.
        const std::string code = modelHeaderCode(source);
        EXPECT_EQ(read, modelMarkerCount(code, "(CORVANTA_DECLARE_MEMBER)")
                + modelMarkerCount(code, "(CORVANTA_DECLARE_ENUMERATOR)"))
            << path.toStdString() << ": a list expanded where this reading finds no class or enum around it";
    }
    EXPECT_GT(headers, 0) << "no model header found";
}
