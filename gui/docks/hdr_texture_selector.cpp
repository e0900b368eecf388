/*
 * Lets the user pick a texture from a grid of picture buttons in a modal dialog and returns its
 * number. SelectTexture takes the range from a slider, works out the icon sizes for the screen,
 * chooses the smallest sufficient grid and runs the dialog. Showing it fills the buttons, whose
 * group ids are the texture numbers, so a press delivers the choice directly. The buttons are
 * created once and reused by every call.
 */
#include "gui/docks/hdr_texture_selector.h"

#include "engine/display/mp_render.h"
#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "model/shared_services.h"
#include "model/threadsafe_pixmap.h"

#include <QAbstractSlider>
#include <QButtonGroup>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Columns and rows of the 17 layouts, by rising number of buttons.
constexpr int kGrid[CTextureSelector::kLayouts][2] = {{3, 1}, {4, 1}, {6, 1}, {4, 2}, {5, 2}, {4, 3},
                                                      {5, 3}, {6, 3}, {7, 3}, {6, 4}, {7, 4}, {6, 5},
                                                      {8, 4}, {9, 4}, {8, 5}, {9, 5}, {10, 5}};

} // namespace

CTextureSelector::CTextureSelector(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Texture Selector"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout;
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    setLayout(layout);
    CreateButtons();
}

CTextureSelector::~CTextureSelector()
{
    m_IconBuffer.Destroy();
}

void CTextureSelector::CreateButtons()
{
    auto* grid = new QGridLayout;
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->setSizeConstraint(QLayout::SetMinimumSize);
    static_cast<QVBoxLayout*>(layout())->addLayout(grid);
    m_pButtonGroup = new QButtonGroup(this);
    m_pButtonGroup->setExclusive(false);
    // idPressed fires when the button goes down, so the dialog closes without waiting for the
    // release.
    connect(m_pButtonGroup, &QButtonGroup::idPressed, this, &CTextureSelector::OnTextureSelected);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            auto* button = new GUI::CPushButton(this);
            m_apButtons[r][c] = button;
            m_pButtonGroup->addButton(button);
            grid->addWidget(button, r, c);
        }
}

void CTextureSelector::SetArea(const QRect& screen)
{
    // QRect::right() is left + width - 1, so the 1 restores the full width. The dialog may use 70
    // % of the screen.
    m_iAreaWidth = int(float(screen.right() - screen.left() + 1) * 0.7f);
    m_iAreaHeight = int(float(screen.bottom() - screen.top() + 1) * 0.7f);
}

void CTextureSelector::CalcLayouts()
{
    for (int k = 0; k < kLayouts; ++k) {
        const int c = kGrid[k][0], r = kGrid[k][1];
        // The 10 is the padding of 5 on both sides of an icon. An area of 1344 x 756 with 6 x 3
        // buttons allows 214 by 242, so the square icon gets 214.
        const int w = m_iAreaWidth / c - 10, h = m_iAreaHeight / r - 10;
        m_aLayouts[k] = w > 0 && h > 0 ? STextureSelectorLayout{c, r, std::min(w, h), 5} : STextureSelectorLayout{};
    }
}

void CTextureSelector::SetRange(int first, int last, int selected)
{
    m_iFirstTexture = first;
    m_iLastTexture = last;
    m_iTextureCount = last - first + 1;
    m_iSelectedTexture = selected;
    // The layouts rise in button count, so the first one that fits is the smallest: 13 textures
    // skip 4 x 3 and take 5 x 3. The last layout, with 50 buttons, stays chosen when none is large
    // enough.
    m_iLayout = kLayouts - 1;
    for (int k = 0; k < kLayouts; ++k)
        if (m_aLayouts[k].iColumns * m_aLayouts[k].iRows >= m_iTextureCount) {
            m_iLayout = k;
            break;
        }
}

int CTextureSelector::SelectTexture(QAbstractSlider* slider)
{
    if (slider == nullptr)
        return -1;
    // The order matters: CalcLayouts needs the area, and SetRange searches the layouts just
    // calculated.
    SetArea(GetScreenGeometry());
    CalcLayouts();
    SetRange(slider->minimum(), slider->maximum(), slider->value());
    if (m_iFirstTexture >= 0 && m_iLastTexture >= 0 && m_iTextureCount > 0 && slider->value() >= 0) {
        exec();
        // SetRange stored the slider's value as the selection, so closing the dialog without a
        // choice returns that value. The slider itself is not moved here.
        return m_iSelectedTexture;
    }
    return slider->value();
}

void CTextureSelector::showEvent(QShowEvent* event)
{
    FillButtons();
    setFocus();
    QDialog::showEvent(event);
}

void CTextureSelector::ResetButtons()
{
    for (auto& row : m_apButtons)
        for (GUI::CPushButton* button : row) {
            button->hide();
            button->setIcon(QIcon());
            button->setEnabled(false);
            // Removes the texture number of the previous filling, which would otherwise stay on
            // buttons that now remain empty.
            m_pButtonGroup->setId(button, -1);
        }
    adjustSize();
}

void CTextureSelector::DrawSelectionFrame(QImage* image, int size) const
{
    bool ok = false;
    const uint rgb = GUI::ResolveStyleSheet(QStringLiteral("STYLE_SELECTCOLOR")).trimmed().toUInt(&ok, 16);
    // Text that does not parse as a hexadecimal number falls back to red.
    const QColor selection = ok ? QColor::fromRgb(QRgb(rgb)) : QColor(Qt::red);
    const bool large = MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() > 1835;
    const int coloured = large ? 4 : 2, rings = large ? 6 : 3;
    QPainter painter(image);
    for (int m = 0; m < rings; ++m) {
        painter.setPen(QPen(m < coloured ? selection : QColor(0x2E, 0x2E, 0x2E), 1));
        // With a one pixel pen drawRect reaches one pixel beyond the QRect. For size 100 and m = 0
        // the rectangle ends at 98 and the line lies on 99, the last pixel of the icon.
        painter.drawRect(QRect(QPoint(m, m), QPoint(size - 2 - m, size - 2 - m)));
    }
}

void CTextureSelector::FillButtons()
{
    if (m_iFirstTexture < 0 || m_iLastTexture < 0 || m_iTextureCount <= 0 || m_iSelectedTexture < 0 ||
        m_iLayout > kLayouts - 1)
        return;
    ResetButtons();
    const STextureSelectorLayout& L = m_aLayouts[m_iLayout];
    const int s = L.iIconSize;
    if (s > 0)
        m_IconBuffer.tCreate(unsigned(s) * unsigned(s), Helper::eCP_ON_CREATE);
    int slot = m_iFirstTexture;
    for (int r = 0; r < L.iRows; ++r)
        for (int c = 0; c < L.iColumns; ++c, ++slot) {
            GUI::CPushButton* button = m_apButtons[r][c];
            button->setFixedSize(s + 2 * L.iPadding, s + 2 * L.iPadding);
            button->setIconSize(QSize(s, s));
            button->setVisible(true);
            // Slots past the range or without a rendered picture keep a visible but disabled
            // button, so the grid stays complete.
            if (slot > m_iLastTexture ||
                MP_UI_RenderImageSlotARGB(s, s, m_IconBuffer.GetRawData(), slot) != 1)
                continue;
            QImage icon(reinterpret_cast<const uchar*>(m_IconBuffer.GetRawData()), s, s, 4 * s,
                        QImage::Format_ARGB32);
            // The buffer is overwritten by the next slot, so the icon needs its own pixels.
            icon = icon.copy();
            if (slot == m_iSelectedTexture)
                DrawSelectionFrame(&icon, s);
            button->setIcon(QIcon(CreatePixmapThreadSafe(&icon).m_Pixmap));
            button->setEnabled(true);
            m_pButtonGroup->setId(button, slot);
        }
    // The new size has to be settled first, because the centring below uses width() and height().
    adjustSize();
    const QRect screen = GetScreenGeometry();
    const QRect own(0, 0, width(), height());
    move((screen.left() + screen.right()) / 2 - (own.left() + own.right()) / 2,
         (screen.top() + screen.bottom()) / 2 - (own.top() + own.bottom()) / 2);
}

void CTextureSelector::OnTextureSelected(int iTextureIdx)
{
    m_iSelectedTexture = iTextureIdx;
    accept();
}
