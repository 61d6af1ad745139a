/*
 * Lays out the binary contract between an image editor and a filter: one exported entry procedure,
 * the record passed to it, and the tables of function pointers reached through that record. A
 * selector tells the filter which step is wanted, and the answer goes back through the result
 * pointer. Pixels travel either as data pointers with strides in the record or through channel
 * ports, and settings through descriptors that are opened, walked and closed. Both sides read the
 * same memory, so the order and width of the fields are part of the contract, and the assertions
 * at the end pin the offsets that other code depends on.
 */
#pragma once
// The image editor's filter plug-in interface, as far as Corvanta uses it.
//
// Written from what our plug-in, its child and the stand-in host need: the
// filter record with its rectangles and callbacks, the callback suites
// (buffers, handles, resources, properties, colour services, descriptors,
// channel ports, image services), the about record, the basic suite, the
// selectors and result codes. Structures follow the 64-bit C layout of the
// interface (natural alignment); the offsets that our code relies on are
// checked with static assertions below and in FilterInterface.cpp.
//
// Plain C/C++ types only: the plug-in and the host include this without Qt.

#include <cstddef>
#include <cstdint>

extern "C" {

// ---------------------------------------------------------------- basics

typedef std::int16_t OSErr;
// One byte wide by definition, which the layouts below count on: pairs of flags share the space
// before the next 16-bit field.
typedef unsigned char Boolean;                 // 0 or 1
// 1.0 is 0x10000, so a resolution of 72 is stored as 72 * 65536 = 4718592.
typedef std::int32_t Fixed;                    // 16.16 fixed point
// The first character sits in the top byte: 'svNo' is 0x73764E6F.
typedef std::uint32_t OSType;                  // four-character code
typedef std::uint32_t ResType;
typedef std::uint32_t PIType;
typedef std::uint32_t DescriptorKeyID;
typedef std::uint32_t DescType;
typedef std::uint32_t DescriptorTypeID;
typedef std::uint32_t DescriptorEnumID;
typedef std::uint32_t DescriptorClassID;
typedef std::uint32_t DescriptorUnitID;
// An array without a size: as a parameter it is a plain pointer and carries no count.
typedef DescriptorKeyID DescriptorKeyIDArray[];
// Byte 0 holds the length and the text starts at byte 1, so 255 characters is the limit and no
// terminating zero may be relied on.
typedef unsigned char Str255[256];             // length byte + characters
typedef const unsigned char* ConstStr255Param;
typedef char* Ptr;

// Opaque host objects: the plug-in side never looks inside them.
typedef struct PIOpaqueHandle* Handle;
// The same type as Handle, so the compiler cannot tell the two apart. The pointers below each have
// a struct of their own, and mixing those up does not compile.
typedef Handle PIDescriptorHandle;
typedef struct PIOpaqueReadDescriptor* PIReadDescriptor;
typedef struct PIOpaqueWriteDescriptor* PIWriteDescriptor;
typedef struct PIOpaqueBuffer* BufferID;
typedef struct PIOpaqueChannelPort* PIChannelPort;
typedef struct PIOpaqueSuiteToken* SPPluginRef;

// Vertical comes first, so a braced value reads row, column: Point{24, 30} is v = 24, h = 30.
struct Point {  // v before h
  std::int16_t v;
  std::int16_t h;
};
// Coordinates are 16 bits wide and end at 32767; VRect is the form for larger ones. Its alignment
// is only 2, which lets it stand at offset 38 in the filter record.
struct Rect {
  std::int16_t top, left, bottom, right;
};
struct VPoint {
  std::int32_t v;
  std::int32_t h;
};
struct VRect {
  std::int32_t top, left, bottom, right;
};
// Three 16-bit values, 6 bytes in all. Two of them in the filter record end at offset 58, so 2
// bytes of padding precede maxSpace at 60.
struct RGBColor {
  std::uint16_t red, green, blue;
};
// An array type: it cannot be assigned, only copied byte by byte, and as a parameter it turns into
// a pointer.
typedef unsigned char FilterColor[4];

struct PlugInMonitor {
  Fixed gamma;
  Fixed redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY;
  Fixed ambient;
};

// ----------------------------------------------------- selectors, results

enum : std::int16_t {
  // This selector comes with an AboutRecord instead of a FilterRecord, so the selector has to be
  // looked at before the record pointer is cast.
  filterSelectorAbout = 0,
  filterSelectorParameters = 1,
  filterSelectorPrepare = 2,
  filterSelectorStart = 3,
  filterSelectorContinue = 4,
  filterSelectorFinish = 5,
};

// 32 bits wide because of the suite error below, which does not fit in 16. The other values do fit
// an OSErr and the entry point's 16-bit result.
enum : std::int32_t {
  noErr = 0,
  paramErr = -50,
  memFullErr = -108,
  userCanceledErr = -128,
  // The plug-in put its own message, a Pascal string, in the record's
  // errorString: the host shows that text.
  errReportString = -30904,
  kSPOutOfMemoryError = -148,
  // A four-character code and not a small negative number. Stored in an OSErr it would lose its
  // upper half, so the result of AcquireSuite must stay in 32 bits.
  kSPSuiteNotFoundError = 0x53214664,   // 'S!Fd'
};

// Image modes of the record's imageMode.
enum : std::int16_t {
  plugInModeBitmap = 0,
  plugInModeGrayScale = 1,
  plugInModeIndexedColor = 2,
  plugInModeRGBColor = 3,
  plugInModeCMYKColor = 4,
  plugInModeHSLColor = 5,
  plugInModeHSBColor = 6,
  plugInModeMultichannel = 7,
  plugInModeDuotone = 8,
  plugInModeLabColor = 9,
  // The number in a deep mode's name counts the bits of a whole pixel, not of a channel: RGB48 is
  // 3 * 16, CMYK64 is 4 * 16 and RGB96 is 3 * 32.
  plugInModeGray16 = 10,
  plugInModeRGB48 = 11,
  plugInModeLab48 = 12,
  plugInModeCMYK64 = 13,
  plugInModeDeepMultichannel = 14,
  plugInModeDuotone16 = 15,
  plugInModeRGB96 = 16,
  plugInModeGray32 = 17,
};

// The record's filterCase.
enum : std::int16_t {
  // Odd and even do not tell whether there is a selection: 2 has one and so have 5 and 7, while 1,
  // 4 and 6 have none. Compare with the names.
  filterCaseUnsupported = -1,
  filterCaseFlatImageNoSelection = 1,
  filterCaseFlatImageWithSelection = 2,
  filterCaseFloatingSelection = 3,
  filterCaseEditableTransparencyNoSelection = 4,
  filterCaseEditableTransparencyWithSelection = 5,
  filterCaseProtectedTransparencyNoSelection = 6,
  filterCaseProtectedTransparencyWithSelection = 7,
};

// Colour services selectors and spaces.
enum : std::int16_t {
  plugIncolorServicesChooseColor = 0,
  plugIncolorServicesConvertColor = 1,
  plugIncolorServicesSamplePoint = 2,
  plugIncolorServicesGetSpecialColor = 3,
};
// A numbering of its own for sourceSpace and resultSpace: RGB is 0 here but 3 among the image
// modes, so the two must not be exchanged.
enum : std::int16_t {
  plugIncolorServicesRGBSpace = 0,
  plugIncolorServicesHSBSpace = 1,
  plugIncolorServicesCMYKSpace = 2,
  plugIncolorServicesLabSpace = 3,
  plugIncolorServicesGraySpace = 4,
  plugIncolorServicesHSLSpace = 5,
  plugIncolorServicesXYZSpace = 6,
};

// Descriptor parameters' playInfo.
enum : std::int16_t {
  // A zeroed parameter block therefore means that no dialog is shown.
  plugInDialogDontDisplay = 0,
  plugInDialogDisplay = 1,
  plugInDialogSilent = 2,
};

// --------------------------------------------------------------- callbacks

typedef Boolean (*TestAbortProc)(void);
typedef void (*ProgressProc)(std::int32_t done, std::int32_t total);
typedef void (*HostProc)(std::int16_t selector, std::intptr_t* data);
typedef void (*ProcessEventProc)(void* event);
// The row of the destination comes before the column, as in Point.
typedef OSErr (*DisplayPixelsProc)(const void* source, const VRect* srcRect, std::int32_t dstRow,
                                   std::int32_t dstCol, void* platformContext);
typedef OSErr (*AdvanceStateProc)(void);
// There are two ways out: a number comes back through simpleProperty, a block of data through
// complexProperty. Which one is meant depends on the key.
typedef OSErr (*GetPropertyProc)(PIType signature, PIType key, std::int32_t index,
                                 std::intptr_t* simpleProperty, Handle* complexProperty);
typedef OSErr (*SetPropertyProc)(PIType signature, PIType key, std::int32_t index,
                                 std::intptr_t simpleProperty, Handle complexProperty);

struct ColorServicesInfo {
  std::int32_t infoSize;                 // sizeof(ColorServicesInfo), 56
  std::int16_t selector;
  std::int16_t sourceSpace;
  std::int16_t resultSpace;
  Boolean resultGamutInfoValid;
  Boolean resultInGamut;
  void* reservedSourceSpaceInfo;
  void* reservedResultSpaceInfo;
  // One set of components serves both spaces, so the converted colour takes the place of the
  // source colour. Keep a copy if the source is still needed.
  std::int16_t colorComponents[4];
  void* reserved;
  union {
    // The members share their storage and the selector decides which one counts: the prompt for
    // choosing a colour, the point for sampling, the number for a special colour.
    Str255* pickerPrompt;
    Point* globalSamplePoint;
    std::int32_t specialColorID;
  } selectorParameter;
};
typedef OSErr (*ColorServicesProc)(ColorServicesInfo* info);

// Like the other callback tables, this one starts with its version and the number of its
// procedures, which a caller can compare before using an entry. A buffer is allocated, locked to
// get its address, unlocked and then freed.
struct BufferProcs {
  std::int16_t bufferProcsVersion;
  std::int16_t numBufferProcs;
  OSErr (*allocateProc)(std::int32_t size, BufferID* bufferID);
  Ptr (*lockProc)(BufferID bufferID, Boolean moveHigh);
  void (*unlockProc)(BufferID bufferID);
  void (*freeProc)(BufferID bufferID);
  std::int32_t (*spaceProc)(void);
};

struct ResourceProcs {
  std::int16_t resourceProcsVersion;
  std::int16_t numResourceProcs;
  std::int16_t (*countProc)(ResType type);
  Handle (*getProc)(ResType type, std::int16_t index);
  void (*deleteProc)(ResType type, std::int16_t index);
  OSErr (*addProc)(ResType type, Handle data);
};

// A Handle is not an address: lockProc gives the pointer, which is good until unlockProc. Fetch it
// again after setSizeProc, since a resized block may move.
struct HandleProcs {
  std::int16_t handleProcsVersion;
  std::int16_t numHandleProcs;
  Handle (*newProc)(std::int32_t size);
  void (*disposeProc)(Handle h);
  std::int32_t (*getSizeProc)(Handle h);
  OSErr (*setSizeProc)(Handle h, std::int32_t newSize);
  Ptr (*lockProc)(Handle h, Boolean moveHigh);
  void (*unlockProc)(Handle h);
  void (*recoverSpaceProc)(std::int32_t size);
  void (*disposeRegularHandleProc)(Handle h);
};

// Resampling services; the planes are host structures we never build.
typedef OSErr (*PIResampleProc)(void* source, void* destination, void* area, void* coords,
                                std::int16_t method);
// All entries have the same signature, so the compiler will not notice two of them being swapped.
// The order of the members is the only guard.
struct ImageServicesProcs {
  std::int16_t imageServicesProcsVersion;
  std::int16_t numImageServicesProcs;
  PIResampleProc interpolate1DProc;
  PIResampleProc interpolate2DProc;
  PIResampleProc interpolate1DMultiProc;
  PIResampleProc interpolate2DMultiProc;
  PIResampleProc interpolate1DMulti32Proc;
  PIResampleProc interpolate2DMulti32Proc;
};

struct PropertyProcs {
  std::int16_t propertyProcsVersion;
  std::int16_t numPropertyProcs;
  GetPropertyProc getPropertyProc;
  SetPropertyProc setPropertyProc;
};

// A property (signature '8BIM') of hosts that write the filter's result to
// a file once the filter's call ends, as corvanta-host does: a text telling
// why that file cannot be written now (the folder may not be written, a
// folder has taken its name), empty when it can. A filter whose window is
// about to close with a result asks first, and stays open when told why;
// other hosts do not know the property.
constexpr std::uint32_t propResultCannotBeSaved = 0x73764E6Fu;  // 'svNo'

// Channel ports (pixels read and written by rectangle, depth in bits).
struct PSScaling {
  // Source and destination rectangles of equal size mean that pixels are copied without scaling.
  VRect sourceRect;
  VRect destinationRect;
};
// Steps are counted in bits, not bytes. For 8-bit RGBA side by side, 100 pixels wide, colBits is
// 32 and rowBits 3200, and the second channel has bitOffset 8. Its sample at row 2, column 3
// starts at bit 8 + 2 * 3200 + 3 * 32 = 6504, which is byte 813.
struct PixelMemoryDesc {
  void* data;
  std::int32_t rowBits;
  std::int32_t colBits;
  std::int32_t bitOffset;
  std::int32_t depth;
};
// wroteRect reports the part that was really delivered. It can be smaller than writeRect, so the
// caller has to compare them before using all of the memory.
typedef OSErr (*ReadPixelsProc)(PIChannelPort port, const PSScaling* scaling, const VRect* writeRect,
                                const PixelMemoryDesc* destination, VRect* wroteRect);
typedef OSErr (*WriteBasePixelsProc)(PIChannelPort port, const VRect* writeRect,
                                     const PixelMemoryDesc* source);
// The result is the first argument: the call fills in a port for reading what the given write port
// holds.
typedef OSErr (*ReadPortForWritePortProc)(PIChannelPort* readPort, PIChannelPort writePort);
struct ChannelPortProcs {
  std::int16_t channelPortProcsVersion;
  std::int16_t numChannelPortProcs;
  ReadPixelsProc readPixelsProc;
  WriteBasePixelsProc writeBasePixelsProc;
  ReadPortForWritePortProc readPortForWritePortProc;
};

struct ReadChannelDesc {
  std::int32_t minVersion;
  std::int32_t maxVersion;
  // Channels form a linked list through this pointer; null ends it.
  ReadChannelDesc* next;
  PIChannelPort port;
  VRect bounds;
  std::int32_t depth;
  VPoint tileSize;
  VPoint tileOrigin;
  // Two flags and the 16-bit type fill bytes 60 to 63 exactly, so contextInfo follows at 64
  // without padding.
  Boolean target;
  Boolean shown;
  std::int16_t channelType;
  void* contextInfo;
  const char* name;
  PIChannelPort writePort;
};

typedef unsigned char LookUpTable[256];
struct ReadImageDocumentDesc {
  std::int32_t minVersion;
  std::int32_t maxVersion;
  std::int32_t imageMode;
  std::int32_t depth;
  VRect bounds;
  Fixed hResolution;
  Fixed vResolution;
  // The three tables are stored in the structure itself, 768 bytes from offset 40, which puts the
  // first list pointer at 808.
  LookUpTable redLUT;
  LookUpTable greenLUT;
  LookUpTable blueLUT;
  // From here on each pointer is the head of a ReadChannelDesc list. A list the document does not
  // have is null, so test it before following it.
  ReadChannelDesc* targetCompositeChannels;
  ReadChannelDesc* targetTransparency;
  ReadChannelDesc* targetLayerMask;
  ReadChannelDesc* mergedCompositeChannels;
  ReadChannelDesc* mergedTransparency;
  ReadChannelDesc* mergedLayerMask;
  ReadChannelDesc* alphaChannels;
  ReadChannelDesc* selection;
};

// Scripting descriptors.
struct PIDescriptorSimpleReference {
  DescType desiredClass;
  DescType keyForm;
  // A struct and not a union: name, index and the type and value pair each have their own space,
  // and keyForm tells which of them applies.
  struct {
    Str255 name;
    std::int32_t index;
    DescType type;
    DescType value;
  } keyData;
};

// Reading goes in a fixed order: open a descriptor, call getKeyProc repeatedly, fetch each value
// with the getter that fits the reported type, then close.
struct ReadDescriptorProcs {
  std::int16_t readDescriptorProcsVersion;
  std::int16_t numReadDescriptorProcs;
  PIReadDescriptor (*openReadDescriptorProc)(PIDescriptorHandle descriptor,
                                             DescriptorKeyIDArray keys);
  OSErr (*closeReadDescriptorProc)(PIReadDescriptor d);
  // Returns a Boolean, unlike its neighbours: nonzero means that a key was delivered and 0 ends
  // the loop. Testing it against noErr would turn the meaning round.
  Boolean (*getKeyProc)(PIReadDescriptor d, DescriptorKeyID* key, DescType* type,
                        std::int32_t* flags);
  OSErr (*getIntegerProc)(PIReadDescriptor d, std::int32_t* value);
  OSErr (*getFloatProc)(PIReadDescriptor d, double* value);
  OSErr (*getUnitFloatProc)(PIReadDescriptor d, DescriptorUnitID* unit, double* value);
  OSErr (*getBooleanProc)(PIReadDescriptor d, Boolean* value);
  // Text arrives as a Handle, so its length and characters are reached through HandleProcs.
  // getStringProc below fills a Str255 and is bound to 255 characters.
  OSErr (*getTextProc)(PIReadDescriptor d, Handle* value);
  OSErr (*getAliasProc)(PIReadDescriptor d, Handle* value);
  // Only the value comes back here, while putEnumeratedProc takes the enumeration's type as well.
  // Code that writes the value again must have kept the type from getKeyProc.
  OSErr (*getEnumeratedProc)(PIReadDescriptor d, DescriptorEnumID* value);
  OSErr (*getClassProc)(PIReadDescriptor d, DescriptorClassID* value);
  OSErr (*getSimpleReferenceProc)(PIReadDescriptor d, PIDescriptorSimpleReference* value);
  OSErr (*getObjectProc)(PIReadDescriptor d, DescriptorClassID* type, PIDescriptorHandle* value);
  OSErr (*getCountProc)(PIReadDescriptor d, std::uint32_t* value);
  OSErr (*getStringProc)(PIReadDescriptor d, Str255* value);
  OSErr (*getPinnedIntegerProc)(PIReadDescriptor d, std::int32_t min, std::int32_t max,
                                std::int32_t* value);
  // The limits are passed by address here, but by value in the integer form above.
  OSErr (*getPinnedFloatProc)(PIReadDescriptor d, const double* min, const double* max,
                              double* value);
  OSErr (*getPinnedUnitFloatProc)(PIReadDescriptor d, const double* min, const double* max,
                                  DescriptorUnitID* unit, double* value);
};

// Values are put one by one under their keys between open and close.
struct WriteDescriptorProcs {
  std::int16_t writeDescriptorProcsVersion;
  std::int16_t numWriteDescriptorProcs;
  PIWriteDescriptor (*openWriteDescriptorProc)(void);
  // Closing is what yields the finished descriptor, through newDescriptor; until then there is
  // only the write token.
  OSErr (*closeWriteDescriptorProc)(PIWriteDescriptor d, PIDescriptorHandle* newDescriptor);
  OSErr (*putIntegerProc)(PIWriteDescriptor d, DescriptorKeyID key, std::int32_t value);
  // The double is passed by address, so it needs a variable; the integer above goes by value.
  OSErr (*putFloatProc)(PIWriteDescriptor d, DescriptorKeyID key, const double* value);
  OSErr (*putUnitFloatProc)(PIWriteDescriptor d, DescriptorKeyID key, DescriptorUnitID unit,
                            const double* value);
  OSErr (*putBooleanProc)(PIWriteDescriptor d, DescriptorKeyID key, Boolean value);
  OSErr (*putTextProc)(PIWriteDescriptor d, DescriptorKeyID key, Handle value);
  OSErr (*putAliasProc)(PIWriteDescriptor d, DescriptorKeyID key, Handle value);
  OSErr (*putEnumeratedProc)(PIWriteDescriptor d, DescriptorKeyID key, DescriptorTypeID type,
                             DescriptorEnumID value);
  OSErr (*putClassProc)(PIWriteDescriptor d, DescriptorKeyID key, DescriptorTypeID value);
  OSErr (*putSimpleReferenceProc)(PIWriteDescriptor d, DescriptorKeyID key,
                                  const PIDescriptorSimpleReference* value);
  OSErr (*putObjectProc)(PIWriteDescriptor d, DescriptorKeyID key, DescriptorTypeID type,
                         PIDescriptorHandle value);
  OSErr (*putCountProc)(PIWriteDescriptor d, DescriptorKeyID key, std::uint32_t value);
  OSErr (*putStringProc)(PIWriteDescriptor d, DescriptorKeyID key, ConstStr255Param value);
  OSErr (*putScopedClassProc)(PIWriteDescriptor d, DescriptorKeyID key, DescriptorTypeID value);
  // Takes the address of the handle, where putObjectProc takes the handle itself.
  OSErr (*putScopedObjectProc)(PIWriteDescriptor d, DescriptorKeyID key, DescriptorTypeID type,
                               PIDescriptorHandle* value);
};

// The three 16-bit fields are followed by 2 bytes of padding, so the pointers start at offset 8.
struct PIDescriptorParameters {
  std::int16_t descriptorParametersVersion;
  std::int16_t playInfo;
  std::int16_t recordInfo;
  PIDescriptorHandle descriptor;
  WriteDescriptorProcs* writeDescriptorProcs;
  ReadDescriptorProcs* readDescriptorProcs;
};

// The basic suite: acquires the other suites by name and version.
struct SPBasicSuite {
  // The suite comes back as an untyped pointer, so name and version together decide which
  // structure it may be cast to. Each successful call is matched by a ReleaseSuite with the same
  // name and version.
  std::int32_t (*AcquireSuite)(const char* name, std::int32_t version, const void** suite);
  std::int32_t (*ReleaseSuite)(const char* name, std::int32_t version);
  Boolean (*IsEqual)(const char* token1, const char* token2);
  // Sizes are size_t here, while the buffer and handle procedures are limited to 32-bit signed
  // sizes.
  std::int32_t (*AllocateBlock)(std::size_t size, void** block);
  std::int32_t (*FreeBlock)(void* block);
  std::int32_t (*ReallocateBlock)(void* block, std::size_t newSize, void** newBlock);
  std::int32_t (*Undefined)(void);
};

struct PlatformData {
  std::intptr_t hwnd;  // no window on this platform: 0
};

// The about record handed to selector 0 (272 bytes).
struct AboutRecord {
  // Not a shortened FilterRecord: offset 8 holds the basic suite here but abortProc there, so
  // reading one as the other would call or follow a wrong pointer.
  void* platformData;
  SPBasicSuite* sSPBasic;
  void* plugInRef;
  char reserved[248];
};

// ------------------------------------------------------------ filter record

struct FilterRecord {
  // The 4 bytes after this number are padding, since abortProc needs an offset divisible by 8.
  std::int32_t serialNumber;
  TestAbortProc abortProc;
  ProgressProc progressProc;
  Handle parameters;
  Point imageSize;
  std::int16_t planes;
  Rect filterRect;
  RGBColor background;
  RGBColor foreground;
  std::int32_t maxSpace;
  std::int32_t bufferSpace;
  Rect inRect;
  // Both plane numbers are inclusive: 0 and 2 ask for three planes.
  std::int16_t inLoPlane;
  std::int16_t inHiPlane;
  Rect outRect;
  std::int16_t outLoPlane;
  std::int16_t outHiPlane;
  void* inData;
  std::int32_t inRowBytes;
  void* outData;
  std::int32_t outRowBytes;
  // Three flags and one byte of padding bring maskRect to offset 128. A fourth flag would fit in
  // that gap without moving anything.
  Boolean isFloating;
  Boolean haveMask;
  Boolean autoMask;
  Rect maskRect;
  void* maskData;
  std::int32_t maskRowBytes;
  FilterColor backColor;
  FilterColor foreColor;
  OSType hostSig;
  HostProc hostProc;
  std::int16_t imageMode;
  Fixed imageHRes;
  Fixed imageVRes;
  Point floatCoord;
  Point wholeSize;
  PlugInMonitor monitor;
  void* platformData;
  BufferProcs* bufferProcs;
  ResourceProcs* resourceProcs;
  ProcessEventProc processEvent;
  DisplayPixelsProc displayPixels;
  HandleProcs* handleProcs;
  Boolean supportsDummyChannels;
  Boolean supportsAlternateLayouts;
  std::int16_t wantLayout;
  std::int16_t filterCase;
  std::int16_t dummyPlaneValue;
  void* premiereHook;
  AdvanceStateProc advanceState;
  Boolean supportsAbsolute;
  Boolean wantsAbsolute;
  GetPropertyProc getPropertyObsolete;
  Boolean cannotUndo;
  Boolean supportsPadding;
  std::int16_t inputPadding;
  std::int16_t outputPadding;
  std::int16_t maskPadding;
  char samplingSupport;
  char reservedByte;
  Fixed inputRate;
  Fixed maskRate;
  ColorServicesProc colorServices;
  std::int16_t inLayerPlanes;
  std::int16_t inTransparencyMask;
  std::int16_t inLayerMasks;
  std::int16_t inInvertedLayerMasks;
  std::int16_t inNonLayerPlanes;
  std::int16_t outLayerPlanes;
  std::int16_t outTransparencyMask;
  std::int16_t outLayerMasks;
  std::int16_t outInvertedLayerMasks;
  std::int16_t outNonLayerPlanes;
  std::int16_t absLayerPlanes;
  std::int16_t absTransparencyMask;
  std::int16_t absLayerMasks;
  std::int16_t absInvertedLayerMasks;
  std::int16_t absNonLayerPlanes;
  std::int16_t inPreDummyPlanes;
  std::int16_t inPostDummyPlanes;
  std::int16_t outPreDummyPlanes;
  std::int16_t outPostDummyPlanes;
  // Steps in bytes inside the block at inData, used together with inRowBytes. For interleaved
  // 8-bit RGB a column step is 3 and a plane step 1; when each plane is stored on its own, the
  // column step is 1.
  std::int32_t inColumnBytes;
  std::int32_t inPlaneBytes;
  std::int32_t outColumnBytes;
  std::int32_t outPlaneBytes;
  ImageServicesProcs* imageServicesProcs;
  PropertyProcs* propertyProcs;
  std::int16_t inTileHeight;
  std::int16_t inTileWidth;
  Point inTileOrigin;
  std::int16_t absTileHeight;
  std::int16_t absTileWidth;
  Point absTileOrigin;
  std::int16_t outTileHeight;
  std::int16_t outTileWidth;
  Point outTileOrigin;
  std::int16_t maskTileHeight;
  std::int16_t maskTileWidth;
  Point maskTileOrigin;
  PIDescriptorParameters* descriptorParameters;
  // Takes the message that goes with errReportString. The length byte has to be set as well: "No"
  // is stored as 2, 'N', 'o'.
  Str255* errorString;
  ChannelPortProcs* channelPortProcs;
  ReadImageDocumentDesc* documentInfo;
  SPBasicSuite* sSPBasic;
  void* plugInRef;
  std::int32_t depth;
  Handle iCCprofileData;
  std::int32_t iCCprofileSize;
  std::int32_t canUseICCProfiles;
  std::int32_t hasImageScrap;
  void* bigDocumentData;
  // Present (non-null) only in hosts of interface version 10 and later.
  void* newerHostData;
  // Starts at offset 552 and ends at 616, the size of the block in kFilterRecordCoreSize. A new
  // field before it would have to be taken out of these bytes.
  char reserved[64];
};

// The part of the record that is copied, mirrored and restored as a block.
constexpr std::size_t kFilterRecordCoreSize = 616;

// The entry point every filter exports.
typedef void (*PluginEntryProc)(std::int16_t selector, void* record, std::intptr_t* data,
                                std::int16_t* result);

}  // extern "C"

// Offsets that stored records, our wire format and the host checks rely on.
static_assert(sizeof(Point) == 4 && sizeof(Rect) == 8 && sizeof(VRect) == 16, "basic types");
// 4 bytes of serial number, 4 of padding and two 8-byte pointers.
static_assert(offsetof(FilterRecord, parameters) == 24, "filter record layout");
static_assert(offsetof(FilterRecord, imageSize) == 32, "filter record layout");
static_assert(offsetof(FilterRecord, planes) == 36, "filter record layout");
static_assert(offsetof(FilterRecord, filterRect) == 38, "filter record layout");
static_assert(offsetof(FilterRecord, inRect) == 68, "filter record layout");
static_assert(offsetof(FilterRecord, inLoPlane) == 76, "filter record layout");
static_assert(offsetof(FilterRecord, inHiPlane) == 78, "filter record layout");
static_assert(offsetof(FilterRecord, outRect) == 80, "filter record layout");
static_assert(offsetof(FilterRecord, outLoPlane) == 88, "filter record layout");
static_assert(offsetof(FilterRecord, outHiPlane) == 90, "filter record layout");
// The plane numbers before it end at 92; the pointer is moved up to the next multiple of 8.
static_assert(offsetof(FilterRecord, inData) == 96, "filter record layout");
static_assert(offsetof(FilterRecord, inRowBytes) == 104, "filter record layout");
static_assert(offsetof(FilterRecord, outData) == 112, "filter record layout");
static_assert(offsetof(FilterRecord, outRowBytes) == 120, "filter record layout");
static_assert(offsetof(FilterRecord, maskRect) == 128, "filter record layout");
static_assert(offsetof(FilterRecord, hostSig) == 156, "filter record layout");
static_assert(offsetof(FilterRecord, imageMode) == 168, "filter record layout");
static_assert(offsetof(FilterRecord, advanceState) == 296, "filter record layout");
// A field inserted, widened or reordered in the long middle part shows up here, often far from the
// place of the change.
static_assert(offsetof(FilterRecord, channelPortProcs) == 472, "filter record layout");
static_assert(offsetof(FilterRecord, documentInfo) == 480, "filter record layout");
static_assert(offsetof(FilterRecord, newerHostData) == 544, "filter record layout");
// The record may grow past the block but must not become smaller, or copying 616 bytes would run
// beyond its end.
static_assert(sizeof(FilterRecord) >= kFilterRecordCoreSize, "filter record layout");
// 40 bytes of leading fields plus three tables of 256.
static_assert(offsetof(ReadImageDocumentDesc, targetCompositeChannels) == 808, "document layout");
// Two 16-bit counts and 4 bytes of padding come before the first procedure.
static_assert(offsetof(ChannelPortProcs, readPixelsProc) == 8, "channel ports layout");
static_assert(offsetof(ChannelPortProcs, writeBasePixelsProc) == 16, "channel ports layout");
static_assert(offsetof(ChannelPortProcs, readPortForWritePortProc) == 24, "channel ports layout");
static_assert(sizeof(ColorServicesInfo) == 56, "colour services record");
// Three pointers of 8 bytes and 248 reserved bytes.
static_assert(sizeof(AboutRecord) == 272, "about record");
static_assert(offsetof(AboutRecord, plugInRef) == 16, "about record");
