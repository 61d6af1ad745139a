#include "document/fileformat/MetaData.h"

#include <QList>

namespace Nuvel {
namespace Document {

namespace {

QList<QByteArray> splitPath(const char* path)
{
    QByteArray p(path ? path : "");
    int start = 0;
    while (start < p.size() && (p[start] == ' ' || p[start] == '/' || p[start] == '\t'))
        ++start;
    QList<QByteArray> parts;
    for (const QByteArray& part : p.mid(start).split('/'))
        if (!part.isEmpty())
            parts.append(part);
    return parts;
}

} // namespace

int MetaDataSection::findEntry(const char* name) const
{
    const QByteArray key(name ? name : "");
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name.compare(key, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int MetaDataSection::findSection(const QByteArray& name) const
{
    for (size_t i = 0; i < m_sections.size(); ++i)
        if (m_sections[i]->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool MetaDataSection::IsExistValue(const char* name) const { return findEntry(name) >= 0; }

QVariant MetaDataSection::GetValue(const char* name) const
{
    const int i = findEntry(name);
    return i < 0 ? QVariant() : m_entries[size_t(i)].value;
}

void MetaDataSection::SetValue(const char* name, const QVariant& value)
{
    const int i = findEntry(name);
    if (i >= 0) {
        m_entries[size_t(i)].value = value;
        m_entries[size_t(i)].attribute = QVariant();
    } else {
        m_entries.push_back(Entry{QByteArray(name ? name : ""), value, QVariant()});
    }
}

void MetaDataSection::RemoveValue(const char* name)
{
    const int i = findEntry(name);
    if (i >= 0)
        m_entries.erase(m_entries.begin() + i);
}

std::shared_ptr<const MetaDataSection> MetaDataSection::GetSection(const char* relativePath) const
{
    std::shared_ptr<const MetaDataSection> current;
    const MetaDataSection* at = this;
    for (const QByteArray& part : splitPath(relativePath)) {
        const int i = at->findSection(part);
        if (i < 0)
            return nullptr;
        current = at->m_sections[size_t(i)];
        at = current.get();
    }
    return current;
}

std::shared_ptr<MetaDataSection> MetaDataSection::rwGetSection(const char* relativePath)
{
    std::shared_ptr<MetaDataSection> current;
    MetaDataSection* at = this;
    for (const QByteArray& part : splitPath(relativePath)) {
        int i = at->findSection(part);
        if (i < 0) {
            at->m_sections.push_back(std::make_shared<MetaDataSection>(part));
            i = int(at->m_sections.size()) - 1;
        }
        MakeExclusive(at->m_sections[size_t(i)]);
        current = at->m_sections[size_t(i)];
        at = current.get();
    }
    return current;
}

std::shared_ptr<const MetaDataSection> MetaData::GetSection(const char* path) const
{
    if (splitPath(path).isEmpty())
        return m_root;
    return m_root->GetSection(path);
}

std::shared_ptr<MetaDataSection> MetaData::rwGetSection(const char* path)
{
    MakeExclusive(m_root);
    if (splitPath(path).isEmpty())
        return m_root;
    return m_root->rwGetSection(path);
}

} // namespace Document
} // namespace Nuvel
