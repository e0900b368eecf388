// The presets dock's previews: one or two tiles per tick of the repeating
// preview timer, the refresh after a change of the result, and the services
// that write a shared setting into every tile's preset.

#include "gui/docks/hdr_presets_dock.h"

#include "foundation/running_work.h"
#include "gui/docks/hdr_exposure_label.h"
#include "model/postprocessing.h"

#include <QFileInfo>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

void HDRPresetsDockWidget::createOnePreview()
{
    // A tick reached while a preview runs (events handled inside it) waits
    // for the next one: both would render into the same working image.
    if (m_iRunningPreviews > 0)
        return;
    ++m_iRunningPreviews;
    struct SCountDown
    {
        int& count;
        ~SCountDown() { --count; }
    } countDown{m_iRunningPreviews};
    if (!isVisible())
        return;
    // A tile's preview is work: its nested loops take no command.
    const CWorkScope work("preset preview");

    QString key;
    for (int i = 1; i < m_vFilterButtons.size(); ++i)
        if (m_vFilterButtons[i]->isChecked()) {
            key = m_vFilterButtons[i]->m_strKey;
            break;
        }
    for (const QString& pass : {key, QString()}) {
        QPointer<HDRPresetGroupBox> tile;
        for (HDRPresetGroupBox* t : m_vPresetGroupBoxes)
            if (!t->m_bPreviewDone && (pass.isEmpty() || t->m_pPostProcessing->GetCategory() == pass)) {
                tile = t;
                break;
            }
        if (!tile)
            continue;
        m_bPreviewCancelled = false;
        HoldPostProcessingPreviewImage();
        tile->calculatePreview(&m_bPreviewCancelled);
        ReleasePostProcessingPreviewHold();
        // Stopped from inside: the tile keeps waiting for its preview and the
        // timer stays stopped.
        if (m_bPreviewCancelled || !tile)
            return;
        tile->m_bPreviewDone = true;
        m_PreviewTimer.start(20);
    }
}

void HDRPresetsDockWidget::stopPreviewCalculation()
{
    ++m_iPreviewStops;
    if (m_fnPreviewStopObserver)
        m_fnPreviewStopObserver();
    m_PreviewTimer.stop();
    if (m_iRunningPreviews > 0)
        m_bPreviewCancelled = true;
}

void HDRPresetsDockWidget::refreshPresetPreviews(bool)
{
    ++m_iPreviewRefreshes;
    // as stopPreviewCalculation, without counting as a stop of its own
    m_PreviewTimer.stop();
    if (m_iRunningPreviews > 0)
        m_bPreviewCancelled = true;
    bool calculated = false;
    for (int i = int(m_vPresetGroupBoxes.size()) - 1; i >= 0; --i)
        if (m_vPresetGroupBoxes[i]->m_bCalculated) {
            m_vPresetGroupBoxes[i]->setHighlighted(true);
            calculated = true;
        }
    if (!calculated)
        for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
            if (tile->m_bVisible) {
                tile->setHighlighted(true);
                break;
            }
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        tile->m_bPreviewDone = false;
    if (!m_vPresetGroupBoxes.isEmpty()) {
        HDRPresetGroupBox* target = m_vPresetGroupBoxes.first();
        for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
            if (tile->m_pPreviewLabel->m_bHighlighted)
                target = tile;
        const QPointer<HDRPresetGroupBox> guard(target);
        emit updatePostProcessing(target->m_pPostProcessing, target, true);
        if (guard) {
            target->m_bPreviewDone = true;
            emit updatePostProcessing(target->m_pPostProcessing, target, false);
        }
    }
    m_PreviewTimer.start(20);
    if (m_iPendingScrollVer >= 0) {
        m_pPresetScrollArea->verticalScrollBar()->setValue(m_iPendingScrollVer);
        m_iPendingScrollVer = -1;
    }
    if (m_iPendingScrollHor >= 0) {
        m_pPresetScrollArea->horizontalScrollBar()->setValue(m_iPendingScrollHor);
        m_iPendingScrollHor = -1;
    }
}

void HDRPresetsDockWidget::setGreyScaleOnAllPresets(float colour, float intensity)
{
    for (int i = int(m_vPresetGroupBoxes.size()) - 1; i >= 0; --i) {
        m_vPresetGroupBoxes[i]->m_pPostProcessing->SetGreyScaleColor(colour);
        m_vPresetGroupBoxes[i]->m_pPostProcessing->SetGreyScaleIntensity(intensity);
    }
}

void HDRPresetsDockWidget::setFilmTypeOnAllPresets(int filmType)
{
    for (int i = int(m_vPresetGroupBoxes.size()) - 1; i >= 0; --i)
        m_vPresetGroupBoxes[i]->m_pPostProcessing->SetFilmType(filmType);
}

void HDRPresetsDockWidget::ClearAllPreviews()
{
    m_PreviewTimer.stop();
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        tile->clearPreview();
}

void HDRPresetsDockWidget::ResetAllPresets()
{
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) {
        // as at binding: a link is not followed
        tile->m_bLoadFailed = QFileInfo(tile->m_pPostProcessing->GetFileName()).isSymLink() ||
                              !tile->m_pPostProcessing->Load();
        tile->setResetEnabled(false);
    }
}
