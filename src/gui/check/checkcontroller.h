#pragma once

#include "core/check/groupcheck.h"

#include <QIcon>
#include <QObject>
#include <QVector>

class QListWidget;
class QTimer;
class ViewState;
struct Document;

// Keeps the check of the group up to date and shows it where the user looks:
// a mark and a tooltip on each graduate of the list. Whoever changes the
// data, the layout, the fonts or the options calls schedule(); the table
// options of the view state are followed here. Checks asked for in one pass
// of the event loop run once.
class CheckController : public QObject
{
    Q_OBJECT

public:
    // The item data role that holds a graduate's mark.
    static constexpr int MarkRole = Qt::UserRole + 1;
    enum Mark { NoMark = 0, WarningMark = 1, ErrorMark = 2 };
    static QIcon markIcon(Mark mark);

    CheckController(const Document &document, ViewState *view, QListWidget *graduateList, QObject *parent = nullptr);

    const QVector<Finding> &findings() const { return m_findings; }

public slots:
    void schedule();
    // Checks at once.
    void refresh();

signals:
    void findingsChanged(const QVector<Finding> &findings);

private:
    void markList();

    const Document &m_document;
    ViewState *m_view;
    QListWidget *m_list;
    QTimer *m_pending;
    QVector<Finding> m_findings;
};
