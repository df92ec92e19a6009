#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/support/TempDir.h"

namespace enginetest {

// A small tmpfs on a fresh folder, mounted in a mount namespace of this process alone: nothing
// outside sees it and it goes with the process. Mounting needs root (or the right to make
// mount namespaces); Mount says why when it cannot, for the test's skip message.
class SmallTmpfs {
  public:
    ~SmallTmpfs() {
        if (mounted_) umount2(dir_.path().c_str(), MNT_DETACH);
    }

    // Empty on success, else why the folder could not be mounted.
    std::string Mount(std::size_t bytes) {
        if (unshare(CLONE_NEWNS) != 0) return Why("cannot make a mount namespace");
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return Why("cannot make the mounts private");
        }
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
            return Why("cannot mount a tmpfs");
        }
        mounted_ = true;
        return {};
    }

    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

    // Writes a filler file until the file system has no space left.
    void Fill() {
        std::ofstream out(Filler(), std::ios::binary);
        const std::string block(4096, 'x');
        while (out.write(block.data(), block.size())) {
        }
    }
    void Free() { std::filesystem::remove(Filler()); }

    // Empty on success, else why.
    std::string Remount(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        if (mount("tmpfs", dir_.path().c_str(), "tmpfs", flags, nullptr) != 0) {
            return Why("cannot remount");
        }
        return {};
    }

  private:
    std::filesystem::path Filler() const { return dir_ / "filler"; }
    static std::string Why(const char* step) {
        return std::string(step) + " (" + std::strerror(errno) +
               "); this test needs root and mount namespaces";
    }

    TempDir dir_;
    bool mounted_ = false;
};

}  // namespace enginetest
