#include "app/FilterEntry.h"

#include "RPC/glue/HostDocument.h"
#include "RPC/glue/HostServices.h"
#include "app/AboutWindow.h"
#include "app/AppVars.h"
#include "app/HostImage.h"
#include "app/HostWidgets.h"
#include "app/NuvelApplication.h"
#include "app/OptionsBlock.h"
#include "app/PluginUIRun.h"
#include "app/SkinSetting.h"
#include "app/StartUp.h"
#include "effect/CorvantaFilterThread.h"
#include "RPC/RpcLog.h"
#include "base/ThreadPool.h"
#include "datastorage/ProgressData.h"
#include "datastorage/SwapFile.h"
#include "datastorage/TileDataAllocator.h"
#include "colorstorage/QImageExchange.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/PictureProblem.h"
#include "effect/DataUtils.h"
#include "effect/signature/ArtSign.h"
#include "effect/signature/ReadableSign.h"
#include "effect/surface/SurfaceRelief.h"
#include "effect/surface/ZipArchive.h"
#include "gui/NuvelProgressWindow.h"
#include "style/NuvelStyle.h"
#include "style/StyleManager.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <future>
#include <memory>

using namespace Nuvel;
using namespace Nuvel::Effect;
using namespace Nuvel::Signature;
using namespace Nuvel::Surface;

namespace {

constexpr std::int16_t kCancelled = userCanceledErr;  // -128

// The host's progress bar of a run without a window, and the part of it
// that loading the document takes.
constexpr std::int32_t kHostProgressTotal = 10000;
constexpr std::int32_t kHostProgressLoad = 1000;

void emptyRects(FilterRecord* fr)
{
    std::memset(&fr->inRect, 0, sizeof fr->inRect);
    std::memset(&fr->outRect, 0, sizeof fr->outRect);
    std::memset(&fr->maskRect, 0, sizeof fr->maskRect);
}

// Creates the parameter handle with a new block when the host has none.
// A handle of the wrong size (a host that kept another filter's block) is
// brought to the block's size and initialised, so the block never reads or
// writes past the handle.
void ensureParameterHandle(FilterRecord* fr)
{
    bool fresh = false;
    if (!fr->parameters) {
        fr->parameters = Host::myNewPIHandle(kOptionsBlockSize);
        if (!fr->parameters) {
            qCritical("PUI: myNewPIHandle() failed\n");
            return;
        }
        fresh = true;
    } else if (Host::myGetPIHandleSize(fr->parameters) != kOptionsBlockSize) {
        if (Host::mySetPIHandleSize(fr->parameters, kOptionsBlockSize) != noErr) {
            qCritical("PUI: mySetPIHandleSize() failed\n");
            fr->parameters = nullptr;
            return;
        }
        fresh = true;
    }
    if (!fresh)
        return;
    auto* block = reinterpret_cast<OptionsBlock*>(Host::myLockPIHandle(fr->parameters, false));
    if (!block) {
        qCritical("PUI: myLockPIHandle() failed\n");
        return;
    }
    block->initNew();
    Host::myUnlockPIHandle(fr->parameters);
}

void showMessage(char const* text)
{
    Host::showApplicationMessage(QCoreApplication::translate("QObject", text));
}

// A note for the user of a run without the window, which goes on: on the
// standard error, which the host's terminal shows (scripts/paint.sh passes
// it on).
void tellUser(QString const& text)
{
    std::fprintf(stderr, "%s: %s\n", AppVars::applicationName().toLocal8Bit().constData(),
                 text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// The text the host shows for a failed Start (errReportString): a Pascal
// string, cut at 255 bytes on a UTF-8 character boundary.
Str255 g_errorText;

std::int16_t reportToHost(FilterRecord* fr, QString const& text)
{
    QByteArray bytes = text.toUtf8();
    int length = std::min(bytes.size(), 255);
    while (length > 0 && length < bytes.size() && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80)
        --length;
    g_errorText[0] = static_cast<unsigned char>(length);
    std::memcpy(g_errorText + 1, bytes.constData(), static_cast<size_t>(length));
    fr->errorString = &g_errorText;
    return errReportString;
}

// The archive member of a library texture. Names are members of the
// archive ("3-Surface/001.jpg"); a bare name ("001.jpg", the option's
// default) is looked up among the canvas textures.
QString libraryMember(cArchive const& archive, QString const& name)
{
    if (name.contains(QLatin1Char('/')) || archive.getTreeIndexByName(name) >= 0)
        return name;
    QString const inCanvasFolder = QStringLiteral("3-Surface/") + name;
    return archive.getTreeIndexByName(inCanvasFolder) >= 0 ? inCanvasFolder : name;
}

// The texture as messages name it: a file of the user's from the root,
// without "./" or "../"; a member of the library by its name in it.
QString shownTexture(SurfaceOption const& option)
{
    QString const& name = option.texture.fileName;
    return option.texture.library ? name : QFileInfo(name).absoluteFilePath();
}

} // namespace

bool Nuvel::loadCanvasTexture(SurfaceOption& option, QString* error, QString* refusal)
{
    return loadCanvasTexture(option, option.texture.library ? defaultLibraryPath() : QString(), error, refusal);
}

bool Nuvel::loadCanvasTexture(SurfaceOption& option, QString const& libraryPath, QString* error, QString* refusal)
{
    QImage& image = option.texture.image;
    image = QImage();
    QString const& fileName = option.texture.fileName;
    QByteArray const name = fileName.toUtf8();
    QString const shown = shownTexture(option);
    // `plain`: the reason as a picture box says it; empty, the run's text.
    auto fail = [error, refusal, &shown](QString const& why, QString const& plain = QString()) {
        QString const text
            = QCoreApplication::translate("QObject", "The canvas texture %1 cannot be read: %2").arg(shown, why);
        if (error)
            *error = text;
        if (refusal)
            *refusal = plain.isEmpty() ? text : plain;
        return false;
    };
    if (option.texture.library) {
        QByteArray const archivePath = QFile::encodeName(libraryPath);
        cArchive archive;
        if (!archive.open(QFile::decodeName(archivePath))) {
            qCritical("zlib_.open('%s') failed\n", archivePath.constData());
            QString const why
                = QCoreApplication::translate("QObject", "the texture library %1 cannot be opened").arg(libraryPath);
            return fail(why, why);
        }
        if (!archive.readDir()) {
            qCritical("zlib_['%s'].readDir() failed\n", archivePath.constData());
            QString const why
                = QCoreApplication::translate("QObject", "the texture library %1 cannot be opened").arg(libraryPath);
            return fail(why, why);
        }
        QString const member = libraryMember(archive, fileName);
        if (!archive.loadImage(member, image)) {
            qCritical("zlib_['%s'].loadImage('%s') failed\n", archivePath.constData(), name.constData());
            image = QImage();
            const int folder = archive.getTreeIndexByName(member);
            const bool present = folder >= 0 && archive.memberNames(folder).contains(member);
            QString const why
                = !present ? QCoreApplication::translate("QObject", "the texture library holds no such texture")
                           : QCoreApplication::translate(
                                 "QObject", "it holds no picture, or one beyond the size limit of the readers");
            // A library member is named by whoever asked for it: the
            // plain form is the reason alone.
            return fail(why, why);
        }
        archive.close();
    } else {
        Document::FileFormat::FileFormatManager manager;
        // The reason goes to the caller: no message box of the manager's own.
        manager.SetSilentMode(true);
        DataStorage::PixelPlane plane;
        Document::shared_ptr<Document::MetaData> metadata(new Document::MetaData);
        bool loaded = false;
        try {
            loaded = manager.LoadPlane(fileName, plane, metadata, nullptr, nullptr);
        } catch (...) {
            loaded = false;
        }
        if (!loaded) {
            qCritical("mgr.LoadPlane('%s') failed\n", name.constData());
            return fail(manager.LastErrorText(), Document::FileFormat::UnreadPictureText(fileName, manager));
        }
        // A damaged file (a JPEG cut short, or one whose data libjpeg found
        // corrupt) holds part of a picture and a fill for the rest, or wrong
        // pixels: refused, as a damaged signature picture is.
        QString const damage = Document::FileFormat::PictureDamage(metadata);
        if (!damage.isEmpty()) {
            qCritical("mgr.LoadPlane('%s') failed\n", name.constData());
            return fail(damage, Document::FileFormat::DamagedPictureText(fileName, metadata));
        }
        if (!DataStorage::DataStorage2QImage(image, plane, false)) {
            qCritical("mgr.LoadPlane('%s') failed\n", name.constData());
            image = QImage();
            return fail(QCoreApplication::translate("QObject", "it holds no picture"),
                        Document::FileFormat::NoPictureText(fileName));
        }
    }
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        image = QImage();
        return fail(QCoreApplication::translate("QObject", "it holds no picture"),
                    option.texture.library ? QString() : Document::FileFormat::NoPictureText(fileName));
    }
    return true;
}

namespace {

// What the canvas's thread made of a run's canvas.
enum class CanvasHeights { NoTexture, Made, NotMade };

// The product's own style, for the windows of a run.
void applyProductStyle()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        Style::StyleManager::applyStyle(new Style::NuvelStyle);
}

// A run without a window that cannot be made as asked: the text the host
// shows.
struct RunRefused
{
    QString text;
};

// The run without a window: load, paint the three stages, write back.
// Returns the result; throws RunRefused for a signature picture that
// cannot be had (unreadable, beyond the readers' limits, damaged), before
// anything is painted.
std::int16_t runWithoutWindow(OptionsBlock const& block, QString const& title)
{
    sPluginOption options = block.options();
    bool const signaturePicture = options.artsign.enabled && options.artsign.useImage;
    if (signaturePicture) {
        QString why;
        if (!ArtSign::signLoadImage(options.artsign, &why)) {
            qCritical("PUI: %s\n", why.toLocal8Bit().constData());
            throw RunRefused{why};
        }
    }
    DataUtils document;
    CorvantaFilterThread thread(&document);
    thread.initOption();
    thread.progress().reset();

    // The canvas's texture and heights depend on its option and the
    // painting's size alone, which the document's size and the working size
    // tell: they are made on a thread of their own while the photo comes
    // from the host and is painted, as background work of the pool, so that
    // they take the cores the transfer and the painting leave idle rather
    // than hold them up. A texture that cannot be had fails the run with its
    // reason, as a signature picture does, once the photo is here and
    // before it is painted. A run that ends early cancels them and waits
    // for them.
    IRect const bounds = Host::documentBounds();
    ISize const paintSize = processingSize(bounds.width(), bounds.height(), maxMegaPixels());
    DataStorage::ProgressData heightsProgress;
    std::vector<std::uint8_t> heights;
    std::future<CanvasHeights> heightsMade;
    std::promise<QString> textureRead; // empty: read; else why not
    std::future<QString> textureReadResult = textureRead.get_future();
    if (options.surface.canvas) {
        // Found here: the application's folder is read on this thread.
        QString const library = options.surface.texture.library ? Surface::defaultLibraryPath() : QString();
        heightsMade = std::async(
            std::launch::async, [&options, &heights, &heightsProgress, &textureRead, paintSize, library] {
                QString why;
                bool read = false;
                try {
                    read = loadCanvasTexture(options.surface, library, &why);
                } catch (std::exception const& e) {
                    // Out of memory: the promise is kept all the same.
                    read = false;
                    why = QCoreApplication::translate("QObject", "The canvas texture %1 cannot be read: %2")
                              .arg(shownTexture(options.surface), QString::fromLocal8Bit(e.what()));
                } catch (...) {
                    read = false;
                    why = QCoreApplication::translate("QObject", "The canvas texture %1 cannot be read: %2")
                              .arg(shownTexture(options.surface), QStringLiteral("?"));
                }
                if (!read) {
                    textureRead.set_value(why);
                    return CanvasHeights::NoTexture;
                }
                textureRead.set_value(QString());
                ThreadPool::Background const background;
                return SurfaceHeights(options.surface, IRect(0, 0, paintSize.width, paintSize.height), paintSize,
                                      heights, &heightsProgress)
                           ? CanvasHeights::Made
                           : CanvasHeights::NotMade;
            });
    }
    struct HeightsEnd
    {
        DataStorage::ProgressData& progress;
        std::future<CanvasHeights>& made;
        ~HeightsEnd()
        {
            if (made.valid()) {
                progress.setCanceled(true);
                made.wait();
            }
        }
    } heightsEnd{heightsProgress, heightsMade};

    // The host's progress bar: loading the document takes its first tenth
    // (the load's own stages weigh within it), painting the rest.
    HostProgress hostProgress(Host::filterRecord ? Host::filterRecord->progressProc : nullptr, kHostProgressTotal);
    hostProgress.setBar(0, kHostProgressLoad);
    hostProgress.reportNow();
    if (!loadFromHost(document, &hostProgress)) {
        showMessage(QT_TRANSLATE_NOOP("QObject", "Error loading image data from host application"));
        throw "getFromHost";
    }
    document.resultPyramid() = document.sourcePyramid();

    if (options.surface.canvas) {
        QString const why = textureReadResult.get();
        if (!why.isEmpty()) {
            qCritical("PUI: %s\n", why.toLocal8Bit().constData());
            throw RunRefused{why};
        }
    }

    if (thread.progress().canceled())
        return kCancelled;

    thread.setFilterParam(options.oilstr);
    thread.progress().setBar(0, 10000);
    thread.progress().reset();
    thread.start(QThread::InheritPriority);

    // The progress window, made once the painting runs: the style and the
    // first widget load the skin and the fonts, which took their time
    // before the request for the photo (the host's bar shows the load).
    // Closing it cancels the run.
    applyProductStyle();
    NuvelProgressWindow progressWindow;
    progressWindow.setWindowTitle(title);
    QObject::connect(&progressWindow, &QDialog::finished, &thread, &CorvantaFilterThread::setCancel);
    progressWindow.setText(QCoreApplication::translate("QObject", "Processing image"));
    progressWindow.setWindowFlags(progressWindow.windowFlags() | Qt::WindowTitleHint);
    progressWindow.setRange(0, 10000);
    progressWindow.setValue(0);
    progressWindow.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    int reported = -1;
    while (!thread.wait(50)) {
        if (Host::filterRecord && Host::filterRecord->abortProc && Host::filterRecord->abortProc())
            thread.setCancel();
        int const done = thread.progress().progressBarDone();
        progressWindow.setValue(done);
        // The host shows the progress too (an editor without our window):
        // painting takes the bar after the load's part.
        std::int32_t const hostDone = kHostProgressLoad +
            static_cast<std::int32_t>(std::int64_t(done) * (kHostProgressTotal - kHostProgressLoad) / 10000);
        if (hostDone != reported && Host::filterRecord && Host::filterRecord->progressProc) {
            Host::filterRecord->progressProc(hostDone, kHostProgressTotal);
            reported = hostDone;
        }
        QCoreApplication::processEvents();
    }
    progressWindow.hide();
    if (thread.swapFileFull())
        throw DataStorage::SwapFileFull(ENOSPC);
    if (thread.progress().canceled() || thread.outOfMemory())
        return kCancelled;
    if (reported != kHostProgressTotal && Host::filterRecord && Host::filterRecord->progressProc)
        Host::filterRecord->progressProc(kHostProgressTotal, kHostProgressTotal);

    // The canvas over the painting. Nothing asks for the strokes alone
    // after this run (the filter thread keeps a copy for a second run, which
    // does not come here): the painting is handed over whole, so the canvas
    // is lit into tiles held by nothing else, in place, and the painting is
    // held once.
    DataStorage::PixelPlane result;
    result.swap(document.effectPlane());
    thread.initOption();
    CanvasHeights const canvas = heightsMade.valid() ? heightsMade.get() : CanvasHeights::NoTexture;
    if (canvas != CanvasHeights::NoTexture) {
        ISize const size = result.size();
        bool const made = canvas == CanvasHeights::Made && size == paintSize;
        if (!SurfaceMakeResult(options.surface, IRect(0, 0, size.width, size.height), size, result, nullptr,
                               made ? &heights : nullptr))
            return kCancelled;
    }
    document.resultPyramid() = result;

    // The signature: an image that loads, or a text that is not blank.
    ArtSign signature;
    ArtsignOption& sign = options.artsign;
    bool drawSignature = false;
    if (sign.enabled) {
        if (sign.useImage) {
            drawSignature = signaturePicture; // loaded above
        } else {
            sign.text.text = sign.text.text.simplified();
            drawSignature = !sign.text.text.isEmpty();
        }
    }
    if (drawSignature) {
        ISize const size = DataUtils::fullSize(document.sourcePyramid());
        signature.area = IRect(0, 0, size.width, size.height);
        // A size or colour the options leave open is chosen to read on
        // the painting; a text too large for it is reduced to fit.
        // A text that does not lie whole on the picture even at the
        // smallest size is drawn cut, and said so.
        int reducedFrom = 0;
        bool cut = false;
        makeReadable(sign, signature, DataUtils::fullPlane(document.resultPyramid()), &reducedFrom, &cut);
        QString const note = fitNote(reducedFrom, sign.font.size, cut, sign.useImage);
        if (!note.isEmpty())
            tellUser(note);
    }
    if (!saveToHost(document, drawSignature ? &signature : nullptr)) {
        showMessage(QT_TRANSLATE_NOOP("QObject", "Error saving image data back to host application"));
        return kCancelled;
    }
    return noErr;
}

void start(FilterRecord* fr, std::int16_t* result)
{
    QString title;
    try {
        Host::makeQAppValid();
        title = AppVars::productTitle();
    } catch (...) {
        *result = kInternalError;
        emptyRects(fr);
        return;
    }
    *result = kCancelled;
    // What the host is told (a refused action, a display that cannot be
    // opened, a run without the window) is read on the terminal: in the
    // locale's language. Only the window speaks the language chosen in it.
    auto* app = qobject_cast<NuvelApplication*>(QCoreApplication::instance());
    if (app)
        app->useTerminalLanguage();
    // A place variable whose value was not taken (platform/Places.h), said
    // once, in the terminal's language.
    for (QString const& note : StartUp::placeNotesOnce())
        tellUser(note);
    OptionsBlock* block = nullptr;
    try {
        block = fr->parameters ? reinterpret_cast<OptionsBlock*>(Host::myLockPIHandle(fr->parameters, false)) : nullptr;
        if (!block)
            throw "no parameter block";
        // A recorded action with a value out of range is refused with the
        // range, as the command line refuses one, before anything is shown.
        QString refused;
        ReadScriptParameters(block, &refused);
        if (!refused.isEmpty())
            throw RunRefused{refused};
        if (block->wantDialog) {
            // The editor window puts the user's skin in place before it
            // builds its form.
            applyProductStyle();
            applyUserStyle();
            if (editorWindowCanBeShown()) {
                if (app)
                    app->useWindowLanguage();
                struct BackToTerminal
                {
                    NuvelApplication* app;
                    ~BackToTerminal()
                    {
                        if (app)
                            app->useTerminalLanguage();
                    }
                } const backToTerminal{app};
                runEditorWindow(fr, *block, result);
            } else {
                // A window nobody can see would wait for ever: the call
                // fails with a message the host shows.
                qCritical("PUI: no display for the editor window\n");
                *result = reportToHost(fr, StartUp::windowRefusalText());
            }
        } else {
            *result = runWithoutWindow(*block, title);
        }
        block->wantDialog = 0;
        Host::myUnlockPIHandle(fr->parameters);
    } catch (RunRefused const& refused) {
        *result = reportToHost(fr, refused.text);
        if (block)
            Host::myUnlockPIHandle(fr->parameters);
    } catch (DataStorage::SwapFileFull const&) {
        // The run fails; the host shows the text.
        qCritical("PUI: not enough disk space for the swap file\n");
        *result = reportToHost(fr, QCoreApplication::translate("QObject", "Not enough disk space for the swap file"));
        if (block)
            Host::myUnlockPIHandle(fr->parameters);
    } catch (char const* what) {
        qCritical("Exception: %s\n", what);
        *result = kCancelled;
        if (block)
            Host::myUnlockPIHandle(fr->parameters);
    } catch (...) {
        *result = kCancelled;
        if (block)
            Host::myUnlockPIHandle(fr->parameters);
    }
    Host::destroyQApp();
    emptyRects(fr);
    DataStorage::TileDataAllocator::Statistics const tiles = DataStorage::TileDataAllocator::statistics();
    RPC::writeDebugLog("Tile memory: cap %u MiB, %llu chunks evicted, %llu tiles saved, %llu restored\n", tiles.limit,
                       static_cast<unsigned long long>(tiles.chunksEvicted),
                       static_cast<unsigned long long>(tiles.tilesSaved),
                       static_cast<unsigned long long>(tiles.tilesRestored));
    // The run's tiles are gone: give the swap file's disk space back now
    // rather than when the process ends.
    DataStorage::SwapFile::instance()->releaseSpaceWhenUnused();
}

} // namespace

extern "C" void slave_ENTRYPOINT(std::int16_t selector, void* record, std::intptr_t*, std::int16_t* result)
{
    auto* fr = static_cast<FilterRecord*>(record);
    Host::filterRecord = fr;
    std::uint16_t const which = static_cast<std::uint16_t>(selector);
    if (fr && which != filterSelectorAbout)
        ensureParameterHandle(fr);
    switch (which) {
    case filterSelectorAbout:
        *result = noErr;
        try {
            Host::makeQAppValid();
            if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                showAboutWindow();
        } catch (char const* what) {
            qCritical("Exception: %s\n", what);
            *result = kInternalError;
        } catch (...) {
            *result = kInternalError;
        }
        Host::destroyQApp();
        break;
    case filterSelectorParameters:
        if (fr && fr->parameters) {
            if (auto* block = reinterpret_cast<OptionsBlock*>(Host::myLockPIHandle(fr->parameters, false))) {
                block->wantDialog = 1;
                Host::myUnlockPIHandle(fr->parameters);
            }
        }
        *result = noErr;
        break;
    case filterSelectorPrepare:
        fr->maxSpace = 20 * 1024 * 1024;
        fr->bufferSpace = 0;
        *result = noErr;
        break;
    case filterSelectorStart:
        start(fr, result);
        break;
    case filterSelectorContinue:
        emptyRects(fr);
        break;
    case filterSelectorFinish:
        break;
    default:
        qCritical("EP: selector = %d\n", selector);
        *result = kInternalError;
        break;
    }
    Host::filterRecord = nullptr;
}
