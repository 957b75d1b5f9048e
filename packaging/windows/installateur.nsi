; The installer of the 32-bit Windows program. makensis is given PAQUET, the folder that `cmake --install`
; staged: programme\ and kartoza\, parametres.nsh (VERSION, DOSSIER_KARTOZA) and fichiers.nsh (the lists of
; the staged files, TAILLE_DLL: the size of the conversion library built here); and SORTIE, the installer's
; path.
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include "${PAQUET}/parametres.nsh"

!define NOM "Calculatrice d'altitude"
!define CLE_DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\CalculatriceAltitude"
!define CLE_PROGRAMME "Software\CalculatriceAltitude"

Name "${NOM}"
OutFile "${SORTIE}"
InstallDir "$PROGRAMFILES\${NOM}"
InstallDirRegKey HKLM "${CLE_PROGRAMME}" "Dossier"
BrandingText "${NOM} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "${NOM}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de ${NOM}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"

!define MUI_ICON "${PAQUET}/programme/calculatrice.ico"
!define MUI_UNICON "${PAQUET}/programme/calculatrice.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\calculatrice.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

!include "${PAQUET}/fichiers.nsh"

; Sets $1 to 1 when C:\kartoza\KartozaApi.dll is the conversion library that an installation of this program
; put there: the size it recorded then.
!macro EstNotreBibliotheque prefixe
Function ${prefixe}EstNotreBibliotheque
    StrCpy $1 0
    ReadRegStr $2 HKLM "${CLE_PROGRAMME}" "TailleKartoza"
    ${If} $2 != ""
    ${AndIf} ${FileExists} "${DOSSIER_KARTOZA}\KartozaApi.dll"
        ${GetSize} "${DOSSIER_KARTOZA}" "/M=KartozaApi.dll /S=0B /G=0" $3 $4 $5
        ${If} $3 == $2
            StrCpy $1 1
        ${EndIf}
    ${EndIf}
FunctionEnd
!macroend
!insertmacro EstNotreBibliotheque ""
!insertmacro EstNotreBibliotheque "un."

Section "Programme"
    ; For every user of the machine, as its registration in "Programs and Features".
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    !insertmacro InstallerProgramme

    ; The conversion library where the program looks for it; a library already there that is not ours
    ; (the closed one) stays untouched.
    StrCpy $6 1
    ${If} ${FileExists} "${DOSSIER_KARTOZA}\KartozaApi.dll"
        Call EstNotreBibliotheque
        ${If} $1 != 1
            StrCpy $6 0
            DetailPrint "${DOSSIER_KARTOZA}\KartozaApi.dll est déjà installée : elle est conservée."
            MessageBox MB_OK|MB_ICONINFORMATION "Une bibliothèque de conversion KartozaApi.dll est déjà installée dans ${DOSSIER_KARTOZA} : elle est conservée et le programme l'utilisera." /SD IDOK
        ${EndIf}
    ${EndIf}
    ${If} $6 == 1
        SetOutPath "${DOSSIER_KARTOZA}"
        !insertmacro InstallerKartoza
        WriteRegStr HKLM "${CLE_PROGRAMME}" "TailleKartoza" "${TAILLE_DLL}"
    ${EndIf}

    SetOutPath "$INSTDIR\demo"
    CreateDirectory "$SMPROGRAMS\${NOM}"
    CreateShortCut "$SMPROGRAMS\${NOM}\${NOM}.lnk" "$INSTDIR\calculatrice.exe" "" "$INSTDIR\calculatrice.exe" 0
    CreateShortCut "$SMPROGRAMS\${NOM}\Désinstaller ${NOM}.lnk" "$INSTDIR\desinstaller.exe"

    WriteUninstaller "$INSTDIR\desinstaller.exe"
    WriteRegStr HKLM "${CLE_PROGRAMME}" "Dossier" "$INSTDIR"
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayName" "${NOM}"
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayIcon" "$INSTDIR\calculatrice.exe"
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "UninstallString" '"$INSTDIR\desinstaller.exe"'
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "QuietUninstallString" '"$INSTDIR\desinstaller.exe" /S'
    WriteRegDWORD HKLM "${CLE_DESINSTALLATION}" "NoModify" 1
    WriteRegDWORD HKLM "${CLE_DESINSTALLATION}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${CLE_DESINSTALLATION}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    ; Only the files this installer wrote; folders go only once empty.
    !insertmacro DesinstallerProgramme
    Delete "$INSTDIR\desinstaller.exe"
    RMDir "$INSTDIR"

    ; The conversion library and its data only if they are still the ones installed here.
    Call un.EstNotreBibliotheque
    ${If} $1 == 1
        !insertmacro DesinstallerKartoza
        RMDir "${DOSSIER_KARTOZA}"
        ; The list of systems that this library wrote for the current user.
        DeleteRegKey HKCU "Software\KartozaApi\Kartoza"
        DeleteRegKey /ifempty HKCU "Software\KartozaApi"
    ${EndIf}

    Delete "$SMPROGRAMS\${NOM}\${NOM}.lnk"
    Delete "$SMPROGRAMS\${NOM}\Désinstaller ${NOM}.lnk"
    RMDir "$SMPROGRAMS\${NOM}"
    DeleteRegKey HKLM "${CLE_DESINSTALLATION}"
    DeleteRegKey HKLM "${CLE_PROGRAMME}"
SectionEnd
