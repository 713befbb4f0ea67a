// The bake limits and the sprite-count limit: their variables and lines, and
// the checks made before a file is read.
#include "runtime/gfx/sprite_limits.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "runtime/gfx/env_integer.h"
#include "runtime/gfx/sprite_fixture.h"

namespace talvex::test {
namespace {

// Runs the integer parser on fixed texts, then drives the sprite limits through environment
// variables and compares both the returned numbers and the exact log lines. The limits are cached
// at their first read, so a variable takes effect only after gfx_sprite_limits_forget or
// gfx_sprite_table_shutdown: the fixture's tests set it, drop the cache and then query. The log
// capture starts before that query, since the read is what logs a clamped or invalid variable,
// ahead of any refusal by the check itself.
TEST(EnvInteger, WholeNumbersOnly) {
    struct Case {
        const char *text;
        int32_t value;
        EnvIntegerOutcome outcome;
    };
    const Case cases[] = {
        {nullptr, 7, EnvIntegerOutcome::kDefault}, {"", 7, EnvIntegerOutcome::kDefault},
        {"42", 42, EnvIntegerOutcome::kValue},     {"+42", 42, EnvIntegerOutcome::kValue},
        {"-3", 0, EnvIntegerOutcome::kClamped},    {"12a", 7, EnvIntegerOutcome::kInvalid},
        {" 5", 7, EnvIntegerOutcome::kInvalid},    {"5 ", 7, EnvIntegerOutcome::kInvalid},
        {"-", 7, EnvIntegerOutcome::kInvalid},     {"0x10", 7, EnvIntegerOutcome::kInvalid},
        {"101", 100, EnvIntegerOutcome::kClamped}, {"99999999999999999999999", 100, EnvIntegerOutcome::kClamped},
    };
    for (const Case &c : cases) {
        // The default 7 is neither bound, so the value alone tells a fallback from a clamp: "12a"
        // gives 7, "-3" gives 0 and "101" gives 100.
        EnvInteger result = env_integer_parse(c.text, 7, 0, 100);
        EXPECT_EQ(result.value, c.value) << (c.text ? c.text : "<unset>");
        EXPECT_EQ(result.outcome, c.outcome) << (c.text ? c.text : "<unset>");
    }
    // `parsed` keeps the number from before the clamp to 100; a text with more digits than a long
    // can hold saturates at LONG_MAX.
    EXPECT_EQ(env_integer_parse("99999999999999999999999", 7, 0, 100).parsed, LONG_MAX);
}

class SpriteLimits : public SpriteTest {
protected:
    void TearDown() override {
        gfx_sprite_limits_forget();
        SpriteTest::TearDown();
    }

    // Checks `path` at width x height with the variable set to `value`
    // (unset when empty); the lines it logged.
    std::vector<std::string> check(const char *variable, std::optional<std::string> value, const std::string &path,
                                   int32_t width, int32_t height, int32_t *result) {
        SdlEnv env(variable);
        // No value unsets the variable instead of setting an empty text, so a setting inherited
        // from the shell cannot replace the default under test.
        if (value)
            env.set(*value);
        else
            env.unset();
        // Has to follow the change of the variable; with the cache kept, the check would use
        // limits read earlier.
        gfx_sprite_limits_forget();
        SdlLogCapture capture;
        *result = gfx_check_sprite_limits(path.c_str(), width, height);
        return capture.lines();
    }
};

// The limits are inclusive: 16384x1 passes where 16385x1 does not, and with 100 pixels allowed
// 10x10 passes and 11x10, 110 pixels, does not. A zero width or an empty path is refused without a
// log line.
TEST_F(SpriteLimits, VariablesAndChecksInOrder) {
    write_text("small.svg", solid_svg(4, 4, "red"));  // 97 bytes or so
    const std::string small = file("small.svg");
    const std::string missing = file("missing.svg");
    // Measured, not written down, because it serves as the limit too: a file of exactly that many
    // bytes must pass.
    const long small_bytes = static_cast<long>(std::filesystem::file_size(small));
    struct Case {
        const char *variable;
        std::optional<std::string> value;
        std::string path;
        int32_t width, height;
        int32_t result;
        std::vector<std::string> lines;
    };
    // Where a text is clamped, the log line is part of the proof. 4294967297 is 2^32 + 1 and would
    // wrap to 1 in 32 bits, a limit that 1x1 also meets, so only the line naming 2147483647 tells
    // the two apart.
    const Case cases[] = {
        {"TALVEX_GFX_MAX_SPRITE_DIMENSION", std::nullopt, small, 16384, 1, 1, {}},
        // The dimension is checked before the file is looked at.
        {"TALVEX_GFX_MAX_SPRITE_DIMENSION",
         std::nullopt,
         missing,
         16385,
         10,
         0,
         {"gfx_load_sprite: sprite_dimensions_exceeded requested=16385x10 limit=16384"}},
        {"TALVEX_GFX_MAX_SPRITE_DIMENSION",
         "12a",
         small,
         16385,
         1,
         0,
         {"TALVEX_GFX_MAX_SPRITE_DIMENSION: invalid integer '12a'; using 16384",
          "gfx_load_sprite: sprite_dimensions_exceeded requested=16385x1 limit=16384"}},
        {"TALVEX_GFX_MAX_SPRITE_DIMENSION",
         "0",
         small,
         2,
         1,
         0,
         {"TALVEX_GFX_MAX_SPRITE_DIMENSION: clamping 0 to 1",
          "gfx_load_sprite: sprite_dimensions_exceeded requested=2x1 limit=1"}},
        {"TALVEX_GFX_MAX_SPRITE_DIMENSION",
         "70000",
         small,
         65537,
         1,
         0,
         {"TALVEX_GFX_MAX_SPRITE_DIMENSION: clamping 70000 to 65536",
          "gfx_load_sprite: sprite_dimensions_exceeded requested=65537x1 limit=65536"}},
        {"TALVEX_GFX_MAX_SPRITE_PIXELS",
         "100",
         small,
         11,
         10,
         0,
         {"gfx_load_sprite: sprite_pixels_exceeded requested=110 limit=100"}},
        {"TALVEX_GFX_MAX_SPRITE_PIXELS", "100", small, 10, 10, 1, {}},
        {"TALVEX_GFX_MAX_SPRITE_PIXELS",
         "-5",
         small,
         1,
         2,
         0,
         {"TALVEX_GFX_MAX_SPRITE_PIXELS: clamping -5 to 1",
          "gfx_load_sprite: sprite_pixels_exceeded requested=2 limit=1"}},
        // Stays an i32 limit: a larger text is clamped, not wrapped.
        {"TALVEX_GFX_MAX_SPRITE_PIXELS",
         "4294967297",
         small,
         1,
         1,
         1,
         {"TALVEX_GFX_MAX_SPRITE_PIXELS: clamping 4294967297 to 2147483647"}},
        {"TALVEX_GFX_MAX_SPRITE_FILE_BYTES",
         "10",
         small,
         4,
         4,
         0,
         {"gfx_load_sprite: sprite_file_too_large bytes=" + std::to_string(small_bytes) + " limit=10"}},
        {"TALVEX_GFX_MAX_SPRITE_FILE_BYTES", std::to_string(small_bytes), small, 4, 4, 1, {}},
        {"TALVEX_GFX_MAX_SPRITE_FILE_BYTES",
         std::nullopt,
         missing,
         4,
         4,
         0,
         {"gfx_load_sprite: sprite_file_unreadable path=" + missing}},
        {"TALVEX_GFX_MAX_SPRITE_FILE_BYTES", std::nullopt, small, 0, 4, 0, {}},
        {"TALVEX_GFX_MAX_SPRITE_FILE_BYTES", std::nullopt, "", 4, 4, 0, {}},
    };
    for (const Case &c : cases) {
        // No case expects -1, so a result left unwritten fails.
        int32_t result = -1;
        std::vector<std::string> lines = check(c.variable, c.value, c.path, c.width, c.height, &result);
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value.value_or("<unset>") + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(lines, c.lines);
    }
}

// 1 << 31 is 2147483648 bytes, one more than an int32_t holds. Such a file is reported as
// unreadable, not as too large with a size.
TEST_F(SpriteLimits, AFileOver2GiBIsUnreadable) {
    ASSERT_TRUE(write_sparse_file(file("huge.png"), int64_t{1} << 31));
    int32_t result = -1;
    std::vector<std::string> lines =
        check("TALVEX_GFX_MAX_SPRITE_FILE_BYTES", std::nullopt, file("huge.png"), 4, 4, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(lines, std::vector<std::string>{"gfx_load_sprite: sprite_file_unreadable path=" + file("huge.png")});
}

TEST_F(SpriteLimits, LimitsAreReadOnceUntilShutDown) {
    SdlEnv env("TALVEX_GFX_MAX_SPRITE_DIMENSION");
    env.set("100");
    gfx_sprite_limits_forget();
    EXPECT_EQ(gfx_sprite_limits().max_dimension, 100);
    env.set("200");
    EXPECT_EQ(gfx_sprite_limits().max_dimension, 100);
    // Shutting the table down drops the cached limits as well, so the next read sees 200.
    gfx_sprite_table_shutdown();
    EXPECT_EQ(gfx_sprite_limits().max_dimension, 200);
}

// Two bounds apply. The variable itself is clamped to 0..1073741823 with a log line; the slot
// limit is then capped at 1048575 silently, so 2000000 gives no line. Zero, also the fallback for
// an invalid text, means that cap.
TEST_F(SpriteLimits, TheSpriteCountLimit) {
    struct Case {
        const char *value;
        int32_t slot_limit;
        const char *line;
    };
    const Case cases[] = {
        {"", 1048575, nullptr},
        {"0", 1048575, nullptr},
        {"3", 3, nullptr},
        {"2000000", 1048575, nullptr},
        {"x", 1048575, "TALVEX_GFX_MAX_SPRITES: invalid integer 'x'; using 0"},
        {"-1", 1048575, "TALVEX_GFX_MAX_SPRITES: clamping -1 to 0"},
        {"2000000000", 1048575, "TALVEX_GFX_MAX_SPRITES: clamping 2000000000 to 1073741823"},
    };
    SdlEnv env("TALVEX_GFX_MAX_SPRITES");
    for (const Case &c : cases) {
        env.set(c.value);
        gfx_sprite_table_shutdown();
        SdlLogCapture capture;
        EXPECT_EQ(gfx_sprite_slot_limit(), c.slot_limit) << c.value;
        std::vector<std::string> expected;
        if (c.line) expected.push_back(c.line);
        EXPECT_EQ(capture.lines(), expected) << c.value;
    }
}

}  // namespace
}  // namespace talvex::test
