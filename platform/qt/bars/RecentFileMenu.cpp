/*
 * Keeps the recent file entries of a menu in step with the file list. The placeholder item is
 * reused for the first file, while those for further files are deleted and made anew on each
 * update; without files it shows its own text again.
 */
#include "platform/qt/bars/RecentFileMenu.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include "platform/CommandIds.h"
#include "platform/qt/window/QtText.h"
#include "platform/qt/window/RunningResources.h"

namespace platform::qt {

QString ShortPathForMenu(const QString& path, const QString& home, int maxChars) {
    QString shown = path;
    // The slash is part of the test so that a home of /home/ann does not match /home/anna.
    if (!home.isEmpty() && home != QStringLiteral("/") &&
        (shown == home || shown.startsWith(home + u'/')))
        shown = u'~' + shown.mid(home.size());
    if (shown.size() > maxChars) {
        const qsizetype slash = shown.lastIndexOf(u'/');
        const qsizetype nameLength = shown.size() - slash - 1;
        // With maxChars 20 and a name of 5, tail is 9 and head 10, which makes 20 with the
        // ellipsis. A name of 25 makes head negative, and the whole name follows the ellipsis,
        // past the limit.
        const qsizetype tail = std::max<qsizetype>(nameLength + 1, (maxChars - 1) / 2);
        const qsizetype head = maxChars - 1 - tail;
        shown = head > 0 ? shown.left(head) + u'…' + shown.right(tail) : u'…' + shown.mid(slash);
    }
    // Done after shortening, so that a doubled ampersand is neither counted nor cut in two.
    shown.replace(u'&', QStringLiteral("&&"));
    return shown;
}

void UpdateRecentFileItems(QMenu& menu, QAction& placeholder, const QString& placeholderText,
                           std::span<const native::WindowOwner::RecentFile> files,
                           const std::function<QAction*(UINT id, QAction* before)>& makeItem) {
    for (QAction* action : menu.actions()) {
        const UINT id = action->data().toUInt();
        if (id > ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
            menu.removeAction(action);
            delete action;
        }
    }
    const QList<QAction*> actions = menu.actions();
    const qsizetype at = actions.indexOf(&placeholder);
    // Looked up after the deletions, so that it is no deleted item. Inserting each new item before
    // it keeps them in order.
    QAction* after = at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;
    if (files.empty()) {
        placeholder.setText(placeholderText);
        return;
    }
    const QString home = QDir::homePath();
    const std::size_t count =
        std::min<std::size_t>(files.size(), ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const UINT id = ID_FILE_MRU_FIRST + static_cast<UINT>(i);
        QAction* item = i == 0 ? &placeholder : makeItem(id, after);
        item->setText(QStringLiteral("&%1 ").arg(i + 1) +
                      ShortPathForMenu(FromPath(files[i].path), home));
        item->setStatusTip(ToQString(files[i].prompt));
    }
}

} // namespace platform::qt
