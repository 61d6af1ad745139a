// The editing history of one open document: a tree of document states.
//
// A group (UndoRedo) is a list of states; an entry of a list may open a
// nested group (an isolation group) with a list of its own. The tree keeps
// two versions of the whole history (the active slot and the alternate
// slot) so that the user can flip between the state before the last change
// and the state after it. States are shared DocumentData handles compared by
// identity; the tree never copies a document except for a new checkpoint.
//
// Names of states carry a small markup so that they are stored untranslated
// and translated only when shown:
//   source[{TC}context][{TT1}param source[{TC1}param context]{/TT1}]...[{UT}tag]
#pragma once

#include "base/RefCounted.h"
#include "document/DocumentData.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {

class UndoRedo : public RefCounted<> {
public:
    enum eHolderType : int32_t { Ordinary = 0, Opening = 1, Checkpoint = 2, AutoSave = 3 };
    enum eIsolationSyncMode : int32_t { KeepStates = 0, DropCurrent = 1, DropStates = 2, ReplaceOpening = 3 };

    struct DataHolder {
        shared_ptr<DocumentData> document;
        QString infoText;
        QString iconName;
        SmartPtr<UndoRedo> nested;
        eHolderType type = Ordinary;

        DataHolder() = default;
        DataHolder(const shared_ptr<DocumentData>& doc, const QString& info, const QString& icon = QString(),
            const SmartPtr<UndoRedo>& group = SmartPtr<UndoRedo>(), eHolderType kind = Ordinary)
            : document(doc), infoText(info), iconName(icon), nested(group), type(kind)
        {
        }
        void swap(DataHolder& o);
        void clear() { *this = DataHolder(); }

        // The name without its user tag (main) or the user tag alone.
        static QString ParseInfoText(const QString& text, bool main);
        // Removes "{UT}" and the tag after it (up to the next "{").
        void ClearUserTag();
    };

    UndoRedo() = default;
    // Splits the main part (n <= 0) or parameter n of a marked-up name into
    // its translation source and context.
    static bool ParseTranslate(const QString& text, QString& context, QString& source, int n);
    // The marked-up name translated for display, with parameter 1 put in
    // place of %1 when the translation has one.
    static QString Translate(const QString& text);

    bool SetPosition(int pos);
    int NestedIndex(const UndoRedo* group) const;
    UndoRedo* GetParent(const UndoRedo* group, int& index);
    UndoRedo* FindGroup(uint32_t groupId);
    SmartPtr<UndoRedo> CloneTree() const;
    void swap(UndoRedo& o);

    uint32_t id = 0;
    QString name;
    eIsolationSyncMode syncMode = KeepStates;
    shared_ptr<DocumentData> initDocument;
    std::vector<DataHolder> entries;
    int32_t position = -1;
    SmartPtr<UndoRedo> backupTree;
    int32_t savedPosition = -1;

    static uint32_t NextGroupId();
};

class UndoRedoTree {
public:
    struct sState {
        SmartPtr<UndoRedo> tree;
        uint32_t groupId = 0;
        int32_t position = -2;
        QString name;
    };

    UndoRedoTree();
    UndoRedoTree(const UndoRedoTree& o) = default;
    UndoRedoTree& operator=(const UndoRedoTree& o) = default;
    ~UndoRedoTree() = default;
    void swap(UndoRedoTree& o);

    void SetMaxSize(int n);
    uint32_t MaxSize() const { return maxSize; }
    const shared_ptr<DocumentData>& Init(const snapshots_t& snapshots);

    void BeginTransaction(const UndoRedo::DataHolder& record);
    void Commit(const shared_ptr<DocumentData>& doc);
    void Rollback(shared_ptr<DocumentData>& doc);
    bool InTransaction() const { return inTransaction; }
    const UndoRedo::DataHolder& Transaction() const { return transaction; }

    bool GetUndoPosition(uint32_t& groupId, int& position) const;
    bool GetRedoPosition(uint32_t& groupId, int& position) const;
    bool SetPosition(uint32_t groupId, int position, bool record);

    bool CanFlipState() const;
    void FlipState();
    QString ToFlipTextInfo() const;

    void Delete(int from, int to);
    bool CanPurge() const;
    void Purge();

    uint32_t CreateIsolationGroup(const QString& infoText, const QString& iconName, const char* groupName,
        UndoRedo::eIsolationSyncMode mode);
    void EndIsolationGroup(uint32_t groupId, bool accept);
    void CollapseIsolationGroup(uint32_t groupId);

    bool CreateSnapshot(const QString& name, bool autoSave);
    bool RenameSnapshot(const QString& name);
    void GetSnapshots(snapshots_t& out, bool skipWhileInTransaction) const;

    UndoRedo* ActiveGroup(const sState& state) const;
    UndoRedo* ActiveGroup() const { return ActiveGroup(states[activeState]); }
    const shared_ptr<DocumentData>& ActualDocument() const;
    const shared_ptr<DocumentData>& InitDocument() const;
    const shared_ptr<DocumentData>& ActiveInitDocument() const;
    UndoRedo* FindGroup(uint32_t groupId) const;
    UndoRedo* GetParent(const UndoRedo* group, int& index) const;
    UndoRedo::DataHolder* GroupAsEntry(const UndoRedo* group) const;
    void GetPathFor(uint32_t groupId, std::vector<UndoRedo*>& path) const;
    void GetActivePath(std::vector<UndoRedo*>& path) const;

    const sState& ActiveState() const { return states[activeState]; }
    const sState& AlternateState() const { return states[1 - activeState]; }
    bool FlipUndoes() const { return flipUndoes; }

private:
    void ExclusiveState_Tree(const QString& name);
    void ExclusiveState_Position();
    void DeleteToEnd(UndoRedo* group, int from);
    void CheckLimitSize(UndoRedo* group);
    void InternalDelete(UndoRedo* group, int from, int to);
    static UndoRedo* Walk(const sState& state);
    static UndoRedo* Search(UndoRedo* node, const UndoRedo* group, int& index);

    uint32_t maxSize = 0xFFFFFFFFu;
    sState states[2];
    int32_t activeState = 0;
    bool flipUndoes = true;
    bool inTransaction = false;
    UndoRedo::DataHolder transaction;
};

} // namespace Document
} // namespace Nuvel
