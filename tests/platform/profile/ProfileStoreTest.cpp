#include "platform/profile/ProfileStore.h"

#include "ProfileTesting.h"
#include "platform/profile/AppProfile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <string_view>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::string_view_literals;
using profile::Hive;
using profile::ProfileStore;
using profile::REG_SZ;
using testing_support::ReadBytes;
using testing_support::ScopedEnv;

class StoreFiles : public testing_support::FolderTest {};

TEST_F(StoreFiles, DefaultFileFollowsXdgConfigHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"absolute", "/x/cfg", "/x/cfg/ranvel/user.hive"},
        {"unset", std::nullopt, "/h/.config/ranvel/user.hive"},
        {"empty", "", "/h/.config/ranvel/user.hive"},
        {"relative is ignored", "rel/cfg", "/h/.config/ranvel/user.hive"},
    };
    ScopedEnv home("HOME", "/h");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(ProfileStore::DefaultFile(), std::filesystem::path(c.expected));
    }
}

bool SetText(Hive& hive, std::string_view text) {
    hive.Root().Create("software\\a")->SetValue("v", REG_SZ, std::string(text) + '\0');
    return true;
}

TEST_F(StoreFiles, WriterKilledBeforeTheReplaceLeavesTheFormerFileWhole) {
    ProfileStore store(HiveFile());
    ASSERT_TRUE(store.Update([](Hive& hive) { return SetText(hive, "old"); }));
    const std::string before = ReadBytes(HiveFile());

    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ProfileStore writer(HiveFile());
        writer.SetBeforeReplaceHook([] { ::raise(SIGKILL); });
        writer.Update([](Hive& hive) { return SetText(hive, std::string(100'000, 'n')); });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_EQ(ReadBytes(HiveFile()), before);
    // The writer died with its new text complete but not yet in place.
    auto unfinished = Hive::Parse(ReadBytes(HiveFile().string() + ".new")).hive;
    ASSERT_TRUE(unfinished);
    EXPECT_EQ(unfinished->Root().Open("software\\a")->FindValue("v")->data.size(), 100'001u);

    // Its lock went with it, and what it left behind is no obstacle.
    ASSERT_TRUE(store.Update([](Hive& hive) { return SetText(hive, "new"); }));
    auto after = store.Read();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Root().Open("software\\a")->FindValue("v")->data, "new\0"sv);
    EXPECT_FALSE(std::filesystem::exists(HiveFile().string() + ".new"));
}

TEST_F(StoreFiles, TwoProcessesWritingAtOnceKeepAllTheirValues) {
    constexpr int kWrites = 150;
    auto writeAll = [this](const char* prefix) {
        AppProfile profile("App", HiveFile());
        profile.SetRegistryKey("Vendor");
        int failures = 0;
        for (int i = 0; i < kWrites; ++i)
            failures += !profile.WriteProfileInt("Setting", prefix + std::to_string(i), i);
        return failures;
    };
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        char go;
        ::close(start[1]);
        if (::read(start[0], &go, 1) != 1)
            ::_exit(100);
        ::_exit(writeAll("child"));
    }
    ::close(start[0]);
    ASSERT_EQ(::write(start[1], "g", 1), 1);
    ::close(start[1]);
    int parentFailures = writeAll("parent");
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(parentFailures, 0);

    AppProfile reader("App", HiveFile());
    reader.SetRegistryKey("Vendor");
    for (const char* prefix : {"child", "parent"}) {
        for (int i = 0; i < kWrites; ++i) {
            SCOPED_TRACE(prefix + std::to_string(i));
            EXPECT_EQ(reader.GetProfileInt("Setting", prefix + std::to_string(i), -1), i);
        }
    }
}

} // namespace
