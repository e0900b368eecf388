/*
 * Turns clicks on a grid of texture thumbnails into slot numbers and calls to the main window. The
 * thumbnail signals connected here pass through mappers that yield a grid position, and the
 * handlers turn it into a slot. Handlers that change textures through g_pMainWindow then call
 * Refresh, which reads the slot states back, sets m_bHasTextures and lets the database controls
 * follow. Both control widgets keep a pointer to the selector and connect their buttons to its
 * slots. A choice leaves through SigTextureSelect, followed by SigClose. The constructor does not
 * fill the grid, so Refresh has to run before the thumbnails show their slots.
 */
#include "gui/tools/selectivepainter/sepa_selector.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/selectivepainter/sepa_thumbnail.h"
#include "gui/widgets/gui_dialog.h"
#include "gui/widgets/gui_hidecapsule.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalMapper>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Scales a size for the screen. The fixed button sizes and the height kept free under the grid
// both go through it, so they stay in step.
int SelectorS(int size)
{
    return GUI::ScaleToScreen(size, 1.0f);
}

// Gives a spacer that takes up free width. The layout it is added to owns it, so each place needs
// a new one.
QSpacerItem* SelectorStretch()
{
    return new QSpacerItem(0, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
}

} // namespace

// ---- CSePa_Selector ---------------------------------------------------------------------------

CSePa_Selector::CSePa_Selector(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    m_pGrid = new QWidget(this);
    // Maximum keeps the grid from growing beyond the size its thumbnails ask for; spare room stays
    // around it, split evenly by the centred alignment below.
    m_pGrid->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* grid = new QGridLayout(m_pGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(5);
    // One mapper per action, as a mapper reports only the number of the sending thumbnail and not
    // which of its signals was sent.
    auto* selectMapper = new QSignalMapper(this);
    auto* loadMapper = new QSignalMapper(this);
    auto* saveMapper = new QSignalMapper(this);
    auto* deleteMapper = new QSignalMapper(this);
    for (int row = 0; row < m_iRows; ++row)
        for (int col = 0; col < m_iColumns; ++col) {
            // The position must equal the index in m_lstThumbnails, because the handlers and
            // Refresh both pass it to SlotAt. Row 2, column 3 gives 2 x 8 + 3 = 19, which is slot
            // 819.
            const int position = row * m_iColumns + col;
            // The 0 is only a start value; Refresh later hands the thumbnail its slot, its
            // selected state and whether it is filled.
            auto* thumbnail = new CSePa_TextureThumbnail(0, m_pGrid);
            m_lstThumbnails.append(thumbnail);
            grid->addWidget(thumbnail, row, col);
            connect(thumbnail, &QAbstractButton::released, selectMapper, qOverload<>(&QSignalMapper::map));
            connect(thumbnail, &CSePa_TextureThumbnail::SigLoad, loadMapper, qOverload<>(&QSignalMapper::map));
            connect(thumbnail, &CSePa_TextureThumbnail::SigSave, saveMapper, qOverload<>(&QSignalMapper::map));
            connect(thumbnail, &CSePa_TextureThumbnail::SigDelete, deleteMapper, qOverload<>(&QSignalMapper::map));
            selectMapper->setMapping(thumbnail, position);
            loadMapper->setMapping(thumbnail, position);
            saveMapper->setMapping(thumbnail, position);
            deleteMapper->setMapping(thumbnail, position);
        }
    connect(selectMapper, &QSignalMapper::mappedInt, this, &CSePa_Selector::OnTextureSelect);
    connect(loadMapper, &QSignalMapper::mappedInt, this, &CSePa_Selector::OnTextureLoad);
    connect(saveMapper, &QSignalMapper::mappedInt, this, &CSePa_Selector::OnTextureSave);
    connect(deleteMapper, &QSignalMapper::mappedInt, this, &CSePa_Selector::OnTextureDelete);
    column->addWidget(m_pGrid, 0, Qt::AlignCenter);

    auto* bottom = new QHBoxLayout();
    bottom->setContentsMargins(0, 0, 0, 0);
    // Both constructors cast their parent back to CSePa_Selector, which works because the body of
    // its constructor is already running. The database controls also read HasTextures while being
    // built and get the initial false.
    m_pDatabaseControls = new CSePa_TextureDatabaseControls(this);
    m_pGeneralControls = new CSePa_TextureGeneralControls(this);
    // One stretch at each side and two between the widgets divide the free width about 1 : 2 : 1.
    bottom->addSpacerItem(SelectorStretch());
    bottom->addWidget(m_pDatabaseControls, 0, Qt::AlignBottom);
    bottom->addSpacerItem(SelectorStretch());
    bottom->addSpacerItem(SelectorStretch());
    bottom->addWidget(m_pGeneralControls, 0, Qt::AlignBottom);
    bottom->addSpacerItem(SelectorStretch());
    column->addLayout(bottom);

    m_pDimTimer = new QTimer(this);
    m_pDimTimer->setSingleShot(true);
    m_pDimTimer->setInterval(kDimTimerMs);
    connect(m_pDimTimer, &QTimer::timeout, this, &CSePa_Selector::OnDimTimeot);
}

CSePa_Selector::~CSePa_Selector() = default;

void CSePa_Selector::Refresh()
{
    // The packed colour holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x336699
    // becomes rgb( 51, 102, 153 ).
    const unsigned int border = MP_GetOverlayColor(1);
    const QString filledStyle = QStringLiteral("QWidget { border-color: rgb( %1, %2, %3 ); }")
                                    .arg((border >> 16) & 0xFF)
                                    .arg((border >> 8) & 0xFF)
                                    .arg(border & 0xFF);
    // Cleared first and then ORed over the slots, so removing the last texture brings the flag
    // back to false.
    m_bHasTextures = false;
    for (int p = 0; p < m_lstThumbnails.size(); ++p) {
        CSePa_TextureThumbnail* thumbnail = m_lstThumbnails[p];
        const int slot = SlotAt(p);
        // Without a main window each slot counts as empty.
        const bool filled = g_pMainWindow != nullptr && g_pMainWindow->userTextureExists(slot);
        m_bHasTextures = m_bHasTextures || filled;
        const QString style = filled ? filledStyle : QString();
        // Setting a style sheet makes Qt restyle the widget, so a thumbnail whose style stays the
        // same is left alone.
        if (thumbnail->styleSheet() != style)
            thumbnail->setStyleSheet(style);
        thumbnail->SetOpacity(1.0f);
        // A current selection of -1 marks no thumbnail, as slots start at 800.
        thumbnail->SetTexture(slot, slot == m_iCurrentSelection, filled);
        thumbnail->setEnabled(true);
    }
    // Has to come after the loop: save and reset are enabled from m_bHasTextures, which is final
    // only once all slots have been asked.
    m_pDatabaseControls->UpdateSetControls();
}

void CSePa_Selector::ResetHighlights()
{
    for (CSePa_TextureThumbnail* thumbnail : m_lstThumbnails)
        for (CSePa_ThumbnailButton* button : thumbnail->m_vecButtons) {
            // The timer goes first, so that no pending timeout acts on the button after the reset.
            if (button->m_pShowTimer->isActive())
                button->m_pShowTimer->stop();
            if (button->m_bVisible) {
                button->m_bVisible = false;
                button->RepaintArea();
            }
        }
}

void CSePa_Selector::UpdateThumbnailSizes()
{
    // With contents of 1000 x 868 and SelectorS(34) = 34, the reserve is 68 and 800 pixels of
    // height remain. 800 / 8 = 100 is less than 1000 / 8 = 125, so the side is 100 - 5 = 95. Eight
    // thumbnails and seven gaps of 5 then take 795 pixels and fit.
    const QRect contents = contentsRect();
    const int reserve = 2 * SelectorS(34);
    const int width = contents.width(), height = contents.height() - reserve;
    if (width <= 0 || height <= 0)
        return;
    const int side = std::min(height / m_iRows, width / m_iColumns) - 5;
    // A small window can bring the side down to zero or less, for example 40 / 8 - 5 = 0; the
    // thumbnails then keep their last size.
    if (side <= 0)
        return;
    for (CSePa_TextureThumbnail* thumbnail : m_lstThumbnails)
        thumbnail->SetSize(QSize(side, side));
}

void CSePa_Selector::resizeEvent(QResizeEvent* event)
{
    GUI::LogLine(QStringLiteral("CSePa_Selector::resizeEvent()"));
    QWidget::resizeEvent(event);
    UpdateThumbnailSizes();
}

void CSePa_Selector::showEvent(QShowEvent* event)
{
    GUI::LogLine(QStringLiteral("CSePa_Selector::showEvent()"));
    QWidget::showEvent(event);
    UpdateThumbnailSizes();
    m_fDimLevel = 1.0f;
    m_fDimTarget = 1.0f;
    for (CSePa_TextureThumbnail* thumbnail : m_lstThumbnails)
        thumbnail->SetOpacity(1.0f);
}

void CSePa_Selector::hideEvent(QHideEvent* event)
{
    GUI::LogLine(QStringLiteral("CSePa_Selector::hideEvent()"));
    m_pDimTimer->stop();
    QWidget::hideEvent(event);
}

void CSePa_Selector::OnDimTimeot()
{
    if (m_fDimLevel == m_fDimTarget)
        return;
    const float step = 0.2f;
    if (m_fDimLevel < m_fDimTarget)
        m_fDimLevel = std::min(m_fDimLevel + step, m_fDimTarget);
    else
        m_fDimLevel = std::max(m_fDimLevel - step, m_fDimTarget);
    const int last = m_lstThumbnails.size() - 1;
    for (int p = 0; p <= last; ++p) {
        const bool corner = p == 0 || p == m_iColumns - 1 || p == last - (m_iColumns - 1) || p == last;
        const bool filled = m_lstThumbnails[p]->m_bDeletable;
        m_lstThumbnails[p]->SetOpacity(filled || corner ? 1.0f : m_fDimLevel);
    }
    update();
    m_pDimTimer->start();
}

void CSePa_Selector::OnTextureSelect(int iIdx)
{
    // The slot goes out before the close signal, so a directly connected receiver has the texture
    // by the time it reacts to the close. An invalid position only closes.
    GUI::LogLine(QStringLiteral("CSePa_Selector::OnTextureSelect() -> %1").arg(iIdx));
    if (IsValidPosition(iIdx))
        emit SigTextureSelect(SlotAt(iIdx));
    emit SigClose();
}

void CSePa_Selector::OnTextureLoad(int iIdx)
{
    GUI::LogLine(QStringLiteral("CSePa_Selector::OnTextureLoad() -> %1").arg(iIdx));
    if (!IsValidPosition(iIdx) || g_pMainWindow == nullptr)
        return;
    // An empty path ends the load with nothing changed. createUserTexture reports success with 0,
    // and only then is the grid read again.
    const QString path = g_pMainWindow->askImageFileName();
    if (path.isEmpty())
        return;
    const int slot = SlotAt(iIdx);
    GUI::LogLine(QStringLiteral("CSePa_Selector::OnTextureLoad() -> Index: %1 / %2").arg(slot).arg(path));
    if (g_pMainWindow->createUserTexture(path, slot) == 0)
        Refresh();
}

void CSePa_Selector::OnTextureSave(int iIdx)
{
    GUI::LogLine(QStringLiteral("CSePa_Selector::OnTextureSave() -> %1").arg(iIdx));
    if (!IsValidPosition(iIdx))
        return;
    const int slot = SlotAt(iIdx);
    GUI::LogLine(QStringLiteral("CSePa_Selector::OnTextureSave() -> Index: %1").arg(slot));
    if (g_pMainWindow != nullptr)
        g_pMainWindow->saveTextureImage(QString(), slot);
}

void CSePa_Selector::OnTextureDelete(int iIdx)
{
    GUI::LogLine(QStringLiteral("CSePa_Selector::OnTextureDelete() -> %1").arg(iIdx));
    if (!IsValidPosition(iIdx))
        return;
    const int slot = SlotAt(iIdx);
    GUI::LogLine(QStringLiteral("CSePa_Selector::OnTextureDelete() -> Index: %1").arg(slot));
    if (g_pMainWindow == nullptr || g_pMainWindow->removeUserTexture(slot) != 0)
        return;
    // The main window reloads its slots before Refresh, because Refresh asks it which slots are
    // filled.
    g_pMainWindow->reloadUserTextureSlots();
    Refresh();
}

void CSePa_Selector::OnLoadSet()
{
    GUI::LogLine(QStringLiteral("CSePa_Selector::OnLoadSet()"));
    // The question comes before the file dialog, and a refusal ends the load. The query is given
    // m_bHasTextures as the last Refresh left it.
    if (!GUI::SecurityQuery(this, tr("Texturdatenbank laden"),
                            tr("Soll die aktuelle Texturdatenbank wirklich ersetzt werden?"), tr("Ja"), tr("Nein"),
                            m_bHasTextures, true))
        return;
    if (g_pMainWindow == nullptr)
        return;
    const QString path = g_pMainWindow->askTextureDatabaseOpenName();
    if (path.isEmpty() || g_pMainWindow->importTextureDatabase(path) != 0)
        return;
    // The import can replace the whole set, so overlay buttons still showing on the old thumbnails
    // are hidden as well.
    Refresh();
    ResetHighlights();
}

void CSePa_Selector::OnSaveSet()
{
    GUI::LogLine(QStringLiteral("CSePa_Selector::OnSaveSet()"));
    if (g_pMainWindow == nullptr)
        return;
    const QString path = g_pMainWindow->askTextureDatabaseSaveName();
    if (!path.isEmpty())
        g_pMainWindow->exportTextureDatabase(path);
}

void CSePa_Selector::OnResetSet()
{
    GUI::LogLine(QStringLiteral("CSePa_Selector::OnResetSet()"));
    // The query gets a fixed true where OnLoadSet passes m_bHasTextures; the reset button itself
    // is enabled only while there are textures.
    if (!GUI::SecurityQuery(this, tr("Texturdatenbank zurücksetzen"),
                            tr("Soll die aktuelle Texturdatenbank wirklich zurückgesetzt werden?"), tr("Ja"),
                            tr("Nein"), true, true))
        return;
    if (g_pMainWindow == nullptr)
        return;
    g_pMainWindow->removeAllUserTextures();
    g_pMainWindow->reloadUserTextureSlots();
    Refresh();
    ResetHighlights();
}

void CSePa_Selector::OnClose()
{
    GUI::LogLine(QStringLiteral("CSePa_Selector::OnClose()"));
    // Closing without a new choice sends the present selection again, so the receiver sees the
    // same signals as after a click on that thumbnail. With -1 only SigClose goes out.
    if (m_iCurrentSelection >= 0)
        emit SigTextureSelect(m_iCurrentSelection);
    emit SigClose();
}

// ---- CSePa_TextureDatabaseControls ------------------------------------------------------------

CSePa_TextureDatabaseControls::CSePa_TextureDatabaseControls(QWidget* selector)
    : QWidget(selector)
    , m_pSelector(qobject_cast<CSePa_Selector*>(selector))
{
    // Must exist before the first enter, leave or show event, as those handlers use it without a
    // null test. leaveEvent starts it, enterEvent stops it and its timeout folds the buttons away.
    m_pHideTimer = new QTimer(this);
    m_pHideTimer->setSingleShot(true);
    m_pHideTimer->setInterval(kHideDelayMs);
    connect(m_pHideTimer, &QTimer::timeout, this, &CSePa_TextureDatabaseControls::OnHideSetControls);
    AddSetControls();
}

CSePa_TextureDatabaseControls::~CSePa_TextureDatabaseControls() = default;

void CSePa_TextureDatabaseControls::AddSetControls()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const int high = SelectorS(34);
    const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;

    auto* databaseCapsule = new GUI::CPushButtonHideCapsule(this);
    m_pDatabaseButton = new GUI::CPushButton(GUI::ThemeIcon(QStringLiteral("SP_tdb")), tr("Texturdatenbank"), this);
    // With SelectorS(76) = 76 the width is int(2.5 x 76) = 190. The close button uses the same
    // formula, so the two match.
    m_pDatabaseButton->setFixedSize(int(2.5f * float(SelectorS(76))), high);
    m_pDatabaseButton->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window Texture Database Controls")));
    databaseCapsule->AddObject(m_pDatabaseButton);
    databaseCapsule->ShowObject(0);
    connect(m_pDatabaseButton, &QPushButton::clicked, this, &CSePa_TextureDatabaseControls::OnShowSetControls);
    row->addWidget(databaseCapsule, 0, align);
    row->addSpacing(high / 2);

    // Ties a button's icon, tooltip and selector slot to the member that receives its capsule. A
    // further button needs a row in the table and a place in the list in UpdateSetControls.
    struct SSetButton
    {
        const char* szIcon;
        const char* szToolTip;
        void (CSePa_Selector::*pfnSlot)();
        GUI::CPushButtonHideCapsule** ppCapsule;
    };
    const SSetButton buttons[] = {
        {"SP_tdb_load", QT_TR_NOOP("tooltip Selective Painter Window Texture Load Database"), &CSePa_Selector::OnLoadSet,
         &m_pLoadCapsule},
        {"SP_tdb_save", QT_TR_NOOP("tooltip Selective Painter Window Texture Save Database"), &CSePa_Selector::OnSaveSet,
         &m_pSaveCapsule},
        {"SP_tdb_default", QT_TR_NOOP("tooltip Selective Painter Window Texture Reset Database"),
         &CSePa_Selector::OnResetSet, &m_pResetCapsule},
    };
    for (const SSetButton& b : buttons) {
        auto* capsule = new GUI::CPushButtonHideCapsule(this);
        auto* button = new GUI::CPushButton(this);
        button->setFixedSize(2 * high, high);
        const QString icon = QLatin1String(b.szIcon);
        button->SetIcons(GUI::ThemeIcon(icon), GUI::ThemeIcon(icon + QStringLiteral("_disabled")));
        // QT_TR_NOOP in the table only marks the text for translation; the look-up happens here at
        // run time.
        button->setToolTip(GUI::RichToolTip(tr(b.szToolTip)));
        // The cast in the constructor gives null for a parent that is no CSePa_Selector; the
        // button is then made but left unconnected.
        if (m_pSelector != nullptr)
            connect(button, &QPushButton::clicked, m_pSelector, b.pfnSlot);
        capsule->AddObject(button);
        row->addWidget(capsule, 0, align);
        *b.ppCapsule = capsule;
    }
    // Comes last, since it uses all three capsules, which the loop has just set.
    UpdateSetControls();
}

void CSePa_TextureDatabaseControls::UpdateSetControls()
{
    // Works from m_bSetControlsShown and the selector's flag alone, so callers change a flag first
    // and then call this.
    m_pDatabaseButton->setEnabled(!m_bSetControlsShown);
    const bool hasTextures = m_pSelector != nullptr && m_pSelector->HasTextures();
    for (GUI::CPushButtonHideCapsule* capsule : {m_pLoadCapsule, m_pSaveCapsule, m_pResetCapsule}) {
        capsule->ShowObject(m_bSetControlsShown ? 0 : -1);
        // Load is left out because a database can also be brought into an empty selector, while
        // save and reset depend on textures being there.
        if (m_bSetControlsShown && capsule != m_pLoadCapsule)
            capsule->SetObjectEnabled(0, hasTextures);
    }
}

void CSePa_TextureDatabaseControls::OnShowSetControls()
{
    m_bSetControlsShown = true;
    UpdateSetControls();
}

void CSePa_TextureDatabaseControls::OnHideSetControls()
{
    m_bSetControlsShown = false;
    UpdateSetControls();
}

void CSePa_TextureDatabaseControls::enterEvent(QEnterEvent* event)
{
    // Coming back within the 500 ms keeps the buttons unfolded.
    if (m_pHideTimer->isActive())
        m_pHideTimer->stop();
    QWidget::enterEvent(event);
}

void CSePa_TextureDatabaseControls::leaveEvent(QEvent* event)
{
    // A running countdown is not restarted, so another leave does not extend it. It also runs
    // while folded, where the timeout just repeats the folded state.
    if (!m_pHideTimer->isActive())
        m_pHideTimer->start();
    QWidget::leaveEvent(event);
}

void CSePa_TextureDatabaseControls::showEvent(QShowEvent* event)
{
    // Each showing starts folded. Stopping the timer keeps a countdown from an earlier showing
    // from folding buttons that were just opened.
    m_pHideTimer->stop();
    m_bSetControlsShown = false;
    UpdateSetControls();
    QWidget::showEvent(event);
}

// ---- CSePa_TextureGeneralControls -------------------------------------------------------------

CSePa_TextureGeneralControls::CSePa_TextureGeneralControls(QWidget* selector)
    : QWidget(selector)
    , m_pSelector(qobject_cast<CSePa_Selector*>(selector))
{
    AddCloseButton();
}

CSePa_TextureGeneralControls::~CSePa_TextureGeneralControls() = default;

void CSePa_TextureGeneralControls::AddCloseButton()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* capsule = new GUI::CPushButtonHideCapsule(this);
    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedSize(int(2.5f * float(SelectorS(76))), SelectorS(34));
    m_pCloseButton->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window Texture Close Selector")));
    capsule->AddObject(m_pCloseButton);
    capsule->ShowObject(0);
    // Goes through the selector's OnClose, so this button also reports the current selection
    // before closing.
    if (m_pSelector != nullptr)
        connect(m_pCloseButton, &QPushButton::clicked, m_pSelector, &CSePa_Selector::OnClose);
    column->addWidget(capsule, 0, Qt::AlignLeft | Qt::AlignVCenter);
}
