#ifndef ZELTRIX_WIZARD_PROGRAM_ICON_H
#define ZELTRIX_WIZARD_PROGRAM_ICON_H

// The name of the program's icon group in a Windows program's resources, shared by the resource
// scripts and the window. Explorer and the administrator prompt show a file's first icon group:
// named groups come before numbered ones, ordered by their upper-case names, and wx's resources
// add WXICON_AAA and WXICON_SMALL_*. This name comes before those.
#define ZELTRIX_PROGRAM_ICON AAA_ZELTRIX_SETUP

#endif  // ZELTRIX_WIZARD_PROGRAM_ICON_H
