; The installer a user would otherwise pick, for the benchmark: NSIS with its Modern UI 2, the same
; two files, the same pages and both shortcuts. bench/run.sh builds it with
;   makensis -DAPP_IMAGE=... -DPROFILE_DB=... -DLICENCE=... -DOUT_FILE=... peer_installer.nsi
; and -DNO_FILES for the same installer without the files, whose size is what NSIS adds to them.
Unicode true
Target amd64-unicode
!include "MUI2.nsh"

Name "ZELTRIX"
OutFile "${OUT_FILE}"
RequestExecutionLevel admin
InstallDir "$PROGRAMFILES64\ZELTRIX-100"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

Section "ZELTRIX-100" SecFiles
  SectionIn RO
  SetOutPath "$INSTDIR"
!ifndef NO_FILES
  File "/oname=ZELTRIX-100.exe" "${APP_IMAGE}"
  File "/oname=sqlite.db" "${PROFILE_DB}"
!endif
SectionEnd

Section "Desktop shortcut" SecDesktop
  CreateShortcut "$DESKTOP\ZELTRIX(100).lnk" "$INSTDIR\ZELTRIX-100.exe"
SectionEnd

Section "Start menu shortcut" SecStartMenu
  CreateShortcut "$STARTMENU\ZELTRIX(100).lnk" "$INSTDIR\ZELTRIX-100.exe"
SectionEnd
