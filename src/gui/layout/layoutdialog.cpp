/*
 * Builds the modal dialog for the form's line layout: two page-size line edits, plus one
 * LayoutSpinEdit per named field on the front and back tabs, each stored in m_fields under its
 * object name. fields and setFields copy texts between these widgets and a LayoutFields keyed by
 * the same names. LayoutRules converts those texts to and from m_values and reads and writes the
 * layout files. Apply and OK save to the current file, or ask for a name when there is none.
 * layoutChanged carries new values, layoutApplied asks the window to redraw the lines, and
 * fileNameChanged reports the file in use.
 */
#include "layoutdialog.h"

#include "core/util/error.h"
#include "gui/dialogs/filedialog.h"
#include "gui/dialogs/messagebox.h"
#include "gui/layout/layoutspinedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

namespace {

// One caption and the object name of the field that goes beside it, as rows for addRows.
struct Row
{
    const char *caption;
    const char *field;
};

// The three X fields of a date row, captioned above them.
struct DateColumns
{
    // The object names of the day, month and year X fields that addDateColumns lays out.
    const char *day;
    const char *month;
    const char *year;
};

}  // namespace

LayoutDialog::LayoutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TBlankSettingsF"));
    setWindowTitle(QStringLiteral("Налаштування макету бланка Додатку"));
    setModal(true);

    auto *root = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *notice = new QLabel(QStringLiteral("Всі відстані вимірюються в мм\nвід лівого та верхнього країв паперу до "
                                             "ліній."),
                              this);
    notice->setObjectName(QStringLiteral("lblNotice"));
    QFont bold = notice->font();
    bold.setBold(true);
    notice->setFont(bold);
    top->addWidget(notice);
    top->addStretch();

    // Page fields take digits only; an empty one is applied as the factory size.
    auto pageField = [this](const char *name, const char *caption, const char *factory, QHBoxLayout *row) {
        auto *label = new QLabel(QString::fromUtf8(caption), this);
        auto *edit = new QLineEdit(QLatin1String(factory), this);
        edit->setObjectName(QLatin1String(name));
        // The pattern "[0-9]*" also accepts an empty text. The validator is parented to its edit
        // and is deleted with it.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->setFixedWidth(60);
        label->setBuddy(edit);
        row->addWidget(label);
        row->addWidget(edit);
        return edit;
    };
    // The initial texts are 148 and 210, in the millimetres the notice names.
    m_pageHeight = pageField("edPageHeight", "Висота бланку:", "148", top);
    m_pageWidth = pageField("edPageWidth", "Ширина бланку:", "210", top);
    root->addLayout(top);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcPages"));
    m_pages->addTab(createFrontPage(), QStringLiteral("Розворот з оцінками"));
    m_pages->addTab(createBackPage(), QStringLiteral("Задня частина"));
    root->addWidget(m_pages);

    auto button = [this](QPushButton *&slot, const char *name, const QString &caption) {
        slot = new QPushButton(caption, this);
        slot->setObjectName(QLatin1String(name));
        // Without auto-default, Enter triggers only OK, which is made the default below.
        slot->setAutoDefault(false);
    };
    button(m_openButton, "btnOpen", QStringLiteral("Відкрити..."));
    button(m_saveAsButton, "btnSave", QStringLiteral("Зберегти як..."));
    button(m_restoreDefaultsButton, "btnRestoreDefaults",
           QStringLiteral("Відновити\nналаштування макету\nза замовчуванням"));
    button(m_okButton, "btnOK", QStringLiteral("OK"));
    button(m_cancelButton, "btnCancel", QStringLiteral("Скасувати"));
    button(m_applyButton, "btnApply", QStringLiteral("Застосувати"));
    m_okButton->setDefault(true);

    auto *buttons = new QHBoxLayout;
    auto *files = new QVBoxLayout;
    files->addWidget(m_openButton);
    files->addWidget(m_saveAsButton);
    buttons->addLayout(files);
    buttons->addWidget(m_restoreDefaultsButton);
    buttons->addStretch();
    buttons->addWidget(m_okButton, 0, Qt::AlignBottom);
    buttons->addWidget(m_cancelButton, 0, Qt::AlignBottom);
    buttons->addWidget(m_applyButton, 0, Qt::AlignBottom);
    root->addLayout(buttons);

    // The lambdas drop the bool results of these methods, which a button click has no use for.
    connect(m_openButton, &QPushButton::clicked, this, [this] { openLayout(); });
    connect(m_saveAsButton, &QPushButton::clicked, this, [this] { saveAs(); });
    connect(m_restoreDefaultsButton, &QPushButton::clicked, this, &LayoutDialog::restoreDefaults);
    connect(m_okButton, &QPushButton::clicked, this, &LayoutDialog::acceptAndSave);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_applyButton, &QPushButton::clicked, this, [this] { applyAndSave(); });
}

QString LayoutDialog::fileFilter()
{
    return QStringLiteral("Файли макетів бланків (*.blf)|*.blf");
}

LayoutSpinEdit *LayoutDialog::addField(const char *name)
{
    // The kind of each field comes from its spec: Y fields take decimals and all other kinds take
    // integers. Page fields are excluded because they are plain line edits. The assertion checks
    // this only in debug builds.
    const FieldSpec *spec = fieldSpec(QLatin1String(name));
    Q_ASSERT(spec && spec->kind != FieldKind::Page);
    auto *edit = new LayoutSpinEdit(spec->kind == FieldKind::Y ? LayoutSpinEdit::Decimal : LayoutSpinEdit::Integer,
                                    spec->factory, this);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedWidth(72);
    // fields and setFields walk only this map, so a field not made through addField is neither
    // read nor written.
    m_fields.insert(QLatin1String(name), edit);
    return edit;
}

namespace {

QGroupBox *group(QWidget *parent, const char *objectName, const QString &title)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(objectName));
    // Creating the grid with the box as its parent makes it the box's layout. addRows and
    // addDateColumns fetch it back from there.
    new QGridLayout(box);
    return box;
}

using FieldMaker = std::function<LayoutSpinEdit *(const char *)>;

// A caption beside each field, one row each.
QGroupBox *addRows(QGroupBox *box, std::initializer_list<Row> list, const FieldMaker &make)
{
    // The cast relies on the box having been made by group, which installs a grid layout.
    auto *l = static_cast<QGridLayout *>(box->layout());
    for (const Row &r : list) {
        // Each row is placed below the rows already in the grid, so repeated calls keep adding to
        // the bottom.
        const int row = l->rowCount();
        auto *label = new QLabel(QString::fromUtf8(r.caption), box);
        LayoutSpinEdit *edit = make(r.field);
        label->setBuddy(edit);
        l->addWidget(label, row, 0);
        l->addWidget(edit, row, 1);
    }
    return box;
}

// The inner group "Зліва лінії " with the day, month and year X fields.
void addDateColumns(QGroupBox *box, const char *objectName, const DateColumns &cols, const FieldMaker &make)
{
    auto *inner = group(box, objectName, QStringLiteral("Зліва лінії "));
    auto *l = static_cast<QGridLayout *>(inner->layout());
    // The captions read day, month and year. Labels go in row 0 of the inner grid and their fields
    // in row 1 beneath them.
    const std::pair<const char *, const char *> columns[] = {
        {"числа", cols.day}, {"місяця", cols.month}, {"року", cols.year}};
    int column = 0;
    for (const auto &[caption, field] : columns) {
        auto *label = new QLabel(QString::fromUtf8(caption), inner);
        LayoutSpinEdit *edit = make(field);
        label->setBuddy(edit);
        l->addWidget(label, 0, column);
        l->addWidget(edit, 1, column);
        ++column;
    }
    auto *outer = static_cast<QGridLayout *>(box->layout());
    // The inner group spans both columns of the outer grid, below its caption/field rows.
    outer->addWidget(inner, outer->rowCount(), 0, 1, 2);
}

}  // namespace

QWidget *LayoutDialog::createFrontPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsFront"));
    auto *grid = new QGridLayout(page);

    // The helpers outside the class register their fields through this lambda, so every field they
    // make ends up in m_fields.
    const FieldMaker make = [this](const char *name) { return addField(name); };

    auto *seria =
        addRows(group(page, "gbSeria", QStringLiteral("Лінії серії та номера диплому")),
                {{"Зверху (обидві)", "edSeriaY"}, {"Серія зліва", "edSeriaX"}, {"Номер зліва", "edNumberX"}}, make);
    auto *fio =
        addRows(group(page, "gbFio", QStringLiteral("Лінії ПІБ")),
                {{"Зверху (перша)", "edFio1Y"}, {"Зверху (друга)", "edFio2Y"}, {"Зліва (обидві)", "edFio1X"}}, make);
    auto *school = addRows(group(page, "gbSchool", QStringLiteral("Лінії назви навчального закладу")),
                           {{"Зверху (перша)", "edSchool1Y"}, {"Зверху (друга)", "edSchool2Y"}}, make);
    auto *studyDates =
        addRows(group(page, "gbStudyDates", QStringLiteral("Лінії дат навчання")),
                {{"Зверху дата початку", "edBeginDateY"}, {"Зверху дата закінчення", "edEndDateY"}}, make);
    // The study-dates group gets its day, month and year X fields below its two Y rows.
    addDateColumns(studyDates, "gbStudyDatesX", {"edBEDayX", "edBEMonthX", "edBEYearX"}, make);
    auto *topGender =
        addRows(group(page, "gbTopGender", QStringLiteral("Лінія \"навча __ \"")), {{"Зліва", "edTopGenderX"}}, make);
    auto *lowerGender = addRows(group(page, "gbLowerGender", QStringLiteral("Лінія \"одержа __ \"")),
                                {{"Зверху", "edLowerGenderY"}, {"Зліва", "edLowerGenderX"}}, make);
    auto *profession = addRows(group(page, "gbProfession", QStringLiteral("Лінії \"за професією ___\"")),
                               {{"Зверху (перша)", "edProfession1Y"},
                                {"Зверху (остання)", "edProfession3Y"},
                                {"Зліва (перша)", "edProfession1X"}},
                               make);
    auto *left = addRows(group(page, "gbLeftSubjects", QStringLiteral("Лінії предметів лівої сторінки")),
                         {{"Зверху перша лінія", "edLeftFirstSubjY"},
                          {"Зверху остання лінія", "edLeftLastY"},
                          {"Зліва предмети", "edLeftFirstSubjX"},
                          {"Зліва оцінки", "edLeftFirstMarkX"}},
                         make);
    auto *right = addRows(group(page, "gbRightSubjects", QStringLiteral("Лінії предметів правої сторінки")),
                          {{"Зверху перша лінія", "edRightFirstSubjY"},
                           {"Зверху остання лінія", "edRightLastY"},
                           {"Зліва предмети", "edRightFirstSubjX"},
                           {"Зліва оцінки", "edRightFirstMarkX"}},
                          make);

    grid->addWidget(seria, 0, 0);
    grid->addWidget(fio, 1, 0);
    grid->addWidget(school, 2, 0);
    grid->addWidget(topGender, 3, 0);
    // Study dates span rows 0–1 of the middle column, and the two subject groups each span two
    // rows of the right column.
    grid->addWidget(studyDates, 0, 1, 2, 1);
    grid->addWidget(profession, 2, 1);
    grid->addWidget(lowerGender, 3, 1);
    grid->addWidget(left, 0, 2, 2, 1);
    grid->addWidget(right, 2, 2, 2, 1);
    // The stretch below the last row keeps the groups packed at the top of the tab.
    grid->setRowStretch(4, 1);
    return page;
}

QWidget *LayoutDialog::createBackPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsBack"));
    auto *grid = new QGridLayout(page);

    const FieldMaker make = [this](const char *name) { return addField(name); };

    auto *issue =
        addRows(group(page, "gbIssueDate", QStringLiteral("Лінії дати видачі")), {{"Зверху (всі)", "edDateY"}}, make);
    addDateColumns(issue, "gbIssueDateX", {"edDayX", "edMonthX", "edYearX"}, make);
    auto *comissia = addRows(group(page, "gbComissiaDate", QStringLiteral("Лінії дати рішення комісії")),
                             {{"Зверху (всі)", "edComissiaDateY"}}, make);
    addDateColumns(comissia, "gbComissiaDateX", {"edComissiaDayX", "edComissiaMonthX", "edComissiaYearX"}, make);
    auto *qual1 = addRows(group(page, "gbQual1", QStringLiteral("Перша лінія кваліфікації ")),
                          {{"Зверху", "edQual1Y"}, {"Зліва", "edQual1X"}}, make);
    auto *qual4 = addRows(group(page, "gbQual4", QStringLiteral("Остання лінія кваліфікації ")),
                          {{"Зверху", "edQual4Y"}, {"Зліва", "edQual4X"}}, make);
    auto *regNum = addRows(group(page, "gbRegNum", QStringLiteral("Лінія \"Реєстраційний номер\" ")),
                           {{"Зверху", "edRegNumY"}, {"Зліва", "edRegNumX"}}, make);
    auto *director = addRows(group(page, "gbDirector", QStringLiteral("Лінія \"Директор\" ")),
                             {{"Зверху", "edDirectorY"}, {"Зліва", "edDirectorX"}}, make);
    auto *golova = addRows(group(page, "gbGolova", QStringLiteral("Лінія \"Голова державної...\" ")),
                           {{"Зверху", "edGolovaY"}, {"Зліва", "edGolovaX"}}, make);

    grid->addWidget(comissia, 0, 0);
    grid->addWidget(qual1, 1, 0);
    grid->addWidget(qual4, 2, 0);
    grid->addWidget(golova, 0, 1);
    grid->addWidget(director, 1, 1);
    grid->addWidget(regNum, 2, 1);
    // The issue-date group spans the first two rows of the right column.
    grid->addWidget(issue, 0, 2, 2, 1);
    // The stretch below the last row keeps the groups packed at the top of the tab.
    grid->setRowStretch(3, 1);
    return page;
}

LayoutFields LayoutDialog::fields() const
{
    LayoutFields f;
    // The page sizes are not in m_fields, so they are added by name here and read back by the same
    // names in setFields.
    f.setText(QStringLiteral("edPageWidth"), m_pageWidth->text());
    f.setText(QStringLiteral("edPageHeight"), m_pageHeight->text());
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        f.setText(it.key(), it.value()->text());
    return f;
}

void LayoutDialog::setFields(const LayoutFields &fields)
{
    m_pageWidth->setText(fields.text(QStringLiteral("edPageWidth")));
    m_pageHeight->setText(fields.text(QStringLiteral("edPageHeight")));
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        it.value()->setText(fields.text(it.key()));
}

void LayoutDialog::applyFields()
{
    // The current texts are converted into m_values first, so layoutChanged carries values that
    // match the widgets.
    LayoutRules::applySettings(fields(), m_values);
    emit layoutChanged(m_values);
}

void LayoutDialog::displayValues()
{
    LayoutFields f = fields();
    // Starts from the texts now in the widgets and lets LayoutRules overwrite them from m_values.
    LayoutRules::displaySettings(m_values, f);
    setFields(f);
}

void LayoutDialog::saveLayout(const QString &fileName)
{
    // The fields are applied before writing, so the file holds what the widgets show and
    // layoutChanged fires even if the write then fails.
    applyFields();
    LayoutRules::writeLayoutFileAt(fileName, m_values);
}

void LayoutDialog::loadLayout(const QString &fileName)
{
    LayoutFields f = fields();
    // Loading updates both m_values and the field texts; restoreDefaults passes an empty name
    // here.
    LayoutRules::loadSettings(fileName, m_values, f);
    setFields(f);
    emit layoutChanged(m_values);
}

void LayoutDialog::takeFileName(const QString &fileName)
{
    m_fileName = fileName;
    emit fileNameChanged(fileName);
}

bool LayoutDialog::runFileStep(const std::function<void()> &step)
{
    try {
        // Only BlankarError is turned into a message and a false result; any other exception is
        // passed on to the caller.
        step();
        return true;
    } catch (const BlankarError &e) {
        MessageBox::error(this, e.message());
        return false;
    }
}

LayoutDialog::SaveOutcome LayoutDialog::applyStep()
{
    SaveOutcome outcome = SaveOutcome::Cancelled;
    // With a current file, the result is Written or Failed. Without one, the save-as dialog
    // decides, and cancelling it gives Cancelled.
    const QString current = m_fileName;
    if (!current.isEmpty())
        outcome = runFileStep([&] { saveLayout(current); }) ? SaveOutcome::Written : SaveOutcome::Failed;
    else
        outcome = saveAsStep();
    // Also after a cancelled or failed save: the window then draws the lines
    // as they are.
    emit layoutApplied();
    return outcome;
}

LayoutDialog::SaveOutcome LayoutDialog::saveAsStep()
{
    // The default suffix "blf" is appended to a name typed without a suffix.
    const QString name = FileDialog::getSaveFileName(this, fileFilter(), QStringLiteral("blf"));
    if (name.isEmpty())
        return SaveOutcome::Cancelled;
    if (!runFileStep([&] { saveLayout(name); }))
        return SaveOutcome::Failed;
    // The name is taken only after a successful write, so a failed save-as keeps the previous file
    // name.
    takeFileName(name);
    return SaveOutcome::Written;
}

bool LayoutDialog::applyAndSave()
{
    // Apply reports success only when the layout was actually written.
    return applyStep() == SaveOutcome::Written;
}

void LayoutDialog::acceptAndSave()
{
    // A failed save keeps the dialog open, so the layout can go elsewhere.
    if (applyStep() != SaveOutcome::Failed)
        accept();
}

bool LayoutDialog::saveAs()
{
    const SaveOutcome outcome = saveAsStep();
    // The fields were applied to the lines, so the preview follows them now.
    if (outcome != SaveOutcome::Cancelled)
        emit layoutApplied();
    return outcome == SaveOutcome::Written;
}

bool LayoutDialog::openLayout()
{
    // A cancelled open emits no layoutApplied and changes nothing.
    if (!chooseAndLoad())
        return false;
    emit layoutApplied();
    return true;
}

bool LayoutDialog::chooseAndLoad()
{
    const QString name = FileDialog::getOpenFileName(this, fileFilter());
    if (name.isEmpty())
        return false;
    // The name is taken only after loading, so if loading throws, the previous file name stays.
    loadLayout(name);
    takeFileName(name);
    return true;
}

void LayoutDialog::restoreDefaults()
{
    // The file name is cleared first, so a later Apply or OK asks where to save instead of
    // overwriting the file that was in use.
    takeFileName(QString());
    loadLayout(QString());
    emit layoutApplied();
    MessageBox::information(this, QStringLiteral("Встановлено налаштування макету за замовчуванням"));
    // Restoring the defaults also closes the dialog, as OK does.
    accept();
}

void LayoutDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is centred on the available area of its screen each time it is shown. The move is
    // skipped when there is no screen.
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}
