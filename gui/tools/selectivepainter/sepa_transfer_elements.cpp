/*
 * Turns 16-bit RGB pictures into scaled previews, reports button presses as signals and merges a
 * source into a grey mask through the engine. CElement::SetImages hands each picture to ShowOn,
 * which resamples it, converts it to ARGB and gives the pixmap to a label that paints it centred.
 * Hover events of the nested stack go through ShowImage, which refuses a page without content. The
 * elements paste nothing themselves: their slots emit type and index, and PasteSourceIntoMask is a
 * separate function that none of them calls. In CTopControls the flags in m_abChecked lead and the
 * buttons follow, so code that changes the flags calls Update to bring the buttons into line.
 */
#include "gui/tools/selectivepainter/sepa_transfer_elements.h"

#include "engine/display/mp_render.h"
#include "engine/editing/mp_mask_ops.h"
#include "engine/imaging/mp_resample.h"
#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "model/threadsafe_pixmap.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

namespace SelectivePainterTransfer {

int PasteSourceIntoMask(int copyMode, const unsigned short* sourceRgb, const QSize& sourceSize,
                        unsigned short* mask, const QSize& maskSize)
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CTransfer::Paste()"));
    // The sizes are tested before the pointers, so a call with neither a size nor pixels returns
    // -7, not -2.
    if (maskSize.width() <= 0 || maskSize.height() <= 0 || sourceSize.width() <= 0 || sourceSize.height() <= 0)
        return -7;
    if (sourceRgb == nullptr || mask == nullptr)
        return -2;
    // The loop below walks source and mask with one index, which is valid only when both have the
    // same width and height; an equal pixel count would not do, since the rows would shift.
    if (sourceSize != maskSize) {
        GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CTransfer::Paste() -> Source %1 x %2 does not fit the "
                                    "mask %3 x %4")
                         .arg(sourceSize.width())
                         .arg(sourceSize.height())
                         .arg(maskSize.width())
                         .arg(maskSize.height()));
        return -3;
    }
    // Both factors are widened before the multiplication, so a large mask does not overflow int.
    const size_t count = size_t(maskSize.width()) * size_t(maskSize.height());
    std::vector<unsigned short> grey(count);
    for (size_t i = 0; i < count; ++i) {
        // The sum is at most 3 * 65535 = 196605, too much for 16 bits, hence unsigned. The
        // division truncates: (100, 101, 101) gives 302 / 3 = 100, and pure red (65535, 0, 0)
        // gives 21845.
        const unsigned sum = unsigned(sourceRgb[3 * i]) + sourceRgb[3 * i + 1] + sourceRgb[3 * i + 2];
        grey[i] = static_cast<unsigned short>(sum / 3u);
    }
    // The grey values sit in a temporary buffer, so the source stays unchanged. The engine has its
    // own mode numbers, hence the translation, and its return code is passed on as it is.
    return MP_MT_CalcSPGrey16PasteBoolean(CSePa_MaskContainer::TranslateCopyMode(copyMode), maskSize.width(),
                                          maskSize.height(), grey.data(), mask);
}

// ---------------------------------------------------------------------------

CElementImage::CElementImage(QWidget* parent)
    : QLabel(parent)
{
}

// The size is stored apart from the pixmap because paintEvent draws to these dimensions, and
// ShowImage accepts the label from now on.
void CElementImage::SetShown(const QPixmap& pixmap, const QSize& size)
{
    setPixmap(pixmap);
    m_iImageWidth = size.width();
    m_iImageHeight = size.height();
    m_bHasContent = true;
    update();
}

// The size of -1 makes paintEvent leave before it draws anything, and the cleared content flag
// keeps ShowImage from switching to this label.
void CElementImage::SetEmpty()
{
    setPixmap(QPixmap());
    m_iImageWidth = -1;
    m_iImageHeight = -1;
    m_bHasContent = false;
    update();
}

// Replaces QLabel's own painting: black over the contents area, then the picture centred in it.
// With an area of 320 x 240 and a picture of 320 x 180, x is 0 and y is 30, which leaves black
// bars of 30 pixels above and below.
void CElementImage::paintEvent(QPaintEvent* /*event*/)
{
    if (m_iImageWidth <= 0 || m_iImageHeight <= 0)
        return;
    QPainter painter(this);
    // Source mode overwrites the destination, alpha included, instead of blending with what is
    // already there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRect area = contentsRect();
    painter.fillRect(area, Qt::black);
    // A picture larger than the area would give a negative offset; the clamp anchors it at the top
    // left instead.
    const int x = std::max(0, (area.width() - m_iImageWidth) / 2);
    const int y = std::max(0, (area.height() - m_iImageHeight) / 2);
    painter.drawPixmap(QRect(area.left() + x, area.top() + y, m_iImageWidth, m_iImageHeight), pixmap());
}

// ---------------------------------------------------------------------------

CElement::CNestedStackedWidget::CNestedStackedWidget(CElement* element)
    : QStackedWidget(element)
    , m_pElement(element)
{
}

// Page 1 is the second picture. Without one ShowImage does nothing, so the first picture stays
// visible under the mouse.
void CElement::CNestedStackedWidget::enterEvent(QEnterEvent* event)
{
    m_pElement->ShowImage(1);
    QStackedWidget::enterEvent(event);
}

void CElement::CNestedStackedWidget::leaveEvent(QEvent* event)
{
    m_pElement->ShowImage(0);
    QStackedWidget::leaveEvent(event);
}

namespace {

// The callers mark their literals with QT_TR_NOOP because the translation tools cannot extract a
// key passed as a variable. The lookup uses CElement's context, so the marks must stay inside
// CElement's methods.
QString TransferTip(const char* key)
{
    return GUI::RichToolTip(CElement::tr(key));
}

} // namespace

// Without withTitle, m_pTitle stays null and SetTitle does nothing. The placeholder texts last
// until SetTitle and SetImages replace them; the label sizes fixed here are what ShowOn later
// scales the pictures to.
CElement::CElement(QWidget* parent, CSePa_MaskDescription::EType type, int index, bool withTitle)
    : QWidget(parent)
    , m_eType(type)
    , m_iIndex(index)
{
    auto* layout = new QVBoxLayout(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMouseTracking(true);

    if (withTitle) {
        auto* row = new QHBoxLayout();
        m_pTitle = new QLabel(QStringLiteral("Placeholder"), this);
        m_pTitle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        QFont font = m_pTitle->font();
        font.setWeight(QFont::Bold);
        const GUI::EScreenClass screen = GUI::GetScreenClass();
        // The two steps add up: 14 pixels on smaller screens, 16 from medium and 18 from large.
        font.setPixelSize(14 + (screen >= GUI::eSCREEN_MEDIUM ? 2 : 0) + (screen >= GUI::eSCREEN_LARGE ? 2 : 0));
        m_pTitle->setFont(font);
        row->addWidget(m_pTitle, 0, Qt::AlignCenter);
        layout->addLayout(row);
    }

    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    auto* imageColumn = new QVBoxLayout();
    imageColumn->setContentsMargins(0, 0, 0, 0);
    row->addLayout(imageColumn);
    m_pImageStack = new CNestedStackedWidget(this);
    const QSize labelSize(GUI::ScaleToScreen(320, 4), GUI::ScaleToScreen(240, 4));
    // The order matters: the first label becomes page 0 and the second page 1, the numbering that
    // Image() and ShowImage use.
    for (CElementImage** label : {&m_pFirstImage, &m_pSecondImage}) {
        *label = new CElementImage(m_pImageStack);
        (*label)->setFixedSize(labelSize);
        (*label)->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        (*label)->setToolTip(TransferTip(QT_TR_NOOP("Selective Painter Transfer Window Image")));
        m_pImageStack->addWidget(*label);
    }
    imageColumn->addWidget(m_pImageStack);

    // The buttons get a widget of their own so that UpdateButtons can hide the whole column at
    // once.
    m_pButtonColumn = new QWidget(this);
    auto* buttons = new QVBoxLayout(m_pButtonColumn);
    buttons->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_pButtonColumn);
    const int side = GUI::ScaleToScreen(32);
    // The slots hang on pressed, not clicked, so an action starts when the mouse button goes down.
    auto makeButton = [&](const char* icon, const QString& tip, void (CElement::*slot)()) {
        auto* button = new GUI::CPushButton(m_pButtonColumn);
        button->setFixedSize(side, side);
        button->setIcon(GUI::ThemeIcon(QLatin1String(icon)));
        button->setToolTip(tip);
        connect(button, &QPushButton::pressed, this, slot);
        return button;
    };
    m_pPaste = makeButton("SP_Transfer_MaskPaste", QStringLiteral("Placeholder"), &CElement::OnPaste);
    buttons->addWidget(m_pPaste, 0, Qt::AlignTop);
    buttons->addSpacing(side / 2);
    m_pPasteMax = makeButton("SP_Transfer_MaskPaste_Max",
                             TransferTip(QT_TR_NOOP("Selective Painter Transfer Window Paste Mask Max")),
                             &CElement::OnPasteMax);
    buttons->addWidget(m_pPasteMax);
    m_pPasteMin = makeButton("SP_Transfer_MaskPaste_Min",
                             TransferTip(QT_TR_NOOP("Selective Painter Transfer Window Paste Mask Min")),
                             &CElement::OnPasteMin);
    buttons->addWidget(m_pPasteMin);
    m_pPasteMaxSubMin = makeButton("SP_Transfer_MaskPaste_MaxSubMin",
                                   TransferTip(QT_TR_NOOP("Selective Painter Transfer Window Paste Mask MaxSubMin")),
                                   &CElement::OnPasteMaxSubMin);
    buttons->addWidget(m_pPasteMaxSubMin);
    buttons->addStretch();
    m_pOpenPainter = makeButton("SP_Transfer_open",
                                TransferTip(QT_TR_NOOP("Selective Painter Transfer Window Open Painter")),
                                &CElement::OnOpenPainter);
    buttons->addWidget(m_pOpenPainter);
}

// Only the display buffers are released here; the child widgets belong to their Qt parents.
CElement::~CElement()
{
    m_bufDisplayImage.Destroy();
    m_bufDisplay.Destroy();
}

// Scales the whole picture to fit the label, keeping its proportions. On false the label keeps
// what it showed before.
bool CElement::ShowOn(CElementImage* label, const unsigned short* image, const QSize& size)
{
    const QSize target = Helper::ScaleToAspect(label->contentsRect().size(), size, 0);
    if (target.width() <= 0 || target.height() <= 0)
        return false;
    // Both pictures of an element pass through these two buffers, so the second call overwrites
    // the pixels of the first.
    m_bufDisplay.Create(target, Helper::eCP_ON_CREATE);
    m_bufDisplayImage.Create(target, Helper::eCP_ON_CREATE);
    const float w = float(size.width()), h = float(size.height());
    // The region starts at (0, 0) and spans w x h, so the entire source is resampled. A result
    // other than 0 means failure, and the label is not touched.
    if (MP_MT_ResampleRegion(float(target.width()), float(target.height()), float(target.width()), w, h, 0.0f, 0.0f,
                             w, h, image, m_bufDisplay.GetRawData())
        != 0)
        return false;
    MP_MT_ConvertRGB48ToARGB32(target.width(), target.height(), m_bufDisplay.GetRawData(),
                               m_bufDisplayImage.GetRawData());
    // This QImage refers to the buffer's memory without copying it, so the buffer must stay alive
    // and unchanged while the image is in use. A row takes four bytes per pixel.
    const QImage wrapped(reinterpret_cast<const uchar*>(m_bufDisplayImage.GetRawData()), target.width(),
                         target.height(), qsizetype(target.width()) * 4, QImage::Format_ARGB32);
    const CThreadSafePixmap pixmap = CreatePixmapThreadSafe(&wrapped);
    label->SetShown(pixmap.m_Pixmap, target);
    m_iDisplayWidth = target.width();
    m_iDisplayHeight = target.height();
    return true;
}

// The checks at the top come before any change. A false from ShowOn for the first picture comes
// later, when the kind, the buttons and the tooltip have already been set.
bool CElement::SetImages(const unsigned short* first, const unsigned short* second, const QSize& size, int kind,
                         bool openPainter)
{
    if (m_pFirstImage == nullptr || m_pFirstImage->contentsRect().isEmpty() || first == nullptr
        || size.width() <= 0 || size.height() <= 0)
        return false;
    m_iKind = kind;
    m_bOpenPainter = openPainter;
    UpdateButtons();
    if (kind == eKIND_IMAGE)
        m_pPaste->setToolTip(TransferTip(QT_TR_NOOP("Selective Painter Transfer Window Paste Image")));
    else if (kind == eKIND_MASK)
        m_pPaste->setToolTip(TransferTip(QT_TR_NOOP("Selective Painter Transfer Window Paste Mask")));
    if (!ShowOn(m_pFirstImage, first, size))
        return false;
    // A missing or failed second picture is no error. Emptying the label also removes one left by
    // an earlier call, so hovering cannot bring up an outdated picture.
    if (second == nullptr || !ShowOn(m_pSecondImage, second, size))
        m_pSecondImage->SetEmpty();
    return true;
}

void CElement::SetTitle(const QString& text)
{
    if (m_pTitle != nullptr && m_pTitle->text() != text)
        m_pTitle->setText(text);
}

// No kind hides the column, an image offers the plain paste, and a mask adds maximum, minimum and
// difference. The painter button depends on its own flag, but a hidden column hides it too.
void CElement::UpdateButtons()
{
    if (m_iKind == eKIND_NONE) {
        m_pButtonColumn->hide();
        return;
    }
    m_pButtonColumn->show();
    m_pPaste->show();
    const bool mask = m_iKind == eKIND_MASK;
    m_pPasteMax->setVisible(mask);
    m_pPasteMin->setVisible(mask);
    m_pPasteMaxSubMin->setVisible(mask);
    m_pOpenPainter->setVisible(m_bOpenPainter);
}

// Does nothing when the page is already current, so repeated enter and leave events neither switch
// nor log. An index other than 0 or 1 gives a null label and is ignored.
void CElement::ShowImage(int page)
{
    if (page == m_pImageStack->currentIndex())
        return;
    CElementImage* label = Image(page);
    if (label == nullptr || !label->HasContent())
        return;
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CElement::ShowImage() -> %1").arg(page));
    m_pImageStack->setCurrentIndex(page);
}

// An element hidden while hovered may still stand on page 1, so each show starts again with the
// first picture.
void CElement::showEvent(QShowEvent* event)
{
    ShowImage(0);
    QWidget::showEvent(event);
}

// Leaving the element resets the page as leaving the stack does; if the stack has already done so,
// ShowImage returns at once.
void CElement::leaveEvent(QEvent* event)
{
    ShowImage(0);
    QWidget::leaveEvent(event);
}

// Like the slots below, passes on the type and index given to the constructor, by which a receiver
// can tell the elements apart.
void CElement::OnPaste()
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CElement::OnPaste()"));
    emit SigPaste(m_eType, m_iIndex);
}

void CElement::OnPasteMax()
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CElement::OnPasteMax()"));
    emit SigPasteMax(m_eType, m_iIndex);
}

void CElement::OnPasteMin()
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CElement::OnPasteMin()"));
    emit SigPasteMin(m_eType, m_iIndex);
}

void CElement::OnPasteMaxSubMin()
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CElement::OnPasteMaxSubMin()"));
    emit SigPasteMaxSubMin(m_eType, m_iIndex);
}

void CElement::OnOpenPainter()
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CElement::OnOpenPainter()"));
    emit SigOpenPainter(m_eType, m_iIndex);
}

// ---------------------------------------------------------------------------

namespace {

// One row per type button. iType serves both as the button's id in the group and as its index in
// m_apTypeButtons, so each type below kTypeCount needs exactly one row: Init and Update use every
// array entry without a null check.
struct STransferTypeButton
{
    int iType;
    const char* szIcon;
    const char* szTip;
};

// In the painter's display order Standard, Colorfilter, Colorize, Composite,
// Texture, 3D.
constexpr STransferTypeButton kTransferTypeButtons[] = {
    {0, "SP_ModeEffects", QT_TRANSLATE_NOOP("SelectivePainterTransfer::CTopControls",
                                            "tooltip Selective Painter Window Type Select Standard")},
    {4, "SP_ModeColorFilter", QT_TRANSLATE_NOOP("SelectivePainterTransfer::CTopControls",
                                                "tooltip Selective Painter Window Type Select Colorfilter")},
    {5, "SP_ModeColorize", QT_TRANSLATE_NOOP("SelectivePainterTransfer::CTopControls",
                                             "tooltip Selective Painter Window Type Select Colorize")},
    {1, "SP_ModeComposite", QT_TRANSLATE_NOOP("SelectivePainterTransfer::CTopControls",
                                              "tooltip Selective Painter Window Type Select Composite")},
    {2, "SP_ModeTexture", QT_TRANSLATE_NOOP("SelectivePainterTransfer::CTopControls",
                                            "tooltip Selective Painter Window Type Select Texture")},
    {3, "SP_Mode3D", QT_TRANSLATE_NOOP("SelectivePainterTransfer::CTopControls",
                                       "tooltip Selective Painter Window Type Select 3D")},
};

} // namespace

// The source element stands for no painter mask, hence eNONE and -1. The layout must exist before
// AddTypeButtons, which appends its row to it.
CTopControls::CTopControls(QWidget* parent)
    : GUI::CGlobalSectionFrame(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_pSourceElement = new CElement(this, CSePa_MaskDescription::eNONE, -1, true);
    layout->addWidget(m_pSourceElement, 0, Qt::AlignHCenter);
    AddTypeButtons();
}

CTopControls::~CTopControls()
{
    // Deleting a child by hand is fine in Qt: it detaches itself from its parent, which then does
    // not delete it again.
    delete m_pSourceElement;
}

void CTopControls::AddTypeButtons()
{
    auto* row = new QHBoxLayout();
    // The cast relies on the constructor having installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    row->addStretch();
    auto* group = new QButtonGroup(this);
    // Several types can be switched on at the same time.
    group->setExclusive(false);
    // idPressed arrives on mouse down, while a checkable button changes its own state on release.
    // OnToggleEnable therefore flips the stored flag instead of reading the button.
    connect(group, &QButtonGroup::idPressed, this, &CTopControls::OnToggleEnable);
    const int side = GUI::ScaleToScreen(26);
    for (const STransferTypeButton& b : kTransferTypeButtons) {
        auto* button = new GUI::CPushButton(this);
        // A side of 26 gives 1.55 * 26 = 40.3, rounded to a width of 40.
        button->setFixedSize(int(std::lround(1.55 * side)), side);
        button->setIcon(GUI::ThemeIcon(QLatin1String(b.szIcon)));
        button->setToolTip(GUI::RichToolTip(tr(b.szTip)));
        button->setCheckable(true);
        button->setChecked(false);
        // The buttons stay hidden until Init decides which ones the transfer mode offers.
        button->hide();
        button->ApplyMainWindowStyle();
        group->addButton(button, b.iType);
        row->addWidget(button);
        m_apTypeButtons[b.iType] = button;
    }
    row->addStretch();
}

// The source has no second picture and no buttons of its own. The type buttons are set up even
// when the picture cannot be shown; the result reports only the picture.
bool CTopControls::Init(int transferMode, const unsigned short* source, const QSize& size)
{
    m_pSourceElement->SetTitle(transferMode == 1 ? tr("Selective Painter Transfer Window Current Image")
                                                 : tr("Selective Painter Transfer Window Current Mask"));
    const bool shown = m_pSourceElement->SetImages(source, nullptr, size, CElement::eKIND_NONE, false);
    for (int type = 0; type < CSePa_MaskDescription::kTypeCount; ++type) {
        // Mode 2 offers every type but texture and 3D; any other mode offers none.
        const bool offered = transferMode == 2 && type != CSePa_MaskDescription::eTEXTURE
                             && type != CSePa_MaskDescription::e3D;
        m_apTypeButtons[type]->setVisible(offered);
        // Every flag starts as true, also for types without a visible button, so IsTypeChecked
        // reports those as checked too. A new Init discards earlier toggles.
        m_abChecked[type] = true;
    }
    Update();
    return shown;
}

// Copies the flags to the buttons. setChecked emits no pressed signal, so this neither runs
// OnToggleEnable nor sends SigTypesChanged.
void CTopControls::Update()
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CTopControls::Update()"));
    for (int type = 0; type < CSePa_MaskDescription::kTypeCount; ++type)
        if (m_apTypeButtons[type]->isChecked() != m_abChecked[type])
            m_apTypeButtons[type]->setChecked(m_abChecked[type]);
}

// Brings the buttons back in line with the flags before the frame appears.
void CTopControls::showEvent(QShowEvent* event)
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CTopControls::showEvent()"));
    Update();
    GUI::CGlobalSectionFrame::showEvent(event);
}

// The index is the type id from the button group. The flag is flipped before the signal, which
// carries no type, so receivers read the new state through IsTypeChecked.
void CTopControls::OnToggleEnable(int iIdx)
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CTopControls::OnToggleEnable(): %1").arg(iIdx));
    if (iIdx < 0 || iIdx >= CSePa_MaskDescription::kTypeCount)
        return;
    m_abChecked[iIdx] = !m_abChecked[iIdx];
    emit SigTypesChanged();
}

} // namespace SelectivePainterTransfer
