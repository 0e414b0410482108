// Per-frame cost of trigger contacts and tweens on scenes the size of a busy level, and the heap
// allocations they make once warmed up (should be none).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"

namespace {
std::atomic<int64_t> g_allocs{0};
}  // namespace

// Counting replacements of the global allocator; GCC can't see that new and delete pair up here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

// A busy level: a 16 x 16 field of 14.14-unit cells with trains of a locomotive and five
// carriages (boxes 7.95 apart, turned along their lane), each train running up and down its own
// row or column (33 trains: 198 boxes), and small fixed volumes where switch arrows and traffic
// lights stand.
constexpr float kField = 16 * 14.14f;
constexpr int kTrainLength = 6;

struct Train {
    std::vector<Transform*> vehicles;
    Vector3 dir;
    float head;  // position of the locomotive along its lane
    float speed;
};

struct LevelScene {
    Scene scene{"bench"};
    std::vector<Train> trains;

    LevelScene(int movingColliders, int fixed) {
        Scene::SetActive(&scene);
        Random::InitState(7);
        for (int i = 0; i < movingColliders / kTrainLength; ++i) {
            Train t;
            bool alongX = i % 2 == 0;
            t.dir = alongX ? Vector3(1, 0, 0) : Vector3(0, 0, 1);
            // Each train has a row or column of its own; trains meet only where lanes cross.
            float lane = (static_cast<float>((i / 2) % 16) + 0.5f) * 14.14f;
            t.head = Random::Range(60.0f, kField);
            t.speed = Random::Range(3.0f, 8.0f);
            for (int k = 0; k < kTrainLength; ++k) {
                GameObject* g = scene.CreateObject(k == 0 ? "loco" : "carriage");
                g->transform()->SetEulerAngles({0, alongX ? 90.0f : 0.0f, 0});
                g->transform()->SetPosition(alongX ? Vector3(0, 2, lane) : Vector3(lane, 2, 0));
                g->AddComponent<BoxCollider>()->size =
                    k == 0 ? Vector3(3.5f, 4.5f, 8) : Vector3(3.2f, 4, 7);
                t.vehicles.push_back(g->transform());
            }
            trains.push_back(t);
        }
        for (int i = 0; i < fixed; ++i) {
            GameObject* g = scene.CreateObject("arrow");
            g->transform()->SetPosition(
                {Random::Range(0.0f, kField), 0.5f, Random::Range(0.0f, kField)});
            g->AddComponent<SphereCollider>()->radius = 1.5f;
        }
        Move(0);
    }
    ~LevelScene() {
        scene.DestroyAll();
        Scene::SetActive(nullptr);
    }
    void Move(float dt) {
        for (Train& t : trains) {
            t.head += t.speed * dt;
            if (t.head > kField || t.head < 60) t.speed = -t.speed;
            for (size_t k = 0; k < t.vehicles.size(); ++k) {
                Transform* v = t.vehicles[k];
                Vector3 p = v->position();
                float along = t.head - 7.95f * static_cast<float>(k);
                if (t.dir.x > 0) {
                    p.x = along;
                } else {
                    p.z = along;
                }
                v->SetPosition(p);
            }
        }
    }
};

void RunDispatch(benchmark::State& state, int moving, int fixed) {
    LevelScene s(moving, fixed);
    PhysicsWorld& world = s.scene.Service<PhysicsWorld>();
    for (int i = 0; i < 120; ++i) {  // warm up the scratch buffers and the sweep order
        s.Move(1 / 60.0f);
        world.DispatchTriggers();
    }
    int64_t allocs = 0, contacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.Move(1 / 60.0f);
        state.ResumeTiming();
        int64_t before = g_allocs.load();
        world.DispatchTriggers();
        allocs += g_allocs.load() - before;
        contacts += static_cast<int64_t>(world.contactCount());
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["contacts"] =
        benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
}

void BM_DispatchTriggers_200Moving(benchmark::State& state) {
    RunDispatch(state, 198, 0);
}
void BM_DispatchTriggers_200Moving300Static(benchmark::State& state) {
    RunDispatch(state, 198, 300);
}
// Moving colliders and their transforms' changes, as the game pays for both.
void BM_MoveAndDispatch_200Moving(benchmark::State& state) {
    LevelScene s(198, 0);
    PhysicsWorld& world = s.scene.Service<PhysicsWorld>();
    for (auto _ : state) {
        s.Move(1 / 60.0f);
        world.DispatchTriggers();
    }
}

void BM_MoveOnly_200Moving(benchmark::State& state) {
    LevelScene s(198, 0);
    for (auto _ : state)
        s.Move(1 / 60.0f);
}

// 100 running tweens as the game's panels and counters use them: moves, scales and fades,
// looping, a fifth of them inside sequences.
void BM_TweenUpdate_100(benchmark::State& state) {
    Scene scene("bench");
    Scene::SetActive(&scene);
    Time::Reset();
    std::vector<float> alphas(20, 1.0f);
    for (int i = 0; i < 80; ++i) {
        Transform* t = scene.CreateObject("panel")->transform();
        if (i % 2 == 0) {
            DOMove(t, Vector3(10, 5, 0), 1.0f + 0.01f * i)
                .SetEase(Ease::OutBack)
                .SetLoops(-1, LoopType::Yoyo);
        } else {
            DOScale(t, 1.5f, 0.7f + 0.01f * i).SetLoops(-1, LoopType::Restart);
        }
    }
    for (int i = 0; i < 20; ++i) {
        Transform* t = scene.CreateObject("card")->transform();
        float* a = &alphas[static_cast<size_t>(i)];
        Sequence::Create()
            .Append(DOLocalMoveX(t, 100, 0.5f))
            .Join(Tween::To<float>([a] { return *a; }, [a](const float& v) { *a = v; }, 0, 0.5f))
            .AppendInterval(0.2f)
            .Append(DOLocalMoveX(t, 0, 0.5f))
            .SetLoops(-1);
    }
    TweenManager& tweens = scene.Service<TweenManager>();
    for (int i = 0; i < 10; ++i) {
        Time::Advance(1 / 60.0f);
        tweens.Update();
    }
    int64_t allocs = 0;
    for (auto _ : state) {
        Time::Advance(1 / 60.0f);
        int64_t before = g_allocs.load();
        tweens.Update();
        allocs += g_allocs.load() - before;
    }
    state.counters["live"] = static_cast<double>(tweens.liveCount());
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    scene.DestroyAll();
    Scene::SetActive(nullptr);
}

BENCHMARK(BM_DispatchTriggers_200Moving);
BENCHMARK(BM_DispatchTriggers_200Moving300Static);
BENCHMARK(BM_MoveAndDispatch_200Moving);
BENCHMARK(BM_MoveOnly_200Moving);
BENCHMARK(BM_TweenUpdate_100);

}  // namespace

BENCHMARK_MAIN();
