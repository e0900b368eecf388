#!/usr/bin/python3
"""Quality measures for the journey tests (numpy and OpenCV); one JSON object.

  measures.py fidelity RESULT TRUTH [--border N]
      psnr_db (RGB scaled to 0..1), ssim_rgb (mean of R, G, B) and ssim_luma:
      SSIM with an 11 x 11 Gaussian window (sigma 1.5), K1 0.01, K2 0.03.
  measures.py mef RESULT FRAME...
      MEF-SSIM of Ma, Zeng and Wang (IEEE TIP 2015): the result against the
      exposures alone on 0..255 grey, 3 scales; images over 2 MP are first
      reduced by block means.
  measures.py astro RESULT ASTRO_DIR
      flat_residual_rms_pct_of_sky: the large-scale spread of the result's
      sky against the set's truth_scene.tif (after a gain/offset fit on star-free
      pixels), in per cent of the sky level; hot_pixels_left: star-free pixels
      more than 8 noise sigmas above their 3 x 3 median.
"""
import json
import math
import sys

import cv2
import numpy as np


def read01(path):
    a = cv2.imread(path, cv2.IMREAD_UNCHANGED)
    if a is None:
        sys.exit("cannot read " + path)
    if a.ndim == 2:
        a = np.repeat(a[..., None], 3, axis=2)
    a = a[..., 2::-1] if a.shape[2] >= 3 else a
    scale = 65535.0 if a.dtype == np.uint16 else 255.0 if a.dtype == np.uint8 else 1.0
    return a.astype(np.float64) / scale


def gauss(v):
    return cv2.GaussianBlur(v, (11, 11), 1.5, borderType=cv2.BORDER_REFLECT)


def ssim(x, y, border=5):
    mx, my = gauss(x), gauss(y)
    vx, vy, cxy = gauss(x * x) - mx * mx, gauss(y * y) - my * my, gauss(x * y) - mx * my
    c1, c2 = 0.01 ** 2, 0.03 ** 2
    q = (2 * mx * my + c1) * (2 * cxy + c2) / ((mx * mx + my * my + c1) * (vx + vy + c2))
    return float(q[border:q.shape[0] - border, border:q.shape[1] - border].mean())


def fidelity(args):
    border = 0
    if "--border" in args:
        i = args.index("--border")
        border = int(args[i + 1])
        args = args[:i] + args[i + 2:]
    a, b = read01(args[0]), read01(args[1])
    if a.shape != b.shape:
        sys.exit("sizes differ: %s %s" % (a.shape, b.shape))
    if border:
        a, b = a[border:-border, border:-border], b[border:-border, border:-border]
    mse = float(np.mean((a - b) ** 2))
    weights = np.array([0.2126, 0.7152, 0.0722])
    return {"psnr_db": 99.0 if mse == 0 else 10.0 * math.log10(1.0 / mse),
            "ssim_rgb": float(np.mean([ssim(a[..., c], b[..., c]) for c in range(3)])),
            "ssim_luma": ssim(a @ weights, b @ weights)}


def grey255(path):
    return read01(path) @ np.array([0.2989, 0.5870, 0.1140]) * 255.0


def mef_scale(sources, fused):
    """One scale's mean quality. Per 11 x 11 patch: the desired contrast is the
    largest source contrast (norm of the mean-free patch), the desired
    structure the sources' mean-free patches weighted by their contrast to the
    power p (p from how well the structures agree), scaled to unit norm; the
    quality is SSIM's contrast-structure term between that patch and the
    result under the Gaussian window. The desired patch is a per-patch linear
    mix of the sources, so every term comes from filtered products."""
    win, n = 11, 121.0
    cut = (slice(5, -5), slice(5, -5))
    box = lambda v: cv2.blur(v, (win, win), borderType=cv2.BORDER_REFLECT)[cut]
    gss = lambda v: gauss(v)[cut]
    k = len(sources)
    mean_b = [box(x) for x in sources]
    mean_g = [gss(x) for x in sources]
    cov_b = [[None] * k for _ in range(k)]
    cov_g = [[None] * k for _ in range(k)]
    for i in range(k):
        for j in range(i, k):
            cov_b[i][j] = cov_b[j][i] = box(sources[i] * sources[j]) - mean_b[i] * mean_b[j]
            cov_g[i][j] = cov_g[j][i] = gss(sources[i] * sources[j]) - mean_g[i] * mean_g[j]
    norms = [np.sqrt(np.maximum(n * cov_b[i][i], 0.0)) for i in range(k)]
    contrast = [v + 0.001 for v in norms]
    together = np.sqrt(np.maximum(n * sum(cov_b[i][j] for i in range(k) for j in range(k)), 0.0))
    eps = np.finfo(np.float64).eps
    agree = np.clip((together + eps) / (sum(norms) + eps), 0.0, 1.0)
    p = np.minimum(np.tan(math.pi / 2.0 * agree), 10.0)
    top = np.maximum.reduce(contrast)
    # Source weights relative to the strongest (keeps the powers in range).
    coef = [np.power(contrast[i] / top, p) / contrast[i] for i in range(k)]
    length = np.sqrt(np.maximum(n * sum(coef[i] * coef[j] * cov_b[i][j] for i in range(k) for j in range(k)), 0.0))
    mix = [top * coef[i] / np.maximum(length, eps) for i in range(k)]
    mean_f = gss(fused)
    var_f = gss(fused * fused) - mean_f * mean_f
    var_r = sum(mix[i] * mix[j] * cov_g[i][j] for i in range(k) for j in range(k))
    cov_rf = sum(mix[i] * (gss(sources[i] * fused) - mean_g[i] * mean_f) for i in range(k))
    c = (0.03 * 255.0) ** 2
    return float(np.mean((2.0 * cov_rf + c) / (var_r + var_f + c)))


def halve(img):
    """2 x 2 means, the odd edge repeated."""
    if img.shape[0] % 2:
        img = np.vstack([img, img[-1:]])
    if img.shape[1] % 2:
        img = np.hstack([img, img[:, -1:]])
    return img.reshape(img.shape[0] // 2, 2, img.shape[1] // 2, 2).mean(axis=(1, 3))


def reduce(img, factor):
    if factor == 1:
        return img
    h, w = img.shape[0] // factor * factor, img.shape[1] // factor * factor
    return img[:h, :w].reshape(h // factor, factor, w // factor, factor).mean(axis=(1, 3))


def mef(args):
    fused, sources = grey255(args[0]), [grey255(p) for p in args[1:]]
    if any(s.shape != fused.shape for s in sources):
        sys.exit("sizes differ")
    factor = 1
    while fused.size / (factor * factor) > 2e6:
        factor += 1
    fused, sources = reduce(fused, factor), [reduce(s, factor) for s in sources]
    weights = np.array([0.0448, 0.2856, 0.3001])
    weights /= weights.sum()
    scales = []
    for level in range(3):
        if level:
            fused, sources = halve(fused), [halve(s) for s in sources]
        scales.append(mef_scale(sources, fused))
    score = float(np.prod(np.power(np.maximum(scales, 1e-12), weights)))
    return {"mef_ssim": score, "scales": scales, "factor": factor}


def read_float(path):
    a = cv2.imread(path, cv2.IMREAD_UNCHANGED)
    if a is None:
        sys.exit("cannot read " + path)
    a = a.astype(np.float64)
    return a.mean(axis=2) if a.ndim == 3 else a


def astro(args):
    result, truth = read_float(args[0]), read_float(args[1] + "/truth_scene.tif")
    if result.shape != truth.shape:
        sys.exit("sizes differ: %s %s" % (result.shape, truth.shape))
    h, w = truth.shape
    # star-free sky: within a few electrons of the truth's local median
    starless = (truth - cv2.medianBlur(truth.astype(np.float32), 5)) < 5.0
    fit = starless.copy()
    fit[:32], fit[-32:], fit[:, :32], fit[:, -32:] = False, False, False, False
    # the result's units (ADU, normalised) mapped onto electrons
    a = np.stack([truth[fit], np.ones(int(fit.sum()))], axis=1)
    (gain, offset), *_ = np.linalg.lstsq(a, result[fit], rcond=None)
    calibrated = (result - offset) / gain
    residual = calibrated - truth
    block = max(16, w // 40)
    blocks = cv2.resize(np.where(fit, residual, np.nan).astype(np.float32), (w // block, h // block),
                        interpolation=cv2.INTER_AREA)
    sky = float(np.median(truth[fit]))
    r = residual[fit]
    noise = max(1.4826 * float(np.median(np.abs(r - np.median(r)))), 1e-6)
    hot = (calibrated - cv2.medianBlur(calibrated.astype(np.float32), 3) > 8.0 * noise) & starless
    hot[:8], hot[-8:], hot[:, :8], hot[:, -8:] = False, False, False, False
    valid = np.isfinite(blocks)
    return {"flat_residual_rms_pct_of_sky": float(np.std(blocks[valid]) / sky * 100.0),
            "hot_pixels_left": int(hot.sum()), "background_noise_e": noise, "sky_level_e": sky}


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    answer = {"fidelity": fidelity, "mef": mef, "astro": astro}[sys.argv[1]](sys.argv[2:])
    print(json.dumps(answer))


if __name__ == "__main__":
    main()
