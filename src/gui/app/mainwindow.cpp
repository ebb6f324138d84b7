#include "mainwindow.h"

#include "gui/app/extralinemenu.h"
#include "gui/app/fontdialog.h"
#include "gui/app/helptexts.h"
#include "gui/app/messagebox.h"
#include "gui/app/ribbonbutton.h"
#include "gui/layout/layoutdialog.h"
#include "gui/layout/layouteditor.h"
#include "gui/shareddata/shareddatapanels.h"
#include "gui/print/partialprintpanel.h"
#include "core/util/error.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>
#include <QToolButton>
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

} // namespace

DroppedFileKind classifyDroppedFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        return DroppedFileKind::Ignored;
    static const QStringList workbookSuffixes = {QStringLiteral("xls"), QStringLiteral("xlsx"),
                                                 QStringLiteral("xlsm"), QStringLiteral("xlt"),
                                                 QStringLiteral("xltx"), QStringLiteral("ods")};
    if (workbookSuffixes.contains(info.suffix().toLower()))
        return DroppedFileKind::Workbook;
    // The layout file is recognised by its extension exactly as written.
    if (path.endsWith(QLatin1String(".blf")))
        return DroppedFileKind::Layout;
    return DroppedFileKind::Refused;
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    initResources();
    setObjectName(QStringLiteral("TMainF"));
    setWindowIcon(icon("blankar"));
    setAcceptDrops(true);
    UpdateCaption();

    m_view = new ViewState(this);
    createActions();
    connectImportCommands();
    createMenus();
    createRibbon();
    createCentralArea();
    createStatusBar();
    createSharedDataPanels();
    createPartialPrintPanel();
    createPreview();
    createLayoutEditor();
    createWaitPanel();
    createPrintCommands();

    m_fontDlg = new FontDialog(this);
    connect(m_fontDlg, &FontDialog::applyClicked, this, &MainWindow::FontDlgApply);

    UpdateTimer = new QTimer(this);
    UpdateTimer->setObjectName(QStringLiteral("UpdateTimer"));
    UpdateTimer->setInterval(5000);
    UpdateTimer->setSingleShot(true);
    connect(UpdateTimer, &QTimer::timeout, this, [this] { runGuarded([this] { UpdateTimerTimer(); }); });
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
    m_layoutEditor = new LayoutEditor(&m_model, m_view, PanelPreview, &m_previewMapping, this);
    auto guarded = [this](void (LayoutEditor::*command)()) {
        return [this, command] { runGuarded([this, command] { (m_layoutEditor->*command)(); }); };
    };
    connect(acUndo, &QAction::triggered, this, guarded(&LayoutEditor::undo));
    connect(acSaveBlankSettings, &QAction::triggered, this,
            [this] { runGuarded([this] { m_layoutEditor->save(); }); });
    connect(acRestoreDefaultBlank, &QAction::triggered, this, guarded(&LayoutEditor::restoreDefaults));
    connect(acOpenBlank, &QAction::triggered, this, guarded(&LayoutEditor::open));
    connect(acBlankSettings, &QAction::triggered, this, guarded(&LayoutEditor::showDialog));
    connect(m_layoutEditor->undoStack(), &QUndoStack::canUndoChanged, acUndo, &QAction::setEnabled);
    connect(m_layoutEditor, &LayoutEditor::canRestoreDefaultsChanged, acRestoreDefaultBlank,
            &QAction::setEnabled);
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
            FullPreviewRebuild();
            Redraw();
        });
    });
    connect(m_layoutEditor, &LayoutEditor::layoutReplaced, this, [this] {
        runGuarded([this] {
            UpdateCaption();
            BlankRebuild();
            Redraw();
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
         QStringLiteral("Переключення до розвороту з оцінками<br>або до задньої сторони додатку"), view,
         "side-switch");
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

    struct PartSwitch
    {
        QAction *&slot;
        const char *name;
        QString caption;
        QString hint;
        bool PartSwitches::*field;
    };
    const PartSwitch switches[] = {
        {acPrintSeriaNumb, "acPrintSeriaNumb", QStringLiteral("Серію та № диплома"),
         QStringLiteral("<b>Друкувати серію та № диплома</b><br>"), &PartSwitches::seriesAndNumber},
        {acPrintFIO, "acPrintFIO", QStringLiteral("П.І.Б."),
         QStringLiteral("<b>Друкувати прізвище, ім'я та по батькові випускника</b><br>"), &PartSwitches::fullName},
        {acPrintSchoolName, "acPrintSchoolName", QStringLiteral("Назву навч. закладу та дати навчання"),
         QStringLiteral("<b>Друкувати назву навчального закладу та дати навчання</b><br>"),
         &PartSwitches::school},
        {acPrintProfession, "acPrintProfession", QStringLiteral("Професію"),
         QStringLiteral("<b>Друкувати професію, за якою навчався</b><br>"), &PartSwitches::profession},
        {acPrintMarks, "acPrintMarks", QStringLiteral("Оцінки"),
         QStringLiteral("<b>Друкувати оцінки</b><br>Друкувати підсумкові оцінки та оцінки за ДКА"),
         &PartSwitches::marks},
        {acPrintQual, "acPrintQual", QStringLiteral("Кваліфікацію"),
         QStringLiteral("<b>Друкувати кваліфікацію</b><br>Друкувати отриману кваліфікацію та дату її отримання"),
         &PartSwitches::qualification},
        {acPrintChiefs, "acPrintChiefs", QStringLiteral("Прізвища директора та голови комісії"),
         QStringLiteral("<b>Друкувати прізвища директора та голови комісії</b><br>Друкувати прізвища та "
                        "ініціали директора та голови комісії"),
         &PartSwitches::signatories},
        {acPrintDateRegNum, "acPrintDateRegNum", QStringLiteral("Реєстр. № та дату видачі"),
         QStringLiteral("<b>Друкувати реєстр. № та дату видачі</b><br>Друкувати реєстраційний номер та дату "
                        "видачі документа"),
         &PartSwitches::issueDateAndRegistration},
    };
    for (const PartSwitch &s : switches) {
        make(s.slot, s.name, s.caption, s.hint, print, "print");
        checkable(s.slot, true);
        auto field = s.field;
        connect(s.slot, &QAction::toggled, m_view, [this, field](bool on) {
            PartSwitches parts = m_view->parts();
            parts.*field = on;
            m_view->setParts(parts);
        });
        QAction *slot = s.slot;
        connect(m_view, &ViewState::partsChanged, slot,
                [slot, field](const PartSwitches &parts) { slot->setChecked(parts.*field); });
    }

    make(acHelp, "acHelp", QStringLiteral("Допомога..."),
         QStringLiteral("<b>Довідка в Інтернеті...</b><p><p>Перехід до довідкового розділу<br>на сайті програми."),
         help, "help");
    make(acCheckUpdate, "acCheckUpdate", QStringLiteral("Перевірити доступні оновлення зараз..."),
         QStringLiteral("Перевірити наявність нової версії зараз!<p>Необхідно активне підключення до Інтернету"),
         help, "update");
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
    make(mAllowDopTopRow, "mAllowDopTopRow", QStringLiteral("Використовувати місце зверху правої сторінки"),
         QString(), view);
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
    connect(mDpaAfterSubjects, &QAction::triggered, this, [this] {
        runGuarded([this] {
            Redraw();
            SaveStore();
        });
    });
    connect(acSideSwitch, &QAction::toggled, m_view, &ViewState::setBackSide);
    connect(m_view, &ViewState::backSideChanged, this, [this](bool back) {
        acSideSwitch->setChecked(back);
        // The back-page data belong to the outer side only.
        acOpenBackData->setEnabled(back);
        acSaveBackData->setEnabled(back);
    });
    connect(acBlankAppearance, &QAction::toggled, m_view, &ViewState::setBlankShown);
    connect(m_view, &ViewState::blankShownChanged, acBlankAppearance, &QAction::setChecked);
    connect(acOpenBackData, &QAction::triggered, this, [this] { runGuarded([this] { acOpenBackDataExecute(); }); });
    connect(acSaveBackData, &QAction::triggered, this, [this] { runGuarded([this] { acSaveBackDataExecute(); }); });

    connect(mExit, &QAction::triggered, this, &QWidget::close);
    connect(acFonts, &QAction::triggered, this, [this] { runGuarded([this] { acFontsExecute(); }); });
    connect(mDefaultFonts, &QAction::triggered, this, [this] { runGuarded([this] { applyFont(RoleRestoreDefaults); }); });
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
    const int menuOrder[] = {RoleSeriesNumber, RoleFullName, RoleSchool, RoleProfession, RoleSubjectMark, -2, RoleBackSide, -2};
    for (int role : menuOrder) {
        if (role == -2) {
            FontsMenu->addSeparator();
            continue;
        }
        QAction *item = FontsMenu->addAction(FieldFonts::menuCaption(role));
        item->setObjectName(QStringLiteral("mFont%1").arg(role));
        item->setData(role);
        connect(item, &QAction::triggered, this, [this, role] { runGuarded([this, role] { mFontClick(role); }); });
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

    sScrollBox = new QScrollArea(central);
    sScrollBox->setObjectName(QStringLiteral("sScrollBox"));
    sScrollBox->setBackgroundRole(QPalette::Mid);
    sScrollBox->setWidgetResizable(false);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("sScrollBoxContent"));
    PanelPreview = new QWidget(content);
    PanelPreview->setObjectName(QStringLiteral("PanelPreview"));
    PanelPreview->setAutoFillBackground(true);
    PanelPreview->setBackgroundRole(QPalette::Window);  // not the scroll box's grey
    QPalette white = PanelPreview->palette();
    white.setColor(QPalette::Window, Qt::white);
    PanelPreview->setPalette(white);
    PanelPreview->setGeometry(2, 2, 3000, 2000);
    content->resize(3004, 2004);
    sScrollBox->setWidget(content);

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
    row->addWidget(sScrollBox, 1);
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

    setStatusBar(bar);
}

void MainWindow::createWaitPanel()
{
    WaitPanel = new QFrame(this);
    WaitPanel->setObjectName(QStringLiteral("WaitPanel"));
    WaitPanel->setFrameShape(QFrame::Box);
    WaitPanel->setAutoFillBackground(true);
    WaitPanel->setStyleSheet(QStringLiteral("#WaitPanel { background: #f4f7fb; border: 1px solid #5b7fb5; }"));
    WaitPanel->setFixedSize(380, 170);
    auto *l = new QVBoxLayout(WaitPanel);
    l->setContentsMargins(16, 12, 16, 12);
    auto *title = new QLabel(QStringLiteral("Зачекайте, будь ласка..."), WaitPanel);
    title->setObjectName(QStringLiteral("lblWaitTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
    title->setAlignment(Qt::AlignCenter);
    lblWaitStatus = new QLabel(WaitPanel);
    lblWaitStatus->setObjectName(QStringLiteral("lblWaitStatus"));
    lblWaitStatus->setAlignment(Qt::AlignCenter);
    sProgressBar = new QProgressBar(WaitPanel);
    sProgressBar->setObjectName(QStringLiteral("sProgressBar"));
    sProgressBar->setTextVisible(false);
    lblDownloadDetailes = new QLabel(WaitPanel);
    lblDownloadDetailes->setObjectName(QStringLiteral("lblDownloadDetailes"));
    lblDownloadDetailes->setAlignment(Qt::AlignCenter);
    lblDownloadDetailes->hide();
    btnStop = new QPushButton(icon("stop"), QStringLiteral("Зупинити"), WaitPanel);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    connect(btnStop, &QPushButton::clicked, this, [this] { m_stopRequested = true; });
    l->addWidget(title);
    l->addWidget(lblWaitStatus);
    l->addWidget(sProgressBar);
    l->addWidget(lblDownloadDetailes);
    l->addWidget(btnStop, 0, Qt::AlignCenter);
    WaitPanel->hide();
}

void MainWindow::placeFloatingPanels()
{
    const int ribbonBottom = sCoolBar1->geometry().bottom() + 1;
    // The shared data float over the right page of the preview, so the school
    // lines on the left page stay in sight while they are typed.
    const int previewRight = sScrollBox->mapTo(this, QPoint(sScrollBox->width(), 0)).x();
    m_sharedDataPanel->move(qMax(0, previewRight - m_sharedDataPanel->width() - 4), ribbonBottom);
    m_backSharedDataPanel->move(qMax(0, m_sharedDataPanel->x() - m_backSharedDataPanel->width() - 4),
                              m_sharedDataPanel->y() + m_sharedDataPanel->height() - m_backSharedDataPanel->height());
    m_partialPrintPanel->move(m_partialPrintPanel->x(), ribbonBottom);
    if (WaitPanel->isVisible())
        WaitPanel->move(width() / 2 - WaitPanel->width() / 2, height() / 2 - WaitPanel->height() / 2);
}

// ---------------------------------------------------------------------------
// Help, caption, wait panel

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
    setWindowTitle(windowCaption(layoutFile, m_importedFileName));
    if (LayoutDialog *dialog = m_layoutEditor ? m_layoutEditor->dialog() : nullptr)
        dialog->setWindowTitle(settingsDialogCaption(layoutFile));
}

void MainWindow::ShowWaitPanel(bool show, const QString &status)
{
    if (show) {
        // A click on "Зупинити" belongs to the work the panel is shown for,
        // never to the next one.
        m_stopRequested = false;
        WaitPanel->show();
        WaitPanel->raise();
        WaitPanel->move(width() / 2 - WaitPanel->width() / 2, height() / 2 - WaitPanel->height() / 2);
        sProgressBar->setRange(0, 0);
        lblWaitStatus->setText(status);
    } else {
        WaitPanel->hide();
        lblWaitStatus->setText(QString());
    }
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
        ImportWorkbook(path);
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
    runGuarded([this] { LoadStore(StoreScope::Full); });
    ShowHelp(HelpTexts::HelpStart());
    // Only now: filling the fields from the store must draw nothing.
    attachLiveSchoolPreview();
    runGuarded([this] { WindowRepaint(); });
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
        SaveStore();
        m_storeSavedOnClose = true;
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        UpdateTimer->start();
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
    if (previewEventFilter(watched, event))
        return true;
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
    Redraw();
}

void MainWindow::selectNextPupil()
{
    const int row = lbPupils->currentRow();
    if (row < lbPupils->count() - 1)
        selectPupil(row + 1);
}

// ---------------------------------------------------------------------------
// Field fonts

void MainWindow::acFontsExecute()
{
    FontsMenu->popup(btnFonts->mapToGlobal(QPoint(0, btnFonts->height())));
}

void MainWindow::mFontClick(int role)
{
    if (!FieldFonts::isRole(role))
        return;
    m_fontDlg->setSelectedFont(m_model.fonts.font(role));
    m_fontDlg->setRole(role);
    if (m_fontDlg->exec() == QDialog::Accepted)
        applyFont(role);
}

void MainWindow::FontDlgApply()
{
    applyFont(m_fontDlg->role());
}

void MainWindow::applyFont(int role)
{
    if (FieldFonts::isRole(role)) {
        m_model.fonts.setFont(role, m_fontDlg->selectedFont());
        Redraw();
    } else if (role == RoleRestoreDefaults) {
        if (MessageBox::question(this,
                                 QStringLiteral("Ви дійсно бажаєте повернути всі шрифти до налаштувань за "
                                                "замовчуванням?"))
            == QMessageBox::Yes)
            m_model.fonts.restoreDefaults();
        Redraw();
    }
}

// ---------------------------------------------------------------------------
// Work of other subsystems, reached from the shell

void MainWindow::UpdateTimerTimer()
{
    UpdateTimer->stop();
    if (cbAutoCheckUpdate->isChecked())
        UpdateFlow(true);
}
