#ifndef ZELTRIX_WIZARD_TOOLKIT_FILE_NAMES_H
#define ZELTRIX_WIZARD_TOOLKIT_FILE_NAMES_H

// Has the platform layer name files by the toolkit's own rules, so a folder the directory chooser
// gave is the folder the installer writes in, even when its bytes are valid in no encoding.
// Windows names files in wide characters on both sides: nothing to do there.
void UseToolkitFileNames();

#endif  // ZELTRIX_WIZARD_TOOLKIT_FILE_NAMES_H
