#pragma once
// A bare QPlainTextEdit set up as the view's edit (font, wrapping, scroll bars, tab stops, frame,
// size), so that what the benchmarks set beside the editor lays out the same text alike.

#include <QPlainTextEdit>
#include <QSize>

namespace bench {

inline void MatchTheEditsLook(QPlainTextEdit& bare, const QPlainTextEdit& edit, QSize size) {
    bare.setFont(edit.font());
    bare.setLineWrapMode(edit.lineWrapMode());
    bare.setWordWrapMode(edit.wordWrapMode());
    bare.setVerticalScrollBarPolicy(edit.verticalScrollBarPolicy());
    bare.setHorizontalScrollBarPolicy(edit.horizontalScrollBarPolicy());
    bare.setTabStopDistance(edit.tabStopDistance());
    bare.setFrameStyle(edit.frameStyle());
    bare.resize(size);
}

} // namespace bench
