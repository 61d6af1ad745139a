#pragma once
// The "Blend Property" panel: edits how one layer blends (blend mode,
// opacity, blend channels) and its Blend If ranges. The host makes it for a
// layer (LayerCombiner::MakePropertyUI once InstallLayerEffectPanels has
// run, or directly), calls start() with the workspace, and accept() once
// when the panel closes. Between them one transaction "Blend Property"
// (busy mode BusyPanel) is open; every change goes at once into a writable
// copy of the layer and the scene graph recomputes the layer. accept(true)
// commits when something differs from the layer as it was; a Blend If
// filter that ends as the identity is removed.

#include "document/Layer.h"
#include "document/LayerCombiner.h"
#include "document/LayerCombinerFilter.h"

#include <QWidget>

class QLabel;
class Ui_CombinerUIClass;

namespace Nuvel {
namespace Document {

class WorkSpace;

class CombinerUI : public QWidget {
    Q_OBJECT
public:
    CombinerUI(const Layer* layer, QWidget* parent = nullptr);
    ~CombinerUI() override;
    Ui_CombinerUIClass* form() const { return ui; }

public slots:
    void start(Nuvel::Document::WorkSpace* workSpace);
    void accept(bool ok);

protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnChannelsChanged();
    void OnCombinerFilterChanged();

protected:
    void AllocLayerRW();
    void AllocCombinerRW();
    void AllocCombinerFilterRW();
    static void OutputCombinerFilterValues(QLabel* minLabel, QLabel* maxLabel, const LayerCombinerFilter::sParam& range);

private:
    bool inTransaction() const;

    Ui_CombinerUIClass* ui = nullptr;
    WorkSpace* workSpace = nullptr;
    const Layer* const initialLayer;
    const Layer* currentLayer = nullptr;
    Layer* rwLayer = nullptr;
    const LayerCombiner* currentCombiner = nullptr;
    LayerCombiner* rwCombiner = nullptr;
    const LayerCombinerFilter* currentFilter = nullptr;
    LayerCombinerFilter* rwFilter = nullptr;
    bool filterMade = false;
};

} // namespace Document
} // namespace Nuvel
