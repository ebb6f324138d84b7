/*
 * Builds one check box for each entry of partSwitchCommands, plus buttons to tick all, clear all
 * and invert. None of them changes the panel: each only proposes switches through partsEdited.
 * m_parts and the boxes change only through setParts, so a click is undone at once and shows again
 * only if the owner sends the edited switches back. m_boxes follows the order of the commands, and
 * setParts relies on that.
 */
#include "partialprintpanel.h"

#include "gui/print/partswitchcommands.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

PartialPrintPanel::PartialPrintPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PartialPrintPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("TPartialPrintPanel { background: #f4f7fb; border: 1px solid #5b7fb5; }"));

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Друкувати:"), this);
    heading->setObjectName(QStringLiteral("lblPartialPrintHeading"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(heading);
    const QVector<PartSwitchCommand> &commands = partSwitchCommands();
    for (int i = 0; i < commands.size(); ++i) {
        const PartSwitchCommand &command = commands.at(i);
        // A rule before the sixth command separates the five inner-spread groups from the three
        // outer ones.
        if (i == 5) {
            auto *rule = new QFrame(this);
            rule->setObjectName(QStringLiteral("PartialPrintSeparator"));
            rule->setFrameShape(QFrame::HLine);
            rule->setFrameShadow(QFrame::Sunken);
            layout->addWidget(rule);
        }
        auto *box = new QCheckBox(command.caption, this);
        // The command's name without its first two letters: "acPrintFIO" gives "cbPrintFIO".
        box->setObjectName(QLatin1String("cb") + command.objectName.mid(2));
        box->setToolTip(command.hint);
        box->setChecked(m_parts.*command.field);
        const auto field = command.field;
        connect(box, &QCheckBox::clicked, this, [this, field, box](bool on) {
            // The box shows the value it is given; the click only asks for a new one.
            box->setChecked(m_parts.*field);
            PartSwitches edited = m_parts;
            // Only the clicked field differs from the current switches.
            edited.*field = on;
            emit partsEdited(edited);
        });
        m_boxes << box;
        layout->addWidget(box);
    }

    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto *all = button("btnPrintAll", QStringLiteral("Відмітити всі"));
    auto *nothing = button("btnPrintNothing", QStringLiteral("Зняти всі"));
    auto *invert = button("btnPrintInvert", QStringLiteral("Інвертувати вибір"));
    auto *close = button("btnHidePartialPrintPanel", QStringLiteral("Закрити"));
    // Each button passes editAll a rule for every switch: always on, always off, or flipped.
    connect(all, &QPushButton::clicked, this, [this] { editAll([](bool) { return true; }); });
    connect(nothing, &QPushButton::clicked, this, [this] { editAll([](bool) { return false; }); });
    connect(invert, &QPushButton::clicked, this, [this] { editAll([](bool on) { return !on; }); });
    connect(close, &QPushButton::clicked, this, &PartialPrintPanel::closeRequested);

    auto *buttons = new QGridLayout;
    buttons->addWidget(all, 0, 0);
    buttons->addWidget(nothing, 1, 0);
    buttons->addWidget(invert, 2, 0);
    buttons->setColumnStretch(1, 1);
    buttons->addWidget(close, 2, 2);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // Esc is the panel's cancel key: it unmarks every switch while the panel is open.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), nothing, nullptr, nullptr, Qt::WindowShortcut);
    // Esc clicks the button, so it takes the same path as a mouse click.
    connect(esc, &QShortcut::activated, nothing, &QPushButton::click);

    // Sized while still hidden; the panel starts hidden.
    adjustSize();
    hide();
}

void PartialPrintPanel::setParts(const PartSwitches &parts)
{
    m_parts = parts;
    const QVector<PartSwitchCommand> &commands = partSwitchCommands();
    // Index i of m_boxes is the box built for command i.
    for (int i = 0; i < commands.size(); ++i)
        m_boxes.at(i)->setChecked(m_parts.*commands.at(i).field);
}

void PartialPrintPanel::editAll(bool (*tick)(bool on))
{
    PartSwitches edited = m_parts;
    for (const PartSwitchCommand &command : partSwitchCommands())
        edited.*command.field = tick(edited.*command.field);
    emit partsEdited(edited);
}
