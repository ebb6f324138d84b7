#pragma once

#include "core/check/groupcheck.h"

#include <QFrame>
#include <QVector>

class QLabel;
class QTreeWidget;

// Every finding of the check of the group, one a line: the graduate, the
// side, what was found. A click on one asks to show it.
class CheckPanel : public QFrame
{
    Q_OBJECT

public:
    explicit CheckPanel(QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }

public slots:
    void setFindings(const QVector<Finding> &findings);

signals:
    void findingChosen(const Finding &finding);
    // "Закрити".
    void closeRequested();

private:
    QLabel *m_summary = nullptr;
    QTreeWidget *m_list = nullptr;
    QVector<Finding> m_findings;
};
