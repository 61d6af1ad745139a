#pragma once
// The files a run of corvanta-host reads, declared once.

#include <QString>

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

// The files the records of `descriptor` (the host's binary form) name for
// reading: the signature picture (kSIF) when its last kSap and kSUI are on,
// the canvas texture (kFfn) when its last kFap is on and its last kFzp off
// (a texture of the library is no file of the user's). Appended to `inputs`;
// nothing for an action that cannot be parsed.
void actionInputs(const std::string& descriptor, RunInputs* inputs);

}  // namespace CorvantaHost
