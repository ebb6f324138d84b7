#pragma once

#include "core/document/viewstate.h"

#include <QByteArray>
#include <QString>
#include <QVector>

struct Document;
struct RenderResult;

// One thing the check of the group found.
struct Finding
{
    enum Severity {
        Warning,  // worth a look
        Error,    // the printed blank would be wrong
    };

    int graduate = -1;  // index into the document's list; -1 for the group's data
    QString graduateName;
    bool backSide = false;  // the outer side (pages 1 and 4) rather than the inner spread
    QString field;          // what on the blank it concerns: "school", "marks", "series", ...
    Severity severity = Error;
    QString code;  // stable, for programs that read the findings
    QString message;

    bool isError() const { return severity == Error; }
};

// Checks every graduate and the group's data against the layout and fonts in
// force, the way they would go on paper, before a blank is wasted on them.
namespace GroupCheck {

// Every finding: group data first, then the graduates in list order.
QVector<Finding> run(const Document &document, const TableOptions &options);

// The findings that concern a print of one side with these switches: those
// of the group's data and, when graduate is not -1, those of that graduate.
QVector<Finding> concerning(const QVector<Finding> &findings, int graduate, bool backSide, const PartSwitches &parts,
                            bool wholeGroup = false);

bool hasError(const QVector<Finding> &findings);

// The question asked before printing when errors would go on paper: the
// first few errors, then "Продовжити друк?".
QString printQuestion(const QVector<Finding> &errors);

// `{"findings":[...]}` with the sheet row of each graduate (rows by index),
// one finding a line.
QByteArray toJson(const QVector<Finding> &findings, const QVector<int> &sheetRows);

// "Помилка" or "Попередження", and the side as the status bar names it.
QString severityText(Finding::Severity severity);
QString sideText(bool backSide);

}  // namespace GroupCheck
