// libFuzzer target: zip skins through the archive engine and the skin
// loader (ZipSkinFuzzBody.h says what one run does).
//   cmake -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
//   build-fuzz/bin/zip_skin_fuzz style/fuzz/zip-corpus
#include "style/fuzz/ZipSkinFuzzBody.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
void quiet(QtMsgType, QMessageLogContext const&, QString const&) {}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication* const app = new QApplication(*argc, *argv);
    (void)app;
    // Settings go to a folder of the run's own.
    static QTemporaryDir* const settings = new QTemporaryDir;
    QCoreApplication::setOrganizationName(QStringLiteral("CorvantaFuzz"));
    QCoreApplication::setApplicationName(QStringLiteral("zip_skin_fuzz"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings->path());
    if (!std::getenv("ZIP_SKIN_FUZZ_VERBOSE"))
        qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // The skins' folder of the whole run, removed when it ends.
    static QTemporaryDir const skins;
    Nuvel::Style::Fuzz::runZipSkin(skins.path(), data, size);
    return 0;
}
