#pragma once
// corvanta-host's image editor stand-in: one document of interleaved planes
// and the filter record an image editor would hand a filter plug-in.
//
// The callbacks of the record are plain C functions; they reach the one
// current document through a process-wide pointer (one filter runs at a
// time). Every rectangle, plane range, handle and size that reaches the
// callbacks is checked: a bad one is refused with paramErr, never followed.
//
// Samples: 8-bit 0..255, 16-bit 0..32768 (the host range).

#include "host/RunInputs.h"
#include "platform/FilterInterface.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace CorvantaHost {

struct HostHandle {
  std::vector<char> bytes;
  int locks = 0;
};

// One descriptor entry: key, type and the value's bytes.
struct DescriptorEntry {
  std::uint32_t key;
  std::uint32_t type;
  std::string value;
};
std::string serializeDescriptor(const std::vector<DescriptorEntry>& entries);
// False when the bytes are not a descriptor (every length is checked) or
// hold more than Nuvel::kMaxParameterRecords records (params/ParamTree.h).
bool parseDescriptor(const std::string& bytes, std::vector<DescriptorEntry>* entries);
// The text form of a recorded action: one record a line, "CODE TYPE VALUE",
// CODE four characters or 0x and eight hex digits, TYPE long (a 32-bit
// decimal), bool (0 or 1) or TEXT (the rest of the line, UTF-8; "\\" is a
// backslash, "\n" a line break). Empty lines and lines starting with "#"
// are skipped. False with the line and the reason in `error` otherwise
// (more than Nuvel::kMaxParameterRecords records among them). `lines`, when
// given, gets the line number of each entry.
bool parseDescriptorText(const std::string& text, std::vector<DescriptorEntry>* entries, std::string* error,
                         std::vector<int>* lines = nullptr);

// How the photo is read and the painting written (host options).
struct FileOptions {
  // zlib level (0 stored .. 9 smallest) of a PNG painting. Level 1 writes a
  // 12 MP painting several times faster than the library's default 6 for a
  // file a few percent larger (docs/speed.md).
  static constexpr int kDefaultPngLevel = 1;
  // Quality (0..100) of a JPEG painting.
  static constexpr int kDefaultJpegQuality = 90;

  bool acceptPartial = false;  // paint what a damaged file still holds
  bool toSrgb = false;         // write the painting in sRGB, not the photo's profile
  int pngLevel = kDefaultPngLevel;
  int jpegQuality = kDefaultJpegQuality;
  // --force: the painting may replace a symbolic link (the link itself, not
  // what it points to) or a read-only file at OUTPUT; without it both are
  // refused, when the run starts and again when the painting is written.
  bool replaceProtected = false;
  // Whether --png-level and --jpeg-quality were given: each applies to a
  // painting of its format only, and is refused for another.
  bool pngLevelGiven = false;
  bool jpegQualityGiven = false;
};

// What the photo's file carried besides its pixels (profile, metadata), kept
// for the written painting; defined by the file reader (HostFile.cpp).
struct PhotoFile;
// A photo as the file reader gives it (HostFile.h).
struct PhotoData;

class HostDocument {
public:
  enum class Mode { Advance, ChannelPorts };

  // Reads an image (PNG, JPEG and BMP through the format readers, CMYK TIFF
  // through the TIFF reader, other files through QImage); false with a message on
  // failure. A photo whose header tells its size, mode, profile and
  // resolution (JPEG) is decoded on another thread: load returns once the
  // header is read, so that the filter can be started meanwhile, and the
  // first request for pixels (or awaitPixels) waits for the decode.
  bool load(const QString& path, QString* error);
  // The absolute path of the photo load() was given (empty before); the
  // filter reads it as the document's title.
  const QString& sourcePath() const { return sourcePath_; }
  // Where the painting will be written once the filter's calls end; the
  // filter may ask whether that can be done (the property
  // propResultCannotBeSaved, answered by outputProblem) before its window
  // closes. Empty: not asked for, the property is unknown.
  // `inputs`: the files the run reads (RunInputs.h), none of which OUTPUT
  // may be without --force.
  void setOutputPath(const QString& path, const RunInputs& inputs) {
    outputPath_ = path;
    runInputs_ = inputs;
  }
  const QString& outputPath() const { return outputPath_; }
  const RunInputs& runInputs() const { return runInputs_; }
  // Waits for the decode that load started, if any, and takes its samples.
  // False with the message the read gave (load's messages) when it failed;
  // the document then holds blank samples of the header's size, its abort
  // test says yes and save refuses.
  bool awaitPixels(QString* error = nullptr);
  // Whether the decode has ended and failed (no waiting).
  bool photoFailed() const { return !decoder_.joinable() && !decodeOk_; }
  // The photo of the file reader (HostFile.cpp).
  void setPhoto(PhotoData photo);
  // Makes a document from samples (tests): planes interleaved per pixel,
  // the colour planes of `imageMode` and, with `transparency`, one more.
  void setImage(int width, int height, int planes, int bits, std::int16_t imageMode,
                std::vector<std::uint16_t> samples, bool transparency = false);
  // The same for an 8-bit document held in one byte a sample (the photo
  // reader's form: half the memory of the 16-bit form).
  void setImage8(int width, int height, int planes, std::int16_t imageMode, std::vector<std::uint8_t> samples,
                 bool transparency = false);
  // Writes the document: the photo's format readers' writers with its
  // profile and metadata (or converted to sRGB), CMYK as TIFF.
  bool save(const QString& path, QString* error) const;
  void setFileOptions(const FileOptions& options) { fileOptions_ = options; }
  // Told the name of the temporary file save writes beside its target just
  // before it is made, and an empty name once it is renamed or removed (the
  // host registers it for removal when a signal ends it, so that no moment
  // of the write leaves it behind).
  void setTemporaryFileListener(std::function<void(const QString&)> listener) {
    temporaryListener_ = std::move(listener);
  }
  const std::function<void(const QString&)>& temporaryFileListener() const { return temporaryListener_; }
  const FileOptions& fileOptions() const { return fileOptions_; }

  int width() const { return width_; }
  int height() const { return height_; }
  // Every plane, the transparency plane (last) included.
  int planes() const { return planes_; }
  bool hasTransparency() const { return transparency_; }
  int bits() const { return bits_; }
  std::int16_t imageMode() const { return imageMode_; }
  std::uint16_t sample(int x, int y, int plane) const;
  // Row y's samples (width x planes, interleaved) in the form the document
  // is held in: row8 for a document set by setImage8, else row16; the other
  // gives null.
  const std::uint8_t* row8(int y) const {
    return bytes_.empty() ? nullptr : &bytes_[static_cast<size_t>(y) * width_ * planes_];
  }
  const std::uint16_t* row16(int y) const {
    return samples_.empty() ? nullptr : &samples_[static_cast<size_t>(y) * width_ * planes_];
  }

  // The document's colour profile (ICC bytes, empty when it has none), as
  // the filter record offers it.
  void setIccProfile(std::string bytes) { icc_ = std::move(bytes); }
  const std::string& iccProfile() const { return icc_; }
  // Pixels per inch.
  void setResolution(double horizontal, double vertical);
  double horizontalResolution() const { return hRes_; }
  double verticalResolution() const { return vRes_; }
  void setPhotoFile(std::shared_ptr<PhotoFile> file) { photo_ = std::move(file); }
  const std::shared_ptr<PhotoFile>& photoFile() const { return photo_; }

  // Fills the filter record. `mode` chooses the pixel transfer offered.
  void prepareRecord(Mode mode);
  FilterRecord* record() { return &record_; }
  AboutRecord* aboutRecord() { return &about_; }

  // Commits the rows the plug-in wrote into the last output rectangle.
  void commitOutput();

  // Handles of the host (tests and the state files use them).
  Handle newHandle(const std::string& bytes);
  bool isHandle(Handle h) const;
  std::string handleBytes(Handle h) const;
  void disposeHandle(Handle h);
  size_t liveHandles() const { return handles_.size(); }

  // The scripting descriptor given to the filter (replay) and the one it left.
  void setDescriptor(const std::string& bytes, std::int16_t playInfo);
  bool recordedDescriptor(std::string* bytes) const;
  void setParameters(const std::string& bytes);
  bool parameterBytes(std::string* bytes) const;

  void setCancel(bool cancel) { cancel_ = cancel; }
  // An older editor: no progress, abort, colour services or resources, and
  // properties only through the obsolete single procedure.
  void makeMinimal();
  int progressCalls() const { return progressCalls_; }
  // Called with every progress report of the filter (done of total, as the
  // filter gives them), on the thread of the filter call.
  void setProgressListener(std::function<void(std::int32_t, std::int32_t)> listener) {
    progressListener_ = std::move(listener);
  }
  int advanceCalls() const { return advanceCalls_; }
  // Host callbacks (other than advanceState) that found a rectangle of the
  // record still set: a filter's requests must leave them cleared.
  int staleRectangles() const { return staleRects_; }
  // The last advanceState refusal (tests).
  std::string lastRefusal() const { return lastRefusal_; }

  static HostDocument* current();
  HostDocument();
  ~HostDocument();
  HostDocument(const HostDocument&) = delete;
  HostDocument& operator=(const HostDocument&) = delete;

  // Callback bodies (public for the C trampolines).
  OSErr advanceState();
  OSErr readPixels(PIChannelPort port, const VRect* rect, const PixelMemoryDesc* dest, VRect* wrote);
  OSErr writePixels(PIChannelPort port, const VRect* rect, const PixelMemoryDesc* source);
  void progress(std::int32_t done, std::int32_t total);
  bool abortRequested() const { return cancel_; }
  std::map<std::uint32_t, std::vector<Handle>>& resources() { return resources_; }
  std::set<Handle>& handleSet() { return handles_; }
  void refuse(const std::string& why) { lastRefusal_ = why; }

private:
  bool loadThroughQImage(const QString& path, QString* error);
  bool saveThroughQImage(const QString& path, QString* error) const;
  // Checks the rectangle and planes and copies them into `buf` (rows with
  // 16 bytes of padding); with no `data`, only checks.
  bool serveRect(const Rect& r, int lo, int hi, int bytesPerSample, std::vector<unsigned char>& buf,
                 void** data, std::int32_t* rowBytes, bool mask);
  int bytesPerSample() const { return bits_ / 8; }
  // Sample `index` of the interleaved samples, in whichever form is held.
  std::uint16_t at(size_t index) const { return bytes_.empty() ? samples_[index] : bytes_[index]; }
  void store(size_t index, std::uint16_t v) {
    if (bytes_.empty()) samples_[index] = v;
    else bytes_[index] = static_cast<std::uint8_t>(v);
  }

  // The decode started by load: its thread, what it read and how it ended.
  void startDecode(const QString& path, PhotoData header);
  std::thread decoder_;
  std::unique_ptr<PhotoData> decoded_;
  std::unique_ptr<PhotoData> header_;
  bool decodeOk_ = true;
  QString decodeError_;
  QString decodePath_;
  QString sourcePath_;
  QString outputPath_;
  RunInputs runInputs_;

  int width_ = 0, height_ = 0, planes_ = 0, bits_ = 8;
  bool transparency_ = false;
  std::int16_t imageMode_ = plugInModeRGBColor;
  std::vector<std::uint16_t> samples_;  // 16-bit documents and the other readers
  std::vector<std::uint8_t> bytes_;      // 8-bit documents of setImage8
  std::string icc_;
  double hRes_ = 72, vRes_ = 72;
  std::shared_ptr<PhotoFile> photo_;
  FileOptions fileOptions_;
  std::function<void(const QString&)> temporaryListener_;
  Handle iccHandle_ = nullptr;

  FilterRecord record_{};
  AboutRecord about_{};
  ReadImageDocumentDesc doc_{};
  std::vector<ReadChannelDesc> channels_;
  PIDescriptorParameters descriptorParameters_{};
  Str255 errorString_{};
  int newer_ = 1;

  std::vector<unsigned char> inBuf_, outBuf_, maskBuf_;
  Rect pendingOut_{0, 0, 0, 0};
  int pendingLo_ = 0, pendingHi_ = -1;
  bool outPending_ = false;

  std::set<Handle> handles_;
  std::map<std::uint32_t, std::vector<Handle>> resources_;
  bool cancel_ = false;
  int progressCalls_ = 0;
  std::function<void(std::int32_t, std::int32_t)> progressListener_;
  int advanceCalls_ = 0;
  int staleRects_ = 0;
  std::string lastRefusal_;
};

}  // namespace CorvantaHost
