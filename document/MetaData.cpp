#include "document/MetaData.h"

#include <QHash>

#include <QtGlobal>

#include <cctype>
#include <cstring>

namespace Nuvel {
namespace Document {

QByteArray GetNativeSecName(const char* path)
{
    if (!path)
        return QByteArray();
    size_t n = std::strlen(path);
    size_t begin = 0;
    auto trimmed = [](char c) { return c == '/' || std::isspace(static_cast<unsigned char>(c)); };
    while (begin < n && trimmed(path[begin]))
        ++begin;
    while (n > begin && trimmed(path[n - 1]))
        --n;
    return QByteArray(path + begin, int(std::min<size_t>(n - begin, size_t(INT32_MAX) - 1)));
}

namespace {

// What the name look-ups of this thread have done (NameComparisons).
thread_local std::uint64_t t_nameComparisons = 0;


// Splits off the first component; false (logged) for an empty or overlong one.
bool firstComponent(const QByteArray& path, QByteArray& component, QByteArray& rest)
{
    int slash = path.indexOf('/');
    component = slash < 0 ? path : path.left(slash);
    rest = slash < 0 ? QByteArray() : path.mid(slash + 1);
    if (component.isEmpty() || component.size() > MetaDataSection::MaxPathLength) {
        qCritical("Invalid section path '%s'\n", path.left(MetaDataSection::MaxPathLength).constData());
        return false;
    }
    return true;
}

bool validLength(const QByteArray& trimmed) { return trimmed.size() <= MetaDataSection::MaxPathLength; }

} // namespace

MetaDataSection::MetaDataSection() { setObjectName(QStringLiteral("MetaDataSection")); }

MetaDataSection::MetaDataSection(const char* path) : m_path(path)
{
    setObjectName(QStringLiteral("MetaDataSection"));
    int slash = m_path.lastIndexOf('/');
    if (slash >= 0)
        m_name = m_path.mid(slash + 1);
}

MetaDataSection::MetaDataSection(const MetaDataSection& other)
    : Scriptable(other), m_path(other.m_path), m_name(other.m_name), m_entries(other.m_entries),
      m_subsections(other.m_subsections)
{
}

void MetaDataSection::swap(MetaDataSection& other)
{
    m_path.swap(other.m_path);
    m_name.swap(other.m_name);
    m_entries.swap(other.m_entries);
    m_subsections.swap(other.m_subsections);
}

int MetaDataSection::findSubsection(const QByteArray& name) const
{
    for (size_t i = 0; i < m_subsections.size(); ++i)
        if (qstricmp(m_subsections[i]->m_name.constData(), name.constData()) == 0)
            return int(i);
    return -1;
}

const shared_ptr<MetaDataSection>* MetaDataSection::find(const QByteArray& trimmed) const
{
    const MetaDataSection* section = this;
    QByteArray path = trimmed;
    for (;;) {
        QByteArray component, rest;
        if (!firstComponent(path, component, rest))
            return nullptr;
        int i = section->findSubsection(component);
        if (i < 0)
            return nullptr;
        const shared_ptr<MetaDataSection>& child = section->m_subsections[size_t(i)];
        if (rest.isEmpty() && path.indexOf('/') < 0)
            return &child;
        section = child.get();
        path = rest;
    }
}

shared_ptr<MetaDataSection>* MetaDataSection::create(const QByteArray& trimmed)
{
    MetaDataSection* section = this;
    QByteArray path = trimmed;
    for (;;) {
        QByteArray component, rest;
        if (!firstComponent(path, component, rest))
            return nullptr;
        bool last = path.indexOf('/') < 0;
        int i = section->findSubsection(component);
        shared_ptr<MetaDataSection>* child;
        if (i >= 0) {
            child = &section->m_subsections[size_t(i)];
        } else {
            QByteArray childPath = section->m_path + '/' + component;
            section->m_subsections.emplace_back(new MetaDataSection(childPath.constData()));
            child = &section->m_subsections.back();
        }
        child->ExclusiveData();
        if (last)
            return child;
        section = child->get();
        path = rest;
    }
}

const shared_ptr<MetaDataSection>& MetaDataSection::GetSection(const char* path) const
{
    QByteArray trimmed = GetNativeSecName(path);
    if (trimmed.isEmpty() || !validLength(trimmed))
        return EmptyPtr<MetaDataSection>();
    const shared_ptr<MetaDataSection>* found = find(trimmed);
    return found ? *found : EmptyPtr<MetaDataSection>();
}

bool MetaDataSection::IsExistSection(const char* path) const { return bool(GetSection(path)); }

shared_ptr<MetaDataSection>& MetaDataSection::rwGetSection(const char* path)
{
    static shared_ptr<MetaDataSection> none;
    none.reset(); // a caller may have stored into the returned empty pointer
    QByteArray trimmed = GetNativeSecName(path);
    shared_ptr<MetaDataSection>* found = nullptr;
    if (!trimmed.isEmpty() && validLength(trimmed))
        found = create(trimmed);
    if (!found) {
        qCritical("Invalid subsection path: '%s'\n",
                  path ? QByteArray(path).left(MaxPathLength).constData() : "");
        return none;
    }
    return *found;
}

bool MetaDataSection::DeleteSection(const char* path)
{
    QByteArray trimmed = GetNativeSecName(path);
    if (trimmed.isEmpty() || !validLength(trimmed)) {
        qCritical("Invalid subsection path: '%s'\n",
                  path ? QByteArray(path).left(MaxPathLength).constData() : "");
        return false;
    }
    MetaDataSection* section = this;
    QByteArray rest = trimmed;
    for (;;) {
        QByteArray component, after;
        if (!firstComponent(rest, component, after))
            return false;
        int i = section->findSubsection(component);
        if (i < 0)
            return false;
        if (rest.indexOf('/') < 0) {
            section->m_subsections.erase(section->m_subsections.begin() + i);
            return true;
        }
        shared_ptr<MetaDataSection>& child = section->m_subsections[size_t(i)];
        child.ExclusiveData();
        section = child.get();
        rest = after;
    }
}

bool MetaDataSection::findSections(const char* name, std::vector<QString>& paths, bool all) const
{
    for (const shared_ptr<MetaDataSection>& child : m_subsections) {
        if (qstricmp(child->m_name.constData(), name) == 0) {
            paths.push_back(QString::fromLatin1(child->m_path.constData()));
            if (!all)
                return true;
            child->findSections(name, paths, all);
        } else if (child->findSections(name, paths, all) && !all) {
            return true;
        }
    }
    return !paths.empty() && !all;
}

void MetaDataSection::FindBySection(const char* name, std::vector<QString>& paths, bool all) const
{
    paths.clear();
    if (name && *name)
        findSections(name, paths, all);
}

bool MetaDataSection::findValues(const char* name, std::vector<QString>& paths, bool all) const
{
    if (findEntry(name)) {
        paths.push_back(QString::fromLatin1(m_path.constData()));
        if (!all)
            return true;
    }
    for (const shared_ptr<MetaDataSection>& child : m_subsections)
        if (child->findValues(name, paths, all) && !all)
            return true;
    return !paths.empty() && !all;
}

void MetaDataSection::FindByValueName(const char* name, std::vector<QString>& paths, bool all) const
{
    paths.clear();
    if (name && *name)
        findValues(name, paths, all);
}

const MetaDataSection::Entry* MetaDataSection::findEntry(const char* name) const
{
    if (!name)
        return nullptr;
    for (const Entry& e : m_entries) {
        ++t_nameComparisons;
        if (qstricmp(e.name.constData(), name) == 0)
            return &e;
    }
    return nullptr;
}

std::uint64_t MetaDataSection::NameComparisons()
{
    return t_nameComparisons;
}

MetaDataSection::Entry* MetaDataSection::findEntry(const char* name)
{
    return const_cast<Entry*>(static_cast<const MetaDataSection*>(this)->findEntry(name));
}

bool MetaDataSection::SetValue(const char* name, const QVariant& value)
{
    return SetValue(name, value, QVariant());
}

bool MetaDataSection::SetValue(const char* name, const QVariant& value, const QVariant& attribute)
{
    if (Entry* e = findEntry(name)) {
        e->value = value;
        e->attribute = attribute;
        return true;
    }
    m_entries.emplace_back(name ? name : "", value, attribute);
    return false;
}

namespace {

// The key under which qstricmp takes two names as one: its Latin-1 case
// folding (A-Z and the Latin-1 capitals other than the multiplication sign).
QByteArray foldedName(const QByteArray& name)
{
    QByteArray key(name.constData()); // up to the first NUL, as qstricmp reads it
    for (char& ch : key) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            ch = static_cast<char>(c + 0x20);
    }
    return key;
}

} // namespace

void MetaDataSection::SetValues(const std::vector<std::pair<QByteArray, QVariant>>& values)
{
    QHash<QByteArray, std::size_t> index;
    index.reserve(int(m_entries.size() + values.size()));
    // (From the last to the first: the first of a name stays, as findEntry
    // finds it.)
    for (std::size_t i = m_entries.size(); i-- > 0;)
        index.insert(foldedName(m_entries[i].name), i);
    m_entries.reserve(m_entries.size() + values.size());
    for (const auto& v : values) {
        ++t_nameComparisons;
        const QByteArray key = foldedName(v.first);
        const auto it = index.constFind(key);
        if (it != index.constEnd()) {
            Entry& e = m_entries[it.value()];
            e.value = v.second;
            e.attribute = QVariant();
        } else {
            index.insert(key, m_entries.size());
            m_entries.emplace_back(v.first.constData(), v.second, QVariant());
        }
    }
}

QVariant MetaDataSection::GetValue(const char* name) const
{
    const Entry* e = findEntry(name);
    return e ? e->value : QVariant();
}

QVariant MetaDataSection::GetAttribute(const char* name) const
{
    const Entry* e = findEntry(name);
    return e ? e->attribute : QVariant();
}

bool MetaDataSection::GetValueAndAttribute(const char* name, QVariant& value, QVariant& attribute) const
{
    const Entry* e = findEntry(name);
    if (!e)
        return false;
    value = e->value;
    attribute = e->attribute;
    return true;
}

QVariant* MetaDataSection::rwGetValue(const char* name)
{
    Entry* e = findEntry(name);
    return e ? &e->value : nullptr;
}

bool MetaDataSection::IsExistValue(const char* name) const { return findEntry(name) != nullptr; }

bool MetaDataSection::DeleteValue(const char* name)
{
    const Entry* e = findEntry(name);
    if (!e)
        return false;
    m_entries.erase(m_entries.begin() + (e - m_entries.data()));
    return true;
}

MetaData::MetaData() : m_root(new MetaDataSection) { setObjectName(QStringLiteral("MetaData")); }

MetaData::MetaData(const MetaData& other) : Scriptable(other), m_root(other.m_root) {}

void MetaData::swap(MetaData& other) { std::swap(m_root, other.m_root); }

const shared_ptr<MetaDataSection>& MetaData::GetSection(const char* path) const
{
    if (GetNativeSecName(path).isEmpty())
        return m_root;
    return m_root->GetSection(path);
}

shared_ptr<MetaDataSection>& MetaData::rwGetSection(const char* path)
{
    m_root.ExclusiveData();
    if (GetNativeSecName(path).isEmpty())
        return m_root;
    return m_root->rwGetSection(path);
}

bool MetaData::IsExistSection(const char* path) const
{
    if (GetNativeSecName(path).isEmpty())
        return true;
    return m_root->IsExistSection(path);
}

bool MetaData::DeleteSection(const char* path)
{
    if (GetNativeSecName(path).isEmpty())
        return false;
    m_root.ExclusiveData();
    return m_root->DeleteSection(path);
}

void MetaData::FindByValueName(const char* name, std::vector<QString>& paths, bool all) const
{
    m_root->FindByValueName(name, paths, all);
}

void MetaData::FindBySection(const char* name, std::vector<QString>& paths, bool all) const
{
    m_root->FindBySection(name, paths, all);
}

} // namespace Document
} // namespace Nuvel
