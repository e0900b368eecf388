/*
 * Builds and runs the RAW development dialog: groups of controls whose combined state is copied
 * into one settings record and handed to RawDevelopmentSettings. Widgets are created first, then
 * given their defaults, then wired, so that later changes of a control end in publishSettings,
 * which takes a fresh snapshot through settings() and the small accessors. White balance has its
 * own path, because the list, the colour bar and the spin box all feed setWhiteBalanceTemperature,
 * which owns the temperature value. Showing the dialog clears the confirmation flag and confirming
 * sets it; closing stores the control state, updates the operator dock and then emits closed.
 */
#include "gui/raw/hdr_raw_development_window.h"

#include "engine/display/mp_plots.h"
#include "engine/runtime/mp_colortemp.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_infodock_base.h"
#include "gui/widgets/hdr_slider.h"
#include "model/threadsafe_pixmap.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QMetaType>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

// Points to the window whose settings count as current. The constructor sets it only after the
// defaults are in place, publishSettings refuses to publish from another instance, and the
// destructor clears it only if it still points to the window being destroyed.
HDRRAWDevelopmentWindow* g_pRawDevelopmentWindow = nullptr;

namespace {

// One row of the white balance list. Two values of kelvin are markers and not temperatures: -1
// selects automatic and 0 identifies the hidden last row.
struct SWhiteBalancePreset
{
    // Translation key, looked up with tr() while the list is filled. The hidden row's text is used
    // as it stands.
    const char* text;
    // Stored in the list item's Qt::UserRole, from where whiteBalanceSelected(int) reads it back.
    // Row 9, for example, yields 5700.
    int kelvin;
};

// The last row stands for a temperature set by hand; it is never shown.
const SWhiteBalancePreset c_WhiteBalancePresets[] = {
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "automatisch"), -1},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Kerzenschein"), 1500},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Glühbirne 60 Watt"), 2680},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Glühbirne 100 Watt"), 2800},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Glühbirne 200 Watt"), 3000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Halogenlampe"), 3200},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Leuchtstofflampe"), 4000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Morgen-/Abendsonne"), 5000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Vor-/Nachmittagssonne"), 5500},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Mittagssonne"), 5700},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "bedeckter Himmel"), 7000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Nebel"), 8000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Blauer Himmel (Schatten)"), 9000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "nördliches Himmelslicht"), 15000},
    {"###invisible###", 0},
};

// The position in this table is the number stored as iColorspace, so reordering entries changes
// the meaning of a stored index. The table has 24 entries, and getColorspace clamps to
// kColorspaceCount - 1, so an added entry also needs that constant raised. The context string has
// to match the class name, because tr() searches there.
const char* const c_ColorspaceItems[] = {
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace sRGB"),           QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Adobe RGB"),       QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace ProPhoto RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Apple RGB"),      QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Best RGB"),        QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Wide Gamut RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Colormatch RGB"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace NTSC RGB"),        QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace PAL/SECAM RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Beta RGB"),       QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Bruce RGB"),       QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace CIE RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Don RGB 4"),      QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace ECI RGB"),         QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Ekta Space PS5"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace SMPTE-C RGB"),    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace sRGB-D65"),        QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Adobe RGB-D65"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Apple RGB-D65"),  QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Bruce RGB-D65"),   QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace PAL/SECAM RGB-D65"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace SMPTE-C RGB-D65"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace NTSC RGB-C"),     QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace CIE RGB-E")};

// As with the colour spaces, the position is the published number, here iScaleMethod. Index 4, the
// default set in defaultClicked, is "O-Spline".
const char* const c_ScaleItems[] = {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "1st order BSpline"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "bilinear"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "cubic bspline"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "cubic"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "O-Spline"),
                                    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "sinc filter")};

// Picks one of two pixel sizes by screen class: WindowSized(34, 42) gives 42 on a large screen and
// 34 otherwise. The choice is made once, while the widgets are built, so a later change of screen
// does not resize them.
int WindowSized(int small, int large)
{
    return GUI::IsLargeScreen() ? large : small;
}

} // namespace

// ---- the two small widgets ----

void HDRWhiteBalanceLabel::emitAt(QMouseEvent* event)
{
    // The width is the divisor below, so a label without any width emits nothing.
    const int w = width();
    if (w <= 0)
        return;
    // Maps the pointer position linearly onto the temperature range, using the label's own width
    // and not that of the rendered strip, since the pixmap is scaled to fit. On a label 410 pixels
    // wide, x = 205 gives kMinKelvin + kSpanKelvin / 2. During a drag x can be negative or larger
    // than the width; the receiving slot clamps the result.
    const float x = float(int(event->position().x()));
    emit valueSelected(HDRRAWDevelopmentWindow::kMinKelvin + HDRRAWDevelopmentWindow::kSpanKelvin * x / float(w));
}

// A single click already selects a value, without waiting for a movement or for the release of the
// button.
void HDRWhiteBalanceLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    emitAt(event);
}

// Makes the bar work like a slider: each move event sends a new value. Qt delivers move events
// only while a button is held, unless mouse tracking is switched on.
void HDRWhiteBalanceLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    emitAt(event);
}

// Adds a gotFocus signal, which QSpinBox lacks. The signal goes out after the base class has
// handled the event, so a receiver finds the spin box already in its focused state.
void HDRWhiteBalanceSpinBox::focusInEvent(QFocusEvent* event)
{
    setFocusPolicy(Qt::WheelFocus);
    QAbstractSpinBox::focusInEvent(event);
    emit gotFocus();
}

// ---- construction ----

HDRRAWDevelopmentWindow::HDRRAWDevelopmentWindow(QWidget* parent) : HDRInfoDialog(parent)
{
    // Registers the alias by name so that an f32 signal argument, as in valueSelected, can also
    // travel through a queued connection.
    qRegisterMetaType<f32>("f32");
    // Start with the automatic marker, so the member has a defined value before defaultClicked
    // runs the first real selection.
    m_fWhiteBalanceTemperature = -1.0f;
    setWindowIcon(GUI::ThemeIcon(QStringLiteral("rawdevelopment")));
    setWindowTitle(tr("RAW-Entwicklung tarvo"));
    // The dialog follows its layout's size hint and cannot be resized by hand, so it takes no room
    // for the groups that are hidden.
    m_pMainLayout->setSizeConstraint(QLayout::SetFixedSize);

    auto* rows = new QVBoxLayout();
    m_pMainLayout->addLayout(rows);
    buildImageTypeRow(rows);
    auto* columnsRow = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    auto* right = new QVBoxLayout();
    columnsRow->addLayout(left);
    columnsRow->addLayout(right);
    rows->addLayout(columnsRow);

    // The order of these calls is the order from top to bottom within each column. All of them
    // have to run before defaultClicked and connectPublishing, which use the created widgets
    // without checking for null.
    buildFramesGroup(left);
    buildScaleGroup(left);
    buildColorspaceGroup(left);
    buildWhiteBalanceGroup(left);
    buildRawOptionsGroup(right);
    buildDenoiseGroup(right);
    buildOptimizeGroup(right);
    buildAlignmentGroup(right);
    buildDeGhostGroup(right);
    rows->setAlignment(columnsRow, Qt::AlignHCenter | Qt::AlignBottom);
    buildBottomRow(rows);

    // The slot has an int and an f32 overload, so qOverload has to name the one wanted: here a row
    // number, below a temperature from the colour bar.
    connect(m_pWhiteBalanceListWidget, &QListWidget::currentRowChanged, this,
            qOverload<int>(&HDRRAWDevelopmentWindow::whiteBalanceSelected));
    connect(m_pWhiteBalanceSpinBox, &QAbstractSpinBox::editingFinished, this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxUpdated);
    connect(m_pWhiteBalanceLabel, &HDRWhiteBalanceLabel::valueSelected, this,
            qOverload<f32>(&HDRRAWDevelopmentWindow::whiteBalanceSelected));
    connect(m_pWhiteBalanceSpinBox, &HDRWhiteBalanceSpinBox::gotFocus, this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged);
    connect(m_pWhiteBalanceSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged);
    // Runs before the global pointer is set to this window, so the publishSettings calls it
    // triggers return without effect and no half-finished state gets out.
    defaultClicked();
    adjustSize();
    g_pRawDevelopmentWindow = this;
    m_pContinueButton->setFocus(Qt::OtherFocusReason);
    createInfoArea();
    // Comes after every group and createInfoArea, because the search for children finds only
    // widgets that exist at this moment.
    connectPublishing();
    // From here on publishSettings takes effect. The stored values are loaded after this point,
    // over the defaults, and the explicit publish at the end covers the case that loading changes
    // no control and therefore emits no signal.
    m_bBuilt = true;
    loadSettings(QStringLiteral("rawdev"));
    publishSettings();
}

// If a newer window has taken over the global pointer, destroying the older one must leave the
// published record alone. Only the current window resets it.
HDRRAWDevelopmentWindow::~HDRRAWDevelopmentWindow()
{
    if (g_pRawDevelopmentWindow == this) {
        g_pRawDevelopmentWindow = nullptr;
        RawDevelopmentSettings::Reset();
    }
}

// Translates the key at run time and wraps it in rich text, so that Qt formats the tooltip as
// HTML. Callers mark the literal with QT_TR_NOOP, as a translation tool cannot see a key that
// arrives in a variable.
QString HDRRAWDevelopmentWindow::tip(const char* key) const
{
    return QStringLiteral("<H4><p>") + tr(key) + QStringLiteral("</p></H4><p></p>");
}

// Creates a group of the common column width. With a null column the group is placed nowhere and
// the caller has to add it to a layout, as buildImageTypeRow does. The title and tooltip are
// untranslated keys.
QGroupBox* HDRRAWDevelopmentWindow::newGroup(const char* title, const char* tooltip, bool checkable,
                                             QVBoxLayout* column)
{
    auto* group = new QGroupBox(tr(title), this);
    group->setCheckable(checkable);
    // A checkable group starts switched on; defaultClicked later decides the real default for each
    // group.
    if (checkable)
        group->setChecked(true);
    group->setFixedWidth(450);
    group->setToolTip(tip(tooltip));
    if (column)
        column->addWidget(group);
    return group;
}

// Translates the three captions but takes unit and groove as finished strings, so a caller has to
// translate these itself if they need it. The remaining constructor arguments are the same for all
// sliders made here.
HDRSlider* HDRRAWDevelopmentWindow::newSlider(const char* title, const char* left, const char* right,
                                              const QString& unit, int minimum, int maximum, const QString& groove,
                                              const char* tooltip)
{
    auto* slider = new HDRSlider(this, tr(title), tr(left), tr(right), unit, minimum, maximum, 5, 1, false, groove,
                                 false, 1);
    slider->setToolTip(tip(tooltip));
    return slider;
}

void HDRRAWDevelopmentWindow::buildImageTypeRow(QVBoxLayout* rows)
{
    // The order of this table has to match the member list further down, because one loop index
    // serves both: entry 0 supplies the icon and tooltip of m_pImageTypeButton1.
    static const struct
    {
        const char* icon;
        const char* tooltip;
    } types[9] = {
        {"ImageType_01_Landschaft", QT_TR_NOOP("Tooltip ImageType Landschaft")},
        {"ImageType_02_Architektur", QT_TR_NOOP("Tooltip ImageType Architektur")},
        {"ImageType_03_Nachtaufnahme", QT_TR_NOOP("Tooltip ImageType Nachtaufnahme")},
        {"ImageType_04_Portrait", QT_TR_NOOP("Tooltip ImageType Portrait")},
        {"ImageType_05_Gewoelbe", QT_TR_NOOP("Tooltip ImageType alteGewölbe")},
        {"ImageType_06_Innenraum", QT_TR_NOOP("Tooltip ImageType Innenaufnahmen")},
        {"ImageType_07_Botanik", QT_TR_NOOP("Tooltip ImageType Botanik")},
        {"ImageType_08_Gewaesser", QT_TR_NOOP("Tooltip ImageType Gewaesser")},
        {"ImageType_09_Makroaufnahme", QT_TR_NOOP("Tooltip ImageType Makroaufnahme")},
    };
    auto* row = new QHBoxLayout();
    rows->addLayout(row);
    rows->setAlignment(row, Qt::AlignLeft);
    m_pImageTypeGroupBox = newGroup(QT_TR_NOOP("ImageType"), QT_TR_NOOP("Tooltip Groupbox ImageType"), false, nullptr);
    // Replaces the width of a single column set by newGroup, as this group sits above both
    // columns.
    m_pImageTypeGroupBox->setFixedWidth(906);
    row->addWidget(m_pImageTypeGroupBox);
    auto* layout = new QHBoxLayout(m_pImageTypeGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Holds the addresses of the member pointers, so the loop can create a button and store it in
    // the matching member in one step.
    GUI::CPushButton** members[9] = {&m_pImageTypeButton1, &m_pImageTypeButton2, &m_pImageTypeButton3,
                                     &m_pImageTypeButton4, &m_pImageTypeButton5, &m_pImageTypeButton6,
                                     &m_pImageTypeButton7, &m_pImageTypeButton8, &m_pImageTypeButton9};
    for (int i = 0; i < 9; ++i) {
        auto* b = new GUI::CPushButton(this, false);
        b->setIcon(GUI::ThemeIcon(QString::fromLatin1(types[i].icon)));
        b->setCheckable(true);
        b->setFixedSize(90, WindowSized(34, 42));
        b->setToolTip(tip(types[i].tooltip));
        // All nine buttons share one slot without an argument, so the slot itself has to find out
        // which of them was clicked.
        connect(b, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::imageTypeClicked);
        layout->addWidget(b);
        *members[i] = b;
    }
    // Hidden, but still built in full: defaultClicked unchecks all nine buttons, and settings()
    // asks for the image type on each snapshot.
    m_pImageTypeGroupBox->setVisible(false);
}

void HDRRAWDevelopmentWindow::buildFramesGroup(QVBoxLayout* column)
{
    m_pFramesGroupBox = newGroup(QT_TR_NOOP("Korrekturbilder"), QT_TR_NOOP("RAW Korrekturbilder Groupbox"), true, column);
    auto* layout = new QVBoxLayout(m_pFramesGroupBox);
    // Builds one line of label, path field and browse button. The widget parameters are references
    // to the member pointers, so the call fills the members directly, and the slot is passed as a
    // pointer to a member function.
    const auto row = [&](const char* text, QLabel*& label, GUI::CLineEdit*& edit, QPushButton*& button,
                         const char* editTip, const char* buttonTip, void (HDRRAWDevelopmentWindow::*slot)()) {
        auto* h = new QHBoxLayout();
        layout->addLayout(h);
        label = new QLabel(tr(text), this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFixedWidth(80);
        edit = new GUI::CLineEdit(0, QString(), this);
        edit->setToolTip(tip(editTip));
        edit->setFixedWidth(260);
        edit->setFixedHeight(WindowSized(26, 34));
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setAlignment(Qt::AlignCenter);
        button = new QPushButton(QStringLiteral("..."), this);
        button->setToolTip(tip(buttonTip));
        button->setFixedSize(60, WindowSized(26, 34));
        connect(button, &QPushButton::clicked, this, slot);
        h->addWidget(label);
        h->addWidget(edit);
        h->addWidget(button);
    };
    row(QT_TR_NOOP("Darkframe:"), m_pFramesDarkLabel, m_pFramesDarkLineEdit, m_pFramesDarkButton,
        QT_TR_NOOP("Tooltip DarkFramePath LineEdit"), QT_TR_NOOP("Tooltip DarkFrame PathSelect"),
        &HDRRAWDevelopmentWindow::darkFramePathSelected);
    row(QT_TR_NOOP("Flatframe:"), m_pFramesFlatLabel, m_pFramesFlatLineEdit, m_pFramesFlatButton,
        QT_TR_NOOP("Tooltip FlatFramePath LineEdit"), QT_TR_NOOP("Tooltip FlatFrame PathSelect"),
        &HDRRAWDevelopmentWindow::flatFramePathSelected);
    // The group is not shown, yet its fields have to exist because defaultClicked clears both of
    // them.
    m_pFramesGroupBox->setVisible(false);
}

void HDRRAWDevelopmentWindow::buildScaleGroup(QVBoxLayout* column)
{
    m_pScaleGroupBox = newGroup(QT_TR_NOOP("Skalierung"), QT_TR_NOOP("RAW Skalierung Groupbox"), false, column);
    auto* layout = new QHBoxLayout(m_pScaleGroupBox);
    // Holds a percentage and not a factor: 100 stands for the original size. The range keeps the
    // value between 10 and 900 even when it is set from code, since Qt clamps it.
    m_pScaleSpinBox = new GUI::CDoubleSpinBox(this);
    m_pScaleSpinBox->setToolTip(tip(QT_TR_NOOP("RAW Skalierung Spinbox")));
    m_pScaleSpinBox->setFixedWidth(80);
    m_pScaleSpinBox->setFixedHeight(WindowSized(24, 32));
    m_pScaleSpinBox->setDecimals(0);
    m_pScaleSpinBox->setRange(10.0, 900.0);
    m_pScaleSpinBox->setSingleStep(10.0);
    m_pScaleSpinBox->setAccelerated(true);
    m_pScaleSpinBox->setSuffix(QStringLiteral(" %"));
    m_pScaleSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_pScaleSpinBox);
    m_pScaleComboBox = new GUI::CComboBox(this, false);
    m_pScaleComboBox->setFixedWidth(325);
    m_pScaleComboBox->setFixedHeight(WindowSized(24, 32));
    m_pScaleComboBox->setToolTip(tip(QT_TR_NOOP("RAW Skalierung Methode")));
    // Items are added in table order, so the combo box index can be used directly as the method
    // number.
    for (const char* item : c_ScaleItems)
        m_pScaleComboBox->addItem(tr(item));
    m_pScaleComboBox->setMaxVisibleItems(6);
    layout->addWidget(m_pScaleComboBox, 0, Qt::AlignRight);
}

void HDRRAWDevelopmentWindow::buildColorspaceGroup(QVBoxLayout* column)
{
    m_pColorspaceGroupBox = newGroup(QT_TR_NOOP("Farbraum"), QT_TR_NOOP("RAW Farbraum Groupbox"), true, column);
    auto* layout = new QVBoxLayout(m_pColorspaceGroupBox);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pColorspaceComboBox = new GUI::CComboBox(this, false);
    m_pColorspaceComboBox->setFixedWidth(430);
    // On a normal screen the combo box keeps its natural height.
    if (GUI::IsLargeScreen())
        m_pColorspaceComboBox->setFixedHeight(32);
    m_pColorspaceComboBox->setToolTip(tip(QT_TR_NOOP("RAW Farbraum")));
    // Large enough to show all 24 entries without scrolling.
    m_pColorspaceComboBox->setMaxVisibleItems(24);
    for (const char* item : c_ColorspaceItems)
        m_pColorspaceComboBox->addItem(tr(item));
    layout->addWidget(m_pColorspaceComboBox);
}

void HDRRAWDevelopmentWindow::buildWhiteBalanceGroup(QVBoxLayout* column)
{
    m_pWhiteBalanceGroupBox =
        newGroup(QT_TR_NOOP("Weißabgleich"), QT_TR_NOOP("RAW WhiteBalance Groupbox"), true, column);
    auto* layout = new QVBoxLayout(m_pWhiteBalanceGroupBox);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pWhiteBalanceListWidget = new QListWidget(this);
    for (const SWhiteBalancePreset& p : c_WhiteBalancePresets) {
        // The marker row's text is no translation key, so it bypasses tr().
        const bool hidden = p.kelvin == 0;
        auto* item = new QListWidgetItem(hidden ? QString::fromLatin1(p.text) : tr(p.text));
        // The temperature travels with the item, so the selection code needs no second lookup in
        // the preset table.
        item->setData(Qt::UserRole, p.kelvin);
        m_pWhiteBalanceListWidget->addItem(item);
    }
    const int count = m_pWhiteBalanceListWidget->count();
    // The hidden row has to stay last, since both whiteBalanceSelected(int) and
    // selectHiddenWhiteBalanceRow address it as count - 1. A new preset therefore goes before it.
    m_pWhiteBalanceListWidget->item(count - 1)->setHidden(true);
    m_pWhiteBalanceListWidget->setFixedHeight(250);
    m_pWhiteBalanceListWidget->setToolTip(tip(QT_TR_NOOP("RAW WhiteBalance Listbox")));
    // Tints each row with the colour of its temperature. Row 0 is left out because its -1 is the
    // automatic marker and has no colour.
    for (int row = 1; row < count; ++row) {
        QListWidgetItem* item = m_pWhiteBalanceListWidget->item(row);
        float r = 0.0f, g = 0.0f, b = 0.0f;
        GetRGBFromTemperatur(item->data(Qt::UserRole).toFloat(), &r, &g, &b);
        // Scales the components from 0..1 to 0..255. The alpha of 64 is about a quarter of full
        // opacity, which keeps the text readable on the tint.
        item->setBackground(QColor(int(r * 255.0f), int(g * 255.0f), int(b * 255.0f), 64));
    }
    layout->addWidget(m_pWhiteBalanceListWidget);

    auto* panel = new QWidget(this);
    panel->setStyleSheet(QStringLiteral("background-color: transparent;"));
    panel->setFixedHeight(75);
    auto* grid = new QGridLayout(panel);
    m_pWhiteBalanceMinLabel = new QLabel(QStringLiteral("%1K").arg(1000, 0, 10, QLatin1Char(' ')), this);
    grid->addWidget(m_pWhiteBalanceMinLabel, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_pWhiteBalanceTextLabel = new QLabel(tr("Farbtemperatur") + QLatin1Char(' '), this);
    m_pWhiteBalanceTextLabel->setMinimumWidth(100);
    grid->addWidget(m_pWhiteBalanceTextLabel, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    m_pWhiteBalanceSpinBox = new HDRWhiteBalanceSpinBox(this);
    m_pWhiteBalanceSpinBox->setFixedWidth(WindowSized(50, 70));
    m_pWhiteBalanceSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The spin box clamps whatever is set to this range, so it cannot hold the -1 of the automatic
    // row. The member m_fWhiteBalanceTemperature is therefore the value to read.
    m_pWhiteBalanceSpinBox->setRange(int(kMinKelvin), int(kMaxKelvin));
    m_pWhiteBalanceSpinBox->setToolTip(tip(QT_TR_NOOP("RAW WhiteBalance Temperatur Slider")));
    m_pWhiteBalanceSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    grid->addWidget(m_pWhiteBalanceSpinBox, 0, 2, Qt::AlignLeft | Qt::AlignVCenter);
    m_pWhiteBalanceMaxLabel = new QLabel(QStringLiteral("%1K").arg(16500, 0, 10, QLatin1Char(' ')), this);
    grid->addWidget(m_pWhiteBalanceMaxLabel, 0, 3, Qt::AlignRight | Qt::AlignVCenter);
    m_pWhiteBalanceLabel = new HDRWhiteBalanceLabel(this);
    // Stretches the rendered strip to the label, so the strip's resolution and the label's size
    // may differ.
    m_pWhiteBalanceLabel->setScaledContents(true);
    // newGroup has fixed the group at 450 pixels, which makes the bar 410 pixels wide.
    m_pWhiteBalanceLabel->setFixedSize(m_pWhiteBalanceGroupBox->width() - 40, 30);
    m_pWhiteBalanceLabel->setStyleSheet(
        QStringLiteral("QLabel { border-style: solid; border-width: 2px; border-color: black; }"));
    grid->addWidget(m_pWhiteBalanceLabel, 1, 0, 1, 4, Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(panel);
}

void HDRRAWDevelopmentWindow::buildBottomRow(QVBoxLayout* rows)
{
    auto* row = new QHBoxLayout();
    rows->addLayout(row);
    m_pDefaultButton = new GUI::CPushButton(this, false);
    m_pDefaultButton->setIcon(GUI::ThemeIcon(QStringLiteral("SetDefault")));
    m_pDefaultButton->setFixedSize(WindowSized(34, 42), WindowSized(34, 42));
    m_pDefaultButton->setToolTip(tip(QT_TR_NOOP("RAW auf Standardwerte zurücksetzen")));
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::defaultClicked);
    row->addWidget(m_pDefaultButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    m_pShowAgainCheckBox = new QCheckBox(tr("Fenster immer anzeigen"), this);
    m_pShowAgainCheckBox->setToolTip(tip(QT_TR_NOOP("Tooltip Fenster immer anzeigen")));
    row->addWidget(m_pShowAgainCheckBox, 0, Qt::AlignHCenter | Qt::AlignBottom);
    m_pContinueButton = new GUI::CPushButton(this, false);
    m_pContinueButton->setIcon(GUI::ThemeIcon(QStringLiteral("Continue")));
    m_pContinueButton->setFixedSize(WindowSized(34, 42), WindowSized(34, 42));
    m_pContinueButton->setToolTip(tip(QT_TR_NOOP("RAW Bestätigen")));
    // The style comes from the main window, so without one the button keeps its normal look.
    if (g_pMainWindow)
        g_pMainWindow->setGreenButtonStyle(m_pContinueButton);
    connect(m_pContinueButton, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::confirmClicked);
    row->addWidget(m_pContinueButton, 0, Qt::AlignRight | Qt::AlignBottom);
}

// ---- publishing ----

void HDRRAWDevelopmentWindow::connectPublishing()
{
    // Every change of a control reaches the published record at once.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b->isCheckable())
            connect(b, &QAbstractButton::toggled, this, &HDRRAWDevelopmentWindow::publishSettings);
    // QGroupBox is no QAbstractButton, so the loop above does not reach the checkable groups and
    // they need a search of their own.
    for (QGroupBox* g : findChildren<QGroupBox*>())
        if (g->isCheckable())
            connect(g, &QGroupBox::toggled, this, &HDRRAWDevelopmentWindow::publishSettings);
    // Combo boxes are listed by hand, unlike buttons, groups and sliders, which are found by type.
    // A new combo box has to be added here, or its changes are not published until something else
    // publishes. The casts give the list one common element type.
    for (QComboBox* c : {static_cast<QComboBox*>(m_pScaleComboBox), static_cast<QComboBox*>(m_pColorspaceComboBox),
                         static_cast<QComboBox*>(m_pAlignmentMTBsizeComboBox),
                         static_cast<QComboBox*>(m_pAlignmentReduceArtifactsComboBox),
                         static_cast<QComboBox*>(m_pDeGhostLocalComboBox)})
        connect(c, &QComboBox::currentIndexChanged, this, &HDRRAWDevelopmentWindow::publishSettings);
    connect(m_pScaleSpinBox, &QDoubleSpinBox::valueChanged, this, &HDRRAWDevelopmentWindow::publishSettings);
    // Both signals of a slider lead to the same slot. A repeated call does no harm, because each
    // publish is a full snapshot and not a difference.
    for (HDRSlider* s : findChildren<HDRSlider*>()) {
        connect(s, &QAbstractSlider::valueChanged, this, &HDRRAWDevelopmentWindow::publishSettings);
        connect(s, &HDRSlider::valueUpdated, this, &HDRRAWDevelopmentWindow::publishSettings);
    }
}

// Does nothing until construction has finished, and nothing for a window that is not the current
// one. The slot takes no arguments, so signals with different parameters can all be connected to
// it.
void HDRRAWDevelopmentWindow::publishSettings()
{
    if (m_bBuilt && g_pRawDevelopmentWindow == this)
        RawDevelopmentSettings::Publish(settings());
}

// Reads the state from the widgets on every call and returns it by value, so the result does not
// follow later changes. Values inside a switched-off group are copied too; the group's own flag
// tells whether it is on. A new option needs a line here as well as its accessor.
SRawDevelopmentSettings HDRRAWDevelopmentWindow::settings() const
{
    SRawDevelopmentSettings s;
    s.bRAWNormalize = isRAWNormalize();
    s.bRAWjpgprvlum = isRAWjpgprvlum();
    s.bRAWOptimize = isRAWOptimize();
    s.bOrientation = isOrientation();
    s.dScale = getScale();
    s.iScaleMethod = getScaleMethod();
    s.bColorspace = isColorspace();
    s.iColorspace = getColorspace();
    s.bWhiteBalance = isWhiteBalance();
    s.fWhiteBalanceTemperature = getWhiteBalanceTemperature();
    s.bDenoise = isDenoise();
    s.iDenoiseQuality = getDenoiseQuality();
    s.fDenoiseSlider = getDenoiseSlider();
    s.bDenoiseDark = isDenoiseDark();
    s.bDenoiseHotPixel = isDenoiseHotPixel();
    s.bOptimize = isOptimize();
    s.bOptimizeExposure = isOptimizeExposure();
    s.bOptimizeDarkGrey = isOptimizeDarkGrey();
    s.bOptimizeLights = isOptimizeLights();
    s.bAlignment = isAlignment();
    s.iAlignQuality = getAlignQuality();
    s.bAlignmentDisplacement = isAlignmentDisplacement();
    s.bAlignmentRotate = isAlignmentRotate();
    s.bAlignmentZoom = isAlignmentZoom();
    s.bAlignmentDetail = isAlignmentDetail();
    s.bAlignmentMicroDetails = isAlignmentMicroDetails();
    s.fAlignmentSearchRadius = getAlignmentSearchRadiusSlider();
    s.fAlignmentAccuracy = getAlignmentAccuracySlider();
    s.bAlignmentAlignGenetic = isAlignmentAlignGenetic();
    s.bAlignmentAutoCrop = isAlignmentAutoCrop();
    s.iAlignmentReduceArtifacts = getAlignmentReduceArtifacts();
    s.bDeGhost = isDeGhost();
    s.bDeGhostLocal = isDeGhostLocal();
    s.iDeGhostLocalMethod = getDeGhostLocalMethod();
    s.fDeGhostBlend = getDeGhostBlendSlider();
    s.fDeGhostSlider = getDeGhostSlider();
    s.fDeGhostGradient = getDeGhostGradientSlider();
    s.fDeGhostGradientMinimum = getDeGhostGradientMinimumSlider();
    s.bDeGhostPanorama = isDeGhostPanorama();
    s.bShowAgain = isShowAgain();
    // Comes from the window's own state and not from a control, so whoever changes the flag has to
    // call publishSettings.
    s.bContinueConfirmed = m_bContinueConfirmed;
    s.iImageType = getImageType();
    return s;
}

// ---- white balance ----

void HDRRAWDevelopmentWindow::setWhiteBalanceTemperature(float fTemperature)
{
    // Reverses the mapping of emitAt: a temperature in the middle of the span gives 0.5. The
    // automatic marker -1 also arrives here, as the overload for list rows does not clamp.
    const float t = (fTemperature - kMinKelvin) / kSpanKelvin;
    std::vector<unsigned int> strip(size_t(kStripWidth) * kStripHeight, 0u);
    // The member takes the value the drawing function returns, not fTemperature itself. Callers
    // therefore copy the member into the spin box after the call.
    m_fWhiteBalanceTemperature =
        MP_UI_RenderTemperatureBar(strip.data(), kStripWidth, kStripHeight, kStripWidth, kMinKelvin, kMaxKelvin, t);
    // The image uses the memory of strip without copying it, so the vector has to outlive the
    // image. Each pixel is one 32-bit ARGB value, hence kStripWidth * 4 bytes per line.
    const QImage image(reinterpret_cast<const uchar*>(strip.data()), kStripWidth, kStripHeight, kStripWidth * 4,
                       QImage::Format_ARGB32);
    const CThreadSafePixmap pixmap = CreatePixmapThreadSafe(&image);
    m_pWhiteBalanceLabel->setPixmap(pixmap.m_Pixmap);
    // Needed here because no signal of the white balance list, bar or spin box is connected to
    // publishSettings.
    publishSettings();
}

void HDRRAWDevelopmentWindow::whiteBalanceSelected(int row)
{
    // Qt reports -1 when no row is current. The last row is refused as well: selecting it from
    // code fires this slot, and its stored 0 would otherwise overwrite the temperature just set by
    // hand.
    if (row < 0 || row >= m_pWhiteBalanceListWidget->count() - 1)
        return;
    setWhiteBalanceTemperature(m_pWhiteBalanceListWidget->item(row)->data(Qt::UserRole).toFloat());
    // Raises valueChanged, whose slot is empty, so the update does not come back as a new
    // selection.
    m_pWhiteBalanceSpinBox->setValue(int(m_fWhiteBalanceTemperature));
}

// Receives positions from the colour bar. NaN is turned away first, because std::clamp would pass
// it through; other values are limited to the range, which also covers a pointer dragged past
// either end of the bar.
void HDRRAWDevelopmentWindow::whiteBalanceSelected(f32 fValue)
{
    if (std::isnan(fValue))
        return;
    setWhiteBalanceTemperature(std::clamp(fValue, kMinKelvin, kMaxKelvin));
    // Takes the highlight off a preset that no longer matches. The temperature is stored
    // beforehand, and the list slot returns early for this row, so the value survives.
    selectHiddenWhiteBalanceRow();
    m_pWhiteBalanceSpinBox->setValue(int(m_fWhiteBalanceTemperature));
}

// Runs when editing ends by Enter or loss of focus. The spin box already shows the value, so only
// the bar, the stored temperature and the list need to follow.
void HDRRAWDevelopmentWindow::whiteBalanceSpinboxUpdated()
{
    setWhiteBalanceTemperature(float(m_pWhiteBalanceSpinBox->value()));
    selectHiddenWhiteBalanceRow();
}

// Connected to gotFocus and valueChanged. Since it does nothing, the setValue calls in the
// selection slots cannot start another round of updates.
void HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged()
{
    // A typed value takes effect when editing finishes.
}

// Shows that no preset is active. Callers set the temperature first, and the row change this
// triggers is then discarded by whiteBalanceSelected(int).
void HDRRAWDevelopmentWindow::selectHiddenWhiteBalanceRow()
{
    m_pWhiteBalanceListWidget->setCurrentRow(m_pWhiteBalanceListWidget->count() - 1);
}

// ---- showing and closing ----

void HDRRAWDevelopmentWindow::showEvent(QShowEvent* event)
{
    // Keep the dock's present text before replacing it with the help for this dialog; done() puts
    // it back.
    if (g_pInfoDock)
        m_strSavedInfoText = g_pInfoDock->infoHtml();
    // Each showing starts unconfirmed, so a confirmation from an earlier run does not carry over.
    m_bContinueConfirmed = false;
    QString help;
    help += tr("HDRRAWDevelopmentWindow tarvo Topic");
    help += tr("HDRRAWDevelopmentWindow tarvo");
    help += tr("HDRRAWDevelopmentWindow AllowScaling");
    help += tr("HDRRAWDevelopmentWindow Exif-Orientation");
    if (g_pInfoDock)
        g_pInfoDock->setInfoText(help);
    // The panorama state belongs to the engine, so the check box is refreshed from there on each
    // showing instead of keeping its last position.
    m_pDeGhostPanoramaCheckBox->setChecked(MP_GetPanoramaSource() == 1);
    // The flag above has no signal, and setChecked emits none when the state stays the same, so
    // the record has to be published explicitly.
    publishSettings();
    HDRInfoDialog::showEvent(event);
}

// Writes the panorama choice back to the engine; done() does not, so closing without this button
// leaves the engine's setting alone. The flag is set before publishing so that the record already
// carries the confirmation when the dialog closes.
void HDRRAWDevelopmentWindow::confirmClicked()
{
    MP_UI_SetPanoramaSource(m_pDeGhostPanoramaCheckBox->isChecked() ? 1 : 0);
    m_bContinueConfirmed = true;
    publishSettings();
    handDeGhostToOperatorDock();
    close();
}

void HDRRAWDevelopmentWindow::done(int r)
{
    // Restores the text saved in showEvent.
    if (g_pInfoDock)
        g_pInfoDock->setInfoText(m_strSavedInfoText);
    HDRInfoDialog::done(r);
    // Saving and the dock update come before the signal, so a receiver of closed finds both
    // finished. This happens for every result code, so the control state is stored even when the
    // dialog was not confirmed.
    saveSettings(QStringLiteral("rawdev"));
    handDeGhostToOperatorDock();
    emit closed();
}

// Passes no values along; the dock fetches them itself, so the settings have to be up to date
// before this call.
void HDRRAWDevelopmentWindow::handDeGhostToOperatorDock()
{
    if (g_pOperatorDock)
        g_pOperatorDock->SetDeGhostValuesFromRAWDevelopment();
}

// Does the same as the default button and also stores the result and informs the dock at once,
// which otherwise happens when the dialog closes.
void HDRRAWDevelopmentWindow::resetCalcSettings()
{
    defaultClicked();
    saveSettings(QStringLiteral("rawdev"));
    handDeGhostToOperatorDock();
}

void HDRRAWDevelopmentWindow::darkFramePathSelected()
{
    if (!g_pMainWindow)
        return;
    const QString path = g_pMainWindow->askImageFileNameWithTitle(tr("Darkframe auswaehlen"));
    // An empty answer, as when no file is chosen, keeps the path entered before.
    if (!path.isEmpty())
        m_pFramesDarkLineEdit->setText(path);
}

void HDRRAWDevelopmentWindow::flatFramePathSelected()
{
    if (!g_pMainWindow)
        return;
    const QString path = g_pMainWindow->askImageFileNameWithTitle(tr("Flatframe auswaehlen"));
    // Same rule as for the dark frame: only a non-empty path replaces the text.
    if (!path.isEmpty())
        m_pFramesFlatLineEdit->setText(path);
}

// ---- defaults ----

void HDRRAWDevelopmentWindow::defaultClicked()
{
    m_pScaleSpinBox->setValue(100.0);
    m_pScaleComboBox->setCurrentIndex(4);
    m_pFramesGroupBox->setChecked(false);
    m_pFramesDarkLineEdit->setText(QString());
    m_pFramesFlatLineEdit->setText(QString());
    m_pDeGhostBlendSlider->resetToDefault();
    m_pShowAgainCheckBox->setChecked(false);
    m_pOrientationCheckBox->setChecked(true);
    m_pRAWjpgprvlumCheckBox->setChecked(true);
    m_pRAWOptimizeCheckBox->setChecked(false);
    m_pRAWNormalizeCheckBox->setChecked(true);
    m_pAlignmentMTBsizeComboBox->setCurrentIndex(1);
    // Going through index 1 first makes 2 a real change each time. Setting 2 alone would emit no
    // currentIndexChanged if it was already selected.
    m_pAlignmentMTBsizeComboBox->setCurrentIndex(2);
    for (int n = 1; n <= 8; ++n)
        deGhostGradientButton(n)->setChecked(false);
    m_pDeGhostGradientSlider->resetToDefault();
    m_pDeGhostGradientMinimumSlider->resetToDefault();
    for (int n = 1; n <= 9; ++n)
        imageTypeButton(n)->setChecked(false);
    m_pColorspaceGroupBox->setChecked(false);
    // Preselects Adobe RGB, though the group itself is off by default.
    m_pColorspaceComboBox->setCurrentIndex(1);
    m_pWhiteBalanceGroupBox->setChecked(false);
    m_pWhiteBalanceListWidget->setCurrentRow(0);
    // setCurrentRow emits nothing if row 0 is already current, so the slot is called directly to
    // make sure that the automatic value is set and the bar is drawn.
    whiteBalanceSelected(0);
    m_pDenoiseQualityButton1->setChecked(false);
    m_pDenoiseQualityButton2->setChecked(true);
    m_pDenoiseQualityButton3->setChecked(false);
    m_pDenoiseGroupBox->setChecked(false);
    m_pDenoiseSlider->resetToDefault();
    m_pDenoiseDarkCheckBox->setChecked(true);
    m_pDenoiseHotPixelCheckBox->setChecked(false);
    m_pOptimizeGroupBox->setChecked(true);
    m_pOptimizeExposureCheckBox->setChecked(true);
    m_pOptimizeDarkGreyCheckBox->setChecked(false);
    m_pOptimizeLightsCheckBox->setChecked(false);
    m_pOptimizeUseSensorDataCheckBox->setChecked(true);
    m_pAlignmentGroupBox->setChecked(true);
    // Checks only the third of the five quality buttons; the comparison unchecks the other four in
    // the same pass.
    for (int n = 1; n <= 5; ++n)
        alignQualityButton(n)->setChecked(n == 3);
    m_pAlignmentDisplacementCheckBox->setChecked(true);
    m_pAlignmentRotateCheckBox->setChecked(false);
    m_pAlignmentZoomCheckBox->setChecked(true);
    m_pAlignmentDetailCheckBox->setChecked(false);
    m_pAlignmentMicroDetailsCheckBox->setChecked(false);
    m_pAlignmentAccuracySlider->resetToDefault();
    m_pAlignmentSearchRadiusSlider->resetToDefault();
    m_pAlignmentAlignGeneticCheckBox->setChecked(true);
    m_pAlignmentAutoCropCheckBox->setChecked(true);
    m_pAlignmentReduceArtifactsComboBox->setCurrentIndex(6);
    m_pDeGhostGroupBox->setChecked(false);
    m_pDeGhostLocalCheckBox->setChecked(true);
    m_pDeGhostLocalComboBox->setCurrentIndex(2);
    m_pDeGhostSlider->resetToDefault();
    // Applied once the de-ghosting group, check box, method and sliders have their defaults, so
    // that it works on their final state.
    applyDeGhostLocalRule();
    publishSettings();
}

// ---- accessors ----

bool HDRRAWDevelopmentWindow::isRAWjpgprvlum() const { return m_pRAWjpgprvlumCheckBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isRAWNormalize() const { return m_pRAWNormalizeCheckBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isRAWOptimize() const { return m_pRAWOptimizeCheckBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isOrientation() const { return m_pOrientationCheckBox->isChecked(); }
// Returns the percentage as shown, so 100.0 and not 1.0 for the original size.
double HDRRAWDevelopmentWindow::getScale() const { return m_pScaleSpinBox->value(); }

int HDRRAWDevelopmentWindow::getScaleMethod() const
{
    // An empty selection has index -1 and becomes 0; an index past the last known method becomes
    // the last one. The record thus holds a valid method number.
    return std::clamp(m_pScaleComboBox->currentIndex(), 0, SRawDevelopmentSettings::kScaleMethodCount - 1);
}

bool HDRRAWDevelopmentWindow::isColorspace() const { return m_pColorspaceGroupBox->isChecked(); }

int HDRRAWDevelopmentWindow::getColorspace() const
{
    // With 24 colour spaces as in the table, -1 becomes 0, and an index that exceeds the count
    // ends at the last allowed entry.
    return std::clamp(m_pColorspaceComboBox->currentIndex(), 0, SRawDevelopmentSettings::kColorspaceCount - 1);
}

bool HDRRAWDevelopmentWindow::isWhiteBalance() const { return m_pWhiteBalanceGroupBox->isChecked(); }
// Returns the stored value and not that of the spin box, which holds only whole numbers within its
// range. The result does not depend on whether the white balance group is switched on;
// isWhiteBalance answers that.
float HDRRAWDevelopmentWindow::getWhiteBalanceTemperature() const { return m_fWhiteBalanceTemperature; }
bool HDRRAWDevelopmentWindow::isDenoise() const { return m_pDenoiseGroupBox->isChecked(); }
float HDRRAWDevelopmentWindow::getDenoiseSlider() const { return m_pDenoiseSlider->valueRel(); }
bool HDRRAWDevelopmentWindow::isDenoiseDark() const { return m_pDenoiseDarkCheckBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isDenoiseHotPixel() const { return m_pDenoiseHotPixelCheckBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isOptimize() const { return m_pOptimizeGroupBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isOptimizeExposure() const { return m_pOptimizeExposureCheckBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isOptimizeDarkGrey() const { return m_pOptimizeDarkGreyCheckBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isOptimizeLights() const { return m_pOptimizeLightsCheckBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isAlignment() const { return m_pAlignmentGroupBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isAlignmentDisplacement() const { return m_pAlignmentDisplacementCheckBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isAlignmentRotate() const { return m_pAlignmentRotateCheckBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isAlignmentZoom() const { return m_pAlignmentZoomCheckBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isAlignmentDetail() const { return m_pAlignmentDetailCheckBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isAlignmentMicroDetails() const { return m_pAlignmentMicroDetailsCheckBox->isChecked(); }
float HDRRAWDevelopmentWindow::getAlignmentSearchRadiusSlider() const { return m_pAlignmentSearchRadiusSlider->valueRel(); }
float HDRRAWDevelopmentWindow::getAlignmentAccuracySlider() const { return m_pAlignmentAccuracySlider->valueRel(); }
bool HDRRAWDevelopmentWindow::isAlignmentAlignGenetic() const { return m_pAlignmentAlignGeneticCheckBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isAlignmentAutoCrop() const { return m_pAlignmentAutoCropCheckBox->isChecked(); }

int HDRRAWDevelopmentWindow::getAlignmentReduceArtifacts() const
{
    // Limits the index in the same way as the other combo boxes. The default index 6 passes
    // unchanged only while kReduceArtifactsCount is at least 7.
    return std::clamp(m_pAlignmentReduceArtifactsComboBox->currentIndex(), 0,
                      SRawDevelopmentSettings::kReduceArtifactsCount - 1);
}

bool HDRRAWDevelopmentWindow::isDeGhost() const { return m_pDeGhostGroupBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isDeGhostLocal() const { return m_pDeGhostLocalCheckBox->isChecked(); }

int HDRRAWDevelopmentWindow::getDeGhostLocalMethod() const
{
    // Without a selection the first method is reported, so the published number is not negative.
    return std::clamp(m_pDeGhostLocalComboBox->currentIndex(), 0,
                      SRawDevelopmentSettings::kDeGhostLocalMethodCount - 1);
}

float HDRRAWDevelopmentWindow::getDeGhostBlendSlider() const { return m_pDeGhostBlendSlider->valueRel(); }
float HDRRAWDevelopmentWindow::getDeGhostSlider() const { return m_pDeGhostSlider->valueRel(); }
float HDRRAWDevelopmentWindow::getDeGhostGradientSlider() const { return m_pDeGhostGradientSlider->valueRel(); }

float HDRRAWDevelopmentWindow::getDeGhostGradientMinimumSlider() const
{
    return m_pDeGhostGradientMinimumSlider->valueRel();
}

bool HDRRAWDevelopmentWindow::isDeGhostPanorama() const { return m_pDeGhostPanoramaCheckBox->isChecked(); }
bool HDRRAWDevelopmentWindow::isShowAgain() const { return m_pShowAgainCheckBox->isChecked(); }
