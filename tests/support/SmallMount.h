#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/mount.h>

namespace Testing {

// A small file system of its own (tmpfs) for a test, where the machine lets the test
// mount one; unmounted with the object, whatever the test did.
struct SmallMount {
    std::string path;
    bool mounted { false };

    // options: "size=256k" and the like.
    SmallMount(std::string folder, char const* options)
        : path(std::move(folder))
    {
        std::filesystem::create_directories(path);
        mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, options) == 0;
    }
    SmallMount(SmallMount const&) = delete;
    SmallMount& operator=(SmallMount const&) = delete;
    ~SmallMount()
    {
        if (mounted)
            ::umount2(path.c_str(), MNT_DETACH);
    }

    // Only while nothing writes to it.
    bool remountReadOnly()
    {
        return ::mount("tmpfs", path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // Fills what is left with one file, as another program would.
    void fill()
    {
        std::FILE* f = std::fopen((path + "/filler").c_str(), "wb");
        std::string block(4096, 'x');
        while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size()) { }
        if (f)
            std::fclose(f);
    }
};

} // namespace Testing
