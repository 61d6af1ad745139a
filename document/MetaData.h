#pragma once
// The metadata tree of a document: sections addressed by slash-separated
// paths ("/STD", "/TMP/IFD0"), each with named values and an optional
// attribute per value. Section and value names match ignoring case. Trees
// are shared between document states and copied on write section by
// section along the written path.
//
// A path (and each of its components) is at most MaxPathLength bytes; longer
// paths are refused like invalid ones.

#include "document/Scriptable.h"

#include <QByteArray>
#include <QVariant>

#include <cstdint>
#include <utility>
#include <vector>

namespace Nuvel {
namespace Document {

// Trims white space and '/' from both ends of path (null: empty).
QByteArray GetNativeSecName(const char* path);

class MetaDataSection : public Scriptable {
    Q_OBJECT
public:
    static constexpr int MaxPathLength = 4095;

    struct Entry {
        Entry() = default;
        Entry(const char* name, const QVariant& value) : name(name), value(value) {}
        Entry(const char* name, const QVariant& value, const QVariant& attribute)
            : name(name), value(value), attribute(attribute)
        {
        }
        QByteArray name;
        QVariant value;
        QVariant attribute;
    };

    MetaDataSection();
    explicit MetaDataSection(const char* path);
    MetaDataSection(const MetaDataSection& other);
    Scriptable* Clone() const override { return new MetaDataSection(*this); }
    void swap(MetaDataSection& other);

    const QByteArray& Path() const { return m_path; }
    const QByteArray& Name() const { return m_name; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    const std::vector<shared_ptr<MetaDataSection>>& Subsections() const { return m_subsections; }

    const shared_ptr<MetaDataSection>& GetSection(const char* path) const;
    bool IsExistSection(const char* path) const;
    shared_ptr<MetaDataSection>& rwGetSection(const char* path);
    bool DeleteSection(const char* path);
    void FindBySection(const char* name, std::vector<QString>& paths, bool all) const;
    void FindByValueName(const char* name, std::vector<QString>& paths, bool all) const;

    bool SetValue(const char* name, const QVariant& value);
    bool SetValue(const char* name, const QVariant& value, const QVariant& attribute);
    // The same as SetValue(name, value) for each of `values` in turn (a
    // name met before, in the section or earlier in `values`, ignoring
    // case, has its value replaced and its attribute cleared), in time
    // proportional to the entries of the section and of `values`, where a
    // SetValue each costs a look-up through the section's entries.
    void SetValues(const std::vector<std::pair<QByteArray, QVariant>>& values);
    // The names this thread's sections have compared or looked up so far
    // (each comparison of a look-up through the entries, each look-up of
    // SetValues): the work the look-ups do, for tests that count it.
    static std::uint64_t NameComparisons();
    QVariant GetValue(const char* name) const;
    QVariant GetAttribute(const char* name) const;
    bool GetValueAndAttribute(const char* name, QVariant& value, QVariant& attribute) const;
    QVariant* rwGetValue(const char* name);
    bool IsExistValue(const char* name) const;
    bool DeleteValue(const char* name);

private:
    const Entry* findEntry(const char* name) const;
    Entry* findEntry(const char* name);
    int findSubsection(const QByteArray& name) const;
    const shared_ptr<MetaDataSection>* find(const QByteArray& trimmed) const;
    shared_ptr<MetaDataSection>* create(const QByteArray& trimmed);
    bool findSections(const char* name, std::vector<QString>& paths, bool all) const;
    bool findValues(const char* name, std::vector<QString>& paths, bool all) const;

    QByteArray m_path;
    QByteArray m_name;
    std::vector<Entry> m_entries;
    std::vector<shared_ptr<MetaDataSection>> m_subsections;
};

class MetaData : public Scriptable {
    Q_OBJECT
public:
    MetaData();
    MetaData(const MetaData& other);
    Scriptable* Clone() const override { return new MetaData(*this); }
    void swap(MetaData& other);

    const shared_ptr<MetaDataSection>& Root() const { return m_root; }
    const shared_ptr<MetaDataSection>& GetSection(const char* path) const;
    shared_ptr<MetaDataSection>& rwGetSection(const char* path);
    bool IsExistSection(const char* path) const;
    bool DeleteSection(const char* path);
    void FindByValueName(const char* name, std::vector<QString>& paths, bool all) const;
    void FindBySection(const char* name, std::vector<QString>& paths, bool all) const;

private:
    shared_ptr<MetaDataSection> m_root;
};

} // namespace Document
} // namespace Nuvel
