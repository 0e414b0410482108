/*
 * Logs each dialog request, dropping the oldest beyond kLogSize, and forwards it to the opener if
 * one is set.
 */
#include "levels/level_dialog_request.h"

namespace game {

void LevelDialogs::Request(engine::GameObject* host, const LevelDialogRequest& request) {
    log.push_back(request);
    if (log.size() > kLogSize) log.pop_front();
    if (opener) opener(host, request);
}

}  // namespace game
