#include "fontdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

FontDialog::FontDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDlg"));
    setWindowTitle(QStringLiteral("Шрифт"));

    cbFace = new QFontComboBox(this);
    cbFace->setObjectName(QStringLiteral("cbFace"));
    cbFace->setFontFilters(QFontComboBox::ScalableFonts);
    cbFace->setEditable(false);  // a face that does not exist cannot be typed

    sbSize = new QSpinBox(this);
    sbSize->setObjectName(QStringLiteral("sbSize"));
    sbSize->setRange(4, 96);
    sbSize->setSuffix(QStringLiteral(" пт"));

    chkBold = new QCheckBox(QStringLiteral("Жирний"), this);
    chkBold->setObjectName(QStringLiteral("chkBold"));
    chkItalic = new QCheckBox(QStringLiteral("Курсив"), this);
    chkItalic->setObjectName(QStringLiteral("chkItalic"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Шрифт:"), cbFace);
    form->addRow(QStringLiteral("Розмір:"), sbSize);
    form->addRow(QString(), chkBold);
    form->addRow(QString(), chkItalic);

    auto *sampleBox = new QGroupBox(QStringLiteral("Зразок"), this);
    lblSample = new QLabel(QStringLiteral("АаБбВвІіЇїЄє 0123"), sampleBox);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setAlignment(Qt::AlignCenter);
    lblSample->setMinimumHeight(60);
    auto *sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(lblSample);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Скасувати"));
    buttons->button(QDialogButtonBox::Apply)->setText(QStringLiteral("Застосувати"));
    buttons->button(QDialogButtonBox::Apply)->setObjectName(QStringLiteral("btnApply"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &FontDialog::applyClicked);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(sampleBox);
    layout->addWidget(buttons);

    connect(cbFace, &QFontComboBox::currentFontChanged, this, &FontDialog::updateSample);
    connect(sbSize, qOverload<int>(&QSpinBox::valueChanged), this, &FontDialog::updateSample);
    connect(chkBold, &QCheckBox::toggled, this, &FontDialog::updateSample);
    connect(chkItalic, &QCheckBox::toggled, this, &FontDialog::updateSample);
}

QFont FontDialog::selectedFont() const
{
    QFont f(cbFace->currentFont().family());
    f.setPointSize(sbSize->value());
    f.setBold(chkBold->isChecked());
    f.setItalic(chkItalic->isChecked());
    return f;
}

void FontDialog::setSelectedFont(const QFont &font)
{
    // Keep the face name as the field font has it ("Times New Roman"), even
    // where the system shows it under the name of a metric-compatible face.
    const int known = cbFace->findText(font.family());
    if (known < 0)
        cbFace->addItem(font.family());
    cbFace->setCurrentIndex(cbFace->findText(font.family()));
    sbSize->setValue(font.pointSize() > 0 ? font.pointSize() : 12);
    chkBold->setChecked(font.bold());
    chkItalic->setChecked(font.italic());
    updateSample();
}

void FontDialog::updateSample()
{
    QFont f = selectedFont();
    f.setPointSize(qMin(f.pointSize(), 28));
    lblSample->setFont(f);
}
