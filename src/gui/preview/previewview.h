#pragma once

#include "core/layout/blanklayout.h"
#include "core/render/devicemapping.h"
#include "core/render/renderer.h"

#include <QFont>
#include <QWidget>

class PreviewLayer;
class QPlainTextEdit;
class QScrollArea;
class ViewState;
struct Document;

// The preview of the side shown: a scroll box holding the panel with the grey
// blank below and the graduate's data above, at a zoom that follows the
// window and the mouse wheel. It reads the document and the view state and
// follows their changes; what the user types into the attestation entry field
// goes out as a signal, for the owner of the document to store.
class PreviewView : public QWidget
{
    Q_OBJECT

public:
    PreviewView(const Document &document, const ViewState *view, QWidget *parent = nullptr);

    // The panel under both layers; layout line items live on it and take
    // their pixels from mapping().
    QWidget *panel() const { return m_panel; }
    PreviewLayer *blankLayer() const { return m_blankLayer; }
    PreviewLayer *dataLayer() const { return m_dataLayer; }
    QScrollArea *scrollArea() const { return m_scrollArea; }

    const PreviewMapping &mapping() const { return m_mapping; }
    DeviceMapping deviceMapping() const;
    float zoom() const { return m_mapping.zoomFactor(); }
    // "Масштаб 150%" for the zoom factor 1.5.
    QString zoomText() const;

    // The side shown of the selected graduate, with the switches and options in force.
    RenderRequest renderRequest() const;
    // What the last table of subjects drawn on the preview found.
    const RenderResult &lastRender() const { return m_lastRender; }
    bool entryFieldShown() const { return m_entryFieldShown; }

    // The panel that fits a scroll box's client area, keeping the page's proportions.
    static QSize fitPanelSize(const QSize &client, int pageWidth, int pageHeight);

    // Ctrl + wheel zooms over every control of `area`'s window that lies in
    // `area`, not only over the preview.
    void watchWheelIn(QWidget *area);

    // A school line while it is typed: the text drawn before is wiped, the
    // new one drawn, nothing else touched.
    void drawTypedSchoolLine(LineId line, const QString &previous, const QString &text);
    void eraseSchoolLines();

public slots:
    // Draws the data of the side shown afresh; every change of data ends here.
    void redraw();
    // The panel's size and the grey blank of the side shown.
    void rebuildBlank();
    // Both layers reset to the panel, then the blank; a redraw follows every call.
    void rebuild();
    // Sets the zoom factor, then rebuilds and redraws.
    void setZoom(float zoom);
    // One wheel notch up or down; the zoom never goes below three steps.
    void zoomIn();
    void zoomOut();
    // Fits the page to the scroll box, rebuilds and redraws; returns the zoom factor.
    float fitToWindow();

signals:
    // The scale changed: items placed on the panel must take their new pixels.
    void zoomChanged(float zoom);
    // A left press on the data, before the entry field answers it.
    void dataLayerPressed();
    void contextMenuRequested(const QPoint &globalPos);
    // The entry field was closed with these lines for the current graduate;
    // a redraw follows.
    void attestationLinesEntered(const QStringList &lines);
    void redrawn();
    void blankRebuilt();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyZoom();
    void zoomByNotches(int notches);
    void scheduleRefit();
    void showSide(bool back);
    void showBlank(bool shown);
    void answerPress();
    QSize pageSizeInPixels() const;
    void setPanelSize(const QSize &size);
    void watchWheel(QWidget *widget);
    bool wheelTurned(QObject *watched, QEvent *event);

    const Document &m_document;
    const ViewState *m_view;
    PreviewMapping m_mapping;
    RenderResult m_lastRender;
    // The data layer's font carries over from one drawing to the next.
    QFont m_dataLayerFont = QFont(QStringLiteral("Times New Roman"));

    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_panel = nullptr;
    PreviewLayer *m_blankLayer = nullptr;
    PreviewLayer *m_dataLayer = nullptr;
    QPlainTextEdit *m_entryField = nullptr;
    bool m_entryFieldShown = false;

    bool m_fitted = false;
    bool m_refitPending = false;
    int m_wheelRemainder = 0;
    const QEvent *m_lastWheel = nullptr;
    quint64 m_lastWheelTime = 0;
};
