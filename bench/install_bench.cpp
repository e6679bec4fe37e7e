// Times the wizard's three installation actions (the installer's CreateFolder, WriteProgram and
// WriteDatabase, which the window's CreateInstallDir, WriteApplication and WriteDatabase hand
// their work to) against `cp` of the same two files followed by `sync` of the copies, both into
// the folder named on the command line. The two alternate, so a change of machine load hits both
// alike. Also records how much private memory the actions add, the first (cold) call included.
//
// Usage: install_bench FOLDER RUNS      (no display needed)
// Prints "key value" lines for bench/run.sh; times in milliseconds, memory in bytes.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "install/file_name_bytes.h"
#include "install/installer.h"
#include "median.h"
#include "memory_snapshot.h"
#include "payload/payload.h"
#include "run_program.h"

namespace {

// Keeps only whether an action said it failed, as the installing page's failed-page text would.
class FailureSeen : public install::Progress {
  public:
    void Line(const std::wstring&, bool failed) override { this->failed = this->failed || failed; }
    void SystemError(const std::wstring&, long) override {}
    void SetGauge(int) override {}
    void StepGauge() override {}
    bool failed = false;
};

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool HasSize(const fs::path& file, std::uintmax_t size) {
    std::error_code error;
    return fs::file_size(file, error) == size && !error;
}

// Removes what the previous run installed and flushes that, outside the timed span.
void Clear(const fs::path& target) {
    fs::remove_all(target);
    sync();
}

struct Growth {
    long long heap = 0;
    long long anon = 0;
    long long dirty = 0;
};

class InstallBench {
  public:
    explicit InstallBench(const fs::path& folder)
        : m_folder(file_names::WideFromUtf8(folder.string())), m_target(folder / "ZELTRIX-100") {}

    // The three actions as the installing page runs them; -1 when they did not install both files.
    double TimeWizard() {
        Clear(m_target);
        FailureSeen progress;
        const MemorySnapshot before = TakeMemorySnapshot();
        const Clock::time_point start = Clock::now();
        install::Installer installer(m_folder, progress);
        installer.CreateFolder();
        installer.WriteProgram();
        installer.WriteDatabase();
        const double elapsed = MillisecondsSince(start);
        const MemorySnapshot after = TakeMemorySnapshot();
        growth.heap = std::max(growth.heap, after.heapInUse - before.heapInUse);
        growth.anon = std::max(growth.anon, after.rssAnon - before.rssAnon);
        growth.dirty = std::max(growth.dirty, after.privateDirty - before.privateDirty);
        const bool installed = !progress.failed &&
                               HasSize(m_target / "ZELTRIX-100.exe", kAppImageSize) &&
                               HasSize(m_target / "sqlite.db", kProfileDbImageSize);
        return installed ? elapsed : -1.0;
    }

    // cp of the same two files into the (existing) folder, then sync of both copies.
    double TimeCopy() {
        Clear(m_target);
        fs::create_directory(m_target);
        const std::string image = m_target / fs::path(BENCH_APP_IMAGE_FILE).filename();
        const std::string database = m_target / fs::path(BENCH_PROFILE_DB_FILE).filename();
        const Clock::time_point start = Clock::now();
        const bool copied =
            RunProgram({"cp", BENCH_APP_IMAGE_FILE, BENCH_PROFILE_DB_FILE, m_target.string()}) &&
            RunProgram({"sync", image, database});
        const double elapsed = MillisecondsSince(start);
        const bool installed =
            copied && HasSize(image, kAppImageSize) && HasSize(database, kProfileDbImageSize);
        return installed ? elapsed : -1.0;
    }

    void RemoveAll() { fs::remove_all(m_target); }

    Growth growth;

  private:
    std::wstring m_folder;
    fs::path m_target;
};

int Run(const fs::path& folder, int runs) {
    InstallBench bench(folder);
    TakeMemorySnapshot();  // its own first-use costs stay out of the figures
    std::vector<double> wizard;
    std::vector<double> copy;
    // Run 0 warms both up (page cache, the installer's first use) and is not counted, except
    // for the memory growth, where the cold call is the one that matters most.
    for (int run = 0; run <= runs; ++run) {
        const bool wizardFirst = run % 2 == 0;
        const double first = wizardFirst ? bench.TimeWizard() : bench.TimeCopy();
        const double second = wizardFirst ? bench.TimeCopy() : bench.TimeWizard();
        if (first < 0 || second < 0) {
            std::fprintf(stderr, "install_bench: an installation into %s failed\n", folder.c_str());
            bench.RemoveAll();
            return 1;
        }
        if (run > 0) {
            wizard.push_back(wizardFirst ? first : second);
            copy.push_back(wizardFirst ? second : first);
        }
    }
    bench.RemoveAll();
    std::printf("runs %d\n", runs);
    std::printf("wizard_ms %.3f\n", Median(wizard));
    std::printf("cp_sync_ms %.3f\n", Median(copy));
    std::printf("heap_growth_bytes %lld\n", bench.growth.heap);
    std::printf("rss_anon_growth_bytes %lld\n", bench.growth.anon);
    std::printf("private_dirty_growth_bytes %lld\n", bench.growth.dirty);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[2]) < 1 || !fs::is_directory(argv[1])) {
        std::fprintf(stderr, "usage: install_bench EXISTING_FOLDER RUNS\n");
        return 2;
    }
    return Run(fs::absolute(argv[1]), std::atoi(argv[2]));
}
