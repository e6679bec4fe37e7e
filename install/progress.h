#ifndef ZELTRIX_INSTALL_PROGRESS_H
#define ZELTRIX_INSTALL_PROGRESS_H

// What the installation and the removal report as they go, for whoever draws it: the window's
// progress pages, or a test. No wx here.

#include <string>

namespace install {

class Progress {
  public:
    virtual ~Progress() = default;
    // One whole log line, "\r\n" included. `failed`: the action failed, so the wizard must not
    // end on its finished page.
    virtual void Line(const std::wstring& line, bool failed) = 0;
    // A failed file operation, as the library's error log reports one: what failed, with the
    // path, and the system's error code (errno, or the last error on Windows).
    virtual void SystemError(const std::wstring& message, long code) = 0;
    // The gauge's new value, or one step on from where it stands.
    virtual void SetGauge(int value) = 0;
    virtual void StepGauge() = 0;
};

}  // namespace install

#endif  // ZELTRIX_INSTALL_PROGRESS_H
