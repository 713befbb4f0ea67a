// The home, invite and join screens through the recording writer: which
// texts each draws where, and the pictures they place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ui/kit_fixture.h"
#include "fake_room.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/core/ui/text.h"
#include "guest/shell/entry_navigation.h"
#include "guest/shell/host_lobby.h"
#include "guest/stage/recovery_flow.h"
#include "runtime/state_key.h"

namespace guest_test {
namespace {

class EntryScreens : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        fake_kit_atlases();
        load_kit_fonts();
        shell::entry_navigation_reset();
    }
    // Texts drawn, in order, with each shadow (the same text again 4 lower,
    // drawn first) left out.
    static std::vector<std::string> text_strings() {
        std::vector<std::string> out;
        std::vector<EmittedText> all = texts();
        for (size_t i = 0; i < all.size(); ++i) {
            bool shadow = i + 1 < all.size() && all[i + 1].text == all[i].text && all[i + 1].y + 4 == all[i].y;
            if (!shadow) out.push_back(all[i].text);
        }
        return out;
    }
    static bool drew(const std::string &text) {
        std::vector<std::string> all = text_strings();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    static EmittedText text_named(const std::string &text) {
        std::vector<EmittedText> all = texts();
        for (size_t i = all.size(); i-- > 0;) {
            if (all[i].text == text) return all[i];
        }
        ADD_FAILURE() << "no " << text;
        return {};
    }
};

TEST_F(EntryScreens, HomeScreen) {
    main_entry_family_scene::sprite_ref = 7;
    shell::shell_draw_home_screen();
    const std::vector<std::string> expected = {
        "Quilby & Derariv", "Games for the whole table", "Everyone in the room plays together on their own phone.",
        "Host a game",      "Invite the room",           "Join a game",
        "Use an invite",    "Solo practice",             "10 games vs. a bot",
        "Quick demo",       "Tic-Tac-Toe now",           "Pick a game. Pass the fun.",
    };
    EXPECT_EQ(text_strings(), expected);
    EXPECT_FLOAT_EQ(text_named("Quilby & Derariv").x, 80);
    EXPECT_FLOAT_EQ(text_named("Everyone in the room plays together on their own phone.").y, 288);
    // Card text starts past the icon disc: x + 32 + 0.46 h + 28.
    EXPECT_FLOAT_EQ(text_named("Join a game").x, 80 + 32 + 0.46f * 208 + 28);
    EXPECT_FLOAT_EQ(text_named("Quick demo").x, 596 + 32 + 0.46f * 208 + 28);

    // The scene covers its 978 x 572 frame in the 744 x 580 area, 99 s of
    // its width left of the frame, clipped to the area.
    std::vector<EmittedSprite> scene;
    for (const EmittedSprite &s : sprites()) {
        if (s.sprite == 7) scene.push_back(s);
    }
    ASSERT_EQ(scene.size(), 1u);
    float s = 580.0f / 572.0f;
    EXPECT_FLOAT_EQ(scene[0].f[0], 1156 + (744 - 978 * s) / 2 - 99 * s);
    EXPECT_FLOAT_EQ(scene[0].f[1], 100);
    EXPECT_FLOAT_EQ(scene[0].f[2], 1077 * s);
    EXPECT_EQ(word(gfx_cmd::kWordClips), 1);
}

TEST_F(EntryScreens, PressedAndFocusedCards) {
    shell::shell_draw_home_screen();
    float resting = text_named("Solo practice").y;
    new_frame();
    shell::entry_navigation_pointer_press(700, 400);
    shell::shell_draw_home_screen();
    EXPECT_FLOAT_EQ(text_named("Solo practice").y, resting + 3);  // the block centres in a face 6 lower
}

struct InvitePhase {
    int32_t phase;
    std::vector<std::string> lines;
    bool steps, try_again, seats;
    bool narrow_guide;  // a body line needs the room beside the picture
};

TEST_F(EntryScreens, InviteScreenByPhase) {
    const InvitePhase phases[] = {
        {1, {"Waiting for friends", "Players on the same Wi-Fi", "can join with your invite."}, true, false, true, false},
        {2, {"How to invite", "Everyone joins the same Wi-Fi,", "then opens the invite link."}, true, false, true, true},
        {3, {"A friend joined!", "Opening the game list..."}, false, false, true, false},
        {4, {"Waiting for friends", "Players on the same Wi-Fi", "can join with your invite."}, false, false, true, false},
        {5, {"A friend dropped out", "Their seat is saved;", "they can rejoin from the invite."}, false, true, true, true},
        {6, {"Invite unavailable", "No safe link right now.", "Try again, or go back."}, false, true, true, false},
        {7, {"Invite cancelled", "Back to the start..."}, false, false, false, false},
    };
    for (const InvitePhase &p : phases) {
        SCOPED_TRACE(p.phase);
        new_frame();
        host_lobby_state::phase = p.phase;
        // The failures of phases 5 and 6 each come with their retries.
        if (p.phase == 5 || p.phase == 6) shell::recovery_flow_open(p.phase == 5 ? 7 : 1, 2);
        shell::shell_draw_entry_screen();
        std::vector<std::string> all = text_strings();
        ASSERT_GE(all.size(), 1 + p.lines.size());
        EXPECT_EQ(all[0], "Invite friends");
        EXPECT_EQ(std::vector<std::string>(all.begin() + 1, all.begin() + 1 + p.lines.size()), p.lines);
        EXPECT_FLOAT_EQ(text_named(p.lines[0]).x, p.narrow_guide ? 40 + 228 : 40 + 268);
        // Every line stays inside the card's padding, whatever its length.
        ui_layout_standard(1);
        const float inner_right = ui_rect_x + ui_rect_w - 28;
        for (const std::string &line : p.lines) {
            const EmittedText t = text_named(line);
            EXPECT_LE(t.x + ui_measure_text(t.font, talvex::fnv1a(line)), inner_right) << line;
        }
        EXPECT_EQ(drew("Pick a game together"), p.steps);
        EXPECT_EQ(drew("Try again"), p.try_again);
        EXPECT_EQ(drew("You (host)"), p.seats);
        EXPECT_TRUE(drew("Seats"));
    }

    // With both retries of a drop-out used, "Try again" would do nothing:
    // it is not drawn.
    host_lobby_state::phase = 5;
    shell::recovery_flow_open(7, 2);
    host_lobby_state::retry_count = 2;
    new_frame();
    shell::shell_draw_entry_screen();
    EXPECT_TRUE(drew("A friend dropped out"));
    EXPECT_FALSE(drew("Try again"));
}

// A seat kept for a friend who dropped out reads as held for them beside
// the text that says so, and "Try again" says what it does: "Retrying..."
// while it waits. Whatever the retries did, the card says what is true of
// the room: the seat is saved and the friend can rejoin from the invite.
TEST_F(EntryScreens, AHeldSeatAndTheRetriesOfADropOut) {
    for (int32_t seat : {0, 1, 2}) {
        session::seats::assigned[seat] = 1;
        session::seats::connected[seat] = seat == 1 ? 0 : 1;
    }
    host_lobby_state::phase = 5;
    host_lobby_state::guest_seen = 1;
    shell::recovery_flow_open(7, 2);
    const std::vector<std::string> dropped = {"Invite friends", "A friend dropped out", "Their seat is saved;"};
    auto draw = [&](const std::string &third) {
        new_frame();
        shell::shell_draw_entry_screen();
        std::vector<std::string> all = text_strings();
        EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 3), dropped);
        EXPECT_EQ(all.at(3), third);
        EXPECT_EQ(std::count(all.begin(), all.end(), "Reconnecting"), 1);
        EXPECT_EQ(std::count(all.begin(), all.end(), "Open seat"), 5);
    };
    draw("they can rejoin from the invite.");
    EXPECT_TRUE(drew("Try again"));

    for (int32_t retry = 1; retry <= 2; ++retry) {
        SCOPED_TRACE(retry);
        ASSERT_EQ(shell::host_lobby_retry_invite(), 1);
        draw("they can rejoin from the invite.");
        EXPECT_TRUE(drew("Retrying..."));
        EXPECT_FALSE(drew("Try again"));
        EXPECT_FALSE(drew("Pick a game together"));
        ui_layout_footer_right_button();
        EXPECT_EQ(shell::host_lobby_hit_card_buttons(ui_rect_x + 10, ui_rect_y + 10), 0);  // no help meanwhile
        for (int32_t tick = 0; tick < 60 && shell::host_lobby_retry(1, 1) == 0; ++tick) shell::recovery_flow_tick();
        EXPECT_EQ(host_lobby_state::phase, 5);
        draw("they can rejoin from the invite.");
        EXPECT_FALSE(drew("Retrying..."));
    }
    EXPECT_FALSE(drew("Try again"));
}

// An invite that could not start, after each failed retry, ends its card
// with the recovery hint, wrapped at its spaces onto lines that stay inside
// the card's padding and read, joined again, the hint word for word; the
// hint says whether "Try again" is still there, and so does the card.
TEST_F(EntryScreens, TheRetriesOfAnInviteThatCouldNotStart) {
    host_lobby_state::phase = 1;
    ASSERT_EQ(shell::host_lobby_retry_tick(), 1);
    struct Card {
        std::vector<std::string> hint;
        bool try_again;
    };
    const Card cards[] = {
        {{"Try again, or go back."}, true},
        {{"Check Wi-Fi and try creating", "the invite again, or cancel."}, true},
        {{"Retries are finished.", "Go back and start again", "when ready."}, false},
    };
    for (size_t retries = 0; retries < 3; ++retries) {
        SCOPED_TRACE(retries);
        if (retries > 0) {
            ASSERT_EQ(shell::host_lobby_retry_invite(), 1);
            for (int32_t tick = 0; tick < 60 && shell::host_lobby_retry(-1, 1) == 0; ++tick) {
                shell::recovery_flow_tick();
            }
            ASSERT_EQ(host_lobby_state::phase, 6);
        }
        new_frame();
        shell::shell_draw_entry_screen();
        std::vector<std::string> lines = {"Invite friends", "Invite unavailable", "No safe link right now."};
        lines.insert(lines.end(), cards[retries].hint.begin(), cards[retries].hint.end());
        std::vector<std::string> all = text_strings();
        ASSERT_GE(all.size(), lines.size());
        EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + lines.size()), lines);
        EXPECT_EQ(drew("Try again"), cards[retries].try_again);
        if (retries > 0) {
            std::string joined;
            for (const std::string &line : cards[retries].hint) joined += (joined.empty() ? "" : " ") + line;
            EXPECT_EQ(talvex::fnv1a(joined), shell::recovery_flow_hint()) << joined;
        }
        ui_layout_standard(1);
        const float inner_right = ui_rect_x + ui_rect_w - 28;
        float previous_y = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            const EmittedText t = text_named(lines[i]);
            EXPECT_LE(t.x + ui_measure_text(t.font, talvex::fnv1a(lines[i])), inner_right) << lines[i];
            EXPECT_GT(t.y, previous_y) << lines[i];  // one line under the other
            previous_y = t.y;
        }
    }
}

// The top bar's way in for phones: the button that opens the join card and
// the two lines that say the host sends the invite link to each phone, which
// opens it, ending beside the button inside the top bar. Neither the address
// (which gets no phone in) nor any link is drawn. None of it without an
// address or once the invite is unavailable or cancelled.
TEST_F(EntryScreens, InviteLinkOnTheTopBar) {
    const std::string send = "Copy the invite link and send it to each phone";
    const std::string open = "Phones join by opening it. F1 copies it too.";
    host_lobby_state::phase = 1;
    shell::shell_draw_entry_screen();
    EXPECT_FALSE(drew("Copy invite link")) << "no room, no address";
    EXPECT_EQ(shell::host_lobby_hit_invite_link(1800, 56), 0);

    FakeRoom room;
    room.install();
    for (int32_t phase : {1, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(phase);
        host_lobby_state::phase = phase;
        new_frame();
        shell::shell_draw_entry_screen();
        bool shown = phase != 6 && phase != 7;
        EXPECT_EQ(drew("Copy invite link"), shown);
        EXPECT_EQ(drew(send), shown);
        EXPECT_EQ(drew(open), shown);
        EXPECT_EQ(shell::host_lobby_hit_invite_link(1800, 56), shown ? 1 : 0);
        for (const std::string &text : text_strings()) {
            EXPECT_EQ(text.find("http"), std::string::npos) << text;
            EXPECT_EQ(text.find("192"), std::string::npos) << text;
        }
        if (!shown) continue;
        float above = 0;
        for (const std::string &line : {send, open}) {
            EmittedText drawn = text_named(line);
            EXPECT_NEAR(drawn.x + ui_measure_text(drawn.font, talvex::fnv1a(line.c_str())), 2000 - 40 - 400 - 28,
                        0.01f)
                << line;
            EXPECT_GT(drawn.y, above) << line;
            EXPECT_LT(drawn.y, 106) << line;
            above = drawn.y;
        }
    }
    EXPECT_EQ(shell::host_lobby_hit_invite_link(1500, 56), 0) << "left of the button";
    EXPECT_EQ(shell::host_lobby_hit_invite_link(1800, 150), 0) << "below the top bar";
    FakeRoom::uninstall();
}

// The count pill shows the tracked seats, never fewer than the host.
TEST_F(EntryScreens, SeatsPillAndGuidePicture) {
    main_host_lobby_guide_initial::sprite_ref = 31;
    main_host_lobby_guide_ready::sprite_ref = 32;
    main_host_lobby_guide_failure::sprite_ref = 33;
    host_lobby_state::phase = 1;
    host_lobby_state::active_count = 0;
    shell::shell_draw_entry_screen();
    std::vector<std::string> all = text_strings();
    auto slash = std::find(all.begin(), all.end(), "/");
    ASSERT_NE(slash, all.end());
    EXPECT_EQ(*(slash - 1), "1");
    EXPECT_EQ(*(slash + 1), "8");
    EXPECT_EQ(std::count(all.begin(), all.end(), "Open seat"), 7);
    std::vector<EmittedSprite> guide;
    for (const EmittedSprite &s : sprites()) {
        if (s.sprite >= 31 && s.sprite <= 33) guide.push_back(s);
    }
    ASSERT_EQ(guide.size(), 1u);
    EXPECT_EQ(guide[0].sprite, 31);
    EXPECT_FLOAT_EQ(guide[0].f[0], 68);
    EXPECT_FLOAT_EQ(guide[0].f[3], 220.0f * 410 / 380);

    // The phase chooses before the visual state; in 1, 2 and 4 the state does.
    host_lobby_state::phase = 6;
    EXPECT_EQ(shell::host_lobby_guide_sprite(), 33);
    host_lobby_state::phase = 4;
    for (int32_t state : {1, 4, 5, 6}) {
        shell::host_lobby_set_visual(state);
        EXPECT_EQ(shell::host_lobby_guide_sprite(), 32) << state;
    }
    EXPECT_EQ(shell::host_lobby_set_visual(7), 0);
    EXPECT_EQ(host_invite_visual_state, 6);
}

TEST_F(EntryScreens, JoinScreen) {
    main_art_caption::sprite_ref = 12;
    shell::entry_join_screen_draw();
    const std::vector<std::string> expected = {
        "Join a game",
        "Your host will invite you",
        "1",
        "Join the same Wi-Fi as the host",
        "2",
        "Open the invite link they share",
        "3",
        "Your seat appears at their table",
        "Back",
    };
    EXPECT_EQ(text_strings(), expected);
    EXPECT_FLOAT_EQ(text_named("Join the same Wi-Fi as the host").x, 400 + 430 + 84);
    EXPECT_FLOAT_EQ(text_named("Your seat appears at their table").y, text_named("Join the same Wi-Fi as the host").y + 200);
    bool picture = false;
    for (const EmittedSprite &s : sprites()) {
        if (s.sprite == 12) picture = s.f[0] == 460 && s.f[1] == 252 && s.f[2] == 280;
    }
    EXPECT_TRUE(picture);
    // The "Back" chip fills the close button's rectangle.
    EmittedText back = text_named("Back");
    EXPECT_EQ(shell::entry_navigation_hit_close_button(back.x, back.y), 1);
}

}  // namespace
}  // namespace guest_test
