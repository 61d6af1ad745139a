#!/bin/sh
# Makes the photos of the host's file tests from the bundled example photo
# (resources/examples/chelsea.png, CC0) with ImageMagick and exiftool. Run
# in this folder; the results are committed.
set -eu
src=../../../resources/examples/chelsea.png
icc=/usr/share/color/icc/colord   # colord-data
# The upright photo, 48 x 32, in four JPEGs' worth of orientations: the
# stored pixels are the upright photo turned by the inverse of orientation
# N, the tag says N, so every viewer shows the same upright photo.
convert "$src" -resize 48x32! -strip upright.png
for n in 1 2 3 4 5 6 7 8; do
  case $n in
    1) op="" ;; 2) op="-flop" ;; 3) op="-rotate 180" ;; 4) op="-flip" ;;
    5) op="-transpose" ;; 6) op="-rotate 270" ;; 7) op="-transverse" ;; 8) op="-rotate 90" ;;
  esac
  # shellcheck disable=SC2086
  convert upright.png $op -quality 95 -sampling-factor 1x1 -strip orient-$n.jpg
  exiftool -q -overwrite_original -n -Orientation=$n orient-$n.jpg
done
# Wide-gamut photos: the values stay, the profile is assigned.
convert upright.png -profile "$icc/ProPhotoRGB.icc" -define png:exclude-chunks=date,time prophoto.png
convert upright.png -quality 95 -density 300 -units PixelsPerInch -profile /usr/share/color/icc/compatibleWithAdobeRGB1998.icc adobergb.jpg   # icc-profiles-free
exiftool -q -overwrite_original -Artist='Corvanta tests' -Copyright='CC0' adobergb.jpg
# A baseline JPEG cut after 40 % of its bytes.
convert "$src" -resize 96x64! -strip -interlace none -quality 90 whole.jpg
head -c $(( $(stat -c %s whole.jpg) * 4 / 10 )) whole.jpg >truncated.jpg
rm whole.jpg
# A PNG cut inside its image data.
head -c 1500 upright.png >truncated.png
# 16-bit colour, 8-bit grey, 16-bit grey.
convert upright.png -depth 16 -define png:bit-depth=16 -strip deep.png
convert upright.png -colorspace Gray -strip grey.png
convert upright.png -colorspace Gray -depth 16 -define png:bit-depth=16 -define png:color-type=0 -strip grey16.png
# Transparency: a left-to-right alpha ramp, fully transparent at the left edge.
convert upright.png \( -size 32x48 gradient:black-white -rotate 270 \) -alpha off -compose CopyOpacity -composite \
  -strip PNG32:alpha.png
# Not an image at all.
printf 'not a picture\n' >not-an-image.png
# Damaged entropy-coded data. The photo at 384 x 256 through libjpeg's cjpeg
# (libjpeg-turbo-progs, quality 95), then: 16 bytes zeroed at offset 1200
# (libjpeg: "Corrupt JPEG data: 47 extraneous bytes before marker 0xd9",
# most pixels wrong); and the sound data with five zero bytes before the
# end-of-image marker, of which libjpeg's decoder takes four into its bit
# buffer ("1 extraneous bytes before marker 0xd9", every pixel right).
convert "$src" -resize 384x256! -strip ppm:- | cjpeg -quality 95 >sound.jpg
cp sound.jpg corrupt-data.jpg
printf '\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' | dd of=corrupt-data.jpg bs=1 seek=1200 conv=notrunc status=none
{ head -c -2 sound.jpg; printf '\0\0\0\0\0\377\331'; } >stray-byte.jpg
rm sound.jpg
# A camera RAW file whose levels leave a sliver of its samples: the DNG
# reader's generated seed (24 x 16, 16-bit samples) with BlackLevel 16370
# and WhiteLevel 16383 (13 levels between them), which the format allows.
cp ../../../document/fileformat/formats/dng/fuzz/corpus/seed-uncompressed.dng sliver-levels.dng
exiftool -q -m -overwrite_original -IFD0:BlackLevel=16370 -IFD0:WhiteLevel=16383 sliver-levels.dng
# A camera RAW file with a level the format rules out: the same seed with
# WhiteLevel 910180 over its 16-bit samples (refused, with that reason).
cp ../../../document/fileformat/formats/dng/fuzz/corpus/seed-uncompressed.dng white-beyond-samples.dng
exiftool -q -m -overwrite_original -IFD0:WhiteLevel=910180 white-beyond-samples.dng
# TIFF and PNG pixel data the decoders read on past (corrupt JPEG data in a
# strip, a PackBits run beyond its strip, palette indices beyond the
# palette): the format tests' files, made by their make-damaged-pixels.py.
for f in tiff-jpeg-corrupt.tif tiff-packbits-overrun.tif png-palette-beyond.png; do
  cp ../../../document/fileformat/formats/tests/data/$f .
done
# Photos that Qt's readers take (the project reads no GIF or XBM): sound
# ones, and damaged ones whose damage those readers do not say. A GIF of
# 100 x 95 (also interlaced, and one of two 40 x 38 frames) cut to a tenth,
# to nine tenths, and 200 bytes before its end (inside the second frame);
# one whose first image's compressed data are cut to 800 bytes and then
# written whole again (regif.py: sub-blocks, terminator, trailer); an XBM
# cut to half its bytes, and one of its first 50 lines closed with "};".
convert "$src" -resize 100x95! -strip photo.gif
n=$(stat -c %s photo.gif); head -c $((n / 10)) photo.gif >gif-cut.gif
convert "$src" -resize 100x95! -strip -interlace GIF interlaced.gif
n=$(stat -c %s interlaced.gif); head -c $((n * 9 / 10)) interlaced.gif >gif-interlaced-cut.gif
rm interlaced.gif
convert "$src" -resize 40x38! -strip \( "$src" -resize 40x38! -strip -negate \) two-frames.gif
n=$(stat -c %s two-frames.gif); head -c $((n - 200)) two-frames.gif >gif-second-frame-cut.gif
python3 regif.py photo.gif gif-data-ends-early.gif 800
convert "$src" -resize 100x95! -strip -monochrome photo.xbm
n=$(stat -c %s photo.xbm); head -c $((n / 2)) photo.xbm >xbm-cut.xbm
{ head -n 50 photo.xbm; echo '};'; } >xbm-bits-short.xbm
# CCITT RLE (Compression 2) and RLEW (32771) fax pictures, made from libtiff's
# Group 3 one-dimensional codes (tiffcp -c g3:1d) by make-fax-rle.py, which
# drops the rows' end-of-line codes and pads each row to a byte or a 16-bit
# word (no RLE or RLEW encoder is used: libtiff 4.5's RLEW encoder and
# decoder both misplace rows). fax-rle*.tif: a fax page of text and shapes in
# one strip; runs-rle*.tif: every run length of both colours up to 2700 in
# strips of 700 rows. libtiff reads the RLE files to their source's pixels.
convert -size 1728x300 xc:white -fill black -draw "circle 800,150 900,200" -draw "rectangle 40,20 600,60" \
  -draw "text 700,40 'fax page'" -monochrome -depth 1 -compress none fax-plain.tif
tiffcp -c g3:1d -r 300 fax-plain.tif fax-g3.tif
/usr/bin/python3 make-fax-rle.py fax-g3.tif fax-rle.tif fax-rlew.tif
/usr/bin/python3 make-fax-rle.py --runs runs-plain.tif
tiffcp -c g3:1d -r 700 runs-plain.tif runs-g3.tif
/usr/bin/python3 make-fax-rle.py runs-g3.tif runs-rle.tif runs-rlew.tif
rm fax-plain.tif fax-g3.tif runs-plain.tif runs-g3.tif
