// The crop window: show and accept, resets, preview refresh and status line.

#include "gui/tools/crop/crop_window.h"

#include "engine/display/mp_render.h"
#include "foundation/helper_math.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/crop/crop_controls.h"
#include "gui/tools/crop/crop_label.h"
#include "gui/tools/crop/scale_and_save_window.h"
#include "gui/tools/crop_subtitle.h"
#include "gui/widgets/gui_buttongroup.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Swallows Return and Enter for the crop window and its children while it
// lives; removed on every way out of Show.
class CReturnKeyGuard
{
public:
    // The filter sits on the application object and so sees the events of every widget;
    // CCropWindow::eventFilter narrows them down to its own window.
    explicit CReturnKeyGuard(QObject* filter)
        : m_pFilter(filter)
    {
        if (qApp)
            qApp->installEventFilter(m_pFilter);
    }
    ~CReturnKeyGuard()
    {
        if (qApp)
            qApp->removeEventFilter(m_pFilter);
    }
    // A copy would remove the filter in its destructor while the first guard still counts on it.
    CReturnKeyGuard(const CReturnKeyGuard&) = delete;
    CReturnKeyGuard& operator=(const CReturnKeyGuard&) = delete;

private:
    QObject* m_pFilter;
};

// Null when there is no parent or it is of another type. Callers then carry on without an image or
// a crop size.
HDRMainWindow* MainWindowOf(QWidget* parent)
{
    return dynamic_cast<HDRMainWindow*>(parent);
}

QRect PrimaryScreenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1440, 900);
}

// The selector has to match the object name given to the status label in the constructor. The
// STYLE names are no Qt syntax, so the text goes through GUI::ResolveStyleSheet before use.
const char* const c_StatusSheet = "#StatusLabel { background-color: #STYLE_BACKGROUND+1; border: 1px solid; "
                                  "padding: 2px; border-color: #STYLE_BORDERCOLOR; }";

} // namespace

CCropWindow::CCropWindow(QWidget* parent)
    : GUI::CDialog(parent)
    , m_pParent(parent)
{
    CAspectRatio::RegisterMetaType();
    const QRect screen = PrimaryScreenGeometry();
    m_iWidth = int(float(screen.width()) * 0.8f);
    m_iHeight = int(float(screen.height()) * 0.8f);
    // The handle unit grows with the screen: 3 at a width of 1440, 4 at 1920, 5 at 2560, and never
    // below 3. Margins, hover reach and the smallest crop side are all multiples of it or derived
    // from it.
    m_iHandleSize = std::max(3, Helper::Round(float(screen.width()) / 1440.0f * 3.0f));
    // The fixed-size hint only matters on Windows; the fixed size holds everywhere.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setFixedSize(m_iWidth, m_iHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_pTopControls = new CCropTopControls(this);
    layout->addWidget(m_pTopControls);

    auto* inner = new QVBoxLayout;
    inner->setSpacing(2);
    m_pLabel = new CCropLabel(this);
    m_pLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    inner->addWidget(m_pLabel, 1);
    auto* status = new QHBoxLayout;
    status->setContentsMargins(0, 0, 0, 8);
    status->addStretch();
    m_pStatusLabel = new QLabel(this);
    m_pStatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    m_pStatusLabel->setToolTip(GUI::RichToolTip(tr("tooltip Crop Window Image Crop Size")));
    m_pStatusLabel->setStyleSheet(GUI::ResolveStyleSheet(QString::fromLatin1(c_StatusSheet)));
    m_pStatusLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pStatusLabel->setFixedWidth(300);
    m_pStatusLabel->setAlignment(Qt::AlignCenter);
    m_pStatusLabel->setText(QString());
    status->addWidget(m_pStatusLabel);
    status->addStretch();
    inner->addLayout(status);
    m_pSeparator = new QWidget(this);
    m_pSeparator->setMinimumSize(0, 1);
    inner->addWidget(m_pSeparator);
    layout->addLayout(inner, 1);
    m_pSubtitleControls = new CCropSubtitleControls(this);
    layout->addWidget(m_pSubtitleControls);
    m_pBottomControls = new CCropBottomControls(this);
    layout->addWidget(m_pBottomControls);

    connect(m_pTopControls, &CCropTopControls::SigUpdate, this, &CCropWindow::OnUpdate);
    connect(m_pLabel, &CCropLabel::SigUpdate, this, &CCropWindow::OnUpdate);
    connect(m_pSubtitleControls, &CCropSubtitleControls::SigUpdate, this, &CCropWindow::OnUpdate);

    m_pScaleAndSaveWindow = new CScaleAndSaveWindow(this);
    m_bScaleAndSaveAccepted = false;
    m_LastSettings.Reset();
    // Comes last because Reset reaches into the label, the control rows and the scale window. The
    // creation flag stops it before it asks the main window for an image.
    Reset(true, true);
}

CCropWindow::~CCropWindow()
{
    // the scale window belongs to the crop window's parent; without one it is ours
    if (m_pScaleAndSaveWindow && m_pScaleAndSaveWindow->parent() == nullptr)
        delete m_pScaleAndSaveWindow;
}

// Runs the dialog and returns a copy of the settings if it was accepted. showEvent sets up the
// contents while GUI::CDialog::Show is running; the crop is read back from the selection
// afterwards.
SCropResult CCropWindow::Show(EMode eMode)
{
    SCropResult result;
    m_eMode = eMode;
    if (eMode == eMODE_RESULT)
        setWindowTitle(tr("Crop Window Title"));
    else if (eMode == eMODE_EXPOSURE_SERIES)
        setWindowTitle(tr("Crop Window Exposure Series Title"));
    else
        setWindowTitle(QStringLiteral("___UNKNOWN___"));
    m_pBottomControls->ShowMode(eMode);
    const bool resultMode = eMode == eMODE_RESULT;
    m_pSeparator->setVisible(resultMode);
    m_pSubtitleControls->setVisible(resultMode);
    GUI::LogLine(QStringLiteral("CCropWindow::Show(): %1 Aspect presets found.").arg(int(CAspectRatio::eCOUNT)));

    const CReturnKeyGuard guard(this);
    m_bSwallowReturn = true;
    // A plain accept clears the scale in m_Settings after saving it to m_LastSettings. Taking it
    // from there offers the previous scale again.
    if (m_LastSettings.bScaleUsed)
        m_Settings.CopyScale(m_LastSettings);
    const GUI::CDialog::EResult outcome = GUI::CDialog::Show();
    m_bSwallowReturn = false;

    // Done for a rejected dialog as well, so the next opening starts with the rectangle the user
    // left. This works after closing because hideEvent drops the images but not the selection.
    if (m_pLabel->m_pSelection->HasCrop()) {
        m_Settings.bCropUsed = true;
        m_Settings.rectCrop = m_pLabel->m_pSelection->GetRelativeRect();
    }
    if (outcome == GUI::CDialog::eACCEPTED) {
        result.eResult = GUI::CDialog::eACCEPTED;
        result.settings = GetSettings(m_Settings);
        if (result.settings.bCropUsed)
            GUI::LogLine(QStringLiteral("CCropWindow::Show() -> Crop is used..."));
        if (result.settings.bScaleUsed)
            GUI::LogLine(QStringLiteral("CCropWindow::Show() -> Scale is used..."));
        // Cleared for the next run; otherwise a later plain accept would skip ResetScale in
        // OnAccept and return a scale nobody confirmed.
        m_bScaleAndSaveAccepted = false;
    }
    return result;
}

// Copies field by field, so a new member of SCropData reaches the caller only if it is added here.
// Outside result mode the text and scale fields keep the defaults of a fresh SCropData.
SCropData CCropWindow::GetSettings(const SCropData& src) const
{
    SCropData out;
    out.bCropUsed = src.bCropUsed;
    out.rectCrop = src.rectCrop;
    out.fAspectRatio = src.fAspectRatio;
    out.fHelpLineRatio = src.fHelpLineRatio;
    out.bCenterMark = src.bCenterMark;
    out.bCenterCrop = src.bCenterCrop;
    out.bHelpLineFlipX = src.bHelpLineFlipX;
    out.bHelpLineFlipY = src.bHelpLineFlipY;
    out.iHelpLines = src.iHelpLines;
    out.aspectRatio = src.aspectRatio;
    if (m_eMode == eMODE_RESULT) {
        out.bTextBottom = src.bTextBottom;
        out.bTextBackground = src.bTextBackground;
        out.bScaleUsed = src.bScaleUsed;
        out.iSrcWidth = src.iSrcWidth;
        out.iSrcHeight = src.iSrcHeight;
        out.iDstWidth = src.iDstWidth;
        out.iDstHeight = src.iDstHeight;
        out.iTextSize = src.iTextSize;
        out.strText = src.strText;
        out.strFont = src.strFont;
    }
    return out;
}

void CCropWindow::Reset(bool bResetData, bool bCreation)
{
    // called when the shown image changes: render it again at the next refresh
    m_pLabel->DropLayers();
    GUI::LogLine(QStringLiteral("CCropWindow::Reset() - Window mode: %1 - Reset data: %2 - Creation: %3")
                     .arg(int(m_eMode)).arg(bResetData ? 1 : 0).arg(bCreation ? 1 : 0));
    if (bResetData) {
        m_Settings.Reset();
        m_pLabel->ResetSelection();
        m_pSubtitleControls->ResetControls();
        m_pTopControls->m_bRatiosSetUp = false;
        GUI::SetChecked(m_pTopControls->m_pHelpLineButtons[0], true, true);
        for (QAbstractButton* b : { static_cast<QAbstractButton*>(m_pTopControls->m_pCenterMarkButton),
                                    static_cast<QAbstractButton*>(m_pTopControls->m_pCenterCropButton),
                                    static_cast<QAbstractButton*>(m_pTopControls->m_pFlipXButton),
                                    static_cast<QAbstractButton*>(m_pTopControls->m_pFlipYButton) })
            GUI::SetChecked(b, false, true);
        m_pScaleAndSaveWindow->Reset();
    }
    if (bCreation)
        return;
    int w = 0, h = 0;
    HDRMainWindow* main = MainWindowOf(m_pParent);
    const unsigned short* image = main ? main->getDisplayedImage(&w, &h) : nullptr;
    CAspectRatio& ratio = m_Settings.aspectRatio;
    if (image && w > 0 && h > 0) {
        // The shorter side is normalised to 1: an image of 6000 x 4000 gives 1.5 and 1, one of
        // 4000 x 6000 gives 1 and 1.5.
        const float p = float(w) / float(h);
        ratio.fImageA = p >= 1.0f ? p : 1.0f;
        ratio.fImageB = p >= 1.0f ? 1.0f : float(h) / float(w);
    } else {
        ratio.fImageA = ratio.fImageB = 1.0f;
    }
    // Twice CCropSelection::MinimumSide, 80 for a unit of 3, measured in image pixels. Smaller
    // images get no handles, which takes effect at the next UpdateHandles. A change to the minimum
    // side has to be repeated here.
    const int minimum = 24 * m_iHandleSize + 8;
    m_pLabel->m_pSelection->m_bEnabled = image && w >= minimum && h >= minimum;
    m_pTopControls->SetUpAspectRatios();
}

void CCropWindow::SetAspect(CAspectRatio::ERatios eRatio)
{
    GUI::LogLine(QStringLiteral("CCropWindow::SetAspect(): %1").arg(int(eRatio)));
    CAspectRatio& ratio = m_Settings.aspectRatio;
    ratio.Set(eRatio);
    // A free ratio is stored as -1, others as a quotient, 3 and 2 giving 1.5. It must be set
    // before the selection is reset and refreshed, since the new initial rectangle is built from
    // it. The current crop is lost.
    m_Settings.fAspectRatio =
        ratio.eRatio != CAspectRatio::eFREE && ratio.fA > 0.0f && ratio.fB > 0.0f ? ratio.fA / ratio.fB : -1.0f;
    m_pLabel->ResetSelection();
    Refresh(3);
}

void CCropWindow::SetAspect(float fA, float fB)
{
    GUI::LogLine(QStringLiteral("CCropWindow::SetAspect(): %1 / %2").arg(double(fA)).arg(double(fB)));
    CAspectRatio& ratio = m_Settings.aspectRatio;
    // Both numbers are held between 1 and 999.99, so the quotient never divides by zero. The kind
    // of ratio is not touched: while it is eFREE the numbers are kept but the rectangle stays
    // free.
    ratio.fA = std::clamp(fA, 1.0f, 999.99f);
    ratio.fB = std::clamp(fB, 1.0f, 999.99f);
    m_Settings.fAspectRatio =
        ratio.eRatio != CAspectRatio::eFREE && ratio.fA > 0.0f && ratio.fB > 0.0f ? ratio.fA / ratio.fB : -1.0f;
    m_pLabel->ResetSelection();
    Refresh(1);
}

// Each change ends up here, from mouse, keyboard or controls. The order matters: layers first,
// then the image area, which may place a new crop, then the handles from that crop, and last the
// preview composed from it.
void CCropWindow::Refresh(quint32 uiUpdateFlags)
{
    HDRMainWindow* main = MainWindowOf(m_pParent);
    int w = 0, h = 0;
    // A hidden window takes no image and so renders nothing. In showEvent isVisible is already
    // true, so the refresh there does draw.
    const unsigned short* image = isVisible() && main ? main->getDisplayedImage(&w, &h) : nullptr;
    const int u = m_iHandleSize;
    // Room for the 2u margin on both sides: a label 1000 wide with a unit of 3 leaves 988.
    const int pw = m_pLabel->width() - 4 * u, ph = m_pLabel->height() - 4 * u;
    // A label narrower or lower than 4u has no room for a preview.
    // The picture is rendered only when the image, the label's size or the
    // background changed; a pointer move composes it from the two layers.
    if (image && w > 0 && h > 0 && pw > 0 && ph > 0 && m_pLabel->UpdateLayers(image, w, h, pw, ph)) {
        float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
        if (MP_UI_CalcFitRect(pw, ph, w, h, &l, &t, &r, &b)) {
            Helper::CClampedRectF placement;
            placement.Set(l, t, r, b);
            m_pLabel->SetImageArea(placement);
            m_pLabel->m_pSelection->UpdateHandles();
            m_pLabel->ComposePicture(m_pLabel->m_pSelection->GetRelativeRect());
            m_pLabel->update();
            update();
        }
    }
    // style sheets follow the theme with the controls, not on every pointer move
    if (uiUpdateFlags & eCROP_UPDATE_CONTROLS) {
        m_pTopControls->UpdateControls((uiUpdateFlags & eCROP_UPDATE_LEAVE_VALUES) != 0);
        m_pBottomControls->UpdateControls();
        UpdateStyleSheets();
    }
    UpdateStatus();
}

void CCropWindow::UpdateStyleSheets()
{
    const QString sheet = GUI::ResolveStyleSheet(QString::fromLatin1(c_StatusSheet));
    // Setting a style sheet makes Qt restyle the widget even if the text is the same, hence the
    // comparison.
    if (m_pStatusLabel->styleSheet() != sheet)
        m_pStatusLabel->setStyleSheet(sheet);
    const QString border = GUI::ResolveStyleSheet(QStringLiteral("background-color: #STYLE_BORDERCOLOR;"));
    if (m_pSeparator->isVisible() && m_pSeparator->styleSheet() != border)
        m_pSeparator->setStyleSheet(border);
}

void CCropWindow::UpdateStatus()
{
    const CCropSelection* sel = m_pLabel->m_pSelection;
    // The untouched initial rectangle is reported too, although HasCrop is false for it when it
    // covers the whole image. Before an image area exists neither test holds and the old text
    // stays.
    const bool initial = !m_pLabel->m_rectImageArea.IsEmpty() && sel->m_rectCrop.SameValues(sel->m_rectInitial);
    if (!initial && !sel->HasCrop())
        return;
    // Works on a copy, so showing a size does not mark the crop as used in m_Settings.
    SCropData snapshot = GetSettings(m_Settings);
    snapshot.bCropUsed = true;
    snapshot.rectCrop = sel->GetRelativeRect();
    int w = 0, h = 0;
    if (HDRMainWindow* main = MainWindowOf(m_pParent))
        main->calcCropSize(&snapshot, &w, &h);
    // Multiplied as floats because the product of two int sides can overflow. Small crops get more
    // decimals so as not to read 0: 100 x 40 is 0.004 and needs the third, 20 x 20 is 0.0004 and
    // needs the fourth.
    const float pixels = float(w) * float(h) / 1000000.0f;
    float mp = Helper::RoundToDecimals(pixels, 2);
    if (mp == 0.0f)
        mp = Helper::RoundToDecimals(pixels, 3);
    if (mp == 0.0f)
        mp = Helper::RoundToDecimals(pixels, 4);
    const QString text = tr("%1 x %2  Pixel  (%3 Megapixel)").arg(w).arg(h).arg(double(mp), 0, 'g');
    // the label never shrinks: an unchanged text needs neither setting nor measuring
    if (text != m_pStatusLabel->text() || width() != m_iStatusMeasuredAt) {
        m_pStatusLabel->setText(text);
        // Half as much again as the text, but at most 90 percent of the window: a text of 240
        // pixels widens the label from 300 to 360.
        const int wanted = std::min(Helper::Round(1.5f * float(fontMetrics().horizontalAdvance(text))),
                                    Helper::Round(0.9f * float(width())));
        if (m_pStatusLabel->width() < wanted)
            m_pStatusLabel->setFixedWidth(wanted);
        m_iStatusMeasuredAt = width();
    }
    // A chosen target size belongs to one crop size. When that changes, the scale window is reset
    // and the target set equal to the source, before the preset list is rebuilt.
    if (w != m_Settings.iSrcWidth || h != m_Settings.iSrcHeight) {
        m_pScaleAndSaveWindow->Reset();
        m_Settings.iSrcWidth = m_Settings.iDstWidth = w;
        m_Settings.iSrcHeight = m_Settings.iDstHeight = h;
        m_pScaleAndSaveWindow->RebuildPresetList();
    }
}

void CCropWindow::SetUpShortcuts(CShortcutManager* manager)
{
    if (manager == nullptr || m_pLabel == nullptr)
        return;
    manager->SetGroup(QStringLiteral("CropWindow"));
    static const char* const c_Actions[4] = { "moveLeft", "moveRight", "moveUp", "moveDown" };
    for (int level = 0; level < 3; ++level)
        for (int action = 0; action < 4; ++action) {
            QShortcut* shortcut = manager->CreateShortcut(m_pLabel, QString::fromLatin1(c_Actions[action]), level);
            if (shortcut == nullptr)
                continue;
            // One key press makes one step; larger distances come from the levels.
            shortcut->setAutoRepeat(false);
            // Must agree with the move table in CCropLabel::OnMoveSelection: level 2 with moveDown
            // is 11, ten pixels down.
            const int id = 4 * level + action;
            connect(shortcut, &QShortcut::activated, m_pLabel, [this, id] { m_pLabel->OnMoveSelection(id); });
        }
}

void CCropWindow::CloseAll()
{
    // The scale window goes first, as its Show may still be running inside OnScaleAndSave of this
    // window.
    m_pScaleAndSaveWindow->CloseControlled();
    CloseControlled();
}

void CCropWindow::PaintSubtitle(QPainter* painter, const SCropData& settings)
{
    if (painter == nullptr || painter->device() == nullptr)
        return;
    const int w = painter->device()->width(), h = painter->device()->height();
    if (w < 1 || h < 1)
        return;
    Helper::CClampedRect rect;
    // The subtitle is laid out over the whole paint device here, whereas the label's preview
    // places it inside the crop rectangle.
    rect.SetHorizontalRange(0, w);
    rect.SetVerticalRange(0, h);
    rect.SetToFullRange();
    DrawSubtitle(painter, rect, settings, false);
}

void CCropWindow::OnUpdate(quint32 uiUpdateFlags)
{
    Refresh(uiUpdateFlags);
}

void CCropWindow::OnResetClicked()
{
    Reset(true, false);
    // Reset leaves the selection empty; this refresh places the initial rectangle again.
    Refresh(3);
}

void CCropWindow::OnScaleAndSave()
{
    GUI::LogLine(QStringLiteral("CCropWindow::OnScaleAndSave()"));
    setEnabled(false);
    const GUI::CDialog::EResult outcome = m_pScaleAndSaveWindow->Show();
    // Enabled again before the outcome is checked, so that a rejected scale dialog returns to a
    // usable crop window.
    setEnabled(true);
    if (outcome != GUI::CDialog::eACCEPTED) {
        GUI::LogLine(QStringLiteral("CCropWindow::OnScaleAndSave() -> Rejected."));
        return;
    }
    GUI::LogLine(QStringLiteral("CCropWindow::OnScaleAndSave() -> Accepted."));
    // Has to be set before OnAccept, which would otherwise clear the scale just chosen.
    m_bScaleAndSaveAccepted = true;
    OnAccept();
}

void CCropWindow::OnAccept()
{
    if (!m_bScaleAndSaveAccepted) {
        // Saved before the scale is cleared, so the result carries no scale while the next Show
        // can still offer it.
        m_LastSettings = m_Settings;
        m_Settings.ResetScale();
    }
    accept();
}

void CCropWindow::OnReject()
{
    reject();
}

void CCropWindow::showEvent(QShowEvent* event)
{
    setFocus();
    // Reads the current image again without touching the settings, which the following calls then
    // copy into controls and selection.
    Reset(false, false);
    m_pTopControls->SetFromSettings(m_Settings);
    // Brings back the crop stored by Show. Without an image rectangle it does nothing, and the
    // refresh below places the initial one.
    m_pLabel->m_pSelection->SetRelativeRect(m_Settings.rectCrop);
    if (m_eMode == eMODE_RESULT)
        m_pSubtitleControls->SetFromSettings(m_Settings);
    m_pTopControls->SetUpAspectRatios();
    Refresh(3);
    QDialog::showEvent(event);
}

void CCropWindow::hideEvent(QHideEvent* event)
{
    // Frees the three images while the window is hidden; the next refresh with an image renders
    // them anew.
    m_pLabel->ClearPicture();
    QWidget::hideEvent(event);
}

bool CCropWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (m_bSwallowReturn && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* widget = qobject_cast<QWidget*>(watched);
        // Returning true stops the key before QDialog can press its default button. isAncestorOf
        // stops at window borders, so Return still works in the separate scale window.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && widget && (widget == this || isAncestorOf(widget)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
