#pragma once
// A fresh run of the application with a folder for the test's files, which it opens and saves
// as a user does.

#include "tests/support/AppTest.h"

#include <filesystem>

class FileAppTest : public AppTest {
protected:
    void SetUp() override {
        Start();
        dir = session.ConfigHome() / "files";
        std::filesystem::create_directories(dir);
    }

    // Opens the file through File, Open, as a user would.
    void Open(const std::filesystem::path& path) {
        session.Dialogs().paths.push_back(path.string());
        ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_OPEN));
        session.Pump();
    }
    void Save() {
        ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_SAVE));
        session.Pump();
    }

    std::filesystem::path dir;
};
