#ifndef ZELTRIX_WIZARD_CONTROL_IDS_H
#define ZELTRIX_WIZARD_CONTROL_IDS_H

// Fixed control identifiers; the event table binds some, the handlers read the others. Programs
// that drive the finished wizard from outside find its controls by them too, so no wx here.
enum {
    ID_NEXT = 1,
    ID_CANCEL = 2,
    ID_PREVIOUS = 3,
    ID_ACCEPT = 4,
    ID_BROWSE = 5,
    ID_DESKTOP = 6,
    ID_START_MENU = 7,
    ID_LANGUAGE = 14,
    ID_ACTION = 15,
};

#endif  // ZELTRIX_WIZARD_CONTROL_IDS_H
