// Partial printing: the switches of the groups of data and their panel.
#include "gui/app/mainwindow.h"
#include "gui/print/partialprintpanel.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>

QList<QAction *> MainWindow::partSwitches() const
{
    // This one list builds the panel, connects the triggers and decides the caption's colour, so a
    // switch added here takes part in all three.
    return {acPrintSeriaNumb, acPrintFIO,  acPrintSchoolName, acPrintProfession,
            acPrintMarks,     acPrintQual, acPrintChiefs,     acPrintDateRegNum};
}

void MainWindow::createPartialPrintPanel()
{
    m_partialPrintPanel = new PartialPrintPanel(partSwitches(), this);
    // A switch only recolours the caption here; the parts themselves are not read in this handler.
    for (QAction *s : partSwitches())
        connect(s, &QAction::triggered, this, [this] { runGuarded([this] { PartialPrintExecute(); }); });
    connect(acShowPartialPrintPanel, &QAction::triggered, this, &MainWindow::acShowPartialPrintPanelExecute);
    // The panel's hide button triggers the checkable action, so acShowPartialPrintPanelExecute
    // sees it unchecked and hides the panel, keeping the check state and visibility in step.
    connect(m_partialPrintPanel->btnHidePartialPrintPanel, &QPushButton::clicked, acShowPartialPrintPanel,
            &QAction::trigger);
    // All switches change at once, so the preview is drawn once.
    auto setAll = [this](const std::function<bool(bool)> &tick) {
        // Reads the view's parts once, changes all eight flags through tick, then writes them back
        // in one setParts.
        PartSwitches parts = m_view->parts();
        for (bool *on : {&parts.seriesAndNumber, &parts.fullName, &parts.school, &parts.profession, &parts.marks,
                         &parts.qualification, &parts.signatories, &parts.issueDateAndRegistration})
            *on = tick(*on);
        m_view->setParts(parts);
        PartialPrintExecute();
    };
    connect(m_partialPrintPanel->btnPrintAll, &QPushButton::clicked, this, [setAll] { setAll([](bool) { return true; }); });
    connect(m_partialPrintPanel->btnPrintNothing, &QPushButton::clicked, this,
            [setAll] { setAll([](bool) { return false; }); });
    connect(m_partialPrintPanel->btnPrintInvert, &QPushButton::clicked, this,
            [setAll] { setAll([](bool on) { return !on; }); });
}

void MainWindow::acShowPartialPrintPanelExecute()
{
    const bool open = acShowPartialPrintPanel->isChecked();
    if (open) {
        // The panel's x is set to the button's left edge in window coordinates; its own y stays.
        const QPoint under = btnShowPartialPrintPanel->mapTo(this, QPoint(0, 0));
        m_partialPrintPanel->move(under.x(), m_partialPrintPanel->y());
        placeFloatingPanels();
        m_partialPrintPanel->show();
        m_partialPrintPanel->raise();
        m_partialPrintPanel->setFocus();
    } else {
        m_partialPrintPanel->hide();
    }
}

void MainWindow::PartialPrintExecute()
{
    // With one switch unchecked, allOn ends false and the caption turns red and bold; with all
    // eight checked the style sheet is emptied.
    bool allOn = true;
    for (const QAction *s : partSwitches())
        allOn = allOn && s->isChecked();
    // The caption warns, even with the panel closed, that printing is partial.
    btnShowPartialPrintPanel->setStyleSheet(allOn ? QString() : QStringLiteral("color: red; font-weight: bold;"));
}
