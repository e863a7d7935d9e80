#!/usr/bin/env python3
"""Writes the DXF drawings the import tests read, with ezdxf (the Debian
package python3-ezdxf), so that the tests read what a real CAD library writes
rather than only drawings made by hand. Run it from this folder after a change
and commit the drawings:

    python3 make_drawings.py

The expected lamps of every drawing are stated in tests/cad/dxf_drawings_test.cpp.
"""
import ezdxf


def label(msp, text, x, y):
    msp.add_text(text, dxfattribs={"insert": (x, y), "height": 0.4})


def polylines():
    """Chains drawn as an LWPOLYLINE and as an old-style POLYLINE through the
    lamp centres, one drawing unit per cell."""
    doc = ezdxf.new("R2010", units=0)
    msp = doc.modelspace()
    label(msp, "p1", 0, 0)
    msp.add_lwpolyline([(0, 0), (1, 0), (2, 0), (3, 0)])
    for x in (1, 2, 3):
        msp.add_circle((x, 0), radius=0.5)
    label(msp, "p2", 0, 2)
    msp.add_polyline2d([(0, 2), (1, 2), (2, 2)])
    for x in (1, 2):
        msp.add_circle((x, 2), radius=0.5)
    doc.saveas("polylines.dxf")


def blocks():
    """Lamps as circles of inserted blocks: moved base points, scale and
    rotation, a block inside a block and an array insert. The block's own
    cross of lines and its text are part of the symbol, not of a chain."""
    doc = ezdxf.new("R2010", units=0)
    lamp = doc.blocks.new(name="LAMP", base_point=(0, 0))
    lamp.add_circle((0, 0), radius=0.5)
    lamp.add_line((-0.3, 0), (0.3, 0))
    lamp.add_line((0, -0.3), (0, 0.3))
    lamp.add_text("Spot", dxfattribs={"insert": (0.6, 0.6), "height": 0.2})
    far = doc.blocks.new(name="FAR", base_point=(10, 10))
    far.add_circle((10, 10), radius=0.5)
    small = doc.blocks.new(name="SMALL", base_point=(0, 0))
    small.add_circle((0.5, 0), radius=0.25)
    pair = doc.blocks.new(name="PAIR", base_point=(0, 0))
    pair.add_blockref("LAMP", (0, 0))
    pair.add_blockref("LAMP", (1, 0))

    msp = doc.modelspace()
    label(msp, "p1", 0, 0)
    for x in range(8):
        msp.add_line((x, 0), (x + 1, 0))
    msp.add_blockref("LAMP", (1, 0))
    msp.add_blockref("LAMP", (2, 0))
    msp.add_blockref("FAR", (3, 0))
    # (0.5, 0) scaled by 2 and turned by 90 degrees lands 1 above (4, -1).
    msp.add_blockref("SMALL", (4, -1), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 90})
    msp.add_blockref("PAIR", (5, 0))
    msp.add_blockref("LAMP", (7, 0)).grid(size=(1, 2), spacing=(1, 1))
    doc.saveas("blocks.dxf")


def edges():
    """Lines drawn from circle edge to circle edge, as most layouts are:
    each chain end lies on the circle, not at its centre."""
    doc = ezdxf.new("R2010", units=0)
    msp = doc.modelspace()
    label(msp, "p1", 0, 0)
    for x in (3, 6, 9):
        msp.add_circle((x, 0), radius=1)
    msp.add_line((0, 0), (2, 0))
    msp.add_line((4, 0), (5, 0))
    msp.add_line((7, 0), (8, 0))
    doc.saveas("edges.dxf")


def millimetres():
    """Ten rows of ten lamps of 10 mm, 50 mm apart, in a drawing in
    millimetres, wired row after row by one polyline from p1."""
    doc = ezdxf.new("R2010", units=4)
    msp = doc.modelspace()
    label(msp, "p1", -50, 450)
    points = [(-50, 450)]
    for row in range(10):
        y = 450 - 50 * row
        xs = range(0, 500, 50) if row % 2 == 0 else range(450, -50, -50)
        for x in xs:
            msp.add_circle((x, y), radius=5)
            points.append((x, y))
    msp.add_lwpolyline(points)
    doc.saveas("millimetres.dxf")


def metres():
    """Three lamps of 20 mm, 50 mm apart, in a drawing in metres."""
    doc = ezdxf.new("R2010", units=6)
    msp = doc.modelspace()
    label(msp, "p1", 0, 0)
    msp.add_lwpolyline([(0, 0), (0.05, 0), (0.10, 0), (0.15, 0)])
    for x in (0.05, 0.10, 0.15):
        msp.add_circle((x, 0), radius=0.01)
    doc.saveas("metres.dxf")


def no_lamps():
    """A label and a chain that passes by the circles without reaching one."""
    doc = ezdxf.new("R2010", units=0)
    msp = doc.modelspace()
    label(msp, "p1", 0, 0)
    msp.add_lwpolyline([(0, 0), (0, 5), (5, 5)])
    msp.add_circle((3, 2), radius=0.5)
    msp.add_circle((4, 2), radius=0.5)
    doc.saveas("no_lamps.dxf")


if __name__ == "__main__":
    polylines()
    blocks()
    edges()
    millimetres()
    metres()
    no_lamps()
