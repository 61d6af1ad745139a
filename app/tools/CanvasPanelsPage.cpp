// Gallery pages of the canvas stage's controls: the canvas panel with a
// library texture, the texture library browser over the bundled library,
// and the image well and light-direction widget in their states.
#include "gui/tools/WidgetGallery.h"

#include "app/NuvelImage.h"
#include "app/NuvelLight.h"
#include "app/SurfacePanelUI.h"
#include "app/SurfacePanelUIForm.h"
#include "app/ZipViewUi.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "effect/surface/ZipArchive.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

using namespace Nuvel;

// The panels read and write the program's settings: keep the gallery's
// away from the user's, in a folder of the process's own that goes when
// it ends.
void prepare()
{
    static QTemporaryDir const settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    Document::FileFormat::RegisterImageFormats();
}

// A panel that owns the browser it uses.
class PanelWithBrowser : public QWidget
{
public:
    PanelWithBrowser()
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        panel = new SurfacePanelUI(this);
        browser = new GUI::ZipViewUi;
        browser->openArchive(Surface::defaultLibraryPath());
        panel->browser = browser;
        layout->addWidget(panel);
    }
    ~PanelWithBrowser() override
    {
        delete panel;
        delete browser;
    }
    SurfacePanelUI* panel;
    GUI::ZipViewUi* browser;
};

QWidget* makeCanvasPanelPage()
{
    prepare();
    auto* page = new PanelWithBrowser;
    Surface::SurfaceOption option;
    option.canvas = true;
    option.texture.library = true;
    option.texture.fileName = QStringLiteral("3-Surface/005.jpg");
    option.texture.scale = 1.5f;
    option.texture.mode = 1;
    option.lightX = -0.55;
    option.lightY = -0.55;
    option.brightness = 0.66f;
    option.embossment = 0.4f;
    option.distortion = 8.0f;
    page->panel->toScreenFrom(option);
    return page;
}

QWidget* makeTextureBrowserPage()
{
    prepare();
    auto* browser = new GUI::ZipViewUi;
    browser->setMinimumSize(235, 452);
    browser->openArchive(Surface::defaultLibraryPath());
    // Laid out at the size it is drawn at, so that the grid scrolls to the
    // chosen item in its final columns.
    browser->ensurePolished();
    browser->resize(browser->sizeHint());
    browser->layout()->activate();
    browser->setCurrentFrame(QStringLiteral("3-Surface"), QStringLiteral("3-Surface/004.jpg"));
    return browser;
}

QWidget* makeWellAndLightPage()
{
    prepare();
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    QImage stripes(160, 80, QImage::Format_RGB32);
    {
        QPainter p(&stripes);
        for (int i = 0; i < 8; ++i)
            p.fillRect(i * 20, 0, 20, 80, QColor::fromHsv(i * 40, 160, 220));
    }
    QString const captions[] = {QStringLiteral("Built-in"), QStringLiteral("Wide image"),
                                QStringLiteral("Disabled")};
    for (int i = 0; i < 3; ++i) {
        auto* well = new GUI::NuvelImage(page);
        well->setFrameStyle(QFrame::Box | QFrame::Plain);
        well->setFixedSize(106, 106);
        if (i > 0)
            well->setImage(stripes, QStringLiteral("osfile:///stripes.png"));
        well->setEnabled(i != 2);
        grid->addWidget(new QLabel(captions[i], page), 0, i);
        grid->addWidget(well, 1, i);
    }
    QPointF const values[] = {QPointF(0, 0), QPointF(-0.55, -0.55), QPointF(0.6, 0.8)};
    for (int i = 0; i < 3; ++i) {
        auto* light = new GUI::NuvelLight(page);
        light->setFixedSize(100, 100);
        light->setValue(values[i]);
        light->setEnabled(i != 2);
        grid->addWidget(light, 2, i);
    }
    return page;
}

} // namespace

CORVANTA_GALLERY_PAGE("canvas-panel", makeCanvasPanelPage);
CORVANTA_GALLERY_PAGE("texture-browser", makeTextureBrowserPage);
CORVANTA_GALLERY_PAGE("well-light", makeWellAndLightPage);
