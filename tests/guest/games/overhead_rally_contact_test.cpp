// Overhead rally: two cars touching at low speed never lock together. The
// two races logged on the real program where a car braking in front of
// another ended locked against it for good (by the outer kerb, and on the
// grass beyond it), replayed from their start with the phones' inputs; the
// positions where they locked, the front car steering away; a sweep of two
// cars round a circle at 49 units, on the track and on the grass; the race
// where a car turned into another's side locked both, replayed, and the
// cars where they locked; a car driving into a braking one; a pile at the
// world's right edge; and a search of drawn encounters at the bends, the
// kerbs and the walls for any lock.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace party_games;

struct InputChange {
    int32_t turn, input;
};
struct CarSeen {
    int32_t x, y, heading, speed;
};
struct Seen {
    int32_t tick;
    CarSeen front, rear;
};
// A hosted race of three cars (the host's car 0 never steers and is far
// away): its seed, every input change of the two phones (car 1 behind, car
// 2 in front) by turn, and the cars as the program showed them after some
// of the race's ticks.
struct LoggedRace {
    const char *name;
    int32_t seed;
    std::vector<InputChange> seat1, seat2;
    std::vector<Seen> seen;
    int32_t first_contact;  // the tick of the first contact between them
    int32_t front_lets_go;  // the tick the front car's brake is let go
};

const LoggedRace kKerb = {
    "kerb",
    1384890948,
    {{162, 1}, {186, 0}, {192, 2}, {204, 0}, {210, 1}, {222, 0}, {228, 2}, {240, 0}, {246, 1}, {258, 0}, {264, 2},
     {276, 0}, {282, 1}, {294, 0}, {300, 2}, {312, 0}, {318, 1}, {330, 0}, {336, 2}, {360, 0}, {366, 1}, {378, 0},
     {384, 2}, {402, 0}, {408, 1}, {420, 0}, {426, 2}, {438, 0}, {444, 1}, {456, 0}, {462, 2}, {474, 0}, {480, 1},
     {492, 0}, {498, 2}, {510, 0}, {516, 1}, {528, 0}, {534, 2}, {540, 0}, {1146, 4}, {1446, 0}},
    {{162, 1}, {186, 0}, {192, 2}, {204, 0}, {210, 1}, {222, 0}, {228, 2}, {240, 0}, {246, 1}, {258, 0}, {264, 2},
     {288, 0}, {294, 1}, {306, 0}, {312, 2}, {324, 0}, {432, 4}, {690, 0}, {894, 2}, {936, 0}},
    {{420, {1563, 180, 0, 10}, {1432, 179, 31, 10}},
     {524, {1631, 180, 0, 1}, {1582, 180, 31, 5}},
     {528, {1631, 180, 0, 0}, {1582, 180, 31, 2}},
     {678, {1631, 180, 0, 0}, {1582, 180, 0, 2}},
     {882, {1822, 180, 0, 0}, {1773, 180, 0, 2}},
     {924, {1822, 180, 6, 0}, {1773, 180, 0, 1}},
     {1134, {1822, 180, 7, 0}, {1773, 180, 0, 2}},
     {1434, {1822, 180, 7, 0}, {1773, 180, 0, 1}},
     {1801, {1822, 180, 7, 0}, {1773, 180, 0, 2}}},
    524,
    690,
};

const LoggedRace kGrass = {
    "grass",
    1489974570,
    {{162, 1}, {186, 0}, {192, 2}, {204, 0}, {210, 1}, {222, 0}, {228, 2}, {240, 0}, {246, 1}, {258, 0}, {264, 2},
     {276, 0}, {282, 1}, {294, 0}, {300, 2}, {312, 0}, {318, 1}, {330, 0}, {336, 2}, {348, 0}, {354, 1}, {366, 0},
     {372, 2}, {384, 0}, {390, 1}, {402, 0}, {408, 2}, {432, 0}, {438, 1}, {450, 0}, {456, 2}, {468, 0}, {474, 1},
     {486, 0}, {492, 2}, {504, 0}, {510, 1}, {522, 0}, {528, 2}, {546, 0}, {552, 1}, {564, 0}, {570, 2}, {582, 0},
     {588, 1}, {600, 0}, {606, 2}, {618, 0}, {624, 1}, {636, 0}, {1242, 4}, {1542, 0}},
    {{162, 1}, {186, 0}, {192, 2}, {204, 0}, {210, 1}, {222, 0}, {228, 2}, {240, 0}, {246, 1}, {258, 0}, {264, 2},
     {276, 0}, {282, 1}, {294, 0}, {300, 2}, {312, 0}, {318, 1}, {330, 0}, {336, 2}, {360, 0}, {366, 1}, {378, 0},
     {384, 2}, {396, 0}, {402, 1}, {414, 0}, {420, 2}, {432, 0}, {438, 1}, {450, 0}, {456, 2}, {468, 0}, {474, 1},
     {486, 0}, {492, 2}, {510, 0}, {516, 1}, {528, 0}, {534, 2}, {546, 0}, {552, 1}, {564, 0}, {570, 2}, {582, 0},
     {588, 1}, {600, 4}, {786, 0}, {990, 2}, {1032, 0}},
    {{588, {1563, 122, 0, 4}, {1507, 124, 0, 5}},
     {619, {1573, 122, 31, 0}, {1525, 123, 1, 2}},
     {624, {1573, 122, 31, 0}, {1525, 123, 0, 2}},
     {774, {1573, 122, 31, 0}, {1525, 123, 31, 2}},
     {978, {1573, 122, 31, 1}, {1525, 123, 31, 2}},
     {1020, {1573, 122, 5, 1}, {1525, 123, 31, 2}},
     {1230, {1573, 122, 6, 1}, {1525, 123, 31, 2}},
     {1530, {1573, 122, 6, 1}, {1525, 123, 31, 0}},
     {1894, {1573, 122, 6, 1}, {1525, 123, 31, 1}}},
    619,
    786,
};

// The race of the side contact: the two phones drove side by side where
// the top straight meets the first bend, car 2 48 units above car 1 by the
// outer kerb; car 2 turned right into car 1's side and held straight, car 1
// drove straight on east. Only where they locked was logged: car 1 at
// (1855, 180), car 2 at (1856, 132). Car 2 let go of its brake at 738.
const LoggedRace kSide = {
    "side",
    2113216622,
    {{162, 1}, {186, 0}, {192, 2}, {204, 0}, {210, 1}, {222, 0}, {228, 2}, {240, 0}, {246, 1}, {258, 0}, {264, 2},
     {288, 0}, {294, 1}, {306, 0}, {312, 2}, {324, 0}, {1194, 4}, {1494, 0}},
    {{162, 1}, {186, 0}, {192, 2}, {204, 0}, {210, 1}, {222, 0}, {228, 2}, {240, 0}, {246, 1}, {258, 0}, {264, 2},
     {276, 0}, {282, 1}, {294, 0}, {300, 2}, {312, 0}, {318, 1}, {330, 0}, {336, 2}, {360, 0}, {366, 1}, {378, 0},
     {384, 2}, {402, 0}, {408, 1}, {420, 0}, {426, 2}, {438, 0}, {444, 1}, {456, 0}, {462, 2}, {474, 0}, {480, 1},
     {492, 0}, {498, 2}, {510, 0}, {516, 1}, {528, 4}, {738, 0}, {942, 2}, {984, 0}},
    {},
    0,
    738,
};

constexpr int32_t kRear = 1, kFront = 2;
constexpr int64_t kTouch = 48 * 48, kClear = 52 * 52;
constexpr int32_t kWithin = 120;  // ticks

int64_t squared_gap(int32_t a, int32_t b) {
    int64_t dx = static_cast<int64_t>(rally_x[a]) - rally_x[b], dy = static_cast<int64_t>(rally_y[a]) - rally_y[b];
    return dx * dx + dy * dy;
}

// Follows a pair of cars tick by tick: the longest run of ticks in which
// they are locked (within 52 units, both at speed 2 or less, and still
// touching: a contact in the last 6 ticks), and the first tick they are
// more than 52 apart.
struct LockWatch {
    int32_t a, b;
    int32_t ticks = 0, run = 0, longest = 0, last_contact = -100, first_clear = -1;
    void observe() {
        ticks += 1;
        if (rally_collision[a] != 0) last_contact = ticks;
        int64_t gap = squared_gap(a, b);
        if (first_clear < 0 && gap > kClear) first_clear = ticks;
        bool locked = gap <= kClear && rally_speed[a] <= 2 && rally_speed[b] <= 2 && ticks - last_contact < 6;
        run = locked ? run + 1 : 0;
        if (run > longest) longest = run;
    }
};

// Each phone's input changes sent as the phone sent them: at the turn it
// asks for (12 ticks or more ahead), each with the next sequence.
class Replay {
public:
    explicit Replay(const LoggedRace &race) : race_(race) {}
    bool start() { return rally_start_race(race_.seed, 7, 3, 1) == 1; }
    bool tick() {
        if (!send(1, race_.seat1, next_[0]) || !send(2, race_.seat2, next_[1])) return false;
        return rally_tick() == 1;
    }
    bool run_to(int32_t tick) {
        while (rally_simulation_ticks < tick) {
            if (!this->tick()) return false;
        }
        return true;
    }

private:
    bool send(int32_t seat, const std::vector<InputChange> &changes, size_t &next) {
        if (next >= changes.size() || changes[next].turn != rally_turn_rounded()) return true;
        int32_t sequence = static_cast<int32_t>(next) + 1;
        int32_t r = rally_apply_input(rally_session_epoch, sequence, changes[next].turn, seat, changes[next].input);
        next += 1;
        return r == 0;
    }
    const LoggedRace &race_;
    size_t next_[2] = {0, 0};
};

class RallyContactTest : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        rally_reset();
    }
    static CarSeen car(int32_t i) { return {rally_x[i], rally_y[i], rally_heading[i], rally_speed[i]}; }
};

bool operator==(const CarSeen &a, const CarSeen &b) {
    return a.x == b.x && a.y == b.y && a.heading == b.heading && a.speed == b.speed;
}
void PrintTo(const CarSeen &c, std::ostream *os) {
    *os << "(" << c.x << ", " << c.y << ") heading " << c.heading << " speed " << c.speed;
}

// A car not held by another: pointing the same way and at least as far from
// where it set out as it got with no other car near (a car behind it may
// have shoved it further along).
testing::AssertionResult NotHeld(const CarSeen &with_other, const CarSeen &alone, int32_t from_x, int32_t from_y) {
    auto gone = [&](const CarSeen &c) { return std::hypot(c.x - from_x, c.y - from_y); };
    if (with_other.heading == alone.heading && gone(with_other) >= gone(alone)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << with_other.x << ", " << with_other.y << ") heading "
                                       << with_other.heading << ", alone (" << alone.x << ", " << alone.y
                                       << ") heading " << alone.heading << ", from (" << from_x << ", " << from_y
                                       << ")";
}

// Up to their first contact the races run as logged, car for car; from
// there on the car in front is no longer held: once its driver lets go of
// the brake it drives off at least as far as it would with no car behind
// it (the car behind may shove it along), and
// from then to the end of the log the two are never locked together.
TEST_F(RallyContactTest, TheLoggedRacesReplayAndTheFrontCarDrivesOff) {
    for (const LoggedRace *race : {&kKerb, &kGrass}) {
        SCOPED_TRACE(race->name);
        rally_reset();
        Replay replay(*race);
        ASSERT_TRUE(replay.start());
        LockWatch watch{kFront, kRear};
        for (const Seen &seen : race->seen) {
            if (seen.tick >= race->first_contact) break;
            ASSERT_TRUE(replay.run_to(seen.tick));
            EXPECT_EQ(car(kFront), seen.front) << "tick " << seen.tick;
            EXPECT_EQ(car(kRear), seen.rear) << "tick " << seen.tick;
        }
        ASSERT_TRUE(replay.run_to(race->first_contact - 1));
        EXPECT_EQ(rally_collision_sequence[kFront], 0);
        ASSERT_TRUE(replay.run_to(race->first_contact));
        EXPECT_EQ(rally_collision_sequence[kFront], 1);

        ASSERT_TRUE(replay.run_to(race->front_lets_go));
        const int32_t state_hash = static_cast<int32_t>(rally_state_hash());
        const CarSeen let_go = car(kFront);
        while (rally_simulation_ticks < race->front_lets_go + kWithin) {
            ASSERT_TRUE(replay.tick());
            watch.observe();
        }
        const CarSeen driven_on = car(kFront);
        while (rally_simulation_ticks < race->seen.back().tick) {
            ASSERT_TRUE(replay.tick());
            watch.observe();
        }
        EXPECT_LE(watch.longest, kWithin);

        // The same race again from the start, the car behind taken far
        // away as the front car lets go.
        rally_reset();
        Replay alone(*race);
        ASSERT_TRUE(alone.start());
        ASSERT_TRUE(alone.run_to(race->front_lets_go));
        ASSERT_EQ(static_cast<int32_t>(rally_state_hash()), state_hash);
        rally_x[kRear] = 2400, rally_y[kRear] = 1300;
        ASSERT_TRUE(alone.run_to(race->front_lets_go + kWithin));
        EXPECT_TRUE(NotHeld(driven_on, car(kFront), let_go.x, let_go.y));
    }
}

// The input of a driver steering away from the other car: the side away
// from it until it lies at least 90 degrees off the heading, then straight.
int32_t steer_away(int32_t car, int32_t other) {
    int64_t dx = static_cast<int64_t>(rally_x[other]) - rally_x[car];
    int64_t dy = static_cast<int64_t>(rally_y[other]) - rally_y[car];
    int32_t h = rally_heading[car];
    if (rally_heading_x(h) * dx + rally_heading_y(h) * dy <= 0) return 0;
    return rally_heading_x(h) * dy - rally_heading_y(h) * dx > 0 ? 1 : 2;  // the other car on the right: left
}

// The heading nearest the direction from car to the point (the first of
// equals).
int32_t heading_towards(int32_t car, int32_t x, int32_t y) {
    int64_t dx = static_cast<int64_t>(x) - rally_x[car], dy = static_cast<int64_t>(y) - rally_y[car];
    int32_t best = 0;
    for (int32_t h = 1; h < 32; ++h) {
        if (rally_heading_x(h) * dx + rally_heading_y(h) * dy >
            rally_heading_x(best) * dx + rally_heading_y(best) * dy) {
            best = h;
        }
    }
    return best;
}

// A driver holding its car at the other one: the short way round towards
// it, never braking.
int32_t drive_at(int32_t car, int32_t other) {
    int32_t e = ((heading_towards(car, rally_x[other], rally_y[other]) - rally_heading[car]) % 32 + 32) % 32;
    return e == 0 ? 0 : e <= 16 ? 2 : 1;
}

// Where the two logged races locked, the front car (on the grass beyond
// the kerb in both) steering right as its driver did, seven steps and then
// straight on, while the car behind drives on or keeps driving at it: the
// front car is not held at all, it drives at least as far as it would with
// no car behind it (shoved along, it may get further), and it is clear once
// out of the other's way. (Crawling on the grass from standstill, that takes it 163 to 249 ticks: the car
// behind, stopped by it at every touch, follows it until it is out of its
// lane.)
TEST_F(RallyContactTest, FromWhereTheyLockedTheFrontCarSteersAwayFreely) {
    struct Row {
        const char *name;
        Seen at;
    };
    const Row rows[] = {{"kerb", kKerb.seen[4]}, {"grass", kGrass.seen[4]}};
    for (const Row &row : rows) {
        for (bool chasing : {false, true}) {
            SCOPED_TRACE(testing::Message() << row.name << (chasing ? ", driven at" : ", driven on"));
            auto drive = [&](bool alone, int32_t ticks) {
                EXPECT_EQ(rally_start_race(1, 7, 3, 1), 1);
                rally_countdown = 0;
                rally_x[0] = 200, rally_y[0] = 1300;
                const CarSeen &rear = alone ? CarSeen{2400, 1300, 0, 0} : row.at.rear, &front = row.at.front;
                rally_x[kRear] = rear.x, rally_y[kRear] = rear.y, rally_heading[kRear] = rear.heading;
                rally_speed[kRear] = rear.speed;
                rally_x[kFront] = front.x, rally_y[kFront] = front.y, rally_heading[kFront] = front.heading;
                rally_speed[kFront] = front.speed;
                LockWatch watch{kFront, kRear};
                for (int32_t t = 0; t < ticks; ++t) {
                    rally_scheduler_current_buttons[kFront] = t < 42 ? 2 : 0;
                    rally_scheduler_current_buttons[kRear] = chasing && !alone ? drive_at(kRear, kFront) : 0;
                    EXPECT_EQ(rally_tick(), 1);
                    watch.observe();
                }
                return watch;
            };
            drive(true, kWithin);
            const CarSeen free_car = car(kFront);
            LockWatch watch = drive(false, kWithin);
            EXPECT_TRUE(NotHeld(car(kFront), free_car, row.at.front.x, row.at.front.y));
            EXPECT_GE(rally_collision_sequence[kFront], 1);  // it was touched
            watch = drive(false, 300);
            EXPECT_LE(watch.longest, kWithin);
            EXPECT_GT(watch.first_clear, 0);
        }
    }
}

// Two cars round a circle: car 0 at a place on the track or on the grass,
// at heading 0, 4, .. 28 and speed 0..3; car 1 49 units from it at every
// sixteenth of a circle, at speed 0..3, heading straight at it or three
// steps to either side (across its path). Car 0 lets go (only where car 1
// is not ahead of it: else car 0 is the one driving into the other) or
// steers away from car 1; car 1 drives on or brakes. In 180 ticks the two
// are never locked together for more than 120 ticks, and on the track a car
// 0 that steered away from a touch is clear of car 1 within 120 ticks. (On
// the grass a car from standstill crawls at speed 2 or less, and one that
// must first turn away, a step every 6 ticks, cannot get 52 apart within
// 120 ticks however the contact is resolved; the logged grass race above
// shows it clear there from where the cars locked.)
TEST_F(RallyContactTest, TwoCarsRoundACircleNeverLock) {
    struct Place {
        const char *name;
        int32_t x, y;
        bool clears_within;
    };
    const Place places[] = {{"track", 1200, 300, true}, {"grass", 1600, 700, false}};
    ASSERT_EQ(rally_on_track(1200, 300), 1);
    ASSERT_EQ(rally_on_track(1600, 700), 0);
    for (const Place &place : places) {
        for (int32_t k = 0; k < 16; ++k) {
            const double angle = k * M_PI / 8;
            const int32_t ox = static_cast<int32_t>(std::lround(49 * std::cos(angle)));
            const int32_t oy = static_cast<int32_t>(std::lround(49 * std::sin(angle)));
            ASSERT_GT(ox * ox + oy * oy, kTouch);
            for (int32_t heading = 0; heading < 32; heading += 4) {
                const bool behind = rally_heading_x(heading) * ox + rally_heading_y(heading) * oy <= 0;
                for (int32_t speeds = 0; speeds < 16; ++speeds) {
                    for (int32_t across : {-3, 0, 3}) {
                        for (bool steers : {false, true}) {
                            if (!steers && !behind) continue;
                            for (bool brakes : {false, true}) {
                                SCOPED_TRACE(testing::Message()
                                             << place.name << ": car 1 at (" << ox << ", " << oy << "), headings "
                                             << heading << "/" << across << ", speeds " << speeds % 4 << "/"
                                             << speeds / 4 << (steers ? ", steers away" : ", lets go")
                                             << (brakes ? ", car 1 brakes" : ", car 1 drives on"));
                                ASSERT_EQ(rally_start_race(1, 3, 2, 1), 1);
                                rally_countdown = 0;
                                rally_x[0] = place.x, rally_y[0] = place.y, rally_heading[0] = heading;
                                rally_x[1] = place.x + ox, rally_y[1] = place.y + oy;
                                rally_speed[0] = speeds % 4, rally_speed[1] = speeds / 4;
                                rally_heading[1] = (heading_towards(1, place.x, place.y) + across + 32) % 32;
                                LockWatch watch{0, 1};
                                bool steered = false;
                                for (int32_t t = 0; t < 180; ++t) {
                                    int32_t input = steers ? steer_away(0, 1) : 0;
                                    steered = steered || input != 0;
                                    rally_scheduler_current_buttons[0] = input;
                                    rally_scheduler_current_buttons[1] = brakes ? 4 : 0;
                                    ASSERT_EQ(rally_tick(), 1);
                                    watch.observe();
                                }
                                EXPECT_LE(watch.longest, kWithin);
                                if (place.clears_within && steered && watch.last_contact > 0) {
                                    EXPECT_TRUE(watch.first_clear > 0 && watch.first_clear <= kWithin)
                                        << "clear after " << watch.first_clear;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

// Whether car k drives free of car `other`: not braking, not into the
// world's edge it stands at, and its way along its heading clear of the
// other car: that lies behind it, or the line of its heading passes at least
// 48 units from it (grazing it at most). Such a car should get away.
bool drives_free(int32_t k, int32_t other) {
    if (rally_control_is_braking(rally_input[k]) != 0) return false;
    int64_t hx = rally_heading_x(rally_heading[k]), hy = rally_heading_y(rally_heading[k]);
    if ((rally_x[k] >= 2528 && hx > 0) || (rally_x[k] <= 32 && hx < 0)) return false;
    if ((rally_y[k] >= 1408 && hy > 0) || (rally_y[k] <= 32 && hy < 0)) return false;
    int64_t dx = static_cast<int64_t>(rally_x[other]) - rally_x[k],
            dy = static_cast<int64_t>(rally_y[other]) - rally_y[k];
    int64_t along = hx * dx + hy * dy, across = hx * dy - hy * dx;
    // |across| / |h| is the distance of the other car from the line; |h| is
    // 256 within 2% for every heading.
    return along <= 0 || (across < 0 ? -across : across) >= 48 * 256;
}

// Watches a pair of cars for a lock: a car that drives free of the other
// (above) for 120 ticks in a row with the two within reach (52 units)
// throughout, that has not got 10 units away from where it was 120 ticks
// before. Two cars driving side by side, or one pushing the other along,
// or one crawling away on the grass, get somewhere and are no lock.
struct LockFinder {
    static constexpr int32_t kSpan = 120;
    static constexpr double kAway = 10;  // a car at speed 1 goes 17 units in 120 ticks
    int32_t a, b;
    int32_t tick = 0, run[2] = {0, 0};
    int32_t locked_at = -1, locked_car = -1;
    std::vector<std::pair<int32_t, int32_t>> path[2] = {};
    void observe() {
        tick += 1;
        const int32_t cars[2] = {a, b};
        bool near = squared_gap(a, b) <= kClear;
        for (int32_t k = 0; k < 2; ++k) {
            path[k].emplace_back(rally_x[cars[k]], rally_y[cars[k]]);
            run[k] = near && drives_free(cars[k], cars[1 - k]) ? run[k] + 1 : 0;
            if (run[k] <= kSpan || locked_at >= 0) continue;
            const auto &then = path[k][path[k].size() - 1 - kSpan];
            if (std::hypot(rally_x[cars[k]] - then.first, rally_y[cars[k]] - then.second) < kAway) {
                locked_at = tick, locked_car = cars[k];
            }
        }
    }
};

// The side-contact race replayed from its start with the phones' inputs:
// where car 2 turned into car 1's side by the outer kerb (about tick 970)
// the two locked for good, car 1 driving east with its way clear. Now
// neither car is ever held by the other, and both drive on to the end of
// the log: car 1 past the bend, car 2 down its heading.
TEST_F(RallyContactTest, TheSideContactRaceReplaysWithoutALock) {
    Replay replay(kSide);
    ASSERT_TRUE(replay.start());
    LockFinder finder{1, 2};
    int32_t contacts_before_turn = 0;
    while (rally_simulation_ticks < 1900) {
        ASSERT_TRUE(replay.tick());
        finder.observe();
        if (rally_simulation_ticks == 942) contacts_before_turn = rally_collision_sequence[1];
    }
    EXPECT_GE(contacts_before_turn, 1);  // car 1 did run into car 2 braking ahead of it
    EXPECT_EQ(finder.locked_at, -1) << "car " << finder.locked_car;
    EXPECT_GT(rally_x[1], 1950);
    EXPECT_GT(squared_gap(1, 2), 200 * 200);
}

// Car 2 turned into car 1's side where the side-contact race locked, each
// at the speed it had there: car 1 drives straight on east and car 2 holds
// its heading; or car 2 steers away again; or car 1 brakes for a second
// first. In each case both drive off: car 1 (crawling on the grass there)
// at least 45 units east, car 2 at least 12 units along, never held, and
// the contacts are over in the last second of the five.
TEST_F(RallyContactTest, ACarTurnedIntoAnothersSideLetsBothDriveOff) {
    struct Row {
        const char *name;
        int32_t brake_until, car2_input;
    };
    const Row rows[] = {{"both straight on", 0, 0}, {"car 2 steers away", 0, 1}, {"car 1 brakes first", 60, 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(rally_start_race(1, 7, 3, 1), 1);
        rally_countdown = 0;
        rally_x[0] = 200, rally_y[0] = 1300;
        rally_x[1] = 1855, rally_y[1] = 180, rally_heading[1] = 0, rally_speed[1] = 2;
        rally_x[2] = 1856, rally_y[2] = 132, rally_heading[2] = 6, rally_speed[2] = 1;
        LockFinder finder{1, 2};
        int32_t last_contact = -1;
        for (int32_t t = 0; t < 300; ++t) {
            rally_scheduler_current_buttons[1] = t < row.brake_until ? 4 : 0;
            rally_scheduler_current_buttons[2] = t < 30 ? row.car2_input : 0;
            ASSERT_EQ(rally_tick(), 1);
            finder.observe();
            if (rally_collision[1] != 0) last_contact = t;
        }
        EXPECT_EQ(finder.locked_at, -1);
        EXPECT_GE(last_contact, 0);
        EXPECT_LT(last_contact, 240);
        EXPECT_GE(rally_x[1], 1855 + 45);
        EXPECT_GE(std::hypot(rally_x[2] - 1856, rally_y[2] - 132), 12.0);
    }
}

// A car driving on into a car standing on the brake across its path, met
// squarely or off centre on either side: it pushes the standing car ahead
// or aside and slides off it, getting at least 100 units further east in
// four seconds (355 with nothing in its way); the braking car, met
// squarely, is pushed east.
TEST_F(RallyContactTest, ACarDrivingIntoABrakingCarPushesItOrSlidesOff) {
    for (int32_t off : {-6, -4, -2, 0, 2, 4, 6}) {  // heading steps between the driver's way and the other car
        SCOPED_TRACE(testing::Message() << "met " << off << " steps off centre");
        ASSERT_EQ(rally_start_race(1, 3, 2, 1), 1);
        rally_countdown = 0;
        const int32_t bx = 1200, by = 300;
        rally_x[1] = bx, rally_y[1] = by, rally_heading[1] = 8, rally_speed[1] = 0;
        rally_x[0] = bx - rally_heading_x(off) * 49 / 256, rally_y[0] = by - rally_heading_y(off) * 49 / 256;
        rally_heading[0] = 0, rally_speed[0] = 10;
        const int32_t ax = rally_x[0];
        LockFinder finder{0, 1};
        for (int32_t t = 0; t < 240; ++t) {
            rally_scheduler_current_buttons[0] = 0;
            rally_scheduler_current_buttons[1] = 4;
            ASSERT_EQ(rally_tick(), 1);
            finder.observe();
        }
        EXPECT_GE(rally_collision_sequence[0], 1);
        EXPECT_EQ(finder.locked_at, -1);
        EXPECT_GE(rally_x[0] - ax, 100);
        if (off == 0) {
            EXPECT_GE(rally_x[1] - bx, 15);
        }
    }
}

// Three cars with nobody steering run straight off the top straight into
// the world's right edge and pile up there, pressing east. Then one of them
// (each in turn, for three grids) is turned along the wall, north or south,
// whichever way no car stands in, or a step short of that, nosing into the
// wall, and held straight: it drives off along the wall, 50 units within
// four seconds of pointing that way, and is never held beside the others.
TEST_F(RallyContactTest, PiledAtTheRightEdgeACarTurnedAlongTheWallDrivesOff) {
    for (int32_t seed = 1; seed <= 3; ++seed) {
        for (int32_t car = 0; car < 3; ++car) {
            for (int32_t nose_in : {0, 1}) {
                SCOPED_TRACE(testing::Message()
                             << "grid " << seed << ", car " << car << (nose_in ? ", nosing into the wall" : ""));
                ASSERT_EQ(rally_start_race(seed, 7, 3, 1), 1);
                for (int32_t t = 0; t < 1800; ++t) ASSERT_EQ(rally_tick(), 1);
                for (int32_t k = 0; k < 3; ++k) ASSERT_GE(rally_x[k], 2528 - 60) << "car " << k << " not at the edge";
                bool north = true;
                for (int32_t k = 0; k < 3; ++k) {
                    if (k != car && rally_y[k] < rally_y[car] && std::abs(rally_x[k] - rally_x[car]) < 48)
                        north = false;
                }
                const int32_t towards = north ? 24 + nose_in : 8 - nose_in;
                std::vector<LockFinder> finders;
                for (int32_t k = 0; k < 3; ++k) {
                    if (k != car) finders.push_back(LockFinder{car, k});
                }
                int32_t pointed_at = -1, x0 = 0, y0 = 0;
                for (int32_t t = 0; t < 600; ++t) {
                    if (pointed_at < 0 && rally_heading[car] == towards) {
                        pointed_at = t, x0 = rally_x[car], y0 = rally_y[car];
                    }
                    rally_scheduler_current_buttons[car] = pointed_at >= 0 ? 0 : north ? 1 : 2;
                    ASSERT_EQ(rally_tick(), 1);
                    for (LockFinder &finder : finders) {
                        finder.observe();
                        EXPECT_EQ(finder.locked_at, -1) << "with car " << finder.b;
                        if (finder.locked_at >= 0) return;
                    }
                    if (pointed_at >= 0 && t == pointed_at + 240) {
                        EXPECT_GE(std::abs(rally_y[car] - y0), 50) << "from (" << x0 << ", " << y0 << ")";
                    }
                }
                ASSERT_GE(pointed_at, 0);
            }
        }
    }
}

// One encounter of the lock search, drawn from its seed: car 0 at a place
// where cars meet (a bend of the track or its kerb, a wall of the world, a
// corner), at any heading and speed; car 1 46 to 56 units from it in any
// direction (at a wall they may start overlapping), heading anywhere or at
// car 0, at any speed. Each driver follows one plan, then from a tick in the
// first two seconds another: drive on, brake, steer into the other car, or
// steer away from it.
class Encounter {
public:
    explicit Encounter(uint32_t seed) : state_(seed * 2654435761u + 1013904223u) {
        for (int32_t i = 0; i < 8; ++i) next();
    }
    void place() {
        static const int32_t kBends[][2] = {{1660, 300},  {2020, 460}, {2140, 800}, {1940, 1080},
                                            {1420, 1100}, {1120, 900}, {1280, 680}, {980, 520},
                                            {680, 720},   {460, 560},  {560, 340},  {760, 300}};
        int32_t x = 0, y = 0;
        switch (below(4)) {
            case 0:
            case 1: {  // a bend, on its road or out by its kerb
                const int32_t *bend = kBends[below(12)];
                x = bend[0] + below(321) - 160, y = bend[1] + below(321) - 160;
                break;
            }
            case 2:  // against a wall
                switch (below(4)) {
                    case 0:
                        x = 2528, y = 32 + below(1377);
                        break;
                    case 1:
                        x = 32, y = 32 + below(1377);
                        break;
                    case 2:
                        x = 32 + below(2497), y = 32;
                        break;
                    default:
                        x = 32 + below(2497), y = 1408;
                        break;
                }
                break;
            default:  // in a corner
                x = below(2) == 0 ? 32 + below(40) : 2528 - below(40);
                y = below(2) == 0 ? 32 + below(40) : 1408 - below(40);
                break;
        }
        rally_x[0] = x, rally_y[0] = y, rally_heading[0] = below(32), rally_speed[0] = below(11);
        const int32_t direction = below(32), reach = 46 + below(11);
        rally_x[1] = clamp(x + rally_heading_x(direction) * reach / 256, 32, 2528);
        rally_y[1] = clamp(y + rally_heading_y(direction) * reach / 256, 32, 1408);
        rally_heading[1] = below(2) == 0 ? below(32) : (heading_towards(1, x, y) + below(9) + 28) % 32;
        rally_speed[1] = below(11);
        for (int32_t car = 0; car < 2; ++car) {
            plan_[car][0] = below(4), plan_[car][1] = below(4), switch_at_[car] = below(120);
        }
    }
    // The input of each car's plan at tick t.
    int32_t input(int32_t car, int32_t t) const {
        switch (plan_[car][t < switch_at_[car] ? 0 : 1]) {
            case 1:
                return 4;
            case 2:
                return drive_at(car, 1 - car);
            case 3:
                return steer_away(car, 1 - car);
            default:
                return 0;
        }
    }

private:
    uint32_t next() {
        state_ ^= state_ << 13, state_ ^= state_ >> 17, state_ ^= state_ << 5;
        return state_;
    }
    int32_t below(int32_t n) { return static_cast<int32_t>(next() % static_cast<uint32_t>(n)); }
    static int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }
    uint32_t state_;
    int32_t plan_[2][2] = {}, switch_at_[2] = {};
};

// Runs the encounter of one seed for five seconds of race ticks; returns
// the tick a lock was found at (a car driving free of the other held
// within its reach for two seconds), or -1.
int32_t search_encounter(uint32_t seed) {
    if (rally_start_race(1, 3, 2, 1) != 1) return -2;
    rally_countdown = 0;
    Encounter encounter(seed);
    encounter.place();
    LockFinder finder{0, 1};
    for (int32_t t = 0; t < 300 && finder.locked_at < 0; ++t) {
        rally_scheduler_current_buttons[0] = encounter.input(0, t);
        rally_scheduler_current_buttons[1] = encounter.input(1, t);
        if (rally_tick() != 1) return -2;
        finder.observe();
    }
    return finder.locked_at;
}

// The lock search: the race's own tick over thousands of drawn encounters
// at the bends, the kerbs and the walls. Before cars slid along each other
// and shoved slower ones, one seed in six of the sweep locked (the first:
// 4, 35, 41, 42, 44, 46, 50, 55, 59, 65, 71, 77, 86, 88, 90, 95, 99, 100);
// 35943 and 13039, beyond the sweep, locked on the way there (a car slid
// away from an overlap then taken for pressing; a car wedged between a
// wall and another car). They are kept first.
TEST_F(RallyContactTest, ASearchOfEncountersFindsNoLock) {
    std::vector<uint32_t> seeds = {4,  35, 41, 42, 44, 46, 50, 55,  59,    65,
                                   71, 77, 86, 88, 90, 95, 99, 100, 35943, 13039};
    for (uint32_t seed = 101; seed <= 6000; ++seed) seeds.push_back(seed);
    int32_t found = 0;
    for (uint32_t seed : seeds) {
        int32_t locked_at = search_encounter(seed);
        ASSERT_NE(locked_at, -2) << "seed " << seed;
        if (locked_at >= 0 && ++found <= 20) ADD_FAILURE() << "seed " << seed << " locked at tick " << locked_at;
    }
    EXPECT_EQ(found, 0);
}

}  // namespace
}  // namespace guest_test
