#include "gui/windows/hdr_style_select_window.h"

#include "engine/display/mp_plots.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "gui/shell/hdr_mainwindow.h"
#include "model/threadsafe_pixmap.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <memory>
#include <new>

namespace {

bool LargeStyleScreen()
{
    return MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() >= 1836;
}

QString StyleTip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

const char* const kStyleLabelSheet = "QLabel { border-style: solid; border-width: 1px; border-color: black; }";

// A w x h picture of 32-bit pixels as the label's pixmap.
void SetStylePicture(QLabel* label, const unsigned int* pixels, int w, int h)
{
    const QImage image(reinterpret_cast<const uchar*>(pixels), w, h, 4 * w, QImage::Format_ARGB32);
    label->setPixmap(CreatePixmapThreadSafe(&image).m_Pixmap);
}

} // namespace

// ---- colour label ----

void HDRStyleColorLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    reportPosition(event);
}

void HDRStyleColorLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    reportPosition(event);
}

void HDRStyleColorLabel::reportPosition(const QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const float x = width() > 0 ? float(p.x()) / float(width()) : 0.0f;
    const float y = height() > 0 ? float(p.y()) / float(height()) : 0.0f;
    emit valueSelected(MP_ClampF(x, 0.001f, 0.999f), MP_ClampF(y, 0.001f, 0.999f));
}

// ---- window ----

QSize HDRStyleSelectWindow::fieldSize()
{
    return LargeStyleScreen() ? QSize(525, 225) : QSize(350, 150);
}

QSize HDRStyleSelectWindow::previewSize()
{
    return LargeStyleScreen() ? QSize(225, 225) : QSize(150, 150);
}

QSize HDRStyleSelectWindow::searchGridSize()
{
    return LargeStyleScreen() ? QSize(675, 100) : QSize(400, 100);
}

QSize HDRStyleSelectWindow::buttonSize()
{
    return LargeStyleScreen() ? QSize(126, 42) : QSize(86, 34);
}

HDRStyleSelectWindow::HDRStyleSelectWindow(QWidget* parent)
    : HDRInfoDialog(parent)
{
    const bool large = LargeStyleScreen();
    setWindowTitle(tr("Interface Stil anpassen"));
    auto* layout = new QVBoxLayout();
    m_pMainLayout->addLayout(layout);
    m_pMainLayout->setAlignment(layout, Qt::AlignHCenter | Qt::AlignTop);

    auto* group = new QGroupBox(tr("Stil anpassen"), this);
    layout->addWidget(group);
    group->setFixedWidth(large ? 825 : 550);
    auto* groupLayout = new QVBoxLayout(group);

    auto* labels = new QHBoxLayout();
    groupLayout->addLayout(labels);
    m_pColorSelectLabel = new HDRStyleColorLabel(this);
    labels->addWidget(m_pColorSelectLabel);
    m_pColorSelectLabel->setToolTip(StyleTip(tr("Tooltip ColorSelectLabel")));
    m_pColorSelectLabel->setScaledContents(true);
    m_pColorSelectLabel->setFixedSize(fieldSize());
    m_pColorSelectLabel->setStyleSheet(QLatin1String(kStyleLabelSheet));
    connect(m_pColorSelectLabel, &HDRStyleColorLabel::valueSelected, this, &HDRStyleSelectWindow::styleColorSelected);
    m_pColorLabel = new HDRStyleColorLabel(this);
    labels->addWidget(m_pColorLabel);
    m_pColorLabel->setToolTip(StyleTip(tr("Tooltip ColorLabel")));
    m_pColorLabel->setScaledContents(true);
    m_pColorLabel->setFixedSize(previewSize());
    m_pColorLabel->setStyleSheet(QLatin1String(kStyleLabelSheet));

    auto* boxes = new QHBoxLayout();
    groupLayout->addLayout(boxes);
    m_pBrightCheckBox = new QCheckBox(tr("helles Design"), this);
    boxes->addWidget(m_pBrightCheckBox, 0, Qt::AlignLeft | Qt::AlignBottom);
    m_pBrightCheckBox->setToolTip(StyleTip(tr("Tooltip helles Design")));
    m_pBrightCheckBox->setChecked(true);
    connect(m_pBrightCheckBox, &QCheckBox::clicked, this, &HDRStyleSelectWindow::brightCheckBoxClicked);
    m_pBorderCheckBox = new QCheckBox(tr("rundes Design"), this);
    boxes->addWidget(m_pBorderCheckBox, 0, Qt::AlignLeft | Qt::AlignBottom);
    m_pBorderCheckBox->setToolTip(StyleTip(tr("Tooltip rundes Design")));
    m_pBorderCheckBox->setChecked(true);
    connect(m_pBorderCheckBox, &QCheckBox::clicked, this, &HDRStyleSelectWindow::borderCheckBoxClicked);

    auto* buttons = new QHBoxLayout();
    layout->addLayout(buttons);
    buttons->addItem(new QSpacerItem(1, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    m_pConfirmButton = new QPushButton(tr("Übernehmen"), this);
    m_pConfirmButton->setToolTip(StyleTip(tr("tooltip Übernehmen")));
    connect(m_pConfirmButton, &QPushButton::clicked, this, &HDRStyleSelectWindow::confirmClicked);
    m_pDiscardButton = new QPushButton(tr("Verwerfen"), this);
    if (g_pMainWindow)
        g_pMainWindow->setRedButtonStyle(m_pDiscardButton);
    m_pDiscardButton->setToolTip(StyleTip(tr("tooltip Verwerfen")));
    connect(m_pDiscardButton, &QPushButton::clicked, this, &HDRStyleSelectWindow::discardClicked);
    for (QPushButton* b : {m_pConfirmButton, m_pDiscardButton}) {
        buttons->addWidget(b, 0, Qt::AlignRight | Qt::AlignBottom);
        b->setFixedSize(buttonSize());
    }
}

HDRStyleSelectWindow::~HDRStyleSelectWindow() = default;

void HDRStyleSelectWindow::setCurrentStyle(int color, bool border)
{
    m_iStyleColor = m_iSelectedColor = color;
    m_bStyleBorder = m_bSelectedBorder = border;
    m_pBorderCheckBox->setChecked(border);
}

void HDRStyleSelectWindow::showEvent(QShowEvent* event)
{
    const int r = (m_iStyleColor >> 16) & 0xFF, g = (m_iStyleColor >> 8) & 0xFF, b = m_iStyleColor & 0xFF;
    m_pBrightCheckBox->setChecked(r + g + b >= 384);
    const QSize grid = searchGridSize();
    MP_UI_FindStyleColorPosition(grid.width(), grid.height(), unsigned(m_iStyleColor) & 0xFFFFFFu,
                                 m_pBrightCheckBox->isChecked() ? 1 : 0, &m_fSelectedX, &m_fSelectedY);
    updateColorLabels(m_fSelectedX, m_fSelectedY);
    // The marker shows the nearest field colour, but until the user picks
    // the working colour stays the committed one.
    m_iSelectedColor = m_iStyleColor;
    drawPreview();
    QDialog::showEvent(event);
}

void HDRStyleSelectWindow::updateColorLabels(float x, float y)
{
    const QSize field = fieldSize();
    std::unique_ptr<unsigned int[]> pixels(new (std::nothrow) unsigned int[size_t(field.width()) * field.height()]);
    if (pixels) {
        const unsigned int colour =
            MP_UI_RenderStyleColorField(pixels.get(), field.width(), field.height(), field.width(), x, y,
                                        m_pBrightCheckBox->isChecked() ? 1 : 0);
        m_iSelectedColor = int(colour & 0xFFFFFFu);
        SetStylePicture(m_pColorSelectLabel, pixels.get(), field.width(), field.height());
    }
    drawPreview();
}

void HDRStyleSelectWindow::drawPreview()
{
    const QSize size = previewSize();
    const size_t count = size_t(size.width()) * size_t(size.height());
    std::unique_ptr<unsigned int[]> pixels(new (std::nothrow) unsigned int[count]);
    if (!pixels)
        return;
    const unsigned int fill = 0xFF000000u | (unsigned(m_iSelectedColor) & 0xFFFFFFu);
    for (size_t i = 0; i < count; ++i)
        pixels[i] = fill;
    SetStylePicture(m_pColorLabel, pixels.get(), size.width(), size.height());
}

void HDRStyleSelectWindow::styleColorSelected(float x, float y)
{
    m_fSelectedX = x;
    m_fSelectedY = y;
    updateColorLabels(x, y);
}

void HDRStyleSelectWindow::brightCheckBoxClicked()
{
    updateColorLabels(m_fSelectedX, m_fSelectedY);
}

void HDRStyleSelectWindow::borderCheckBoxClicked()
{
    m_bSelectedBorder = m_pBorderCheckBox->isChecked();
}

void HDRStyleSelectWindow::discardClicked()
{
    close();
}

void HDRStyleSelectWindow::confirmClicked()
{
    m_iStyleColor = m_iSelectedColor;
    m_bStyleBorder = m_bSelectedBorder;
    close();
}

void HDRStyleSelectWindow::done(int r)
{
    QDialog::done(r);
}
