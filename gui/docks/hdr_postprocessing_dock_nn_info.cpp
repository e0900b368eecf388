// The explanations behind the network panel's nineteen Info buttons: a modal
// box with the option's title and text, chosen by the button that was clicked.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"

void HDRPostProcessingDockWidget::NNInfoButtonClicked()
{
    using D = HDRPostProcessingDockWidget;
    struct SNNInfo
    {
        GUI::CPushButton* D::*button;
        const char* title;
        const char* text;
        int largeWidth, width;
    };
    // The destination image shares the source image's text.
    static const SNNInfo kInfos[] = {
        {&D::m_pNNInfoCheckButton, QT_TR_NOOP("NNInfoTitle AutoCheck"), QT_TR_NOOP("NNInfoText AutoCheck"), 800, 500},
        {&D::m_pNNInfoOriginalImageButton, QT_TR_NOOP("NNInfoTitle OriginalImage"),
         QT_TR_NOOP("NNInfoText OriginalImage"), 900, 700},
        {&D::m_pNNInfoDestinationImageButton, QT_TR_NOOP("NNInfoTitle DestinationImage"),
         QT_TR_NOOP("NNInfoText OriginalImage"), 900, 700},
        {&D::m_pNNInfoTrainImageGridSizeButton, QT_TR_NOOP("NNInfoTitle TrainImageGridSize"),
         QT_TR_NOOP("NNInfoText TrainImageGridSize"), 900, 700},
        {&D::m_pNNInfoIterButton, QT_TR_NOOP("NNInfoTitle Iter"), QT_TR_NOOP("NNInfoText Iter"), 900, 700},
        {&D::m_pNNInfoSubdivideModeButton, QT_TR_NOOP("NNInfoTitle Subdivide"), QT_TR_NOOP("NNInfoText Subdivide"),
         900, 700},
        {&D::m_pNNInfoSizeButton, QT_TR_NOOP("NNInfoTitle Size"), QT_TR_NOOP("NNInfoText Size"), 900, 700},
        {&D::m_pNNInfoDestSizeButton, QT_TR_NOOP("NNInfoTitle DestSize"), QT_TR_NOOP("NNInfoText DestSize"), 900, 700},
        {&D::m_pNNInfoPrecisionButton, QT_TR_NOOP("NNInfoTitle Precision"), QT_TR_NOOP("NNInfoText Precision"), 900,
         700},
        {&D::m_pNNInfoExtendedLayerButton, QT_TR_NOOP("NNInfoTitle LayerExtended"),
         QT_TR_NOOP("NNInfoText LayerExtended"), 900, 700},
        {&D::m_pNNInfoSpecialButton, QT_TR_NOOP("NNInfoTitle Special"), QT_TR_NOOP("NNInfoText Special"), 900, 700},
        {&D::m_pNNInfoConvolutionButton, QT_TR_NOOP("NNInfoTitle Convolution"), QT_TR_NOOP("NNInfoText Convolution"),
         900, 700},
        {&D::m_pNNInfoAveragesButton, QT_TR_NOOP("NNInfoTitle Averages"), QT_TR_NOOP("NNInfoText Averages"), 900, 700},
        {&D::m_pNNInfoConvolutionTextureButton, QT_TR_NOOP("NNInfoTitle Textures"), QT_TR_NOOP("NNInfoText Textures"),
         900, 700},
        {&D::m_pNNInfoConvolutionGradientButton, QT_TR_NOOP("NNInfoTitle Gradient"), QT_TR_NOOP("NNInfoText Gradient"),
         900, 700},
        {&D::m_pNNInfoConvolutionPoolingContourButton, QT_TR_NOOP("NNInfoTitle PoolingContour"),
         QT_TR_NOOP("NNInfoText PoolingContour"), 900, 700},
        {&D::m_pNNInfoConvolutionPoolingScaleButton, QT_TR_NOOP("NNInfoTitle PoolingScale"),
         QT_TR_NOOP("NNInfoText PoolingScale"), 900, 700},
        {&D::m_pNNInfoGridButton, QT_TR_NOOP("NNInfoTitle Grid"), QT_TR_NOOP("NNInfoText Grid"), 900, 700},
        {&D::m_pNNInfoFourierButton, QT_TR_NOOP("NNInfoTitle Fourer"), QT_TR_NOOP("NNInfoText Fourier"), 900, 700},
    };
    const QObject* from = sender();
    if (!from)
        return;
    const bool large = MP_GetScreenWidth() > 3263 || MP_GetScreenHeight() > 1835;
    for (const SNNInfo& info : kInfos) {
        if (this->*info.button != from)
            continue;
        HDRMessageBox box(this, QMessageBox::Information, tr(info.title), tr(info.text), QString(), tr("Ok"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:%1px; min-height: %2px}")
                              .arg(large ? info.largeWidth : info.width)
                              .arg(large ? 30 : 20));
        box.exec();
    }
}
