// The sketch bot's twelve stroke templates, one per word of sketch guess's
// two word groups, as grid cells (x 0..31, y 0..23) in drawing order; the
// first point of each stroke puts the pen down. One stroke a line.
#include "guest/shell/practice_sketch_templates.h"

namespace shell {

namespace {

// clang-format off
// Cat: 22 points, 6 strokes.
constexpr TemplatePoint kCat[] = {
    {8, 9, 1}, {7, 3, 0}, {13, 7, 0}, {19, 7, 0}, {25, 3, 0}, {24, 10, 0}, {25, 15, 0}, {21, 19, 0}, {11, 19, 0}, {7, 15, 0}, {8, 9, 0},
    {12, 11, 1}, {12, 12, 0},
    {20, 11, 1}, {20, 12, 0},
    {14, 15, 1}, {16, 17, 0}, {18, 15, 0},
    {3, 13, 1}, {12, 14, 0},
    {20, 14, 1}, {29, 13, 0},
};
// Dog: 25 points, 5 strokes.
constexpr TemplatePoint kDog[] = {
    {9, 8, 1}, {5, 7, 0}, {4, 15, 0}, {8, 14, 0}, {10, 18, 0}, {20, 18, 0}, {23, 14, 0}, {27, 15, 0}, {26, 7, 0}, {22, 8, 0}, {19, 6, 0}, {12, 6, 0}, {9, 8, 0},
    {12, 11, 1}, {12, 12, 0},
    {20, 11, 1}, {20, 12, 0},
    {14, 14, 1}, {18, 14, 0}, {16, 16, 0}, {14, 14, 0},
    {16, 16, 1}, {16, 20, 0}, {19, 20, 0}, {19, 17, 0},
};
// Fish: 15 points, 3 strokes.
constexpr TemplatePoint kFish[] = {
    {6, 12, 1}, {11, 7, 0}, {20, 7, 0}, {25, 12, 0}, {29, 7, 0}, {29, 17, 0}, {25, 12, 0}, {20, 17, 0}, {11, 17, 0}, {6, 12, 0},
    {12, 10, 1}, {12, 11, 0},
    {17, 7, 1}, {20, 3, 0}, {22, 8, 0},
};
// Bird: 21 points, 5 strokes.
constexpr TemplatePoint kBird[] = {
    {7, 14, 1}, {10, 9, 0}, {17, 7, 0}, {22, 9, 0}, {25, 8, 0}, {28, 11, 0}, {24, 12, 0}, {22, 17, 0}, {15, 18, 0}, {7, 14, 0}, {3, 8, 0}, {10, 11, 0},
    {21, 10, 1}, {21, 11, 0},
    {12, 12, 1}, {17, 14, 0}, {20, 12, 0},
    {15, 18, 1}, {13, 22, 0},
    {19, 18, 1}, {20, 22, 0},
};
// Rabbit: 21 points, 4 strokes.
constexpr TemplatePoint kRabbit[] = {
    {10, 10, 1}, {8, 3, 0}, {11, 2, 0}, {15, 9, 0}, {18, 9, 0}, {21, 2, 0}, {24, 3, 0}, {22, 11, 0}, {24, 16, 0}, {20, 20, 0}, {12, 20, 0}, {8, 16, 0}, {10, 10, 0},
    {12, 13, 1}, {12, 14, 0},
    {20, 13, 1}, {20, 14, 0},
    {15, 16, 1}, {17, 16, 0}, {16, 18, 0}, {15, 16, 0},
};
// Turtle: 24 points, 5 strokes.
constexpr TemplatePoint kTurtle[] = {
    {7, 14, 1}, {8, 9, 0}, {13, 6, 0}, {20, 6, 0}, {25, 10, 0}, {26, 15, 0}, {7, 14, 0},
    {25, 10, 1}, {29, 8, 0}, {31, 11, 0}, {28, 14, 0}, {26, 13, 0},
    {10, 15, 1}, {8, 19, 0}, {12, 19, 0}, {14, 15, 0},
    {20, 15, 1}, {20, 19, 0}, {24, 19, 0}, {24, 15, 0},
    {13, 7, 1}, {13, 13, 0}, {20, 13, 0}, {20, 7, 0},
};
// House: 17 points, 4 strokes.
constexpr TemplatePoint kHouse[] = {
    {5, 11, 1}, {16, 3, 0}, {27, 11, 0}, {5, 11, 0},
    {8, 11, 1}, {8, 21, 0}, {24, 21, 0}, {24, 11, 0},
    {14, 21, 1}, {14, 15, 0}, {19, 15, 0}, {19, 21, 0},
    {10, 13, 1}, {12, 13, 0}, {12, 15, 0}, {10, 15, 0}, {10, 13, 0},
};
// Tree: 14 points, 1 strokes.
constexpr TemplatePoint kTree[] = {
    {14, 21, 1}, {14, 14, 0}, {8, 14, 0}, {5, 10, 0}, {8, 6, 0}, {12, 6, 0}, {14, 2, 0}, {20, 3, 0}, {22, 6, 0}, {27, 8, 0}, {25, 13, 0}, {19, 14, 0}, {19, 21, 0}, {14, 21, 0},
};
// Boat: 13 points, 3 strokes.
constexpr TemplatePoint kBoat[] = {
    {4, 15, 1}, {28, 15, 0}, {24, 21, 0}, {9, 21, 0}, {4, 15, 0},
    {16, 15, 1}, {16, 2, 0}, {26, 13, 0}, {16, 13, 0},
    {14, 5, 1}, {6, 13, 0}, {14, 13, 0}, {14, 5, 0},
};
// Rocket: 22 points, 5 strokes.
constexpr TemplatePoint kRocket[] = {
    {12, 16, 1}, {12, 8, 0}, {16, 2, 0}, {20, 8, 0}, {20, 16, 0}, {12, 16, 0},
    {12, 12, 1}, {7, 18, 0}, {12, 17, 0},
    {20, 12, 1}, {25, 18, 0}, {20, 17, 0},
    {14, 16, 1}, {13, 22, 0}, {16, 19, 0}, {19, 22, 0}, {18, 16, 0},
    {14, 9, 1}, {16, 7, 0}, {18, 9, 0}, {16, 11, 0}, {14, 9, 0},
};
// Pizza: 23 points, 5 strokes.
constexpr TemplatePoint kPizza[] = {
    {5, 5, 1}, {27, 5, 0}, {16, 22, 0}, {5, 5, 0},
    {5, 5, 1}, {8, 2, 0}, {24, 2, 0}, {27, 5, 0},
    {11, 8, 1}, {13, 8, 0}, {13, 10, 0}, {11, 10, 0}, {11, 8, 0},
    {19, 8, 1}, {21, 8, 0}, {21, 10, 0}, {19, 10, 0}, {19, 8, 0},
    {15, 13, 1}, {17, 13, 0}, {17, 15, 0}, {15, 15, 0}, {15, 13, 0},
};
// Bicycle: 26 points, 6 strokes.
constexpr TemplatePoint kBicycle[] = {
    {3, 17, 1}, {4, 13, 0}, {8, 12, 0}, {11, 15, 0}, {10, 19, 0}, {6, 21, 0}, {3, 17, 0},
    {21, 17, 1}, {22, 13, 0}, {26, 12, 0}, {29, 15, 0}, {28, 19, 0}, {24, 21, 0}, {21, 17, 0},
    {7, 17, 1}, {13, 9, 0}, {18, 17, 0}, {7, 17, 0},
    {18, 17, 1}, {24, 8, 0}, {25, 17, 0},
    {11, 8, 1}, {15, 8, 0},
    {24, 8, 1}, {22, 5, 0}, {26, 5, 0},
};
// clang-format on

struct Template {
    const TemplatePoint *points;
    int32_t count;
};

template <size_t N>
constexpr Template of(const TemplatePoint (&points)[N]) {
    return Template{points, static_cast<int32_t>(N)};
}

// By group (0 the animals, 1 the things) and choice, as the game orders its
// words.
const Template kTemplates[kSketchTemplateGroups][kSketchTemplateChoices] = {
    {of(kCat), of(kDog), of(kFish), of(kBird), of(kRabbit), of(kTurtle)},
    {of(kHouse), of(kTree), of(kBoat), of(kRocket), of(kPizza), of(kBicycle)},
};

}  // namespace

int32_t practice_sketch_template(int32_t group, int32_t choice, const TemplatePoint **points) {
    *points = nullptr;
    if (group < 0 || group >= kSketchTemplateGroups || choice < 0 || choice >= kSketchTemplateChoices) return 0;
    *points = kTemplates[group][choice].points;
    return kTemplates[group][choice].count;
}

}  // namespace shell
