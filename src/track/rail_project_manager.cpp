/*
 * Runs the queue of dropped projects: Update picks the registry's first live project and, once it
 * is old enough, hands it to BuildRailByProject. That method looks up the neighbours, creates the
 * piece, registers it and only then charges for it. The project is removed whether or not a piece
 * came out, so a refused one cannot block those behind it. The registry holds the queue; this
 * class keeps only the time of the next allowed build.
 */
#include "track/rail_project_manager.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/animation.h"
#include "progress/game_money.h"
#include "track/button_script.h"
#include "track/drag2.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "track/rail_destroyer.h"
#include "track/rail_project.h"

namespace game {

namespace {

constexpr float kBuiltRailY = 0.088901f;

}  // namespace

void RailProjectManager::Update() {
    const double now = engine::Time::time;
    // With drops at 10.0 and 10.1 s, the first is built just after 13.0 and the pause then holds
    // the second back until about 13.5.
    if (now < whenWakeupAterBuild) return;
    ListOfRails* reg = ListOfRails::GetInstance();
    // An entry whose object is gone can never be built; it must not hold up the queue.
    auto& all = reg->railsProjectAll;
    while (!all.empty() && !all.front())
        all.erase(all.begin());
    RailProject* rp = reg->GetFirstProjectRail();
    if (!rp) {
        SetEnabled(false);
        return;
    }
    if (now - static_cast<double>(rp->m_fCreateTime) > kBuildDelay) {
        BuildRailByProject(rp);
        whenWakeupAterBuild = static_cast<float>(now) + kBuildPause;
    }
}

Rail* RailProjectManager::BuildRailByProject(RailProject* rp) {
    if (!rp) return nullptr;
    ListOfRails* reg = ListOfRails::GetInstance();
    const int32_t x = rp->mceilx, z = rp->mceilz, rotation = rp->m_rotation;
    const bool quarter = rp->b_isQuarter;

    // Filled by GetNeighbours and passed unchanged to AppendRail, so the new piece is linked to
    // what was found before it was registered.
    IRailForBuild* nb = nullptr;
    IRailForBuild* ne = nullptr;
    int32_t tb = 0, te = 0;
    reg->GetNeighbours(x, z, rotation, quarter, nb, tb, ne, te);

    const bool bridge = rp->iType == 2;
    const engine::Prefab& prefab = quarter
                                       ? (bridge ? prefabRailQuarterBridge : prefabRailQuarter)
                                       : (bridge ? prefabRailStraightBridge : prefabRailStraight);
    const engine::Vector3 at = rp->transform()->position();
    // Only X and Z come from the project; the height is fixed, so the project's own Y has no
    // effect on the piece.
    tmpPosition = engine::Vector3(at.x, kBuiltRailY, at.z);
    engine::GameObject* container = RailsContainer.get();
    engine::GameObject* g =
        prefab ? scene()->Instantiate(prefab, tmpPosition,
                                      engine::Euler(0, static_cast<float>(rotation), 0),
                                      container ? container->transform() : nullptr)
               : nullptr;
    Rail* rail = g ? g->GetComponent<Rail>() : nullptr;
    if (rail) {
        rail->SetPosition(x, z, rotation);
        if (!reg->AppendRail(rail, x, z, rotation, quarter, nb, tb, ne, te)) {
            scene()->Destroy(g);
            rail = nullptr;
        }
    }
    if (rail) {
        // Charged only after the registry has accepted the piece, so a failed build costs neither
        // money nor allowance.
        GameMoney::GetInstance().IncrementMoney(-rp->iPrice, "track built");
        if (ButtonScript* b = rp->parentButton.get()) b->ChangeRealRestriction(-1);
    }
    // The project leaves the registry before the start of the build is announced below; its cell,
    // rotation and kind were copied above for that call.
    reg->removeProjectRail(rp);
    scene()->Destroy(rp->gameObject());
    if (!rail) return nullptr;
    reg->NotifyRailStartBuild(x, z, rotation, quarter);
    PlayBuildAnimation(rail);
    if (RailDestroyer* d = railDestroyer.get()) d->RecheckDestroyerOn(rail);
    return rail;
}

void RailProjectManager::PlayBuildAnimation(Rail* rail) {
    if (!rail) return;
    engine::GameObject* g = rail->gameObject();
    auto* anim = g->GetComponent<engine::Animation>();
    if (!anim) anim = g->AddComponent<engine::Animation>();
    // The clip's end event names this piece, so each piece gets its own clip.
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "build";
    clip->AddKey("body", engine::AnimationClip::Property::Position, 0, engine::Vector3(0, 6, 0));
    clip->AddKey("body", engine::AnimationClip::Property::Position, kBuildAnimationSeconds,
                 engine::Vector3(0));
    clip->AddKey("body", engine::AnimationClip::Property::Scale, 0,
                 engine::Vector3(0.85f, 0.4f, 0.85f));
    clip->AddKey("body", engine::AnimationClip::Property::Scale, kBuildAnimationSeconds,
                 engine::Vector3(1));
    // The event holds a reference, not a plain pointer: if the piece is destroyed before the clip
    // ends, get() gives null and nothing is called.
    engine::Ref<Rail> piece(rail);
    clip->AddEndEvent([piece] {
        if (Rail* r = piece.get()) r->Optimize();
    });
    anim->clip = clip;
    anim->playAutomatically = false;
    anim->Play();
}

}  // namespace game
