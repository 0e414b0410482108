#pragma once
// SDL's key codes as the engine's (engine/input/input.h): Escape, and Android's back key (SDL's
// AC_BACK), are Escape; the main Enter and the keypad's are Return; the keypad's digits are the
// number keys; the arrows, F1 and F11 have codes of their own; other keys below 128 keep
// their ASCII code, and the rest are 0 (not a key the game knows).

#include <SDL_keycode.h>

#include <cstdint>

#include "engine/input/input.h"

namespace engine {

inline int32_t EngineKeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return static_cast<int32_t>(KeyCode::Escape);
        case SDLK_KP_ENTER:
        case SDLK_RETURN2:
            return static_cast<int32_t>(KeyCode::Return);
        case SDLK_LEFT:
            return static_cast<int32_t>(KeyCode::LeftArrow);
        case SDLK_RIGHT:
            return static_cast<int32_t>(KeyCode::RightArrow);
        case SDLK_UP:
            return static_cast<int32_t>(KeyCode::UpArrow);
        case SDLK_DOWN:
            return static_cast<int32_t>(KeyCode::DownArrow);
        case SDLK_F1:
            return static_cast<int32_t>(KeyCode::F1);
        case SDLK_F11:
            return static_cast<int32_t>(KeyCode::F11);
        case SDLK_KP_1:
        case SDLK_KP_2:
        case SDLK_KP_3:
        case SDLK_KP_4:
        case SDLK_KP_5:
        case SDLK_KP_6:
        case SDLK_KP_7:
        case SDLK_KP_8:
        case SDLK_KP_9:
            // The keypad's digits are the number keys' (SDL numbers them 1 to 9 in a row).
            return '1' + static_cast<int32_t>(k - SDLK_KP_1);
        case SDLK_KP_0:
            return '0';
        default:
            return k < 128 ? static_cast<int32_t>(k) : 0;
    }
}

}  // namespace engine
