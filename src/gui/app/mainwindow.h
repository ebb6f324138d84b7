#pragma once

#include "core/document/document.h"
#include "core/document/viewstate.h"
#include "core/render/renderer.h"

#include <functional>

#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QVector>

class QAction;
class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QSlider;
class QTabWidget;
class QTimer;
class QToolButton;
class QUrl;
struct ImportedSheet;
struct StoreOptions;
class BackSharedDataPanel;
class CheckController;
class CheckPanel;
class FontsController;
class JournalController;
class ImportController;
class LayoutDialog;
class LayoutEditor;
class MainActions;
class PartialPrintPanel;
class PreviewView;
class PrintController;
class ProgressPanel;
class SharedDataPanel;
class UpdateController;

// What a file handed to the program (dropped or on the command line) is taken for.
enum class DroppedFileKind {
    Ignored,   // a folder, or a path that cannot be read
    Workbook,  // an assessment sheet: imported
    Layout,    // a layout file (".blf"): opened as the layout
    BackData,  // a back-page data file (".bdf"): read into the outer side's data
    Refused,   // anything else: the user is told so
};
DroppedFileKind classifyDroppedFile(const QString &path);

// The main window: owner of every long-lived object of the program.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    Document &document() { return m_document; }
    const Document &document() const { return m_document; }
    ViewState *viewState() const { return m_view; }
    PreviewView *preview() const { return m_preview; }
    // The side shown of the selected graduate, with the switches and options in force.
    RenderRequest renderRequest() const;

    // The layout file in use; empty for the built-in layout.
    QString layoutFileName() const;
    void setLayoutFileName(const QString &path);
    // The assessment sheet imported last.
    QString importedFileName() const;

    // Help panel: each paragraph followed by two carriage returns.
    void showHelp(const QStringList &paragraphs);
    QString helpText() const { return m_helpText; }

    void updateCaption();
    static QString layoutName(const QString &layoutFileName);
    static QString windowCaption(const QString &layoutFileName, const QString &importedFileName);
    static QString layoutDialogCaption(const QString &layoutFileName);

    // The dialogs created once at start-up after the main window.
    void setLayoutDialog(LayoutDialog *dialog);
    void setAboutBox(QDialog *dialog);

    // A file dropped on the window or given on the command line.
    void openFile(const QString &path);
    void openDroppedUrls(const QList<QUrl> &urls);
    // Files named on the command line are opened once the window has been shown.
    void openWhenShown(const QString &path);

    // Graduate list.
    QListWidget *graduateList() const { return m_graduateList; }
    void fillGraduateList();       // the list from the document, nothing selected
    void selectGraduate(int row);  // selects and runs the selection change
    void applyGraduateSelection();
    void selectNextGraduate();  // after printing, when auto-advance is on

    PartialPrintPanel *partialPrintPanel() const { return m_partialPrintPanel; }
    JournalController *journalController() const { return m_journalController; }
    // The check of the group: the marks of the list and the "Перевірка" panel.
    CheckController *checkController() const { return m_checkController; }
    CheckPanel *checkPanel() const { return m_checkPanel; }

    // Calibrating the layout on the preview, and the layout commands.
    LayoutEditor *layoutEditor() const { return m_layoutEditor; }

    QAction *action(const QString &name) const;
    QLabel *statusPanel(int index) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectActions();
    void createRibbon();
    void createCentralArea();
    void createStatusBar();
    void createPartialPrinting();
    void createPrinting();
    void createPrintJournal();
    // Which sides of each graduate in the list have been printed, and how many in all.
    void showPrintMarks();
    void createChecking();
    void placeFloatingPanels();
    void ribbonPageChanged(int index);
    void showMainMenu();
    void runGuarded(const std::function<void()> &command);
    void createSharedDataPanels();
    // Every field of both shared-data panels from the document.
    void showGroupData();
    void createFontCommands();
    void createImport();
    void applyImportedSheet(const ImportedSheet &sheet);
    void toggleSharedData(bool shown);
    void acceptSharedData();
    // The settings store: everything at start-up, or only the applied school
    // lines when the shared data are cancelled.
    void loadStore();
    void reloadSchoolLines();
    void saveStore();  // a failure is reported to the user
    StoreOptions storeOptions() const;
    void createPreview();
    void createLayoutEditor();
    void showLayoutModified(bool on);
    void attachLiveSchoolPreview();
    void liveSchoolPreview(LineId line, const QString &text);
    bool saveStoreQuietly(QString *error = nullptr);
    void connectHelpAndUpdates();

    Document m_document;
    ViewState *m_view = nullptr;
    PreviewView *m_preview = nullptr;
    QString m_helpText;
    bool m_shownOnce = false;
    bool m_storeLoaded = false;
    bool m_storeSavedOnClose = false;
    QStringList m_filesToOpen;
    int m_ribbonPage = 1;

    LayoutEditor *m_layoutEditor = nullptr;
    QPointer<QDialog> m_aboutBox;
    FontsController *m_fontsController = nullptr;
    ImportController *m_importController = nullptr;

    MainActions *m_actions = nullptr;

    QTabWidget *m_ribbonPages = nullptr;
    QToolButton *m_fontsButton = nullptr;
    QToolButton *m_partialPrintButton = nullptr;
    QLabel *m_unsavedLayoutLabel = nullptr;
    QCheckBox *m_autoAdvanceBox = nullptr;
    QCheckBox *m_autoUpdateCheckBox = nullptr;

    QListWidget *m_graduateList = nullptr;
    QLabel *m_helpTitle = nullptr;
    QLabel *m_helpLabel = nullptr;
    bool m_rowJustChanged = false;
    QString m_lastSchoolText;

    QLabel *m_statusPanels[5] = {};
    QToolButton *m_sideToggle = nullptr;
    QSlider *m_zoomSlider = nullptr;

    SharedDataPanel *m_sharedDataPanel = nullptr;
    BackSharedDataPanel *m_backSharedDataPanel = nullptr;
    PartialPrintPanel *m_partialPrintPanel = nullptr;
    PrintController *m_printController = nullptr;
    JournalController *m_journalController = nullptr;
    QLabel *m_printedCountLabel = nullptr;
    CheckController *m_checkController = nullptr;
    CheckPanel *m_checkPanel = nullptr;
    ProgressPanel *m_progressPanel = nullptr;

    UpdateController *m_updateController = nullptr;
};
