/*
 * Keeps preset settings as text keyed by numeric codes and turns the whole set into one string and
 * back. The typed getters and setters all go through find and the QString form of set, so numbers
 * and flags are held as decimal text. saveTo escapes names and values before joining them with
 * separators, and loadFrom splits first and unescapes afterwards; that order keeps separator
 * characters inside a value from breaking the format. The id is not part of the saved string.
 */
#include "effect/BasePreset.h"

#include <QStringList>

namespace Nuvel {
namespace Effect {

namespace {

// Every opening brace and semicolon is replaced, so neither {;} nor {=} can occur in the result.
// For example, a;{b becomes a{:}{+}b.
QString escaped(QString const& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        if (c == QLatin1Char('{'))
            r += QLatin1String("{+}");
        else if (c == QLatin1Char(';'))
            r += QLatin1String("{:}");
        else
            r += c;
    }
    return r;
}

QString unescaped(QString const& s)
{
    if (!s.contains(QLatin1Char('{')))
        return s;
    QString r;
    r.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        // The length test keeps s[i + 2] in range; a brace that starts no known sequence is copied
        // unchanged.
        if (s[i] == QLatin1Char('{') && i + 2 < s.size() && s[i + 2] == QLatin1Char('}')) {
            if (s[i + 1] == QLatin1Char('+')) {
                r += QLatin1Char('{');
                i += 2;
                continue;
            }
            if (s[i + 1] == QLatin1Char(':')) {
                r += QLatin1Char(';');
                i += 2;
                continue;
            }
        }
        r += s[i];
    }
    return r;
}

} // namespace

QString const BasePreset::currentVer = QStringLiteral("1.1");

BasePreset::BasePreset(int id) : m_name(QStringLiteral("Default")), m_version(currentVer), m_id(id) {}

BasePreset::BasePreset(QString const& name, int id) : m_name(name), m_version(currentVer), m_id(id) {}

QString* BasePreset::find(unsigned long code)
{
    for (auto& kv : m_values)
        if (kv.code == code)
            return &kv.value;
    return nullptr;
}

QString const* BasePreset::find(unsigned long code) const
{
    for (auto const& kv : m_values)
        if (kv.code == code)
            return &kv.value;
    return nullptr;
}

bool BasePreset::contains(unsigned long code) const
{
    return find(code) != nullptr;
}

QString BasePreset::get(unsigned long code, QString const& def) const
{
    QString const* v = find(code);
    return v ? *v : def;
}

bool BasePreset::get(unsigned long code, bool def) const
{
    QString const* v = find(code);
    // The default covers only a missing code; stored text that is not a number reads as 0, hence
    // false.
    return v ? v->toInt() != 0 : def;
}

int BasePreset::get(unsigned long code, int def) const
{
    QString const* v = find(code);
    return v ? v->toInt() : def;
}

unsigned int BasePreset::get(unsigned long code, unsigned int def) const
{
    QString const* v = find(code);
    return v ? v->toUInt() : def;
}

void BasePreset::set(unsigned long code, QString const& v)
{
    if (QString* old = find(code))
        *old = v;
    else
        m_values.append(KeyAndValue(code, v));
}

void BasePreset::set(unsigned long code, bool v)
{
    set(code, v ? QStringLiteral("1") : QStringLiteral("0"));
}

void BasePreset::set(unsigned long code, int v)
{
    set(code, QString::number(v));
}

void BasePreset::set(unsigned long code, unsigned int v)
{
    set(code, QString::number(v));
}

void BasePreset::saveTo(QString& out) const
{
    // The two-argument arg call fills both places in one pass, so a %2 inside the name stays
    // literal. The version written is currentVer, even if an older one was loaded.
    out = QStringLiteral("name{=}%1{;}version{=}%2").arg(escaped(m_name), currentVer);
    for (auto const& kv : m_values)
        out += QStringLiteral("{;}%1{=}%2").arg(QString::number(kv.code), escaped(kv.value));
}

bool BasePreset::loadFrom(QString const& in)
{
    if (in.isEmpty())
        return false;
    // Text from saveTo cannot match here, because each semicolon in it is followed by a closing
    // brace.
    bool const older = in.contains(QLatin1String(";version=1.0;"));
    QString const itemSep = older ? QStringLiteral(";") : QStringLiteral("{;}");
    QString const keySep = older ? QStringLiteral("=") : QStringLiteral("{=}");

    QStringList const items = in.split(itemSep, Qt::SkipEmptyParts);
    if (items.size() < 2)
        return false;
    // Keeping empty parts lets an empty name or value still split into two pieces.
    QStringList const name = items[0].split(keySep, Qt::KeepEmptyParts);
    QStringList const version = items[1].split(keySep, Qt::KeepEmptyParts);
    if (name.size() != 2 || name[0] != QLatin1String("name") || version.size() != 2 ||
        version[0] != QLatin1String("version"))
        return false;
    // Members change only from here on, so a rejected header leaves the preset as it was.
    m_name = unescaped(name[1]);
    m_version = unescaped(version[1]);
    m_values.clear();
    for (int i = 2; i < items.size(); ++i) {
        QStringList const kv = items[i].split(keySep, Qt::KeepEmptyParts);
        if (kv.size() != 2)
            return false;
        m_values.append(KeyAndValue(kv[0].toULong(), unescaped(kv[1])));
    }
    return true;
}

} // namespace Effect
} // namespace Nuvel
