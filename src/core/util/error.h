#pragma once

#include <QString>
#include <stdexcept>

// An error with a text for the user. A command that fails with it ends, the
// text is shown in an error box, and the program keeps running.
class BlankarError : public std::runtime_error
{
public:
    explicit BlankarError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) { }
    QString message() const { return m_message; }

private:
    QString m_message;
};
