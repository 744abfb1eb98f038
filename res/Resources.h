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
// The parts of the form pane's text.
inline constexpr UINT IDS_FORM_CP932 = 101;
inline constexpr UINT IDS_FORM_UTF8 = 102;
inline constexpr UINT IDS_FORM_UTF8_BOM = 103;
inline constexpr UINT IDS_FORM_LF = 104;
// Why a file kept its bytes or its line ends as they stand: %1 a line (for the last, the longest
// text), %2 a character.
inline constexpr UINT IDS_KEPT_NOT_UTF8 = 105;
inline constexpr UINT IDS_KEPT_MISSING_CHARACTER = 106;
inline constexpr UINT IDS_KEPT_APPROXIMATE_CHARACTER = 107;
inline constexpr UINT IDS_KEPT_STRAY_CR = 108;
inline constexpr UINT IDS_KEPT_TOO_LONG_WITH_CR_LF = 109;
// A UTF-8 document whose text holds a byte that is no character, on line %1.
inline constexpr UINT IDS_UTF8_UNWRITABLE = 110;
// Asked before Save replaces a file that another program changed since it was opened; "%1" is
// its path.
inline constexpr UINT IDS_FILE_CHANGED = 111;

// Select the whole text and copy it: the program's own command.
inline constexpr UINT ID_EDIT_COPY_ALL = 32779;
// The status-bar pane with the file's form (encoding and line ends); its string is its prompt.
inline constexpr UINT ID_INDICATOR_FORM = 32780;
// The seven toolbar buttons under the count labels: no handler, no menu item, no string.
inline constexpr UINT ID_TOOLBAR_PLACEHOLDER_FIRST = 32772;
inline constexpr UINT ID_TOOLBAR_PLACEHOLDER_LAST = 32778;

const res::ResourceSet& AppResources();
// The version information of ranvel-count, the other program.
const res::VersionInfo& CounterVersion();
