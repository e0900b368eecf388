// The scale-and-save window, minimal: a target width.

#include "gui/tools/crop/scale_and_save_window.h"

#include "foundation/helper_math.h"
#include "gui/tools/crop/crop_data.h"

#include <QDialogButtonBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

CScaleAndSaveWindow::CScaleAndSaveWindow(QWidget* parent, SCropData* settings)
    : GUI::CDialog(parent)
    , m_pSettings(settings)
{
    setObjectName(QStringLiteral("scale_save_window"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    m_pWidthField = new QSpinBox(this);
    m_pWidthField->setRange(1, 65535);
    connect(m_pWidthField, &QSpinBox::editingFinished, this, [this] { SetTargetWidth(m_pWidthField->value()); });
    layout->addWidget(m_pWidthField);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CScaleAndSaveWindow::Reset()
{
    if (m_pSettings) {
        m_pSettings->bScaleUsed = false;
        m_pSettings->fScale = 1.0f;
        m_pSettings->iScalePreset = -1;
    }
}

void CScaleAndSaveWindow::RebuildPresetList()
{
    if (!m_pSettings)
        return;
    const QSignalBlocker block(m_pWidthField);
    m_pWidthField->setValue(std::max(1, m_pSettings->iDstWidth));
}

void CScaleAndSaveWindow::SetTargetWidth(int width)
{
    SCropData* s = m_pSettings;
    if (!s || s->iSrcWidth < 1 || s->iSrcHeight < 1 || width < 1)
        return;
    width = std::min(width, s->iSrcWidth);
    s->fScale = float(width) / float(s->iSrcWidth);
    s->iDstWidth = width;
    s->iDstHeight = std::max(1, Helper::Round(float(s->iSrcHeight) * s->fScale));
    s->iUserWidth = s->iDstWidth;
    s->iUserHeight = s->iDstHeight;
    s->bScaleUsed = s->iDstWidth != s->iSrcWidth || s->iDstHeight != s->iSrcHeight;
}
