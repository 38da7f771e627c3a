// MoveDirection: a navigation step between selectables, in screen directions (up is +y).
#pragma once

namespace platform {

enum class MoveDirection { Left, Up, Right, Down, None };

} // namespace platform
