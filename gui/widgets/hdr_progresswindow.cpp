/*
 * Shows the progress of a running calculation in an application-modal window with a bar, a log and
 * buttons to continue or stop. InstallFactory registers the functions through which progress code
 * creates the window, asks for the progress option and reports errors. Messages then arrive in
 * receiveMessage, while showErrorPrompt and enableCancel swap the waiting icon for a button and
 * have placeWindow refit the window. The placements are shared by successive windows, so a new one
 * can open where an earlier one stood.
 */
#include "gui/widgets/hdr_progresswindow.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/screen.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "foundation/progress_errors.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/windows/hdr_options_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMoveEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must be used at global namespace scope.
static void RegisterProgressIcons()
{
    Q_INIT_RESOURCE(progress_icons);
}

namespace {

// Where the program's progress windows were placed, while it runs.
QRect s_FirstPlacement(QPoint(-1, -1), QSize(-1, -1));
// A width of -1 marks a placement as unset. moveEvent fills the first one while it is negative and
// later stores differing frames in the second, which placeWindow uses once its width is at least
// 1.
QRect s_UserPlacement(QPoint(-1, -1), QSize(-1, -1));
// Borrowed, never deleted here; null means nothing is recorded. Whoever sets a record must reset
// it through SetRecord before the record goes away, because windows append titles and texts to it.
HDRProgressWindow::SRecord* s_pRecord = nullptr;

// The STYLE_ tokens are not Qt style sheet syntax, so this text and the two below must pass
// through GUI::ResolveStyleSheet before they reach a widget.
const char* const c_szLogStyle =
    "QTextEdit { border: 1px solid #STYLE_BORDERCOLOR; background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop:0 #STYLE_BACKGROUND+3, stop:1 #STYLE_BACKGROUND+2) } QScrollBar:vertical { border: 1px solid "
    "#STYLE_BORDERCOLOR; background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop:0 #STYLE_BACKGROUND+3, "
    "stop:1 #STYLE_BACKGROUND+2); width: 11px; margin: 22px 0 22px 0; } QScrollBar::handle:vertical { border: "
    "1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS-2; background: qlineargradient(x1: 0, y1: "
    "0, x2: 1, y2: 0, stop: 0 #STYLE_MAINCOLOR-2, stop: 0.5 #STYLE_MAINCOLOR, stop: 1 #STYLE_MAINCOLOR-1); "
    "min-height: 20px; } QScrollBar::handle:vertical:hover { border: 1px solid #STYLE_BORDERCOLOR; "
    "border-radius: STYLE_BORDERRADIUS-2; background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 "
    "#STYLE_MAINCOLOR, stop: 0.5 #STYLE_MAINCOLOR+2, stop: 1 #STYLE_MAINCOLOR+1); min-height: 20px; } "
    "QScrollBar::add-line:vertical { border: 1px solid #STYLE_BORDERCOLOR+1; border-radius: "
    "STYLE_BORDERRADIUS-2; background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop:0 "
    "#STYLE_BACKGROUND+6, stop:1 #STYLE_BACKGROUND+3); height: 20px; subcontrol-position: bottom; "
    "subcontrol-origin: margin; } QScrollBar::sub-line:vertical { border: 1px solid #STYLE_BORDERCOLOR+1; "
    "border-radius: STYLE_BORDERRADIUS-2; background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop:0 "
    "#STYLE_BACKGROUND+3, stop:1 #STYLE_BACKGROUND+6); height: 20px; subcontrol-position: top; "
    "subcontrol-origin: margin; } QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical { border: "
    "1px solid #STYLE_BORDERCOLOR+1; width: 3px; height: 3px; background: white; } "
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }";

// The constructor searches for the exact text "font: bold 16px" to shrink the font on smaller
// screens. If it is reworded here but not there, the replacement silently finds nothing and the
// large font remains.
const char* const c_szProgressBarStyle =
    "QProgressBar { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND, stop: "
    "0.50 #STYLE_BACKGROUND+1, stop: 1.0 #STYLE_BACKGROUND); border: 1px solid #STYLE_BORDERCOLOR; "
    "border-radius: STYLE_BORDERRADIUS; color: #STYLE_PROBARTEXTCOL; font: bold 16px; text-align: center; } "
    "QProgressBar::chunk { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_MAINCOLOR-1, stop: 0.50 #STYLE_MAINCOLOR+3, stop: 1.0 #STYLE_MAINCOLOR-2);  border-radius: "
    "STYLE_BORDERRADIUS-2; margin:  2px;  color: #STYLE_PROBARTEXTCOL; }";

// Among equally specific rules the last one wins, so :pressed has to stay behind :hover and
// :checked; a button pressed with the mouse is hovered too and would otherwise keep the hover
// colours.
const char* const c_szButtonStyle =
    "QPushButton { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+3, "
    "stop: 1 #STYLE_BACKGROUND+2); border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS-1;  "
    "color: #STYLE_TEXTCOLOR+1; } QPushButton:disabled { background-color: qlineargradient(x1: 0, y1: 0, x2: "
    "0, y2: 1, stop: 0 #STYLE_BACKGROUND+4, stop: 1 #STYLE_BACKGROUND+5); border: 1px solid "
    "#STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR-4; } QPushButton:hover "
    "{ background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR, stop: 1 "
    "#STYLE_MAINCOLOR+1); border: 1px solid #STYLE_MAINCOLOR+3; border-radius: STYLE_BORDERRADIUS-1;  color: "
    "#STYLE_TEXTCOLOR+1; } QPushButton:hover:checked { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop: 0 #STYLE_MAINCOLOR+1, stop: 1 #STYLE_MAINCOLOR+3); border: 1px solid #STYLE_MAINCOLOR+3; "
    "border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; } QPushButton:checked { "
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR, stop: 1 "
    "#STYLE_MAINCOLOR+1); border: 1px solid #STYLE_MAINCOLOR; border-radius: STYLE_BORDERRADIUS-1;  color: "
    "#STYLE_TEXTCOLOR+1; } QPushButton:pressed { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
    "1, stop: 0 #STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-1); border: 1px solid #STYLE_BORDERCOLOR; "
    "border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; }";

QString ToolTipText(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

IProgressWindow* CreateProgressWindow(const QString& title, const QString& styleSheet)
{
    // Widgets need a QApplication. With a mere QCoreApplication, or no application object at all,
    // the cast yields null and so does the factory.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    // The window has no parent, so nothing in Qt's object tree deletes it; ownership goes out with
    // the returned pointer.
    auto* window = new HDRProgressWindow(title);
    window->setStyleSheet(GUI::ResolveStyleSheet(styleSheet));
    return window;
}

int ProgressOptionOfOptionsWindow()
{
    // -1 tells the caller that there is no options window to ask.
    if (g_pOptionsWindow == nullptr)
        return -1;
    // The mirror set on the GUI thread: the progress thread never reads the combo.
    return g_pOptionsWindow->progressBarMode();
}

// The errors of a calculation that ran without progress window, in one box.
void ShowProgressErrors(const QStringList& errors)
{
    // The class's tr is borrowed because a free function has no translation context of its own.
    // The empty yes text leaves a single Ok button.
    HDRMessageBox box(g_pMainWindow, QMessageBox::Critical, HDRProgressWindow::tr("Fehler"),
                      errors.join(QLatin1Char('\n')), QString(), HDRProgressWindow::tr("Ok"));
    box.exec();
}

} // namespace

HDRProgressWindow::HDRProgressWindow(const QString& baseTitle)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint)
    , m_strBaseTitle(baseTitle)
{
    // Registered first, since the icons for the label and the buttons are requested further down.
    RegisterProgressIcons();
    GUI::InitWidgetResources();
    setWindowModality(Qt::ApplicationModal);
    // Closing it never ends the program, also before the main window shows.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(m_strBaseTitle);
    if (s_pRecord)
        s_pRecord->titles << m_strBaseTitle;

    const bool large = GUI::IsLargeScreen();
    const int logHeight = large ? 300 : 200;
    const int barWidth = large ? 600 : 400;
    const int barHeight = large ? 32 : 24;
    const int iconSide = large ? 42 : 34;

    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(10, 5, 10, 5);
    auto* logRow = new QHBoxLayout();
    logRow->setContentsMargins(0, 0, 0, 0);
    auto* barRow = new QHBoxLayout();
    barRow->setContentsMargins(0, 0, 0, 0);
    mainLayout->addLayout(logRow);
    mainLayout->addLayout(barRow);

    m_pLog = new QTextEdit(this);
    m_pLog->setReadOnly(true);
    m_pLog->setFixedHeight(logHeight);
    m_pLog->setStyleSheet(GUI::ResolveStyleSheet(QString::fromLatin1(c_szLogStyle)));
    // The log collects messages while hidden, so it already holds the earlier ones when
    // showErrorPrompt or enableCancel reveals it.
    m_pLog->hide();
    logRow->addWidget(m_pLog);

    m_pProgressBar = new QProgressBar(this);
    m_pProgressBar->setFixedWidth(barWidth);
    m_pProgressBar->setFixedHeight(barHeight);
    m_pProgressBar->setTextVisible(true);
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setValue(0);
    QString barStyle = QString::fromLatin1(c_szProgressBarStyle);
    if (!large)
        barStyle.replace(QStringLiteral("font: bold 16px"), QStringLiteral("font: bold 11px"));
    m_pProgressBar->setStyleSheet(GUI::ResolveStyleSheet(barStyle));

    m_pIconLabel = new QLabel(this);
    m_pIconLabel->setPixmap(GUI::ThemeIcon(QStringLiteral("ProgressWait")).pixmap(32, 32));
    m_pIconLabel->setAlignment(Qt::AlignCenter);
    m_pIconLabel->setScaledContents(false);
    // The icon and both buttons have the same square size, so swapping one for another does not
    // change the width of the row.
    m_pIconLabel->setFixedSize(iconSide, iconSide);

    const QString buttonStyle = GUI::ResolveStyleSheet(QString::fromLatin1(c_szButtonStyle));
    m_pContinueButton = new GUI::CPushButton(this, false);
    m_pContinueButton->setIcon(GUI::ThemeIcon(QStringLiteral("ProgressContinue")));
    m_pContinueButton->setFixedSize(iconSide, iconSide);
    m_pContinueButton->setToolTip(ToolTipText(tr("Fortfahren")));
    m_pContinueButton->setStyleSheet(buttonStyle);
    m_pContinueButton->hide();

    m_pStopButton = new GUI::CPushButton(this, false);
    m_pStopButton->setIcon(GUI::ThemeIcon(QStringLiteral("ProgressStop")));
    m_pStopButton->setFixedSize(iconSide, iconSide);
    m_pStopButton->setToolTip(ToolTipText(tr("Abbrechen")));
    m_pStopButton->setStyleSheet(buttonStyle);
    // Stopping has to be offered explicitly: enableCancel both enables and shows this button.
    m_pStopButton->setEnabled(false);
    m_pStopButton->hide();

    barRow->addWidget(m_pProgressBar);
    barRow->addWidget(m_pIconLabel);
    barRow->addWidget(m_pContinueButton);
    barRow->addWidget(m_pStopButton);

    // Comes last because the size is computed from the finished layout.
    placeWindow();
}

HDRProgressWindow::~HDRProgressWindow() = default;

void HDRProgressWindow::InstallFactory()
{
    SetProgressWindowFactory(&CreateProgressWindow);
    SetProgressOptionQuery(&ProgressOptionOfOptionsWindow);
    SetProgressErrorReporter(&ShowProgressErrors);
}

HDRProgressWindow* HDRProgressWindow::Active()
{
    if (g_pProgressThread == nullptr)
        return nullptr;
    // Null also results when the thread has no window or one of another type, so callers have to
    // test the result.
    return dynamic_cast<HDRProgressWindow*>(g_pProgressThread->window());
}

QObject* HDRProgressWindow::continueButton()
{
    return m_pContinueButton;
}

QRect HDRProgressWindow::FirstPlacement()
{
    return s_FirstPlacement;
}

QRect HDRProgressWindow::UserPlacement()
{
    return s_UserPlacement;
}

void HDRProgressWindow::SetRecord(SRecord* record)
{
    s_pRecord = record;
}

void HDRProgressWindow::ResetPlacements()
{
    // With both unset, the next move event defines a new first placement and placeWindow centres
    // again.
    s_FirstPlacement = QRect(QPoint(-1, -1), QSize(-1, -1));
    s_UserPlacement = QRect(QPoint(-1, -1), QSize(-1, -1));
}

void HDRProgressWindow::receiveMessage(SMessage sMessage, f32 fOverallProgress)
{
    // A message without text still updates the progress and the highest level below; it just
    // leaves the log alone.
    if (!sMessage.text.isEmpty()) {
        // Green is the default, so it covers level 0 and any level other than 1 (yellow) and 2
        // (red). The colour must be set before append, which writes with the current format.
        QColor colour(128, 255, 128, 255);
        if (sMessage.level == 1)
            colour = QColor(255, 255, 128, 255);
        else if (sMessage.level == 2)
            colour = QColor(255, 128, 128, 255);
        m_pLog->setTextColor(colour);
        m_pLog->append(sMessage.text);
        if (s_pRecord)
            s_pRecord->texts << sMessage.text;
    }
    m_fOverallProgress = fOverallProgress;
    // Zero or a negative value leaves the bar where it is, so a message can be sent without
    // progress. The conversion truncates: 0.5 shows 50, 0.999 shows 99. QProgressBar ignores
    // values above its maximum of 100.
    if (fOverallProgress > 0.0f)
        m_pProgressBar->setValue(int(fOverallProgress * 100.0f));
    // The level can rise but not fall, so a later harmless message does not cover up an earlier
    // error.
    if (sMessage.level > m_iHighestLevel)
        m_iHighestLevel = sMessage.level;
}

void HDRProgressWindow::updateWindowTitle(QString WindowTitle)
{
    // Built from the base title each time, so successive updates replace one another instead of
    // piling up. The record receives the added part alone.
    setWindowTitle(m_strBaseTitle + QLatin1Char(' ') + WindowTitle);
    if (s_pRecord)
        s_pRecord->titles << WindowTitle;
}

void HDRProgressWindow::showErrorPrompt()
{
    m_pIconLabel->hide();
    m_pContinueButton->show();
    // The progress of -1.0f is below the threshold in receiveMessage, which then keeps the bar's
    // value.
    if (IsProgressEnabled() && MP_GetLivePreviewMode() == 0 && g_pProgressThread != nullptr)
        PostProgressMessage(0, tr("Es ist ein Fehler aufgetreten, Protokoll oder fortfahren"), 2, -1.0f);
    m_pLog->show();
    // Must follow the show and hide calls: the window has a fixed size that would not make room
    // for the log by itself.
    placeWindow();
    // The keys reach the window that the user has to answer now.
    activateWindow();
    raise();
    m_pContinueButton->setFocus(Qt::OtherFocusReason);
}

GUI::CPushButton* HDRProgressWindow::enableCancel(bool showLog)
{
    // Also hides the continue button, so a stop offered after an error prompt takes its place.
    m_pIconLabel->hide();
    m_pContinueButton->hide();
    m_pStopButton->setEnabled(true);
    m_pStopButton->show();
    if (showLog)
        m_pLog->show();
    placeWindow();
    // No click handler is connected here; the returned button lets the caller attach one.
    return m_pStopButton;
}

void HDRProgressWindow::placeWindow()
{
    // The size stays fixed, but follows the log and the buttons being shown.
    setMinimumSize(0, 0);
    // Lifts the limits left by the previous setFixedSize, which would otherwise hold adjustSize to
    // the old size.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    adjustSize();
    setFixedSize(size());

    QRect frame = frameGeometry();
    if (s_UserPlacement.width() >= 1) {
        // Just the top-left corner of the stored rectangle has an effect, through move; the size
        // computed above is kept.
        frame = s_UserPlacement;
    } else {
        QRect reference;
        if (g_pMainWindow != nullptr)
            reference = g_pMainWindow->geometry();
        else if (const QScreen* screen = QGuiApplication::primaryScreen())
            reference = screen->availableGeometry();
        // Without a stored placement, a main window or a screen, the reference stays invalid and
        // the window remains at its current position.
        if (reference.isValid()) {
            // An available area of 1920 x 1080 at 0,0 has right 1919 and bottom 1079, which gives
            // the centre 959,539.
            const QPoint centre((reference.left() + reference.right()) / 2,
                                (reference.top() + reference.bottom()) / 2);
            frame.moveCenter(centre);
        }
    }
    move(frame.topLeft());
}

void HDRProgressWindow::closeEvent(QCloseEvent* event)
{
    // Refuses close requests, including those from the keyboard or the window system, so the
    // window stays until code hides or deletes it.
    event->ignore();
}

void HDRProgressWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // While the continue button is hidden these keys do nothing special, so Escape does not
        // stop a running calculation. click() emits the same signal as the mouse, so handlers need
        // no separate path for the keyboard.
        if (m_pContinueButton->isVisible() && m_pContinueButton->isEnabled()) {
            m_pContinueButton->click();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void HDRProgressWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    const QRect frame = frameGeometry();
    // The first frame seen becomes the reference. Later frames equal to it are not stored, so
    // until a different one arrives placeWindow goes on centring.
    if (s_FirstPlacement.width() < 0 || s_FirstPlacement.height() < 0)
        s_FirstPlacement = frame;
    if (frame == s_FirstPlacement)
        return;
    s_UserPlacement = frame;
}
