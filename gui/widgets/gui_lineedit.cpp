/*
 * Places an icon label and a clear button as child widgets over the field and pads the text away
 * from them through a style sheet. The constructor builds the children, and each show or resize
 * fits them to the current height. The focus handlers keep m_bFocusLost, by which
 * OnEditingFinished() tells a confirmed edit from one ended by losing the focus. Tab is reported
 * from event() because it moves the focus itself.
 */
#include "gui/widgets/gui_lineedit.h"

#include "foundation/screen.h"
#include "gui/widgets/gui_support.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace GUI {

CLineEdit::CLineEdit(int options, const QString& iconName, QWidget* parent)
    : QLineEdit(parent)
    , m_iOptions(options)
    , m_sIconName(iconName)
{
    setFixedHeight(ScaleToScreen(24, 1.0f));
    CreateDecorations();
    connect(this, &QLineEdit::editingFinished, this, &CLineEdit::OnEditingFinished, Qt::DirectConnection);
}

CLineEdit::~CLineEdit() = default;

// The constructor calls this; another call would create a second set of child widgets over the
// first.
void CLineEdit::CreateDecorations()
{
    const bool withClear = (m_iOptions & 1) != 0;
    if (m_sIconName.isEmpty() && !withClear)
        return;

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    if (!m_sIconName.isEmpty()) {
        layout->addSpacing(4);
        m_pIconLabel = new QLabel(this);
        m_pIconLabel->setPixmap(QIcon::fromTheme(m_sIconName, QIcon()).pixmap(20, 20));
        layout->addWidget(m_pIconLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (withClear) {
        m_pClearButton = new QToolButton(this);
        m_pClearButton->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
        m_pClearButton->setIcon(QIcon::fromTheme(QStringLiteral("LineeditClear")));
        // Without its own cursor the button would show the text cursor of the surrounding field.
        m_pClearButton->setCursor(Qt::ArrowCursor);
        m_pClearButton->setToolTip(QStringLiteral("<H4><p>") + tr("tooltip LineEdit Clear Button")
                                   + QStringLiteral("</p></H4><p></p>"));
        // The field starts empty; OnUpdateClearBtn() shows the button with the first text.
        m_pClearButton->setEnabled(false);
        m_pClearButton->hide();
        layout->addWidget(m_pClearButton, 0, Qt::AlignRight | Qt::AlignVCenter);
        connect(m_pClearButton, &QToolButton::clicked, this, &CLineEdit::OnClearBtn);
        connect(this, &QLineEdit::textChanged, this, &CLineEdit::OnUpdateClearBtn, Qt::DirectConnection);
        layout->addSpacing(2);
    }
}

void CLineEdit::UpdateDecorations()
{
    const int h = height();
    const int side = h - 2;
    QString left, right;
    if (!m_sIconName.isEmpty() && m_pIconLabel != nullptr) {
        // At a height of 24 the children are 22 pixels square, the left padding is 30 and the
        // right padding 26.
        left = QStringLiteral("padding-left: %1px;").arg(h + 6);
        if (m_pIconLabel->size() != QSize(side, side))
            m_pIconLabel->setFixedSize(side, side);
    }
    if ((m_iOptions & 1) != 0 && m_pClearButton != nullptr) {
        right = QStringLiteral("padding-right: %1px;").arg(h + 2);
        if (m_pClearButton->size() != QSize(side, side))
            m_pClearButton->setFixedSize(side, side);
    }
    if (!left.isEmpty() || !right.isEmpty()) {
        const QString sheet = QStringLiteral("QLineEdit {") + left + right + QStringLiteral("}");
        // Both paddings go into one sheet, since setStyleSheet() replaces the previous text as a
        // whole.
        if (sheet != styleSheet())
            setStyleSheet(sheet);
    }
}

void CLineEdit::resizeEvent(QResizeEvent* event)
{
    LogLine(QStringLiteral("GUI::CLineEdit::resizeEvent()"));
    UpdateDecorations();
    QLineEdit::resizeEvent(event);
}

void CLineEdit::showEvent(QShowEvent* event)
{
    LogLine(QStringLiteral("GUI::CLineEdit::showEvent()"));
    UpdateDecorations();
    QLineEdit::showEvent(event);
}

void CLineEdit::focusInEvent(QFocusEvent* event)
{
    m_bFocusLost = false;
    QLineEdit::focusInEvent(event);
}

void CLineEdit::focusOutEvent(QFocusEvent* event)
{
    // Set before the base call, because QLineEdit emits editingFinished from its focus-out handler
    // and OnEditingFinished() reads the flag during that call.
    m_bFocusLost = true;
    QLineEdit::focusOutEvent(event);
}

void CLineEdit::OnEditingFinished()
{
    if (!m_bFocusLost)
        emit SigEditingFinished();
}

void CLineEdit::OnClearBtn()
{
    LogLine(QStringLiteral("GUI::CLineEdit::OnClearBtn()"));
    clear();
}

void CLineEdit::OnUpdateClearBtn(QString sText)
{
    if (m_pClearButton == nullptr)
        return;
    const bool on = !sText.isEmpty();
    m_pClearButton->setEnabled(on);
    m_pClearButton->setVisible(on);
}

bool CLineEdit::event(QEvent* event)
{
    // The base handler runs first. For Return and Enter it emits editingFinished while the focus
    // is still here, so OnEditingFinished() reports it.
    const bool result = QLineEdit::event(event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // By now Tab has normally moved the focus and OnEditingFinished() has held its signal
        // back, so it is sent here. Shift+Tab arrives as Key_Backtab and is not reported.
        if (key == Qt::Key_Tab)
            emit SigEditingFinished();
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            event->accept();
    }
    return result;
}

} // namespace GUI
