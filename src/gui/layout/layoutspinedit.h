#pragma once

#include <QAbstractSpinBox>

// A number field of the layout dialog. Its text is what counts: the rules of
// the layout read it, and a text that is not a number stands for the field's
// factory value. Integer fields step by 1 mm, decimal fields by 0.1 mm; only
// digits (and, in decimal fields, either separator) can be typed.
class LayoutSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    enum Kind { Integer, Decimal };

    LayoutSpinEdit(Kind kind, double factoryValue, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    double factoryValue() const { return m_factory; }

    // Sets the text as it is, without checking it.
    void setText(const QString &text);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    Kind m_kind;
    double m_factory;
};
