#include "wizard/indicator_marks.h"

// The native controls draw their own marks.
bool UsePrerenderedIndicatorMarks() {
    return false;
}
