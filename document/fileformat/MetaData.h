#pragma once
// Document metadata: a tree of named sections, each with an ordered list of
// entries (name, value, attribute), addressed by '/'-separated paths
// ("/STD", "/TMP/IFD0", "/EXIF"). Names are compared without regard to case.
//
// This is the part of the document model that the file framework needs; the
// document model library takes it over when it lands. Sections are shared
// copy-on-write: copying a MetaData shares every section, and the rw* calls
// copy a shared section before handing it out for writing. One thread at a
// time per object.

#include <QByteArray>
#include <QVariant>

#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {

class MetaDataSection {
public:
    struct Entry {
        QByteArray name;     // case kept
        QVariant value;      // several values are stored as a QVariantList
        QVariant attribute;
    };

    explicit MetaDataSection(const QByteArray& name = QByteArray()) : m_name(name) {}

    const QByteArray& Name() const { return m_name; }

    int EntryCount() const { return int(m_entries.size()); }
    const Entry& GetEntry(int index) const { return m_entries[size_t(index)]; }
    int SectionCount() const { return int(m_sections.size()); }
    std::shared_ptr<const MetaDataSection> GetSubSection(int index) const { return m_sections[size_t(index)]; }

    bool IsExistValue(const char* name) const;
    QVariant GetValue(const char* name) const; // invalid when absent
    // Replaces the value of the entry of that name (case-insensitive),
    // clearing its attribute, or appends a new entry.
    void SetValue(const char* name, const QVariant& value);
    void SetValue(const QByteArray& name, const QVariant& value) { SetValue(name.constData(), value); }
    void RemoveValue(const char* name);

    // Section at a relative path, or null; creates nothing.
    std::shared_ptr<const MetaDataSection> GetSection(const char* relativePath) const;
    // Writable section at a relative path, created with its missing parents.
    std::shared_ptr<MetaDataSection> rwGetSection(const char* relativePath);

private:
    friend class MetaData;
    int findEntry(const char* name) const;
    int findSection(const QByteArray& name) const;

    QByteArray m_name;
    std::vector<Entry> m_entries;
    std::vector<std::shared_ptr<MetaDataSection>> m_sections;
};

class MetaData {
public:
    MetaData() : m_root(std::make_shared<MetaDataSection>()) {}

    // Section at the path (leading blanks and slashes skipped; "" and "/"
    // give the root), or null.
    std::shared_ptr<const MetaDataSection> GetSection(const char* path) const;
    // Writable section at the path, created with its missing parents.
    std::shared_ptr<MetaDataSection> rwGetSection(const char* path);

private:
    std::shared_ptr<MetaDataSection> m_root;
};

// Replace a shared object by a copy of its own (copy on write).
template <typename T> void MakeExclusive(std::shared_ptr<T>& p)
{
    if (p && p.use_count() > 1)
        p = std::make_shared<T>(*p);
}

} // namespace Document
} // namespace Nuvel
