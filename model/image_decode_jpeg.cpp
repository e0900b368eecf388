#include "model/image_decode.h"
#include "model/freeimage_header_alloc.h"

#include <FreeImage.h>
#include <QCoreApplication>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

// JPEG through libjpeg-turbo, the same library and settings as FreeImage's
// JPEG loader, so the pixels come out bit for bit as FreeImage gives them.
// Everything is per decode: the error manager jumps back to this file, the
// library prints nothing.

namespace {

// A progressive file of a few kilobytes can hold thousands of tiny scans and
// keep the decoder busy for minutes; real files have about ten.
constexpr int c_iJpegMaxScans = 500;

QString JpegTr(const char* text)
{
    return QCoreApplication::translate("ImageFiles", text);
}

enum class EJpegStop { None, Error, Unsupported, TooManyScans, Cancelled };

struct SJpegErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    EJpegStop stop = EJpegStop::None;
    bool ignoreWarnings = false;
    bool damaged = false;
    int messageCode = 0;
    char message[JMSG_LENGTH_MAX] = {};
};

SJpegErrorManager* JpegErrors(j_common_ptr cinfo)
{
    return reinterpret_cast<SJpegErrorManager*>(cinfo->err);
}

void JpegErrorExit(j_common_ptr cinfo)
{
    SJpegErrorManager* err = JpegErrors(cinfo);
    err->messageCode = err->pub.msg_code;
    err->pub.format_message(cinfo, err->message);
    switch (err->pub.msg_code) {
    // intact files of kinds this decoder does not take
    case JERR_UNKNOWN_MARKER:
    case JERR_SOF_UNSUPPORTED:
    case JERR_BAD_PRECISION:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_NOTIMPL:
    case JERR_NOT_COMPILED:
        err->stop = EJpegStop::Unsupported;
        break;
    default:
        err->stop = EJpegStop::Error;
        break;
    }
    std::longjmp(err->jump, 1);
}

void JpegEmitMessage(j_common_ptr cinfo, int level)
{
    SJpegErrorManager* err = JpegErrors(cinfo);
    if (level >= 0 || err->ignoreWarnings || err->damaged)
        return; // trace messages; or the first damage is known already
    char text[JMSG_LENGTH_MAX];
    err->pub.format_message(cinfo, text);
    if (!ImageDecode::IsDamageMessage(QString::fromLatin1(text), true))
        return;
    err->damaged = true;
    err->messageCode = err->pub.msg_code;
    std::memcpy(err->message, text, sizeof(text));
}

void JpegOutputMessage(j_common_ptr) {}

void JpegProgress(j_common_ptr cinfo)
{
    const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    // (the library calls this once a batch of rows or of coded rows)
    if (ImageDecode::DecodeCancelled()) {
        SJpegErrorManager* err = JpegErrors(cinfo);
        err->stop = EJpegStop::Cancelled;
        std::longjmp(err->jump, 1);
    }
    if (dinfo->input_scan_number > c_iJpegMaxScans) {
        SJpegErrorManager* err = JpegErrors(cinfo);
        err->stop = EJpegStop::TooManyScans;
        std::longjmp(err->jump, 1);
    }
}

// One decode. Members live outside the frames the error manager jumps over.
struct SJpegRun
{
    jpeg_decompress_struct cinfo;
    SJpegErrorManager err;
    jpeg_progress_mgr progress;
    const ImageDecode::SSource* file = nullptr;
    int flags = 0;
    bool headerOnly = false;
    bool cmyk = false;
    FIBITMAP* bitmap = nullptr;
    JOCTET* icc = nullptr;
    unsigned iccLength = 0;
    std::vector<JSAMPLE> row; // CMYK source row
    std::vector<JSAMPROW> rows;
    QString refusal; // set when the declared size is refused
};

// Header and decoder settings as FreeImage makes them; false when the file's
// declared size is refused (run->refusal) or its colour layout is one this
// decoder leaves to FreeImage.
bool JpegReadHeader(SJpegRun* run)
{
    j_decompress_ptr cinfo = &run->cinfo;
    jpeg_mem_src(cinfo, run->file->data, static_cast<unsigned long>(run->file->size));
    jpeg_save_markers(cinfo, JPEG_APP0 + 2, 0xFFFF); // the ICC profile
    jpeg_read_header(cinfo, TRUE);

    // FreeImage's size hint in the upper flag bits: scale by 1/2, 1/4 or 1/8.
    unsigned scaleDenom = 1;
    const int requested = run->flags >> 16;
    if (requested > 0) {
        const double scale = double(std::max(cinfo->image_width, cinfo->image_height)) / double(requested);
        scaleDenom = scale >= 8 ? 8 : scale >= 4 ? 4 : scale >= 2 ? 2 : 1;
    }
    cinfo->scale_num = 1;
    cinfo->scale_denom = scaleDenom;
    if ((run->flags & JPEG_ACCURATE) != JPEG_ACCURATE) {
        cinfo->dct_method = JDCT_IFAST;
        cinfo->do_fancy_upsampling = FALSE;
    }
    if ((run->flags & JPEG_GREYSCALE) == JPEG_GREYSCALE)
        cinfo->out_color_space = JCS_GRAYSCALE;
    // FreeImage stores blue, green, red: let the library write that order.
    if (cinfo->out_color_space == JCS_RGB)
        cinfo->out_color_space = JCS_EXT_BGR;
    jpeg_calc_output_dimensions(cinfo);

    const int components = cinfo->output_components;
    run->cmyk = cinfo->out_color_space == JCS_CMYK && components == 4;
    const bool layout = run->cmyk || (cinfo->out_color_space == JCS_EXT_BGR && components == 3) ||
                        (cinfo->out_color_space == JCS_GRAYSCALE && components == 1);
    if (!layout)
        return false;
    if (run->headerOnly)
        return true;
    const int bpp = run->cmyk ? ((run->flags & JPEG_CMYK) == JPEG_CMYK ? 32 : 24) : 8 * components;
    if (!ImageDecode::AllowedDecodedSize(cinfo->image_width, cinfo->image_height, bpp, run->file->size,
                                         &run->refusal))
        return false;
    // The library's own buffers: a progressive file keeps every coefficient
    // (two bytes a sample), a sequential one a few rows.
    const qint64 paddedW = (qint64(cinfo->image_width) + 15) / 16 * 16;
    const qint64 paddedH = (qint64(cinfo->image_height) + 15) / 16 * 16;
    cinfo->mem->max_memory_to_use = long(paddedW * paddedH * cinfo->num_components * 2 + (64L << 20));
    run->progress.progress_monitor = JpegProgress;
    cinfo->progress = &run->progress;
    return true;
}

void JpegCreateBitmap(SJpegRun* run)
{
    j_decompress_ptr cinfo = &run->cinfo;
    const BOOL headerOnly = run->headerOnly ? TRUE : FALSE;
    const unsigned width = cinfo->output_width, height = cinfo->output_height;
    if (run->cmyk) {
        if ((run->flags & JPEG_CMYK) == JPEG_CMYK) {
            run->bitmap = FreeImage_AllocateHeader(headerOnly, width, height, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                                   FI_RGBA_BLUE_MASK);
            if (run->bitmap)
                FreeImage_GetICCProfile(run->bitmap)->flags |= FIICC_COLOR_IS_CMYK;
        } else {
            run->bitmap = FreeImage_AllocateHeader(headerOnly, width, height, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                                   FI_RGBA_BLUE_MASK);
        }
    } else {
        run->bitmap = FreeImage_AllocateHeader(headerOnly, width, height, 8 * cinfo->output_components,
                                               FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
        if (run->bitmap && cinfo->output_components == 1) {
            RGBQUAD* palette = FreeImage_GetPalette(run->bitmap);
            for (int i = 0; i < 256; ++i)
                palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = BYTE(i);
        }
    }
    if (!run->bitmap)
        return;
    if (cinfo->scale_denom != 1) {
        // the original size, as FreeImage notes it for a scaled load
        const unsigned original[2] = { cinfo->image_width, cinfo->image_height };
        const char* const keys[2] = { "OriginalJPEGWidth", "OriginalJPEGHeight" };
        for (int i = 0; i < 2; ++i) {
            char text[32];
            std::snprintf(text, sizeof(text), "%u", original[i]);
            FITAG* tag = FreeImage_CreateTag();
            if (!tag)
                continue;
            const DWORD length = DWORD(std::strlen(text) + 1);
            FreeImage_SetTagKey(tag, keys[i]);
            FreeImage_SetTagLength(tag, length);
            FreeImage_SetTagCount(tag, length);
            FreeImage_SetTagType(tag, FIDT_ASCII);
            FreeImage_SetTagValue(tag, text);
            FreeImage_SetMetadata(FIMD_COMMENTS, run->bitmap, keys[i], tag);
            FreeImage_DeleteTag(tag);
        }
    }
    if (cinfo->density_unit == 1) { // dots per inch
        FreeImage_SetDotsPerMeterX(run->bitmap, unsigned(float(cinfo->X_density) / 0.0254000 + 0.5));
        FreeImage_SetDotsPerMeterY(run->bitmap, unsigned(float(cinfo->Y_density) / 0.0254000 + 0.5));
    } else if (cinfo->density_unit == 2) { // dots per centimetre
        FreeImage_SetDotsPerMeterX(run->bitmap, unsigned(cinfo->X_density * 100));
        FreeImage_SetDotsPerMeterY(run->bitmap, unsigned(cinfo->Y_density * 100));
    }
    // A broken ICC marker only loses the profile, as in FreeImage.
    run->err.ignoreWarnings = true;
    const bool icc = jpeg_read_icc_profile(cinfo, &run->icc, &run->iccLength);
    run->err.ignoreWarnings = false;
    if (icc && run->icc && run->iccLength > 0)
        FreeImage_CreateICCProfile(run->bitmap, run->icc, long(run->iccLength));
}

void JpegReadPixels(SJpegRun* run)
{
    j_decompress_ptr cinfo = &run->cinfo;
    jpeg_start_decompress(cinfo);
    FIBITMAP* bitmap = run->bitmap;
    const unsigned width = cinfo->output_width, height = cinfo->output_height;
    if (cinfo->output_width != FreeImage_GetWidth(bitmap) || cinfo->output_height != FreeImage_GetHeight(bitmap))
        ERREXIT(cinfo, JERR_BAD_STATE);
    if (run->cmyk) {
        // Adobe's CMYK is stored inverted: the products are already RGB.
        const bool keepCmyk = (run->flags & JPEG_CMYK) == JPEG_CMYK;
        JSAMPROW source = run->row.data();
        while (cinfo->output_scanline < height) {
            BYTE* dst = FreeImage_GetScanLine(bitmap, int(height - cinfo->output_scanline - 1));
            jpeg_read_scanlines(cinfo, &source, 1);
            const JSAMPLE* src = source;
            if (keepCmyk) {
                for (unsigned x = 0; x < width; ++x, src += 4, dst += 4) {
                    dst[0] = BYTE(~src[0]);
                    dst[1] = BYTE(~src[1]);
                    dst[2] = BYTE(~src[2]);
                    dst[3] = BYTE(~src[3]);
                }
            } else {
                for (unsigned x = 0; x < width; ++x, src += 4, dst += 3) {
                    const unsigned k = src[3];
                    dst[FI_RGBA_RED] = BYTE((k * src[0]) / 255);
                    dst[FI_RGBA_GREEN] = BYTE((k * src[1]) / 255);
                    dst[FI_RGBA_BLUE] = BYTE((k * src[2]) / 255);
                }
            }
        }
    } else {
        // Straight into the bitmap's rows, bottom-up, a few rows a call.
        const unsigned batch = unsigned(run->rows.size());
        while (cinfo->output_scanline < height) {
            const unsigned first = cinfo->output_scanline;
            const unsigned count = std::min(batch, height - first);
            for (unsigned i = 0; i < count; ++i)
                run->rows[i] = FreeImage_GetScanLine(bitmap, int(height - (first + i) - 1));
            jpeg_read_scanlines(cinfo, run->rows.data(), count);
        }
    }
    jpeg_finish_decompress(cinfo);
}

enum class EJpegStep { Header, Bitmap, Pixels };

// Runs one step with the error manager's jump target here; false when the
// library stopped with an error.
bool JpegGuarded(SJpegRun* run, EJpegStep step, bool* ok)
{
    if (setjmp(run->err.jump))
        return false;
    switch (step) {
    case EJpegStep::Header:
        *ok = JpegReadHeader(run);
        break;
    case EJpegStep::Bitmap:
        JpegCreateBitmap(run);
        *ok = run->bitmap != nullptr;
        break;
    case EJpegStep::Pixels:
        JpegReadPixels(run);
        *ok = true;
        break;
    }
    return true;
}

// Turns the pixels by the EXIF orientation exactly as FreeImage's JPEG loader
// does (the tag stays).
void JpegRotateExif(FIBITMAP** bitmap)
{
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, *bitmap, "Orientation", &tag) || !tag ||
        FreeImage_GetTagID(tag) != 0x0112 || FreeImage_GetTagLength(tag) < 2 || !FreeImage_GetTagValue(tag))
        return;
    WORD orientation = 0;
    std::memcpy(&orientation, FreeImage_GetTagValue(tag), sizeof(orientation));
    auto rotate = [bitmap](double angle) {
        FIBITMAP* rotated = FreeImage_Rotate(*bitmap, angle);
        if (!rotated)
            return false;
        FreeImage_Unload(*bitmap);
        *bitmap = rotated;
        return true;
    };
    switch (orientation) {
    case 2:
        FreeImage_FlipHorizontal(*bitmap);
        break;
    case 3:
        rotate(180);
        break;
    case 4:
        FreeImage_FlipVertical(*bitmap);
        break;
    case 5:
        if (rotate(90))
            FreeImage_FlipVertical(*bitmap);
        break;
    case 6:
        rotate(-90);
        break;
    case 7:
        if (rotate(-90))
            FreeImage_FlipVertical(*bitmap);
        break;
    case 8:
        rotate(90);
        break;
    default:
        break;
    }
}

} // namespace

namespace ImageDecode {

EOutcome DecodeJpeg(const SSource& file, int flags, FIBITMAP** bitmap, QString* reason)
{
    *bitmap = nullptr;
    auto* run = new SJpegRun;
    run->file = &file;
    run->flags = flags;
    run->headerOnly = (flags & FIF_LOAD_NOPIXELS) == FIF_LOAD_NOPIXELS;
    run->cinfo.err = jpeg_std_error(&run->err.pub);
    run->err.pub.error_exit = JpegErrorExit;
    run->err.pub.emit_message = JpegEmitMessage;
    run->err.pub.output_message = JpegOutputMessage;
    run->progress = jpeg_progress_mgr{};
    jpeg_create_decompress(&run->cinfo);

    bool ok = false;
    bool completed = JpegGuarded(run, EJpegStep::Header, &ok);
    if (completed && ok) {
        if (!run->headerOnly) {
            // the rows handed to the library at once, and the CMYK row
            const unsigned batch = std::max(1, run->cinfo.rec_outbuf_height) * 4;
            run->rows.assign(batch, nullptr);
            if (run->cmyk)
                run->row.resize(size_t(run->cinfo.output_width) * 4);
        }
        completed = JpegGuarded(run, EJpegStep::Bitmap, &ok);
    }
    if (completed && ok) {
        // metadata before the pixels are turned: the orientation comes from it
        AttachMetadata(file, run->bitmap);
        if (!run->headerOnly)
            completed = JpegGuarded(run, EJpegStep::Pixels, &ok);
    }
    jpeg_destroy_decompress(&run->cinfo);
    std::free(run->icc);
    run->icc = nullptr;

    EOutcome outcome = EOutcome::Decoded;
    QString why;
    if (!completed) {
        if (run->err.stop == EJpegStop::Unsupported) {
            outcome = EOutcome::Unsupported;
        } else if (run->err.stop == EJpegStop::Cancelled) {
            outcome = EOutcome::Damaged;
            why = ImageDecode::ReasonCancelled();
        } else if (run->err.stop == EJpegStop::TooManyScans) {
            outcome = EOutcome::Damaged;
            why = JpegTr(QT_TRANSLATE_NOOP("ImageFiles", "die Bilddaten bestehen aus zu vielen Durchgängen"));
        } else {
            outcome = EOutcome::Damaged;
            why = run->err.messageCode == JERR_INPUT_EOF
                      ? ImageDecode::ReasonShortFile()
                      : ImageDecode::ReasonBadData(QString::fromLatin1(run->err.message).trimmed());
        }
    } else if (!ok) {
        // a refused size is damage; a colour layout left to FreeImage is not
        outcome = run->refusal.isEmpty() ? EOutcome::Unsupported : EOutcome::Damaged;
        why = run->refusal;
    } else if (run->err.damaged) {
        outcome = EOutcome::Damaged;
        why = run->err.messageCode == JWRN_JPEG_EOF
                  ? ImageDecode::ReasonShortFile()
                  : ImageDecode::ReasonBadData(QString::fromLatin1(run->err.message).trimmed());
    }
    FIBITMAP* result = run->bitmap;
    const bool cmykToRgb = run->cmyk && (flags & JPEG_CMYK) != JPEG_CMYK;
    run->bitmap = nullptr;
    delete run;
    if (outcome != EOutcome::Decoded) {
        if (result)
            FreeImage_Unload(result);
        if (reason && outcome == EOutcome::Damaged)
            *reason = why;
        return outcome;
    }
    if (!(flags & FIF_LOAD_NOPIXELS)) {
        // CMYK turned RGB: the EXIF profile tag no longer describes the pixels
        if (cmykToRgb)
            FreeImage_SetMetadata(FIMD_EXIF_MAIN, result, "InterColorProfile", nullptr);
        if ((flags & JPEG_EXIFROTATE) == JPEG_EXIFROTATE)
            JpegRotateExif(&result);
    }
    *bitmap = result;
    return EOutcome::Decoded;
}

} // namespace ImageDecode
