/*
 * Builds and runs the side panel that edits the selected mask: type buttons, a sub-type selector,
 * mask tools and one control page per type. A choice in the selector is turned into a mask
 * description and emitted; slots then write widget values into that mask's records in the owner's
 * mask container and end mostly in Recalculate, which renders and asks for an update. Update goes
 * the other way and fills the widgets from the same records. Two list sets, order and names per
 * type, translate between selector position, sub-type index and sub-type id; the constructor must
 * fill them before a page is shown, and tSave and tLoad keep them with the project.
 */
#include "gui/tools/selectivepainter/sepa_mask_controls.h"

#include "foundation/screen.h"
#include "foundation/shortcuts.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/selectivepainter/sepa_effect_params.h"
#include "gui/tools/selectivepainter/sepa_gradient_dialog.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_image_container.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_thumbnail.h"
#include "gui/tools/selectivepainter/sepa_type_control_stack.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_buttongroup.h"
#include "gui/widgets/gui_checkbox.h"
#include "gui/widgets/gui_colorelement.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_dialog.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMetaType>
#include <QPixmap>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSignalMapper>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

using TMaskDesc = CSePa_MaskDescription;

// Marks "no sub-type". As the largest unsigned value it also fails every "index < names.size()"
// test, so callers of SubTypeAt can reject a bad position and a bad index with one comparison.
constexpr unsigned int kNoSubType = ~0u;
// Longest sub-type name a project may hold.
constexpr qsizetype kMaxSubTypeName = 256;

// Names by sub-type index. Sub-type 1 darkens and 2 brightens: their keys
// are translated by what each does, not by the key's wording.
const char* const c_StandardNames[] = {
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_originalblend"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_expose_pos"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_expose_neg"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_colorize_pos"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_colorize_neg"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_hueshift"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_sharpen"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_blur"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_details_pos"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_details_neg"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_contrast_pos"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_contrast_neg"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_redeyes"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_beauty"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_effectblend"),
};
// The position in this table is the sub-type index, as in the standard table, and DefaultOrder
// lists the same ten indices 0 to 9. An entry added here needs the loop bound there raised too.
const char* const c_ColorfilterNames[] = {
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_colorfilter_red"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_colorfilter_orange"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_colorfilter_yellow"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_colorfilter_yellow_green"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_colorfilter_green"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_colorfilter_cyan"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_colorfilter_skyblue"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_colorfilter_blue"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_colorfilter_purple"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_colorfilter_magenta"),
};
// Numbered names of the editable types; lupdate needs the literal texts.
const char* const c_NumberedNames[] = {
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_composite_%1"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_%1"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_colorize_%1"),
};
// Display order of the standard sub-types, given as indices into c_StandardNames. Only 11 of the
// 15 names appear: 5, 6, 7 and 14 have a name but no place in the selector. Since tLoad compares
// stored orders with this list, changing its contents makes previously stored standard orders
// count as damaged and fall back to the default.
const unsigned int c_StandardOrder[] = {0, 12, 13, 1, 2, 3, 4, 8, 9, 10, 11};
// Copied into m_SmartModeSubTypes by the constructor. The sequence carries no display meaning; the
// selector order comes from c_StandardOrder alone.
const unsigned int c_SmartModeSubTypes[] = {1, 2, 3, 4, 10, 11, 6, 8, 9, 13};

// Type buttons in display order.
struct SSePaTypeButton
{
    // The mask type, used both as the button's id in the group and as its index in
    // m_apTypeButtons. The row position is a separate thing: the 3D button stands last whatever
    // number its type has.
    int iType;
    const char* szIcon;
    const char* szToolTip;
};
const SSePaTypeButton c_TypeButtons[] = {
    {TMaskDesc::eSTANDARD, "SP_ModeEffects",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Type Standard")},
    {TMaskDesc::eCOLORFILTER, "SP_ModeColorFilter",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Type Colorfilter")},
    {TMaskDesc::eCOLORIZE, "SP_ModeColorize",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Type Colorize")},
    {TMaskDesc::eCOMPOSITE, "SP_ModeComposite",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Type Composite")},
    {TMaskDesc::eTEXTURE, "SP_ModeTexture",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Type Texture")},
    {TMaskDesc::e3D, "SP_Mode3D", QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Type 3D")},
};

// One section of the 3D page. The position in the table is the section id that the button group
// reports, so a disabled entry must stay in place to keep the ids of its neighbours.
struct SSePaSection
{
    // False keeps Add3DControls from creating a button for the section. With only the light
    // section enabled the group holds one button, which stays hidden because there is nothing to
    // switch to.
    bool bEnabled;
    const char* szIcon;
    const char* szToolTip;
};
const SSePaSection c_3DSections[CSePa_MaskControls::e3D_SECTION_COUNT] = {
    {true, "SP_3D_Mode01_Light", QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window 3D Light Section")},
    {false, "SP_3D_Mode02_Objektiv",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window 3D Focal Section")},
    {false, "SP_3D_Mode03_Anaglyph",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window 3D Anaglyph Section")},
};

// Neutral grey that the colorize reset button stores. UpdatePanels compares the current colour
// with the same constant to decide whether a reset would change anything, so both uses must stay
// on this one value.
const QColor c_ColorizeResetColor(128, 128, 128);

// The open-mode bit of a mask type.
int SePaMaskCtlModeBit(int type)
{
    // Indexed by the numeric mask type, so the sequence must follow the type enumeration and not
    // the button order. A type outside the table yields 0, which makes every "mode & bit" test
    // fail and keeps the type from being offered. For example mode 5 holds the bits 1 and 4 and so
    // offers types 0 and 1.
    static constexpr int bits[] = {1, 4, 8, 32, 2, 16};
    return type >= 0 && type < int(std::size(bits)) ? bits[type] : 0;
}

// Guards every array that is indexed by type. Type values reach this class as plain integers, from
// signals and from CurrentType, which is -1 when there is no stack.
bool TypeIndexValid(int type)
{
    return type >= 0 && type < CSePa_MaskControls::kTypeCount;
}

QColor OpaqueWhite()
{
    return QColor(255, 255, 255, 255);
}

// Compares the 8-bit channels including alpha, so a colour that was built in another way but
// rounds to 255 in all four channels still counts as white. It decides whether the reset buttons
// of the 3D page are worth enabling.
bool IsOpaqueWhite(const QColor& color)
{
    return color.isValid() && color.rgba() == qRgba(255, 255, 255, 255);
}

// Returns the built-in display order as sub-type indices. The constructor and ResetTypes start
// from it, and tLoad uses it both as the reference a stored order must be a permutation of and as
// the fallback. An unknown type gives an empty list, which leaves its selector without entries.
QList<unsigned int> DefaultOrder(int type)
{
    QList<unsigned int> order;
    switch (type) {
    case TMaskDesc::eSTANDARD:
        order = QList<unsigned int>(std::begin(c_StandardOrder), std::end(c_StandardOrder));
        break;
    case TMaskDesc::e3D:
        order.append(0);
        break;
    case TMaskDesc::eCOLORFILTER:
        // Ten entries, one for each name in c_ColorfilterNames.
        for (unsigned int i = 0; i < 10; ++i)
            order.append(i);
        break;
    case TMaskDesc::eCOMPOSITE:
    case TMaskDesc::eTEXTURE:
    case TMaskDesc::eCOLORIZE:
        // The editable types start in natural order, 0, 1, 2 and so on, with as many entries as
        // the mask description reports. Later reordering changes only the copy held in the class.
        for (int i = 0; i < TMaskDesc::sSubTypeCount(type); ++i)
            order.append(unsigned(i));
        break;
    default:
        break;
    }
    return order;
}

// Returns the display names indexed by sub-type index, not by selector position, so that
// reordering never has to touch them. The texts are translated at the time of the call; the lists
// keep that language until they are built again.
QStringList DefaultNames(int type)
{
    QStringList names;
    auto translated = [](const char* key) { return CSePa_MaskControls::tr(key); };
    switch (type) {
    case TMaskDesc::eSTANDARD:
        for (const char* key : c_StandardNames)
            if (!translated(key).isEmpty())
                names.append(translated(key));
        break;
    case TMaskDesc::e3D:
        names.append(CSePa_MaskControls::tr("mask_3d_depth_map"));
        break;
    case TMaskDesc::eCOLORFILTER:
        for (const char* key : c_ColorfilterNames)
            if (!translated(key).isEmpty())
                names.append(translated(key));
        break;
    case TMaskDesc::eCOMPOSITE:
    case TMaskDesc::eTEXTURE:
    case TMaskDesc::eCOLORIZE: {
        // Picks the pattern in the order of c_NumberedNames: composite 0, texture 1, colorize 2.
        const char* key = c_NumberedNames[type == TMaskDesc::eCOMPOSITE ? 0 : type == TMaskDesc::eTEXTURE ? 1 : 2];
        // Numbers shown to the user start at 1, so sub-type index 0 fills the pattern with 1.
        for (int i = 0; i < TMaskDesc::sSubTypeCount(type); ++i)
            names.append(translated(key).arg(i + 1));
        break;
    }
    default:
        break;
    }
    return names;
}

// The sub-type lists are stored as variants of unsigned and string lists;
// projects of earlier versions name them "QVector<unsigned int>" and
// "QVector<QString>".
void RegisterSubTypeListTypes()
{
    // The initialiser of a function-local static runs once, so the constructor and tLoad may both
    // call this without registering anything twice.
    static const bool registered = [] {
        // Ids first: an alias of a type without an id finds nothing.
        qRegisterMetaType<QList<unsigned int>>();
        qRegisterMetaType<QList<QString>>();
        // A variant of a custom type is stored together with its type name and is restored by
        // looking that name up. Several spellings are registered because the lookup compares text;
        // a name that is not found would make the stored list unreadable and tLoad would see no
        // usable list.
        for (const char* alias : {"QVector< unsigned int >", "QVector<unsigned int>", "qvector<unsignedint>"})
            QMetaType::registerNormalizedTypedef(QByteArray(alias), QMetaType::fromType<QList<unsigned int>>());
        for (const char* alias : {"QVector< QString >", "QVector<QString>", "qvector<qstring>"})
            QMetaType::registerNormalizedTypedef(QByteArray(alias), QMetaType::fromType<QList<QString>>());
        return true;
    }();
    Q_UNUSED(registered);
}

// A stored order as unsigned indices; false for anything that is not a list
// of non-negative whole numbers.
bool SePaReadSubTypeOrder(const QVariant& value, QList<unsigned int>* order)
{
    // The output is cleared first and filled while parsing, so after a false return it can hold
    // the entries read before the bad one. The texts "0", "2", "x" leave 0 and 2 behind. Callers
    // have to test the result before they use the list.
    order->clear();
    if (value.metaType() == QMetaType::fromType<QList<unsigned int>>()) {
        *order = value.value<QList<unsigned int>>();
        return true;
    }
    // Text lists are the second accepted form. Any other variant type, including an invalid one,
    // is refused here instead of being converted into something that looks like a list.
    if (value.metaType() != QMetaType::fromType<QStringList>())
        return false;
    for (const QString& text : value.toStringList()) {
        bool ok = false;
        // toUInt refuses negative numbers, fractions, empty text and values beyond the unsigned
        // range, and surrounding spaces are tolerated. Whether the index exists for the type is
        // not checked here; tLoad does that by comparing with the default order.
        const uint index = text.trimmed().toUInt(&ok);
        if (!ok)
            return false;
        order->append(index);
    }
    return true;
}

// A small square of one colour, used as the state marker of selector rows. With a fully
// transparent colour the icon still takes up its space, so the row texts line up whether a mask is
// active or not.
QIcon FilledIcon(const QColor& color)
{
    QPixmap pixmap(5, 5);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

// Container for controls that apply to some sub-types only. It starts hidden, and
// UpdateStandardControls shows it once the selected sub-type is known to have a smart mode.
CSePa_MaskControls::CNestedControlWidget::CNestedControlWidget(QWidget* parent)
    : QWidget(parent)
{
    // Passing this to the constructor installs the layout on the widget. AddStandardControls
    // relies on that and casts layout() to QVBoxLayout without a check, so the layout class must
    // not change alone.
    new QVBoxLayout(this);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

CSePa_MaskControls::CNestedControlWidget::~CNestedControlWidget() = default;

// Page of the 3D section stack. It has no margins of its own because it already sits inside the
// margins of the type page; its layout is cast to QVBoxLayout in Add3DControls.
CSePa_MaskControls::Nested3DControlWidget::Nested3DControlWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

CSePa_MaskControls::Nested3DControlWidget::~Nested3DControlWidget() = default;

// ---- construction ------------------------------------------------------------------------------

CSePa_MaskControls::CSePa_MaskControls(CSelectivePainter* owner, QWidget* parent)
    : CSePa_ControlBase<CSePa_ScrollArea>(owner, parent != nullptr ? parent : static_cast<QWidget*>(owner))
{
    // Comes first so that the list types are known before any project is read.
    RegisterSubTypeListTypes();
    // These three types are filled here and not in ResetTypes, which covers the editable types
    // only. Together the two steps fill the lists of all six types.
    for (int type : {int(TMaskDesc::eSTANDARD), int(TMaskDesc::e3D), int(TMaskDesc::eCOLORFILTER)}) {
        m_SubTypeOrder[size_t(type)] = DefaultOrder(type);
        m_SubTypeNames[size_t(type)] = DefaultNames(type);
    }
    m_SmartModeSubTypes = QList<unsigned int>(std::begin(c_SmartModeSubTypes), std::end(c_SmartModeSubTypes));
    m_PasteButtons.reserve(256);
    m_CombinedPasteButtons.reserve(256);
    ResetTypes();
    m_IconActive = FilledIcon(QColor(0, 255, 0));
    m_IconInactive = FilledIcon(QColor(0, 0, 0, 0));
    // The parent is this panel, yet the destructor deletes the dialog itself. That is no double
    // deletion, since a deleted child removes itself from its parent.
    m_pGradientDialog = new CGradientDialog(this);

    // All widths build on the same extra amount. With an extra of 0 and a scale of 1 the panel is
    // 300 wide and the group box 300 - 20 - 10 = 270, which leaves the remaining 30 to the frame
    // around it and the permanently shown vertical scroll bar. Change both lines together.
    const int extra = SePa::PanelExtraWidth();
    setFixedWidth(300 + extra);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidgetResizable(true);
    auto* content = new QWidget();
    auto* contentLayout = new QVBoxLayout(content);
    m_pGroupBox = new QGroupBox(tr("Mask control"), content);
    m_pGroupBox->setFixedWidth(300 + extra - GUI::ScaleToScreen(20) - GUI::ScaleToScreen(10));
    contentLayout->addWidget(m_pGroupBox);
    contentLayout->addStretch(1);
    // Must exist before the Add functions run: most of them take only the group box and cast its
    // layout to QVBoxLayout. The order of the calls below is the order from top to bottom.
    auto* box = new QVBoxLayout(m_pGroupBox);
    AddTypeSelector(box);
    box->addSpacing(10);
    AddMaskSelectorRow(m_pGroupBox);
    AddIntensityControls(m_pGroupBox);
    AddMaskToolButtons(m_pGroupBox);
    box->addSpacing(10);
    AddTypeControlStack(m_pGroupBox);
    // The scroll area takes ownership of the content widget here, after its layout is complete.
    setWidget(content);
}

CSePa_MaskControls::~CSePa_MaskControls()
{
    delete m_pGradientDialog;
    m_pGradientDialog = nullptr;
    m_PasteButtons.clear();
    m_CombinedPasteButtons.clear();
    m_SmartModeSubTypes.clear();
    for (QStringList& names : m_SubTypeNames)
        names.clear();
    for (QList<unsigned int>& order : m_SubTypeOrder)
        order.clear();
    m_IconActive = QIcon();
    m_IconInactive = QIcon();
}

// Common factory for the square icon buttons. The tool tip arrives as an untranslated key marked
// with QT_TR_NOOP and is translated here, so callers must not pass translated text. A null suffix
// means one icon for both states; otherwise the disabled icon is the name plus the suffix, as in
// "SP_Undo" and "SP_Undo_disabled".
GUI::CPushButton* CSePa_MaskControls::MakeToolButton(const char* icon, const char* disabledSuffix, const char* toolTip)
{
    auto* button = new GUI::CPushButton(this, true);
    const int side = GUI::ScaleToScreen(26);
    button->setFixedSize(side, side);
    const QString name = QLatin1String(icon);
    if (disabledSuffix != nullptr)
        button->SetIcons(GUI::ThemeIcon(name), GUI::ThemeIcon(name + QLatin1String(disabledSuffix)));
    else
        button->setIcon(GUI::ThemeIcon(name));
    button->setToolTip(GUI::RichToolTip(tr(toolTip)));
    return button;
}

// Builds a slider that works in relative values. Title and end labels are translation keys like
// the tool tip, whereas the gradient is a plain style text and passes through unchanged. The
// default given here belongs to the widget; the displayed value is set later from the mask's
// record.
GUI::CSlider* CSePa_MaskControls::MakeSlider(const char* title, const char* left, const char* right,
                                             const char* gradient, float defaultRel, const char* toolTip)
{
    auto* slider = new GUI::CSlider(this, tr(title), tr(left), tr(right));
    slider->SetGrooveGradient(QLatin1String(gradient));
    slider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    slider->SetDefaultValueRel(defaultRel);
    slider->setToolTip(GUI::RichToolTip(tr(toolTip)));
    return slider;
}

GUI::CColorElement* CSePa_MaskControls::MakeColorElement(const char* toolTip)
{
    auto* element = new GUI::CColorElement(GUI::CColorElement::eMODE_RGB, true, this);
    element->setToolTip(GUI::RichToolTip(tr(toolTip)));
    return element;
}

// Counts the usable types and creates one button for each entry of c_TypeButtons. The buttons
// start hidden because the set to offer depends on a mode that only InitTypeButtons receives.
void CSePa_MaskControls::AddTypeSelector(QVBoxLayout* layout)
{
    for (int type = 0; type < kTypeCount; ++type) {
        bool available = false;
        // A type is available as soon as one of its sub-types is enabled. The index has to go
        // through sSubTypeAt because sIsEnabled expects the sub-type id; the extra loop condition
        // stops at the first hit.
        for (int index = 0; index < TMaskDesc::sSubTypeCount(type) && !available; ++index)
            available = TMaskDesc::sIsEnabled(type, TMaskDesc::sSubTypeAt(type, index));
        if (!available)
            continue;
        ++m_iAvailableTypes;
        // The first hit stays: once the member holds a valid type this test fails for all later
        // ones. InitTypeSelector reports it in the log.
        if (!TypeIndexValid(m_iFirstAvailableType))
            m_iFirstAvailableType = type;
    }
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    m_pTypeButtons = new GUI::CButtonGroup(false, this);
    const int side = GUI::ScaleToScreen(26);
    for (const SSePaTypeButton& desc : c_TypeButtons) {
        auto* button = new GUI::CPushButton(this, true);
        // Wider than high, e.g. a side of 26 gives 26 * 1.55 = 40.3, rounded to 40.
        button->setFixedSize(int(std::lround(side * 1.55)), side);
        button->setIcon(GUI::ThemeIcon(QLatin1String(desc.szIcon)));
        button->setToolTip(GUI::RichToolTip(tr(desc.szToolTip)));
        button->setCheckable(true);
        button->setChecked(false);
        button->hide();
        m_pTypeButtons->AddButton(button, desc.iType);
        // Stored by type so that TypeButton, InitTypeButtons and InitTypeSelector can find a
        // button without knowing the display order.
        m_apTypeButtons[size_t(desc.iType)] = button;
        row->addWidget(button);
    }
    row->addSpacerItem(new QSpacerItem(0, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    // qOverload is needed because OnTypeSelected also exists with a force flag. The one-argument
    // slot ignores a click on the type that is already shown.
    connect(m_pTypeButtons, &GUI::CButtonGroup::SigButtonPressed, this,
            qOverload<int>(&CSePa_MaskControls::OnTypeSelected));
}

// Builds the row that names the current mask: switch, sub-type selector and remove button.
void CSePa_MaskControls::AddMaskSelectorRow(QGroupBox* groupBox)
{
    auto* row = new QHBoxLayout();
    static_cast<QVBoxLayout*>(groupBox->layout())->addLayout(row);
    m_pActivateButton = MakeToolButton("SP_MaskInActive", nullptr, QT_TR_NOOP("tooltip Selective Painter Window Activate Mask"));
    m_pActivateButton->setCheckable(true);
    m_pActivateButton->setChecked(false);
    row->addWidget(m_pActivateButton, 0, Qt::AlignLeft);
    // The clicked signal comes after the check state has flipped, so OnActivate can read the new
    // state from the button. Unlike toggled it is not sent when UpdatePanels sets the state from
    // the record, which keeps a refresh from writing back.
    connect(m_pActivateButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnActivate);

    // Created without a parent; adding it to a row that already belongs to the group box's layout
    // gives it one, and with it an owner.
    m_pSubTypeSelector = new GUI::CComboBox(nullptr, false);
    m_pSubTypeSelector->m_bWidenOnShow = true;
    m_pSubTypeSelector->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pSubTypeSelector->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window Subtype Selector")));
    row->addWidget(m_pSubTypeSelector);
    connect(m_pSubTypeSelector, &QComboBox::currentIndexChanged, this, &CSePa_MaskControls::OnSubTypeSelected);
    connect(m_pSubTypeSelector, &GUI::CComboBox::SigContextMenu, this, &CSePa_MaskControls::OnSubTypeContextMenu);

    m_pRemoveButton = MakeToolButton("SP_RemoveMask", nullptr, QT_TR_NOOP("tooltip Selective Painter Window Remove Mask"));
    row->addWidget(m_pRemoveButton, 0, Qt::AlignRight);
    connect(m_pRemoveButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnRemove);
}

void CSePa_MaskControls::AddIntensityControls(QGroupBox* groupBox)
{
    auto* column = new QVBoxLayout();
    static_cast<QVBoxLayout*>(groupBox->layout())->addLayout(column);
    // A default record supplies the slider's default, so the value the slider returns to and the
    // value of a new mask cannot drift apart. The clamp keeps it within the slider's relative
    // range.
    SSePa_MaskBufferParam defaults;
    m_pIntensitySlider = MakeSlider(QT_TR_NOOP("Intensity"), QT_TR_NOOP("-"), QT_TR_NOOP("+"),
                                    "stop:0 #3f3f3f, stop:1 #bfbfbf", std::clamp(defaults.fIntensityRel, 0.0f, 1.0f),
                                    QT_TR_NOOP("tooltip Selective Painter Window Mask Intensity"));
    column->addWidget(m_pIntensitySlider);
    connect(m_pIntensitySlider, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::OnIntensity);

    m_pLayerFXSelector = new GUI::CComboBox(nullptr, false);
    m_pLayerFXSelector->m_bWidenOnShow = true;
    m_pLayerFXSelector->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pLayerFXSelector->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window Layer FX Selector")));
    // The blend modes are filled in by the post-processing dock so that both lists carry the same
    // ids. Without a main window or dock the selector stays empty, and UpdatePanels then finds no
    // entry to select.
    if (g_pMainWindow != nullptr && g_pMainWindow->m_pPostProcessingDockWidget != nullptr) {
        g_pMainWindow->m_pPostProcessingDockWidget->fillBlendModeComboBox(m_pLayerFXSelector);
        m_pLayerFXSelector->setMaxVisibleItems(50);
    }
    column->addWidget(m_pLayerFXSelector);
    // Connected after filling. The first item added to a combo box changes its current index,
    // which would otherwise call OnLayerFXSelected during construction.
    connect(m_pLayerFXSelector, &QComboBox::currentIndexChanged, this, &CSePa_MaskControls::OnLayerFXSelected);
}

// Creates the four rows of tool buttons. Each button is stored in a member because UpdatePanels
// enables it according to the state of the selected mask.
void CSePa_MaskControls::AddMaskToolButtons(QGroupBox* groupBox)
{
    auto* box = static_cast<QVBoxLayout*>(groupBox->layout());
    box->addSpacing(10);
    auto* block = new QVBoxLayout();
    box->addLayout(block);

    // Row 1: depth map.
    m_pDepthmapButton = new GUI::CPushButton(QStringLiteral(" ") + tr("SP Get Depthmap"), this, true);
    m_pDepthmapButton->SetIcons(GUI::ThemeIcon(QStringLiteral("SP_GetDepthMap")),
                                GUI::ThemeIcon(QStringLiteral("SP_GetDepthMap_Disabled")));
    m_pDepthmapButton->setFixedHeight(GUI::ScaleToScreen(34));
    m_pDepthmapButton->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    m_pDepthmapButton->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window GetDepthmap")));
    connect(m_pDepthmapButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnGetDepthmap);
    block->addWidget(m_pDepthmapButton);

    // Row 2: undo, redo, smoothing, invert, clear.
    auto* row2 = new QHBoxLayout();
    block->addLayout(row2);
    m_pUndoButton = MakeToolButton("SP_Undo", "_disabled", QT_TR_NOOP("tooltip Selective Painter Window Undo"));
    m_pRedoButton = MakeToolButton("SP_Redo", "_disabled", QT_TR_NOOP("tooltip Selective Painter Window Redo"));
    row2->addWidget(m_pUndoButton, 0, Qt::AlignLeft);
    row2->addWidget(m_pRedoButton, 0, Qt::AlignLeft);
    connect(m_pUndoButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnUndo);
    connect(m_pRedoButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnRedo);
    row2->addStretch(1);
    m_apSmoothButtons[0] =
        MakeToolButton("SP_SmoothLight", "_disabled", QT_TR_NOOP("tooltip Selective Painter Window Smooth Mask Light"));
    m_apSmoothButtons[1] =
        MakeToolButton("SP_SmoothStrong", "_disabled", QT_TR_NOOP("tooltip Selective Painter Window Smooth Mask Strong"));
    m_apSmoothButtons[2] =
        MakeToolButton("SP_SmoothVeryStrong", "_disabled", QT_TR_NOOP("tooltip Selective Painter Window Smooth Mask Very Strong"));
    for (GUI::CPushButton* button : m_apSmoothButtons)
        row2->addWidget(button, 0, Qt::AlignLeft);
    connect(m_apSmoothButtons[0], &QPushButton::clicked, this, &CSePa_MaskControls::OnSmoothLight);
    connect(m_apSmoothButtons[1], &QPushButton::clicked, this, &CSePa_MaskControls::OnSmoothStrong);
    connect(m_apSmoothButtons[2], &QPushButton::clicked, this, &CSePa_MaskControls::OnSmoothVeryStrong);
    row2->addStretch(1);
    m_pInvertButton = MakeToolButton("SP_MaskInvert", "_disabled", QT_TR_NOOP("tooltip Selective Painter Window Invert Mask"));
    m_pClearButton = MakeToolButton("SP_MaskClear", "_disabled", QT_TR_NOOP("tooltip Selective Painter Window Clear Mask"));
    row2->addWidget(m_pInvertButton, 0, Qt::AlignRight);
    row2->addWidget(m_pClearButton, 0, Qt::AlignRight);
    connect(m_pInvertButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnInvert);
    connect(m_pClearButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnClear);

    // Row 3: erode, dilate, weaken, strengthen.
    static const char* const operations[kOperationButtons][2] = {
        {"SP_ErodeSmall", QT_TR_NOOP("tooltip Selective Painter Window Erode Mask Light")},
        {"SP_ErodeLarge", QT_TR_NOOP("tooltip Selective Painter Window Erode Mask Strong")},
        {"SP_DilateSmall", QT_TR_NOOP("tooltip Selective Painter Window Dilate Mask Light")},
        {"SP_DilateLarge", QT_TR_NOOP("tooltip Selective Painter Window Dilate Mask Strong")},
        {"SP_IntensityDecrease", QT_TR_NOOP("tooltip Selective Painter Window Decrease")},
        {"SP_IntensityIncrease", QT_TR_NOOP("tooltip Selective Painter Window Increase")},
    };
    auto* row3 = new QHBoxLayout();
    block->addLayout(row3);
    // One mapper turns the click of six buttons into one slot with a number. That number is the
    // position in the operations table, and OnOperation looks it up in a table of its own, so both
    // must keep the same sequence: two erode, two dilate, two intensity entries.
    auto* operationMapper = new QSignalMapper(this);
    connect(operationMapper, &QSignalMapper::mappedInt, this, &CSePa_MaskControls::OnOperation);
    for (int i = 0; i < kOperationButtons; ++i) {
        // Stretches before positions 2 and 4 split the six buttons into three pairs.
        if (i == 2 || i == 4)
            row3->addStretch(1);
        GUI::CPushButton* button = MakeToolButton(operations[i][0], "_disabled", operations[i][1]);
        row3->addWidget(button);
        connect(button, &QPushButton::clicked, operationMapper, qOverload<>(&QSignalMapper::map));
        operationMapper->setMapping(button, i);
        m_apOperationButtons[size_t(i)] = button;
    }

    // Row 4: copy, paste, gradient, save, load.
    auto* row4 = new QHBoxLayout();
    block->addLayout(row4);
    m_pCopyButton = MakeToolButton("SP_MaskCopy", "_disabled", QT_TR_NOOP("tooltip Selective Painter Window Copy Mask"));
    row4->addWidget(m_pCopyButton, 0, Qt::AlignLeft);
    connect(m_pCopyButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnCopy);
    static const char* const pastes[4][2] = {
        {"SP_MaskPaste", QT_TR_NOOP("tooltip Selective Painter Window Paste Mask")},
        {"SP_MaskPaste_Max", QT_TR_NOOP("tooltip Selective Painter Window Paste Mask Max")},
        {"SP_MaskPaste_Min", QT_TR_NOOP("tooltip Selective Painter Window Paste Mask Min")},
        {"SP_MaskPaste_MaxSubMin", QT_TR_NOOP("tooltip Selective Painter Window Paste Mask MaxSubMin")},
    };
    // The mapped number is the paste mode itself and is passed on to PasteToSelectedMask, so the
    // table position of each button fixes what it does.
    auto* pasteMapper = new QSignalMapper(this);
    connect(pasteMapper, &QSignalMapper::mappedInt, this, &CSePa_MaskControls::OnPaste);
    for (int mode = 0; mode < 4; ++mode) {
        // Sets the plain paste button apart from the three combining ones.
        if (mode == 1)
            row4->addSpacing(GUI::ScaleToScreen(26) / 2);
        GUI::CPushButton* button = MakeToolButton(pastes[mode][0], "_disabled", pastes[mode][1]);
        row4->addWidget(button, 0, Qt::AlignLeft);
        connect(button, &QPushButton::clicked, pasteMapper, qOverload<>(&QSignalMapper::map));
        // Besides the mapping, the mode decides the list a button goes to. Mode 0 replaces the
        // mask and lands in m_PasteButtons; modes 1 to 3 combine with existing content and are
        // enabled under stricter conditions in UpdatePanels. PasteButton depends on this split and
        // on the order of appending.
        pasteMapper->setMapping(button, mode);
        (mode == 0 ? m_PasteButtons : m_CombinedPasteButtons).append(button);
    }
    row4->addStretch(1);
    m_pAddGradientButton = MakeToolButton("SP_AddGradient", "_disabled", QT_TR_NOOP("tooltip Selective Painter Window Add Gradient"));
    row4->addWidget(m_pAddGradientButton);
    connect(m_pAddGradientButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnAddGradient);
    row4->addStretch(1);
    m_pSaveButton = MakeToolButton("SP_save_mask", "_disabled", QT_TR_NOOP("tooltip Selective Painter Window Save Mask"));
    m_pLoadButton = MakeToolButton("SP_load_mask", "_disabled", QT_TR_NOOP("tooltip Selective Painter Window Load Mask"));
    row4->addWidget(m_pSaveButton, 0, Qt::AlignRight);
    row4->addWidget(m_pLoadButton, 0, Qt::AlignRight);
    connect(m_pSaveButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnSave);
    connect(m_pLoadButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnLoad);
}

// Creates exactly one page for each type, in ascending type order, so that a page's position in
// the stack equals the type number. Types without controls need an empty page as well, or all
// later pages would shift.
void CSePa_MaskControls::AddTypeControlStack(QGroupBox* groupBox)
{
    m_pTypeStack = new CSePa_TypeControlStack(groupBox);
    m_pTypeStack->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    static_cast<QVBoxLayout*>(groupBox->layout())->addWidget(m_pTypeStack);
    for (int type = 0; type < kTypeCount; ++type) {
        // The page brings its own layout, which the builder functions fill.
        auto* page = new CSePa_TypeControlStack::CNestedTypeControl(groupBox, groupBox);
        auto* layout = static_cast<QVBoxLayout*>(page->layout());
        switch (type) {
        case TMaskDesc::eSTANDARD:
            AddStandardControls(layout);
            break;
        case TMaskDesc::e3D:
            Add3DControls(layout);
            break;
        case TMaskDesc::eCOLORIZE:
            AddColorizeControls(layout);
            break;
        case TMaskDesc::eCOMPOSITE:
            CompositePanelBuilder(layout);
            break;
        case TMaskDesc::eTEXTURE:
            TexturePanelBuilder(layout);
            break;
        default:
            break;
        }
        // A page to which nothing was added, such as the one of the colour filters, gives up its
        // margins so that it leaves no gap in the panel.
        if (layout->count() == 0)
            layout->setContentsMargins(0, 0, 0, 0);
        m_pTypeStack->addWidget(page);
    }
}

// Appends the common defaults button and hands it back through slot, which UpdatePanels or
// UpdateStandardControls later uses to enable it. Every button made here runs Common_OnDefaults;
// the 3D page has its own button with its own slot. A null argument makes this do nothing.
void CSePa_MaskControls::AddDefaultsButton(QVBoxLayout* layout, GUI::CPushButton** slot)
{
    if (slot == nullptr || layout == nullptr)
        return;
    // The gap separates the button from controls above it; in an empty layout it would only push
    // the button down.
    if (layout->count() > 0)
        layout->addSpacing(20);
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    auto* button = MakeToolButton("SP_ToDefault", nullptr, QT_TR_NOOP("tooltip Selective Painter Window Defaults"));
    row->addWidget(button, 0, Qt::AlignLeft);
    connect(button, &QPushButton::clicked, this, &CSePa_MaskControls::Common_OnDefaults);
    *slot = button;
}

// All controls of this page sit in one nested widget, so a single setVisible call in
// UpdateStandardControls hides the smart mode box and the defaults button together.
void CSePa_MaskControls::AddStandardControls(QVBoxLayout* layout)
{
    layout->setContentsMargins(0, 0, 0, 0);
    auto* nested = new CNestedControlWidget(this);
    layout->addWidget(nested);
    m_pStandardWidget = nested;
    m_pSmartModeBox = new GUI::CCheckBox(tr("Smart Mode"), nested);
    m_pSmartModeBox->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window Standard Smart Mode")));
    nested->layout()->addWidget(m_pSmartModeBox);
    connect(m_pSmartModeBox, &GUI::CCheckBox::SigValueChanged, this, &CSePa_MaskControls::STD_OnSmartMode);
    AddDefaultsButton(static_cast<QVBoxLayout*>(nested->layout()), &m_apDefaultsButtons[eDEFAULTS_STANDARD]);
}

// Builds the section buttons and a stack with one page per enabled section. Update3DControls finds
// a page by the button's position in the group, so pages have to be added in the same order as the
// buttons.
void CSePa_MaskControls::Add3DControls(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    // Created before the loop that adds to it. The id given to each button is the section number,
    // which stays correct even when sections between are disabled.
    m_p3DSectionButtons = new GUI::CButtonGroup(false, this);
    connect(m_p3DSectionButtons, &GUI::CButtonGroup::SigButtonPressed, this, &CSePa_MaskControls::On3DSectioneChanged);
    QList<GUI::CPushButton*> buttons;
    for (int section = 0; section < e3D_SECTION_COUNT; ++section) {
        if (!c_3DSections[section].bEnabled)
            continue;
        auto* button = MakeToolButton(c_3DSections[section].szIcon, nullptr, c_3DSections[section].szToolTip);
        // Replaces the square size set by MakeToolButton: 26 * 1.7 = 44.2, rounded to 44 wide.
        button->setFixedSize(int(std::lround(double(GUI::ScaleToScreen(26)) * 1.7)), GUI::ScaleToScreen(26));
        button->hide();
        button->setCheckable(true);
        button->setChecked(false);
        m_p3DSectionButtons->AddButton(button, section);
        row->addWidget(button);
        buttons.append(button);
    }
    row->addStretch(1);
    // Buttons are revealed only if there are at least two sections to choose from. A single
    // section needs no switch, but its button stays in the group so that the section can still be
    // selected by showEvent.
    if (m_p3DSectionButtons->Count() >= 2) {
        layout->addSpacing(20);
        for (GUI::CPushButton* button : buttons)
            button->show();
    }
    m_p3DSectionPages = new QStackedLayout();
    layout->addLayout(m_p3DSectionPages);
    auto* lightPage = new Nested3DControlWidget(this);
    m_p3DSectionPages->addWidget(lightPage);
    m_p3DSectionPages->setCurrentWidget(lightPage);
    Add3DLightControls(static_cast<QVBoxLayout*>(lightPage->layout()));
}

// Builds the light page in two parts: the ambient settings, which exist once per mask, and the
// settings of a single light, which are shared widgets for all kLights lights. The selector
// decides which light those widgets show and edit.
void CSePa_MaskControls::Add3DLightControls(QVBoxLayout* layout)
{
    // Lays out one colour line with the picker at the left, the element centred and the reset
    // button at the right. Used for the ambient and for the light colour so that both lines align.
    auto colorRow = [layout](GUI::CPushButton* pick, GUI::CColorElement* element, GUI::CPushButton* reset) {
        auto* row = new QHBoxLayout();
        layout->addLayout(row);
        row->addWidget(pick, 0, Qt::AlignLeft);
        auto* nested = new QHBoxLayout();
        nested->setSpacing(0);
        nested->addStretch(1);
        nested->addWidget(element);
        nested->addStretch(1);
        row->addLayout(nested, 1);
        row->addWidget(reset, 0, Qt::AlignRight);
    };
    auto* ambientLabel = new QLabel(tr("Umgebung"), this);
    ambientLabel->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(ambientLabel);
    m_pPickAmbientColor = MakeToolButton("SP_3D_ColorPick", nullptr, QT_TR_NOOP("tooltip Selective Painter Window 3D Light Pick Ambient Color"));
    m_pAmbientColor = MakeColorElement(QT_TR_NOOP("tooltip Selective Painter Window 3D Light Ambient Color"));
    m_pResetAmbientColor = MakeToolButton("Reset", nullptr, QT_TR_NOOP("tooltip Selective Painter Window 3D Light Reset Ambient Color"));
    colorRow(m_pPickAmbientColor, m_pAmbientColor, m_pResetAmbientColor);
    connect(m_pPickAmbientColor, &QPushButton::clicked, this, &CSePa_MaskControls::LGT_OnPickAmbientColor);
    connect(m_pAmbientColor, &GUI::CColorElement::SigValueChanged, this, &CSePa_MaskControls::LGT_OnAmbientColorChanged);
    connect(m_pResetAmbientColor, &QPushButton::clicked, this, &CSePa_MaskControls::LGT_OnResetAmbientColor);

    m_apAmbientSliders[0] = MakeSlider(QT_TR_NOOP("Intensität"), QT_TR_NOOP("-"), QT_TR_NOOP("+"),
                                       "stop:0 #1f1f1f, stop:1 #dfdfdf", 0.5f,
                                       QT_TR_NOOP("tooltip Selective Painter Window 3D Light Ambient Intensity"));
    m_apAmbientSliders[1] = MakeSlider(QT_TR_NOOP("Weichheit"), QT_TR_NOOP("-"), QT_TR_NOOP("+"),
                                       "stop:0 #1f1f1f, stop:1 #dfdfdf", 0.25f,
                                       QT_TR_NOOP("tooltip Selective Painter Window 3D Light Weichheit"));
    m_apAmbientSliders[2] = MakeSlider(QT_TR_NOOP("Helles schuetzen"), QT_TR_NOOP("-"), QT_TR_NOOP("+"),
                                       "stop:0 #ffffff, stop:1 #bfbfbf", 0.0f,
                                       QT_TR_NOOP("tooltip Selective Painter Window 3D Light ProtectWhite Intensity"));
    m_apAmbientSliders[3] = MakeSlider(QT_TR_NOOP("Dunkles schuetzen"), QT_TR_NOOP("-"), QT_TR_NOOP("+"),
                                       "stop:0 #000000, stop:1 #3f3f3f", 0.0f,
                                       QT_TR_NOOP("tooltip Selective Painter Window 3D Light ProtectBlack Intensity"));
    // Slots in slider order. The same order is assumed by the array of values in Update3DControls
    // and by the literal indices in the slots themselves, so a slider can only be moved in all
    // three places at once.
    void (CSePa_MaskControls::*ambientSlots[kAmbientSliders])() = {
        &CSePa_MaskControls::LGT_OnAmbientIntensity, &CSePa_MaskControls::LGT_OnUVSmoothing,
        &CSePa_MaskControls::LGT_OnProtectWhiteIntensity, &CSePa_MaskControls::LGT_OnProtectBlackIntensity};
    for (int k = 0; k < kAmbientSliders; ++k) {
        layout->addWidget(m_apAmbientSliders[size_t(k)]);
        // Only the intensity slider is visible. The other three are hidden explicitly and remain
        // so when the page is shown, yet they stay connected and keep receiving their values from
        // Update3DControls.
        if (k > 0)
            m_apAmbientSliders[size_t(k)]->hide();
        connect(m_apAmbientSliders[size_t(k)], &GUI::CSlider::SigValueChanged, this, ambientSlots[k]);
    }

    layout->addSpacing(20);
    auto* lightLabel = new QLabel(tr("Beleuchtung"), this);
    lightLabel->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(lightLabel);

    auto* selectorRow = new QHBoxLayout();
    layout->addLayout(selectorRow);
    m_pActivateLight = MakeToolButton("SP_MaskInActive", nullptr, QT_TR_NOOP("tooltip Selective Painter Window Activate 3D Light"));
    m_pActivateLight->setCheckable(true);
    m_pActivateLight->setChecked(false);
    selectorRow->addWidget(m_pActivateLight, 0, Qt::AlignLeft);
    connect(m_pActivateLight, &QPushButton::clicked, this, &CSePa_MaskControls::LGT_OnActivate);
    m_pLightSelector = new GUI::CComboBox(nullptr, false);
    // The items are added before the signals are connected, so the automatic selection of the
    // first row does not reach LGT_OnSelect. Users count from 1, the stored number counts from 0.
    for (int i = 0; i < kLights; ++i)
        m_pLightSelector->addItem(QIcon(), tr("Lichtquelle %1").arg(i + 1), i);
    m_pLightSelector->setMaxVisibleItems(kLights);
    m_pLightSelector->m_bWidenOnShow = true;
    m_pLightSelector->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pLightSelector->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window 3D Light Selector")));
    selectorRow->addWidget(m_pLightSelector);
    // While the list is open, the row under the cursor highlights its light through
    // LGT_OnSelectorHighlighted; closing the list takes the highlight back. The selection itself
    // only changes with the index.
    connect(m_pLightSelector, &QComboBox::highlighted, this, &CSePa_MaskControls::LGT_OnSelectorHighlighted);
    connect(m_pLightSelector, &GUI::CComboBox::SigListClosed, this, &CSePa_MaskControls::LGT_OnSelectorClosed);
    connect(m_pLightSelector, &QComboBox::currentIndexChanged, this, &CSePa_MaskControls::LGT_OnSelect);
    m_pRemoveLight = MakeToolButton("SP_RemoveMask", nullptr, QT_TR_NOOP("tooltip Selective Painter Window Remove Light"));
    selectorRow->addWidget(m_pRemoveLight, 0, Qt::AlignRight);
    connect(m_pRemoveLight, &QPushButton::clicked, this, &CSePa_MaskControls::LGT_OnRemove);

    m_pPickLightColor = MakeToolButton("SP_3D_ColorPick", nullptr, QT_TR_NOOP("tooltip Selective Painter Window 3D Light Pick Color"));
    m_pLightColor = MakeColorElement(QT_TR_NOOP("tooltip Selective Painter Window 3D Light Color"));
    m_pResetLightColor = MakeToolButton("Reset", nullptr, QT_TR_NOOP("tooltip Selective Painter Window 3D Light Reset Light Color"));
    colorRow(m_pPickLightColor, m_pLightColor, m_pResetLightColor);
    connect(m_pPickLightColor, &QPushButton::clicked, this, &CSePa_MaskControls::LGT_OnPickColor);
    connect(m_pLightColor, &GUI::CColorElement::SigValueChanged, this, &CSePa_MaskControls::LGT_OnColorChanged);
    connect(m_pResetLightColor, &QPushButton::clicked, this, &CSePa_MaskControls::LGT_OnResetColor);

    m_apLightSliders[0] = MakeSlider(QT_TR_NOOP("Intensität"), QT_TR_NOOP("-"), QT_TR_NOOP("+"),
                                     "stop:0 #1f1f1f, stop:1 #dfdfdf", 0.5f,
                                     QT_TR_NOOP("tooltip Selective Painter Window 3D Light Intensity"));
    m_apLightSliders[1] = MakeSlider(
        QT_TR_NOOP("Radius"), QT_TR_NOOP("-"), QT_TR_NOOP("+"),
        "stop:0 #5f5f5f, stop:0.09 #5f5f5f, stop:0.11 #9f9f9f, stop:0.24 #9f9f9f, stop:0.26 #5f5f5f, stop:0.44 #5f5f5f, "
        "stop:0.46 #9f9f9f, stop:0.69 #9f9f9f, stop:0.71 #5f5f5f, stop:1.00 #5f5f5f",
        0.5f, QT_TR_NOOP("tooltip Selective Painter Window 3D Light Radius"));
    m_apLightSliders[2] = MakeSlider(QT_TR_NOOP("Glanzlicht"), QT_TR_NOOP("-"), QT_TR_NOOP("+"),
                                     "stop:0 #2f2f2f, stop:0.33 #4f4f4f, stop:0.67 #7f7f7f, stop:0.83 #9f9f9f, stop:1 #efefef",
                                     0.0f, QT_TR_NOOP("tooltip Selective Painter Window 3D Light Specularity"));
    m_apLightSliders[3] = MakeSlider(QT_TR_NOOP("Leuchten"), QT_TR_NOOP("-"), QT_TR_NOOP("+"),
                                     "stop:0 #7f7f7f, stop:1 #ffffff", 0.0f,
                                     QT_TR_NOOP("tooltip Selective Painter Window 3D Light Glow Intensity"));
    m_apLightSliders[4] = MakeSlider(QT_TR_NOOP("Tiefe"), QT_TR_NOOP("vorn"), QT_TR_NOOP("hinten"),
                                     "stop:0 #efefef, stop:1 #0f0f0f", 0.5f,
                                     QT_TR_NOOP("tooltip Selective Painter Window 3D Light Depth"));
    // Slots in slider order: intensity, radius, specularity, glow, depth. Update3DControls fills
    // its values in the same sequence, and LGT_OnActivate reads the radius from position 1.
    void (CSePa_MaskControls::*lightSlots[kLightSliders])() = {
        &CSePa_MaskControls::LGT_OnIntensity, &CSePa_MaskControls::LGT_OnRadius,
        &CSePa_MaskControls::LGT_OnSpecularity, &CSePa_MaskControls::LGT_OnGlowIntensity,
        &CSePa_MaskControls::LGT_OnDepth};
    for (int k = 0; k < kLightSliders; ++k) {
        layout->addWidget(m_apLightSliders[size_t(k)]);
        connect(m_apLightSliders[size_t(k)], &GUI::CSlider::SigValueChanged, this, lightSlots[k]);
    }

    auto* depthRow = new QHBoxLayout();
    layout->addLayout(depthRow);
    m_pDepthAdaptive = MakeToolButton("SP_3D_AdaptiveDepth", nullptr, QT_TR_NOOP("tooltip Selective Painter Window 3D Light Depth Adaptive"));
    m_pDepthAdaptive->setCheckable(true);
    depthRow->addWidget(m_pDepthAdaptive, 0, Qt::AlignLeft);
    connect(m_pDepthAdaptive, &QPushButton::clicked, this, &CSePa_MaskControls::LGT_OnDepthAdaptive);
    depthRow->addSpacing(GUI::ScaleToScreen(26) / 2);
    m_pShadowType = new GUI::CComboBox(this, false);
    m_pShadowType->addItem(tr("Schatten aus"), 0);
    // The separator occupies row 1, so from there on row and shadow type differ: type 1 is row 2
    // and type 4 is row 5. That is why the type is kept as item data and is read or searched
    // through it, never taken from the row number.
    m_pShadowType->insertSeparator(1);
    m_pShadowType->addItem(tr("Schatten normal"), 1);
    m_pShadowType->addItem(tr("Schatten weich"), 2);
    m_pShadowType->addItem(tr("Schatten sehr weich"), 3);
    m_pShadowType->addItem(tr("Schatten extrem weich"), 4);
    m_pShadowType->m_bWidenOnShow = true;
    m_pShadowType->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    m_pShadowType->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window 3D Light Shadow Type")));
    depthRow->addWidget(m_pShadowType);
    connect(m_pShadowType, &QComboBox::currentIndexChanged, this, &CSePa_MaskControls::LGT_OnShadowTypeChanged);

    layout->addSpacing(20);
    layout->addStretch(1);
    // Made directly instead of through AddDefaultsButton, because this one resets through
    // LGT_OnDefaults and Set3DDefaults.
    m_p3DDefaults = MakeToolButton("SP_ToDefault", nullptr, QT_TR_NOOP("tooltip Selective Painter Window 3D Light Defaults"));
    layout->addWidget(m_p3DDefaults, 0, Qt::AlignLeft);
    connect(m_p3DDefaults, &QPushButton::clicked, this, &CSePa_MaskControls::LGT_OnDefaults);
}

// Builds the colorize page: target colour, then three sliders. The positions 0, 1 and 2 stand for
// luminance, brightness and contrast; UpdatePanels and the three slots use these numbers directly.
void CSePa_MaskControls::AddColorizeControls(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    m_pPickDstColor = MakeToolButton("SP_3D_ColorPick", nullptr, QT_TR_NOOP("tooltip Selective Painter Window Colorize Pick Destination Color"));
    m_pDstColor = MakeColorElement(QT_TR_NOOP("tooltip Selective Painter Window Colorize Destination Color"));
    m_pResetDstColor = MakeToolButton("Reset", nullptr, QT_TR_NOOP("tooltip Selective Painter Window Colorize Reset Destination Color"));
    row->addWidget(m_pPickDstColor, 0, Qt::AlignLeft);
    auto* nested = new QHBoxLayout();
    nested->setSpacing(0);
    nested->addStretch(1);
    nested->addWidget(m_pDstColor);
    nested->addStretch(1);
    row->addLayout(nested, 1);
    row->addWidget(m_pResetDstColor, 0, Qt::AlignRight);
    connect(m_pPickDstColor, &QPushButton::clicked, this, &CSePa_MaskControls::COLORIZE_OnPickDstColor);
    connect(m_pDstColor, &GUI::CColorElement::SigValueChanged, this, &CSePa_MaskControls::COLORIZE_OnDstColorChanged);
    connect(m_pResetDstColor, &QPushButton::clicked, this, &CSePa_MaskControls::COLORIZE_OnResetDstColor);

    m_apColorizeSliders[0] = MakeSlider(QT_TR_NOOP("Opakness"), QT_TR_NOOP("opak"), QT_TR_NOOP("luminance"),
                                        "stop:0 #7f7f7f, stop:1 #ffffff", 1.0f,
                                        QT_TR_NOOP("tooltip Selective Painter Window Colorize Opakness"));
    m_apColorizeSliders[1] = MakeSlider(QT_TR_NOOP("Helligkeit"), QT_TR_NOOP("dunkel"), QT_TR_NOOP("hell"),
                                        "stop:0 #2f2f2f, stop:1 #cfcfcf", 0.5f,
                                        QT_TR_NOOP("tooltip Selective Painter Window Colorize Helligkeit"));
    m_apColorizeSliders[2] = MakeSlider(
        QT_TR_NOOP("Kontrast"), QT_TR_NOOP("gering"), QT_TR_NOOP("hoch"),
        "stop:0 #7f7f7f, stop:0.2 #7f7f7f, stop:0.201 #737373, stop:0.4 #737373, stop:0.401 #8f8f8f, stop:0.6 #8f8f8f, "
        "stop:0.601 #5f5f5f, stop:0.8 #5f5f5f, stop:0.801 #afafaf, stop:1.0 #afafaf",
        0.5f, QT_TR_NOOP("tooltip Selective Painter Window Colorize Kontrast"));
    layout->addWidget(m_apColorizeSliders[0]);
    layout->addSpacing(20);
    layout->addWidget(m_apColorizeSliders[1]);
    layout->addWidget(m_apColorizeSliders[2]);
    connect(m_apColorizeSliders[0], &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::COLORIZE_OnLuminanceChanged);
    connect(m_apColorizeSliders[1], &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::COLORIZE_OnBrightnessChanged);
    connect(m_apColorizeSliders[2], &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::COLORIZE_OnContrastChanged);
    AddDefaultsButton(layout, &m_apDefaultsButtons[eDEFAULTS_COLORIZE]);
}

// ---- accessors ---------------------------------------------------------------------------------

GUI::CPushButton* CSePa_MaskControls::SmoothButton(int level) const
{
    return level >= 0 && level < 3 ? m_apSmoothButtons[size_t(level)] : nullptr;
}

GUI::CPushButton* CSePa_MaskControls::OperationButton(int position) const
{
    return position >= 0 && position < kOperationButtons ? m_apOperationButtons[size_t(position)] : nullptr;
}

// Maps a paste mode to its button across the two lists. Mode 0 is the single entry of the first
// list; modes 1 to 3 sit one position lower in the second, so mode 2 reads position 1. Any other
// mode gives null.
GUI::CPushButton* CSePa_MaskControls::PasteButton(int mode) const
{
    if (mode == 0)
        return m_PasteButtons.value(0, nullptr);
    return mode >= 1 && mode <= 3 ? m_CombinedPasteButtons.value(mode - 1, nullptr) : nullptr;
}

// Like the neighbouring accessors it answers null for a number outside its array. A slot for which
// no button was created has to be expected as null too, since each entry is filled only by an
// AddDefaultsButton call.
GUI::CPushButton* CSePa_MaskControls::DefaultsButton(int slot) const
{
    return slot >= 0 && slot < eDEFAULTS_COUNT ? m_apDefaultsButtons[size_t(slot)] : nullptr;
}

GUI::CSlider* CSePa_MaskControls::AmbientSlider(int k) const
{
    return k >= 0 && k < kAmbientSliders ? m_apAmbientSliders[size_t(k)] : nullptr;
}

GUI::CSlider* CSePa_MaskControls::LightSlider(int k) const
{
    return k >= 0 && k < kLightSliders ? m_apLightSliders[size_t(k)] : nullptr;
}

GUI::CSlider* CSePa_MaskControls::ColorizeSlider(int k) const
{
    return k >= 0 && k < kColorizeSliders ? m_apColorizeSliders[size_t(k)] : nullptr;
}

// The stack holds the only record of the current type. The result is -1 without a stack, so users
// check it with TypeIndexValid before indexing.
int CSePa_MaskControls::CurrentType() const
{
    return m_pTypeStack != nullptr ? m_pTypeStack->m_iCurrentTypeIdx : -1;
}

// Asked from the owner on every call instead of being cached. Callers must expect null, both
// without an owner and when the owner returns none.
CSePa_MaskContainer* CSePa_MaskControls::Masks() const
{
    return m_pOwner != nullptr ? m_pOwner->GetMaskContainer() : nullptr;
}

CSePa_Painter* CSePa_MaskControls::Painter() const
{
    return m_pOwner != nullptr ? m_pOwner->GetPainter() : nullptr;
}

// Gives the effect settings of the selected mask, or null when no valid mask is selected, which
// lets a slot drop a change that has no target. The settings are addressed by sub-type index while
// the selection holds the id, hence the conversion. The pointer belongs to the container, so fetch
// it anew for each action.
SSePa_MaskEffectParam* CSePa_MaskControls::SelectedEffect() const
{
    CSePa_MaskContainer* masks = Masks();
    if (masks == nullptr || !masks->GetSelectedMask().isValid())
        return nullptr;
    const CSePa_MaskDescription& mask = masks->GetSelectedMask();
    return masks->GetEffectParamAt(mask.m_eType, TMaskDesc::sIndexOfSubType(mask.m_eType, mask.m_iSubType));
}

// ---- sub-type lists ----------------------------------------------------------------------------

QString CSePa_MaskControls::TypeName(int type)
{
    // The name becomes part of the settings keys in tSave and tLoad, so the text of a known type
    // must stay stable for stored projects to be found again.
    return TypeIndexValid(type) ? QLatin1String(TMaskDesc::sTypeName(type)) : QStringLiteral("___UNKNOWN___");
}

// These are the types whose entries can be moved and renamed. The same test decides which menu
// entries appear and whether names are stored with the project.
bool CSePa_MaskControls::HasEditableSubTypes(int type)
{
    return type == TMaskDesc::eCOMPOSITE || type == TMaskDesc::eTEXTURE || type == TMaskDesc::eCOLORIZE;
}

// First step of the lookup chain: position in the order to sub-type index. With the order 2, 0, 1
// position 0 gives 2. Positions past the end are a normal case, since InitSubTypeSelector walks up
// to the sub-type count, which can exceed the length of the order.
unsigned int CSePa_MaskControls::SubTypeAt(int type, int position) const
{
    if (!TypeIndexValid(type))
        return kNoSubType;
    const QList<unsigned int>& order = m_SubTypeOrder[size_t(type)];
    return position >= 0 && position < order.size() ? order.at(position) : kNoSubType;
}

// Takes the index that SubTypeAt returns, not a position. An index without a name, including
// kNoSubType, gives an empty text.
QString CSePa_MaskControls::SubTypeName(int type, unsigned int subType) const
{
    if (!TypeIndexValid(type))
        return QStringLiteral("___UNKNOWN___");
    const QStringList& names = m_SubTypeNames[size_t(type)];
    return subType < unsigned(names.size()) ? names.at(qsizetype(subType)) : QString();
}

// Returns a reference into the member, so it follows later moves and loads. The static empty list
// gives an invalid type something that outlives the call.
const QList<unsigned int>& CSePa_MaskControls::SubTypeOrder(int type) const
{
    static const QList<unsigned int> empty;
    return TypeIndexValid(type) ? m_SubTypeOrder[size_t(type)] : empty;
}

const QStringList& CSePa_MaskControls::SubTypeNames(int type) const
{
    static const QStringList empty;
    return TypeIndexValid(type) ? m_SubTypeNames[size_t(type)] : empty;
}

// Restores order and names of the three editable types. The other types keep their present order,
// also one that came from tLoad.
void CSePa_MaskControls::ResetTypes()
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::ResetTypes()"));
    for (int type : {int(TMaskDesc::eCOMPOSITE), int(TMaskDesc::eTEXTURE), int(TMaskDesc::eCOLORIZE)}) {
        m_SubTypeOrder[size_t(type)] = DefaultOrder(type);
        m_SubTypeNames[size_t(type)] = DefaultNames(type);
    }
}

// Moves an entry within the order and reports whether the arguments were acceptable; equal
// positions succeed without a change. The selector is not refreshed, so it shows the old order
// until it is filled again.
bool CSePa_MaskControls::MoveSubType(int type, int from, int to)
{
    if (!HasEditableSubTypes(type))
        return false;
    QList<unsigned int>& order = m_SubTypeOrder[size_t(type)];
    if (from < 0 || from >= order.size() || to < 0 || to >= order.size())
        return false;
    order.move(from, to);
    return true;
}

// Addresses the entry by sub-type index, whereas MoveSubType works with positions. The limits on
// the name match those in tLoad: an empty or overlong name would make the whole stored list of the
// type count as damaged at the next load.
bool CSePa_MaskControls::RenameSubType(int type, int subType, const QString& name)
{
    if (!HasEditableSubTypes(type) || name.isEmpty() || name.size() > kMaxSubTypeName)
        return false;
    QStringList& names = m_SubTypeNames[size_t(type)];
    if (subType < 0 || subType >= names.size())
        return false;
    names[subType] = name;
    return true;
}

// Swaps an entry with its neighbour. Only the sign of direction counts, and 0 does nothing.
void CSePa_MaskControls::ShiftSubTypeItem(int type, int position, int direction)
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::ShiftSubTypeItem() - Type idx: %1   SubType idx: %2   Dir: %3")
                     .arg(type)
                     .arg(position)
                     .arg(direction));
    if (!TypeIndexValid(type))
        return;
    QList<unsigned int>& order = m_SubTypeOrder[size_t(type)];
    if (position < 0 || position >= order.size())
        return;
    // The ends are fixed: the last entry cannot go further down nor the first further up, and such
    // a call leaves the order as it is instead of wrapping around.
    if (direction > 0 && position < order.size() - 1)
        order.swapItemsAt(position, position + 1);
    else if (direction < 0 && position > 0)
        order.swapItemsAt(position, position - 1);
}

// Takes an entry out and inserts it at the destination, shifting those between. In a, b, c, d a
// move from 3 to 0 gives d, a, b, c, unlike a swap. The menu uses it for the jumps to the start
// and the end.
void CSePa_MaskControls::SetSubTypeItemPos(int type, int source, int destination)
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::SetSubTypeItemPos() - Type idx: %1   Source SubType idx: %2   "
                                "Dest SubType idx: %3")
                     .arg(type)
                     .arg(source)
                     .arg(destination));
    if (!TypeIndexValid(type))
        return;
    QList<unsigned int>& order = m_SubTypeOrder[size_t(type)];
    if (source < 0 || source >= order.size() || destination < 0 || destination >= order.size() || source == destination)
        return;
    order.move(source, destination);
}

// Asks for a new name for the entry at a selector position. The position is first translated to
// the sub-type index because the names are kept in index order.
void CSePa_MaskControls::RenameSubItem(int type, int position)
{
    const unsigned int index = SubTypeAt(type, position);
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::RenameSubItem() - Type idx: %1   SubType: %2").arg(type).arg(int(index)));
    if (!TypeIndexValid(type) || index >= unsigned(m_SubTypeNames[size_t(type)].size()))
        return;
    // A reference into the list, so the assignment at the end changes the stored name. It stays
    // valid only while the list itself is neither replaced nor resized.
    QString& name = m_SubTypeNames[size_t(type)][qsizetype(index)];
    // A callback set in m_fnAskName answers in place of the dialog and receives the current name.
    // An empty or overlong answer leaves the old name standing without a message.
    const QString answer = m_fnAskName ? m_fnAskName(name)
                                       : GUI::InputText(this, tr("Maske umbenennen"), tr("Vergeben sie einen neuen Namen:"),
                                                        name, tr("OK"), tr("Abbrechen"));
    // The stored names are read back only up to this length.
    if (!answer.isEmpty() && answer.size() <= kMaxSubTypeName)
        name = answer;
}

// Finds the state record of one sub-type by index, or null for an unknown type, an index without a
// sub-type or a missing mask. The activation functions and the row icons go through it, so a
// missing mask is skipped there and does not end the loop.
SSePa_MaskBufferParam* CSePa_MaskControls::SubTypeRecord(int type, int index) const
{
    CSePa_MaskContainer* masks = Masks();
    const int id = TMaskDesc::sSubTypeAt(type, index);
    if (masks == nullptr || !TypeIndexValid(type) || id < 0)
        return nullptr;
    CSePa_MaskBuffer* mask = masks->GetMask(type, index);
    return mask != nullptr ? mask->GetParam() : nullptr;
}

// Switches one mask on and all others of the type off. With three sub-types and a position that
// leads to index 2, the flags become false, false, true. The records change directly; the menu
// action that calls this refreshes the panel afterwards.
void CSePa_MaskControls::ActivateThisOnly(int type, int position)
{
    const unsigned int a = SubTypeAt(type, position);
    if (!TypeIndexValid(type) || a >= unsigned(m_SubTypeNames[size_t(type)].size()))
        return;
    // Runs over all sub-types by index and not over the order, so masks that have no place in the
    // selector are switched off as well.
    const int count = TMaskDesc::sSubTypeCount(type);
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::ActivateThisOnly() - Type idx: %1   SubType: %2").arg(type).arg(a));
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::ActivateThisOnly() - Size: %1").arg(count));
    for (int i = 0; i < count; ++i)
        if (SSePa_MaskBufferParam* record = SubTypeRecord(type, i))
            record->bActive = unsigned(i) == a;
}

// Makes the active flag equal to the occupied flag for each mask of the type. This also switches
// off masks that were active but empty. The position only serves to validate the call and to log
// it; the outcome is the same for each row.
void CSePa_MaskControls::ActivateAll(int type, int position)
{
    const unsigned int a = SubTypeAt(type, position);
    if (!TypeIndexValid(type) || a >= unsigned(m_SubTypeNames[size_t(type)].size()))
        return;
    const int count = TMaskDesc::sSubTypeCount(type);
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::ActivateAll() - Type idx: %1   SubType: %2").arg(type).arg(a));
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::ActivateAll() - Size: %1").arg(count));
    for (int i = 0; i < count; ++i)
        if (SSePa_MaskBufferParam* record = SubTypeRecord(type, i))
            record->bActive = record->bOccupied;
}

// Tells whether ActivateThisOnly would have a useful effect. An empty mask never qualifies. An
// occupied one qualifies if it is off, or if it is on together with at least one other; being the
// only active mask already gives false.
bool CSePa_MaskControls::CanActivateThisOnly(int type, int position) const
{
    const unsigned int a = SubTypeAt(type, position);
    if (!TypeIndexValid(type) || a >= unsigned(m_SubTypeNames[size_t(type)].size()))
        return false;
    const SSePa_MaskBufferParam* own = SubTypeRecord(type, int(a));
    if (own == nullptr || !own->bOccupied)
        return false;
    if (!own->bActive)
        return true;
    for (int i = 0; i < TMaskDesc::sSubTypeCount(type); ++i) {
        const SSePa_MaskBufferParam* record = SubTypeRecord(type, i);
        if (unsigned(i) != a && record != nullptr && record->bActive)
            return true;
    }
    return false;
}

// True as soon as one record has an active flag that differs from its occupied flag, which is
// exactly the case in which ActivateAll would change something.
bool CSePa_MaskControls::CanActivateAll(int type, int position) const
{
    const unsigned int a = SubTypeAt(type, position);
    if (!TypeIndexValid(type) || a >= unsigned(m_SubTypeNames[size_t(type)].size()))
        return false;
    for (int i = 0; i < TMaskDesc::sSubTypeCount(type); ++i) {
        const SSePa_MaskBufferParam* record = SubTypeRecord(type, i);
        if (record != nullptr && record->bActive != record->bOccupied)
            return true;
    }
    return false;
}

// Builds the context menu for a selector row, or returns null when there is none to show, as for
// the 3D type or a row outside the list. The caller has to delete the menu; the parent only
// catches what is left over.
QMenu* CSePa_MaskControls::CreateSubTypeMenu(int iCBIdx)
{
    const int type = CurrentType();
    if (!TypeIndexValid(type) || type == TMaskDesc::e3D || iCBIdx < 0 || iCBIdx >= m_pSubTypeSelector->count())
        return nullptr;
    const bool orderable = HasEditableSubTypes(type);
    const int n = m_pSubTypeSelector->count();
    // Visible and enabled are kept apart: the move and rename entries disappear for fixed types,
    // while for editable types they remain visible and are greyed out at the ends of the list. In
    // a list of five rows, row 0 allows only Down and Last, row 4 only First and Up.
    struct SMenuEntry
    {
        int iId;
        const char* szText;
        const char* szIcon;
        bool bVisible;
        bool bEnabled;
    };
    const SMenuEntry entries[] = {
        {eMENU_ACTIVATE_THIS, QT_TR_NOOP("Nur diese Maske aktivieren"), "SP_KontextMenuActivateThis", true,
         CanActivateThisOnly(type, iCBIdx)},
        {eMENU_ACTIVATE_ALL, QT_TR_NOOP("Alle belegte Maske aktivieren"), "SP_KontextMenuActivateAll", true,
         CanActivateAll(type, iCBIdx)},
        {eMENU_FIRST, QT_TR_NOOP("Position Anfang"), "SP_KontextMenu_First", orderable, orderable && iCBIdx > 0},
        {eMENU_UP, QT_TR_NOOP("Position Hoch"), "SP_KontextMenu_Up", orderable, orderable && iCBIdx > 0},
        {eMENU_DOWN, QT_TR_NOOP("Position Runter"), "SP_KontextMenu_Down", orderable, orderable && iCBIdx < n - 1},
        {eMENU_LAST, QT_TR_NOOP("Position Ende"), "SP_KontextMenu_Last", orderable, orderable && iCBIdx < n - 1},
        {eMENU_RENAME, QT_TR_NOOP("Umbenennen"), "SP_KontextMenu_Rename", orderable, orderable},
    };
    auto* menu = new QMenu(this);
    for (const SMenuEntry& entry : entries) {
        QAction* action = menu->addAction(GUI::ThemeIcon(QLatin1String(entry.szIcon)), tr(entry.szText));
        // The id travels with the action, so the caller can identify the choice without comparing
        // translated texts.
        action->setData(entry.iId);
        action->setVisible(entry.bVisible);
        action->setEnabled(entry.bEnabled);
    }
    return menu;
}

// Carries out a menu choice. It is separate from showing the menu, so the action can run without a
// popup.
void CSePa_MaskControls::RunSubTypeMenuAction(int id, int iCBIdx)
{
    const int type = CurrentType();
    if (!TypeIndexValid(type))
        return;
    switch (id) {
    case eMENU_FIRST:
        SetSubTypeItemPos(type, iCBIdx, 0);
        break;
    case eMENU_UP:
        ShiftSubTypeItem(type, iCBIdx, -1);
        break;
    case eMENU_DOWN:
        ShiftSubTypeItem(type, iCBIdx, +1);
        break;
    // The target is the last place of the stored order, size - 1, and not the selector's row
    // count.
    case eMENU_LAST:
        SetSubTypeItemPos(type, iCBIdx, int(m_SubTypeOrder[size_t(type)].size()) - 1);
        break;
    case eMENU_RENAME:
        RenameSubItem(type, iCBIdx);
        break;
    case eMENU_ACTIVATE_THIS:
        ActivateThisOnly(type, iCBIdx);
        break;
    case eMENU_ACTIVATE_ALL:
        ActivateAll(type, iCBIdx);
        break;
    default:
        // An unknown id leaves without a refresh.
        return;
    }
    // Forced, because the type stays the same and the unforced call would return at once. It fills
    // the selector again with the new order, names and state icons, and also makes a new
    // selection.
    OnTypeSelected(type, true);
}

// Shows the menu and runs the choice. exec blocks until the menu is closed and returns null when
// it was dismissed.
void CSePa_MaskControls::OnSubTypeContextMenu(int iCBIdx, QPoint GlobalPos)
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::OnSubTypeContextMenu() -> iCBIdx: %1").arg(iCBIdx));
    const int type = CurrentType();
    if (!TypeIndexValid(type) || type == TMaskDesc::e3D)
        return;
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::OnSubTypeContextMenu() -> TypeIdx: %1").arg(type));
    QMenu* menu = CreateSubTypeMenu(iCBIdx);
    if (menu == nullptr)
        return;
    // Gives the menu its final size before its height is used. It is placed that height above the
    // click point, so its lower edge ends at the cursor.
    menu->adjustSize();
    QAction* chosen = menu->exec(QPoint(GlobalPos.x(), GlobalPos.y() - menu->height()));
    // Read before the menu is released, since the chosen action belongs to the menu.
    const int id = chosen != nullptr ? chosen->data().toInt() : -1;
    menu->hide();
    menu->deleteLater();
    if (chosen == nullptr)
        return;
    // The drop-down list is closed first because the action that follows clears and refills the
    // selector.
    m_pSubTypeSelector->hidePopup();
    RunSubTypeMenuAction(id, iCBIdx);
}

// Writes the order of every type except 3D, which has a single entry, and the names of the
// editable types only. The names of the others come from the translation and would otherwise be
// frozen in the language in which the project was stored.
void CSePa_MaskControls::tSave(QSettings* settings) const
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::tSave()"));
    if (settings == nullptr)
        return;
    settings->beginGroup(QStringLiteral("SubTypes"));
    for (int type = 0; type < kTypeCount; ++type) {
        if (type == TMaskDesc::e3D)
            continue;
        settings->setValue(QStringLiteral("Order_%1").arg(TypeName(type)), QVariant::fromValue(m_SubTypeOrder[size_t(type)]));
        if (HasEditableSubTypes(type))
            settings->setValue(QStringLiteral("Name_%1").arg(TypeName(type)),
                               QVariant::fromValue(QList<QString>(m_SubTypeNames[size_t(type)])));
    }
    settings->endGroup();
}

// Reads the lists back one type at a time. Damage in one type resets that type alone, and a type
// with neither key keeps its current lists. ResetTypes is therefore the caller's way to start from
// the defaults when a project may contain no lists.
void CSePa_MaskControls::tLoad(QSettings* settings)
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::tLoad()"));
    if (settings == nullptr)
        return;
    // Repeated here because reading the values depends on it; a second call does nothing.
    RegisterSubTypeListTypes();
    settings->beginGroup(QStringLiteral("SubTypes"));
    for (int type = 0; type < kTypeCount; ++type) {
        if (type == TMaskDesc::e3D)
            continue;
        QList<unsigned int>& order = m_SubTypeOrder[size_t(type)];
        QStringList& names = m_SubTypeNames[size_t(type)];
        const QString orderKey = QStringLiteral("Order_%1").arg(TypeName(type));
        const QString nameKey = QStringLiteral("Name_%1").arg(TypeName(type));
        const bool hasOrder = settings->contains(orderKey);
        const bool hasNames = HasEditableSubTypes(type) && settings->contains(nameKey);
        if (!hasOrder && !hasNames)
            continue;

        // A whole list or nothing: the stored order must hold each of the
        // type's sub-type indices once (anything else could name a mask
        // twice or read past the names), the names must be as many and
        // sensible.
        bool sound = true;
        // Works on copies so that the members change only after both parts have passed. If just
        // the names are stored, the present order stays, and the other way round.
        QList<unsigned int> newOrder = order;
        if (hasOrder) {
            sound = SePaReadSubTypeOrder(settings->value(orderKey), &newOrder);
            // Sorting both lists turns the test into a comparison of contents. A stored 2, 0, 1
            // sorts to 0, 1, 2 and is accepted against that default; 0, 0, 2 and 0, 1 are refused
            // for a repeated and a missing index.
            QList<unsigned int> sortedOld = DefaultOrder(type), sortedNew = newOrder;
            std::sort(sortedOld.begin(), sortedOld.end());
            std::sort(sortedNew.begin(), sortedNew.end());
            sound = sound && sortedOld == sortedNew;
        }
        QStringList newNames = names;
        if (sound && hasNames) {
            const QVariant stored = settings->value(nameKey);
            // Checked on the variant's type, since toStringList would also turn a single text into
            // a list of one.
            sound = stored.metaType() == QMetaType::fromType<QStringList>();
            newNames = stored.toStringList();
            // The count must match because names are looked up by sub-type index.
            sound = sound && newNames.size() == names.size();
            for (const QString& name : newNames)
                sound = sound && !name.isEmpty() && name.size() <= kMaxSubTypeName;
        }
        if (!sound) {
            GUI::LogLine(QStringLiteral("CSePa_MaskControls::tLoad() -> Damaged sub-type list of %1: default order "
                                        "and names used.")
                             .arg(TypeName(type)));
            // Order and names fall back together, even if only one of them was bad, so that a
            // half-accepted state cannot arise. The continue stays inside the loop and still
            // reaches endGroup.
            order = DefaultOrder(type);
            names = DefaultNames(type);
            continue;
        }
        order = newOrder;
        names = newNames;
    }
    settings->endGroup();
}

// Connects undo and redo to the click of the buttons instead of to the slots. A click on a
// disabled button does nothing, so the shortcuts obey the same conditions that UpdatePanels
// applies. A null shortcut is skipped.
void CSePa_MaskControls::SetupShortcuts(CShortcutManager* manager)
{
    if (manager == nullptr)
        return;
    if (QShortcut* undo = manager->CreateShortcut(this, QStringLiteral("undo"), 0))
        connect(undo, &QShortcut::activated, m_pUndoButton, &QPushButton::click);
    if (QShortcut* redo = manager->CreateShortcut(this, QStringLiteral("redo"), 0))
        connect(redo, &QShortcut::activated, m_pRedoButton, &QPushButton::click);
}

// ---- update ------------------------------------------------------------------------------------

void CSePa_MaskControls::InitSubTypeSelector()
{
    const int type = CurrentType();
    // A mask to be opened counts only if it belongs to the type now shown; otherwise the first row
    // is selected.
    const bool openSet = TypeIndexValid(m_OpenMask.m_eType) && m_OpenMask.m_eType == type;
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::InitSubTypeSelector() -> Open index: %1")
                     .arg(TMaskDesc::sIndexOfSubType(m_OpenMask.m_eType, m_OpenMask.m_iSubType)));
    // clear, addItem and setCurrentIndex would each report an index change and select masks on the
    // way. With the signals blocked, the call at the end makes one selection with the final state.
    const QSignalBlocker blocker(m_pSubTypeSelector);
    m_pSubTypeSelector->clear();
    if (!TypeIndexValid(type))
        return;
    const int count = TMaskDesc::sSubTypeCount(type);
    m_pSubTypeSelector->setMaxVisibleItems(std::max(1, count));
    for (int pos = 0; pos < count; ++pos) {
        // Skips places past the end of the order and sub-types that are not enabled. Each row
        // stores its sub-type index as data, so later code can read the index from the row
        // whatever the display order is.
        const unsigned int index = SubTypeAt(type, pos);
        if (index == kNoSubType || !TMaskDesc::sIsEnabled(type, TMaskDesc::sSubTypeAt(type, int(index))))
            continue;
        m_pSubTypeSelector->addItem(QIcon(), SubTypeName(type, index), index);
    }
    int item = -1;
    if (openSet) {
        // The open mask carries an id; the rows store indices. The unsigned cast gives the search
        // value the same type as the stored data. An id that is unknown or not listed leaves item
        // at -1.
        const int open = TMaskDesc::sIndexOfSubType(type, m_OpenMask.m_iSubType);
        if (open >= 0)
            item = m_pSubTypeSelector->findData(unsigned(open));
    }
    if (item < 0 && m_pSubTypeSelector->count() > 0)
        item = 0;
    // An empty list ends here, and no selection is announced.
    if (item < 0)
        return;
    m_pSubTypeSelector->setCurrentIndex(item);
    // Called by hand since the blocked signal cannot do it. This also reports the mask again when
    // the row number is the same as before but the type has changed.
    OnSubTypeSelected(item);
}

// Clears the preview of the type just opened so that the image of the previous selection is not
// shown until the next update brings the right one.
void CSePa_MaskControls::InitTypeControls()
{
    const int type = CurrentType();
    if (type == TMaskDesc::eCOMPOSITE && m_pCOM_Thumbnail != nullptr)
        m_pCOM_Thumbnail->Clear();
    if (type == TMaskDesc::eTEXTURE && m_pTXT_Thumbnail != nullptr)
        m_pTXT_Thumbnail->Clear();
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::InitTypeControls() -> Num available layer FX: %1")
                     .arg(GUI::CountSelectableComboItems(m_pLayerFXSelector)));
}

// Refreshes the whole panel from the records. The flags concern only the image panels; everything
// else is set anew each time.
void CSePa_MaskControls::Update(quint32 flags)
{
    CSePa_MaskContainer* masks = Masks();
    const int type = CurrentType();
    if (masks != nullptr && TypeIndexValid(type))
        for (int i = 0; i < m_pSubTypeSelector->count(); ++i) {
            bool ok = false;
            const unsigned int index = m_pSubTypeSelector->itemData(i).toUInt(&ok);
            const SSePa_MaskBufferParam* record = ok ? SubTypeRecord(type, int(index)) : nullptr;
            // The icon marks active masks in the list. A row whose data is no number or whose mask
            // is missing shows the inactive icon.
            m_pSubTypeSelector->setItemIcon(i, record != nullptr && record->bActive ? m_IconActive : m_IconInactive);
        }
    UpdatePanels();
    UpdateImagePanels(flags);

    const CSePa_Painter* painter = Painter();
    const bool pickMask = painter != nullptr && painter->Mode() == CSePa_Painter::eMODE_PICK_MASK;
    const bool otherPage = m_pOwner != nullptr && m_pOwner->GetCentralPageIndex() != 0;
    // Locks the whole panel while a mask is being picked in the image or while the owner shows a
    // central page other than page 0. This overrides the states of the single controls set before.
    setEnabled(!pickMask && !otherPage);
}

// Derives the state of each control from the selected mask. The conditions build on each other:
// active means the mask is switched on, painted means it is active and also has content.
void CSePa_MaskControls::UpdatePanels()
{
    CSePa_MaskContainer* masks = Masks();
    const int type = CurrentType();
    // A copy, so the comparison with the copy source below does not depend on the container's own
    // object. Without a container it is a default description.
    const CSePa_MaskDescription selected = masks != nullptr ? masks->GetSelectedMask() : CSePa_MaskDescription();
    const bool valid = masks != nullptr && selected.isValid();
    // Without a valid selection the records are reset placeholders.
    const SSePa_MaskBufferParam placeholder;
    const SSePa_MaskEffectParam fresh;
    // The mask is dereferenced only for a valid selection; in the other case the references bind
    // to the local defaults, so the code below needs no further null checks for the records.
    const SSePa_MaskBufferParam& record = valid ? *masks->GetMask(selected).GetParam() : placeholder;
    const SSePa_MaskEffectParam* effectPtr = valid ? SelectedEffect() : nullptr;
    const SSePa_MaskEffectParam& effect = effectPtr != nullptr ? *effectPtr : fresh;
    const bool active = record.bActive;
    const bool painted = active && record.bOccupied;

    GUI::SetChecked(m_pActivateButton, active, true);
    m_pActivateButton->setIcon(GUI::ThemeIcon(active ? QStringLiteral("SP_MaskActive") : QStringLiteral("SP_MaskInActive")));
    m_pActivateButton->setEnabled(true);
    m_pIntensitySlider->SetValueRel(record.fIntensityRel, true);
    m_pIntensitySlider->SetEnabled(active);
    m_pRemoveButton->setEnabled(active);
    for (int i = 0; i < m_pSubTypeSelector->count(); ++i)
        GUI::SetComboItemSelectable(m_pSubTypeSelector, i, true);
    m_pTypeStack->SetActive(active);
    m_pLayerFXSelector->setEnabled(active);
    // The effect id is searched in the item data because the row of an id depends on how the list
    // was filled. An id that is not listed leaves the selector unchanged.
    const int fxEntry = m_pLayerFXSelector->findData(record.iLayerFX);
    if (fxEntry >= 0)
        GUI::SetCurrentIndex(m_pLayerFXSelector, fxEntry, true);

    // Plain paste needs only a copied mask, so it can fill an empty or inactive target. Combining
    // needs content to combine with and another source: right after copying mask A with A still
    // selected, plain paste is enabled and the three combining buttons are not.
    const bool canPaste = masks != nullptr && masks->CanPaste();
    const bool copyIsOther = canPaste && masks->GetCopiedMaskSource() != selected;
    m_pCopyButton->setEnabled(painted);
    for (GUI::CPushButton* button : m_PasteButtons)
        button->setEnabled(canPaste);
    for (GUI::CPushButton* button : m_CombinedPasteButtons)
        button->setEnabled(painted && copyIsOther);
    // Depth map, load and gradient are always available, since they can give an empty mask its
    // first content. Tools that transform existing content require a painted mask; invert requires
    // only an active one.
    m_pDepthmapButton->setEnabled(true);
    m_pUndoButton->setEnabled(active && masks->CanUndoRedo(0));
    m_pRedoButton->setEnabled(active && masks->CanUndoRedo(1));
    for (GUI::CPushButton* button : m_apOperationButtons)
        button->setEnabled(painted);
    m_pInvertButton->setEnabled(active);
    m_pClearButton->setEnabled(painted);
    for (GUI::CPushButton* button : m_apSmoothButtons)
        button->setEnabled(painted);
    m_pLoadButton->setEnabled(true);
    m_pSaveButton->setEnabled(painted);
    m_pAddGradientButton->setEnabled(true);

    // Compares against freshly built settings, so a defaults button is enabled only if pressing it
    // would change something.
    const bool differs = effect != fresh;
    // Besides filling its page, each type decides about the two shared controls above the page.
    // Standard and colour filter show the intensity alone, 3D shows neither, and composite,
    // texture and colorize show both. Both must be set in every branch, as the previous type may
    // have left them otherwise.
    switch (type) {
    case TMaskDesc::eSTANDARD:
        m_pIntensitySlider->show();
        m_pLayerFXSelector->hide();
        UpdateStandardControls(effect);
        break;
    case TMaskDesc::eCOMPOSITE:
        m_pIntensitySlider->show();
        m_pLayerFXSelector->show();
        break;
    case TMaskDesc::eTEXTURE:
        m_pIntensitySlider->show();
        m_pLayerFXSelector->show();
        break;
    case TMaskDesc::e3D:
        m_pIntensitySlider->hide();
        m_pLayerFXSelector->hide();
        Update3DControls(active, effect);
        break;
    case TMaskDesc::eCOLORFILTER:
        m_pIntensitySlider->show();
        m_pLayerFXSelector->hide();
        break;
    case TMaskDesc::eCOLORIZE:
        m_pIntensitySlider->show();
        m_pLayerFXSelector->show();
        m_pDstColor->SetColor(effect.ColCOLORIZE_DstColor);
        m_apColorizeSliders[0]->SetValueRel(effect.fCOLORIZE_Luminance, true);
        m_apColorizeSliders[1]->SetValueRel(effect.fCOLORIZE_Brightness, true);
        m_apColorizeSliders[2]->SetValueRel(effect.fCOLORIZE_Contrast, true);
        // Compared as 8-bit colour, the precision in which the reset value is given.
        m_pResetDstColor->setEnabled(active && effect.ColCOLORIZE_DstColor.rgba() != c_ColorizeResetColor.rgba());
        m_apDefaultsButtons[eDEFAULTS_COLORIZE]->setEnabled(active && differs);
        break;
    default:
        break;
    }
}

// Decides from the selector row whether the smart mode box applies. The row gives the index, the
// index gives the id, and HasSmartMode is asked for the id; with no row or no number the id is -1
// and the nested widget stays hidden.
void CSePa_MaskControls::UpdateStandardControls(const SSePa_MaskEffectParam& param)
{
    const int current = m_pSubTypeSelector->currentIndex();
    bool ok = false;
    const unsigned int index = current >= 0 ? m_pSubTypeSelector->itemData(current).toUInt(&ok) : kNoSubType;
    const int id = ok ? TMaskDesc::sSubTypeAt(TMaskDesc::eSTANDARD, int(index)) : -1;
    m_pStandardWidget->setVisible(id >= 0 && HasSmartMode(id));
    m_pSmartModeBox->SetChecked(param.bSTD_SmartMode, true);
    m_apDefaultsButtons[eDEFAULTS_STANDARD]->setEnabled(param != SSePa_MaskEffectParam());
}

// Forgets what the previews show, so that they are built anew at the next update even if the
// source seems the same. Without clearing the remembered source and texture, a comparison could
// take the emptied thumbnail for current.
void CSePa_MaskControls::ResetThumbnails()
{
    m_pCOM_Source = nullptr;
    m_COM_SourceSize = QSize();
    m_bCOM_SourceShown = false;
    // Different from -1, which OnRemove stores as the texture index, so the state after a removal
    // still counts as changed.
    m_iTXT_ShownTexture = -2;
    if (m_pCOM_Thumbnail != nullptr)
        m_pCOM_Thumbnail->Clear();
    if (m_pTXT_Thumbnail != nullptr)
        m_pTXT_Thumbnail->Clear();
}

// Fills the 3D page from the effect settings. The shared light widgets show the light in
// m_iSelectedLight only, while the row icons cover all lights.
void CSePa_MaskControls::Update3DControls(bool enabled, const SSePa_MaskEffectParam& p)
{
    for (int section = 0; section < e3D_SECTION_COUNT; ++section) {
        // IndexOfId is negative for a section without a button, which skips the disabled ones. For
        // the selected section the position in the group is the page number, and the page is
        // switched only if it is not current.
        const int index = m_p3DSectionButtons->IndexOfId(section);
        if (index >= 0 && m_p3DSectionButtons->GetSelectedId() == section && index != m_p3DSectionPages->currentIndex())
            m_p3DSectionPages->setCurrentIndex(index);
    }
    const float ambient[kAmbientSliders] = {p.fLIGHT_AmbientIntensityRel, p.fLIGHT_UVSmoothing,
                                            p.fLIGHT_ProtectWhiteIntensityRel, p.fLIGHT_ProtectBlackIntensityRel};
    for (int k = 0; k < kAmbientSliders; ++k) {
        m_apAmbientSliders[size_t(k)]->SetValueRel(ambient[k], true);
        m_apAmbientSliders[size_t(k)]->SetEnabled(enabled);
    }
    m_pAmbientColor->SetColor(p.ColLIGHT_AmbientColor);
    m_pPickAmbientColor->setEnabled(enabled);
    m_pAmbientColor->SetEnabled(enabled);
    m_pResetAmbientColor->setEnabled(enabled && !IsOpaqueWhite(p.ColLIGHT_AmbientColor));

    // The selector follows the member and not the reverse, so the selected light survives a change
    // of mask.
    GUI::SetCurrentIndex(m_pLightSelector, m_iSelectedLight, true);
    for (int i = 0; i < kLights && i < m_pLightSelector->count(); ++i)
        m_pLightSelector->setItemIcon(i, p.pbLIGHT_Active[i] ? m_IconActive : m_IconInactive);
    m_pLightSelector->setEnabled(enabled);

    // Without a valid light the shared widgets keep their last state. The array accesses below
    // depend on this check.
    if (ValidLight()) {
        const int k = m_iSelectedLight;
        const bool lightActive = p.pbLIGHT_Active[k];
        m_pActivateLight->setIcon(
            GUI::ThemeIcon(lightActive ? QStringLiteral("SP_MaskActive") : QStringLiteral("SP_MaskInActive")));
        GUI::SetChecked(m_pActivateLight, lightActive, true);
        const SSePa_MaskEffectParam fresh;
        // Removing a light resets it, so the button is of use only if the light differs from a
        // fresh one.
        m_pRemoveLight->setEnabled(p.LightDiffers(k, fresh));
        const float values[kLightSliders] = {p.pfLIGHT_IntensityRel[k], p.pfLIGHT_RadiusRel[k],
                                             p.pfLIGHT_SpecularityRel[k], p.pfLIGHT_GlowIntensityRel[k],
                                             p.pfLIGHT_DepthRel[k]};
        for (int s = 0; s < kLightSliders; ++s) {
            m_apLightSliders[size_t(s)]->SetValueRel(values[s], true);
            // Needs both the mask and the light to be on; the values are shown even when editing
            // is disabled.
            m_apLightSliders[size_t(s)]->SetEnabled(enabled && lightActive);
        }
        GUI::SetChecked(m_pDepthAdaptive, p.pbLIGHT_DepthAdaptive[k], true);
        // Searches the row of the stored type because the separator shifts the rows: type 1 is
        // found in row 2.
        GUI::SetCurrentIndex(m_pShadowType, m_pShadowType->findData(p.piLIGHT_ShadowType[k]), true);
        m_pLightColor->SetColor(p.pColLIGHT_Color[k]);
        m_pDepthAdaptive->setEnabled(enabled && lightActive);
        m_pShadowType->setEnabled(enabled && lightActive);
        m_pPickLightColor->setEnabled(enabled && lightActive);
        m_pLightColor->SetEnabled(enabled && lightActive);
        // Depends on the mask and the colour only, so the colour of an inactive light can be
        // reset.
        m_pResetLightColor->setEnabled(enabled && !IsOpaqueWhite(p.pColLIGHT_Color[k]));
    }
    const SSePa_MaskEffectParam fresh;
    m_p3DDefaults->setEnabled(enabled && p.LightsDiffer(fresh));
}

// ---- selection slots ---------------------------------------------------------------------------

void CSePa_MaskControls::OnTypeSelected(int iTypeIdx, bool bForce)
{
    if (!TypeIndexValid(iTypeIdx) || (!bForce && iTypeIdx == CurrentType()))
        return;
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::OnTypeSelected() -> %1 - Forced: %2")
                     .arg(iTypeIdx)
                     .arg(bForce ? QStringLiteral("Yes") : QStringLiteral("No")));
    // Set before the two Init calls, since both read the type through CurrentType. The check state
    // takes the button's position in the group, hence the conversion from the type.
    m_pTypeStack->m_iCurrentTypeIdx = iTypeIdx;
    m_pTypeButtons->UpdateCheckStates(m_pTypeButtons->IndexOfId(iTypeIdx));
    InitSubTypeSelector();
    InitTypeControls();
    // Sent last, when the selector has already announced the new mask, so that a receiver works
    // with the new selection.
    emit SigUpdate(16);
}

GUI::CPushButton* CSePa_MaskControls::TypeButton(int type) const
{
    return TypeIndexValid(type) ? m_apTypeButtons[size_t(type)] : nullptr;
}

// Decides which types the user may choose for a mode, a set of bits as given by
// SePaMaskCtlModeBit. The first pass hides all buttons, counts the types that are usable and
// wanted, and remembers the first of them.
void CSePa_MaskControls::InitTypeButtons(int mode)
{
    for (int type = 0; type < kTypeCount; ++type) {
        GUI::CPushButton* button = m_apTypeButtons[size_t(type)];
        if (button != nullptr)
            button->hide();
        bool enabled = false;
        for (int index = 0; index < TMaskDesc::sSubTypeCount(type) && !enabled; ++index)
            enabled = TMaskDesc::sIsEnabled(type, TMaskDesc::sSubTypeAt(type, index));
        if (!enabled || (mode & SePaMaskCtlModeBit(type)) == 0)
            continue;
        ++m_iOfferedTypes;
        if (!TypeIndexValid(m_iFirstOfferedType))
            m_iFirstOfferedType = type;
    }
    // With a single choice there is nothing to pick, so the buttons stay hidden; InitTypeSelector
    // opens the one offered type all the same.
    if (m_iOfferedTypes <= 1)
        return;
    // The same test as above, repeated because the total has to be known before the first button
    // is shown.
    for (int type = 0; type < kTypeCount; ++type) {
        bool enabled = false;
        for (int index = 0; index < TMaskDesc::sSubTypeCount(type) && !enabled; ++index)
            enabled = TMaskDesc::sIsEnabled(type, TMaskDesc::sSubTypeAt(type, index));
        if (enabled && (mode & SePaMaskCtlModeBit(type)) != 0 && m_apTypeButtons[size_t(type)] != nullptr)
            m_apTypeButtons[size_t(type)]->show();
    }
}

// Opens the starting type. A mask requested through m_OpenMask takes precedence over the first
// offered type; if neither is valid the panel is left as it is.
void CSePa_MaskControls::InitTypeSelector()
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::InitTypeSelector() -> Num available type(s): %1"
                                " - First available index: %2 - First enabled index: %3 - Open index: %4")
                     .arg(m_iAvailableTypes)
                     .arg(m_iFirstAvailableType)
                     .arg(m_iFirstOfferedType)
                     .arg(int(m_OpenMask.m_eType)));
    const int type = TypeIndexValid(m_OpenMask.m_eType) ? int(m_OpenMask.m_eType) : m_iFirstOfferedType;
    if (TypeIndexValid(type)) {
        GUI::SetChecked(m_apTypeButtons[size_t(type)], true, true);
        // Forced so that the selector and the page are filled even if this type was already
        // current when the panel was last hidden.
        OnTypeSelected(type, true);
    }
}

// Runs the start-up selection every time the panel is shown.
void CSePa_MaskControls::showEvent(QShowEvent* event)
{
    InitTypeSelector();
    if (m_p3DSectionButtons != nullptr)
        m_p3DSectionButtons->SelectIndex(0, true);
    // The request applies once. It must be cleared after InitTypeSelector, which reads it for the
    // type and again for the sub-type row; clearing it earlier would open the first mask instead,
    // and leaving it would reopen the same mask at the next show or menu action.
    m_OpenMask = CSePa_MaskDescription();
    CSePa_ScrollArea::showEvent(event);
}

void CSePa_MaskControls::OnTypeSelected(int iTypeIdx)
{
    OnTypeSelected(iTypeIdx, false);
}

// Translates a row into a mask description and announces it. The steps are row, stored index, id;
// the description holds the id. The selection is reported before painting is stopped, so a
// receiver of the second signal already finds the new mask chosen.
void CSePa_MaskControls::OnSubTypeSelected(int iCBIdx)
{
    const int type = CurrentType();
    if (!TypeIndexValid(type) || iCBIdx < 0 || iCBIdx >= m_pSubTypeSelector->count())
        return;
    const int index = m_pSubTypeSelector->itemData(iCBIdx).toInt();
    const int id = TMaskDesc::sSubTypeAt(type, index);
    const CSePa_MaskDescription description(TMaskDesc::EType(type), id);
    GUI::LogLine(QStringLiteral("OCSePa_MaskControls::OnSubTypeSelected() -> Type: %1   Index: %2")
                     .arg(type)
                     .arg(TMaskDesc::sIndexOfSubType(type, id)));
    emit SigSelected(description);
    emit SigStopPainting();
}

// Closes the light list once the pointer is over the image, where the open list would cover it.
void CSePa_MaskControls::OnImageEntered()
{
    if (m_pLightSelector != nullptr)
        m_pLightSelector->hidePopup();
}

// ---- parameter slots ---------------------------------------------------------------------------

void CSePa_MaskControls::Recalculate()
{
    // The result is computed first and the update requested afterwards, so a display that reacts
    // to the signal finds the new result. Without a painter the controls are still refreshed.
    if (CSePa_Painter* painter = Painter())
        painter->CalcResult(nullptr);
    emit SigUpdate(1);
}

// Stores the chosen blend mode by its id. Rows without an id, such as separators, are ignored.
void CSePa_MaskControls::OnLayerFXSelected(int iCBIdx)
{
    CSePa_MaskContainer* masks = Masks();
    if (!TypeIndexValid(CurrentType()) || iCBIdx < 0 || iCBIdx >= m_pLayerFXSelector->count())
        return;
    bool ok = false;
    int fx = m_pLayerFXSelector->itemData(iCBIdx).toInt(&ok);
    if (!ok || masks == nullptr || !masks->GetSelectedMask().isValid())
        return;
    // The dock's list and the engine agree on the ids; anything else is
    // stored as the plain layer.
    if (fx < 0 || fx > SSePa_MaskBufferParam::kLayerFXLast)
        fx = 0;
    GUI::LogLine(QStringLiteral("OCSePa_MaskControls::OnLayerFXSelected() -> Index: %1   FX: %2").arg(iCBIdx).arg(fx));
    masks->GetMask(masks->GetSelectedMask()).GetParam()->iLayerFX = fx;
    Recalculate();
}

// Takes the new state from the button, which the click has already flipped. The overlay is redrawn
// separately because CalcResult alone is not asked to do it.
void CSePa_MaskControls::OnActivate()
{
    CSePa_MaskContainer* masks = Masks();
    if (masks == nullptr || !masks->GetSelectedMask().isValid())
        return;
    masks->GetMask(masks->GetSelectedMask()).GetParam()->bActive = m_pActivateButton->isChecked();
    masks->RedrawOverlay();
    Recalculate();
}

// Deletes the mask together with its settings. No undo step is stored beforehand, so the question
// to the user is the only protection; m_fnAskRemove can answer it in place of the dialog.
void CSePa_MaskControls::OnRemove()
{
    CSePa_MaskContainer* masks = Masks();
    if (masks == nullptr || !masks->HasSelectedMask())
        return;
    const bool yes = m_fnAskRemove ? m_fnAskRemove()
                                   : GUI::SecurityQuery(this, tr("Maske Löschen"),
                                                        tr("Soll die Maske inklusive aller Einstellungen gelöscht werden?"),
                                                        tr("Ja"), tr("Nein"), true, true);
    if (!yes)
        return;
    // Runs while the selection and its settings are intact. The thumbnails are reset next, so they
    // cannot go on showing the removed image.
    RemoveImage();
    ResetThumbnails();
    masks->ClearUndoRedo(2);
    masks->ClearSelectedMask();
    // Clearing the mask deals with its content; the record with intensity, blend mode and active
    // flag is a separate object and is reset on its own.
    masks->GetMask(masks->GetSelectedMask()).GetParam()->Reset();
    if (SSePa_MaskEffectParam* effect = SelectedEffect()) {
        // The image and texture assignments are cleared one by one ahead of SetDefaults.
        // Common_OnDefaults calls SetDefaults without these lines, as it is meant for settings and
        // not for removing the source.
        effect->strCOM_ImagePath.clear();
        effect->bCOM_Tiling = false;
        effect->bCOM_AutoAspect = false;
        effect->iCOM_OriginalWidth = 0;
        effect->iCOM_OriginalHeight = 0;
        effect->iTXT_TextureIdx = -1;
        effect->SetDefaults();
    }
    Recalculate();
}

// Replaces the image of a composite mask by the checkerboard. Other types and slots without pixels
// are left alone. The image slot is chosen by sub-type index, the same number that addresses the
// effect settings.
void CSePa_MaskControls::RemoveImage()
{
    CSePa_MaskContainer* masks = Masks();
    CSePa_ImageContainer* images = m_pOwner != nullptr ? m_pOwner->GetImageContainer() : nullptr;
    if (masks == nullptr || images == nullptr || !masks->GetSelectedMask().isValid()
        || masks->GetSelectedMask().m_eType != TMaskDesc::eCOMPOSITE)
        return;
    const CSePa_MaskDescription& selected = masks->GetSelectedMask();
    CSePa_ImageBuffer& image = images->GetImage(unsigned(TMaskDesc::sIndexOfSubType(selected.m_eType, selected.m_iSubType)));
    if (image.GetRawData() == nullptr || image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return;
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::RemoveImage()"));
    image.SetCheckerboard();
}

void CSePa_MaskControls::OnIntensity()
{
    CSePa_MaskContainer* masks = Masks();
    if (masks == nullptr)
        return;
    // Without a valid selection the container hands out its placeholder.
    masks->GetMask(masks->GetSelectedMask()).GetParam()->fIntensityRel =
        std::clamp(m_pIntensitySlider->GetValueRel(), 0.0f, 1.0f);
    Recalculate();
}

// Writes through a reference obtained for the current selection, whereas most other slots go
// through SelectedEffect and stop at null.
void CSePa_MaskControls::STD_OnSmartMode()
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::STD_OnSmartMode()"));
    CSePa_MaskContainer* masks = Masks();
    if (masks == nullptr)
        return;
    masks->GetEffectParam(masks->GetSelectedMask()).bSTD_SmartMode = m_pSmartModeBox->isChecked();
    Recalculate();
}

// ---- mask tools --------------------------------------------------------------------------------

void CSePa_MaskControls::FinishTool(bool success)
{
    // Common end of the mask tools. A successful tool changed the mask, so the result is computed
    // again; after a failure only the controls are refreshed and the costly computation is saved.
    if (success)
        Recalculate();
    else
        emit SigUpdate(0);
}

// Runs a container function given as a member pointer with the common frame of log, undo and
// finish. A null name skips the log entry.
void CSePa_MaskControls::RunMaskTool(const char* name, bool withUndo, bool (CSePa_MaskContainer::*tool)())
{
    if (name != nullptr)
        GUI::LogLine(QStringLiteral("CSePa_MaskControls::%1()").arg(QLatin1String(name)));
    CSePa_MaskContainer* masks = Masks();
    if (masks == nullptr) {
        emit SigUpdate(0);
        return;
    }
    // The undo step has to be stored before the tool changes the mask. It is stored even if the
    // tool then fails, as success is known only afterwards.
    if (withUndo)
        masks->StoreUndo(true);
    FinishTool((masks->*tool)());
}

void CSePa_MaskControls::OnGetDepthmap()
{
    RunMaskTool(nullptr, true, &CSePa_MaskContainer::GetDepthmapToSelectedMask);
}

// Stores no undo step of its own, which would put a new entry into the very history it is stepping
// through. Redo differs only in the direction argument, 1 instead of 0, matching the CanUndoRedo
// queries in UpdatePanels.
void CSePa_MaskControls::OnUndo()
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::OnUndo()"));
    CSePa_MaskContainer* masks = Masks();
    FinishTool(masks != nullptr && masks->UndoRedo(0));
}

void CSePa_MaskControls::OnRedo()
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::OnRedo()"));
    CSePa_MaskContainer* masks = Masks();
    FinishTool(masks != nullptr && masks->UndoRedo(1));
}

// Does not use FinishTool: a failed operation ends silently, without an update signal.
void CSePa_MaskControls::PerformOperation(int operation, int strength)
{
    CSePa_MaskContainer* masks = Masks();
    if (masks == nullptr)
        return;
    masks->StoreUndo(true);
    if (masks->PerformOnSelectedMask(operation, strength))
        Recalculate();
}

// Translates a button position into an operation and its strength. Erode and dilate use the
// strengths 1 and 5 for the small and the large button; for gamma the decrease button passes the
// larger number, 1160, and the increase button 840.
void CSePa_MaskControls::OnOperation(int iOperation)
{
    static const int operations[kOperationButtons][2] = {
        {CSePa_MaskContainer::eOP_ERODE, 1},    {CSePa_MaskContainer::eOP_ERODE, 5},
        {CSePa_MaskContainer::eOP_DILATE, 1},   {CSePa_MaskContainer::eOP_DILATE, 5},
        {CSePa_MaskContainer::eOP_GAMMA, 1160}, {CSePa_MaskContainer::eOP_GAMMA, 840},
    };
    if (iOperation < 0 || iOperation >= kOperationButtons)
        return;
    PerformOperation(operations[iOperation][0], operations[iOperation][1]);
}

// Invert, clear and the smoothing steps recalculate whatever the tool said.
void CSePa_MaskControls::OnInvert()
{
    CSePa_MaskContainer* masks = Masks();
    if (masks != nullptr) {
        masks->StoreUndo(true);
        masks->InvertSelectedMask();
    }
    Recalculate();
}

// Clears the content only and can be undone; the settings and the active flag stay. OnRemove is
// the variant that resets those as well.
void CSePa_MaskControls::OnClear()
{
    CSePa_MaskContainer* masks = Masks();
    if (masks != nullptr) {
        masks->StoreUndo(true);
        masks->ClearSelectedMask();
    }
    Recalculate();
}

namespace {

// Shared by the three smoothing slots, which differ only in the level: 0 light, 1 strong, 2 very
// strong. Without a container it does nothing, and the slot still recalculates.
void SePaSmoothSelected(CSePa_MaskContainer* masks, int level)
{
    if (masks == nullptr)
        return;
    masks->StoreUndo(true);
    masks->SmoothSelectedMask(level);
}

} // namespace

void CSePa_MaskControls::OnSmoothLight()
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::OnSmoothLight()"));
    SePaSmoothSelected(Masks(), 0);
    Recalculate();
}

void CSePa_MaskControls::OnSmoothStrong()
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::OnSmoothStrong()"));
    SePaSmoothSelected(Masks(), 1);
    Recalculate();
}

void CSePa_MaskControls::OnSmoothVeryStrong()
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::OnSmoothVeryStrong()"));
    SePaSmoothSelected(Masks(), 2);
    Recalculate();
}

// The mask itself stays unchanged, so no result is computed. The update is needed because the
// paste buttons depend on what has been copied.
void CSePa_MaskControls::OnCopy()
{
    if (CSePa_MaskContainer* masks = Masks())
        masks->CopySelectedMask();
    emit SigUpdate(0);
}

// The mode range is tested in the same expression as the paste, so a number outside 0 to 3 never
// reaches the container and is treated as a failed paste.
void CSePa_MaskControls::OnPaste(int iMode)
{
    CSePa_MaskContainer* masks = Masks();
    if (masks == nullptr) {
        emit SigUpdate(0);
        return;
    }
    masks->StoreUndo(true);
    FinishTool(iMode >= 0 && iMode <= 3 && masks->PasteToSelectedMask(iMode));
}

// The dialog comes first: cancelling it leaves neither an undo step nor a recalculation. The
// chosen gradient is read from the dialog after it has closed, which works because the dialog
// object lives as long as the panel.
void CSePa_MaskControls::OnAddGradient()
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::OnAddGradient()"));
    if (m_pGradientDialog == nullptr || m_pGradientDialog->Show() != GUI::CDialog::eACCEPTED)
        return;
    CSePa_MaskContainer* masks = Masks();
    if (masks != nullptr) {
        masks->StoreUndo(true);
        masks->AddGradientToSelectedMask(m_pGradientDialog->m_iGradient);
    }
    Recalculate();
}

void CSePa_MaskControls::OnSave()
{
    if (CSePa_MaskContainer* masks = Masks())
        masks->SaveSelectedMask();
    emit SigUpdate(0);
}

// Loading replaces the content of the mask, so it stores an undo step, while OnSave needs none.
void CSePa_MaskControls::OnLoad()
{
    RunMaskTool(nullptr, true, &CSePa_MaskContainer::LoadToSelectedMask);
}

// ---- 3D page -----------------------------------------------------------------------------------

void CSePa_MaskControls::On3DSectioneChanged(int iSection)
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::On3DSectioneChanged(): %1").arg(iSection));
    // The page is not switched here; Update3DControls compares the group's selection with the
    // visible page and does it during the refresh.
    emit SigUpdate(0);
}

// Opens the colour wheel with an id that names the purpose: 1 ambient colour, 2 colour of the
// selected light, 3 colorize target. The answer carries the same id back to LGT_OnColorPicked or
// COLORIZE_OnDstColorPicked, so the numbers must agree in all these places.
void CSePa_MaskControls::LGT_OnPickAmbientColor()
{
    if (const SSePa_MaskEffectParam* effect = SelectedEffect())
        emit SigOpenColorWheel(1, effect->ColLIGHT_AmbientColor);
}

void CSePa_MaskControls::LGT_OnAmbientColorChanged()
{
    if (SSePa_MaskEffectParam* effect = SelectedEffect()) {
        effect->ColLIGHT_AmbientColor = m_pAmbientColor->GetColor();
        Recalculate();
    }
}

// Changes only the record. The colour element shows white once the refresh requested by
// Recalculate has passed through Update3DControls, which then also disables the reset button.
void CSePa_MaskControls::LGT_OnResetAmbientColor()
{
    if (SSePa_MaskEffectParam* effect = SelectedEffect()) {
        effect->ColLIGHT_AmbientColor = OpaqueWhite();
        Recalculate();
    }
}

// Reads the slider by its fixed position, 0 here and 1 to 3 in the three slots that follow. The
// ambient values are stored as the slider gives them, without the clamp that SetLightValue applies
// to the lights.
void CSePa_MaskControls::LGT_OnAmbientIntensity()
{
    if (SSePa_MaskEffectParam* effect = SelectedEffect()) {
        effect->fLIGHT_AmbientIntensityRel = m_apAmbientSliders[0]->GetValueRel();
        Recalculate();
    }
}

void CSePa_MaskControls::LGT_OnUVSmoothing()
{
    if (SSePa_MaskEffectParam* effect = SelectedEffect()) {
        effect->fLIGHT_UVSmoothing = m_apAmbientSliders[1]->GetValueRel();
        Recalculate();
    }
}

void CSePa_MaskControls::LGT_OnProtectWhiteIntensity()
{
    if (SSePa_MaskEffectParam* effect = SelectedEffect()) {
        effect->fLIGHT_ProtectWhiteIntensityRel = m_apAmbientSliders[2]->GetValueRel();
        Recalculate();
    }
}

void CSePa_MaskControls::LGT_OnProtectBlackIntensity()
{
    if (SSePa_MaskEffectParam* effect = SelectedEffect()) {
        effect->fLIGHT_ProtectBlackIntensityRel = m_apAmbientSliders[3]->GetValueRel();
        Recalculate();
    }
}

// Flips the stored flag instead of reading the button, so the record alone decides the new state
// and the button follows at the next refresh.
void CSePa_MaskControls::LGT_OnActivate()
{
    SSePa_MaskEffectParam* effect = SelectedEffect();
    if (effect == nullptr || !ValidLight())
        return;
    const int k = m_iSelectedLight;
    effect->pbLIGHT_Active[k] = !effect->pbLIGHT_Active[k];
    // Also stores the radius now shown, so the light is switched with the radius the user sees in
    // the slider.
    effect->pfLIGHT_RadiusRel[k] = m_apLightSliders[1]->GetValueRel();
    Recalculate();
}

// Only passes the row on for display; neither the selection nor any setting changes while the user
// moves through the list.
void CSePa_MaskControls::LGT_OnSelectorHighlighted(int iIdx)
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::LGT_OnSelectorHighlighted() -> Index: %1").arg(iIdx));
    emit SigHighlightLight(iIdx);
}

void CSePa_MaskControls::LGT_OnSelectorClosed()
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::LGT_OnSelectorClosed()"));
    emit SigHighlightLight(-1);
}

// Changes which light the widgets edit. Nothing in the picture depends on that, so a refresh
// without computation is enough. The range check protects the light arrays that are indexed by the
// member.
void CSePa_MaskControls::LGT_OnSelect(int iIdx)
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::LGT_OnSelect() -> Index: %1").arg(iIdx));
    if (iIdx < 0 || iIdx >= kLights)
        return;
    m_iSelectedLight = iIdx;
    emit SigUpdate(0);
}

// The number of lights is fixed, so removing means setting this one back to its defaults; the
// other lights keep their numbers.
void CSePa_MaskControls::LGT_OnRemove()
{
    SSePa_MaskEffectParam* effect = SelectedEffect();
    if (effect == nullptr || !ValidLight())
        return;
    if (!GUI::SecurityQuery(this, tr("Lichtquelle Löschen"), tr("Soll diese Lichtquelle wirklich gelöscht werden?"),
                            tr("Ja"), tr("Nein"), true, false))
        return;
    effect->SetLightDefaults(m_iSelectedLight);
    // The following refresh disables the remove button because the light no longer differs from a
    // fresh one. Moving the focus beforehand decides where it goes when that button can no longer
    // hold it.
    m_pActivateLight->setFocus();
    Recalculate();
}

void CSePa_MaskControls::LGT_OnPickColor()
{
    const SSePa_MaskEffectParam* effect = SelectedEffect();
    if (effect != nullptr && ValidLight())
        emit SigOpenColorWheel(2, effect->pColLIGHT_Color[m_iSelectedLight]);
}

void CSePa_MaskControls::LGT_OnColorChanged()
{
    SSePa_MaskEffectParam* effect = SelectedEffect();
    if (effect == nullptr || !ValidLight())
        return;
    effect->pColLIGHT_Color[m_iSelectedLight] = m_pLightColor->GetColor();
    Recalculate();
}

void CSePa_MaskControls::LGT_OnResetColor()
{
    SSePa_MaskEffectParam* effect = SelectedEffect();
    if (effect == nullptr || !ValidLight())
        return;
    effect->pColLIGHT_Color[m_iSelectedLight] = OpaqueWhite();
    Recalculate();
}

namespace {

// Stores one value of one light. The array is passed as a member pointer, so one function with one
// clamp serves all five sliders. The light number is not checked here; callers test ValidLight
// first.
void SetLightValue(SSePa_MaskEffectParam* effect, int light, float (SSePa_MaskEffectParam::*values)[SSePa_MaskEffectParam::kLights],
                   float value)
{
    (effect->*values)[light] = std::clamp(value, 0.0f, 1.0f);
}

} // namespace

void CSePa_MaskControls::LGT_OnIntensity()
{
    SSePa_MaskEffectParam* effect = SelectedEffect();
    if (effect == nullptr || !ValidLight())
        return;
    SetLightValue(effect, m_iSelectedLight, &SSePa_MaskEffectParam::pfLIGHT_IntensityRel, m_apLightSliders[0]->GetValueRel());
    Recalculate();
}

void CSePa_MaskControls::LGT_OnRadius()
{
    SSePa_MaskEffectParam* effect = SelectedEffect();
    if (effect == nullptr || !ValidLight())
        return;
    SetLightValue(effect, m_iSelectedLight, &SSePa_MaskEffectParam::pfLIGHT_RadiusRel, m_apLightSliders[1]->GetValueRel());
    Recalculate();
}

void CSePa_MaskControls::LGT_OnSpecularity()
{
    SSePa_MaskEffectParam* effect = SelectedEffect();
    if (effect == nullptr || !ValidLight())
        return;
    SetLightValue(effect, m_iSelectedLight, &SSePa_MaskEffectParam::pfLIGHT_SpecularityRel,
                  m_apLightSliders[2]->GetValueRel());
    Recalculate();
}

void CSePa_MaskControls::LGT_OnGlowIntensity()
{
    SSePa_MaskEffectParam* effect = SelectedEffect();
    if (effect == nullptr || !ValidLight())
        return;
    SetLightValue(effect, m_iSelectedLight, &SSePa_MaskEffectParam::pfLIGHT_GlowIntensityRel,
                  m_apLightSliders[3]->GetValueRel());
    Recalculate();
}

void CSePa_MaskControls::LGT_OnDepth()
{
    SSePa_MaskEffectParam* effect = SelectedEffect();
    if (effect == nullptr || !ValidLight())
        return;
    SetLightValue(effect, m_iSelectedLight, &SSePa_MaskEffectParam::pfLIGHT_DepthRel, m_apLightSliders[4]->GetValueRel());
    Recalculate();
}

// Reads the button, as its clicked signal arrives with the state already changed; LGT_OnActivate
// by contrast flips the record.
void CSePa_MaskControls::LGT_OnDepthAdaptive()
{
    SSePa_MaskEffectParam* effect = SelectedEffect();
    if (effect == nullptr || !ValidLight())
        return;
    effect->pbLIGHT_DepthAdaptive[m_iSelectedLight] = m_pDepthAdaptive->isChecked();
    Recalculate();
}

// Stores the shadow type of the selected light. The type is read from the item data, so the
// separator row, which has none, is rejected by the ok flag.
void CSePa_MaskControls::LGT_OnShadowTypeChanged(int iCBIdx)
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::LGT_OnShadowTypeChanged(): %1").arg(iCBIdx));
    SSePa_MaskEffectParam* effect = SelectedEffect();
    if (effect == nullptr || iCBIdx < 0 || iCBIdx >= m_pShadowType->count())
        return;
    bool ok = false;
    const int shadowType = m_pShadowType->itemData(iCBIdx).toInt(&ok);
    if (!ok || shadowType < 0 || shadowType > SSePa_MaskEffectParam::kShadowTypeMax)
        return;
    // Only a first choice since the defaults warns, and only when it casts shadows.
    if (shadowType != 0 && !effect->_bLIGHT_ShadowWarningShown_)
        GUI::Warning(this, tr("Warnung"), tr("Warnung: Die Schattenberechnung wurde erstmalig aktiviert."), tr("Ok"), true);
    // Set after every accepted choice, so choosing "off" first also uses up the warning. The flag
    // belongs to the mask's settings and not to the single light, and it is set even if no valid
    // light follows.
    effect->_bLIGHT_ShadowWarningShown_ = true;
    if (!ValidLight())
        return;
    effect->piLIGHT_ShadowType[m_iSelectedLight] = shadowType;
    Recalculate();
}

void CSePa_MaskControls::LGT_OnDefaults()
{
    SetSectionDefaults(e3D_SECTION_LIGHT);
}

// Resets one section after asking. Only the light section has settings to reset here; for any
// other number the call ends in a recalculation with unchanged values.
void CSePa_MaskControls::SetSectionDefaults(int section)
{
    SSePa_MaskEffectParam* effect = SelectedEffect();
    if (effect == nullptr)
        return;
    if (!GUI::SecurityQuery(this, tr("Einstellungen zurücksetzen"),
                            tr("Sollen die Einstellungen für diesen Bereich wirklich zurückgesetzt werden?"), tr("Ja"),
                            tr("Nein"), true, false))
        return;
    if (section == e3D_SECTION_LIGHT)
        effect->Set3DDefaults();
    Recalculate();
}

// Receives the answer of the colour wheel for ids 1 and 2. Other ids return before the
// recalculation, since the same signal can carry the answer for the colorize page. The light is
// the one selected now, not the one selected when the wheel was opened.
void CSePa_MaskControls::LGT_OnColorPicked(int iId, QColor color)
{
    SSePa_MaskEffectParam* effect = SelectedEffect();
    if (effect == nullptr)
        return;
    if (iId == 1)
        effect->ColLIGHT_AmbientColor = color;
    else if (iId == 2 && ValidLight())
        effect->pColLIGHT_Color[m_iSelectedLight] = color;
    else
        return;
    Recalculate();
}

// ---- Colorize page -----------------------------------------------------------------------------

void CSePa_MaskControls::COLORIZE_OnPickDstColor()
{
    if (const SSePa_MaskEffectParam* effect = SelectedEffect())
        emit SigOpenColorWheel(3, effect->ColCOLORIZE_DstColor);
}

// Writes the element's colour into the settings. Picking and resetting end in the same field, so
// the three ways of changing the colour differ only in where the value comes from.
void CSePa_MaskControls::COLORIZE_OnDstColorChanged()
{
    if (SSePa_MaskEffectParam* effect = SelectedEffect()) {
        effect->ColCOLORIZE_DstColor = m_pDstColor->GetColor();
        GUI::LogLine(QStringLiteral("CSePa_MaskControls::COLORIZE_OnDstColorChanged()"));
        Recalculate();
    }
}

void CSePa_MaskControls::COLORIZE_OnResetDstColor()
{
    if (SSePa_MaskEffectParam* effect = SelectedEffect()) {
        effect->ColCOLORIZE_DstColor = c_ColorizeResetColor;
        GUI::LogLine(QStringLiteral("CSePa_MaskControls::COLORIZE_OnResetDstColor()"));
        Recalculate();
    }
}

// Counterpart of LGT_OnColorPicked for id 3; the two divide the ids between them, so one answer
// changes one colour only.
void CSePa_MaskControls::COLORIZE_OnDstColorPicked(int iId, QColor color)
{
    if (iId != 3)
        return;
    if (SSePa_MaskEffectParam* effect = SelectedEffect()) {
        effect->ColCOLORIZE_DstColor = color;
        GUI::LogLine(QStringLiteral("CSePa_MaskControls::COLORIZE_OnDstColorPicked()"));
        Recalculate();
    }
}

// The value is clamped to 0 to 1 before it is stored, so the log entry shows what the settings
// hold and not the raw slider position. The brightness and contrast slots do the same with
// positions 1 and 2.
void CSePa_MaskControls::COLORIZE_OnLuminanceChanged()
{
    if (SSePa_MaskEffectParam* effect = SelectedEffect()) {
        effect->fCOLORIZE_Luminance = std::clamp(m_apColorizeSliders[0]->GetValueRel(), 0.0f, 1.0f);
        GUI::LogLine(QStringLiteral("CSePa_MaskControls::COLORIZE_OnLuminanceChanged() -> %1").arg(double(effect->fCOLORIZE_Luminance)));
        Recalculate();
    }
}

void CSePa_MaskControls::COLORIZE_OnBrightnessChanged()
{
    if (SSePa_MaskEffectParam* effect = SelectedEffect()) {
        effect->fCOLORIZE_Brightness = std::clamp(m_apColorizeSliders[1]->GetValueRel(), 0.0f, 1.0f);
        GUI::LogLine(QStringLiteral("CSePa_MaskControls::COLORIZE_OnBrightnessChanged() -> %1").arg(double(effect->fCOLORIZE_Brightness)));
        Recalculate();
    }
}

void CSePa_MaskControls::COLORIZE_OnContrastChanged()
{
    if (SSePa_MaskEffectParam* effect = SelectedEffect()) {
        effect->fCOLORIZE_Contrast = std::clamp(m_apColorizeSliders[2]->GetValueRel(), 0.0f, 1.0f);
        GUI::LogLine(QStringLiteral("CSePa_MaskControls::COLORIZE_OnContrastChanged() -> %1").arg(double(effect->fCOLORIZE_Contrast)));
        Recalculate();
    }
}

// Shared by the defaults buttons of the standard and colorize pages. It acts on the settings of
// the selected mask, so it needs no knowledge of the page it was pressed on. The painted content
// and the record with intensity and blend mode are not touched.
void CSePa_MaskControls::Common_OnDefaults()
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::Common_OnDefaults()"));
    SSePa_MaskEffectParam* effect = SelectedEffect();
    if (effect == nullptr)
        return;
    if (!GUI::SecurityQuery(this, tr("Einstellungen zurücksetzen"),
                            tr("Sollen die Einstellungen für diesen Bereich wirklich zurückgesetzt werden?"), tr("Ja"),
                            tr("Nein"), true, false))
        return;
    effect->SetDefaults();
    Recalculate();
}
