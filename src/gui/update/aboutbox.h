#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: product, version, what the program is for, and the links
// to the web site and the support mailbox. Created once at start-up and
// shown modally each time.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    QLabel *siteLink() const { return m_siteLink; }
    QLabel *supportLink() const { return m_supportLink; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *ProgramIcon = nullptr;
    QLabel *ProductName = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *Comments = nullptr;
    QLabel *m_siteLink = nullptr;
    QLabel *m_supportLink = nullptr;
    QPushButton *OKButton = nullptr;
};
