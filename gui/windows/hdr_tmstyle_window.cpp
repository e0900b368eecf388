#include "gui/windows/hdr_tmstyle_window.h"

#include "foundation/screen.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const char* const c_TMStyleNameKeys[HDRTMStyleWindow::c_iStyleCount] = {
    QT_TRANSLATE_NOOP("HDRTMStyleWindow", "TMStyle 1 Name"), QT_TRANSLATE_NOOP("HDRTMStyleWindow", "TMStyle 2 Name"),
    QT_TRANSLATE_NOOP("HDRTMStyleWindow", "TMStyle 3 Name"), QT_TRANSLATE_NOOP("HDRTMStyleWindow", "TMStyle 4 Name"),
    QT_TRANSLATE_NOOP("HDRTMStyleWindow", "TMStyle 5 Name"),
};

} // namespace

HDRTMStyleWindow::HDRTMStyleWindow(QWidget* parent)
    : HDRInfoDialog(parent)
{
    setWindowTitle(tr("Select a TMStyle Preset"));
    m_iSelectedStyle = -1;
    const bool large = GUI::IsLargeScreen();

    auto* column = new QVBoxLayout;
    m_pMainLayout->addLayout(column);
    m_pMainLayout->setAlignment(column, Qt::AlignHCenter | Qt::AlignTop);

    m_pQuestionLabel = new QLabel(tr("Welchen HDR-Stil bevorzugen Sie?"), this);
    column->addWidget(m_pQuestionLabel, 0, Qt::AlignCenter);
    m_pQuestionLabel->setStyleSheet(large ? QStringLiteral("QLabel { font: bold 24px; }")
                                          : QStringLiteral("QLabel { font: bold 16px; }"));
    column->addSpacing(10);

    QHBoxLayout* row = nullptr;
    for (int i = 0; i < c_iStyleCount; ++i) {
        if (i == 0 || i == 3) {
            row = new QHBoxLayout;
            column->addLayout(row);
            column->setAlignment(row, Qt::AlignHCenter);
        }
        auto* cell = new QVBoxLayout;
        row->addLayout(cell);

        m_pStyleNameLabel[i] = new QLabel(tr(c_TMStyleNameKeys[i]), this);
        cell->addWidget(m_pStyleNameLabel[i], 0, Qt::AlignCenter);
        m_pStyleNameLabel[i]->setStyleSheet(large ? QStringLiteral("QLabel { font: bold 20px; }")
                                                  : QStringLiteral("QLabel { font: bold 14px; }"));

        m_pStyleButton[i] = new GUI::CPushButton(this, false);
        cell->addWidget(m_pStyleButton[i], 0, Qt::AlignRight | Qt::AlignBottom);
        m_pStyleButton[i]->setFixedSize(370, 250);
        m_pStyleButton[i]->setToolTip(QStringLiteral("<H4><p>") + tr("Tooltip TMStyleButtonPreset auswählen") +
                                      QStringLiteral("</p></H4><p></p>"));
        connect(m_pStyleButton[i], &QPushButton::clicked, this, &HDRTMStyleWindow::tmstyleButtonClicked);
        m_pStyleButton[i]->setIcon(GUI::ThemeIcon(QStringLiteral("TMStyle%1").arg(i + 1, 2, 10, QLatin1Char('0'))));
    }
}

HDRTMStyleWindow::~HDRTMStyleWindow() = default;

void HDRTMStyleWindow::tmstyleButtonClicked()
{
    const QObject* button = sender();
    for (int i = 0; i < c_iStyleCount; ++i) {
        if (button == m_pStyleButton[i]) {
            m_iSelectedStyle = i;
            break;
        }
    }
    close();
}

void HDRTMStyleWindow::confirmClicked()
{
    close();
}

void HDRTMStyleWindow::done(int r)
{
    QDialog::done(r);
}

void HDRTMStyleWindow::showEvent(QShowEvent* event)
{
    m_iSelectedStyle = -1;
    QDialog::showEvent(event);
}
