#pragma once
// The outlines file (".direction"): a document's stroke-direction lines
// stored relative to the image size, so that they map onto an image of any
// size.
//
//   <!DOCTYPE outlines>
//   <outlines>
//       <portion values="(x1/w;y1/h;x2/w;y2/h)(...)..."/>
//   </outlines>
//
// Portions hold 101 lines, then 100 each. The reader takes outside files:
// groups that are not four finite numbers are dropped, and relative
// coordinates are held within ten image sizes of the image.

#include "base/Size.h"
#include "effect/LineT.h"

#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

class QIODevice;

namespace Nuvel {
namespace Effect {

class xmlOutlinesWriter : public QXmlStreamWriter
{
public:
    // Writes the document; returns true.
    bool writeFile(QIODevice* device, Detail::SizeT<int> size, LineList const& lines);
};

class xmlOutlinesReader : public QXmlStreamReader
{
public:
    // Appends the document's lines scaled to `size`; true when no error
    // occurred (errorString() tells what went wrong).
    bool readFile(QIODevice* device, Detail::SizeT<int> size, LineList& lines);
    // An element (or the outlines document type) was read: an error after
    // it is in an outlines file's content, one before it says the file is
    // none.
    bool started() const { return elementSeen; }
    void readOutlines(Detail::SizeT<int> size, LineList& lines);
    void readUnknownElement();

private:
    bool elementSeen = false;
};

// False (no file touched) for an empty path or a size below 1 x 1, or when
// the file cannot be opened; false as well when writing or flushing it
// failed (a full disk). `why` (when given) then holds the system's reason
// ("Permission denied", "No space left on device"); it stays as it was for
// an empty path or size.
bool saveOutlinesToFile(QString const& path, Detail::SizeT<int> size, LineList const& lines, QString* why = nullptr);
// The largest outlines file read (as the preset import's limit).
constexpr qint64 kMaxOutlinesFileBytes = 64 * 1024 * 1024;
// On success the list is replaced by the lines read; on failure it stays.
// Only a regular file of at most kMaxOutlinesFileBytes is read (a pipe or
// device at the path is refused at once, never waited on).
// `why` (when given) then holds a plain reason: the system's ("No such file
// or directory", "Is a directory", "Permission denied"), "the file is not
// an outlines file", "the file is damaged: it ends before the outlines are
// complete" or "the file is damaged at line N"; it stays as it was for an
// empty path or size.
bool loadOutlinesFromFile(QString const& path, Detail::SizeT<int> size, LineList& lines,
                          QString* why = nullptr);
// The folder for outline files: the remembered "outlinesFilePath" (the
// folder of a remembered file), read only when the running application is
// the program's own (NuvelApplication), or the application's data folder,
// created when missing.
QString makeOutlinesFilePath();

} // namespace Effect
} // namespace Nuvel
