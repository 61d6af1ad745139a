#include "host/RunInputs.h"

#include "host/HostDocument.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace CorvantaHost {

const std::vector<InputKindInfo>& runInputKinds() {
  static const std::vector<InputKindInfo> kinds = {
      {InputKind::Photo, QT_TRANSLATE_NOOP("corvanta-host", "the photo"),
       QT_TRANSLATE_NOOP("corvanta-host", "replacing the photo %1 with its painting (--force)")},
      {InputKind::Plugin, QT_TRANSLATE_NOOP("corvanta-host", "the plug-in"),
       QT_TRANSLATE_NOOP("corvanta-host", "replacing the plug-in %1 with the painting (--force)")},
      {InputKind::FilterProgram, QT_TRANSLATE_NOOP("corvanta-host", "the filter's program"),
       QT_TRANSLATE_NOOP("corvanta-host", "replacing the filter's program %1 with the painting (--force)")},
      {InputKind::RecordedAction, QT_TRANSLATE_NOOP("corvanta-host", "the recorded action"),
       QT_TRANSLATE_NOOP("corvanta-host", "replacing the recorded action %1 with the painting (--force)")},
      {InputKind::KeptAction, QT_TRANSLATE_NOOP("corvanta-host", "the kept action"),
       QT_TRANSLATE_NOOP("corvanta-host", "replacing the kept action %1 with the painting (--force)")},
      {InputKind::KeptParameters, QT_TRANSLATE_NOOP("corvanta-host", "the kept parameters"),
       QT_TRANSLATE_NOOP("corvanta-host", "replacing the kept parameters %1 with the painting (--force)")},
      {InputKind::SignaturePicture, QT_TRANSLATE_NOOP("corvanta-host", "the signature picture"),
       QT_TRANSLATE_NOOP("corvanta-host", "replacing the signature picture %1 with the painting (--force)")},
      {InputKind::CanvasTexture, QT_TRANSLATE_NOOP("corvanta-host", "the canvas texture"),
       QT_TRANSLATE_NOOP("corvanta-host", "replacing the canvas texture %1 with the painting (--force)")},
  };
  return kinds;
}

const InputKindInfo& inputKindInfo(InputKind kind) {
  for (const InputKindInfo& info : runInputKinds())
    if (info.kind == kind) return info;
  std::abort();  // every enumerator is declared above
}

void actionInputs(const std::string& descriptor, RunInputs* inputs) {
  std::vector<DescriptorEntry> entries;
  if (!parseDescriptor(descriptor, &entries)) return;
  auto fourCC = [](const char* c) {
    return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16 |
           std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint32_t(std::uint8_t(c[3]));
  };
  // The last record of a code wins, as the filter reads the action; a
  // switch left out has the filter's default (off; kFzp: the library).
  auto lastBool = [&](const char* code, int none) {
    int v = none;
    for (const DescriptorEntry& e : entries)
      if (e.key == fourCC(code) && e.type == fourCC("bool") && e.value.size() == 1) v = e.value[0] != 0;
    return v;
  };
  auto lastText = [&](const char* code) {
    QString v;
    for (const DescriptorEntry& e : entries)
      if (e.key == fourCC(code) && e.type == fourCC("TEXT"))
        v = QString::fromUtf8(e.value.data(), int(e.value.size()));
    return v;
  };
  if (lastBool("kSap", 0) == 1 && lastBool("kSUI", 0) == 1) {
    const QString picture = lastText("kSIF");
    if (!picture.isEmpty()) inputs->push_back({InputKind::SignaturePicture, picture});
  }
  if (lastBool("kFap", 0) == 1 && lastBool("kFzp", 1) == 0) {
    const QString texture = lastText("kFfn");
    if (!texture.isEmpty()) inputs->push_back({InputKind::CanvasTexture, texture});
  }
}

}  // namespace CorvantaHost
