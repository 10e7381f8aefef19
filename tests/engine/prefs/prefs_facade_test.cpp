// The static facade: the store in memory when none is installed, installing and restoring
// stores, and the default data folder.
#include "engine/prefs/prefs.h"
#include "raw_db.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

TEST(PrefsFacadeTest, WithoutAnInstalledStoreAStoreInMemoryServes) {
    Prefs::Uninstall();
    // The store in memory may still hold entries from earlier calls in this process, and the exact
    // key list below needs an empty start.
    Prefs::DeleteAll();
    Prefs::SetInt("a", 1);
    Prefs::SetFloat("b", 1.5f);
    Prefs::SetString("c", "x");
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(Prefs::GetFloat("b"), 1.5f);
    EXPECT_EQ(Prefs::GetString("c"), "x");
    EXPECT_EQ(Prefs::Keys(), (std::vector<std::string>{"a", "b", "c"}));
    // Saving succeeds even with no file behind the store.
    EXPECT_TRUE(Prefs::Save());
    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::Keys().empty());
}

TEST(PrefsFacadeTest, AScopedStoreHidesThePreviousOneAndPutsItBack) {
    ScopedPrefs outer;
    Prefs::SetInt("outer", 1);
    {
        // Installs an empty store of its own; its destructor at the closing brace brings the outer
        // store back, and the key "inner" goes away with the inner one.
        ScopedPrefs inner;
        EXPECT_FALSE(Prefs::HasKey("outer"));
        Prefs::SetInt("inner", 2);
    }
    EXPECT_EQ(Prefs::Keys(), std::vector<std::string>{"outer"});
}

TEST(PrefsFacadeTest, ReplacingTheInstalledStoreCommitsIt) {
    test::TempDir dir;
    auto file = dir / "prefs.sqlite";
    ScopedPrefs prefs(PrefsStore::Open(file));
    Prefs::SetInt("written", 1);
    // The old store is handed back and kept alive here, so the row counted below can only come
    // from a commit made by Install, not from the store closing.
    auto replaced = Prefs::Install(std::make_unique<PrefsStore>());
    EXPECT_EQ(test::RawDb(file).Count(), 1);
    EXPECT_EQ(replaced->GetInt("written"), 1);
}

// A null pointer stands for an unset variable, which is a different case from a variable set to an
// empty string.
struct DataDirCase {
    const char* xdg;
    const char* home;
    const char* expected;
};

void PrintTo(const DataDirCase& c, std::ostream* os) {
    *os << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
        << " HOME=" << (c.home ? c.home : "(unset)");
}

// The environment belongs to the whole process, so the destructor restores both variables,
// unsetting those that were not set before.
class DataDirTest : public ::testing::TestWithParam<DataDirCase> {
protected:
    static std::optional<std::string> Get(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~DataDirTest() override {
        Set("XDG_DATA_HOME", _xdg);
        Set("HOME", _home);
    }
    // Read while the fixture is constructed, before the test body changes the variables.
    std::optional<std::string> _xdg = Get("XDG_DATA_HOME"), _home = Get("HOME");
};

TEST_P(DataDirTest, FollowsTheXdgRules) {
    // Building a std::string from a null pointer is undefined, so null has to become nullopt
    // first.
    auto value = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
    Set("XDG_DATA_HOME", value(GetParam().xdg));
    Set("HOME", value(GetParam().home));
    EXPECT_EQ(Prefs::DefaultDataDirectory(), std::filesystem::path(GetParam().expected));
}

// An absolute XDG_DATA_HOME wins; unset, empty or relative, it is passed over for .local/share
// under HOME. With neither variable the result is a relative folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataDirTest,
    ::testing::Values(DataDirCase{"/xdg", "/home/u", "/xdg/merge-arena"},
                      DataDirCase{nullptr, "/home/u", "/home/u/.local/share/merge-arena"},
                      DataDirCase{"", "/home/u", "/home/u/.local/share/merge-arena"},
                      DataDirCase{"relative", "/home/u", "/home/u/.local/share/merge-arena"},
                      DataDirCase{nullptr, nullptr, "merge-arena-data"}));

} // namespace
} // namespace engine
