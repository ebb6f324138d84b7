#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QWidget;

// Every command of the main window as an action, with its caption, hint, icon
// and shortcut, and the menus that list them. The actions keep their historic
// object names, by which tests and settings find them; the window connects them.
class MainActions : public QObject
{
    Q_OBJECT

public:
    MainActions(QWidget *window, const QString &productName);

    // Group data and import.
    QAction *sharedData = nullptr;
    QAction *openTemplate = nullptr;
    QAction *importSheet = nullptr;
    QAction *openBackData = nullptr;
    QAction *saveBackData = nullptr;

    // View.
    QAction *showBlank = nullptr;
    QAction *switchSide = nullptr;
    QAction *fitLongTexts = nullptr;
    QAction *useExtraBottomRow = nullptr;
    QAction *useExtraTopRow = nullptr;
    QAction *attestationAfterSubjects = nullptr;

    // Layout and fonts.
    QAction *layoutSettings = nullptr;
    QAction *undo = nullptr;
    QAction *openLayout = nullptr;
    QAction *saveLayout = nullptr;
    QAction *restoreDefaultLayout = nullptr;
    QAction *fonts = nullptr;
    QAction *restoreDefaultFonts = nullptr;

    // Printing.
    QAction *print = nullptr;
    QAction *choosePrinterAndPrint = nullptr;
    QAction *showPartialPrintPanel = nullptr;
    QAction *printToPdf = nullptr;
    QAction *printGroupToPdf = nullptr;
    QAction *selectNextUnprinted = nullptr;
    QAction *printJournal = nullptr;
    // The panel of what the check of the group found.
    QAction *showCheckPanel = nullptr;
    // The part switches, in the order of partSwitchCommands().
    QList<QAction *> partSwitches;

    // Help and the program.
    QAction *help = nullptr;
    QAction *checkUpdate = nullptr;
    QAction *about = nullptr;
    QAction *exit = nullptr;

    // The "Файл" menu, the preview's context menus for either side, the
    // print button's menu and the fonts button's menu.
    QMenu *mainMenu = nullptr;
    QMenu *frontContextMenu = nullptr;
    QMenu *backContextMenu = nullptr;
    QMenu *printMenu = nullptr;
    QMenu *fontsMenu = nullptr;
};
