#include "model/image_decode.h"
#include "model/freeimage_header_alloc.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <webp/decode.h>
#include <webp/demux.h>

// libwebp from memory, giving what FreeImage's WebP loader gives: the first
// frame (of an animation the first frame alone, at its own size), 24 bits
// per pixel BGR, or 32 BGRA when the frame has alpha, and the ICC profile.
// libwebp writes straight into the bitmap, rows flipped to FreeImage's order.

namespace {

// The demuxer of a whole file, released at the end of the decode.
class CWebpDemux
{
public:
    explicit CWebpDemux(const WebPData& data) : m_pDemux(WebPDemux(&data)) {}
    ~CWebpDemux()
    {
        if (m_pDemux)
            WebPDemuxDelete(m_pDemux);
    }
    CWebpDemux(const CWebpDemux&) = delete;
    CWebpDemux& operator=(const CWebpDemux&) = delete;
    WebPDemuxer* Get() const { return m_pDemux; }

private:
    WebPDemuxer* m_pDemux;
};

} // namespace

namespace ImageDecode {

EOutcome DecodeWebp(const SSource& file, int flags, FIBITMAP** bitmap, QString* reason)
{
    *bitmap = nullptr;
    auto damaged = [&](const QString& text) {
        if (reason)
            *reason = text;
        return EOutcome::Damaged;
    };
    if (!file.data || file.size < 12)
        return damaged(ImageDecode::ReasonShortFile());
    // The whole file must be there: the demuxer refuses a partial one.
    const WebPData data{ file.data, size_t(file.size) };
    const CWebpDemux demux(data);
    if (!demux.Get())
        return damaged(ImageDecode::ReasonBadData(QStringLiteral("RIFF")));
    WebPIterator frame;
    if (!WebPDemuxGetFrame(demux.Get(), 1, &frame))
        return damaged(ImageDecode::ReasonBadData(QStringLiteral("frame")));
    const WebPData bits = frame.fragment;
    WebPDemuxReleaseIterator(&frame);
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bits.bytes, bits.size, &features) != VP8_STATUS_OK)
        return damaged(ImageDecode::ReasonBadData(QStringLiteral("VP8")));
    const int bpp = features.has_alpha ? 32 : 24;
    QString why;
    if (!AllowedDecodedSize(features.width, features.height, bpp, file.size, &why))
        return damaged(why);
    const bool headerOnly = (flags & FIF_LOAD_NOPIXELS) == FIF_LOAD_NOPIXELS;
    FIBITMAP* dib = FreeImage_AllocateHeaderT(headerOnly, FIT_BITMAP, features.width, features.height, bpp,
                                              FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (!dib)
        return damaged(ImageDecode::ReasonNoMemory());
    if (!headerOnly) {
        WebPDecoderConfig config;
        if (!WebPInitDecoderConfig(&config)) {
            FreeImage_Unload(dib);
            return damaged(ImageDecode::ReasonBadData(QStringLiteral("libwebp")));
        }
        config.options.flip = 1; // FreeImage's scan line 0 is the bottom row
        config.output.colorspace = features.has_alpha ? MODE_BGRA : MODE_BGR;
        config.output.is_external_memory = 1;
        config.output.u.RGBA.rgba = FreeImage_GetBits(dib);
        config.output.u.RGBA.stride = int(FreeImage_GetPitch(dib));
        config.output.u.RGBA.size = size_t(FreeImage_GetPitch(dib)) * size_t(features.height);
        const VP8StatusCode status = WebPDecode(bits.bytes, bits.size, &config);
        WebPFreeDecBuffer(&config.output);
        if (status != VP8_STATUS_OK) {
            FreeImage_Unload(dib);
            if (status == VP8_STATUS_NOT_ENOUGH_DATA)
                return damaged(ImageDecode::ReasonShortFile());
            return damaged(ImageDecode::ReasonBadData(QStringLiteral("VP8 %1").arg(int(status))));
        }
    }
    if (WebPDemuxGetI(demux.Get(), WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG) {
        WebPChunkIterator chunk;
        if (WebPDemuxGetChunk(demux.Get(), "ICCP", 1, &chunk)) {
            FreeImage_CreateICCProfile(dib, const_cast<uint8_t*>(chunk.chunk.bytes), long(chunk.chunk.size));
            WebPDemuxReleaseChunkIterator(&chunk);
        }
    }
    AttachMetadata(file, dib);
    *bitmap = dib;
    return EOutcome::Decoded;
}

} // namespace ImageDecode
