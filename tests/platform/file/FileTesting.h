#pragma once
// A fresh folder for each test of the file module, and a look at what a folder holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "tests/support/TempFolder.h"
#include "tests/support/Tmpfs.h"

namespace fs = std::filesystem;

using testing_support::Names;

inline bool IsRoot() {
    return ::geteuid() == 0;
}

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ranvel-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::permissions(dir, fs::perms(0755));
    }
    void TearDown() override {
        tmpfs.reset();
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // A tmpfs with the given options at dir/name; false where none can be mounted.
    bool MountTmpfs(const std::string& name, const char* options) {
        return tmpfs->Mount(dir / name, options);
    }
    fs::path dir;
    std::optional<Tmpfs> tmpfs{std::in_place};
};
