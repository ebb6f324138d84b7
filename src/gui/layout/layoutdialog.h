#pragma once

#include "core/layout/blanklayout.h"

#include <QDialog>
#include <QHash>
#include <functional>

class LayoutSpinEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The layout settings dialog: every layout value as a number to type, and
// the buttons that apply them, write them into a layout file, open one or
// go back to the defaults. It works on the layout values it was given and
// tells its owner what became of them through its signals.
class LayoutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LayoutDialog(QWidget *parent = nullptr);

    static QString fileFilter();

    // A line's X or Y field by its name (edSeriaX, ...); null for other names.
    LayoutSpinEdit *field(const QString &name) const { return m_fields.value(name); }
    QLineEdit *pageWidthField() const { return m_pageWidth; }
    QLineEdit *pageHeightField() const { return m_pageHeight; }

    LayoutFields fields() const;
    void setFields(const LayoutFields &fields);

    // The layout the fields are applied to; the fields stay as they are.
    const BlankLayout &layoutValues() const { return m_values; }
    void setLayoutValues(const BlankLayout &values) { m_values = values; }
    // The layout file "Застосувати" saves into; empty for none yet.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    // Fields to page size, lines and the centre line (emits layoutChanged).
    void applyFields();
    // Page size and lines to fields; what was typed and not applied is lost.
    void displayValues();
    // Apply, then write the file. Throws BlankarError when it cannot be written.
    void saveLayout(const QString &fileName);
    // Read the file (empty name: the defaults), show and apply.
    void loadLayout(const QString &fileName);

    // "Застосувати" always saves: into the current layout file, or after
    // asking for a name. Returns whether a file was written.
    bool applyAndSave();
    // "OK": as "Застосувати", and the dialog closes unless the save failed.
    void acceptAndSave();
    // "Зберегти як...", "Відкрити...": whether a file was chosen and handled.
    bool saveAs();
    bool openLayout();
    // "Відкрити..." without layoutApplied: the open dialog, then the chosen
    // file is loaded and becomes the current layout file.
    bool chooseAndLoad();
    // "Відновити налаштування макету за замовчуванням".
    void restoreDefaults();

signals:
    // The dialog changed the layout values (applied fields, loaded a file).
    void layoutChanged(const BlankLayout &values);
    // The layout now belongs to another file (empty: to none).
    void fileNameChanged(const QString &fileName);
    // The window should follow the layout now. Receivers connect it queued,
    // so they run after the dialog's handler has returned.
    void layoutApplied();

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class SaveOutcome { Written, Cancelled, Failed };
    SaveOutcome applyStep();
    SaveOutcome saveAsStep();
    void takeFileName(const QString &fileName);
    QWidget *createFrontPage();
    QWidget *createBackPage();
    LayoutSpinEdit *addField(const char *name);
    // Runs a file step; a failure is shown and reported as false.
    bool runFileStep(const std::function<void()> &step);

    BlankLayout m_values;
    QString m_fileName;
    QHash<QString, LayoutSpinEdit *> m_fields;
    QLineEdit *m_pageHeight = nullptr;
    QLineEdit *m_pageWidth = nullptr;
    QTabWidget *m_pages = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_saveAsButton = nullptr;
    QPushButton *m_restoreDefaultsButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_applyButton = nullptr;
};
