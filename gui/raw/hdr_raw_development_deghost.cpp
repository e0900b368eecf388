// The de-ghosting group of the RAW development window: built and stored, but
// edited in the fusion operator dock; both keep the same values.

#include "gui/raw/hdr_raw_development_window.h"

#include "foundation/screen.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_slider.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <string>

namespace {

// Grey stops for the two gradient sliders, handed to newSlider() as text; positions run from 0 to
// 1 in rising order.
const char* const c_GradientStopsA =
    "stop:0 #7f7f7f, stop:0.17 #afafaf, stop:0.32 #7f7f7f, stop:0.44 #cfcfcf, stop:0.55 #7f7f7f, stop:0.65 #efefef, "
    "stop:0.74 #6f6f6f, stop:0.82 #ffffff, stop:0.89 #5f5f5f, stop:0.95 #ffffff, stop:1.00 #3f3f3f";
const char* const c_GradientStopsB = "stop:0 #0f0f0f, stop:0.33 #2f2f2f, stop:0.66 #7f7f7f, stop:1.00 #efefef";

} // namespace

// Needs to run before anything else here touches the group: the sync, the stored keys and the
// local rule use these pointers without a null check.
void HDRRAWDevelopmentWindow::buildDeGhostGroup(QVBoxLayout* column)
{
    m_pDeGhostGroupBox = newGroup(QT_TR_NOOP("Geisterbildkorrektur"), QT_TR_NOOP("RAW DeGhost Groupbox"), true, column);
    auto* layout = new QVBoxLayout(m_pDeGhostGroupBox);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Group box and check box share one slot because the combo box depends on both. clicked comes
    // from the user only, not from setChecked(), so code that sets these boxes has to call
    // applyDeGhostLocalRule() itself.
    connect(m_pDeGhostGroupBox, &QGroupBox::clicked, this, &HDRRAWDevelopmentWindow::deGhostLocalClicked);

    auto* localRow = new QHBoxLayout();
    layout->addLayout(localRow);
    m_pDeGhostLocalCheckBox = new QCheckBox(tr("use local MTB"), this);
    m_pDeGhostLocalCheckBox->setToolTip(tip(QT_TR_NOOP("tooltip use local MTB")));
    connect(m_pDeGhostLocalCheckBox, &QCheckBox::clicked, this, &HDRRAWDevelopmentWindow::deGhostLocalClicked);
    localRow->addWidget(m_pDeGhostLocalCheckBox);
    m_pDeGhostLocalComboBox = new GUI::CComboBox(this, false);
    m_pDeGhostLocalComboBox->setFixedWidth(180);
    m_pDeGhostLocalComboBox->setFixedHeight(GUI::IsLargeScreen() ? 32 : 24);
    m_pDeGhostLocalComboBox->setToolTip(tip(QT_TR_NOOP("LocalMTB Method")));
    // QT_TR_NOOP only marks the text for translation; tr(item) looks it up at run time. The
    // position in this list is what gets stored and what is taken over from the dock, so a new
    // entry belongs at the end.
    for (const char* item : {QT_TR_NOOP("Landschaft/Himmel"), QT_TR_NOOP("Straßen/Gebäude"),
                             QT_TR_NOOP("Menschen/Tiere"), QT_TR_NOOP("Sportwagen/Feuer")})
        m_pDeGhostLocalComboBox->addItem(tr(item));
    m_pDeGhostLocalComboBox->setMaxVisibleItems(4);
    // Index 2 is the third entry, "Menschen/Tiere".
    m_pDeGhostLocalComboBox->setCurrentIndex(2);
    localRow->addWidget(m_pDeGhostLocalComboBox, 0, Qt::AlignRight);

    m_pDeGhostBlendSlider = newSlider(QT_TR_NOOP("Intensität"), QT_TR_NOOP("schwach"), QT_TR_NOOP("stark"),
                                      QStringLiteral("%"), 0, 200, QString(), QT_TR_NOOP("RAW DeGhost Slider Intensität"));
    m_pDeGhostBlendSlider->setDefaultValueRel(0.5f);
    layout->addWidget(m_pDeGhostBlendSlider);
    m_pDeGhostSlider = newSlider(QT_TR_NOOP("Schärfe"), QT_TR_NOOP("weich"), QT_TR_NOOP("scharf"), QStringLiteral("%"), 1,
                                 100, QStringLiteral(" "), QT_TR_NOOP("RAW DeGhost Slider Schärfe"));
    m_pDeGhostSlider->setDefaultValueRel(0.5f);
    layout->addWidget(m_pDeGhostSlider);
    m_pDeGhostPanoramaCheckBox = new QCheckBox(tr("panorama checkbox"), this);
    m_pDeGhostPanoramaCheckBox->setToolTip(tip(QT_TR_NOOP("tooltip panorama checkbox")));
    layout->addWidget(m_pDeGhostPanoramaCheckBox);
    m_pDeGhostGradientLabel = new QLabel(tr("Verläufe"), this);
    layout->addWidget(m_pDeGhostGradientLabel);

    auto* buttons = new QHBoxLayout();
    layout->addLayout(buttons);
    // Addresses of the members, so the loop below can fill the named fields by number. The order
    // has to match deGhostGradientButton().
    GUI::CPushButton** members[8] = {&m_pDeGhostGradientButton1, &m_pDeGhostGradientButton2,
                                     &m_pDeGhostGradientButton3, &m_pDeGhostGradientButton4,
                                     &m_pDeGhostGradientButton5, &m_pDeGhostGradientButton6,
                                     &m_pDeGhostGradientButton7, &m_pDeGhostGradientButton8};
    QVBoxLayout* pair = nullptr;
    for (int n = 1; n <= 8; ++n) {
        // Odd numbers open a new column, which gives four columns of two: 1 over 2, 3 over 4, 5
        // over 6, 7 over 8. The column joins the row before it gets its buttons, so they find
        // their parent widget at once.
        if (n % 2 == 1) {
            pair = new QVBoxLayout();
            buttons->addLayout(pair);
        }
        auto* b = new GUI::CPushButton(this, false);
        b->setCheckable(true);
        // The 0 is part of the fixed text, so 3 gives "DeGhostGradient03". This holds for
        // one-digit numbers only.
        b->setIcon(GUI::ThemeIcon(QStringLiteral("DeGhostGradient0") + QString::number(n)));
        static const char* const c_Tips[8] = {
            QT_TR_NOOP("tooltip deGhostGradientButton1"),
            QT_TR_NOOP("tooltip deGhostGradientButton2"),
            QT_TR_NOOP("tooltip deGhostGradientButton3"),
            QT_TR_NOOP("tooltip deGhostGradientButton4"),
            QT_TR_NOOP("tooltip deGhostGradientButton5"),
            QT_TR_NOOP("tooltip deGhostGradientButton6"),
            QT_TR_NOOP("tooltip deGhostGradientButton7"),
            QT_TR_NOOP("tooltip deGhostGradientButton8"),
        };
        b->setToolTip(tip(c_Tips[n - 1]));
        b->setFixedHeight(GUI::IsLargeScreen() ? 42 : 34);
        pair->addWidget(b);
        *members[n - 1] = b;
    }

    m_pDeGhostGradientSlider = newSlider(QT_TR_NOOP("Gradientengröße"), QT_TR_NOOP("klein"), QT_TR_NOOP("groß"),
                                         QStringLiteral("%"), 1, 100, QString::fromLatin1(c_GradientStopsA),
                                         QT_TR_NOOP("RAW DeGhost Gradient Slider"));
    m_pDeGhostGradientSlider->setDefaultValueRel(0.5f);
    m_pDeGhostGradientSlider->resetToDefault();
    layout->addWidget(m_pDeGhostGradientSlider);
    m_pDeGhostGradientMinimumSlider =
        newSlider(QT_TR_NOOP("Gradientenuntergrenze"), QT_TR_NOOP("gering"), QT_TR_NOOP("hoch"), QStringLiteral("%"), 0,
                  100, QString::fromLatin1(c_GradientStopsB), QT_TR_NOOP("RAW DeGhost GradientMinimum Slider"));
    m_pDeGhostGradientMinimumSlider->setDefaultValueRel(0.0f);
    m_pDeGhostGradientMinimumSlider->resetToDefault();
    layout->addWidget(m_pDeGhostGradientMinimumSlider);

    // The controls are hidden one by one as well as through their group box, so showing the group
    // box alone would not bring them back. They still have to exist, since
    // syncDeGhostFromOperatorDock() and the settings file read and write them.
    m_pDeGhostGradientLabel->setVisible(false);
    for (int n = 1; n <= 8; ++n)
        deGhostGradientButton(n)->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_pDeGhostGradientSlider, m_pDeGhostGradientMinimumSlider, m_pDeGhostLocalCheckBox,
             m_pDeGhostLocalComboBox, m_pDeGhostBlendSlider, m_pDeGhostSlider, m_pDeGhostPanoramaCheckBox,
             m_pDeGhostGroupBox})
        w->setVisible(false);
}

// Looks a button up by its number, counted from 1; 0 or 9 gives nullptr. The loops over 1 to 8 use
// the result unchecked, so their bounds and this table have to change together.
GUI::CPushButton* HDRRAWDevelopmentWindow::deGhostGradientButton(int n) const
{
    GUI::CPushButton* const buttons[8] = {m_pDeGhostGradientButton1, m_pDeGhostGradientButton2,
                                          m_pDeGhostGradientButton3, m_pDeGhostGradientButton4,
                                          m_pDeGhostGradientButton5, m_pDeGhostGradientButton6,
                                          m_pDeGhostGradientButton7, m_pDeGhostGradientButton8};
    return n >= 1 && n <= 8 ? buttons[n - 1] : nullptr;
}

// The method can be chosen only while the group and its check box are both on; with the group on
// and the check box off the combo box is disabled but keeps its index.
void HDRRAWDevelopmentWindow::applyDeGhostLocalRule()
{
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostGroupBox->isChecked() && m_pDeGhostLocalCheckBox->isChecked());
}

void HDRRAWDevelopmentWindow::deGhostLocalClicked()
{
    applyDeGhostLocalRule();
}

// Copies the dock's values into this window's controls, one way only; nothing is written back to
// the dock.
void HDRRAWDevelopmentWindow::syncDeGhostFromOperatorDock()
{
    // Counts every call, also those that return below without copying.
    ++m_iDeGhostSyncs;
    const HDROperatorDockWidget* dock = g_pOperatorDock;
    // Without a dock, or before its group is built, this window keeps its own values and publishes
    // nothing.
    if (!dock || !dock->m_pDeGhostGroupBox)
        return;
    m_pDeGhostGroupBox->setChecked(dock->m_pDeGhostGroupBox->isChecked());
    m_pDeGhostLocalCheckBox->setChecked(dock->m_pDeGhostLocalCheckBox->isChecked());
    // An empty combo box reports -1. With the four entries added above, 0 to 3 are taken over and
    // anything else leaves the present choice alone.
    const int method = dock->m_pDeGhostLocalComboBox->currentIndex();
    if (method >= 0 && method < m_pDeGhostLocalComboBox->count())
        m_pDeGhostLocalComboBox->setCurrentIndex(method);
    // Has to follow the two setChecked() calls above: it reads their result, and they do not emit
    // clicked.
    applyDeGhostLocalRule();
    // Sliders are matched by relative position, not by displayed value, so both sides agree even
    // if their ranges differ.
    m_pDeGhostBlendSlider->setValueRel(RawDevelopmentSettings::ClampRel(dock->m_pDeGhostBlendSlider->valueRel()));
    m_pDeGhostSlider->setValueRel(RawDevelopmentSettings::ClampRel(dock->m_pDeGhostSlider->valueRel()));
    m_pDeGhostPanoramaCheckBox->setChecked(dock->m_pDeGhostPanoramaCheckBox->isChecked());
    // The gradient buttons are not copied from the dock; a sync turns all eight off.
    for (int n = 1; n <= 8; ++n)
        deGhostGradientButton(n)->setChecked(false);
    m_pDeGhostGradientSlider->setValueRel(RawDevelopmentSettings::ClampRel(dock->m_pDeGhostGradientSlider->valueRel()));
    m_pDeGhostGradientMinimumSlider->setValueRel(
        RawDevelopmentSettings::ClampRel(dock->m_pDeGhostGradientMinimumSlider->valueRel()));
    // Comes last, so that it runs with the complete set of copied values.
    publishSettings();
}
