#pragma once
// The files a run of corvanta-host reads, declared once.

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace CorvantaHost {

// Every kind of file a run reads. OUTPUT may be none of them: the
// declaration below (runInputKinds) is the rule, runInputs and
// actionInputs gather a run's files only through it, and protectedOutput
// checks OUTPUT against each, so a kind added here is checked in every
// mode (painted, converted, and the window's question before Apply).
enum class InputKind {
  Photo,             // INPUT (IN of --convert)
  Plugin,            // --plugin, or CorvantaPlugin.so beside the host
  FilterProgram,     // the filter's program the plug-in starts
  RecordedAction,    // --descriptor FILE
  KeptAction,        // STATE/descriptor.bin, read by --replay and --repeat
  KeptParameters,    // STATE/parameters.bin, read by --repeat
  SignaturePicture,  // the action's kSIF, when it signs with a picture
  CanvasTexture,     // the action's kFfn, when its canvas is a file
};
struct InputKindInfo {
  InputKind kind;
  const char* noun;      // "the signature picture", translated in context "corvanta-host"
  const char* replaced;  // the --force line: "replacing the photo %1 with its painting (--force)"
};
// Every kind, once, in the order OUTPUT is checked against them.
const std::vector<InputKindInfo>& runInputKinds();
const InputKindInfo& inputKindInfo(InputKind kind);

// One file a run reads, as it was named (relative names from the current
// folder, as the host and the filter's program open them).
struct RunInput {
  InputKind kind;
  QString path;
};
using RunInputs = std::vector<RunInput>;

// ---- The records of an action, read as the filter reads them
//
// One reading for the host and the filter alike. The filter reads a record
// by its value whatever its type ("kSUI long 1" and "kSUI TEXT 1" sign with
// the picture as "kSUI bool 1" does); the host refuses, by name and before
// the filter runs, a record whose type is not its option's record type
// (effect/OptionDef.h) or whose value is not one of its type (a bool of
// other than one byte, a long of other than four, which the plug-in hands
// the filter as 0; a text holding a 0 byte, which the filter's signature
// and canvas read up to it): `refusedRecord`, for a recorded action file, a
// kept action and a preset alike. What the host reads of an action for
// itself (the files a run reads, the headline options an action uses) it
// reads through `lastRecord`, so every record it reads is read the same by
// both, and a record it does not read never reaches the filter.

struct DescriptorEntry;

// Why the filter does not read a record as written.
enum class RecordFault {
  None,
  UnknownCode,  // none of the filter's options (the filter passes it by)
  OtherType,    // not its option's record type (the filter reads its value)
  BadValue,     // a bool of other than one byte, a long of other than four,
                // a text holding a 0 byte
};
RecordFault recordFault(const DescriptorEntry& entry);

// The refusal of the first record of `entries` the filter does not read as
// written, empty when it reads every one: "The recorded action d.txt holds
// the record kSUI of type long (line 3): its option "Use Image As Sign"
// takes bool records". `path` names the action (a preset: its name in
// quotes, `preset`), `lines` the line of each record of a text file (else
// none is given). A code that is none of the options is refused only where
// `unknownCodes`. `usage` is set for a fault of what the user wrote (a code
// or type), cleared for a damaged binary action (a value not of its type).
QString refusedRecord(const std::vector<DescriptorEntry>& entries, const QString& path, bool preset,
                      bool unknownCodes, const std::vector<int>* lines, bool* usage);

// The last record of `code` (the last record of a code wins, as the filter
// reads an action), or null; one at fault is passed by (`refusedRecord`
// has refused it before the run).
const DescriptorEntry* lastRecord(const std::vector<DescriptorEntry>& entries, std::uint32_t code);
// The value of such a record: a bool's or a long's number, a text's UTF-8.
int recordNumber(const DescriptorEntry& entry);
QString recordText(const DescriptorEntry& entry);

// The files the records of `descriptor` (the host's binary form) name for
// reading: the signature picture (kSIF) when its last kSap and kSUI are on,
// the canvas texture (kFfn) when its last kFap is on and its last kFzp off
// (a texture of the library is no file of the user's). Appended to `inputs`;
// nothing for an action that cannot be parsed. Read through `lastRecord`.
void actionInputs(const std::string& descriptor, RunInputs* inputs);

}  // namespace CorvantaHost
