// The network panel's training run: creates the network the panel describes
// when there is none, then runs the engine's training step pass by pass on
// the GUI thread with progress, live updates, an optional image sequence,
// the two stop checks and ESC to cancel.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/nn/mp_nn_network.h"
#include "engine/nn/mp_nn_train.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "foundation/running_work.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/windows/hdr_options_window.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Holds the replaceable training step in a function-local static, which is built on first use.
// While it is empty, the training loop calls the engine's own step.
HDRPostProcessingDockWidget::FNNTrainStep& NNTrainStepHook()
{
    static HDRPostProcessingDockWidget::FNNTrainStep step;
    return step;
}

bool NNTrainOn(const QAbstractButton* b)
{
    return b && b->isChecked();
}

// Reads a panel value that may have no widget. The cast cuts decimals off, so 3.9 becomes 3.
int NNTrainValue(const QDoubleSpinBox* box, int fallback)
{
    return box ? int(box->value()) : fallback;
}

float NNTrainFloat(const QDoubleSpinBox* box, float fallback)
{
    return box ? float(box->value()) : fallback;
}

// While the run lasts: ESC sets the engine's abort flag, other user input is
// dropped so that no slot runs in between passes.
class CNNTrainEscapeWatch : public QObject
{
public:
    // Installed on the application object, so it sees the events of all widgets in the GUI thread,
    // not just this panel. The destructor takes it out again, which makes the object's lifetime
    // the span in which input is dropped.
    CNNTrainEscapeWatch() { qApp->installEventFilter(this); }
    ~CNNTrainEscapeWatch() override { qApp->removeEventFilter(this); }
    // Lets the queued input arrive.
    void poll() { ProcessWorkEvents(true); }

protected:
    // Returning true swallows the event. Event types not listed, such as paint and timer events,
    // pass through, so the window can still redraw during the run.
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                MP_UI_SetCalcAbort(1);
            return true;
        case QEvent::KeyRelease:
        // Shortcuts arrive as events of their own, so dropping key presses alone would still let a
        // menu action start between passes.
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void HDRPostProcessingDockWidget::setNNTrainStep(FNNTrainStep step)
{
    NNTrainStepHook() = std::move(step);
}

// Turns an error into a quality where higher is better: 0 gives 1, 0.04 gives 0.8. Both stop
// checks compare these values, not raw errors.
float HDRPostProcessingDockWidget::nnQuality(float error)
{
    return 1.0f - sqrtf(error);
}

// Stops when a pass gained less than a limit that shrinks with the subdivide: 2e-6 at 1, but 2e-6
// / 8 = 2.5e-7 at 4. A pass that made the quality worse has a negative gain and stops as well.
bool HDRPostProcessingDockWidget::nnImprovementStop(float q0, float q1, int subdivide)
{
    const double s = double(subdivide);
    return 2e-6 / std::pow(s, 1.5) > double(q1 - q0);
}

// Stops only if the training quality is above the overfit quality and the latter fell in both of
// the last two steps by more than a tolerance. The tolerance narrows with the iterations: 2e-5 at
// 1, 1e-5 at 16. At iteration 16, values of 0.90000, 0.89998 and 0.89996 fall by 2e-5 twice and
// stop the run if qError is above 0.89996.
bool HDRPostProcessingDockWidget::nnOverfitStop(float qError, float qOverfit, float qOverfitLast, float qOverfitLast2,
                                                int iter)
{
    if (!(qError > qOverfit))
        return false;
    const float k = -2e-5f / powf(float(std::max(1, iter)), 0.25f);
    return k > qOverfit - qOverfitLast && k > qOverfitLast - qOverfitLast2;
}

// Returns 0 when the subdivide may stay, otherwise the smaller one to use, so that about 100
// weights or more fall on each part. With 5000 weights, 40 gives 125 per part and returns 0, while
// 80 gives 62.5 and returns 50. Below 100 weights the result is 1.
int HDRPostProcessingDockWidget::nnSubdivideFloor(int totalWeights, int subdivide)
{
    if (float(totalWeights) / float(std::max(1, subdivide)) >= 100.0f)
        return 0;
    return std::max(1, totalWeights / 100);
}

// Puts the iteration, padded to five digits, before the suffix: "run.jpg" at 7 becomes
// "run_00007.jpg". A path with neither suffix comes back unchanged.
QString HDRPostProcessingDockWidget::nnSequenceFrameName(const QString& path, int iter)
{
    // Only the suffix: a ".tif" inside a folder name stays as it is.
    for (const QLatin1String suffix : {QLatin1String(".tif"), QLatin1String(".jpg")})
        if (path.endsWith(suffix, Qt::CaseSensitive))
            return path.left(path.size() - suffix.size()) + QString::asprintf("_%05d", iter) + suffix;
    return path;
}

// Blocks until the run ends. The checks and the file dialog come first, so leaving early creates
// no network and changes no weights.
void HDRPostProcessingDockWidget::TrainNNButtonClicked()
{
    const int width = MP_NN_GetTrainingImageWidth();
    const int height = MP_NN_GetTrainingImageHeight();
    if (width < 1 || height < 1 || !MP_NN_GetTrainingSourceImage() || !MP_NN_GetTrainingTargetImage()) {
        nnNotice(tr("NN keine Bilder geladen"),
                 tr("NN message Laden Sie zuerst Trainigsbilder ein um ein KI Netzwerk zu trainieren"));
        return;
    }
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    HDRMainWindow* const window = g_pMainWindow;

    // Includes the window test, so code under saveFrames can use window without checking it again.
    const bool saveFrames = NNTrainOn(m_pNNAutoSaveImageButton) && window;
    QString sequence;
    if (saveFrames) {
        const HDROptionsWindow* options = window->m_pOptionsWindow;
        const QString results = options ? options->getResultVideosPath() : QString();
        const QString start =
            results.isEmpty() ? window->readLastSetting(QStringLiteral("lastDialogPath")) : results;
        QFileDialog dialog(this, tr("NN Bildsequenz speichern"), start + QStringLiteral("/") + tr("NN Bildsequenz"),
                           QStringLiteral("TIF 8-Bit (*.tif)") + QStringLiteral(";;Jpeg 8-Bit (*.jpg)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectNameFilter(QStringLiteral("Jpeg 8-Bit (*.jpg)"));
        sequence = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        if (!sequence.isEmpty() && results.isEmpty())
            window->writeLastSetting(sequence, QStringLiteral("lastDialogPath"), true);
        if (sequence.isEmpty())
            return;
        if (g_Options.m_bPreviewMode)
            HDRImagePreview::TogglePreviewMode(window);
    }

    // An existing network is trained further as it is; the panel's layout settings count only when
    // there are no neurons yet.
    if (MP_NN_GetNeuronCount() == 0) {
        MP_NN_CreateNetwork(getNNSourceSize(), getNNSourceSize(), getNNDestSize(), getNNDestSize(), getNNStep(),
                            NNTrainValue(m_pNNSubdivideSpinBox, 1), NNTrainOn(m_pNNSizeChannelButton) ? 3 : 1,
                            NNTrainOn(m_pNNDestChannelButton) ? 3 : 1,
                            NNTrainValue(m_pNNTrainImageGridSizeWidthSpinBox, 1),
                            NNTrainValue(m_pNNTrainImageGridSizeHeightSpinBox, 1),
                            NNTrainOn(m_pNNSpecialPositionButton) ? 1 : 0, getNNFourier(), getNNExtended(),
                            NNTrainOn(m_pNNSpecialPermutationButton) ? 1 : 0,
                            NNTrainOn(m_pNNSpecialContrastButton) ? 1 : 0, getNNGridsize(), getNNAverages(),
                            getNNConvolutionBlur(), getNNConvolutionBlurChannel(), -1, -1, -1, -1, -1,
                            std::uint32_t(NNTrainValue(m_pNNRndSpinBox, 65535)));
        MP_NN_InitWeights();
        // A new network starts undivided. Box and engine are set together because the floor check
        // below reads the box, while the improvement check asks the engine.
        if (m_pNNSubdivideSpinBox)
            GUI::SetSpinBoxValue(m_pNNSubdivideSpinBox, 1, false);
        MP_NN_SetSubdivide(1);
    }
    const int floor = nnSubdivideFloor(MP_NN_GetTotalWeightCount(), NNTrainValue(m_pNNSubdivideSpinBox, 1));
    if (floor > 0) {
        if (m_pNNSubdivideSpinBox)
            GUI::SetSpinBoxValue(m_pNNSubdivideSpinBox, floor, false);
        MP_NN_SetSubdivide(floor);
    }

    updateNNArea();
    // Taken after the sequence branch may have switched the mode, so the comparison at the end
    // undoes only a change made during the run.
    const bool previewMode = g_Options.m_bPreviewMode;

    // The inner block limits the lifetime of the progress display and the event filter. Both must
    // be gone before the closing notices, since the filter would swallow the clicks and keys meant
    // for them.
    bool improvementStop = false, overfitStop = false;
    {
        const HDRProgressThread progress(1, 0);
        PlanProgressStep(c_iNNTrainProgressStep, false);
        SetProgressTitle(tr("Train Duzudaz Network (ESC to cancel)"));
        SetProgressOfStep(c_iNNTrainProgressStep, 0.0f);
        MP_UI_SetDebugOutput(0);
        CNNTrainEscapeWatch escape;

        const int passes = NNTrainValue(m_pNNIterSpinBox, 0);
        const FNNTrainStep& hook = NNTrainStepHook();
        int stripe = 0;
        bool stopped = false;
        for (int i = 0; i < passes && !stopped; ++i) {
            MP_UI_SetCalculationRunning(1);
            const float q0 = nnQuality(MP_NN_GetError());
            // The first pass always asks for a rebuild, later ones only while live image updates
            // are on. The buttons and spin boxes are read anew in each pass.
            const int rebuild = (i == 0 || NNTrainOn(m_pNNAutoUpdateImageButton)) ? 1 : 0;
            const float etaMul = NNTrainFloat(m_pNNEtaMulSpinBox, 0.95f);
            const float sAmp = NNTrainFloat(m_pNNSAmpSpinBox, 0.05f);
            const float sLen = NNTrainFloat(m_pNNSLenSpinBox, 20.0f);
            const unsigned short* src = MP_NN_GetTrainingSourceImage();
            const unsigned short* tgt = MP_NN_GetTrainingTargetImage();
            // Each pass covers its own share of the progress bar: with 4 passes, the third starts
            // at 0.5 and spans 0.25.
            const float offset = float(i) / float(passes);
            const float span = 1.0f / float(passes);
            const int next = hook ? hook(etaMul, sAmp, sLen, src, tgt, width, height, c_iNNTrainProgressStep, 1,
                                         stripe, rebuild, offset, span)
                                  : MP_NN_TrainNetwork(etaMul, sAmp, sLen, src, tgt, width, height,
                                                       c_iNNTrainProgressStep, 1, stripe, rebuild, offset, span);
            // A failure code is no stripe slot to hand on.
            stripe = std::max(0, next);
            // Has to come before the abort test, so that an ESC pressed during this pass is
            // delivered and ends the run now, not one pass later.
            escape.poll();
            const float q1 = nnQuality(MP_NN_GetError());
            // A cancelled pass skips the live update, the saved frame and both stop checks; the
            // loop condition then ends the run.
            if (MP_GetCalcAbort() != 0) {
                stopped = true;
                continue;
            }
            if (NNTrainOn(m_pNNAutoUpdateImageButton)) {
                // The live preview flag is set only around this request, so the final recompute
                // runs without it.
                MP_UI_SetLivePreviewMode(1);
                requestPostProcessingRun();
                MP_UI_SetLivePreviewMode(0);
            }
            if (NNTrainOn(m_pNNAutoUpdateUIButton))
                updateNNArea();
            // The frame number comes from the engine's iteration count, not from the loop index.
            // Without a result image the frame is left out and training goes on.
            if (saveFrames) {
                int w = 0, h = 0;
                const unsigned short* result = window->getPostProcessedImage(&w, &h);
                if (result && w > 0 && h > 0)
                    window->writeImageFile(nnSequenceFrameName(sequence, MP_NN_GetIter()), result, 100, false,
                                           nullptr, w, h, QString(), nullptr);
            }
            // The overfitting check is reached only if the improvement check did not stop the run,
            // so at most one of the two flags gets set.
            if (NNTrainOn(m_pNNCheckImprovementButton) && nnImprovementStop(q0, q1, MP_NN_GetSubdivide())) {
                stopped = improvementStop = true;
            } else if (NNTrainOn(m_pNNCheckOverfittingButton) &&
                       nnOverfitStop(q1, nnQuality(MP_NN_GetErrorOverfit()), nnQuality(MP_NN_GetErrorOverfitLast()),
                                     nnQuality(MP_NN_GetErrorOverfitLast2()), MP_NN_GetIter())) {
                stopped = overfitStop = true;
            }
        }
        MP_UI_SetDebugOutput(1);
    }
    // Cleared before the recompute below, so that an ESC meant for the training is not still
    // pending there.
    MP_UI_SetCalcAbort(0);
    MP_UI_SetCalculationRunning(0);

    if (window && g_Options.m_bPreviewMode != previewMode)
        HDRImagePreview::TogglePreviewMode(window);
    nnRecompute();

    // Only the two automatic stops are explained to the user; a run that was cancelled or used up
    // its passes ends without a notice.
    if (improvementStop)
        nnNotice(tr("NN Improvement check title"), tr("NN Improvement check information text"));
    else if (overfitStop)
        nnNotice(tr("NN Overfit check title"), tr("NN Overfit check information text"));
}
