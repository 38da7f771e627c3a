/*
 * Polls mouse and touch and raises HasClicked at most once per frame, even when both report a
 * press.
 */
#include "game/input/PlayerInput.h"

#include "platform/input/Input.h"

namespace game {

void PlayerInput::Update() {
    const bool mouseHeld = platform::Input::GetMouseButton(0);
    const bool singleTouchBegan = platform::Input::TouchCount() == 1 &&
                                  platform::Input::GetTouch(0).phase == platform::TouchPhase::Began;
    if (mouseHeld || singleTouchBegan) HasClicked.Invoke();
}

} // namespace game
