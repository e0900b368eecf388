#pragma once
// A calculation-window suite whose program folder holds a given film-type
// list, with one preset tile of its own.

#include "tests/gui/shell/calc_fixture.h"

#include "foundation/app_paths.h"
#include "model/postprocessing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace TestSupport {

class CFilmTypeSuiteTest : public CCalcWindowTest
{
protected:
    static void SetUpFilmTypeSuite(const char* filmTypesXml)
    {
        s_pAppFolder = new QTemporaryDir();
        QDir(s_pAppFolder->path()).mkpath(QStringLiteral("settings"));
        QFile file(s_pAppFolder->path() + QStringLiteral("/settings/filmtypes_tarvo.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(filmTypesXml);
        file.close();
        Helper::SetAppFolderOverride(s_pAppFolder->path());
        CCalcWindowTest::SetUpTestSuite();
        // The presets dock owns the tile and its preset.
        s_pTileSetting = window().m_pPresetsDockWidget->addPresetGroupBox(QString(), true)->m_pPostProcessing;
    }
    static void TearDownFilmTypeSuite()
    {
        CCalcWindowTest::TearDownTestSuite();
        s_pTileSetting = nullptr;
        Helper::SetAppFolderOverride(QString());
        delete s_pAppFolder;
        s_pAppFolder = nullptr;
    }

    static inline QTemporaryDir* s_pAppFolder = nullptr;
    static inline CPostProcessing* s_pTileSetting = nullptr;
};

} // namespace TestSupport
