#pragma once

#include <functional>

class QPrinter;
class QWidget;

// The platform's print dialog over the printer of the run, with a test hook
// that answers instead of a modal loop.
class PrintDialog
{
public:
    // True when the user confirmed: the printer then is the one chosen, with
    // the settings made for it.
    static bool exec(QWidget *parent, QPrinter &printer);

    // Test hooks. In test mode no dialog is shown: each call is counted and
    // answered with the next queued answer, or else cancelled. A confirming
    // answer may change the printer the way a user would in the dialog.
    using UserChoice = std::function<void(QPrinter &)>;
    static void setTestMode(bool on);
    static void setNextAnswer(bool confirmed, const UserChoice &choice = UserChoice());
    static int shownCount();
};
