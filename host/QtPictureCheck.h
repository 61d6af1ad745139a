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

}  // namespace CorvantaHost
