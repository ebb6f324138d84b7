#pragma once

#include <QString>

class QWidget;

// Open and save dialogs with filters written as "Description|*.a;*.b", and a
// test hook that supplies the next chosen file instead of a modal dialog.
class FileDialog
{
public:
    // An empty result means the user cancelled.
    static QString getOpenFileName(QWidget *parent, const QString &filter, const QString &dir = QString());
    // The default suffix is appended when the typed name has none; an
    // existing file is replaced only after the dialog's question.
    static QString getSaveFileName(QWidget *parent, const QString &filter, const QString &defaultSuffix,
                                   const QString &fileName = QString());

    // "Файли (*.a; *.b)|*.a;*.b" -> "Файли (*.a *.b)" as Qt lists it.
    static QString qtFilter(const QString &filter);

    // Test hooks: in test mode the next queued name is returned (an empty
    // name, or none queued, stands for Cancel) and the filter is recorded.
    static void setTestMode(bool on);
    static void setNextFileName(const QString &path);
    static QString lastFilter();
};
