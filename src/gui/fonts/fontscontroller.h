#pragma once

#include <QObject>

class FieldFonts;
class FontDialog;
class QWidget;

// The field-font commands: the font dialog for one field (its Apply and OK
// put the font in force) and the return of every font to its default.
class FontsController : public QObject
{
    Q_OBJECT

public:
    // `fonts` are the document's and must outlive the controller; dialogs
    // and questions open over `window`.
    FontsController(FieldFonts &fonts, QWidget *window);

public slots:
    void editFont(int role);
    // Asks first; the preview is drawn again whatever the answer.
    void restoreDefaults();

signals:
    void redrawRequested();

private:
    void apply(int role);

    FieldFonts &m_fonts;
    QWidget *m_window;
    FontDialog *m_dialog;
};
