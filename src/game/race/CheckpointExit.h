// The exit area of a checkpoint: the second trigger area a car driving the right way reaches. It
// carries its checkpoint's number, written when the checkpoints are numbered.
#pragma once

#include "game/race/Checkpoint.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

// The accessor Checkpoint() shares its name with the class, so the type is spelled game::Checkpoint
// throughout this class.
class CheckpointExit : public platform::Component {
public:
    int id = 0;
    platform::Ref<game::Checkpoint> checkpoint; // designer: the checkpoint this area ends

    int Id() const { return id; }
    void SetId(int newId) { id = newId; }
    game::Checkpoint* Checkpoint() const { return checkpoint.Get(); }
    void SetCheckpoint(game::Checkpoint* value) { checkpoint = value; }
};

} // namespace game
