// Partial printing: the switches of the groups of data and their panel.
#include "gui/app/mainwindow.h"
#include "gui/print/partialprintpanel.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>

QList<QAction *> TMainF::partSwitches() const
{
    return {acPrintSeriaNumb, acPrintFIO,  acPrintSchoolName, acPrintProfession,
            acPrintMarks,     acPrintQual, acPrintChiefs,     acPrintDateRegNum};
}

void TMainF::createPartialPrintPanel()
{
    PartialPrintPanel = new TPartialPrintPanel(partSwitches(), this);
    for (QAction *s : partSwitches())
        connect(s, &QAction::triggered, this, [this] { runGuarded([this] { PartialPrintExecute(); }); });
    connect(acShowPartialPrintPanel, &QAction::triggered, this, &TMainF::acShowPartialPrintPanelExecute);
    connect(PartialPrintPanel->btnHidePartialPrintPanel, &QPushButton::clicked, acShowPartialPrintPanel,
            &QAction::trigger);
    auto setAll = [this](const std::function<bool(bool)> &tick) {
        for (QAction *s : partSwitches())
            s->setChecked(tick(s->isChecked()));
        PartialPrintExecute();
    };
    connect(PartialPrintPanel->btnPrintAll, &QPushButton::clicked, this, [setAll] { setAll([](bool) { return true; }); });
    connect(PartialPrintPanel->btnPrintNothing, &QPushButton::clicked, this,
            [setAll] { setAll([](bool) { return false; }); });
    connect(PartialPrintPanel->btnPrintInvert, &QPushButton::clicked, this,
            [setAll] { setAll([](bool on) { return !on; }); });
}

void TMainF::acShowPartialPrintPanelExecute()
{
    const bool open = acShowPartialPrintPanel->isChecked();
    if (open) {
        const QPoint under = btnShowPartialPrintPanel->mapTo(this, QPoint(0, 0));
        PartialPrintPanel->move(under.x(), PartialPrintPanel->y());
        placeFloatingPanels();
        PartialPrintPanel->show();
        PartialPrintPanel->raise();
        PartialPrintPanel->setFocus();
    } else {
        PartialPrintPanel->hide();
    }
}

void TMainF::PartialPrintExecute()
{
    bool allOn = true;
    for (const QAction *s : partSwitches())
        allOn = allOn && s->isChecked();
    // The caption warns, even with the panel closed, that printing is partial.
    btnShowPartialPrintPanel->setStyleSheet(allOn ? QString() : QStringLiteral("color: red; font-weight: bold;"));
    Redraw();
}
