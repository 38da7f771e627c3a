#include "game/input/AbstractSliderListener.h"

namespace game {

void AbstractSliderListener::OnSliderMove(int /*sliderId*/) {}

} // namespace game
