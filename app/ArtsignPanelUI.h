#pragma once
// The signature panel of the editor window: a text or picture signature
// switched on by one of two group boxes (at most one checked; unchecking
// the checked one switches the signature off), text, font, colours and
// outline glow, the picture with its scale and grey flag, the opacity, and
// one of fifteen locations chosen with a grid of nine buttons.
//
// The panel owns the signature renderer and its viewport overlay
// (SignOverlay): the overlay shows the signature live over the After view
// while the After view is shown, the panel has image data and the
// signature is on. Changes of the look re-render the decor; changes of the
// location and of the view only re-place it; the opacity only changes the
// overlay's opacity. No change runs the effect: the signature reaches the
// pixels when the result is written (ArtSign::signApplyTo), from the same
// renderer, so the After view shows what Apply writes. A font size of 0 and
// colours left open are chosen on the After image as a run without the
// window chooses them (ReadableSign.h; the size box shows the chosen size),
// and the Font box shows the family the text is drawn in (SignFont.h).
//
// The panel converts between its controls, the signature option set and
// presets, and announces every user change with valueChanged(). Values it
// is given (toScreenFrom) are applied silently. GUI thread only.

#include "app/SignOverlay.h"
#include "effect/BasePreset.h"
#include "effect/signature/ArtSign.h"
#include "effect/signature/ArtsignOption.h"
#include "effect/surface/PostFilter.h"

#include <QFontDatabase>
#include <QFrame>
#include <QStringList>

class Ui_ArtsignPanelUIClass;

namespace Nuvel {
namespace DataStorage {
class DataPyramid;
}
namespace GPU {
class FastViewport;
}
} // namespace Nuvel

// The signature stage's post-filter: its base's copy of source to result,
// and the option sets last applied and asked for, cleared with the
// connection.
class ArtsignPostFilter : public Nuvel::Surface::BasePostFilter
{
public:
    ArtsignPostFilter() = default;
    ~ArtsignPostFilter() override;
    void DisconnectData() override;

    Nuvel::Signature::ArtsignOption applied_option;
    Nuvel::Signature::ArtsignOption option;
};

class ArtsignPanelUI : public QFrame
{
    Q_OBJECT
public:
    explicit ArtsignPanelUI(QWidget* parent = nullptr);
    // Stores the image well's file name under the setting "signImageFile".
    ~ArtsignPanelUI() override;

    // Shows the overlay in `viewport` (the view whose mapping places it;
    // not owned) and follows the view's changes: `viewportSignals`, the
    // viewport's object, has its ImageZoomed(double), ViewportMoved(DPoint)
    // and ViewportSized(ISize) connected to recalcSignDecor() where it has
    // them. `pyramid` is the After image (not owned; its first level gives
    // the picture's size). Returns whether the last of the three
    // connections was made.
    bool ConnectData(Nuvel::GPU::FastViewport* viewport, QObject* viewportSignals,
                     Nuvel::DataStorage::DataPyramid* pyramid);
    // Undoes ConnectData; the pyramid is forgotten in any case.
    void DisconnectData();

    // The picture's size changed (a new host image): the renderer's area
    // follows the pyramid's first level and, with image data, the decor is
    // rendered again.
    void updateDataSize();
    // Renders the decor from the controls and places it; the overlay is
    // visible exactly when the After view is shown and the signature is on.
    // A text too large to lie whole on the picture is drawn reduced, and the
    // size box then shows the size drawn (the box reports a size only when
    // its edit ends, so a size being typed is never changed under the
    // keys). Without image data nothing.
    void signRemakeImage();
    // The After image was painted again: a colour left to the picture is
    // chosen again on it.
    void resultChanged();
    // The notes under the size box and under the picture's scale: shown,
    // for `size`, when the text does not lie whole on the picture even at
    // the smallest size, and when the signature picture is larger than the
    // painting; else hidden.
    void showFitNote(bool textCut, int size, bool pictureCut);

    // Conversions. fromPresetTo gives the default option set with only
    // `enabled` read unless kSap is set; then every code with its default,
    // the text simplified, the values held in their ranges, and with
    // `loadImage` the picture file read (a picture that cannot be read
    // makes it a text signature).
    void fromScreenTo(Nuvel::Signature::ArtsignOption& option) const;
    void fromScreenTo(Nuvel::Effect::BasePreset& preset) const;
    void toScreenFrom(Nuvel::Signature::ArtsignOption const& option);
    void toScreenFrom(Nuvel::Effect::BasePreset const& preset);
    void fromPresetTo(Nuvel::Effect::BasePreset const& preset, Nuvel::Signature::ArtsignOption& option,
                      bool loadImage) const;

    // The location the buttons show (side 10..50, alignment 1..3), and
    // showing one.
    void signGetLocation(int& along, int& align) const;
    void signSetLocation(int along, int align);

    Ui_ArtsignPanelUIClass* form() const { return ui; }
    Nuvel::Signature::ArtSign& renderer() { return sign; }
    Nuvel::Signature::ArtSign const& renderer() const { return sign; }
    Nuvel::SignOverlay& overlay() { return decor; }
    QString const& defaultSignText() const { return defaultText; }
    QString const& defaultFontFamily() const { return defaultFamily; }
    bool hasImageData() const;
    bool textMode() const;

    // Notes on pictures named by the settings or by options shown (not
    // chosen by the user just now) that could not be read and are not used:
    // "The signature picture PATH is not used: why". Taking them empties
    // the list; picturesDropped() tells of each new one.
    QStringList takeDroppedNotes();

signals:
    void valueChanged();
    void picturesDropped();

public slots:
    void setShow(bool show);
    void recalcSignDecor();

private slots:
    void Retranslate();
    void my_signApplyChanged();
    void my_signAlphaChanged();
    void my_signFontFamily_activated(int index);
    void my_signFontChanged();
    void my_signLocationChanged();
    void my_btnMove_1_clicked(bool checked);
    void my_btnMove_2_clicked(bool checked);
    void my_btnMove_3_clicked(bool checked);
    void my_btnMove_4_clicked(bool checked);
    void my_btnMove_5_clicked(bool checked);
    void my_btnMove_6_clicked(bool checked);
    void my_btnMove_7_clicked(bool checked);
    void my_btnMove_8_clicked(bool checked);
    void my_btnMove_9_clicked(bool checked);
    void my_signImageChanged();

private:
    // The picture file `path` into the well; a file that cannot be read is
    // noted and left out.
    void takeNamedPicture(QString const& path);
    void moveClicked(int button, bool checked);
    void switchOnLastKind();
    void readPresetInto(Nuvel::Effect::BasePreset const& preset, Nuvel::Signature::ArtsignOption& option) const;
    bool checked(int button) const;
    // The size chosen from the picture in the size box, when the size is
    // left to it and the picture is known.
    void showReadableSize();
    // The family box shows the family the text is drawn in.
    void showDrawingFamily();
    // A text signature with a size or colour left to the picture.
    static bool leftToPicture(Nuvel::Signature::ArtsignOption const& option);

    Ui_ArtsignPanelUIClass* ui;
    QFontDatabase fontDatabase;
    QString defaultText;
    QString defaultFamily;
    Nuvel::Signature::ArtSign sign;
    Nuvel::SignOverlay decor;
    QObject* viewportSignals = nullptr;
    // The viewport that draws the overlay (the one given to ConnectData
    // when it is a real viewport), else null.
    Nuvel::GPU::FastViewport* drawnBy = nullptr;
    Nuvel::DataStorage::DataPyramid* pyramid = nullptr;
    bool show = false;
    bool updating = false;
    // The options left the font size to the picture (size 0) and the user
    // has not set one: fromScreenTo gives 0, the box shows the chosen size.
    bool sizeFromPicture = false;
    // The text size the user typed or the options gave: a size too large
    // for the signature's place is drawn reduced (and the box shows the
    // size drawn), and a later place or text with more room draws it
    // larger again, up to this size.
    int askedSize = 0;
    QStringList dropped;
    ArtsignPostFilter postFilter;
};
