#include "publish/JsonItem.h"

#include <QRegularExpression>

namespace Nuvel {
namespace Publish {

bool JsonItem::Parse(const QString& text)
{
    int position = 0;
    return Parse(text, position);
}

bool JsonItem::Parse(const QString& text, int& position)
{
    return parseAt(text, position, 0);
}

void JsonItem::clear()
{
    m_type = Nothing;
    m_value = QString();
    m_members.clear();
}

bool JsonItem::parseAt(const QString& text, int& position, int depth)
{
    if (depth > MaxDepth || position < 0 || position >= text.size())
        return false;

    enum ObjectState { ExpectName, InName, ExpectColon };
    ObjectState objectState = ExpectName;
    QString name;
    int index = 0;
    QString collected;
    bool escaped = false; // inside a string: the previous character escapes this one

    for (; position < text.size(); ++position) {
        const QChar c = text.at(position);
        switch (m_type) {
        case Nothing:
            if (c == QLatin1Char(' '))
                break;
            if (c == QLatin1Char('{')) {
                m_type = Object;
                objectState = ExpectName;
            } else if (c == QLatin1Char('[')) {
                m_type = Array;
            } else if (c == QLatin1Char('"')) {
                m_type = String;
            } else {
                // This character is the literal's first.
                m_type = Literal;
                --position;
            }
            break;
        case Object:
            if (objectState == ExpectName) {
                if (c == QLatin1Char('}'))
                    return true;
                if (c == QLatin1Char('"')) {
                    name = QLatin1String("");
                    objectState = InName;
                }
                // Blanks, commas and anything else are passed over.
            } else if (objectState == InName) {
                if (c == QLatin1Char('"'))
                    objectState = ExpectColon;
                else
                    name.append(c);
            } else {
                if (c == QLatin1Char(' '))
                    break;
                if (c != QLatin1Char(':'))
                    return false;
                ++position;
                JsonItem child;
                if (!child.parseAt(text, position, depth + 1))
                    return false;
                m_members[name] = std::move(child);
                objectState = ExpectName;
            }
            break;
        case Array: {
            if (c == QLatin1Char(' ') || c == QLatin1Char(','))
                break;
            if (c == QLatin1Char(']'))
                return true;
            const int start = position;
            JsonItem child;
            if (!child.parseAt(text, position, depth + 1))
                return false;
            // A delimiter that no element can start (such as "}") would give
            // an empty literal without progress: refuse it.
            if (position < start)
                return false;
            m_members[QString::number(index)] = std::move(child);
            ++index;
            break;
        }
        case String:
            // A quote ends the string unless a backslash escapes it, and a
            // backslash escapes only when it is not itself escaped: "a\\"
            // ends at its last quote. (Looking at the preceding character
            // alone would run such a string on into the next member.)
            if (c == QLatin1Char('"') && !escaped) {
                m_value = collected;
                return true;
            }
            escaped = c == QLatin1Char('\\') && !escaped;
            collected.append(c);
            break;
        case Literal:
            if (c == QLatin1Char(' ') || c == QLatin1Char(']') || c == QLatin1Char('}') || c == QLatin1Char(',')) {
                m_value = collected.isNull() ? QLatin1String("") : collected;
                --position;
                return true;
            }
            collected.append(c);
            break;
        }
    }
    // The end of the text: an unfinished string or literal keeps a null value.
    return true;
}

QString JsonItem::getValue() const
{
    return (m_type == String || m_type == Literal) ? m_value : QString();
}

const JsonItem* JsonItem::getMember(const QString& name) const
{
    if (m_type != Object)
        return nullptr;
    const auto it = m_members.find(name);
    return it == m_members.end() ? nullptr : &it->second;
}

QString JsonItem::getMemberValue(const QString& name) const
{
    const JsonItem* member = getMember(name);
    return member ? member->getValue() : QString();
}

int JsonItem::getItemsNumber() const
{
    return m_type == Array ? int(m_members.size()) : 0;
}

const JsonItem* JsonItem::getItem(int index) const
{
    if (m_type != Array || index < 0)
        return nullptr;
    const auto it = m_members.find(QString::number(index));
    return it == m_members.end() ? nullptr : &it->second;
}

QString JsonItem::toString() const
{
    switch (m_type) {
    case Object:
    case Array: {
        QString out = m_type == Object ? QStringLiteral("{") : QStringLiteral("[");
        for (const auto& [key, member] : m_members) {
            if (m_type == Object)
                out += key + QLatin1Char(':');
            out += member.getValue() + QLatin1Char(',');
        }
        return out + (m_type == Object ? QLatin1Char('}') : QLatin1Char(']'));
    }
    case String:
        return QLatin1Char('"') + m_value + QLatin1Char('"');
    case Literal:
        return m_value;
    default:
        return QString();
    }
}

QString UnescapeUtf8(const QString& text)
{
    static const QRegularExpression escape(QStringLiteral("(\\\\u[0-9a-fA-F]{4})"));
    QString out = text;
    int from = 0;
    for (;;) {
        const QRegularExpressionMatch match = escape.match(out, from);
        if (!match.hasMatch())
            return out;
        const int at = match.capturedStart(1);
        const ushort unit = ushort(out.midRef(at + 2, 4).toUInt(nullptr, 16));
        out.replace(at, 6, QChar(unit));
        from = at + 1;
    }
}

} // namespace Publish
} // namespace Nuvel
