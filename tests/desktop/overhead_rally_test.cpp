// Overhead rally at the program, end to end. In solo practice the host
// picks overhead rally in the practice catalog and never steers: the race
// counts down ("Ready...", a gold status card), the host's car drives
// straight on past the first bend and off the road (a coral status card),
// while the practice bot drives on. The race runs a tick a frame, so every
// screen is waited for, never slept for, and checked at layout points
// against the palette. The bot's three laps take about 9,400 ticks, far
// more than a sanitized program draws in a test's time: the guest tests
// play that whole race to the end-of-game flow without the 60 Hz pacing
// (RallyBotPractice), and the finish's screen is checked by pixel
// (RallyScreenPixels.TheFinish). In a room the phone page, in headless Chromium at seat 1,
// drives car 1 while the host drives car 0, each turning its own car.
// Two native test phones play the low-speed bump: one phone's car brakes
// where the top straight meets the first bend and the other's drives into it
// from behind; once the front phone lets go its car drives off. The script
// goes by what the phones' views show, since the room's turns follow the
// network's timing.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "guest/core/catalog_texts.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/palette.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/overhead_rally_screen.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "support/desktop_run.h"
#include "support/page_player.h"
#include "support/screens.h"
#include "support/skip.h"
#include "support/test_phone.h"

namespace talvex::desktop {
namespace {

using namespace party_games;

constexpr int kRallyGame = 10;
constexpr int kRallyTile = kRallyGame - 1;  // on the catalog's first page

// The status card's face below its texts, and its tones: gold while the
// race counts down or runs, coral off the road (or bumped, or passed).
constexpr DesignPoint kStatusCard = {1600, 420};
constexpr int32_t kToneGold = 5;
constexpr int32_t kToneCoral = 3;

// A control's rectangle from the game's own layout.
struct Box {
    double x, y, w, h;
};
Box control_box(int32_t control) {
    rally_layout_hud_card(control);
    return {ui_rect_x_get(), ui_rect_y_get(), ui_rect_w_get(), ui_rect_h_get()};
}
DesignPoint control_centre(int32_t control) {
    Box b = control_box(control);
    return {b.x + b.w / 2, b.y + b.h / 2};
}

// The race on screen with its controls: the left steering button's cyan
// face and the brake's coral one.
bool controls_shown(const Screen &s) {
    Box left = control_box(kRallyControlLeft);
    return s.shows({left.x + 20, left.y + left.h - 30}, palette_rgb(ui_text_style_map(2)), 10) &&
           s.shows({control_centre(kRallyControlBrake).x, control_centre(kRallyControlBrake).y + 70},
                   palette_rgb(kToneCoral), 10);
}

bool counting_down(const Screen &s) {
    return controls_shown(s) && s.shows(kStatusCard, palette_rgb(kToneGold), 10);
}

bool off_the_road(const Screen &s) {
    return controls_shown(s) && s.shows(kStatusCard, palette_rgb(kToneCoral), 10);
}

TEST(RallyScreenDesktop, PractiseIdleTillTheHostsCarLeavesTheRoad) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(open_practice_tile(run, kRallyTile));
    ASSERT_TRUE(run.wait_for_screen("ready", counting_down)) << run.report();
    // The host's car goes straight on at the first bend and leaves the road,
    // and stays off it going on straight: the clock is hurried there a
    // quarter of a second of game time at a time.
    ASSERT_TRUE(run.wait_for_screen_hurried("off the road", off_the_road, std::chrono::milliseconds{250}))
        << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

constexpr const char *kPagePlayer = "overhead_rally_phone_page.mjs";

// The left button held: its face 6 lower, so its navy rim shows where the
// cyan face's top was and the face reaches down over the rim's bottom (at
// the button's middle, clear of its rounded corners).
bool host_holds_left(const Screen &s) {
    Box left = control_box(kRallyControlLeft);
    double x = left.x + left.w / 2;
    return s.shows({x, left.y + 9}, palette_rgb(kPaletteTopBar), 10) &&
           s.shows({x, left.y + left.h - 3}, palette_rgb(ui_text_style_map(2)), 10);
}

// The page plays seat 1 of a hosted room. Once the race runs, the host
// holds its Left button (its face pressed): the page sees car 0's heading
// fall a step every 6 ticks. Then the page holds its own Right button and
// sees its own car's heading rise a step every 6 ticks.
TEST(RallyScreenDesktop, TheHostAndThePageSteerTheirOwnCars) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(open_room_with_page(run, page, *player, "racing,host-left,right,shoot:racing"));
    ASSERT_TRUE(run.click(catalog_tile_centre(kRallyTile))) << page.log() << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(catalog_card_colour(kRallyGame))))
        << page.log() << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << page.log() << run.report();
    ASSERT_TRUE(run.wait_for_screen("room ready", counting_down)) << page.log() << run.report();
    ASSERT_NE(wait_for_page_line(page, "step racing", 0, kStepLimit), "") << page.log();

    ASSERT_TRUE(run.pointer_to(control_centre(kRallyControlLeft))) << run.report();
    ASSERT_TRUE(run.pointer_down()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("host holds left", host_holds_left)) << page.log() << run.report();
    kill(page.pid(), SIGUSR1);
    const std::string left = wait_for_page_line(page, "step host-left ", 0, kStepLimit);
    ASSERT_TRUE(run.pointer_up()) << run.report();
    EXPECT_NE(left.find(" ok"), std::string::npos) << left << "\n" << page.log();

    const std::string right = wait_for_page_line(page, "step right ", 0, kStepLimit);
    EXPECT_NE(right.find(" ok"), std::string::npos) << right << "\n" << page.log();
    ASSERT_NO_FATAL_FAILURE(finish_room_with_page(run, page));
}


// The race tick count in a player's "step right ... delay=D" line, -1 when
// it has none.
int page_delay(const std::string &line) {
    const size_t at = line.find(" delay=");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + 7));
}

// Most race ticks from a press to its car's first steering tick: the turn a
// page asks for is 18 to 24 ticks ahead of its view, and one refused as
// too late (its view held up on a loaded machine) goes again a turn or two
// later.
constexpr int kFirstPressDelay = 120;

// The page steers late in a race, the host leaves it ("Leave this game?",
// "Leave") and starts the next one: the page's first press of that race,
// held Right, steers its car within a few turns, as it did in the first.
TEST(RallyScreenDesktop, ThePagesFirstPressSteersInTheRaceAfterOneLeftMidWay) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(
        open_room_with_page(run, page, *player, "racing,late,right,next-race,racing,right,shoot:next-race"));
    for (const char *race : {"first race", "next race"}) {
        ASSERT_TRUE(run.click(catalog_tile_centre(kRallyTile))) << page.log() << run.report();
        ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(catalog_card_colour(kRallyGame))))
            << race << "\n" << page.log() << run.report();
        ASSERT_TRUE(run.click(kPregameStart)) << page.log() << run.report();
        ASSERT_TRUE(run.wait_for_screen(race, counting_down)) << page.log() << run.report();
        const int nth = race[0] == 'f' ? 0 : 1;
        const std::string right = wait_for_page_line(page, "step right ", nth, kStepLimit);
        EXPECT_NE(right.find(" ok"), std::string::npos) << race << ": " << right << "\n" << page.log();
        const int delay = page_delay(right);
        EXPECT_GE(delay, 0) << race << ": " << right;
        EXPECT_LE(delay, kFirstPressDelay) << race << ": " << right << "\n" << page.log();
        if (nth == 1) break;
        ASSERT_TRUE(run.click(kShellBackButton)) << run.report();
        ASSERT_TRUE(run.wait_for_screen("leave dialog", leave_game_dialog)) << run.report();
        ASSERT_TRUE(run.click(kDialogLeave)) << run.report();
        ASSERT_TRUE(run.wait_for_screen("catalog again", catalog_screen)) << page.log() << run.report();
    }
    ASSERT_NE(wait_for_page_line(page, "step next-race", 0, kStepLimit), "") << page.log();
    // The host's screen once the page's car has steered in the next race.
    ASSERT_TRUE(run.wait_for_screen("next race steered", [](const Screen &) { return true; })) << run.report();
    ASSERT_NO_FATAL_FAILURE(finish_room_with_page(run, page));
}

// The race as a phone's view shows it: the turn a phone asks its input
// for, the race's ticks, and each car's place, heading, speed and count of
// contacts.
constexpr int32_t kInputCommand = 15;
constexpr int32_t kInputBrake = 4;
struct RaceCar {
    int32_t x, y, heading, speed, contacts;
};
RaceCar race_car(const std::vector<int32_t> &view, int32_t car) {
    const uint32_t word = static_cast<uint32_t>(view[16 + 4 * car]);
    return {view[14 + 4 * car], view[15 + 4 * car], static_cast<int32_t>(word & 31u),
            static_cast<int32_t>((word >> 5) & 31u), static_cast<int32_t>(word >> 16)};
}
int32_t race_ticks(const std::vector<int32_t> &view) {
    return view[46];
}
bool racing(const std::vector<int32_t> &view) {
    return view.size() == static_cast<size_t>(kRallyViewWords) && view[1] == 1 && view[10] == 0;
}
double apart(const RaceCar &a, const RaceCar &b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The phone's input for the turn its view names (the view's turn + 6, as
// its page asks); a turn gone by the time it arrives is asked again for a
// newer one.
int32_t send_input(TestPhone &phone, int32_t input) {
    int32_t result = -1;
    for (int32_t attempt = 0; attempt < 20 && result != 0; ++attempt) {
        std::optional<std::vector<int32_t>> view = phone.newest_game_view(kRallyGame);
        if (!view) return -1;
        result = phone.command({kInputCommand, (*view)[2] + 6, input});
    }
    return result;
}

// The steering input that turns `car` toward the point.
int32_t aim_at(const RaceCar &car, int32_t x, int32_t y) {
    const int64_t dx = x - car.x, dy = y - car.y;
    int32_t best = 0;
    for (int32_t h = 1; h < 32; ++h) {
        if (rally_heading_x(h) * dx + rally_heading_y(h) * dy > rally_heading_x(best) * dx + rally_heading_y(best) * dy) {
            best = h;
        }
    }
    const int32_t e = ((best - car.heading) % 32 + 32) % 32;
    return e == 0 ? 0 : e <= 16 ? 2 : 1;
}

// The catalog with three in the room, the rally's tile open (its foot cream).
bool catalog_of_three(const Screen &s) {
    return has_top_bar(s) &&
           s.shows(catalog_tile_point(kRallyTile, shell::catalog_tile_w() / 2, shell::catalog_tile_h() - 14),
                   palette_rgb(kPaletteCream));
}

// The program started and its room's invite open, for test phones to join.
void open_the_invite(DesktopRun &run) {
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();
}

// Two test phones take seats 1 and 2 and the host starts a rally of three;
// back once the race counts down.
void start_a_rally_of_three(DesktopRun &run, TestPhone &a, TestPhone &b) {
    ASSERT_TRUE(a.connect()) << a.notes();
    ASSERT_EQ(a.join(), 1) << a.notes() << run.report();
    ASSERT_TRUE(b.connect()) << b.notes();
    ASSERT_EQ(b.join(), 2) << b.notes() << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog of three", catalog_of_three)) << run.report();
    ASSERT_TRUE(run.click(catalog_tile_centre(kRallyTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(catalog_card_colour(kRallyGame)))) << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("rally of three ready", counting_down)) << run.report();
}

// Where the grid put the cars, from the first phone's view of the race: the
// phones' cars in front and behind, and whether the host's car starts ahead
// of both (it then turns off its row; else it waits braked).
struct GridOrder {
    std::vector<int32_t> view;  // the view it was read from
    int32_t front = 0, rear = 0;
    bool host_leaves = false;
};
void read_grid_order(TestPhone &a, GridOrder &grid) {
    std::optional<std::vector<int32_t>> view = a.newest_game_view(kRallyGame);
    ASSERT_TRUE(view) << a.notes();
    grid.front = race_car(*view, 1).x > race_car(*view, 2).x ? 1 : 2;
    grid.rear = 3 - grid.front;
    grid.host_leaves = race_car(*view, 0).x > std::max(race_car(*view, 1).x, race_car(*view, 2).x);
    grid.view = std::move(*view);
}

// The host holds Left (to leave its row) or the brake (to wait on the grid).
void hold_the_hosts_control(DesktopRun &run, bool host_leaves) {
    ASSERT_TRUE(run.pointer_to(control_centre(host_leaves ? kRallyControlLeft : kRallyControlBrake)))
        << run.report();
    ASSERT_TRUE(run.pointer_down()) << run.report();
}

// A phone page's report of the place it shows and the race's words it
// showed them from.
struct PagePlace {
    std::string shown;
    std::vector<int32_t> view;
};
PagePlace page_place(const std::string &line) {
    PagePlace out;
    const size_t shown = line.find("shown="), view = line.find(" view=");
    if (shown == std::string::npos || view == std::string::npos) return out;
    out.shown = line.substr(shown + 6, view - shown - 6);
    std::stringstream words(line.substr(view + 6));
    for (std::string word; std::getline(words, word, ',');) out.view.push_back(std::stoi(word));
    return out;
}

// The place the race gives a car in this view of it.
int32_t race_place(const std::vector<int32_t> &view, int32_t car) {
    int32_t lap[kRallyCars] = {}, checkpoint[kRallyCars] = {}, x[kRallyCars] = {}, y[kRallyCars] = {};
    for (int32_t i = 0; i < kRallyCars; ++i) {
        const uint32_t word = static_cast<uint32_t>(view[16 + 4 * i]);
        x[i] = view[14 + 4 * i], y[i] = view[15 + 4 * i];
        lap[i] = static_cast<int32_t>((word >> 10) & 3u), checkpoint[i] = static_cast<int32_t>((word >> 12) & 3u);
    }
    return rally_place_among(car, view[5], view[7], lap, checkpoint, x, y);
}

// A hosted race of three with the project's page at seats 1 and 2. Off the
// grid the cars run along the top straight in the grid's order (the host
// and both pages hold nothing), the seed deciding which seat starts in
// front: each page shows its seat's place in the race's own running order
// (the host's), so the host and the two pages hold places 1, 2 and 3, one
// each.
TEST(RallyScreenDesktop, TheHostAndTwoPagesShowOneRunningOrder) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ChildProcess first, second;
    ASSERT_NO_FATAL_FAILURE(open_room_with_page(run, first, *player, "place,shoot:place"));
    ASSERT_TRUE(start_page(run, second, *player, "place,shoot:place", "phone-page-2"));
    ASSERT_NE(wait_for_page_line(first, "step lobby seat=1", 0, kStepLimit), "") << first.log();
    ASSERT_NE(wait_for_page_line(second, "step lobby seat=2", 0, kStartLimit), "") << second.log();
    ASSERT_TRUE(run.wait_for_screen("catalog of three", catalog_of_three)) << second.log() << run.report();
    ASSERT_TRUE(run.click(catalog_tile_centre(kRallyTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(catalog_card_colour(kRallyGame)))) << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("rally of three ready", counting_down)) << first.log() << run.report();

    std::vector<int32_t> places;
    for (ChildProcess *page : {&first, &second}) {
        const PagePlace report = page_place(wait_for_page_line(*page, "step place ", 0, kStepLimit));
        ASSERT_EQ(report.view.size(), 48u) << page->log();
        const int32_t seat = page == &first ? 1 : 2;
        ASSERT_EQ(report.view[6], 3) << "cars in the race\n" << page->log();
        const int32_t place = race_place(report.view, seat);
        EXPECT_EQ(report.shown, "Place " + std::to_string(place) + " / 3") << "seat " << seat << "\n" << page->log();
        places.push_back(place);
        if (seat == 2) places.push_back(race_place(report.view, 0));
    }
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_TRUE(run.wait_for_screen("rally of three racing", controls_shown)) << run.report();
    ASSERT_NO_FATAL_FAILURE(finish_page(second));
    ASSERT_NO_FATAL_FAILURE(finish_room_with_page(run, first));
}

// A hosted race of three: the host's car 0 and two phones' cars, the host's
// kept out of their way. The front
// phone brakes once its car is on the road past x 1640, where the top
// straight meets the first bend; the rear phone aims its car at the front
// car and drives into it. After 300 race ticks braked, and three contacts or
// more, the front phone lets go: its car must be 100 units on within 900
// race ticks (it goes about 1.5 a tick at its pace on the road).
TEST(RallyScreenDesktop, TwoPhonesCarDrivenIntoFromBehindDrivesOffOnceItLetsGo) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(open_the_invite(run));
    TestPhone a(run.join_link()), b(run.join_link());
    ASSERT_NO_FATAL_FAILURE(start_a_rally_of_three(run, a, b));

    GridOrder grid;
    ASSERT_NO_FATAL_FAILURE(read_grid_order(a, grid));
    std::optional<std::vector<int32_t>> view = grid.view;
    const int32_t front = grid.front, rear = grid.rear;
    TestPhone &front_phone = grid.front == 1 ? a : b, &rear_phone = grid.front == 1 ? b : a;
    // The host's car: from the front of the grid it turns north-east off
    // its row onto the grass and crawls toward the bend; from further back
    // it stays braked on the grid till both phones' cars have gone by, then
    // follows and parks short of the bend. Either way the host's camera
    // shows the two cars at the bend.
    const bool host_leaves = grid.host_leaves;
    ASSERT_NO_FATAL_FAILURE(hold_the_hosts_control(run, host_leaves));
    enum class Host { kStarting, kFollowing, kParked } host_stage = Host::kStarting;

    // Until the front phone lets go; the race's ticks bound every stage.
    int32_t rear_held = 0, rear_turn = -1, contacts = 0, braked_at = -1, let_go_at = -1;
    int32_t last_contacts = race_car(*view, front).contacts;
    bool captured = false;
    while (let_go_at < 0) {
        view = front_phone.newest_game_view(kRallyGame);
        ASSERT_TRUE(view) << front_phone.notes() << run.report();
        std::optional<std::vector<int32_t>> rear_view = rear_phone.newest_game_view(kRallyGame);
        ASSERT_TRUE(rear_view) << rear_phone.notes() << run.report();
        if (!racing(*view)) continue;
        const int32_t ticks = race_ticks(*view);
        const RaceCar host = race_car(*view, 0), f = race_car(*view, front);
        ASSERT_LT(ticks, 6000) << "front car at (" << f.x << ", " << f.y << "), braked at tick " << braked_at
                               << ", contacts " << contacts;
        if (host_stage == Host::kStarting && host_leaves && host.heading >= 27 && host.heading <= 29) {
            ASSERT_TRUE(run.pointer_up()) << run.report();
            host_stage = Host::kParked;
        } else if (host_stage == Host::kStarting && !host_leaves && f.x >= 1450 && race_car(*view, rear).x >= 1450) {
            ASSERT_TRUE(run.pointer_up()) << run.report();
            host_stage = Host::kFollowing;
        } else if (host_stage == Host::kFollowing && host.x >= 1250) {
            ASSERT_TRUE(run.pointer_down()) << run.report();
            host_stage = Host::kParked;
        }
        contacts += f.contacts - last_contacts;
        last_contacts = f.contacts;
        if (braked_at < 0 && f.x >= 1640 && rally_on_track(f.x, f.y) == 1) {
            ASSERT_EQ(send_input(front_phone, kInputBrake), 0) << front_phone.notes();
            braked_at = ticks;
            continue;
        }
        // The rear phone aims its car at the front car, an input a turn.
        if ((*rear_view)[2] != rear_turn) {
            rear_turn = (*rear_view)[2];
            const RaceCar r = race_car(*rear_view, rear), target = race_car(*rear_view, front);
            const int32_t input = aim_at(r, target.x, target.y);
            if (input != rear_held) {
                ASSERT_EQ(send_input(rear_phone, input), 0) << rear_phone.notes();
                rear_held = input;
            }
        }
        if (braked_at >= 0 && contacts >= 3 && !captured) {
            ASSERT_TRUE(run.wait_for_screen("rally cars touching", controls_shown)) << run.report();
            captured = true;
        }
        if (braked_at >= 0 && ticks - braked_at >= 300 && contacts >= 3) {
            ASSERT_EQ(send_input(front_phone, 0), 0) << front_phone.notes();
            let_go_at = ticks;
        }
    }
    EXPECT_EQ(host_stage, Host::kParked) << "the host's car at (" << race_car(*view, 0).x << ", "
                                         << race_car(*view, 0).y << ")";

    // From where its car stood when the phone let go.
    view = front_phone.newest_game_view(kRallyGame);
    ASSERT_TRUE(view) << front_phone.notes();
    const RaceCar held = race_car(*view, front);
    const int32_t from = race_ticks(*view);
    double gone = 0;
    while (gone < 100) {
        view = front_phone.newest_game_view(kRallyGame);
        ASSERT_TRUE(view) << front_phone.notes();
        rear_phone.newest_game_view(kRallyGame);
        const RaceCar f = race_car(*view, front);
        gone = std::hypot(f.x - held.x, f.y - held.y);
        ASSERT_LT(race_ticks(*view) - from, 900)
            << "the front car went " << gone << " from (" << held.x << ", " << held.y << "); now at (" << f.x << ", "
            << f.y << ") at speed " << f.speed << ", the rear car " << apart(f, race_car(*view, rear)) << " away";
    }
    ASSERT_TRUE(run.wait_for_screen("rally front car drove off", controls_shown)) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// A hosted race of three, the host's car held on the grid (or, from its
// front, turned north-east onto the grass out of the way). Once the front
// phone's car is past x 1300 on the top straight, it brakes, and the other
// phone drives its car up beside it, 56 units to one side, and brakes
// there too. A second later both let go; half a second after that, the
// upper phone steers its car at the lower car, into its side, until they
// touch, then straight on; the lower phone drives straight on all along.
// From their first touch both cars drive off: each 80 units on within 900
// race ticks.
TEST(RallyScreenDesktop, TwoPhonesCarTurnedIntoTheOthersSideBothDriveOff) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(open_the_invite(run));
    TestPhone a(run.join_link()), b(run.join_link());
    ASSERT_NO_FATAL_FAILURE(start_a_rally_of_three(run, a, b));

    GridOrder grid;
    ASSERT_NO_FATAL_FAILURE(read_grid_order(a, grid));
    std::optional<std::vector<int32_t>> view = grid.view;
    const int32_t front = grid.front, rear = grid.rear;
    TestPhone &front_phone = grid.front == 1 ? a : b, &rear_phone = grid.front == 1 ? b : a;
    const bool host_leaves = grid.host_leaves;
    ASSERT_NO_FATAL_FAILURE(hold_the_hosts_control(run, host_leaves));
    bool host_turning = host_leaves;

    enum class Stage { kDriving, kLiningUp, kBothBraked, kLetGo, kTurning, kTouched } stage = Stage::kDriving;
    int32_t lane_y = 0, rear_turn = -1, rear_held = 0, stage_at = 0, upper = 0, upper_turn = -1, upper_held = 0;
    int32_t contacts = -1;
    RaceCar touch_upper{}, touch_lower{};
    while (stage != Stage::kTouched) {
        view = front_phone.newest_game_view(kRallyGame);
        ASSERT_TRUE(view) << front_phone.notes() << run.report();
        std::optional<std::vector<int32_t>> rear_view = rear_phone.newest_game_view(kRallyGame);
        ASSERT_TRUE(rear_view) << rear_phone.notes() << run.report();
        if (!racing(*view)) continue;
        const int32_t ticks = race_ticks(*view);
        const RaceCar f = race_car(*view, front), r = race_car(*view, rear);
        ASSERT_LT(ticks, 4000) << "front car at (" << f.x << ", " << f.y << "), rear car at (" << r.x << ", " << r.y
                               << "), stage " << static_cast<int>(stage);
        if (host_turning && race_car(*view, 0).heading >= 27 && race_car(*view, 0).heading <= 29) {
            ASSERT_TRUE(run.pointer_up()) << run.report();
            host_turning = false;
        }
        const int32_t both = f.contacts + r.contacts;
        switch (stage) {
            case Stage::kDriving:
                if (f.x >= 1300) {
                    ASSERT_EQ(send_input(front_phone, kInputBrake), 0) << front_phone.notes();
                    // The rear car's lane: its own row when it drives in the
                    // other, else the one below the front car.
                    lane_y = r.y < f.y - 28 ? f.y - 56 : f.y + 56;
                    stage = Stage::kLiningUp;
                }
                break;
            case Stage::kLiningUp:
                if (r.x >= f.x - 4) {
                    ASSERT_EQ(send_input(rear_phone, kInputBrake), 0) << rear_phone.notes();
                    stage = Stage::kBothBraked, stage_at = ticks;
                } else if ((*rear_view)[2] != rear_turn) {
                    // The rear phone aims its car along the lane, an input a turn.
                    rear_turn = (*rear_view)[2];
                    const RaceCar seen = race_car(*rear_view, rear);
                    const int32_t input = aim_at(seen, std::max(seen.x + 60, f.x), lane_y);
                    if (input != rear_held) {
                        ASSERT_EQ(send_input(rear_phone, input), 0) << rear_phone.notes();
                        rear_held = input;
                    }
                }
                break;
            case Stage::kBothBraked:
                if (ticks - stage_at >= 60) {
                    ASSERT_EQ(send_input(front_phone, 0), 0) << front_phone.notes();
                    ASSERT_EQ(send_input(rear_phone, 0), 0) << rear_phone.notes();
                    stage = Stage::kLetGo, stage_at = ticks;
                }
                break;
            case Stage::kLetGo:
                if (ticks - stage_at >= 30) {
                    upper = f.y < r.y ? front : rear;
                    stage = Stage::kTurning;
                    contacts = both;
                }
                break;
            case Stage::kTurning: {
                TestPhone &upper_phone = upper == front ? front_phone : rear_phone;
                if (both != contacts) {
                    ASSERT_EQ(send_input(upper_phone, 0), 0) << upper_phone.notes();
                    touch_upper = race_car(*view, upper), touch_lower = race_car(*view, 3 - upper);
                    stage = Stage::kTouched, stage_at = ticks;
                } else if ((*view)[2] != upper_turn) {
                    // The upper phone steers its car at the lower one, an
                    // input a turn.
                    upper_turn = (*view)[2];
                    const int32_t input = aim_at(race_car(*view, upper), race_car(*view, 3 - upper).x,
                                                 race_car(*view, 3 - upper).y);
                    if (input != upper_held) {
                        ASSERT_EQ(send_input(upper_phone, input), 0) << upper_phone.notes();
                        upper_held = input;
                    }
                }
                break;
            }
            case Stage::kTouched:
                break;
        }
    }
    ASSERT_TRUE(run.wait_for_screen("rally side touch", controls_shown)) << run.report();

    const int32_t lower = 3 - upper;
    double upper_gone = 0, lower_gone = 0;
    while (upper_gone < 80 || lower_gone < 80) {
        view = front_phone.newest_game_view(kRallyGame);
        ASSERT_TRUE(view) << front_phone.notes();
        rear_phone.newest_game_view(kRallyGame);
        const RaceCar u = race_car(*view, upper), l = race_car(*view, lower);
        upper_gone = std::hypot(u.x - touch_upper.x, u.y - touch_upper.y);
        lower_gone = std::hypot(l.x - touch_lower.x, l.y - touch_lower.y);
        ASSERT_LT(race_ticks(*view) - stage_at, 900)
            << "touched at (" << touch_upper.x << ", " << touch_upper.y << ") and (" << touch_lower.x << ", "
            << touch_lower.y << "); now (" << u.x << ", " << u.y << ") heading " << u.heading << " and (" << l.x
            << ", " << l.y << ") heading " << l.heading << ", " << apart(u, l) << " apart";
    }
    ASSERT_TRUE(run.wait_for_screen("rally side cars drove off", controls_shown)) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
