#!/usr/bin/env bash
# Makes the JPEG files of the picture-codec case table, once, with ImageMagick's convert, from a
# smooth photo-like picture it draws first; the files it writes here are committed. Every JPEG
# is written at quality 95 with 4:4:4 sampling, so that its own compression error stays small.
# The picture that shows with EXIF orientation 6 is stored turned a quarter to the left and
# carries an EXIF block of that one tag, put in by hand after the start-of-image marker.
# The Qt layer's decodings of these files, the reference both layers are held to, are written
# by make_picture_references (built in the Linux test build) into this folder.
# Usage: tests/data/pictures/make_jpeg_cases.sh [<linux-build-dir>]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"

convert -seed 11 -size 45x30 plasma:fractal -blur 0x2.5 -depth 8 photo.ppm
convert photo.ppm -colorspace Gray -depth 8 photo_grey.pgm

jpeg=(-sampling-factor 1x1 -quality 95 -strip)
convert photo.ppm "${jpeg[@]}" -interlace none baseline.jpg
convert photo.ppm "${jpeg[@]}" -interlace JPEG progressive.jpg
convert photo_grey.pgm -quality 95 -strip -interlace none greyscale.jpg

# APP1 of 34 bytes: "Exif", two zeros, a little-endian TIFF header, one IFD entry (0x0112,
# SHORT, 1, 6) and no next IFD.
convert photo.ppm -rotate -90 "${jpeg[@]}" -interlace none turned.tmp.jpg
{
  head -c 2 turned.tmp.jpg
  printf '\xff\xe1\x00\x22Exif\x00\x00II\x2a\x00\x08\x00\x00\x00\x01\x00'
  printf '\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00\x00\x00\x00\x00'
  tail -c +3 turned.tmp.jpg
} >orientation6.jpg
rm turned.tmp.jpg

if [[ $# -ge 1 ]]; then
  cmake --build "$1" --target make_picture_references
  "$1/bin/make_picture_references" "$here"
fi
