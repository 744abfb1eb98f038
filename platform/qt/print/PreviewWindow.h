#pragma once
// The print preview: the pages as they print, one or two side by side, with the framework's
// preview bar (Print, Next Page, Prev Page, One Page / Two Page, Zoom In, Zoom Out, Close) and a
// status line that shows the pages and the prompt of the button under the pointer. The pages are
// drawn by the view's own printing, in the printer's units, scaled to the screen.

#include <functional>
#include <string_view>

#include <QDialog>
#include <QPointer>
#include <QSizeF>

#include "platform/qt/print/PrintNative.h"

class QLabel;
class QScrollArea;
class QToolButton;

namespace platform::qt {

class PreviewCanvas;

class PreviewWindow : public QDialog {
public:
    // drawPage(painter, n) draws page n (from 1) in the job's device units, on pages of the
    // geometry; closePrompt is the Close button's command string (prompt, line break, tooltip).
    PreviewWindow(const PageGeometry& geometry, int pageCount, int pagesShown,
                  std::function<void(QPainter&, int)> drawPage, std::string_view closePrompt,
                  QWidget* parent);
    ~PreviewWindow() override;

    int PageCount() const { return m_pageCount; }
    int CurrentPage() const { return m_currentPage; }
    int PagesShown() const { return m_pagesShown; }
    bool PagesSwitched() const { return m_switched; }
    int ZoomLevel() const { return m_zoom; } // 0: the whole page(s) in the window
    QString PageText() const;
    // The bar's buttons by name: "print", "next", "prev", "pages", "zoomin", "zoomout", "close".
    QToolButton* Button(std::string_view name) const;
    QString StatusText() const;

    // The paper, width and height.
    QSizeF PaperMillimetres() const {
        return m_geometry.paper.size() * m_geometry.MillimetresPerUnit();
    }

    // For the canvas.
    const PageGeometry& Geometry() const { return m_geometry; }
    void DrawPage(QPainter& painter, int page) const { m_drawPage(painter, page); }

protected:
    bool event(QEvent* e) override;

private:
    QToolButton* AddButton(const char* name, const QString& text, const QString& shortcut);
    void Update();
    void SetPage(int page);

    PageGeometry m_geometry;
    int m_pageCount;
    int m_currentPage = 1;
    int m_pagesShown;
    bool m_switched = false;
    int m_zoom = 0;
    std::function<void(QPainter&, int)> m_drawPage;
    QString m_statusPrompt;
    std::vector<QToolButton*> m_buttons;
    QScrollArea* m_scroll = nullptr;
    PreviewCanvas* m_canvas = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace platform::qt
