#ifndef ZELTRIX_APP_MAIN_APP_H
#define ZELTRIX_APP_MAIN_APP_H

#include <wx/app.h>

/// The application object: builds and shows the wizard's one window.
class MainApp : public wxApp {
  public:
    bool OnInit() override;
};

#endif  // ZELTRIX_APP_MAIN_APP_H
