// A bare Qt main window with the editor's widgets and the same Japanese texts, and nothing else:
// the menus, the toolbar with its buttons and the two count labels, the status bar with its
// panes, the docked limit panel with its boxes and message line, the text widget. What the
// editor's start is held against in bench_start.

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace {

// One menu entry. A null text has to be told from a real one before it is converted, which AddMenu
// does first.
struct Item {
    const char* text; // null: a separator
    bool enabled = true;
};

// Fills one menu in the order of the list. The actions are connected to nothing, and the part of a
// text after a tab is only drawn in the shortcut column, so no key is bound by it.
void AddMenu(QMenuBar& bar, const char* title, std::initializer_list<Item> items) {
    QMenu* menu = bar.addMenu(QString::fromUtf8(title));
    for (const Item& item : items) {
        if (!item.text) {
            menu->addSeparator();
            continue;
        }
        menu->addAction(QString::fromUtf8(item.text))->setEnabled(item.enabled);
    }
}

// A grey button picture with a coloured square whose place and hue follow n. For n = 9 the hue is
// 0 again, as for n = 0, but the square starts at x = 8 instead of 4, so the 16 pictures used here
// all differ. Needs a running QApplication, as any QPixmap does.
QIcon Picture(int n) {
    QPixmap pixmap(33, 32);
    pixmap.fill(QColor(192, 192, 192));
    QPainter painter(&pixmap);
    painter.fillRect(4 + n % 5, 4, 24, 24, QColor::fromHsv(n * 40 % 360, 200, 200));
    return QIcon(pixmap);
}

// The label is a plain child of its parent, not an item of the toolbar's layout, so it stays where
// setGeometry puts it. With x = 400 and a width of 100, the next label at 502 leaves a gap of 2
// pixels. The parent deletes it.
QLabel* CountLabel(QWidget* parent, const char* text, int x) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setGeometry(x, 3, 100, 31);
    label->setStyleSheet(QStringLiteral("color: blue"));
    return label;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QString::fromUtf8("無題 - カウンテラ"));
    window.resize(675, 370);
    // 675 is the width given to resize above, so the two must change together. On a screen 1920
    // pixels wide the window starts at x = 1245.
    window.move(window.screen()->geometry().width() - 675, 0);

    QMenuBar& menus = *window.menuBar();
    AddMenu(menus, "ファイル(&F)",
            {{"新規作成\tCtrl+N(&N)"},
             {"開く...\tCtrl+O(&O)"},
             {"上書き保存\tCtrl+S(&S)"},
             {"名前を付けて保存(&A)..."},
             {nullptr},
             {"印刷...\tCtrl+P(&P)"},
             {"印刷プレビュー(&V)"},
             {"プリンタの設定(&R)..."},
             {nullptr},
             {"最近使ったファイル", false},
             {nullptr},
             {"アプリケーションの終了(&X)"}});
    AddMenu(menus, "編集(&E)",
            {{"元に戻す\tCtrl+Z(&U)"},
             {nullptr},
             {"切り取り\tCtrl+X(&T)"},
             {"コピー\tCtrl+C(&C)"},
             {"貼り付け\tCtrl+V(&P)"},
             {"すべてコピー\tCtrl+A(&A)"}});
    AddMenu(menus, "表示(&V)", {{"ツール バー(&T)"}, {"ステータス バー(&S)"}});
    AddMenu(menus, "ヘルプ(&H)", {{"バージョン情報 ranvel(&A)..."}});

    QToolBar& tools = *window.addToolBar(QString());
    tools.setMovable(false);
    tools.setIconSize(QSize(33, 32));
    const char* tips[] = {"新規ファイル", "開く",  "保存", nullptr,          "切り取り", "保存",
                          "貼り付け",     nullptr, "印刷", "バージョン情報", ""};
    // Runs on through both loops. A separator takes no number, so the nine buttons with tips get
    // pictures 0 to 8 and the seven disabled ones get 9 to 15.
    int picture = 0;
    for (const char* tip : tips) {
        if (!tip)
            tools.addSeparator();
        else
            tools.addAction(Picture(picture++), QString::fromUtf8(tip));
    }
    for (int n = 0; n < 7; ++n)
        tools.addAction(Picture(picture++), QString())->setEnabled(false);
    CountLabel(&tools, "半角= 0", 400);
    CountLabel(&tools, "全角= 0", 502);

    QStatusBar& status = *window.statusBar();
    status.showMessage(QString::fromUtf8("レディ"));
    // Permanent widgets stay at the right end and are not covered by the message shown above.
    for (const char* pane : {"CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(QString::fromLatin1(pane));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        status.addPermanentWidget(label);
    }

    auto* dock = new QDockWidget(&window);
    // An empty widget in place of the title bar leaves the panel without a caption or its buttons.
    dock->setTitleBarWidget(new QWidget(dock));
    auto* panel = new QWidget(dock);
    // Made with the panel as its parent, the layout is installed on it, and the widgets added
    // below become the panel's children although they are created without a parent.
    auto* row = new QHBoxLayout(panel);
    row->addWidget(new QLabel(QString::fromUtf8("半角")));
    auto* limit = new QComboBox;
    limit->setEditable(true);
    for (const char* n : {"10", "20", "30", "50", "100", "200", "400", "800", "1000"})
        limit->addItem(QString::fromLatin1(n));
    // Changes only the edit field. The first item added became the current one, so without this
    // the box would show 10.
    limit->setEditText(QStringLiteral("50"));
    row->addWidget(limit);
    row->addWidget(new QLabel(QString::fromUtf8("文字で")));
    auto* mode = new QComboBox;
    mode->addItems({QString::fromUtf8("警告する"), QString::fromUtf8("停止する")});
    row->addWidget(mode);
    auto* message = new QLabel;
    message->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    message->setAutoFillBackground(true);
    message->setMinimumWidth(360);
    // The stretch of 1 gives the message line all the width the other widgets leave over, beyond
    // its minimum of 360.
    row->addWidget(message, 1);
    dock->setWidget(panel);
    window.addDockWidget(Qt::BottomDockWidgetArea, dock);

    auto* text = new QPlainTextEdit;
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    window.setCentralWidget(text);
    text->setFocus();

    window.show();
    return app.exec();
}
