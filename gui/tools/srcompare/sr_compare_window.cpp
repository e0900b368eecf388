// The comparison window: record, controls, caption row and page buttons.

#include "gui/tools/srcompare/sr_compare_window.h"

#include "foundation/screen.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "model/shared_services.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds a fixed-size modal window from a control row, a caption row, the image view and the page
// buttons, and keeps them in step. The control row holds the view state in plain fields; its slots
// store a change there and can emit SigUpdate with eSRU_ flags. The window's OnUpdate hands the
// flags to the view, then lets UpdateControls write the fields back to the widgets. Captions
// follow SigDisplayModeChanged instead. Show copies the caller's record, runs the dialog and then
// releases the view's images. The children reach each other through the window's pointers, so
// their order of creation matters.
QString SuReToolTip(const char* key)
{
    return GUI::RichToolTip(QCoreApplication::translate("CSRCompareWindow", key));
}

// w and h must already be scaled to the screen. The button belongs to parent, which deletes it.
// toolTip is the untranslated key; the lookup happens here, at run time.
GUI::CPushButton* SuReButton(QWidget* parent, const char* icon, const char* toolTip, int w, int h)
{
    auto* button = new GUI::CPushButton(parent);
    button->setIcon(GUI::ThemeIcon(QString::fromLatin1(icon)));
    button->setToolTip(SuReToolTip(toolTip));
    button->setFixedSize(w, h);
    button->setCheckable(true);
    return button;
}

QString SuReBool(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// ---- Top controls ---------------------------------------------------------------------------

CSuRe_TopControls::CSuRe_TopControls(CSRCompareWindow* window)
    : GUI::CGlobalSectionFrame(window)
    , m_pWindow(window)
{
    auto s = [](int n) { return GUI::ScaleToScreen(n, 1.0f); };
    auto* row = new QHBoxLayout(this);
    row->addStretch(1);
    m_pDisplayGroup = new QButtonGroup(this);
    m_pDisplayGroup->setExclusive(true);
    struct SDisplayButton
    {
        int id;
        const char* icon;
        const char* tip;
    };
    // Listed in screen order, not by id: the row reads 1, 0, 3, 2, with a gap before the two
    // side-by-side modes. QT_TRANSLATE_NOOP only marks the keys for the translation tools.
    const SDisplayButton display[4] = {
        {1, "SRCompare_DisplayType_1",
         QT_TRANSLATE_NOOP("CSRCompareWindow", "tooltip Super Resolution Compare Window Display Mode1")},
        {0, "SRCompare_DisplayType_0",
         QT_TRANSLATE_NOOP("CSRCompareWindow", "tooltip Super Resolution Compare Window Display Mode0")},
        {3, "SRCompare_DisplayType_3",
         QT_TRANSLATE_NOOP("CSRCompareWindow", "tooltip Super Resolution Compare Window Display Mode3")},
        {2, "SRCompare_DisplayType_2",
         QT_TRANSLATE_NOOP("CSRCompareWindow", "tooltip Super Resolution Compare Window Display Mode2")},
    };
    for (int i = 0; i < 4; ++i) {
        if (i == 2)
            row->addSpacing(10);
        GUI::CPushButton* b = SuReButton(this, display[i].icon, display[i].tip, s(50), s(34));
        // Indexed by mode, not by i: at i = 0 the button of mode 1 goes into slot 1.
        // UpdateControls relies on this when it compares the index with m_iDisplayMode, and the
        // group reports the same id to OnDisplayModeChanged.
        m_apDisplayButtons[display[i].id] = b;
        m_pDisplayGroup->addButton(b, display[i].id);
        row->addWidget(b);
    }
    row->addSpacing(50);
    row->addSpacing(10);
    m_pRadarButton = SuReButton(this, "SRCompare_Radar",
                                QT_TRANSLATE_NOOP("CSRCompareWindow", "tooltip Super Resolution Compare Window Radar"),
                                s(34), s(34));
    row->addWidget(m_pRadarButton);
    row->addSpacing(10);
    m_pZoomButton = SuReButton(this, "SRCompare_Zoom",
                               QT_TRANSLATE_NOOP("CSRCompareWindow", "tooltip Super Resolution Compare Window Zoom"),
                               s(34), s(34));
    row->addWidget(m_pZoomButton);
    m_pStrengthCombo = new GUI::CComboBox(this);
    m_pStrengthCombo->setToolTip(
        SuReToolTip(QT_TRANSLATE_NOOP("CSRCompareWindow", "tooltip Super Resolution Compare Window Zoom Strength")));
    const char* const strengths[9] = {
        QT_TRANSLATE_NOOP("CSRCompareWindow", "Zoom Strength 0"), QT_TRANSLATE_NOOP("CSRCompareWindow", "Zoom Strength 1"),
        QT_TRANSLATE_NOOP("CSRCompareWindow", "Zoom Strength 2"), QT_TRANSLATE_NOOP("CSRCompareWindow", "Zoom Strength 3"),
        QT_TRANSLATE_NOOP("CSRCompareWindow", "Zoom Strength 4"), QT_TRANSLATE_NOOP("CSRCompareWindow", "Zoom Strength 5"),
        QT_TRANSLATE_NOOP("CSRCompareWindow", "Zoom Strength 6"), QT_TRANSLATE_NOOP("CSRCompareWindow", "Zoom Strength 7"),
        QT_TRANSLATE_NOOP("CSRCompareWindow", "Zoom Strength 8")};
    // The item data is the strength itself, index plus 2: "Zoom Strength 0" carries 2, "Zoom
    // Strength 8" carries 10. OnZoomStrength reads this data and clamps to the same 2..10, so a
    // longer list needs a wider clamp.
    for (int i = 0; i < 9; ++i)
        m_pStrengthCombo->addItem(QCoreApplication::translate("CSRCompareWindow", strengths[i]), QVariant(i + 2));
    // Matches m_bZoomOn, which starts false; UpdateControls enables the combo together with the
    // magnifier.
    m_pStrengthCombo->setEnabled(false);
    row->addWidget(m_pStrengthCombo);
    m_pZoomModeGroup = new QButtonGroup(this);
    m_pZoomModeGroup->setExclusive(true);
    m_apZoomModeButtons[0] = SuReButton(
        this, "SRCompare_ZoomMode1",
        QT_TRANSLATE_NOOP("CSRCompareWindow", "tooltip Super Resolution Compare Window Zoom Mode0"), s(22), s(22));
    m_apZoomModeButtons[1] = SuReButton(
        this, "SRCompare_ZoomMode2",
        QT_TRANSLATE_NOOP("CSRCompareWindow", "tooltip Super Resolution Compare Window Zoom Mode1"), s(22), s(22));
    // The group id equals the array index, 0 or 1, the only values OnZoomModeChanged accepts.
    for (int i = 0; i < 2; ++i) {
        m_pZoomModeGroup->addButton(m_apZoomModeButtons[i], i);
        row->addWidget(m_apZoomModeButtons[i]);
    }
    row->addStretch(1);

    // The connections come after the combo is filled: the first addItem moves the current index to
    // 0, which would call OnZoomStrength and turn the default strength 4 into 2. idPressed comes
    // from a press, not from setChecked, while toggled also fires when code changes the state;
    // UpdateControls therefore blocks signals.
    connect(m_pDisplayGroup, &QButtonGroup::idPressed, this, &CSuRe_TopControls::OnDisplayModeChanged);
    connect(m_pRadarButton, &QPushButton::toggled, this, &CSuRe_TopControls::OnRadarEnabled);
    connect(m_pZoomButton, &QPushButton::toggled, this, &CSuRe_TopControls::OnZoomEnabled);
    connect(m_pStrengthCombo, &QComboBox::currentIndexChanged, this, &CSuRe_TopControls::OnZoomStrength);
    connect(m_pZoomModeGroup, &QButtonGroup::idPressed, this, &CSuRe_TopControls::OnZoomModeChanged);
}

// Changes the fields only and emits nothing; the widgets follow at the next UpdateControls, at the
// latest when the window is shown.
void CSuRe_TopControls::ResetState()
{
    m_iDisplayMode = 1;
    m_iSampling = 0;
    m_iZoomMode = 0;
    m_bRadarShown = true;
    m_iZoomStrength = 4;
    m_bZoomOn = false;
}

// The key clicks the button instead of calling the slot, so keyboard and mouse take the same path
// through toggled and the checked state stays in step. Without a manager or a shortcut the window
// simply has no such key.
void CSuRe_TopControls::CreateShortcuts(CShortcutManager* manager)
{
    if (manager == nullptr)
        return;
    QShortcut* shortcut = manager->CreateShortcut(this, QStringLiteral("toggleZoom"), 0);
    if (shortcut != nullptr)
        connect(shortcut, &QShortcut::activated, m_pZoomButton, &QPushButton::click);
}

void CSuRe_TopControls::OnDisplayModeChanged(int iDisplayMode)
{
    GUI::LogLine(QStringLiteral("CSuRe_TopControls::OnDisplayModeChanged() -> ") + QString::number(iDisplayMode));
    const bool wasSide = m_iDisplayMode == 2 || m_iDisplayMode == 3;
    const bool isSide = iDisplayMode == 2 || iDisplayMode == 3;
    // The old mode has been read by now, and the new one must be stored before the signals:
    // OnSetInfo runs inside the first emit and picks the caption sides from this field.
    m_iDisplayMode = iDisplayMode;
    emit SigDisplayModeChanged();
    // A new layout is asked for only when the change crosses between split and side by side: 1 to
    // 3 sends 0x12, while 1 to 0 or 3 to 2 sends 0x10.
    emit SigUpdate(wasSide != isSide ? (eSRU_VIEW | eSRU_LAYOUT) : eSRU_VIEW);
}

void CSuRe_TopControls::OnRadarEnabled(bool bState)
{
    GUI::LogLine(QStringLiteral("CSuRe_TopControls::OnRadarEnabled() -> ") + SuReBool(bState));
    m_bRadarShown = bState;
    emit SigUpdate(eSRU_VIEW);
}

// Either way the signal ends in UpdateControls, which enables or disables the strength combo and
// the two mode buttons to match m_bZoomOn.
void CSuRe_TopControls::OnZoomEnabled(bool bState)
{
    GUI::LogLine(QStringLiteral("CSuRe_TopControls::OnZoomEnabled() -> ") + SuReBool(bState));
    m_bZoomOn = bState;
    emit SigUpdate(bState ? (eSRU_MAGNIFIER | eSRU_HIDE_MAGNIFIER) : eSRU_REPAINT);
}

// An id other than 0 or 1 is logged and dropped. Storing is all that happens here; no SigUpdate
// goes out.
void CSuRe_TopControls::OnZoomModeChanged(int iZoomMode)
{
    GUI::LogLine(QStringLiteral("CSuRe_TopControls::OnZoomModeChanged() -> ") + QString::number(iZoomMode));
    if (iZoomMode == 0 || iZoomMode == 1)
        m_iZoomMode = iZoomMode;
}

void CSuRe_TopControls::OnZoomStrength(int iIdx)
{
    GUI::LogLine(QStringLiteral("CSuRe_TopControls::OnZoomStrength() -> ") + QString::number(iIdx));
    bool ok = false;
    // An index without data, such as -1 for no current item, yields no number; strength becomes 0
    // and the clamp raises it to 2. Index 2 yields 4.
    int strength = m_pStrengthCombo->itemData(iIdx).toInt(&ok);
    if (!ok)
        strength = 0;
    m_iZoomStrength = std::clamp(strength, 2, 10);
    GUI::LogLine(QStringLiteral("CSuRe_TopControls::OnZoomStrength() -> Strength: ") + QString::number(m_iZoomStrength));
    // The view does not exist until the window's constructor has made it. While no magnifier is on
    // screen the new strength is only kept.
    if (m_pWindow->m_pImage != nullptr && m_pWindow->m_pImage->m_bMagnifierShown)
        emit SigUpdate(eSRU_MAGNIFIER | eSRU_REPAINT);
}

// Writes the stored fields to the widgets, never the other way round. Button signals are blocked
// meanwhile: setChecked on the radar or zoom button would otherwise emit toggled, its slot would
// emit SigUpdate, and OnUpdate would enter this method again.
void CSuRe_TopControls::UpdateControls()
{
    for (int id = 0; id < 4; ++id) {
        const QSignalBlocker block(m_apDisplayButtons[id]);
        m_apDisplayButtons[id]->setChecked(id == m_iDisplayMode);
    }
    // The radar button can be used only while part of the picture is out of view. m_bRadarShown is
    // left alone when the button is disabled, so the user's choice holds once the view is partial
    // again.
    const bool partial = m_pWindow->m_pImage != nullptr && m_pWindow->m_pImage->m_bPartialView;
    {
        const QSignalBlocker block(m_pRadarButton);
        m_pRadarButton->setEnabled(partial);
        m_pRadarButton->setChecked(m_bRadarShown);
    }
    {
        const QSignalBlocker block(m_pZoomButton);
        m_pZoomButton->setEnabled(true);
        m_pZoomButton->setChecked(m_bZoomOn);
        m_pZoomButton->setVisible(true);
    }
    m_pStrengthCombo->setEnabled(m_bZoomOn);
    // The search goes by strength, not by row: 4 is found at index 2.
    GUI::SetCurrentIndex(m_pStrengthCombo, m_pStrengthCombo->findData(QVariant(m_iZoomStrength)), false);
    // While the magnifier is on, the keyboard goes to the strength list after each update. The
    // combo must have been enabled above, as a disabled widget takes no focus.
    if (!m_pStrengthCombo->hasFocus() && m_pStrengthCombo->isEnabled())
        m_pStrengthCombo->setFocus();
    // Exclusive groups refuse to uncheck their last button: the group is
    // opened for the moment of the change.
    m_pZoomModeGroup->setExclusive(false);
    for (int id = 0; id < 2; ++id) {
        const QSignalBlocker block(m_apZoomModeButtons[id]);
        m_apZoomModeButtons[id]->setEnabled(m_bZoomOn);
        m_apZoomModeButtons[id]->setChecked(id == m_iZoomMode);
        m_apZoomModeButtons[id]->setVisible(true);
    }
    m_pZoomModeGroup->setExclusive(true);
}

void CSuRe_TopControls::showEvent(QShowEvent* event)
{
    // The combo is fitted to its contents once, at the first show. The minimum width is worked out
    // at each show: a hint of 90 gives 100.
    if (!m_bComboSized) {
        m_pStrengthCombo->adjustSize();
        m_bComboSized = true;
    }
    m_pStrengthCombo->setMinimumWidth(m_pStrengthCombo->minimumSizeHint().width() + 10);
    GUI::CGlobalSectionFrame::showEvent(event);
}

// ---- Caption row and page buttons -----------------------------------------------------------

CSuRe_InfoAera::CSuRe_InfoAera(CSRCompareWindow* window)
    : QWidget(window)
    , m_pWindow(window)
{
    auto* row = new QHBoxLayout(this);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(20);
    for (QLabel** label : {&m_pLeftLabel, &m_pRightLabel}) {
        *label = new QLabel(QStringLiteral("___EMPTY___"), this);
        (*label)->setFont(font);
        (*label)->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
        // Equal stretch halves the row, so each caption is centred over its half.
        row->addWidget(*label, 1);
    }
}

// Modes 0 and 2 put the processed image on the left, modes 1 and 3 the original. Another mode, or
// -1 for a control row not yet made, gives the placeholder.
void CSuRe_InfoAera::OnSetInfo()
{
    const int mode = m_pWindow->m_pTopControls ? m_pWindow->m_pTopControls->m_iDisplayMode : -1;
    const QString processed = m_pWindow->ProcessedCaption();
    const QString original = m_pWindow->OriginalCaption();
    if (mode == 0 || mode == 2) {
        m_pLeftLabel->setText(processed);
        m_pRightLabel->setText(original);
    } else if (mode == 1 || mode == 3) {
        m_pLeftLabel->setText(original);
        m_pRightLabel->setText(processed);
    } else {
        m_pLeftLabel->setText(QStringLiteral("___EMPTY___"));
        m_pRightLabel->setText(QStringLiteral("___EMPTY___"));
    }
}

// The captions are read again at each show because SetData stores new texts without sending a
// signal.
void CSuRe_InfoAera::showEvent(QShowEvent* event)
{
    if (layout() != nullptr) {
        QMargins margins = layout()->contentsMargins();
        margins.setBottom(0);
        layout()->setContentsMargins(margins);
    }
    OnSetInfo();
    QWidget::showEvent(event);
}

CSuRe_PageControls::CSuRe_PageControls(CSRCompareWindow* window)
    : QWidget(window)
{
    // Scaling comes first, widening second: a scaled 76 gives 190, and int() cuts off any
    // fraction.
    const int w = int(2.5f * float(GUI::ScaleToScreen(76, 1.0f)));
    const int h = GUI::ScaleToScreen(34, 1.0f);
    auto* row = new QHBoxLayout(this);
    row->addStretch(1);
    m_pDiscardButton = new QPushButton(CSRCompareWindow::tr("Compare Window Discard"), this);
    m_pDiscardButton->setFixedSize(w, h);
    // QDialog lets Enter press an autoDefault button; with this off, Enter in the strength combo
    // does not end the comparison.
    m_pDiscardButton->setAutoDefault(false);
    m_pDiscardButton->setToolTip(SuReToolTip(QT_TRANSLATE_NOOP("CSRCompareWindow", "tooltip Compare Window Discard")));
    // A hidden widget takes no room in the layout, so the row offers Accept alone until this
    // button is shown.
    m_pDiscardButton->hide();
    row->addWidget(m_pDiscardButton);
    m_pAcceptButton = new QPushButton(CSRCompareWindow::tr("Compare Window Accept"), this);
    m_pAcceptButton->setFixedSize(w, h);
    m_pAcceptButton->setAutoDefault(false);
    m_pAcceptButton->setToolTip(SuReToolTip(QT_TRANSLATE_NOOP("CSRCompareWindow", "tooltip Compare Window Accept")));
    row->addWidget(m_pAcceptButton);
    connect(m_pDiscardButton, &QPushButton::clicked, window, &CSRCompareWindow::OnDiscard);
    connect(m_pAcceptButton, &QPushButton::clicked, window, &CSRCompareWindow::OnAccept);
}

// ---- Window ---------------------------------------------------------------------------------

CSRCompareWindow::CSRCompareWindow(QWidget* parent)
    : GUI::CDialog(parent)
{
    const QRect screen = GetScreenGeometry();
    // A screen of 1920 x 1080 gives 1632 x 918. If either side came out as 0, the size below is
    // left unfixed.
    m_WindowSize = QSize(int(float(screen.width()) * 0.85f), int(float(screen.height()) * 0.85f));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!m_WindowSize.isEmpty())
        setFixedSize(m_WindowSize);
    auto* layout = new QVBoxLayout(this);
    // The control row comes first because the caption row reads the display mode from it. It is
    // built while m_pImage is still null, which is why its methods test that pointer.
    m_pTopControls = new CSuRe_TopControls(this);
    m_pInfoArea = new CSuRe_InfoAera(this);
    m_pImage = new CSuRe_Image(this);
    m_pPageControls = new CSuRe_PageControls(this);
    layout->addWidget(m_pTopControls);
    layout->addWidget(m_pInfoArea);
    layout->addWidget(m_pImage, 1);
    layout->addWidget(m_pPageControls);
    connect(m_pTopControls, &CSuRe_TopControls::SigUpdate, this, &CSRCompareWindow::OnUpdate);
    connect(m_pTopControls, &CSuRe_TopControls::SigDisplayModeChanged, m_pInfoArea, &CSuRe_InfoAera::OnSetInfo);
    // The default captions from the start: the placeholder is no text to show.
    m_pInfoArea->OnSetInfo();
}

CSRCompareWindow::~CSRCompareWindow() = default;

bool CSRCompareWindow::HasImages(const SSRCompareData* data)
{
    return data != nullptr && data->pOriginal != nullptr && data->pProcessed != nullptr &&
           data->iOriginalWidth > 0 && data->iOriginalHeight > 0 && data->iProcessedWidth > 0 &&
           data->iProcessedHeight > 0;
}

// Copies the record but not what it points to: images and captions stay the caller's. Null leaves
// an empty record with the default title.
void CSRCompareWindow::SetData(const SSRCompareData* data)
{
    setWindowTitle(data != nullptr && data->pTitle != nullptr ? QString::fromUtf16(data->pTitle)
                                                              : QStringLiteral("Compare view"));
    m_Data = SSRCompareData();
    if (data != nullptr)
        m_Data = *data;
}

GUI::CDialog::EResult CSRCompareWindow::Show(const SSRCompareData* data)
{
    // Without both images there is nothing to compare and nothing to
    // resample into the radar.
    if (!HasImages(data)) {
        GUI::LogLine(QStringLiteral("CSRCompareWindow::Show()-> No images to compare."));
        return eREJECTED;
    }
    // Runs only after the check, so a refused call leaves the previous record and title as they
    // were.
    SetData(data);
    // Set directly, without a signal. If the zoom button is still checked from the last run,
    // UpdateControls unchecks it in showEvent.
    m_pTopControls->m_bZoomOn = false;
    m_pImage->Init();
    GUI::LogLine(QStringLiteral("CSRCompareWindow::Show()-> Original: ") + QString::number(m_Data.iOriginalWidth) +
                 QStringLiteral(" / ") + QString::number(m_Data.iOriginalHeight) + QStringLiteral("    Zoomed: ") +
                 QString::number(m_Data.iProcessedWidth) + QStringLiteral(" / ") +
                 QString::number(m_Data.iProcessedHeight));
    // The result is held in a local because the view still has to let go of its images before
    // returning; the caller may free them afterwards.
    const EResult result = GUI::CDialog::Show();
    m_pImage->ReleaseImages();
    return result;
}

void CSRCompareWindow::InitShortcuts(CShortcutManager* manager)
{
    if (manager == nullptr)
        return;
    manager->SetGroup(QStringLiteral("SRCompareWindow"));
    m_pTopControls->CreateShortcuts(manager);
}

// Resets the control row's settings only; the record and the image view are not touched.
void CSRCompareWindow::Reset()
{
    m_pTopControls->ResetState();
}

QString CSRCompareWindow::OriginalCaption() const
{
    return m_Data.pOriginalCaption != nullptr ? QString::fromUtf16(m_Data.pOriginalCaption)
                                              : tr("Compare Window Original Image FAMILY_TARVO");
}

QString CSRCompareWindow::ProcessedCaption() const
{
    return m_Data.pProcessedCaption != nullptr ? QString::fromUtf16(m_Data.pProcessedCaption)
                                               : tr("Compare Window Processed Image FAMILY_TARVO");
}

void CSRCompareWindow::OnDiscard()
{
    GUI::LogLine(QStringLiteral("CSRCompareWindow::OnDiscard()"));
    reject();
}

void CSRCompareWindow::OnAccept()
{
    GUI::LogLine(QStringLiteral("CSRCompareWindow::OnAccept()"));
    accept();
}

// The view goes first, because UpdateControls reads m_bPartialView from it to enable the radar
// button.
void CSRCompareWindow::OnUpdate(quint32 uiUpdateFlags)
{
    m_pImage->Update(uiUpdateFlags);
    m_pTopControls->UpdateControls();
}

void CSRCompareWindow::showEvent(QShowEvent* event)
{
    adjustSize();
    // The first full build for the new record, flags 0x3E. It repeats at each show, since size and
    // images may differ from the last run.
    m_pImage->Update(eSRU_LAYOUT | eSRU_INITIAL_CENTER | eSRU_CHECKERS | eSRU_VIEW | eSRU_RADAR);
    m_pTopControls->UpdateControls();
    GUI::CDialog::showEvent(event);
}
