#include "platform/adverts/ad_manager.h"

namespace game {

AdManager& AdManager::GetInstance() {
    static AdManager instance;
    return instance;
}

bool AdManager::IsReady() {
    return readiness && readiness();
}

}  // namespace game
