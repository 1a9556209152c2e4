// Scratch directories: made by mkdtemp, removed with all they hold.
#include "scratch_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace e2e {

// Under TMPDIR, or /tmp where it is unset or empty, as mktemp and the test
// scripts have it; the error names the variable, which is what the user set.
ScratchDir::ScratchDir()
{
    const char* tmpdir = getenv("TMPDIR");
    const bool set = tmpdir != nullptr && *tmpdir != '\0';
    const std::string base = set ? tmpdir : "/tmp";
    std::string pattern = base + "/e2e-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        const std::string why = std::strerror(errno);
        const std::string where = set ? "TMPDIR=\"" + base + "\" is" : "/tmp (TMPDIR is unset) is";
        throw std::runtime_error(where + " not a writable directory: mkdtemp: " + why);
    }
    path_ = pattern;
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& content) const
{
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream f(path_ / name, std::ios::binary);
    f << content;
    if (!f.flush())
        throw std::runtime_error("cannot write " + name);
}

void ScratchDir::write(const Files& files) const
{
    for (const auto& [name, content] : files)
        write(name, content);
}

Files ScratchDir::files() const
{
    Files found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream f(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << f.rdbuf();
        found[std::filesystem::relative(entry.path(), path_).string()] = bytes.str();
    }
    return found;
}

}  // namespace e2e
