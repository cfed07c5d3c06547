// Drawing of the layer's controls with SDL's renderer: rectangles, lines, 3D edges, focus
// rectangles and text, in the area of one control at a time.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace layer::win32 {

class Canvas {
public:
    Canvas(SDL_Renderer* renderer, TTF_Font* font) : renderer(renderer), font(font) {}

    // Coordinates start at the area's top-left corner; drawing is clipped to it.
    void setArea(const SDL_Rect& area);

    void fill(const SDL_Rect& rect, SDL_Color color);
    void line(int x0, int y0, int x1, int y1, SDL_Color color);
    void points(const std::vector<SDL_Point>& points, SDL_Color color);
    // A 2-pixel edge around the rectangle, pressed in, as Windows draws one.
    void sunkenEdge(const SDL_Rect& rect);
    // Every other pixel of the rectangle's border, as the keyboard focus is shown.
    void focusRect(const SDL_Rect& rect);
    // Latin-1 text wrapped at word boundaries to `width`, each line centred, from the top.
    void centredText(const std::string& text, int width, SDL_Color color);

private:
    void setColor(SDL_Color color);

    SDL_Renderer* renderer;
    TTF_Font* font;
};

}  // namespace layer::win32
