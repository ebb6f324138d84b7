/*
 * Carries out the field-font commands on the document's FieldFonts through a single FontDialog.
 * editFont loads a role's font into the dialog, and OK or Apply writes the chosen font back
 * through apply. Every change ends with redrawRequested.
 */
#include "fontscontroller.h"

#include "core/document/fonts.h"
#include "gui/dialogs/messagebox.h"
#include "gui/fonts/fontdialog.h"

FontsController::FontsController(FieldFonts &fonts, QWidget *window)
    : QObject(window), m_fonts(fonts), m_window(window), m_dialog(new FontDialog(window))
{
    setObjectName(QStringLiteral("fontsController"));
    // Apply uses the role stored in the dialog, since the click arrives without one.
    connect(m_dialog, &FontDialog::applyClicked, this, [this] { apply(m_dialog->role()); });
}

void FontsController::editFont(int role)
{
    // A number that FieldFonts::isRole rejects opens no dialog.
    if (!FieldFonts::isRole(role))
        return;
    m_dialog->setSelectedFont(m_fonts.font(role));
    m_dialog->setRole(role);
    if (m_dialog->exec() == QDialog::Accepted)
        apply(role);
}

void FontsController::restoreDefaults()
{
    if (MessageBox::question(m_window,
                             QStringLiteral("Ви дійсно бажаєте повернути всі шрифти до налаштувань за "
                                            "замовчуванням?")) == QMessageBox::Yes)
        m_fonts.restoreDefaults();
    // The redraw is requested even when the answer is No.
    emit redrawRequested();
}

void FontsController::apply(int role)
{
    if (!FieldFonts::isRole(role))
        return;
    m_fonts.setFont(role, m_dialog->selectedFont());
    emit redrawRequested();
}
