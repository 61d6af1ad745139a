#pragma once
// The QVariant type of a data channel held in a metadata value, registered
// under the name "Nuvel::DataStorage::DataChannel::shared_ptr_t", and the
// type codes of the metadata value blocks.

#include "datastorage/DataChannel.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Nuvel::DataStorage::DataChannel::shared_ptr_t)

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The registered type id (registers on first use).
int DataChannelMetaType();

// Type codes of a metadata value block (the u16 after the name; bit 15 set
// is a list of `count` values of the code). Codes 1 to 16 are those of the
// first writer, which every reader reads; 17 and above hold what those
// cannot: byte arrays and texts holding a 0 (13 and 14 end at their first
// 0, and are still written for those without one, so that a reader of the
// first codes reads them), dates, the 8- and 16-bit integers as their own
// types, a character whole, and lists whose elements differ in type.
enum MetaValueCode : int {
    kMetaBool = 1,
    kMetaCharLowByte = 2, // a character's low byte (first writer); read as int
    kMetaUInt8AsInt = 3,  // read as int
    kMetaInt16AsInt = 4,  // read as int
    kMetaUInt16AsInt = 5, // read as int
    kMetaInt32 = 6,
    kMetaUInt32 = 7,
    kMetaInt64 = 8,
    kMetaUInt64 = 9,
    kMetaFloat = 10,
    kMetaDouble = 11,
    kMetaChannelOld = 12,
    kMetaBytesToZero = 13, // the bytes and a 0
    kMetaTextToZero = 14,  // UTF-16 units and a 0 unit
    kMetaColour = 15,
    kMetaChannel = 16,
    kMetaBytes = 17,    // u32 length, the bytes
    kMetaText = 18,     // u32 count of UTF-16 units, the units
    kMetaDateTime = 19, // u8 valid, i64 Julian day, u32 ms of the day, u8 kind of time (0 local, 1 UTC, 2 offset), i32 offset seconds
    kMetaInt8 = 20,
    kMetaUInt8 = 21,
    kMetaInt16 = 22,
    kMetaUInt16 = 23,
    kMetaCharacter = 24, // u16 UTF-16 unit
    kMetaMixedList = 25, // u32 count, then each element as u16 code and its value (lists nest)
    kMetaDate = 26,      // i64 Julian day (an invalid date: the smallest i64)
    kMetaTime = 27,      // u32 ms of the day (an invalid time: 0xFFFFFFFF)
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
