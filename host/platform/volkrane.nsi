; The VOLKRANE installer for 64-bit Windows, made by scripts/windows-package.sh, which defines
;   VERSION  the game's version (CMake's project version)
;   FILES    an include with the macros InstallFiles and RemoveFiles, every file by name
;   OUTFILE  the installer's path
;
; It installs for the player alone by default, into %LOCALAPPDATA%\Programs\VOLKRANE, asking for
; no administrator rights; for all users, into Program Files, only when chosen (its second page,
; or /AllUsers; /CurrentUser is the default said aloud), and only then does Windows ask for an
; administrator. A Start-menu shortcut; the uninstaller in the Apps list, under HKCU or HKLM to
; match. The player's progress is in %APPDATA%, not in the install folder, and stays.
;   setup.exe [/S] [/AllUsers | /CurrentUser] [/D=FOLDER]
;   uninstall.exe [/S]

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VOLKRANE"

Name "VOLKRANE"
OutFile "${OUTFILE}"
BrandingText "VOLKRANE ${VERSION}"

; The game's own version block states no copyright line either.
!pragma warning disable 9100
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "VOLKRANE"
VIAddVersionKey /LANG=0 "CompanyName" "quenby.project"
VIAddVersionKey /LANG=0 "FileDescription" "VOLKRANE ${VERSION} (instalador)"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

Var Mode        ; "user" or "all"
Var ModeGiven   ; 1 when the command line chose the mode
Var DefaultDir  ; the folder the mode proposed, replaced when the mode changes
Var UserRadio
Var AllRadio

; --- pages -------------------------------------------------------------------------------------
!define MUI_ICON "../../assets/icons/icon.ico"
!define MUI_UNICON "../../assets/icons/icon.ico"
!define MUI_ABORTWARNING

!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenElevated
!insertmacro MUI_PAGE_WELCOME
Page custom ModePage ModePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\volkrane.exe"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishPageShow
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(UninstallTop)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; Spanish first: a system in neither language gets it.
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "English"

LangString ModeTitle ${LANG_SPANISH} "Tipo de instalación"
LangString ModeTitle ${LANG_ENGLISH} "Installation type"
LangString ModeSubtitle ${LANG_SPANISH} "Elige para quién se instala VOLKRANE."
LangString ModeSubtitle ${LANG_ENGLISH} "Choose who VOLKRANE is installed for."
LangString ModeText ${LANG_SPANISH} "Solo para ti, VOLKRANE se instala en tu carpeta de programas sin pedir permisos de administrador. Para todos los usuarios de este equipo se instala en Archivos de programa, y Windows pedirá los permisos de un administrador."
LangString ModeText ${LANG_ENGLISH} "Just for you, VOLKRANE is installed into your own programs folder without asking for administrator rights. For all users of this computer it is installed into Program Files, and Windows will ask for an administrator's rights."
LangString ModeUser ${LANG_SPANISH} "Solo para mí (recomendado)"
LangString ModeUser ${LANG_ENGLISH} "Just for me (recommended)"
LangString ModeAll ${LANG_SPANISH} "Para todos los usuarios de este equipo"
LangString ModeAll ${LANG_ENGLISH} "For all users of this computer"
LangString NeedAdmin ${LANG_SPANISH} "Instalar VOLKRANE para todos los usuarios requiere los permisos de un administrador."
LangString NeedAdmin ${LANG_ENGLISH} "Installing VOLKRANE for all users needs an administrator's rights."
LangString UnNeedAdmin ${LANG_SPANISH} "Desinstalar VOLKRANE, instalado para todos los usuarios, requiere los permisos de un administrador."
LangString UnNeedAdmin ${LANG_ENGLISH} "Uninstalling VOLKRANE, installed for all users, needs an administrator's rights."
LangString UninstallTop ${LANG_SPANISH} "VOLKRANE se desinstalará de esta carpeta. Tu progreso y tus opciones, en %APPDATA%\quenby.project\VOLKRANE, se conservan."
LangString UninstallTop ${LANG_ENGLISH} "VOLKRANE will be uninstalled from this folder. Your progress and options, in %APPDATA%\quenby.project\VOLKRANE, are kept."

; The player's own programs folder (FOLDERID_UserProgramFiles), %LOCALAPPDATA%\Programs where
; Windows does not name it.
!macro UserProgramsFolder RESULT
  GetKnownFolderPath ${RESULT} {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB}
  ${If} ${RESULT} == ""
    StrCpy ${RESULT} "$LOCALAPPDATA\Programs"
  ${EndIf}
!macroend

; --- rights ------------------------------------------------------------------------------------
; "Admin" when this process holds an administrator's rights (under UAC: only once elevated).
!macro AccountType RESULT
  UserInfo::GetAccountType
  Pop ${RESULT}
!macroend

; Runs PROGRAM again with an administrator's rights (Windows asks), /Elevated before PARAMS so
; that it asks only once; the error flag is set when Windows did not start it.
!macro RunElevated PROGRAM PARAMS
  ClearErrors
  ExecShell "runas" "${PROGRAM}" "/Elevated ${PARAMS}"
!macroend

; --- the installer -----------------------------------------------------------------------------
Function .onInit
  StrCpy $Mode user
  StrCpy $ModeGiven 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/CurrentUser" $R1
  ${IfNot} ${Errors}
    StrCpy $ModeGiven 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    StrCpy $Mode all
    StrCpy $ModeGiven 1
  ${EndIf}
  Call UseMode
FunctionEnd

; The shell's context and the proposed folder for $Mode. All users without an administrator's
; rights: this installer again, elevated, with the same command line, and this one ends.
Function UseMode
  ${If} $Mode == all
    !insertmacro AccountType $0
    ${If} $0 != "Admin"
      ${GetParameters} $R0
      ClearErrors
      ${GetOptions} $R0 "/Elevated" $R1
      ${If} ${Errors}
        !insertmacro RunElevated "$EXEPATH" "/AllUsers $R0"
        ${IfNot} ${Errors}
          Quit
        ${EndIf}
      ${EndIf}
      MessageBox MB_OK|MB_ICONSTOP "$(NeedAdmin)" /SD IDOK
      SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
      Quit
    ${EndIf}
    SetShellVarContext all
    StrCpy $0 "$PROGRAMFILES64\VOLKRANE"
  ${Else}
    SetShellVarContext current
    !insertmacro UserProgramsFolder $0
    StrCpy $0 "$0\VOLKRANE"
  ${EndIf}
  ; an installation of the same kind keeps its folder
  ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 != ""
    StrCpy $0 $1
  ${EndIf}
  ; the folder follows the mode unless /D= or the folder page chose another
  ${If} $INSTDIR == ""
  ${OrIf} $INSTDIR == $DefaultDir
    StrCpy $INSTDIR $0
  ${EndIf}
  StrCpy $DefaultDir $0
FunctionEnd

; The elevated run of a choice made on the mode page begins where that page left off.
Function SkipWhenElevated
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/Elevated" $R1
  ${IfNot} ${Errors}
    Abort
  ${EndIf}
FunctionEnd

Function ModePage
  ${If} $ModeGiven == 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "$(ModeTitle)" "$(ModeSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 40u "$(ModeText)"
  Pop $0
  ${NSD_CreateRadioButton} 10u 48u -10u 12u "$(ModeUser)"
  Pop $UserRadio
  ${NSD_CreateRadioButton} 10u 66u -10u 12u "$(ModeAll)"
  Pop $AllRadio
  ${If} $Mode == all
    ${NSD_Check} $AllRadio
  ${Else}
    ${NSD_Check} $UserRadio
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $AllRadio $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $Mode all
  ${Else}
    StrCpy $Mode user
  ${EndIf}
  Call UseMode
FunctionEnd

; Started from an elevated installer the game would run as the administrator, and keep the
; progress in the administrator's folder: for all users the finish page does not offer it.
Function FinishPageShow
  ${If} $Mode == all
    ${NSD_Uncheck} $mui.FinishPage.Run
    ShowWindow $mui.FinishPage.Run ${SW_HIDE}
  ${EndIf}
FunctionEnd

Section
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\VOLKRANE.lnk" "$INSTDIR\volkrane.exe" "" "$INSTDIR\volkrane.exe" 0

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "VOLKRANE"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\volkrane.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "quenby.project"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; --- the uninstaller ---------------------------------------------------------------------------
; For all users when the machine's entry names this folder; then with an administrator's rights,
; asked for as the installer does.
Function un.onInit
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $0 == $INSTDIR
    !insertmacro AccountType $1
    ${If} $1 != "Admin"
      ${un.GetParameters} $R0
      ClearErrors
      ${un.GetOptions} $R0 "/Elevated" $R1
      ${If} ${Errors}
        ; this is the uninstaller's copy in the temporary folder, which names the install folder
        ; last (_?=): that goes last again
        Push $R0
        Call un.WithoutInstallFolder
        Pop $R0
        !insertmacro RunElevated "$EXEPATH" "$R0 _?=$INSTDIR"
        ${IfNot} ${Errors}
          Quit
        ${EndIf}
      ${EndIf}
      MessageBox MB_OK|MB_ICONSTOP "$(UnNeedAdmin)" /SD IDOK
      SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
      Quit
    ${EndIf}
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

; The command line on the stack, cut where its _?= begins.
Function un.WithoutInstallFolder
  Exch $0
  Push $1
  Push $2
  Push $3
  StrLen $1 $0
  StrCpy $2 0
  ${DoWhile} $2 < $1
    StrCpy $3 $0 3 $2
    ${If} $3 == "_?="
      StrCpy $0 $0 $2
      ${Break}
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

Section Uninstall
  Delete "$SMPROGRAMS\VOLKRANE.lnk"
  !insertmacro RemoveFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; the player's programs folder too when it is left empty (installing may have made it)
  ${IfNot} ${ShellVarContextAll}
    !insertmacro UserProgramsFolder $0
    RMDir $0
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; the player's list of programs too, if this one was all it held (installing may have made it)
  DeleteRegKey /ifempty SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall"
SectionEnd
