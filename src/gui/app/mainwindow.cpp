#include "mainwindow.h"

#include "core/document/settingsstore.h"
#include "core/update/downloadprogress.h"
#include "core/util/desktop.h"
#include "core/util/error.h"
#include "core/util/ini.h"
#include "core/util/numbers.h"
#include "core/util/site.h"
#include "gui/app/extralinemenu.h"
#include "gui/app/helptexts.h"
#include "gui/app/progresspanel.h"
#include "gui/app/ribbonbutton.h"
#include "gui/dialogs/messagebox.h"
#include "gui/fonts/fontscontroller.h"
#include "gui/import/importcontroller.h"
#include "gui/layout/layoutdialog.h"
#include "gui/layout/layouteditor.h"
#include "gui/preview/previewview.h"
#include "gui/print/partialprintpanel.h"
#include "gui/print/partswitchcommands.h"
#include "gui/print/printcontroller.h"
#include "gui/shareddata/shareddatapanels.h"
#include "gui/update/updatecontroller.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDir>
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

static void initResources()
{
    Q_INIT_RESOURCE(blankar);
}

namespace {

const QString kProduct = QStringLiteral("Бланкар");
const QString kCaptionVersion = QStringLiteral("4.1");

QIcon icon(const char *name)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

QFrame *ribbonDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

DroppedFileKind classifyDroppedFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        return DroppedFileKind::Ignored;
    static const QStringList workbookSuffixes = {QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("xlsm"),
                                                 QStringLiteral("xlt"), QStringLiteral("xltx"), QStringLiteral("ods")};
    if (workbookSuffixes.contains(info.suffix().toLower()))
        return DroppedFileKind::Workbook;
    // The layout file is recognised by its extension exactly as written.
    if (path.endsWith(QLatin1String(".blf")))
        return DroppedFileKind::Layout;
    return DroppedFileKind::Refused;
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    initResources();
    setObjectName(QStringLiteral("TMainF"));
    setWindowIcon(icon("blankar"));
    setAcceptDrops(true);
    UpdateCaption();

    m_view = new ViewState(this);
    createActions();
    createMenus();
    createRibbon();
    createCentralArea();
    createStatusBar();
    createSharedDataPanels();
    createFontCommands();
    createPartialPrinting();
    createPreview();
    createLayoutEditor();
    createPrinting();
    createImport();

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

QLabel *MainWindow::statusPanel(int index) const
{
    return index >= 0 && index < 5 ? m_statusPanels[index] : nullptr;
}

void MainWindow::createLayoutEditor()
{
    m_layoutEditor = new LayoutEditor(&m_model, m_view, m_preview->panel(), &m_preview->mapping(), this);
    auto guarded = [this](void (LayoutEditor::*command)()) {
        return [this, command] { runGuarded([this, command] { (m_layoutEditor->*command)(); }); };
    };
    connect(acUndo, &QAction::triggered, this, guarded(&LayoutEditor::undo));
    connect(acSaveBlankSettings, &QAction::triggered, this, [this] { runGuarded([this] { m_layoutEditor->save(); }); });
    connect(acRestoreDefaultBlank, &QAction::triggered, this, guarded(&LayoutEditor::restoreDefaults));
    connect(acOpenBlank, &QAction::triggered, this, guarded(&LayoutEditor::open));
    connect(acBlankSettings, &QAction::triggered, this, guarded(&LayoutEditor::showDialog));
    connect(m_layoutEditor->undoStack(), &QUndoStack::canUndoChanged, acUndo, &QAction::setEnabled);
    connect(m_layoutEditor, &LayoutEditor::canRestoreDefaultsChanged, acRestoreDefaultBlank, &QAction::setEnabled);
    connect(m_layoutEditor, &LayoutEditor::statusTextChanged, m_statusPanels[2], &QLabel::setText);
    connect(m_layoutEditor, &LayoutEditor::fileNameChanged, this, &MainWindow::UpdateCaption);
    connect(m_layoutEditor, &LayoutEditor::linePressed, this, [this] {
        if (acShowPartialPrintPanel->isChecked())
            acShowPartialPrintPanel->trigger();
    });
    connect(m_layoutEditor, &LayoutEditor::lineMoved, this, [this] {
        QWidget *maket = sPageControl1->findChild<QWidget *>(QStringLiteral("tshMaket"));
        if (maket && sPageControl1->currentWidget() != maket)
            sPageControl1->setCurrentWidget(maket);
    });
    connect(m_layoutEditor, &LayoutEditor::linesPlaced, this, [this] {
        runGuarded([this] {
            m_preview->rebuild();
            m_preview->redraw();
        });
    });
    connect(m_layoutEditor, &LayoutEditor::layoutReplaced, this, [this] {
        runGuarded([this] {
            UpdateCaption();
            m_preview->rebuildBlank();
            m_preview->redraw();
        });
    });
    connect(m_view, &ViewState::layoutModifiedChanged, this, &MainWindow::showLayoutModified);
    // The reminder is a button: a click on it saves.
    lblModified->installEventFilter(this);
}

void MainWindow::showLayoutModified(bool on)
{
    acSaveBlankSettings->setEnabled(on);
    lblModified->setVisible(on);
    m_statusPanels[1]->setText(on ? QStringLiteral("Зміни макету бланку не збережені !") : QString());
}

QString MainWindow::lastFileName() const
{
    return m_layoutEditor->fileName();
}

void MainWindow::setLastFileName(const QString &path)
{
    m_layoutEditor->setFileName(path);
}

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

void MainWindow::createActions()
{
    auto make = [this](QAction *&slot, const char *name, const QString &caption, const QString &hint,
                       const QString &category, const char *iconName = nullptr,
                       const QKeySequence &shortcut = QKeySequence()) {
        slot = new QAction(caption, this);
        slot->setObjectName(QLatin1String(name));
        slot->setToolTip(hint);
        slot->setProperty("category", category);
        if (iconName)
            slot->setIcon(icon(iconName));
        if (!shortcut.isEmpty())
            slot->setShortcut(shortcut);
        addAction(slot);
    };
    auto checkable = [](QAction *a, bool checked) {
        a->setCheckable(true);
        a->setChecked(checked);
    };

    const QString data = QStringLiteral("Дані");
    const QString view = QStringLiteral("Вигляд");
    const QString layout = QStringLiteral("Макет");
    const QString print = QStringLiteral("Друк");
    const QString help = QStringLiteral("Допомога");

    make(acSharedData, "acSharedData", QStringLiteral("Спільні дані..."),
         QStringLiteral("<b>Спільні дані...</b><p><p>Дані, однакові для всіх випускників групи:<br>"
                        "дати навчання, назва навчального закладу, професія,<br>"
                        "кваліфікація, голова комісії та директор."),
         data, "shared-data");
    checkable(acSharedData, false);
    make(acOpenTemplate, "acOpenTemplate", QStringLiteral("Створити оціночну відомість..."),
         QStringLiteral("<b>Створити оціночну відомість...</b><p><p>Створення нової оціночної відомості<br>"
                        "з наданого шаблону."),
         data, "template", QKeySequence(Qt::CTRL | Qt::Key_N));
    make(acImportFromExcel, "acImportFromExcel", QStringLiteral("Імпортувати оціночну відомість..."),
         QStringLiteral("<b>Імпортувати оціночну відомість...</b><p><p>Імпорт даних випускників<br>"
                        "із заповненої оціночної відомості."),
         data, "import", QKeySequence(Qt::CTRL | Qt::Key_O));

    make(acBlankAppearance, "acBlankAppearance",
         QString(23, QLatin1Char(' ')) + QStringLiteral("Показати бланк") + QString(23, QLatin1Char(' ')),
         QStringLiteral("<b>Показати / Сховати бланк додатку</b><p><p>Бланк показано сірим кольором тільки на "
                        "попередньому перегляді.<br>На принтер він не виводиться."),
         view, "blank");
    checkable(acBlankAppearance, true);
    make(acSideSwitch, "acSideSwitch", QStringLiteral("Перегорнути додаток"),
         QStringLiteral("Переключення до розвороту з оцінками<br>або до задньої сторони додатку"), view, "side-switch");
    checkable(acSideSwitch, false);

    make(acBlankSettings, "acBlankSettings", QStringLiteral("Налаштувати макет бланку..."),
         QStringLiteral("<b>Відкриття діалогового вікна для налаштування макету бланку...</b><p><p>У цьому вікні "
                        "також можна зберегти налаштування до файлу<br>або завантажити попередньо збережені "
                        "налаштування"),
         layout, "layout-settings");
    make(acUndo, "acUndo", QStringLiteral("Скасувати"), QStringLiteral("Скасувати останню зміну макета"), layout,
         "undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    acUndo->setEnabled(false);
    make(acOpenBlank, "acOpenBlank", QStringLiteral("Відкрити макет..."),
         QStringLiteral("<b>Відкрити макет...</b><p><p>Відкриття раніш збереженого макету бланка"), layout, "open");
    make(acSaveBlankSettings, "acSaveBlankSettings", QStringLiteral("Зберегти зміни макету"),
         QStringLiteral("Зберегти зміни макету"), layout, "save", QKeySequence(Qt::CTRL | Qt::Key_S));
    acSaveBlankSettings->setEnabled(false);
    make(acRestoreDefaultBlank, "acRestoreDefaultBlank",
         QStringLiteral("Відновити налаштування макету за замовчуванням"),
         QStringLiteral("Відновити налаштування макету за замовчуванням"), layout, "restore-defaults");
    acRestoreDefaultBlank->setEnabled(false);
    make(acFonts, "acFonts", QStringLiteral("Шрифти..."),
         QStringLiteral("<b>Налаштування шрифтів...</b><p><p>Крім отримання бажаного зовнішнього вигляду,<br>"
                        "це може бути корисно, якщо, наприклад,<br>дуже довга назва навчального закладу<br>"
                        "не вміщується до бланку."),
         layout, "fonts");

    make(acPrint, "acPrint", QStringLiteral("Друк на поточний принтер"),
         QStringLiteral("Виведення <b>на поточний</b> принтер"), print, "print", QKeySequence(Qt::CTRL | Qt::Key_P));
    acPrint->setEnabled(false);
    make(acSelectPrinter, "acSelectPrinter", QStringLiteral("Друк із вибором принтера..."),
         QStringLiteral("<b>Друк після діалогу вибору принтера</b><p><p>Також з цього діалогу (за наявності "
                        "проблем із друком)<br>можна змінити налаштування принтера.<p><p><u><b>Зверніть "
                        "увагу</b>, що налаштування принтера<br>вкрай небажано змінювати, якщо із друком все "
                        "гаразд!</u>"),
         print, "select-printer", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    acSelectPrinter->setEnabled(false);
    make(acShowPartialPrintPanel, "acShowPartialPrintPanel", QStringLiteral("Частковий друк..."),
         QStringLiteral("<b>Частковий друк...</b><br><br>\r\nМожливість друкувати (чи ні) окремі частини "
                        "даних.<br>\r\nЦе дає змогу додрукувати якусь частину пізніше.<br>\r\nЗверніть увагу, що "
                        "ці опції <u>не зберігаються</u> після закриття програми"),
         print, "partial-print");
    checkable(acShowPartialPrintPanel, false);

    make(acPrintToPdf, "acPrintToPdf", QStringLiteral("Друк у PDF..."),
         QStringLiteral("<b>Друк у PDF...</b><p><p>Збереження показаної сторони додатку<br>поточного випускника "
                        "у файл PDF:<br>лише дані, на своїх місцях, як їх отримає принтер."),
         print, "pdf");
    acPrintToPdf->setEnabled(false);
    make(acPrintGroupToPdf, "acPrintGroupToPdf", QStringLiteral("Друк групи у PDF..."),
         QStringLiteral("<b>Друк групи у PDF...</b><p><p>Збереження показаної сторони додатків<br><b>усіх</b> "
                        "випускників списку в один файл PDF,<br>по сторінці на випускника."),
         print, "pdf");
    acPrintGroupToPdf->setEnabled(false);
    // Available exactly when printing is: once a group has been imported.
    connect(acPrint, &QAction::changed, this, [this] {
        acPrintToPdf->setEnabled(acPrint->isEnabled());
        acPrintGroupToPdf->setEnabled(acPrint->isEnabled());
    });

    // The part switches are bound both ways to the view state, which holds the value.
    for (const PartSwitchCommand &command : partSwitchCommands()) {
        QAction *partSwitch = nullptr;
        make(partSwitch, qPrintable(command.objectName), command.caption, command.hint, print, "print");
        checkable(partSwitch, true);
        const auto field = command.field;
        connect(partSwitch, &QAction::toggled, m_view, [this, field](bool on) {
            PartSwitches parts = m_view->parts();
            parts.*field = on;
            m_view->setParts(parts);
        });
        connect(m_view, &ViewState::partsChanged, partSwitch,
                [partSwitch, field](const PartSwitches &parts) { partSwitch->setChecked(parts.*field); });
    }

    make(acHelp, "acHelp", QStringLiteral("Допомога..."),
         QStringLiteral("<b>Довідка в Інтернеті...</b><p><p>Перехід до довідкового розділу<br>на сайті програми."),
         help, "help");
    make(acCheckUpdate, "acCheckUpdate", QStringLiteral("Перевірити доступні оновлення зараз..."),
         QStringLiteral("Перевірити наявність нової версії зараз!<p>Необхідно активне підключення до Інтернету"), help,
         "update");
    make(acShowAbout, "acShowAbout", QStringLiteral("Про програму..."), QStringLiteral("Про програму..."), help,
         "about");

    make(acOpenBackData, "acOpenBackData", QStringLiteral("Відкрити дані..."),
         QStringLiteral("<b>Відкрити збережені дані задньої сторінки...</b><p><p>Відкриття попередньо створеного "
                        "файлу<br>з даними задньої сторінки."),
         data, "open");
    acOpenBackData->setEnabled(false);
    make(acSaveBackData, "acSaveBackData", QStringLiteral("Зберегти дані..."),
         QStringLiteral("<b>Зберегти дані задньої сторінки...</b><p><p>Збереження даних задньої сторінки до "
                        "файлу<br>для пізнішого повторного використання."),
         data, "save-as");
    acSaveBackData->setEnabled(false);

    make(mExit, "mExit", QStringLiteral("Вихід"), QString(), QString(), "exit");
    make(mAllowDopBottomRow, "mAllowDopBottomRow", QStringLiteral("Використовувати місце знизу лівої сторінки"),
         QString(), view);
    checkable(mAllowDopBottomRow, false);
    make(mAllowDopTopRow, "mAllowDopTopRow", QStringLiteral("Використовувати місце зверху правої сторінки"), QString(),
         view);
    checkable(mAllowDopTopRow, false);
    make(mDpaAfterSubjects, "mDpaAfterSubjects",
         QStringLiteral("Державна кваліфікаційна атестація\r\nпісля всіх предметів"), QString(), view);
    checkable(mDpaAfterSubjects, false);
    make(mDefaultFonts, "mDefaultFonts", QStringLiteral("Повернути всі шрифти за замовчуванням"), QString(), layout);
    mDefaultFonts->setData(RoleRestoreDefaults);

    const std::pair<QAction *, bool TableOptions::*> tableOptions[] = {
        {mAllowDopBottomRow, &TableOptions::useExtraBottomRow},
        {mAllowDopTopRow, &TableOptions::useExtraTopRow},
        {mDpaAfterSubjects, &TableOptions::attestationAfterSubjects},
    };
    for (const auto &[action, field] : tableOptions) {
        connect(action, &QAction::toggled, m_view, [this, field = field](bool on) {
            TableOptions options = m_view->tableOptions();
            options.*field = on;
            m_view->setTableOptions(options);
        });
        connect(m_view, &ViewState::tableOptionsChanged, action,
                [action = action, field = field](const TableOptions &options) { action->setChecked(options.*field); });
    }
    connect(mDpaAfterSubjects, &QAction::triggered, this, [this] { runGuarded([this] { saveStore(); }); });
    connect(acSideSwitch, &QAction::toggled, m_view, &ViewState::setBackSide);
    connect(m_view, &ViewState::backSideChanged, this, [this](bool back) {
        acSideSwitch->setChecked(back);
        // The back-page data belong to the outer side only.
        acOpenBackData->setEnabled(back);
        acSaveBackData->setEnabled(back);
    });
    connect(acBlankAppearance, &QAction::toggled, m_view, &ViewState::setBlankShown);
    connect(m_view, &ViewState::blankShownChanged, acBlankAppearance, &QAction::setChecked);

    connect(mExit, &QAction::triggered, this, &QWidget::close);
    connect(acFonts, &QAction::triggered, this,
            [this] { FontsMenu->popup(btnFonts->mapToGlobal(QPoint(0, btnFonts->height()))); });
    connect(acShowAbout, &QAction::triggered, this, [this] {
        if (m_aboutBox)
            m_aboutBox->exec();
    });
}

void MainWindow::createMenus()
{
    MainMenu = new ExtraLineMenu(kProduct, this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MainMenu->addAction(acSharedData);
    MainMenu->addSeparator();
    MainMenu->addAction(acOpenTemplate);
    MainMenu->addAction(acImportFromExcel);
    MainMenu->addAction(acBlankSettings);
    QMenu *printSub = MainMenu->addMenu(icon("print"), QStringLiteral("Друк"));
    printSub->setObjectName(QStringLiteral("mPrint"));
    printSub->addAction(acPrint);
    printSub->addAction(acSelectPrinter);
    printSub->addSeparator();
    printSub->addAction(acPrintToPdf);
    printSub->addAction(acPrintGroupToPdf);
    MainMenu->addSeparator();
    MainMenu->addAction(acHelp);
    MainMenu->addAction(acCheckUpdate);
    MainMenu->addAction(acShowAbout);
    MainMenu->addSeparator();
    MainMenu->addAction(mExit);

    MainPopupMenu = new QMenu(this);
    MainPopupMenu->setObjectName(QStringLiteral("MainPopupMenu"));
    MainPopupMenu->addAction(acUndo);
    MainPopupMenu->addSeparator();
    MainPopupMenu->addAction(acSideSwitch);
    MainPopupMenu->addSeparator();
    MainPopupMenu->addAction(mAllowDopBottomRow);
    MainPopupMenu->addAction(mAllowDopTopRow);
    MainPopupMenu->addSeparator();
    MainPopupMenu->addAction(mDpaAfterSubjects);

    BackPopupMenu = new QMenu(this);
    BackPopupMenu->setObjectName(QStringLiteral("BackPopupMenu"));
    BackPopupMenu->addAction(acSideSwitch);
    BackPopupMenu->addSeparator();
    BackPopupMenu->addAction(acOpenBackData);
    BackPopupMenu->addAction(acSaveBackData);

    PrintMenu = new QMenu(this);
    PrintMenu->setObjectName(QStringLiteral("PrintMenu"));
    PrintMenu->addAction(acPrint);
    PrintMenu->addAction(acSelectPrinter);
    PrintMenu->setDefaultAction(acPrint);

    FontsMenu = new QMenu(this);
    FontsMenu->setObjectName(QStringLiteral("FontsMenu"));
    const int menuOrder[] = {RoleSeriesNumber, RoleFullName, RoleSchool,   RoleProfession,
                             RoleSubjectMark,  -2,           RoleBackSide, -2};
    for (int role : menuOrder) {
        if (role == -2) {
            FontsMenu->addSeparator();
            continue;
        }
        QAction *item = FontsMenu->addAction(FieldFonts::menuCaption(role));
        item->setObjectName(QStringLiteral("mFont%1").arg(role));
        item->setData(role);
    }
    FontsMenu->addAction(mDefaultFonts);
}

// ---------------------------------------------------------------------------
// Ribbon

void MainWindow::createRibbon()
{
    sCoolBar1 = new QWidget(this);
    sCoolBar1->setObjectName(QStringLiteral("sCoolBar1"));
    auto *coolLayout = new QVBoxLayout(sCoolBar1);
    coolLayout->setContentsMargins(0, 2, 0, 0);

    sPageControl1 = new QTabWidget(sCoolBar1);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    sPageControl1->setDocumentMode(true);
    coolLayout->addWidget(sPageControl1);

    auto page = [this](const char *name, const QString &title) {
        auto *w = new QWidget;
        w->setObjectName(QLatin1String(name));
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(6, 4, 6, 4);
        l->setSpacing(4);
        sPageControl1->addTab(w, title);
        return l;
    };

    page("tshFile", QStringLiteral("Файл"));

    QHBoxLayout *dataPage = page("tshData", QStringLiteral("Дані"));
    dataPage->addWidget(new RibbonButton(acSharedData));
    dataPage->addWidget(ribbonDivider(nullptr));
    dataPage->addWidget(new RibbonButton(acOpenTemplate));
    dataPage->addWidget(new RibbonButton(acImportFromExcel));
    dataPage->addWidget(ribbonDivider(nullptr));
    dataPage->addWidget(new RibbonButton(acOpenBackData));
    dataPage->addWidget(new RibbonButton(acSaveBackData));
    dataPage->addStretch();

    QHBoxLayout *viewPage = page("tshView", QStringLiteral("Вигляд"));
    viewPage->addWidget(new RibbonButton(acBlankAppearance));
    viewPage->addWidget(new RibbonButton(acSideSwitch));
    viewPage->addStretch();

    QHBoxLayout *layoutPage = page("tshMaket", QStringLiteral("Макет"));
    layoutPage->addWidget(new RibbonButton(acBlankSettings));
    layoutPage->addWidget(ribbonDivider(nullptr));
    layoutPage->addWidget(new RibbonButton(acUndo, RibbonButton::IconOnly));
    layoutPage->addWidget(new RibbonButton(acOpenBlank));
    layoutPage->addWidget(new RibbonButton(acSaveBlankSettings));
    layoutPage->addWidget(new RibbonButton(acRestoreDefaultBlank));
    layoutPage->addWidget(ribbonDivider(nullptr));
    btnFonts = new RibbonButton(acFonts);
    btnFonts->setObjectName(QStringLiteral("btnFonts"));
    btnFonts->setMenu(FontsMenu);
    btnFonts->setPopupMode(QToolButton::MenuButtonPopup);
    layoutPage->addWidget(btnFonts);
    lblModified = new QLabel(QStringLiteral("Зміни не збережені !"));
    lblModified->setObjectName(QStringLiteral("lblModified"));
    lblModified->setToolTip(QStringLiteral("Зберегти зміни макету"));
    lblModified->setAlignment(Qt::AlignCenter);
    lblModified->setCursor(Qt::PointingHandCursor);
    lblModified->setStyleSheet(QStringLiteral("font-weight: bold; color: #b00000;"));
    lblModified->hide();
    layoutPage->addWidget(lblModified);
    layoutPage->addStretch();

    QHBoxLayout *printPage = page("tshPrint", QStringLiteral("Друк"));
    cbAutoNext = new QCheckBox(QStringLiteral("Автоперехід\nпісля\nдруку"));
    cbAutoNext->setObjectName(QStringLiteral("cbAutoNext"));
    cbAutoNext->setToolTip(QStringLiteral("<b>Автоперехід після друку</b><p><p>Автоматичний перехід після "
                                          "відправлення на друк<br>до наступного в списку випускника"));
    cbAutoNext->setChecked(true);
    printPage->addWidget(cbAutoNext);
    printPage->addWidget(ribbonDivider(nullptr));
    auto *btnPrint = new RibbonButton(acPrint);
    btnPrint->setMenu(PrintMenu);
    btnPrint->setPopupMode(QToolButton::MenuButtonPopup);
    printPage->addWidget(btnPrint);
    auto *btnSelectPrinter = new RibbonButton(acSelectPrinter);
    btnSelectPrinter->setMenu(PrintMenu);
    btnSelectPrinter->setPopupMode(QToolButton::MenuButtonPopup);
    printPage->addWidget(btnSelectPrinter);
    btnShowPartialPrintPanel = new RibbonButton(acShowPartialPrintPanel);
    btnShowPartialPrintPanel->setObjectName(QStringLiteral("btnShowPartialPrintPanel"));
    printPage->addWidget(btnShowPartialPrintPanel);
    printPage->addWidget(ribbonDivider(nullptr));
    auto *btnPrintToPdf = new RibbonButton(acPrintToPdf);
    btnPrintToPdf->setObjectName(QStringLiteral("btnPrintToPdf"));
    printPage->addWidget(btnPrintToPdf);
    auto *btnPrintGroupToPdf = new RibbonButton(acPrintGroupToPdf);
    btnPrintGroupToPdf->setObjectName(QStringLiteral("btnPrintGroupToPdf"));
    printPage->addWidget(btnPrintGroupToPdf);
    printPage->addStretch();

    QHBoxLayout *helpPage = page("tshHelp", QStringLiteral("Допомога"));
    helpPage->addWidget(new RibbonButton(acHelp));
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
    cbAutoCheckUpdate = new QCheckBox(QStringLiteral("Перевіряти автоматично"));
    cbAutoCheckUpdate->setObjectName(QStringLiteral("cbAutoCheckUpdate"));
    cbAutoCheckUpdate->setToolTip(QStringLiteral("Перевіряти наявність нової версії <b>при кожному старті програми "
                                                 "(рекомендується)</b><p>(Необхідно активне підключення до "
                                                 "Інтернету)"));
    cbAutoCheckUpdate->setChecked(true);
    updatesLayout->addWidget(cbAutoCheckUpdate);
    auto *btnCheckUpdate = new RibbonButton(acCheckUpdate);
    btnCheckUpdate->setCaption(QStringLiteral("Перевірити зараз..."));
    btnCheckUpdate->setIconSize(QSize(24, 24));
    btnCheckUpdate->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    updatesLayout->addWidget(btnCheckUpdate);
    helpPage->addWidget(updates);
    helpPage->addWidget(new RibbonButton(acShowAbout));
    helpPage->addStretch();

    sPageControl1->setCurrentIndex(1);
    m_ribbonPage = 1;
    sPageControl1->tabBar()->installEventFilter(this);
    connect(sPageControl1, &QTabWidget::currentChanged, this, &MainWindow::ribbonPageChanged);

    setMenuWidget(sCoolBar1);
}

void MainWindow::showMainMenu()
{
    QTabBar *bar = sPageControl1->tabBar();
    MainMenu->popup(bar->mapToGlobal(bar->tabRect(0).bottomLeft()));
}

void MainWindow::ribbonPageChanged(int index)
{
    if (index == 0) {
        // "Файл" is not a page: it opens the main menu and the page stays.
        QSignalBlocker block(sPageControl1);
        sPageControl1->setCurrentIndex(m_ribbonPage);
        showMainMenu();
        return;
    }
    if (index == m_ribbonPage)
        return;
    if (acShowPartialPrintPanel->isChecked())
        acShowPartialPrintPanel->trigger();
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

    PanelLeft = new QFrame(central);
    PanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    PanelLeft->setFixedWidth(201);
    auto *leftLayout = new QVBoxLayout(PanelLeft);
    leftLayout->setContentsMargins(4, 4, 2, 4);
    lbPupils = new QListWidget(PanelLeft);
    lbPupils->setObjectName(QStringLiteral("lbPupils"));
    lbPupils->setToolTip(QStringLiteral("<b>Список учнів</b>, що імпортовано з MS Excel"));
    leftLayout->addWidget(lbPupils);
    // A press that changes the row runs the selection change through
    // currentRowChanged; a press on the row already selected runs it too.
    connect(lbPupils, &QListWidget::currentRowChanged, this, [this](int) {
        m_rowJustChanged = true;
        QTimer::singleShot(0, this, [this] { m_rowJustChanged = false; });
        runGuarded([this] { lbPupilsClick(); });
    });
    connect(lbPupils, &QListWidget::itemPressed, this, [this](QListWidgetItem *) {
        if (!m_rowJustChanged)
            runGuarded([this] { lbPupilsClick(); });
        m_rowJustChanged = false;
    });

    m_preview = new PreviewView(m_model, m_view, central);

    PanelRight = new QFrame(central);
    PanelRight->setObjectName(QStringLiteral("PanelRight"));
    PanelRight->setFixedWidth(231);
    auto *rightLayout = new QVBoxLayout(PanelRight);
    rightLayout->setContentsMargins(8, 8, 8, 8);
    lblHelp1 = new QLabel(QStringLiteral("Тут будуть підказки та допомога      ..."), PanelRight);
    lblHelp1->setObjectName(QStringLiteral("lblHelp1"));
    lblHelp1->setWordWrap(true);
    lblHelp1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblHelp1->setStyleSheet(QStringLiteral("color: #1f4e9c;"));
    rightLayout->addWidget(lblHelp1, 1);
    lblHelp2 = new QLabel(QStringLiteral("Зображені сірим кольором надписи та лінії імітують бланк додатку та "
                                         "показуються тільки для зручності. На принтер вони, звісно, виводитися не "
                                         "будуть. Ви можете сховати або відобразити їх відповідною кнопкою."),
                          PanelRight);
    lblHelp2->setObjectName(QStringLiteral("lblHelp2"));
    lblHelp2->setWordWrap(true);
    lblHelp2->setStyleSheet(QStringLiteral("color: #606060;"));
    rightLayout->addWidget(lblHelp2);

    row->addWidget(PanelLeft);
    row->addWidget(m_preview, 1);
    row->addWidget(PanelRight);
    setCentralWidget(central);
}

void MainWindow::createStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("sStatusBar"));
    bar->setSizeGripEnabled(false);
    sStatusBar = bar;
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
    m_statusPanels[1]->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));

    ToggleSwitch2 = new QToolButton(m_statusPanels[0]);
    ToggleSwitch2->setObjectName(QStringLiteral("ToggleSwitch2"));
    ToggleSwitch2->setCheckable(true);
    ToggleSwitch2->setAutoRaise(true);
    ToggleSwitch2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToggleSwitch2->setIcon(icon("side-switch"));
    ToggleSwitch2->setToolTip(acSideSwitch->toolTip());
    ToggleSwitch2->setText(QStringLiteral("с. 2-3"));
    auto *switchLayout = new QHBoxLayout(m_statusPanels[0]);
    switchLayout->setContentsMargins(0, 0, 0, 0);
    switchLayout->addWidget(ToggleSwitch2);
    connect(ToggleSwitch2, &QToolButton::clicked, this, [this] { acSideSwitch->trigger(); });
    connect(acSideSwitch, &QAction::toggled, this, [this](bool on) {
        ToggleSwitch2->setChecked(on);
        ToggleSwitch2->setText(on ? QStringLiteral("с. 1-4") : QStringLiteral("с. 2-3"));
    });

    ZoomTrackBar = new QSlider(Qt::Horizontal, bar);
    ZoomTrackBar->setObjectName(QStringLiteral("ZoomTrackBar"));
    ZoomTrackBar->setRange(15, 150);
    ZoomTrackBar->setValue(100);
    ZoomTrackBar->setToolTip(QStringLiteral("Масштаб"));
    ZoomTrackBar->setFixedWidth(150);
    bar->addPermanentWidget(ZoomTrackBar);
    ZoomTrackBar->hide();
    ZoomTrackBar->installEventFilter(this);

    setStatusBar(bar);
}

void MainWindow::createPartialPrinting()
{
    m_partialPrintPanel = new PartialPrintPanel(this);
    m_partialPrintPanel->setParts(m_view->parts());
    connect(m_view, &ViewState::partsChanged, m_partialPrintPanel, &PartialPrintPanel::setParts);
    connect(m_partialPrintPanel, &PartialPrintPanel::partsEdited, m_view, &ViewState::setParts);
    connect(m_partialPrintPanel, &PartialPrintPanel::closeRequested, acShowPartialPrintPanel, &QAction::trigger);
    connect(m_view, &ViewState::partsChanged, this, [this](const PartSwitches &parts) {
        // The caption warns, even with the panel closed, that printing is partial.
        btnShowPartialPrintPanel->setStyleSheet(parts.allOn() ? QString()
                                                              : QStringLiteral("color: red; font-weight: bold;"));
    });
    connect(acShowPartialPrintPanel, &QAction::triggered, this, [this] {
        if (!acShowPartialPrintPanel->isChecked()) {
            m_partialPrintPanel->hide();
            return;
        }
        const QPoint under = btnShowPartialPrintPanel->mapTo(this, QPoint(0, 0));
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

    m_printController = new PrintController(m_model, m_view, this, this);
    m_printController->setObjectName(QStringLiteral("PrintController"));
    connect(acPrint, &QAction::triggered, this, [this] { runGuarded([this] { m_printController->print(); }); });
    connect(acSelectPrinter, &QAction::triggered, this,
            [this] { runGuarded([this] { m_printController->choosePrinterAndPrint(); }); });
    connect(acPrintToPdf, &QAction::triggered, this,
            [this] { runGuarded([this] { m_printController->exportPdf(); }); });
    connect(acPrintGroupToPdf, &QAction::triggered, this,
            [this] { runGuarded([this] { m_printController->exportGroupPdf(); }); });
    m_printController->setAutoAdvance(cbAutoNext->isChecked());
    connect(cbAutoNext, &QCheckBox::toggled, m_printController, &PrintController::setAutoAdvance);
    connect(m_printController, &PrintController::advanceRequested, this, &MainWindow::selectNextPupil);
    connect(m_printController, &PrintController::progressStarted, m_progressPanel, &ProgressPanel::start);
    connect(m_printController, &PrintController::progressChanged, m_progressPanel, &ProgressPanel::setProgress);
    connect(m_printController, &PrintController::progressFinished, m_progressPanel, &ProgressPanel::finish);
    connect(m_progressPanel, &ProgressPanel::stopRequested, m_printController, &PrintController::stop);
}

void MainWindow::placeFloatingPanels()
{
    const int ribbonBottom = sCoolBar1->geometry().bottom() + 1;
    // The shared data float over the right page of the preview, so the school
    // lines on the left page stay in sight while they are typed.
    const int previewRight = m_preview->mapTo(this, QPoint(m_preview->width(), 0)).x();
    m_sharedDataPanel->move(qMax(0, previewRight - m_sharedDataPanel->width() - 4), ribbonBottom);
    m_backSharedDataPanel->move(qMax(0, m_sharedDataPanel->x() - m_backSharedDataPanel->width() - 4),
                                m_sharedDataPanel->y() + m_sharedDataPanel->height() - m_backSharedDataPanel->height());
    m_partialPrintPanel->move(m_partialPrintPanel->x(), ribbonBottom);
}

// ---------------------------------------------------------------------------
// Help and caption

void MainWindow::ShowHelp(const QStringList &paragraphs)
{
    m_helpText.clear();
    for (const QString &p : paragraphs)
        m_helpText += p + QLatin1String("\r\r");
    QString shown = m_helpText;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblHelp1->setText(shown.trimmed());
}

QString MainWindow::layoutName(const QString &lastFileName)
{
    const QString name = QFileInfo(lastFileName).completeBaseName();
    return name.isEmpty() ? QStringLiteral("За замовчуванням") : name;
}

QString MainWindow::windowCaption(const QString &lastFileName, const QString &importedFileName)
{
    QString sheet = QFileInfo(importedFileName).completeBaseName();
    if (!sheet.isEmpty())
        sheet = QStringLiteral("- \"%1\" ").arg(sheet);
    return QStringLiteral("%1 %2 %3- Налаштування макету: \"%4\"")
        .arg(kProduct, kCaptionVersion, sheet, layoutName(lastFileName));
}

QString MainWindow::settingsDialogCaption(const QString &lastFileName)
{
    return QStringLiteral("Налаштування макету бланка Додатку: \"%1\"").arg(layoutName(lastFileName));
}

void MainWindow::UpdateCaption()
{
    const QString layoutFile = m_layoutEditor ? m_layoutEditor->fileName() : QString();
    setWindowTitle(windowCaption(layoutFile, importedFileName()));
    if (LayoutDialog *dialog = m_layoutEditor ? m_layoutEditor->dialog() : nullptr)
        dialog->setWindowTitle(settingsDialogCaption(layoutFile));
}

void MainWindow::connectHelpAndUpdates()
{
    connect(acHelp, &QAction::triggered, this, [this] { runGuarded([] { Desktop::openInBrowser(Site::helpUrl()); }); });

    m_updates = new UpdateController(this);
    m_updates->setAutoCheckEnabled(cbAutoCheckUpdate->isChecked());
    connect(cbAutoCheckUpdate, &QCheckBox::toggled, m_updates, &UpdateController::setAutoCheckEnabled);
    connect(acCheckUpdate, &QAction::triggered, m_updates, &UpdateController::checkNow);
    connect(m_progressPanel, &ProgressPanel::stopRequested, m_updates, &UpdateController::cancel);
    // The question about a new version is asked with the help page in front,
    // where the update controls are.
    connect(m_updates, &UpdateController::newVersionFound, this, [this] {
        if (auto *helpPage = sPageControl1->findChild<QWidget *>(QStringLiteral("tshHelp"))) {
            const int index = sPageControl1->indexOf(helpPage);
            if (index >= 0 && sPageControl1->currentIndex() != index)
                sPageControl1->setCurrentIndex(index);
        }
    });
    connect(m_updates, &UpdateController::progressStarted, this, [this](const QString &status) {
        m_progressPanel->start(status);
        m_progressPanel->setDetails(QString());
    });
    connect(m_updates, &UpdateController::progress, this, [this](qint64 received, qint64 total) {
        if (total > 0)
            m_progressPanel->setProgress(DownloadProgress::barValue(received, total), DownloadProgress::kBarSteps);
    });
    connect(m_updates, &UpdateController::detailsChanged, m_progressPanel, &ProgressPanel::setDetails);
    connect(m_updates, &UpdateController::progressFinished, m_progressPanel, &ProgressPanel::finish);
}

void MainWindow::setSettingsDialog(LayoutDialog *dialog)
{
    m_layoutEditor->setDialog(dialog);
    UpdateCaption();
}

void MainWindow::setAboutBox(QDialog *dialog)
{
    m_aboutBox = dialog;
}

// ---------------------------------------------------------------------------
// Dropped files and files from the command line

void MainWindow::openFile(const QString &path)
{
    switch (classifyDroppedFile(path)) {
    case DroppedFileKind::Ignored:
        return;
    case DroppedFileKind::Workbook:
        m_importController->importWorkbook(path);
        return;
    case DroppedFileKind::Layout:
        m_layoutEditor->openFile(path);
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
        openFile(urls.constFirst().toLocalFile());
    } catch (const std::exception &) {
        MessageBox::error(this, QStringLiteral("Oops! ((("));
    }
}

void MainWindow::openWhenShown(const QString &path)
{
    if (m_shownOnce)
        openFile(path);
    else
        m_filesToOpen << path;
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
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
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    runGuarded([this] { loadStore(); });
    ShowHelp(HelpTexts::HelpStart());
    // Only now: filling the fields from the store must draw nothing.
    attachLiveSchoolPreview();
    runGuarded([this] { m_preview->fitToWindow(); });
    const QStringList files = m_filesToOpen;
    m_filesToOpen.clear();
    if (!files.isEmpty()) {
        QTimer::singleShot(0, this, [this, files] {
            for (const QString &f : files)
                runGuarded([this, f] { openFile(f); });
        });
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_layoutEditor->maybeClose()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_storeLoaded) {
        saveStore();
        m_storeSavedOnClose = true;
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_updates->scheduleAutoCheck();
        placeFloatingPanels();
    }
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    placeFloatingPanels();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sPageControl1->tabBar() && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && sPageControl1->tabBar()->tabAt(me->position().toPoint()) == 0) {
            showMainMenu();
            return true;
        }
    }
    // The hidden zoom track bar takes its position when the button is let go.
    if (watched == ZoomTrackBar && event->type() == QEvent::MouseButtonRelease) {
        runGuarded([this] { m_preview->setZoom(ZoomTrackBar->value() / 100.0f); });
        return false;
    }
    if (watched == lblModified &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        // The label takes the press, so the release comes back to it.
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        if (event->type() == QEvent::MouseButtonRelease && lblModified->rect().contains(me->position().toPoint()))
            acSaveBlankSettings->trigger();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Graduate list

void MainWindow::fillPupilList()
{
    QSignalBlocker block(lbPupils);
    lbPupils->clear();
    for (const Graduate &p : std::as_const(m_model.graduates))
        lbPupils->addItem(p.fullName);
    m_view->setCurrentRow(-1);
}

void MainWindow::selectPupil(int row)
{
    {
        QSignalBlocker block(lbPupils);
        lbPupils->setCurrentRow(row);
    }
    lbPupilsClick();
}

void MainWindow::lbPupilsClick()
{
    m_view->setCurrentRow(lbPupils->currentRow());
    if (acShowPartialPrintPanel->isChecked())
        acShowPartialPrintPanel->trigger();
    m_layoutEditor->clearSelection();
}

void MainWindow::selectNextPupil()
{
    const int row = lbPupils->currentRow();
    if (row < lbPupils->count() - 1)
        selectPupil(row + 1);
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
        return [this, field](const auto &value) {
            m_model.groupData.*field = value;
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
    connect(shared, &SharedDataPanel::schoolLineFocused, this,
            [this](const QString &text) { m_lastSchoolText = text; });

    connect(acSharedData, &QAction::triggered, this,
            [this] { runGuarded([this] { toggleSharedData(acSharedData->isChecked()); }); });
    connect(shared, &SharedDataPanel::rejected, acSharedData, &QAction::trigger);
    connect(shared, &SharedDataPanel::accepted, this, [this] { runGuarded([this] { acceptSharedData(); }); });
    connect(shared, &SharedDataPanel::backPanelToggled, back, [back] { back->setVisible(!back->isVisible()); });
    connect(acOpenBackData, &QAction::triggered, back, &BackSharedDataPanel::openFile);
    connect(acSaveBackData, &QAction::triggered, back, &BackSharedDataPanel::saveFile);
}

void MainWindow::createFontCommands()
{
    m_fontsController = new FontsController(m_model.fonts, this);
    connect(m_fontsController, &FontsController::redrawRequested, m_preview, &PreviewView::redraw);
    for (QAction *item : FontsMenu->actions()) {
        if (FieldFonts::isRole(item->data().toInt()))
            connect(item, &QAction::triggered, m_fontsController,
                    [this, item] { m_fontsController->editFont(item->data().toInt()); });
    }
    connect(mDefaultFonts, &QAction::triggered, m_fontsController, &FontsController::restoreDefaults);
}

void MainWindow::showGroupData()
{
    m_sharedDataPanel->setGroupData(m_model.groupData);
    m_backSharedDataPanel->setGroupData(m_model.groupData);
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
    m_preview->eraseSchoolLines();
    reloadSchoolLines();
}

void MainWindow::acceptSharedData()
{
    GroupData typed = m_model.groupData;
    m_sharedDataPanel->applyTo(typed);
    GroupData &s = m_model.groupData;
    s.schoolLine1 = typed.schoolLine1;
    s.schoolLine2 = typed.schoolLine2;
    s.professionLine1 = typed.professionLine1;
    s.professionLine2 = typed.professionLine2;
    s.professionLine3 = typed.professionLine3;
    saveStore();
    ShowHelp(lbPupils->count() > 0 ? HelpTexts::HelpGraduates() : HelpTexts::HelpStart());
    m_preview->redraw();
    m_backSharedDataPanel->hide();
    m_sharedDataPanel->hide();
    acSharedData->setChecked(false);
}

void MainWindow::createImport()
{
    m_importController = new ImportController(this);
    connect(acImportFromExcel, &QAction::triggered, m_importController, &ImportController::importWithDialog);
    connect(acOpenTemplate, &QAction::triggered, m_importController, &ImportController::openTemplate);
    connect(m_progressPanel, &ProgressPanel::stopRequested, m_importController, &ImportController::stop);
    connect(m_importController, &ImportController::progressStarted, m_progressPanel, &ProgressPanel::start);
    connect(m_importController, &ImportController::sheetImported, this, &MainWindow::applyImportedSheet);
    connect(m_importController, &ImportController::progressFinished, this, [this] {
        m_progressPanel->finish();
        UpdateCaption();
    });
    connect(m_importController, &ImportController::finished, this, [this](bool completed) {
        if (!completed)
            return;  // a stop leaves the ribbon page alone
        const int printPage = sPageControl1->indexOf(sPageControl1->findChild<QWidget *>(QStringLiteral("tshPrint")));
        if (printPage >= 0 && sPageControl1->currentIndex() != printPage)
            sPageControl1->setCurrentIndex(printPage);
    });
}

void MainWindow::applyImportedSheet(const ImportedSheet &sheet)
{
    m_model.subjectNames = sheet.subjectNames;
    m_model.attestationNames = sheet.attestationNames;
    m_model.graduates = sheet.graduates;
    // The group's PDF is named after the sheet and suggested beside it.
    m_printController->setSheetFileName(importedFileName());
    fillPupilList();
    // The extra rows of the table are switched on in this menu; the import
    // goes on once the user has closed it.
    if (sheet.manyMarks)
        MainPopupMenu->exec(mapToGlobal(QPoint(width() / 2, height() / 2)));
    selectPupil(0);
    acPrint->setEnabled(true);
    acSelectPrinter->setEnabled(true);
    ShowHelp(HelpTexts::HelpGraduates());
}

StoreOptions MainWindow::storeOptions() const
{
    StoreOptions options;
    options.layoutFileName = m_layoutEditor->fileName();
    options.autoNext = m_printController->autoAdvance();
    options.autoCheckUpdate = cbAutoCheckUpdate->isChecked();
    options.attestationAfterSubjects = m_view->tableOptions().attestationAfterSubjects;
    return options;
}

void MainWindow::loadStore()
{
    StoreOptions options = storeOptions();
    const auto loaded = SettingsStore::load(SettingsStore::Scope::Full, m_model.groupData, m_model.fonts, options);
    if (!loaded.replacedKeys.isEmpty())
        MessageBox::warning(this, replacedKeysMessage(QDir::toNativeSeparators(SettingsStore::storePath()),
                                                      loaded.replacedKeys));
    m_storeLoaded = true;
    TableOptions table = m_view->tableOptions();
    table.attestationAfterSubjects = options.attestationAfterSubjects;
    m_view->setTableOptions(table);
    cbAutoNext->setChecked(options.autoNext);
    cbAutoCheckUpdate->setChecked(options.autoCheckUpdate);
    showGroupData();
    m_layoutEditor->loadStartLayout(options.layoutFileName);
}

void MainWindow::reloadSchoolLines()
{
    StoreOptions options = storeOptions();
    SettingsStore::load(SettingsStore::Scope::SchoolLinesOnly, m_model.groupData, m_model.fonts, options);
    m_sharedDataPanel->setSchoolLines(m_model.groupData.schoolLine1, m_model.groupData.schoolLine2);
}

bool MainWindow::saveStoreQuietly(QString *error)
{
    return SettingsStore::save(m_model.groupData, m_model.fonts, storeOptions(), error);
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
    connect(m_preview, &PreviewView::contextMenuRequested, this,
            [this](const QPoint &at) { (m_view->backSide() ? BackPopupMenu : MainPopupMenu)->popup(at); });
    connect(m_preview, &PreviewView::dataLayerPressed, this, [this] {
        runGuarded([this] {
            if (acShowPartialPrintPanel->isChecked())
                acShowPartialPrintPanel->trigger();
            m_layoutEditor->clearSelection();
        });
    });
    connect(m_preview, &PreviewView::attestationLinesEntered, this, [this](const QStringList &lines) {
        if (Graduate *graduate = m_model.graduate(m_view->currentRow()))
            graduate->attestationResults = lines;
    });
    connect(m_preview, &PreviewView::zoomChanged, this, [this](float zoom) {
        m_layoutEditor->rescale();
        const QString text = m_preview->zoomText();
        m_statusPanels[3]->setText(text);
        ZoomTrackBar->setToolTip(text);
        QSignalBlocker block(ZoomTrackBar);
        ZoomTrackBar->setValue(Numbers::nearest(double(zoom) * 100));
    });
    connect(m_preview, &PreviewView::blankRebuilt, m_layoutEditor, &LayoutEditor::showLines);
    connect(m_view, &ViewState::backSideChanged, this, [this](bool back) {
        if (back)
            ShowHelp(HelpTexts::HelpBackSide());
        else
            ShowHelp(lbPupils->count() > 0 ? HelpTexts::HelpGraduates() : HelpTexts::HelpStart());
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
    m_preview->drawTypedSchoolLine(line, m_lastSchoolText, text);
    m_lastSchoolText = text;
}
