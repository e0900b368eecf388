#!/usr/bin/python3
"""Files and measures for the journey tests (numpy and OpenCV only).

MAKE_DATA is photo_sets.py beside this file.

  journey_tool.py bracket MAKE_DATA OUT W H   exposure bracket, each frame shifted
                                              and turned, in OUT/shifted/ with truth.json
  journey_tool.py focus MAKE_DATA OUT W H     focus stack in OUT/focus/
  journey_tool.py residual MASTER FRAME...    interior shift left between each frame
                                              and the master (JSON)
  journey_tool.py average OUT FRAME...        plain average of the frames, 16-bit TIFF
  journey_tool.py astro MAKE_DATA OUT W H N   N bias, dark, flat and light frames in OUT/astro/
  journey_tool.py noise ASTRO_DIR KIND=FILE... noise of each frame or master (KIND dark,
                                              flat or light) in the middle of the image,
                                              with the generator's prediction for one frame
  journey_tool.py batch MAKE_DATA OUT         OUT/batch/ with three series of other sizes:
                                              bracket/ (5 frames), focus/ (4), singles/ (4
                                              hand-held frames of one exposure)
  journey_tool.py set MAKE_DATA OUT KIND W H PHOTO SEED
                                              one set of photo_sets.py from another photo
                                              and seed: its folder, files and truth
  journey_tool.py register RESULT REFERENCE   where RESULT sits inside REFERENCE (a crop)
                                              and the shift left between them, patch by
                                              patch (RMS in pixels)
  journey_tool.py alignbound TRUTH MASTER     per side, the largest distance an edge point
                                              of the master frame moves in any other frame
  journey_tool.py siril ASTRO_DIR OUT         siril-cli's stack of the astro set: master
                                              bias, dark and flat, lights calibrated with
                                              them, registered and stacked with rejection;
                                              OUT/siril_stack.tif (16 bit) and the log
"""
import json
import math
import os
import shutil
import subprocess
import sys

import cv2
import numpy as np

# (tx, ty) in pixels and turn in degrees of each frame, darkest first.
MOVES = [(-9.0, 6.0, 0.3), (5.0, -11.0, -0.3), (0.0, 0.0, 0.0), (12.0, 4.0, 0.3), (-6.0, -8.0, -0.3)]


def make(make_data, out, w, h, only, extra=()):
    cmd = [sys.executable, make_data, "--width", str(w), "--height", str(h), "--only", only, "--out", out]
    subprocess.run(cmd + list(extra), check=True, stdout=subprocess.DEVNULL)


def cmd_bracket(args):
    make_data, out, w, h = args[0], args[1], int(args[2]), int(args[3])
    make(make_data, out, w, h, "bracket")
    src = os.path.join(out, "bracket")
    dst = os.path.join(out, "shifted")
    os.makedirs(dst, exist_ok=True)
    names = ["ev_m2.tif", "ev_m1.tif", "ev_0.tif", "ev_p1.tif", "ev_p2.tif"]
    c = ((w - 1) / 2.0, (h - 1) / 2.0)
    truth = []
    for k, (name, (tx, ty, rot)) in enumerate(zip(names, MOVES)):
        img = cv2.imread(os.path.join(src, name), cv2.IMREAD_UNCHANGED)
        m = cv2.getRotationMatrix2D(c, rot, 1.0)
        m[0, 2] += tx
        m[1, 2] += ty
        moved = cv2.warpAffine(img, m, (w, h), flags=cv2.INTER_CUBIC, borderMode=cv2.BORDER_REFLECT)
        file = "bracket_%d_%s" % (k + 1, name)
        if not cv2.imwrite(os.path.join(dst, file), moved, [cv2.IMWRITE_TIFF_COMPRESSION, 1]):
            sys.exit("cannot write " + file)
        truth.append({"file": file, "tx": tx, "ty": ty, "rot_deg": rot})
    json.dump({"frames": truth}, open(os.path.join(dst, "truth.json"), "w"), indent=1)
    print(json.dumps({"folder": dst, "frames": [t["file"] for t in truth]}))


def cmd_focus(args):
    make_data, out, w, h = args[0], args[1], int(args[2]), int(args[3])
    make(make_data, out, w, h, "focus", ["--focus-n", "8"])
    print(json.dumps({"folder": os.path.join(out, "focus")}))


def ranked_luma(path):
    img = cv2.imread(path, cv2.IMREAD_UNCHANGED)
    if img is None:
        sys.exit("cannot read " + path)
    img = img.astype(np.float32)
    y = 0.114 * img[..., 0] + 0.587 * img[..., 1] + 0.299 * img[..., 2]
    # Ranks take the exposure's tone curve away.
    flat = y.ravel()
    order = np.argsort(flat, kind="stable")
    ranks = np.empty_like(flat)
    ranks[order] = np.arange(flat.size, dtype=np.float32) / flat.size
    return ranks.reshape(y.shape)


def cmd_residual(args):
    master = ranked_luma(args[0])
    h, w = master.shape
    size = 64
    window = cv2.createHanningWindow((size, size), cv2.CV_32F)
    out = []
    for path in args[1:]:
        frame = ranked_luma(path)
        if frame.shape != master.shape:
            out.append({"frame": path, "error": "size"})
            continue
        shifts = []
        for cy in np.linspace(h * 0.2, h * 0.8 - size, 5).astype(int):
            for cx in np.linspace(w * 0.2, w * 0.8 - size, 5).astype(int):
                a = master[cy:cy + size, cx:cx + size]
                b = frame[cy:cy + size, cx:cx + size]
                if a.std() < 0.03 or b.std() < 0.03:
                    continue
                (dx, dy), response = cv2.phaseCorrelate(a, b, window)
                if response < 0.1:
                    continue
                shifts.append(math.hypot(dx, dy))
        shifts.sort()
        out.append({"frame": path, "patches": len(shifts),
                    "median": shifts[len(shifts) // 2] if shifts else -1.0,
                    "max": shifts[-1] if shifts else -1.0})
    print(json.dumps({"frames": out}))


def cmd_average(args):
    frames = [cv2.imread(p, cv2.IMREAD_UNCHANGED).astype(np.float64) for p in args[1:]]
    mean = np.clip(np.rint(sum(frames) / len(frames)), 0, 65535).astype(np.uint16)
    if not cv2.imwrite(args[0], mean, [cv2.IMWRITE_TIFF_COMPRESSION, 1]):
        sys.exit("cannot write " + args[0])
    print(json.dumps({"average": args[0]}))


def cmd_astro(args):
    make_data, out, w, h, n = args[0], args[1], int(args[2]), int(args[3]), int(args[4])
    make(make_data, out, w, h, "astro", ["--astro-n", str(n)])
    folder = os.path.join(out, "astro")
    meta = json.load(open(os.path.join(folder, "astro.json")))
    print(json.dumps({"folder": folder, "files": meta["files"]}))


def robust_std(values):
    v = values.ravel()
    return float(1.4826 * np.median(np.abs(v - np.median(v))))


def frame_noise(kind, path, meta):
    img = cv2.imread(path, cv2.IMREAD_UNCHANGED)
    if img is None or img.dtype != np.uint16:
        sys.exit("cannot read a 16-bit image from " + path)
    img = img.astype(np.float64)
    h, w = img.shape[:2]
    mid = img[h // 4:h - h // 4, w // 4:w - w // 4]
    if kind == "dark":
        # Each column's fixed offset goes with its median, hot pixels with the
        # median of the deviations.
        residual = mid - np.median(mid, axis=0, keepdims=True)
        noise = float(np.mean([robust_std(residual[..., c]) for c in range(3)]))
        level = meta["offset_adu"] + meta["dark_current_e_s"] * meta["exptime_s"]
    else:
        # The sky and the nebula are smooth: what a blur takes away is noise and stars.
        smooth = cv2.GaussianBlur(img, (0, 0), 4.0)[h // 4:h - h // 4, w // 4:w - w // 4]
        noise = float(np.mean([robust_std((mid - smooth)[..., c]) for c in range(3)]))
        level = float(np.median(mid))
    # The generator's noise of one frame: shot noise of the mean level plus read noise.
    predicted = math.sqrt(level + meta["read_noise_adu"] ** 2) / meta["gain_e_per_adu"]
    return {"file": path, "noise": noise, "frame_noise_predicted": predicted, "width": w, "height": h,
            "median": float(np.median(mid))}


def cmd_noise(args):
    meta = json.load(open(os.path.join(args[0], "astro.json")))
    print(json.dumps({"results": [frame_noise(*item.split("=", 1), meta) for item in args[1:]]}))


def cmd_batch(args):
    make_data, out = args[0], args[1]
    batch = os.path.join(out, "batch")
    made = os.path.join(out, "made")
    make(make_data, made, 640, 540, "bracket,focus,align",
         ["--focus-n", "4", "--align-n", "4", "--align-noise", "0.001"])
    # Each series cut to a size of its own, as from three cameras.
    sets = [("bracket", 640, 500, "bracket", ["ev_m2.tif", "ev_m1.tif", "ev_0.tif", "ev_p1.tif", "ev_p2.tif"]),
            ("focus", 600, 520, "focus", ["frame_%02d.tif" % i for i in range(4)]),
            ("singles", 560, 540, "align", ["frame_%02d.tif" % i for i in range(4)])]
    result = {"folder": batch, "series": {}}
    for name, w, h, kind, frames in sets:
        dst = os.path.join(batch, name)
        os.makedirs(dst, exist_ok=True)
        files = []
        for f in frames:
            img = cv2.imread(os.path.join(made, kind, f), cv2.IMREAD_UNCHANGED)
            target = os.path.join(dst, "%s_%s" % (name, f))
            if img is None or not cv2.imwrite(target, np.ascontiguousarray(img[:h, :w]),
                                              [cv2.IMWRITE_TIFF_COMPRESSION, 1]):
                sys.exit("cannot write " + target)
            files.append(target)
        result["series"][name] = {"files": files, "width": w, "height": h}
    print(json.dumps(result))


def cmd_set(args):
    make_data, out, kind, w, h, photo, seed = args[0], args[1], args[2], int(args[3]), int(args[4]), args[5], args[6]
    make(make_data, out, w, h, kind, ["--photo", photo, "--seed", seed])
    folder = os.path.join(out, kind)
    files = sorted(f for f in os.listdir(folder) if f.startswith(("frame_", "ev_")))
    if kind == "bracket":
        files = [f for f in ["ev_m2.tif", "ev_m1.tif", "ev_0.tif", "ev_p1.tif", "ev_p2.tif"] if f in files]
    print(json.dumps({"folder": folder, "files": files}))


def grey(path):
    img = cv2.imread(path, cv2.IMREAD_UNCHANGED)
    if img is None:
        sys.exit("cannot read " + path)
    img = img.astype(np.float32) / (65535.0 if img.dtype == np.uint16 else 255.0)
    return 0.114 * img[..., 0] + 0.587 * img[..., 1] + 0.299 * img[..., 2]


def cmd_register(args):
    result, reference = grey(args[0]), grey(args[1])
    h, w = result.shape
    H, W = reference.shape
    if h > H or w > W:
        sys.exit("the result is larger than the reference")
    # The crop: the middle of the result found in the reference.
    m = min(h, w) // 4
    middle = result[m:h - m, m:w - m]
    score = cv2.matchTemplate(reference, middle, cv2.TM_CCOEFF_NORMED)
    _, best, _, (bx, by) = cv2.minMaxLoc(score)
    x0, y0 = bx - m, by - m
    x0, y0 = min(max(x0, 0), W - w), min(max(y0, 0), H - h)
    cut = reference[y0:y0 + h, x0:x0 + w]
    size = 64
    window = cv2.createHanningWindow((size, size), cv2.CV_32F)
    shifts = []
    for cy in np.linspace(h * 0.1, h * 0.9 - size, 7).astype(int):
        for cx in np.linspace(w * 0.1, w * 0.9 - size, 7).astype(int):
            a, b = cut[cy:cy + size, cx:cx + size], result[cy:cy + size, cx:cx + size]
            if a.std() < 0.01:
                continue
            (dx, dy), response = cv2.phaseCorrelate(a, b, window)
            if response < 0.1:
                continue
            shifts.append(dx * dx + dy * dy)
    rms = math.sqrt(sum(shifts) / len(shifts)) if shifts else -1.0
    print(json.dumps({"x0": int(x0), "y0": int(y0), "right": int(W - w - x0), "bottom": int(H - h - y0),
                      "match": float(best), "patches": len(shifts), "rms": rms,
                      "max": math.sqrt(max(shifts)) if shifts else -1.0}))


def cmd_alignbound(args):
    truth = json.load(open(args[0]))
    master = int(args[1])
    w, h = truth["width"], truth["height"]
    frames = [np.array(f["H_frame_to_ref"], np.float64) for f in truth["frames"]]
    to_ref = frames[master]
    t = np.linspace(0.0, 1.0, 101)
    edges = {"left": np.stack([0 * t, t * (h - 1)]), "top": np.stack([t * (w - 1), 0 * t]),
             "right": np.stack([0 * t + w - 1, t * (h - 1)]), "bottom": np.stack([t * (w - 1), 0 * t + h - 1])}
    bound = {}
    for side, pts in edges.items():
        p = np.vstack([pts, np.ones(pts.shape[1])])
        worst = 0.0
        for k, hk in enumerate(frames):
            if k == master:
                continue
            q = np.linalg.inv(hk) @ (to_ref @ p)
            worst = max(worst, float(np.max(np.hypot(q[0] - p[0], q[1] - p[1]))))
        bound[side] = worst
    print(json.dumps(bound))


# Siril's usual recipe for mono or RGB frames: the bias off the flats, the dark
# (bias included) and the normalised flat off the lights, star registration on
# the first light, winsorized sigma clipping in every stack.
SIRIL_SCRIPT = """requires 0.99.4
setcpu 2
setext fit
cd bias
convert bias -out=../process
cd ../process
stack bias rej w 3 3 -nonorm
cd ../dark
convert dark -out=../process
cd ../process
stack dark rej w 3 3 -nonorm
cd ../flat
convert flat -out=../process
cd ../process
preprocess flat -bias=bias_stacked
stack pp_flat rej w 3 3 -norm=mul
cd ../light
convert light -out=../process
cd ../process
preprocess light -dark=dark_stacked -flat=pp_flat_stacked
register pp_light
stack r_pp_light rej w 3 3 -norm=addscale -out=../stacked
load ../stacked
savetif ../siril_stack
"""


def cmd_siril(args):
    folder, out = os.path.abspath(args[0]), os.path.abspath(args[1])
    siril = shutil.which("siril-cli")
    if siril is None:
        sys.exit("siril-cli is missing (scripts/deps installs the siril package)")
    files = json.load(open(os.path.join(folder, "astro.json")))["files"]
    os.makedirs(out, exist_ok=True)
    for kind in ("bias", "dark", "flat", "light"):
        # siril converts every picture of the working folder: one folder per kind
        sub = os.path.join(out, kind)
        os.makedirs(sub, exist_ok=True)
        for name in files[kind]:
            os.symlink(os.path.join(folder, name), os.path.join(sub, name))
    with open(os.path.join(out, "stack.ssf"), "w") as f:
        f.write(SIRIL_SCRIPT)
    run = subprocess.run([siril, "-d", out, "-s", os.path.join(out, "stack.ssf")], cwd=out,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=100)
    log = os.path.join(out, "siril.log")
    with open(log, "wb") as f:
        f.write(run.stdout)
    result = os.path.join(out, "siril_stack.tif")
    if run.returncode != 0 or not os.path.isfile(result):
        tail = run.stdout.decode("utf-8", "replace").strip().splitlines()[-5:]
        sys.exit("siril-cli did not stack (exit %d): %s" % (run.returncode, " | ".join(tail)))
    registered = sum(1 for n in os.listdir(os.path.join(out, "process")) if n.startswith("r_pp_light_") and n.endswith(".fit"))
    print(json.dumps({"result": result, "log": log, "registered": registered}))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    {"bracket": cmd_bracket, "focus": cmd_focus, "residual": cmd_residual,
     "average": cmd_average, "astro": cmd_astro, "noise": cmd_noise,
     "batch": cmd_batch, "set": cmd_set, "register": cmd_register,
     "alignbound": cmd_alignbound, "siril": cmd_siril}[sys.argv[1]](sys.argv[2:])


if __name__ == "__main__":
    main()
