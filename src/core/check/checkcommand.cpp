/*
 * Runs the group check without a window: the sources load as HeadlessSources loads them,
 * GroupCheck runs with the stored table options, and its findings go out as JSON tied to sheet
 * rows.
 */
#include "checkcommand.h"

#include "core/check/groupcheck.h"
#include "core/document/document.h"
#include "core/document/settingsstore.h"

int CheckCommand::run(QByteArray *json, QString *error) const
{
    Document document;
    StoreOptions options;
    QVector<int> rows;
    if (load(document, options, &rows, error) != Failure::None)
        return 2;
    TableOptions table;
    // Only these two stored options reach the check; the rest of TableOptions keeps its defaults.
    table.attestationAfterSubjects = options.attestationAfterSubjects;
    table.fitLongTexts = options.fitLongTexts;
    const QVector<Finding> findings = GroupCheck::run(document, table);
    *json = GroupCheck::toJson(findings, rows);
    // Warnings alone still give exit code 0.
    return GroupCheck::hasError(findings) ? 1 : 0;
}
