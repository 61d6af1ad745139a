#pragma once
// Records of the selector exchange: the snapshot of the host's filter record
// that every selector message carries (Msg_FilterRecord, 592 bytes), the
// filter's changes that the child answers with (Msg_FilterRecordChanges, 392
// bytes), and the connect, about and automation records.
//
// Integers are in the machine's byte order; reserved bytes are zero. The
// master fills a snapshot from the host record (fillFilterRecordMessage) and
// applies the answer (applyFilterRecordChanges); the child copies the values
// into its mirror (readFilterRecordValues) and answers with its changes
// (writeFilterRecordChanges). Plain C++: both processes link it.

#include "RPC/RpcMessages.h"
#include "platform/FilterInterface.h"

#include <cstdint>

namespace Nuvel {
namespace RPC {

class Msg_FilterRecord : public MsgRecord<592> {};
class Msg_FilterRecordChanges : public MsgRecord<392> {};
using Msg_Init = MsgRecord<8>;           // i32 entry-point number at 4
using Msg_Inited = MsgRecord<24>;        // u64 reserved at 8, u32 child pid at 16
using Msg_About = MsgRecord<40>;         // i64 data at 8, i16 result at 16, u64 plugInRef at 24
using Msg_AboutReturn = MsgRecord<24>;   // i64 data at 8, i16 result at 16
using Msg_Automation = MsgRecord<176>;
using Msg_AutomationFinish = MsgRecord<48>;

// Master: the snapshot of `host` with the entry's data word and result.
void fillFilterRecordMessage(const FilterRecord& host, std::int64_t data, std::int16_t result,
                             Msg_FilterRecord& msg);

// Writes the log text that describes a snapshot (both ends write it).
void logFilterRecordMessage(const Msg_FilterRecord& msg);

// Child: copies the value fields of the snapshot into a zeroed mirror,
// narrowing to the record's 16-bit fields. The five host capabilities that
// the child does not offer (dummy channels, alternate layouts, absolute
// planes, padding, sampling) stay 0. Procedure slots, descriptor parameters
// and data pointers are left to the caller.
void readFilterRecordValues(const Msg_FilterRecord& msg, FilterRecord& mirror);

// Child: the changeable fields of `mirror` into `msg` (all but size, data and
// result). `descriptorHandle` is the host's descriptor handle as the child
// last learned it; descriptor fields are written only when the mirror has
// descriptor parameters.
void writeFilterRecordChanges(const FilterRecord& mirror, std::uint64_t descriptorHandle,
                              Msg_FilterRecordChanges& msg);

// What an S2M_Return answer was.
enum class ReturnKind { Changes, About, Other };

// Master: applies the child's S2M_Return payload to the host record.
// 392 bytes: the changes (the error string is copied into `errorBuffer`,
// 256 bytes owned by the caller, and the host's errorString points to it);
// 24 bytes: the About answer (data and result only); any other size: nothing.
// Throws std::runtime_error when a 392-byte payload's size word is wrong.
ReturnKind applyFilterRecordChanges(FilterRecord& host, const unsigned char* payload,
                                    unsigned size, std::int64_t* data, std::int16_t* result,
                                    unsigned char* errorBuffer);

}  // namespace RPC
}  // namespace Nuvel
