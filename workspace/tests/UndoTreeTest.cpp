// The undo tree with dummy documents: commits, undo and redo targets, the
// size limit, flip between the two versions of the history, isolation
// groups in each mode, checkpoints, the auto-save state, loading and saving
// snapshots.
#include "workspace/UndoRedo.h"

#include "document/MetaData.h"
#include "base/tests/DeathTestChildren.h"

#include <gtest/gtest.h>

namespace Nuvel {
namespace Document {
namespace {

using Doc = shared_ptr<DocumentData>;

// Each call gives a new empty document. The tests compare documents by address, so a new object
// counts as a new state although its content equals the others.
Doc newDocTree()
{
    return Doc(new DocumentData);
}

// A tree opened on one unnamed document.
struct TreeFixture : ::testing::Test {
    UndoRedoTree tree;
    Doc opened = newDocTree();

    void SetUp() override
    {
        // The empty name marks the snapshot as the working document and not a checkpoint, so the
        // tree starts with a single Opening entry at index 0.
        snapshots_t s;
        s.snapshots.push_back(SnapshotInfo{opened, QString()});
        tree.Init(s);
    }
    // Adds one state to whichever group is active, the root or an open isolation group, and
    // returns its document so that a test can look for it later.
    Doc commit(const QString& name)
    {
        Doc next = newDocTree();
        // The transaction starts from the current document. Commit records a step only if it gets
        // another one, which a fresh document ensures.
        tree.BeginTransaction(UndoRedo::DataHolder(tree.ActualDocument(), name));
        tree.Commit(next);
        return next;
    }
    // Moves in two steps: the tree names the group and position that undo leads to, then
    // SetPosition goes there. Without a target the second call is skipped and the result is false.
    bool undo()
    {
        uint32_t g = 0;
        int p = -1;
        return tree.GetUndoPosition(g, p) && tree.SetPosition(g, p, true);
    }
    bool redo()
    {
        uint32_t g = 0;
        int p = -1;
        return tree.GetRedoPosition(g, p) && tree.SetPosition(g, p, true);
    }
    // Lists the root's entries front to back, also while a nested group is active. The pointers
    // own nothing and serve for comparison only.
    std::vector<const DocumentData*> rootDocs() const
    {
        std::vector<const DocumentData*> out;
        for (const auto& e : tree.ActiveState().tree->entries)
            out.push_back(e.document.get());
        return out;
    }
    // The tables below read the types as numbers: 0 a plain step, 1 the opening, 2 a checkpoint, 3
    // the auto-save.
    std::vector<int> rootTypes() const
    {
        std::vector<int> out;
        for (const auto& e : tree.ActiveState().tree->entries)
            out.push_back(e.type);
        return out;
    }
};

TEST_F(TreeFixture, InitMakesOpeningEntryCurrent)
{
    EXPECT_EQ(tree.ActualDocument(), opened);
    EXPECT_EQ(rootTypes(), std::vector<int>{UndoRedo::Opening});
    EXPECT_EQ(tree.ActiveState().tree->entries[0].infoText, QStringLiteral("Open"));
    EXPECT_FALSE(tree.CanFlipState());
    // Start values that must be overwritten: a failing query still sets group 0 and position -1.
    uint32_t g = 7;
    int p = 7;
    EXPECT_FALSE(tree.GetUndoPosition(g, p));
    EXPECT_EQ(g, 0u);
    EXPECT_EQ(p, -1);
}

TEST_F(TreeFixture, CommitOfUnchangedDocumentRecordsNothing)
{
    tree.BeginTransaction(UndoRedo::DataHolder(opened, QStringLiteral("Nothing")));
    EXPECT_TRUE(tree.InTransaction());
    tree.Commit(opened);
    EXPECT_FALSE(tree.InTransaction());
    EXPECT_EQ(rootDocs().size(), 1u);
    EXPECT_FALSE(tree.CanFlipState());
    // As long as nothing is recorded, both versions of the history are the same tree object, so
    // there is nothing to flip to.
    EXPECT_EQ(tree.AlternateState().tree.get(), tree.ActiveState().tree.get());
}

TEST_F(TreeFixture, RollbackRestoresBeginDocument)
{
    tree.BeginTransaction(UndoRedo::DataHolder(opened, QStringLiteral("Edit")));
    Doc edited = newDocTree();
    // Rollback works on the caller's variable: the slot goes in with the edited document and comes
    // out with the one the transaction began with.
    Doc slot = edited;
    tree.Rollback(slot);
    EXPECT_EQ(slot, opened);
    EXPECT_FALSE(tree.InTransaction());
    EXPECT_EQ(rootDocs().size(), 1u);
}

TEST_F(TreeFixture, CommitAfterUndoDropsRedoTail)
{
    const Doc a = commit("a");
    commit("b");
    commit("c");
    // Two undos lead from c over b to a, which leaves b and c as redo steps. The commit of d then
    // cuts both, so the list reads open, a, d.
    ASSERT_TRUE(undo());
    ASSERT_TRUE(undo());
    EXPECT_EQ(tree.ActualDocument(), a);
    const Doc d = commit("d");
    EXPECT_EQ(rootDocs(), (std::vector<const DocumentData*>{opened.get(), a.get(), d.get()}));
    uint32_t g = 0;
    int p = -1;
    EXPECT_FALSE(tree.GetRedoPosition(g, p));
}

TEST_F(TreeFixture, CommitInReopenedGroupDropsTailsOfContainingGroups)
{
    const Doc a = commit("a");
    const uint32_t id = tree.CreateIsolationGroup("Tool", QString(), "tool", UndoRedo::KeepStates);
    const Doc x = commit("x");
    commit("y");
    tree.EndIsolationGroup(id, true);
    commit("b");
    ASSERT_EQ(rootDocs().size(), 4u); // open, a, group, b
    // Moving to entry 0 of the ended group opens it again at x. That leaves y as redo step inside
    // the group and b as redo step in the root.
    ASSERT_TRUE(tree.SetPosition(id, 0, true));
    EXPECT_EQ(tree.ActiveGroup()->id, id);
    EXPECT_EQ(tree.ActualDocument(), x);
    // The new state makes everything after it stale at both levels: y is cut from the group and b
    // from the root, leaving x, z inside and open, a, group outside.
    const Doc z = commit("z");
    const UndoRedo* group = tree.FindGroup(id);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->entries.size(), 2u);
    EXPECT_EQ(group->entries[1].document, z);
    EXPECT_EQ(rootDocs().size(), 3u) << "the root's tail after the group is gone";
}

TEST(UndoTree, SizeLimitKeepsCheckpointsAheadOfOpening)
{
    UndoRedoTree tree;
    snapshots_t s;
    const Doc cp1 = newDocTree(), cp2 = newDocTree(), cur = newDocTree();
    // The two named snapshots become checkpoints and the unnamed last one the opening state.
    s.snapshots = {SnapshotInfo{cp1, QStringLiteral("Checkpoint 1")}, SnapshotInfo{cp2, QStringLiteral("Checkpoint 2")},
        SnapshotInfo{cur, QString()}};
    tree.Init(s);
    // The limit counts plain steps only. Of four commits states[0] is dropped, while both
    // checkpoints and the opening stay, so six entries remain with a limit of 3.
    tree.SetMaxSize(3);
    std::vector<Doc> states;
    for (int i = 0; i < 4; ++i) {
        states.push_back(newDocTree());
        tree.BeginTransaction(UndoRedo::DataHolder(tree.ActualDocument(), QStringLiteral("s")));
        tree.Commit(states.back());
    }
    std::vector<const DocumentData*> docs;
    std::vector<int> types;
    for (const auto& e : tree.ActiveState().tree->entries) {
        docs.push_back(e.document.get());
        types.push_back(e.type);
    }
    EXPECT_EQ(docs, (std::vector<const DocumentData*>{cp1.get(), cp2.get(), cur.get(), states[1].get(),
                        states[2].get(), states[3].get()}));
    EXPECT_EQ(types, (std::vector<int>{2, 2, 1, 0, 0, 0}));
}

TEST_F(TreeFixture, UndoStopsAtOpeningAndReachesGroupStart)
{
    const Doc a = commit("a");
    ASSERT_TRUE(undo());
    EXPECT_EQ(tree.ActualDocument(), opened);
    EXPECT_FALSE(undo());
    ASSERT_TRUE(redo());
    const uint32_t id = tree.CreateIsolationGroup("Tool", QString(), "tool", UndoRedo::KeepStates);
    commit("x");
    ASSERT_TRUE(undo());
    EXPECT_EQ(tree.ActiveGroup()->id, id);
    // Position -1 is the start of a group, before its first entry. The document there is the one
    // that was current when the group was made, and undo goes no further out.
    EXPECT_EQ(tree.ActiveGroup()->position, -1);
    EXPECT_EQ(tree.ActualDocument(), a) << "the group's initial document";
    EXPECT_FALSE(undo());
}

TEST_F(TreeFixture, RedoSkipsCheckpointsAndAutoSave)
{
    commit("a");
    const Doc b = commit("b");
    // Going back to a first puts the checkpoint between a and b, where redo has to step over it.
    ASSERT_TRUE(tree.SetPosition(0, 1, true));
    ASSERT_TRUE(tree.CreateSnapshot(QStringLiteral("Checkpoint 1"), false));
    ASSERT_TRUE(tree.SetPosition(0, 1, true));
    // The auto-save goes to the front and shifts the rest by one, so a moves from index 1 to 2 and
    // the position must follow. Redo then goes from 2 past the checkpoint at 3 to b at 4.
    ASSERT_TRUE(tree.CreateSnapshot(QString(), true));
    // auto save, open, a, checkpoint, b
    EXPECT_EQ(rootTypes(), (std::vector<int>{3, 1, 0, 2, 0}));
    EXPECT_EQ(tree.ActiveState().tree->position, 2);
    ASSERT_TRUE(redo());
    EXPECT_EQ(tree.ActualDocument(), b);
    ASSERT_TRUE(undo());
    ASSERT_TRUE(undo());
    EXPECT_EQ(tree.ActualDocument(), opened);
    EXPECT_FALSE(undo()) << "the auto-save entry is no undo target";
}

TEST_F(TreeFixture, FlipBetweenVersionsAndItsText)
{
    EXPECT_EQ(tree.ToFlipTextInfo(), QStringLiteral("Flip State"));
    const Doc a = commit("a");
    const Doc b = commit("Blur");
    EXPECT_TRUE(tree.CanFlipState());
    // The text names the step that separates the two versions, with "Undo" while the newer one is
    // shown and "Redo" after the flip.
    EXPECT_EQ(tree.ToFlipTextInfo(), QStringLiteral("Undo - Blur"));
    tree.FlipState();
    EXPECT_EQ(tree.ActualDocument(), a);
    EXPECT_EQ(tree.ToFlipTextInfo(), QStringLiteral("Redo - Blur"));
    tree.FlipState();
    EXPECT_EQ(tree.ActualDocument(), b);
    // An open transaction blocks flipping. Committing the unchanged b at the end closes it without
    // a new step.
    tree.BeginTransaction(UndoRedo::DataHolder(b, QStringLiteral("open")));
    EXPECT_FALSE(tree.CanFlipState());
    EXPECT_EQ(tree.ToFlipTextInfo(), QStringLiteral("Flip State"));
    tree.Commit(b);
}

TEST_F(TreeFixture, FlipKeepsTheBranchACommitDiscarded)
{
    const Doc a = commit("a");
    const Doc b = commit("b");
    ASSERT_TRUE(undo());
    // The commit cuts b from the active version, but the alternate version is the tree as it stood
    // just before: at a, with b still ahead as a redo step.
    const Doc c = commit("c");
    EXPECT_EQ(rootDocs(), (std::vector<const DocumentData*>{opened.get(), a.get(), c.get()}));
    tree.FlipState();
    EXPECT_EQ(tree.ActualDocument(), a);
    ASSERT_TRUE(redo());
    EXPECT_EQ(tree.ActualDocument(), b) << "the old branch is the alternate version";
    tree.FlipState();
    EXPECT_EQ(tree.ActualDocument(), a);
}

// One way to end a group and keep its result. entryRemains with statesKept -1 describes a plain
// entry in the parent, with no group left under it.
struct GroupEndCase {
    const char* what;
    UndoRedo::eIsolationSyncMode mode;
    int commits;          // states applied inside the group
    int undosInside;      // undo steps inside before ending
    bool entryRemains;    // the parent keeps the group's entry
    int statesKept;       // states left in the group (-1: no group attached)
};

TEST_F(TreeFixture, EndingGroupsTable)
{
    // DropCurrent leaves out the state the parent's entry already holds: three commits keep two,
    // and a single commit keeps none, so the group is detached. KeepStates after three commits and
    // one undo keeps the two up to the current one.
    const GroupEndCase cases[] = {
        {"mode 0, nothing applied", UndoRedo::KeepStates, 0, 0, false, -1},
        {"mode 1, nothing applied", UndoRedo::DropCurrent, 0, 0, false, -1},
        {"mode 0 keeps states", UndoRedo::KeepStates, 3, 0, true, 3},
        {"mode 0 drops only the redo tail", UndoRedo::KeepStates, 3, 1, true, 2},
        {"mode 1 keeps states before the current", UndoRedo::DropCurrent, 3, 0, true, 2},
        {"mode 1 with one state detaches", UndoRedo::DropCurrent, 1, 0, true, -1},
        {"mode 2 leaves a plain entry", UndoRedo::DropStates, 3, 0, true, -1},
    };
    for (const GroupEndCase& c : cases) {
        // Init runs again on the same tree, so each row starts from the opening state alone.
        SetUp();
        const Doc a = commit("a");
        const size_t before = rootDocs().size();
        const uint32_t id = tree.CreateIsolationGroup("Group", QString(), "g", c.mode);
        std::vector<Doc> inside;
        for (int i = 0; i < c.commits; ++i)
            inside.push_back(commit("in"));
        for (int i = 0; i < c.undosInside; ++i)
            ASSERT_TRUE(undo()) << c.what;
        // Ending a group must not change what the user sees: this document stays current in each
        // mode. With nothing applied it is a.
        const Doc final = tree.ActualDocument();
        tree.EndIsolationGroup(id, true);
        EXPECT_EQ(tree.ActiveGroup()->id, 0u) << c.what;
        EXPECT_EQ(tree.ActualDocument(), final) << c.what;
        const auto& entries = tree.ActiveState().tree->entries;
        ASSERT_EQ(entries.size(), before + (c.entryRemains ? 1 : 0)) << c.what;
        if (!c.entryRemains) {
            EXPECT_EQ(tree.ActualDocument(), a) << c.what;
            continue;
        }
        const auto& entry = entries.back();
        EXPECT_EQ(entry.document, final) << c.what;
        if (c.statesKept < 0)
            EXPECT_FALSE(entry.nested) << c.what;
        else {
            ASSERT_TRUE(entry.nested) << c.what;
            EXPECT_EQ(int(entry.nested->entries.size()), c.statesKept) << c.what;
            // The backup serves to cancel an open group and must be gone once the group is
            // accepted.
            EXPECT_EQ(entry.nested->backupTree.get(), nullptr) << c.what;
        }
    }
}

TEST_F(TreeFixture, KeptGroupIsReopenedByMovingIntoIt)
{
    commit("a");
    const uint32_t id = tree.CreateIsolationGroup("Group", QString(), "g", UndoRedo::KeepStates);
    const Doc x = commit("x");
    commit("y");
    tree.EndIsolationGroup(id, true);
    ASSERT_TRUE(tree.SetPosition(id, 0, true));
    EXPECT_EQ(tree.ActiveGroup()->id, id);
    EXPECT_EQ(tree.ActualDocument(), x);
    EXPECT_TRUE(tree.ActiveGroup()->backupTree) << "re-opened with a backup";
    // Leaving it again through the root cancels the re-opened group: the
    // history is as it was when it was re-entered.
    ASSERT_TRUE(tree.SetPosition(0, 1, true));
    EXPECT_EQ(tree.ActiveGroup()->id, 0u);
    EXPECT_EQ(tree.ActiveState().tree->entries.size(), 3u);
}

TEST_F(TreeFixture, CancellingGroupRestoresWholeHistory)
{
    commit("a");
    const Doc b = commit("b");
    const std::vector<const DocumentData*> before = rootDocs();
    const uint32_t outer = tree.CreateIsolationGroup("Outer", QString(), "o", UndoRedo::DropCurrent);
    commit("x");
    const uint32_t inner = tree.CreateIsolationGroup("Inner", QString(), "i", UndoRedo::KeepStates);
    commit("y");
    (void)inner;
    // The outer group is ended while the inner one is still open. Cancelling takes the inner one
    // along and brings back the history from before the outer one.
    tree.EndIsolationGroup(outer, false);
    EXPECT_EQ(rootDocs(), before);
    EXPECT_EQ(tree.ActualDocument(), b);
    EXPECT_EQ(tree.ActiveGroup()->id, 0u);
    EXPECT_EQ(tree.FindGroup(outer), nullptr);
}

TEST_F(TreeFixture, ModeThreeGroupReplacesOpeningState)
{
    const uint32_t id = tree.CreateIsolationGroup("Import", QString(), "import", UndoRedo::ReplaceOpening);
    EXPECT_FALSE(tree.CanFlipState());
    commit("x");
    const Doc y = commit("y");
    // The group's result takes the place of the opening document: the root is left with one
    // Opening entry holding y, and no undo leads behind it.
    tree.EndIsolationGroup(id, true);
    ASSERT_EQ(rootTypes(), std::vector<int>{UndoRedo::Opening});
    EXPECT_EQ(tree.ActualDocument(), y);
    EXPECT_EQ(tree.InitDocument(), y);
    EXPECT_FALSE(tree.CanFlipState());
    uint32_t g = 0;
    int p = 0;
    EXPECT_FALSE(tree.GetUndoPosition(g, p));
}

TEST_F(TreeFixture, AutoSaveTwiceKeepsOneEntryWithNewerDocument)
{
    commit("a");
    ASSERT_TRUE(tree.CreateSnapshot(QString(), true));
    const Doc b = commit("b");
    // The second auto-save replaces the first, so one entry of type 3 stays in front of open, a
    // and b.
    ASSERT_TRUE(tree.CreateSnapshot(QString(), true));
    EXPECT_EQ(rootTypes(), (std::vector<int>{3, 1, 0, 0}));
    const auto& autoSave = tree.ActiveState().tree->entries[0];
    EXPECT_EQ(autoSave.infoText, QStringLiteral("Auto Save"));
    EXPECT_NE(autoSave.document, b) << "a private copy";
    ASSERT_TRUE(autoSave.document->GetMetaData());
    // The creation date is written into the entry's own copy. Written into b itself, it would
    // change a state already in the history.
    EXPECT_TRUE(autoSave.document->MetaData_GetSection("/STD")->GetValue("CreationDate").isValid());
    EXPECT_EQ(tree.ActualDocument(), b);
}

TEST_F(TreeFixture, CheckpointDropsTemporaryMetadataAndCannotBeSnapshotAgain)
{
    Doc withTmp = newDocTree();
    withTmp->SetMetaData(shared_ptr<MetaData>(new MetaData));
    withTmp->MetaData_rwGetSection("/TMP/TOOL_Brush")->SetValue("x", 1);
    tree.BeginTransaction(UndoRedo::DataHolder(opened, QStringLiteral("edit")));
    tree.Commit(withTmp);
    ASSERT_TRUE(tree.CreateSnapshot(QStringLiteral("Checkpoint 1"), false));
    const auto& cp = tree.ActiveState().tree->entries.back();
    EXPECT_EQ(cp.type, UndoRedo::Checkpoint);
    EXPECT_EQ(cp.iconName, QStringLiteral("components/checkpoint"));
    EXPECT_FALSE(cp.document->MetaData_IsExistSection("/TMP"));
    EXPECT_TRUE(withTmp->MetaData_IsExistSection("/TMP")) << "the committed state is untouched";
    // The checkpoint is now the current entry, and a checkpoint is not snapshot a second time.
    EXPECT_FALSE(tree.CreateSnapshot(QStringLiteral("again"), false));
    EXPECT_TRUE(tree.RenameSnapshot(QStringLiteral("Renamed")));
    // Renaming to the name it already has reports false, as nothing changes.
    EXPECT_FALSE(tree.RenameSnapshot(QStringLiteral("Renamed")));
}

TEST_F(TreeFixture, GetSnapshotsActiveIndex)
{
    commit("a");
    ASSERT_TRUE(tree.CreateSnapshot(QStringLiteral("Checkpoint 1"), false));
    snapshots_t out;
    tree.GetSnapshots(out, false);
    ASSERT_EQ(out.snapshots.size(), 1u);
    // When the current state is itself a checkpoint, current is its index and no further snapshot
    // is added.
    EXPECT_EQ(out.current, 0);
    EXPECT_EQ(out.snapshots[0].name, QStringLiteral("Checkpoint 1"));

    const Doc b = commit("b");
    tree.GetSnapshots(out, false);
    ASSERT_EQ(out.snapshots.size(), 2u);
    // Otherwise the working document is appended without a name and current is -1, the form from
    // which Init makes an opening entry.
    EXPECT_EQ(out.current, -1);
    EXPECT_EQ(out.snapshots[1].document, b);
    EXPECT_TRUE(out.snapshots[1].name.isEmpty());

    tree.BeginTransaction(UndoRedo::DataHolder(b, QStringLiteral("x")));
    tree.GetSnapshots(out, true);
    // During a transaction the list is emptied, so results of the earlier call do not linger in
    // it.
    EXPECT_TRUE(out.snapshots.empty());
    tree.Commit(b);
}

TEST(UndoTree, InitFromSnapshots)
{
    const Doc cp = newDocTree(), autoSave = newDocTree(), last = newDocTree();
    {
        UndoRedoTree tree;
        snapshots_t s;
        // The reserved name makes an AutoSave entry, which is then shown as "Auto Save".
        s.snapshots = {SnapshotInfo{autoSave, QStringLiteral("$AUTO_SAVE$")},
            SnapshotInfo{cp, QStringLiteral("Checkpoint 4")}, SnapshotInfo{last, QString()}};
        EXPECT_EQ(tree.Init(s), last);
        const auto& e = tree.ActiveState().tree->entries;
        ASSERT_EQ(e.size(), 3u);
        EXPECT_EQ(e[0].infoText, QStringLiteral("Auto Save"));
        EXPECT_EQ(e[0].type, UndoRedo::AutoSave);
        EXPECT_EQ(e[1].type, UndoRedo::Checkpoint);
        EXPECT_EQ(e[2].type, UndoRedo::Opening);
        EXPECT_EQ(e[2].document, last);
    }
    {
        UndoRedoTree tree;
        snapshots_t s;
        s.snapshots = {SnapshotInfo{cp, QStringLiteral("Checkpoint 4")}, SnapshotInfo{last, QStringLiteral("Named")}};
        // A named snapshot can be the current one. Both stay checkpoints and an opening entry on
        // cp is added, which makes three.
        s.current = 0;
        EXPECT_EQ(tree.Init(s), cp);
        EXPECT_EQ(tree.ActiveState().tree->entries.size(), 3u) << "both named snapshots stay checkpoints";
    }
    {
        UndoRedoTree tree;
        EXPECT_TRUE(tree.Init(snapshots_t())) << "an empty list starts at an empty document";
    }
}

TEST_F(TreeFixture, DeleteAndPurge)
{
    commit("a");
    ASSERT_TRUE(tree.CreateSnapshot(QStringLiteral("Checkpoint 1"), false));
    const Doc b = commit("b");
    commit("c");
    // open, a, checkpoint, b, c
    tree.Delete(0, 0);
    EXPECT_EQ(rootTypes(), (std::vector<int>{1, 0, 2, 0, 0})) << "the opening entry is never deleted";
    // Delete takes the first and last index of a range, here the checkpoint alone.
    tree.Delete(2, 2);
    EXPECT_EQ(rootTypes(), (std::vector<int>{1, 0, 0, 0}));
    ASSERT_TRUE(tree.SetPosition(0, 2, true));
    EXPECT_EQ(tree.ActualDocument(), b);
    EXPECT_TRUE(tree.CanPurge());
    // Purge drops the steps on both sides of the current one, a before it and c after it, and the
    // alternate version as well.
    tree.Purge();
    EXPECT_EQ(rootDocs(), (std::vector<const DocumentData*>{opened.get(), b.get()}));
    EXPECT_FALSE(tree.CanFlipState());
    EXPECT_FALSE(tree.CanPurge());
}

// Nothing to purge: the opening, the current step alone, a purged tree;
// a step before the current one is.
TEST_F(TreeFixture, NothingToPurgeIsNotOffered)
{
    EXPECT_FALSE(tree.CanPurge()) << "the opening alone";
    commit("a");
    EXPECT_FALSE(tree.CanPurge()) << "the current step alone";
    commit("b");
    EXPECT_TRUE(tree.CanPurge()) << "a step before the current one";
    tree.Purge();
    EXPECT_FALSE(tree.CanPurge()) << "purged";
}

TEST_F(TreeFixture, DeleteSpreadsCheckpointsToFront)
{
    commit("a");
    ASSERT_TRUE(tree.CreateSnapshot(QStringLiteral("Checkpoint 1"), false));
    commit("b");
    ASSERT_TRUE(tree.SetPosition(0, 1, true));
    // A last index of -1 means up to the end. The range covers a, the checkpoint and b, but the
    // checkpoint survives and is moved to the front.
    tree.Delete(1, -1);
    EXPECT_EQ(rootTypes(), (std::vector<int>{2, 1})) << "the checkpoint moves ahead of the opening entry";
}

TEST_F(TreeFixture, CollapseKeepsTheEntry)
{
    const uint32_t id = tree.CreateIsolationGroup("Group", QString(), "g", UndoRedo::KeepStates);
    commit("x");
    const Doc y = commit("y");
    tree.EndIsolationGroup(id, true);
    // Collapsing removes the states inside but keeps the step: its entry still holds the group's
    // result y.
    tree.CollapseIsolationGroup(id);
    const auto& entries = tree.ActiveState().tree->entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[1].nested);
    EXPECT_EQ(entries[1].document, y);
    EXPECT_EQ(tree.ActualDocument(), y);
    tree.CollapseIsolationGroup(12345); // unknown: nothing
    EXPECT_EQ(tree.ActiveState().tree->entries.size(), 2u);
}

TEST_F(TreeFixture, EndingGroupDropsToolAndFilterSections)
{
    const uint32_t id = tree.CreateIsolationGroup("Filter", QString(), "f", UndoRedo::KeepStates);
    Doc edited = newDocTree();
    edited->SetMetaData(shared_ptr<MetaData>(new MetaData));
    edited->MetaData_rwGetSection("/TMP/FILTER_Blur")->SetValue("r", 1);
    edited->MetaData_rwGetSection("/TMP/TOOL_Brush")->SetValue("r", 1);
    edited->MetaData_rwGetSection("/TMP/Other")->SetValue("r", 1);
    tree.BeginTransaction(UndoRedo::DataHolder(tree.ActualDocument(), QStringLiteral("run")));
    tree.Commit(edited);
    tree.EndIsolationGroup(id, true);
    // The result is a changed copy without the tool and filter sections, because the group's own
    // entry still holds the edited document.
    const Doc& result = tree.ActualDocument();
    EXPECT_FALSE(result->MetaData_IsExistSection("/TMP/FILTER_Blur"));
    EXPECT_FALSE(result->MetaData_IsExistSection("/TMP/TOOL_Brush"));
    EXPECT_TRUE(result->MetaData_IsExistSection("/TMP/Other"));
    EXPECT_TRUE(edited->MetaData_IsExistSection("/TMP/TOOL_Brush")) << "the state inside the group is kept";
}

TEST_F(TreeFixture, InvalidPositionInActiveGroupIsRefused)
{
    commit("a");
    const Doc now = tree.ActualDocument();
    // The root has entries 0 and 1 only. Positions beyond either end are refused whatever the last
    // argument says.
    EXPECT_FALSE(tree.SetPosition(0, 9, true));
    EXPECT_FALSE(tree.SetPosition(0, -2, false));
    EXPECT_EQ(tree.ActualDocument(), now);
}

using UndoTreeDeathTest = TreeFixture;

TEST_F(UndoTreeDeathTest, EndingGroupNotOnActivePathEndsProgram)
{
    const CorvantaTest::DeathTestChildren children; // what the children leave goes with it
    // googletest runs the statement in a child process and matches the text against its error
    // output, so this process and its tree go on.
    EXPECT_DEATH(tree.EndIsolationGroup(9999, true), "Attempt ending not active isolation group: 9999");
}

// A group's own position accepts -1 .. count - 1 (true when set or already
// there) and refuses the rest, the first position past the last entry too.
TEST(UndoGroup, SetPositionAcceptsMinusOneToTheLastEntry)
{
    UndoRedo g;
    // Empty entries are enough here, since the position is checked against their count.
    g.entries.resize(3);
    g.position = 1;
    EXPECT_TRUE(g.SetPosition(1));
    EXPECT_TRUE(g.SetPosition(2));
    EXPECT_EQ(g.position, 2);
    EXPECT_FALSE(g.SetPosition(3));
    EXPECT_FALSE(g.SetPosition(-2));
    // Refused calls leave the position where it was.
    EXPECT_EQ(g.position, 2);
    EXPECT_TRUE(g.SetPosition(-1));
    EXPECT_EQ(g.position, -1);
}

} // namespace
} // namespace Document
} // namespace Nuvel
