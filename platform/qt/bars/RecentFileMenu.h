#pragma once
// The recent-file items of the File menu: the grey placeholder while the list is empty, else one
// numbered item per file in its place, "&1 path" to "&4 path", with the paths shortened as a
// Linux program shows them.

#include <functional>
#include <span>
#include <string>

#include <QString>

#include "platform/native/Window.h"
#include "platform/text/WinTypes.h"

class QAction;
class QMenu;

namespace platform::qt {

// A path for a menu: the home folder as "~", a long middle elided, the file's name whole, and
// "&" doubled so that it is no mnemonic.
QString ShortPathForMenu(const QString& path, const QString& home, int maxChars = 60);

// Makes the items of menu from the placeholder on: the first takes the placeholder's place and
// id ID_FILE_MRU_FILE1, the others follow it with the next ids, each with its file's prompt;
// makeItem creates one with its command wired, before a given action.
void UpdateRecentFileItems(QMenu& menu, QAction& placeholder, const QString& placeholderText,
                           std::span<const native::WindowOwner::RecentFile> files,
                           const std::function<QAction*(UINT id, QAction* before)>& makeItem);

} // namespace platform::qt
