#pragma once

#include <QObject>

// Which groups of data are drawn, on the preview and on paper alike.
struct PartSwitches
{
    bool seriesAndNumber = true;
    bool fullName = true;
    bool school = true;
    bool profession = true;
    bool marks = true;
    bool qualification = true;
    bool signatories = true;
    bool issueDateAndRegistration = true;

    bool allOn() const
    {
        return seriesAndNumber && fullName && school && profession && marks && qualification && signatories &&
            issueDateAndRegistration;
    }
    bool operator==(const PartSwitches &o) const
    {
        return seriesAndNumber == o.seriesAndNumber && fullName == o.fullName && school == o.school &&
            profession == o.profession && marks == o.marks && qualification == o.qualification &&
            signatories == o.signatories && issueDateAndRegistration == o.issueDateAndRegistration;
    }
    bool operator!=(const PartSwitches &o) const { return !(*this == o); }
};

// How the data are set: the options of the table of subjects (the preview's
// context menu) and the fitting of long texts.
struct TableOptions
{
    bool useExtraBottomRow = false;
    bool useExtraTopRow = false;
    bool attestationAfterSubjects = false;
    // Long texts are condensed or set smaller, long subject names broken into
    // rows and the qualification wrapped to the blank's lines. Off: every text
    // is drawn as it is (overflows are still reported).
    bool fitLongTexts = true;

    bool operator==(const TableOptions &o) const
    {
        return useExtraBottomRow == o.useExtraBottomRow && useExtraTopRow == o.useExtraTopRow &&
            attestationAfterSubjects == o.attestationAfterSubjects && fitLongTexts == o.fitLongTexts;
    }
    bool operator!=(const TableOptions &o) const { return !(*this == o); }
};

// What the user is looking at and how: the one place these values live.
// Actions and widgets follow the change signals and write through the setters;
// none of them is read back as the value.
class ViewState : public QObject
{
    Q_OBJECT

public:
    explicit ViewState(QObject *parent = nullptr);

    // Index of the selected graduate, -1 when none.
    int currentRow() const { return m_currentRow; }
    // The outer side (pages 1 and 4) is shown rather than the inner spread.
    bool backSide() const { return m_backSide; }
    const PartSwitches &parts() const { return m_parts; }
    const TableOptions &tableOptions() const { return m_tableOptions; }
    // The grey imitation of the pre-printed blank is shown under the data.
    bool blankShown() const { return m_blankShown; }
    // The layout differs from what was last opened or saved.
    bool layoutModified() const { return m_layoutModified; }

public slots:
    void setCurrentRow(int row);
    void setBackSide(bool back);
    void setParts(const PartSwitches &parts);
    void setTableOptions(const TableOptions &options);
    void setBlankShown(bool shown);
    void setLayoutModified(bool modified);

signals:
    void currentRowChanged(int row);
    void backSideChanged(bool back);
    void partsChanged(const PartSwitches &parts);
    void tableOptionsChanged(const TableOptions &options);
    void blankShownChanged(bool shown);
    void layoutModifiedChanged(bool modified);

private:
    int m_currentRow = -1;
    bool m_backSide = false;
    PartSwitches m_parts;
    TableOptions m_tableOptions;
    bool m_blankShown = true;
    bool m_layoutModified = false;
};
