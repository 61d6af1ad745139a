#pragma once
// JsonItem: the share feature's small, lenient JSON reader.
//
// An item is a value tree: type 0 nothing, 1 object, 2 array, 3 string,
// 4 literal (number, true, false, null or any bare token). Strings keep
// their escape sequences as they arrived; UnescapeUtf8 decodes the \u ones.
// Array elements are members named "0", "1", ... Items are values: copying
// copies the whole tree.
//
// The parser is driven character by character and accepts much that is not
// JSON (see the tests). Nesting deeper than MaxDepth fails, and every step
// makes progress, so a hostile reply can neither exhaust the stack nor hang
// the parse.

#include <QString>

#include <map>

namespace Nuvel {
namespace Publish {

class JsonItem {
public:
    enum Type { Nothing = 0, Object = 1, Array = 2, String = 3, Literal = 4 };
    static constexpr int MaxDepth = 256;

    JsonItem() = default;

    // Parses one value from `position` (0 for the first form). The item
    // must be empty. On return `position` is at the value's last character.
    // False when there is no text at `position`, when a member name is
    // followed by something other than blanks and a colon, when a member or
    // element fails, or when the nesting is deeper than MaxDepth.
    bool Parse(const QString& text);
    bool Parse(const QString& text, int& position);

    void clear();
    int GetType() const { return m_type; }
    QString getValue() const;
    const JsonItem* getMember(const QString& name) const;
    QString getMemberValue(const QString& name) const;
    int getItemsNumber() const;
    const JsonItem* getItem(int index) const;
    QString toString() const;

private:
    bool parseAt(const QString& text, int& position, int depth);

    int m_type = Nothing;
    QString m_value;
    std::map<QString, JsonItem> m_members;
};

// `text` with every backslash-u escape of four hexadecimal digits replaced by
// the UTF-16 code unit it names; other escapes stay as they are.
QString UnescapeUtf8(const QString& text);

} // namespace Publish
} // namespace Nuvel
