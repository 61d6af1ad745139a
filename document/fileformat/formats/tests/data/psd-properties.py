#!/usr/bin/python3
"""Prints, as one JSON object, what psd-tools reads of the document
properties a PSD or PSB file holds (the property table test compares it
with the document that was saved).

    psd-properties.py FILE

{"resolution": [x, y] pixels per inch or null,
 "guides": [[direction, position], ...] (0 vertical, 1 horizontal; pixels),
 "layers": [...] every layer record but the group dividers, in file order:
   {"name", "group": bool, "visible": bool, "opacity": 0..255, "blend": key,
    "ranges": [8 composite blend-if values],
    "mask": null or {"bbox": [l, t, r, b], "default": 0..255,
                     "disabled": bool, "shows": bool (psd-tools' composite of
                     the masked layer covers any pixel)},
    "restricted": [channel ids of "brst"],
    "text": null or {"text", "caps": [FontCaps of each style run],
                     "antialias": the "AntA" value, "transform": [6 numbers]}}}
"""
import json
import sys

from psd_tools import PSDImage
from psd_tools.constants import Resource, Tag


def text_of(layer):
    if layer.kind != 'type':
        return None
    runs = layer.engine_dict['StyleRun']['RunArray']
    caps = [int(r['StyleSheet']['StyleSheetData'].get('FontCaps', 0)) for r in runs]
    data = layer.tagged_blocks.get_data(Tag.TYPE_TOOL_OBJECT_SETTING)
    anti = data.text_data.get(b'AntA')
    anti = str(anti.enum.decode('ascii') if hasattr(anti, 'enum') else anti)
    return {"text": str(layer.text), "caps": caps, "antialias": anti,
            "transform": [float(v) for v in layer.transform]}


def mask_of(layer, record):
    mask = record.mask_data
    if mask is None:
        return None
    bbox = [mask.left, mask.top, mask.right, mask.bottom]
    disabled = bool(mask.flags.mask_disabled)
    # What psd-tools' composite of the layer with its mask shows.
    shows = True
    try:
        image = layer.composite(force=True)
        shows = image is not None and image.getchannel('A').getbbox() is not None if image else False
    except Exception:  # pylint: disable=broad-except
        shows = None
    return {"bbox": bbox, "default": int(mask.background_color), "disabled": disabled,
            "shows": shows}


def main():
    psd = PSDImage.open(sys.argv[1])
    out = {"resolution": None, "guides": [], "layers": []}
    if Resource.RESOLUTION_INFO in psd.image_resources:
        info = psd.image_resources.get_data(Resource.RESOLUTION_INFO)
        # 16.16 fixed point, as psd-tools gives it
        out["resolution"] = [info.horizontal / 65536.0, info.vertical / 65536.0]
    if Resource.GRID_AND_GUIDES_INFO in psd.image_resources:
        guides = psd.image_resources.get_data(Resource.GRID_AND_GUIDES_INFO)
        out["guides"] = [[int(direction), location / 32.0] for location, direction in guides.data]
    records = psd._record.layer_and_mask_information.layer_info.layer_records
    by_record = {}
    for layer in psd.descendants():
        by_record[id(layer._record)] = layer
    for record in records:
        layer = by_record.get(id(record))
        if layer is None:
            continue  # a group's divider
        ranges = record.blending_ranges.composite_ranges
        # psd-tools gives each pair (black, white) as two words of
        # (low << 8 | high)
        values = [b for pair in ranges for v in pair for b in (v >> 8, v & 255)] if ranges else []
        brst = record.tagged_blocks.get_data(Tag.CHANNEL_BLENDING_RESTRICTIONS_SETTING)
        out["layers"].append({
            "name": layer.name,
            "group": layer.is_group(),
            "visible": bool(layer.visible),
            "opacity": int(layer.opacity),
            "blend": record.blend_mode.value.decode('ascii'),
            "ranges": values,
            "mask": mask_of(layer, record),
            "restricted": sorted(int(v) for v in brst) if brst is not None else [],
            "text": text_of(layer),
        })
    json.dump(out, sys.stdout)


main()
