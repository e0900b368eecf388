#!/usr/bin/env python3
"""Writes the image fuzzer's seed corpus: small valid files of the formats
decoded in the program's own process (JPEG, PNG, TIFF, WebP, OpenEXR, PFM) in
their common variants, some with EXIF, XMP and an ICC profile.
   make_seeds.py FOLDER
OpenCV writes JPEG, WebP and OpenEXR, tifffile TIFF; ImageMagick makes the
variants the others cannot (palette and low-bit PNG, interlacing, TIFF
compressions, profiles), exrmaketiled (openexr) tiled OpenEXR files and
exiftool adds metadata. A tool that is missing leaves its variants out."""
import os
import shutil
import subprocess
import sys

os.environ.setdefault("OPENCV_IO_ENABLE_OPENEXR", "1")
import numpy as np  # noqa: E402

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
rng = np.random.default_rng(7)


def picture(h, w, c, dtype=np.uint8):
    """A gradient with noise: compressible like a photograph, not flat."""
    y, x = np.mgrid[0:h, 0:w]
    base = np.stack([(x * 7 + y * 3 + k * 40) % 256 for k in range(c)], axis=-1).astype(np.float64)
    base += rng.normal(0, 6, base.shape)
    base = np.clip(base, 0, 255) / 255.0
    if dtype == np.uint8:
        return (base * 255).astype(np.uint8)
    if dtype == np.uint16:
        return (base * 65535).astype(np.uint16)
    return base.astype(dtype)


def path(name):
    return os.path.join(out, name)


def run(*cmd):
    if shutil.which(cmd[0]) is None:
        return False
    return subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


written = []

try:
    import cv2
except ImportError:
    cv2 = None

if cv2 is not None:
    rgb = picture(24, 32, 3)
    gray = picture(24, 32, 1)[:, :, 0]
    rgba = picture(24, 32, 4)
    # JPEG
    cv2.imwrite(path("baseline.jpg"), rgb, [cv2.IMWRITE_JPEG_QUALITY, 80])
    cv2.imwrite(path("gray.jpg"), gray)
    cv2.imwrite(path("progressive.jpg"), rgb, [cv2.IMWRITE_JPEG_PROGRESSIVE, 1])
    cv2.imwrite(path("restart.jpg"), rgb, [cv2.IMWRITE_JPEG_RST_INTERVAL, 1, cv2.IMWRITE_JPEG_OPTIMIZE, 1])
    cv2.imwrite(path("odd_size.jpg"), picture(13, 17, 3))
    # PNG
    cv2.imwrite(path("rgb8.png"), rgb)
    cv2.imwrite(path("rgba8.png"), rgba)
    cv2.imwrite(path("gray16.png"), picture(24, 32, 1, np.uint16)[:, :, 0])
    cv2.imwrite(path("rgb16.png"), picture(24, 32, 3, np.uint16))
    # WebP
    cv2.imwrite(path("lossy.webp"), rgb, [cv2.IMWRITE_WEBP_QUALITY, 60])
    cv2.imwrite(path("lossless.webp"), rgb, [cv2.IMWRITE_WEBP_QUALITY, 101])
    cv2.imwrite(path("alpha.webp"), rgba, [cv2.IMWRITE_WEBP_QUALITY, 70])
    # OpenEXR
    exr = [("half_zip", 3, cv2.IMWRITE_EXR_TYPE_HALF, cv2.IMWRITE_EXR_COMPRESSION_ZIP),
           ("half_piz", 3, cv2.IMWRITE_EXR_TYPE_HALF, cv2.IMWRITE_EXR_COMPRESSION_PIZ),
           ("half_b44", 3, cv2.IMWRITE_EXR_TYPE_HALF, cv2.IMWRITE_EXR_COMPRESSION_B44),
           ("float_none", 3, cv2.IMWRITE_EXR_TYPE_FLOAT, cv2.IMWRITE_EXR_COMPRESSION_NO),
           ("float_pxr24", 3, cv2.IMWRITE_EXR_TYPE_FLOAT, cv2.IMWRITE_EXR_COMPRESSION_PXR24),
           ("half_rle_rgba", 4, cv2.IMWRITE_EXR_TYPE_HALF, cv2.IMWRITE_EXR_COMPRESSION_RLE),
           ("half_dwaa", 3, cv2.IMWRITE_EXR_TYPE_HALF, cv2.IMWRITE_EXR_COMPRESSION_DWAA),
           ("float_zips_y", 1, cv2.IMWRITE_EXR_TYPE_FLOAT, cv2.IMWRITE_EXR_COMPRESSION_ZIPS)]
    for name, channels, kind, compression in exr:
        data = picture(12, 16, channels, np.float32)
        if channels == 1:
            data = data[:, :, 0]
        cv2.imwrite(path(name + ".exr"), data, [cv2.IMWRITE_EXR_TYPE, kind, cv2.IMWRITE_EXR_COMPRESSION, compression])

try:
    import tifffile
except ImportError:
    tifffile = None

if tifffile is not None:
    tifffile.imwrite(path("rgb8.tif"), picture(24, 32, 3), photometric="rgb", resolution=(300, 300))
    tifffile.imwrite(path("rgb16_deflate.tif"), picture(24, 32, 3, np.uint16), photometric="rgb",
                     compression="zlib", predictor=True)
    tifffile.imwrite(path("planar8.tif"), np.moveaxis(picture(24, 32, 3), -1, 0), photometric="rgb",
                     planarconfig="separate", rowsperstrip=5)
    tifffile.imwrite(path("gray16.tif"), picture(24, 32, 1, np.uint16)[:, :, 0], photometric="minisblack")
    tifffile.imwrite(path("rgba8.tif"), picture(24, 32, 4), photometric="rgb", extrasamples=["unassalpha"])
    tifffile.imwrite(path("float32.tif"), picture(16, 16, 3, np.float32), photometric="rgb")
    tifffile.imwrite(path("tiled8.tif"), picture(32, 48, 3), photometric="rgb", tile=(16, 16))
    tifffile.imwrite(path("bilevel.tif"), picture(24, 32, 1)[:, :, 0] > 128, photometric="minisblack")
    tifffile.imwrite(path("palette.tif"), (picture(24, 32, 1)[:, :, 0] // 16).astype(np.uint8),
                     photometric="palette", colormap=np.tile(np.arange(0, 65536, 256, dtype=np.uint16), (3, 1)))

# Tiled OpenEXR (one level, mipmaps, ripmaps) by OpenEXR's own tool.
if os.path.exists(path("half_zip.exr")):
    run("exrmaketiled", "-o", "-t", "8", "8", path("half_zip.exr"), path("tiled.exr"))
    run("exrmaketiled", "-m", "-u", "-t", "8", "8", "-z", "piz", path("half_zip.exr"), path("mipmap.exr"))
    run("exrmaketiled", "-r", "-t", "4", "8", "-z", "none", path("half_rle_rgba.exr"), path("ripmap.exr"))

# Variants ImageMagick makes from the OpenCV pictures.
base = path("rgb8.png")
if os.path.exists(base):
    run("convert", base, "-colors", "16", "PNG8:" + path("palette.png"))
    run("convert", base, "-colorspace", "gray", "-depth", "2", path("gray2.png"))
    run("convert", base, "-interlace", "PNG", path("interlaced.png"))
    run("convert", base, "-set", "comment", "seed", "-density", "72", path("text_phys.png"))
    run("convert", base, "-compress", "LZW", path("lzw.tif"))
    run("convert", base, "-compress", "JPEG", path("jpeg_in.tif"))
    run("convert", base, "-compress", "RLE", path("packbits.tif"))
    run("convert", base, "-colorspace", "CMYK", path("cmyk.tif"))
    run("convert", base, "-colorspace", "CMYK", path("cmyk.jpg"))
    run("convert", base, "-sampling-factor", "4:4:4", path("s444.jpg"))
    run("convert", base, "-sampling-factor", "4:2:2", "-define", "jpeg:arithmetic-coding=true",
        path("arith.jpg"))
    run("convert", base, "-quality", "100", "-define", "webp:lossless=true", "-define", "webp:exact=true",
        path("exact.webp"))
    run("convert", base, path("rgb.pfm"))
    run("convert", base, "-colorspace", "gray", path("gray.pfm"))
    # A small ICC profile (icc-profiles-free) in each format that carries one.
    icc = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc"
    if os.path.exists(icc):
        for name in ["icc.jpg", "icc.png", "icc.tif", "icc.webp"]:
            run("convert", base, "-profile", icc, path(name))

# EXIF, GPS, XMP and IPTC written by exiftool into copies.
tags = ["-Orientation#=6", "-Make=Canon", "-Model=Seed", "-DateTimeOriginal=2024:05:01 12:00:00",
        "-ExposureTime=1/125", "-FNumber=5.6", "-ISO=200", "-GPSLatitude=47.5", "-GPSLatitudeRef=N",
        "-XMP-dc:Title=seed", "-IPTC:Keywords=seed", "-Comment=seed"]
for source, name in [("baseline.jpg", "exif.jpg"), ("rgb8.tif", "exif.tif"), ("rgb8.png", "exif.png"),
                     ("lossy.webp", "exif.webp"), ("rgb16_deflate.tif", "exif16.tif")]:
    if os.path.exists(path(source)):
        shutil.copyfile(path(source), path(name))
        if not run("exiftool", "-q", "-q", "-overwrite_original", *tags, path(name)):
            os.remove(path(name))

names = sorted(f for f in os.listdir(out) if os.path.getsize(path(f)) > 0)
print("%d seeds in %s" % (len(names), out))
