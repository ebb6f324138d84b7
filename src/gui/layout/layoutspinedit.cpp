/*
 * A spin box whose value lives only in its text. Each step reads the text through the layout
 * rules, falling back to the factory value, and writes the new text back. Integer fields move by 1
 * and decimal fields by 0.1, rounded to one decimal. Typing is limited to digits and, in decimal
 * fields, a point or comma.
 */
#include "layoutspinedit.h"

#include "core/layout/blanklayout.h"

#include <QLineEdit>
#include <QLocale>
#include <cmath>

LayoutSpinEdit::LayoutSpinEdit(Kind kind, double factoryValue, QWidget *parent)
    : QAbstractSpinBox(parent), m_kind(kind), m_factory(factoryValue)
{
    setAccelerated(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setText(kind == Integer ? QString::number(int(factoryValue)) : QLocale().toString(factoryValue, 'f', 1));
}

void LayoutSpinEdit::setText(const QString &text)
{
    lineEdit()->setText(text);
}

void LayoutSpinEdit::stepBy(int steps)
{
    if (m_kind == Integer) {
        const int old = LayoutRules::readXField(text(), int(m_factory));
        int v = old + steps;
        // The step does not take a field below zero; a value already below
        // (a line dragged off the paper) may still come back up.
        if (steps < 0 && v < 0)
            v = qMin(old, 0);
        setText(QString::number(v));
    } else {
        const double old = LayoutRules::readYField(text(), m_factory);
        // Rounding to tenths stops float drift from piling up, so 2.3 stepped up shows 2.4.
        double v = std::round((old + 0.1 * steps) * 10.0) / 10.0;
        // The same floor as for integers: -2.0 stepped down stays -2.0, and 0.05 stepped down
        // gives 0.0.
        if (steps < 0 && v < 0)
            v = qMin(old, 0.0);
        setText(QLocale().toString(v, 'f', 1));
    }
    // The text is selected so the next typed digits replace the stepped value.
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled LayoutSpinEdit::stepEnabled() const
{
    // Both arrows always stay enabled; the floor is kept in stepBy, not here.
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State LayoutSpinEdit::validate(QString &input, int &) const
{
    // Characters are checked one by one, and any other character makes the whole input Invalid, so
    // it cannot be typed. An empty text is Acceptable, and Intermediate is never returned.
    for (const QChar c : std::as_const(input)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if (m_kind == Decimal && (c == QLatin1Char('.') || c == QLatin1Char(',')))
            continue;
        return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}
