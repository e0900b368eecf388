// A user texture made from a photograph: three questions (edge matching,
// structure size, brightness), the photo scaled to 1024 x 1024, optional
// brightness levelling, edge matching, then written and loaded into its slot.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/progress.h"
#include "foundation/safe_save.h"
#include "gui/shell/hdr_texture_edges.h"
#include "model/exposure.h"
#include "pipeline/opencl_manager.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

// These values are the internal modes, not the button positions of the first question;
// createUserTexture maps one to the other.
enum ETextureEdgeMode
{
    eTEXEDGE_NONE = 0,
    eTEXEDGE_SYMMETRIC = 1,
    eTEXEDGE_RADIAL = 2,
    eTEXEDGE_PATCH = 3,
};

// Looks the key up in the "CExposureSeries" context, so each key has to be marked with
// QT_TRANSLATE_NOOP under that same context. Without a matching translation Qt returns the key
// itself, which is why the keys are readable German.
QString CreateText(const char* key)
{
    return QCoreApplication::translate("CExposureSeries", key);
}

QString CreateQuestionSheet()
{
    // One side over its limit is enough to count as a large screen; buttons then get a minimum
    // height of 40 px instead of 30 px through the only %1 of the sheet. The STYLE_ placeholders
    // remain in the text until askTextureQuestion passes it to resolveStyleSheet.
    const bool large = MP_GetScreenWidth() > 3263 || MP_GetScreenHeight() > 1835;
    return QStringLiteral(
               "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } QPushButton { "
               "min-width:190px; min-height: %1px;  background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
               "stop: 0 #STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid qlineargradient(x1: 0, "
               "y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: "
               "STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; } QPushButton:hover { background-color: "
               "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); "
               "border-radius: STYLE_BORDERRADIUS-1; border: 1px solid #STYLE_MAINCOLOR+3; }")
        .arg(large ? 40 : 30);
}

// Lets unique_ptr own FreeImage bitmaps, so the early returns of createUserTexture release them
// too.
struct SFreeImageDeleter
{
    void operator()(FIBITMAP* bitmap) const
    {
        if (bitmap)
            FreeImage_Unload(bitmap);
    }
};

} // namespace

// Index of the chosen action button (0..actions-1); -1 for "Abbrechen" or a
// box closed without a choice.
int HDRMainWindow::askTextureQuestion(const char* title, const char* info, const QStringList& infos,
                                      const QList<const char*>& actions)
{
    QMessageBox box(this);
    box.setIcon(QMessageBox::Question);
    box.setText(CreateText(title));
    QString text = CreateText(info);
    // The extra texts are joined with nothing between them, so any spacing or line break must come
    // from the translated texts themselves.
    for (const QString& more : infos)
        text += more;
    box.setInformativeText(text);
    QList<QPushButton*> buttons;
    // The buttons are collected in the order of the actions, which makes the list position the
    // return value.
    for (const char* action : actions)
        buttons << box.addButton(CreateText(action), QMessageBox::ActionRole);
    // The cancel button stays out of the list on purpose of the lookup below: it is not found
    // there and yields -1.
    QPushButton* cancel = box.addButton(CreateText(QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen")),
                                        QMessageBox::RejectRole);
    setRedButtonStyle(cancel);
    box.setStyleSheet(resolveStyleSheet(CreateQuestionSheet(), 0x7fffffff));
    box.exec();
    // A null clickedButton is not in the list either, so it gives -1 just like the cancel button.
    const int chosen = int(buttons.indexOf(static_cast<QPushButton*>(box.clickedButton())));
    return chosen;
}

// Returns 0 on success, -10 for a slot outside the user range, -8 without a file name, -11 when a
// question is cancelled, -2 without memory, -1 when the photo cannot be loaded, scaled or
// converted and -3 when writing fails. The slot in memory is not touched before the new file is
// written.
int HDRMainWindow::createUserTexture(QString imagePath, int slot)
{
    constexpr int kSide = kTextureEdgeSide;
    // Six bytes per pixel are three 16-bit channels. loadUserTextureSlot reads the file back as
    // 1024 x 1024 x 6 bytes without any header, so side and layout must agree with it.
    constexpr qint64 kBytes = qint64(kSide) * kSide * 6;
    if (slot < 800 || slot > 863)
        return -10;
    if (imagePath.isEmpty())
        imagePath = askImageFileName();
    // Still empty here means that the file dialog gave no name either.
    if (imagePath.isEmpty())
        return -8;

    // The order of the four actions decides the number returned, and the mapping below depends on
    // it. The info texts follow the same order.
    const int method = askTextureQuestion(
        QT_TRANSLATE_NOOP("CExposureSeries", "Automatischer Kantenangleich"),
        QT_TRANSLATE_NOOP("CExposureSeries", "Welches Verfahren zum automatischen Kantenangleich soll angewandt werden?"),
        {CreateText(QT_TRANSLATE_NOOP("CExposureSeries", "Kantenngleich StencilCopy")),
         CreateText(QT_TRANSLATE_NOOP("CExposureSeries", "Kantenngleich Radial")),
         CreateText(QT_TRANSLATE_NOOP("CExposureSeries", "Kantenngleich Symmetrie")),
         CreateText(QT_TRANSLATE_NOOP("CExposureSeries", "Kantenngleich Kein"))},
        {QT_TRANSLATE_NOOP("CExposureSeries", "StencilCopy"), QT_TRANSLATE_NOOP("CExposureSeries", "Radial"),
         QT_TRANSLATE_NOOP("CExposureSeries", "Symmetrie"), QT_TRANSLATE_NOOP("CExposureSeries", "Kein Kantenangleich")});
    if (method < 0)
        return -11;
    // Button 0 (StencilCopy) becomes the patch mode, 1 radial, 2 symmetric and 3 no matching.
    // Reordering the buttons means changing this chain as well.
    const ETextureEdgeMode mode = method == 0 ? eTEXEDGE_PATCH
                                  : method == 1 ? eTEXEDGE_RADIAL
                                  : method == 2 ? eTEXEDGE_SYMMETRIC
                                                : eTEXEDGE_NONE;
    double r = 0.05;
    if (mode == eTEXEDGE_PATCH) {
        const int size = askTextureQuestion(
            QT_TRANSLATE_NOOP("CExposureSeries", "Strukturgröße"),
            QT_TRANSLATE_NOOP("CExposureSeries", "Welche Art von Strukturen wollen Sie angleichen?"),
            {CreateText(QT_TRANSLATE_NOOP("CExposureSeries", "Infotext sehr feine Strukturen")),
             CreateText(QT_TRANSLATE_NOOP("CExposureSeries", "Infotext feine Strukturen")),
             CreateText(QT_TRANSLATE_NOOP("CExposureSeries", "Infotext grobe Strukturen"))},
            {QT_TRANSLATE_NOOP("CExposureSeries", "sehr feine Strukturen"),
             QT_TRANSLATE_NOOP("CExposureSeries", "feine Strukturen"),
             QT_TRANSLATE_NOOP("CExposureSeries", "grobe Strukturen")});
        if (size < 0)
            return -11;
        // The three answers give 0.03, 0.06 and 0.1, from very fine to coarse; the value is handed
        // to TextureMatchPatchCopy only.
        r = size == 0 ? 0.03 : size == 1 ? 0.06 : 0.1;
    }
    const int brightness = askTextureQuestion(
        QT_TRANSLATE_NOOP("CExposureSeries", "Helligkeitsangleich"),
        QT_TRANSLATE_NOOP("CExposureSeries", "Soll ein automatischer Helligkeitsangleich durchgeführt werden?"),
        {CreateText(QT_TRANSLATE_NOOP("CExposureSeries", "Infotext automatischer Helligkeitsangleich"))},
        {QT_TRANSLATE_NOOP("CExposureSeries", "Helligkeit angleichen"),
         QT_TRANSLATE_NOOP("CExposureSeries", "nicht angleichen")});
    // 0 levels the brightness and 1 leaves it alone, while cancelling gives up the whole texture,
    // not just this step.
    if (brightness < 0)
        return -11;

    // The size is halved because kBytes counts bytes and the elements are 16 bits wide. t carries
    // the picture from the conversion to the file; s is a second buffer of equal size for the edge
    // matching. With nothrow a shortage ends in -2 instead of an exception.
    std::unique_ptr<uint16_t[]> t(new (std::nothrow) uint16_t[size_t(kBytes / 2)]);
    std::unique_ptr<uint16_t[]> s(new (std::nothrow) uint16_t[size_t(kBytes / 2)]);
    if (!t || !s)
        return -2;

    HDRProgressThread progress(1, 0);
    PlanProgressStep(1, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Textur erzeugen"));
    SetProgressOfStep(1, 0.0f);
    auto report = [](float fraction) { SetProgressOfStep(1, fraction); };

    const std::unique_ptr<FIBITMAP, SFreeImageDeleter> photo(LoadImageToFiBitmap(imagePath, nullptr));
    report(0.25f);
    if (!photo)
        return -1;
    // The photo is stretched to the square without keeping its proportions: 3000 x 2000 pixels are
    // squeezed more in width than in height.
    const std::unique_ptr<FIBITMAP, SFreeImageDeleter> scaled(
        FreeImage_Rescale(photo.get(), kSide, kSide, FILTER_CATMULLROM));
    report(0.35f);
    if (!scaled || !ConvertFIBitmapToRGB48(scaled.get(), t.get(), true))
        return -1;
    report(0.4f);

    if (brightness == 0) {
        // The panorama mode is a global setting. It is 1 for the passes only and is put back
        // below, so no return may be added in between without restoring it.
        const int panorama = MP_GetPanoramaMode();
        MP_UI_SetPanoramaMode(1);
        auto params = std::make_unique<MP_Params>();
        for (int k = 0; k < 5; ++k) {
            // The block is cleared in every pass, so every parameter the kernel needs has to be
            // set inside the loop.
            std::memset(params.get(), 0, sizeof(MP_Params));
            params->loopstep = MP_GetLoopstep();
            MP_GetLuminanceWeights(&params->lumr, &params->lumg, &params->lumb);
            params->previewscalingfactor = 1.0f;
            params->kernel_exponent = MP_GetKernelExponent();
            // Runs through 1.0, 0.8, 0.6, 0.4 and 0.2 for the five passes.
            params->p[0][0] = 1.0f - float(k) / 5.0f;
            params->p[1][0] = 0.46f;
            const float curve[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
            std::copy(curve, curve + 12, params->p[2]);
            params->p[3][0] = 0.0f;
            params->p[3][1] = 100.0f;
            // Input and output are the same buffer, so each pass works on the result of the one
            // before.
            OpenCLManager::getInstance()->executeKernel("MP_calcPixelSoftContrast", kSide, kSide, t.get(), t.get(),
                                                        6, 6, params.get(), -1, 0.0f, 0.0f);
        }
        MP_UI_SetPanoramaMode(panorama);
    }
    report(0.45f);
    // Prints the mode, not the button number: StencilCopy is button 0 but appears as 3.
    if (MP_GetDebugOutput()) {
        std::printf("TextureCreate Mode:%d\n", int(mode));
        std::fflush(stdout);
    }

    // Whatever the mode, the finished picture has to end up in t, because only t is written below.
    // Without matching, t simply stays as it is.
    switch (mode) {
    case eTEXEDGE_SYMMETRIC:
        TextureMatchSymmetric(t.get(), s.get(), report);
        break;
    case eTEXEDGE_RADIAL:
        TextureMatchRadial(t.get(), s.get());
        break;
    case eTEXEDGE_PATCH:
        TextureMatchPatchCopy(t.get(), s.get(), r, report);
        break;
    case eTEXEDGE_NONE:
        break;
    }

    // Written under a temporary name: a failed write keeps the old texture.
    const QString folder = m_strUserDataPath + QStringLiteral("textures/");
    QDir().mkpath(folder);
    // Slot 805 becomes "sp_005.dat", the same name UserSlotFileName builds for loading.
    // fromRawData does not copy the pixels, so t has to live until the call returns.
    const bool written = Helper::SaveFileSafely(folder + QStringLiteral("sp_%1.dat").arg(slot - 800, 3, 10, QLatin1Char('0')),
                                                QByteArray::fromRawData(reinterpret_cast<const char*>(t.get()), kBytes));
    if (!written)
        return -3;
    report(0.8f);
    // The old slot is given up only after the file is written; loadUserTextureSlot then marks the
    // slot and fills it from disk.
    MP_FreeImageSlot(slot);
    report(0.85f);
    loadUserTextureSlot(slot);
    report(1.0f);
    return 0;
}
