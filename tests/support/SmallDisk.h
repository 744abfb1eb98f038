#pragma once
// A disk of 64 KiB of the test's own, to fill as a user's disk fills: on Linux a tmpfs mounted
// in the test's folder (as root); on Windows the drive that tests/support/full_disk_windows.sh
// makes of such a tmpfs in Wine's prefix and names by RANVEL_FULL_DRIVE. Without either the test
// skips.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/TempFolder.h"
#ifndef _WIN32
#include <cerrno>

#include "tests/support/Tmpfs.h"
#endif

namespace testing_support {

class SmallDiskTest : public TempFolderTest {
protected:
#ifdef _WIN32
    static constexpr int kDiskFull = 112; // ERROR_DISK_FULL
#else
    static constexpr int kDiskFull = ENOSPC;
#endif

    void SetUp() override {
        TempFolderTest::SetUp();
#ifdef _WIN32
        const char* drive = std::getenv("RANVEL_FULL_DRIVE");
        if (!drive)
            GTEST_SKIP() << "no small drive: full_disk_windows.sh makes one, as root";
        // A folder of the drive's: the C++ library takes no drive's root for a folder.
        disk = std::filesystem::path(drive) / "disk";
        std::error_code ec;
        std::filesystem::remove_all(disk, ec);
        std::filesystem::create_directory(disk);
#else
        disk = dir / "disk";
        if (!m_tmpfs->Mount(disk, "size=64k"))
            GTEST_SKIP() << "a 64 KiB tmpfs needs root";
#endif
    }
    void TearDown() override {
#ifdef _WIN32
        std::error_code ec;
        std::filesystem::remove_all(disk, ec);
#else
        m_tmpfs.reset();
#endif
        TempFolderTest::TearDown();
    }
    // Whatever room is left on the disk, taken by a file "filler" in it.
    void Fill() {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()))
            ;
    }
    std::filesystem::path disk;

private:
#ifndef _WIN32
    std::optional<Tmpfs> m_tmpfs{std::in_place};
#endif
};

} // namespace testing_support
