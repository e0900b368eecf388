#pragma once
// A decoded picture as a line to compare: its type, width x height x bits a
// pixel and a SHA-256 digest of its pixel bits (rows without their padding),
// "none" for no picture.

#include <FreeImage.h>
#include <QByteArrayView>
#include <QCryptographicHash>

#include <string>

namespace TestSupport {

inline std::string PictureDigest(FIBITMAP* dib)
{
    if (!dib)
        return "none";
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const unsigned width = FreeImage_GetWidth(dib), height = FreeImage_GetHeight(dib);
    for (unsigned y = 0; y < height; ++y)
        digest.addData(QByteArrayView(reinterpret_cast<const char*>(FreeImage_GetScanLine(dib, int(y))),
                                      (width * FreeImage_GetBPP(dib) + 7) / 8));
    return std::to_string(FreeImage_GetImageType(dib)) + " " + std::to_string(width) + "x" + std::to_string(height) +
           "x" + std::to_string(FreeImage_GetBPP(dib)) + " " + digest.result().toHex().toStdString();
}

} // namespace TestSupport
