#pragma once
// The application's resources and their ids. The standard command ids are the framework's, in
// platform/CommandIds.h; the program's own are here.

#include "platform/CommandIds.h"
#include "platform/ResourceTables.h"

// The menu, accelerators, icon, toolbar, bitmap and document-template string share one id.
inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDR_DOCUMENT_ICON = 129;
inline constexpr UINT IDD_LIMIT_PANEL = 9;
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT VS_VERSION_INFO = 1;

// Controls of the limit panel.
inline constexpr int IDC_LIMIT_CHARS = 1000;
inline constexpr int IDC_LIMIT_MESSAGE = 1001;
inline constexpr int IDC_LIMIT_MODE = 1002;
// The count labels on the toolbar.
inline constexpr int IDC_HALF_COUNT = 2049;
inline constexpr int IDC_FULL_COUNT = 2050;
// Controls that no code reaches.
inline constexpr int IDC_STATIC = -1;

inline constexpr UINT IDS_STARTUP_FAILED = 100;
// Asked before Save replaces a file that another program changed since it was opened; "%1" is
// its path.
inline constexpr UINT IDS_FILE_CHANGED = 101;

// Select the whole text and copy it: the program's own command.
inline constexpr UINT ID_EDIT_COPY_ALL = 32779;
// The seven toolbar buttons under the count labels: no handler, no menu item, no string.
inline constexpr UINT ID_TOOLBAR_PLACEHOLDER_FIRST = 32772;
inline constexpr UINT ID_TOOLBAR_PLACEHOLDER_LAST = 32778;

const res::ResourceSet& AppResources();
