#pragma once
// The selective painter's part of a project: the folder "SelectivePainter"
// in the project's data folder with "SelectivePainter.ini" and the data
// files of the masks and composite pictures. A save writes a complete new
// folder beside the old one and swaps it in only when everything is written;
// a load checks the settings file and every data file before a buffer
// changes.

#include "gui/tools/selectivepainter/sepa_param_base.h"

#include <QSize>
#include <QString>

#include <functional>

class CSePa_ImageContainer;
class CSePa_MaskContainer;
class QSettings;

class CSePa_ProjectFiles
{
public:
    // "SelectivePainter", and the two siblings used while saving.
    static QString FolderName();
    static QString PainterFolder(const QString& dataFolder);
    static QString SavingFolder(const QString& dataFolder);
    static QString PreviousFolder(const QString& dataFolder);
    // The settings file and the data files the painter writes.
    static bool IsOwnFileName(const QString& fileName);

    // Writes the version, both containers (masks first) and whatever more
    // writes (the controls' records) into the sibling folder, then swaps it
    // in. Files of the old folder that are not the painter's own move over.
    // False with error and the old folder as it was when anything fails.
    static bool Save(const QString& dataFolder, CSePa_MaskContainer& masks, CSePa_ImageContainer& images,
                     const std::function<void(QSettings&)>& more, QString* error = nullptr);
    // Reads what Save wrote into both containers and lets more read the
    // rest. A project without the folder or the settings file clears both
    // containers. A settings file, resolution or data file that cannot be
    // used gives false with error and leaves both containers untouched; a
    // read that fails after the checks clears both.
    static bool Load(const QString& dataFolder, CSePa_MaskContainer& masks, CSePa_ImageContainer& images,
                     const QSize& photoSize,
                     const std::function<void(QSettings&, const SSePa_DataVersion&)>& more,
                     QString* error = nullptr);
};
