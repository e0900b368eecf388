/*
 * Lets the user paste a source picture or mask into the slots of the selective painter through a
 * dialog of thumbnails. CTransfer::Show checks the source, opens the painter, fills the controls
 * through Init, runs the dialog and then releases the source and returns m_Choice. Elements know
 * their type and their place in the display, and SlotOfElement turns that place into the index
 * used by the painter's containers. The elements' paste signals all end in CTransfer::Paste, which
 * writes into a container and then refreshes the controls and the painter. The source pointer is
 * held only for the duration of Show.
 */
#include "gui/tools/selective_painter_transfer.h"

#include "foundation/helper_exceptions.h"
#include "foundation/pixel_layouts.h"
#include "foundation/screen.h"
#include "gui/tools/selectivepainter/sepa_image_container.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_mask_controls.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/shared_services.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cstring>
#include <exception>
#include <vector>

// The transfer window is made with the painter window.
SelectivePainterTransfer::CTransfer* CSelectivePainter::GetTransfer()
{
    return m_pTransfer;
}

namespace SelectivePainterTransfer {

namespace {

// Mask type bits of the painter modes.
int TransferTypeBit(int type)
{
    // A painter mode is a combination of these bits: mode 5 lets the standard (1) and composite
    // (4) sections through and no others. A type without a bit yields 0 and so fails each test
    // against the mode.
    switch (type) {
    case CSePa_MaskDescription::eSTANDARD:
        return 1;
    case CSePa_MaskDescription::eCOLORFILTER:
        return 2;
    case CSePa_MaskDescription::eCOMPOSITE:
        return 4;
    case CSePa_MaskDescription::eTEXTURE:
        return 8;
    case CSePa_MaskDescription::eCOLORIZE:
        return 16;
    default:
        return 0;
    }
}

// Sections in the order the painter shows the types; 3D has none.
constexpr int kTransferSectionTypes[] = {CSePa_MaskDescription::eSTANDARD, CSePa_MaskDescription::eCOLORFILTER,
                                         CSePa_MaskDescription::eCOLORIZE, CSePa_MaskDescription::eCOMPOSITE,
                                         CSePa_MaskDescription::eTEXTURE};

// Indexed by the type's value, so the entries must follow the enumeration and not the section
// order above. The macro merely marks the texts for translation; AddSection looks them up under
// the same context name.
const char* const kTransferSectionTitles[CSePa_MaskDescription::kTypeCount] = {
    QT_TRANSLATE_NOOP("SelectivePainterTransfer::CMainControls", "Selective Painter Transfer Window Type Standard"),
    QT_TRANSLATE_NOOP("SelectivePainterTransfer::CMainControls", "Selective Painter Transfer Window Type Composite"),
    QT_TRANSLATE_NOOP("SelectivePainterTransfer::CMainControls", "Selective Painter Transfer Window Type Texture"),
    QT_TRANSLATE_NOOP("SelectivePainterTransfer::CMainControls", "Selective Painter Transfer Window Type 3D"),
    QT_TRANSLATE_NOOP("SelectivePainterTransfer::CMainControls",
                      "Selective Painter Transfer Window Type Colorfilter"),
    QT_TRANSLATE_NOOP("SelectivePainterTransfer::CMainControls", "Selective Painter Transfer Window Type Colorize"),
};

bool HasPixels(const Helper::CImageBuffer<unsigned short, 1>& buffer)
{
    // Besides the dimensions, the capacity must cover them, counted in values: a 100 x 50 mask
    // needs 5000. Callers read or write the full area after this check.
    return buffer.GetWidth() > 0 && buffer.GetHeight() > 0 && buffer.GetRawData() != nullptr
           && buffer.GetCapacity() >= unsigned(buffer.GetWidth()) * unsigned(buffer.GetHeight());
}

bool HasPixels(const Helper::CImageBuffer<unsigned short, 3>& buffer)
{
    // Three values per pixel, so 100 x 50 needs a capacity of 15000.
    return buffer.GetWidth() > 0 && buffer.GetHeight() > 0 && buffer.GetRawData() != nullptr
           && buffer.GetCapacity() >= 3u * unsigned(buffer.GetWidth()) * unsigned(buffer.GetHeight());
}

} // namespace

// ---------------------------------------------------------------------------

CMainControls::CMainControls(CTransfer* owner)
    : CSePa_ScrollArea(owner)
    , m_pOwner(owner)
{
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* contents = new QWidget(this);
    auto* outer = new QHBoxLayout(contents);
    // Equal expanding spacers on both sides keep the column centred when the window is wider than
    // the thumbnails.
    outer->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* column = new QVBoxLayout();
    outer->addLayout(column);
    outer->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // This already calls SlotOfElement on the owner while the transfer window is still under
    // construction. It works because CTransfer sets its m_pOwner in the initialiser list, before
    // it creates these controls.
    for (int type : kTransferSectionTypes)
        AddSection(column, contents, type);
    // Takes up the spare height, so that the visible sections stay together at the top.
    column->addStretch();
    setWidget(contents);
}

void CMainControls::AddSection(QVBoxLayout* column, QWidget* contents, int type)
{
    // Spacer, title, section and elements all start hidden; Init and Update decide what appears
    // for the current transfer.
    auto* spacer = new QWidget(contents);
    spacer->setFixedSize(1, GUI::ScaleToScreen(240) / 2);
    spacer->hide();
    column->addWidget(spacer);
    auto* title = new QLabel(
        QCoreApplication::translate("SelectivePainterTransfer::CMainControls", kTransferSectionTitles[type]), contents);
    title->setFont(QFont(QStringLiteral("Arial"), 20));
    title->setAlignment(Qt::AlignCenter);
    title->hide();
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* section = new QWidget(contents);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* row = nullptr;
    int inRow = 0;
    // The element table has kPositions places per type, so further sub-types get no element.
    const int positions = std::min(CSePa_MaskDescription::sSubTypeCount(type), kPositions);
    for (int position = 0; position < positions; ++position) {
        // only places whose sub-type in the painter's order is enabled
        if (m_pOwner->SlotOfElement(type, position) < 0)
            continue;
        // Counts the elements placed, not the positions, so a skipped place leaves no gap: six
        // enabled sub-types give a row of four and a row of two.
        if (row == nullptr || inRow == 4) {
            // A full row gets its stretch when the next one begins; the last row gets it after the
            // loop. This keeps short rows aligned to the left.
            if (row != nullptr)
                row->addStretch();
            row = new QHBoxLayout();
            layout->addLayout(row);
            inRow = 0;
        }
        auto* element = new CElement(section, CSePa_MaskDescription::EType(type), position, true);
        element->hide();
        row->addWidget(element);
        ++inRow;
        connect(element, &CElement::SigOpenPainter, m_pOwner, &CTransfer::OnOpenPainter);
        connect(element, &CElement::SigPaste, m_pOwner, &CTransfer::OnPaste);
        connect(element, &CElement::SigPasteMax, m_pOwner, &CTransfer::OnPasteMax);
        connect(element, &CElement::SigPasteMin, m_pOwner, &CTransfer::OnPasteMin);
        connect(element, &CElement::SigPasteMaxSubMin, m_pOwner, &CTransfer::OnPasteMaxSubMin);
        // Stored by position, so places skipped above get no entry. The show methods therefore
        // test the element for null.
        m_aElements[size_t(type)][size_t(position)] = element;
    }
    if (row != nullptr)
        row->addStretch();
    section->hide();
    column->addWidget(section, 0, Qt::AlignHCenter);
    m_apSpacers[size_t(type)] = spacer;
    m_apTitles[size_t(type)] = title;
    m_apSections[size_t(type)] = section;
}

void CMainControls::SetElementVisible(int type, int position, bool visible)
{
    // Places without an element are passed over, which lets Init run through the whole table.
    if (CElement* element = Element(type, position))
        element->setVisible(visible);
}

QString CMainControls::ElementTitle(int type, int slot, int position) const
{
    const CSelectivePainter* painter = m_pOwner->Owner();
    const CSePa_MaskControls* controls = painter != nullptr ? painter->GetMaskControls() : nullptr;
    // With the painter's controls the name belongs to the slot; without them the title is the type
    // name and a number counted from 1, so position 0 ends in 1.
    return controls != nullptr ? controls->SubTypeName(type, slot)
                               : CSePa_MaskControls::TypeName(type) + QLatin1Char(' ') + QString::number(position + 1);
}

bool CMainControls::ShowMaskElement(int type, int position, bool visible)
{
    CElement* element = Element(type, position);
    // A place without an element has nothing to draw and counts as success. False is kept for a
    // picture that could not be shown, since Update stops drawing thumbnails after it.
    if (element == nullptr)
        return true;
    element->setVisible(visible);
    CSelectivePainter* painter = m_pOwner->Owner();
    CSePa_MaskContainer* masks = painter != nullptr ? painter->GetMaskContainer() : nullptr;
    const int slot = m_pOwner->SlotOfElement(type, position);
    // The order and the enabled sub-types are asked anew on each call, so an element made in the
    // constructor may have no slot now. It is hidden whatever visibility was requested.
    if (slot < 0) {
        element->hide();
        return true;
    }
    const QString title = ElementTitle(type, slot, position);
    // The label is touched only when the text differs, as when the painter's order has put another
    // sub-type in this place.
    if (element->TitleLabel() != nullptr && element->TitleLabel()->text() != title)
        element->SetTitle(title);
    CSePa_MaskBuffer* mask = masks != nullptr ? masks->GetMask(type, slot) : nullptr;
    if (mask == nullptr || !HasPixels(*mask))
        return false;
    const QSize size = mask->GetSize();
    m_WorkImage.Create(size, Helper::eCP_ON_CREATE);
    if (m_WorkImage.GetRawData() == nullptr)
        return false;
    // The thumbnail takes three channels, so the grey mask is widened into the work image first.
    Helper::Grey16ToRGB48(size, mask->HandleClearPolicy(), m_WorkImage.GetRawData());
    const unsigned short* second = nullptr;
    if (type == CSePa_MaskDescription::eCOMPOSITE) {
        // The painter cannot be null here, because the mask above was reached through it.
        CSePa_ImageContainer* images = painter->GetImageContainer();
        if (images != nullptr) {
            CSePa_ImageBuffer& image = images->GetImage(unsigned(slot));
            // The composite picture accompanies its mask only if the slot is filled and both have
            // the same size, as a single size is passed for the two. Otherwise the mask is shown
            // alone.
            if (image.GetParam()->bOccupied && HasPixels(image) && image.GetSize() == size)
                second = image.HandleClearPolicy();
        }
    }
    return element->SetImages(m_WorkImage.GetRawData(), second, size, CElement::eKIND_MASK, m_bOpenPainter);
}

bool CMainControls::ShowImageElement(int position)
{
    const int type = CSePa_MaskDescription::eCOMPOSITE;
    CElement* element = Element(type, position);
    if (element == nullptr)
        return true;
    const int slot = m_pOwner->SlotOfElement(type, position);
    if (slot < 0) {
        element->hide();
        return true;
    }
    // Only image mode comes here, and it has no type check boxes to consult, so an element with a
    // slot is shown at once.
    element->show();
    const QString title = ElementTitle(type, slot, position);
    if (element->TitleLabel() != nullptr && element->TitleLabel()->text() != title)
        element->SetTitle(title);
    CSelectivePainter* painter = m_pOwner->Owner();
    CSePa_ImageContainer* images = painter != nullptr ? painter->GetImageContainer() : nullptr;
    if (images == nullptr)
        return false;
    CSePa_ImageBuffer* shown = &images->GetImage(unsigned(slot));
    // an empty slot shows the checkerboard behind the composite pictures
    if (!shown->GetParam()->bOccupied)
        shown = &images->GetCheckerboardImage();
    // The size is taken from the buffer actually shown, which may be the checkerboard and not the
    // slot's own picture.
    return HasPixels(*shown)
           && element->SetImages(shown->HandleClearPolicy(), nullptr, shown->GetSize(), CElement::eKIND_IMAGE,
                                 m_bOpenPainter);
}

bool CMainControls::Init(int transferMode, int painterMode, bool openPainter)
{
    m_iTransferMode = transferMode;
    m_iPainterMode = painterMode;
    m_bOpenPainter = openPainter;
    // Clears what an earlier transfer with another mode left visible. Update hides only spacers
    // and titles by itself, so sections and elements have to be hidden here.
    for (int type = 0; type < kTypes; ++type) {
        for (int position = 0; position < kPositions; ++position)
            SetElementVisible(type, position, false);
        for (QWidget* w : {m_apSpacers[size_t(type)], static_cast<QWidget*>(m_apTitles[size_t(type)]),
                           m_apSections[size_t(type)]})
            if (w != nullptr)
                w->hide();
    }
    return Update();
}

bool CMainControls::Update()
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CMainControls::Update(): "));
    for (int type = 0; type < kTypes; ++type)
        for (QWidget* w : {m_apSpacers[size_t(type)], static_cast<QWidget*>(m_apTitles[size_t(type)])})
            if (w != nullptr)
                w->hide();
    bool done = true;
    if (m_iTransferMode == CTransfer::eIMAGE) {
        // A painter mode without composites leaves the view empty, which is not a failure.
        if ((m_iPainterMode & TransferTypeBit(CSePa_MaskDescription::eCOMPOSITE)) == 0)
            return true;
        m_apSections[CSePa_MaskDescription::eCOMPOSITE]->show();
        const int count = std::min(CSePa_MaskDescription::sSubTypeCount(CSePa_MaskDescription::eCOMPOSITE), kPositions);
        // Stops at the first picture that fails. The mask branch below goes on instead, because it
        // still has visibility to set.
        for (int position = 0; position < count && done; ++position)
            done = ShowImageElement(position);
        return done;
    }
    if (m_iTransferMode != CTransfer::eMASK)
        return true;
    const CTopControls* top = m_pOwner->TopControls();
    bool previousShown = false;
    for (int type : kTransferSectionTypes) {
        if ((m_iPainterMode & TransferTypeBit(type)) == 0)
            continue;
        // CTransfer::Init sets up the top controls before these, so the check state is current by
        // the time it is read here.
        const bool visible = top != nullptr && top->IsTypeChecked(type);
        // The gap belongs to the section after a visible one. With standard on, colour filter off
        // and colorize on, the spacer of the colour filter appears and that of colorize does not,
        // so a single gap separates the two visible sections.
        if (previousShown)
            m_apSpacers[size_t(type)]->show();
        // No null test is needed: the constructor builds a title, a spacer and a section for each
        // type in this list.
        m_apTitles[size_t(type)]->setVisible(visible);
        m_apSections[size_t(type)]->setVisible(visible);
        const int count = std::min(CSePa_MaskDescription::sSubTypeCount(type), kPositions);
        for (int position = 0; position < count; ++position) {
            // After a failure no more thumbnails are drawn, but the remaining elements still
            // follow their check box.
            if (done)
                done = ShowMaskElement(type, position, visible);
            else
                SetElementVisible(type, position, visible);
        }
        previousShown = visible;
    }
    return done;
}

void CMainControls::showEvent(QShowEvent* event)
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CMainControls::showEvent()"));
    // Each opening starts at the top, whatever the scroll position was before.
    verticalScrollBar()->setValue(0);
    CSePa_ScrollArea::showEvent(event);
}

// ---------------------------------------------------------------------------

CPageControls::CPageControls(CTransfer* owner)
    : GUI::CGlobalSectionFrame(owner)
{
    auto* layout = new QVBoxLayout(this);
    m_pClose = new QPushButton(tr("Schließen"), this);
    m_pClose->setFixedSize(int(2.5 * GUI::ScaleToScreen(76)), GUI::ScaleToScreen(34));
    m_pClose->setToolTip(GUI::RichToolTip(tr("Selective Painter Transfer Window Close")));
    layout->addWidget(m_pClose, 0, Qt::AlignRight);
    connect(m_pClose, &QPushButton::clicked, owner, &CTransfer::OnClose);
}

// ---------------------------------------------------------------------------

CTransfer::CTransfer(QWidget* parent, CSelectivePainter* owner)
    : GUI::CDialog(parent)
    , m_pOwner(owner)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                   | Qt::WindowCloseButtonHint);
    // Blocks the parent window while the dialog is open.
    setWindowModality(Qt::WindowModal);
    const QRect screen = GetScreenGeometry();
    // Nine tenths of the screen, so 1920 x 1080 gives 1728 x 972. Without a usable screen geometry
    // the size is left to the layout.
    if (screen.width() > 0 && screen.height() > 0)
        setFixedSize(screen.width() * 9 / 10, screen.height() * 9 / 10);
    setWindowTitle(tr("Selective Painter Transfer Window"));
    auto* layout = new QVBoxLayout(this);
    m_pTopControls = new CTopControls(this);
    m_pMainControls = new CMainControls(this);
    m_pPageControls = new CPageControls(this);
    layout->addWidget(m_pTopControls);
    layout->addWidget(m_pMainControls);
    layout->addWidget(m_pPageControls);
    // Ticking a type redraws the sections at once; the result of Update is dropped on this path.
    connect(m_pTopControls, &CTopControls::SigTypesChanged, m_pMainControls, &CMainControls::Update);
}

CTransfer::~CTransfer()
{
    // Deleting the controls here removes them from Qt's child list, so the base destructor does
    // not delete them again. They go while the CTransfer members they refer to still exist.
    delete m_pPageControls;
    delete m_pMainControls;
    delete m_pTopControls;
    m_SourceBuffer.Destroy();
}

// Translates in two steps: the place in the display gives the slot, and the slot gives the
// sub-type id, which must be enabled. Callers treat -1 as no target.
int CTransfer::SlotOfElement(int type, int position) const
{
    if (type < 0 || type >= CMainControls::kTypes || position < 0 || position >= CMainControls::kPositions)
        return -1;
    // Without the painter's controls there is no custom order, and the place itself serves as the
    // slot.
    int slot = position;
    const CSePa_MaskControls* controls = m_pOwner != nullptr ? m_pOwner->GetMaskControls() : nullptr;
    if (controls != nullptr) {
        const unsigned int ordered = controls->SubTypeAt(type, position);
        // The order is unsigned, so a wrapped negative value is large and falls out of range here.
        // A slot of -1 also ends as -1 below, whatever id is looked up for it.
        slot = ordered < unsigned(CMainControls::kPositions) ? int(ordered) : -1;
    }
    const int id = CSePa_MaskDescription::sSubTypeAt(type, slot);
    return id >= 0 && CSePa_MaskDescription::sIsEnabled(type, id) ? slot : -1;
}

void CTransfer::Refuse(const QString& text)
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CTransfer -> ") + text);
    // Show can refuse before the dialog is open, and the message then needs the parent window
    // instead of a hidden one.
    GUI::Warning(isVisible() ? static_cast<QWidget*>(this) : parentWidget(), tr("Selective Painter Transfer Window"),
                 text, tr("Ok"), true);
}

CSePa_MaskDescription CTransfer::Show(int transferMode, const unsigned short* source, const QSize& size,
                                      int painterMode, bool openPainter)
{
    // Reset first, so that a refused source, a failed Init or a plain close returns the default
    // description and not the choice of the previous transfer.
    m_Choice = CSePa_MaskDescription();
    if (source == nullptr || size.width() <= 0 || size.height() <= 0) {
        Refuse(tr("Es gibt nichts zu übertragen: die Quelle enthält keine Bildpunkte."));
    } else if (m_pOwner != nullptr && m_pOwner->Show(painterMode, CSePa_MaskDescription()) == 1) {
        // The painter has to be shown successfully first, since Init draws its thumbnails from the
        // painter's containers.
        if (Init(transferMode, painterMode, source, size, openPainter))
            GUI::CDialog::Show();
    }
    // Runs on every normal path through Show. In image mode the pixels belong to the caller and
    // must not be kept beyond this call.
    ReleaseSource();
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CTransfer::Show() -> Return value: %1 %2")
                     .arg(int(m_Choice.m_eType))
                     .arg(m_Choice.m_iSubType));
    return m_Choice;
}

bool CTransfer::Init(int transferMode, int painterMode, const unsigned short* source, const QSize& size,
                     bool openPainter)
{
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    try {
        // The exception is caught at the end of this same method, so bad parameters lead to an
        // error message and a false result, not to a throw into Show.
        if (source == nullptr || size.width() <= 0 || size.height() <= 0
            || (transferMode != eIMAGE && transferMode != eMASK))
            throw Helper::CExceptionInvalidParameter();
        m_iTransferMode = transferMode;
        m_iPainterMode = painterMode;
        m_bOpenPainter = openPainter;
        // Cleared before the buffer is created, so an exception in between leaves no pointer to an
        // earlier source.
        m_pSource = nullptr;
        m_SourceSize = QSize();
        // A mask source has one value per pixel and is widened to three, so the rest of the window
        // handles a single layout. An image source must already have three and is used in place,
        // without a copy.
        if (transferMode == eMASK) {
            m_SourceBuffer.Create(size, Helper::eCP_ON_CREATE);
            unsigned short* rgb = m_SourceBuffer.GetRawData();
            const size_t count = size_t(size.width()) * size_t(size.height());
            // Pixel 2 with value 500 fills entries 6, 7 and 8 with 500.
            for (size_t i = 0; i < count; ++i)
                rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = source[i];
            m_pSource = rgb;
        } else {
            m_pSource = source;
        }
        m_SourceSize = size;
        // The thumbnails are not set up if the top controls fail, and Show then does not open the
        // dialog.
        done = m_pTopControls->Init(transferMode, m_pSource, size)
               && m_pMainControls->Init(transferMode, painterMode, openPainter);
    } catch (const std::exception& exception) {
        GUI::ShowCriticalError(exception);
        done = false;
    }
    GUI::LogLine(QStringLiteral("CSelectivePainterTransfer::Init() -> Time: %1").arg(clock.elapsed()));
    return done;
}

void CTransfer::ReleaseSource()
{
    // With a null source Paste returns before it touches a container.
    m_pSource = nullptr;
    m_SourceSize = QSize();
    m_SourceBuffer.Destroy();
}

void CTransfer::OnClose()
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CTransfer:OnClose() "));
    accept();
    // Closing discards the choice, so Show returns the default description.
    m_Choice = CSePa_MaskDescription();
}

void CTransfer::OnOpenPainter(CSePa_MaskDescription::EType eType, int iIdx)
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CTransfer::OnOpenPainter() -> Type: %1   Idx: %2")
                     .arg(int(eType))
                     .arg(iIdx));
    accept();
    const int slot = SlotOfElement(eType, iIdx);
    // The choice carries the sub-type id, not the place clicked: the place is turned into a slot
    // and the slot into the id.
    m_Choice = CSePa_MaskDescription(eType, CSePa_MaskDescription::sSubTypeAt(eType, slot));
}

void CTransfer::OnPaste(CSePa_MaskDescription::EType eType, int iIdx)
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CTransfer::OnPaste()"));
    Paste(0, eType, iIdx);
}

void CTransfer::OnPasteMax(CSePa_MaskDescription::EType eType, int iIdx)
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CTransfer::OnPasteMax()"));
    Paste(1, eType, iIdx);
}

void CTransfer::OnPasteMin(CSePa_MaskDescription::EType eType, int iIdx)
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CTransfer::OnPasteMin()"));
    Paste(2, eType, iIdx);
}

void CTransfer::OnPasteMaxSubMin(CSePa_MaskDescription::EType eType, int iIdx)
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CTransfer::OnPasteMaxSubMin()"));
    Paste(3, eType, iIdx);
}

// The copy mode is 0 for OnPaste, 1 for OnPasteMax, 2 for OnPasteMin and 3 for OnPasteMaxSubMin.
// It matters for masks only; an image is copied as it is.
void CTransfer::Paste(int copyMode, CSePa_MaskDescription::EType eType, int iIdx)
{
    const int slot = SlotOfElement(eType, iIdx);
    if (slot < 0 || m_pSource == nullptr)
        return;
    bool pasted = false;
    if (m_iTransferMode == eIMAGE)
        pasted = eType == CSePa_MaskDescription::eCOMPOSITE && PasteImage(slot);
    else if (m_iTransferMode == eMASK)
        pasted = PasteMask(copyMode, eType, slot);
    // A refused paste has changed no flags, so neither the thumbnails nor the painter need
    // refreshing.
    if (!pasted)
        return;
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CTransfer::Update()"));
    m_pTopControls->Update();
    m_pMainControls->Update();
    // The painter checks its containers against the image and prepares its
    // engine block anew; without a displayed image there is nothing to
    // check against and the pasted data stay as they are.
    if (m_pOwner != nullptr && CSelectivePainter::HasDisplayedImage())
        m_pOwner->InitOnly(-1);
}

bool CTransfer::PasteImage(int slot)
{
    GUI::LogLine(QStringLiteral("SelectivePainterTransfer::CTransfer::Paste()"));
    CSePa_MaskContainer* masks = m_pOwner != nullptr ? m_pOwner->GetMaskContainer() : nullptr;
    CSePa_ImageContainer* images = m_pOwner != nullptr ? m_pOwner->GetImageContainer() : nullptr;
    CSePa_MaskBuffer* mask = masks != nullptr ? masks->GetMask(CSePa_MaskDescription::eCOMPOSITE, slot) : nullptr;
    SSePa_MaskEffectParam* effect =
        masks != nullptr ? masks->GetEffectParamAt(CSePa_MaskDescription::eCOMPOSITE, slot) : nullptr;
    CSePa_ImageBuffer* image = images != nullptr ? &images->GetImage(unsigned(slot)) : nullptr;
    // Picture, mask and effect parameters are all required before the first write, so a refusal
    // leaves no slot half filled.
    if (mask == nullptr || effect == nullptr || image == nullptr || !HasPixels(*image)) {
        Refuse(tr("Das Ziel ist nicht verfügbar; es wurde nichts eingefügt."));
        return false;
    }
    // The copy below takes its length from the source alone, so equal sizes are what keeps it
    // inside the target. No scaling is done.
    if (image->GetSize() != m_SourceSize) {
        Refuse(tr("Die Quelle (%1 x %2) hat eine andere Größe als das Ziel (%3 x %4); es wurde nichts eingefügt.")
                   .arg(m_SourceSize.width())
                   .arg(m_SourceSize.height())
                   .arg(image->GetWidth())
                   .arg(image->GetHeight()));
        return false;
    }
    // Three 16-bit values per pixel: 100 x 50 pixels are 30000 bytes.
    std::memcpy(image->HandleClearPolicy(), m_pSource,
                size_t(m_SourceSize.width()) * size_t(m_SourceSize.height()) * 3 * sizeof(unsigned short));
    // The occupied picture replaces the checkerboard in ShowImageElement. The mask is marked as
    // well, because a composite consists of both.
    image->GetParam()->bOccupied = true;
    mask->GetParam()->bOccupied = true;
    mask->GetParam()->bActive = true;
    // There is no file behind the picture, so a fixed text stands in the path, and the original
    // size is that of the pasted picture.
    effect->strCOM_ImagePath = QStringLiteral("TransferedImage");
    effect->iCOM_OriginalWidth = image->GetWidth();
    effect->iCOM_OriginalHeight = image->GetHeight();
    return true;
}

bool CTransfer::PasteMask(int copyMode, int type, int slot)
{
    CSePa_MaskContainer* masks = m_pOwner != nullptr ? m_pOwner->GetMaskContainer() : nullptr;
    CSePa_MaskBuffer* mask = masks != nullptr ? masks->GetMask(type, slot) : nullptr;
    if (mask == nullptr || !HasPixels(*mask)) {
        Refuse(tr("Das Ziel ist nicht verfügbar; es wurde nichts eingefügt."));
        return false;
    }
    // Source and mask must match exactly; the message gives both sizes, the source first.
    if (mask->GetSize() != m_SourceSize) {
        Refuse(tr("Die Quelle (%1 x %2) hat eine andere Größe als das Ziel (%3 x %4); es wurde nichts eingefügt.")
                   .arg(m_SourceSize.width())
                   .arg(m_SourceSize.height())
                   .arg(mask->GetWidth())
                   .arg(mask->GetHeight()));
        return false;
    }
    // Receives the widened three-channel source that Init made. A result other than 0 counts as
    // failure, and the flags below then stay as they were.
    if (PasteSourceIntoMask(copyMode, m_pSource, m_SourceSize, mask->HandleClearPolicy(), mask->GetSize()) != 0)
        return false;
    // Set after the pixels are written, so the slot is not marked as filled when the paste fails.
    mask->GetParam()->bOccupied = true;
    mask->GetParam()->bActive = true;
    return true;
}

} // namespace SelectivePainterTransfer
