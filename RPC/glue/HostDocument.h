#pragma once
// Questions about the host document, answered from the current filter
// record (Nuvel::Host::filterRecord): size, resolution, depth, planes,
// transparency, selection, the pixel format, and the document's colour
// profile. None sends a request; the record must be set.

#include "cmm/cProfile.h"
#include "datastorage/Channel.h"
#include "datastorage/PixelFormat.h"
#include "base/Rect.h"

#include <functional>
#include <utility>

namespace Nuvel {
namespace Host {

extern unsigned hostSig;
void setHostSig(unsigned sig);

IRect documentBounds();                       // (0, 0, wholeSize.h, wholeSize.v)
std::pair<double, double> dpiResolution();    // imageHRes, imageVRes / 65536
int bitsPerChannel();                         // 8, 16, 32; -1 other modes
int planeCount();                             // colour planes 1, 3, 4; -1 other modes
bool channelsSupported();                     // documentInfo and channel ports
bool hasAlphaChannel();                       // inTransparencyMask != 0
bool readonlyAlphaChannel();                  // outTransparencyMask == 0
bool hasSelectionMask();                      // haveMask
bool hasSelection();                          // filterCase 2, 3, 5 or 7

// The format of the document's channels (plus Alpha when asked for or when
// the document has transparency); empty for modes that are not served.
DataStorage::PixelFormat getPixelFormat(bool alpha);

// The colour space of an image mode (csNone for the others).
DataStorage::ColorSpace colorSpaceOfMode(int imageMode);
// The colour space of an ICC colour-space signature.
DataStorage::ColorSpace colorSpaceOfSignature(CMM::icColorSpaceSignature sig);

// The document's profile, decided once per process: the host's profile when
// it parses and fits the mode, else the built-in default of the mode's
// colour space (an RGB document without a host profile gets none).
CMM::cProfile::ptr_t DocumentProfile();
// Where the built-in defaults come from; by default the colour engine's
// registry ("*Gray22", "*sRGB", "*CMYK", "*Lab").
void setDefaultProfileSource(std::function<CMM::cProfile::ptr_t(DataStorage::ColorSpace)> source);
CMM::cProfile::ptr_t defaultProfile(DataStorage::ColorSpace space);
// Forgets the decided profile (tests).
void resetDocumentProfile();

}  // namespace Host
}  // namespace Nuvel
