#!/usr/bin/python3
"""Photo sets with known truth for the journey tests (numpy, OpenCV, tifffile).

Every set is cut from a real photograph of Debian's lomiri-wallpapers-16.04
package and written as 16-bit RGB TIFF files:

  OUT/focus/    frame_00.. sharp at different depths of a smooth depth map,
                truth.tif (all sharp), depth.tif, focus.json
  OUT/bracket/  ev_m2.tif .. ev_p2.tif of the photo taken as linear radiance,
                clipped and noisy; radiance.tif, reference.tif, bracket.json
  OUT/align/    frame_00.. with a known shift, turn and zoom, truth.json
  OUT/astro/    bias_, dark_, flat_, light_ frames in ADU, astro.json

  photo_sets.py --out DIR --width W --height H [--only focus,bracket,align,astro]
                [--photo NAME|PATH] [--seed N] [--focus-n N] [--align-n N]
                [--align-noise S] [--astro-n N]

The same arguments give the same files.
"""
import argparse
import json
import math
import os
import subprocess
import sys

import cv2
import numpy as np
import tifffile

PHOTO_PACKAGE = "lomiri-wallpapers-16.04"
DEFAULT_PHOTO = "picosdeeuropa_by_Aitzol_Berasategi.jpg"
KINDS = ("focus", "bracket", "align", "astro")


def find_photo(name):
    if os.path.isfile(name):
        return name
    try:
        listed = subprocess.run(["dpkg", "-L", PHOTO_PACKAGE], capture_output=True, text=True).stdout.split()
    except OSError:
        listed = []
    for path in listed:
        if os.path.basename(path) == name and os.path.isfile(path):
            return path
    sys.exit("photo %s not found: install %s" % (name, PHOTO_PACKAGE))


def decode(v):
    """sRGB code values (0..1) to linear light."""
    v = np.asarray(v, np.float32)
    return np.where(v > 0.04045, ((v + 0.055) / 1.055) ** 2.4, v / 12.92).astype(np.float32)


def encode(v):
    """Linear light to sRGB code values, clipped to 0..1."""
    v = np.clip(np.asarray(v, np.float32), 0.0, 1.0)
    return np.where(v > 0.0031308, 1.055 * v ** (1.0 / 2.4) - 0.055, 12.92 * v).astype(np.float32)


def save16(path, rgb):
    """RGB (float 0..1 or uint16) as an uncompressed 16-bit TIFF."""
    a = rgb if rgb.dtype == np.uint16 else np.clip(np.rint(rgb * 65535.0), 0, 65535).astype(np.uint16)
    if a.ndim == 3:
        a = a[..., ::-1]
    if not cv2.imwrite(path, np.ascontiguousarray(a), [cv2.IMWRITE_TIFF_COMPRESSION, 1]):
        sys.exit("cannot write " + path)


def luma(lin):
    return (0.2126 * lin[..., 0] + 0.7152 * lin[..., 1] + 0.0722 * lin[..., 2]).astype(np.float32)


def cover(photo, w, h):
    """The photo scaled to cover w x h and cut in the middle, sRGB 0..1."""
    bgr = cv2.imread(photo, cv2.IMREAD_COLOR)
    if bgr is None:
        sys.exit("cannot read " + photo)
    scale = max(w / bgr.shape[1], h / bgr.shape[0])
    sw = max(w, int(math.ceil(bgr.shape[1] * scale)))
    sh = max(h, int(math.ceil(bgr.shape[0] * scale)))
    small = cv2.resize(bgr, (sw, sh), interpolation=cv2.INTER_AREA if scale < 1 else cv2.INTER_CUBIC)
    x0, y0 = (sw - w) // 2, (sh - h) // 2
    return np.ascontiguousarray(small[y0:y0 + h, x0:x0 + w, ::-1]).astype(np.float32) / 255.0


def dump(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)


def focus_set(out, photo, rng, n, noise):
    """Depth d in 0..1 (a slope plus round hills); frame k is sharp where
    |d - (k+0.5)/n| <= 0.5/n and blurred in linear light beyond, the Gaussian
    sigma growing by `slope` px per unit of depth; the middle of the
    neighbouring band gets sigma 2 px at 4000 px width."""
    folder = os.path.join(out, "focus")
    os.makedirs(folder, exist_ok=True)
    h, w = photo.shape[:2]
    v, u = np.mgrid[0:h, 0:w].astype(np.float32)
    u /= max(w - 1, 1)
    v /= max(h - 1, 1)
    depth = 0.6 * u + 0.4 * v
    hills = []
    for _ in range(5):
        cu, cv, height, radius = rng.uniform(0.1, 0.9), rng.uniform(0.1, 0.9), rng.uniform(-0.3, 0.3), \
            rng.uniform(0.08, 0.2)
        depth += height * np.exp(-(((u - cu) * w / h) ** 2 + (v - cv) ** 2) / (2 * radius ** 2))
        hills.append([cu, cv, height, radius])
    depth = ((depth - depth.min()) / max(float(depth.max() - depth.min()), 1e-6)).astype(np.float32)
    band = 0.5 / n
    slope = 2.0 * (w / 4000.0) / band
    lin = decode(photo)
    # Blurred copies at sigmas growing by a quarter, mixed per pixel.
    sigmas = [0.0]
    s = 0.3
    while s < slope * 1.05:
        sigmas.append(s)
        s *= 1.25
    sigmas.append(s)
    sigmas = np.array(sigmas, np.float32)
    blurred = [lin] + [cv2.GaussianBlur(lin, (0, 0), float(x), borderType=cv2.BORDER_REFLECT) for x in sigmas[1:]]
    frames = []
    for k in range(n):
        centre = (k + 0.5) / n
        sigma = slope * np.maximum(np.abs(depth - centre) - band, 0.0)
        i = np.clip(np.searchsorted(sigmas, sigma, side="right") - 1, 0, len(sigmas) - 2)
        t = np.clip((sigma - sigmas[i]) / (sigmas[i + 1] - sigmas[i]), 0.0, 1.0)[..., None]
        frame = np.empty_like(lin)
        for level in np.unique(i):
            m = i == level
            frame[m] = (1.0 - t[m]) * blurred[level][m] + t[m] * blurred[level + 1][m]
        coded = encode(frame) + rng.normal(0.0, noise, frame.shape).astype(np.float32)
        name = "frame_%02d.tif" % k
        save16(os.path.join(folder, name), coded)
        frames.append({"file": name, "focus_depth": centre})
    save16(os.path.join(folder, "truth.tif"), photo)
    save16(os.path.join(folder, "depth.tif"), depth)
    dump(os.path.join(folder, "focus.json"), {"n": n, "width": w, "height": h, "half_band": band,
                                              "sigma_per_depth_px": slope, "hills": hills, "frames": frames,
                                              "noise": noise, "truth": "truth.tif"})


def bracket_set(out, photo, rng, evs):
    """The photo as linear radiance with its range widened (luma to the power
    1.5), scaled so the 99.9th percentile sits two stops above clipping at EV 0;
    frame e: sRGB(clip(radiance * 2^e + shot and read noise))."""
    folder = os.path.join(out, "bracket")
    os.makedirs(folder, exist_ok=True)
    lin = decode(photo)
    radiance = lin * np.power(luma(lin) + 1e-4, 0.5)[..., None]
    radiance = (radiance * (4.0 / np.percentile(luma(radiance), 99.9))).astype(np.float32)
    frames = []
    for e in evs:
        signal = radiance * np.float32(2.0 ** e)
        sigma = np.sqrt(np.maximum(signal, 0.0) / 20000.0 + 0.0003 ** 2).astype(np.float32)
        noisy = signal + rng.standard_normal(signal.shape).astype(np.float32) * sigma
        name = "ev_0.tif" if e == 0 else ("ev_m%d.tif" % -e if e < 0 else "ev_p%d.tif" % e)
        save16(os.path.join(folder, name), encode(noisy))
        frames.append({"file": name, "ev": e, "clipped": float((signal >= 1.0).any(axis=2).mean())})
    tifffile.imwrite(os.path.join(folder, "radiance.tif"), radiance, photometric="rgb")
    save16(os.path.join(folder, "reference.tif"), photo)
    dump(os.path.join(folder, "bracket.json"), {"evs": list(evs), "frames": frames,
                                                "radiance": "radiance.tif, 1.0 = clipping at EV 0"})


def align_set(out, photo_path, w, h, rng, n, noise):
    """Frames cut from a canvas 1.3 times larger. Frame k's pixel p maps to
    frame 0's pixel c + zoom * R(rot) * (p - c) + (tx, ty), c the middle,
    R = [[cos, -sin], [sin, cos]]; frame 0 is the canvas' middle."""
    folder = os.path.join(out, "align")
    os.makedirs(folder, exist_ok=True)
    cw, ch = int(math.ceil(w * 1.3)), int(math.ceil(h * 1.3))
    canvas = cover(photo_path, cw, ch)
    ox, oy = (cw - w) / 2.0, (ch - h) / 2.0
    c = np.array([(w - 1) / 2.0, (h - 1) / 2.0])
    frames = []
    for k in range(n):
        if k == 0:
            tx = ty = rot = 0.0
            zoom = 1.0
        else:
            tx, ty = (float(x) for x in rng.uniform(-0.025 * w, 0.025 * w, 2))
            rot = float(rng.uniform(-2.0, 2.0))
            zoom = float(rng.uniform(0.96, 1.04))
        a = math.radians(rot)
        A = zoom * np.array([[math.cos(a), -math.sin(a)], [math.sin(a), math.cos(a)]])
        b = c + np.array([tx, ty]) - A @ c
        to_canvas = np.hstack([A, (b + [ox, oy])[:, None]])
        frame = cv2.warpAffine(canvas, to_canvas, (w, h), flags=cv2.INTER_LANCZOS4 | cv2.WARP_INVERSE_MAP,
                               borderMode=cv2.BORDER_REFLECT)
        frame = frame + rng.normal(0.0, noise, frame.shape).astype(np.float32)
        name = "frame_%02d.tif" % k
        save16(os.path.join(folder, name), frame)
        frames.append({"file": name, "tx_px": tx, "ty_px": ty, "rot_deg": rot, "zoom": zoom,
                       "H_frame_to_ref": np.vstack([np.hstack([A, b[:, None]]), [0, 0, 1]]).tolist()})
    dump(os.path.join(folder, "truth.json"), {"n": n, "width": w, "height": h, "center": c.tolist(),
                                              "convention": "p0 = c + zoom*R(rot)*(pk - c) + (tx,ty)",
                                              "noise": noise, "frames": frames})


def astro_set(out, photo_path, w, h, rng, n, exptime):
    """Sensor: gain 1 e-/ADU, offset 1000 ADU, read noise 8 ADU, a fixed
    offset per column, dark current 0.02 e-/s with 0.1 % hot pixels, 1 %
    pixel response spread, vignetting and three dust rings. Scene: sky of
    300 e- with a faint nebula from the photo and Gaussian stars. Lights are
    moved by known shifts of up to 12 px at 4000 px width."""
    folder = os.path.join(out, "astro")
    os.makedirs(folder, exist_ok=True)
    offset, read_noise, dark_current, gain = 1000.0, 8.0, 0.02, 1.0
    columns = (offset + rng.normal(0.0, 3.0, (1, w, 1))).astype(np.float32)
    current = np.full((h, w, 1), dark_current, np.float32)
    hot = int(0.001 * w * h)
    current[rng.integers(0, h, hot), rng.integers(0, w, hot), 0] = rng.uniform(5.0, 50.0, hot)
    current = np.repeat(current, 3, axis=2)
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    r = np.hypot(x - (w - 1) / 2.0, y - (h - 1) / 2.0)
    r0 = r.max() / math.sqrt(1.0 / math.sqrt(0.55) - 1.0)
    response = (1.0 + (r / r0) ** 2) ** -2
    for _ in range(3):
        dx, dy, radius, depth = rng.uniform(0.15, 0.85) * w, rng.uniform(0.15, 0.85) * h, \
            rng.uniform(0.01, 0.025) * w, rng.uniform(0.04, 0.1)
        ring = np.hypot(x - dx, y - dy)
        response = response * (1.0 - depth * np.exp(-((ring - 0.7 * radius) ** 2) / (2 * (0.25 * radius) ** 2)))
    flat_field = (response[..., None] * (1.0 + rng.normal(0.0, 0.01, (h, w, 3)))).astype(np.float32)

    def expose(mean):
        v = mean + rng.standard_normal(mean.shape).astype(np.float32) * np.sqrt(np.maximum(mean, 0) + read_noise ** 2)
        return np.clip(np.rint(v), 0, 65535).astype(np.uint16)

    files = {"bias": [], "dark": [], "flat": [], "light": []}

    def write(kind, i, mean):
        name = "%s_%02d.tif" % (kind, i)
        save16(os.path.join(folder, name), expose(mean))
        files[kind].append(name)

    for i in range(n):
        write("bias", i, np.broadcast_to(columns, (h, w, 3)).astype(np.float32))
    for i in range(n):
        write("dark", i, columns + current * exptime)
    for i in range(n):
        write("flat", i, columns + 25000.0 * flat_field)
    margin = int(math.ceil(0.01 * w)) + 16
    sw, sh = w + 2 * margin, h + 2 * margin
    nebula = luma(decode(cover(photo_path, sw, sh)))
    nebula = cv2.GaussianBlur(nebula, (0, 0), max(2.0, 0.004 * w))
    nebula = (nebula - nebula.min()) / max(float(nebula.max() - nebula.min()), 1e-6)
    sky = (300.0 + 400.0 * nebula)[..., None] * np.array([1.0, 0.95, 1.1], np.float32)
    stars = int(1500 * w * h / 12e6) + 50
    sigma = 3.0 * max(w / 4000.0, 0.5) / 2.3548
    reach = int(math.ceil(5 * sigma)) + 1
    for sx, sy, flux, tint in zip(rng.uniform(0, sw, stars), rng.uniform(0, sh, stars),
                                  np.exp(rng.uniform(math.log(2e3), math.log(2e6), stars)),
                                  rng.uniform(0.7, 1.3, (stars, 3))):
        x0, x1 = max(int(round(sx)) - reach, 0), min(int(round(sx)) + reach + 1, sw)
        y0, y1 = max(int(round(sy)) - reach, 0), min(int(round(sy)) + reach + 1, sh)
        gx, gy = np.arange(x0, x1) - sx, np.arange(y0, y1) - sy
        spot = np.exp(-(gy[:, None] ** 2 + gx[None, :] ** 2) / (2 * sigma * sigma)) * flux / (2 * math.pi * sigma ** 2)
        sky[y0:y1, x0:x1] += (spot[..., None] * tint).astype(np.float32)
    sky = sky.astype(np.float32)
    lights = []
    for i in range(n):
        dx, dy = (0.0, 0.0) if i == 0 else tuple(float(rng.uniform(-12, 12) * w / 4000 + rng.uniform(-1, 1))
                                                 for _ in range(2))
        move = np.array([[1, 0, margin + dx], [0, 1, margin + dy]], np.float64)
        scene = cv2.warpAffine(sky, move, (w, h), flags=cv2.INTER_CUBIC | cv2.WARP_INVERSE_MAP)
        if i == 0:
            # the first light's scene in electrons: the truth a stack is scored against
            tifffile.imwrite(os.path.join(folder, "truth_scene.tif"), scene.astype(np.float32), photometric="rgb")
        write("light", i, columns + current * exptime + flat_field * np.maximum(scene, 0))
        lights.append({"file": files["light"][-1], "dx_px": dx, "dy_px": dy})
    dump(os.path.join(folder, "astro.json"), {"width": w, "height": h, "exptime_s": exptime,
                                              "gain_e_per_adu": gain, "offset_adu": offset,
                                              "read_noise_adu": read_noise, "dark_current_e_s": dark_current,
                                              "hot_pixels": hot, "stars": stars, "lights": lights, "files": files})


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True)
    ap.add_argument("--width", type=int, default=720)
    ap.add_argument("--height", type=int, default=540)
    ap.add_argument("--only", default=",".join(KINDS))
    ap.add_argument("--photo", default=DEFAULT_PHOTO)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--focus-n", type=int, default=8)
    ap.add_argument("--align-n", type=int, default=5)
    ap.add_argument("--align-noise", type=float, default=0.002)
    ap.add_argument("--astro-n", type=int, default=8)
    a = ap.parse_args()
    kinds = [k for k in a.only.split(",") if k]
    for k in kinds:
        if k not in KINDS:
            sys.exit("unknown set " + k)
    path = find_photo(a.photo)
    os.makedirs(a.out, exist_ok=True)
    photo = cover(path, a.width, a.height)
    # One random stream per kind: a set does not change with the others asked for.
    rng = {k: np.random.default_rng([a.seed, i]) for i, k in enumerate(KINDS)}
    if "focus" in kinds:
        focus_set(a.out, photo, rng["focus"], a.focus_n, 0.002)
    if "bracket" in kinds:
        bracket_set(a.out, photo, rng["bracket"], [-2, -1, 0, 1, 2])
    if "align" in kinds:
        align_set(a.out, path, a.width, a.height, rng["align"], a.align_n, a.align_noise)
    if "astro" in kinds:
        astro_set(a.out, path, a.width, a.height, rng["astro"], a.astro_n, 120.0)
    print(json.dumps({"folder": a.out, "sets": kinds, "photo": os.path.basename(path)}))


if __name__ == "__main__":
    main()
