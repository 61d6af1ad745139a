/*
 * Keeps the signature panel's controls, the signature drawn over the picture and the stored
 * presets in step. The controls are the source of the state: fromScreenTo gathers them into one
 * option, and from it the signature is remade, moved or written to a preset, while toScreenFrom
 * goes the other way with the reactions held back by `updating`. ConnectData supplies the viewport
 * and the picture data, after which updateDataSize sets the area the signature is placed in. Edits
 * by the user end in valueChanged. A size of 0 stands throughout for a size left to the picture.
 */
#include "app/ArtsignPanelUI.h"

#include "app/AppVars.h"
#include "app/ArtsignPanelUIForm.h"
#include "app/NuvelApplication.h"
#include "app/PanelHelpers.h"
#include "app/ReportSwitch.h"
#include "datastorage/DataPyramid.h"
#include "document/TextLayer.h"
#include "effect/FourCC.h"
#include "effect/DataUtils.h"
#include "effect/signature/ArtsignPlugin.h"
#include "effect/signature/ReadableSign.h"
#include "effect/signature/SignFont.h"
#include "gpu/FastViewport.h"

#include <QSignalBlocker>

using Nuvel::Effect::BasePreset;
using Nuvel::Effect::fourCC;
using Nuvel::Signature::ArtsignOption;
using Nuvel::Signature::ColorToStr;
using Nuvel::Signature::StrToColor;

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void registerSignImages()
{
    Q_INIT_RESOURCE(sign);
}

namespace {

// These codes are the keys of the stored presets. fromScreenTo writes under them and
// readPresetInto and fromPresetTo read under them, so a changed code makes values already stored
// under the old one fall back to their defaults.
constexpr unsigned long kSap = fourCC("kSap");
constexpr unsigned long kSOp = fourCC("kSOp");
constexpr unsigned long kSTB = fourCC("kSTB");
constexpr unsigned long kSFa = fourCC("kSFa");
constexpr unsigned long kSBo = fourCC("kSBo");
constexpr unsigned long kSIt = fourCC("kSIt");
constexpr unsigned long kSUl = fourCC("kSUl");
constexpr unsigned long kSpS = fourCC("kSpS");
constexpr unsigned long kSSr = fourCC("kSSr");
constexpr unsigned long kSAS = fourCC("kSAS");
constexpr unsigned long kSAT = fourCC("kSAT");
constexpr unsigned long kSTC = fourCC("kSTC");
constexpr unsigned long kSGC = fourCC("kSGC");
constexpr unsigned long kSiG = fourCC("kSiG");
constexpr unsigned long kSGS = fourCC("kSGS");
constexpr unsigned long kSUI = fourCC("kSUI");
constexpr unsigned long kSIs = fourCC("kSIs");
constexpr unsigned long kSIg = fourCC("kSIg");
constexpr unsigned long kSIF = fourCC("kSIF");

// The destructor writes the picture's file name under this key and the constructor reads it back,
// which carries the picture from one session to the next.
QString const kImageFileKey = QStringLiteral("signImageFile");

// The settings store of the editor's application object; null under any
// other application object.
QSettings* appSettings()
{
    // qobject_cast gives null for a missing application object as well as for one of another
    // class, so callers test the result before they use it.
    auto* app = qobject_cast<NuvelApplication*>(QCoreApplication::instance());
    return app ? &app->appSettings() : nullptr;
}

} // namespace

ArtsignPostFilter::~ArtsignPostFilter() = default;

// Puts both the applied and the pending option back to a switched-off state before the base class
// disconnects. Assigning fresh font, text and image parts also lets go of the picture held in the
// image part.
void ArtsignPostFilter::DisconnectData()
{
    for (ArtsignOption* o : {&applied_option, &option}) {
        o->enabled = false;
        o->opacity = 0;
        o->useImage = false;
        o->side = 0;
        o->alignment = 0;
        o->font = ArtsignOption::FontOption();
        o->text = ArtsignOption::TextOption();
        o->image = ArtsignOption::ImageOption();
    }
    BasePostFilter::DisconnectData();
}

ArtsignPanelUI::ArtsignPanelUI(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
    , ui(new Ui_ArtsignPanelUIClass)
{
    // Comes before setupUi, so that a path into this resource can already be resolved while the
    // form is being built.
    registerSignImages();
    ui->setupUi(this);
    // The button is hidden, but its state still counts: toScreenFrom sets it and fromScreenTo
    // reads it, so an underline stored in a preset survives a trip through the panel.
    ui->signFontUnderline->setVisible(false);
    // The signature and its decor are tied to each other here. The destructor clears sign.view
    // again before the form is deleted.
    decor.create(sign);
    sign.view = &decor;
    ui->signTextEdit->setMaxLength(200);

    // Every family with at least one style, in the database's order; the
    // bundled font, which the text falls back on, among them.
    Nuvel::Document::BundledTextFontFamily();
    ui->signFontFamily->setEditable(true);
    // The box can be typed in, but a typed name is not added to the list. The family is read
    // through currentIndex, so it is one of the listed families or, at index -1, empty.
    ui->signFontFamily->setInsertPolicy(QComboBox::NoInsert);
    for (QString const& family : fontDatabase.families())
        if (!fontDatabase.styles(family).isEmpty())
            ui->signFontFamily->addItem(family);
    // Used when a preset holds no text of its own; with the fixed identity values it reads "NUVEL
    // Corvanta".
    defaultText = Nuvel::AppVars::companyName() + QLatin1Char(' ') + Nuvel::AppVars::applicationName();
    // A family without styles is not installed. This is merely the name readPresetInto falls back
    // on; toScreenFrom still passes it through drawingFamily before showing it.
    defaultFamily = fontDatabase.styles(QStringLiteral("Mistral")).isEmpty() ? QStringLiteral("Arial")
                                                                             : QStringLiteral("Mistral");

    // The range is set before the size box's valueChanged is connected. That signal is taken as
    // the user's own choice of size, so a change made by setting the range must not reach the
    // slot.
    ui->signFontSize->setRange(4, 400, 100);
    ui->signFontStretch->setIntRange(50, 200);
    ui->signGlowSize->setRange(0, 10);
    ui->signOpacity->setIntRange(1, 100);
    ui->signOpacity->setSuffix(QStringLiteral("%"));
    ui->signForeground->setEmptyAllowed(false);
    ui->signBackground->setEmptyAllowed(true);

    // Both boxes share one slot, which tells them apart by sender(). It listens to clicked, which
    // setChecked does not emit, so code can tick and untick the boxes without starting it.
    connect(ui->signBoxText, SIGNAL(clicked(bool)), this, SLOT(my_signImageChanged()));
    connect(ui->signBoxImage, SIGNAL(clicked(bool)), this, SLOT(my_signImageChanged()));
    // The text is taken over when editing ends, so the signature is not remade at each typed
    // letter.
    connect(ui->signTextEdit, SIGNAL(editingFinished()), this, SLOT(my_signFontChanged()));
    connect(ui->signForeground, SIGNAL(valueChanged(int)), this, SLOT(my_signFontChanged()));
    connect(ui->signBackground, SIGNAL(valueChanged(int)), this, SLOT(my_signFontChanged()));
    // The glow is taken over when the spin box's edit ends or the slider is released. The
    // valueChanged connections further down merely keep the two controls equal while one of them
    // moves.
    connect(ui->signGlowBox, SIGNAL(editingFinished()), this, SLOT(my_signFontChanged()));
    connect(ui->signGlowSize, SIGNAL(sliderReleased()), this, SLOT(my_signFontChanged()));
    // activated reports a choice by the user and stays silent when setCurrentIndex is called from
    // code.
    connect(ui->signFontFamily, SIGNAL(activated(int)), this, SLOT(my_signFontFamily_activated(int)));
    connect(ui->signFontItalic, SIGNAL(clicked(bool)), this, SLOT(my_signFontChanged()));
    connect(ui->signFontBold, SIGNAL(clicked(bool)), this, SLOT(my_signFontChanged()));
    connect(ui->signFontUnderline, SIGNAL(clicked(bool)), this, SLOT(my_signFontChanged()));
    connect(ui->signFontSize, SIGNAL(valueChanged(int)), this, SLOT(my_signFontChanged()));
    connect(ui->signFontStretch, SIGNAL(valueChanged(int)), this, SLOT(my_signFontChanged()));
    connect(ui->signImage, SIGNAL(imageChanged()), this, SLOT(my_signFontChanged()));
    connect(ui->signImgScale, SIGNAL(valueChanged(int)), this, SLOT(my_signFontChanged()));
    connect(ui->signImgGray, SIGNAL(clicked(bool)), this, SLOT(my_signFontChanged()));
    // The glow's spin box and slider mirror each other.
    ui->signGlowBox->setRange(ui->signGlowSize->minimum(), ui->signGlowSize->maximum());
    // The two connections do not chase each other endlessly: setValue with the value already held
    // emits nothing, so the echo stops after one round.
    connect(ui->signGlowBox, SIGNAL(valueChanged(int)), ui->signGlowSize, SLOT(setValue(int)));
    connect(ui->signGlowSize, SIGNAL(valueChanged(int)), ui->signGlowBox, SLOT(setValue(int)));
    ui->signImgScale->setRange(10, 400, 100);
    ui->signImgScale->spinBox()->setSuffix(QStringLiteral("%"));

    // At most one box is meant to be ticked; none ticked means that the signature is off.
    ui->signBoxText->setChecked(true);
    ui->signBoxImage->setChecked(false);
    // Their guards see every press from the start (app/ReportSwitch.h).
    Nuvel::Panels::ReportSwitch::forSwitch(ui->signBoxText);
    Nuvel::Panels::ReportSwitch::forSwitch(ui->signBoxImage);

    // A picture is taken only when the signature stage reads it as a run
    // without the window does (a damaged file, a JPEG cut short, would be
    // drawn as a grey fill): else the well keeps the picture it had and
    // says why.
    ui->signImage->setAcceptance([](QString const& path, QString* why, QImage* image) {
        // A probe option does the loading, so a refused file leaves the well's picture untouched.
        // On success the picture already decoded is handed over through `image`.
        Nuvel::Signature::ArtsignOption probe;
        probe.image.fileName = path;
        if (!Nuvel::Signature::ArtSign::signLoadImage(probe, nullptr, why))
            return false;
        *image = probe.image.image;
        return true;
    });

    // The picture of the last session, when the well has none of its own.
    if (ui->signImage->fileName().isEmpty()) {
        QSettings* settings = appSettings();
        QString const last = settings ? settings->value(kImageFileKey, QString()).toString() : QString();
        if (!last.isEmpty()) {
            // Without the blocker the restored picture would report imageChanged and run
            // my_signFontChanged as if the user had just chosen it. A failed load leaves its note
            // in `dropped`; nobody can be connected to picturesDropped while the constructor runs,
            // so the owner has to ask takeDroppedNotes afterwards.
            QSignalBlocker const quiet(ui->signImage);
            takeNamedPicture(last);
        }
    }

    connect(ui->signOpacity, SIGNAL(valueChanged(int)), this, SLOT(my_signAlphaChanged()));
    // Indexed by button number minus one: button 1 goes with entry 0, button 9 with entry 8.
    char const* const moveSlots[9] = {
        SLOT(my_btnMove_1_clicked(bool)), SLOT(my_btnMove_2_clicked(bool)), SLOT(my_btnMove_3_clicked(bool)),
        SLOT(my_btnMove_4_clicked(bool)), SLOT(my_btnMove_5_clicked(bool)), SLOT(my_btnMove_6_clicked(bool)),
        SLOT(my_btnMove_7_clicked(bool)), SLOT(my_btnMove_8_clicked(bool)), SLOT(my_btnMove_9_clicked(bool))};
    for (int n = 1; n <= 9; ++n)
        connect(ui->moveButton(n), SIGNAL(clicked(bool)), this, moveSlots[n - 1]);
    Nuvel::Panels::connectLanguageChanged(this, SLOT(Retranslate()));
}

ArtsignPanelUI::~ArtsignPanelUI()
{
    // Has to run before the form is deleted, since the name is read from the picture well. An
    // empty name is stored too, and the next session then starts without a picture.
    if (QSettings* settings = appSettings())
        settings->setValue(kImageFileKey, ui->signImage->fileName());
    sign.view = nullptr;
    delete ui;
}

// Tells whether there is picture data with at least one level. Code that reads levels.front() has
// to ask this first, because front() on an empty container is undefined.
bool ArtsignPanelUI::hasImageData() const
{
    return pyramid && !pyramid->levels.empty();
}

// False also when both boxes are unticked, so with the signature off the location buttons are read
// and set by the rules for pictures.
bool ArtsignPanelUI::textMode() const
{
    return ui->signBoxText->isChecked();
}

// Buttons are numbered 1 to 9 in reading order, from top left to bottom right.
bool ArtsignPanelUI::checked(int button) const
{
    return ui->moveButton(button)->isChecked();
}

bool ArtsignPanelUI::ConnectData(Nuvel::GPU::FastViewport* viewport, QObject* signalsOf,
                                 Nuvel::DataStorage::DataPyramid* afterImage)
{
    // Drops the earlier connections first; connecting twice to the same object would otherwise run
    // recalcSignDecor twice for one signal.
    DisconnectData();
    decor.viewport = viewport;
    // Drawn by the viewport over the picture, after the overlays of its
    // priority (the viewport marks it connected). A stand-in for the view
    // mapping that is no viewport object draws nothing.
    auto* drawing = qobject_cast<Nuvel::GPU::FastViewport*>(signalsOf);
    if (viewport && drawing == viewport && viewport->ConnectDecoration(&decor.decoration,
                                                                      Nuvel::GPU::FastViewport::InsertAfter))
        drawnBy = viewport;
    else
        decor.decoration.SetConnected(true);
    // Remembered so that DisconnectData can undo the connections made below.
    viewportSignals = signalsOf;
    bool connected = false;
    if (signalsOf) {
        char const* const names[3] = {"ImageZoomed(double)", "ViewportMoved(DPoint)", "ViewportSized(ISize)"};
        char const* const sigs[3] = {SIGNAL(ImageZoomed(double)), SIGNAL(ViewportMoved(DPoint)),
                                     SIGNAL(ViewportSized(ISize))};
        for (int i = 0; i < 3; ++i)
            connected = signalsOf->metaObject()->indexOfSignal(names[i]) >= 0 &&
                        bool(connect(signalsOf, sigs[i], this, SLOT(recalcSignDecor())));
    }
    // A plain pointer that is not deleted here, so the data has to outlive the connection. The
    // area is not set yet either: that takes a call of updateDataSize.
    pyramid = afterImage;
    return connected;
}

// Undoes ConnectData and may be called repeatedly, or before anything was connected.
void ArtsignPanelUI::DisconnectData()
{
    if (decor.viewport || viewportSignals) {
        // Names the slot, so other connections between the same two objects stay as they are.
        if (viewportSignals)
            disconnect(viewportSignals, nullptr, this, SLOT(recalcSignDecor()));
        // drawnBy is set only when a viewport accepted the decoration. Otherwise the connected
        // flag was set by hand, and clearing it below is enough.
        if (drawnBy)
            drawnBy->DisconnectDecoration(&decor.decoration);
        drawnBy = nullptr;
        decor.decoration.SetConnected(false);
        decor.viewport = nullptr;
        viewportSignals = nullptr;
    }
    // Outside the condition, because data may have been connected with neither a viewport nor a
    // signal source.
    pyramid = nullptr;
}

// Remembers the wish in `show` and applies it at once. The decor becomes visible when a kind is
// ticked, there is picture data and `show` is true; later changes to the controls consult the
// remembered value.
void ArtsignPanelUI::setShow(bool on)
{
    show = on;
    if (!ui->signBoxText->isChecked() && !ui->signBoxImage->isChecked())
        decor.decoration.SetVisible(false);
    else
        decor.decoration.SetVisible(hasImageData() && show);
}

void ArtsignPanelUI::updateDataSize()
{
    if (!hasImageData()) {
        // An empty area makes showReadableSize leave the size box alone until there is a picture.
        sign.area = Nuvel::Detail::RectT<int>();
        return;
    }
    auto const& level = pyramid->levels.front();
    sign.area = Nuvel::Detail::RectT<int>(0, 0, level.width(), level.height());
    showReadableSize();
    signRemakeImage();
}

// Puts the size chosen for the picture into the size box, worked out from the shorter side: a
// picture of 3000 by 2000 is asked for with 2000. With no area yet the box keeps its number.
void ArtsignPanelUI::showReadableSize()
{
    if (!sizeFromPicture || sign.area.width() < 1 || sign.area.height() < 1)
        return;
    // The size box's signal counts as the user's own size, so without the blocker this display
    // would itself end sizeFromPicture.
    QSignalBlocker const quiet(ui->signFontSize);
    ui->signFontSize->setValue(
        Nuvel::Signature::readableSize(std::min(sign.area.width(), sign.area.height())));
}

// Tells whether a text leaves its size, colour or outline to be chosen from the picture. A picture
// signature leaves nothing to it.
bool ArtsignPanelUI::leftToPicture(ArtsignOption const& o)
{
    return !o.useImage && (Nuvel::Signature::automaticSize(o) || Nuvel::Signature::automaticColor(o) ||
                           Nuvel::Signature::automaticOutline(o));
}

// Moves the family box to the family that really draws the current text, which can change with the
// text as well as with the family. A family that is not in the list leaves the box as it was.
void ArtsignPanelUI::showDrawingFamily()
{
    int const current = ui->signFontFamily->currentIndex();
    QString const family = current >= 0 ? ui->signFontFamily->itemText(current) : QString();
    // The text is asked for with one space on either side. toScreenFrom builds the same string,
    // and the two have to agree, or the family shown could change merely because a control was
    // touched.
    QString const used =
        Nuvel::Signature::drawingFamily(family, QStringLiteral(" %1 ").arg(ui->signTextEdit->text().simplified()));
    int const index = ui->signFontFamily->findText(used, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0 && index != current) {
        QSignalBlocker const quiet(ui->signFontFamily);
        ui->signFontFamily->setCurrentIndex(index);
    }
}

// Runs when the viewport is zoomed, moved or resized. It places the existing signature anew
// without remaking it, which keeps these frequent events cheap.
void ArtsignPanelUI::recalcSignDecor()
{
    if (!hasImageData())
        return;
    auto const& level = pyramid->levels.front();
    sign.area = Nuvel::Detail::RectT<int>(0, 0, level.width(), level.height());
    ArtsignOption option;
    fromScreenTo(option);
    sign.signUpdateDecor(option, true, false);
}

// Makes the signature anew from the controls and shows it. With the signature off it is still
// made, as a text, but the decor stays hidden.
void ArtsignPanelUI::signRemakeImage()
{
    if (!hasImageData())
        return;
    ArtsignOption option;
    fromScreenTo(option);
    // What the options leave to the picture is chosen on the After image,
    // and a text too large for the picture reduced to fit, as Apply and a
    // run without the window do it: for the place it has now (a text along
    // the left or right side is turned, its length then lies along the
    // picture's height), from the size asked for.
    if (!option.useImage || leftToPicture(option)) {
        // The box may show a size already reduced for an earlier place. With 100 asked for and 60
        // shown, the option arrives with 60 and is raised to 100 again, so a place with more room
        // gets the larger text back.
        if (!option.useImage && !sizeFromPicture && askedSize > option.font.size)
            option.font.size = askedSize;
        int reducedFrom = 0;
        bool cut = false;
        Nuvel::Signature::makeReadable(option, sign, Nuvel::Effect::DataUtils::fullPlane(*pyramid),
                                       &reducedFrom, &cut);
        // The box shows the size drawn, as Apply records it (a size left to
        // the picture stays left to it, and the box shows the size chosen
        // and drawn); a text cut at the picture's edge is said under it.
        if (!option.useImage && option.font.size != ui->signFontSize->intValue()) {
            QSignalBlocker const quiet(ui->signFontSize);
            ui->signFontSize->setValue(option.font.size);
        }
        showFitNote(option.enabled && !option.useImage && cut, option.font.size, option.enabled && option.useImage && cut);
    } else {
        // Only pictures get here, since anything that is not a picture takes the branch above. A
        // picture keeps its given scale and is merely reported when it does not fit.
        sign.signRemakeImage(option);
        sign.signUpdateDecor(option, true, true);
        showFitNote(false, 0, option.enabled && !Nuvel::Signature::signFits(option, sign));
    }
    decor.decoration.SetVisible(show && option.enabled);
}

// Shows or hides the two notes independently. A label's text is set only when the label is to be
// seen; a hidden one keeps its old wording.
void ArtsignPanelUI::showFitNote(bool textCut, int size, bool pictureCut)
{
    if (textCut)
        ui->signFitNote->setText(tr("The text does not fit on the picture, not even at size %1: it is cut at the "
                                    "picture's edge.")
                                     .arg(size));
    ui->signFitNote->setVisible(textCut);
    if (pictureCut)
        ui->signImageFitNote->setText(tr("The picture is larger than the painting: it is cut at the painting's edge."));
    ui->signImageFitNote->setVisible(pictureCut);
}

// A new result changes the pixels beneath the signature. That matters to an enabled text whose
// colour is left to the picture; other signatures keep the image they have.
void ArtsignPanelUI::resultChanged()
{
    if (!hasImageData())
        return;
    ArtsignOption option;
    fromScreenTo(option);
    if (option.enabled && leftToPicture(option) && Nuvel::Signature::automaticColor(option))
        signRemakeImage();
}

// ---- reactions to the controls

void ArtsignPanelUI::switchOnLastKind()
{
    // Lets an edit made while the signature is off switch it on again, in the kind that `sign`
    // last used. With a box already ticked it does nothing.
    if (ui->signBoxText->isChecked() || ui->signBoxImage->isChecked())
        return;
    // A report that meets a click on one of the switches leaves the
    // switches to that click (app/ReportSwitch.h).
    auto* text = Nuvel::Panels::ReportSwitch::forSwitch(ui->signBoxText);
    auto* picture = Nuvel::Panels::ReportSwitch::forSwitch(ui->signBoxImage);
    if (!text->mayTick() || !picture->mayTick())
        return;
    (sign.usesImage() ? picture : text)->tick();
}

// Common reaction to the text, font, glow and picture controls: notes the user's size, corrects
// the family shown, switches the signature on if it was off, remakes it and reports the change.
void ArtsignPanelUI::my_signFontChanged()
{
    // toScreenFrom sets many controls in a row; reacting in between would read a half-filled
    // panel.
    if (updating)
        return;
    // The user's own size ends the size chosen from the picture.
    if (sender() == ui->signFontSize) {
        sizeFromPicture = false;
        askedSize = ui->signFontSize->intValue();
    }
    if (textMode()) {
        showDrawingFamily();
        // A fully transparent background colour means no glow, so the glow controls are greyed.
        // fromScreenTo derives the glow flag from the same alpha.
        bool const glow = ui->signBackground->GetButtonColor().alpha() != 0;
        if (ui->signGlowFrame->isEnabled() != glow)
            ui->signGlowFrame->setEnabled(glow);
    }
    // Read before switchOnLastKind, which may change the answer. A signature that was off takes
    // the longer way through my_signApplyChanged, which also makes the decor visible; either way
    // ends in valueChanged.
    bool const wasOn = ui->signBoxText->isChecked() || ui->signBoxImage->isChecked();
    switchOnLastKind();
    if (hasImageData())
        signRemakeImage();
    if (wasOn)
        emit valueChanged();
    else
        my_signApplyChanged();
}

void ArtsignPanelUI::my_signFontFamily_activated(int index)
{
    if (index >= 0)
        my_signFontChanged();
}

void ArtsignPanelUI::my_signImageChanged()
{
    QObject* const from = sender();
    if (from == ui->signBoxText || from == ui->signBoxImage) {
        // The box just clicked wins and the other one is unticked, so both kinds are not on
        // together.
        QGroupBox* const other = from == ui->signBoxText ? ui->signBoxImage : ui->signBoxText;
        bool const text = ui->signBoxText->isChecked(), image = ui->signBoxImage->isChecked();
        if (text && image) {
            other->setChecked(false);
        } else if (!text && !image) {
            // Returns before my_signFontChanged, because switchOnLastKind would tick a box again
            // and the signature could not be switched off by its own box.
            decor.decoration.SetVisible(false);
            emit valueChanged();
            return;
        }
    }
    // Reads the lit buttons and sets them again by the rules of the new mode. A text at the top
    // left lights buttons 1 and 2; switched to a picture, it is read through corner 1 as side 10,
    // alignment 1, and button 1 alone stays lit. Back in text mode the same values light both.
    int along = 0, align = 0;
    signGetLocation(along, align);
    signSetLocation(along, align);
    my_signFontChanged();
}

void ArtsignPanelUI::my_signAlphaChanged()
{
    // Opacity goes straight to the finished signature, so no remake is needed for it.
    sign.signUpdateAlpha(ui->signOpacity->intValue());
    if (ui->signBoxText->isChecked() || ui->signBoxImage->isChecked()) {
        emit valueChanged();
    } else {
        switchOnLastKind();
        my_signApplyChanged();
    }
}

void ArtsignPanelUI::my_signLocationChanged()
{
    if (updating)
        return;
    // switchOnLastKind runs before the controls are read, so that the option below already counts
    // as enabled and gets its remake.
    bool const wasOn = ui->signBoxText->isChecked() || ui->signBoxImage->isChecked();
    switchOnLastKind();
    if (hasImageData()) {
        ArtsignOption option;
        fromScreenTo(option);
        // A colour chosen from the picture follows what lies under the new
        // place. A text is fitted to it (along the left or right side its
        // length lies along the picture's height): made again when the
        // decor drawn does not lie whole there, or was drawn smaller than
        // asked for (or at a size left to the picture) for a place that had
        // less room; else, as a picture, only moved.
        bool const refit = !option.useImage && (sizeFromPicture || askedSize > ui->signFontSize->intValue() ||
                                                !Nuvel::Signature::signFits(option, sign));
        if (option.enabled && ((leftToPicture(option) && Nuvel::Signature::automaticColor(option)) || refit))
            signRemakeImage();
        else
            sign.signUpdateDecor(option, true, false);
    }
    if (wasOn)
        emit valueChanged();
    else
        my_signApplyChanged();
}

void ArtsignPanelUI::my_signApplyChanged()
{
    // While the panel's signature is not to be shown, visibility is left alone and the change is
    // merely reported.
    if (show)
        decor.decoration.SetVisible((ui->signBoxText->isChecked() || ui->signBoxImage->isChecked()) &&
                                    hasImageData());
    emit valueChanged();
}

// ---- location buttons

void ArtsignPanelUI::moveClicked(int n, bool c)
{
    // States before the click: the clicked button has toggled already.
    auto before = [&](int k) { return k == n ? !c : checked(k); };
    // Tells whether the text ran along the left or right side before the click. A corner belongs
    // to two sides, and this decides which of them the text stays on.
    bool const vertical = before(4) || before(6);
    int along = 0, align = 3;
    if (!textMode()) {
        // Entries are side and alignment for buttons 1 to 9. Sides are 10 top, 20 bottom, 30 left,
        // 40 right and 50 centre; alignment 3 is the middle of a side, 1 and 2 its ends. Button 9
        // gives 20 and 2, the bottom right.
        static int const picture[9][2] = {{10, 1}, {10, 3}, {10, 2}, {30, 3}, {50, 3},
                                          {40, 3}, {20, 1}, {20, 3}, {20, 2}};
        along = picture[n - 1][0];
        align = picture[n - 1][1];
    } else {
        switch (n) {
        // Clicking a lit corner again centres the text on its side. With a text at the bottom
        // right, buttons 8 and 9 are lit; clicking 9 passes c as false, which gives 20 and 3, and
        // button 8 alone stays lit.
        case 1: along = vertical ? 30 : 10; align = c ? 1 : 3; break;
        case 2:
            along = 10;
            // Going to another edge keeps the end the text was at. From the bottom left, buttons 7
            // and 8, a click on 2 finds 7 lit and gives 10 and 1, the top left.
            align = c && (before(1) || before(7)) ? 1 : c && (before(3) || before(9)) ? 2 : 3;
            break;
        case 3: along = vertical ? 40 : 10; align = c ? 2 : 3; break;
        case 4:
            along = 30;
            // Coming from a top corner gives alignment 1 and from a bottom corner 2, because on
            // the left side alignment 1 is the upper end.
            align = c && (before(1) || before(3)) ? 1 : c && (before(7) || before(9)) ? 2 : 3;
            break;
        case 5: along = 50; align = 3; break;
        case 6:
            along = 40;
            // The reverse of button 4: on the right side alignment 2 is the upper end and 1 the
            // lower. signSetLocation and signGetLocation use the same convention, so the three
            // have to be changed together.
            align = c && (before(1) || before(3)) ? 2 : c && (before(7) || before(9)) ? 1 : 3;
            break;
        case 7:
            along = vertical ? 30 : 20;
            // The bottom left is alignment 2 on the left side but alignment 1 on the bottom side.
            align = vertical ? (c ? 2 : 3) : (c ? 1 : 3);
            break;
        case 8:
            along = 20;
            align = c && (before(1) || before(7)) ? 1 : c && (before(3) || before(9)) ? 2 : 3;
            break;
        default:
            along = vertical ? 40 : 20;
            // The bottom right is alignment 1 on the right side but alignment 2 on the bottom
            // side.
            align = vertical ? (c ? 1 : 3) : (c ? 2 : 3);
            break;
        }
    }
    // The click has toggled just one button. Setting the whole location brings the other eight in
    // line, and also lights the centre button again when it was clicked while lit.
    signSetLocation(along, align);
    my_signLocationChanged();
}

void ArtsignPanelUI::my_btnMove_1_clicked(bool c) { moveClicked(1, c); }
void ArtsignPanelUI::my_btnMove_2_clicked(bool c) { moveClicked(2, c); }
void ArtsignPanelUI::my_btnMove_3_clicked(bool c) { moveClicked(3, c); }
void ArtsignPanelUI::my_btnMove_4_clicked(bool c) { moveClicked(4, c); }
void ArtsignPanelUI::my_btnMove_5_clicked(bool c) { moveClicked(5, c); }
void ArtsignPanelUI::my_btnMove_6_clicked(bool c) { moveClicked(6, c); }
void ArtsignPanelUI::my_btnMove_7_clicked(bool c) { moveClicked(7, c); }
void ArtsignPanelUI::my_btnMove_8_clicked(bool c) { moveClicked(8, c); }
void ArtsignPanelUI::my_btnMove_9_clicked(bool c) { moveClicked(9, c); }

// Lights the buttons for side A and alignment L. A text off centre lights two, its edge and its
// corner: 20 and 2 light 8 and 9. A picture there lights 9 alone. The boxes have to be set first,
// since textMode decides between the two.
void ArtsignPanelUI::signSetLocation(int A, int L)
{
    bool const T = textMode();
    bool const side = L == 3 || T;
    bool const states[9] = {
        (A == 10 || A == 30) && L == 1,             // 1 top left
        A == 10 && side,                            // 2 top middle
        (A == 10 || A == 40) && L == 2,             // 3 top right
        A == 30 && side,                            // 4 middle left
        A == 50 && side,                            // 5 centre
        A == 40 && side,                            // 6 middle right
        (A == 20 && L == 1) || (A == 30 && L == 2), // 7 bottom left
        A == 20 && side,                            // 8 bottom middle
        (A == 20 && L == 2) || (A == 40 && L == 1), // 9 bottom right
    };
    for (int n = 1; n <= 9; ++n)
        ui->moveButton(n)->setChecked(states[n - 1]);
}

// The inverse of signSetLocation. With no button lit it gives side 0 and alignment 3.
void ArtsignPanelUI::signGetLocation(int& A, int& L) const
{
    A = 0;
    L = 3;
    // Pairs of button and side; an edge or centre button names the side.
    static int const sides[5][2] = {{2, 10}, {8, 20}, {4, 30}, {6, 40}, {5, 50}};
    for (auto const& s : sides)
        if (checked(s[0]))
            A = s[1];
    // For a text the edge button has fixed the side, and a lit corner adds the alignment. Corner 7
    // means 1 when button 8 is lit (side 20) but 2 when button 4 is lit (side 30).
    if (textMode() && A > 0) {
        if (checked(1))
            L = 1;
        if (checked(3))
            L = 2;
        if (checked(7))
            L = A == 20 ? 1 : A == 30 ? 2 : 0;
        if (checked(9))
            L = A == 40 ? 1 : A == 20 ? 2 : 0;
    } else {
        // Entries are button, side and alignment. For a picture, or a text without a lit edge, the
        // corner alone decides, and corners count as lying on the top or bottom side.
        static int const corners[4][3] = {{1, 10, 1}, {3, 10, 2}, {7, 20, 1}, {9, 20, 2}};
        for (auto const& k : corners)
            if (checked(k[0])) {
                A = k[1];
                L = k[2];
            }
    }
}

// ---- conversions

void ArtsignPanelUI::fromScreenTo(ArtsignOption& o) const
{
    // Gathers all controls into one option. It changes nothing in the panel, so it can be called
    // whenever the current state is needed.
    o.enabled = ui->signBoxText->isChecked() || ui->signBoxImage->isChecked();
    o.useImage = ui->signBoxImage->isChecked();
    o.opacity = ui->signOpacity->intValue();
    o.text.text = ui->signTextEdit->text().simplified();
    int const family = ui->signFontFamily->currentIndex();
    o.font.family = family >= 0 ? ui->signFontFamily->itemText(family) : QString();
    o.font.bold = ui->signFontBold->isChecked();
    o.font.italic = ui->signFontItalic->isChecked();
    o.font.underline = ui->signFontUnderline->isChecked();
    // While the size is left to the picture, the box shows the chosen size merely for information,
    // and 0 is passed on so that the choice is made afresh for another picture.
    o.font.size = sizeFromPicture ? 0 : ui->signFontSize->intValue();
    o.font.stretch = ui->signFontStretch->intValue();
    o.text.color = ui->signForeground->GetButtonColor();
    o.text.outlineColor = ui->signBackground->GetButtonColor();
    o.text.glow = o.text.outlineColor.alpha() != 0;
    o.text.glowSize = ui->signGlowSize->value();
    o.image.scale = ui->signImgScale->intValue();
    o.image.grayscale = ui->signImgGray->isChecked();
    o.image.fileName = ui->signImage->fileName();
    o.image.image = ui->signImage->image();
    signGetLocation(o.side, o.alignment);
}

void ArtsignPanelUI::fromScreenTo(BasePreset& preset) const
{
    // Goes through the option, so a preset records the same values the signature is drawn from. Of
    // the picture just the file name is stored, and a size left to the picture is stored as 0.
    ArtsignOption o;
    fromScreenTo(o);
    preset.set(kSap, o.enabled);
    preset.set(kSOp, o.opacity);
    preset.set(kSFa, o.font.family);
    preset.set(kSBo, o.font.bold);
    preset.set(kSIt, o.font.italic);
    preset.set(kSUl, o.font.underline);
    preset.set(kSpS, o.font.size);
    preset.set(kSSr, o.font.stretch);
    preset.set(kSAS, o.side);
    preset.set(kSAT, o.alignment);
    preset.set(kSTC, ColorToStr(o.text.color));
    preset.set(kSGC, ColorToStr(o.text.outlineColor));
    preset.set(kSTB, o.text.text);
    preset.set(kSiG, o.text.glow);
    preset.set(kSGS, o.text.glowSize);
    preset.set(kSUI, o.useImage);
    preset.set(kSIs, o.image.scale);
    preset.set(kSIg, o.image.grayscale);
    preset.set(kSIF, o.image.fileName);
}

void ArtsignPanelUI::readPresetInto(BasePreset const& p, ArtsignOption& o) const
{
    // Fills in a default for each missing key and leaves `enabled` to the caller. Without stored
    // values the result is black text with a white glow at the bottom right, side 20 and alignment
    // 2.
    o.opacity = p.get(kSOp, 100);
    o.text.text = p.get(kSTB, defaultText);
    o.font.family = p.get(kSFa, defaultFamily);
    o.font.bold = p.get(kSBo, false);
    o.font.italic = p.get(kSIt, false);
    o.font.underline = p.get(kSUl, false);
    // No size: chosen from the picture.
    o.font.size = p.get(kSpS, 0);
    o.font.stretch = p.get(kSSr, 100);
    o.side = p.get(kSAS, 20);
    o.alignment = p.get(kSAT, 2);
    o.text.color = StrToColor(p.get(kSTC, "RGB(0/0/0)"));
    o.text.outlineColor = StrToColor(p.get(kSGC, "RGB(255/255/255)"));
    o.text.glow = p.get(kSiG, true);
    o.text.glowSize = p.get(kSGS, 5);
    o.useImage = p.get(kSUI, false);
    o.image.scale = p.get(kSIs, 100);
    o.image.grayscale = p.get(kSIg, false);
    o.image.fileName = p.get(kSIF, QString());
}

// Turns a preset into an option without touching the controls. A preset with the signature off
// gives a plain default option and its other values are not read.
void ArtsignPanelUI::fromPresetTo(BasePreset const& preset, ArtsignOption& option, bool loadImage) const
{
    option = ArtsignOption();
    option.enabled = preset.get(kSap, false);
    if (option.enabled) {
        readPresetInto(preset, option);
        option.text.text = option.text.text.simplified();
        option.image.image = QImage();
        // Preset files come from users: sizes and percentages in range.
        option = option.clamped();
    }
    if (loadImage && option.enabled && option.useImage && !option.image.fileName.isEmpty()) {
        // Switched off while the picture loads and on again only after success, so a picture that
        // cannot be read leaves an option that is a text signature.
        option.useImage = false;
        if (Nuvel::Signature::ArtSign::signLoadImage(option))
            option.useImage = true;
    }
}

void ArtsignPanelUI::toScreenFrom(BasePreset const& preset)
{
    // Reads the remaining values even when the signature is off, so the controls show what the
    // preset holds and a later switch-on starts from it.
    ArtsignOption option;
    option.enabled = preset.get(kSap, false);
    readPresetInto(preset, option);
    toScreenFrom(option);
}

void ArtsignPanelUI::toScreenFrom(ArtsignOption const& o)
{
    // Holds back the slots that test `updating`; the blockers below stop signals at their source.
    // Nothing is remade or reported here, so the caller has to follow with signRemakeImage or
    // updateDataSize if the drawing is to change.
    updating = true;
    ui->signBoxText->setChecked(o.enabled && !o.useImage);
    ui->signBoxImage->setChecked(o.enabled && o.useImage);
    {
        QSignalBlocker const a(ui->signTextEdit);
        ui->signTextEdit->setText(o.text.text);
    }
    {
        QSignalBlocker const a(ui->signFontFamily);
        // The family the text is drawn in: the given one only when it is
        // installed and draws the text (SignFont.h).
        QString const used =
            Nuvel::Signature::drawingFamily(o.font.family, QStringLiteral(" %1 ").arg(o.text.text.simplified()));
        ui->signFontFamily->setCurrentIndex(
            ui->signFontFamily->findText(used, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    // Bold and italic only while their buttons are not switched off
    // themselves; an unchecked text box greys them without that.
    if (!ui->signFontBold->testAttribute(Qt::WA_ForceDisabled)) {
        QSignalBlocker const a(ui->signFontBold);
        ui->signFontBold->setChecked(o.font.bold);
    }
    if (!ui->signFontItalic->testAttribute(Qt::WA_ForceDisabled)) {
        QSignalBlocker const a(ui->signFontItalic);
        ui->signFontItalic->setChecked(o.font.italic);
    }
    {
        QSignalBlocker const a(ui->signFontUnderline);
        ui->signFontUnderline->setChecked(o.font.underline);
    }
    // A size of 0 is chosen from the picture, as a run without the window
    // chooses it; the box shows that size once the picture is known.
    sizeFromPicture = o.font.size <= 0;
    // Starts again from the size given, so that a reduction made for an earlier signature does not
    // carry over.
    askedSize = sizeFromPicture ? 0 : o.font.size;
    if (!sizeFromPicture) {
        QSignalBlocker const a(ui->signFontSize);
        ui->signFontSize->setValue(o.font.size);
    } else {
        showReadableSize();
    }
    {
        QSignalBlocker const a(ui->signFontStretch);
        ui->signFontStretch->setIntValue(o.font.stretch);
    }
    {
        QSignalBlocker const a(ui->signForeground);
        ui->signForeground->SetButtonColor(o.text.color);
    }
    {
        QSignalBlocker const a(ui->signBackground);
        ui->signBackground->SetButtonColor(o.text.outlineColor);
    }
    {
        // Both are blocked because they mirror each other; each then has to be given the value
        // itself.
        QSignalBlocker const a(ui->signGlowBox);
        QSignalBlocker const b(ui->signGlowSize);
        ui->signGlowBox->setValue(o.text.glowSize);
        ui->signGlowSize->setValue(o.text.glowSize);
    }
    ui->signGlowFrame->setEnabled(o.text.glow && !o.useImage && o.enabled);
    {
        QSignalBlocker const a(ui->signImgScale);
        QSignalBlocker const b(ui->signImgGray);
        ui->signImgScale->setValue(o.image.scale);
        ui->signImgGray->setChecked(o.image.grayscale);
    }
    // The file already in the well is not read again. The well is not blocked here: its
    // imageChanged reaches my_signFontChanged, which returns because `updating` is set.
    if (!o.image.fileName.isEmpty() && o.image.fileName != ui->signImage->fileName())
        takeNamedPicture(o.image.fileName);
    {
        QSignalBlocker const a(ui->signOpacity);
        ui->signOpacity->setIntValue(o.opacity);
    }
    // Comes after the two boxes are set, because the buttons to light depend on textMode.
    signSetLocation(o.side, o.alignment);
    // The slider's signal was blocked above, so the signature is told its opacity directly.
    sign.signUpdateAlpha(o.opacity);
    updating = false;
}

// Loads a picture named by a preset or by the last session. A failure is kept as a note and
// announced rather than shown here; for a path into the application's resources, which starts with
// a colon, it is passed over in silence.
void ArtsignPanelUI::takeNamedPicture(QString const& path)
{
    QString why;
    if (ui->signImage->loadFile(path, &why) || path.startsWith(QLatin1Char(':')))
        return;
    dropped << QCoreApplication::translate("ArtsignPanelUI", "The signature picture %1 is not used: %2")
                   .arg(path, why.isEmpty() ? QCoreApplication::translate("ArtsignPanelUI", "it cannot be read")
                                            : why);
    emit picturesDropped();
}

// Hands over the collected notes and leaves the list empty, so a note is delivered once.
QStringList ArtsignPanelUI::takeDroppedNotes()
{
    QStringList notes;
    notes.swap(dropped);
    return notes;
}

void ArtsignPanelUI::Retranslate()
{
    ui->retranslateUi(this);
}
