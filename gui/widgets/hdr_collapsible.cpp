#include "gui/widgets/hdr_collapsible.h"

#include "foundation/screen.h"
#include "gui/widgets/gui_support.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const int c_iArrowPixmapSize = 16;

// Headline width: 200 plus nine tenths of the screen class's extra width.
int HeadlineWidth()
{
    int extra = 80;
    switch (GUI::GetScreenClass()) {
    case GUI::eSCREEN_LARGE: extra = 250; break;
    case GUI::eSCREEN_MEDIUM: extra = 150; break;
    case GUI::eSCREEN_SMALL: break;
    }
    return 200 + extra * 9 / 10;
}

} // namespace

HDRCollapsibleHeader::HDRCollapsibleHeader(QWidget* parent)
    : QWidget(parent)
{
}

void HDRCollapsibleHeader::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    emit clicked();
}

HDRCollapsible::HDRCollapsible(QWidget* parent)
    : QGroupBox(parent)
{
    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setAlignment(Qt::AlignTop);
    m_pMainLayout->setSpacing(0);
    m_pMainLayout->setContentsMargins(11, 2, 11, 11);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pHeader = new HDRCollapsibleHeader(this);
    m_pHeader->setLayout(row);
    m_pMainLayout->addWidget(m_pHeader);
    connect(m_pHeader, &HDRCollapsibleHeader::clicked, this, &HDRCollapsible::collapseClicked);

    m_pArrow = new QLabel(this);
    m_pArrow->setFixedSize(22, 22);
    m_pArrow->setAlignment(Qt::AlignCenter);
    row->addWidget(m_pArrow);
    updateArrow();

    m_pHeadline = new QLabel(this);
    m_pHeadline->setFixedWidth(HeadlineWidth());
    m_pHeadline->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_pHeadline);
    applyHeadlineStyle();
}

HDRCollapsible::~HDRCollapsible() = default;

void HDRCollapsible::setTitle(const QString& title)
{
    m_pHeadline->setText(title);
}

void HDRCollapsible::moveToolTipToHeadline()
{
    m_pHeadline->setToolTip(toolTip());
    setToolTip(QString());
}

void HDRCollapsible::addWidget(QWidget* widget, bool addToLayout, bool collapsible)
{
    if (widget == nullptr)
        return;
    if (addToLayout)
        m_pMainLayout->addWidget(widget);
    if (collapsible)
        m_CollapsibleWidgets.append(widget);
}

void HDRCollapsible::addCollapsibleWidget(QWidget* widget)
{
    if (widget != nullptr)
        m_CollapsibleWidgets.append(widget);
}

void HDRCollapsible::addSpacing(int height, bool addToLayout, bool collapsible)
{
    auto* spacer = new QWidget(this);
    spacer->setFixedHeight(height);
    spacer->setStyleSheet(GUI::ResolveStyleSheet(QStringLiteral("background: transparent;")));
    addWidget(spacer, addToLayout, collapsible);
}

void HDRCollapsible::addLayout(QLayout* layout, bool collapsible)
{
    if (layout == nullptr)
        return;
    m_pMainLayout->addLayout(layout);
    if (collapsible) {
        m_CollapsibleLayouts.append(layout);
        m_LayoutMargins.append(layout->contentsMargins());
    }
}

void HDRCollapsible::setOpened(bool open)
{
    if (!m_bCollapsible)
        return;
    for (const QPointer<QWidget>& widget : m_CollapsibleWidgets)
        if (widget != nullptr)
            widget->setVisible(open);
    for (qsizetype i = 0; i < m_CollapsibleLayouts.size(); ++i)
        if (m_CollapsibleLayouts[i] != nullptr)
            m_CollapsibleLayouts[i]->setContentsMargins(open ? m_LayoutMargins[i] : QMargins(0, 0, 0, 0));
    m_bOpened = open;
    updateArrow();
    m_pMainLayout->setContentsMargins(11, 2, 11, open ? 11 : 2);
    emit collapse();
}

void HDRCollapsible::collapseClicked()
{
    if (m_bCollapsible)
        setOpened(!m_bOpened);
}

void HDRCollapsible::setChanged(bool changed)
{
    if (changed == m_bChanged)
        return;
    m_bChanged = changed;
    updateArrow();
}

void HDRCollapsible::setCollapsible(bool enable)
{
    if (enable == m_bCollapsible)
        return;
    if (!enable) {
        m_bRememberedOpen = m_bOpened;
        setOpened(true);
        m_bCollapsible = false;
        m_pArrow->hide();
        applyHeadlineStyle();
    } else {
        m_bCollapsible = true;
        m_pArrow->show();
        applyHeadlineStyle();
        setOpened(m_bRememberedOpen);
    }
}

QString HDRCollapsible::arrowIconName() const
{
    QString name = m_bOpened ? QStringLiteral("CollapsableArrowUp") : QStringLiteral("CollapsableArrowDown");
    if (m_bChanged)
        name += QStringLiteral("_Changed");
    return name;
}

void HDRCollapsible::updateArrow()
{
    m_pArrow->setPixmap(GUI::ThemeIcon(arrowIconName()).pixmap(c_iArrowPixmapSize, c_iArrowPixmapSize));
}

void HDRCollapsible::applyHeadlineStyle()
{
    const QString sheet = m_bCollapsible
        ? QStringLiteral("QLabel { font-size: STYLE_FONTSIZEHEADLINE; font-weight: bold; } "
                         "QLabel:hover { color: #STYLE_TEXTCOLOR-4; }")
        : QStringLiteral("QLabel { font-size: STYLE_FONTSIZEHEADLINE; font-weight: bold; } "
                         "QLabel:hover { color: #STYLE_TEXTCOLOR-1; }");
    m_pHeadline->setStyleSheet(GUI::ResolveStyleSheet(sheet));
}
