// Scratch directories: made by mkdtemp, removed with all they hold.
#include "scratch_dir.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "descriptors.h"

namespace e2e {

ScratchDir::ScratchDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        fail("mkdtemp");
    path_ = pattern;
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& content) const
{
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
