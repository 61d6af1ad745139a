#pragma once
// The canvas stage's parameter panel. It converts the canvas options
// between three forms: a preset (the kF.. codes), the option set the stage
// reads (Surface::SurfaceOption) and the controls; lets the user pick the
// texture from the texture library (the browser, on the page stack's page
// 1) or from an image file (the image well's own dialog); remembers the
// last texture and the file dialog's path in the settings "textureZipFile"
// and "textureDlgFile"; and re-applies the canvas post-filter to regions of
// the After image.
//
// A texture is named by the well's URL: "zipframe://" and a member path of
// the library ("zipframe://3-Surface/001.jpg"), or "osfile://" and a file
// path. Every change the user makes is reported by valueChanged(); filling
// the controls from options reports nothing. GUI thread only.

#include "base/Region.h"
#include "effect/surface/PostFilter.h"
#include "effect/surface/SurfaceOption.h"

#include <QFrame>
#include <QModelIndex>
#include <QStringList>

class QStackedWidget;
class Ui_SurfacePanelUIClass;

namespace Nuvel {
namespace Effect {
class BasePreset;
}
namespace GUI {
class ZipViewUi;
}

class SurfacePanelUI : public QFrame
{
    Q_OBJECT
public:
    explicit SurfacePanelUI(QWidget* parent = nullptr);
    ~SurfacePanelUI() override;

    // The well's `external` flag: set, a double-click on the well opens the
    // browser instead of the well's own file dialog.
    void setExternal(bool external);
    bool getExternal() const;

    // Preset to option set (each value held in its range). With `loadImage`
    // and the canvas on, the texture is loaded (library members through the
    // browser's archive, a bare name standing for the member of that name
    // in "3-Surface"); a texture that cannot be loaded switches the canvas
    // off.
    void fromPresetTo(Effect::BasePreset const& preset, Surface::SurfaceOption& option, bool loadImage) const;
    void fromScreenTo(Effect::BasePreset& preset) const;
    void fromScreenTo(Surface::SurfaceOption& option) const;
    // Option set to controls. The well changes only when the canvas is on
    // and the option names another texture than the well shows.
    void toScreenFrom(Surface::SurfaceOption const& option);
    void toScreenFrom(Effect::BasePreset const& preset);
    // Shows a remembered texture: an "osfile://" URL whose file loads, else
    // the library member named by the URL (or the first texture of `folder`
    // or its first descendant folder with textures).
    void loadLastFrame(QString const& folder, QString const& url);
    // Re-applies the canvas stage to `region` of the After image with the
    // controls' options. A call that arrives while one runs only adds its
    // region to the pending one, which the running call processes next.
    void recalcResult(Detail::tRegion<int> const& region);

    // Opens the browser on the well's texture (when the well is external
    // and a browser is set).
    void my_texture_Dbl_clicked(char const* folder);

    Ui_SurfacePanelUIClass* form() const { return ui; }

    // Notes on textures named by the settings or by options shown (not
    // chosen by the user just now) that could not be read and are not used:
    // "The canvas texture PATH is not used: why". Taking them empties the
    // list; picturesDropped() tells of each new one.
    QStringList takeDroppedNotes();

    GUI::ZipViewUi* browser = nullptr;       // not owned; set by the main window
    QStackedWidget* pageStack = nullptr;     // not owned; page 0 panels, page 1 browser
    Surface::SurfacePostFilter postFilter;   // connected by the main window

signals:
    void valueChanged();
    void picturesDropped();

public slots:
    void my_surfaceValueChanged();
    void faceTexture_Dbl_clicked();
    void frameSelected(QModelIndex const& index, int code);
    void Retranslate();

protected:
    // One pass of recalcResult: the options into the post-filter, then the
    // post-filter over `region`. Only called while the post-filter is
    // connected.
    virtual void applyCanvas(Surface::SurfaceOption const& option, Detail::tRegion<int> const& region);

private:
    // The texture file `path` into the well: false with the reason.
    bool takeFile(QString const& path, QString* why);
    void noteDropped(QString const& path, QString const& why);

    Ui_SurfacePanelUIClass* ui;
    bool updating = false;
    QStringList m_dropped;
    QStringList m_droppedPaths; // the files of m_dropped
};

// Light component to the preset's integer: x x 100 truncated toward zero,
// the product first settled to 1e-9 so that a value read from an integer
// (-0.57) gives that integer back.
int lightToPreset(double component);

} // namespace Nuvel
