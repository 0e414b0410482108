/*
 * Keeps a city building's two displays: the waiting badge, whose count drives a repeating fine,
 * and the countdown, which ends by asking startup for the city's train. The count and its fine
 * call start and stop together. Each animation is a sequence built on first use and then
 * restarted. The countdown's state is mirrored in curCityInfo and in startup's static bit mask, so
 * both must change with the badge. Place the building's badges before the first fine, because the
 * fine animation keeps the offsets it was built with.
 */
#include "level/station.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/text_mesh.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "level/dial_mask.h"
#include "level/startup.h"
#include "progress/game_money.h"

namespace game {

namespace {

// Scheduling and cancelling both go through this name, so the two calls have to keep using the
// same one.
constexpr const char* kFineInvoke = "FineForBisyTrains";

void Shift(engine::GameObject* g, const engine::Vector3& by) {
    if (g) g->transform()->SetPosition(g->transform()->position() + by);
}
// Moves the direct children and leaves g itself where it is; a null g is accepted, as in Shift.
void ShiftChildren(engine::GameObject* g, const engine::Vector3& by) {
    if (!g) return;
    for (engine::Transform* c : g->transform()->children())
        c->SetPosition(c->position() + by);
}
engine::GameObject* ObjectOf(const engine::Ref<engine::TextMesh>& t) {
    return t ? t->gameObject() : nullptr;
}
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

}  // namespace

void Station::Start() {
    SetEnabled(false);
}

// The building's position is read once, and the shifts add up: a corner building gets both the
// Z-edge and the X-edge moves. Each call moves the objects again from where they are, so a second
// call would displace them twice.
void Station::InitAdditionalIconsPosition() {
    const engine::Vector3 p = transform()->position();
    engine::GameObject* fineText = ObjectOf(textMinusMoney);
    engine::GameObject* timeBadge = objectTime.get();
    if (p.z >= 101) {
        const engine::Vector3 by(4, 0, 0);
        ShiftChildren(objectBisy.get(), by);
        Shift(fineText, by);
        Shift(timeBadge, by);
    }
    // The fine floats towards the inside of the field.
    posTextMinusTo = p.z > 50 ? -10 : 10;
    // From x = 168 the next block applies too. The time badge's +3 and -3 in Y then cancel out,
    // leaving only -22 in Z, while the fine text ends 3 lower.
    if (p.x >= 168) {
        ShiftChildren(objectBisy.get(), {0, 0, -22});
        Shift(fineText, {0, 0, -22});
        Shift(timeBadge, {0, 3, -22});
    }
    if (p.x >= 150) {
        posTextMinusToY = -5;
        Shift(fineText, {0, -3, 0});
        Shift(timeBadge, {0, -3, 0});
    }
}

// Without city info own is 0, which matches no symbol, so all six are hidden. Symbols the template
// lacks are skipped.
void Station::ShowColorSymbol() {
    const int own = curCityInfo ? static_cast<int>(curCityInfo->clr) : 0;
    for (int i = 1; i <= 6; ++i) {
        engine::Transform* t = transform()->Find("Roof/Symbol" + std::to_string(i));
        if (t) t->gameObject()->SetActive(i == own);
    }
}

void Station::UpdateCountText() {
    if (textCount) textCount->text = "x" + std::to_string(iCountBisy);
}

void Station::appendBisyTrain(int32_t count) {
    // Tested before the addition, so only the step up from 0 starts the fines. Going from 2 to 3
    // changes the text but leaves the running ten-second rhythm alone.
    if (iCountBisy == 0) {
        Show(objectBisy, true);
        InvokeRepeating(
            kFineInvoke, [this] { FineForBisyTrains(); }, kFinePeriod, kFinePeriod);
    }
    iCountBisy += count;
    UpdateCountText();
}

void Station::removeBisyTrain() {
    if (iCountBisy <= 0) return;  // nothing shown, nothing to take away
    iCountBisy -= 1;
    UpdateCountText();
    if (iCountBisy == 0) {
        // The repeat has to be cancelled here, because the next appendBisyTrain from 0 starts a
        // new one.
        CancelInvoke(kFineInvoke);
        Show(objectBisy, false);
    }
}

void Station::FineForBisyTrains() {
    if (iCountBisy <= 0) return;
    // Money is counted in thousands: three waiting trains pass -3 here and show as "-$3.000". The
    // fine is taken even when there is no text to float.
    GameMoney::GetInstance().IncrementMoney(-iCountBisy, "trains waiting");
    if (!textMinusMoney) return;
    textMinusMoney->text = "-$" + std::to_string(iCountBisy) + ".000";
    // Built once and kept by SetAutoKill(false), so each later fine only restarts it. The float
    // distances are copied in at this point; changing posTextMinusTo afterwards has no effect on
    // it.
    if (!seq) {
        engine::Transform* t = textMinusMoney->transform();
        engine::Ref<engine::TextMesh> text = textMinusMoney;
        engine::Ref<engine::GameObject> textObject = text->gameObject();
        seq = engine::Sequence::Create();
        seq.SetTarget(this).SetAutoKill(false).Pause();
        seq.OnPlay([textObject] { Show(textObject, true); });
        seq.Insert(0, engine::DOMoveZ(t, static_cast<float>(posTextMinusTo), 2).SetRelative());
        seq.Insert(0, engine::DOMoveY(t, static_cast<float>(posTextMinusToY), 2)
                          .SetRelative()
                          .SetEase(engine::Ease::OutCubic));
        // The fade starts one second in and lasts one second, so it ends together with the
        // two-second moves. The lambdas hold their own reference and test it, since the text may
        // be gone when they run.
        seq.Insert(1, engine::Tween::To<engine::Color>(
                          [text] { return text ? text->color : engine::Color::White(); },
                          [text](const engine::Color& c) {
                              if (text) text->color = c;
                          },
                          engine::Color(1, 1, 1, 0), 1)
                          .SetTarget(text.get()));
        seq.OnComplete([textObject] { Show(textObject, false); });
    }
    seq.Restart();
}

// Keeps the city's flag and its mask bit in step. For colour 3 showing ORs in 4 and hiding ANDs
// with 251, which clears just that bit and leaves the other cities' countdowns untouched.
void Station::SetBitAndFlag(bool showing) {
    if (!curCityInfo) return;
    curCityInfo->isShowingTime = showing;
    const auto c = static_cast<size_t>(curCityInfo->clr);
    // The flag is already set by now; a colour beyond the seven table entries only skips the mask.
    if (c >= startup::bitmaskTimeSpawnTrainSetup.size()) return;
    if (showing)
        startup::bitmaskCurrentTimeSpawnTrain |= startup::bitmaskTimeSpawnTrainSetup[c];
    else
        startup::bitmaskCurrentTimeSpawnTrain &= startup::bitmaskTimeSpawnTrainRemove[c];
}

void Station::showTimeTrain(float time) {
    if (time == 0) {
        // Cancelling when no badge is up changes nothing, neither the flag nor the mask.
        if (!objectTime || !objectTime->activeSelf()) return;
        // Pausing instead of completing keeps OnComplete from running, so no train is requested.
        seqTime.Pause();
        Show(objectTime, false);
        SetBitAndFlag(false);
        return;
    }
    if (seqTime) {
        seqTime.Restart();
    } else {
        seqTime = engine::Sequence::Create();
        seqTime.SetTarget(this).SetAutoKill(false);
        seqTime.OnPlay([this] {
            Show(objectTime, true);
            SetBitAndFlag(true);
        });
        // Eight half-second legs between scale 5 and 7 make four full pulses in 4 seconds, the
        // same as kCountdownSeconds. The loop count must follow if that constant changes.
        seqTime.Insert(0, engine::Tween::To<float>(
                              [] { return 5.0f; },
                              [this](const float& s) { SetTimeParovozScale(s); }, 7.0f, 0.5f)
                              .SetEase(engine::Ease::InQuint)
                              .SetLoops(8, engine::LoopType::Yoyo)
                              .SetTarget(this));
        if (timeMask) {
            engine::Ref<DialMask> dial = timeMask;
            seqTime.Insert(
                0, engine::Tween::To<float>([dial] { return dial ? dial->alphaCutoff() : 0.0f; },
                                            [dial](const float& v) {
                                                if (dial) dial->SetAlphaCutoff(v);
                                            },
                                            0.0f, kCountdownSeconds)
                       .SetEase(engine::Ease::Linear)
                       .SetTarget(dial.get()));
        } else {
            seqTime.AppendInterval(kCountdownSeconds);
        }
        seqTime.OnComplete([this] {
            // The badge, flag and bit are cleared before the request, so startup no longer sees a
            // countdown for this city when it handles it.
            Show(objectTime, false);
            SetBitAndFlag(false);
            if (parent && curCityInfo) parent->AddTaskToSpawnTrainImmidiate(curCityInfo->clr);
        });
    }
    // The sequence announces itself when it next steps; the flag and the bit are set at once
    // too, so that a request in this same frame already sees the countdown.
    Show(objectTime, true);
    SetBitAndFlag(true);
    // Skips the part already elapsed: with 1.5 seconds left it jumps to 2.5. A time above 4 skips
    // the jump and plays the whole countdown.
    if (time <= kCountdownSeconds) seqTime.Goto(kCountdownSeconds - time, true);
}

// The inverse of the jump in showTimeTrain: at 2.5 seconds elapsed it gives 1.5, and passing that
// back resumes at the same point. The flag is tested first, so seqTime is not read before it has
// been built.
float Station::GetPositionTime() const {
    if (!curCityInfo || !curCityInfo->isShowingTime) return 0;
    return kCountdownSeconds - seqTime.Elapsed();
}

void Station::SetTimeParovozScale(float scale) {
    scaleTmpTime = engine::Vector3(scale, scale, 1);
    if (darkTimeParovoz) darkTimeParovoz->transform()->SetLocalScale(scaleTmpTime);
    if (lightTimeParovoz) lightTimeParovoz->transform()->SetLocalScale(scaleTmpTime);
}

}  // namespace game
