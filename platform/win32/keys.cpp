/*
 * Maps an SDL key to a virtual-key code in a fixed order. Letters, digits and F1 to F12 come
 * first, by keycode ranges. Named keys come next, from a table in which left and right modifiers,
 * and both Enter keys, share one code. Last comes the key's physical position.
 */
#include "keys.h"

namespace layer::win32 {
namespace {

struct KeyPair {
    SDL_Keycode sdl;
    UINT vk;
};

// The table is searched in order, and each SDL key appears in it once.
constexpr KeyPair namedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},       {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN}, {SDLK_LSHIFT, VK_SHIFT},  {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL}, {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},       {SDLK_PAUSE, VK_PAUSE},   {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},     {SDLK_PAGEUP, VK_PRIOR},  {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},         {SDLK_HOME, VK_HOME},     {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},           {SDLK_RIGHT, VK_RIGHT},   {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},   {SDLK_DELETE, VK_DELETE},
};

// Letters and digits by their place on the keyboard, for layouts whose keys give other symbols.
UINT virtualKeyOfScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 'A' + (code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return '1' + (code - SDL_SCANCODE_1);
    // SDL numbers the 0 scancode after 9, so it falls outside the 1 to 9 range and is checked on
    // its own.
    if (code == SDL_SCANCODE_0) return '0';
    return 0;
}

}  // namespace

UINT virtualKeyOf(const SDL_Keysym& key) {
    const SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return VK_F1 + (sym - SDLK_F1);
    for (const KeyPair& pair : namedKeys)
        if (pair.sdl == sym) return pair.vk;
    // Returns 0 when the scancode is neither a letter nor a digit.
    return virtualKeyOfScancode(key.scancode);
}

}  // namespace layer::win32
