#ifndef ZELTRIX_WIZARD_XPM_IMAGE_H
#define ZELTRIX_WIZARD_XPM_IMAGE_H

class wxImage;

/// Decodes a compiled-in XPM image. The wizard's pictures (two characters per pixel, every colour
/// "#RRGGBB", nothing transparent) go through a lookup table indexed by the two characters, many
/// times faster than the library's general reader, which builds a string per pixel; any other XPM
/// is handed to that reader. The image is the one that reader gives, pixel for pixel; broken data
/// in the wizard's form (a row too short, a pixel of no colour, a colour key given twice) gives
/// none.
wxImage ImageFromXpm(const char* const* xpm);

#endif  // ZELTRIX_WIZARD_XPM_IMAGE_H
