#pragma once

#include "core/document/backdatafile.h"

#include <QDate>
#include <QFrame>

struct GroupData;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The panel over the preview where the data common to a group are typed.
// The dates take effect as they are typed; the school and profession lines
// only when the user confirms them with "OK".
class SharedDataPanel : public QFrame
{
    Q_OBJECT

public:
    explicit SharedDataPanel(QWidget *parent = nullptr);

    // Every field from the group data, without a signal: filling the panel
    // is no edit.
    void setGroupData(const GroupData &group);
    // The two school lines as the store holds them; each change is signalled,
    // so what the preview shows while typing follows.
    void setSchoolLines(const QString &line1, const QString &line2);

    // The typed values over `data`: the four dates and the five lines.
    void applyTo(GroupData &group) const;

signals:
    void studyStartEdited(const QDate &date);
    void studyEndEdited(const QDate &date);
    void commissionDecisionDateEdited(const QDate &date);
    void issueDateEdited(const QDate &date);
    // A school line (1 or 2) changed; it is shown before it is confirmed.
    void schoolLineEdited(int line, const QString &text);
    // A school line got the focus with this text.
    void schoolLineFocused(const QString &text);
    // "OK" with school lines that do not repeat each other.
    void accepted();
    // "Скасувати".
    void rejected();
    // The button that shows or hides the back-page panel.
    void backPanelToggled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void accept();

    QDateEdit *m_studyStart = nullptr;
    QDateEdit *m_studyEnd = nullptr;
    QDateEdit *m_commissionDecisionDate = nullptr;
    QDateEdit *m_issueDate = nullptr;
    QLineEdit *m_schoolLine1 = nullptr;
    QLineEdit *m_schoolLine2 = nullptr;
    QLineEdit *m_professionLine1 = nullptr;
    QLineEdit *m_professionLine2 = nullptr;
    QLineEdit *m_professionLine3 = nullptr;
};

// The panel beside it for the data of the outer side: the qualification, the
// commission head and the director, in force as they are typed.
class BackSharedDataPanel : public QFrame
{
    Q_OBJECT

public:
    explicit BackSharedDataPanel(QWidget *parent = nullptr);

    // One line of the qualification per typed paragraph, as it is stored; the
    // box wraps a long one at its width, the blank at the width of its lines.
    QStringList qualificationLines() const;
    QString commissionHead() const;
    QString director() const;
    BackPageData values() const;

    // The fields from the group data, without a signal.
    void setGroupData(const GroupData &group);
    // The fields from a back-page data set; each change is signalled.
    void setValues(const BackPageData &values);

public slots:
    // The back-page data file commands: a file chosen by the user is read
    // into the fields, or the fields are written to one.
    void openFile();
    // The same for a file named already (opened from the file manager or dropped).
    void openPath(const QString &path);
    void saveFile();

signals:
    void qualificationLinesEdited(const QStringList &lines);
    void commissionHeadEdited(const QString &name);
    void directorEdited(const QString &name);

private:
    QPlainTextEdit *m_qualification = nullptr;
    QLineEdit *m_commissionHead = nullptr;
    QLineEdit *m_director = nullptr;
};
