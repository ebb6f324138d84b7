/*
 * Creates the window's commands as QActions, plus the menus that hold them; the window later
 * connects their signals and places them on the ribbon. Each action passes through one local
 * helper. It sets the object name, caption, hint and a "category" property, adds an icon and
 * shortcut when given, and adds the action to the window. The constructor also sets each action's
 * starting checked or enabled state, and keeps the PDF and next-unprinted actions enabled exactly
 * when print is. One action can sit in several menus and keeps a single state in all of them, as
 * switchSide does in both preview context menus.
 */
#include "mainactions.h"

#include "core/document/fonts.h"
#include "gui/app/extralinemenu.h"
#include "gui/app/icons.h"
#include "gui/print/partswitchcommands.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

// The object is parented to the window, so the window deletes it along with the actions and menus,
// which are the window's children too.
MainActions::MainActions(QWidget *window, const QString &productName) : QObject(window)
{
    // slot is a reference to the member pointer, so each call fills the member named in it. The
    // last two parameters default to no icon and no shortcut.
    auto make = [window](QAction *&slot, const char *name, const QString &caption, const QString &hint,
                         const QString &category, const char *iconName = nullptr,
                         const QKeySequence &shortcut = QKeySequence()) {
        slot = new QAction(caption, window);
        slot->setObjectName(QLatin1String(name));
        slot->setToolTip(hint);
        slot->setProperty("category", category);
        if (iconName)
            slot->setIcon(icon(iconName));
        if (!shortcut.isEmpty())
            slot->setShortcut(shortcut);
        // Adding the action to the window keeps its shortcut active while the window has focus,
        // even for actions that no visible menu or button shows.
        window->addAction(slot);
    };
    // Checkable is set first because QAction::setChecked does nothing on an action that is not
    // checkable.
    auto checkable = [](QAction *a, bool checked) {
        a->setCheckable(true);
        a->setChecked(checked);
    };

    // These category names are the same titles the window gives its ribbon pages, so each action's
    // category names the page it belongs to.
    const QString dataPage = QStringLiteral("Дані");
    const QString viewPage = QStringLiteral("Вигляд");
    const QString layoutPage = QStringLiteral("Макет");
    const QString printPage = QStringLiteral("Друк");
    const QString helpPage = QStringLiteral("Допомога");

    make(sharedData, "acSharedData", QStringLiteral("Спільні дані..."),
         QStringLiteral("<b>Спільні дані...</b><p><p>Дані, однакові для всіх випускників групи:<br>"
                        "дати навчання, назва навчального закладу, професія,<br>"
                        "кваліфікація, голова комісії та директор."),
         dataPage, "shared-data");
    checkable(sharedData, false);
    make(openTemplate, "acOpenTemplate", QStringLiteral("Створити оціночну відомість..."),
         QStringLiteral("<b>Створити оціночну відомість...</b><p><p>Створення нової оціночної відомості<br>"
                        "з наданого шаблону."),
         dataPage, "template", QKeySequence(Qt::CTRL | Qt::Key_N));
    make(importSheet, "acImportFromExcel", QStringLiteral("Імпортувати оціночну відомість..."),
         QStringLiteral("<b>Імпортувати оціночну відомість...</b><p><p>Імпорт даних випускників<br>"
                        "із заповненої оціночної відомості."),
         dataPage, "import", QKeySequence(Qt::CTRL | Qt::Key_O));

    // The caption carries 23 spaces on each side of the words; anything that compares this
    // action's text must include them.
    make(showBlank, "acBlankAppearance",
         QString(23, QLatin1Char(' ')) + QStringLiteral("Показати бланк") + QString(23, QLatin1Char(' ')),
         QStringLiteral("<b>Показати / Сховати бланк додатку</b><p><p>Бланк показано сірим кольором тільки на "
                        "попередньому перегляді.<br>На принтер він не виводиться."),
         viewPage, "blank");
    checkable(showBlank, true);
    make(switchSide, "acSideSwitch", QStringLiteral("Перегорнути додаток"),
         QStringLiteral("Переключення до розвороту з оцінками<br>або до задньої сторони додатку"), viewPage,
         "side-switch");
    checkable(switchSide, false);
    make(fitLongTexts, "acFitLongTexts", QStringLiteral("Вміщати довгі написи"),
         QStringLiteral("<b>Вміщати довгі написи</b><p><p>Задовгий напис стискається, а за потреби<br>"
                        "друкується меншим шрифтом (до 8 пт), щоб не вийти за свою лінію.<br>"
                        "Довга назва предмета переноситься на наступний рядок,<br>"
                        "кваліфікація розбивається на рядки бланка."),
         viewPage, "fonts");
    checkable(fitLongTexts, true);

    make(layoutSettings, "acBlankSettings", QStringLiteral("Налаштувати макет бланку..."),
         QStringLiteral("<b>Відкриття діалогового вікна для налаштування макету бланку...</b><p><p>У цьому вікні "
                        "також можна зберегти налаштування до файлу<br>або завантажити попередньо збережені "
                        "налаштування"),
         layoutPage, "layout-settings");
    make(undo, "acUndo", QStringLiteral("Скасувати"), QStringLiteral("Скасувати останню зміну макета"), layoutPage,
         "undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Undo starts off and then follows the layout editor's undo stack through canUndoChanged,
    // which the window connects.
    undo->setEnabled(false);
    make(openLayout, "acOpenBlank", QStringLiteral("Відкрити макет..."),
         QStringLiteral("<b>Відкрити макет...</b><p><p>Відкриття раніш збереженого макету бланка"), layoutPage, "open");
    make(saveLayout, "acSaveBlankSettings", QStringLiteral("Зберегти зміни макету"),
         QStringLiteral("Зберегти зміни макету"), layoutPage, "save", QKeySequence(Qt::CTRL | Qt::Key_S));
    // Saving is enabled only while the layout is modified, through the window's
    // showLayoutModified.
    saveLayout->setEnabled(false);
    make(restoreDefaultLayout, "acRestoreDefaultBlank",
         QStringLiteral("Відновити налаштування макету за замовчуванням"),
         QStringLiteral("Відновити налаштування макету за замовчуванням"), layoutPage, "restore-defaults");
    // Turned on and off by the layout editor's canRestoreDefaultsChanged signal.
    restoreDefaultLayout->setEnabled(false);
    make(fonts, "acFonts", QStringLiteral("Шрифти..."),
         QStringLiteral("<b>Налаштування шрифтів...</b><p><p>Крім отримання бажаного зовнішнього вигляду,<br>"
                        "це може бути корисно, якщо, наприклад,<br>дуже довга назва навчального закладу<br>"
                        "не вміщується до бланку."),
         layoutPage, "fonts");

    make(print, "acPrint", QStringLiteral("Друк на поточний принтер"),
         QStringLiteral("Виведення <b>на поточний</b> принтер"), printPage, "print",
         QKeySequence(Qt::CTRL | Qt::Key_P));
    // Off until a sheet has been imported; the window's applyImportedSheet then enables print and
    // choosePrinterAndPrint.
    print->setEnabled(false);
    make(choosePrinterAndPrint, "acSelectPrinter", QStringLiteral("Друк із вибором принтера..."),
         QStringLiteral("<b>Друк після діалогу вибору принтера</b><p><p>Також з цього діалогу (за наявності "
                        "проблем із друком)<br>можна змінити налаштування принтера.<p><p><u><b>Зверніть "
                        "увагу</b>, що налаштування принтера<br>вкрай небажано змінювати, якщо із друком все "
                        "гаразд!</u>"),
         printPage, "select-printer", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    choosePrinterAndPrint->setEnabled(false);
    make(showPartialPrintPanel, "acShowPartialPrintPanel", QStringLiteral("Частковий друк..."),
         QStringLiteral("<b>Частковий друк...</b><br><br>\r\nМожливість друкувати (чи ні) окремі частини "
                        "даних.<br>\r\nЦе дає змогу додрукувати якусь частину пізніше.<br>\r\nЗверніть увагу, що "
                        "ці опції <u>не зберігаються</u> після закриття програми"),
         printPage, "partial-print");
    checkable(showPartialPrintPanel, false);

    make(printToPdf, "acPrintToPdf", QStringLiteral("Друк у PDF..."),
         QStringLiteral("<b>Друк у PDF...</b><p><p>Збереження показаної сторони додатку<br>поточного випускника "
                        "у файл PDF:<br>лише дані, на своїх місцях, як їх отримає принтер."),
         printPage, "pdf");
    printToPdf->setEnabled(false);
    make(printGroupToPdf, "acPrintGroupToPdf", QStringLiteral("Друк групи у PDF..."),
         QStringLiteral("<b>Друк групи у PDF...</b><p><p>Збереження показаної сторони додатків<br><b>усіх</b> "
                        "випускників списку в один файл PDF,<br>по сторінці на випускника."),
         printPage, "pdf");
    printGroupToPdf->setEnabled(false);
    make(selectNextUnprinted, "acSelectNextUnprinted", QStringLiteral("Друк наступного ненадрукованого"),
         QStringLiteral("<b>Друк наступного ненадрукованого</b><p><p>Перехід до наступного в списку випускника,<br>"
                        "показану сторону додатку якого ще не надруковано<br>(за журналом друку)."),
         printPage, "print");
    selectNextUnprinted->setEnabled(false);
    make(printJournal, "acPrintJournal", QStringLiteral("Журнал друку..."),
         QStringLiteral("<b>Журнал друку...</b><p><p>Які додатки, коли, якою стороною і на якому принтері<br>"
                        "надруковано; експорт журналу у CSV."),
         printPage, "info");
    make(showCheckPanel, "acShowCheckPanel", QStringLiteral("Перевірка"),
         QStringLiteral("<b>Перевірка</b><p><p>Що перевірка знайшла в даних групи та випускників:<br>"
                        "<b>помилки</b> (бланк буде зіпсовано) та <b>попередження</b> (варто переглянути).<br>"
                        "Клацніть знахідку, аби перейти до випускника і сторони, яких вона стосується."),
         printPage, "info");
    checkable(showCheckPanel, false);
    // Available exactly when printing is: once a group has been imported.
    connect(print, &QAction::changed, this, [this] {
        // QAction::changed fires for any property change of print, not only its enabled state, so
        // the three dependent actions simply copy isEnabled() each time. Enabling print after an
        // import therefore enables them as well.
        printToPdf->setEnabled(print->isEnabled());
        printGroupToPdf->setEnabled(print->isEnabled());
        selectNextUnprinted->setEnabled(print->isEnabled());
    });

    // One checkable action per part switch, all checked at start. The window pairs partSwitches
    // with partSwitchCommands() by index, so both must keep the same order.
    for (const PartSwitchCommand &command : partSwitchCommands()) {
        QAction *partSwitch = nullptr;
        // qPrintable gives a temporary char buffer that lives only until the end of this
        // statement; make copies it into the object name before then.
        make(partSwitch, qPrintable(command.objectName), command.caption, command.hint, printPage, "print");
        checkable(partSwitch, true);
        partSwitches << partSwitch;
    }

    make(help, "acHelp", QStringLiteral("Допомога..."),
         QStringLiteral("<b>Довідка в Інтернеті...</b><p><p>Перехід до довідкового розділу<br>на сайті програми."),
         helpPage, "help");
    make(checkUpdate, "acCheckUpdate", QStringLiteral("Перевірити доступні оновлення зараз..."),
         QStringLiteral("Перевірити наявність нової версії зараз!<p>Необхідно активне підключення до Інтернету"),
         helpPage, "update");
    make(about, "acShowAbout", QStringLiteral("Про програму..."), QStringLiteral("Про програму..."), helpPage, "about");

    make(openBackData, "acOpenBackData", QStringLiteral("Відкрити дані..."),
         QStringLiteral("<b>Відкрити збережені дані задньої сторінки...</b><p><p>Відкриття попередньо створеного "
                        "файлу<br>з даними задньої сторінки."),
         dataPage, "open");
    // The back-data actions start off; the window enables them only while the back side is shown.
    openBackData->setEnabled(false);
    make(saveBackData, "acSaveBackData", QStringLiteral("Зберегти дані..."),
         QStringLiteral("<b>Зберегти дані задньої сторінки...</b><p><p>Збереження даних задньої сторінки до "
                        "файлу<br>для пізнішого повторного використання."),
         dataPage, "save-as");
    saveBackData->setEnabled(false);

    // The actions from here on have no hint. Exit also has no category and appears only in the
    // main menu.
    make(exit, "mExit", QStringLiteral("Вихід"), QString(), QString(), "exit");
    make(useExtraBottomRow, "mAllowDopBottomRow", QStringLiteral("Використовувати місце знизу лівої сторінки"),
         QString(), viewPage);
    checkable(useExtraBottomRow, false);
    make(useExtraTopRow, "mAllowDopTopRow", QStringLiteral("Використовувати місце зверху правої сторінки"), QString(),
         viewPage);
    checkable(useExtraTopRow, false);
    make(attestationAfterSubjects, "mDpaAfterSubjects",
         QStringLiteral("Державна кваліфікаційна атестація\r\nпісля всіх предметів"), QString(), viewPage);
    checkable(attestationAfterSubjects, false);
    make(restoreDefaultFonts, "mDefaultFonts", QStringLiteral("Повернути всі шрифти за замовчуванням"), QString(),
         layoutPage);
    // Its data holds RoleRestoreDefaults. The window connects this action to restoring the default
    // fonts on its own, apart from the font items below.
    restoreDefaultFonts->setData(RoleRestoreDefaults);

    // The main menu drops from the ribbon's first tab and paints productName on its band.
    mainMenu = new ExtraLineMenu(productName, window);
    mainMenu->setObjectName(QStringLiteral("MainMenu"));
    mainMenu->addAction(sharedData);
    mainMenu->addSeparator();
    mainMenu->addAction(openTemplate);
    mainMenu->addAction(importSheet);
    mainMenu->addAction(layoutSettings);
    // The print actions appear both in this submenu and in printMenu. Being the same objects, they
    // share one enabled state everywhere.
    QMenu *printSub = mainMenu->addMenu(icon("print"), QStringLiteral("Друк"));
    printSub->setObjectName(QStringLiteral("mPrint"));
    printSub->addAction(print);
    printSub->addAction(choosePrinterAndPrint);
    printSub->addSeparator();
    printSub->addAction(printToPdf);
    printSub->addAction(printGroupToPdf);
    mainMenu->addSeparator();
    mainMenu->addAction(help);
    mainMenu->addAction(checkUpdate);
    mainMenu->addAction(about);
    mainMenu->addSeparator();
    mainMenu->addAction(exit);

    // The preview opens this menu or backContextMenu according to the side shown. switchSide is in
    // both, so the side can be flipped from either one.
    frontContextMenu = new QMenu(window);
    frontContextMenu->setObjectName(QStringLiteral("MainPopupMenu"));
    frontContextMenu->addAction(undo);
    frontContextMenu->addSeparator();
    frontContextMenu->addAction(switchSide);
    frontContextMenu->addSeparator();
    frontContextMenu->addAction(useExtraBottomRow);
    frontContextMenu->addAction(useExtraTopRow);
    frontContextMenu->addSeparator();
    frontContextMenu->addAction(attestationAfterSubjects);

    backContextMenu = new QMenu(window);
    backContextMenu->setObjectName(QStringLiteral("BackPopupMenu"));
    backContextMenu->addAction(switchSide);
    backContextMenu->addSeparator();
    backContextMenu->addAction(openBackData);
    backContextMenu->addAction(saveBackData);

    printMenu = new QMenu(window);
    printMenu->setObjectName(QStringLiteral("PrintMenu"));
    printMenu->addAction(print);
    printMenu->addAction(choosePrinterAndPrint);
    // QMenu draws its default action in bold. The print buttons carry this menu on their arrows.
    printMenu->setDefaultAction(print);

    fontsMenu = new QMenu(window);
    fontsMenu->setObjectName(QStringLiteral("FontsMenu"));
    // The order in which the font items are listed; -2 stands for a separator.
    const int menuOrder[] = {RoleSeriesNumber, RoleFullName, RoleSchool,   RoleProfession,
                             RoleSubjectMark,  -2,           RoleBackSide, -2};
    for (int role : menuOrder) {
        if (role == -2) {
            fontsMenu->addSeparator();
            continue;
        }
        QAction *item = fontsMenu->addAction(FieldFonts::menuCaption(role));
        // Each item's object name and data come from its role number, for example "mFont" followed
        // by the number. The window reads the data to decide which font to edit.
        item->setObjectName(QStringLiteral("mFont%1").arg(role));
        item->setData(role);
    }
    // The restore item comes last, after the second separator.
    fontsMenu->addAction(restoreDefaultFonts);
}
