/*
 * Fills two text fields once on waking; an unset field is skipped, and a missing "commit" resource
 * shows an error string instead.
 */
#include "game/flow/GetCommitText.h"

#include "platform/app/Application.h"

namespace game {

void GetCommitText::Awake() {
    if (platform::Text* v = versionText.Get()) v->SetText(platform::Application::Version());
    if (platform::Text* c = commitText.Get()) c->SetText(GetGitCommit());
}

std::string GetCommitText::GetGitCommit() {
    if (auto text = platform::Application::GetTextResource("commit")) return *text;
    return "Error GetGitCommit failed";
}

} // namespace game
