/*
 * Runs the canvas texture panel: it carries the surface settings between the controls, a preset
 * and a SurfaceOption, and hands the option to the post filter. Presets pass through an option on
 * their way to the controls, while recalcResult reads the controls afresh for each region it
 * computes. A change by the user goes through my_surfaceValueChanged, which stays silent while the
 * panel fills its own controls. Pictures come from the library browser or from a file, and a file
 * that fails is noted until takeDroppedNotes collects it. The browser and the page stack may be
 * null and are tested before use.
 */
#include "app/SurfacePanelUI.h"

#include "app/NuvelApplication.h"
#include "app/PanelHelpers.h"
#include "app/ReportSwitch.h"
#include "app/SurfacePanelUIForm.h"
#include "app/FilterEntry.h"
#include "app/ZipViewUi.h"
#include "colorstorage/QImageExchange.h"
#include "datastorage/PixelPlane.h"
#include "document/fileformat/FileFormatManager.h"
#include "effect/BasePreset.h"
#include "effect/FourCC.h"

#include <QApplication>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>

#include <cmath>
#include <memory>

namespace Nuvel {

using Effect::fourCC;
using Surface::SurfaceOption;

namespace {

// Preset keys, shared by fromPresetTo and the preset form of fromScreenTo. A key changed here
// makes presets already stored fall back to the default for that value.
constexpr unsigned long kFap = fourCC("kFap");
constexpr unsigned long kFzp = fourCC("kFzp");
constexpr unsigned long kFfn = fourCC("kFfn");
constexpr unsigned long kFsc = fourCC("kFsc");
constexpr unsigned long kFgn = fourCC("kFgn");
constexpr unsigned long kFpx = fourCC("kFpx");
constexpr unsigned long kFpy = fourCC("kFpy");
constexpr unsigned long kFba = fourCC("kFba");
constexpr unsigned long kFdf = fourCC("kFdf");
constexpr unsigned long kFds = fourCC("kFds");

QString const kZipScheme = QStringLiteral("zipframe");
QString const kFileScheme = QStringLiteral("osfile");
QString const kCanvasFolder = QStringLiteral("3-Surface");

// The application object's settings, or the same store when the program
// runs without one (tools, tests).
std::unique_ptr<QSettings> ownSettings;
QSettings& settings()
{
    if (auto* app = qobject_cast<NuvelApplication*>(QCoreApplication::instance()))
        return app->appSettings();
    // Each call without the application object replaces the previous store, so a returned
    // reference holds only until the next call.
    ownSettings.reset(new QSettings(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("Corvanta")));
    return *ownSettings;
}

// The texture named by the well's URL: library flag and name.
void textureOf(QString const& url, bool& library, QString& name)
{
    QString scheme;
    QString rest;
    // Any scheme but zipframe counts as a file, and a URL that does not split gives a file with an
    // empty name.
    if (GUI::splitUrl(url, scheme, rest)) {
        library = scheme == kZipScheme;
        name = rest;
    } else {
        library = false;
        name.clear();
    }
}

// The numbers are those kept in options and presets: 0 simple, 1 mirror, 2 generate. Generate is
// the fallback here, as it is in toScreenFrom.
int modeOf(Ui_SurfacePanelUIClass const* ui)
{
    if (ui->faceTSimple->isChecked())
        return 0;
    if (ui->faceTMirror->isChecked())
        return 1;
    return 2;
}

// Blocks a control's signals for the life of the object.
struct Quiet {
    // Remembers whether signals were blocked already, so an inner Quiet on the same object does
    // not lift the block of an outer one.
    explicit Quiet(QObject* o) : object(o), was(o->blockSignals(true)) {}
    ~Quiet() { object->blockSignals(was); }
    QObject* object;
    bool was;
};

} // namespace

// Cuts towards zero to whole hundredths: 0.557 gives 55 and -0.557 gives -55. A product within
// 1e-9 of a whole number is snapped to it first, because 0.29 * 100 is slightly below 29 in a
// double and would be cut to 28.
int lightToPreset(double component)
{
    double p = component * 100.0;
    double const nearest = std::round(p);
    if (std::fabs(p - nearest) < 1e-9)
        p = nearest;
    return int(std::trunc(p));
}

SurfacePanelUI::SurfacePanelUI(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_SurfacePanelUIClass)
{
    ui->setupUi(this);
    setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }QGroupBox * { font-weight: normal; }"));

    ui->faceTScale->setRange(10, 400, 100);
    ui->faceTScale->spinBox()->setSuffix(QStringLiteral("%"));
    // These ranges agree with the formulas in fromPresetTo: 0 to 150 runs from 1.0 down to 0.0, 0
    // to 100 runs from 0 to 1, and 0 to 50 runs from 0 to 40. Change both places together.
    ui->faceBase->setRange(0, 150, 1.0, 0.0);
    ui->faceDiff->setRange(0, 100, 0.0, 1.0);
    ui->faceDistort->setRange(0, 50, 0.0, 40.0);

    Panels::ReportSwitch::forSwitch(ui->faceIsApply);
    auto changed = [this] { my_surfaceValueChanged(); };
    connect(ui->faceIsApply, &QCheckBox::stateChanged, this, &SurfacePanelUI::my_surfaceValueChanged);
    connect(ui->faceTexture, &GUI::NuvelImage::imageChanged, this, &SurfacePanelUI::my_surfaceValueChanged);
    connect(ui->faceTScale, &PowerParam::valueChanged, this, &SurfacePanelUI::my_surfaceValueChanged);
    connect(ui->faceTSimple, &QRadioButton::toggled, this, &SurfacePanelUI::my_surfaceValueChanged);
    connect(ui->faceTMirror, &QRadioButton::toggled, this, &SurfacePanelUI::my_surfaceValueChanged);
    connect(ui->faceTGenerate, &QRadioButton::toggled, this, &SurfacePanelUI::my_surfaceValueChanged);
    connect(ui->facePointS, &GUI::NuvelLight::valueChanged, this, &SurfacePanelUI::my_surfaceValueChanged);
    for (NuvelParam* param : {ui->faceBase, ui->faceDiff, ui->faceDistort})
        connect(param, QOverload<int>::of(&NuvelParam::valueChanged), this, changed);

    ui->faceTexture->setFileName(settings().value(QStringLiteral("textureDlgFile")).toString());
    // A texture file is taken only when the canvas stage reads it as a run
    // without the window does (the same check: a damaged file, a JPEG cut
    // short, would paint flat grey bands): else the well keeps the texture
    // it had and says why.
    ui->faceTexture->setAcceptance([](QString const& path, QString* why, QImage* image) {
        SurfaceOption probe;
        probe.texture.library = false;
        probe.texture.fileName = path;
        if (!loadCanvasTexture(probe, QString(), nullptr, why))
            return false;
        *image = probe.texture.image;
        return true;
    });

    connect(ui->faceTexture, &GUI::NuvelImage::mouseDblClickEvent, this, &SurfacePanelUI::faceTexture_Dbl_clicked);
    if (auto* app = qobject_cast<NuvelApplication*>(QCoreApplication::instance()))
        connect(app, &NuvelApplication::languageChanged, this, &SurfacePanelUI::Retranslate);
}

SurfacePanelUI::~SurfacePanelUI()
{
    // Both values are read from the well, so they are stored before ui is deleted.
    QSettings& store = settings();
    store.setValue(QStringLiteral("textureZipFile"), ui->faceTexture->url());
    store.setValue(QStringLiteral("textureDlgFile"), ui->faceTexture->fileName());
    store.sync();
    delete ui;
}

void SurfacePanelUI::setExternal(bool external) { ui->faceTexture->setExternal(external); }

bool SurfacePanelUI::getExternal() const { return ui->faceTexture->external(); }

void SurfacePanelUI::Retranslate() { ui->retranslateUi(this); }

void SurfacePanelUI::my_surfaceValueChanged()
{
    // Set by toScreenFrom, so that showing an option or a preset neither ticks the switch nor
    // emits valueChanged.
    if (updating)
        return;
    // Any change switches the canvas on; a click on the switch that this
    // report meets keeps its meaning (app/ReportSwitch.h).
    if (sender() != ui->faceIsApply)
        Panels::ReportSwitch::forSwitch(ui->faceIsApply)->tick();
    emit valueChanged();
}

// A missing key takes the default given here. Without loadImage the canvas flag comes through as
// stored and no picture is read; with it, the canvas stays on only when its picture could be
// loaded.
void SurfacePanelUI::fromPresetTo(Effect::BasePreset const& preset, SurfaceOption& option, bool loadImage) const
{
    SurfaceOption o;
    o.canvas = preset.get(kFap, false);
    o.texture.library = preset.get(kFzp, true);
    o.texture.fileName = preset.get(kFfn, QStringLiteral("001.jpg"));
    o.texture.scale = float(preset.get(kFsc, 100)) / 100.0f;
    o.texture.mode = preset.get(kFgn, 1);
    o.lightX = preset.get(kFpx, -55) / 100.0;
    o.lightY = preset.get(kFpy, -55) / 100.0;
    // The stored number runs against the option's: 0 gives 1.0, 150 gives 0, and the default 51
    // gives 99 / 150 = 0.66.
    o.brightness = float(150 - preset.get(kFba, 51)) / 150.0f;
    o.embossment = float(preset.get(kFdf, 25)) / 100.0f;
    // Stretches 0 to 50 onto 0 to 40, so 25 becomes 20.
    o.distortion = float(preset.get(kFds, 0)) * 40.0f / 50.0f;
    // A preset is outside input: every value in its range, as the stage
    // holds them.
    option = o.clamped();
    option.texture.image = QImage();
    if (!loadImage || !option.canvas)
        return;
    QImage image;
    QString const& name = option.texture.fileName;
    if (option.texture.library) {
        if (browser) {
            ZipViewer::cArchive const& archive = browser->archive();
            // A name without a folder is tried as it stands, then inside the canvas folder:
            // 001.jpg is looked for again as 3-Surface/001.jpg.
            if (!archive.loadImage(name, image) && !name.contains(QLatin1Char('/')))
                archive.loadImage(kCanvasFolder + QLatin1Char('/') + name, image);
        }
    } else {
        // The check a run without the window makes.
        SurfaceOption probe = option;
        image = loadCanvasTexture(probe, QString()) ? probe.texture.image : QImage();
    }
    option.texture.image = image;
    option.canvas = !image.isNull();
}

// Takes the light and the scaled slider values as the controls hold them. The preset form below
// stores whole numbers instead, so a light of 0.557 comes back from a preset as 0.55.
void SurfacePanelUI::fromScreenTo(SurfaceOption& option) const
{
    option.canvas = ui->faceIsApply->isChecked();
    textureOf(ui->faceTexture->url(), option.texture.library, option.texture.fileName);
    option.texture.image = ui->faceTexture->image();
    option.texture.scale = float(ui->faceTScale->intValue()) / 100.0f;
    option.texture.mode = modeOf(ui);
    QPointF const light = ui->facePointS->value();
    option.lightX = light.x();
    option.lightY = light.y();
    option.brightness = float(ui->faceBase->doubleValue());
    option.embossment = float(ui->faceDiff->doubleValue());
    option.distortion = float(ui->faceDistort->doubleValue());
}

void SurfacePanelUI::fromScreenTo(Effect::BasePreset& preset) const
{
    bool library = false;
    QString name;
    textureOf(ui->faceTexture->url(), library, name);
    QPointF const light = ui->facePointS->value();
    preset.set(kFap, ui->faceIsApply->isChecked());
    preset.set(kFzp, library);
    preset.set(kFfn, name);
    preset.set(kFsc, ui->faceTScale->intValue());
    preset.set(kFgn, modeOf(ui));
    preset.set(kFpx, lightToPreset(light.x()));
    preset.set(kFpy, lightToPreset(light.y()));
    preset.set(kFba, ui->faceBase->intValue());
    preset.set(kFdf, ui->faceDiff->intValue());
    preset.set(kFds, ui->faceDistort->intValue());
}

void SurfacePanelUI::toScreenFrom(SurfaceOption const& option)
{
    // Quiet mutes the signals of the control being filled, and this flag stops any report that
    // still reaches the panel. A return added before the reset below would leave the panel deaf to
    // the user.
    updating = true;
    {
        Quiet quiet(ui->faceIsApply);
        ui->faceIsApply->setChecked(option.canvas);
    }
    if (option.canvas) {
        bool library = false;
        QString name;
        textureOf(ui->faceTexture->url(), library, name);
        QString const& fileName = option.texture.fileName;
        // Skips the load when the well already shows this texture. The flag is compared as well as
        // the name, so a file and a library member of the same name count as different.
        if (!fileName.isEmpty() && !(option.texture.library == library && fileName == name)) {
            Quiet quiet(ui->faceTexture);
            if (option.texture.library) {
                loadLastFrame(kCanvasFolder, fileName);
            } else {
                QString why;
                if (!takeFile(fileName, &why))
                    noteDropped(fileName, why);
            }
        }
    }
    {
        Quiet quiet(ui->faceTScale);
        double const percent = double(option.texture.scale) * 100.0;
        // Rounds to the nearest percent. A scale of 0.29f times 100 is just under 29, and a bare
        // cast would show 28.
        ui->faceTScale->setValue(int(percent < 0 ? percent - 0.5 : percent + 0.5));
    }
    {
        QRadioButton* on = option.texture.mode == 0   ? ui->faceTSimple
                           : option.texture.mode == 1 ? ui->faceTMirror
                                                      : ui->faceTGenerate;
        // All three are muted, because checking one button unchecks another, which would report
        // its own toggle.
        Quiet a(ui->faceTSimple), b(ui->faceTMirror), c(ui->faceTGenerate);
        on->setChecked(true);
    }
    {
        Quiet quiet(ui->facePointS);
        ui->facePointS->setValue(QPointF(option.lightX, option.lightY));
    }
    {
        Quiet a(ui->faceBase), b(ui->faceDiff), c(ui->faceDistort);
        ui->faceBase->setDoubleValue(option.brightness);
        ui->faceDiff->setDoubleValue(option.embossment);
        ui->faceDistort->setDoubleValue(option.distortion);
    }
    updating = false;
}

void SurfacePanelUI::toScreenFrom(Effect::BasePreset const& preset)
{
    SurfaceOption option;
    // No picture is loaded here: the call below fetches one itself, and only when the well shows
    // another texture.
    fromPresetTo(preset, option, false);
    toScreenFrom(option);
}

void SurfacePanelUI::loadLastFrame(QString const& folder, QString const& url)
{
    QString scheme;
    QString name = url;
    QString rest;
    // The search starts at 1, so a scheme needs at least one character before the "://". Otherwise
    // the whole text stays the name, with no scheme, and goes to the browser.
    if (url.indexOf(QLatin1String("://"), 1) > 0 && GUI::splitUrl(url, scheme, rest))
        name = rest;
    if (scheme == kFileScheme && !name.isEmpty()) {
        QString why;
        if (takeFile(name, &why))
            return;
        // A file that cannot be read any more is dropped, and the user told
        // (not the program's own pictures).
        if (!name.startsWith(QLatin1Char(':')))
            noteDropped(name, why);
    }
    // Also reached after a file failed: its name is then tried in the library folder.
    if (!browser)
        return;
    QImage image;
    QString memberName;
    if (browser->getFrame(folder, name, image, memberName))
        ui->faceTexture->setImage(image, QStringLiteral("zipframe://%1").arg(memberName));
}

bool SurfacePanelUI::takeFile(QString const& path, QString* why)
{
    return ui->faceTexture->loadFile(path, why);
}

void SurfacePanelUI::noteDropped(QString const& path, QString const& why)
{
    // The settings and the canvas options may both name the file: said once.
    if (m_droppedPaths.contains(path))
        return;
    m_droppedPaths << path;
    m_dropped << QCoreApplication::translate("SurfacePanelUI", "The canvas texture %1 is not used: %2")
                     .arg(path, why.isEmpty() ? QCoreApplication::translate("SurfacePanelUI", "it cannot be read")
                                              : why);
    // Emitted after the note is in the list, so a handler may call takeDroppedNotes at once.
    emit picturesDropped();
}

QStringList SurfacePanelUI::takeDroppedNotes()
{
    QStringList notes;
    notes.swap(m_dropped);
    // Forgetting the paths as well lets a file that fails again later be reported again.
    m_droppedPaths.clear();
    return notes;
}

void SurfacePanelUI::faceTexture_Dbl_clicked() { my_texture_Dbl_clicked("3-Surface"); }

void SurfacePanelUI::my_texture_Dbl_clicked(char const* folder)
{
    if (!ui->faceTexture->external() || !browser)
        return;
    QString scheme;
    QString rest;
    QString member;
    if (GUI::splitUrl(ui->faceTexture->url(), scheme, rest) && scheme == kZipScheme)
        member = rest;
    // The browser is positioned first, and its page is shown only when that succeeds. A texture
    // that came from a file passes an empty member name.
    if (browser->setCurrentFrame(QString::fromUtf8(folder), member) && pageStack)
        pageStack->setCurrentIndex(1);
}

// Code 3 takes the picked library member, 2 leaves the choice to the well, and 1 goes back without
// a change; other codes do nothing. For 3 and 2 the page turns back only on success, so a member
// without a picture or a name leaves the library open.
void SurfacePanelUI::frameSelected(QModelIndex const& index, int code)
{
    if (!pageStack)
        return;
    switch (code) {
    case 3: {
        QImage image;
        QString name;
        if (browser && browser->getFrame(index, image, name) && !image.isNull() && !name.isEmpty()) {
            // The scheme matters: textureOf reads the library flag from it.
            ui->faceTexture->setImage(image, QStringLiteral("zipframe://%1").arg(name));
            pageStack->setCurrentIndex(0);
        }
        break;
    }
    case 2:
        if (ui->faceTexture->myClicked(QString()))
            pageStack->setCurrentIndex(0);
        break;
    case 1:
        pageStack->setCurrentIndex(0);
        break;
    default:
        break;
    }
}

void SurfacePanelUI::applyCanvas(SurfaceOption const& option, Detail::tRegion<int> const& region)
{
    // MakeData receives only the region, so the option has to be in place before the call.
    postFilter.option = option;
    postFilter.MakeData(region);
}

void SurfacePanelUI::recalcResult(Detail::tRegion<int> const& region)
{
    // Shared by every panel: one canvas computation at a time.
    static bool running = false;
    static bool hasPending = false;
    static Detail::tRegion<int> current;
    static Detail::tRegion<int> pending;
    // A call made while a computation runs only adds its region to the pending one and returns.
    // Two such calls are then served by the outer loop in a single further pass.
    if (running) {
        hasPending = true;
        pending.Include(region);
        return;
    }
    running = true;
    current = region;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    while (!current.isEmpty()) {
        SurfaceOption option;
        // Read again on each pass, so a pending region is computed with the values the controls
        // hold by then.
        fromScreenTo(option);
        // Without a connected filter nothing is computed, but the region still counts as done, so
        // the loop ends.
        if (postFilter.connected)
            applyCanvas(option, current);
        if (hasPending) {
            // Flag and region are both reset before the next pass, so a call arriving during that
            // pass starts a new pending region.
            hasPending = false;
            current = pending;
            pending = Detail::tRegion<int>();
        } else {
            current = Detail::tRegion<int>();
        }
    }
    // Balances the one override made before the loop, since Qt stacks override cursors. The loop
    // must be left by this path: with running still true, later calls would only collect regions.
    QApplication::restoreOverrideCursor();
    running = false;
}

} // namespace Nuvel
