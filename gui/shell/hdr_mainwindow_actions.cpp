// The main window's actions, menus and tool bars.

#include "gui/shell/hdr_mainwindow.h"
#include "gui/shell/hdr_mainwindow_action_tables.h"

#include "foundation/screen.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/windows/hdr_options_window.h"

#include <QAction>
#include <QFontDatabase>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>
#include <QWidgetAction>

namespace {

// The markup makes Qt treat the string as rich text, which lets a long tool tip wrap instead of
// running on as one line. The text goes in unescaped, so callers must pass text in which
// characters such as < and & are already valid HTML.
QString RichToolTip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

QIcon ThemeIcon(const char* name)
{
    return GUI::FromTheme(QString::fromLatin1(name), QIcon());
}

// Icon and tool-bar size by screen class: 38, 42 or 50 pixels.
int ToolSize()
{
    // The small class leaves the switch and shares the final return with any value that has no
    // case, so 38 is the fallback. The size is worked out anew on each call and nothing is cached.
    switch (GUI::GetScreenClass()) {
    case GUI::eSCREEN_LARGE: return 50;
    case GUI::eSCREEN_MEDIUM: return 42;
    case GUI::eSCREEN_SMALL: break;
    }
    return 38;
}

using FSlot = void (HDRMainWindow::*)();
using FActionMember = QAction* HDRMainWindow::*;

// Pointers to members let createActions and updateSendToActionNames loop over separately named
// fields. Index i stands for editor i in the options window, so index 0 is
// sendResultImageToNo1Act. The list must stay as long as the count: extra entries do not compile,
// but missing ones become null member pointers, which the loops would then use.
const FActionMember c_EditorActs[HDRMainWindow::c_iEditorActionCount] = {
    &HDRMainWindow::sendResultImageToNo1Act,  &HDRMainWindow::sendResultImageToNo2Act,
    &HDRMainWindow::sendResultImageToNo3Act,  &HDRMainWindow::sendResultImageToNo4Act,
    &HDRMainWindow::sendResultImageToNo5Act,  &HDRMainWindow::sendResultImageToNo6Act,
    &HDRMainWindow::sendResultImageToNo7Act,  &HDRMainWindow::sendResultImageToNo8Act,
    &HDRMainWindow::sendResultImageToNo9Act,  &HDRMainWindow::sendResultImageToNo10Act,
    &HDRMainWindow::sendResultImageToNo11Act, &HDRMainWindow::sendResultImageToNo12Act,
};
// Runs parallel to c_EditorActs: entry i is the slot that createActions connects to action i.
// Changing the order in one table alone would make a menu entry open a different editor from the
// one it names.
const FSlot c_EditorSlots[HDRMainWindow::c_iEditorActionCount] = {
    &HDRMainWindow::sendResultImageToNo1Action,  &HDRMainWindow::sendResultImageToNo2Action,
    &HDRMainWindow::sendResultImageToNo3Action,  &HDRMainWindow::sendResultImageToNo4Action,
    &HDRMainWindow::sendResultImageToNo5Action,  &HDRMainWindow::sendResultImageToNo6Action,
    &HDRMainWindow::sendResultImageToNo7Action,  &HDRMainWindow::sendResultImageToNo8Action,
    &HDRMainWindow::sendResultImageToNo9Action,  &HDRMainWindow::sendResultImageToNo10Action,
    &HDRMainWindow::sendResultImageToNo11Action, &HDRMainWindow::sendResultImageToNo12Action,
};
using MainWindowTables::c_FontSizeActs;
using MainWindowTables::c_StyleActs;

// Initial state in the order checkable, checked, enabled.
void SetState(QAction* action, bool checkable, bool checked, bool enabled)
{
    // Checkable comes first because a checked state has meaning only for a checkable action.
    // setChecked emits toggled when the state changes, so a slot on that signal should be
    // connected after this call if the initial state must not run it.
    action->setCheckable(checkable);
    action->setChecked(checked);
    action->setEnabled(enabled);
}

// A family needs at least one of these words, and a single hit in c_RefusedFontWords overrules it.
// The words match anywhere in the name, whatever the case, so "sans" alone lets many families in
// and the second list then thins them out.
const char* const c_WantedFontWords[] = { "arial", "calibri", "courier", "lucida", "verdana", "vrinda", "tahoma",
                                          "times", "bold", "regular", "sans", "century gothic", "myriad pro",
                                          "trebuchet ms" };
// Fragments are deliberate matches for longer words: "cond" also catches "Condensed" and "semi"
// catches "Semibold". "serif" turns away "Microsoft Sans Serif" although "sans" is a wanted word.
const char* const c_RefusedFontWords[] = { "book", "haettenschweiler", "marlett", "mistral", "webdings",
                                           "wingdings", "Mono", "ms outlook", "curlz", "light", "black", "semi",
                                           "italic", "outline", "serif", "hand", "script", "brush", "ultra",
                                           "extra", "symbol", "calligraphy", "adobe", "rosewood", "cond",
                                           "narrow" };

// N is deduced from the array argument, so both word lists can grow without a separate length to
// maintain. An argument that has decayed to a plain pointer does not compile.
template <size_t N>
bool ContainsAny(const QString& name, const char* const (&words)[N])
{
    for (const char* word : words)
        if (name.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

// The window becomes the parent and deletes the action with itself, so callers just keep the
// pointer. The slot takes no arguments, so the checked flag sent by triggered is dropped. Since
// triggered fires on user activation or trigger(), and not on setChecked, code can change a check
// mark without running the slot.
QAction* HDRMainWindow::makeAction(const char* icon, const QString& text, FSlot slot)
{
    auto* action = new QAction(ThemeIcon(icon), text, this);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// Must run before createMenus and createToolBars, which insert these pointers as they find them.
// m_lstKorrelNames has to be filled by then too, as the combo box copies its entries here. Actions
// that are disabled here stay grey in each menu and tool bar holding them until other code enables
// them.
void HDRMainWindow::createActions()
{
    logoButton = new GUI::CPushButton(ThemeIcon("NeutralLogo"), QString(), this, false);
    logoButton->setCheckable(false);
    logoButton->setEnabled(true);
    logoButton->setFixedSize(68, ToolSize());
    // The icon is four pixels smaller than the button is high. For the medium screen class the
    // button is 68 by 42 and the icon 38 by 38, leaving two pixels above and below.
    logoButton->setIconSize(QSize(ToolSize() - 4, ToolSize() - 4));  // as large as the tool bar's icons
    connect(logoButton, &QPushButton::clicked, this, &HDRMainWindow::orlenbachLogo);

    newProjectAct = makeAction("newProject", tr("Startseite"), &HDRMainWindow::newProjectFromAction);
    // openProjectFromAction is overloaded; qOverload<>() picks the version without parameters, the
    // one that fits FSlot.
    openProjectAct =
        makeAction("openProject", tr("Projekt öffnen..."), qOverload<>(&HDRMainWindow::openProjectFromAction));
    // Both example actions share one text and one slot, and the slot receives no argument. In this
    // setup the icon name is all that sets them apart.
    example1Act = makeAction("Example1", tr("Beispiel laden"), &HDRMainWindow::exampleProject);
    example2Act = makeAction("Example2", tr("Beispiel laden"), &HDRMainWindow::exampleProject);
    saveProjectAct = new QAction(ThemeIcon("saveProject"), tr("Projekt speichern"), this);
    // The lambda takes no parameters, so the checked flag carried by triggered cannot end up as an
    // argument of saveProject. Passing this as the context ends the connection when the window is
    // destroyed.
    connect(saveProjectAct, &QAction::triggered, this, [this] { saveProject(); });
    saveProjectAct->setEnabled(false);
    saveProjectAsAct = makeAction("saveProjectAs", tr("Projekt speichern unter..."), &HDRMainWindow::saveProjectAs);
    saveProjectAsAct->setEnabled(false);
    loadExposureLatitudeAct = makeAction("loadExposureLatitude", tr("Bildsequenz laden..."),
                                         &HDRMainWindow::loadExposureLatitudeFromAction);
    loadVideoExposureLatitudeAct = makeAction("VideoInSequenz", tr("Bildsequenz aus Video..."),
                                              &HDRMainWindow::loadVideoExposureLatitudeFromAction);
    stackImagesAct = makeAction("StackImages", tr("Bildsequenz stapeln..."), &HDRMainWindow::loadAndStackImages);
    exposureSeriesBrowseAct = makeAction("batchbrowser", tr("Bildsequenz-Browser..."),
                                         &HDRMainWindow::exposureSeriesBrowse);
    historyShowAct = makeAction("History", tr("History anzeigen..."), &HDRMainWindow::historyShow);
    saveResultImageAct = makeAction("saveResultImage", tr("Ergebnisbild speichern..."), &HDRMainWindow::saveResultImage);
    saveResultImageAct->setEnabled(false);
    printResultImageAct = makeAction("ErgebnisbildDrucken", tr("Ergebnisbild drucken..."),
                                     &HDRMainWindow::printResultImage);
    printResultImageAct->setEnabled(false);
    clipboardResultImageAct = makeAction("Clipboard", tr("Ergebnisbild in die Zwischenablage..."),
                                         &HDRMainWindow::clipboardResultImage);
    clipboardResultImageAct->setEnabled(false);
    // No tool tip is set, so Qt derives it from the action's text. That is why the text itself is
    // rich text here: the tool bar shows icons only, and the string appears as the tip.
    sendResultImageToKorrelAct = makeAction(
        "sendResultImageToKorrel",
        RichToolTip(tr("Überträgt das aktuelle Bild an die ausgewählte Anwendung der 'Korrel'-Produktfamilie.")),
        &HDRMainWindow::sendResultImageToKorrel);
    sendResultImageToKorrelAct->setEnabled(false);

    sendToKorrelComboBox = new GUI::CComboBox(nullptr, false);
    for (const QString& name : m_lstKorrelNames)
        sendToKorrelComboBox->addItem(QIcon(), name, QVariant());
    sendToKorrelComboBox->setToolTip(
        RichToolTip(tr("Wählen Sie eine Anwendung der 'Korrel'-Produktfamilie für die Übertragung.")));
    // Measured after the entries are in, because the size hint depends on them. Fixing the
    // resulting width then keeps the tool bar layout from resizing the box.
    sendToKorrelComboBox->adjustSize();
    sendToKorrelComboBox->setFixedWidth(sendToKorrelComboBox->width());
    sendToKorrelComboBox->setFixedHeight(GUI::IsLargeScreen() ? 32 : 24);
    sendToKorrelComboBox->setMaxVisibleItems(30);
    restoreSelectedKorrel();
    // Connected last on purpose. Adding the first entry to an empty combo box moves its index from
    // -1 to 0, and restoring the stored choice may move it again; with an earlier connection, each
    // such change would call the slot as if the user had chosen.
    connect(sendToKorrelComboBox, &QComboBox::currentIndexChanged, this, &HDRMainWindow::SelectedKorrelComboBoxChanged);

    sendResultImageToAct = makeAction("sendResultImageTo_menu", tr("Ergebnisbild extern öffnen"),
                                      &HDRMainWindow::sendResultImageToAction);
    sendResultImageToAct->setEnabled(false);
    sendResultImageToMenu = new QMenu();
    for (int i = 0; i < c_iEditorActionCount; ++i) {
        // Without an options window the entries are created with empty texts.
        // updateSendToActionNames can fill them in later without recreating the actions.
        const QString name = m_pOptionsWindow != nullptr ? m_pOptionsWindow->getEditorName(i) : QString();
        // A reference to the member pointer, so the assignment below stores the new action in the
        // window's own field and not in a local copy.
        QAction*& action = this->*c_EditorActs[i];
        action = makeAction("sendResultImageTo_menu", name, c_EditorSlots[i]);
        sendResultImageToMenu->addAction(action);
    }
    updateSendToMenuStyle();
    sendResultImageToAct->setMenu(sendResultImageToMenu);
    exportExposureSeriesAct = makeAction("exportExposureSeries", tr("Bildsequenz exportieren..."),
                                         &HDRMainWindow::exportExposureSeries);
    exportExposureSeriesAct->setEnabled(false);
    createExposureSeriesAct = makeAction("BelichtungsreiheErzeugen", tr("Belichtungsreihe erzeugen..."),
                                         &HDRMainWindow::createExposureSeries);
    createExposureSeriesAct->setEnabled(false);

    setUndoAct = makeAction("UndoSpeichern", tr("Undopunkt setzen"), &HDRMainWindow::setUndo);
    setUndoAct->setEnabled(false);
    getUndoAct = makeAction("UndoLaden", tr("Undopunkt holen"), &HDRMainWindow::getUndo);
    getUndoAct->setEnabled(false);
    timelineWindowAct = makeAction("Timeline", tr("Timeline"), &HDRMainWindow::OnTimelineWindowAct);
    SetState(timelineWindowAct, true, false, false);
    sequencePlayerAct = makeAction("SequencePlayer", tr("Bildsequenz Player"), &HDRMainWindow::sequencePlayer);
    sequencePlayerAct->setEnabled(false);
    panoramaViewAct = makeAction("panorama", tr("Panorama Viewer"), &HDRMainWindow::panoramaView);
    compareWindowAct = makeAction("CompareWindow", tr("Compare Window"), &HDRMainWindow::OnCompareWindowAct);
    SetState(compareWindowAct, true, false, true);
    exitAct = makeAction("ProgramQuit", tr("Beenden"), &HDRMainWindow::exit);
    rawModuleAct = makeAction("RAWadjust", tr("Raw Adjust Window"), &HDRMainWindow::rawModule);
    rawModuleAct->setEnabled(false);
    editExposureLatitudeAct = makeAction("editExposureLatitude", tr("Bildsequenz bearbeiten"),
                                         &HDRMainWindow::editExposureLatitude);
    SetState(editExposureLatitudeAct, true, false, false);
    editWeightMapsAct = makeAction("editWeightMaps", tr("Gewichtungsmaps bearbeiten"),
                                   &HDRMainWindow::editWeightMapsAction);
    SetState(editWeightMapsAct, true, false, false);
    postProcessingAct = makeAction("postProcessing", tr("Tonemapping/Post-Processing"), &HDRMainWindow::postProcessing);
    SetState(postProcessingAct, true, false, false);

    rawDevelopmentAct = makeAction("rawdevelopment", tr("RAW-Entwicklung tarvo..."),
                                   &HDRMainWindow::rawDevelopmentActionClicked);
    restoreDefaultWindowStateAct = makeAction("ResetWindowPositions", tr("Fenster zurücksetzen"),
                                              &HDRMainWindow::resetWindowState);
    propertiesAct = makeAction("properties", tr("Einstellungen..."), &HDRMainWindow::properties);
    resetInterfaceSettingsAct = makeAction("GlobalReset_Interface", tr("Interface"),
                                           &HDRMainWindow::resetInterfaceSettings);
    resetGfxCalcSettingsAct = makeAction("GlobalReset_Calc", tr("Berechnungseinstellungen"),
                                         &HDRMainWindow::resetGfxCalcSettings);
    batchProcessingAct = makeAction("batch", tr("Stapelverarbeitung..."), &HDRMainWindow::batchProcessing);
    homepageAct = makeAction("Web", tr("Duzudaz Homepage"), &HDRMainWindow::homepage);
    videomanualAct = makeAction("VideoManual", tr("Videoanleitung"), &HDRMainWindow::videomanual);
    newsletterAct = makeAction("Newsletter", tr("Newsletter"), &HDRMainWindow::newsletter);
    updateCheckAct = makeAction("UpdateCheck", tr("Updateprüfung"), &HDRMainWindow::updateCheckOnMenu);
    aboutAct = makeAction("About", tr("Über dieses Programm..."), &HDRMainWindow::about);
    benchmarkAct = makeAction("Benchmark", tr("Benchmark..."), &HDRMainWindow::benchmark);
    statisticAct = makeAction("Statistic", tr("Statistik"), &HDRMainWindow::statistic);
    shortcutAct = makeAction("ShortCutWindow", tr("Shortcut Window..."), &HDRMainWindow::shortcut);
    rawformatAct = makeAction("RawFormatWindow", tr("Rawformat Window..."), &HDRMainWindow::rawformat);

    showInfoAct = makeAction("help", tr("Informationsfenster"), &HDRMainWindow::showInfoClicked);
    SetState(showInfoAct, true, false, false);
    showExifAct = makeAction("showExifInfo", tr("Exif"), &HDRMainWindow::showExifClicked);
    SetState(showExifAct, true, false, false);
    // This histogram action goes into the tool bar, while showHistogramMenuAct goes into the view
    // menu. They share a slot and an icon, but each has its own checked and enabled state, so a
    // change to one does not show on the other by itself.
    showHistogramAct = makeAction("histogramm", tr("Histogramm"), &HDRMainWindow::showHistogramClicked);
    SetState(showHistogramAct, true, false, false);
    showFullscreenAct = makeAction("HideInterface", tr("Interface ein/ausblenden"),
                                   &HDRMainWindow::showFullscreenClicked);
    SetState(showFullscreenAct, true, false, false);
    showHistogramMenuAct = makeAction("histogramm", tr("Histogramm"), &HDRMainWindow::showHistogramClicked);
    SetState(showHistogramMenuAct, true, false, false);
    // The bound must equal the length of c_StyleActs and c_StyleTexts. Icon names count from 1
    // while the tables count from 0: i = 0 gives "StyleSheet1" for styleSheet1Act.
    for (int i = 0; i < 7; ++i) {
        const QByteArray icon = "StyleSheet" + QByteArray::number(i + 1);
        QAction*& action = this->*c_StyleActs[i];
        // tr() is called below with a variable, which the translation tools cannot extract.
        // QT_TR_NOOP marks the literals for them, and the actual lookup happens when tr() runs.
        static const char* const c_StyleTexts[7] = {
            QT_TR_NOOP("StyleSheet 1"), QT_TR_NOOP("StyleSheet 2"), QT_TR_NOOP("StyleSheet 3"), QT_TR_NOOP("StyleSheet 4"),
            QT_TR_NOOP("StyleSheet 5"), QT_TR_NOOP("StyleSheet 6"), QT_TR_NOOP("StyleSheet 7")};
        action = makeAction(icon.constData(), tr(c_StyleTexts[i]), &HDRMainWindow::styleSheetActClicked);
        action->setCheckable(true);
    }
    // Stands outside c_StyleActs, so loops over that table do not reach it. Code that updates the
    // check marks of the styles has to handle this action separately, just as createMenus adds it
    // separately.
    styleSheetFreeAct = makeAction("StyleSheetFree", tr("StyleSheet free"), &HDRMainWindow::styleSheetActClicked);
    styleSheetFreeAct->setCheckable(true);
    // Same scheme as the style loop, with five entries: i = 4 gives icon "FontSize5" and
    // fontSize5Act. The slot is the one the styles use, so a click on a size and a click on a
    // style arrive at the same method.
    for (int i = 0; i < 5; ++i) {
        const QByteArray icon = "FontSize" + QByteArray::number(i + 1);
        QAction*& action = this->*c_FontSizeActs[i];
        static const char* const c_FontSizeTexts[5] = {QT_TR_NOOP("Fontsize 1"), QT_TR_NOOP("Fontsize 2"),
                                                       QT_TR_NOOP("Fontsize 3"), QT_TR_NOOP("Fontsize 4"),
                                                       QT_TR_NOOP("Fontsize 5")};
        action = makeAction(icon.constData(), tr(c_FontSizeTexts[i]), &HDRMainWindow::styleSheetActClicked);
        action->setCheckable(true);
    }
    frameColorAct = new QAction(ThemeIcon("FrameColor"), QString(), this);
    SetState(frameColorAct, true, true, false);
    // Uses toggled rather than triggered, so a setChecked call from code also reaches
    // frameColorClicked. Connecting after SetState keeps the initial change to checked from
    // calling it during construction.
    connect(frameColorAct, &QAction::toggled, this, &HDRMainWindow::frameColorClicked);
    importAddonAct = makeAction("AddonImport", tr("Addon importieren"), &HDRMainWindow::importAddonClicked);
    removeAddonAct = makeAction("AddonRemove", tr("Addon entfernen"), &HDRMainWindow::removeAddonClicked);
    infoAddonAct = makeAction("AddonInfo", tr("Addon Informationen"), &HDRMainWindow::infoAddonClicked);
    for (QAction* action : { importAddonAct, removeAddonAct, infoAddonAct })
        SetState(action, false, false, true);
}

// ---- Menus ----------------------------------------------------------------------------

QStringList HDRMainWindow::filterFontFamilies(const QStringList& families)
{
    // Keeps the order of the input and does not remove duplicates. An empty input, or one without
    // a match, gives an empty list.
    QStringList accepted;
    for (const QString& name : families) {
        // Leaves one place free because createMenus uses index 0 for the default font. With a
        // count of 30, at most 29 names are accepted and their indices run from 1 to 29. Names
        // after the limit are not examined.
        if (accepted.size() >= c_iFontFamilyCount - 1)
            break;
        // "Arial" passes, "Arial Black" has a wanted word but is refused for "black", and a name
        // such as "Garamond" fails because it has no wanted word.
        if (ContainsAny(name, c_WantedFontWords) && !ContainsAny(name, c_RefusedFontWords))
            accepted.append(name);
    }
    return accepted;
}

// Inserts the actions made by createActions and creates the font family actions itself. A menu
// does not own an action added this way; the window does. The same action can therefore also sit
// in the tool bar, and enabling or renaming it once takes effect in both places.
void HDRMainWindow::createMenus()
{
    fileMenu = new QMenu(tr("Datei"), this);
    fileMenu->addAction(newProjectAct);
    fileMenu->addSeparator();
    fileMenu->addActions({ loadExposureLatitudeAct, loadVideoExposureLatitudeAct, stackImagesAct, exposureSeriesBrowseAct,
                           historyShowAct });
    fileMenu->addSeparator();
    fileMenu->addActions({ saveResultImageAct, sendResultImageToAct, exportExposureSeriesAct, createExposureSeriesAct });
    fileMenu->addSeparator();
    fileMenu->addAction(printResultImageAct);
    fileMenu->addSeparator();
    fileMenu->addAction(clipboardResultImageAct);
    fileMenu->addSeparator();
    projectMenu = fileMenu->addMenu(ThemeIcon("menuProject"), tr("Projekte..."));
    projectMenu->addActions({ openProjectAct, saveProjectAct, saveProjectAsAct });
    fileMenu->addSeparator();
    fileMenu->addAction(exitAct);

    editMenu = new QMenu(tr("Bearbeiten"), this);
    editMenu->addActions({ rawModuleAct, editExposureLatitudeAct, editWeightMapsAct, postProcessingAct });

    viewMenu = new QMenu(tr("Ansicht"), this);
    viewMenu->addActions({ showExifAct, showHistogramMenuAct, showFullscreenAct });
    viewMenu->addSeparator();
    styleMenu = viewMenu->addMenu(ThemeIcon("StyleMenu"), tr("Styles..."));
    styleMenu->addAction(styleSheetFreeAct);
    for (FActionMember member : c_StyleActs)
        styleMenu->addAction(this->*member);
    updateStyleMenu();

    fontFamilyMenu = viewMenu->addMenu(ThemeIcon("FontFamilyMenu"), tr("Font..."));
    // Entry 0 is the way back to the default font and has an empty family name. The real families
    // follow after the separator.
    fontFamilyActs[0] = makeAction("FontFamilyMenu_Reset", tr("Defaultfont"), &HDRMainWindow::styleSheetActClicked);
    fontFamilyNames[0].clear();
    fontFamilyMenu->addAction(fontFamilyActs[0]);
    fontFamilyMenu->addSeparator();
    const QStringList families = filterFontFamilies(QFontDatabase::families());
    // k starts at 1 to skip the reset entry, hence k - 1 on the list: families.at(0) is stored at
    // index 1. fontFamilyActs and fontFamilyNames must be written at the same index so that an
    // action leads to its family. With five accepted families, indices 1 to 5 are written and
    // higher ones are left as they were.
    for (int k = 1; k <= families.size(); ++k) {
        fontFamilyActs[k] = makeAction("FontFamilyMenu_Entry", families.at(k - 1), &HDRMainWindow::styleSheetActClicked);
        fontFamilyNames[k] = families.at(k - 1);
        fontFamilyMenu->addAction(fontFamilyActs[k]);
    }

    fontSizeMenu = viewMenu->addMenu(ThemeIcon("FontMenu"), tr("Fontsize..."));
    for (FActionMember member : c_FontSizeActs)
        fontSizeMenu->addAction(this->*member);
    updateFontSizeMenu();
    viewMenu->addSeparator();
    viewMenu->addAction(frameColorAct);
    viewMenu->addSeparator();
    viewMenu->addAction(restoreDefaultWindowStateAct);

    extrasMenu = new QMenu(tr("Extras"), this);
    extrasMenu->addActions({ batchProcessingAct, rawDevelopmentAct });
    extrasMenu->addSeparator();
    extrasMenu->addAction(propertiesAct);
    resetMenu = extrasMenu->addMenu(ThemeIcon("GlobalReset"), tr("Zurücksetzen"));
    resetMenu->addActions({ resetInterfaceSettingsAct, resetGfxCalcSettingsAct });
    extrasMenu->addSeparator();
    extrasMenu->addActions({ setUndoAct, timelineWindowAct });

    addonMenu = new QMenu(tr("Addons"), this);
    addonMenu->addActions({ importAddonAct, removeAddonAct, infoAddonAct });

    infoMenu = new QMenu(tr("Information"), this);
    infoMenu->addAction(homepageAct);
    infoMenu->addAction(videomanualAct);
    // The action stays in the menu and is merely hidden, as is newsletterAct below. Making it
    // visible again brings it back at the same position without rebuilding the menu.
    videomanualAct->setVisible(false);
    infoMenu->addAction(newsletterAct);
    newsletterAct->setVisible(false);
    infoMenu->addActions({ shortcutAct, rawformatAct });
    infoMenu->addSeparator();
    infoMenu->addActions({ benchmarkAct, statisticAct });
    infoMenu->addSeparator();
    infoMenu->addActions({ updateCheckAct, aboutAct });

    // The order of this list is the order of the titles in the menu bar. The bar does not take
    // ownership of menus added this way; they were created with the window as parent, which
    // deletes them.
    for (QMenu* menu : { fileMenu, editMenu, viewMenu, extrasMenu, addonMenu, infoMenu })
        menuBar()->addMenu(menu);
}

// ---- Tool bars -------------------------------------------------------------------------

void HDRMainWindow::createToolBars()
{
    // Creates and configures a bar as a child of the window. Giving it a place in the window's
    // layout is a separate step, through addToolBar.
    auto make = [this](const QString& title, const char* objectName) {
        auto* bar = new QToolBar(title, this);
        // QMainWindow identifies tool bars by object name when it saves and restores its state.
        // The names must stay unique and unchanged, or a stored layout no longer finds its bar.
        bar->setObjectName(QString::fromLatin1(objectName));
        bar->setOrientation(Qt::Horizontal);
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setIconSize(QSize(ToolSize(), ToolSize()));
        // With this action disabled, the user cannot hide the bar through the window's context
        // menu.
        bar->toggleViewAction()->setEnabled(false);
        bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        return bar;
    };
    toolBar = make(tr("Werkzeugleiste"), "toolBar");
    toolBarImage = make(tr("Bildfunktionen"), "toolBarImage");
    // One widget action each, so that rebuilding the tool bar re-adds the
    // same widget instead of handing it to a second owner.
    m_pLogoButtonAction = new QWidgetAction(this);
    // setDefaultWidget passes ownership of the widget to the action, which belongs to the window.
    // The button, first created as a child of the window, must not be deleted separately after
    // this. The same holds for the combo box below.
    m_pLogoButtonAction->setDefaultWidget(logoButton);
    m_pSendToKorrelAction = new QWidgetAction(this);
    m_pSendToKorrelAction->setDefaultWidget(sendToKorrelComboBox);
    rebuildToolBar(false);
}

// Switches between the start layout (false) and the project layout (true) by emptying the bar and
// filling it again. It can be called repeatedly, but only after createToolBars has made both
// widget actions. Enabled and checked states belong to the actions and survive the switch.
void HDRMainWindow::rebuildToolBar(bool projectMode)
{
    // The list must be taken before clear(), which removes the actions from the bar without
    // deleting them. Afterwards the bar no longer knows its old separators.
    const QList<QAction*> previous = toolBar->actions();
    toolBar->clear();
    // addSeparator creates a new action owned by the bar each time, so without this loop they
    // would pile up with every rebuild. Going from the start layout to the project layout deletes
    // five and creates eight. The parent test spares the shared actions, which belong to the
    // window and are needed again.
    for (QAction* action : previous)
        if (action->isSeparator() && action->parent() == toolBar)
            delete action;
    if (!projectMode) {
        toolBar->addAction(m_pLogoButtonAction);
        // Taking a widget action out of a bar hides its default widget, so the button is shown
        // explicitly once it is back. The combo box in the project layout gets the same treatment.
        logoButton->setVisible(true);
        toolBar->addSeparator();
        toolBar->addAction(exposureSeriesBrowseAct);
        toolBar->addSeparator();
        toolBar->addAction(historyShowAct);
        toolBar->addSeparator();
        toolBar->addActions({ loadExposureLatitudeAct, loadVideoExposureLatitudeAct, openProjectAct });
        toolBar->addSeparator();
        toolBar->addAction(batchProcessingAct);
        toolBar->addSeparator();
        toolBar->addActions({ example1Act, example2Act });
    } else {
        toolBar->addAction(newProjectAct);
        toolBar->addSeparator();
        toolBar->addAction(historyShowAct);
        toolBar->addSeparator();
        toolBar->addAction(saveProjectAct);
        toolBar->addSeparator();
        toolBar->addActions({ rawModuleAct, editExposureLatitudeAct, editWeightMapsAct, postProcessingAct });
        toolBar->addSeparator();
        toolBar->addActions({ saveResultImageAct, printResultImageAct });
        // With no names there is nothing to choose as a target, so both the send button and the
        // combo box are left out. The separator that follows is added in either case.
        if (!m_lstKorrelNames.isEmpty()) {
            toolBar->addAction(sendResultImageToKorrelAct);
            toolBar->addAction(m_pSendToKorrelAction);
            sendToKorrelComboBox->setVisible(true);
            sendToKorrelComboBox->adjustSize();
            sendToKorrelComboBox->setFixedWidth(sendToKorrelComboBox->width());
        }
        toolBar->addSeparator();
        toolBar->addActions({ sendResultImageToAct, exportExposureSeriesAct, createExposureSeriesAct });
        toolBar->addSeparator();
        toolBar->addActions({ setUndoAct, timelineWindowAct });
        toolBar->addSeparator();
        toolBar->addActions({ sequencePlayerAct, compareWindowAct });
        toolBar->addSeparator();
        toolBar->addAction(showHistogramAct);
    }
    // Moves the keyboard focus to the window itself, so that it does not rest on a tool bar widget
    // such as the combo box, where arrow keys would change the selection.
    setFocus(Qt::OtherFocusReason);
}

// Reads the editor names again and replaces the texts alone; icons, slots and menu positions stay.
// Call it after the names in the options window have changed. If there is no options window, the
// texts become empty.
void HDRMainWindow::updateSendToActionNames()
{
    for (int i = 0; i < c_iEditorActionCount; ++i) {
        QAction* action = this->*c_EditorActs[i];
        // Skips entries that have no action yet, which relies on the pointers being null until
        // createActions sets them.
        if (action != nullptr)
            action->setText(m_pOptionsWindow != nullptr ? m_pOptionsWindow->getEditorName(i) : QString());
    }
}
