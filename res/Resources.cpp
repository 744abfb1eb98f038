/*
 * Builds the program's menus, keys, toolbar, dialogs, strings and version data as constant tables
 * and hands them out by reference. Small tables are gathered into larger ones, each declared
 * before the one that names it, up to kResources at the end. The tables meet through their ids: a
 * command's id in a menu, an accelerator or the toolbar is also the key of its prompt in the
 * string table. Japanese texts are converted to code page 932 during compilation, so no conversion
 * is left for run time.
 */
#include "res/Resources.h"

#include "platform/text/Literal.h"
#include "res/EncodedArt.h"

namespace {

using namespace res;

// A Japanese text, written readably and stored as code page 932 bytes with static lifetime.
template <cp932::Utf8Literal S> inline constexpr auto kText = cp932::ToCp932<S>();
// Each distinct literal has its own kText object with static storage, and the view points into it,
// so the tables can keep the view for the whole run. Texts of plain ASCII are written without
// Text, as their bytes are the same in code page 932.
template <cp932::Utf8Literal S> consteval std::string_view Text() {
    return kText<S>.View();
}

// Window, dialog and control styles, as the templates store them.
namespace style {
// The WS_ styles fill the upper 16 bits and hold for windows of different classes. The BS_, CBS_,
// SS_ and DS_ values share the lower 16, and their meaning depends on the window's class: 3 is
// CBS_DROPDOWNLIST on a combo box and SS_ICON on a static control.
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
// Two bits together, WS_BORDER (0x00800000) and WS_DLGFRAME (0x00400000), so a test for a caption
// must compare both.
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
// On a control this bit starts a group and the next one makes a tab stop; on a top-level window
// the same two bits mean the minimize and maximize boxes.
inline constexpr std::uint32_t WS_GROUP = 0x00020000;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
// Belongs in the separate extended-style field. Mixed into the ordinary styles of a static
// control, the same value would mean SS_CENTERIMAGE.
inline constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x0200;
// Together with DS_SETFONT this makes 0x0048, the system's DS_SHELLFONT, which the limit panel
// uses with "MS Shell Dlg".
inline constexpr std::uint32_t DS_FIXEDSYS = 0x0008;
inline constexpr std::uint32_t DS_SETFONT = 0x0040;
inline constexpr std::uint32_t DS_MODALFRAME = 0x0080;
// Zero, so combining it changes nothing; it only names the kind of button in the table.
inline constexpr std::uint32_t BS_PUSHBUTTON = 0x0000;
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x0001;
// The two combo box kinds are numbers in the lowest bits, not flags to add up: DROPDOWN has an
// edit field to type in, DROPDOWNLIST allows only a choice from the list.
inline constexpr std::uint32_t CBS_DROPDOWN = 0x0002;
inline constexpr std::uint32_t CBS_DROPDOWNLIST = 0x0003;
inline constexpr std::uint32_t SS_LEFT = 0x0000;
inline constexpr std::uint32_t SS_ICON = 0x0003;
// Shows an ampersand in the text as it is, instead of underlining the letter after it.
inline constexpr std::uint32_t SS_NOPREFIX = 0x0080;
inline constexpr std::uint32_t SS_CENTERIMAGE = 0x0200;
} // namespace style

inline constexpr std::uint8_t DEFAULT_CHARSET = 1;
// The Win32 message itself is 0x0143, so this value cannot be sent to a combo box as it stands.
inline constexpr std::uint16_t CB_ADDSTRING_INIT = 0x0403; // the resource's code for CB_ADDSTRING

// Menu 128. A key text follows the tab, and the mnemonic follows the key text.
constexpr MenuItem kFileMenu[] = {
    {ID_FILE_NEW, Text<"新規作成\tCtrl+N(&N)">()},
    {ID_FILE_OPEN, Text<"開く...\tCtrl+O(&O)">()},
    {ID_FILE_SAVE, Text<"上書き保存\tCtrl+S(&S)">()},
    {ID_FILE_SAVE_AS, Text<"名前を付けて保存(&A)...">()},
    {0, {}, MF_SEPARATOR},
    {ID_FILE_PRINT, Text<"印刷...\tCtrl+P(&P)">()},
    {ID_FILE_PRINT_PREVIEW, Text<"印刷プレビュー(&V)">()},
    {ID_FILE_PRINT_SETUP, Text<"プリンタの設定(&R)...">()},
    {0, {}, MF_SEPARATOR},
    // Stands for the recent files; replaced by them at run time.
    {ID_FILE_MRU_FILE1, Text<"最近使ったファイル">(), MF_GRAYED},
    {0, {}, MF_SEPARATOR},
    {ID_APP_EXIT, Text<"アプリケーションの終了(&X)">()},
};

// The letter after & is the mnemonic, and no two items of one menu share one: here U, T, C, P and
// A. The key names are only text; the keys themselves work through kAccels, so a changed key has
// to be changed in both places.
constexpr MenuItem kEditMenu[] = {
    {ID_EDIT_UNDO, Text<"元に戻す\tCtrl+Z(&U)">()},
    {0, {}, MF_SEPARATOR},
    {ID_EDIT_CUT, Text<"切り取り\tCtrl+X(&T)">()},
    {ID_EDIT_COPY, Text<"コピー\tCtrl+C(&C)">()},
    {ID_EDIT_PASTE, Text<"貼り付け\tCtrl+V(&P)">()},
    {ID_EDIT_COPY_ALL, Text<"すべてコピー\tCtrl+A(&A)">()},
};

constexpr MenuItem kViewMenu[] = {
    {ID_VIEW_TOOLBAR, Text<"ツール バー(&T)">()},
    {ID_VIEW_STATUS_BAR, Text<"ステータス バー(&S)">()},
};

constexpr MenuItem kHelpMenu[] = {
    {ID_APP_ABOUT, Text<"バージョン情報 ranvel(&A)...">()},
};

// A popup has no command, so its id is 0; MF_POPUP marks it and the last field names its items.
// The mnemonics F, E, V and H open the menus with Alt.
constexpr MenuItem kMenuBar[] = {
    {0, Text<"ファイル(&F)">(), MF_POPUP, kFileMenu},
    {0, Text<"編集(&E)">(), MF_POPUP, kEditMenu},
    {0, Text<"表示(&V)">(), MF_POPUP, kViewMenu},
    {0, Text<"ヘルプ(&H)">(), MF_POPUP, kHelpMenu},
};

constexpr Menu kMenus[] = {{IDR_MAINFRAME, kMenuBar}};

// Accelerator table 128, in the resource's order.
inline constexpr std::uint8_t kVirt = FVIRTKEY | FNOINVERT;
// Virtual-key codes for keys without a character. The letters in the table need no such names, as
// the virtual-key code of a letter is its capital's ASCII code: 'C' is 0x43.
inline constexpr std::uint16_t VK_BACK = 0x08;
inline constexpr std::uint16_t VK_INSERT = 0x2D;
inline constexpr std::uint16_t VK_DELETE = 0x2E;
inline constexpr std::uint16_t VK_F6 = 0x75;

// Modifiers must match exactly, so F6 and Shift+F6 can lead to different commands. Copy, Cut,
// Paste and Undo have two keys each, such as Ctrl+C and Ctrl+Insert. FLASTENTRY marks the end of
// the table and belongs on the last row alone: a row added after it must take the flag over.
constexpr Accel kAccels[] = {
    {kVirt | FCONTROL, 'C', ID_EDIT_COPY},
    {kVirt | FCONTROL, VK_INSERT, ID_EDIT_COPY},
    {kVirt | FSHIFT, VK_DELETE, ID_EDIT_CUT},
    {kVirt | FCONTROL, 'X', ID_EDIT_CUT},
    {kVirt | FCONTROL, 'V', ID_EDIT_PASTE},
    {kVirt | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
    {kVirt | FALT, VK_BACK, ID_EDIT_UNDO},
    {kVirt | FCONTROL, 'Z', ID_EDIT_UNDO},
    {kVirt | FCONTROL, 'N', ID_FILE_NEW},
    {kVirt | FCONTROL, 'O', ID_FILE_OPEN},
    {kVirt | FCONTROL, 'P', ID_FILE_PRINT},
    {kVirt | FCONTROL, 'S', ID_FILE_SAVE},
    {kVirt, VK_F6, ID_NEXT_PANE},
    {kVirt | FSHIFT, VK_F6, ID_PREV_PANE},
    {kVirt | FCONTROL | FLASTENTRY, 'A', ID_EDIT_COPY_ALL},
};

constexpr AccelTable kAccelTables[] = {{IDR_MAINFRAME, kAccels}};

// Toolbar 128: one image of bitmap 128 per button, in order; 0 is a separator.
constexpr std::uint16_t kToolbarItems[] = {
    ID_FILE_NEW,
    ID_FILE_OPEN,
    ID_FILE_SAVE,
    ID_SEPARATOR,
    ID_EDIT_CUT,
    ID_EDIT_COPY,
    ID_EDIT_PASTE,
    ID_SEPARATOR,
    ID_FILE_PRINT,
    ID_APP_ABOUT,
    ID_EDIT_COPY_ALL,
    // Blank and disabled; the count labels lie over them.
    ID_TOOLBAR_PLACEHOLDER_FIRST + 0,
    ID_TOOLBAR_PLACEHOLDER_FIRST + 1,
    ID_TOOLBAR_PLACEHOLDER_FIRST + 2,
    ID_TOOLBAR_PLACEHOLDER_FIRST + 3,
    ID_TOOLBAR_PLACEHOLDER_FIRST + 4,
    ID_TOOLBAR_PLACEHOLDER_FIRST + 5,
    ID_TOOLBAR_PLACEHOLDER_FIRST + 6,
};

// Separators use up no image, so the nine commands and seven placeholders take images 0 to 15;
// Cut, the fifth entry, has image 3. Adding or moving a button therefore means changing the bitmap
// in the same way.
constexpr Toolbar kToolbars[] = {{IDR_MAINFRAME, 33, 32, kToolbarItems}};

// Dialog template 9: the limit panel, a hidden child laid out as one phrase, "半角 [limit] 文字で
// [mode] [message]". The two hidden buttons make Enter and Esc commands the panel can swallow.
constexpr DialogItem kLimitPanelItems[] = {
    {IDOK, "button", "OK", 374, 0, 9, 14,
     style::WS_CHILD | style::WS_TABSTOP | style::BS_DEFPUSHBUTTON},
    {IDCANCEL, "button", Text<"キャンセル">(), 310, 1, 10, 14,
     style::WS_CHILD | style::WS_TABSTOP | style::BS_PUSHBUTTON},
    {IDC_LIMIT_CHARS,
     "combobox",
     {},
     23,
     4,
     35,
     63,
     style::WS_CHILD | style::WS_VISIBLE | style::WS_VSCROLL | style::WS_TABSTOP |
         style::CBS_DROPDOWN},
    {IDC_STATIC, "static", Text<"文字で">(), 59, 6, 24, 8,
     style::WS_CHILD | style::WS_VISIBLE | style::WS_GROUP | style::SS_LEFT |
         style::SS_CENTERIMAGE},
    {IDC_LIMIT_MESSAGE,
     "static",
     {},
     140,
     3,
     242,
     15,
     style::WS_CHILD | style::WS_VISIBLE | style::WS_GROUP | style::SS_LEFT | style::SS_CENTERIMAGE,
     style::WS_EX_CLIENTEDGE},
    {IDC_STATIC, "static", Text<"半角">(), 4, 6, 16, 8,
     style::WS_CHILD | style::WS_VISIBLE | style::WS_GROUP | style::SS_LEFT |
         style::SS_CENTERIMAGE},
    {IDC_LIMIT_MODE,
     "combobox",
     {},
     83,
     4,
     56,
     63,
     style::WS_CHILD | style::WS_VISIBLE | style::WS_VSCROLL | style::WS_TABSTOP |
         style::CBS_DROPDOWNLIST},
};

// Dialog template 100: the About box.
constexpr DialogItem kAboutItems[] = {
    {IDC_STATIC,
     "static",
     {},
     11,
     17,
     20,
     20,
     style::WS_CHILD | style::WS_VISIBLE | style::SS_ICON,
     0,
     IDR_MAINFRAME},
    {IDC_STATIC, "static", Text<"カウンテラ Version 1.0">(), 39, 14, 119, 8,
     style::WS_CHILD | style::WS_VISIBLE | style::WS_GROUP | style::SS_NOPREFIX},
    {IDC_STATIC, "static", "Copyright (C) 2026 ranvel", 45, 29, 119, 8,
     style::WS_CHILD | style::WS_VISIBLE | style::WS_GROUP},
    {IDOK, "button", "OK", 178, 7, 50, 16,
     style::WS_CHILD | style::WS_VISIBLE | style::WS_GROUP | style::WS_TABSTOP |
         style::BS_DEFPUSHBUTTON},
};

// Positions are in dialog units. The panel's parts lie side by side: 半角 from 4 to 20, the limit
// from 23 to 58, 文字で from 59 to 83, the mode from 83 to 139 and the message from 140 to 382,
// within a width of 383. A wider part pushes those after it. The height of 63 on the combo boxes
// covers the dropped list as well. The order of the items, not their position, decides the Tab
// order, which puts the limit before the mode.
constexpr DialogTemplate kDialogs[] = {
    {IDD_LIMIT_PANEL,
     0,
     0,
     383,
     21,
     style::WS_CHILD | style::WS_SYSMENU | style::DS_SETFONT | style::DS_FIXEDSYS,
     0,
     {},
     "MS Shell Dlg",
     8,
     400,
     false,
     DEFAULT_CHARSET,
     kLimitPanelItems},
    {IDD_ABOUTBOX, 0, 0, 235, 55,
     style::WS_POPUP | style::WS_CAPTION | style::WS_SYSMENU | style::DS_MODALFRAME |
         style::DS_SETFONT,
     0, Text<"バージョン情報 カウンテラ">(), "MS UI Gothic", 9, 0, false, DEFAULT_CHARSET,
     kAboutItems},
};

// The panel's lists, in the order the boxes show them.
constexpr DialogInit kLimitPanelInit[] = {
    {IDC_LIMIT_CHARS, CB_ADDSTRING_INIT, "10"},
    {IDC_LIMIT_CHARS, CB_ADDSTRING_INIT, "20"},
    {IDC_LIMIT_CHARS, CB_ADDSTRING_INIT, "30"},
    {IDC_LIMIT_CHARS, CB_ADDSTRING_INIT, "50"},
    {IDC_LIMIT_CHARS, CB_ADDSTRING_INIT, "100"},
    {IDC_LIMIT_CHARS, CB_ADDSTRING_INIT, "200"},
    {IDC_LIMIT_CHARS, CB_ADDSTRING_INIT, "400"},
    {IDC_LIMIT_CHARS, CB_ADDSTRING_INIT, "800"},
    {IDC_LIMIT_CHARS, CB_ADDSTRING_INIT, "1000"},
    {IDC_LIMIT_MODE, CB_ADDSTRING_INIT, Text<"警告する">()},
    {IDC_LIMIT_MODE, CB_ADDSTRING_INIT, Text<"停止する">()},
};

// Ties the list entries to their template; each entry finds its box by control id, so the ids must
// be those in kLimitPanelItems. Neither box has a sorting style, so the order of the entries gives
// their index: in the mode box 警告する is 0 and 停止する is 1. The limits are only suggestions, as that
// box also takes typed text.
constexpr DialogInitData kDialogInits[] = {{IDD_LIMIT_PANEL, kLimitPanelInit}};

// The string table, by ascending id. A command's string is its status-bar prompt, then after a
// line break its tooltip.
constexpr StringEntry kStrings[] = {
    {IDS_STARTUP_FAILED,
     Text<"デスクトップのサービスを開始できなかったため、カウンテラを起動できません。">()},
    {IDS_FORM_CP932, "CP932"},
    {IDS_FORM_UTF8, "UTF-8"},
    {IDS_FORM_UTF8_BOM, "UTF-8 BOM"},
    {IDS_FORM_LF, "LF"},
    {IDS_KEPT_NOT_UTF8,
     Text<"UTF-8 の BOM で始まりますが UTF-8 として正しくないため、バイトのまま開きました">()},
    {IDS_KEPT_MISSING_CHARACTER,
     Text<"%1 行目の %2 はコード ページ 932 にない文字のため、バイトのまま開きました "
          "(ここで編集すると文字コードが混ざります)">()},
    {IDS_KEPT_APPROXIMATE_CHARACTER,
     Text<"%1 行目の %2 はコード ページ 932 では別の文字になるため、バイトのまま開きました "
          "(ここで編集すると文字コードが混ざります)">()},
    {IDS_KEPT_STRAY_CR,
     Text<"%1 行目に CR があり、LF だけの改行ではないため、改行はそのままにしました">()},
    {IDS_KEPT_TOO_LONG_WITH_CR_LF,
     Text<"改行を CR LF にすると %1 バイトを超えるため、改行はそのままにしました">()},
    {IDS_UTF8_UNWRITABLE, Text<"%1 行目に文字でないバイトがあるため、UTF-8 では保存できません。"
                               "そのバイトを消してから保存してください。">()},
    {IDS_FILE_CHANGED, "%1 has been changed by another program since it was opened. Replace it "
                       "with this text?"},
    {IDR_MAINFRAME, Text<"カウンテラ\n\nranvel\n\n\nranvel.Document\nranvel.Document">()},
    // No line break: Copy All has a prompt but no tooltip.
    {ID_EDIT_COPY_ALL, Text<"すべてを選択して、クリップボードにコピー">()},
    {ID_INDICATOR_FORM,
     Text<"ファイルの文字コードと改行。保存もこの形式で書きます (空欄はコード ページ 932 と CR LF)"
          "\nファイルの形式">()},
    {AFX_IDS_APP_TITLE, Text<"カウンテラ">()},
    {AFX_IDS_IDLEMESSAGE, Text<"レディ">()},

    {ID_FILE_NEW, Text<"新規にファイルを作成\n新規ファイル">()},
    {ID_FILE_OPEN, Text<"既存のファイルを開く\n開く">()},
    {ID_FILE_CLOSE, Text<"作業中のファイルを閉じる\n閉じる">()},
    {ID_FILE_SAVE, Text<"作業中のファイルを上書きして保存\n保存">()},
    {ID_FILE_SAVE_AS, Text<"作業中のファイルを新しい名前で保存\n名前をつけて保存">()},
    {ID_FILE_PAGE_SETUP, Text<"印刷オプションの変更\nページ レイアウトの設定">()},
    {ID_FILE_PRINT_SETUP, Text<"プリンタおよび印刷オプションの変更\n印刷設定">()},
    {ID_FILE_PRINT, Text<"作業中のファイルを印刷\n印刷">()},
    {ID_FILE_PRINT_PREVIEW, Text<"印刷イメージを表示\n印刷プレビュー">()},
    {ID_FILE_MRU_FIRST + 0, Text<"指定のファイルを開く">()},
    {ID_FILE_MRU_FIRST + 1, Text<"指定のファイルを開く">()},
    {ID_FILE_MRU_FIRST + 2, Text<"指定のファイルを開く">()},
    {ID_FILE_MRU_FIRST + 3, Text<"指定のファイルを開く">()},
    {ID_FILE_MRU_FIRST + 4, Text<"指定のファイルを開く">()},
    {ID_FILE_MRU_FIRST + 5, Text<"指定のファイルを開く">()},
    {ID_FILE_MRU_FIRST + 6, Text<"指定のファイルを開く">()},
    {ID_FILE_MRU_FIRST + 7, Text<"指定のファイルを開く">()},
    {ID_FILE_MRU_FIRST + 8, Text<"指定のファイルを開く">()},
    {ID_FILE_MRU_FIRST + 9, Text<"指定のファイルを開く">()},
    {ID_FILE_MRU_FIRST + 10, Text<"指定のファイルを開く">()},
    {ID_FILE_MRU_FIRST + 11, Text<"指定のファイルを開く">()},
    {ID_FILE_MRU_FIRST + 12, Text<"指定のファイルを開く">()},
    {ID_FILE_MRU_FIRST + 13, Text<"指定のファイルを開く">()},
    {ID_FILE_MRU_FIRST + 14, Text<"指定のファイルを開く">()},
    {ID_FILE_MRU_FIRST + 15, Text<"指定のファイルを開く">()},
    {ID_EDIT_CLEAR, Text<"選択範囲を消去\n消去">()},
    {ID_EDIT_CLEAR_ALL, Text<"すべて消去\nすべて消去">()},
    // The tooltip reads "保存", like Save's.
    {ID_EDIT_COPY, Text<"選択範囲をコピーしてクリップボードに保存\n保存">()},
    {ID_EDIT_CUT, Text<"選択範囲を切り取ってクリップボードに保存\n切り取り">()},
    {ID_EDIT_FIND, Text<"指定した文字列の検索\n検索">()},
    {ID_EDIT_PASTE, Text<"クリップボードの内容を貼り付け\n貼り付け">()},
    {ID_EDIT_REPEAT, Text<"直前に行った動作を繰り返す\n繰り返し">()},
    {ID_EDIT_REPLACE, Text<"指定した文字列を他の文字列で置換\n置換">()},
    {ID_EDIT_SELECT_ALL, Text<"ファイル内のすべてを選択\nすべて選択">()},
    {ID_EDIT_UNDO, Text<"直前に行った動作を元に戻す\n元に戻す">()},
    {ID_EDIT_REDO, Text<"直前に行った動作を繰り返す\n繰り返す">()},
    {ID_WINDOW_SPLIT, Text<"作業中のウィンドウを分割\n分割">()},
    {ID_APP_ABOUT, Text<"プログラム情報、バージョン、著作権を表示します。\nバージョン情報">()},
    // A backslash, not a line break: all of it is the prompt, and Exit has no button.
    {ID_APP_EXIT, Text<"アプリケーションを終了し、ファイルの保存を指示\\終了">()},
    {ID_NEXT_PANE, Text<"次のウィンドウに切り替える\n次のペイン">()},
    {ID_PREV_PANE, Text<"前のウィンドウに切り替える\n前のペイン">()},

    {ID_INDICATOR_EXT, "EXT"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_OVR, Text<"上書き">()},
    {ID_INDICATOR_REC, Text<"記録">()},

    {ID_VIEW_TOOLBAR, Text<"ツール バーの 表示/非表示\nツール バーの表示切り替え">()},
    {ID_VIEW_STATUS_BAR, Text<"ステータス バーの 表示/非表示\nステータス バーの表示切り替え">()},

    {AFX_IDS_SCSIZE, Text<"ウィンドウのサイズを変更">()},
    {AFX_IDS_SCMOVE, Text<"ウィンドウの位置を変更">()},
    {AFX_IDS_SCMINIMIZE, Text<"ウィンドウを最小化する">()},
    {AFX_IDS_SCMAXIMIZE, Text<"ウィンドウを最大化する">()},
    {AFX_IDS_SCNEXTWINDOW, Text<"次のウィンドウに切り替える">()},
    {AFX_IDS_SCPREVWINDOW, Text<"前のウィンドウに切り替える">()},
    {AFX_IDS_SCCLOSE, Text<"作業中のウィンドウを閉じ、変更したファイルの保存を指示">()},
    {AFX_IDS_SCRESTORE, Text<"ウィンドウを通常のサイズに戻す">()},
    {AFX_IDS_SCTASKLIST, Text<"タスク一覧をアクティブにする">()},

    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_PREVIEW_CLOSE, Text<"印刷プレビュー モードの終わり\nプレビューのキャンセル">()},
    {AFX_IDS_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDS_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDS_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDS_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDS_FILE_TOO_LARGE, "The file is too large to open."},
    {AFX_IDS_FAILED_TO_START_PRINT, "Could not start print job."},
    {AFX_IDS_UNREG_DONE,
     "System registry entries have been removed and the INI file (if any) was deleted."},
    {AFX_IDS_UNEXPECTED_FORMAT, "Unexpected file format."},

    {AFX_IDS_FILE_GENERIC, "An unexpected error occurred while accessing %1."},
    {AFX_IDS_FILE_NOT_FOUND, "%1 was not found."},
    {AFX_IDS_FILE_BAD_PATH, "%1 contains an invalid path."},
    {AFX_IDS_FILE_TOO_MANY_OPEN, "%1 could not be opened because too many files are open."},
    {AFX_IDS_FILE_ACCESS_DENIED, "Access to %1 was denied."},
    {AFX_IDS_FILE_INVALID_FILE, "%1 is not a regular file."},
    {AFX_IDS_FILE_REMOVE_CURRENT, "%1 could not be removed because it is the current folder."},
    {AFX_IDS_FILE_DIR_FULL, "%1 could not be created because the folder is full."},
    {AFX_IDS_FILE_BAD_SEEK, "A seek error occurred while accessing %1."},
    {AFX_IDS_FILE_HARD_IO, "A hardware I/O error occurred while accessing %1."},
    {AFX_IDS_FILE_SHARING, "A sharing violation occurred while accessing %1."},
    {AFX_IDS_FILE_LOCKING, "A locking violation occurred while accessing %1."},
    {AFX_IDS_FILE_DISK_FULL, "Disk full while accessing %1."},
    {AFX_IDS_FILE_EOF, "Attempted to read past the end of %1."},
};

// The version is spelled out here as text and in kVersion as numbers, and nothing compares the
// two, so a new version must be entered in both. The About box's text has it a third time, as 1.0.
constexpr VersionString kVersionStrings[] = {
    {"Comments", Text<"文字カウントエディタ">()},
    {"FileDescription", Text<"カウンテラ（文字カウントエディタ）">()},
    {"FileVersion", "1.0.0.0"},
    {"InternalName", "ranvel.exe"},
    {"OriginalFilename", "ranvel.exe"},
    {"ProductName", Text<"カウンテラ">()},
    {"ProductVersion", "1.0.0.0"},
};

// Both groups of four numbers agree with the FileVersion and ProductVersion strings above.
constexpr VersionInfo kVersion = {{1, 0, 0, 0}, {1, 0, 0, 0}, kVersionStrings};

// ranvel-count's: the editor's product and version, with its own description and file names.
constexpr VersionString kCounterVersionStrings[] = {
    {"FileDescription", Text<"カウンテラ（文字カウント コマンド）">()},
    {"FileVersion", "1.0.0.0"},
    {"InternalName", "ranvel-count.exe"},
    {"OriginalFilename", "ranvel-count.exe"},
    {"ProductName", Text<"カウンテラ">()},
    {"ProductVersion", "1.0.0.0"},
};

// Repeats the editor's numbers rather than referring to them, so a new version of the product has
// to be entered here and in kCounterVersionStrings too.
constexpr VersionInfo kCounterVersion = {{1, 0, 0, 0}, {1, 0, 0, 0}, kCounterVersionStrings};

// Designated initialisers must follow the order in which ResourceSet declares its members. The
// bitmaps and icons are defined in another source file; the array sizes in EncodedArt.h and the
// arrays' addresses are enough to build this constant. A new menu, dialog or string needs no
// change here as long as it goes into one of the tables named below.
constexpr ResourceSet kResources = {
    .menus = kMenus,
    .accelerators = kAccelTables,
    .toolbars = kToolbars,
    .bitmaps = art::kBitmaps,
    .icons = art::kIcons,
    .strings = kStrings,
    .dialogs = kDialogs,
    .dialogInits = kDialogInits,
    .version = &kVersion,
};

} // namespace

// The tables are constants built by the compiler, so the reference is valid even during the
// start-up of other static objects and stays so to the end; the caller frees nothing.
const res::ResourceSet& AppResources() {
    return kResources;
}

// Gives the version data alone, so the command-line program can describe itself without taking the
// editor's menus and dialogs from AppResources.
const res::VersionInfo& CounterVersion() {
    return kCounterVersion;
}
