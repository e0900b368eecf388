#!/usr/bin/env python3
"""Draws the training pictures of the program's built-in networks.

    make_training_pairs.py OUTDIR [--seed N]

Writes 16-bit binary PPM files (96 x 72). Each kind comes as a set of
training pictures (no suffix or "_0", "_1", "_2", "_3") and one held-out
picture ("_h") that no network sees while it trains and that the measures
use: scene_0 .. scene_3 and scene_h (smooth colour scenes with edges),
noisy_012 .. noisy_100 (the scene with seeded Gaussian noise of 1.2 % to
10 % of full scale), sky_scene with sky_map, depth_scene with depth_map
(three training pictures each), the training brackets bracket_0_0 ..
bracket_2_4 (three scenes, EV -2 .. +2 each) and the held-out bracket
bracket_h_0 .. bracket_h_4 (192 x 144), scenes taken as linear radiance.
tarvo-train-models makes the other targets with the program's own
operators, the fusion weights from its own blur of the brackets. The same
seed gives the same bytes.
"""
import math
import os
import random
import struct
import sys

W, H = 96, 72
BW, BH = 192, 144  # the held-out bracket


def write_ppm(path, pixels, size=(W, H)):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n65535\n" % size)
        out = bytearray()
        for r, g, b in pixels:
            for v in (r, g, b):
                out += struct.pack(">H", max(0, min(65535, int(round(v * 65535)))))
        f.write(out)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    head = data.split(b"\n", 3)
    values = struct.unpack(">%dH" % (W * H * 3), head[3])
    return [[values[3 * i + k] / 65535.0 for k in range(3)] for i in range(W * H)]


def scene(rng, w=W, h=H):
    fx = [rng.uniform(0.03, 0.2) for _ in range(6)]
    ph = [rng.uniform(0, 6.28) for _ in range(6)]
    blobs = [(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(6, 20), [rng.uniform(-0.4, 0.4) for _ in range(3)])
             for _ in range(5)]
    rects = [(rng.randrange(w), rng.randrange(h), rng.randrange(8, 30), rng.randrange(6, 20),
              [rng.uniform(0.05, 0.95) for _ in range(3)]) for _ in range(3)]
    px = []
    for y in range(h):
        for x in range(w):
            c = []
            for ch in range(3):
                v = 0.5 + 0.2 * math.sin(fx[ch] * x + ph[ch]) + 0.15 * math.cos(fx[ch + 3] * y + ph[ch + 3])
                for bx, by, br, bc in blobs:
                    v += bc[ch] * math.exp(-((x - bx) ** 2 + (y - by) ** 2) / (2 * br * br))
                c.append(v)
            for rx, ry, rw, rh, rc in rects:
                if rx <= x < rx + rw and ry <= y < ry + rh:
                    c = [0.3 * c[k] + 0.7 * rc[k] for k in range(3)]
            px.append([min(1.0, max(0.0, v)) for v in c])
    return px


def noisy(px, sigma, rng):
    return [[min(1.0, max(0.0, v + rng.gauss(0.0, sigma))) for v in p] for p in px]


def sky(rng):
    ph = rng.uniform(0, 6.28)
    scene_px, mask = [], []
    for y in range(H):
        horizon = H * 0.45 + 6 * math.sin(0.08 * 0 + ph)
        for x in range(W):
            horizon = H * 0.45 + 6 * math.sin(0.09 * x + ph) + 2 * math.sin(0.4 * x)
            if y < horizon:
                t = y / horizon
                cloud = 0.25 * max(0.0, math.sin(0.13 * x + ph) * math.sin(0.3 * y))
                scene_px.append([0.35 + 0.3 * t + cloud, 0.55 + 0.25 * t + cloud, 0.95 - 0.1 * t + cloud * 0.2])
                mask.append(1.0)
            else:
                n = rng.uniform(-0.06, 0.06)
                scene_px.append([0.25 + n + 0.1 * math.sin(0.5 * x), 0.35 + n, 0.15 + n])
                mask.append(0.0)
    return scene_px, [[min(1.0, v)] * 3 for v in mask]


def depth(rng):
    objs = [(rng.randrange(W), rng.randrange(H // 3, H), rng.randrange(6, 16), rng.uniform(0.2, 0.7))
            for _ in range(3)]
    scene_px, dmap = [], []
    for y in range(H):
        for x in range(W):
            d = y / (H - 1)  # near at the bottom
            f = 0.15 + 1.2 * (1.0 - d)
            v = 0.5 + 0.3 * math.sin(f * x) * math.sin(f * y)
            col = [v * 0.8, v * 0.7 + 0.1 * d, v * 0.5]
            for ox, oy, r, near in objs:
                if (x - ox) ** 2 + (y - oy) ** 2 < r * r:
                    d = max(d, near + 0.3)
                    col = [0.7 * near + 0.2, 0.3, 0.4 * near]
            scene_px.append([min(1.0, max(0.0, c)) for c in col])
            dmap.append([min(1.0, d)] * 3)
    return scene_px, dmap


def bracket(rng, w, h, evs):
    """A scene taken as linear radiance with its range widened (luma to the
    power 1.5), scaled so its 99.9th percentile sits two stops above clipping
    at EV 0; frame e: sRGB(clip(radiance x 2^e + shot and read noise))."""
    decode = lambda v: ((v + 0.055) / 1.055) ** 2.4 if v > 0.04045 else v / 12.92
    encode = lambda v: 1.055 * v ** (1.0 / 2.4) - 0.055 if v > 0.0031308 else 12.92 * v
    luma = lambda p: 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]
    lin = [[decode(v) for v in p] for p in scene(rng, w, h)]
    rad = [[v * (luma(p) + 1e-4) ** 0.5 for v in p] for p in lin]
    top = sorted(luma(p) for p in rad)[int(0.999 * (len(rad) - 1))]
    rad = [[v * 4.0 / top for v in p] for p in rad]
    frames = []
    for e in evs:
        frame = []
        for p in rad:
            q = []
            for v in p:
                s = v * 2.0 ** e
                s += rng.gauss(0.0, math.sqrt(max(s, 0.0) / 20000.0 + 0.0003 ** 2))
                q.append(encode(min(1.0, max(0.0, s))))
            frame.append(q)
        frames.append(frame)
    return frames


def main():
    args = sys.argv[1:]
    seed = 2026
    if "--seed" in args:
        i = args.index("--seed")
        seed = int(args[i + 1])
        del args[i:i + 2]
    if len(args) != 1:
        sys.exit(__doc__)
    out = args[0]
    os.makedirs(out, exist_ok=True)

    def put(name, px):
        write_ppm(os.path.join(out, name + ".ppm"), px)

    rng = random.Random(seed)
    s0 = scene(rng)
    put("scene_0", s0)
    put("scene_1", scene(rng))
    for strength in (12, 25, 50, 100):
        put("noisy_%03d" % strength, noisy(s0, strength / 1000.0, rng))
    sp, sm = sky(rng)
    put("sky_scene", sp)
    put("sky_map", sm)
    dp, dm = depth(rng)
    put("depth_scene", dp)
    put("depth_map", dm)
    # Further training pictures and the held-out set, from a generator of
    # their own so that the pictures above keep their bytes.
    rng = random.Random(seed * 7919 + 1)
    scenes = {"_1": None}
    for suffix in ("_2", "_3", "_h"):
        scenes[suffix] = scene(rng)
        put("scene" + suffix, scenes[suffix])
    for suffix in ("_1", "_2", "_3", "_h"):
        base = scenes[suffix]
        if base is None:
            base = read_ppm(os.path.join(out, "scene_1.ppm"))
        for strength in (12, 25, 50, 100):
            put("noisy_%03d%s" % (strength, suffix), noisy(base, strength / 1000.0, rng))
    for suffix in ("_1", "_2", "_h"):
        sp, sm = sky(rng)
        put("sky_scene" + suffix, sp)
        put("sky_map" + suffix, sm)
        dp, dm = depth(rng)
        put("depth_scene" + suffix, dp)
        put("depth_map" + suffix, dm)
    # A held-out bracket of five frames for the fusion measure.
    rng = random.Random(seed * 104729 + 3)
    for i, frame in enumerate(bracket(rng, BW, BH, (-2, -1, 0, 1, 2))):
        write_ppm(os.path.join(out, "bracket_h_%d.ppm" % i), frame, (BW, BH))
    # Training brackets for the fusion weights, from scenes of their own.
    rng = random.Random(seed * 15485863 + 5)
    for k in range(3):
        for i, frame in enumerate(bracket(rng, W, H, (-2, -1, 0, 1, 2))):
            put("bracket_%d_%d" % (k, i), frame)


if __name__ == "__main__":
    main()
