/*
 * Wraps the Qt open and save dialogs so that callers can write filters as "Description|patterns"
 * pairs, which qtFilter turns into Qt's form. Both dialog calls record the filter they were given.
 * In test mode they take the next name from a file-scope queue instead of showing a modal dialog.
 * setTestMode clears the queue and the recorded filter both when turning the mode on and when
 * turning it off.
 */
#include "filedialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QQueue>
#include <QStringList>

namespace {
bool g_testMode = false;
QQueue<QString> g_names;
QString g_lastFilter;

QString nextTestName()
{
    // An empty queue gives an empty name, which callers read as Cancel.
    return g_names.isEmpty() ? QString() : g_names.dequeue();
}
}  // namespace

QString FileDialog::qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are read in description/pattern pairs, and a trailing description with no pattern part
    // is dropped. For example, "Файли (*.a; *.b)|*.a;*.b" becomes the description "Файли" with
    // patterns "*.a *.b", which gives "Файли (*.a *.b)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that lists its patterns already gets them in the form
        // Qt reads, instead of a second list after it.
        QString description = parts.at(i).trimmed();
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('(')))
            description = description.left(description.lastIndexOf(QLatin1Char('('))).trimmed();
        out << description + QLatin1String(" (") + patterns.simplified() + QLatin1Char(')');
    }
    // Qt separates filter entries with ";;".
    return out.join(QLatin1String(";;"));
}

QString FileDialog::getOpenFileName(QWidget *parent, const QString &filter, const QString &dir)
{
    // The filter is recorded outside test mode too, so lastFilter always shows the filter of the
    // most recent call.
    g_lastFilter = filter;
    if (g_testMode)
        return nextTestName();
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Відкрити"), dir, qtFilter(filter));
}

QString FileDialog::getSaveFileName(QWidget *parent, const QString &filter, const QString &defaultSuffix,
                                    const QString &fileName)
{
    g_lastFilter = filter;
    QString chosen;
    if (g_testMode) {
        chosen = nextTestName();
    } else {
        QFileDialog dlg(parent, QStringLiteral("Зберегти як"), QString(), qtFilter(filter));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setDefaultSuffix(defaultSuffix);
        if (!fileName.isEmpty())
            dlg.selectFile(fileName);
        // Closing the dialog without accepting, or accepting with no file selected, returns the
        // same empty result as Cancel.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return QString();
        chosen = dlg.selectedFiles().constFirst();
    }
    // This step also applies to names from the test queue. With suffix "blf", "layout" becomes
    // "layout.blf", while "a.txt" is left as it is.
    if (!chosen.isEmpty() && !defaultSuffix.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + defaultSuffix;
    return chosen;
}

void FileDialog::setTestMode(bool on)
{
    g_testMode = on;
    g_names.clear();
    g_lastFilter.clear();
}

void FileDialog::setNextFileName(const QString &path)
{
    g_names.enqueue(path);
}

QString FileDialog::lastFilter()
{
    return g_lastFilter;
}
