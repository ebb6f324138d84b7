#pragma once

#include "core/document/document.h"
#include "core/document/viewstate.h"
#include "core/render/devicemapping.h"
#include "core/render/renderer.h"

#include <functional>

#include <QElapsedTimer>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QVector>

class BlankPrinter;
class QAction;
class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QTabWidget;
class QTimer;
class QToolButton;
class QUrl;
struct StoreOptions;
class BackSharedDataPanel;
class LayoutDialog;
class LayoutEditor;
class FontDialog;
class PartialPrintPanel;
class PreviewLayer;
class QPlainTextEdit;
class QPrinter;
class SharedDataPanel;
class WebClient;

// What a file handed to the program (dropped or on the command line) is taken for.
enum class DroppedFileKind {
    Ignored,   // a folder, or a path that cannot be read
    Workbook,  // an assessment sheet: imported
    Layout,    // a layout file (".blf"): opened as the layout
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

    Document &model() { return m_model; }
    const Document &model() const { return m_model; }
    ViewState *viewState() const { return m_view; }
    // The side shown of the selected graduate, with the switches and options in force.
    RenderRequest renderRequest() const;
    // What the last table of subjects drawn on the preview found.
    const RenderResult &lastRender() const { return m_lastRender; }

    // The layout file in use; empty for the built-in layout.
    QString lastFileName() const;
    void setLastFileName(const QString &path);
    // The assessment sheet imported last.
    QString importedFileName() const { return m_importedFileName; }
    // Set by the wait panel's "Зупинити"; long work polls it.
    bool stopRequested() const { return m_stopRequested; }
    void setStopRequested(bool on) { m_stopRequested = on; }

    // Help panel: each paragraph followed by two carriage returns.
    void ShowHelp(const QStringList &paragraphs);
    QString helpText() const { return m_helpText; }

    void UpdateCaption();
    static QString layoutName(const QString &lastFileName);
    static QString windowCaption(const QString &lastFileName, const QString &importedFileName);
    static QString settingsDialogCaption(const QString &lastFileName);

    void ShowWaitPanel(bool show, const QString &status);

    // The dialogs created once at start-up after the main window.
    void setSettingsDialog(LayoutDialog *dialog);
    void setAboutBox(QDialog *dialog);

    // A file dropped on the window or given on the command line.
    void openFile(const QString &path);
    void openDroppedUrls(const QList<QUrl> &urls);
    // Files named on the command line are opened once the window has been shown.
    void openWhenShown(const QString &path);

    // Graduate list.
    QListWidget *pupilList() const { return lbPupils; }
    void fillPupilList();  // lbPupils from the model, nothing selected
    void selectPupil(int row);  // selects and runs the selection change
    void lbPupilsClick();
    void selectNextPupil();  // after printing, when auto-advance is on

    // Field fonts.
    void acFontsExecute();
    void mFontClick(int role);
    void FontDlgApply();
    void applyFont(int role);  // role 1..6 from the font dialog, -1 restores the defaults
    FontDialog *fontDialog() const { return m_fontDlg; }

    // Shared data of the group.
    void acSharedDataExecute();
    void btnOKClick();
    void setSharedFields();  // every field of both panels from the model
    SharedDataPanel *sharedDataPanel() const { return m_sharedDataPanel; }
    BackSharedDataPanel *backSharedDataPanel() const { return m_backSharedDataPanel; }

    // Back-page data file.
    void acOpenBackDataExecute();
    void acSaveBackDataExecute();

    // Partial printing.
    QList<QAction *> partSwitches() const;
    void acShowPartialPrintPanelExecute();
    void PartialPrintExecute();
    PartialPrintPanel *partialPrintPanel() const { return m_partialPrintPanel; }

    // The redraw of the side shown; every change of data ends here.
    void Redraw();

    // Printing (mainwindow_print.cpp).
    void acPrintExecute();
    void acSelectPrinterExecute();
    // The one-page job on the current printer; true when the page was sent.
    bool PrintJob();
    // The side shown of the current graduate, or of every graduate of the list, into a PDF file.
    void acPrintToPdfExecute();
    void acPrintGroupToPdfExecute();
    // The printer of the run: the system's default until the print dialog picks another.
    QPrinter *printer();
    BlankPrinter *blankPrinter() const { return m_blankPrinter; }

    // Assessment-sheet import.
    void ImportWorkbook(const QString &path);
    void acImportFromExcelExecute();
    void acOpenTemplateExecute();
    static QString templateFileName();
    static QString importFilter();

    // Calibrating the layout on the preview, and the layout commands.
    LayoutEditor *layoutEditor() const { return m_layoutEditor; }
    // Preview rebuilds: the panel and imitation of the side shown (blank), and
    // that after the layers were reset (full).
    void BlankRebuild();
    void FullPreviewRebuild();

    // Preview.
    void ApplyZoom(QObject *sender);
    float FitToWindow();
    // The preview panel that fits a scroll box's client area, keeping the page's proportions.
    static QSize fitPanelSize(const QSize &client, int pageWidth, int pageHeight);
    void WindowRepaint();  // fit to the window, rebuild the preview, redraw
    void zoomByWheel(int notches);
    void ZoomTrackBarMouseUp();
    void acSideSwitchExecute();
    void acBlankAppearanceExecute();
    void ImgPreviewClick();
    DeviceMapping previewMapping() const;
    // The preview's zoom and its scale in pixels per millimetre.
    PreviewMapping &previewZoom() { return m_previewMapping; }
    bool entryFieldShown() const { return m_entryFieldShown; }
    // Settings store.
    enum class StoreScope { Full, SchoolLinesOnly };
    void LoadStore(StoreScope scope);
    void SaveStore();  // a failure is reported to the user
    StoreOptions storeOptions() const;

    // Help and updates.
    void UpdateTimerTimer();
    void _acHelpExecute();
    void acCheckUpdateExecute();
    // The check, the question and the download; silent when the timer runs it.
    void UpdateFlow(bool silent);
    bool DownloadInstaller(const QUrl &url, const QString &targetPath);

    QAction *action(const QString &name) const;
    QLabel *statusPanel(int index) const;

signals:
    // Emitted after each redraw of the preview, for views and tests that follow it.
    void previewRedrawn();
    // Emitted after each rebuild of the grey blank.
    void blankRebuilt();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createRibbon();
    void createCentralArea();
    void createStatusBar();
    void createWaitPanel();
    void placeFloatingPanels();
    void ribbonPageChanged(int index);
    void showMainMenu();
    void runGuarded(const std::function<void()> &command);
    void createSharedDataPanels();
    void createPreview();
    void createLayoutEditor();
    void showLayoutModified(bool on);
    bool previewEventFilter(QObject *watched, QEvent *event);
    void scheduleWindowRepaint();
    QSize pageSizeInPixels() const;
    void setPanelSize(const QSize &size);
    void attachLiveSchoolPreview();
    void liveSchoolPreview(LineId line, const QString &text);
    bool saveStoreQuietly(QString *error = nullptr);
    void createPartialPrintPanel();
    void createPrintCommands();
    void exportPdf(bool wholeGroup);
    void eraseSchoolLines();
    void connectHelpAndUpdates();
    void HttpWorkBegin(qint64 expectedBytes);
    void HttpWork(qint64 bytesReceived);
    void HttpWorkEnd();
    void connectImportCommands();

    Document m_model;
    ViewState *m_view = nullptr;
    PreviewMapping m_previewMapping;
    RenderResult m_lastRender;
    QString m_importedFileName;
    bool m_stopRequested = false;
    bool m_importing = false;
    QString m_helpText;
    bool m_shownOnce = false;
    bool m_storeLoaded = false;
    bool m_storeSavedOnClose = false;
    QStringList m_filesToOpen;
    int m_ribbonPage = 1;

    LayoutEditor *m_layoutEditor = nullptr;
    QPointer<QDialog> m_aboutBox;
    FontDialog *m_fontDlg = nullptr;

    // Actions, named as the commands they carry out.
    QAction *acSharedData = nullptr;
    QAction *acOpenTemplate = nullptr;
    QAction *acImportFromExcel = nullptr;
    QAction *acBlankAppearance = nullptr;
    QAction *acSideSwitch = nullptr;
    QAction *acBlankSettings = nullptr;
    QAction *acUndo = nullptr;
    QAction *acOpenBlank = nullptr;
    QAction *acSaveBlankSettings = nullptr;
    QAction *acRestoreDefaultBlank = nullptr;
    QAction *acFonts = nullptr;
    QAction *acPrint = nullptr;
    QAction *acSelectPrinter = nullptr;
    QAction *acShowPartialPrintPanel = nullptr;
    QAction *acPrintToPdf = nullptr;
    QAction *acPrintGroupToPdf = nullptr;
    QAction *acPrintSeriaNumb = nullptr;
    QAction *acPrintFIO = nullptr;
    QAction *acPrintSchoolName = nullptr;
    QAction *acPrintProfession = nullptr;
    QAction *acPrintMarks = nullptr;
    QAction *acPrintQual = nullptr;
    QAction *acPrintChiefs = nullptr;
    QAction *acPrintDateRegNum = nullptr;
    QAction *acHelp = nullptr;
    QAction *acCheckUpdate = nullptr;
    QAction *acShowAbout = nullptr;
    QAction *acOpenBackData = nullptr;
    QAction *acSaveBackData = nullptr;
    QAction *mExit = nullptr;
    QAction *mAllowDopBottomRow = nullptr;
    QAction *mAllowDopTopRow = nullptr;
    QAction *mDpaAfterSubjects = nullptr;
    QAction *mDefaultFonts = nullptr;

    QMenu *MainMenu = nullptr;
    QMenu *MainPopupMenu = nullptr;
    QMenu *BackPopupMenu = nullptr;
    QMenu *PrintMenu = nullptr;
    QMenu *FontsMenu = nullptr;

    QWidget *sCoolBar1 = nullptr;
    QTabWidget *sPageControl1 = nullptr;
    QToolButton *btnFonts = nullptr;
    QToolButton *btnShowPartialPrintPanel = nullptr;
    QLabel *lblModified = nullptr;
    QCheckBox *cbAutoNext = nullptr;
    QCheckBox *cbAutoCheckUpdate = nullptr;

    QFrame *PanelLeft = nullptr;
    QListWidget *lbPupils = nullptr;
    QFrame *PanelRight = nullptr;
    QLabel *lblHelp1 = nullptr;
    QLabel *lblHelp2 = nullptr;
    QScrollArea *sScrollBox = nullptr;
    QWidget *PanelPreview = nullptr;
    PreviewLayer *ImgBlank = nullptr;
    PreviewLayer *ImgPreview = nullptr;
    QPlainTextEdit *mmDPA = nullptr;
    bool m_entryFieldShown = false;
    bool m_rowJustChanged = false;
    int m_wheelRemainder = 0;
    const QEvent *m_lastWheel = nullptr;
    quint64 m_lastWheelTime = 0;
    bool m_repaintPending = false;
    QFont m_dataLayerFont = QFont(QStringLiteral("Times New Roman"));
    QString m_lastSchoolText;

    QWidget *sStatusBar = nullptr;
    QLabel *m_statusPanels[5] = {};
    QToolButton *ToggleSwitch2 = nullptr;
    QSlider *ZoomTrackBar = nullptr;

    SharedDataPanel *m_sharedDataPanel = nullptr;
    BackSharedDataPanel *m_backSharedDataPanel = nullptr;
    PartialPrintPanel *m_partialPrintPanel = nullptr;
    BlankPrinter *m_blankPrinter = nullptr;
    bool m_printing = false;  // a print job or a PDF export is under way

    QFrame *WaitPanel = nullptr;
    QLabel *lblWaitStatus = nullptr;
    QProgressBar *sProgressBar = nullptr;
    QLabel *lblDownloadDetailes = nullptr;
    QPushButton *btnStop = nullptr;

    QTimer *UpdateTimer = nullptr;

    // Update check and installer download.
    WebClient *m_web = nullptr;
    bool m_updateRunning = false;
    bool m_siteAnswered = false;
    bool m_downloading = false;
    QElapsedTimer m_downloadClock;
    double m_averageSpeed = 0;
    qint64 m_progressMaximum = 0;  // bytes; not positive while the size is unknown
};
