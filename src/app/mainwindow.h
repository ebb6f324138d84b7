#pragma once

#include "render/blankmodel.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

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
class TFontDialog;

// What a file handed to the program (dropped or on the command line) is taken for.
enum class DroppedFileKind {
    Ignored,   // a folder, or a path that cannot be read
    Workbook,  // an assessment sheet: imported
    Layout,    // a layout file (".blf"): opened as the layout
    Refused,   // anything else: the user is told so
};
DroppedFileKind classifyDroppedFile(const QString &path);

// The main window: owner of every long-lived object of the program.
class TMainF : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainF(QWidget *parent = nullptr);
    ~TMainF() override;

    BlankModel &model() { return m_model; }
    const BlankModel &model() const { return m_model; }

    // The layout file in use; empty for the built-in layout.
    QString lastFileName() const { return m_lastFileName; }
    void setLastFileName(const QString &path) { m_lastFileName = path; }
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
    void setSettingsDialog(QDialog *dialog);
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
    TFontDialog *fontDialog() const { return m_fontDlg; }

    // The redraw of the side shown; every change of data ends here.
    void Redraw();

    // Assessment-sheet import.
    void ImportWorkbook(const QString &path);
    void acImportFromExcelExecute();
    void acOpenTemplateExecute();
    static QString templateFileName();
    static QString importFilter();

    // Layout.
    void LoadStartLayout();
    void LoadLayoutFile(const QString &path);
    void SelectLine(QObject *line);

    // Settings store.
    enum class StoreScope { Full, SchoolLinesOnly };
    void LoadStore(StoreScope scope);
    void SaveStore();

    // Unsaved layout changes may keep the window open.
    bool FormCloseQuery();

    // Updates.
    void UpdateTimerTimer();

    QAction *action(const QString &name) const;
    QLabel *statusPanel(int index) const;

signals:
    // Emitted after each redraw of the preview, for views and tests that follow it.
    void previewRedrawn();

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
    void fitPreviewPanel();
    void ribbonPageChanged(int index);
    void showMainMenu();
    void runGuarded(const std::function<void()> &command);
    void connectImportCommands();

    BlankModel m_model;
    QString m_lastFileName;
    QString m_importedFileName;
    bool m_stopRequested = false;
    bool m_importing = false;
    QString m_helpText;
    bool m_shownOnce = false;
    QStringList m_filesToOpen;
    int m_ribbonPage = 1;

    QPointer<QDialog> m_settingsDialog;
    QPointer<QDialog> m_aboutBox;
    TFontDialog *m_fontDlg = nullptr;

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

    QWidget *sStatusBar = nullptr;
    QLabel *m_statusPanels[5] = {};
    QToolButton *ToggleSwitch2 = nullptr;
    QSlider *ZoomTrackBar = nullptr;

    QFrame *WaitPanel = nullptr;
    QLabel *lblWaitStatus = nullptr;
    QProgressBar *sProgressBar = nullptr;
    QLabel *lblDownloadDetailes = nullptr;
    QPushButton *btnStop = nullptr;

    QTimer *UpdateTimer = nullptr;
};
