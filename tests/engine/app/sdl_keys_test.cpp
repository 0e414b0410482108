// The window's keys as the game reads them: both Enters are Return, the keypad's digits are the
// number keys, Android's back is Escape, and keys the game has no code for are none.

#include "engine/app/sdl/sdl_keys.h"

#include <gtest/gtest.h>

namespace {

using engine::EngineKeyOf;
using engine::KeyCode;

TEST(SdlKeys, EachKeyOfTheWindowHasTheGamesCode) {
    struct Case {
        SDL_Keycode sdl;
        int32_t expected;
    };
    auto code = [](KeyCode k) { return static_cast<int32_t>(k); };
    const Case cases[] = {
        {SDLK_RETURN, code(KeyCode::Return)},
        {SDLK_KP_ENTER, code(KeyCode::Return)},
        {SDLK_RETURN2, code(KeyCode::Return)},
        {SDLK_ESCAPE, code(KeyCode::Escape)},
        {SDLK_AC_BACK, code(KeyCode::Escape)},
        {SDLK_SPACE, code(KeyCode::Space)},
        {SDLK_KP_1, '1'},
        {SDLK_KP_6, '6'},
        {SDLK_KP_9, '9'},
        {SDLK_KP_0, '0'},
        {SDLK_4, '4'},
        {SDLK_a, 'a'},
        {SDLK_F11, code(KeyCode::F11)},
        {SDLK_LEFT, code(KeyCode::LeftArrow)},
        {SDLK_KP_PLUS, 0},
        {SDLK_F5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EngineKeyOf(c.sdl), c.expected) << "SDL key " << c.sdl;
}

}  // namespace
