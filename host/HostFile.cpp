#include "host/HostFile.h"

#include "base/ThreadPool.h"
#include "cmm/cProfile.h"
#include "colorstorage/ColorTransfer.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/SwapFile.h"
#include "document/MetaData.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/PictureProblem.h"
#include "document/fileformat/formats/PlaneRows.h"
#include "document/fileformat/formats/UnreadRawFormat.h"
#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/formats/jpeg/JpegSaveOptions.h"
#include "document/fileformat/formats/png/PngSaveOptions.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"
#include "document/fileformat/formats/tiff/TiffSaveOptions.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace CorvantaHost {

namespace DS = Nuvel::DataStorage;
namespace FF = Nuvel::Document::FileFormat;
using MetaDataPtr = Nuvel::Document::shared_ptr<Nuvel::Document::MetaData>;

struct PhotoFile {
  MetaDataPtr metadata;
  DS::PixelPlane::ProfilePtr profile;
};

namespace {

QString tr(const char* text) { return QCoreApplication::translate("corvanta-host", text); }

void say(const QString& text) { std::fprintf(stderr, "corvanta-host: %s\n", text.toLocal8Bit().constData()); }

// The framework logs a failed read or write as well; the host reports it
// itself, in one line, so the log lines are dropped while it works.
class QuietFramework {
public:
  QuietFramework() : previous_(qInstallMessageHandler(drop)) {}
  ~QuietFramework() { qInstallMessageHandler(previous_); }

private:
  static void drop(QtMsgType, const QMessageLogContext&, const QString&) {}
  QtMessageHandler previous_;
};

QVariant value(const MetaDataPtr& metadata, const char* section, const char* name) {
  if (!metadata || !metadata->IsExistSection(section)) return QVariant();
  const auto& s = metadata->GetSection(section);
  return s ? s->GetValue(name) : QVariant();
}

// The editor's document size limit: the record's coordinates are 16-bit.
constexpr int kMaxSide = 30000;

std::vector<DS::Channel> channelOrder(bool grey, bool alpha) {
  std::vector<DS::Channel> order;
  if (grey) order = {DS::chGray};
  else order = {DS::chRed, DS::chGreen, DS::chBlue};
  if (alpha) order.push_back(DS::chAlpha);
  return order;
}

// Pixels per inch from the metadata's "/STD" resolution (unit 3: per cm).
void resolutionOf(const MetaDataPtr& metadata, double* h, double* v) {
  bool okX = false, okY = false;
  const double x = value(metadata, "/STD", "XResolution").toDouble(&okX);
  const double y = value(metadata, "/STD", "YResolution").toDouble(&okY);
  const double unit = value(metadata, "/STD", "ResolutionUnit").toInt() == 3 ? 2.54 : 1.0;
  *h = okX ? x * unit : 72;
  *v = okY ? y * unit : 72;
}

// The filter record holds a resolution as 16.16 fixed point: at most
// 32767.99998 pixels per inch. Why the photo's does not fit, empty when it
// does (the record is made from it: never from its low bits).
QString resolutionBeyondRecord(const QString& path, double h, double v) {
  constexpr double most = 2147483647.0 / 65536.0;
  for (const double r : {h, v})
    if (!(r * 65536.0 + 0.5 <= 2147483647.0))
      return tr("Cannot read the image %1: its resolution of %2 pixels per inch is beyond the %3 a filter's "
                "record holds")
          .arg(path)
          .arg(r, 0, 'g', 10)
          .arg(std::floor(most * 100) / 100, 0, 'f', 2);
  return QString();
}

}  // namespace

FileOptionParse fileOption(const QStringList& args, int* i, FileOptions* options, QString* error) {
  const QString& arg = args[*i];
  if (arg == QLatin1String("--accept-partial")) {
    options->acceptPartial = true;
    return FileOptionParse::Taken;
  }
  if (arg == QLatin1String("--to-srgb")) {
    options->toSrgb = true;
    return FileOptionParse::Taken;
  }
  if (arg == QLatin1String("--force")) {
    options->replaceProtected = true;
    return FileOptionParse::Taken;
  }
  int* target = nullptr;
  bool* given = nullptr;
  int top = 0;
  if (arg == QLatin1String("--png-level")) {
    target = &options->pngLevel;
    given = &options->pngLevelGiven;
    top = 9;
  } else if (arg == QLatin1String("--jpeg-quality")) {
    target = &options->jpegQuality;
    given = &options->jpegQualityGiven;
    top = 100;
  } else {
    return FileOptionParse::NotFile;
  }
  const QString range = QStringLiteral("%1 takes a whole number from 0 to %2").arg(arg).arg(top);
  if (*i + 1 >= args.size()) {
    *error = range;
    return FileOptionParse::Refused;
  }
  const QString& text = args[*i + 1];
  bool ok = false;
  const int v = text.toInt(&ok, 10);
  // Digits only: no sign, blank or hexadecimal form is taken for a number.
  const bool digits = !text.isEmpty() && text.size() <= 3 &&
                      std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
  if (!ok || !digits || v < 0 || v > top) {
    *error = range + QStringLiteral(": ") + text;
    return FileOptionParse::Refused;
  }
  *target = v;
  *given = true;
  *i += 1;
  return FileOptionParse::Taken;
}

const char* fileOptionsUsage() {
  return "  --png-level N         zlib level of a PNG painting, 0 (none, fastest) to 9\n"
         "                        (smallest, slowest); default 1: fast, a few percent\n"
         "                        larger than the usual default level 6; refused for an\n"
         "                        OUTPUT of another format\n"
         "  --jpeg-quality N      quality of a JPEG painting, 0 to 100 (default 90);\n"
         "                        refused for an OUTPUT of another format\n"
         "  --to-srgb             write the painting (or --convert's OUT) in sRGB instead\n"
         "                        of the photo's colour profile: its colours converted\n"
         "                        and the sRGB profile stored; a CMYK or Lab photo's as\n"
         "                        RGB, in any format; a grey photo's stays grey, in the\n"
         "                        default grey profile (gamma 2.0, white D50)\n"
         "  --accept-partial      paint (or --convert) what a damaged (truncated) photo\n"
         "                        still holds and say so; without it such a photo is\n"
         "                        refused (status 3). A camera RAW file is developed\n"
         "                        whole or not at all, a PNG or TIFF file read so: a cut\n"
         "                        one is refused with it too, and said\n"
         "  --force               replace OUTPUT also when it is a symbolic link (the link,\n"
         "                        not what it points to), a read-only file or one of the\n"
         "                        files the run reads (below); without it such an OUTPUT\n"
         "                        is refused (status 7), when the run starts and again\n"
         "                        when the painting is written\n";
}

namespace {

// corvanta-host is an image editor, and an editor opens camera files: its
// format manager has the registry's camera RAW switch on (Corvanta, the
// filter's program, keeps it off).
class EditorFormats : public FF::FileFormatManager {
public:
  EditorFormats() : FF::FileFormatManager(FF::enabledNuvel(), FF::enabledPSD(), true, FF::enabledImages(), FF::enabledHDR()) {}
};

// The camera RAW formats: developed whole or not at all, so that
// --accept-partial does not apply to them.
bool isCameraFormat(const FF::FileFormatBase* format) {
  if (!format) return false;
  const FF::eFileType type = format->FileFormatType();
  return type != FF::ftPSB && type >= FF::ftDNG;
}

// The format of the manager's that reads `path` (the first that
// recognises its data), null for none or a file that cannot be opened.
const FF::FileFormatBase* readerOf(FF::FileFormatManager& manager, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  for (FF::FileFormatBase* format : manager.Formats()) {
    file.seek(0);
    if (format->CanLoadFile(&file)) return format;
  }
  return nullptr;
}

}  // namespace

const std::vector<LeftOutFormat>& leftOutFormats() {
  static const std::vector<LeftOutFormat> formats = {
      {FF::ftNuvel, "Nuvel"}, {FF::ftPSD, "PSD"}, {FF::ftPSB, "PSB"}, {FF::ftHDR, "Radiance HDR"}};
  return formats;
}

QString leftOutKind(const QString& path) {
  const QuietFramework quiet;
  EditorFormats ours;
  ours.SetSilentMode(true);
  if (readerOf(ours, path)) return QString();
  FF::FileFormatManager every(true, true, true, true, true);
  every.SetSilentMode(true);
  // Of the readers that take the data (the PSD reader takes PSB files too),
  // the one whose extensions hold the file's suffix, else the first.
  const FF::FileFormatBase* reader = nullptr;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QString suffix = QStringLiteral("*.") + QFileInfo(path).suffix().toLower();
  for (FF::FileFormatBase* format : every.Formats()) {
    file.seek(0);
    if (!format->CanLoadFile(&file)) continue;
    const bool named = QString::fromLatin1(format->SupportedExtensions()).toLower().contains(suffix + QLatin1Char(' ')) ||
                       QString::fromLatin1(format->SupportedExtensions()).toLower().contains(suffix + QLatin1Char(')'));
    if (!reader || named) reader = format;
    if (named) break;
  }
  if (!reader) return QString();
  for (const LeftOutFormat& format : leftOutFormats())
    if (format.type == reader->FileFormatType()) return QString::fromLatin1(format.kind);
  // A format left out and not named above: by the library's description.
  return QString::fromLatin1(reader->SupportedExtensions()).section(QStringLiteral(" ("), 0, 0);
}

QString leftOutText(const QString& path, const QString& kind) {
  return tr("%1 is a %2 picture, which this program does not open: it reads PNG, JPEG, BMP, TIFF and camera RAW "
            "files, and for a painting what Qt's readers take (GIF, ICO, PBM, PGM, PPM, XBM, XPM)")
      .arg(path, kind);
}

QString cameraPartialNote(const QString& path) {
  return tr("--accept-partial does not apply to the camera file %1: a camera file is developed whole or not at "
            "all, and one cut short is refused")
      .arg(path);
}

QString partialNote(const QString& path, PartialStage stage, bool qtReaders) {
  const QuietFramework quiet;
  EditorFormats manager;
  manager.SetSilentMode(true);
  // The reader that takes the file: one of the format manager's by the data;
  // else, for a file too damaged for the manager to know it, the manager's
  // reader of the kind Qt sees in it (a JPEG cut inside its header); else,
  // when Qt's readers take the file, Qt's.
  const FF::FileFormatBase* format = readerOf(manager, path);
  const QByteArray qtFormat = format ? QByteArray() : QImageReader(path).format();
  if (!format && !qtFormat.isEmpty())
    format = manager.GetCodec(QString::fromLatin1(qtFormat), FF::FileFormatManager::actionLoad, 0, true);
  QString name;
  bool readsOn = false;  // a reader that reads a cut file as far as it goes
  if (format) {
    if (isCameraFormat(format)) return stage == PartialStage::Before ? cameraPartialNote(path) : QString();
    const FF::eFileType type = format->FileFormatType();
    readsOn = type == FF::ftJPEG || type == FF::ftBMP;
    name = type == FF::ftPNG    ? QStringLiteral("PNG")
           : type == FF::ftTIFF ? QStringLiteral("TIFF")
           : type == FF::ftJPEG ? QStringLiteral("JPEG")
                                : QString::fromLatin1(format->Extension()).toUpper();
  } else {
    if (!qtReaders || qtFormat.isEmpty()) return QString();
    readsOn = qtFormat == "gif" || qtFormat == "xbm";
    name = QString::fromLatin1(qtFormat).toUpper();
  }
  if (stage == PartialStage::Before && !readsOn)
    return tr("--accept-partial does not apply to the %1 file %2: a %1 file is read whole or not at all, and one "
              "cut short is refused")
        .arg(name, path);
  if (stage == PartialStage::Refused && readsOn)
    return tr("--accept-partial does not apply to the %1 file %2 as it is: its reader reads on past some cuts only, "
              "and this file is refused all the same")
        .arg(name, path);
  return QString();
}

namespace {

std::string profileBytes(const DS::PixelPlane::ProfilePtr& profile) {
  std::string icc;
  if (profile) {
    QBuffer buffer;
    if (profile->Save(buffer)) icc = buffer.data().toStdString();
  }
  return icc;
}

std::int16_t modeOf(bool grey, int bytes) {
  return grey ? (bytes == 2 ? plugInModeGray16 : plugInModeGrayScale)
              : (bytes == 2 ? plugInModeRGB48 : plugInModeRGBColor);
}

}  // namespace

PhotoRead readPhotoHeader(const QString& path, PhotoData* header) {
  const QuietFramework quiet;
  EditorFormats manager;
  manager.SetSilentMode(true);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return PhotoRead::NotOurs;
  // The format the full read takes: the first of the manager's that
  // recognises the data.
  FF::FileFormatJpeg* jpeg = nullptr;
  for (FF::FileFormatBase* format : manager.Formats()) {
    file.seek(0);
    if (format->CanLoadFile(&file)) {
      jpeg = dynamic_cast<FF::FileFormatJpeg*>(format);
      break;
    }
  }
  if (!jpeg) return PhotoRead::NotOurs;
  // A file cut short (the usual damage) lacks the end-of-image marker: it is
  // read whole before the filter starts, so that its refusal stays one line
  // with no filter started.
  if (file.size() < 4 || !file.seek(file.size() - 2) || file.read(2) != QByteArray("\xFF\xD9", 2))
    return PhotoRead::NotOurs;
  file.seek(0);
  FF::ImageInfoStruct info;
  DS::PixelPlane::ProfilePtr profile;
  MetaDataPtr metadata(new Nuvel::Document::MetaData);
  if (!jpeg->ReadPlaneHeader(&file, info, profile, metadata)) return PhotoRead::NotOurs;
  // A size the document refuses is left to the full read, which reports it.
  if (info.width < 1 || info.height < 1 || info.width > kMaxSide || info.height > kMaxSide) return PhotoRead::NotOurs;
  const DS::ColorSpace space = DS::ColorSpace(info.colorModel);
  if (space != DS::csGray && space != DS::csRGB && space != DS::csCMYK) return PhotoRead::NotOurs;
  // Other colour spaces than grey and RGB are painted as RGB with the
  // default profile (as readPhotoData converts them).
  if (space == DS::csCMYK) profile = FF::DefaultProfile(DS::csRGB);
  const bool grey = space == DS::csGray;
  *header = PhotoData();
  header->width = info.width;
  header->height = info.height;
  header->planes = grey ? 1 : 3;
  header->bits = 8;
  header->mode = modeOf(grey, 1);
  header->icc = profileBytes(profile);
  resolutionOf(metadata, &header->hRes, &header->vRes);
  // a resolution the record cannot hold is the full read's to refuse
  if (!resolutionBeyondRecord(path, header->hRes, header->vRes).isEmpty()) return PhotoRead::NotOurs;
  return PhotoRead::Read;
}

PhotoRead readCmykTiff(const QString& path, PhotoData* photo, QString* error) {
  const QuietFramework quiet;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return PhotoRead::NotOurs;
  FF::FileFormatTiff format;
  FF::ImageInfoStruct info;
  if (!format.GetImageInfo(&file, info) || info.colorModel != DS::csCMYK)
    return PhotoRead::NotOurs;  // not a CMYK TIFF: the general reader takes it (and reports)
  const auto refuse = [&](const QString& why) {
    *error = tr("Cannot read the CMYK image %1: %2").arg(path, why);
    return PhotoRead::Failed;
  };
  if (info.width < 1 || info.height < 1 || info.width > kMaxSide || info.height > kMaxSide)
    return refuse(QStringLiteral("the image size is out of range"));
  file.seek(0);
  DS::PixelPlane plane;
  FF::ProfilePtr profile;
  MetaDataPtr metadata(new Nuvel::Document::MetaData);
  if (!format.LoadPlane(&file, plane, profile, metadata, nullptr, nullptr)) return refuse(format.ErrorText());
  if (plane.channelSet(DS::cfColor).colorSpace() != DS::csCMYK) return refuse(QStringLiteral("not a CMYK image"));
  if (!profile) profile = plane.profile();
  const int w = plane.width(), h = plane.height();
  const bool deep = plane.colorChannelType() != DS::ChannelType_u8;
  const int bytes = deep ? 2 : 1;
  const size_t rowSamples = static_cast<size_t>(w) * 4;
  *photo = PhotoData();
  photo->width = w;
  photo->height = h;
  photo->planes = 4;
  photo->bits = deep ? 16 : 8;
  photo->mode = deep ? plugInModeCMYK64 : plugInModeCMYKColor;
  // The editor keeps CMYK samples inverted (0 is full ink), as filters expect.
  FF::PlaneRowReader rows(plane, {DS::chCyan, DS::chMagenta, DS::chYellow, DS::chBlack}, bytes);
  if (!deep) {
    photo->bytes.resize(rowSamples * h);
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* row = rows.row(y);
      std::uint8_t* out = &photo->bytes[y * rowSamples];
      for (size_t i = 0; i < rowSamples; ++i) out[i] = static_cast<std::uint8_t>(255 - row[i]);
    }
  } else {
    photo->samples.resize(rowSamples * h);
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* row = rows.row(y);
      std::uint16_t* out = &photo->samples[y * rowSamples];
      for (size_t i = 0; i < rowSamples; ++i) {
        std::uint16_t v;
        std::memcpy(&v, row + 2 * i, 2);
        out[i] = static_cast<std::uint16_t>(32768 - (v * 32768u + 32767u) / 65535u);
      }
    }
  }
  photo->icc = profileBytes(profile);
  resolutionOf(metadata, &photo->hRes, &photo->vRes);
  *error = resolutionBeyondRecord(path, photo->hRes, photo->vRes);
  if (!error->isEmpty()) return PhotoRead::Failed;
  // What the reader had to say (an embedded profile it could not read).
  for (const QString& warning : format.LoadWarnings()) photo->notes << loadWarningNote(path, warning);
  auto kept = std::make_shared<PhotoFile>();
  kept->metadata = metadata;
  kept->profile = profile;
  photo->file = std::move(kept);
  return PhotoRead::Read;
}

QString loadWarningNote(const QString& path, const QString& warning) {
  return tr("warning for the image %1: %2").arg(path, warning);
}

// What a writer stored otherwise than given, to fit the output's format.
QString saveWarningNote(const QString& path, const QString& warning) {
  return tr("warning for the output %1: %2").arg(path, warning);
}

void sayNotes(const PhotoData& photo) {
  for (const QString& note : photo.notes) say(note);
}

PhotoRead readPhoto(const QString& path, const FileOptions& options, HostDocument& document, QString* error) {
  PhotoData photo;
  const PhotoRead read = readPhotoData(path, options, &photo, error);
  if (read == PhotoRead::Read) {
    sayNotes(photo);
    document.setPhoto(std::move(photo));
  }
  return read;
}

namespace {

PhotoRead readPhotoPlane(const QString& path, const FileOptions& options, PhotoData* photo, QString* error);

// The photo's tiles may go to the swap file (a tile memory cap): a full disk
// there fails the read, whatever the reader then makes of it, and is said.
QString swapFull(const QString& path) {
  const DS::SwapFile* swap = DS::SwapFile::instance();
  const QString folder = swap ? QFileInfo(swap->fileName()).absolutePath() : QDir::tempPath();
  const int error = swap ? swap->lastFullError() : 0;
  return tr("Cannot read the image %1: no room for the swap file in the temporary folder %2 (%3): free some "
            "space there or set TMPDIR to a folder with room")
      .arg(path, folder, QString::fromLocal8Bit(std::strerror(error ? error : ENOSPC)));
}

}  // namespace

PhotoRead readPhotoData(const QString& path, const FileOptions& options, PhotoData* photo, QString* error) {
  const DS::SwapFile* swap = DS::SwapFile::instance();
  const unsigned fullBefore = swap ? swap->fullWrites() : 0;
  try {
    const PhotoRead read = readPhotoPlane(path, options, photo, error);
    if (read == PhotoRead::Failed && swap && swap->fullWrites() != fullBefore) *error = swapFull(path);
    return read;
  } catch (const DS::SwapFileFull&) {
    *error = swapFull(path);
    return PhotoRead::Failed;
  }
}

namespace {

PhotoRead readPhotoPlane(const QString& path, const FileOptions& options, PhotoData* photo, QString* error) {
  const QuietFramework quiet;
  EditorFormats manager;
  manager.SetSilentMode(true);
  {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      *error = FF::UnopenedPictureText(path, file.errorString(), path);
      return PhotoRead::Failed;
    }
    bool known = false;
    for (FF::FileFormatBase* format : manager.Formats()) {
      file.seek(0);
      if (format->CanLoadFile(&file)) {
        known = true;
        break;
      }
    }
    if (!known) {
      // A camera RAW format the library knows by name only says that its
      // files are not supported (rather than leaving them to Qt's readers).
      const FF::FileFormatBase* named =
          manager.GetCodec(QFileInfo(path).suffix(), FF::FileFormatManager::actionLoad, 0, true);
      if (const auto* unread = dynamic_cast<const FF::UnreadRawFormat*>(named)) {
        *error = tr("%1 cannot be read: %2").arg(path, unread->NotSupportedText());
        return PhotoRead::Failed;
      }
      // A format of the library's that this editor leaves out: by its kind.
      const QString leftOut = leftOutKind(path);
      if (!leftOut.isEmpty()) {
        *error = leftOutText(path, leftOut);
        return PhotoRead::Failed;
      }
      return PhotoRead::NotOurs;
    }
  }

  DS::PixelPlane plane;
  MetaDataPtr metadata(new Nuvel::Document::MetaData);
  // Refused in the one form of every picture the program takes (the
  // window's), naming the file as it was given.
  if (!manager.LoadPlane(path, plane, metadata, nullptr, nullptr)) {
    *error = FF::UnreadPictureText(path, manager, path);
    return PhotoRead::Failed;
  }

  QStringList notes;
  const QString damage = value(metadata, "/TMP/FileHints", FF::kDamaged).toString();
  if (!damage.isEmpty()) {
    if (!options.acceptPartial) {
      *error = tr("%1 (--accept-partial paints what it holds)").arg(FF::DamagedPictureText(path, path));
      return PhotoRead::Failed;
    }
    notes << tr("the image %1 is damaged: %2; painting what it holds (--accept-partial)").arg(path, damage);
    metadata->rwGetSection("/TMP/FileHints")->DeleteValue(FF::kDamaged);
  }
  // Corrupt data that the decoder read on past (a stray byte before the
  // end, or most pixels wrong: it cannot tell) is painted as read, never in
  // silence.
  const QString corrupt = value(metadata, "/TMP/FileHints", FF::kCorruptData).toString();
  if (!corrupt.isEmpty()) {
    notes << tr("the image %1 is damaged: %2; painting it as read").arg(path, corrupt);
    metadata->rwGetSection("/TMP/FileHints")->DeleteValue(FF::kCorruptData);
  }
  // What the reader had to say of a photo it read in full (a camera RAW
  // file developed from legal but extreme values): painted, and said.
  for (const QString& warning : manager.LastWarnings()) notes << loadWarningNote(path, warning);

  if (plane.width() < 1 || plane.height() < 1 || plane.width() > kMaxSide || plane.height() > kMaxSide) {
    *error = tr("The image is too large: %1").arg(path);
    return PhotoRead::Failed;
  }
  const DS::ChannelType type = plane.colorChannelType();
  if (type != DS::ChannelType_u8 && type != DS::ChannelType_u16) {
    *error = tr("Cannot read the image %1: only 8 and 16-bit samples are painted").arg(path);
    return PhotoRead::Failed;
  }
  DS::ColorSpace space = plane.channelSet(DS::cfColor).colorSpace();
  if (space != DS::csGray && space != DS::csRGB) {
    // Other colour spaces (CMYK, Lab) are painted as RGB with the default
    // profile, as the colour engine converts them, and said: what sRGB
    // does not hold is clipped.
    notes << tr("the image %1 holds %2 colours, which the filter does not take: it is painted in sRGB, the colours "
                "sRGB does not hold clipped")
                 .arg(path, space == DS::csCMYK ? QStringLiteral("CMYK")
                            : space == DS::csLab ? QStringLiteral("Lab")
                                                 : tr("other"));
    DS::PixelPlane rgb(DS::ChannelSet::standardChannels(DS::csRGB, plane.hasChannel(DS::chAlpha)), type,
                       plane.size(), FF::DefaultProfile(DS::csRGB));
    DS::copyColorMatched(rgb, plane, plane.rect(), Nuvel::IPoint(0, 0));
    plane = rgb;
    space = DS::csRGB;
  }
  const bool grey = space == DS::csGray;
  const int bytes = type == DS::ChannelType_u16 ? 2 : 1;
  const int width = plane.width(), height = plane.height();

  // Transparency is kept when the photo has some: an alpha channel of the
  // colour's sample type with a sample below opaque.
  bool alpha = false;
  const unsigned opaque = bytes == 1 ? 255u : 65535u;
  // A uniform alpha channel (a reader's opaque fill, as JPEG's) is known
  // from its tiles' uniformity, without reading its samples.
  std::uint16_t uniform = 0;
  const bool opaqueFill = plane.hasChannel(DS::chAlpha) && plane.channelType(DS::chAlpha) == type &&
                          plane.channelReadOnly(DS::chAlpha)->isMonotone(&uniform) &&
                          (bytes == 1 ? reinterpret_cast<const std::uint8_t*>(&uniform)[0] : uniform) == opaque;
  if (!opaqueFill && plane.hasChannel(DS::chAlpha) && plane.channelType(DS::chAlpha) == type) {
    FF::PlaneRowReader rows(plane, {DS::chAlpha}, bytes);
    for (int y = 0; y < height && !alpha; ++y) {
      const std::uint8_t* row = rows.row(y);
      for (int x = 0; x < width && !alpha; ++x) {
        std::uint16_t v = row[x];
        if (bytes == 2) std::memcpy(&v, row + 2 * x, 2);
        alpha = v < opaque;
      }
    }
  }

  const std::vector<DS::Channel> order = channelOrder(grey, alpha);
  const int n = static_cast<int>(order.size());
  *photo = PhotoData();
  photo->width = width;
  photo->height = height;
  photo->planes = n;
  photo->bits = bytes * 8;
  photo->mode = modeOf(grey, bytes);
  photo->transparency = alpha;
  const size_t rowSamples = static_cast<size_t>(width) * n;
  // The plane's rows into the document's, a piece of whole tile rows per
  // worker (each piece reads its own tiles and writes its own rows).
  const int tileRows = (height + DS::DataChannel::TileSide - 1) / DS::DataChannel::TileSide;
  const int pieces = std::min(tileRows, Nuvel::ThreadPool::instance().workerCount());
  const auto eachPiece = [&](auto&& copyRows) {
    Nuvel::parallelForPieces(tileRows, pieces, [&](int first, int last) {
      FF::PlaneRowReader rows(plane, order, bytes);
      copyRows(rows, first * DS::DataChannel::TileSide, std::min(height, last * DS::DataChannel::TileSide));
    });
  };
  if (bytes == 1) {
    // 8-bit photos are held one byte a sample.
    photo->bytes.resize(rowSamples * height);
    eachPiece([&](FF::PlaneRowReader& rows, int top, int bottom) {
      for (int y = top; y < bottom; ++y) std::memcpy(&photo->bytes[y * rowSamples], rows.row(y), rowSamples);
    });
  } else {
    photo->samples.resize(rowSamples * height);
    eachPiece([&](FF::PlaneRowReader& rows, int top, int bottom) {
      for (int y = top; y < bottom; ++y) {
        const std::uint8_t* row = rows.row(y);
        std::uint16_t* out = &photo->samples[y * rowSamples];
        for (size_t i = 0; i < rowSamples; ++i) {
          std::uint16_t v;
          std::memcpy(&v, row + 2 * i, 2);
          out[i] = static_cast<std::uint16_t>((v * 32768u + 32767u) / 65535u);
        }
      }
    });
  }

  photo->icc = profileBytes(plane.profile());
  resolutionOf(metadata, &photo->hRes, &photo->vRes);
  *error = resolutionBeyondRecord(path, photo->hRes, photo->vRes);
  if (!error->isEmpty()) return PhotoRead::Failed;
  photo->notes = notes;
  auto file = std::make_shared<PhotoFile>();
  file->metadata = metadata;
  file->profile = plane.profile();
  photo->file = std::move(file);
  return PhotoRead::Read;
}

}  // namespace

namespace {

// The sample types by the levels they hold: 8-bit, 16-bit, single and
// double precision.
int precisionRank(DS::ChannelType type) {
  switch (type) {
    case DS::ChannelType_u8: return 1;
    case DS::ChannelType_u16: return 2;
    case DS::ChannelType_float: return 3;
    case DS::ChannelType_double: return 4;
    default: return 0;
  }
}

QString sampleKind(DS::ChannelType type) {
  switch (type) {
    case DS::ChannelType_u8: return tr("8-bit");
    case DS::ChannelType_u16: return tr("16-bit");
    case DS::ChannelType_float: return tr("32-bit floating-point");
    default: return tr("64-bit floating-point");
  }
}

// The samples a loaded image's file stores, from the reader's
// "/TMP/FileHints" (TIFF: "StoredBitsPerSample", "StoredSampleFormat"), when
// the plane's type does not tell them (32-bit integers read as floating
// point); else empty.
QString storedSampleKind(const MetaDataPtr& metadata) {
  const int bits = value(metadata, "/TMP/FileHints", "StoredBitsPerSample").toInt();
  const int format = value(metadata, "/TMP/FileHints", "StoredSampleFormat").toInt();
  if (bits <= 0) return QString();
  if (format == 3) return bits == 32 ? sampleKind(DS::ChannelType_float)
                        : bits == 64 ? sampleKind(DS::ChannelType_double)
                                     : tr("%1-bit floating-point").arg(bits);
  if (bits == 8) return sampleKind(DS::ChannelType_u8);
  if (bits == 16) return sampleKind(DS::ChannelType_u16);
  return tr("%1-bit integer").arg(bits);
}

// The precision rank (as precisionRank) of the samples a loaded image's
// file stores where the plane's type holds fewer levels: 64-bit floating
// point, and integers of more than 24 bits (read as 32-bit floating point,
// whose 24 bits of mantissa hold fewer levels); else 0.
int storedPrecisionRank(const MetaDataPtr& metadata) {
  const int bits = value(metadata, "/TMP/FileHints", "StoredBitsPerSample").toInt();
  const int format = value(metadata, "/TMP/FileHints", "StoredSampleFormat").toInt();
  if (format == 3) return bits > 32 ? precisionRank(DS::ChannelType_double) : 0;
  return bits > 24 ? precisionRank(DS::ChannelType_double) : 0;
}

// Whether 16-bit samples hold a value that 8 bits do not: the library
// takes v to (v + 127) / 257 and back to 257 times that, so the multiples
// of 257 alone come back.
bool beyondEightBits(const DS::PixelPlane& plane) {
  std::vector<DS::Channel> channels;
  for (const DS::Channel channel : plane.channelSet(DS::cfColor | DS::cfAlpha))
    if (plane.channelType(channel) == DS::ChannelType_u16) channels.push_back(channel);
  if (channels.empty()) return false;
  FF::PlaneRowReader rows(plane, channels, 2);
  const size_t count = static_cast<size_t>(plane.width()) * channels.size();
  for (int y = 0; y < plane.height(); ++y) {
    const std::uint8_t* row = rows.row(y);
    for (size_t i = 0; i < count; ++i) {
      std::uint16_t v;
      std::memcpy(&v, row + 2 * i, 2);
      if (v % 257 != 0) return true;
    }
  }
  return false;
}

// A profile as the user knows it: its description, else its colour space.
QString profileName(const DS::PixelPlane::ProfilePtr& profile) {
  if (!profile) return tr("none");
  if (const QString* description = profile->Tag<QString>(Nuvel::CMM::icSigProfileDescriptionTag))
    if (!description->trimmed().isEmpty()) return description->trimmed();
  return tr("without a name");
}

// What a save loses of the image, said on stderr before it is written
// (`painting` names the painting, else the image converted): transparency
// (`transparent` and the format stores none: lfAlpha),
// and precision, when the format stores fewer levels a sample than the
// plane's type holds (16-bit samples that are all 8-bit levels, multiples
// of 257, lose nothing; floating-point samples written as integers are
// always said). `stored`, when given, names the samples the image's file
// stores, said in place of the plane's type; `storedRank` is their
// precision rank where the plane's type holds fewer levels (a 64-bit
// floating-point TIFF read as 32-bit floating point), else 0.
void sayLost(const QString& path, const FF::FileSaveOptionsBase& options, const DS::PixelPlane& plane,
             bool transparent, bool painting, const QString& stored = QString(), int storedRank = 0) {
  if (transparent && options.lostFeatures.testFlag(FF::lfAlpha))
    say(painting ? tr("%1 stores no transparency: the painting is flattened onto white").arg(path)
                 : tr("%1 stores no transparency: the image is flattened onto white").arg(path));
  // A profile the format cannot store: the writer converts the colours
  // into the default profile of the colours it stores.
  const bool profileDropped = options.presentFeatures.testFlag(FF::bcProfile) &&
                              (options.lostFeatures.testFlag(FF::lfProfile) ||
                               !options.usedFeatures.testFlag(FF::bcProfile)) &&
                              !options.lostFeatures.testFlag(FF::lfColorSpace);
  FF::ProfilePtr own = plane.profile();
  if (own) FF::FileFormatBase::VerificationProfile(own, plane.channelSet(DS::cfColor).colorSpace());
  const DS::ColorSpace space = plane.channelSet(DS::cfColor).colorSpace();
  // the profile the file's colours stand for without the painting's (its
  // format's row of written colours)
  const DS::PixelPlane::ProfilePtr target =
      options.codec ? FF::UnwrittenProfile(options.codec->FileFormatType(), options.codec->TrueColorSpace(space))
                    : FF::DefaultProfile(space);
  if (profileDropped && own && own != FF::DefaultProfile(space) && own != target) {
    say((painting ? tr("%1 cannot store the painting's colour profile \"%2\": its colours are converted into \"%3\"")
                  : tr("%1 cannot store the image's colour profile \"%2\": its colours are converted into \"%3\""))
            .arg(path, profileName(plane.profile()), profileName(target)));
  }
  const DS::ChannelType from = plane.colorChannelType();
  const DS::ChannelType to = options.codec ? options.codec->TrueChannelType(from) : from;
  if (precisionRank(to) >= std::max(precisionRank(from), storedRank)) return;
  if (from == DS::ChannelType_u16 && to == DS::ChannelType_u8 && !beyondEightBits(plane)) return;
  say(painting ? tr("%1 stores %2 samples: the painting's %3 samples are rounded to them")
                     .arg(path, sampleKind(to), sampleKind(from))
               : tr("%1 stores %2 samples: the image's %3 samples are rounded to them")
                     .arg(path, sampleKind(to), stored.isEmpty() ? sampleKind(from) : stored));
}

bool isCmyk(const HostDocument& document) {
  return document.imageMode() == plugInModeCMYKColor || document.imageMode() == plugInModeCMYK64;
}

// The document's rows into `target` (made with the document's size, depth
// and channels: its colours, CMYK uninverted, and its transparency), a piece
// of whole tile rows per worker (each piece writes its own tiles).
void fillFromDocument(const HostDocument& document, DS::PixelPlane& target) {
  const int width = document.width(), height = document.height();
  const bool cmyk = isCmyk(document);
  const bool alpha = !cmyk && document.hasTransparency();
  const int n = document.planes();
  const bool grey = !cmyk && (alpha ? n - 1 : n) == 1;
  const int bytes = document.bits() == 16 ? 2 : 1;
  const int tileRows = (height + DS::DataChannel::TileSide - 1) / DS::DataChannel::TileSide;
  const int pieces = std::min(tileRows, Nuvel::ThreadPool::instance().workerCount());
  const std::vector<DS::Channel> order =
      cmyk ? std::vector<DS::Channel>{DS::chCyan, DS::chMagenta, DS::chYellow, DS::chBlack}
           : channelOrder(grey, alpha);
  Nuvel::parallelForPieces(tileRows, pieces, [&](int firstTileRow, int lastTileRow) {
    const int top = firstTileRow * DS::DataChannel::TileSide;
    const int bottom = std::min(height, lastTileRow * DS::DataChannel::TileSide);
    FF::PlaneRowWriter rows(target, order, bytes, false, top);
    for (int y = top; y < bottom; ++y) {
      std::uint8_t* row = rows.row();
      const size_t count = static_cast<size_t>(width) * n;
      if (const std::uint8_t* in8 = document.row8(y)) {
        if (cmyk)
          for (size_t i = 0; i < count; ++i) row[i] = static_cast<std::uint8_t>(255 - in8[i]);
        else
          std::memcpy(row, in8, count);
      } else {
        const std::uint16_t* in = document.row16(y);
        for (size_t i = 0; i < count; ++i) {
          if (bytes == 1) {
            const unsigned v = std::min<unsigned>(in[i], 255u);
            row[i] = static_cast<std::uint8_t>(cmyk ? 255 - v : v);
          } else {
            const unsigned h = std::min<unsigned>(in[i], 32768u);
            const std::uint16_t v = static_cast<std::uint16_t>(((cmyk ? 32768 - h : h) * 65535u + 16384u) / 32768u);
            std::memcpy(row + 2 * i, &v, 2);
          }
        }
      }
      rows.commit();
    }
  });
}

bool isTiffName(const QString& extension) {
  return extension.compare(QLatin1String("tif"), Qt::CaseInsensitive) == 0 ||
         extension.compare(QLatin1String("tiff"), Qt::CaseInsensitive) == 0;
}

QString cmykOnlyTiff(const QString& path) {
  return tr("A CMYK image is written as TIFF (--to-srgb writes it as RGB in any format): %1").arg(path);
}

}  // namespace

bool outputAccepted(const QString& path, const FileOptions& options, const HostDocument& document, QString* error) {
  if (!isCmyk(document)) return true;
  const QString extension = QFileInfo(path).suffix();
  if (isTiffName(extension) || options.toSrgb) return true;
  *error = cmykOnlyTiff(path);
  return false;
}

PhotoWrite writePainting(const QString& path, const FileOptions& options, const HostDocument& document,
                         QString* error) {
  const QuietFramework quiet;
  EditorFormats manager;
  manager.SetSilentMode(true);
  const QString extension = QFileInfo(path).suffix();
  if (!manager.IsSupportedExtension(extension, FF::FileFormatManager::actionSave)) return PhotoWrite::NotOurs;

  const int width = document.width(), height = document.height();
  // CMYK documents hold their ink inverted (0 is full ink); their painting
  // is CMYK TIFF, or RGB in the default profile with --to-srgb.
  const bool cmyk = isCmyk(document);
  if (cmyk && !isTiffName(extension) && !options.toSrgb) {
    *error = cmykOnlyTiff(path);
    return PhotoWrite::Failed;
  }
  const bool alpha = !cmyk && document.hasTransparency();
  const int n = document.planes();
  const bool grey = !cmyk && (alpha ? n - 1 : n) == 1;
  const int bytes = document.bits() == 16 ? 2 : 1;
  const DS::ColorSpace space = cmyk ? DS::csCMYK : grey ? DS::csGray : DS::csRGB;
  const DS::ChannelType type = bytes == 2 ? DS::ChannelType_u16 : DS::ChannelType_u8;
  const std::shared_ptr<PhotoFile>& photo = document.photoFile();
  DS::PixelPlane::ProfilePtr profile = photo ? photo->profile : DS::PixelPlane::ProfilePtr();
  if (cmyk && !profile) profile = FF::DefaultProfile(DS::csCMYK);

  DS::PixelPlane plane(DS::ChannelSet::standardChannels(space, alpha), type, Nuvel::ISize(width, height), profile);
  const auto fill = [&](DS::PixelPlane& target) { fillFromDocument(document, target); };
  // An 8-bit PNG painting without transparency may be written straight from
  // the document's rows: the plane is filled only if the writer's options
  // need its samples.
  const bool fromRows = !options.toSrgb && !alpha && bytes == 1 && height > 0 && document.row8(0) &&
                        extension.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
  if (!fromRows) fill(plane);

  if (options.toSrgb && cmyk) {
    DS::PixelPlane rgb(DS::ChannelSet::standardChannels(DS::csRGB, false), type, plane.size(),
                       FF::DefaultProfile(DS::csRGB));
    DS::copyColorMatched(rgb, plane, plane.rect(), Nuvel::IPoint(0, 0));
    plane = rgb;
  } else if (options.toSrgb) {
    // grey goes into the greys OUTPUT's readers take it in without a profile
    const FF::FileFormatBase* writer = manager.GetCodec(extension, FF::FileFormatManager::actionSave, 0, true);
    DS::PixelPlane::ProfilePtr target =
        writer ? FF::UnwrittenProfile(writer->FileFormatType(), space) : FF::DefaultProfile(space);
    // a painting without a profile is in the default one
    const DS::PixelPlane::ProfilePtr own = profile ? profile : FF::DefaultProfile(space);
    if (target && own && own != target) {
      DS::PixelPlane converted(plane.channelSet(DS::cfAll), type, plane.size(), target);
      DS::copyColorMatched(converted, plane, plane.rect(), Nuvel::IPoint(0, 0));
      plane = converted;
    } else if (target) {
      plane.setProfile(target);
    }
  }

  MetaDataPtr metadata = photo && photo->metadata ? photo->metadata : MetaDataPtr(new Nuvel::Document::MetaData);
  FF::SaveOptionsPtr saveOptions = manager.GetNativeSaveOptions(path, plane, metadata);
  if (!saveOptions) {
    *error = tr("Cannot write the image %1: %2").arg(path, manager.LastErrorText());
    return PhotoWrite::Failed;
  }
  if (fromRows) {
    auto* png = dynamic_cast<FF::FileSaveOptionsPNG*>(saveOptions.get());
    if (png && saveOptions->codec && !saveOptions->codec->ConvertsData(saveOptions) && png->bitDepth == 8) {
      png->rows = [&document](int y) { return document.row8(y); };
      png->rowChannels = static_cast<unsigned>(n);
    } else {
      fill(saveOptions->plane);
    }
  }
  if (auto* png = dynamic_cast<FF::FileSaveOptionsPNG*>(saveOptions.get()))
    png->compressionLevel = static_cast<unsigned>(options.pngLevel);
  else if (auto* jpeg = dynamic_cast<FF::FileSaveOptionsJpeg*>(saveOptions.get()))
    jpeg->quality = static_cast<unsigned>(options.jpegQuality);
  else if (auto* tiffOptions = dynamic_cast<FF::FileSaveOptionsTiff*>(saveOptions.get()))
    if (tiffOptions->compressionMask & 0x02) tiffOptions->compression = 5;  // LZW
  // A signal while the painting is written removes the temporary file the
  // manager writes, never the file already at the target.
  manager.SetTemporaryFileListener(document.temporaryFileListener());
  sayLost(path, *saveOptions, plane, alpha, true);
  if (!manager.Save(saveOptions, nullptr)) {
    *error = tr("Cannot write the image %1: %2").arg(path, manager.LastErrorText());
    return PhotoWrite::Failed;
  }
  for (const QString& warning : manager.LastWarnings()) say(saveWarningNote(path, warning));
  return PhotoWrite::Written;
}

namespace {

// What a format that Qt's writers write (and the format manager does not)
// holds of a painting: transparency (none, every level, or only full
// transparency), colours (RGB, grey, or black and white), and a largest
// side (0: any). Samples are 8-bit, and no colour profile is stored.
struct QtFormat {
  const char* suffix;
  enum Alpha { NoAlpha, FullAlpha, OnOffAlpha } alpha;
  enum Colours { Rgb, Grey, BlackWhite } colours;
  int largestSide;
};

const QtFormat kQtFormats[] = {
    {"ico", QtFormat::FullAlpha, QtFormat::Rgb, 256},
    {"xpm", QtFormat::OnOffAlpha, QtFormat::Rgb, 0},    {"ppm", QtFormat::NoAlpha, QtFormat::Rgb, 0},
    {"pgm", QtFormat::NoAlpha, QtFormat::Grey, 0},      {"pbm", QtFormat::NoAlpha, QtFormat::BlackWhite, 0},
    {"xbm", QtFormat::NoAlpha, QtFormat::BlackWhite, 0},
};

// The entry of `suffix` when Qt here writes it, else null.
const QtFormat* qtFormat(const QString& suffix) {
  const QByteArray name = suffix.toLower().toLatin1();
  const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
  for (const QtFormat& f : kQtFormats)
    if (name == f.suffix && writable.contains(name)) return &f;
  return nullptr;
}

}  // namespace

bool fileOptionsApply(const QString& path, const FileOptions& options, QString* error) {
  if (!options.pngLevelGiven && !options.jpegQualityGiven) return true;
  const QuietFramework quiet;
  EditorFormats manager;
  manager.SetSilentMode(true);
  const FF::FileFormatBase* writer =
      manager.GetCodec(QFileInfo(path).suffix(), FF::FileFormatManager::actionSave, 0, true);
  const FF::eFileType type = writer ? writer->FileFormatType() : FF::eFileType(-1);
  if (options.pngLevelGiven && type != FF::ftPNG) {
    *error = tr("--png-level applies to a PNG image only, and %1 is none").arg(path);
    return false;
  }
  if (options.jpegQualityGiven && type != FF::ftJPEG) {
    *error = tr("--jpeg-quality applies to a JPEG image only, and %1 is none").arg(path);
    return false;
  }
  return true;
}

bool outputFormatKnown(const QString& path, bool qtToo, QString* error) {
  const QString extension = QFileInfo(path).suffix();
  const QuietFramework quiet;
  EditorFormats manager;
  manager.SetSilentMode(true);
  if (!extension.isEmpty() && (manager.IsSupportedExtension(extension, FF::FileFormatManager::actionSave) ||
                               (qtToo && qtFormat(extension))))
    return true;
  *error = extension.isEmpty()
               ? tr("Cannot write the image %1: its name has no suffix to name its format (.png, .jpg, .tif ...)")
                     .arg(path)
               : tr("Cannot write the image %1: no format for .%2").arg(path, extension);
  return false;
}

bool qtPaintingImage(const QString& path, const FileOptions& options, const HostDocument& document, QImage* image,
                     QString* error) {
  const QtFormat* format = qtFormat(QFileInfo(path).suffix());
  if (!format) {
    outputFormatKnown(path, true, error);
    return false;
  }
  const bool cmyk = isCmyk(document);
  if (cmyk && !options.toSrgb) {
    *error = cmykOnlyTiff(path);
    return false;
  }
  const int width = document.width(), height = document.height();
  const bool alpha = !cmyk && document.hasTransparency();
  const int n = document.planes();
  const bool grey = !cmyk && (alpha ? n - 1 : n) == 1;
  const DS::ColorSpace space = cmyk ? DS::csCMYK : grey ? DS::csGray : DS::csRGB;
  const DS::ChannelType type = document.bits() == 16 ? DS::ChannelType_u16 : DS::ChannelType_u8;
  const std::shared_ptr<PhotoFile>& photo = document.photoFile();
  DS::PixelPlane::ProfilePtr profile = photo ? photo->profile : DS::PixelPlane::ProfilePtr();
  if (cmyk && !profile) profile = FF::DefaultProfile(DS::csCMYK);
  DS::PixelPlane plane(DS::ChannelSet::standardChannels(space, alpha), type, Nuvel::ISize(width, height), profile);
  fillFromDocument(document, plane);

  // No colour profile is stored: the colours go into the default profile
  // (said unless --to-srgb asked for it), CMYK into RGB (--to-srgb only).
  const DS::ColorSpace stored = cmyk ? DS::csRGB : space;
  // Readers of these formats take their samples as sRGB (greys as sRGB greys).
  const DS::PixelPlane::ProfilePtr target = FF::SrgbAssumedProfile(stored);
  FF::ProfilePtr own = profile;
  if (!cmyk) FF::FileFormatBase::VerificationProfile(own, space);  // the default's colours count as the default
  if (!own) own = FF::DefaultProfile(space);  // none stands for the default
  if (target && own && own != target) {
    if (!options.toSrgb && !cmyk && own != FF::DefaultProfile(space))
      say(tr("%1 cannot store the painting's colour profile \"%2\": its colours are converted into \"%3\"")
              .arg(path, profileName(profile), profileName(target)));
    DS::PixelPlane converted(DS::ChannelSet::standardChannels(stored, alpha), type, plane.size(), target);
    DS::copyColorMatched(converted, plane, plane.rect(), Nuvel::IPoint(0, 0));
    if (alpha) converted.addChannel(DS::chAlpha, DS::DataChannel(*plane.channelReadOnly(DS::chAlpha), type));
    plane = converted;
  }
  // 8-bit samples.
  if (type == DS::ChannelType_u16) {
    if (beyondEightBits(plane))
      say(tr("%1 stores %2 samples: the painting's %3 samples are rounded to them")
              .arg(path, sampleKind(DS::ChannelType_u8), sampleKind(DS::ChannelType_u16)));
    DS::PixelPlane eight(plane.channelSet(DS::cfAll), DS::ChannelType_u8, plane.size(), plane.profile());
    for (const DS::Channel channel : plane.channelSet(DS::cfAll))
      if (const DS::DataChannel* source = plane.channelReadOnly(channel))
        eight.addChannel(channel, DS::DataChannel(*source, DS::ChannelType_u8));
    plane = eight;
  }
  // Transparency: kept where the format holds it, else flattened onto white.
  bool keepAlpha = alpha && format->alpha != QtFormat::NoAlpha;
  if (alpha && format->alpha == QtFormat::NoAlpha) {
    say(tr("%1 stores no transparency: the painting is flattened onto white").arg(path));
    FF::FileFormatBase::UniteWithWhite(plane);
  }
  const bool rgb = stored == DS::csRGB;
  const std::vector<DS::Channel> order = channelOrder(!rgb, keepAlpha);
  FF::PlaneRowReader rows(plane, order, 1);
  QImage out(width, height, keepAlpha ? QImage::Format_ARGB32 : rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
  std::int64_t partial = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rows.row(y);
    uchar* line = out.scanLine(y);
    if (!keepAlpha) {
      std::memcpy(line, row, static_cast<size_t>(width) * (rgb ? 3 : 1));
      continue;
    }
    const int k = rgb ? 4 : 2;
    QRgb* argb = reinterpret_cast<QRgb*>(line);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = row + k * x;
      int r = p[0], g = rgb ? p[1] : p[0], b = rgb ? p[2] : p[0], a = p[k - 1];
      // A format of full transparency only: a pixel partly transparent is
      // flattened onto white, a wholly transparent one stays so.
      if (format->alpha == QtFormat::OnOffAlpha && a > 0 && a < 255) {
        ++partial;
        r = (r * a + 255 * (255 - a) + 127) / 255;
        g = (g * a + 255 * (255 - a) + 127) / 255;
        b = (b * a + 255 * (255 - a) + 127) / 255;
        a = 255;
      }
      argb[x] = qRgba(r, g, b, a);
    }
  }
  if (partial > 0)
    say(tr("%1 stores no partial transparency: its %2 partly transparent pixels are flattened onto white")
            .arg(path)
            .arg(partial));
  if (format->colours == QtFormat::Grey && rgb)
    say(tr("%1 stores grey samples only: the painting's colours are turned into grey").arg(path));
  if (format->colours == QtFormat::BlackWhite)
    say(tr("%1 stores black and white pixels only: the painting is dithered to them").arg(path));
  if (format->largestSide > 0 && (width > format->largestSide || height > format->largestSide)) {
    // As Qt's writer scales it.
    const QSize scaled = QSize(width, height).scaled(format->largestSide, format->largestSide, Qt::KeepAspectRatio);
    say(tr("%1 stores at most %2 x %2 pixels: the painting of %3 x %4 is scaled down to %5 x %6")
            .arg(path)
            .arg(format->largestSide)
            .arg(width)
            .arg(height)
            .arg(scaled.width())
            .arg(scaled.height()));
  }
  *image = out;
  return true;
}

namespace {

// --to-srgb on an image of any kind: RGB, CMYK and Lab colours converted
// into the default RGB profile (sRGB), grey into the default grey one (as
// the painting is; sRGB greys where `writer`'s files stand for them without
// a profile), with the profile set; alpha and the other channels kept
// as they are. Colours already in the default profile (or in none, which
// stands for it) only get it set.
void toDefaultProfile(DS::PixelPlane& plane, const FF::FileFormatBase* writer) {
  const DS::ColorSpace space = plane.channelSet(DS::cfColor).colorSpace();
  const DS::ColorSpace into = space == DS::csGray ? DS::csGray : DS::csRGB;
  const FF::ProfilePtr target = writer ? FF::UnwrittenProfile(writer->FileFormatType(), into) : FF::DefaultProfile(into);
  if (!target) return;
  FF::ProfilePtr own = plane.profile();
  if (own) FF::FileFormatBase::VerificationProfile(own, space);
  if (space == into && (!own || own == target)) {
    plane.setProfile(target);
    return;
  }
  DS::PixelPlane converted(DS::ChannelSet::standardChannels(into, false), plane.colorChannelType(), plane.size(),
                           target);
  DS::copyColorMatched(converted, plane, plane.rect(), Nuvel::IPoint(0, 0));
  for (const DS::Channel channel : plane.channelSet(DS::cfAll))
    if (channel > DS::chIndexed && !converted.hasChannel(channel))
      if (const DS::DataChannel* source = plane.channelReadOnly(channel)) converted.addChannel(channel, *source);
  plane = converted;
}

}  // namespace


ConvertResult convertImage(const QString& in, const QString& out, const FileOptions& options, QString* error) {
  const QuietFramework quiet;
  EditorFormats manager;
  manager.SetSilentMode(true);
  const QString extension = QFileInfo(out).suffix();
  if (!outputFormatKnown(out, false, error)) return ConvertResult::NoWriter;
  const QString tooLong = nameTooLong(out);
  if (!tooLong.isEmpty()) {
    *error = tr("Cannot write the image %1: %2").arg(out, tooLong);
    return ConvertResult::NotWritten;
  }
  DS::PixelPlane plane;
  MetaDataPtr metadata(new Nuvel::Document::MetaData);
  if (!manager.LoadPlane(in, plane, metadata, nullptr, nullptr)) {
    // A camera RAW format the library knows by name only says so.
    const auto* unread = dynamic_cast<const FF::UnreadRawFormat*>(
        manager.GetCodec(QFileInfo(in).suffix(), FF::FileFormatManager::actionLoad, 0, true));
    // A picture only Qt's readers take (GIF, ICO, PBM ...) is painted through
    // them, but not converted: said so, not as no picture at all.
    QByteArray qtFormat =
        !unread && manager.LastErrorKind() == FF::ErrorKind::BadFileFormat && !readerOf(manager, in)
            ? QImageReader(in).format()
            : QByteArray();
    if (!qtFormat.isEmpty() &&
        manager.GetCodec(QString::fromLatin1(qtFormat), FF::FileFormatManager::actionLoad, 0, true))
      qtFormat.clear();  // a kind the library reads: this file it could not
    const QString leftOut = unread ? QString() : leftOutKind(in);
    *error = unread ? tr("%1 cannot be read: %2").arg(in, unread->NotSupportedText())
             : !leftOut.isEmpty() ? leftOutText(in, leftOut)
             : !qtFormat.isEmpty()
                 ? tr("%1 is a %2 picture, which --convert does not open: it converts what the image library reads "
                      "(PNG, JPEG, BMP, TIFF and camera RAW files); a painting reads it through Qt's readers")
                       .arg(in, QString::fromLatin1(qtFormat).toUpper())
                 : FF::UnreadPictureText(in, manager, in);
    return ConvertResult::Unreadable;
  }
  // A damaged photo as the painting takes it: a cut one refused unless
  // --accept-partial, corrupt data converted as read; said either way.
  const QString damage = value(metadata, "/TMP/FileHints", FF::kDamaged).toString();
  if (!damage.isEmpty()) {
    if (!options.acceptPartial) {
      *error = tr("%1 (--accept-partial converts what it holds)").arg(FF::DamagedPictureText(in, in));
      return ConvertResult::Unreadable;
    }
    say(tr("the image %1 is damaged: %2; converting what it holds (--accept-partial)").arg(in, damage));
    metadata->rwGetSection("/TMP/FileHints")->DeleteValue(FF::kDamaged);
  }
  const QString corrupt = value(metadata, "/TMP/FileHints", FF::kCorruptData).toString();
  if (!corrupt.isEmpty()) {
    say(tr("the image %1 is damaged: %2; converting it as read").arg(in, corrupt));
    metadata->rwGetSection("/TMP/FileHints")->DeleteValue(FF::kCorruptData);
  }
  for (const QString& warning : manager.LastWarnings()) say(loadWarningNote(in, warning));
  // A CMYK or Lab image goes into a format that holds its colours, or into
  // RGB with --to-srgb only (which clips the colours sRGB does not hold), as
  // a CMYK photo's painting does.
  const DS::ColorSpace space = plane.channelSet(DS::cfColor).colorSpace();
  if ((space == DS::csCMYK || space == DS::csLab) && !options.toSrgb) {
    const FF::FileFormatBase* writer = manager.GetCodec(extension, FF::FileFormatManager::actionSave, 0, true);
    if (writer && writer->TrueColorSpace(space) != space) {
      *error = space == DS::csCMYK
                   ? tr("Cannot write the CMYK image into %1, which stores no CMYK colours (--to-srgb writes it as "
                        "RGB in any format)")
                         .arg(out)
                   : tr("Cannot write the Lab image into %1, which stores no Lab colours (--to-srgb writes it as "
                        "RGB in any format)")
                         .arg(out);
      return ConvertResult::NotWritten;
    }
  }
  // --to-srgb: the colours into sRGB as the painting takes them there.
  if (options.toSrgb) toDefaultProfile(plane, manager.GetCodec(extension, FF::FileFormatManager::actionSave, 0, true));
  FF::SaveOptionsPtr saveOptions = manager.GetNativeSaveOptions(out, plane, metadata);
  if (!saveOptions) {
    *error = tr("Cannot write the image %1: %2").arg(out, manager.LastErrorText());
    return ConvertResult::NotWritten;
  }
  if (auto* png = dynamic_cast<FF::FileSaveOptionsPNG*>(saveOptions.get()))
    png->compressionLevel = static_cast<unsigned>(options.pngLevel);
  else if (auto* jpeg = dynamic_cast<FF::FileSaveOptionsJpeg*>(saveOptions.get()))
    jpeg->quality = static_cast<unsigned>(options.jpegQuality);
  // The framework counts transparency when some alpha sample lies below
  // opaque (an opaque alpha is one uniform value).
  sayLost(out, *saveOptions, plane, true, false, storedSampleKind(metadata), storedPrecisionRank(metadata));
  if (!manager.Save(saveOptions, nullptr)) {
    *error = tr("Cannot write the image %1: %2").arg(out, manager.LastErrorText());
    return ConvertResult::NotWritten;
  }
  for (const QString& warning : manager.LastWarnings()) say(saveWarningNote(out, warning));
  return ConvertResult::Converted;
}

bool isPhoto(const QString& path, const QString& photo) {
  if (path.isEmpty() || photo.isEmpty()) return false;
  // The photo under another name (the same name, another path to it, a hard
  // link, a link at either name) is the same file on the same device.
  struct stat out {}, in {};
  return ::stat(QFile::encodeName(path).constData(), &out) == 0 &&
         ::stat(QFile::encodeName(photo).constData(), &in) == 0 && out.st_dev == in.st_dev && out.st_ino == in.st_ino;
}

const RunInput* outputInput(const QString& path, const RunInputs& inputs) {
  if (QFileInfo(path).isSymLink()) return nullptr;
  for (const RunInput& input : inputs)
    if (isPhoto(path, input.path)) return &input;
  return nullptr;
}

bool replacesEntry(const QString& path, const QString& input) {
  // The directory entry each name ends at: its folder (device and inode)
  // and its last name, every link of `input` followed.
  char resolved[PATH_MAX];
  if (!::realpath(QFile::encodeName(input).constData(), resolved)) return false;
  const QFileInfo target(QFile::decodeName(resolved)), out(path);
  if (target.fileName() != out.fileName()) return false;
  struct stat a {}, b {};
  return ::stat(QFile::encodeName(target.absolutePath()).constData(), &a) == 0 &&
         ::stat(QFile::encodeName(out.absolutePath()).constData(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

QString forcedOverInput(const QString& path, const RunInput& input) {
  auto tr = [](const char* text) { return QCoreApplication::translate("corvanta-host", text); };
  const InputKindInfo& info = inputKindInfo(input.kind);
  // The painting is written beside OUTPUT and renamed over its name: another
  // name of the same file (a hard link) keeps the old bytes.
  if (!replacesEntry(path, input.path))
    return tr("writing the painting to %1, a hard link of %2 %3 (--force): only the name %1 gets the painting, "
              "%3 keeps its bytes")
        .arg(path, tr(info.noun), input.path);
  return tr(info.replaced).arg(input.path);
}

QString protectedOutput(const QString& path, const QString& photo) {
  return photo.isEmpty() ? protectedOutput(path, RunInputs{}) : protectedOutput(path, RunInputs{{InputKind::Photo, photo}});
}

QString protectedOutput(const QString& path, const RunInputs& inputs) {
  auto tr = [](const char* text) { return QCoreApplication::translate("corvanta-host", text); };
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  if (::lstat(name.constData(), &st) != 0) return QString();
  // A link at OUTPUT is replaced itself, never what it points to: it is
  // said as a link below, also one to the photo or another input.
  if (const RunInput* input = outputInput(path, inputs)) {
    const QString noun = tr(inputKindInfo(input->kind).noun);
    return path == input->path ? tr("%1 is %2 itself").arg(path, noun) : tr("%1 is %2 %3 itself").arg(path, noun, input->path);
  }
  if (S_ISLNK(st.st_mode)) {
    char to[4096];
    const ssize_t n = ::readlink(name.constData(), to, sizeof to - 1);
    const QString where = n > 0 ? QFile::decodeName(QByteArray(to, int(n))) : QStringLiteral("?");
    return tr("%1 is a symbolic link to %2").arg(path, where);
  }
  // root may write anything: there the mode's write bits decide.
  if (S_ISREG(st.st_mode) &&
      (::access(name.constData(), W_OK) != 0 || (::geteuid() == 0 && (st.st_mode & 0222) == 0)))
    return tr("%1 is read-only").arg(path);
  return QString();
}

QString nameTooLong(const QString& path) {
  const QFileInfo target(path);
  const QByteArray name = QFile::encodeName(target.fileName());
  const QByteArray folder = QFile::encodeName(target.absolutePath());
  errno = 0;
  const long most = ::pathconf(folder.constData(), _PC_NAME_MAX);
  if (most <= 0 || name.size() <= most) return QString();
  return QCoreApplication::translate("corvanta-host",
                                     "its name is %1 bytes long, and the file system of the folder %2 takes names "
                                     "of at most %3 (%4)")
      .arg(name.size())
      .arg(target.absolutePath())
      .arg(most)
      .arg(QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
}

QString outputProblem(const QString& path, bool replaceProtected, const QString& photo) {
  return photo.isEmpty() ? outputProblem(path, replaceProtected, RunInputs{})
                         : outputProblem(path, replaceProtected, RunInputs{{InputKind::Photo, photo}});
}

QString outputProblem(const QString& path, bool replaceProtected, const RunInputs& inputs) {
  auto tr = [](const char* text) { return QCoreApplication::translate("corvanta-host", text); };
  const QFileInfo target(path);
  if (target.isDir() && !target.isSymLink()) return tr("%1 is a folder").arg(path);
  const QString tooLong = nameTooLong(path);
  if (!tooLong.isEmpty()) return tr("%1 cannot be written: %2").arg(target.fileName(), tooLong);
  if (!replaceProtected) {
    const QString why = protectedOutput(path, inputs);
    if (!why.isEmpty()) return why;
  }
  const QString folder = target.absolutePath();
  if (!QFileInfo(folder).isDir()) return tr("the folder %1 does not exist").arg(folder);
  // The writer makes a new file beside the target and renames it: try that.
  QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".corvanta-host.XXXXXX")));
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    const int error = errno;
    return tr("cannot write into the folder %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(error)));
  }
  ::close(fd);
  ::unlink(name.constData());
  return QString();
}

QString recoveryPath(const QString& folder, const QString& path) {
  QDir().mkpath(folder);
  const QFileInfo target(path);
  const QString stem = QDir(folder).filePath(target.completeBaseName() + QLatin1Char('-') +
                                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
  const QString suffix = target.suffix().isEmpty() ? QString() : QLatin1Char('.') + target.suffix();
  QString candidate = stem + suffix;
  for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
    candidate = stem + QLatin1Char('-') + QString::number(n) + suffix;
  return candidate;
}

}  // namespace CorvantaHost
