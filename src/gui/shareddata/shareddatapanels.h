#pragma once

#include <QFrame>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The panel over the preview where the data common to a group are typed.
class SharedDataPanel : public QFrame
{
    Q_OBJECT

public:
    explicit SharedDataPanel(QWidget *parent = nullptr);

    QDateEdit *dtpBeginDate = nullptr;
    QDateEdit *dtpEndDate = nullptr;
    QDateEdit *dtpComissiaDate = nullptr;
    QDateEdit *dtpDate = nullptr;
    QLineEdit *edSchool1 = nullptr;
    QLineEdit *edSchool2 = nullptr;
    QLineEdit *edProfession1 = nullptr;
    QLineEdit *edProfession2 = nullptr;
    QLineEdit *edProfession3 = nullptr;
    QPushButton *btnBackSharedData = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

// The panel beside it for the data of the outer side.
class BackSharedDataPanel : public QFrame
{
    Q_OBJECT

public:
    explicit BackSharedDataPanel(QWidget *parent = nullptr);

    // One line of the qualification per text line; long lines are not wrapped,
    // so what the user sees as a line is a printed line.
    QStringList qualificationLines() const;
    void setQualificationLines(const QStringList &lines);

    QPlainTextEdit *mmQualification = nullptr;
    QLineEdit *edGolova = nullptr;
    QLineEdit *edDirector = nullptr;
};
