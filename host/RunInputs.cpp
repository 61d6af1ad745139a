/*
 * Decides which records of an action count and which files a run reads because of them.
 * recordFault is the one test of a record: refusedRecord turns the first failure into a message,
 * and lastRecord uses the same test to pass faulty records by, so refusal and reading agree.
 * actionInputs parses a descriptor, takes its switches and names through lastRecord and appends
 * the pictures in use. For a recorded file, a preset or a kept action, main.cpp calls
 * refusedRecord first, since lastRecord drops a faulty record without a word.
 */
#include "host/RunInputs.h"

#include "host/HostDocument.h"

#include "effect/OptionDef.h"
#include "params/ParamTree.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace CorvantaHost {

const std::vector<InputKindInfo>& runInputKinds() {
  // QT_TRANSLATE_NOOP only marks the texts for translation; whoever shows one must still translate
  // it. The table is built on the first call and lives to the end of the program, so references
  // into it stay valid.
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

// Searches by value, so the rows may stand in any order. An enumerator without a row compiles but
// ends the program here when it is looked up.
const InputKindInfo& inputKindInfo(InputKind kind) {
  for (const InputKindInfo& info : runInputKinds())
    if (info.kind == kind) return info;
  std::abort();  // every enumerator is declared above
}

namespace {

QString tr(const char* text) { return QCoreApplication::translate("corvanta-host", text); }

// The record code as it is written: four characters, else 0x and eight hex
// digits (as the text form takes it).
QString codeText(std::uint32_t code) { return QString::fromStdString(Nuvel::codeAsString(code)); }

// The first character lands in the highest byte: "kSap" gives 0x6B536170. The casts to uint8_t
// keep a negative char from spreading its sign over the other bytes, and the array of 5 admits
// only codes of four characters.
constexpr std::uint32_t fourCC(const char (&c)[5]) {
  return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16 |
         std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint32_t(std::uint8_t(c[3]));
}

}  // namespace

RecordFault recordFault(const DescriptorEntry& entry) {
  const Nuvel::Effect::OptionDef* option = Nuvel::Effect::findOption(entry.key);
  if (!option) return RecordFault::UnknownCode;
  // Past this line the entry's type is the option's own, so the size checks below judge the value
  // by the type the filter expects.
  if (entry.type != option->record) return RecordFault::OtherType;
  // The plug-in reads a bool of one byte and a long of four; of any other
  // size it hands the filter 0 (HostDocument's read procedures). A text is
  // read by the filter's signature and canvas up to a 0 byte.
  if ((entry.type == Nuvel::typeBoolean && entry.value.size() != 1) ||
      (entry.type == Nuvel::typeInteger && entry.value.size() != 4) ||
      (entry.type == Nuvel::typeText && entry.value.find('\0') != std::string::npos))
    return RecordFault::BadValue;
  return RecordFault::None;
}

QString refusedRecord(const std::vector<DescriptorEntry>& entries, const QString& path, bool preset,
                      bool unknownCodes, const std::vector<int>* lines, bool* usage) {
  // The action's name opens each of the messages below.
  const QString action = preset ? tr("The preset \"%1\"").arg(path) : tr("The recorded action %1").arg(path);
  for (size_t i = 0; i < entries.size(); ++i) {
    const DescriptorEntry& e = entries[i];
    const RecordFault fault = recordFault(e);
    // A tolerated unknown code does not end the scan: the records after it are still judged.
    if (fault == RecordFault::None || (fault == RecordFault::UnknownCode && !unknownCodes)) continue;
    const bool lined = lines && i < lines->size();
    // Written only when a record is refused, so the caller's value stands when all pass.
    if (usage) *usage = fault != RecordFault::BadValue;
    if (fault == RecordFault::UnknownCode)
      return lined ? tr("%1 holds an unknown record %2 (line %3)").arg(action, codeText(e.key)).arg((*lines)[i])
                   : tr("%1 holds an unknown record %2").arg(action, codeText(e.key));
    // Not null here: an unknown code has returned above.
    const Nuvel::Effect::OptionDef* option = Nuvel::Effect::findOption(e.key);
    if (fault == RecordFault::BadValue && e.type == Nuvel::typeText)
      return tr("%1 is damaged: its record %2 of type %3 holds a 0 byte").arg(action, codeText(e.key), codeText(e.type));
    // Only a bool or a long can still be at fault here, so the expected size is 1 or 4: a long of
    // two bytes "holds 2 bytes, not 4".
    if (fault == RecordFault::BadValue)
      return tr("%1 is damaged: its record %2 of type %3 holds %4 bytes, not %5")
          .arg(action, codeText(e.key), codeText(e.type))
          .arg(e.value.size())
          .arg(e.type == Nuvel::typeBoolean ? 1 : 4);
    const QString where = lined ? tr(" (line %1)").arg((*lines)[i]) : QString();
    return tr("%1 holds the record %2 of type %3%4: its option \"%5\" takes %6 records")
        .arg(action, codeText(e.key), codeText(e.type), where, QString::fromLatin1(option->name),
             codeText(option->record));
  }
  return QString();
}

// The result points into `entries`, which must outlive it unchanged. With kSUI as bool 1 and then
// as long 0, the second is of the wrong type and the first is returned.
const DescriptorEntry* lastRecord(const std::vector<DescriptorEntry>& entries, std::uint32_t code) {
  const DescriptorEntry* last = nullptr;
  for (const DescriptorEntry& e : entries)
    if (e.key == code && recordFault(e) == RecordFault::None) last = &e;
  return last;
}

int recordNumber(const DescriptorEntry& entry) {
  // Any byte but 0 counts as 1.
  if (entry.type == Nuvel::typeBoolean && entry.value.size() == 1) return entry.value[0] != 0;
  std::int32_t v = 0;
  // Copied in the machine's byte order, and without relying on the text's alignment. A value of
  // another size leaves 0.
  if (entry.type == Nuvel::typeInteger && entry.value.size() == sizeof v) std::memcpy(&v, entry.value.data(), sizeof v);
  return v;
}

QString recordText(const DescriptorEntry& entry) {
  return QString::fromUtf8(entry.value.data(), int(entry.value.size()));
}

void actionInputs(const std::string& descriptor, RunInputs* inputs) {
  std::vector<DescriptorEntry> entries;
  // `inputs` keeps what it already held.
  if (!parseDescriptor(descriptor, &entries)) return;
  // The last record of a code wins, as the filter reads the action; a
  // switch left out has the filter's default (off; kFzp: the library).
  auto lastSwitch = [&](const char(&code)[5], int none) {
    // `none` stands in only when no sound record of the code exists; otherwise the result is 0 or
    // 1, which the comparisons below rely on.
    const DescriptorEntry* e = lastRecord(entries, fourCC(code));
    return e ? recordNumber(*e) != 0 : none;
  };
  auto lastText = [&](const char(&code)[5]) {
    const DescriptorEntry* e = lastRecord(entries, fourCC(code));
    return e ? recordText(*e) : QString();
  };
  if (lastSwitch("kSap", 0) == 1 && lastSwitch("kSUI", 0) == 1) {
    const QString picture = lastText("kSIF");
    // The last kSIF decides even when it is empty: an earlier name is not taken up again.
    if (!picture.isEmpty()) inputs->push_back({InputKind::SignaturePicture, picture});
  }
  // A missing kFzp reads as 1, so kFap 1 with a kFfn name adds nothing until a kFzp of 0 is there
  // too.
  if (lastSwitch("kFap", 0) == 1 && lastSwitch("kFzp", 1) == 0) {
    const QString texture = lastText("kFfn");
    if (!texture.isEmpty()) inputs->push_back({InputKind::CanvasTexture, texture});
  }
}

}  // namespace CorvantaHost
