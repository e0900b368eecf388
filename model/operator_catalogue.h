#pragma once
// The operator catalogue: the program's own ":/operators/PPOperators.xml" and
// the catalogue files of active add-ons ("Addons/xml/<name>" in the user data
// folder), read into operator records with their parameter elements. The
// post-processing dock turns every accepted entry into a list item, a record
// and a parameter page, in this order.

#include "foundation/static_tables.h"
#include "model/postprocessing.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class QDomDocument;

// Background colours of the nine categories, by category number (the
// foundation's table).
inline const QColor* const g_categoryColors = g_CategoryColors;

// One parameter element of an entry (the fields its kind reads; the others
// keep their zero values).
struct SCatalogueParameter
{
    EParameterType eType = eSLIDER;
    bool bVisible = false;
    int iVersion = 0;
    bool bShown = false;  // visible and version at most 3
    QString strTooltip;
    QString strName;
    // slider
    bool bIsRadius = false;
    bool bHasTexture = false;
    QString strStyle;
    QString strLow;
    QString strHigh;
    QString strUnit;
    int iMin = 0;
    int iMax = 0;
    double dDefault = 0.0;
    int iGrating = 0;
    // line
    double dX1 = 0.0, dY1 = 0.0, dX2 = 0.0, dY2 = 0.0;
    // position
    uint32_t uiMarkerType = 0;
    double dX = 0.0, dY = 0.0;
    // spline
    uint32_t uiCategory = 0;
    uint32_t uiDefaultPreset = 0;
    uint32_t uiColor = 0;
    // color
    double dRed = 0.0, dGreen = 0.0, dBlue = 0.0;
};

// One accepted entry: its operator record (no parameter rows yet), its type
// keyword, the panorama flag and the parameter elements in page order
// (combo, geometry, slider, line, position, spline, color; each kind in
// document order).
struct SCatalogueOperator
{
    SPostProcessingOperator record;
    QString strType;
    bool bPano = false;
    QVector<SCatalogueParameter> vecParameters;
};

// Counts of one read document.
struct SCatalogueReadStats
{
    int iSeen = 0;       // operator elements
    int iAccepted = 0;   // entries taken
    int aiElements[7] = {};  // parameter elements of the taken entries, by EParameterType
};

class COperatorCatalogue
{
public:
    // Rows of MP_Params: an entry with more parameter elements is rejected.
    static constexpr int kMaxParameters = 11;
    static constexpr int kMaxVersion = 3;
    // Catalogues nest three levels deep; room is left for grouping, while a
    // deeper document is refused before it is built.
    static constexpr int kMaxNesting = 16;

    // Appends the accepted entries of one document (a kernel already taken
    // by an earlier entry or document is skipped). With exactKernels (add-on
    // catalogues) an entry whose kernel has no record of exactly that name but
    // starts the names of others is logged and skipped: the dispatcher
    // matches by prefix, so "MP_calcPixel" would run every driver.
    SCatalogueReadStats AddDocument(const QDomDocument& doc, bool exactKernels = false);

    // The embedded catalogue; runs on an empty document when it does not
    // open, logs "ERROR in PPOperators.xml: ..." when it does not parse.
    SCatalogueReadStats ReadEmbedded();
    // One add-on's catalogue: userDataPath ends with "/". A name with "/",
    // "\\" or ".." is refused, a file that does not open is skipped; parse
    // errors are logged as "ERROR in <path>: ..." and add nothing. Only a
    // regular file up to the catalogue size limit is read (else one
    // "ERROR in <path>: ..." line says why).
    SCatalogueReadStats ReadAddon(const QString& userDataPath, const QString& addonName);

    // True (and one "Addon XML name refused: ..." line) for a name with "/",
    // "\\" or "..", which would leave the add-on folder.
    static bool AddonNameRefused(const QString& addonName);
    // Parses bytes into doc; on failure (also elements nested deeper than
    // kMaxNesting) writes the one error line naming label and returns false
    // (doc is then empty).
    static bool Parse(const QByteArray& bytes, const QString& label, QDomDocument* doc);

    // Catalogue indices in list order: the tone-mapping list ("tonemapping"
    // block) or the effects list (every other block in order of first
    // appearance, each sorted by lower-cased display name).
    QList<int> ListOrder(bool tonemappingList) const;

    // Index of the entry whose kernel hash is hash; 0 when none.
    int FindOperatorIndex(uint32_t hash) const;
    static uint32_t KernelHash(const QString& kernel);
    static int CategoryOf(const QString& type, int previous);

    const QStringList& Kernels() const { return m_lstKernels; }
    const QStringList& Types() const { return m_lstTypes; }
    const QMap<QString, QList<int>>& TypeItems() const { return m_mapTypeItems; }
    const QVector<SCatalogueOperator>& Operators() const { return m_vecOperators; }

private:
    QStringList m_lstKernels;
    QStringList m_lstTypes;
    QMap<QString, QList<int>> m_mapTypeItems;
    QVector<SCatalogueOperator> m_vecOperators;
};

#define CATALOGUE_EMBEDDED_PATH ":/operators/PPOperators.xml"
#define CATALOGUE_ADDON_FOLDER "Addons/xml/"
#define CATALOGUE_TR_CONTEXT "PPOperators.xml"
