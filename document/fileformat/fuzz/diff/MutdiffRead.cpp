// mutdiff-read [--document] IN OUT.png: reads IN through the library's format
// manager with every reader on (the layered, camera RAW and HDR formats too,
// which the host does not offer) and writes its picture to OUT. With
// --document a layered file is first loaded as the editor opens it (layers,
// their channels and records); a refusal there is the answer. The load's
// warnings and damage hints go to stderr, one line each. Exit status: 0 read
// (said or not), 3 refused, 7 not written. mutdiff.py drives it.

#include "document/MetaData.h"
#include "document/DocumentData.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/PictureProblem.h"
#include "document/fileformat/formats/RegisterFormats.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

namespace FF = Nuvel::Document::FileFormat;
using MetaDataPtr = Nuvel::Document::shared_ptr<Nuvel::Document::MetaData>;

void mutdiffSay(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Drops the framework's own log lines: what the load says is printed once.
void mutdiffDrop(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int main(int argc, char** argv)
{
    FF::RegisterImageFormats();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool document = args.size() > 1 && args[1] == QLatin1String("--document");
    if (document)
        args.removeAt(1);
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: mutdiff-read [--document] IN OUT.png\n");
        return 2;
    }
    qInstallMessageHandler(mutdiffDrop);
    FF::FileFormatManager manager(true, true, true, true, true);
    manager.SetSilentMode(true);
    if (document) {
        Nuvel::Document::snapshots_t snapshots;
        if (!manager.LoadData(args[1], snapshots, nullptr)) {
            mutdiffSay(FF::UnreadPictureText(args[1], manager, args[1]));
            return 3;
        }
        for (const QString& warning : manager.LastWarnings())
            mutdiffSay(warning);
    }
    Nuvel::DataStorage::PixelPlane plane;
    MetaDataPtr metadata(new Nuvel::Document::MetaData);
    if (!manager.LoadPlane(args[1], plane, metadata, nullptr, nullptr)) {
        mutdiffSay(FF::UnreadPictureText(args[1], manager, args[1]));
        return 3;
    }
    const QString damage = FF::DamagedPictureText(args[1], metadata, args[1]);
    if (!damage.isEmpty()) mutdiffSay(damage);
    for (const QString& warning : manager.LastWarnings()) mutdiffSay(warning);
    const FF::SaveOptionsPtr options = manager.GetNativeSaveOptions(args[2], plane, metadata);
    if (!options || !manager.Save(options, nullptr)) {
        mutdiffSay(QStringLiteral("not written: ") + manager.LastErrorText());
        return 7;
    }
    return 0;
}
