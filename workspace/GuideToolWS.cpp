#include "workspace/GuideToolWS.h"

#include "workspace/WorkSpace.h"

#include "document/MetaData.h"

namespace Nuvel {
namespace Document {

namespace {
const char* const kGuidesSection = "/NUVEL";
const char* const kHorizontalKey = "GuidelinesHorz";
const char* const kVerticalKey = "GuidelinesVert";
} // namespace

DataView::SnapModes GuideToolWS::GetSnapMode() const
{
    return GuideTool::GetSnapMode() | DataView::SnapModes(0x10 | 0x20);
}

void GuideToolWS::BeginTransaction()
{
    m_joined = m_workSpace->IsInTransaction();
    if (!m_joined)
        m_workSpace->BeginTransaction(QStringLiteral("New Guidelines"), QString(), BusyEdit);
}

void GuideToolWS::SaveGuideline(const DataView::Guideline& guide)
{
    GuideTool::SaveGuideline(guide);
    // Both accessors end the program outside a transaction.
    m_workSpace->rwDocument();
    shared_ptr<MetaDataSection>& section = m_workSpace->MetaData_rwGetSection(kGuidesSection);
    if (!section)
        return;
    section.ExclusiveData();
    const char* key = guide.orientation == Qt::Vertical ? kVerticalKey : kHorizontalKey;
    const QVariant old = section->GetValue(key);
    const QString text = (old.isValid() ? old.toString() : QString()) + QStringLiteral("%1;").arg(guide.position);
    section->SetValue(key, text);
}

void GuideToolWS::Commit()
{
    if (m_joined) {
        m_joined = false;
        return;
    }
    m_workSpace->Commit();
}

void GuideToolWS::Rollback()
{
    if (m_joined) {
        m_joined = false;
        return;
    }
    m_workSpace->Rollback();
}

void _InvokeGuides(Qt::Orientation orientation, const QVariant& value, std::vector<DataView::Guideline>& out)
{
    if (!value.isValid())
        return;
    const QStringList parts = value.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        bool ok = false;
        const double position = part.toDouble(&ok);
        if (!ok)
            continue;
        DataView::Guideline g;
        g.position = position;
        g.orientation = orientation;
        out.push_back(g);
    }
}

void WorkSpace::GuidesToImageWindow()
{
    DataView::Assistant* assistant = m_imageWindow ? m_imageWindow->GetAssistant() : nullptr;
    if (!assistant)
        return;
    std::vector<DataView::Guideline> guides;
    if (m_document) {
        if (const shared_ptr<MetaDataSection>& section = m_document->MetaData_GetSection(kGuidesSection)) {
            _InvokeGuides(Qt::Horizontal, section->GetValue(kHorizontalKey), guides);
            _InvokeGuides(Qt::Vertical, section->GetValue(kVerticalKey), guides);
        }
    }
    if (!guides.empty())
        assistant->SetGuidelines(guides);
    else if (!assistant->GetGuidelines().empty())
        assistant->SetGuidelines(guides);
}

} // namespace Document
} // namespace Nuvel
