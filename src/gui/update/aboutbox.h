#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: product, version, what the program is for, and the links
// to the web site and the support mailbox. Created once at start-up and
// shown modally each time.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(QWidget *parent = nullptr);

    QLabel *siteLink() const { return m_siteLink; }
    QLabel *supportLink() const { return m_supportLink; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_icon = nullptr;
    QLabel *m_productName = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_comments = nullptr;
    QLabel *m_siteLink = nullptr;
    QLabel *m_supportLink = nullptr;
    QPushButton *m_okButton = nullptr;
};
