// corvanta-host: a small stand-in image editor that loads CorvantaPlugin.so
// and runs one filter over a photo. `corvanta-host --help` prints the
// options (the usage text below); the exit status is one of Exit.
#include "host/HostDocument.h"
#include "host/HostFile.h"
#include "host/HostOptions.h"
#include "host/HostProgress.h"
#include "host/RunInputs.h"
#include "host/Watchdog.h"

#include "RPC/Bundle.h"
#include "RPC/RpcLog.h"
#include "RPC/SignalCleanup.h"
#include "base/RegularFile.h"
#include "base/ThreadPool.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "datastorage/SwapFile.h"
#include "platform/Places.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#if defined(CORVANTA_SANITIZE)
#include <sanitizer/lsan_interface.h>
#endif
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using CorvantaHost::HostDocument;

namespace {

enum Exit { Done = 0, Usage = 2, BadInput = 3, NoPlugin = 4, FilterFailed = 5, Cancelled = 6, BadOutput = 7, NoAction = 8, Hung = 9 };

QString tr(const char* text) { return QCoreApplication::translate("corvanta-host", text); }

// " (only blanks)" after the word "empty" for a name of blanks alone.
QString blankNote(const QString& name) { return name.isEmpty() ? QString() : tr(" (only blanks)"); }

int fail(int status, const QString& message) {
  std::fprintf(stderr, "corvanta-host: %s\n", message.toLocal8Bit().constData());
  return status;
}

// The kept files and recorded actions are small: a huge one is not ours,
// and a pipe or device at the name is never waited on.
bool readFile(const QString& path, std::string* bytes) {
  QByteArray data;
  if (Nuvel::readRegularFile(path, 64 << 20, &data) != Nuvel::RegularFileResult::Ok) return false;
  bytes->assign(data.constData(), static_cast<size_t>(data.size()));
  return true;
}

// A kept file is replaced whole by a new one of mode 0600: a link planted
// at its name is replaced, never written through.
// False with the system's reason in `why`.
bool writeFile(const QString& path, const std::string& bytes, QString* why = nullptr) {
  return Nuvel::writeFileReplacing(path, QByteArray(bytes.data(), static_cast<int>(bytes.size())), why);
}

// Makes the folder `folder` and the folders above it that are missing. False
// with the folder that could not be made and the system's reason in `why`
// (QDir::mkpath gives neither: a read-only file system was said later as the
// kept file's "No such file or directory").
bool makeFolder(const QString& folder, QString* why) {
  if (QDir().mkpath(folder)) return true;
  const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
  QString at;
  for (const QString& part : absolute.split('/', Qt::SkipEmptyParts)) {
    at += '/' + part;
    const QFileInfo info(at);
    if (info.isDir()) continue;
    int reason = ENOTDIR;  // something other than a folder stands there
    if (!info.exists() && !info.isSymLink()) {
      if (::mkdir(QFile::encodeName(at).constData(), 0777) == 0) continue;
      reason = errno;
      if (reason == EEXIST) continue;  // made meanwhile by another
    }
    *why = tr("the folder %1 cannot be made: %2").arg(at, QString::fromLocal8Bit(std::strerror(reason)));
    return false;
  }
  *why = tr("the folder %1 cannot be made").arg(absolute);
  return false;
}

// A recorded action from a file: the binary form as it stands (checked),
// the text form turned into it. Every record must be one of the filter's
// options: an unknown code (a misspelt "kOLw") is refused with its name as
// a usage error, as an unknown option is. False with the message and the
// exit status otherwise.
bool readDescriptorFile(const QString& path, std::string* bytes, QString* error, int* status) {
  *status = NoAction;
  if (!readFile(path, bytes)) {
    *error = tr("Cannot read the recorded action %1").arg(path);
    return false;
  }
  std::vector<CorvantaHost::DescriptorEntry> entries;
  std::vector<int> lines;
  const bool binary = bytes->compare(0, 4, "CVDS") == 0;
  // A text file saved by an editor that marks UTF-8 begins with the mark
  // (EF BB BF): it belongs to no record.
  if (!binary && bytes->compare(0, 3, "\xEF\xBB\xBF") == 0) bytes->erase(0, 3);
  if (binary) {
    if (!CorvantaHost::parseDescriptor(*bytes, &entries)) {
      *error = tr("The recorded action %1 is damaged").arg(path);
      return false;
    }
  } else {
    std::string why;
    if (!CorvantaHost::parseDescriptorText(*bytes, &entries, &why, &lines)) {
      *error = tr("The recorded action %1 cannot be read: %2").arg(path, QString::fromStdString(why));
      return false;
    }
  }
  // A file of no records (empty, blank lines, comments) names no action:
  // played, it would ask for the window as a plain call does.
  if (entries.empty()) {
    *status = Usage;
    *error = tr("The recorded action %1 holds no records").arg(path);
    return false;
  }
  // Every record is read as the filter reads it (RunInputs.h): an unknown
  // code or a record of another type than its option's is refused by name.
  bool usage = false;
  *error = CorvantaHost::refusedRecord(entries, path, false, true, binary ? nullptr : &lines, &usage);
  if (!error->isEmpty()) {
    *status = usage ? Usage : NoAction;
    return false;
  }
  if (!binary) *bytes = CorvantaHost::serializeDescriptor(entries);
  return true;
}

// The filter's program, found as the plug-in finds it: the absolute path in
// CORVANTA_CHILD_EXECUTABLE; else, for a plug-in inside a bundle, the
// application bundle three folders above the plug-in's
// ("<app>/Contents/MacOS/<CFBundleExecutable>", or Contents/Linux); else
// (a plug-in outside any bundle, as in a build tree) "Corvanta" beside the
// plug-in, then beside this program. In that last case the plug-in, which
// looks only for a bundle, is told the program through
// CORVANTA_CHILD_EXECUTABLE (`tellPlugin`).
QString filterProgram(const QString& pluginPath, bool tellPlugin) {
  const QString given = QProcessEnvironment::systemEnvironment().value("CORVANTA_CHILD_EXECUTABLE");
  if (given.startsWith('/')) return given;
  const QString plugin = QFileInfo(pluginPath).canonicalFilePath();
  using Nuvel::RPC::Bundle;
  if (const std::unique_ptr<Bundle> own = Bundle::containing(QFile::encodeName(plugin).toStdString())) {
    QDir app(QString::fromStdString(own->path()));
    for (int i = 0; i < 3; ++i)
      if (!app.cdUp()) break;
    QString name = QStringLiteral("Corvanta");
    std::string value;
    if (const std::unique_ptr<Bundle> bundle = Bundle::at(QFile::encodeName(app.path()).toStdString()))
      if (bundle->value("CFBundleExecutable", &value) == Bundle::Lookup::String && !value.empty() &&
          value.find('/') == std::string::npos && value != "." && value != "..")
        name = QString::fromStdString(value);
    const QString inLinux = app.filePath("Contents/Linux/" + name);
    const QString mac = app.filePath("Contents/MacOS/" + name);
    return !QFileInfo(mac).isFile() && QFileInfo(inLinux).isFile() ? inLinux : mac;
  }
  QString program = QFileInfo(plugin).dir().filePath("Corvanta");
  if (plugin.isEmpty() || !QFileInfo(program).isExecutable())
    program = QDir(QCoreApplication::applicationDirPath()).filePath("Corvanta");
  if (tellPlugin) qputenv("CORVANTA_CHILD_EXECUTABLE", QFile::encodeName(program));
  return program;
}

// A built-in preset as a recorded action, from the filter's program.
bool presetDescriptor(const QString& program, const QString& name, std::string* bytes, QString* error) {
  QProcess p;
  p.start(program, {"--preset-descriptor", name});
  if (!p.waitForStarted(10000) || !p.waitForFinished(30000)) {
    *error = tr("Cannot ask %1 for the preset \"%2\"").arg(program, name);
    return false;
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    *error = tr("Unknown preset \"%1\"").arg(name);
    return false;
  }
  const QByteArray text = p.readAllStandardOutput();
  std::vector<CorvantaHost::DescriptorEntry> entries;
  std::string why;
  if (!CorvantaHost::parseDescriptorText(text.toStdString(), &entries, &why)) {
    *error = tr("The preset \"%1\" cannot be read: %2").arg(name, QString::fromStdString(why));
    return false;
  }
  if (entries.empty()) {
    *error = tr("The preset \"%1\" holds no records").arg(name);
    return false;
  }
  *error = CorvantaHost::refusedRecord(entries, name, true, false, nullptr, nullptr);
  if (!error->isEmpty()) return false;
  *bytes = CorvantaHost::serializeDescriptor(entries);
  return true;
}

const char* const kUsage =
    "Usage: corvanta-host [options] INPUT OUTPUT\n"
    "       corvanta-host --about\n"
    "       corvanta-host [--png-level N | --jpeg-quality N] [--accept-partial]\n"
    "                     [--to-srgb] [--force] [--quiet] --convert IN OUT\n"
    "Loads the filter plug-in, runs it over the photo INPUT and writes the result to\n"
    "OUTPUT (by its suffix) with the photo's colour profile, resolution and\n"
    "metadata, upright as a viewer shows the photo. Without a recorded action the\n"
    "filter is asked for its dialog.\n"
    "Photos read: PNG, JPEG, BMP and TIFF, 8 or 16 bits, RGB or grey, with\n"
    "transparency (a CMYK TIFF is painted in CMYK, other CMYK and Lab photos as RGB);\n"
    "camera RAW files, developed to 16-bit RGB: DNG, Canon CR2 and CRW, Sony ARW,\n"
    "Olympus ORF, Pentax PEF, Fujifilm RAF, Panasonic RW2 (and RAW) and Samsung SRW;\n"
    "GIF, ICO, PBM, PGM, PPM, XBM and XPM through Qt's readers (no colour profile).\n"
    "Kodak KDC, Mamiya MOS and Nikon NEF (and NRW) files are not read.\n"
    "\n"
    "Without the plug-in:\n"
    "  --convert IN OUT      open IN through the image library (PNG, JPEG, BMP,\n"
    "                        TIFF and the camera RAW files above, developed; not\n"
    "                        the formats read through Qt's readers, nor Radiance\n"
    "                        HDR or PSD files) and save it as OUT in the format\n"
    "                        of its suffix (PNG, JPEG, TIFF or BMP); no filter\n"
    "                        runs. A damaged (truncated) IN is refused (status\n"
    "                        3) unless --accept-partial (a JPEG; a camera RAW,\n"
    "                        PNG or TIFF file is read whole or not at all, and a\n"
    "                        cut one refused with it too). --to-srgb and --force\n"
    "                        apply as to a painting; the options of a filter run\n"
    "                        are refused here\n"
    "\n"
    "What is run:\n"
    "  --preset NAME         action replay of a built-in preset of the filter (asks\n"
    "                        the filter's program for its records)\n"
    "  --descriptor FILE     action replay of the recorded action in FILE: the\n"
    "                        \"CVDS\" form this host keeps, or its text form, one\n"
    "                        \"CODE TYPE VALUE\" line per record\n"
    "  --replay              action replay of the last recorded action, no window\n"
    "  --repeat              \"repeat last filter\": the kept parameters, no dialog\n"
    "  --dialog              show the filter's dialog (its editor window, on the X\n"
    "                        display): Apply writes OUTPUT and records the action,\n"
    "                        closing the window writes nothing (status 6). With an\n"
    "                        action above, the window opens showing it. Without\n"
    "                        one the dialog is shown anyway\n"
    "\n"
    "Headline controls (records added after the action's, so they win; alone\n"
    "they make the action, every other value at the filter's defaults):\n"
    "%s"
    "\n"
    "The host:\n"
    "  --plugin PATH         the plug-in (default: CorvantaPlugin.so beside this program)\n"
    "  --state DIR           where the parameters and the recorded action are kept\n"
    "                        (default ~/.config/corvanta-host)\n"
    "  --quiet               no progress on the standard output\n"
    "  --watchdog SECONDS    a run without a window (an action replay) whose filter\n"
    "                        shows no progress for SECONDS ends the filter's\n"
    "                        program and fails with status 9 (default 600; 0: never);\n"
    "                        refused for a run with the window, which is not watched\n"
    "%s"
    "  --help                this text\n"
    "\n"
    "Tests of the plug-in interface:\n"
    "  --channel-ports       offer channel ports and document information\n"
    "  --selector N          also send selector N (after Prepare) and go on\n"
    "  --about               run the About selector only\n"
    "  --cancel              the user presses cancel (the abort test says yes)\n"
    "  --minimal-host        an older editor: no progress, abort, colour services,\n"
    "                        resources; properties through the obsolete procedure\n"
    "\n"
    "OUTPUT that is one of the files the run reads (the same file by any name, a\n"
    "hard link or through a link to OUTPUT) is refused, naming which (status 7):\n"
    "%s.\n"
    "With --force the painting is written to a new file renamed over OUTPUT's name:\n"
    "that input is replaced where OUTPUT is its own name; a hard link of it gets\n"
    "the painting and the input's other name keeps its bytes (both are said).\n"
    "--convert reads IN alone, and refuses OUT that is IN the same way.\n"
    "\n"
    "An option the run has no use for is refused by name (status 2), and an empty\n"
    "or blank INPUT or OUTPUT as such.\n"
    "The filter's progress is printed on the standard output (one updating line on\n"
    "a terminal), messages on the standard error.\n"
    "Exit status: 0 done, 2 usage, 3 unreadable input, 4 plug-in not found or not\n"
    "loadable, 5 the filter failed, 6 cancelled, 7 output not written, 8 the\n"
    "recorded action (descriptor file or preset) cannot be had, 9 the filter\n"
    "stopped answering (--watchdog).\n"
    "SIGINT, SIGTERM and SIGHUP end the host after the plug-in has removed its\n"
    "channel and ended the filter's program, and a half-written OUTPUT is removed.\n";

const char* selectorName(int s) {
  static const char* names[] = {"About", "Parameters", "Prepare", "Start", "Continue", "Finish"};
  return s >= 0 && s < 6 ? names[s] : "?";
}

}  // namespace

#if defined(CORVANTA_SANITIZE)
// The sanitizer build checks for leaks when main returns, after the worker
// pool's threads are joined, rather than at exit while they still run
// (LeakSanitizer's tracer crashed there after a painting converted to
// sRGB on the pool); the check runs once.
struct LeakCheckAtReturn {
  ~LeakCheckAtReturn() {
    Nuvel::ThreadPool::instance().setWorkerCount(0);
    __lsan_do_leak_check();
  }
};
#endif

namespace {

// Each place variable whose value was not taken (platform/Places.h), said.
void sayPlaceNotes(const std::vector<Nuvel::Places::Place>& notes) {
  for (const Nuvel::Places::Place& p : notes) {
    const QString name = QString::fromLatin1(Nuvel::Places::definition(p.variable).name);
    const QString given = QString::fromLocal8Bit(p.given.c_str());
    const QString used = QString::fromLocal8Bit(p.value.c_str());
    QString line;
    if (p.variable == Nuvel::Places::PlaceVariable::Home && p.value.empty())
      continue;  // refused by the caller
    else if (p.value.empty())
      line = tr("%1=\"%2\" is not an absolute folder: it is not used").arg(name, given);
    else if (p.verdict == Nuvel::Places::PlaceVerdict::Relative)
      line = tr("%1=\"%2\" is not an absolute path: %3 is used instead").arg(name, given, used);
    else if (p.verdict == Nuvel::Places::PlaceVerdict::Dropped)
      line = tr("%1=\"%2\" holds entries that are not absolute paths: %3 is used instead").arg(name, given, used);
    else
      line = tr("%1=\"%2\" names no folder: %3 is used instead").arg(name, given, used);
    std::fprintf(stderr, "corvanta-host: %s\n", line.toLocal8Bit().constData());
  }
}

}  // namespace

int main(int argc, char** argv) {
#if defined(CORVANTA_SANITIZE)
  LeakCheckAtReturn leakCheck;
#endif
  // Before anything reads a place (the state folder, the plug-in's logs
  // and channel, the child, which inherits them): the variables that name
  // them, by their one rule. The swap file, made before main, reads the
  // rule itself.
  const std::vector<Nuvel::Places::Place> placeNotes = Nuvel::Places::settlePlaceVariables();
  Nuvel::RPC::SignalCleanupScope signalCleanup;
  // Photos and paintings go through the format manager.
  Nuvel::Document::FileFormat::RegisterImageFormats();
  QCoreApplication app(argc, argv);
  sayPlaceNotes(placeNotes);
  for (const Nuvel::Places::Place& p : placeNotes)
    if (p.variable == Nuvel::Places::PlaceVariable::Home && p.value.empty())
      return fail(Usage, tr("HOME names no folder, and the user's account has no home folder either: set HOME to an "
                            "absolute folder"));
  // The photo is read into tiled storage in this process too: its swap file
  // goes with the channel when a signal ends the host.
  Nuvel::RPC::CleanupRegistration swap;
  if (const Nuvel::DataStorage::SwapFile* swapFile = Nuvel::DataStorage::SwapFile::instance())
    if (swapFile->isOpen()) swap.reset(Nuvel::RPC::addCleanupFile(QFile::encodeName(swapFile->fileName()).constData()));
  QStringList args = app.arguments();
  args.removeFirst();

  QString pluginPath = QDir(app.applicationDirPath()).filePath("CorvantaPlugin.so");
  QString stateDir, descriptorPath, presetName;
  int extraSelector = 0;
  unsigned watchdogSeconds = CorvantaHost::Watchdog::kDefaultSeconds;
  bool haveExtraSelector = false;
  bool ports = false, repeat = false, replay = false, about = false, cancel = false, minimal = false;
  // The editor's "show the dialog" call: the filter opens its window, also
  // over a recorded action (which it then shows).
  bool dialog = false;
  // The user's options: help, quiet progress and the headline controls.
  bool quiet = false;
  bool convert = false;
  CorvantaHost::HeadlineOptions headline;
  QStringList files;
  CorvantaHost::FileOptions fileOptions;
  // The options given, by name: each is applied or refused with the reason
  // where the run has no use for it, never taken and ignored.
  QStringList given;
  bool watchdogGiven = false;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a.startsWith("--")) given << a;
    QString why;
    switch (CorvantaHost::fileOption(args, &i, &fileOptions, &why)) {
      case CorvantaHost::FileOptionParse::Taken: continue;
      case CorvantaHost::FileOptionParse::Refused: return fail(Usage, why);
      case CorvantaHost::FileOptionParse::NotFile: break;
    }
    // An empty name names nothing: refused, not taken as the option left out
    // (an empty --preset would open the window instead of replaying).
    // A blank one (spaces only) names nothing either.
    if ((a == "--plugin" || a == "--state" || a == "--descriptor" || a == "--preset") && i + 1 < args.size() &&
        args[i + 1].trimmed().isEmpty())
      return fail(Usage, tr("%1 needs %2, not an empty one").arg(a, a == "--preset" ? tr("a preset's name")
                                                                 : a == "--state" ? tr("a folder's name")
                                                                                  : tr("a file's name")) +
                             blankNote(args[i + 1]));
    if (a == "--plugin" && i + 1 < args.size()) {
      pluginPath = args[++i];
    } else if (a == "--state" && i + 1 < args.size()) {
      stateDir = args[++i];
    } else if (a == "--descriptor" && i + 1 < args.size()) {
      descriptorPath = args[++i];
    } else if (a == "--preset" && i + 1 < args.size()) {
      presetName = args[++i];
    } else if (a == "--selector" && i + 1 < args.size()) {
      bool ok = false;
      extraSelector = args[++i].toInt(&ok);
      if (!ok || extraSelector < -32768 || extraSelector > 32767)
        return fail(Usage, tr("The selector must be a 16-bit number"));
      haveExtraSelector = true;
    } else if (a == "--watchdog" && i + 1 < args.size()) {
      // Digits only, as the other numbers: no sign or blank is taken.
      const QString& text = args[++i];
      bool ok = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
      watchdogSeconds = ok ? text.toUInt(&ok) : 0;
      if (!ok || watchdogSeconds > 86400 * 7)
        return fail(Usage, tr("The watchdog takes a number of seconds (0 to 604800)"));
      watchdogGiven = true;
    } else if (a == "--channel-ports") {
      ports = true;
    } else if (a == "--dialog") {
      dialog = true;
    } else if (a == "--repeat") {
      repeat = true;
    } else if (a == "--replay") {
      replay = true;
    } else if (a == "--about") {
      about = true;
    } else if (a == "--cancel") {
      cancel = true;
    } else if (a == "--minimal-host") {
      minimal = true;
    } else if (a == "--help" || a == "-h") {
      // The inputs by their declaration, so that a kind added there is listed.
      QStringList nouns;
      for (const CorvantaHost::InputKindInfo& info : CorvantaHost::runInputKinds()) nouns << tr(info.noun);
      // Wrapped at 78 columns, as the rest of the text.
      QString list, line;
      for (int k = 0; k < nouns.size(); ++k) {
        const QString word = nouns[k] + (k + 1 < nouns.size() ? QStringLiteral(",") : QString());
        if (!line.isEmpty() && line.size() + 1 + word.size() > 78) {
          list += line + QLatin1Char('\n');
          line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
      }
      list += line;
      std::printf(kUsage, CorvantaHost::HeadlineOptions::usage().c_str(), CorvantaHost::fileOptionsUsage(),
                  list.toLocal8Bit().constData());
      return Done;
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "--convert") {
      convert = true;
    } else if (CorvantaHost::HeadlineOptions::isHeadline(a.toStdString())) {
      if (i + 1 >= args.size()) return fail(Usage, tr("%1 needs a value").arg(a));
      std::string why;
      if (!headline.add(a.toStdString(), args[++i].toStdString(), &why)) return fail(Usage, QString::fromStdString(why));
    } else if (a == "--plugin" || a == "--state" || a == "--descriptor" || a == "--preset" || a == "--selector" ||
               a == "--watchdog") {
      // One of the options above as the last argument: its value is missing.
      return fail(Usage, tr("%1 needs a value").arg(a));
    } else if (a.startsWith("--")) {
      return fail(Usage, tr("Unknown option %1").arg(a));
    } else {
      files << a;
    }
  }
  // An empty or blank INPUT or OUTPUT (an unset variable in the user's
  // script) names nothing: refused by what it is, never looked up as a file.
  for (int k = 0; k < files.size() && k < 2; ++k)
    if (files[k].trimmed().isEmpty())
      return fail(Usage, (k == 0 ? (convert ? tr("The input image's name is empty") : tr("The photo's name is empty"))
                                 : (convert ? tr("The output image's name is empty")
                                            : tr("The painting's name is empty"))) +
                             blankNote(files[k]));
  // --convert runs no filter, --about nothing but the plug-in's About: the
  // options of a filter run are refused there, by name.
  if (convert || about) {
    const QStringList takes = convert ? QStringList{"--convert", "--png-level", "--jpeg-quality", "--to-srgb",
                                                    "--accept-partial", "--force", "--quiet"}
                                      : QStringList{"--about", "--plugin", "--state", "--quiet"};
    for (const QString& option : given)
      if (!takes.contains(option))
        return fail(Usage, convert && option == "--about" ? tr("Choose one of --convert and --about")
                           : convert ? tr("%1 does not apply to --convert, which runs no filter").arg(option)
                                     : tr("%1 does not apply to --about, which runs the plug-in's About alone")
                                           .arg(option));
    if (about && !files.isEmpty()) return fail(Usage, tr("--about takes no INPUT or OUTPUT"));
  }
  // What --accept-partial does for the photo is said by one rule
  // (CorvantaHost::partialNote): before it is read where its reader takes a
  // file whole, and where a reader that reads on refused it all the same,
  // before the refusal.
  const auto sayPartial = [convert](const QString& photo, CorvantaHost::PartialStage stage) {
    const QString note = CorvantaHost::partialNote(photo, stage, !convert);
    if (!note.isEmpty()) std::fprintf(stderr, "corvanta-host: %s\n", note.toLocal8Bit().constData());
  };
  const auto failPhoto = [&](const QString& why) {
    if (fileOptions.acceptPartial && !files.isEmpty()) sayPartial(files[0], CorvantaHost::PartialStage::Refused);
    return fail(BadInput, why);
  };
  if (convert) {
    if (files.size() != 2) return fail(Usage, tr("Usage: corvanta-host --convert IN OUT"));
    QString why;
    if (!CorvantaHost::fileOptionsApply(files[1], fileOptions, &why)) return fail(Usage, why);
    // IN itself, a link or a read-only file at OUT is replaced only with
    // --force, as a painting's OUTPUT is.
    // IN is the one file --convert reads.
    const CorvantaHost::RunInputs inputs = {{CorvantaHost::InputKind::Photo, files[0]}};
    const QString protectedNow = CorvantaHost::protectedOutput(files[1], inputs);
    if (!fileOptions.replaceProtected && !protectedNow.isEmpty())
      return fail(BadOutput, tr("Cannot write the image %1: %2 (--force replaces it)").arg(files[1], protectedNow));
    // What --force replaces is said once it has happened. OUT's name gets
    // the copy: a hard link of IN leaves IN as it was.
    QString forced;
    if (!protectedNow.isEmpty()) {
      forced = QFileInfo(files[1]).isSymLink() ? tr("replacing the symbolic link %1 with the copy (--force)").arg(files[1])
               : !CorvantaHost::outputInput(files[1], inputs) ? tr("replacing the read-only file %1 (--force)").arg(files[1])
               : CorvantaHost::replacesEntry(files[1], files[0])
                   ? tr("replacing the image %1 with its copy (--force)").arg(files[0])
                   : tr("writing the copy to %1, a hard link of the image %2 (--force): only the name %1 gets the "
                        "copy, %2 keeps its bytes")
                         .arg(files[1], files[0]);
    }
    if (fileOptions.acceptPartial) sayPartial(files[0], CorvantaHost::PartialStage::Before);
    switch (CorvantaHost::convertImage(files[0], files[1], fileOptions, &why)) {
      case CorvantaHost::ConvertResult::Converted:
        if (!forced.isEmpty()) std::fprintf(stderr, "corvanta-host: %s\n", forced.toLocal8Bit().constData());
        return Done;
      case CorvantaHost::ConvertResult::Unreadable: return failPhoto(why);
      case CorvantaHost::ConvertResult::NoWriter: return fail(Usage, why);
      case CorvantaHost::ConvertResult::NotWritten: return fail(BadOutput, why);
    }
  }
  if (!about && files.size() != 2)
    return fail(Usage, tr("Usage: corvanta-host [options] INPUT OUTPUT (--help lists the options)"));
  if (int(!descriptorPath.isEmpty()) + int(!presetName.isEmpty()) + int(repeat) + int(replay) > 1)
    return fail(Usage, tr("Choose one of --descriptor, --preset, --repeat and --replay"));
  // Only a run without a window is watched: --watchdog with one is refused.
  if (watchdogGiven && !about &&
      (dialog || !(repeat || replay || !descriptorPath.isEmpty() || !presetName.isEmpty() || !headline.empty())))
    return fail(Usage, tr("--watchdog does not apply to a run with the filter's window (--dialog, or no action to "
                          "replay): the window is not watched"));
  if (stateDir.isEmpty())
    stateDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/corvanta-host";
  // A state folder that cannot be made is said where a kept file is not
  // written, with the reason (the run goes on without keeping).
  QString stateFolderWhy;
  makeFolder(stateDir, &stateFolderWhy);
  const QString parametersFile = QDir(stateDir).filePath("parameters.bin");
  const QString descriptorFile = QDir(stateDir).filePath("descriptor.bin");

  QString error;
  // An OUTPUT no writer takes (a .gif: Qt here reads GIF only) is refused
  // before anything is read or painted, as --convert refuses it.
  if (!about && !CorvantaHost::outputFormatKnown(files[1], true, &error)) return fail(Usage, error);
  if (!about && !CorvantaHost::fileOptionsApply(files[1], fileOptions, &error)) return fail(Usage, error);
  HostDocument document;
  document.setFileOptions(fileOptions);
  // A JPEG photo decodes on another thread from here on, while the action is
  // read, the plug-in is loaded and its child starts; the first pixel request
  // waits for it.
  if (!about && fileOptions.acceptPartial) sayPartial(files[0], CorvantaHost::PartialStage::Before);
  if (!about && !document.load(files[0], &error)) return failPhoto(error);
  // A photo that cannot be read is reported first, as when it was read
  // before anything else.
  auto failAfterPhoto = [&](int status, const QString& message) {
    QString why;
    return document.awaitPixels(&why) ? fail(status, message) : failPhoto(why);
  };
  // A painting the output's format cannot take is refused before anything
  // is painted.
  if (!about && !CorvantaHost::outputAccepted(files[1], fileOptions, document, &error))
    return failAfterPhoto(BadOutput, error);
  // A name longer than the file system takes is refused before anything is
  // painted.
  if (!about) {
    const QString tooLong = CorvantaHost::nameTooLong(files[1]);
    if (!tooLong.isEmpty())
      return failAfterPhoto(BadOutput, tr("Cannot write the image %1: %2").arg(files[1], tooLong));
  }
  std::string action;
  int descriptorStatus = NoAction;
  if (!descriptorPath.isEmpty() && !readDescriptorFile(descriptorPath, &action, &error, &descriptorStatus))
    return failAfterPhoto(descriptorStatus, error);
  if (!presetName.isEmpty() && !presetDescriptor(filterProgram(pluginPath, false), presetName, &action, &error))
    return failAfterPhoto(NoAction, error);
  // The kept action a replay or repeat plays is read as the filter reads
  // it, as a recorded action file is: a record of another type than its
  // option's (one written by hand) is refused by name.
  if (replay || repeat) {
    std::string kept;
    std::vector<CorvantaHost::DescriptorEntry> entries;
    if (readFile(descriptorFile, &kept) && CorvantaHost::parseDescriptor(kept, &entries)) {
      const QString refused = CorvantaHost::refusedRecord(entries, descriptorFile, false, false, nullptr, nullptr);
      if (!refused.isEmpty()) return failAfterPhoto(NoAction, refused);
    }
  }
  if (!headline.empty()) {
    // The headline records go after the action's: the last record of a code wins.
    if (repeat) return failAfterPhoto(Usage, tr("The headline options need an action to replay, not --repeat"));
    if (replay && !readFile(descriptorFile, &action))
      return failAfterPhoto(NoAction, tr("There is no recorded action to replay (%1)").arg(descriptorFile));
    if (!headline.applyTo(&action))
      return failAfterPhoto(NoAction, tr("The recorded action %1 is damaged").arg(descriptorFile));
    // A headline option the action has no use for (a signature's size when
    // it signs with no text) is refused, not painted over.
    const std::string unused = headline.unusedBy(action);
    if (!unused.empty()) return failAfterPhoto(Usage, QString::fromStdString(unused));
  }

  // Every file the run reads (CorvantaHost::runInputKinds): the photo, the
  // plug-in and its program, the recorded action or the kept files a replay
  // or repeat reads, and the pictures the action names.
  CorvantaHost::RunInputs inputs;
  if (!about) {
    using CorvantaHost::InputKind;
    inputs = {{InputKind::Photo, files[0]},
              {InputKind::Plugin, pluginPath},
              {InputKind::FilterProgram, filterProgram(pluginPath, false)}};
    if (!descriptorPath.isEmpty()) inputs.push_back({InputKind::RecordedAction, descriptorPath});
    if (replay || repeat) inputs.push_back({InputKind::KeptAction, descriptorFile});
    if (repeat) inputs.push_back({InputKind::KeptParameters, parametersFile});
    std::string played = action;
    if (played.empty() && (replay || repeat)) readFile(descriptorFile, &played);
    CorvantaHost::actionInputs(played, &inputs);
  }
  // What is at OUTPUT as the painting starts: one of the run's files, a
  // link or a read-only file is replaced only with --force (checked again,
  // and said, at the final write).
  const QString protectedAtStart = about ? QString() : CorvantaHost::protectedOutput(files[1], inputs);
  // With --force what it replaces is said once the painting is in place.
  if (!about && !fileOptions.replaceProtected && !protectedAtStart.isEmpty())
    return failAfterPhoto(BadOutput,
                          tr("Cannot write the image %1: %2 (--force replaces it)").arg(files[1], protectedAtStart));
  // What --force replaces (a link, a read-only file, one of the run's
  // files), in the words scripts/paint.sh uses; empty for nothing.
  const auto forcedNote = [&](const QString& protectedNow, const CorvantaHost::RunInputs& over) {
    if (protectedNow.isEmpty()) return QString();
    if (QFileInfo(files[1]).isSymLink())
      return tr("replacing the symbolic link %1 with the painting (--force)").arg(files[1]);
    if (const CorvantaHost::RunInput* input = CorvantaHost::outputInput(files[1], over))
      return CorvantaHost::forcedOverInput(files[1], *input);
    return tr("replacing the read-only file %1 (--force)").arg(files[1]);
  };
  // OUTPUT a hard link of a kept file stays one of the run's files when the
  // run keeps that file anew (a new file renamed over the kept name).
  const QString forcedAtStart = about || !CorvantaHost::outputInput(files[1], inputs)
                                    ? QString()
                                    : forcedNote(protectedAtStart, inputs);

  // The plug-in starts the filter's program where this host would find it.
  filterProgram(pluginPath, true);
  void* library = ::dlopen(QFile::encodeName(pluginPath).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!library)
    return failAfterPhoto(NoPlugin,
                          tr("Cannot load the plug-in %1: %2").arg(pluginPath, QString::fromLocal8Bit(::dlerror())));
  auto entry = reinterpret_cast<PluginEntryProc>(::dlsym(library, "ENTRYPOINT"));
  if (!entry) return failAfterPhoto(NoPlugin, tr("The plug-in %1 has no filter entry").arg(pluginPath));

  // Only a run without a window is watched: with one, the user may take hours.
  CorvantaHost::Watchdog watchdog((!dialog && (repeat || replay || !action.empty())) ? watchdogSeconds : 0);
  std::intptr_t data = 0;
  auto call = [&](std::int16_t selector, void* record) {
    std::int16_t result = 0;
    watchdog.arm();
    entry(selector, record, &data, &result);
    watchdog.disarm();
    // The result of a failing call is the log's business (the user gets the
    // failure's own message once the calls have ended).
    if (result != 0)
      Nuvel::RPC::writeDebugLog("corvanta-host: %s returned %d\n", selectorName(selector), result);
    return result;
  };

  if (about) {
    document.prepareRecord(HostDocument::Mode::Advance);
    const std::int16_t r = call(filterSelectorAbout, document.aboutRecord());
    return r == 0 ? Done : fail(FilterFailed, tr("The plug-in's About failed (%1)").arg(r));
  }

  document.prepareRecord(ports ? HostDocument::Mode::ChannelPorts : HostDocument::Mode::Advance);
  // With the window the filter asks, before it closes, whether the
  // painting can be written where it goes.
  if (dialog) document.setOutputPath(files[1], inputs);
  document.setCancel(cancel);
  CorvantaHost::ProgressPrinter progress(stdout, ::isatty(STDOUT_FILENO) == 1);
  if (!quiet) document.setProgressListener([&](std::int32_t done, std::int32_t total) { progress.report(done, total); });
  if (minimal) document.makeMinimal();
  const std::int16_t playInfo = dialog ? plugInDialogDisplay : plugInDialogDontDisplay;
  if (!action.empty()) {
    document.setDescriptor(action, playInfo);
    replay = true;
  } else if (repeat || replay) {
    std::string bytes;
    if (repeat) {
      if (!readFile(parametersFile, &bytes))
        return failAfterPhoto(Usage, tr("There is no last filter to repeat (%1)").arg(parametersFile));
      document.setParameters(bytes);
      if (readFile(descriptorFile, &bytes)) document.setDescriptor(bytes, playInfo);
    } else {
      if (!readFile(descriptorFile, &bytes))
        return failAfterPhoto(NoAction, tr("There is no recorded action to replay (%1)").arg(descriptorFile));
      // A kept action of no records would ask for the window, as a plain
      // call does: it is refused as a recorded action file of none is.
      std::vector<CorvantaHost::DescriptorEntry> entries;
      if (!CorvantaHost::parseDescriptor(bytes, &entries))
        return failAfterPhoto(NoAction, tr("The recorded action %1 is damaged").arg(descriptorFile));
      if (entries.empty())
        return failAfterPhoto(NoAction, tr("The recorded action %1 holds no records").arg(descriptorFile));
      document.setDescriptor(bytes, playInfo);
    }
  }

  std::int16_t result = 0;
  if (dialog || (!repeat && !replay)) result = call(filterSelectorParameters, document.record());
  if (result == 0) result = call(filterSelectorPrepare, document.record());
  if (result == 0 && haveExtraSelector) {
    // An editor may send what this filter does not know: the answer is
    // reported and the run goes on.
    std::int16_t extra = 0;
    entry(static_cast<std::int16_t>(extraSelector), document.record(), &data, &extra);
    std::fprintf(stderr, "corvanta-host: selector %d returned %d\n", extraSelector, extra);
  }
  if (result == 0) {
    result = call(filterSelectorStart, document.record());
    document.commitOutput();
    // Continue while the filter asks for more, as an editor would.
    FilterRecord* fr = document.record();
    auto pending = [&] {
      auto nonEmpty = [](const Rect& r) { return r.right > r.left && r.bottom > r.top; };
      return nonEmpty(fr->inRect) || nonEmpty(fr->outRect) || nonEmpty(fr->maskRect);
    };
    for (int guard = 0; result == 0 && pending() && guard < 1000000; ++guard) {
      document.advanceState();
      result = call(filterSelectorContinue, fr);
      document.commitOutput();
    }
    if (result == 0) result = call(filterSelectorFinish, fr);
  }

  progress.finish();
  // The filter's calls have ended (its child with them when the photo could
  // not be read and its pixels were refused): the photo's failure comes first.
  if (!document.awaitPixels(&error)) return failPhoto(error);
  if (document.staleRectangles() > 0)
    std::fprintf(stderr, "corvanta-host: the filter record's rectangles were left set between requests (%d times)\n",
                 document.staleRectangles());
  if (watchdog.fired())
    return fail(Hung, tr("The filter stopped answering (no progress for %1 seconds) and was ended")
                          .arg(watchdog.seconds()));
  if (result == userCanceledErr)
    return fail(Cancelled, tr("The filter was cancelled: %1 was not written").arg(files[1]));
  if (result == errReportString) {
    // The plug-in's own message, a Pascal string in the record.
    const Str255* text = document.record()->errorString;
    const QString message =
        text && (*text)[0] ? QString::fromUtf8(reinterpret_cast<const char*>(*text) + 1, (*text)[0]) : QString();
    return fail(FilterFailed, message.isEmpty() ? tr("The filter failed (result %1)").arg(result)
                                                : tr("The filter failed: %1").arg(message));
  }
  if (result != 0) return fail(FilterFailed, tr("The filter failed (result %1)").arg(result));

  std::string bytes;
  QString keptWhy;
  if (document.parameterBytes(&bytes) && !writeFile(parametersFile, bytes, &keptWhy)) {
    if (!stateFolderWhy.isEmpty()) keptWhy = stateFolderWhy;
    std::fprintf(stderr, "corvanta-host: cannot keep the parameters in %s: %s\n",
                 parametersFile.toLocal8Bit().constData(), keptWhy.toLocal8Bit().constData());
  }
  // The action the window applied may name pictures of its own: OUTPUT may
  // be none of them either.
  CorvantaHost::RunInputs finalInputs = inputs;
  if (document.recordedDescriptor(&bytes)) {
    CorvantaHost::actionInputs(bytes, &finalInputs);
    if (!writeFile(descriptorFile, bytes, &keptWhy)) {
      if (!stateFolderWhy.isEmpty()) keptWhy = stateFolderWhy;
      std::fprintf(stderr, "corvanta-host: cannot keep the descriptor in %s: %s\n",
                   descriptorFile.toLocal8Bit().constData(), keptWhy.toLocal8Bit().constData());
    }
  }
  // A signal while the output is written leaves no half-written file: the
  // painting goes into a temporary file beside OUTPUT, renamed over it when
  // complete, and that file (never OUTPUT, which holds the old file until the
  // rename) is what the clean-up removes.
  Nuvel::RPC::CleanupRegistration partialOutput;
  document.setTemporaryFileListener([&partialOutput](const QString& name) {
    partialOutput.reset(name.isEmpty() ? -1 : Nuvel::RPC::addCleanupFile(QFile::encodeName(name).constData()));
  });
  // The output may have changed while the filter ran (a window stays open
  // for hours): a link or a read-only file that came meanwhile is not
  // replaced either.
  bool saved = false;
  const QString protectedNow = CorvantaHost::protectedOutput(files[1], finalInputs);
  if (!protectedNow.isEmpty() && !fileOptions.replaceProtected) {
    error = tr("Cannot write the image %1: %2 (--force replaces it)").arg(files[1], protectedNow);
  } else {
    // What --force replaces, said once it has happened.
    QString forced = forcedNote(protectedNow, finalInputs);
    if (forced.isEmpty()) forced = forcedAtStart;
    saved = document.save(files[1], &error);
    if (saved && !forced.isEmpty()) std::fprintf(stderr, "corvanta-host: %s\n", forced.toLocal8Bit().constData());
  }
  QString recovered;
  if (!saved && dialog) {
    // The window's work (brush strokes, lines) cannot be had again by a
    // replay: a painting that cannot go where it should goes to a file of
    // its own, which the message names.
    const QStringList folders = {
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/corvanta-host/recovered",
        QDir::tempPath()};
    for (const QString& folder : folders) {
      if (folder.startsWith('/')) {
        const QString path = CorvantaHost::recoveryPath(folder, files[1]);
        QString why;
        if (document.save(path, &why)) {
          recovered = path;
          break;
        }
      }
    }
  }
  document.setTemporaryFileListener(nullptr);
  partialOutput.reset();
  if (!saved && !recovered.isEmpty())
    return fail(BadOutput, tr("%1; the painting was saved to %2 instead").arg(error, recovered));
  if (!saved) return fail(BadOutput, error);
  return Done;
}
