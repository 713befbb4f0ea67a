// The asset root, asset paths, modification times and the provenance log.
#include "runtime/asset_root.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime_fixture.h"

namespace talvex::test {
namespace {

// Returns the normalised path, or nullopt when the call refuses it, so that a refusal cannot be
// mistaken for an empty result. The capacity includes the terminating NUL.
std::optional<std::string> normalized(const char *path, size_t capacity = 1024) {
    std::vector<char> out(capacity);
    if (!asset_normalize_path(path, out.data(), capacity)) return std::nullopt;
    return std::string(out.data());
}

// The same wrapper for resolving under a root; the larger default leaves room for the root in
// front of the path.
std::optional<std::string> resolved(const char *root, const char *path, size_t capacity = 4096) {
    std::vector<char> out(capacity);
    if (!asset_resolve_path_under(root, path, out.data(), capacity)) return std::nullopt;
    return std::string(out.data());
}

TEST(AssetPaths, Normalize) {
    struct Case {
        const char *path;
        std::optional<std::string> expected;
    };
    // A leading slash is accepted only for the assets folder itself, matched as a whole component,
    // so /assetsX is refused. A ".." with nothing left to remove is dropped: in art/../../x the
    // first removes art, the second does nothing and x remains. Under /assets the same step would
    // leave the folder and is refused. Backslashes act as separators, except that a leading one is
    // refused. A path that reduces to nothing, a drive letter, or a scheme even in mid-path is
    // refused too.
    const std::vector<Case> cases = {
        {"/assets", "assets"},
        {"/assets/", "assets"},
        {"assets", "assets"},
        {"/assets/art/a.svg", "assets/art/a.svg"},
        {"assets/art/a.svg", "assets/art/a.svg"},
        {"a//b/./c/../d", "a/b/d"},
        {"a\\b\\\\c", "a/b/c"},
        {"../a", "a"},
        {"art/../../x", "x"},
        {"..", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"/assetsX", std::nullopt},
        {"/assets/../x", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"\\assets\\a", std::nullopt},
        {"C:/x", std::nullopt},
        {"c:x", std::nullopt},
        {"http://host/a", std::nullopt},
        {"a/file://b", std::nullopt},
    };
    for (const Case &c : cases) EXPECT_EQ(normalized(c.path), c.expected) << c.path;
}

TEST(AssetPaths, NormalizeRefusesWhatDoesNotFit) {
    // Seven characters and the NUL fill the 8 bytes exactly; one character more is refused. A
    // capacity of 1 has room for the NUL alone.
    EXPECT_EQ(normalized("abc/def", 8), "abc/def");
    EXPECT_EQ(normalized("abc/defg", 8), std::nullopt);
    EXPECT_EQ(normalized("a", 1), std::nullopt);
    EXPECT_EQ(asset_normalize_path(nullptr, nullptr, 0), 0);
}

TEST(AssetPaths, ResolveStaysUnderTheRoot) {
    EXPECT_EQ(resolved("/srv/game/app", "/assets/art/a.svg"), "/srv/game/app/assets/art/a.svg");
    EXPECT_EQ(resolved("/srv/game/app", "assets/art/a.svg"), "/srv/game/app/assets/art/a.svg");
    // The surplus ".." stops at the root, so the result stays inside app.
    EXPECT_EQ(resolved("/srv/game/app", "art/../../x"), "/srv/game/app/x");
    // The root is normalised as well: "./" disappears and "bin/.." cancels out.
    EXPECT_EQ(resolved("/srv/game/./bin/../app", "x"), "/srv/game/app/x");
    EXPECT_EQ(resolved("/srv/game/app", "/assets/../x"), std::nullopt);
    EXPECT_EQ(resolved("/srv/game/app", "C:/x"), std::nullopt);
    EXPECT_EQ(resolved("/srv/game/app", "/etc/passwd"), std::nullopt);
    EXPECT_EQ(resolved("/srv/game/app", ""), std::nullopt);
    EXPECT_EQ(resolved("", "x"), std::nullopt);
}

TEST(AssetPaths, ResolveRelativeRootAgainstTheWorkingDirectory) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // In the filesystem root the prefix must be empty, or the expected path would begin with two
    // slashes.
    std::string base = std::string(cwd) == "/" ? "" : cwd;
    EXPECT_EQ(resolved(".", "/assets/fonts/a.ttf"), base + "/assets/fonts/a.ttf");
}

// A cut path would name another file, possibly an asset a capture then
// overwrites, so anything that does not fit is refused instead.
TEST(AssetPaths, ResolveNeverCutsAPath) {
    const std::string full = "/srv/app/assets/shot.png";
    EXPECT_EQ(resolved("/srv/app", "assets/shot.png", full.size() + 1), full);
    EXPECT_EQ(resolved("/srv/app", "assets/shot.png", full.size()), std::nullopt);
    // The root has a limit of its own, apart from the output capacity: 511 characters including
    // the slash are accepted and 512 are refused, although the 4096-byte output would hold either.
    std::string root_511 = "/" + std::string(510, 'r');
    std::string root_512 = "/" + std::string(511, 'r');
    EXPECT_EQ(resolved(root_511.c_str(), "x"), root_511 + "/x");
    EXPECT_EQ(resolved(root_512.c_str(), "x"), std::nullopt);
}

TEST(AssetRoot, ChoosesAppBesideTheExecutableElseTheWorkingFolder) {
    ScratchDir dir;
    std::string base = dir.path() + "/";
    std::string root;
    // The app folder does not exist yet, so the choice falls back to "."; creating it changes the
    // answer for the same base.
    ASSERT_TRUE(asset_root_choose(base.c_str(), root));
    EXPECT_EQ(root, ".");
    ASSERT_EQ(mkdir((base + "app").c_str(), 0755), 0);
    ASSERT_TRUE(asset_root_choose(base.c_str(), root));
    EXPECT_EQ(root, base + "app");
    EXPECT_FALSE(asset_root_choose(nullptr, root));
    // The base alone has 1022 characters and would reach 1025 with app appended. It is refused,
    // not replaced by the fallback.
    EXPECT_FALSE(asset_root_choose(("/" + std::string(1020, 'x') + "/").c_str(), root));
}

TEST(AssetRoot, ConfigureReplacesAnEarlierValue) {
    SdlEnv root("TALVEX_ASSET_ROOT");
    root.set("/somewhere/else");
    ASSERT_EQ(asset_root_configure(), 1);
    std::string expected;
    ASSERT_TRUE(asset_root_choose(SDL_GetBasePath(), expected));
    ASSERT_NE(SDL_getenv("TALVEX_ASSET_ROOT"), nullptr);
    // Read through SDL and through the C library, because SDL may keep an environment of its own
    // and code using either must see the new root.
    EXPECT_EQ(std::string(SDL_getenv("TALVEX_ASSET_ROOT")), expected);
    EXPECT_EQ(std::string(getenv("TALVEX_ASSET_ROOT")), expected);
}

TEST(AssetRoot, ModificationTime) {
    ScratchDir dir;
    write_file(dir.file("a.txt"), bytes_of("a"));
    // Access time first, then modification time, both in whole seconds.
    struct timeval times[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(utimes(dir.file("a.txt").c_str(), times), 0);
    EXPECT_EQ(asset_mtime(dir.file("a.txt").c_str()), 1700000000u);
    // Zero stands for no time available, for a missing file and an empty path alike.
    EXPECT_EQ(asset_mtime(dir.file("missing.txt").c_str()), 0u);
    EXPECT_EQ(asset_mtime(""), 0u);
}

// Points the asset root at a scratch folder, so that each test controls the manifest found there,
// and collects the lines that one provenance call logs.
class Provenance : public ::testing::Test {
protected:
    void SetUp() override { root_.set(dir_.path()); }
    std::vector<std::string> logged() {
        // The capture lives only for this call, so lines logged while a test prepares its files
        // are not collected.
        SdlLogCapture capture;
        asset_log_provenance();
        return capture.lines();
    }
    std::string manifest_path() const { return dir_.file("talvex_provenance.json"); }

    // Declared before root_, so it is built first and destroyed last: the variable does not
    // outlive the folder it names.
    ScratchDir dir_;
    SdlEnv root_{"TALVEX_ASSET_ROOT"};
};

TEST_F(Provenance, LogsAManifestWhole) {
    write_file(manifest_path(), bytes_of("{\"files\":[]}"));
    EXPECT_EQ(logged(), std::vector<std::string>{"Talvex package provenance: path=" + manifest_path() +
                                                 " manifest={\"files\":[]}"});
}

TEST_F(Provenance, ReportsABadManifestAndSkipsAMissingOne) {
    // Has to run before the first write, while the folder holds no manifest; a missing one logs
    // nothing.
    EXPECT_TRUE(logged().empty());
    write_file(manifest_path(), {'{', 0, '}'});
    EXPECT_EQ(logged(), std::vector<std::string>{"Talvex package provenance is invalid: manifest contains an "
                                                 "embedded NUL path=" +
                                                 manifest_path()});
    // Exactly at the limit of 1048576 bytes one line is logged; one byte more gives the size
    // message, which names the limit and the path but not the content.
    write_file(manifest_path(), std::vector<uint8_t>(1048576, ' '));
    ASSERT_EQ(logged().size(), 1u);
    write_file(manifest_path(), std::vector<uint8_t>(1048577, ' '));
    EXPECT_EQ(logged(), std::vector<std::string>{"Talvex package provenance is invalid: manifest exceeds 1048576 "
                                                 "bytes path=" +
                                                 manifest_path()});
}

}  // namespace
}  // namespace talvex::test
