// Windows: the program is elevated by its manifest, so every write is its own.

#include "install/installation_writer.h"

namespace install {

std::unique_ptr<InstallationWriter> WriterFor(const InstallationPaths& paths, Progress& progress) {
    return OwnRightsWriter(paths, progress);
}

}  // namespace install
