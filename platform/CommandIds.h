#pragma once
// The framework's standard ids: commands, bars, indicators and the framework's own strings.
// The layer and the application both use these, so a command, its menu item, its button and its
// prompt meet on one number.

#include "platform/text/WinTypes.h"

// Dialog results and the standard buttons of a dialog.
inline constexpr UINT IDOK = 1;
inline constexpr UINT IDCANCEL = 2;

// A status-bar pane without a text of its own, and a toolbar separator.
inline constexpr UINT ID_SEPARATOR = 0;

// File commands.
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_CLOSE = 57602;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_SAVE_AS = 57604;
inline constexpr UINT ID_FILE_PAGE_SETUP = 57605;
inline constexpr UINT ID_FILE_PRINT_SETUP = 57606;
inline constexpr UINT ID_FILE_PRINT = 57607;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr UINT ID_FILE_MRU_FILE1 = 57616;
inline constexpr UINT ID_FILE_MRU_FILE2 = 57617;
inline constexpr UINT ID_FILE_MRU_FILE3 = 57618;
inline constexpr UINT ID_FILE_MRU_FILE4 = 57619;
inline constexpr UINT ID_FILE_MRU_FILE16 = 57631;
inline constexpr UINT ID_FILE_MRU_FIRST = ID_FILE_MRU_FILE1;
inline constexpr UINT ID_FILE_MRU_LAST = ID_FILE_MRU_FILE16;

// Edit commands.
inline constexpr UINT ID_EDIT_CLEAR = 57632;
inline constexpr UINT ID_EDIT_CLEAR_ALL = 57633;
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_CUT = 57635;
inline constexpr UINT ID_EDIT_FIND = 57636;
inline constexpr UINT ID_EDIT_PASTE = 57637;
inline constexpr UINT ID_EDIT_REPEAT = 57640;
inline constexpr UINT ID_EDIT_REPLACE = 57641;
inline constexpr UINT ID_EDIT_SELECT_ALL = 57642;
inline constexpr UINT ID_EDIT_UNDO = 57643;
inline constexpr UINT ID_EDIT_REDO = 57644;

// Window, application and pane commands.
inline constexpr UINT ID_WINDOW_SPLIT = 57653;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_NEXT_PANE = 57680;
inline constexpr UINT ID_PREV_PANE = 57681;

// The bars' window ids double as the View menu's show/hide commands.
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT ID_VIEW_TOOLBAR = AFX_IDW_TOOLBAR;
inline constexpr UINT ID_VIEW_STATUS_BAR = AFX_IDW_STATUS_BAR;

// Status-bar indicators; each id is also the string id of the indicator's text.
inline constexpr UINT ID_INDICATOR_EXT = 0xE700;
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;
inline constexpr UINT ID_INDICATOR_OVR = 0xE704;
inline constexpr UINT ID_INDICATOR_REC = 0xE705;

// The application name and the idle text of the status bar's message pane.
inline constexpr UINT AFX_IDS_APP_TITLE = 57344;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;

// Prompts of the window's system menu.
inline constexpr UINT AFX_IDS_SCSIZE = 61184;
inline constexpr UINT AFX_IDS_SCMOVE = 61185;
inline constexpr UINT AFX_IDS_SCMINIMIZE = 61186;
inline constexpr UINT AFX_IDS_SCMAXIMIZE = 61187;
inline constexpr UINT AFX_IDS_SCNEXTWINDOW = 61188;
inline constexpr UINT AFX_IDS_SCPREVWINDOW = 61189;
inline constexpr UINT AFX_IDS_SCCLOSE = 61190;
inline constexpr UINT AFX_IDS_SCRESTORE = 61202;
inline constexpr UINT AFX_IDS_SCTASKLIST = 61203;

// The framework's own English captions and messages.
inline constexpr UINT AFX_IDS_OPENFILE = 61440;  // "Open"
inline constexpr UINT AFX_IDS_SAVEFILE = 61441;  // "Save As"
inline constexpr UINT AFX_IDS_ALLFILTER = 61442; // "All Files (*.*)"
inline constexpr UINT AFX_IDS_UNTITLED = 61443;  // "Untitled"
inline constexpr UINT AFX_IDS_PREVIEW_CLOSE = 61445;
inline constexpr UINT AFX_IDS_FAILED_TO_OPEN_DOC = 61697;
inline constexpr UINT AFX_IDS_FAILED_TO_SAVE_DOC = 61698;
inline constexpr UINT AFX_IDS_ASK_TO_SAVE = 61699; // "%1" is the document's name
inline constexpr UINT AFX_IDS_FAILED_TO_CREATE_DOC = 61700;
inline constexpr UINT AFX_IDS_FILE_TOO_LARGE = 61701;
inline constexpr UINT AFX_IDS_FAILED_TO_START_PRINT = 61702;
inline constexpr UINT AFX_IDS_UNREG_DONE = 61707;

// File errors, one per cause; "%1" is the file's name.
inline constexpr UINT AFX_IDS_FILE_GENERIC = 61857;
inline constexpr UINT AFX_IDS_FILE_NOT_FOUND = 61858;
inline constexpr UINT AFX_IDS_FILE_BAD_PATH = 61859;
inline constexpr UINT AFX_IDS_FILE_TOO_MANY_OPEN = 61860;
inline constexpr UINT AFX_IDS_FILE_ACCESS_DENIED = 61861;
inline constexpr UINT AFX_IDS_FILE_INVALID_FILE = 61862;
inline constexpr UINT AFX_IDS_FILE_REMOVE_CURRENT = 61863;
inline constexpr UINT AFX_IDS_FILE_DIR_FULL = 61864;
inline constexpr UINT AFX_IDS_FILE_BAD_SEEK = 61865;
inline constexpr UINT AFX_IDS_FILE_HARD_IO = 61866;
inline constexpr UINT AFX_IDS_FILE_SHARING = 61867;
inline constexpr UINT AFX_IDS_FILE_LOCKING = 61868;
inline constexpr UINT AFX_IDS_FILE_DISK_FULL = 61869;
inline constexpr UINT AFX_IDS_FILE_EOF = 61870;
// A file that ended before its length was read.
inline constexpr UINT AFX_IDS_UNEXPECTED_FORMAT = 61728;
