// Journey 2: after a bracket is loaded and fused, the user switches to
// post-processing and adds two operators from the dock's lists, one by a
// double click and one by the list's context menu; each lands on the stack
// of chosen filters and changes the preview.

#include "tests/journey/journey_support.h"

#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_postprocessing_lists.h"
#include "model/postprocessing.h"

#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QGroupBox>
#include <QListWidget>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;

class JourneyPostProcessingX11 : public CJourneyWindowTest
{
};

// The catalogue entry shown with the text, in either list of the dock,
// after the user showed all categories when it was filtered away.
QListWidgetItem* FindCatalogueEntry(HDRPostProcessingDockWidget& dock, const QString& text)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (QListWidget* list : { static_cast<QListWidget*>(dock.m_pTonemappingList),
                                   static_cast<QListWidget*>(dock.m_pFilterList) }) {
            if (!list)
                continue;
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->text() == text && !list->item(row)->isHidden())
                    return list->item(row);
        }
        if (pass == 0 && dock.m_pFilterAllButton)
            QTest::mouseClick(dock.m_pFilterAllButton, Qt::LeftButton);
    }
    return nullptr;
}

QPoint ShowCatalogueEntry(QListWidgetItem* item)
{
    QListWidget* list = item->listWidget();
    list->scrollToItem(item);
    return list->visualItemRect(item).center();
}

QByteArray PreviewDigest(HDRMainWindow& w)
{
    const QImage shown = w.m_pImagePreview->image().toImage();
    return QCryptographicHash::hash(
        QByteArrayView(shown.constBits(), shown.sizeInBytes()), QCryptographicHash::Sha1);
}

} // namespace

TEST(JourneyPostProcessing, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyPostProcessingX11.*"), 1);
}

TEST_F(JourneyPostProcessingX11, TwoOperatorsAddedFromTheListsChangeThePreview)
{
    HDRMainWindow& w = window();
    CJourneyScript script;
    ASSERT_FALSE(LoadJourneyBracket(script).isEmpty()) << script.m_lstSeen.join('|').toStdString();

    testing::internal::CaptureStdout();
    w.postProcessingAct->trigger();
    QTest::qWait(20);
    testing::internal::GetCapturedStdout();
    HDRPostProcessingDockWidget& dock = *w.m_pPostProcessingDockWidget;
    ASSERT_TRUE(dock.isVisible());
    const QByteArray before = PreviewDigest(w);

    // A double click on "Helligkeit Kontrast Gamma".
    QListWidgetItem* first = FindCatalogueEntry(dock, QStringLiteral("Helligkeit Kontrast Gamma"));
    ASSERT_NE(first, nullptr);
    testing::internal::CaptureStdout();
    QTest::mouseDClick(first->listWidget()->viewport(), Qt::LeftButton, Qt::NoModifier, ShowCatalogueEntry(first));
    QTest::qWait(20);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(dock.m_pStackList->count(), 1) << dock.m_pFilterStackGroupBox->title().toStdString();
    EXPECT_TRUE(dock.m_pFilterStackGroupBox->title().endsWith(QStringLiteral("(1/1)")))
        << dock.m_pFilterStackGroupBox->title().toStdString();

    // "hinzufügen" from the context menu of "Schärfen".
    QListWidgetItem* second = FindCatalogueEntry(dock, QStringLiteral("Schärfen"));
    ASSERT_NE(second, nullptr);
    script.MenuChoice(QStringLiteral("hinzufügen"));
    QWidget* viewport = second->listWidget()->viewport();
    const QPoint at = ShowCatalogueEntry(second);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    testing::internal::CaptureStdout();
    QApplication::sendEvent(viewport, &menuEvent);
    QTest::qWait(20);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(dock.m_pStackList->count(), 2) << script.m_lstSeen.join('|').toStdString();
    EXPECT_TRUE(dock.m_pFilterStackGroupBox->title().endsWith(QStringLiteral("(2/2)")))
        << dock.m_pFilterStackGroupBox->title().toStdString();
    ASSERT_NE(w.m_pCurrentPostProcessing, nullptr);
    ASSERT_EQ(w.m_pCurrentPostProcessing->m_vecOperators.size(), 2u);
    EXPECT_EQ(w.m_pCurrentPostProcessing->m_vecOperators[0].strKernel, QStringLiteral("MP_calcPixelBasicTools"));
    EXPECT_EQ(w.m_pCurrentPostProcessing->m_vecOperators[1].strKernel, QStringLiteral("MP_calcPixelSharpen"));

    // The preview shows the chain's work.
    QTest::qWait(50);
    EXPECT_NE(PreviewDigest(w), before);
}
