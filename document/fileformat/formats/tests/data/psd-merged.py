#!/usr/bin/python3
"""Prints, as one JSON object, the merged image a PSD or PSB file holds, as
psd-tools reads it (the property table test compares it with our drawing of
the reopened document).

    psd-merged.py FILE

{"width", "height", "rgba": base64 of 8-bit RGBA samples, row by row}, or
{"error": why} when the file holds no merged image psd-tools reads.
"""
import base64
import json
import sys

from psd_tools import PSDImage


def main():
    psd = PSDImage.open(sys.argv[1])
    image = psd.topil()
    if image is None:
        json.dump({"error": "no merged image"}, sys.stdout)
        return
    image = image.convert('RGBA')
    json.dump({"width": image.width, "height": image.height,
               "rgba": base64.b64encode(image.tobytes()).decode('ascii')}, sys.stdout)


main()
