#ifndef ZELTRIX_WIZARD_INDICATOR_MARKS_H
#define ZELTRIX_WIZARD_INDICATOR_MARKS_H

/// With GTK's built-in theme at scale 1, draws the marks of checked radio buttons and check boxes
/// from the theme's own pre-rendered pictures instead of its SVG ones, so that the SVG renderer
/// (some 7 MiB of library, loaded only for these marks) is never loaded. The two forms are the
/// theme's own and look the same at scale 1; any other theme, or a scaled display, is left alone.
/// Returns whether the marks are taken from the pictures; on Windows it does nothing.
bool UsePrerenderedIndicatorMarks();

#endif  // ZELTRIX_WIZARD_INDICATOR_MARKS_H
