#ifndef ZELTRIX_TESTS_COMMON_CONTROL_PLACES_H
#define ZELTRIX_TESTS_COMMON_CONTROL_PLACES_H

// Where the wizard's controls stand, checked the same way on both platforms.

#include <string>
#include <vector>

class MainFrameProbe;
class wxRect;
class wxWindow;

/// A window's class and the first line of its label, to name it in a fault.
std::string DescribeWindow(wxWindow* window);
std::string DescribeRect(const wxRect& rect);

/// Every shown window under `frame` lies inside its parent (a scrolled window's whole area) and,
/// unless a scrolled window holds it, inside the frame's client area; one line in `faults` for each
/// that does not.
void CheckControlPlaces(wxWindow* frame, std::vector<std::string>& faults);

/// The boxes fill the window as the layout gives them, measured on the windows as they stand: the
/// shown page's box ends at the height of the picture column's box, and the button bar's box spans
/// the width of the two, or, where it needs more, has them centred over it (within 2 pixels); one
/// line in `faults` for each edge that does not.
void CheckBoxesFill(const MainFrameProbe& probe, std::vector<std::string>& faults);

#endif  // ZELTRIX_TESTS_COMMON_CONTROL_PLACES_H
