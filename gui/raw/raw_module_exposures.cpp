/*
 * Fills a scrolling strip of image boxes and keeps their thumbnails in step with the current
 * adjustment record. Update hands the record down to the labels, and a label calculates while part
 * of it can be seen; otherwise its request waits until scrolling makes the strip ask for another
 * update through SigUpdate. A click goes from the box through a signal mapper, which turns it into
 * a strip position, to the slot that moves the selection. Strip position and series index are
 * different numbers, because Fill leaves some images out. The selection is kept as a flag on each
 * box, and GetSelected searches for it.
 */
#include "gui/raw/raw_module_exposures.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/helper_math.h"
#include "foundation/helper_text.h"
#include "foundation/raw_module_statics.h"
#include "gui/raw/raw_module.h"
#include "gui/widgets/global_state.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalMapper>
#include <QVBoxLayout>

#include <algorithm>

// One long side is enough for a class, and the largest class is tested first. A 2560 x 1440 screen
// misses the first test and gives 150; an upright 1200 x 1920 screen gives 250 through its height.
int RawModuleScreenExtra()
{
    const int w = MP_GetScreenWidth(), h = MP_GetScreenHeight();
    if (w >= 3264 || h >= 1836)
        return 250;
    if (w >= 2176 || h >= 1224)
        return 150;
    return 80;
}

// ---- Thumbnail ------------------------------------------------------------------------------

CRawModuleExposureLabel::CRawModuleExposureLabel(CRawModuleExposure* pBox)
    : CRawModuleLabel(pBox, true)
    , m_pExposure(pBox)
{
    const int a = RawModuleScreenExtra();
    // The height is three quarters of the width in integer arithmetic: 80 gives 240 x 180, 150
    // gives 310 x 232, with the half pixel cut off.
    setFixedSize(a + 160, (3 * a + 480) / 4);
}

CRawModuleExposureLabel::~CRawModuleExposureLabel()
{
    setPixmap(QPixmap());
}

// The labels share this one global buffer, so its contents must not be kept as the data of a
// particular thumbnail.
Helper::CGrowingBuffer<unsigned short int>& CRawModuleExposureLabel::GetResultBuffer()
{
    return RawModule::g_LabelBuffer16B;
}

void CRawModuleExposureLabel::Clear()
{
    ResetLabelState();
}

void CRawModuleExposureLabel::Update(bool bRecalculate, const SRawModuleData& data)
{
    RequestUpdate(bRecalculate);
    // A thumbnail scrolled out of view keeps its request until it is seen.
    if (m_bCalcPending && !visibleRegion().isEmpty())
        Calculate(m_pExposure ? m_pExposure->m_iIndex : -1, data);
}

void CRawModuleExposureLabel::paintEvent(QPaintEvent* event)
{
    {
        // The enclosing braces destroy this painter before the base class paints, since Qt allows
        // one active painter per widget.
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QRect contents = contentsRect();
        painter.fillRect(contents, GUI::GetBackgroundColor());
        const QPixmap shown = pixmap();
        if (!shown.isNull() && shown.width() > 0 && shown.height() > 0) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            const QSize fitted = Helper::ScaleToAspect(contents.size(), shown.size(), 0);
            // Half of the unused space goes to each side: an image fitted to 240 x 160 in 240 x
            // 180 gets x 0 and y 10.
            const int x = std::max(0, Helper::Round(float(contents.width() - fitted.width()) * 0.5f));
            const int y = std::max(0, Helper::Round(float(contents.height() - fitted.height()) * 0.5f));
            painter.drawPixmap(QRect(x, y, fitted.width(), fitted.height()), shown);
        }
        bool ok = false;
        // Without the style colour ok stays false and no selection frame is drawn.
        const QColor select = GUI::StyleTokenColor(QStringLiteral("STYLE_SELECTCOLOR"), &ok);
        if (m_pExposure && m_pExposure->m_bSelected && contents.isValid() && ok) {
            painter.save();
            // Four nested one-pixel rectangles form the frame, the outermost and innermost dark
            // and the two between in the selection colour.
            for (int i = 0; i < 4; ++i) {
                painter.setPen(QPen((i == 0 || i == 3) ? QColor(0x2E, 0x2E, 0x2E) : select, 1));
                const QRect frame = contents.adjusted(i, i, -i, -i);
                painter.drawLine(frame.topLeft(), frame.topRight());
                painter.drawLine(frame.topRight(), frame.bottomRight());
                painter.drawLine(frame.bottomRight(), frame.bottomLeft());
                painter.drawLine(frame.bottomLeft(), frame.topLeft());
            }
            painter.restore();
        }
    }
    CRawModuleLabel::paintEvent(event);
}

// ---- Box ------------------------------------------------------------------------------------

CRawModuleExposure::CRawModuleExposure(QWidget* pStrip)
    : QGroupBox(pStrip)
    , m_pStrip(pStrip)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* const layout = new QVBoxLayout(this);
    m_pLabel = new CRawModuleExposureLabel(this);
    layout->addWidget(m_pLabel, 0, Qt::AlignHCenter);
    if (g_pRawModule)
        connect(m_pLabel, &CRawModuleLabel::SigUpdate, g_pRawModule, &CRawModule::OnUpdate);
    m_pMasterLabel = new QLabel(tr("Masterbild"), this);
    layout->addWidget(m_pMasterLabel, 0, Qt::AlignLeft);
    // Must come after both labels exist, because Clear uses them without a null check.
    Clear();
}

// The label is a child widget, which Qt deletes after this body has run, so the pointer can still
// be used here.
CRawModuleExposure::~CRawModuleExposure()
{
    if (m_pLabel)
        m_pLabel->setPixmap(QPixmap());
}

void CRawModuleExposure::Clear()
{
    m_bSelected = false;
    m_bMaster = false;
    m_iIndex = -1;
    m_pLabel->Clear();
    m_pMasterLabel->hide();
    setTitle(QString());
}

// The index was stored by Fill, so it is checked again against the series as it is now. The title
// is shortened to the current width, which is why resizing and showing the box both call this; the
// tooltip keeps the full name.
void CRawModuleExposure::UpdateTitle()
{
    const CExposureSeries* const series = RawModuleSeries();
    if (!series || !Helper::IsValidIndex(m_iIndex, int(series->m_vExposures.size())))
        return;
    const CExposure* const exposure = series->m_vExposures[m_iIndex];
    if (!exposure)
        return;
    const QString name = exposure->GetFileName();
    setTitle(GUI::ElideMiddleToWidth(name, QStringLiteral("..."), font(), width()));
    setToolTip(QStringLiteral("<H4><p>") + name + QStringLiteral("</p></H4><p></p>"));
}

void CRawModuleExposure::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit SigClicked();
    QGroupBox::mousePressEvent(event);
}

void CRawModuleExposure::resizeEvent(QResizeEvent* event)
{
    UpdateTitle();
    QGroupBox::resizeEvent(event);
}

// Fill sets m_bMaster after the constructor has hidden the label, so this is where the master
// label becomes visible.
void CRawModuleExposure::showEvent(QShowEvent* event)
{
    m_pMasterLabel->setVisible(m_bMaster);
    UpdateTitle();
    QGroupBox::showEvent(event);
}

// ---- Strip ----------------------------------------------------------------------------------

CRawModuleExposureSeries::CRawModuleExposureSeries(QWidget* pParent)
    : GUI::CScrollArea(pParent, true)
{
    // The strip is 50 wider than a thumbnail, which is the extra size plus 160; that leaves room
    // for the margins and the permanent scroll bar.
    setFixedWidth(RawModuleScreenExtra() + 210);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CRawModuleExposureSeries::OnSliderValueChanged);

    auto* const inner = new QWidget();
    setWidget(inner);
    m_pLayout = new QVBoxLayout(inner);
    // Ties the inner widget to the size its layout asks for, so it grows and shrinks as boxes come
    // and go.
    m_pLayout->setSizeConstraint(QLayout::SetFixedSize);

    m_pSignalMapper = new QSignalMapper(this);
    connect(m_pSignalMapper, &QSignalMapper::mappedInt, this, &CRawModuleExposureSeries::OnExposureClicked);
}

// The boxes go first, while the mapper and the layout that Clear uses still exist.
CRawModuleExposureSeries::~CRawModuleExposureSeries()
{
    Clear();
}

void CRawModuleExposureSeries::Fill()
{
    Clear();
    const CExposureSeries* const series = RawModuleSeries();
    if (series) {
        for (int i = 0; i < series->m_vExposures.size(); ++i) {
            const CExposure* const exposure = series->m_vExposures[i];
            if (!exposure || exposure->m_bSynthetic || exposure->m_bDark || exposure->m_bFlat)
                continue;
            auto* const box = new CRawModuleExposure(this);
            // This is the series index, not the strip position: if image 1 of four is a dark, the
            // boxes carry 0, 2 and 3 at positions 0, 1 and 2.
            box->m_iIndex = i;
            box->m_bMaster = exposure->m_bMaster;
            // The layout moves the box under the inner widget, so its parent is no longer the
            // strip; m_pStrip still points there.
            m_pLayout->addWidget(box, 0);
            m_Exposures.append(box);
        }
    }
    for (int k = 0; k < m_Exposures.size(); ++k) {
        CRawModuleExposure* const box = m_Exposures[k];
        m_pSignalMapper->setMapping(box, k);
        connect(box, &CRawModuleExposure::SigClicked, m_pSignalMapper, qOverload<>(&QSignalMapper::map));
        if (box->m_bMaster) {
            // Clearing the others first leaves one selected box even if several images are marked
            // as master; the last one wins.
            for (CRawModuleExposure* other : m_Exposures)
                other->m_bSelected = false;
            box->m_bSelected = true;
        }
    }
    // Without a listed master the first box is the one previewed, so the
    // window never opens without an image to compute.
    if (!m_Exposures.isEmpty() && GetSelected() < 0)
        m_Exposures[0]->m_bSelected = true;
    // A hidden strip also skips Update, so a series with a single listed image costs no thumbnail
    // calculation.
    setVisible(m_Exposures.size() > 1);
}

// Each box leaves the mapper, the layout and the list before it is deleted, so none of them holds
// a dead pointer. The deletion is immediate, so this must not run from a slot that a box's own
// signal has called.
void CRawModuleExposureSeries::Clear()
{
    while (!m_Exposures.isEmpty()) {
        CRawModuleExposure* const box = m_Exposures.front();
        m_pSignalMapper->removeMappings(box);
        m_pLayout->removeWidget(box);
        m_Exposures.remove(0);
        delete box;
    }
}

int CRawModuleExposureSeries::GetSelected() const
{
    for (int k = 0; k < m_Exposures.size(); ++k)
        if (m_Exposures[k]->m_bSelected)
            return k;
    return -1;
}

void CRawModuleExposureSeries::Update(bool bRecalculate, const SRawModuleData& data)
{
    if (!isVisible())
        return;
    for (CRawModuleExposure* box : m_Exposures)
        box->m_pLabel->Update(bRecalculate, data);
}

// An index outside the strip leaves the selection alone, but the update signal is sent in either
// case.
void CRawModuleExposureSeries::OnExposureClicked(int iIdx)
{
    if (iIdx >= 0 && iIdx < m_Exposures.size()) {
        for (CRawModuleExposure* box : m_Exposures)
            box->m_bSelected = false;
        m_Exposures[iIdx]->m_bSelected = true;
    }
    emit SigUpdate(5);
}

// Scrolling can uncover thumbnails whose calculation is still waiting. This slot has no adjustment
// record to calculate with, so it asks for an update, and stays silent when nothing is pending.
void CRawModuleExposureSeries::OnSliderValueChanged(int)
{
    const bool anyPending = std::any_of(m_Exposures.begin(), m_Exposures.end(),
                                        [](const CRawModuleExposure* box) { return box->m_pLabel->m_bCalcPending; });
    if (anyPending)
        emit SigUpdate(4);
}

void CRawModuleExposureSeries::showEvent(QShowEvent* event)
{
    const int selected = GetSelected();
    if (selected >= 0) {
        // ensureWidgetVisible scrolls no further than it must, so starting from the bottom brings
        // the selected box in near the top edge, unless it is already visible at the end of the
        // strip.
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        ensureWidgetVisible(m_Exposures[selected], 50, 50);
    } else {
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    }
    QWidget::showEvent(event);
}
