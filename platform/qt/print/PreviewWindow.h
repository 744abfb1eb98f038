#pragma once
// The print preview on Qt: the layer's preview model (platform/native/Preview.h) drawn, with its
// bar of buttons and its status line; the pages are drawn by the view's own printing, in the
// printer's units, scaled to the screen. Clicks and the pointer go to the model.

#include <functional>
#include <vector>

#include <QDialog>

#include "platform/native/Preview.h"

class QLabel;
class QPainter;
class QScrollArea;
class QToolButton;

namespace platform::qt {

class PreviewCanvas;

class PreviewWindow : public QDialog {
public:
    // drawPage(painter, n) draws page n (from 1) in the job's device units, on pages of the
    // model's geometry. Accepted when the model's Print ended it.
    PreviewWindow(platform::native::PreviewModel& model,
                  std::function<void(QPainter&, int)> drawPage, QWidget* parent);
    ~PreviewWindow() override;

    // For the canvas.
    const platform::native::PreviewModel& Model() const { return m_model; }
    void DrawPage(QPainter& painter, int page) const { m_drawPage(painter, page); }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    using Button = platform::native::PreviewModel::Button;
    void Click(Button button);
    void Update();

    platform::native::PreviewModel& m_model;
    std::function<void(QPainter&, int)> m_drawPage;
    std::vector<std::pair<Button, QToolButton*>> m_buttons;
    QScrollArea* m_scroll = nullptr;
    PreviewCanvas* m_canvas = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace platform::qt
