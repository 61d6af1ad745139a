#pragma once
// The image window's guide tool as a workspace uses it: every guide the
// user drops is written into the document's "/NUVEL" metadata
// ("GuidelinesHorz", "GuidelinesVert": one "position;" entry per guide, in
// the order they were added), so guides take part in undo, rollback and
// saving. A drag opens a "New Guidelines" transaction of its own unless the
// workspace already has one open (an option panel's, say); then the guide
// joins that transaction and the tool neither commits nor rolls it back.
// Owned by its workspace. GUI thread only.

#include "imagewindow/Assistant.h"
#include "imagewindow/GuideTool.h"

#include <QVariant>

#include <vector>

namespace Nuvel {
namespace Document {

class WorkSpace;

class GuideToolWS : public DataView::GuideTool {
public:
    GuideToolWS() = default;
    ~GuideToolWS() override = default;

    void SetWorkSpace(WorkSpace* ws) { m_workSpace = ws; }
    WorkSpace* GetWorkSpace() const { return m_workSpace; }
    bool IsJoinedTransaction() const { return m_joined; }

    // The guide tool's targets plus 0x10 and 0x20 (layers).
    DataView::SnapModes GetSnapMode() const override;
    void SaveGuideline(const DataView::Guideline& guide) override;
    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;

private:
    WorkSpace* m_workSpace = nullptr;
    bool m_joined = false;
};

// Appends to out one guide of the given orientation for every part of the
// stored text (split at ';', empty parts skipped) that reads as a number;
// nothing for an invalid value.
void _InvokeGuides(Qt::Orientation orientation, const QVariant& value, std::vector<DataView::Guideline>& out);

} // namespace Document
} // namespace Nuvel
