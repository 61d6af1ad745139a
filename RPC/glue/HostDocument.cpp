/*
 * Answers questions about the open document by reading the current filter record on each call, so
 * results follow the record when it changes. Two switches turn the image mode into a bit depth and
 * a colour space, and plane count and pixel format build on them. The colour profile is the
 * exception: it is read through the handle wrappers of HostServices, tested against the mode,
 * possibly swapped for a default, and then kept in a function-local cache until it is reset.
 */
#include "RPC/glue/HostDocument.h"

#include "RPC/glue/HostServices.h"

#include "colorstorage/ProfileRegistry.h"
#include "datastorage/ChannelSet.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>

namespace Nuvel {
namespace Host {

using namespace DataStorage;
using namespace CMM;

unsigned hostSig = 0;
void setHostSig(unsigned sig) { hostSig = sig; }

namespace {
FilterRecord& fr() { return *filterRecord; }

// Null means undecided. Callers get a reference, so assigning through it changes the cached
// profile itself.
CMM::cProfile::ptr_t& cache() {
  static CMM::cProfile::ptr_t profile;
  return profile;
}

// The colour engine's registered defaults ("*Gray22", "*sRGB", "*CMYK", "*Lab").
CMM::cProfile::ptr_t builtIn(ColorSpace space) {
  if (space == csNone) return CMM::cProfile::ptr_t();
  cManagerCMM_Profile* registry = ManagerCMM_Profile();
  return registry ? registry->GetDefault(space) : CMM::cProfile::ptr_t();
}

// Holds the optional override for defaults; while it is empty, builtIn is used.
std::function<CMM::cProfile::ptr_t(ColorSpace)>& source() {
  static std::function<CMM::cProfile::ptr_t(ColorSpace)> s;
  return s;
}

// p must not be null. A profile without the tag gives an empty string, which matches none of the
// names tested in DocumentProfile.
QString description(const CMM::cProfile::ptr_t& p) {
  const QString* d = p->Tag<QString>(icSigProfileDescriptionTag);
  return d ? *d : QString();
}
}  // namespace

IRect documentBounds() { return IRect(0, 0, fr().wholeSize.h, fr().wholeSize.v); }

std::pair<double, double> dpiResolution() {
  // The record stores 16.16 fixed point: 4718592 / 65536.0 is 72 dpi. Dividing by a double keeps
  // the fraction.
  return {fr().imageHRes / 65536.0, fr().imageVRes / 65536.0};
}

// Must list the same modes as colorSpaceOfMode, because getPixelFormat needs both answers. Mode
// 12, for example, is 16 bits here and csLab there.
int bitsPerChannel() {
  switch (fr().imageMode) {
    case 1: case 3: case 4: case 9: return 8;
    case 10: case 11: case 12: case 13: return 16;
    case 16: case 17: return 32;
    default: return -1;
  }
}

ColorSpace colorSpaceOfMode(int mode) {
  switch (mode) {
    case 1: case 10: case 17: return csGray;
    case 3: case 11: case 16: return csRGB;
    case 4: case 13: return csCMYK;
    case 9: case 12: return csLab;
    default: return csNone;
  }
}

ColorSpace colorSpaceOfSignature(CMM::icColorSpaceSignature sig) {
  switch (sig) {
    case icSigGrayData: return csGray;
    case icSigRgbData: return csRGB;
    case icSigCmykData: return csCMYK;
    case icSigLabData: return csLab;
    default: return csNone;
  }
}

int planeCount() {
  switch (colorSpaceOfMode(fr().imageMode)) {
    case csGray: return 1;
    case csRGB: case csLab: return 3;
    case csCMYK: return 4;
    default: return -1;
  }
}

bool channelsSupported() { return fr().documentInfo && fr().channelPortProcs; }
bool hasAlphaChannel() { return fr().inTransparencyMask != 0; }
bool readonlyAlphaChannel() { return fr().outTransparencyMask == 0; }
bool hasSelectionMask() { return fr().haveMask != 0; }
bool hasSelection() {
  const int c = fr().filterCase;
  return c == 2 || c == 3 || c == 5 || c == 7;
}

PixelFormat getPixelFormat(bool alpha) {
  const int bits = bitsPerChannel();
  const ColorSpace space = colorSpaceOfMode(fr().imageMode);
  if (bits < 0 || space == csNone) {
    qCritical("Unknown host channel type: %d\n", -1);
    return PixelFormat();
  }
  ChannelSet set;
  switch (space) {
    case csGray: set.add(chGray); break;
    case csRGB: set.add(chRed); set.add(chGreen); set.add(chBlue); break;
    case csCMYK: set.add(chCyan); set.add(chMagenta); set.add(chYellow); set.add(chBlack); break;
    case csLab: set.add(chL); set.add(chA); set.add(chB); break;
    default: break;
  }
  // Transparency in the document adds alpha even when the caller passed false. planeCount does not
  // include this channel.
  if (alpha || fr().inTransparencyMask != 0) set.add(chAlpha);
  const ChannelType type = bits == 8 ? ChannelType_u8 : bits == 16 ? ChannelType_u16 : ChannelType_float;
  return PixelFormat(set, type);
}

void setDefaultProfileSource(std::function<CMM::cProfile::ptr_t(ColorSpace)> s) { source() = std::move(s); }

CMM::cProfile::ptr_t defaultProfile(ColorSpace space) {
  return source() ? source()(space) : builtIn(space);
}

// The next DocumentProfile call decides afresh; the override set by setDefaultProfileSource stays
// in place.
void resetDocumentProfile() { cache() = CMM::cProfile::ptr_t(); }

CMM::cProfile::ptr_t DocumentProfile() {
  CMM::cProfile::ptr_t& p = cache();
  if (p) return p;
  FilterRecord& r = fr();
  if (r.iCCprofileData && r.iCCprofileSize >= 1) {
    const char* data = myLockPIHandle(r.iCCprofileData, 0);
    // Never read past the handle, whatever size the record claims.
    const int handleSize = myGetPIHandleSize(r.iCCprofileData);
    // A record claiming 4000 bytes over a handle of 3144 gives 3144. A result below 1 is rejected
    // before Load.
    const int size = std::min<int>(r.iCCprofileSize, handleSize);
    p = CMM::cProfile::ptr_t(new CMM::cProfile);
    if (!data || size < 1 ||
        !p->Load(reinterpret_cast<const unsigned char*>(data), static_cast<unsigned long>(size)))
      p = CMM::cProfile::ptr_t();
    // Reached whether or not Load succeeded, so the lock taken above is released on both paths.
    myUnlockPIHandle(r.iCCprofileData);
  }
  const ColorSpace wanted = colorSpaceOfMode(r.imageMode);
  // Nothing is cached here, so a later call looks at the record again.
  if (wanted == csRGB && !p) return CMM::cProfile::ptr_t();
  // A CMYK profile in a Lab document, for instance, is dropped for the Lab default. With csNone
  // there is nothing to compare, so a parsed profile is kept.
  if (!(p && (wanted == csNone || colorSpaceOfSignature(p->ColorSpace()) == wanted)))
    p = defaultProfile(wanted);
  if (!p) return p;
  const QString desc = description(p);
  const icColorSpaceSignature sig = p->ColorSpace();
  bool replace = false;
  // Profiles with these descriptions are exchanged for the default even though their colour space
  // fits. A host profile has already passed the signature test above, so that half matters for
  // defaults that came from the source.
  switch (wanted) {
    case csGray: replace = desc == QLatin1String("Gray D50 virtual profile") || sig != icSigGrayData; break;
    case csRGB: replace = desc.startsWith(QLatin1String("sRGB")) || sig != icSigRgbData; break;
    case csCMYK: replace = desc == QLatin1String("CMYK virtual profile") || sig != icSigCmykData; break;
    case csLab: replace = desc == QLatin1String("Lab D50 identity") || sig != icSigLabData; break;
    default: break;
  }
  if (replace) p = defaultProfile(wanted);
  return p;
}

}  // namespace Host
}  // namespace Nuvel
