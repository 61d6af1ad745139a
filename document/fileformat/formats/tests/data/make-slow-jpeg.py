#!/usr/bin/env python3
# Writes the slow-*.jpg fixtures: small JPEG files whose frame header declares
# far more pixels than their data can fill (the data runs out in the first
# rows). Each is a 48 x 40 ImageMagick picture with its SOF size patched:
#   slow-baseline-107mp.jpg      baseline 4:2:0, declared 12000 x 8960
#   slow-progressive-107mp.jpg   progressive 4:2:0, declared 12000 x 8960
#   slow-progressive-60mp.jpg    progressive 4:2:0, declared 9000 x 6720
#   slow-gray-107mp.jpg          baseline greyscale, declared 12000 x 8960
#   python3 make-slow-jpeg.py   (in this folder; needs /usr/bin/convert)
import subprocess

SOURCE = ["/usr/bin/convert", "-seed", "5", "-size", "48x40", "plasma:fractal", "-strip"]


def patched(data, width, height):
    """The file with the first SOFn frame's height and width replaced."""
    data = bytearray(data)
    i = 2
    while i + 4 <= len(data):
        assert data[i] == 0xFF
        marker = data[i + 1]
        length = (data[i + 2] << 8) | data[i + 3]
        if marker in (0xC0, 0xC1, 0xC2):
            data[i + 5:i + 9] = bytes([height >> 8, height & 255, width >> 8, width & 255])
            return bytes(data)
        i += 2 + length
    raise SystemExit("no frame header")


PROGRESSIVE = ["-sampling-factor", "2x2", "-quality", "80", "-interlace", "JPEG"]
for name, args, width, height in (
        ("baseline-107mp", ["-sampling-factor", "2x2", "-quality", "80"], 12000, 8960),
        ("progressive-107mp", PROGRESSIVE, 12000, 8960),
        ("progressive-60mp", PROGRESSIVE, 9000, 6720),
        ("gray-107mp", ["-colorspace", "gray", "-quality", "80"], 12000, 8960)):
    jpeg = subprocess.run(SOURCE + args + ["jpeg:-"], check=True, capture_output=True).stdout
    with open(f"slow-{name}.jpg", "wb") as f:
        f.write(patched(jpeg, width, height))
