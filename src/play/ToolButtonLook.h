#pragma once

#include <cstdint>

namespace engine {
class GameObject;
}

// Parts of a tool button object by name, as the game scene builds it.
namespace toolbutton {
inline constexpr const char* kActive = "Active";
inline constexpr const char* kInactive = "Inactive";
inline constexpr const char* kCountActive = "CountActive";
inline constexpr const char* kCountInactive = "CountInactive";
inline constexpr const char* kCount = "Count";
}  // namespace toolbutton

// Shows a tool button usable with its count, or greyed without one when the count is 0.
void ShowToolCount(engine::GameObject* button, std::int32_t count);
