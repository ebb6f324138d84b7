#pragma once

#include <QMessageBox>
#include <QString>
#include <QVector>

class QWidget;

// Every message and question of the program goes through here: the title is
// always the product name, and tests can answer instead of a modal loop.
class MessageBox
{
public:
    enum Icon { Error, Warning, Question, Information };

    static void error(QWidget *parent, const QString &text);
    static void warning(QWidget *parent, const QString &text);
    static void information(QWidget *parent, const QString &text);
    static QMessageBox::StandardButton question(QWidget *parent, const QString &text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Yes |
                                                    QMessageBox::No,
                                                Icon icon = Question,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // Test hooks. In test mode no box is shown: each one is recorded and
    // answered with the next queued answer, or else with the safest choice.
    struct Shown
    {
        Icon icon;
        QString text;
        QMessageBox::StandardButtons buttons;
    };
    static void setTestMode(bool on);
    static void setNextAnswer(QMessageBox::StandardButton answer);
    static const QVector<Shown> &shown();
    static void clearShown();

private:
    static QMessageBox::StandardButton show(QWidget *parent, Icon icon, const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton);
};
