// Finding and reading the replay file from the command line or the
// environment.
#include "runtime/replay_import.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime_fixture.h"

namespace talvex::test {
namespace {

// Runs the replay import on made-up command lines and environment variables and checks the status,
// the bytes and the message it hands back. The import helper turns a list of arguments into an
// argv, calls the importer and copies its results into an ImportResult. The fixture supplies two
// small replay files and clears both variables first, so each test sets only the source it is
// about.
const std::string kOnePath = "Talvex packaged --replay requires exactly one file path";

struct ImportResult {
    int32_t ok;
    std::vector<uint8_t> bytes;
    std::string message;
};

ImportResult import(std::vector<std::string> args) {
    // The program name takes argv[0], so the arguments of a case begin at argv[1].
    args.insert(args.begin(), "quilby_and_reruruv");
    std::vector<char *> argv;
    // These pointers lead into the strings of args, which must not change or grow until the call
    // is done.
    for (std::string &arg : args) argv.push_back(arg.data());
    uint8_t *bytes = nullptr;
    size_t length = 0;
    const char *message = nullptr;
    ImportResult result;
    result.ok = runtime_import_replay(static_cast<int>(argv.size()), argv.data(), &bytes, &length, &message);
    if (bytes != nullptr) result.bytes.assign(bytes, bytes + length);
    if (message != nullptr) result.message = message;
    // The caller owns the returned bytes and releases them with free; null is fine here. The
    // message is only copied, not freed.
    free(bytes);
    return result;
}

class ReplayImport : public ::testing::Test {
protected:
    void SetUp() override {
        // SdlEnv saved the outer values when the members were built and puts them back afterwards,
        // so unsetting them here affects this test alone.
        path_env_.unset();
        error_env_.unset();
        write_file(dir_.file("a.json"), bytes_of("{\"a\":1}"));
        write_file(dir_.file("b.json"), bytes_of("{\"b\":2}"));
    }
    std::string a() const { return dir_.file("a.json"); }
    std::string b() const { return dir_.file("b.json"); }

    ScratchDir dir_;
    SdlEnv path_env_{"TALVEX_REPLAY_PATH"};
    SdlEnv error_env_{"TALVEX_REPLAY_IMPORT_ERROR"};
};

TEST_F(ReplayImport, CommandLineForms) {
    struct Case {
        std::vector<std::string> args;
        int32_t ok;
        std::string bytes;
        std::string message;
    };
    // No replay at all is a success with no bytes, and unrelated arguments are passed over. Two
    // paths are refused even when the two spellings are mixed, and a missing or empty path gets
    // the same message as two.
    const std::vector<Case> cases = {
        {{}, 1, "", ""},
        {{"--verbose", "x"}, 1, "", ""},
        {{"--replay", a()}, 1, "{\"a\":1}", ""},
        {{"--replay=" + b()}, 1, "{\"b\":2}", ""},
        {{"--replay", a(), "--replay", b()}, 0, "", kOnePath},
        {{"--replay=" + a(), "--replay=" + b()}, 0, "", kOnePath},
        {{"--replay", a(), "--replay=" + b()}, 0, "", kOnePath},
        {{"--replay="}, 0, "", kOnePath},
        {{"--replay"}, 0, "", kOnePath},
        {{"--replay", ""}, 0, "", kOnePath},
        {{"--replay", dir_.file("missing.json")}, 0, "", "Talvex could not open the packaged replay file"},
    };
    for (const Case &c : cases) {
        std::string shown = c.args.empty() ? "(none)" : c.args.front();
        ImportResult result = import(c.args);
        EXPECT_EQ(result.ok, c.ok) << shown;
        EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), c.bytes) << shown;
        EXPECT_EQ(result.message, c.message) << shown;
    }
}

TEST_F(ReplayImport, CommandLineWinsOverTheVariableAndAnEmptyVariableMeansNone) {
    path_env_.set(b());
    EXPECT_EQ(import({"--replay", a()}).bytes, bytes_of("{\"a\":1}"));
    EXPECT_EQ(import({}).bytes, bytes_of("{\"b\":2}"));
    // An empty variable counts as unset and succeeds, whereas an empty path on the command line is
    // an error.
    path_env_.set("");
    ImportResult none = import({});
    EXPECT_EQ(none.ok, 1);
    EXPECT_TRUE(none.bytes.empty());
}

TEST_F(ReplayImport, ForcedErrorComesFirst) {
    error_env_.set("package signature rejected");
    // The file named here is readable, so the failure can only come from the variable, whose text
    // becomes the message.
    ImportResult result = import({"--replay", a()});
    EXPECT_EQ(result.ok, 0);
    EXPECT_EQ(result.message, "package signature rejected");
}

TEST_F(ReplayImport, SizeBounds) {
    const std::string limit = "Talvex packaged replay exceeds its bounded file limit";
    // An empty file is refused with the same message as one a byte over the limit; a file of
    // exactly the limit is read whole.
    write_file(dir_.file("empty.json"), {});
    EXPECT_EQ(import({"--replay", dir_.file("empty.json")}).message, limit);
    ASSERT_TRUE(write_sparse_file(dir_.file("over.json"), static_cast<int64_t>(kReplayFileLimit) + 1));
    EXPECT_EQ(import({"--replay", dir_.file("over.json")}).message, limit);
    ASSERT_TRUE(write_sparse_file(dir_.file("limit.json"), static_cast<int64_t>(kReplayFileLimit)));
    ImportResult whole = import({"--replay", dir_.file("limit.json")});
    EXPECT_EQ(whole.ok, 1);
    EXPECT_EQ(whole.bytes.size(), kReplayFileLimit);
}

TEST_F(ReplayImport, AFolderIsNotAReplay) {
    ImportResult result = import({"--replay", dir_.path()});
    EXPECT_EQ(result.ok, 0);
    // Only the presence of a message is checked, so its wording for a folder is left open.
    EXPECT_FALSE(result.message.empty());
}

}  // namespace
}  // namespace talvex::test
