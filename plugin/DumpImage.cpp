#include "plugin/DumpImage.h"

#include "RPC/RpcProcess.h"
#include "plugin/ThunkSelectors.h"
#include "plugin/ThunkState.h"

#include <fcntl.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <strings.h>

namespace Nuvel {
namespace Thunk {

namespace {
unsigned long g_stamp = 0;

// libtiff must not print on its own or end the process: errors are collected.
void tiffSilent(const char*, const char*, va_list) {}
}  // namespace

bool dumpImageValueEnabled(const std::string& value) { return strcasecmp(value.c_str(), "yes") == 0; }

bool dumpImageEnabled() {
  std::string value;
  return pluginBundleString("DumpImage", &value) && dumpImageValueEnabled(value);
}

std::string dumpFileName(bool input) {
  const std::string folder = RPC::GetLogPath();
  if (folder.empty()) return std::string();  // no home folder: nowhere to dump
  RPC::CreatePath(folder.c_str());
  if (input) g_stamp = static_cast<unsigned long>(std::time(nullptr));
  char name[200];
  std::snprintf(name, sizeof name, "%s/ImageDump-%lu-%s.tiff", folder.c_str(), g_stamp, input ? "in" : "out");
  return name;
}

void dumpInputImage(FilterRecord* record) { DumpImage(true, record, dumpFileName(true)); }
void dumpOutputImage(FilterRecord* record) { DumpImage(false, record, dumpFileName(false)); }

bool DumpImage(bool input, FilterRecord* record, const std::string& path) {
  std::fprintf(stderr, "DumpImage input=%d to %s \n", input ? 1 : 0, path.c_str());
  if (!record || path.empty()) return false;
  unsigned char saved[kFilterRecordCoreSize];
  std::memcpy(saved, record, sizeof saved);
  bool written = false;
  do {
    const Rect all = record->filterRect;
    const Rect none{0, 0, 0, 0};
    record->inRect = input ? all : none;
    record->outRect = input ? none : all;
    record->maskRect = none;
    record->inLoPlane = record->outLoPlane = 0;
    record->inHiPlane = record->outHiPlane = static_cast<std::int16_t>(record->planes - 1);
    if (!record->advanceState) {
      std::fprintf(stderr, "advanceState error: %d\n", -1);
      break;
    }
    const OSErr err = record->advanceState();
    if (err != 0) {
      std::fprintf(stderr, "advanceState error: %d\n", err);
      break;
    }
    const int width = all.right - all.left, height = all.bottom - all.top;
    const std::int32_t rowBytes = input ? record->inRowBytes : record->outRowBytes;
    const unsigned char* data = static_cast<const unsigned char*>(input ? record->inData : record->outData);
    int bits = 0, photometric = 0;
    switch (record->imageMode) {
      case plugInModeGrayScale: bits = 8; photometric = PHOTOMETRIC_MINISBLACK; break;
      case plugInModeGray16: bits = 16; photometric = PHOTOMETRIC_MINISBLACK; break;
      case plugInModeRGBColor: bits = 8; photometric = PHOTOMETRIC_RGB; break;
      case plugInModeRGB48: bits = 16; photometric = PHOTOMETRIC_RGB; break;
      case plugInModeCMYKColor: bits = 8; photometric = PHOTOMETRIC_SEPARATED; break;
      case plugInModeCMYK64: bits = 16; photometric = PHOTOMETRIC_SEPARATED; break;
      default: break;
    }
    if (!bits) {
      std::fprintf(stderr, "Unknown color space\n");
      break;
    }
    std::fprintf(stderr, "params: width=%d height=%d depth=%d scan=%d space=%d channels=%d data=%p\n", width,
                 height, bits, rowBytes, record->imageMode, record->planes, static_cast<const void*>(data));
    const long long row = static_cast<long long>(width) * record->planes * bits / 8;
    if (width <= 0 || height <= 0 || record->planes <= 0 || !data || rowBytes < row) {
      std::fprintf(stderr, "DumpImage: the host's buffer does not hold the image\n");
      break;
    }
    // Our own file only: created exclusively, never through a link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      std::fprintf(stderr, "DumpImage: cannot create %s\n", path.c_str());
      break;
    }
    TIFFErrorHandler oldError = TIFFSetErrorHandler(tiffSilent);
    TIFFErrorHandler oldWarning = TIFFSetWarningHandler(tiffSilent);
    TIFF* tif = TIFFFdOpen(fd, path.c_str(), "w");
    bool ok = tif != nullptr;
    if (tif) {
      TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
      TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
      TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(bits));
      TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(record->planes));
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, static_cast<uint16_t>(photometric));
      TIFFSetField(tif, TIFFTAG_PLANARCONFIG, static_cast<uint16_t>(PLANARCONFIG_CONTIG));
      TIFFSetField(tif, TIFFTAG_COMPRESSION, static_cast<uint16_t>(COMPRESSION_LZW));
      TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
      const int extras = record->planes - colorPlaneCount(record->imageMode);
      if (extras > 0 && extras <= 8) {
        uint16_t kinds[8];
        for (int i = 0; i < extras; ++i) kinds[i] = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, static_cast<uint16_t>(extras), kinds);
      }
      for (int y = 0; ok && y < height; ++y)
        ok = TIFFWriteScanline(tif, const_cast<unsigned char*>(data + static_cast<size_t>(y) * rowBytes),
                               static_cast<uint32_t>(y), 0) == 1;
      TIFFClose(tif);
    } else {
      ::close(fd);
    }
    TIFFSetErrorHandler(oldError);
    TIFFSetWarningHandler(oldWarning);
    if (!ok) {
      std::fprintf(stderr, "DumpImage: writing %s failed\n", path.c_str());
      ::unlink(path.c_str());
      break;
    }
    std::fprintf(stderr, "Dump: [ %s ]\n", path.c_str());
    written = true;
  } while (false);
  std::memcpy(record, saved, sizeof saved);
  return written;
}

}  // namespace Thunk
}  // namespace Nuvel
