/*
 * Builds the row of curve switches and the picture label, and passes user actions on as signals
 * without computing a histogram. A toggled switch emits updateHistogram; the receiver can then
 * query displaySwitch(), draw for pictureLabel() and hand the result to setHistogramPixmap().
 */
#include "gui/docks/hdr_histogram_dock.h"

#include "gui/widgets/clickable_label.h"
#include "gui/widgets/gui_support.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

HDRHistogramDockWidget::HDRHistogramDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    m_pContentLayout->addLayout(row);

    // One row per switch. box points at the member that receives the new check box, so the loop
    // below can create and store all five; the row order is the order on screen.
    struct SSwitch
    {
        QCheckBox** box;
        const char* text;
        bool checked;
        const char* sheet;
        const char* tip;
    };
    const SSwitch switches[] = {
        {&m_pLuminanceCheckBox, QT_TR_NOOP("Luminanz"), true, "QCheckBox { font: 16px; }",
         QT_TR_NOOP("tooltip Histogramm Luminanz")},
        {&m_pRedCheckBox, QT_TR_NOOP("R"), true, "QCheckBox { color: red; font: 16px; }",
         QT_TR_NOOP("tooltip Histogramm Rotanteil")},
        {&m_pGreenCheckBox, QT_TR_NOOP("G"), true, "QCheckBox { color: green; font: 16px; }",
         QT_TR_NOOP("tooltip Histogramm Grünanteil")},
        {&m_pBlueCheckBox, QT_TR_NOOP("B"), true, "QCheckBox { color: blue; font: 16px; }",
         QT_TR_NOOP("tooltip Histogramm Blauanteil")},
        {&m_pCumulativeCheckBox, QT_TR_NOOP("kumulativ"), false, "QCheckBox { font: 14px; }",
         QT_TR_NOOP("tooltip Histogramm kumulativ")},
    };
    for (const SSwitch& s : switches) {
        auto* box = new QCheckBox(tr(s.text), this);
        // Set before toggled is connected, so the initial states emit no updateHistogram from the
        // constructor.
        box->setChecked(s.checked);
        box->setStyleSheet(QString::fromUtf8(s.sheet));
        box->setToolTip(GUI::RichToolTip(tr(s.tip)));
        connect(box, &QCheckBox::toggled, this, &HDRHistogramDockWidget::checkBoxToggled);
        row->addWidget(box);
        *s.box = box;
    }

    // the screen class's extra width: 80, 150 or 250
    const int extra = DockWidth() - 282;
    m_pHistogramLabel = new _QLabel(this);
    // With extra = 150 the picture is 398 x 262, as 150 * 3 / 4 truncates to 112.
    m_pHistogramLabel->setFixedSize(extra + 248, extra * 3 / 4 + 150);
    m_pContentLayout->addWidget(m_pHistogramLabel);
    connect(m_pHistogramLabel, &_QLabel::clicked, this, &HDRHistogramDockWidget::labelClicked);

    // The content has to take its final size first, because the dock's fixed height is read from
    // it on the next line.
    m_pContentWidget->adjustSize();
    setFixedHeight(m_pContentWidget->height() + 25);
}

void HDRHistogramDockWidget::setHistogramPixmap(const QPixmap& pixmap)
{
    m_pHistogramLabel->setPixmap(pixmap);
}

QPixmap HDRHistogramDockWidget::histogramPixmap() const
{
    return m_pHistogramLabel->pixmap();
}

bool HDRHistogramDockWidget::displaySwitch(int index) const
{
    const QCheckBox* boxes[] = {m_pLuminanceCheckBox, m_pRedCheckBox, m_pGreenCheckBox, m_pBlueCheckBox,
                                m_pCumulativeCheckBox};
    // The range test runs before the array access, so an index such as -1 or 5 gives false.
    return index >= 0 && index < 5 && boxes[index]->isChecked();
}

QLabel* HDRHistogramDockWidget::pictureLabel() const
{
    return m_pHistogramLabel;
}

void HDRHistogramDockWidget::checkBoxToggled()
{
    emit updateHistogram();
}

void HDRHistogramDockWidget::labelClicked()
{
    emit showHistogram();
}

void HDRHistogramDockWidget::closeEvent(QCloseEvent* event)
{
    // Emitted before the base class handles the event, so directly connected slots run ahead of
    // the actual closing.
    emit closeClicked();
    HDRDockWidget::closeEvent(event);
}
