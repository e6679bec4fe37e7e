#include "i18n/accessible_name_tables.h"

// Install options page
LanguageTable kFolderFieldName = {"Installatiefolder", "Installation folder", "", "", ""};
