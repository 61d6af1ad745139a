#pragma once
// The property panel of an artistic layer: edits its background (on or
// off, opacity, colour 1, colour 2, transition). The host makes it through
// the layer's MakePropertyUI (once InstallLayerEffectPanels has run) or
// directly, calls start() with the workspace, which opens the transaction
// "Artistic Layer Property", and accept() once when the panel closes. Every
// change goes at once into the layer's writable data, the whole raster is
// recomposed and the workspace told, so the view shows it live. accept(true)
// commits only when a value differs from the one at construction (colours
// compared without alpha); otherwise, and always for accept(false), the
// transaction is rolled back.

#include "document/ArtisticLayer.h"

#include "colorstorage/ColorExchange.h"

#include <QWidget>

#include <memory>

class Ui_ArtisticLayerUIClass;

namespace Nuvel {
namespace Document {

class WorkSpace;

class ArtisticLayerUI : public QWidget {
    Q_OBJECT
public:
    ArtisticLayerUI(const ArtisticLayer* layer, QWidget* parent = nullptr);
    ~ArtisticLayerUI() override;
    Ui_ArtisticLayerUIClass* form() const { return ui; }
    bool isModified() const { return modified; }

public slots:
    void start(Nuvel::Document::WorkSpace* workSpace);
    void accept(bool ok);

protected slots:
    void parameterChanged();

private:
    Ui_ArtisticLayerUIClass* ui = nullptr;
    unsigned layerId = 0;
    ArtisticLayer::sDataHolder* rwHolder = nullptr;
    WorkSpace* workSpace = nullptr;
    std::unique_ptr<PixelPlane> workingPlane;
    bool modified = false;
    uint32_t initialFlags = 0;
    float initialTextureScale = 1.f;
    float initialTextureRelief = 0.f;
    float initialOpacity = 1.f;
    DataStorage::ColorExchange initialColor1;
    DataStorage::ColorExchange initialColor2;
    float initialTransition = 0.5f;
};

} // namespace Document
} // namespace Nuvel
