/*
 * Switches the painter's central area between the image page and two chooser pages held in one
 * stacked widget. Opening a chooser prepares its widget first, then enables the Escape shortcut,
 * changes the page, stops painting and asks for an update. A chooser's close signal and the
 * shortcut both lead back to the image page. The dialog's reject consults the current page, so the
 * same state decides whether the painter may close.
 */
#include "gui/tools/selectivepainter/sepa_central_controls.h"

#include "gui/tools/selectivepainter/sepa_color_wheel.h"
#include "gui/tools/selectivepainter/sepa_image.h"
#include "gui/tools/selectivepainter/sepa_selector.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_support.h"

#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

CSePa_CentralControls::CSePa_CentralControls(CSelectivePainter* owner, QWidget* parent)
    : GUI::CLocalSectionFrame(parent)
    , m_pOwner(owner)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* layout = new QVBoxLayout(this);
    m_pStack = new QStackedWidget(this);
    layout->addWidget(m_pStack);

    // Stack indices follow the order of the addWidget calls, so image, selector and color wheel
    // must be added in the order of the ePAGE constants. The image page, added first, is also the
    // one shown at the start.
    CreateImagePage();

    m_pSelector = new CSePa_Selector(this);
    m_pStack->addWidget(m_pSelector);
    connect(m_pSelector, &CSePa_Selector::SigClose, this, &CSePa_CentralControls::OnCloseCentralControls);

    m_pColorWheel = new CSePa_ColorWheel(this);
    m_pStack->addWidget(m_pColorWheel);
    connect(m_pColorWheel, &CSePa_ColorWheel::SigClose, this, &CSePa_CentralControls::OnCloseCentralControls);

    m_pEscShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Enabled just while a chooser is open; on the image page Escape must get through to the
    // dialog's reject.
    m_pEscShortcut->setEnabled(false);
    connect(m_pEscShortcut, &QShortcut::activated, this, &CSePa_CentralControls::OnCloseCentralControls);
}

CSePa_CentralControls::~CSePa_CentralControls() = default;

void CSePa_CentralControls::CreateImagePage()
{
    m_pImagePage = new QWidget(this);
    m_pImagePage->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* layout = new QVBoxLayout(m_pImagePage);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pImage = new CSePa_Image(m_pOwner, m_pImagePage);
    layout->addWidget(m_pImage);
    m_pStack->addWidget(m_pImagePage);
}

int CSePa_CentralControls::CurrentPage() const
{
    return m_pStack->currentIndex();
}

// Returns to the image page and clears the picture, without emitting SigUpdate as closing a
// chooser does.
void CSePa_CentralControls::Reset()
{
    m_pEscShortcut->setEnabled(false);
    m_pStack->setCurrentIndex(ePAGE_IMAGE);
    m_pImage->ClearDisplayImage();
}

void CSePa_CentralControls::ShowChooser(int page)
{
    m_pEscShortcut->setEnabled(true);
    m_pStack->setCurrentIndex(page);
    emit SigStopPainting();
    emit SigUpdate(0);
}

void CSePa_CentralControls::OnOpenSelector(int iSelectedTextureIdx)
{
    // The selection is set before the refresh, so the refresh already works with the new index.
    m_pSelector->SetCurrentSelection(iSelectedTextureIdx);
    m_pSelector->Refresh();
    ShowChooser(ePAGE_SELECTOR);
}

void CSePa_CentralControls::OnResetSelector()
{
    GUI::LogLine(QStringLiteral("CSePa_CentralControls::OnResetSelector()"));
    m_pSelector->ResetHighlights();
}

void CSePa_CentralControls::OnOpenColorWheel(int iColorId, QColor colCurrent)
{
    m_pColorWheel->SetColorId(iColorId);
    m_pColorWheel->SetCurrentColor(colCurrent);
    ShowChooser(ePAGE_COLORWHEEL);
}

void CSePa_CentralControls::OnCloseCentralControls()
{
    m_pEscShortcut->setEnabled(false);
    m_pStack->setCurrentIndex(ePAGE_IMAGE);
    emit SigUpdate(0);
}

// The painter closes by Escape or its close button only from the image page;
// on a chooser page the central controls' Escape steps back instead.
void CSelectivePainter::reject()
{
    // Returning without the base call keeps the dialog open.
    if (GetCentralPageIndex() != CSePa_CentralControls::ePAGE_IMAGE)
        return;
    QDialog::reject();
}

int CSelectivePainter::GetCentralPageIndex() const
{
    // Without central controls the stored index answers instead, so the call works before they
    // exist.
    return m_pCentralControls != nullptr ? m_pCentralControls->CurrentPage() : m_iCentralPageIndex;
}
