#!/bin/sh
# Makes the two photos the golden paintings start from, from the sample
# photographs in /work/shared/data/photos (scikit-image sample data):
#   cat.png    Chelsea the cat, photograph by Stefan van der Walt; CC0
#   rocket.png Launch of DSCOVR on Falcon 9, SpaceX photos; public domain
# Run from this folder with ImageMagick 6: sh make_golden_photos.sh [PHOTOS]
set -e
src=${1:-/work/shared/data/photos}
# Box filter, no metadata, 8-bit RGB: the bytes depend only on the input.
convert "$src/chelsea.png" -filter Box -resize 320x213! -strip -define png:color-type=2 -depth 8 cat.png
convert "$src/rocket.jpg" -filter Box -resize 200x300! -strip -define png:color-type=2 -depth 8 rocket.png
# The picture signature: a red monogram on a transparent ground with a soft
# grey shadow, 8-bit RGBA.
convert -size 72x36 xc:none -fill 'rgba(60,60,60,0.5)' -draw 'roundrectangle 4,4 70,34 6,6' \
  -fill '#b01818' -draw 'roundrectangle 1,1 66,30 6,6' -fill white -draw 'rectangle 10,8 56,12' \
  -draw 'rectangle 10,18 40,22' -strip -define png:color-type=6 -depth 8 sign.png
