#ifndef ZELTRIX_I18N_ACCESSIBLE_NAME_TABLES_H
#define ZELTRIX_I18N_ACCESSIBLE_NAME_TABLES_H

// Names that assistive technology reads for controls whose own words are not drawn beside them.
// Never shown on screen. Same five slots as the language tables, same ASCII rules.

#include "i18n/language_tables.h"

// Install options page: the read-only field that holds the chosen parent folder
extern LanguageTable kFolderFieldName;

#endif  // ZELTRIX_I18N_ACCESSIBLE_NAME_TABLES_H
