// The file type a user chose in a dialog whose type box shows names only is
// kept whole, so that the next dialog opens with it again.

#include "gui/widgets/gui_filedialog.h"

#include <QFileDialog>
#include <gtest/gtest.h>

#include <memory>

namespace {

QFileDialog* NamesOnlyDialog(const QStringList& types)
{
    auto* dialog = new QFileDialog(nullptr, QStringLiteral("Load"), QString(), types.join(QStringLiteral(";;")));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    return dialog;
}

} // namespace

TEST(FileDialogTypes, TheChosenTypeIsKeptWithItsPatternsAndChosenAgain)
{
    // Names that begin another name's text.
    const QStringList types = { QStringLiteral("All supported images (*.jpg *.tif *.tif32)"),
                                QStringLiteral("All files (*.*)"), QStringLiteral("TIFF (*.tif *.tiff)"),
                                QStringLiteral("TIFF 32-Bit (*.tif32)"), QStringLiteral("Portable Pixmap (*.ppm)") };
    for (const QString& type : types) {
        SCOPED_TRACE(type.toStdString());
        std::unique_ptr<QFileDialog> first(NamesOnlyDialog(types));
        first->selectNameFilter(type);
        const QString kept = GUI::SelectedNameFilter(*first);
        EXPECT_EQ(kept, type);
        std::unique_ptr<QFileDialog> next(NamesOnlyDialog(types));
        next->selectNameFilter(kept);
        EXPECT_EQ(GUI::SelectedNameFilter(*next), type);
    }
}
