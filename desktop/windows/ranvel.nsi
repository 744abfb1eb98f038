; The installer of カウンテラ for one user, with no administrator rights: the two programs under
; %LOCALAPPDATA%\Programs\ranvel, a Start-menu entry, "Open with" for .txt files and an entry in
; the list of installed programs, all of them the user's own (HKCU). Its uninstaller removes all of
; that again, and the program's settings only when the user ticks them (a silent uninstall keeps
; them, unless it is told /REMOVESETTINGS: uninstall.exe /S /REMOVESETTINGS).
;
; desktop/windows/package.sh compiles it with makensis, defining VERSION (1.0.0.0), STAGE (the
; folder of the files to install), ICON (the program's icon) and OUTFILE.
Unicode true
; A 64-bit installer for the 64-bit programs.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include Integration.nsh
!include LogicLib.nsh
!include Sections.nsh

!define APP_KEY "Software\アプリケーション ウィザードで生成されたローカル アプリケーション\カウンテラ"
!define WIZARD_KEY "Software\アプリケーション ウィザードで生成されたローカル アプリケーション"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ranvel"
!define CLASSES "Software\Classes"
!define PROGID "ranvel.txt"
!define SHORTCUT "$SMPROGRAMS\カウンテラ.lnk"
; A key of the user's that is left empty goes, one that holds another program's keys or values
; stays (DeleteRegKey /ifempty looks at the keys alone).
!macro DeleteEmptyUserKey key
    Push "${key}"
    Call un.DeleteEmptyUserKey
!macroend

Name "カウンテラ"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\ranvel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "カウンテラ ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductName" "カウンテラ"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "FileDescription" "カウンテラ セットアップ"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "Copyright (c) 2026 ranvel"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\ranvel.exe"
!insertmacro MUI_PAGE_FINISH
!define MUI_COMPONENTSPAGE_TEXT_TOP "$(UninstallTop)"
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"
!include texts.nsh

Section "-Program"
    SetOutPath "$INSTDIR"
    File "${STAGE}\ranvel.exe"
    File "${STAGE}\ranvel-count.exe"
    File "${STAGE}\README.txt"
    File "${STAGE}\LICENSE.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "${SHORTCUT}" "$INSTDIR\ranvel.exe" "" "$INSTDIR\ranvel.exe" 0 SW_SHOWNORMAL \
        "" "$(ShortcutComment)"

    ; "Open with" for .txt: a class of the program's own, listed among the type's classes, and
    ; the program by its name (its icon 1 is the document's).
    WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "$(TextDocument)"
    WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" '"$INSTDIR\ranvel.exe",1'
    WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\ranvel.exe" "%1"'
    WriteRegNone HKCU "${CLASSES}\.txt\OpenWithProgids" "${PROGID}"
    WriteRegStr HKCU "${CLASSES}\Applications\ranvel.exe" "FriendlyAppName" "カウンテラ"
    WriteRegStr HKCU "${CLASSES}\Applications\ranvel.exe\SupportedTypes" ".txt" ""
    WriteRegStr HKCU "${CLASSES}\Applications\ranvel.exe\shell\open\command" "" \
        '"$INSTDIR\ranvel.exe" "%1"'
    ${NotifyShell_AssocChanged}

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "カウンテラ"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\ranvel.exe",0'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "ranvel"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize 0 $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.DeleteEmptyUserKey
    Exch $0
    Push $1
    EnumRegKey $1 HKCU $0 0
    ${If} $1 == ""
        ; No value sets the error flag; the default value's name is empty too.
        ClearErrors
        EnumRegValue $1 HKCU $0 0
        ${If} ${Errors}
            DeleteRegKey HKCU $0
        ${EndIf}
    ${EndIf}
    Pop $1
    Pop $0
FunctionEnd

Section "!un.$(UninstallProgram)" SecProgram
    SectionIn RO
    ; File by file: the folder may hold what the user put there, which stays, and so does the
    ; folder then.
    Delete "$INSTDIR\ranvel.exe"
    Delete "$INSTDIR\ranvel-count.exe"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    RMDir "$LOCALAPPDATA\Programs"
    Delete "${SHORTCUT}"

    DeleteRegKey HKCU "${CLASSES}\${PROGID}"
    DeleteRegKey HKCU "${CLASSES}\Applications\ranvel.exe"
    DeleteRegValue HKCU "${CLASSES}\.txt\OpenWithProgids" "${PROGID}"
    !insertmacro DeleteEmptyUserKey "${CLASSES}\.txt\OpenWithProgids"
    !insertmacro DeleteEmptyUserKey "${CLASSES}\.txt"
    ${NotifyShell_AssocChanged}
SectionEnd

; Unticked unless the user ticks it or names /REMOVESETTINGS.
Section /o "un.$(UninstallSettings)" SecSettings
    DeleteRegKey HKCU "${APP_KEY}"
    !insertmacro DeleteEmptyUserKey "${WIZARD_KEY}"
SectionEnd

; Last, so that an uninstall cut short can be run again from the list of installed programs.
Section "-un.Entry"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "$(UninstallProgramText)"
    !insertmacro MUI_DESCRIPTION_TEXT ${SecSettings} "$(UninstallSettingsText)"
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

Function un.onInit
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/REMOVESETTINGS" $R1
    ${IfNot} ${Errors}
        !insertmacro SelectSection ${SecSettings}
    ${EndIf}
FunctionEnd
