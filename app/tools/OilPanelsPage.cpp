// Gallery pages: the oil-stroke parameter panel and the stroke-variation
// panel, each showing a preset's values.
#include "gui/tools/WidgetGallery.h"

#include "app/OilstrUI.h"
#include "app/VaryingUI.h"

#include <QVBoxLayout>

namespace {

QWidget* makeOilPanelPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    // The page is this panel's parent and is returned without a parent of its own, so deleting the
    // page also deletes the layout and the panel.
    auto* panel = new OilstrUI(page);
    Nuvel::Effect::OilstrOption o;
    // Only these two fields differ from a default-constructed option.
    o.strokeLength = 40;
    o.saturation = 22;
    panel->toScreenFrom(o);
    layout->addWidget(panel);
    // The height is asked for only once the layout holds the filled panel, as the page's size hint
    // comes from that layout.
    page->resize(260, page->sizeHint().height());
    return page;
}

QWidget* makeVaryingPanelPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* panel = new VaryingUI(page);
    Nuvel::Effect::VaryingOption v;
    v.strokeHue = 20;
    v.imageSaturation = -35;
    v.deformAmount = 40;
    panel->toScreenFrom(v);
    layout->addWidget(panel);
    // As on the oil page, this must follow addWidget().
    page->resize(260, page->sizeHint().height());
    return page;
}

} // namespace

CORVANTA_GALLERY_PAGE("oil-panel", makeOilPanelPage);
CORVANTA_GALLERY_PAGE("varying-panel", makeVaryingPanelPage);
