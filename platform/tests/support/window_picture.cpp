/*
 * Reads a layer window's SDL surface back into a top-down array of RGB pixels, writes such a
 * picture as a PNG, and fills a window surface with black.
 */
#include "window_picture.h"

#include <layer/sdl_video.h>

#include <SDL.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace picturetest {
namespace {

SDL_Surface* surfaceOf(HWND hwnd) {
    SDL_Window* window = layer::sdlWindowOf(hwnd);
    return window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
}

}  // namespace

Picture windowPicture(HWND hwnd) {
    Picture picture;
    SDL_Surface* surface = surfaceOf(hwnd);
    if (surface == nullptr) return picture;
    // Converting to RGB24 gives three bytes per pixel in r, g, b order, whatever format the window
    // surface has; the copy is freed after the loop.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    if (rgb == nullptr) return picture;
    picture.width = rgb->w;
    picture.height = rgb->h;
    picture.pixels.resize(static_cast<size_t>(rgb->w) * rgb->h);
    for (int y = 0; y < rgb->h; y++) {
        // Rows are pitch bytes apart, which can be more than 3 * width, so each row start comes
        // from the pitch and not from the width.
        const auto* row = static_cast<const uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch;
        for (int x = 0; x < rgb->w; x++)
            picture.pixels[static_cast<size_t>(y) * rgb->w + x] = {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
    }
    SDL_FreeSurface(rgb);
    return picture;
}

bool savePng(const Picture& picture, const std::string& path) {
    if (picture.width == 0 || picture.height == 0) return false;
    return stbi_write_png(path.c_str(), picture.width, picture.height, 3, picture.pixels.data(), picture.width * 3) !=
           0;
}

void blankWindow(HWND hwnd) {
    SDL_Surface* surface = surfaceOf(hwnd);
    if (surface != nullptr) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
}

}  // namespace picturetest
