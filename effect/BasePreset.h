#pragma once
// A named preset: option values as (four-character code, text) pairs in the
// order they were first set, with typed access and a one-line text form.
//
// Text form: name{=}<name>{;}version{=}1.1{;}<code>{=}<value>{;}...
// with codes in decimal. Names and values are escaped so that they may hold
// any text: "{" is written "{+}" and ";" is written "{:}" (so neither a
// separator nor the older form's marker can appear inside them). Texts
// without escapes read as they stand, and the older form
// (name=..;version=1.0;code=value) is still read.

#include <QList>
#include <QString>

namespace Nuvel {
namespace Effect {

class BasePreset
{
public:
    struct KeyAndValue
    {
        KeyAndValue(unsigned long c, QString const& v) : code(c), value(v) {}
        KeyAndValue(unsigned long c, bool v) : code(c), value(v ? QStringLiteral("1") : QStringLiteral("0")) {}
        KeyAndValue(unsigned long c, int v) : code(c), value(QString::number(v)) {}
        KeyAndValue(unsigned long c, unsigned int v) : code(c), value(QString::number(v)) {}

        unsigned long code;
        QString value;
    };

    static QString const currentVer; // "1.1"

    explicit BasePreset(int id = 0);
    BasePreset(QString const& name, int id);

    QString const& name() const { return m_name; }
    void setName(QString const& n) { m_name = n; }
    QString const& version() const { return m_version; }
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    QList<KeyAndValue> const& values() const { return m_values; }

    bool contains(unsigned long code) const;
    // Value of the first entry with this code, else def. Numbers that do not
    // read give 0.
    QString get(unsigned long code, QString const& def) const;
    QString get(unsigned long code, char const* def) const { return get(code, QString::fromUtf8(def)); }
    bool get(unsigned long code, bool def) const;
    int get(unsigned long code, int def) const;
    unsigned int get(unsigned long code, unsigned int def) const;

    // Changes the first entry with this code, or appends one.
    void set(unsigned long code, bool v);
    void set(unsigned long code, int v);
    void set(unsigned long code, unsigned int v);
    void set(unsigned long code, QString const& v);
    void set(unsigned long code, char const* v) { set(code, QString::fromUtf8(v)); }
    // Appends without looking for an earlier entry (readers of files).
    void append(unsigned long code, QString const& v) { m_values.append(KeyAndValue(code, v)); }
    void clearValues() { m_values.clear(); }

    void saveTo(QString& out) const;
    // False (preset unchanged) for an empty text or a text without a name
    // and a version pair; false after a malformed item, keeping the items
    // read before it.
    bool loadFrom(QString const& in);

private:
    QString* find(unsigned long code);
    QString const* find(unsigned long code) const;

    QString m_name;
    QString m_version;
    int m_id;
    QList<KeyAndValue> m_values;
};

} // namespace Effect
} // namespace Nuvel
