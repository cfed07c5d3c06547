/*
 * Draws controls through one SDL renderer and an optional font. setArea moves the viewport onto a
 * control, so later coordinates are relative to it. fill, line and points set the draw colour on
 * each call, so no colour carries over between calls. sunkenEdge and focusRect build their shapes
 * from line and points, and centredText renders wrapped text into a temporary texture.
 */
#include "canvas.h"

#include "system_colors.h"

namespace layer::win32 {

void Canvas::setArea(const SDL_Rect& area) { SDL_RenderSetViewport(renderer, &area); }

void Canvas::setColor(SDL_Color color) { SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a); }

void Canvas::fill(const SDL_Rect& rect, SDL_Color color) {
    setColor(color);
    SDL_RenderFillRect(renderer, &rect);
}

void Canvas::line(int x0, int y0, int x1, int y1, SDL_Color color) {
    setColor(color);
    SDL_RenderDrawLine(renderer, x0, y0, x1, y1);
}

void Canvas::points(const std::vector<SDL_Point>& points, SDL_Color color) {
    if (points.empty()) return;
    setColor(color);
    SDL_RenderDrawPoints(renderer, points.data(), static_cast<int>(points.size()));
}

namespace {

struct EdgeColors {
    SDL_Color outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
};

void edge(Canvas& canvas, const SDL_Rect& r, const EdgeColors& c) {
    // right and bottom are inclusive edge pixels. For {0, 0, 10, 10} both are 9. The outer top and
    // left lines stop at 8, where the bottom and right lines, which take the other colour, start.
    // The inner ring repeats this one pixel further in.
    const int right = r.x + r.w - 1;
    const int bottom = r.y + r.h - 1;
    canvas.line(r.x, r.y, right - 1, r.y, c.outerTopLeft);
    canvas.line(r.x, r.y, r.x, bottom - 1, c.outerTopLeft);
    canvas.line(r.x, bottom, right, bottom, c.outerBottomRight);
    canvas.line(right, r.y, right, bottom, c.outerBottomRight);
    canvas.line(r.x + 1, r.y + 1, right - 2, r.y + 1, c.innerTopLeft);
    canvas.line(r.x + 1, r.y + 1, r.x + 1, bottom - 2, c.innerTopLeft);
    canvas.line(r.x + 1, bottom - 1, right - 1, bottom - 1, c.innerBottomRight);
    canvas.line(right - 1, r.y + 1, right - 1, bottom - 1, c.innerBottomRight);
}

}  // namespace

void Canvas::sunkenEdge(const SDL_Rect& rect) {
    edge(*this, rect,
         {systemColor(kColor3dShadow), systemColor(kColor3dHighlight), systemColor(kColor3dDarkShadow),
          systemColor(kColor3dLight)});
}

void Canvas::focusRect(const SDL_Rect& rect) {
    std::vector<SDL_Point> dots;
    const int right = rect.x + rect.w - 1;
    const int bottom = rect.y + rect.h - 1;
    // Every other pixel is set, starting at the corner. For x 0 to 4 that is 0, 2 and 4. Corner
    // pixels are added by both loops.
    for (int x = rect.x; x <= right; x += 2) {
        dots.push_back({x, rect.y});
        dots.push_back({x, bottom});
    }
    for (int y = rect.y; y <= bottom; y += 2) {
        dots.push_back({rect.x, y});
        dots.push_back({right, y});
    }
    points(dots, systemColor(kColorButtonText));
}

void Canvas::centredText(const std::string& text, int width, SDL_Color color) {
    if (font == nullptr || text.empty() || width <= 0) return;
    // The width is the wrap width. The surface holds every wrapped line, so one texture copy draws
    // them all.
    SDL_Surface* lines = TTF_RenderText_Blended_Wrapped(font, text.c_str(), color, static_cast<Uint32>(width));
    if (lines == nullptr) return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, lines);
    if (texture != nullptr) {
        // The block is centred horizontally in the given width and placed at the top. Text 60
        // pixels wide in a width of 100 starts at x = 20.
        const SDL_Rect at{(width - lines->w) / 2, 0, lines->w, lines->h};
        SDL_RenderCopy(renderer, texture, nullptr, &at);
        SDL_DestroyTexture(texture);
    }
    // The surface is freed whether or not the texture was created. The texture itself is freed
    // right after the copy.
    SDL_FreeSurface(lines);
}

}  // namespace layer::win32
