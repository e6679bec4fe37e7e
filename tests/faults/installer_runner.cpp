// Runs the installation or the removal, one after another as the arguments say ("install <parent
// folder>" with both links, "remove"), with the installer on its own, as the wizard's step runs
// it but with no window and no display, and prints for each what its log says and which of its
// lines the failed page would show. A first argument "split" makes it split as the program does
// when root runs it for SUDO_UID: the actions then run in the user's process, with the root
// helper. The fault sweeps run it under the fault injector, which counts only while the actions
// run.

#include <cstdio>
#include <string>

#include "install/file_name_bytes.h"
#include "install/installer.h"
#include "tests/faults/runner_start.h"

namespace {

// The log and the failed page's text, as the window's page would hold them; the file layer's
// reports go to the standard error, as the window's error log would show them.
class PrintedProgress : public install::Progress {
  public:
    void Line(const std::wstring& line, bool failed) override {
        log += file_names::Utf8FromWide(line);
        if (failed) {
            errors += file_names::Utf8FromWide(line);
        }
    }
    void SystemError(const std::wstring& message, long code) override {
        std::fprintf(stderr, "%s (error %ld)\n", file_names::Utf8FromWide(message).c_str(), code);
    }
    void SetGauge(int) override {}
    void StepGauge() override {}

    std::string log;
    std::string errors;
};

void Install(const std::string& parent, PrintedProgress& progress) {
    install::Installer installer(file_names::WideFromUtf8(parent), progress);
    installer.CreateFolder();
    installer.WriteProgram();
    installer.WriteDatabase();
    installer.CreateDesktopLink();
    installer.CreateStartMenuLink();
}

void Remove(PrintedProgress& progress) {
    install::Remover remover(progress);
    remover.RemoveFiles();
    remover.RemoveFolder();
    remover.RemoveDesktopLink();
    remover.RemoveStartMenuLink();
}

}  // namespace

int main(int argc, char** argv) {
    int ended = 0;
    const std::optional<int> actions = FirstActionArgument(argc, argv, ended);
    if (!actions) {
        return ended;
    }
    const int first = *actions;
    for (int i = first; i < argc; ++i) {
        const std::string action = argv[i];
        PrintedProgress progress;
        if (action == "install" && i + 1 < argc) {
            ArmFaultInjector();
            Install(argv[++i], progress);
        } else if (action == "remove") {
            ArmFaultInjector();
            Remove(progress);
        } else {
            std::fprintf(stderr, "usage: installer_runner (install <parent> | remove)...\n");
            return 2;
        }
        std::printf("== %s\n%s== errors\n%s== end\n", action.c_str(), progress.log.c_str(),
                    progress.errors.c_str());
        std::fflush(stdout);
    }
    return 0;
}
