#pragma once
// Undo folders laid out in the user folder as the undo writer leaves them
// (project file, thumbnail and caption, some bytes) and listed in the
// main window's timeline, without writing real projects.

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_timeline_dock.h"
#include "gui/shell/hdr_mainwindow.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>

#include <vector>

namespace TestSupport {

// Folder "temp<i>" with caption "Punkt <i>" and a thumbnail of grey i + 1.
inline bool MakeListedUndoFolder(HDRMainWindow& w, int i)
{
    const QString folder = w.getUserDataPath() + QStringLiteral("temp%1/").arg(i);
    if (!QDir().mkpath(folder + QStringLiteral("undo.tarvodata")))
        return false;
    QFile project(folder + QStringLiteral("undo.tarvoProject"));
    if (!project.open(QIODevice::WriteOnly) || project.write("[General]\nVersion=300\n") <= 0)
        return false;
    project.close();
    QFile dat(folder + QStringLiteral("undo.dat"));
    if (!dat.open(QIODevice::WriteOnly) ||
        dat.write(QByteArray(HDRTimelineDockWidget::c_iThumbnailBytes, char(i + 1))) !=
            HDRTimelineDockWidget::c_iThumbnailBytes)
        return false;
    dat.close();
    const QString caption = QStringLiteral("Punkt %1").arg(i);
    QSettings(folder + QStringLiteral("datetime.ini"), QSettings::IniFormat).setValue(QStringLiteral("datetime"), caption);
    std::vector<unsigned short> thumbnail(HDRTimelineDockWidget::c_iThumbnailBytes / 2, (unsigned short)(i + 1));
    w.m_pTimelineDock->addEntry(thumbnail.data(), i, caption, true);
    w.setUndoLevel(i);
    return true;
}

// Points 0 .. count - 1 after an emptied timeline and undo folder.
inline bool MakeListedUndoFolders(HDRMainWindow& w, int count)
{
    w.clearUndo();
    w.setUndoLevel(-1);
    for (int i = 0; i < count; ++i)
        if (!MakeListedUndoFolder(w, i))
            return false;
    return true;
}

// The caption stored in undo folder i ("" when there is none).
inline QString UndoFolderCaption(const HDRMainWindow& w, int i)
{
    return QSettings(w.getUserDataPath() + QStringLiteral("temp%1/datetime.ini").arg(i), QSettings::IniFormat)
        .value(QStringLiteral("datetime"))
        .toString();
}

// The engine's screen, with the engine settings the window fixtures give
// every test (small previews, no batch, live preview or heat map, undo
// folders not saved with projects, no side-file compression).
inline void SetEngineScreen(int width, int height)
{
    MP_InitSettings(4, width, height);
    MP_UI_SetPreviewMegapixels(0.1f);
    MP_UI_SetBatchMode(0);
    MP_UI_SetLivePreviewMode(0);
    MP_UI_SetShowHeatmap(0);
    MP_UI_SetUndoSave(0);
    MP_UI_SetBufferCompression(0);
}

} // namespace TestSupport
