/*
 * Spawns a child with this process's environment and blocks until it ends; a failed start or wait,
 * or death by a signal, gives false.
 */
#include "run_program.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

bool RunProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // Borrowed pointers: `arguments` must stay unchanged until the spawn.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
