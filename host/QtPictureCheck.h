#pragma once
// Whether a file that one of Qt's image readers took holds the whole image
// it announces. The photos the project's own readers do not read (GIF, ICO,
// PBM, PGM, PPM, XBM, XPM) go through QImageReader, and two of those
// readers hand back what a cut or damaged file holds without a word: the
// GIF reader leaves the rows it never got black (a GIF cut to a tenth of
// its bytes gave 91 of 95 rows black), the XBM reader leaves the bits it
// never got clear. The others here refuse such a file themselves (read()
// gives no image), so only these two are checked, each by walking the
// file's own structure:
//
//   GIF  the blocks up to the first image (the one QImageReader::read()
//        gives) and that image's data sub-blocks to their terminator; then
//        the compressed data are decoded far enough to count the pixels
//        they hold against the image's width x height.
//   XBM  the hex values of the bits array against ((width + 7) / 8) x
//        height, and its closing brace.
//
// Plain C++ over the file's bytes; texts in the context "corvanta-host".

#include <QByteArray>
#include <QString>

namespace CorvantaHost {

struct QtPictureDamage {
  enum Kind {
    Sound,     // whole (or a format not checked here)
    CutShort,  // the file ends before the image does: refused unless --accept-partial
    Corrupt,   // the data end or go wrong inside the file: painted as read, and said
  };
  Kind kind = Sound;
  QString what;  // the damage in a few words, for the note
};

// `format` is QImageReader::format() of the file (lower case: "gif", "xbm");
// `width` x `height` the size the reader gave.
QtPictureDamage qtPictureDamage(const QByteArray& bytes, const QByteArray& format, int width, int height);

// Why one of Qt's readers, which took the file as `format` and gave its
// size, then gave no image, so that it is said in the program's plain words
// rather than the reader's ("Unable to read image data"):
//
//   NotThisFormat  the file is not of that format at all: ICO and CUR have
//                  no signature, and Qt's icon reader takes other files for
//                  them (a TGA's first bytes read as a cursor's); a real
//                  one lists at least one image, each at an offset past the
//                  directory holding a bitmap header of 40 bytes or a PNG.
//   CutShort       the file ends before the data its header announces: the
//                  binary PBM, PGM and PPM rows, the ASCII ones' values, an
//                  ICO image's bytes, an XPM's colour and row strings.
//   Corrupt        anything else: the data do not follow the format.
struct QtUnread {
  enum Kind { NotThisFormat, CutShort, Corrupt };
  Kind kind = Corrupt;
};
// `format` as for qtPictureDamage; empty (Qt's icon reader names none) the
// file's first bytes tell it.
QtUnread qtUnreadKind(const QByteArray& bytes, const QByteArray& format);
// Whether `bytes` begin as a PBM, PGM or PPM ("P1" to "P6" and a blank), an
// XPM ("/* XPM */") or an ICO or CUR header listing an image do: a file cut
// inside its header is one of those, cut short, when qtUnreadKind says so.
bool qtHeaderBegins(const QByteArray& bytes);

}  // namespace CorvantaHost
