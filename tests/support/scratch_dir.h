// Scratch directories for the tests and the fuzz targets: a fresh directory
// that holds the files a case starts with, and what is in it at the end.
#ifndef SCRATCH_DIR_H
#define SCRATCH_DIR_H

#include <filesystem>
#include <map>
#include <string>

namespace e2e {

// Regular files by name relative to a directory, with their bytes.
using Files = std::map<std::string, std::string>;

// A fresh directory under TMPDIR (or /tmp where it is unset), removed with
// everything in it when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Creates the file, and the directories that its name holds, or replaces
    // what it holds.
    void write(const std::string& name, const std::string& content) const;
    void write(const Files& files) const;
    // Every regular file below the directory.
    Files files() const;

private:
    std::filesystem::path path_;
};

}  // namespace e2e

#endif
