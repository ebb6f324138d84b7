#pragma once

#include "core/layout/blanklayout.h"

#include <QDialog>
#include <QHash>
#include <functional>

class LayoutSpinEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class MainWindow;

// The layout settings dialog: every layout value as a number to type, and
// the one place where values move between the lines, the fields and the
// layout file. Created once after the main window; lives until the end.
class LayoutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LayoutDialog(MainWindow *mainForm);

    static QString fileFilter();

    // A line's X or Y field by its name (edSeriaX, ...); null for other names.
    LayoutSpinEdit *field(const QString &name) const { return m_fields.value(name); }
    QLineEdit *pageWidthField() const { return edPageWidth; }
    QLineEdit *pageHeightField() const { return edPageHeight; }

    LayoutFields fields() const;
    void setFields(const LayoutFields &fields);

    // Fields to page size, lines and CenterXmm.
    void ApplySettings();
    // Page size and lines to fields; what was typed and not applied is lost.
    void DisplaySettings();
    // Apply, then write the file. Throws BlankarError when it cannot be written.
    void SaveSettings(const QString &fileName);
    // Read the file (empty name: the defaults), show and apply.
    void LoadSettings(const QString &fileName);

    // The buttons. "Застосувати" always saves: into the current layout file,
    // or after asking for a name. Returns whether a file was written.
    bool btnApplyClick();
    void btnOKClick();
    // Return whether a file was chosen and handled.
    bool btnSaveClick();
    bool btnOpenClick();
    // "Відкрити..." without the notification: the open dialog, then the
    // chosen file is loaded and becomes the current layout file.
    bool openStep();
    void btnRestoreDefaultsClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class SaveOutcome { Written, Cancelled, Failed };
    SaveOutcome applyStep();
    SaveOutcome saveAsStep();
    QWidget *createFrontPage();
    QWidget *createBackPage();
    LayoutSpinEdit *addField(const char *name);
    // Runs a file step; a failure is shown and reported as false.
    bool runFileStep(const std::function<void()> &step);

    MainWindow *m_main;
    QHash<QString, LayoutSpinEdit *> m_fields;
    QLineEdit *edPageHeight = nullptr;
    QLineEdit *edPageWidth = nullptr;
    QTabWidget *m_pages = nullptr;
    QPushButton *btnOpen = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnRestoreDefaults = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnApply = nullptr;
};
