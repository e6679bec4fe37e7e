#include "wizard/main_frame.h"

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "i18n/accessible_names.h"
#include "wizard/accessibility.h"

// Buttons, radio items and the shortcut boxes are read by their own labels. The acceptance box
// has none of its own, the folder field and the read-only texts have no words beside them that
// say what they are: they are named here, in the current language.
void MainFrame::NameControls() {
    ForgetGuessedAccessibleLabels(this);
    SetAccessibleName(m_licenseTextCtrl, Text(kLicenseTitle), m_licenseTitle);
    SetAccessibleName(m_acceptCheck, Text(kAcceptText), m_acceptText);
    SetAccessibleName(m_dirText, Text(kFolderFieldName), nullptr);
    SetAccessibleName(m_desktopCheck, Text(kDesktopCheck), nullptr);
    SetAccessibleName(m_startMenuCheck, Text(kStartMenuCheck), nullptr);
    SetAccessibleName(m_log, Text(kInstallTitle), m_installTitle);
    SetAccessibleName(m_removeLog, Text(kRemoveTitle), m_removeTitle);
    SetAccessibleName(m_errorText, Text(kInstallFailedTitle), m_installFailedTitle);
}
