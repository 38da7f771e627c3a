// Shows the application version and the revision the build was made from.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace game {

class GetCommitText : public platform::Component {
public:
    platform::Ref<platform::Text> versionText; // designer
    platform::Ref<platform::Text> commitText;  // designer

    void Awake() override;

    // The "commit" text resource packed with the game, or "Error GetGitCommit failed".
    static std::string GetGitCommit();
};

} // namespace game
