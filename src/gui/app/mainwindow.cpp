/*
 * Builds the main window around one document (m_document) and one shared view state (m_view), and
 * connects every subsystem to them. Most commands arrive as MainActions signals and reach
 * controllers and panels through the connections made here. The order of the constructor's create
 * calls matters, because later steps connect to objects made by earlier ones. Commands that may
 * throw run through runGuarded, which turns a BlankarError or std::exception into an error box.
 * The settings store is loaded the first time the window is shown and saved when it closes. It is
 * saved on destruction only if it was loaded and closing did not save it.
 */
#include "mainwindow.h"

#include "core/document/settingsstore.h"
#include "core/update/downloadprogress.h"
#include "core/update/version.h"
#include "core/util/desktop.h"
#include "core/util/error.h"
#include "core/util/ini.h"
#include "core/util/numbers.h"
#include "core/util/site.h"
#include "gui/app/extralinemenu.h"
#include "gui/app/helptexts.h"
#include "gui/app/icons.h"
#include "gui/app/mainactions.h"
#include "gui/app/progresspanel.h"
#include "gui/app/ribbonbutton.h"
#include "gui/check/checkcontroller.h"
#include "gui/check/checkpanel.h"
#include "gui/common/graduateitem.h"
#include "gui/dialogs/messagebox.h"
#include "gui/fonts/fontscontroller.h"
#include "gui/import/importcontroller.h"
#include "gui/layout/layoutdialog.h"
#include "gui/layout/layouteditor.h"
#include "gui/preview/previewview.h"
#include "gui/print/journalcontroller.h"
#include "gui/print/partialprintpanel.h"
#include "gui/print/partswitchcommands.h"
#include "gui/print/printcontroller.h"
#include "gui/print/printmarkdelegate.h"
#include "gui/shareddata/shareddatapanels.h"
#include "gui/update/updatecontroller.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this file-level function.
static void initResources()
{
    Q_INIT_RESOURCE(blankar);
}

namespace {

// The product name shown in the window caption and on the main menu's band.
const QString kProduct = QStringLiteral("Бланкар");

// Callers pass a null parent; adding the line to a page's layout reparents it to that page.
QFrame *ribbonDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

// Sorts a path into the kind that openFile acts on. Empty paths, missing files and folders give
// Ignored, which openFile skips without a message.
DroppedFileKind classifyDroppedFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        return DroppedFileKind::Ignored;
    static const QStringList workbookSuffixes = {QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("xlsm"),
                                                 QStringLiteral("xlt"), QStringLiteral("xltx"), QStringLiteral("ods")};
    // suffix() is the text after the last dot and is lowercased here, so "Group.XLSX" is a
    // workbook, while "a.BLF" falls through to Refused.
    if (workbookSuffixes.contains(info.suffix().toLower()))
        return DroppedFileKind::Workbook;
    // The layout file is recognised by its extension exactly as written.
    if (path.endsWith(QLatin1String(".blf")))
        return DroppedFileKind::Layout;
    if (path.endsWith(QLatin1String(".bdf")))
        return DroppedFileKind::BackData;
    // Any other existing file, such as a .txt, is Refused, and openFile shows an error box for it.
    return DroppedFileKind::Refused;
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    // This call must come before setWindowIcon and every icon() call, which read ":/icons/" from
    // these resources.
    initResources();
    setObjectName(QStringLiteral("TMainF"));
    setWindowIcon(icon("blankar"));
    setAcceptDrops(true);
    // This call comes before the subsystems exist. updateCaption and importedFileName test
    // m_layoutEditor and m_importController, so the first caption shows the default layout name
    // and no sheet.
    updateCaption();

    // The view state and the actions come first, because connectActions binds the actions to the
    // view state.
    m_view = new ViewState(this);
    m_actions = new MainActions(this, kProduct);
    connectActions();
    // Later steps connect to what earlier ones made. The ribbon's buttons and labels, the status
    // panels and the preview must all exist before the layout editor, printing, import and
    // checking are wired to them.
    createRibbon();
    createCentralArea();
    createStatusBar();
    createSharedDataPanels();
    createFontCommands();
    createPartialPrinting();
    createPreview();
    createLayoutEditor();
    createPrinting();
    // Import comes after printing, whose progress panel it uses. It comes before the print journal
    // and the checking, which connect to m_importController.
    createImport();
    createPrintJournal();
    createChecking();

    connectHelpAndUpdates();

    resize(1262, 747);
}

MainWindow::~MainWindow()
{
    setAcceptDrops(false);
    // Closing saved the store already and could report a failure; a window that
    // goes without being closed still keeps what was typed. A window that never
    // loaded the store must not overwrite it with defaults.
    if (m_storeLoaded && !m_storeSavedOnClose)
        saveStoreQuietly();
}

QString MainWindow::importedFileName() const
{
    // The caption is set before the import exists.
    return m_importController ? m_importController->importedFileName() : QString();
}

QAction *MainWindow::action(const QString &name) const
{
    return findChild<QAction *>(name);
}

// Indexes 0 to 4 name the five panels made by createStatusBar; any other index gives null instead
// of reading past the array.
QLabel *MainWindow::statusPanel(int index) const
{
    return index >= 0 && index < 5 ? m_statusPanels[index] : nullptr;
}

void MainWindow::createLayoutEditor()
{
    // The editor draws on the preview's panel and uses its mapping, so m_preview, made in
    // createCentralArea, must already exist.
    m_layoutEditor = new LayoutEditor(&m_document, m_view, m_preview->panel(), &m_preview->mapping(), this);
    // Front lines while the spread is shown, back lines while the outer side is.
    connect(m_preview, &PreviewView::blankRebuilt, m_layoutEditor, &LayoutEditor::showLines);
    // Turns a LayoutEditor member function into a slot that calls it on m_layoutEditor inside
    // runGuarded, so any error it throws ends in a message box.
    auto guarded = [this](void (LayoutEditor::*command)()) {
        return [this, command] { runGuarded([this, command] { (m_layoutEditor->*command)(); }); };
    };
    connect(m_actions->undo, &QAction::triggered, this, guarded(&LayoutEditor::undo));
    connect(m_actions->saveLayout, &QAction::triggered, this,
            [this] { runGuarded([this] { m_layoutEditor->save(); }); });
    connect(m_actions->restoreDefaultLayout, &QAction::triggered, this, guarded(&LayoutEditor::restoreDefaults));
    connect(m_actions->openLayout, &QAction::triggered, this, guarded(&LayoutEditor::open));
    connect(m_actions->layoutSettings, &QAction::triggered, this, guarded(&LayoutEditor::showDialog));
    // Undo is enabled exactly while the editor's undo stack has something to undo.
    connect(m_layoutEditor->undoStack(), &QUndoStack::canUndoChanged, m_actions->undo, &QAction::setEnabled);
    connect(m_layoutEditor, &LayoutEditor::canRestoreDefaultsChanged, m_actions->restoreDefaultLayout,
            &QAction::setEnabled);
    connect(m_layoutEditor, &LayoutEditor::statusTextChanged, m_statusPanels[2], &QLabel::setText);
    connect(m_layoutEditor, &LayoutEditor::fileNameChanged, this, &MainWindow::updateCaption);
    // trigger() on the checked panel action unchecks it and emits triggered; the handler in
    // createPartialPrinting then hides the panel. The same idiom closes the panel elsewhere in
    // this file.
    connect(m_layoutEditor, &LayoutEditor::linePressed, this, [this] {
        if (m_actions->showPartialPrintPanel->isChecked())
            m_actions->showPartialPrintPanel->trigger();
    });
    connect(m_layoutEditor, &LayoutEditor::lineMoved, this, [this] {
        // Bringing the layout page to the front also emits currentChanged, so ribbonPageChanged
        // records the page and closes the partial print panel.
        QWidget *maket = m_ribbonPages->findChild<QWidget *>(QStringLiteral("tshMaket"));
        if (maket && m_ribbonPages->currentWidget() != maket)
            m_ribbonPages->setCurrentWidget(maket);
    });
    connect(m_layoutEditor, &LayoutEditor::linesPlaced, this, [this] {
        runGuarded([this] {
            m_preview->rebuild();
            m_preview->redraw();
        });
    });
    // A replaced layout may come from another file, so the caption's layout name is refreshed
    // along with the blank.
    connect(m_layoutEditor, &LayoutEditor::layoutReplaced, this, [this] {
        runGuarded([this] {
            updateCaption();
            m_preview->rebuildBlank();
            m_preview->redraw();
        });
    });
    connect(m_view, &ViewState::layoutModifiedChanged, this, &MainWindow::showLayoutModified);
    // The reminder is a button: a click on it saves.
    m_unsavedLayoutLabel->installEventFilter(this);
}

// One flag drives three things: the save action, the red reminder label on the layout page, and
// status panel 1, which createStatusBar styles in bold red.
void MainWindow::showLayoutModified(bool on)
{
    m_actions->saveLayout->setEnabled(on);
    m_unsavedLayoutLabel->setVisible(on);
    m_statusPanels[1]->setText(on ? QStringLiteral("Зміни макету бланку не збережені !") : QString());
}

QString MainWindow::layoutFileName() const
{
    return m_layoutEditor->fileName();
}

void MainWindow::setLayoutFileName(const QString &path)
{
    m_layoutEditor->setFileName(path);
}

// A BlankarError shows its own message(); any other std::exception shows what() read as UTF-8.
// Exceptions of other types are not caught here.
void MainWindow::runGuarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const BlankarError &e) {
        MessageBox::error(this, e.message());
    } catch (const std::exception &e) {
        MessageBox::error(this, QString::fromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------------------
// Commands and menus

void MainWindow::connectActions()
{
    // The part switches and the table options are bound both ways to the view
    // state, which holds the values.
    const QList<PartSwitchCommand> commands = partSwitchCommands();
    // partSwitches and the commands are paired by index, so MainActions must build the actions in
    // the order of partSwitchCommands().
    for (int i = 0; i < commands.size(); ++i) {
        QAction *partSwitch = m_actions->partSwitches.at(i);
        const auto field = commands.at(i).field;
        // The toggle copies the whole PartSwitches, changes one member and sets it back.
        // partsChanged then re-checks the action, which emits no second toggled because its state
        // already matches, so the binding does not loop.
        connect(partSwitch, &QAction::toggled, m_view, [this, field](bool on) {
            PartSwitches parts = m_view->parts();
            parts.*field = on;
            m_view->setParts(parts);
        });
        connect(m_view, &ViewState::partsChanged, partSwitch,
                [partSwitch, field](const PartSwitches &parts) { partSwitch->setChecked(parts.*field); });
    }
    // Each pair binds an action to one bool member of TableOptions in both directions, the same
    // way as the part switches.
    const std::pair<QAction *, bool TableOptions::*> tableOptions[] = {
        {m_actions->useExtraBottomRow, &TableOptions::useExtraBottomRow},
        {m_actions->useExtraTopRow, &TableOptions::useExtraTopRow},
        {m_actions->attestationAfterSubjects, &TableOptions::attestationAfterSubjects},
        {m_actions->fitLongTexts, &TableOptions::fitLongTexts},
    };
    for (const auto &[action, field] : tableOptions) {
        // The structured bindings are copied into init-captures, because C++17 lambdas cannot
        // capture them directly.
        connect(action, &QAction::toggled, m_view, [this, field = field](bool on) {
            TableOptions options = m_view->tableOptions();
            options.*field = on;
            m_view->setTableOptions(options);
        });
        connect(m_view, &ViewState::tableOptionsChanged, action,
                [action = action, field = field](const TableOptions &options) { action->setChecked(options.*field); });
    }
    // Only these two options are written to the store at once, since storeOptions holds just these
    // two of the table options. triggered fires only on user action, so loadStore setting them
    // does not save again.
    for (QAction *kept : {m_actions->attestationAfterSubjects, m_actions->fitLongTexts})
        connect(kept, &QAction::triggered, this, [this] { runGuarded([this] { saveStore(); }); });
    // switchSide and the view's back-side flag follow each other. The handler also enables the
    // back-data actions only on the back side.
    connect(m_actions->switchSide, &QAction::toggled, m_view, &ViewState::setBackSide);
    connect(m_view, &ViewState::backSideChanged, this, [this](bool back) {
        m_actions->switchSide->setChecked(back);
        // The back-page data belong to the outer side only.
        m_actions->openBackData->setEnabled(back);
        m_actions->saveBackData->setEnabled(back);
    });
    connect(m_actions->showBlank, &QAction::toggled, m_view, &ViewState::setBlankShown);
    connect(m_view, &ViewState::blankShownChanged, m_actions->showBlank, &QAction::setChecked);

    connect(m_actions->exit, &QAction::triggered, this, &QWidget::close);
    // The fonts command opens the fonts menu under its ribbon button. m_fontsButton is read when
    // the action triggers, after createRibbon has made it.
    connect(m_actions->fonts, &QAction::triggered, this,
            [this] { m_actions->fontsMenu->popup(m_fontsButton->mapToGlobal(QPoint(0, m_fontsButton->height()))); });
    // The command does nothing until setAboutBox supplies a dialog.
    connect(m_actions->about, &QAction::triggered, this, [this] {
        if (m_aboutBox)
            m_aboutBox->exec();
    });
}

// ---------------------------------------------------------------------------
// Ribbon

void MainWindow::createRibbon()
{
    auto *ribbon = new QWidget(this);
    ribbon->setObjectName(QStringLiteral("sCoolBar1"));
    auto *coolLayout = new QVBoxLayout(ribbon);
    coolLayout->setContentsMargins(0, 2, 0, 0);

    m_ribbonPages = new QTabWidget(ribbon);
    m_ribbonPages->setObjectName(QStringLiteral("sPageControl1"));
    m_ribbonPages->setDocumentMode(true);
    coolLayout->addWidget(m_ribbonPages);

    // Each page is a tab holding a row layout. The object name is how other code finds a page
    // again, as createPrintJournal and the import's finished handler do with "tshPrint".
    auto page = [this](const char *name, const QString &title) {
        auto *w = new QWidget;
        w->setObjectName(QLatin1String(name));
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(6, 4, 6, 4);
        l->setSpacing(4);
        m_ribbonPages->addTab(w, title);
        return l;
    };

    // Tab 0 holds an empty page: choosing it opens the main menu and never shows the page (see
    // eventFilter and ribbonPageChanged).
    page("tshFile", QStringLiteral("Файл"));

    QHBoxLayout *dataPage = page("tshData", QStringLiteral("Дані"));
    dataPage->addWidget(new RibbonButton(m_actions->sharedData));
    dataPage->addWidget(ribbonDivider(nullptr));
    dataPage->addWidget(new RibbonButton(m_actions->openTemplate));
    dataPage->addWidget(new RibbonButton(m_actions->importSheet));
    dataPage->addWidget(ribbonDivider(nullptr));
    dataPage->addWidget(new RibbonButton(m_actions->openBackData));
    dataPage->addWidget(new RibbonButton(m_actions->saveBackData));
    dataPage->addStretch();

    QHBoxLayout *viewPage = page("tshView", QStringLiteral("Вигляд"));
    viewPage->addWidget(new RibbonButton(m_actions->showBlank));
    viewPage->addWidget(new RibbonButton(m_actions->switchSide));
    viewPage->addWidget(ribbonDivider(nullptr));
    viewPage->addWidget(new RibbonButton(m_actions->fitLongTexts));
    viewPage->addStretch();

    QHBoxLayout *layoutPage = page("tshMaket", QStringLiteral("Макет"));
    layoutPage->addWidget(new RibbonButton(m_actions->layoutSettings));
    layoutPage->addWidget(ribbonDivider(nullptr));
    layoutPage->addWidget(new RibbonButton(m_actions->undo, RibbonButton::IconOnly));
    layoutPage->addWidget(new RibbonButton(m_actions->openLayout));
    layoutPage->addWidget(new RibbonButton(m_actions->saveLayout));
    layoutPage->addWidget(new RibbonButton(m_actions->restoreDefaultLayout));
    layoutPage->addWidget(ribbonDivider(nullptr));
    m_fontsButton = new RibbonButton(m_actions->fonts);
    m_fontsButton->setObjectName(QStringLiteral("btnFonts"));
    // MenuButtonPopup splits the button: its body triggers the fonts action and its arrow opens
    // the fonts menu.
    m_fontsButton->setMenu(m_actions->fontsMenu);
    m_fontsButton->setPopupMode(QToolButton::MenuButtonPopup);
    layoutPage->addWidget(m_fontsButton);
    // The label has no parent until the layout adopts it. It stays hidden until showLayoutModified
    // shows it, and eventFilter turns a click on it into saving.
    m_unsavedLayoutLabel = new QLabel(QStringLiteral("Зміни не збережені !"));
    m_unsavedLayoutLabel->setObjectName(QStringLiteral("lblModified"));
    m_unsavedLayoutLabel->setToolTip(QStringLiteral("Зберегти зміни макету"));
    m_unsavedLayoutLabel->setAlignment(Qt::AlignCenter);
    m_unsavedLayoutLabel->setCursor(Qt::PointingHandCursor);
    m_unsavedLayoutLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: #b00000;"));
    m_unsavedLayoutLabel->hide();
    layoutPage->addWidget(m_unsavedLayoutLabel);
    layoutPage->addStretch();

    QHBoxLayout *printPage = page("tshPrint", QStringLiteral("Друк"));
    m_autoAdvanceBox = new QCheckBox(QStringLiteral("Автоперехід\nпісля\nдруку"));
    m_autoAdvanceBox->setObjectName(QStringLiteral("cbAutoNext"));
    m_autoAdvanceBox->setToolTip(QStringLiteral("<b>Автоперехід після друку</b><p><p>Автоматичний перехід після "
                                                "відправлення на друк<br>до наступного в списку випускника"));
    // Checked at start. loadStore replaces this with the stored value, and createPrinting passes
    // every change on to the print controller.
    m_autoAdvanceBox->setChecked(true);
    printPage->addWidget(m_autoAdvanceBox);
    printPage->addWidget(ribbonDivider(nullptr));
    auto *btnPrint = new RibbonButton(m_actions->print);
    // Both print buttons open printMenu from their arrows, while each button's body runs its own
    // action.
    btnPrint->setMenu(m_actions->printMenu);
    btnPrint->setPopupMode(QToolButton::MenuButtonPopup);
    printPage->addWidget(btnPrint);
    auto *btnSelectPrinter = new RibbonButton(m_actions->choosePrinterAndPrint);
    btnSelectPrinter->setMenu(m_actions->printMenu);
    btnSelectPrinter->setPopupMode(QToolButton::MenuButtonPopup);
    printPage->addWidget(btnSelectPrinter);
    m_partialPrintButton = new RibbonButton(m_actions->showPartialPrintPanel);
    m_partialPrintButton->setObjectName(QStringLiteral("btnShowPartialPrintPanel"));
    printPage->addWidget(m_partialPrintButton);
    printPage->addWidget(ribbonDivider(nullptr));
    auto *btnPrintToPdf = new RibbonButton(m_actions->printToPdf);
    btnPrintToPdf->setObjectName(QStringLiteral("btnPrintToPdf"));
    printPage->addWidget(btnPrintToPdf);
    auto *btnPrintGroupToPdf = new RibbonButton(m_actions->printGroupToPdf);
    btnPrintGroupToPdf->setObjectName(QStringLiteral("btnPrintGroupToPdf"));
    printPage->addWidget(btnPrintGroupToPdf);
    printPage->addWidget(ribbonDivider(nullptr));
    auto *btnCheck = new RibbonButton(m_actions->showCheckPanel);
    btnCheck->setObjectName(QStringLiteral("btnShowCheckPanel"));
    printPage->addWidget(btnCheck);
    printPage->addStretch();

    QHBoxLayout *helpPage = page("tshHelp", QStringLiteral("Допомога"));
    helpPage->addWidget(new RibbonButton(m_actions->help));
    auto *updates = new QGroupBox(QStringLiteral("Доступні оновлення"));
    updates->setObjectName(QStringLiteral("gbUpdates"));
    auto *updatesLayout = new QHBoxLayout(updates);
    updatesLayout->setContentsMargins(6, 2, 6, 2);
    auto *infoIcon = new QLabel;
    infoIcon->setObjectName(QStringLiteral("imgUpdateInfo"));
    infoIcon->setPixmap(icon("info").pixmap(24, 24));
    infoIcon->setToolTip(QStringLiteral("Для коректного заповнення додатків<br><u>напередодні</u> роздрукування "
                                        "<b>обов'язково перевірте наявність нової версії</b> програми<br>та за "
                                        "необхідності <b>оновіть</b> її."));
    updatesLayout->addWidget(infoIcon);
    m_autoUpdateCheckBox = new QCheckBox(QStringLiteral("Перевіряти автоматично"));
    m_autoUpdateCheckBox->setObjectName(QStringLiteral("cbAutoCheckUpdate"));
    m_autoUpdateCheckBox->setToolTip(QStringLiteral("Перевіряти наявність нової версії <b>при кожному старті програми "
                                                    "(рекомендується)</b><p>(Необхідно активне підключення до "
                                                    "Інтернету)"));
    // Checked at start. loadStore sets the stored value, which reaches the update controller
    // through the box's toggled connection.
    m_autoUpdateCheckBox->setChecked(true);
    updatesLayout->addWidget(m_autoUpdateCheckBox);
    auto *btnCheckUpdate = new RibbonButton(m_actions->checkUpdate);
    // This button shows its own shorter caption.
    btnCheckUpdate->setCaption(QStringLiteral("Перевірити зараз..."));
    btnCheckUpdate->setIconSize(QSize(24, 24));
    btnCheckUpdate->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    updatesLayout->addWidget(btnCheckUpdate);
    helpPage->addWidget(updates);
    helpPage->addWidget(new RibbonButton(m_actions->about));
    helpPage->addStretch();

    // The window starts on the data page, index 1. m_ribbonPage remembers the page to return to
    // when tab 0 is chosen. It is set before currentChanged is connected, so no handler runs for
    // this start.
    m_ribbonPages->setCurrentIndex(1);
    m_ribbonPage = 1;
    // Mouse presses on tab 0 are taken by eventFilter before the tab bar switches.
    // ribbonPageChanged covers reaching tab 0 in other ways, such as by keyboard.
    m_ribbonPages->tabBar()->installEventFilter(this);
    connect(m_ribbonPages, &QTabWidget::currentChanged, this, &MainWindow::ribbonPageChanged);

    // The ribbon sits in the menu-bar area; placeFloatingPanels hangs the floating panels from its
    // bottom edge.
    setMenuWidget(ribbon);
}

void MainWindow::showMainMenu()
{
    QTabBar *bar = m_ribbonPages->tabBar();
    // The main menu drops from the bottom-left corner of tab 0.
    m_actions->mainMenu->popup(bar->mapToGlobal(bar->tabRect(0).bottomLeft()));
}

void MainWindow::ribbonPageChanged(int index)
{
    if (index == 0) {
        // "Файл" is not a page: it opens the main menu and the page stays.
        QSignalBlocker block(m_ribbonPages);
        // The tab widget's signals are blocked, so going back to the remembered page does not
        // re-enter this handler.
        m_ribbonPages->setCurrentIndex(m_ribbonPage);
        showMainMenu();
        return;
    }
    // Choosing the page already recorded changes nothing.
    if (index == m_ribbonPage)
        return;
    // Leaving a page closes the partial print panel if it is open.
    if (m_actions->showPartialPrintPanel->isChecked())
        m_actions->showPartialPrintPanel->trigger();
    m_ribbonPage = index;
}

// ---------------------------------------------------------------------------
// Regions

void MainWindow::createCentralArea()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("CentralArea"));
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *listPanel = new QFrame(central);
    listPanel->setObjectName(QStringLiteral("PanelLeft"));
    listPanel->setFixedWidth(201);
    auto *leftLayout = new QVBoxLayout(listPanel);
    leftLayout->setContentsMargins(4, 4, 2, 4);
    m_graduateList = new QListWidget(listPanel);
    m_graduateList->setObjectName(QStringLiteral("lbPupils"));
    m_graduateList->setToolTip(QStringLiteral("<b>Список учнів</b>, що імпортовано з MS Excel"));
    leftLayout->addWidget(m_graduateList);
    // A press that changes the row runs the selection change through
    // currentRowChanged; a press on the row already selected runs it too.
    connect(m_graduateList, &QListWidget::currentRowChanged, this, [this](int) {
        // The flag marks that this press has already run the selection, so the itemPressed handler
        // skips a second run. The zero-delay timer clears the flag when no press follows, as after
        // a change by keyboard, so the next press on the current row still reselects it.
        m_rowJustChanged = true;
        QTimer::singleShot(0, this, [this] { m_rowJustChanged = false; });
        runGuarded([this] { applyGraduateSelection(); });
    });
    connect(m_graduateList, &QListWidget::itemPressed, this, [this](QListWidgetItem *) {
        if (!m_rowJustChanged)
            runGuarded([this] { applyGraduateSelection(); });
        m_rowJustChanged = false;
    });

    m_preview = new PreviewView(m_document, m_view, central);

    auto *helpPanel = new QFrame(central);
    helpPanel->setObjectName(QStringLiteral("PanelRight"));
    helpPanel->setFixedWidth(231);
    auto *rightLayout = new QVBoxLayout(helpPanel);
    rightLayout->setContentsMargins(8, 8, 8, 8);
    // showHelp later replaces this placeholder with the help paragraphs.
    m_helpTitle = new QLabel(QStringLiteral("Тут будуть підказки та допомога      ..."), helpPanel);
    m_helpTitle->setObjectName(QStringLiteral("lblHelp1"));
    m_helpTitle->setWordWrap(true);
    m_helpTitle->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_helpTitle->setStyleSheet(QStringLiteral("color: #1f4e9c;"));
    rightLayout->addWidget(m_helpTitle, 1);
    m_helpLabel = new QLabel(QStringLiteral("Зображені сірим кольором надписи та лінії імітують бланк додатку та "
                                            "показуються тільки для зручності. На принтер вони, звісно, виводитися не "
                                            "будуть. Ви можете сховати або відобразити їх відповідною кнопкою."),
                             helpPanel);
    m_helpLabel->setObjectName(QStringLiteral("lblHelp2"));
    m_helpLabel->setWordWrap(true);
    m_helpLabel->setStyleSheet(QStringLiteral("color: #606060;"));
    rightLayout->addWidget(m_helpLabel);

    row->addWidget(listPanel);
    row->addWidget(m_preview, 1);
    row->addWidget(helpPanel);
    setCentralWidget(central);
}

void MainWindow::createStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("sStatusBar"));
    bar->setSizeGripEnabled(false);
    // Panels 0 to 3 have fixed widths. Panel 4 has only a maximum width and takes the spare space
    // through its stretch factor.
    const int widths[5] = {100, 250, 400, 120, 400};
    const Qt::Alignment aligns[5] = {Qt::AlignCenter, Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                     Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter};
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        if (i < 4)
            panel->setFixedWidth(widths[i]);
        else
            panel->setMaximumWidth(widths[i]);
        panel->setAlignment(aligns[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(panel, i == 4 ? 1 : 0);
        m_statusPanels[i] = panel;
    }
    // Panel 1 carries the unsaved-layout warning, hence the bold red.
    m_statusPanels[1]->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));

    // The side switch sits inside panel 0 and mirrors switchSide.
    m_sideToggle = new QToolButton(m_statusPanels[0]);
    m_sideToggle->setObjectName(QStringLiteral("ToggleSwitch2"));
    m_sideToggle->setCheckable(true);
    m_sideToggle->setAutoRaise(true);
    m_sideToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_sideToggle->setIcon(icon("side-switch"));
    m_sideToggle->setToolTip(m_actions->switchSide->toolTip());
    m_sideToggle->setText(QStringLiteral("с. 2-3"));
    auto *switchLayout = new QHBoxLayout(m_statusPanels[0]);
    switchLayout->setContentsMargins(0, 0, 0, 0);
    switchLayout->addWidget(m_sideToggle);
    // A click toggles the button and triggers switchSide. The toggled handler below then sets the
    // button's check and text from the action's state, so the two stay in step.
    connect(m_sideToggle, &QToolButton::clicked, this, [this] { m_actions->switchSide->trigger(); });
    connect(m_actions->switchSide, &QAction::toggled, this, [this](bool on) {
        m_sideToggle->setChecked(on);
        m_sideToggle->setText(on ? QStringLiteral("с. 1-4") : QStringLiteral("с. 2-3"));
    });

    m_zoomSlider = new QSlider(Qt::Horizontal, bar);
    m_zoomSlider->setObjectName(QStringLiteral("ZoomTrackBar"));
    // The value is a percentage. eventFilter divides it by 100 to get the preview's zoom, and
    // zoomChanged writes the zoom times 100 back, rounded.
    m_zoomSlider->setRange(15, 150);
    m_zoomSlider->setValue(100);
    m_zoomSlider->setToolTip(QStringLiteral("Масштаб"));
    m_zoomSlider->setFixedWidth(150);
    bar->addPermanentWidget(m_zoomSlider);
    m_zoomSlider->hide();
    m_zoomSlider->installEventFilter(this);

    setStatusBar(bar);
}

void MainWindow::createPartialPrinting()
{
    m_partialPrintPanel = new PartialPrintPanel(this);
    // The panel starts with the view's current parts and then follows partsChanged, while its own
    // edits go back through setParts.
    m_partialPrintPanel->setParts(m_view->parts());
    connect(m_view, &ViewState::partsChanged, m_partialPrintPanel, &PartialPrintPanel::setParts);
    connect(m_partialPrintPanel, &PartialPrintPanel::partsEdited, m_view, &ViewState::setParts);
    // The panel's close request unchecks the action through trigger(), which runs the hide branch
    // of the handler below.
    connect(m_partialPrintPanel, &PartialPrintPanel::closeRequested, m_actions->showPartialPrintPanel,
            &QAction::trigger);
    connect(m_view, &ViewState::partsChanged, this, [this](const PartSwitches &parts) {
        // The caption warns, even with the panel closed, that printing is partial.
        m_partialPrintButton->setStyleSheet(parts.allOn() ? QString()
                                                          : QStringLiteral("color: red; font-weight: bold;"));
    });
    connect(m_actions->showPartialPrintPanel, &QAction::triggered, this, [this] {
        // triggered arrives after the check has toggled, so isChecked() gives the new state.
        if (!m_actions->showPartialPrintPanel->isChecked()) {
            m_partialPrintPanel->hide();
            return;
        }
        // Only the x position follows the button; placeFloatingPanels keeps that x and sets y to
        // the ribbon's bottom.
        const QPoint under = m_partialPrintButton->mapTo(this, QPoint(0, 0));
        m_partialPrintPanel->move(under.x(), m_partialPrintPanel->y());
        placeFloatingPanels();
        m_partialPrintPanel->show();
        m_partialPrintPanel->raise();
        m_partialPrintPanel->setFocus();
    });
}

void MainWindow::createPrinting()
{
    m_progressPanel = new ProgressPanel(this);

    m_printController = new PrintController(m_document, m_view, this, this);
    m_printController->setObjectName(QStringLiteral("PrintController"));
    connect(m_actions->print, &QAction::triggered, this,
            [this] { runGuarded([this] { m_printController->print(); }); });
    connect(m_actions->choosePrinterAndPrint, &QAction::triggered, this,
            [this] { runGuarded([this] { m_printController->choosePrinterAndPrint(); }); });
    connect(m_actions->printToPdf, &QAction::triggered, this,
            [this] { runGuarded([this] { m_printController->exportPdf(); }); });
    connect(m_actions->printGroupToPdf, &QAction::triggered, this,
            [this] { runGuarded([this] { m_printController->exportGroupPdf(); }); });
    // The box's starting state is copied once; every later toggle follows through the connection.
    m_printController->setAutoAdvance(m_autoAdvanceBox->isChecked());
    connect(m_autoAdvanceBox, &QCheckBox::toggled, m_printController, &PrintController::setAutoAdvance);
    connect(m_printController, &PrintController::advanceRequested, this, &MainWindow::selectNextGraduate);
    connect(m_printController, &PrintController::progressStarted, m_progressPanel, &ProgressPanel::start);
    connect(m_printController, &PrintController::progressChanged, m_progressPanel, &ProgressPanel::setProgress);
    connect(m_printController, &PrintController::progressFinished, m_progressPanel, &ProgressPanel::finish);
    // The progress panel's stop is also connected to the import and update controllers, so one
    // stop request reaches all three.
    connect(m_progressPanel, &ProgressPanel::stopRequested, m_printController, &PrintController::stop);
}

void MainWindow::createPrintJournal()
{
    m_journalController = new JournalController(m_document, m_view, this, this);
    m_journalController->setObjectName(QStringLiteral("JournalController"));
    m_journalController->open();
    // The journal's confirmPrint is added as one of the print controller's checks and is called
    // with each render request.
    m_printController->addPrintCheck(
        [this](const RenderRequest &request) { return m_journalController->confirmPrint(request); });
    connect(m_printController, &PrintController::pagePrinted, this,
            [this](const RenderRequest &request, const QString &printer) {
                // The layout file name is set at each print, so the record names the layout in
                // force at that moment.
                m_journalController->setLayoutFileName(layoutFileName());
                m_journalController->recordPrint(request, printer);
            });
    // Qt calls slots in connection order, so applyImportedSheet, connected to sheetImported in
    // createImport, runs before the journal learns the new sheet's file name.
    connect(m_importController, &ImportController::sheetImported, this,
            [this] { m_journalController->setSheetFileName(importedFileName()); });
    connect(m_journalController, &JournalController::recordsChanged, this, &MainWindow::showPrintMarks);
    connect(m_journalController, &JournalController::selectRequested, this, &MainWindow::selectGraduate);
    connect(m_actions->selectNextUnprinted, &QAction::triggered, m_journalController,
            &JournalController::selectNextUnprinted);
    connect(m_actions->printJournal, &QAction::triggered, m_journalController, &JournalController::showJournal);

    // The delegate draws the marks stored under the roles that showPrintMarks sets.
    m_graduateList->setItemDelegate(new PrintMarkDelegate(m_graduateList));
    m_printedCountLabel = new QLabel(statusBar());
    m_printedCountLabel->setObjectName(QStringLiteral("lblPrintedCount"));
    statusBar()->addPermanentWidget(m_printedCountLabel);

    auto *printPage = qobject_cast<QHBoxLayout *>(findChild<QWidget *>(QStringLiteral("tshPrint"))->layout());
    // The print page's row ends with a stretch, so count() - 1 is the stretch's index. Inserting
    // at that index and the next two puts the divider and two buttons after the existing ones and
    // before the stretch.
    const int beforeStretch = printPage->count() - 1;
    printPage->insertWidget(beforeStretch, ribbonDivider(nullptr));
    printPage->insertWidget(beforeStretch + 1, new RibbonButton(m_actions->selectNextUnprinted));
    printPage->insertWidget(beforeStretch + 2, new RibbonButton(m_actions->printJournal));
}

void MainWindow::showPrintMarks()
{
    // There is nothing to show while the journal controller does not exist.
    if (!m_journalController)
        return;
    for (int row = 0; row < m_graduateList->count(); ++row) {
        QListWidgetItem *item = m_graduateList->item(row);
        QStringList tips;
        // For each side, the item's print role records whether the journal has a last print for
        // it, and each such print adds one line to the tooltip.
        for (bool back : {false, true}) {
            const PrintRecord *printed = m_journalController->lastPrint(row, back);
            item->setData(back ? PrintMarkDelegate::BackPrintedRole : PrintMarkDelegate::FrontPrintedRole,
                          printed != nullptr);
            if (printed)
                tips << QStringLiteral("%1: надруковано%2 %3 на %4")
                            .arg(printed->sideText(), printed->partial ? QStringLiteral(" (частково)") : QString(),
                                 printed->time.toString(QStringLiteral("dd.MM.yyyy HH:mm")), printed->printer);
        }
        // The lines are joined with <br> as rich text; a graduate with no prints gets an empty
        // note.
        GraduateItem::setNote(item, GraduateItem::PrintedNoteRole, tips.join(QStringLiteral("<br>")));
    }
    // The permanent label shows the journal's summary for the group.
    m_printedCountLabel->setText(m_journalController->summary());
}

void MainWindow::createChecking()
{
    m_checkController = new CheckController(m_document, m_view, m_graduateList, this);
    m_checkController->setObjectName(QStringLiteral("CheckController"));
    m_checkPanel = new CheckPanel(this);
    connect(m_checkController, &CheckController::findingsChanged, m_checkPanel, &CheckPanel::setFindings);
    // The connection uses toggled rather than triggered, so both a close request through trigger()
    // and a programmatic setChecked show or hide the panel.
    connect(m_actions->showCheckPanel, &QAction::toggled, this, [this](bool shown) {
        if (shown) {
            placeFloatingPanels();
            m_checkPanel->show();
            m_checkPanel->raise();
        } else {
            m_checkPanel->hide();
        }
    });
    connect(m_checkPanel, &CheckPanel::closeRequested, m_actions->showCheckPanel, &QAction::trigger);
    // A finding shows its graduate (the group's data keep the one selected) on its side.
    connect(m_checkPanel, &CheckPanel::findingChosen, this, [this](const Finding &f) {
        runGuarded([this, f] {
            // A finding with no valid row, negative or past the end of the list, keeps the current
            // graduate and only switches the side. A row that is already selected is not selected
            // again.
            if (f.graduate >= 0 && f.graduate < m_graduateList->count() && f.graduate != m_graduateList->currentRow())
                selectGraduate(f.graduate);
            m_view->setBackSide(f.backSide);
        });
    });

    // Whatever the check reads: the data, the layout, the fonts; the table
    // options are followed by the controller itself.
    CheckController *check = m_checkController;
    connect(m_sharedDataPanel, &SharedDataPanel::studyStartEdited, check, &CheckController::schedule);
    connect(m_sharedDataPanel, &SharedDataPanel::studyEndEdited, check, &CheckController::schedule);
    connect(m_sharedDataPanel, &SharedDataPanel::commissionDecisionDateEdited, check, &CheckController::schedule);
    connect(m_sharedDataPanel, &SharedDataPanel::issueDateEdited, check, &CheckController::schedule);
    connect(m_sharedDataPanel, &SharedDataPanel::accepted, check, &CheckController::schedule);
    connect(m_sharedDataPanel, &SharedDataPanel::rejected, check, &CheckController::schedule);
    connect(m_backSharedDataPanel, &BackSharedDataPanel::qualificationLinesEdited, check, &CheckController::schedule);
    connect(m_backSharedDataPanel, &BackSharedDataPanel::commissionHeadEdited, check, &CheckController::schedule);
    connect(m_backSharedDataPanel, &BackSharedDataPanel::directorEdited, check, &CheckController::schedule);
    connect(m_preview, &PreviewView::attestationLinesEntered, check, &CheckController::schedule);
    connect(m_fontsController, &FontsController::redrawRequested, check, &CheckController::schedule);
    connect(m_layoutEditor, &LayoutEditor::linesPlaced, check, &CheckController::schedule);
    connect(m_layoutEditor, &LayoutEditor::layoutReplaced, check, &CheckController::schedule);
    connect(m_importController, &ImportController::sheetImported, check, &CheckController::schedule);
    // One check runs at once so that the panel has findings from the start; every later change
    // only calls schedule.
    check->refresh();
}

void MainWindow::placeFloatingPanels()
{
    // bottom() is the ribbon's last pixel row, so adding 1 gives the first row below it.
    const int ribbonBottom = menuWidget() ? menuWidget()->geometry().bottom() + 1 : 0;
    // The shared data float over the right page of the preview, so the school
    // lines on the left page stay in sight while they are typed.
    const int previewRight = m_preview->mapTo(this, QPoint(m_preview->width(), 0)).x();
    // There is a 4 px gap at the preview's right edge: a preview right edge of 900 and a panel
    // width of 400 give x = 496. qMax keeps x at 0 when the panel is wider than the space.
    m_sharedDataPanel->move(qMax(0, previewRight - m_sharedDataPanel->width() - 4), ribbonBottom);
    // The back panel sits to the left of the shared panel with their bottoms aligned. With the
    // shared panel at y 80 and 300 high, a back panel 200 high goes to y 180.
    m_backSharedDataPanel->move(qMax(0, m_sharedDataPanel->x() - m_backSharedDataPanel->width() - 4),
                                m_sharedDataPanel->y() + m_sharedDataPanel->height() - m_backSharedDataPanel->height());
    // The partial print panel keeps the x taken from its button and only hangs from the ribbon.
    m_partialPrintPanel->move(m_partialPrintPanel->x(), ribbonBottom);
    // The findings hang from the ribbon over the preview's left side, beside the list.
    if (m_checkPanel)
        m_checkPanel->move(m_preview->mapTo(this, QPoint(0, 0)).x() + 4, ribbonBottom);
}

// ---------------------------------------------------------------------------
// Help and caption

void MainWindow::showHelp(const QStringList &paragraphs)
{
    // Each paragraph is kept in m_helpText followed by two '\r'. On screen these become newlines
    // and the trailing ones are trimmed, so {"A", "B"} shows as A, a blank line, then B.
    m_helpText.clear();
    for (const QString &p : paragraphs)
        m_helpText += p + QLatin1String("\r\r");
    QString shown = m_helpText;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_helpTitle->setText(shown.trimmed());
}

QString MainWindow::layoutName(const QString &layoutFileName)
{
    // completeBaseName drops only the last suffix, so ".../My.layout.blf" gives "My.layout". An
    // empty file name gives the fixed default name.
    const QString name = QFileInfo(layoutFileName).completeBaseName();
    return name.isEmpty() ? QStringLiteral("За замовчуванням") : name;
}

QString MainWindow::windowCaption(const QString &layoutFileName, const QString &importedFileName)
{
    QString sheet = QFileInfo(importedFileName).completeBaseName();
    if (!sheet.isEmpty())
        sheet = QStringLiteral("- \"%1\" ").arg(sheet);
    // With a sheet, the caption reads: product, short version, then - "name" - and the layout
    // part. Without one, sheet is empty and "%3-" leaves a single "- " before the layout part.
    return QStringLiteral("%1 %2 %3- Налаштування макету: \"%4\"")
        .arg(kProduct, Version::shortProgram(), sheet, layoutName(layoutFileName));
}

QString MainWindow::layoutDialogCaption(const QString &layoutFileName)
{
    return QStringLiteral("Налаштування макету бланка Додатку: \"%1\"").arg(layoutName(layoutFileName));
}

void MainWindow::updateCaption()
{
    const QString layoutFile = m_layoutEditor ? m_layoutEditor->fileName() : QString();
    setWindowTitle(windowCaption(layoutFile, importedFileName()));
    // Once attached, the layout dialog takes its caption from the same layout name.
    if (LayoutDialog *dialog = m_layoutEditor ? m_layoutEditor->dialog() : nullptr)
        dialog->setWindowTitle(layoutDialogCaption(layoutFile));
}

void MainWindow::connectHelpAndUpdates()
{
    connect(m_actions->help, &QAction::triggered, this,
            [this] { runGuarded([] { Desktop::openInBrowser(Site::helpUrl()); }); });

    m_updateController = new UpdateController(this);
    // Copies the box's starting state; the value loadStore reads arrives later through the toggled
    // connection.
    m_updateController->setAutoCheckEnabled(m_autoUpdateCheckBox->isChecked());
    connect(m_autoUpdateCheckBox, &QCheckBox::toggled, m_updateController, &UpdateController::setAutoCheckEnabled);
    connect(m_actions->checkUpdate, &QAction::triggered, m_updateController, &UpdateController::checkNow);
    connect(m_progressPanel, &ProgressPanel::stopRequested, m_updateController, &UpdateController::cancel);
    // The question about a new version is asked with the help page in front,
    // where the update controls are.
    connect(m_updateController, &UpdateController::newVersionFound, this, [this] {
        // A new version brings the help page, which holds the update controls, to the front.
        if (auto *helpPage = m_ribbonPages->findChild<QWidget *>(QStringLiteral("tshHelp"))) {
            const int index = m_ribbonPages->indexOf(helpPage);
            if (index >= 0 && m_ribbonPages->currentIndex() != index)
                m_ribbonPages->setCurrentIndex(index);
        }
    });
    connect(m_updateController, &UpdateController::progressStarted, this, [this](const QString &status) {
        m_progressPanel->start(status);
        // Details left by an earlier run are cleared when a new run starts.
        m_progressPanel->setDetails(QString());
    });
    connect(m_updateController, &UpdateController::progress, this, [this](qint64 received, qint64 total) {
        // An unknown total (0 or less) leaves the bar as it is. Otherwise DownloadProgress maps
        // the bytes received onto kBarSteps steps.
        if (total > 0)
            m_progressPanel->setProgress(DownloadProgress::barValue(received, total), DownloadProgress::kBarSteps);
    });
    connect(m_updateController, &UpdateController::detailsChanged, m_progressPanel, &ProgressPanel::setDetails);
    connect(m_updateController, &UpdateController::progressFinished, m_progressPanel, &ProgressPanel::finish);
}

void MainWindow::setLayoutDialog(LayoutDialog *dialog)
{
    // The dialog is attached after construction, so its caption is set here.
    m_layoutEditor->setDialog(dialog);
    updateCaption();
}

void MainWindow::setAboutBox(QDialog *dialog)
{
    m_aboutBox = dialog;
}

// ---------------------------------------------------------------------------
// Dropped files and files from the command line

void MainWindow::openFile(const QString &path)
{
    // Each kind goes to its own subsystem. Errors thrown here reach the caller, which guards the
    // call.
    switch (classifyDroppedFile(path)) {
    case DroppedFileKind::Ignored:
        return;
    case DroppedFileKind::Workbook:
        m_importController->importWorkbook(path);
        return;
    case DroppedFileKind::Layout:
        m_layoutEditor->openFile(path);
        return;
    case DroppedFileKind::BackData:
        // The data belong to the outer side: it is shown with them.
        m_view->setBackSide(true);
        m_backSharedDataPanel->openPath(path);
        return;
    case DroppedFileKind::Refused:
        MessageBox::error(this, QStringLiteral("Це не файл Excel та не файл налаштуваннь макету бланка"));
        return;
    }
}

void MainWindow::openDroppedUrls(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    try {
        // Only the first URL is opened. A URL that is not a local file gives an empty path, which
        // openFile ignores.
        openFile(urls.constFirst().toLocalFile());
    } catch (const std::exception &) {
        MessageBox::error(this, QStringLiteral("Oops! ((("));
    }
}

void MainWindow::openWhenShown(const QString &path)
{
    // Before the first show, the path waits in m_filesToOpen, so it opens after the store has been
    // loaded.
    if (m_shownOnce)
        openFile(path);
    else
        m_filesToOpen << path;
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag carrying URLs is accepted; the file itself is judged only on drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // The drop is accepted before the file is looked at, even a file that openFile will refuse.
    event->acceptProposedAction();
    // Whatever the drop leads to (an import, a message) runs after the drag
    // source has been released.
    QTimer::singleShot(0, this, [this, urls] { openDroppedUrls(urls); });
}

// ---------------------------------------------------------------------------
// Window events

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Everything below runs on the first show only.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The store is loaded before the help text and the live preview are attached, and before any
    // queued files open.
    runGuarded([this] { loadStore(); });
    showHelp(HelpTexts::start());
    // Only now: filling the fields from the store must draw nothing.
    attachLiveSchoolPreview();
    // Fitting needs the window's real size, which is known only once it is shown.
    runGuarded([this] { m_preview->fitToWindow(); });
    // The list is copied and cleared first; later calls to openWhenShown open at once because
    // m_shownOnce is already set.
    const QStringList files = m_filesToOpen;
    m_filesToOpen.clear();
    if (!files.isEmpty()) {
        // The files open on the next event-loop pass, after the window is on screen. Each one is
        // guarded on its own, so one failure does not stop the rest.
        QTimer::singleShot(0, this, [this, files] {
            for (const QString &f : files)
                runGuarded([this, f] { openFile(f); });
        });
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // When maybeClose returns false, the close is ignored and the window stays open.
    if (!m_layoutEditor->maybeClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // saveStore reports a failure in a box; the flag then tells the destructor not to save a
    // second time.
    if (m_storeLoaded) {
        saveStore();
        m_storeSavedOnClose = true;
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Each time the window becomes active, an automatic update check is scheduled, the floating
    // panels are placed again and a new check of the data is scheduled.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_updateController->scheduleAutoCheck();
        placeFloatingPanels();
        // The sheet may have been edited in another program meanwhile.
        m_checkController->schedule();
    }
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    placeFloatingPanels();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ribbonPages->tabBar() && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        // A left press on tab 0 opens the main menu and is consumed, so a mouse click never makes
        // tab 0 current.
        if (me->button() == Qt::LeftButton && m_ribbonPages->tabBar()->tabAt(me->position().toPoint()) == 0) {
            showMainMenu();
            return true;
        }
    }
    // The hidden zoom track bar takes its position when the button is let go.
    if (watched == m_zoomSlider && event->type() == QEvent::MouseButtonRelease) {
        runGuarded([this] { m_preview->setZoom(m_zoomSlider->value() / 100.0f); });
        // Returning false passes the release on, so the slider still handles it as usual.
        return false;
    }
    if (watched == m_unsavedLayoutLabel &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        // The label takes the press, so the release comes back to it.
        auto *me = static_cast<QMouseEvent *>(event);
        // Other mouse buttons pass through to the label.
        if (me->button() != Qt::LeftButton)
            return false;
        // A release outside the label, after the mouse was dragged away, does not save.
        if (event->type() == QEvent::MouseButtonRelease &&
            m_unsavedLayoutLabel->rect().contains(me->position().toPoint()))
            m_actions->saveLayout->trigger();
        // The left press and release are both consumed here.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Graduate list

void MainWindow::fillGraduateList()
{
    // Signals are blocked so that clearing and filling the list fire no currentRowChanged for each
    // row; the view's row is reset explicitly instead.
    QSignalBlocker block(m_graduateList);
    m_graduateList->clear();
    for (const Graduate &p : std::as_const(m_document.graduates))
        m_graduateList->addItem(p.fullName);
    // After a refill no graduate is current until a caller selects one, as applyImportedSheet does
    // with row 0.
    m_view->setCurrentRow(-1);
    showPrintMarks();
    // New items carry no mark yet.
    if (m_checkController)
        m_checkController->schedule();
}

void MainWindow::selectGraduate(int row)
{
    {
        // Blocking the list's signals stops currentRowChanged from also running
        // applyGraduateSelection, so it runs exactly once, through the direct call below.
        QSignalBlocker block(m_graduateList);
        m_graduateList->setCurrentRow(row);
    }
    applyGraduateSelection();
}

void MainWindow::applyGraduateSelection()
{
    // This runs on every selection, even of the row already current. The view takes the row, the
    // partial print panel closes if it is open and the editor's line selection is cleared.
    m_view->setCurrentRow(m_graduateList->currentRow());
    if (m_actions->showPartialPrintPanel->isChecked())
        m_actions->showPartialPrintPanel->trigger();
    m_layoutEditor->clearSelection();
}

void MainWindow::selectNextGraduate()
{
    const int row = m_graduateList->currentRow();
    // On the last row nothing changes. With no row selected (-1) and a non-empty list, row 0 is
    // selected. An empty list gives -1 < -1, which is false.
    if (row < m_graduateList->count() - 1)
        selectGraduate(row + 1);
}

// ---------------------------------------------------------------------------
// Group data, fonts, import and the settings store

void MainWindow::createSharedDataPanels()
{
    m_sharedDataPanel = new SharedDataPanel(this);
    m_backSharedDataPanel = new BackSharedDataPanel(this);
    SharedDataPanel *shared = m_sharedDataPanel;
    BackSharedDataPanel *back = m_backSharedDataPanel;

    // The dates, the qualification and the two names are the data themselves.
    auto follow = [this](auto field) {
        // follow(&GroupData::studyStart) gives a slot that stores the edited value in
        // m_document.groupData.studyStart and redraws the preview. These seven fields follow
        // typing live; the school and profession lines are taken only in acceptSharedData.
        return [this, field](const auto &value) {
            m_document.groupData.*field = value;
            m_preview->redraw();
        };
    };
    connect(shared, &SharedDataPanel::studyStartEdited, this, follow(&GroupData::studyStart));
    connect(shared, &SharedDataPanel::studyEndEdited, this, follow(&GroupData::studyEnd));
    connect(shared, &SharedDataPanel::commissionDecisionDateEdited, this, follow(&GroupData::commissionDecisionDate));
    connect(shared, &SharedDataPanel::issueDateEdited, this, follow(&GroupData::issueDate));
    connect(back, &BackSharedDataPanel::qualificationLinesEdited, this, follow(&GroupData::qualificationLines));
    connect(back, &BackSharedDataPanel::commissionHeadEdited, this, follow(&GroupData::commissionHead));
    connect(back, &BackSharedDataPanel::directorEdited, this, follow(&GroupData::director));
    // The text of the last focused school line is kept as the previous text for liveSchoolPreview.
    connect(shared, &SharedDataPanel::schoolLineFocused, this,
            [this](const QString &text) { m_lastSchoolText = text; });

    // The shared-data action is checkable. triggered comes after the toggle, so isChecked() says
    // whether to show the panel or cancel.
    connect(m_actions->sharedData, &QAction::triggered, this,
            [this] { runGuarded([this] { toggleSharedData(m_actions->sharedData->isChecked()); }); });
    // Rejecting unchecks the action through trigger(), which runs the cancel branch of
    // toggleSharedData.
    connect(shared, &SharedDataPanel::rejected, m_actions->sharedData, &QAction::trigger);
    connect(shared, &SharedDataPanel::accepted, this, [this] { runGuarded([this] { acceptSharedData(); }); });
    // The shared panel's button shows or hides the back panel.
    connect(shared, &SharedDataPanel::backPanelToggled, back, [back] { back->setVisible(!back->isVisible()); });
    connect(m_actions->openBackData, &QAction::triggered, back, &BackSharedDataPanel::openFile);
    connect(m_actions->saveBackData, &QAction::triggered, back, &BackSharedDataPanel::saveFile);
}

void MainWindow::createFontCommands()
{
    m_fontsController = new FontsController(m_document.fonts, this);
    connect(m_fontsController, &FontsController::redrawRequested, m_preview, &PreviewView::redraw);
    // Items whose data is a font role edit that field's font; the restore item is connected
    // separately below.
    for (QAction *item : m_actions->fontsMenu->actions()) {
        if (FieldFonts::isRole(item->data().toInt()))
            connect(item, &QAction::triggered, m_fontsController,
                    [this, item] { m_fontsController->editFont(item->data().toInt()); });
    }
    connect(m_actions->restoreDefaultFonts, &QAction::triggered, m_fontsController, &FontsController::restoreDefaults);
}

void MainWindow::showGroupData()
{
    m_sharedDataPanel->setGroupData(m_document.groupData);
    m_backSharedDataPanel->setGroupData(m_document.groupData);
}

void MainWindow::toggleSharedData(bool shown)
{
    if (shown) {
        m_sharedDataPanel->show();
        m_sharedDataPanel->raise();
        placeFloatingPanels();
        return;
    }
    // Cancel: the school lines go back to what the store holds; everything
    // else keeps what was typed.
    m_sharedDataPanel->hide();
    m_backSharedDataPanel->hide();
    // The typed school lines are erased from the preview before the stored ones go back into the
    // document and the panel.
    m_preview->eraseSchoolLines();
    reloadSchoolLines();
}

void MainWindow::acceptSharedData()
{
    // applyTo fills a copy, and only the two school lines and three profession lines are taken
    // from it. The dates, qualification and names are already in the document through the follow
    // connections.
    GroupData typed = m_document.groupData;
    m_sharedDataPanel->applyTo(typed);
    GroupData &s = m_document.groupData;
    s.schoolLine1 = typed.schoolLine1;
    s.schoolLine2 = typed.schoolLine2;
    s.professionLine1 = typed.professionLine1;
    s.professionLine2 = typed.professionLine2;
    s.professionLine3 = typed.professionLine3;
    // A failed save shows a message, and accepting still goes on.
    saveStore();
    showHelp(m_graduateList->count() > 0 ? HelpTexts::graduates() : HelpTexts::start());
    m_preview->redraw();
    m_backSharedDataPanel->hide();
    m_sharedDataPanel->hide();
    // setChecked emits toggled but not triggered, so unchecking here does not run
    // toggleSharedData's cancel branch and the accepted lines stay.
    m_actions->sharedData->setChecked(false);
}

void MainWindow::createImport()
{
    m_importController = new ImportController(this);
    connect(m_actions->importSheet, &QAction::triggered, m_importController, &ImportController::importWithDialog);
    connect(m_actions->openTemplate, &QAction::triggered, m_importController, &ImportController::openTemplate);
    connect(m_progressPanel, &ProgressPanel::stopRequested, m_importController, &ImportController::stop);
    connect(m_importController, &ImportController::progressStarted, m_progressPanel, &ProgressPanel::start);
    connect(m_importController, &ImportController::sheetImported, this, &MainWindow::applyImportedSheet);
    // The caption is refreshed when the import's progress ends, because it names the imported
    // sheet.
    connect(m_importController, &ImportController::progressFinished, this, [this] {
        m_progressPanel->finish();
        updateCaption();
    });
    connect(m_importController, &ImportController::finished, this, [this](bool completed) {
        if (!completed)
            return;  // a stop leaves the ribbon page alone
        // A completed import brings the print page to the front.
        const int printPage = m_ribbonPages->indexOf(m_ribbonPages->findChild<QWidget *>(QStringLiteral("tshPrint")));
        if (printPage >= 0 && m_ribbonPages->currentIndex() != printPage)
            m_ribbonPages->setCurrentIndex(printPage);
    });
}

void MainWindow::applyImportedSheet(const ImportedSheet &sheet)
{
    // The sheet replaces the subject names, attestation names, graduates and source as a whole.
    m_document.subjectNames = sheet.subjectNames;
    m_document.attestationNames = sheet.attestationNames;
    m_document.graduates = sheet.graduates;
    m_document.sheetSource = sheet.source;
    // The group's PDF is named after the sheet and suggested beside it.
    m_printController->setSheetFileName(importedFileName());
    fillGraduateList();
    // The extra rows of the table are switched on in this menu; the import
    // goes on once the user has closed it.
    if (sheet.manyMarks)
        m_actions->frontContextMenu->exec(mapToGlobal(QPoint(width() / 2, height() / 2)));
    // Row 0 becomes current, with applyGraduateSelection run once.
    selectGraduate(0);
    // Enabling print also enables the PDF and next-unprinted actions through the changed
    // connection in MainActions.
    m_actions->print->setEnabled(true);
    m_actions->choosePrinterAndPrint->setEnabled(true);
    showHelp(HelpTexts::graduates());
}

StoreOptions MainWindow::storeOptions() const
{
    // Collects the options kept in the store from the layout editor, the print controller, the
    // update box and the view. loadStore passes them in, and saving writes them out.
    StoreOptions options;
    options.layoutFileName = m_layoutEditor->fileName();
    options.autoNext = m_printController->autoAdvance();
    options.autoCheckUpdate = m_autoUpdateCheckBox->isChecked();
    options.attestationAfterSubjects = m_view->tableOptions().attestationAfterSubjects;
    options.fitLongTexts = m_view->tableOptions().fitLongTexts;
    return options;
}

void MainWindow::loadStore()
{
    // options starts from the current values, and load writes the stored ones into it along with
    // the group data and fonts.
    StoreOptions options = storeOptions();
    const auto loaded =
        SettingsStore::load(SettingsStore::Scope::Full, m_document.groupData, m_document.fonts, options);
    // Any keys the store replaced are reported in a warning that names the store's path.
    if (!loaded.replacedKeys.isEmpty())
        MessageBox::warning(
            this, replacedKeysMessage(QDir::toNativeSeparators(SettingsStore::storePath()), loaded.replacedKeys));
    // The flag is set only after load returns. If load throws, runGuarded catches it, the flag
    // stays false, and neither closing nor the destructor saves.
    m_storeLoaded = true;
    TableOptions table = m_view->tableOptions();
    table.attestationAfterSubjects = options.attestationAfterSubjects;
    table.fitLongTexts = options.fitLongTexts;
    m_view->setTableOptions(table);
    // Setting the boxes reaches the print and update controllers through their toggled
    // connections.
    m_autoAdvanceBox->setChecked(options.autoNext);
    m_autoUpdateCheckBox->setChecked(options.autoCheckUpdate);
    showGroupData();
    // The layout named in the store is loaded last, and then a check is scheduled.
    m_layoutEditor->loadStartLayout(options.layoutFileName);
    m_checkController->schedule();
}

void MainWindow::reloadSchoolLines()
{
    StoreOptions options = storeOptions();
    // Only the school lines are read back; the options that load fills in are not used.
    SettingsStore::load(SettingsStore::Scope::SchoolLinesOnly, m_document.groupData, m_document.fonts, options);
    m_sharedDataPanel->setSchoolLines(m_document.groupData.schoolLine1, m_document.groupData.schoolLine2);
}

bool MainWindow::saveStoreQuietly(QString *error)
{
    // Returns false with the message in error when saving fails, and shows nothing itself.
    return SettingsStore::save(m_document.groupData, m_document.fonts, storeOptions(), error);
}

void MainWindow::saveStore()
{
    QString error;
    if (!saveStoreQuietly(&error))
        MessageBox::error(this, error);
}

// ---------------------------------------------------------------------------
// Work of other subsystems, reached from the shell

// ---------------------------------------------------------------------------
// Preview

RenderRequest MainWindow::renderRequest() const
{
    return m_preview->renderRequest();
}

void MainWindow::createPreview()
{
    // The context menu matches the side shown.
    connect(m_preview, &PreviewView::contextMenuRequested, this, [this](const QPoint &at) {
        (m_view->backSide() ? m_actions->backContextMenu : m_actions->frontContextMenu)->popup(at);
    });
    connect(m_preview, &PreviewView::dataLayerPressed, this, [this] {
        runGuarded([this] {
            if (m_actions->showPartialPrintPanel->isChecked())
                m_actions->showPartialPrintPanel->trigger();
            m_layoutEditor->clearSelection();
        });
    });
    connect(m_preview, &PreviewView::attestationLinesEntered, this, [this](const QStringList &lines) {
        // Attestation lines typed on the preview go to the current graduate; when graduate()
        // returns null they are dropped.
        if (Graduate *graduate = m_document.graduate(m_view->currentRow()))
            graduate->attestationResults = lines;
    });
    connect(m_preview, &PreviewView::zoomChanged, this, [this](float zoom) {
        // A zoom change rescales the layout editor's lines and updates status panel 3 and the
        // slider's tooltip and position. The slider's signals are blocked while its value is set.
        // A zoom of 1.25 sets the slider to 125.
        m_layoutEditor->rescale();
        const QString text = m_preview->zoomText();
        m_statusPanels[3]->setText(text);
        m_zoomSlider->setToolTip(text);
        QSignalBlocker block(m_zoomSlider);
        m_zoomSlider->setValue(Numbers::nearest(double(zoom) * 100));
    });
    connect(m_view, &ViewState::backSideChanged, this, [this](bool back) {
        // The help text follows the side: the back-side texts, or else the graduates' or start
        // texts depending on whether the list has rows.
        if (back)
            showHelp(HelpTexts::backSide());
        else
            showHelp(m_graduateList->count() > 0 ? HelpTexts::graduates() : HelpTexts::start());
    });
    // Ctrl + wheel zooms over any control of the window, not only the preview.
    m_preview->watchWheelIn(this);
}

// The school lines are shown on the preview while they are typed.
void MainWindow::attachLiveSchoolPreview()
{
    connect(m_sharedDataPanel, &SharedDataPanel::schoolLineEdited, this, [this](int line, const QString &text) {
        liveSchoolPreview(line == 1 ? LineId::School1 : LineId::School2, text);
    });
}

void MainWindow::liveSchoolPreview(LineId line, const QString &text)
{
    // The previous text is handed in with the new one and then replaced, so each call receives the
    // text the last call drew.
    m_preview->drawTypedSchoolLine(line, m_lastSchoolText, text);
    m_lastSchoolText = text;
}
