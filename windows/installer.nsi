; SPDX-License-Identifier: MIT
; installer.nsi -- pelloran-VERSION-setup.exe (scripts/windows-build makes it): puts the game in
; Program Files for everyone, or for the player alone where they may not write there, with a
; Start-menu entry and an uninstaller in the system's list of programs.
;
; makensis -DVERSION=1.0.0 -DSTAGE=<the zip's folder> -DFILES=<folder of files.nsh> -DICON=<.ico>
;   -DOUTFILE=<setup.exe> installer.nsi
; files.nsh (written by scripts/windows-build from the zip's folder) holds the macros
; InstallFiles and UninstallFiles: the uninstaller removes the files the installer put there,
; one by one, and the folders only when they are left empty; the players' own files, in
; %APPDATA%\pelloran, are never touched.
;
; Silent runs, as the tests make them: "setup.exe /S" (per-machine where the player is an
; administrator, else per-user), "setup.exe /S /CurrentUser", "setup.exe /S /D=C:\Games\Pelloran";
; "uninstall.exe /S" (it copies itself away and returns at once: wait for its end, under Wine
; with wineserver -w).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all

!define NAME "Pelloran"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelloran"

Name "${NAME}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"

; Per-machine where the player may write there, per-user otherwise; the uninstaller finds which
; by the list of programs' entry, which is in HKLM for the one and HKCU for the other.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include x64.nsh
!include "${FILES}\files.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\pelloran.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Play Pelloran"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\how-to-play.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Read how to play"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${NAME}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${NAME} ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "The Pelloran developers"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (c) 2026 The Pelloran developers, MIT licence"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "${NAME} is a 64-bit program: this Windows is a 32-bit one." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  ; A folder given by /D is the player's choice: MultiUser's default must not replace it.
  StrCpy $0 $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Pelloran"
  SetOutPath "$INSTDIR"
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The working folder of the menu's entry is the game's own: it finds its data beside it anyway.
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\pelloran.exe" "" "$INSTDIR\pelloran.exe" 0

  ; The entry in the system's list of programs (SHCTX: HKLM per-machine, HKCU per-user).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\pelloran.exe",0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Pelloran developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  !insertmacro UninstallFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
