#pragma once
// A small drive for a full disk under Wine: tests/support/full_disk_windows.sh mounts a 64 KiB
// tmpfs (as root) and gives it a drive letter in the prefix, named by RANVEL_FULL_DRIVE; without
// it the tests skip. Portable code, for the Windows build.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace testing_support {

class FullDriveTest : public TempFolderTest {
protected:
    void SetUp() override {
        const char* drive = std::getenv("RANVEL_FULL_DRIVE");
        if (!drive)
            GTEST_SKIP() << "no small drive: run by full_disk_windows.sh as root";
        TempFolderTest::SetUp();
        // A folder of the drive's: its root is no place the C runtime looks at.
        drive_ = std::filesystem::path(drive) / "";
        Empty();
        disk = drive_ / "disk";
        std::filesystem::create_directory(disk);
    }
    void TearDown() override {
        if (drive_.empty())
            return;
        Empty();
        TempFolderTest::TearDown();
    }
    // Whatever room is left on the drive, taken by a file "filler" in disk.
    void Fill() {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()))
            ;
    }
    std::filesystem::path disk;

private:
    std::filesystem::path drive_;
    void Empty() {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(drive_, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }
};

} // namespace testing_support
