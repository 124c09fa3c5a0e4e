#!/usr/bin/python3
"""Reads an exported DXF file back with two independent readers and prints what they found.

Usage: dxf_readback.py MODE FILE, MODE one of ezdxf, ogr, boxes, colours

One line per entity, fields separated by '|':
  ezdxf: E|space|TYPE|layer|text|numbers...   (space is *MODEL or the block name)
         B|name|base x|base y                 (one line per block)
         AUDIT|errors|fixes                   (last line)
  ogr:   O|GEOMETRY|layer|text|numbers...     (the coordinates of the geometry, x y pairs)
  boxes: T|text|height|min x min y max x max y    (ezdxf's box of each TEXT of the model space)
  colours: C|space|TYPE|colour|off         (the colour ezdxf resolves: BYLAYER as the layer's,
                                          BYBLOCK kept as 0 in a block and the layer's outside;
                                          off: the layer is switched off)
Exit status 2 when the reader is missing, 1 when it cannot read the file.
"""
import re
import subprocess
import sys


def fmt(vals):
    return " ".join("%.9f" % v for v in vals)


def ezdxf_read(path):
    """The document and its recovery auditor, or the exit status after a line saying why."""
    try:
        from ezdxf import recover
    except ImportError:
        print("ezdxf missing")
        return None, None, 2
    try:
        doc, auditor = recover.readfile(path)
    except Exception as e:  # a file the reader refuses is a failure of the export
        print("READ|%s" % e)
        return None, None, 1
    return doc, auditor, 0


def blocks_of(doc):
    """The blocks of a document other than the model and paper spaces."""
    for blk in doc.blocks:
        name = blk.name.upper()
        if not (name.startswith("*MODEL_SPACE") or name.startswith("*PAPER_SPACE")):
            yield blk


def ezdxf_main(path):
    doc, auditor, status = ezdxf_read(path)
    if doc is None:
        return status

    def entity_line(space, e):
        t = e.dxftype()
        layer = e.dxf.layer
        text = ""
        v = []
        if t == "LINE":
            v = [e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y]
        elif t == "POINT":
            v = [e.dxf.location.x, e.dxf.location.y]
        elif t == "CIRCLE":
            v = [e.dxf.center.x, e.dxf.center.y, e.dxf.radius]
        elif t == "ARC":
            v = [e.dxf.center.x, e.dxf.center.y, e.dxf.radius,
                 e.dxf.start_angle, e.dxf.end_angle]
        elif t == "TEXT":
            text = e.dxf.text
            v = [e.dxf.insert.x, e.dxf.insert.y, e.dxf.height, e.dxf.rotation]
            if e.dxf.hasattr("align_point"):
                v += [e.dxf.align_point.x, e.dxf.align_point.y]
        elif t == "INSERT":
            text = e.dxf.name
            v = [e.dxf.insert.x, e.dxf.insert.y, e.dxf.xscale, e.dxf.yscale, e.dxf.rotation]
        elif t in ("SOLID", "TRACE"):
            for k in ("vtx0", "vtx1", "vtx2", "vtx3"):
                p = e.dxf.get(k)
                v += [p.x, p.y]
        elif t == "POLYLINE":
            text = "closed" if e.is_closed else "open"
            for vx in e.vertices:
                v += [vx.dxf.location.x, vx.dxf.location.y]
        print("E|%s|%s|%s|%s|%s" % (space, t, layer, text, fmt(v)))

    for e in doc.modelspace():
        entity_line("*MODEL", e)
    for blk in blocks_of(doc):
        name = blk.name
        base = blk.block.dxf.base_point
        print("B|%s|%.9f|%.9f" % (name, base.x, base.y))
        for e in blk:
            entity_line(name, e)
    audit = doc.audit()
    print("AUDIT|%d|%d" % (len(auditor.errors) + len(audit.errors), len(audit.fixes)))
    return 0


def colours_main(path):
    doc, _, status = ezdxf_read(path)
    if doc is None:
        return status

    def line(space, e):
        layer = doc.layers.get(e.dxf.layer) if doc.layers.has_entry(e.dxf.layer) else None
        c = e.dxf.get("color", 256)
        # Outside a block no INSERT lends BYBLOCK a colour: it is drawn in the layer's.
        if c == 256 or (c == 0 and space == "*MODEL"):
            c = layer.color if layer is not None else 7
        off = 1 if layer is not None and layer.is_off() else 0
        print("C|%s|%s|%d|%d" % (space, e.dxftype(), c, off))

    for e in doc.modelspace():
        line("*MODEL", e)
    for blk in blocks_of(doc):
        for e in blk:
            line(blk.name.upper(), e)
    return 0


GEOM = re.compile(r"^  ((?:MULTI)?(?:POINT|LINESTRING|POLYGON)|GEOMETRYCOLLECTION)"
                  r"(?: Z)? ?\((.*)\)\s*$")
FIELD = re.compile(r"^  (\w+) \((\w+)\) = (.*)$")


def boxes_main(path):
    doc, _, status = ezdxf_read(path)
    if doc is None:
        return status
    from ezdxf import bbox
    for e in doc.modelspace():
        if e.dxftype() == "TEXT":
            box = bbox.extents([e])
            print("T|%s|%.9f|%s" % (e.dxf.text, e.dxf.height,
                                    fmt([box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y])))
    return 0


GEOM = re.compile(r"^  ((?:MULTI)?(?:POINT|LINESTRING|POLYGON)|GEOMETRYCOLLECTION)"
                  r"(?: Z)? ?\((.*)\)\s*$")
FIELD = re.compile(r"^  (\w+) \((\w+)\) = (.*)$")


def ogr_main(path):
    try:
        out = subprocess.run(["ogrinfo", "-ro", "-al", "--config", "DXF_INLINE_BLOCKS", "FALSE",
                              path, "entities"],
                             capture_output=True, text=True, errors="replace", check=False)
    except FileNotFoundError:
        print("ogrinfo missing")
        return 2
    if out.returncode != 0:
        print("READ|%s" % out.stderr.strip())
        return 1
    feature = None

    def flush(f):
        if f is not None:
            print("O|%s|%s|%s|%s" % (f["geom"], f["layer"], f["text"], fmt(f["coords"])))

    for line in out.stdout.splitlines():
        if line.startswith("OGRFeature("):
            flush(feature)
            feature = {"geom": "NONE", "layer": "", "text": "", "coords": []}
            continue
        if feature is None:
            continue
        m = FIELD.match(line)
        if m:
            if m.group(1) == "Layer":
                feature["layer"] = m.group(3)
            elif m.group(1) in ("Text", "BlockName") and m.group(3) != "(null)":
                feature["text"] = m.group(3)
            continue
        m = GEOM.match(line)
        if m:
            feature["geom"] = m.group(1)
            nums = re.findall(r"-?\d+(?:\.\d*)?(?:[eE][-+]?\d+)?", m.group(2))
            vals = [float(n) for n in nums]
            if " Z" in line.split("(")[0]:
                vals = [x for i, x in enumerate(vals) if i % 3 != 2]
            feature["coords"] = vals
    flush(feature)
    return 0


def main():
    mains = {"ezdxf": ezdxf_main, "ogr": ogr_main, "boxes": boxes_main, "colours": colours_main}
    if len(sys.argv) != 3 or sys.argv[1] not in mains:
        print(__doc__)
        return 64
    return mains[sys.argv[1]](sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
