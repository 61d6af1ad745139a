#include "app/PluginUIRun.h"

#include "RPC/glue/HostServices.h"
#include "app/AppVars.h"
#include "app/HostImage.h"
#include "app/HostLoadThread.h"
#include "app/OptionsBlock.h"
#include "app/PluginUI.h"
#include "effect/OilstrPlugin.h"

#include <boost/property_tree/ptree.hpp>
#include "effect/signature/ReadableSign.h"
#include "effect/signature/SignFont.h"
#include "effect/surface/SurfaceRelief.h"
#include "gui/GuiUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>

#include <memory>

using Nuvel::sPluginOption;
using Nuvel::Effect::DataUtils;
using Nuvel::IRect;
using Nuvel::ISize;

namespace {

void processNonInputEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The option sets as a replay of the action recorded for `options` gets
// them: through the parameter block into the scripting records and back.
sPluginOption recordedOptions(sPluginOption const& options)
{
    Nuvel::OptionsBlock block;
    block.initNew();
    block.setOptions(options);
    boost::property_tree::ptree records;
    Nuvel::Effect::OilstrPlugin(block.oilOption()).unloadTo(records);
    block.surface.unloadTo(records);
    block.artsign.unloadTo(records);
    Nuvel::OptionsBlock replayed;
    replayed.initNew();
    Nuvel::Effect::OilstrPlugin oil;
    oil.loadFrom(records);
    replayed.setOilOption(oil);
    replayed.surface.loadFrom(records);
    replayed.artsign.loadFrom(records);
    return replayed.options();
}

// A font family the system lacks leaves the signature panel's font list
// without a choice, and the text is drawn in the family the program chooses
// for it (SignFont.h, never the locale's choice): the options to record
// name that family, so that a replay draws the same signature (a record
// without a family switches the signature off).
void nameFallbackFont(sPluginOption& options)
{
    if (options.artsign.font.family.isEmpty())
        options.artsign.font.family = Nuvel::Signature::drawingFamily(
            QString(), QStringLiteral(" %1 ").arg(options.artsign.text.text.simplified()));
}

} // namespace

namespace {

void tellWhyNothingWasWritten(QWidget* window, QString const& text)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        qWarning("%s", qPrintable(text));
    else
        QMessageBox::warning(window, Nuvel::AppVars::applicationName(), text, QMessageBox::Ok);
}

} // namespace

bool PluginUI::saveChanges()
{
    // A host that writes the painting to a file once the window is gone
    // says first when it cannot: nothing is lost, the window stays open
    // and says why, and Apply can be pressed again once it is mended.
    QString const problem = hostSaveProblem();
    if (!problem.isEmpty()) {
        tellWhyNothingWasWritten(this, tr("The painting cannot be written where it goes: %1. The window stays open "
                                          "with the painting: press Apply again once it can be written.")
                                           .arg(problem));
        return false;
    }
    // A painting of earlier settings is written as it is when the user
    // chooses it: the panels then show, and the action records, the
    // stroke settings it was painted with.
    bool asItIs = false;
    if (!paintingToUse(&asItIs))
        return false;
    if (asItIs) {
        bool const wasUpdating = updating;
        updating = true;
        ui.oilstrPanel->toScreenFrom(paintedOption);
        ui.varyingPanel->toScreenFrom(paintedOption.varying);
        updating = wasUpdating;
        resultReady = paintingOfCurrentSettings();
        // The preset box says what the panels hold now, and the settings
        // kept for the next window are these (what the action records):
        // changed from the preset chosen before, or the preset they are.
        if (presetChanged || !panelsHoldPreset(currentPreset))
            markPresetChanged();
    }
    canvasUpToDate();
    setEnabled(false);
    processNonInputEvents();

    // The write-back draws the signature into the result: a failed Apply
    // keeps the window open on the result as it was, so that a second
    // Apply does not draw the signature twice.
    Nuvel::DataStorage::DataPyramid const before = dataUtils.resultPyramid();
    sPluginOption options;
    getOptions(options);
    nameFallbackFont(options);
    {
        // The values as the parameter block and the recorded action hold
        // them (the light direction in hundredths, say): what a replay
        // paints with.
        sPluginOption recorded = recordedOptions(options);
        recorded.surface.texture.image = options.surface.texture.image;
        recorded.artsign.image.image = options.artsign.image.image;
        options = recorded;
    }
    // The canvas is laid over the whole painting once more the way a run
    // without the window lays it: the strip-wise canvas of the After view
    // can differ from it by one level in a few pixels, and the written
    // painting must be the one the recorded action replays.
    if (options.surface.canvas && !options.surface.texture.image.isNull()) {
        Nuvel::DataStorage::PixelPlane painted = dataUtils.workPlane();
        ISize const size = painted.size();
        if (Nuvel::Surface::SurfaceMakeResult(options.surface, IRect(0, 0, size.width, size.height), size, painted,
                                              nullptr))
            dataUtils.resultPyramid() = painted;
    }

    // The signature as the recorded action will have it.
    Nuvel::Signature::ArtSign const* signature = nullptr;
    if (options.artsign.enabled) {
        Nuvel::Signature::ArtSign& sign = ui.artsignPanel->renderer();
        // A colour the options leave open is chosen to read on the
        // painting, as a replay without the window chooses it; the panel
        // then shows, and the action records, what was drawn.
        bool const automatic = !options.artsign.useImage &&
                               (Nuvel::Signature::automaticColor(options.artsign) ||
                                Nuvel::Signature::automaticOutline(options.artsign) ||
                                Nuvel::Signature::automaticSize(options.artsign));
        int reducedFrom = 0;
        Nuvel::Signature::makeReadable(options.artsign, sign, DataUtils::fullPlane(dataUtils.resultPyramid()),
                                       &reducedFrom);
        // A size too large for the picture was reduced to fit: the panel
        // and the recorded action hold the size drawn.
        if (automatic || reducedFrom > 0) {
            bool const wasUpdating = updating;
            updating = true;
            ui.artsignPanel->toScreenFrom(options.artsign);
            updating = wasUpdating;
        }
        signature = &sign;
    }
    // Without a filter call (a window shown on its own) there is no host
    // document to write into.
    bool const written = Nuvel::Host::filterRecord && Nuvel::saveToHost(dataUtils, signature);
    if (!written)
        dataUtils.resultPyramid() = before;

    setEnabled(true);
    processNonInputEvents();
    if (result)
        *result = written ? 0 : -128;
    if (written) {
        close();
        return true;
    }
    // The painting stays in the window: the user may try again or keep it
    // on screen, and is told why nothing was written.
    tellWhyNothingWasWritten(this, tr("The painting could not be written back to the image. The window stays open "
                                      "with the painting."));
    return false;
}

namespace Nuvel {

bool editorWindowCanBeShown()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
}

void runEditorWindow(FilterRecord* record, OptionsBlock& block, std::int16_t* result)
{
    auto window = std::make_unique<PluginUI>(nullptr, record, result);
    // A replayed action that asks for the window shows its options; else
    // the window keeps what it set up from the user's settings.
    if (block.fromScript)
        window->setOptions(block.options());
    window->show();
    QGuiApplication::setQuitOnLastWindowClosed(true);
    QApplication::exec();
    QCoreApplication::processEvents();

    bool const loadFailed = window->hostLoadFailed();
    if (result && *result == 0) {
        sPluginOption options;
        window->getOptions(options);
        nameFallbackFont(options);
        block.setOptions(options);
        WriteScriptParameters(&block);
        block.wantDialog = 0;
    }
    // The destructor stops the window's threads and writes its settings.
    window.reset();
    if (loadFailed)
        throw "getFromHost";
}

} // namespace Nuvel
