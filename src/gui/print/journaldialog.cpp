/*
 * Shows the journal's records in a read-only table, with a sheet combo and a free-text filter.
 * reload copies every record into m_all; fillSheets rebuilds the combo from the journal's sheets,
 * keeping the chosen one; fillTable derives m_shown from m_all and rebuilds the rows. Row i of
 * m_shown is row i of the table, and exportCsv and removeSelected rely on that. Each filter change
 * refills the table. A removal reloads and emits recordRemoved so the owner can refresh its own
 * records.
 */
#include "journaldialog.h"

#include "gui/dialogs/filedialog.h"
#include "gui/dialogs/messagebox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order matches the cells built in fillTable. Indices 9 and 10 are the sheet and layout
// columns, which get full-path tooltips.
const QStringList kColumns = {QStringLiteral("Час"),       QStringLiteral("Принтер"),       QStringLiteral("Сторона"),
                              QStringLiteral("Частковий"), QStringLiteral("ПІБ"),           QStringLiteral("Серія"),
                              QStringLiteral("Номер"),     QStringLiteral("Реєстр. номер"), QStringLiteral("Рядок"),
                              QStringLiteral("Відомість"), QStringLiteral("Макет")};

}  // namespace

JournalDialog::JournalDialog(PrintJournal *journal, QWidget *parent)
    : QDialog(parent), m_journal(journal), m_sheetBox(new QComboBox(this)), m_graduateEdit(new QLineEdit(this)),
      m_table(new QTableWidget(this)), m_exportButton(new QPushButton(QStringLiteral("Експорт у CSV..."), this)),
      m_removeButton(new QPushButton(QStringLiteral("Видалити запис"), this))
{
    setObjectName(QStringLiteral("JournalDialog"));
    setWindowTitle(QStringLiteral("Журнал друку"));
    resize(1000, 500);

    m_sheetBox->setObjectName(QStringLiteral("cbJournalSheet"));
    // Widens the combo to fit its longest file name.
    m_sheetBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_graduateEdit->setObjectName(QStringLiteral("edJournalGraduate"));
    m_graduateEdit->setPlaceholderText(QStringLiteral("ПІБ, серія або номер"));
    m_graduateEdit->setClearButtonEnabled(true);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Відомість:"), this));
    filters->addWidget(m_sheetBox, 1);
    filters->addWidget(new QLabel(QStringLiteral("Випускник:"), this));
    filters->addWidget(m_graduateEdit, 1);

    m_table->setObjectName(QStringLiteral("tblJournal"));
    m_table->setColumnCount(int(kColumns.size()));
    m_table->setHorizontalHeaderLabels(kColumns);
    // Read-only whole-row single selection, so currentRow names exactly one record for removal.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);

    m_exportButton->setObjectName(QStringLiteral("btnJournalExport"));
    m_removeButton->setObjectName(QStringLiteral("btnJournalRemove"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(m_exportButton, QDialogButtonBox::ActionRole);
    buttons->addButton(m_removeButton, QDialogButtonBox::ActionRole);
    // Enter in the filter field must not press a button.
    m_exportButton->setAutoDefault(false);
    m_removeButton->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Both filters refill the table directly. fillSheets blocks the combo's signals, so rebuilding
    // it does not refill the table mid-way.
    connect(m_sheetBox, &QComboBox::currentIndexChanged, this, &JournalDialog::fillTable);
    connect(m_graduateEdit, &QLineEdit::textChanged, this, &JournalDialog::fillTable);
    connect(m_exportButton, &QPushButton::clicked, this, &JournalDialog::exportCsv);
    connect(m_removeButton, &QPushButton::clicked, this, &JournalDialog::removeSelected);
    // Remove is enabled only while a row is selected; it starts disabled because nothing is
    // selected yet.
    connect(m_table, &QTableWidget::itemSelectionChanged, this,
            [this] { m_removeButton->setEnabled(!m_table->selectedItems().isEmpty()); });
    m_removeButton->setEnabled(false);
}

void JournalDialog::reload()
{
    m_all = m_journal->records();
    fillSheets();
    fillTable();
}

void JournalDialog::setSheetFilter(const QString &sheetPath)
{
    // findData matches the full sheet path stored as item data, not the shown file name. An
    // unknown path, like an empty one, selects "all" at index 0.
    const int index = sheetPath.isEmpty() ? 0 : m_sheetBox->findData(sheetPath);
    m_sheetBox->setCurrentIndex(index < 0 ? 0 : index);
}

void JournalDialog::fillSheets()
{
    // Read before clear() so the chosen sheet survives the rebuild; a sheet no longer in the
    // journal falls back to index 0.
    const QString current = m_sheetBox->currentData().toString();
    QSignalBlocker block(m_sheetBox);
    m_sheetBox->clear();
    // Empty data means no sheet filter; fillTable tests for it with isEmpty.
    m_sheetBox->addItem(QStringLiteral("Усі відомості"), QString());
    for (const QString &sheet : m_journal->sheets()) {
        // Two sheets with the same file name in different folders look alike in the list; the
        // tooltip with the full path tells them apart.
        m_sheetBox->addItem(QFileInfo(sheet).fileName(), sheet);
        m_sheetBox->setItemData(m_sheetBox->count() - 1, QDir::toNativeSeparators(sheet), Qt::ToolTipRole);
    }
    const int index = m_sheetBox->findData(current);
    m_sheetBox->setCurrentIndex(index < 0 ? 0 : index);
}

void JournalDialog::fillTable()
{
    const QString sheet = m_sheetBox->currentData().toString();
    // simplified() trims and collapses inner whitespace, so "  a   b " is matched as "a b".
    const QString text = m_graduateEdit->text().simplified();
    m_shown.clear();
    for (const PrintRecord &r : std::as_const(m_all)) {
        if (!sheet.isEmpty() && r.sheetPath != sheet)
            continue;
        // The text may match the full name or "series number" joined by one space, ignoring case.
        // Series "AB" with number "123456" is found by "b 12".
        if (!text.isEmpty() && !r.fullName.contains(text, Qt::CaseInsensitive) &&
            !(r.series + QLatin1Char(' ') + r.number).contains(text, Qt::CaseInsensitive))
            continue;
        m_shown << r;
    }
    // clearContents deletes the old items; the row count then follows m_shown.
    m_table->clearContents();
    m_table->setRowCount(int(m_shown.size()));
    for (int row = 0; row < m_shown.size(); ++row) {
        const PrintRecord &r = m_shown.at(row);
        const QStringList cells = {r.time.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                                   r.printer,
                                   r.sideText(),
                                   r.partial ? QStringLiteral("так") : QString(),
                                   r.fullName,
                                   r.series,
                                   r.number,
                                   r.registrationNumber,
                                   QString::number(r.row),
                                   QFileInfo(r.sheetPath).fileName(),
                                   QFileInfo(r.layoutPath).fileName()};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            if (column == 9)
                item->setToolTip(QDir::toNativeSeparators(r.sheetPath));
            else if (column == 10)
                item->setToolTip(QDir::toNativeSeparators(r.layoutPath));
            m_table->setItem(row, column, item);
        }
    }
    m_table->resizeColumnsToContents();
    // Nothing to export when the filters leave no rows.
    m_exportButton->setEnabled(!m_shown.isEmpty());
    // Rebuilding the rows can drop the selection, so Remove is re-evaluated here.
    m_removeButton->setEnabled(!m_table->selectedItems().isEmpty());
}

void JournalDialog::exportCsv()
{
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(QStringLiteral("Журнал друку.csv"));
    const QString path =
        FileDialog::getSaveFileName(this, QStringLiteral("Файли CSV (*.csv)|*.csv"), QStringLiteral("csv"), suggested);
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    // The records exported are those currently shown, filters applied. QSaveFile replaces the
    // target only on commit, so a failure at any of the three steps leaves an existing file as it
    // was and shows the same message.
    if (!file.open(QIODevice::WriteOnly) || file.write(PrintJournal::toCsv(m_shown)) < 0 || !file.commit())
        MessageBox::error(this, QStringLiteral("Не вдалося зберегти файл \"%1\".").arg(QDir::toNativeSeparators(path)));
}

void JournalDialog::removeSelected()
{
    const int row = m_table->currentRow();
    // currentRow can point at a row while nothing is selected, hence the second check.
    if (row < 0 || row >= m_shown.size() || m_table->selectedItems().isEmpty())
        return;
    // A copy, because reload below replaces m_shown.
    const PrintRecord record = m_shown.at(row);
    const QString question =
        QStringLiteral("Видалити запис про друк (%1) додатка для %2 від %3?")
            .arg(record.sideText(), record.fullName, record.time.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    if (MessageBox::question(this, question, QMessageBox::Yes | QMessageBox::No, MessageBox::Question,
                             QMessageBox::No) != QMessageBox::Yes)
        return;
    // Removal goes by id, so another record with the same content stays.
    if (!m_journal->remove(record.id)) {
        MessageBox::error(this, QStringLiteral("Не вдалося видалити запис: %1.").arg(m_journal->lastError()));
        return;
    }
    // The filters survive: fillSheets restores the chosen sheet and the text field is untouched.
    reload();
    emit recordRemoved();
}
