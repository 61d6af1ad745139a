#pragma once
// corvanta-host's photo reader and painting writer over the project's file
// framework (PNG, JPEG, BMP and whatever else the format manager knows):
// the document gets the photo upright (EXIF orientation applied), its
// profile, resolution and metadata, and the painting is written with them.

#include "host/HostDocument.h"
#include "host/RunInputs.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CorvantaHost {

// The host options of reading and writing: "--accept-partial",
// "--to-srgb", "--png-level N" (0..9) and "--jpeg-quality N" (0..100).
// `args[*i]` is looked at; NotFile when it is none of them, Taken when it is
// one (set in `options`, *i moved past its value), Refused with a one-line
// message naming the option and its range when its value is missing or not
// a whole number within the range.
enum class FileOptionParse { NotFile, Taken, Refused };
FileOptionParse fileOption(const QStringList& args, int* i, FileOptions* options, QString* error);
// The usage lines of those options.
const char* fileOptionsUsage();
// Whether the format options given apply to an OUTPUT at `path`:
// --png-level to a PNG one only, --jpeg-quality to a JPEG one only. False
// with the message naming the option and the output otherwise.
bool fileOptionsApply(const QString& path, const FileOptions& options, QString* error);

// A photo as the reader gives it to the document: size, planes, mode,
// samples (8-bit in `bytes`, 16-bit in `samples`, interleaved), profile,
// resolution and what the file carried besides.
struct PhotoData {
  int width = 0, height = 0, planes = 0, bits = 8;
  std::int16_t mode = 0;
  bool transparency = false;
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint16_t> samples;
  std::string icc;
  double hRes = 72, vRes = 72;
  std::shared_ptr<PhotoFile> file;
  // What the reader has to say of a photo it read, one line each: a
  // damaged photo painted all the same (cut short, with --accept-partial;
  // its data corrupt), and the load's warnings (loadWarningNote). Said on
  // stderr when the document takes the photo.
  QStringList notes;
};

// The note of one of the format manager's warnings on a photo it read
// (LastWarnings: a camera RAW file developed from legal but extreme
// values), as the painting and --convert say it.
QString loadWarningNote(const QString& path, const QString& warning);
// What --accept-partial is said to do for the camera RAW file `path`:
// nothing (a camera file is developed whole or not at all).
QString cameraPartialNote(const QString& path);
// The one rule of what is said of --accept-partial for the photo `path`
// (painted or converted): Before it is read, for a file whose reader takes
// it whole or not at all (a camera file, PNG, TIFF, and Qt's readers but
// GIF and XBM), that the option does not apply; when the read has Refused
// it all the same, for a file whose reader reads on past some cuts (JPEG,
// BMP, GIF, XBM), that it did not apply to this one. Empty where nothing is
// to be said (and for a file no reader takes; without `qtReaders`, as for
// --convert, which opens the image library's formats only, Qt's readers
// take none).
enum class PartialStage { Before, Refused };
QString partialNote(const QString& path, PartialStage stage, bool qtReaders);
// "warning for the output PATH: WARNING": what the writer of PATH stored
// otherwise than given, to fit its format (the manager's LastWarnings after
// a save).
QString saveWarningNote(const QString& path, const QString& warning);
// Says the photo's notes on stderr, one "corvanta-host: " line each.
void sayNotes(const PhotoData& photo);

enum class PhotoRead { Read, Failed, NotOurs };
// Reads `path` into `photo`, as readPhoto does.
PhotoRead readPhotoData(const QString& path, const FileOptions& options, PhotoData* photo, QString* error);
// What readPhotoData will give for `path` but the samples and the photo's
// file, from the file's header alone, for the files whose header tells it
// all (JPEG; they hold no transparency): Read, or NotOurs for any other
// file and whenever the header alone cannot tell (a file that cannot be
// opened, a size the document refuses, a JPEG that does not end with its
// end-of-image marker and so is likely cut short): readPhotoData reports
// those.
PhotoRead readPhotoHeader(const QString& path, PhotoData* header);
// Reads `path` into `document`. NotOurs when no format of the manager
// recognises the data (the caller may try another reader); Failed with a
// one-line message in `error` when the file is unreadable, of an unsupported
// kind, or damaged (truncated) without options.acceptPartial. A damaged file
// that is accepted, and one whose data the decoder found corrupt and read
// on past, are announced on stderr (the photo's notes).
PhotoRead readPhoto(const QString& path, const FileOptions& options, HostDocument& document, QString* error);

// Reads a CMYK TIFF file (8 or 16-bit samples, held inverted as filters
// expect) with its profile, resolution and metadata. NotOurs when `path` is
// not a CMYK TIFF; Failed with a one-line message when it is one that
// cannot be read.
PhotoRead readCmykTiff(const QString& path, PhotoData* photo, QString* error);

enum class PhotoWrite { Written, Failed, NotOurs };
// Writes `document` to `path` in the format of its extension with the
// photo's profile and metadata (options.toSrgb: converted into the default
// RGB or grey profile), keeping depth, grey or colour, and transparency
// where the format stores it (otherwise it is flattened onto white, said on
// stderr). A CMYK document is written as CMYK TIFF, or converted into the
// default RGB profile with options.toSrgb (then in any format). The
// manager writes a temporary file beside `path` and renames it over `path`;
// the document's temporary-file listener hears of it. NotOurs when the
// manager has no writer for the extension.
PhotoWrite writePainting(const QString& path, const FileOptions& options, const HostDocument& document,
                         QString* error);

// Whether a painting of `document` (its size and mode known: loaded, its
// samples perhaps still decoding) can be written to `path` at all, before
// anything is painted: false with the message the write would give when it
// would be refused for the document's kind (a CMYK document into anything
// but TIFF without options.toSrgb).
bool outputAccepted(const QString& path, const FileOptions& options, const HostDocument& document, QString* error);

// Whether a writer takes `path`'s suffix: one of the format manager's, or
// with `qtToo` one of Qt's here (ico, cur, pbm, pgm, ppm, xbm, xpm), which a
// painting may be written in. False with the message --convert gives ("no
// format for .gif"; a name without a suffix) when none does: said before
// anything is read or painted.
bool outputFormatKnown(const QString& path, bool qtToo, QString* error);

// The painting of `document` as the 8-bit QImage that Qt's writer of
// `path`'s suffix is given, saying on stderr what that format does not hold
// (one line each): no colour profile (the colours converted into the default
// one, unless options.toSrgb asked for it), 8-bit samples, transparency
// (flattened onto white, only its partly transparent pixels where the format
// holds full transparency alone: xpm), colours (grey only: pgm; black and
// white, dithered: pbm, xbm) and size (at most 256 x 256 pixels, scaled
// down: ico, cur). A CMYK document is converted into RGB with
// options.toSrgb only, else refused. False with a message when no writer of
// Qt's takes the suffix.
bool qtPaintingImage(const QString& path, const FileOptions& options, const HostDocument& document, QImage* image,
                     QString* error);

// Whether `path` names the file `photo` names: the same device and inode,
// links followed at both names (the same name, another path to it, a hard
// link, a symbolic link at either). False when either is missing or empty.
bool isPhoto(const QString& path, const QString& photo);

// Why a painting written to `path` would replace what must not be replaced
// without --force, empty when nothing is in the way: `path` is the photo
// `photo` itself and no link (isPhoto: "PATH is the photo itself", "PATH is
// the photo PHOTO itself"), a symbolic link (any, also one
// to nowhere, also one to the photo, which is replaced itself: "PATH is a
// symbolic link to TARGET") or a regular file its user may not write ("PATH
// is read-only"; for root, one without any write bit). An empty `photo`
// checks the rest only.
QString protectedOutput(const QString& path, const QString& photo = QString());
// The same against every file of `inputs`: "PATH is the signature picture
// S itself" for the first input OUTPUT is (links followed at both names).
QString protectedOutput(const QString& path, const RunInputs& inputs);
// The input of `inputs` that OUTPUT `path` is (isPhoto, and no link at
// `path`), nullptr when none.
const RunInput* outputInput(const QString& path, const RunInputs& inputs);
// Whether writing a new file at `path` and renaming it over that name
// replaces what `input` names (the same directory entry, reached through any
// links of `input`'s own name), false for a hard link: another name of the
// same file, which keeps its bytes when OUTPUT's name gets the painting.
bool replacesEntry(const QString& path, const QString& input);
// What --force says when OUTPUT is the input `input`: "replacing the photo
// P with its painting (--force)", or for a hard link of it what happens
// ("writing the painting to OUT, a hard link of the photo P (--force): only
// the name OUT gets the painting, P keeps its bytes").
QString forcedOverInput(const QString& path, const RunInput& input);

// Why no file can be made at `path` because its name is longer than the
// file system of its folder takes (NAME_MAX, in bytes), empty when it fits.
QString nameTooLong(const QString& path);

// Why the painting cannot be written to `path` now, empty when it can: a
// folder has taken its name, it is a link or a read-only file and
// `replaceProtected` (--force) is not given (protectedOutput, with `photo`), its folder is
// missing, or no new file can be made in that folder (the reason the system
// gives, "Permission denied"), or its name is too long (nameTooLong). A
// file is made there and removed again, as the writer's temporary file
// would be.
QString outputProblem(const QString& path, bool replaceProtected, const QString& photo = QString());
QString outputProblem(const QString& path, bool replaceProtected, const RunInputs& inputs);

// A file name for a painting that could not be written to `path`: in
// `folder` (made when missing), `path`'s base name with the date and time
// and its suffix ("t-20261229-071502.png", "-2" and on when taken).
QString recoveryPath(const QString& folder, const QString& path);

// The library's formats this editor's format manager leaves out, as the
// program does (it offers them to no one), each with the name of its kind:
// a photo or --convert IN of one is refused by that kind (leftOutText), in
// every mode, rather than as no picture at all. The type is the library's
// eFileType.
struct LeftOutFormat {
  int type;
  const char* kind;  // "Radiance HDR"
};
const std::vector<LeftOutFormat>& leftOutFormats();
// The kind of `path` when one of the library's formats reads it and this
// editor's manager has none that does, else empty (a format left out that
// leftOutFormats does not name: the library's description of it).
QString leftOutKind(const QString& path);
// "p.psd is a PSD picture, which this program does not open: it reads ..."
QString leftOutText(const QString& path, const QString& kind);

enum class ConvertResult { Converted, Unreadable, NoWriter, NotWritten };
// `corvanta-host --convert IN OUT`: opens IN through the format manager
// (every format the library reads, camera RAW files developed) and saves it
// as OUT in the format of its extension (PNG, JPEG, TIFF ...), without the
// plug-in. The PNG level and JPEG quality of `options` apply. A damaged IN
// (the reader's "Damaged" hint: cut short) is Unreadable, as for a
// painting, unless options.acceptPartial, which converts what it holds and
// says so on stderr; IN whose data the decoder found corrupt is converted
// as read, said on stderr, as are the load's warnings (loadWarningNote).
ConvertResult convertImage(const QString& in, const QString& out, const FileOptions& options, QString* error);

}  // namespace CorvantaHost
