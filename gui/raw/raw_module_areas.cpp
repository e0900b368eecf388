// The options, information and histogram areas at the top of the RAW adjust
// window's right column.

#include "engine/display/mp_plots.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_label.h"
#include "gui/raw/raw_module_panels.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_colorelement.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_support.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/threadsafe_pixmap.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The frame the three areas share; returns the content layout.
QVBoxLayout* BuildAreaFrame(HDRCollapsible* pArea, const QString& strTitle)
{
    // Part of the frame's width depends on the screen size. The histogram area repeats this
    // calculation for its plot, so a change to the width has to be made in both places.
    const int extra = RawModuleScreenExtra(MP_GetScreenWidth(), MP_GetScreenHeight());
    pArea->setFixedWidth(extra + 370);
    pArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pArea->setStyleSheet(QStringLiteral("QGroupBox { padding-top: 0px; }"));
    pArea->setTitle(strTitle);
    auto* const content = new QWidget(pArea);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* const layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    pArea->addWidget(content, true, true);
    // Whole-number division: a scaled value of 26 gives a gap of 6 pixels.
    layout->addSpacing(GUI::ScaleToScreen(26, 1.0f) / 4);
    return layout;
}

CRawModuleImage* ImageView()
{
    // Null without a window, while the window is still being built, and once its destructor has
    // deleted the image view. Callers test the result before using it.
    return g_pRawModule ? g_pRawModule->m_pImage : nullptr;
}

} // namespace

// ---- Options --------------------------------------------------------------------------------

CRawModuleOptionsAera::CRawModuleOptionsAera(QWidget* pParent)
    : HDRCollapsible(pParent)
{
    QVBoxLayout* const content = BuildAreaFrame(this, tr("Optionen"));

    auto* const first = new QHBoxLayout();
    first->addSpacing(2);
    const int side = GUI::ScaleToScreen(26, 1.0f);
    m_pPreviewButton = new GUI::CPushButton(this, false);
    m_pPreviewButton->setFixedSize(side, side);
    m_pPreviewButton->setCheckable(true);
    m_pPreviewButton->setToolTip(GUI::RichToolTip(tr("tooltip Raw Adjust Window Preview Mode")));
    m_pPreviewButton->show();
    first->addWidget(m_pPreviewButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_pPreviewButton, &QPushButton::toggled, this, &CRawModuleOptionsAera::OnPreviewModeEnable);
    first->addSpacing(6);

    m_pZoomSlider = new GUI::CSlider(this, tr("Zoom"), tr("-"), tr("+"));
    m_pZoomSlider->SetGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"));
    m_pZoomSlider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    m_pZoomSlider->SetDefaultValueRel(0.0f);
    // Set before the connect below, so building the panel does not run OnZoom. The brightness
    // slider is set up in the same order.
    m_pZoomSlider->SetValueRel(0.0f, true);
    m_pZoomSlider->SetTracking(true);
    m_pZoomSlider->setToolTip(GUI::RichToolTip(tr("tooltip Raw Adjust Window Zoom")));
    first->addWidget(m_pZoomSlider);
    connect(m_pZoomSlider, &GUI::CSlider::SigValueChanged, this, &CRawModuleOptionsAera::OnZoom);
    content->addLayout(first);

    auto* const second = new QHBoxLayout();
    second->addSpacing(2);
    m_pBrightnessSlider = new GUI::CSlider(this, tr("Helligkeit"), tr("-"), tr("+"));
    m_pBrightnessSlider->SetGrooveGradient(QStringLiteral("stop:0 #0f0f0f, stop:1 #efefef"));
    m_pBrightnessSlider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    // The middle of the slider stands for gamma 1, as the formula in UpdateControls shows: (1 -
    // 0.6) / 0.8 = 0.5.
    m_pBrightnessSlider->SetDefaultValueRel(0.5f);
    m_pBrightnessSlider->SetValueRel(0.5f, true);
    m_pBrightnessSlider->SetTracking(true);
    m_pBrightnessSlider->setToolTip(GUI::RichToolTip(tr("tooltip Raw Adjust Window Brightness")));
    second->addWidget(m_pBrightnessSlider);
    connect(m_pBrightnessSlider, &GUI::CSlider::SigValueChanged, this, &CRawModuleOptionsAera::OnBrightness);
    content->addLayout(second);
    content->addSpacing(2);
}

void CRawModuleOptionsAera::OnPreviewModeEnable(bool bState)
{
    m_bPreviewMode = bState;
    // The zoom is reset before the update is requested, so the image view already has its new zoom
    // when OnUpdate calls it. The 5 asks for the image and the controls, not the strip.
    emit SigResetZoom();
    emit SigUpdate(5);
}

void CRawModuleOptionsAera::OnZoom()
{
    // The zoom is kept by the image view, not in the adjustment record, so it is handed over
    // directly.
    if (CRawModuleImage* const view = ImageView())
        view->SetZoomRel(m_pZoomSlider->GetValueRel());
    // 4 marks only the controls. The update still returns to UpdateControls, which sets the slider
    // to the zoom the image view really holds.
    emit SigUpdate(4);
}

void CRawModuleOptionsAera::OnBrightness()
{
    // Brightness takes the same path as the zoom: it belongs to the view and never enters
    // m_WorkingData, so it does not change the images the series gets.
    if (CRawModuleImage* const view = ImageView())
        view->SetBrightness(m_pBrightnessSlider->GetValueRel());
    emit SigUpdate(4);
}

// Brings the button and sliders in line with m_bPreviewMode and the image view. OnUpdate calls it
// on each run, so it must not set off another update itself.
void CRawModuleOptionsAera::UpdateControls()
{
    if (m_pPreviewButton->isChecked() != m_bPreviewMode) {
        // setChecked would emit toggled, and OnPreviewModeEnable would then reset the zoom and
        // start a new update from within this one. The earlier blocking state is put back
        // afterwards instead of simply switching signals on.
        const bool blocked = m_pPreviewButton->blockSignals(true);
        m_pPreviewButton->setChecked(m_bPreviewMode);
        m_pPreviewButton->blockSignals(blocked);
    }
    m_pPreviewButton->setIcon(
        GUI::ThemeIcon(m_bPreviewMode ? QStringLiteral("RAWPreviewMode") : QStringLiteral("RAWPreviewMode_off")));
    const CRawModuleImage* const view = ImageView();
    // Without an image view there is nothing to read, so the sliders keep their last positions.
    if (!view)
        return;
    m_pZoomSlider->SetValueRel(view->GetZoomRel(), true);
    m_pZoomSlider->SetEnabled(view->IsZoomUseful());
    const float g = view->GetGamma();
    // Turns the view's gamma back into a slider position, using the fourth root from 1 upwards and
    // the square root below. Both roots are 1 at gamma 1, so the curve has no jump there. Gamma
    // 0.64 gives 0.8 and position 0.25; gamma 2 gives about 1.19 and position 0.74. The ends 0 and
    // 1 belong to gamma 0.36 and about 3.84.
    const float t = ((g >= 1.0f ? std::pow(g, 0.25f) : std::pow(g, 0.5f)) - 0.6f) / 0.79999995f;
    // A gamma beyond those ends is shown at the end of the slider: 16 has the root 2, which gives
    // 1.75 and is cut to 1.
    m_pBrightnessSlider->SetValueRel(std::clamp(t, 0.0f, 1.0f), true);
}

// ---- Information ----------------------------------------------------------------------------

CRawModuleInformationAera::CRawModuleInformationAera(QWidget* pParent)
    : HDRCollapsible(pParent)
    , m_pRawModule(pParent)
{
    QVBoxLayout* const content = BuildAreaFrame(this, tr("Aufnahmedaten"));
    // The order is shared with m_pInfoLabels and with values in UpdateInfoField: aperture,
    // exposure time, focal length, ISO. Moving one entry means moving it in all three.
    const QString tips[4] = {tr("tooltip CRawModuleInformationAera Exif FNumber"),
                             tr("tooltip CRawModuleInformationAera Exif ExposureTime"),
                             tr("tooltip CRawModuleInformationAera Exif FocalLength"),
                             tr("tooltip CRawModuleInformationAera Exif ISOSpeedRatings")};

    auto* const inner = new QWidget(this);
    inner->setAttribute(Qt::WA_TranslucentBackground);
    inner->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    auto* const innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    content->addWidget(inner);
    innerLayout->addSpacing(10);

    auto* const first = new QHBoxLayout();
    innerLayout->addLayout(first);
    m_pResolutionLabel = new QLabel(QString(), inner);
    m_pResolutionLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pResolutionLabel->setAlignment(Qt::AlignLeft);
    first->addWidget(m_pResolutionLabel, 0, Qt::AlignHCenter);

    innerLayout->addSpacing(10);
    auto* const second = new QHBoxLayout();
    innerLayout->addLayout(second);
    for (int i = 0; i < 4; ++i) {
        m_pInfoLabels[i] = new QLabel(QString(), inner);
        m_pInfoLabels[i]->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
        m_pInfoLabels[i]->setAlignment(Qt::AlignHCenter);
        m_pInfoLabels[i]->setToolTip(GUI::RichToolTip(tips[i]));
        second->addWidget(m_pInfoLabels[i]);
    }
}

QString CRawModuleInformationAera::MegaPixelText(int iWidth, int iHeight)
{
    // Both factors are converted to float first, since the int product would overflow for very
    // large images, for example 50000 x 50000.
    const float m = float(iWidth) * float(iHeight) / 1000000.0f;
    float rounded = Helper::RoundToDecimals(m, 2);
    // Small images would read as 0 MP, so more decimals are tried: 60 x 50 is 0.003 and shows up
    // with three, 10 x 10 is 0.0001 and needs four. Anything that is still 0 after that stays 0.
    if (rounded == 0.0f)
        rounded = Helper::RoundToDecimals(m, 3);
    if (rounded == 0.0f)
        rounded = Helper::RoundToDecimals(m, 4);
    return QString::number(rounded, 'g');
}

QString CRawModuleInformationAera::ExposureTimeText(float t)
{
    // Written as a negated test so that NaN, for which every comparison is false, ends here along
    // with zero and negative times. Infinity is caught by the second part.
    if (!(t > 0.0f) || !std::isfinite(t))
        return QStringLiteral("---");
    if (t >= 1.0f)
        return QStringLiteral("%1 sec").arg(QString::number(t, 'g'));
    // Shorter times are shown as a fraction. From 100 up the divisor is cut, not rounded, to its
    // leading digits: 0.004 s gives 1/250, while a divisor of 8192 becomes 81 * 100 and reads
    // 1/8100.
    int n = Helper::Round(1.0f / t);
    if (n >= 100000)
        n = n / 10000 * 10000;
    else if (n >= 10000)
        n = n / 1000 * 1000;
    else if (n >= 1000)
        n = n / 100 * 100;
    else if (n >= 100)
        n = n / 10 * 10;
    return QStringLiteral("1/%1 sec").arg(n);
}

QString CRawModuleInformationAera::FocalLengthText(const QString& strFocalLength)
{
    // ".0" only where it ends a number: "50.0 mm" is "50 mm", "4.05 mm" stays.
    QString text;
    text.reserve(strFocalLength.size());
    for (int i = 0; i < strFocalLength.size(); ++i) {
        // Needs a digit before the dot and none after the zero, so "24.0-70.0 mm" becomes "24-70
        // mm", while "50.00" and a bare ".0" stay as they are.
        if (strFocalLength[i] == QLatin1Char('.') && i + 1 < strFocalLength.size() &&
            strFocalLength[i + 1] == QLatin1Char('0') && i > 0 && strFocalLength[i - 1].isDigit() &&
            (i + 2 >= strFocalLength.size() || !strFocalLength[i + 2].isDigit())) {
            // Steps over the zero; the loop's own increment then moves past it, so neither the dot
            // nor the zero is copied.
            ++i;
            continue;
        }
        text += strFocalLength[i];
    }
    return text;
}

void CRawModuleInformationAera::UpdateInfoField()
{
    // The texts describe the series' master exposure, whichever exposure is selected in the strip.
    // Without a series or a master all fields show dashes.
    const CExposureSeries* const series = RawModuleSeries();
    const CExposure* const master = series ? series->m_pMaster : nullptr;
    const QString resolution =
        master ? tr("Resolution: %1x%2 Pixel (%3 MP)")
                     .arg(master->m_iWidth)
                     .arg(master->m_iHeight)
                     .arg(MegaPixelText(master->m_iWidth, master->m_iHeight))
               : QStringLiteral("---");
    // This runs on each OnUpdate, also while a slider is being dragged, so the label is touched
    // only when its text really changes.
    if (m_pResolutionLabel && m_pResolutionLabel->text() != resolution)
        m_pResolutionLabel->setText(resolution);

    QString values[4] = {QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("---")};
    if (master) {
        if (!master->GetFNumber().isEmpty())
            values[0] = master->GetFNumber();
        // Needs no test of its own, because ExposureTimeText already returns the dashes for a time
        // it cannot show.
        values[1] = ExposureTimeText(master->m_fExposureTime);
        if (!master->GetFocalLength().isEmpty())
            values[2] = FocalLengthText(master->GetFocalLength());
        if (master->m_iISO > 0)
            values[3] = QStringLiteral("ISO %1").arg(master->m_iISO);
    }
    for (int i = 0; i < 4; ++i)
        if (m_pInfoLabels[i] && m_pInfoLabels[i]->text() != values[i])
            m_pInfoLabels[i]->setText(values[i]);
}

// ---- Histogram ------------------------------------------------------------------------------

CRawModuleHistogramm::CRawModuleHistogramm(QWidget* pParent, const QSize& size)
    : QLabel(pParent)
    , m_Size(size)
{
}

CRawModuleHistogramm::~CRawModuleHistogramm()
{
    m_Buffer.Destroy();
}

void CRawModuleHistogramm::ShowBuffer()
{
    const int w = m_Size.width(), h = m_Size.height();
    // This QImage constructor does not copy: it reads m_Buffer in place, with 4 bytes per pixel
    // and 4 * w per line. Both callers therefore create the buffer with w * h entries first, and
    // the pixmap has to be made before the buffer changes again.
    const QImage wrapped(reinterpret_cast<const uchar*>(m_Buffer.HandleClearPolicy()), w, h, 4 * w,
                         QImage::Format_ARGB32);
    const CThreadSafePixmap made = CreatePixmapThreadSafe(&wrapped);
    setPixmap(made.m_Pixmap);
}

void CRawModuleHistogramm::Clear()
{
    const int w = m_Size.width(), h = m_Size.height();
    // Guards the unsigned conversion below, where a width of -1 would turn into more than four
    // billion.
    if (w <= 0 || h <= 0)
        return;
    m_Buffer.tCreate(unsigned(w) * unsigned(h), Helper::eCP_ON_CREATE);
    // No source image is passed and the result is not checked, so the plot is replaced in any
    // case, unlike in Update.
    MP_UI_RenderHistogram(nullptr, m_Buffer.HandleClearPolicy(), w, 0, 0, w, h, 0, 0, 0, 0, 0, 0);
    ShowBuffer();
}

void CRawModuleHistogramm::Update(const Helper::SImageDataRef& image)
{
    const int w = m_Size.width(), h = m_Size.height();
    if (w <= 0 || h <= 0 || !image.IsValid())
        return;
    m_Buffer.tCreate(unsigned(w) * unsigned(h), Helper::eCP_ON_CREATE);
    // A non-zero result counts as failure. ShowBuffer is then skipped and the label keeps the last
    // plot it was given.
    if (MP_UI_RenderHistogram(image.m_pData, m_Buffer.HandleClearPolicy(), w, image.m_Size.width(),
                              image.m_Size.height(), w, h, 1, 1, 1, 1, 0, 1) != 0)
        return;
    ShowBuffer();
}

CRawModuleHistogrammAera::CRawModuleHistogrammAera(QWidget* pParent)
    : HDRCollapsible(pParent)
{
    QVBoxLayout* const content = BuildAreaFrame(this, tr("Histogramm"));
    const int extra = RawModuleScreenExtra(MP_GetScreenWidth(), MP_GetScreenHeight());
    // The frame's width from BuildAreaFrame less a scaled margin. With no extra width and a margin
    // of 24 this is 346, and the height is 346 * 10 / 25 = 138 in whole numbers.
    const int w = extra - GUI::ScaleToScreen(24, 1.0f) + 370;
    m_pHistogramm = new CRawModuleHistogramm(this, QSize(w, w * 10 / 25));
    // The label gets exactly the size the plot is rendered at, so the pixmap is shown pixel for
    // pixel.
    m_pHistogramm->setFixedSize(m_pHistogramm->m_Size);
    content->addWidget(m_pHistogramm, 0, Qt::AlignHCenter);
    content->addSpacing(10);

    auto* const row = new QHBoxLayout();
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    content->addLayout(row);

    const int swatch = GUI::ScaleToScreen(20, 1.0f);
    m_pColorLabel = new QLabel(this);
    m_pColorLabel->setFixedSize(swatch, swatch);
    // Stretches the pixmap over the swatch, which is why 4 x 4 pixels of one colour are enough
    // below.
    m_pColorLabel->setScaledContents(true);
    const QString sheet = QStringLiteral("border: 2px solid; border-color: #STYLE_BACKGROUND+1;");
    m_pColorLabel->setStyleSheet(g_pMainWindow ? g_pMainWindow->resolveStyleSheet(sheet, 0x7fffffff) : QString());
    m_pColorPixmap = new QPixmap(4, 4);
    m_pColorPixmap->fill(QColor(0, 0, 0));
    m_pColorLabel->setPixmap(*m_pColorPixmap);
    // Remembers the colour the pixmap is filled with; OnSetMouseColor compares against it, so the
    // two have to change together.
    m_Color = QColor(0, 0, 0);

    m_pRGBElement = new GUI::CColorElement(0, false, this);
    m_pHSLElement = new GUI::CColorElement(1, false, this);
    m_pRGBElement->SetReadOnly(true);
    m_pHSLElement->SetReadOnly(true);
    m_pRGBElement->setToolTip(GUI::RichToolTip(tr("tooltip Raw Adjust Window Mouse Pos Color RGB")));
    m_pHSLElement->setToolTip(GUI::RichToolTip(tr("tooltip Raw Adjust Window Mouse Pos Color HSL")));

    // The two stretching gaps share the spare width, which keeps the swatch at the left edge and
    // the HSL fields at the right. The layout takes ownership of the spacer items.
    auto spacer = [row] {
        row->addSpacerItem(new QSpacerItem(0, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    };
    row->addSpacing(2);
    row->addWidget(m_pColorLabel);
    spacer();
    row->addWidget(new QLabel(tr("RGB:"), this));
    row->addSpacing(5);
    row->addWidget(m_pRGBElement);
    spacer();
    row->addWidget(new QLabel(tr("HSL:"), this));
    row->addSpacing(5);
    row->addWidget(m_pHSLElement);
    row->addSpacing(2);
}

CRawModuleHistogrammAera::~CRawModuleHistogrammAera()
{
    // A QPixmap is not a QObject, so no parent widget deletes it. The label holds its own
    // implicitly shared copy and is not affected.
    delete m_pColorPixmap;
    m_pColorPixmap = nullptr;
}

void CRawModuleHistogrammAera::OnSetMouseColor(bool bVisible, QColor Color)
{
    // When there is no colour to show, the passed one is ignored and black is used, with the
    // swatch and both fields disabled.
    const QColor color = bVisible ? Color : QColor(0, 0, 0);
    if (m_pColorLabel) {
        m_pColorLabel->setEnabled(bVisible);
        // Mouse movement can repeat the same colour many times, so the pixmap is refilled only for
        // a new one. The swatch starts black with m_Color black, so the first black needs no
        // refill either.
        if (color != m_Color && m_pColorPixmap) {
            m_pColorPixmap->fill(color);
            m_pColorLabel->setPixmap(*m_pColorPixmap);
            m_Color = color;
        }
    }
    for (GUI::CColorElement* element : {m_pRGBElement, m_pHSLElement}) {
        if (!element)
            continue;
        element->setEnabled(bVisible);
        element->SetColor(color);
    }
    update();
}
