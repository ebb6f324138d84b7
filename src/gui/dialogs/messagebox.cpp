/*
 * Routes every message box of the program through one static show function, which sets a fixed
 * title and plain-text formatting on the box. The error, warning and information calls offer only
 * Ok, and question passes its buttons and icon through unchanged. In test mode no box is shown:
 * each call is appended to the shown list and answered from a queue of answers, or else with
 * safestAnswer. The test state lives at file scope, so it is shared by every caller until
 * setTestMode or clearShown resets it.
 */
#include "messagebox.h"

#include <QApplication>
#include <QQueue>

namespace {
bool g_testMode = false;
QQueue<QMessageBox::StandardButton> g_answers;
QVector<MessageBox::Shown> g_shown;

QMessageBox::Icon qtIcon(MessageBox::Icon icon)
{
    switch (icon) {
    case MessageBox::Error:
        return QMessageBox::Critical;
    case MessageBox::Warning:
        return QMessageBox::Warning;
    case MessageBox::Question:
        return QMessageBox::Question;
    case MessageBox::Information:
        break;
    }
    // Information, and any value not listed above, falls back to Qt's Information icon.
    return QMessageBox::Information;
}

QMessageBox::StandardButton safestAnswer(QMessageBox::StandardButtons buttons)
{
    // The first button offered in the order Cancel, No, Ok is returned. For example, Yes|No gives
    // No, Yes|No|Cancel gives Cancel, and Yes alone gives NoButton.
    for (auto b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok})
        if (buttons & b)
            return b;
    return QMessageBox::NoButton;
}
}  // namespace

QMessageBox::StandardButton MessageBox::show(QWidget *parent, Icon icon, const QString &text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    if (g_testMode) {
        g_shown.append({icon, text, buttons});
        // In test mode the default button is not recorded and has no effect on the answer.
        return g_answers.isEmpty() ? safestAnswer(buttons) : g_answers.dequeue();
    }
    // Texts keep the carriage returns they were written with; Qt breaks lines at "\n".
    QString shownText = text;
    // "\r\n" is replaced first so that it becomes a single "\n" rather than two line breaks.
    shownText.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(qtIcon(icon), QStringLiteral("Бланкар"), shownText, buttons, parent);
    // Plain-text format stops a message that contains "<" from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // Removes one level of the application override cursor, so the box is not shown under a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    // With standard buttons, exec returns the value of the button that was clicked.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBox::error(QWidget *parent, const QString &text)
{
    // Error, warning and information all use Ok as both the only button and the default.
    show(parent, Error, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBox::warning(QWidget *parent, const QString &text)
{
    show(parent, Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBox::information(QWidget *parent, const QString &text)
{
    show(parent, Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton MessageBox::question(QWidget *parent, const QString &text,
                                                 QMessageBox::StandardButtons buttons, Icon icon,
                                                 QMessageBox::StandardButton defaultButton)
{
    return show(parent, icon, text, buttons, defaultButton);
}

void MessageBox::setTestMode(bool on)
{
    // Queued answers and recorded boxes are cleared whether the mode is being switched on or off,
    // so one test's answers never reach the next test.
    g_testMode = on;
    g_answers.clear();
    g_shown.clear();
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer)
{
    g_answers.enqueue(answer);
}

const QVector<MessageBox::Shown> &MessageBox::shown()
{
    return g_shown;
}

void MessageBox::clearShown()
{
    g_shown.clear();
}
