/*
 * Shows the findings of the group check as a three-column list under a bold summary that counts
 * errors and warnings. setFindings keeps a copy of the findings and rebuilds the rows in the same
 * order, so row N of the list always matches entry N of m_findings. A click on a row emits
 * findingChosen with that entry. The close button only emits closeRequested and leaves hiding the
 * panel to whoever receives it.
 */
#include "checkpanel.h"

#include "gui/check/checkcontroller.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CheckPanel::CheckPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("CheckPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblCheckSummary"));
    m_summary->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(m_summary);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("tvFindings"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setWordWrap(false);
    m_list->setHeaderLabels({QStringLiteral("Випускник"), QStringLiteral("Сторона"), QStringLiteral("Що знайдено")});
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 200);
    m_list->setColumnWidth(1, 60);
    layout->addWidget(m_list, 1);
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // indexOfTopLevelItem gives -1 for an item that is not a top-level row, and the range
        // check below also rejects a row index past the stored findings.
        const int index = m_list->indexOfTopLevelItem(item);
        if (index >= 0 && index < m_findings.size())
            emit findingChosen(m_findings.at(index));
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *close = new QPushButton(QStringLiteral("Закрити"), this);
    close->setObjectName(QStringLiteral("btnHideCheckPanel"));
    connect(close, &QPushButton::clicked, this, &CheckPanel::closeRequested);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    resize(720, 280);
    // Filling with an empty list sets the summary to the "nothing found" text, so the label is
    // never blank before the first check.
    setFindings({});
    // The panel starts hidden and is shown only when asked.
    hide();
}

void CheckPanel::setFindings(const QVector<Finding> &findings)
{
    // The copy is stored before the rows are rebuilt, so the row indices used by the click handler
    // point into the same list.
    m_findings = findings;
    m_list->clear();
    int errors = 0;
    for (const Finding &f : findings) {
        errors += f.isError() ? 1 : 0;
        auto *item = new QTreeWidgetItem(m_list);
        item->setIcon(
            0, CheckController::markIcon(f.isError() ? CheckController::ErrorMark : CheckController::WarningMark));
        // A finding with no graduate name belongs to the group's shared data and is captioned
        // "Спільні дані".
        item->setText(0, f.graduateName.isEmpty() ? QStringLiteral("Спільні дані") : f.graduateName);
        item->setText(1, GroupCheck::sideText(f.backSide));
        item->setText(2, f.message);
        item->setToolTip(2, f.message);
    }
    // Every finding that is not an error counts as a warning. For example, 5 findings with 2
    // errors give "Помилок: 2, попереджень: 3".
    const int warnings = findings.size() - errors;
    m_summary->setText(findings.isEmpty() ? QStringLiteral("Перевірка нічого не знайшла.")
                                          : QStringLiteral("Помилок: %1, попереджень: %2").arg(errors).arg(warnings));
}
