/*
 * Switches between stacked control pages and gives each page a gradient cut from that of its group
 * box. SetActive turns m_iCurrentTypeIdx into a page number, so the index must be set and the
 * pages added before it is called. A page works out its background again on show and on resize,
 * from its position inside the group box.
 */
#include "gui/tools/selectivepainter/sepa_type_control_stack.h"

#include "foundation/helper_math.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_support.h"

#include <QEnterEvent>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

constexpr int kTypeStack3D = 3;

// Leaves *color untouched on failure. A resolved "#3f3f3f" loses its '#', is read as 0x3f3f3f and
// gets alpha 0xff; more than six digits are refused.
bool ParseStyleColor(const QString& token, QColor* color)
{
    QString text = GUI::ResolveStyleSheet(token).trimmed();
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (!ok || text.isEmpty() || text.size() > 6)
        return false;
    *color = QColor::fromRgb(QRgb(0xff000000u | value));
    return true;
}

} // namespace

CSePa_TypeControlStack::CNestedTypeControl::CNestedTypeControl(QWidget* parent, QGroupBox* groupBox)
    : QWidget(parent)
    , m_pGroupBox(groupBox)
{
    setObjectName(QStringLiteral("TypeControl"));
    // With an ignored vertical policy a page adds nothing to the stack's height hint until
    // SetActive makes it the current one.
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Ignored);
    new QVBoxLayout(this);
}

CSePa_TypeControlStack::CNestedTypeControl::~CNestedTypeControl() = default;

void CSePa_TypeControlStack::CNestedTypeControl::resizeEvent(QResizeEvent* event)
{
    UpdateBackground();
    QWidget::resizeEvent(event);
}

void CSePa_TypeControlStack::CNestedTypeControl::showEvent(QShowEvent* event)
{
    UpdateBackground();
    QWidget::showEvent(event);
}

void CSePa_TypeControlStack::CNestedTypeControl::UpdateBackground()
{
    if (m_pGroupBox == nullptr)
        return;
    m_pGroupBox->adjustSize();
    const int height = m_pGroupBox->geometry().bottom() - m_pGroupBox->geometry().top() + 1;
    if (height <= 0)
        return;
    // mapTo needs the group box to be an ancestor of this page. A page at y 50 with height 100 in
    // a box of height 200 gets t0 = 0.25 and t1 = 0.75, the middle half of the gradient.
    const float y0 = float(mapTo(m_pGroupBox, QPoint(0, 0)).y());
    const float t0 = y0 / float(height);
    const float t1 = (y0 + float(this->height())) / float(height);
    QColor a, b;
    if (!ParseStyleColor(QStringLiteral("STYLE_BOXCOLOR+1"), &a) || !ParseStyleColor(QStringLiteral("STYLE_BOXCOLOR"), &b))
        return;
    const QColor start = Helper::LerpColor(a, b, t0).darker(115);
    const QColor end = Helper::LerpColor(a, b, t1).darker(115);
    // The selector matches the object name set in the constructor, so child widgets do not take
    // over the gradient.
    QString sheet = QStringLiteral("#TypeControl { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
                                   "#ColorStart, stop: 1 #ColorEnd); }");
    sheet.replace(QLatin1String("ColorStart"), HDRMainWindow::colorToHexString(start.red(), start.green(), start.blue(), 1.0f));
    sheet.replace(QLatin1String("ColorEnd"), HDRMainWindow::colorToHexString(end.red(), end.green(), end.blue(), 1.0f));
    setStyleSheet(sheet);
}

CSePa_TypeControlStack::CSePa_TypeControlStack(QWidget* parent)
    : QStackedWidget(parent)
{
    // Without a group box UpdateBackground returns at once.
    auto* placeholder = new CNestedTypeControl(this, nullptr);
    placeholder->layout()->setContentsMargins(0, 0, 0, 0);
    addWidget(placeholder);
}

CSePa_TypeControlStack::~CSePa_TypeControlStack() = default;

void CSePa_TypeControlStack::SetActive(bool active)
{
    // Type 3 is on page 4; index -1 gives page 0, the placeholder.
    const int page = active ? m_iCurrentTypeIdx + 1 : 0;
    if (page < 0 || page >= count() || page == currentIndex())
        return;
    setCurrentIndex(page);
    for (int i = 0; i < count(); ++i)
        widget(i)->setSizePolicy(QSizePolicy::MinimumExpanding, i == page ? QSizePolicy::Maximum : QSizePolicy::Ignored);
    adjustSize();
}

void CSePa_TypeControlStack::enterEvent(QEnterEvent* event)
{
    if (m_iCurrentTypeIdx == kTypeStack3D)
        emit SigEnter();
    QStackedWidget::enterEvent(event);
}

void CSePa_TypeControlStack::leaveEvent(QEvent* event)
{
    if (m_iCurrentTypeIdx == kTypeStack3D)
        emit SigLeave();
    QStackedWidget::leaveEvent(event);
}
