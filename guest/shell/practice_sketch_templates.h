// The sketch bot's stroke templates, one per word of sketch guess's two
// word groups (practice_sketch_templates.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace shell {

inline constexpr int32_t kSketchTemplateGroups = 2;
inline constexpr int32_t kSketchTemplateChoices = 6;

// A grid cell of a template; `start` is 1 where the pen goes down.
struct TemplatePoint {
    int8_t x, y, start;
};

// The template of (group, choice): its point count, with `points` at its
// first point; 0 and no points for a group or choice without one.
int32_t practice_sketch_template(int32_t group, int32_t choice, const TemplatePoint **points);

}  // namespace shell
