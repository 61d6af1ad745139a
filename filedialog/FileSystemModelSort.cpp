// Sorting of the shown folder: the shown entries are rebuilt from the
// folder's pairs that pass the filters, in a stable order of one column.

#include "filedialog/FileSystemModel.h"

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The ascending order of one column; equal entries keep the order in which
// listings delivered them (the sort using it is stable).
class NuvelFileSystemModelSorter {
public:
    using Node = NuvelFileSystemModel::NuvelFileSystemNode;

    explicit NuvelFileSystemModelSorter(int column) : column_(column) {}

    // A strict "less than", as std::stable_sort requires: equal entries give false both ways
    // round. The direction of the sort plays no part here.
    bool compareNodes(const Node* l, const Node* r) const
    {
        switch (column_) {
        case NuvelFileSystemModel::NameColumn:
            return QString::compare(l->FileName(), r->FileName(), Qt::CaseInsensitive) < 0;
        case NuvelFileSystemModel::SizeColumn:
            // Folders come before files whatever sizes they report; two folders are still compared
            // by size below.
            if (l->IsDir() != r->IsDir())
                return l->IsDir();
            return l->size() < r->size();
        case NuvelFileSystemModel::KindColumn:
            return l->type() < r->type();
        case NuvelFileSystemModel::DateColumn:
            return l->lastModified() < r->lastModified();
        case NuvelFileSystemModel::ImageColumn: {
            if (l->IsDir() != r->IsDir())
                return l->IsDir();
            // After the test above both nodes are folders or both are files. Two folders count as
            // equal, and returning here keeps their image info from being read.
            if (l->IsDir())
                return false;
            const PImageInfoStruct a = l->ImageInfo();
            const PImageInfoStruct b = r->ImageInfo();
            // Bits per pixel decide first: 8 bits times 1 sample is 8 and sorts before 8 bits
            // times 3 samples, which is 24.
            const qint64 bitsA = qint64(a->bitsPerSample) * a->samplesPerPixel;
            const qint64 bitsB = qint64(b->bitsPerSample) * b->samplesPerPixel;
            if (bitsA != bitsB)
                return bitsA < bitsB;
            // The product needs 64 bits: 50000 by 50000 is 2500000000, above the 32-bit limit of
            // 2147483647.
            const qint64 pixelsA = qint64(a->width) * a->height;
            const qint64 pixelsB = qint64(b->width) * b->height;
            if (pixelsA != pixelsB)
                return pixelsA < pixelsB;
            // Equal pixel counts are told apart by width: 100 by 200 and 200 by 100 both have
            // 20000 pixels, and the narrower one comes first.
            return a->width < b->width;
        }
        default:
            return false;
        }
    }

private:
    int column_;
};

// Rebuilds the shown names of one folder in ascending order. It takes no direction, which lets
// sort() skip it when nothing but the direction changes.
void NuvelFileSystemModel::sortChildren(int column, const QModelIndex& parent)
{
    NuvelFileSystemNode* n = node(parent);
    if (!n->IsDir())
        return;
    auto* folder = static_cast<NuvelFolderNode*>(n);
    if (folder->children.empty())
        return;

    std::vector<NuvelFileSystemNode*> list;
    list.reserve(folder->children.size());
    // Children that fail the filters stay in the folder with `visible` cleared, so a later call
    // can show them again once the filters let them through.
    for (const auto& pair : folder->children) {
        if (filtersAcceptsNode(pair.second))
            list.push_back(pair.second);
        else
            pair.second->visible = false;
    }
    // Names are compared often: take them once for the name column.
    if (column == NameColumn) {
        std::vector<std::pair<QString, NuvelFileSystemNode*>> named;
        named.reserve(list.size());
        for (NuvelFileSystemNode* child : list)
            named.emplace_back(child->FileName(), child);
        // Has to agree with the name case of the sorter above. Names that differ in case alone,
        // such as "A.tif" and "a.tif", are equal and keep their order from `list`.
        std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
            return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
        });
        for (size_t i = 0; i < named.size(); ++i)
            list[i] = named[i].second;
    } else {
        const NuvelFileSystemModelSorter sorter(column);
        std::stable_sort(list.begin(), list.end(), [&sorter](const NuvelFileSystemNode* a, const NuvelFileSystemNode* b) {
            return sorter.compareNodes(a, b);
        });
    }

    QStringList names;
    names.reserve(int(list.size()));
    for (NuvelFileSystemNode* child : list) {
        names.append(child->FileName());
        child->visible = true;
    }
    folder->setShownNames(names);
    // The whole list has just been sorted, so no start of an unsorted part remains.
    folder->unsortedFrom = -1;
}

void NuvelFileSystemModel::sort(int column, Qt::SortOrder order)
{
    if (order == sortOrder && column == sortColumn && !forceSort)
        return;

    emit layoutAboutToBeChanged();
    const QModelIndexList old = persistentIndexList();
    // A persistent index holds a row, and the sort may change rows. The node outlasts the sort, so
    // node and column are kept and turned back into an index afterwards.
    std::vector<std::pair<NuvelFileSystemNode*, int>> remembered;
    remembered.reserve(size_t(old.size()));
    for (const QModelIndex& i : old)
        remembered.emplace_back(node(i), i.column());

    // Going from name ascending to name descending leaves the list alone and changes sortOrder;
    // going from name to size rebuilds the list. A forced sort rebuilds it in both cases.
    const bool orderOnly = column == sortColumn && order != sortOrder && !forceSort;
    if (!orderOnly) {
        sortChildren(column, index(rootDir.path()));
        sortColumn = column;
        forceSort = false;
    }
    sortOrder = order;

    QModelIndexList now;
    now.reserve(old.size());
    for (const auto& r : remembered) {
        // Looked up after both the list and sortOrder are final. A node without a valid index now
        // puts an invalid one in its slot, which keeps `old` and `now` equally long and matched
        // pair by pair, as changePersistentIndexList() requires.
        const QModelIndex i = index(r.first);
        now.append(i.isValid() ? createIndex(i.row(), r.second, i.internalPointer()) : QModelIndex());
    }
    changePersistentIndexList(old, now);
    emit layoutChanged();
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
