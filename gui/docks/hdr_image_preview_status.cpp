// The preview's status row: what is loaded and the pixel under the pointer.

#include "gui/docks/hdr_image_preview.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Either side is enough, and the limits differ: a width of exactly 3264 already counts as large, a
// height of exactly 1835 does not.
bool LargeStatusScreen()
{
    return MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() > 1835;
}

// The parent owns the label and the group just places it. Callers pass the horizontal flag alone,
// as vertical centring is added here.
QLabel* StatusLabel(QWidget* parent, QHBoxLayout* group, int minimumWidth, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setMinimumWidth(minimumWidth);
    label->setAlignment(alignment | Qt::AlignVCenter);
    group->addWidget(label);
    return label;
}

} // namespace

// Must run before updateStatusBar and clearStatusBar, which write to these labels without testing
// them for null.
void HDRImagePreview::buildStatusBar()
{
    m_pStatusBarWidget = new QWidget(this);
    auto* row = new QHBoxLayout(m_pStatusBarWidget);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QHBoxLayout();
    left->setContentsMargins(0, 0, 0, 0);
    left->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* right = new QHBoxLayout();
    right->setContentsMargins(0, 0, 0, 0);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addLayout(left);
    row->addLayout(right);

    auto* spacer = new QLabel(m_pStatusBarWidget);
    spacer->setFixedWidth(4);
    left->addWidget(spacer);
    m_pStatusFileLabel = StatusLabel(m_pStatusBarWidget, left, 20, Qt::AlignLeft);
    m_pStatusCameraLabel = StatusLabel(m_pStatusBarWidget, left, 20, Qt::AlignLeft);
    m_pStatusPositionCaption = StatusLabel(m_pStatusBarWidget, right, 20, Qt::AlignRight);
    m_pStatusPositionLabel = StatusLabel(m_pStatusBarWidget, right, 70, Qt::AlignRight);
    const int side = LargeStatusScreen() ? 30 : 20;
    // The loop takes the addresses of the members so that it can store the new labels in them. The
    // fixed square, 30 or 20 pixels a side, replaces the minimum width of 0.
    for (QLabel** l : {&m_pStatusRedLabel, &m_pStatusGreenLabel, &m_pStatusBlueLabel, &m_pStatusColorLabel}) {
        *l = StatusLabel(m_pStatusBarWidget, right, 0, Qt::AlignRight);
        (*l)->setFixedSize(side, side);
    }
}

// The index follows the row from left to right, 0 for the file up to 7 for the colour square.
// Other values give null.
QLabel* HDRImagePreview::statusLabel(int index) const
{
    QLabel* const labels[] = {m_pStatusFileLabel, m_pStatusCameraLabel, m_pStatusPositionCaption,
                              m_pStatusPositionLabel, m_pStatusRedLabel,  m_pStatusGreenLabel,
                              m_pStatusBlueLabel, m_pStatusColorLabel};
    return index >= 0 && index < 8 ? labels[index] : nullptr;
}

// pos counts pixels of the image as displayed, so of the smaller preview image in preview mode.
// Without a series the row keeps its last content.
void HDRImagePreview::updateStatusBar(QPoint pos, QRgb rgb)
{
    const CExposureSeries* series = g_pExposureSeries;
    if (!series)
        return;
    const int W = series->m_iWidth, H = series->m_iHeight;
    const CExposure* master = series->m_pMaster;
    // -1 stands for an unknown ISO. Together with an empty model it selects the short text below,
    // which has the image size but no file name.
    const int iso = master ? master->m_iISO : -1;
    const QString model = master ? master->GetModel() : QString();
    const HDRMainWindow* w = g_pMainWindow;
    QString name = master ? master->GetFilePath() : QString();
    if (w && !w->m_strVideoFilePath.isEmpty())
        name = w->m_strVideoFilePath;

    // The product is formed unsigned, so it can pass the range of int. 6000 x 4000 gives "24.00".
    const QString megapixels = QString::asprintf(" (%.2f ", double(float(quint32(W) * quint32(H)) / 1000000.0f)) +
                               tr("Abkürzung Megapixel") + QStringLiteral(")");
    const bool camera = iso >= 0 || !model.isEmpty();
    QString file;
    QString cameraText;
    if (camera) {
        // A name of more than 50 characters keeps its first and last 24 around the dots, 53
        // characters in all.
        file = name.length() > 50 ? name.left(24) + QStringLiteral(" ... ") + name.right(24) : name;
        // Counts the exposures besides the first: three loaded give "(+2)".
        if (series->m_vExposures.size() > 1)
            file += QStringLiteral(" (+%1)").arg(series->m_vExposures.size() - 1);
        file += QStringLiteral(" - %1x%2 ").arg(W).arg(H) + tr("Pixel") + megapixels;
        if (iso >= 0)
            cameraText += QStringLiteral(" - ") + tr("ISO") + QStringLiteral(" %1").arg(iso);
        if (!model.isEmpty())
            cameraText += QStringLiteral(" - ") + model;
    } else {
        file = QStringLiteral("%1x%2 ").arg(W).arg(H) + tr("Pixel") + megapixels;
    }
    m_pStatusFileLabel->setText(file);
    m_pStatusCameraLabel->setText(cameraText);

    const bool preview = g_Options.m_bPreviewMode;
    const int pw = preview ? series->m_iPreviewWidth : W, ph = preview ? series->m_iPreviewHeight : H;
    // The half pixel aims at the pixel's centre. With a preview 1000 wide, an image 4000 wide and
    // x = 250, u is 0.2505; with a factor of 1 the printed position is 1002.
    const float u = (float(pos.x()) + 0.5f) / float(pw), v = (float(pos.y()) + 0.5f) / float(ph);
    const float f = float(MP_GetImageReductionFactor());
    m_pStatusPositionCaption->setText(tr("Position"));
    m_pStatusPositionLabel->setText(QStringLiteral("(%1,%2)").arg(int(f * (float(W) * u))).arg(int(f * (float(H) * v))) +
                                    QStringLiteral(" -"));

    m_pStatusRedLabel->setText(QStringLiteral("%1").arg(qRed(rgb)));
    m_pStatusGreenLabel->setText(QStringLiteral("%1").arg(qGreen(rgb)));
    m_pStatusBlueLabel->setText(QStringLiteral("%1").arg(qBlue(rgb)));
    m_pStatusRedLabel->setStyleSheet(QStringLiteral("QLabel { color: #ff3f3f; }"));
    m_pStatusGreenLabel->setStyleSheet(QStringLiteral("QLabel { color: #3fff3f; }"));
    m_pStatusBlueLabel->setStyleSheet(QStringLiteral("QLabel { color: #4f4fff; }"));
    // The square has no text; its colour lives in the style sheet alone, which is why
    // clearStatusBar resets that sheet.
    m_pStatusColorLabel->setStyleSheet(
        QStringLiteral("QLabel { background: rgb(%1, %2, %3); border: 1px solid; border-color: #6f6f7f; }")
            .arg(qRed(rgb))
            .arg(qGreen(rgb))
            .arg(qBlue(rgb)));

    // The dock gets the relative position, which does not depend on whether the preview or the
    // full image is displayed.
    if (g_pPostProcessingDock)
        g_pPostProcessingDock->updateRadarImage(u, v);
}

void HDRImagePreview::clearStatusBar()
{
    for (QLabel* l : {m_pStatusFileLabel, m_pStatusCameraLabel, m_pStatusPositionCaption, m_pStatusPositionLabel,
                      m_pStatusRedLabel, m_pStatusGreenLabel, m_pStatusBlueLabel})
        l->setText(QString());
    m_pStatusColorLabel->setStyleSheet(QString());
}
