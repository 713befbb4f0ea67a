// Overhead rally: two cars touching at low speed never lock together. The
// two races logged on the real program where a car braking in front of
// another ended locked against it for good (by the outer kerb, and on the
// grass beyond it), replayed from their start with the phones' inputs; the
// positions where they locked, the front car steering away; and a sweep of
// two cars round a circle at 49 units, on the track and on the grass.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "core/guest_core_fixture.h"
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

// Up to their first contact the races run as logged, car for car; from
// there on the car in front is no longer held: once its driver lets go of
// the brake it drives off exactly as it would with no car behind it, and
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
        EXPECT_EQ(car(kFront), driven_on);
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
// front car is not held at all, it drives exactly where it would with no
// car behind it, and it is clear once out of the other's way. (Crawling on
// the grass from standstill, that takes it 163 to 249 ticks: the car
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
            EXPECT_EQ(car(kFront), free_car);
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


}  // namespace
}  // namespace guest_test
