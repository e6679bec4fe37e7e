#include "i18n/accessible_names.h"

// Install options page
LanguageTable kFolderFieldName = {"Installatiefolder", "Installation folder", "", "", ""};
