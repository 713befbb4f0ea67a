// A hidden window with a software renderer and an asset root of its own that
// holds the program's fonts and a few broken font files, for the font and
// text tests. Every font is released at the end.
#pragma once

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/asset_root.h"
#include "runtime/gfx/font_rebuild.h"
#include "runtime/gfx/font_table.h"
#include "runtime/gfx/fonts.h"
#include "runtime/runtime_fixture.h"
#include "window_fixture.h"

namespace talvex::test {

inline constexpr const char *kVarela = "assets/fonts/VarelaRound-Regular.ttf";
inline constexpr const char *kLilita = "assets/fonts/LilitaOne-Regular.ttf";

inline std::vector<uint8_t> read_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One asset root per process (the runtime takes its root once): the built
// program's fonts, an empty file, a file that is not a font and a cut font.
inline const std::string &font_asset_root() {
    static ScratchDir dir;
    static const bool filled = [] {
        std::string fonts = dir.file("assets/fonts");
        std::filesystem::create_directories(fonts);
        std::string built = std::string(TALVEX_TEST_BUILD_DIR) + "/bin/app/assets/fonts/";
        for (const char *name : {"VarelaRound-Regular.ttf", "LilitaOne-Regular.ttf", "Basic-Regular.ttf"}) {
            std::filesystem::copy_file(built + name, fonts + "/" + name);
        }
        write_file(fonts + "/empty.ttf", {});
        write_file(fonts + "/not_a_font.ttf", {'h', 'e', 'l', 'l', 'o'});
        std::vector<uint8_t> varela = read_bytes(built + "VarelaRound-Regular.ttf");
        varela.resize(varela.size() / 2);
        write_file(fonts + "/cut.ttf", varela);
        return true;
    }();
    (void)filled;
    return dir.path();
}

class FontFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (HasFatalFailure()) return;
        log_switch_.set("1");
        test_input_.unset();
        failures_.unset();
        root_.set(font_asset_root());
        char resolved[1024];
        if (!asset_resolve_path(kVarela, resolved, sizeof resolved) || resolved != resolved_path(kVarela)) {
            GTEST_SKIP() << "this process took another asset root";
        }
    }
    void TearDown() override {
        fonts_release_all();
        WindowFixture::TearDown();
    }

    static std::string resolved_path(const char *asset) { return font_asset_root() + "/" + asset; }

    static const FontSlot &slot_of(int32_t handle) { return font_slots()[(handle & 0x3F) - 1]; }

    SdlEnv root_{"TALVEX_ASSET_ROOT"};
    SdlEnv log_switch_{"TALVEX_GFX_LOG_SPRITES"};
    SdlEnv test_input_{"TALVEX_ENABLE_TEST_INPUT"};
    SdlEnv failures_{"TALVEX_TEST_FONT_REBUILD_FAILURES"};
};

}  // namespace talvex::test
