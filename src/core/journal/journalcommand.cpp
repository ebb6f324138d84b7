#include "journalcommand.h"

#include "core/journal/printjournal.h"

#include <QFileInfo>

int JournalCommand::run(QByteArray *out, QString *error) const
{
    PrintJournal journal(journalPath.isEmpty() ? PrintJournal::defaultPath() : journalPath);
    QVector<PrintRecord> records;
    // Nothing printed yet: an empty list, and no journal made just for saying so.
    if (QFileInfo::exists(journal.path())) {
        if (!journal.open()) {
            *error = QStringLiteral("Журнал друку недоступний: %1.").arg(journal.lastError());
            return 1;
        }
        records = journal.records(sheetPath);
    }
    *out = csv ? PrintJournal::toCsv(records) : PrintJournal::toJson(records);
    return 0;
}
