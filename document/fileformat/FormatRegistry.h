#pragma once
// The registry of format classes: which file types the manager can create.
//
// The framework knows no format class. A format library registers a factory
// per file type it implements, once, before the first FileFormatManager is
// made; the program that links the format library makes that call at start
// (for the image formats: RegisterImageFormats() in
// "document/fileformat/formats/RegisterFormats.h"). An explicit call, not a
// static registrar: an object file of a static library that nothing refers
// to is left out by the linker, and its registrar with it.
//
// Thread-safe. Registering a type again replaces its factory; a null factory
// removes it.

#include "document/fileformat/FileFormatBase.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

// Makes a new format object; the caller owns it.
using FormatFactory = FileFormatBase* (*)();

void RegisterFormat(eFileType type, FormatFactory factory);

// A new object of the format registered for the type (the caller owns it),
// or null when none is.
FileFormatBase* CreateFormat(eFileType type);

// Whether any factory is registered.
bool AnyFormatRegistered();

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
