#!/usr/bin/python3
"""Scenes drawn here for the journey tests (numpy and OpenCV only).

  journey_scenes.py brackets OUT W H SEED...  one exposure bracket (EV -2..+2, 16-bit TIFF)
                                              of its own scene per seed in OUT/<seed>/ (one
                                              landscape: the first seed lays out sky and
                                              large shapes of every scene), the
                                              files of each set dated an hour per set apart,
                                              and OUT/truth_<seed>.tif (the scene tone-mapped)
  journey_scenes.py calibrated_average OUT BIAS DARK FLAT LIGHT...
                                              the lights calibrated with the masters and
                                              averaged (plain reference, 16-bit TIFF)
  journey_scenes.py psnr IMAGE REFERENCE      PSNR in dB of IMAGE against REFERENCE (scaled to
                                              IMAGE's size), both taken as 8-bit grey levels
"""
import json
import os
import sys
import time

import cv2
import numpy as np

EVS = [-2, -1, 0, 1, 2]


def scene(w, h, seed, layout=None):
    """Linear radiance: a sky gradient, soft blobs and a few hard-edged shapes.
    Scenes of one layout share the sky and the soft shapes, as two photographs
    of one landscape do; the seed draws the hard-edged shapes and the texture."""
    lay = np.random.default_rng(seed if layout is None else layout)
    rng = np.random.default_rng(seed)
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    tint = lay.uniform(0.6, 1.4, 3)
    base = 0.02 + 0.3 * (1.0 - y / h) * lay.uniform(0.5, 1.5)
    img = np.repeat(base[..., None], 3, axis=2) * tint
    for _ in range(4):
        cx, cy = lay.uniform(0, w), lay.uniform(h * 0.4, h)
        r = lay.uniform(0.2, 0.35) * min(w, h)
        blob = np.exp(-((x - cx) ** 2 + (y - cy) ** 2) / (2 * r * r))
        img += blob[..., None] * lay.uniform(0.2, 1.5) * lay.uniform(0.3, 1.0, 3)
    for _ in range(14):
        cx, cy = lay.uniform(0, w), lay.uniform(0, h)
        r = lay.uniform(0.04, 0.25) * min(w, h)
        blob = np.exp(-((x - cx) ** 2 + (y - cy) ** 2) / (2 * r * r))
        img += blob[..., None] * lay.uniform(0.02, 2.5) * lay.uniform(0.3, 1.0, 3)
    for _ in range(10):
        x0, y0 = int(rng.uniform(0, w * 0.8)), int(rng.uniform(0, h * 0.8))
        x1, y1 = x0 + int(rng.uniform(20, w * 0.3)), y0 + int(rng.uniform(20, h * 0.3))
        img[y0:y1, x0:x1] *= rng.uniform(0.1, 3.0)
    # Fine texture so that every frame has detail to align on.
    img *= 1.0 + 0.15 * cv2.GaussianBlur(rng.standard_normal((h, w)), (0, 0), 1.5)[..., None]
    # Mid-grey at EV 0: the bracket spans dark to bright frames, none white.
    return np.clip(img * 0.12, 1e-5, None)


def camera(radiance, ev):
    return np.clip(radiance * (2.0 ** ev), 0.0, 1.0) ** (1.0 / 2.2)


def write16(path, rgb):
    bgr = np.ascontiguousarray(rgb[..., ::-1])
    if not cv2.imwrite(path, np.rint(bgr * 65535.0).astype(np.uint16), [cv2.IMWRITE_TIFF_COMPRESSION, 1]):
        sys.exit("cannot write " + path)


def cmd_brackets(args):
    out, w, h = args[0], int(args[1]), int(args[2])
    seeds = [int(s) for s in args[3:]]
    now = time.time()
    result = {"folder": out, "sets": {}}
    for k, seed in enumerate(seeds):
        radiance = scene(w, h, seed, layout=seeds[0])
        folder = os.path.join(out, str(seed))
        os.makedirs(folder, exist_ok=True)
        files = []
        for i, ev in enumerate(EVS):
            path = os.path.join(folder, "scene%d_ev%+d.tif" % (seed, ev))
            write16(path, camera(radiance, ev))
            # No EXIF: the file times are those of the shots, a second apart,
            # the sets an hour apart per set.
            stamp = now - 3600.0 * (len(seeds) - k) * 4 + i
            os.utime(path, (stamp, stamp))
            files.append(path)
        truth_folder = out.rstrip("/") + "_truth"
        os.makedirs(truth_folder, exist_ok=True)
        truth = os.path.join(truth_folder, "%d.tif" % seed)
        # Reinhard on the radiance, as the eye would see the whole range.
        mapped = radiance / (1.0 + radiance)
        write16(truth, (mapped / mapped.max()) ** (1.0 / 2.2))
        result["sets"][str(seed)] = {"folder": folder, "files": files, "truth": truth}
    print(json.dumps(result))


def grey8(path):
    img = cv2.imread(path, cv2.IMREAD_UNCHANGED)
    if img is None:
        sys.exit("cannot read " + path)
    img = img.astype(np.float64) / (65535.0 if img.dtype == np.uint16 else 255.0)
    if img.ndim == 3:
        img = img[..., :3].mean(axis=2)
    return img * 255.0


def cmd_psnr(args):
    a, b = grey8(args[0]), grey8(args[1])
    if a.shape != b.shape:
        b = cv2.resize(b, (a.shape[1], a.shape[0]), interpolation=cv2.INTER_AREA)
    mse = float(np.mean((a - b) ** 2))
    psnr = 99.0 if mse <= 1e-12 else 10.0 * np.log10(255.0 * 255.0 / mse)
    print(json.dumps({"psnr": psnr, "width": a.shape[1], "height": a.shape[0]}))


def cmd_calibrated_average(args):
    """OUT BIAS DARK FLAT LIGHT...: the lights calibrated with the masters in
    floating point ((light - dark) x mean(flat - bias) / (flat - bias)) and
    averaged without alignment, as a 16-bit TIFF: the plain reference."""
    out, bias, dark, flat = args[0], args[1], args[2], args[3]
    read = lambda p: cv2.imread(p, cv2.IMREAD_UNCHANGED).astype(np.float64)
    b, d, f = read(bias), read(dark), read(flat)
    field = np.maximum(f - b, 1.0)
    gain = field.reshape(-1, field.shape[2]).mean(axis=0) / field
    total = None
    for p in args[4:]:
        v = np.clip((read(p) - d) * gain, 0, 65535)
        total = v if total is None else total + v
    avg = np.rint(total / len(args[4:])).astype(np.uint16)
    if not cv2.imwrite(out, avg, [cv2.IMWRITE_TIFF_COMPRESSION, 1]):
        sys.exit("cannot write " + out)
    print(json.dumps({"average": out}))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    {"brackets": cmd_brackets, "psnr": cmd_psnr,
     "calibrated_average": cmd_calibrated_average}[sys.argv[1]](sys.argv[2:])


if __name__ == "__main__":
    main()

