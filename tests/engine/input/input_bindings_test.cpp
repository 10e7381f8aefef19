// Reading named buttons and key names.
#include "engine/core/log.h"
#include "engine/input/input_bindings.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(KeyNames, NamesReadBackAsTheirKeys) {
    // Begins at 1, so the key code with value 0 is left out of the round trip.
    for (int i = 1; i < KEY_CODE_COUNT; ++i) {
        auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyFromName("Left Shift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyFromName("`"), KeyCode::BackQuote);
    EXPECT_EQ(KeyFromName("Q"), KeyCode::Q);
    EXPECT_EQ(KeyFromName("7"), KeyCode::Alpha7);
    // A misspelt name yields no key at all, which lets the parser tell it from a real one.
    EXPECT_EQ(KeyFromName("spcae"), std::nullopt);
}

TEST(InputBindingsParse, ReadsButtonsInOrder) {
    InputBindings b;
    std::string error;
    ASSERT_TRUE(InputBindings::Parse(
        R"({"buttons": {"Fire 1": ["mouse 0", "space"], "Cancel": ["escape"]}})", "input.json", b,
        error))
        << error;
    // An ASSERT, because the next line dereferences the result; Find returns null for a name that
    // is not bound, as "Jump" shows below.
    ASSERT_NE(b.Find("Cancel"), nullptr);
    EXPECT_EQ(b.Find("Cancel")->keys, std::vector<KeyCode>{KeyCode::Escape});
    // The keys keep the order of the file's list.
    EXPECT_EQ(b.Find("Fire 1")->keys, (std::vector<KeyCode>{KeyCode::Mouse0, KeyCode::Space}));
    EXPECT_EQ(b.Find("Jump"), nullptr);
}

TEST(InputBindingsParse, FaultsSayWhereAndLeaveTheBindingsAlone) {
    // `where` is searched for within the error, so a message may say more than the part given
    // here. The paths count list entries from 0: "/buttons/Fire 1/1" is the second key of "Fire
    // 1", the misspelt one.
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"{not json", "input.json: invalid JSON at line 1, column 3"},
        {R"({"buttons": {}, "buttons": {}})",
         "input.json: invalid JSON: the key 'buttons' is given twice"},
        {R"({"keys": {}})", "input.json: /buttons"},
        {R"({"buttons": {"Fire 1": "space"}})", "input.json: /buttons/Fire 1: expected a list"},
        {R"({"buttons": {"Fire 1": ["space", "spcae"]}})",
         "input.json: /buttons/Fire 1/1: expected a key name"},
        {R"({"buttons": {"Fire 1": [3]}})", "input.json: /buttons/Fire 1/0"},
    };
    for (const Case& c : cases) {
        // Starts from the defaults rather than from empty bindings, so that finding "Fire 1"
        // afterwards shows the failed parse did not clear them.
        InputBindings b = InputBindings::Defaults();
        std::string error;
        EXPECT_FALSE(InputBindings::Parse(c.text, "input.json", b, error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        EXPECT_NE(b.Find("Fire 1"), nullptr) << "untouched on failure";
    }
}

TEST(InputBindingsParse, MissingFileFallsBackToTheBuiltInButtonsWithAnError) {
    // Must exist before Load, whose only sign of failure here is the error it logs; the bindings
    // it returns are usable either way.
    LogCapture log;
    InputBindings b = InputBindings::Load("no-such-folder/input.json");
    EXPECT_NE(b.Find("Fire 1"), nullptr);
    EXPECT_TRUE(log.Contains("no-such-folder/input.json"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
