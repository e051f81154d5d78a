// The UI half of the draw list: canvases, text laid out with the font's
// metrics, images with their fills, focus frames, open dropdowns, the ad
// placeholders and the touch controls, as quads in reference pixels.
#include <algorithm>
#include <cmath>

#include "platform/ads/AdSdk.h"
#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawList.h"
#include "platform/ui/UI.h"

namespace dusk {

// Sets the flag before loading, so a failed load is not tried again on the next frame. A caller
// that loads its own font before the first buildUi keeps it, since buildUi loads the default one
// only while the flag is unset.
bool DrawListBuilder::loadFont(const std::string& ttf, std::string& error) {
    fontTried_ = true;
    return font_.load(ttf, 40, error);
}

// Going from window pixels to reference pixels is (p - offset) / scale; buildUi applies that to
// the touch marks and also stores the three values in the list.
void DrawListBuilder::uiTransform(int width, int height, float& scale, float& ox, float& oy) {
    // The canvas fills the window (UI elements keep to their anchors), so no offset.
    scale = uiScreenMap(width, height).scale;
    ox = 0;
    oy = 0;
}

// Places each visible placeholder on a 1280x720 screen with y growing downwards; buildUi then
// adapts the boxes to the real canvas. A bottom-centred banner of 728x90 gets x = (1280 - 728) / 2
// = 276 and y = 720 - 90 = 630.
std::vector<DrawOverlay> DrawListBuilder::adOverlays() {
    std::vector<DrawOverlay> overlays;
    for (const AdPlaceholder& p : AdSdk::visiblePlaceholders()) {
        DrawOverlay o{0, 0, 1280, 720, p.background, p.label};
        if (!p.fullScreen) {
            // MRec is 300x250; any other kind that is not full screen gets the 728x90 banner size.
            o.width = p.kind == AdKind::MRec ? 300 : 728;
            o.height = p.kind == AdKind::MRec ? 250 : 90;
            o.x = (1280 - o.width) / 2;
            const bool top = p.position == AdPosition::TopCenter || p.position == AdPosition::TopLeft ||
                             p.position == AdPosition::TopRight;
            // Reads as three cases: centred, then top, and whatever is left goes to the bottom
            // edge.
            o.y = p.position == AdPosition::Centered ? (720 - o.height) / 2 : top ? 0 : 720 - o.height;
            // x is already centred, so only the four corner positions need to move it.
            if (p.position == AdPosition::TopLeft || p.position == AdPosition::BottomLeft) o.x = 0;
            if (p.position == AdPosition::TopRight || p.position == AdPosition::BottomRight) o.x = 1280 - o.width;
        }
        overlays.push_back(o);
    }
    return overlays;
}

// Appends in a fixed order: canvases, then ads, then touch controls, so the later groups come
// after the earlier ones in out.ui. out_ has to be set first because every helper writes through
// it; it keeps pointing at the caller's list after the return.
void DrawListBuilder::buildUi(Engine& e, int width, int height, const std::vector<TouchMark>& touch, DrawList& out) {
    out_ = &out;
    out.ui.clear();
    if (!fontTried_) {
        // A failure is logged once and the rest of the UI is still built; uiText and uiString
        // return early while no font is loaded.
        std::string error;
        if (!loadFont(FontAtlas::defaultFontPath().string(), error)) log("text will not show: " + error);
    }
    float s, ox, oy;
    uiTransform(width, height, s, ox, oy);
    out.uiScale = s;
    out.uiOffsetX = ox;
    out.uiOffsetY = oy;
    const UiScreenMap screen = uiScreenMap(width, height);
    UISystem::setCanvasSize({screen.canvasWidth, screen.canvasHeight});
    // The sort is stable, so canvases with the same sortingOrder keep the order of the snapshot.
    std::vector<Canvas*> canvases = e.registry<Canvas>().snapshot();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases)
        if (c->isActiveAndEnabled()) uiObject(c->gameObject());
    for (DrawOverlay ov : adOverlays()) {
        // Laid out on the reference screen: a full-screen one covers the canvas, others keep to the middle.
        const float growX = screen.canvasWidth - kUiReferenceWidth, growY = screen.canvasHeight - kUiReferenceHeight;
        // On a canvas 320 wider than the reference, a full-screen box grows by 320, while a banner
        // at x = 276 moves by half of that to 436. A corner banner moves by the same half, so it
        // keeps its place relative to the reference screen and not to the window's edge.
        if (ov.width >= kUiReferenceWidth && ov.height >= kUiReferenceHeight) {
            ov.width += growX;
            ov.height += growY;
        } else {
            ov.x += growX / 2;
            ov.y += growY / 2;
        }
        uiSolid(ov.x, ov.y, ov.width, ov.height, ov.background);
        uiFrame(ov.x, ov.y, ov.width, ov.height, 2, {1, 1, 1, 0.8f});
        Text label;
        label.text = ov.label;
        // Label size follows the box within limits: a 90 high banner gives 27, a 250 high box
        // would give 75 and is held at 40.
        label.fontSize = std::clamp(ov.height * 0.3f, 14.0f, 40.0f);
        label.alignment = TextAlign::Center;
        label.color = {1, 1, 1, 1};
        uiText(label, {ov.x + 8, ov.y, ov.width - 16, ov.height});
    }
    // Touch marks arrive in window pixels. With a scale of 1.5 and no offset, a mark at x = 300
    // lands at 200; radii are lengths, so they are only divided by the scale.
    auto toUi = [&](Vec2 p) { return Vec2{(p.x - ox) / s, (p.y - oy) / s}; };
    for (const TouchMark& m : touch) {
        const Vec2 c = toUi(m.center);
        const float r = m.radius / s;
        const float o = m.opacity;
        // A stick is a faint disc, its ring and a knob with its own centre and radius, added last
        // so that it follows the base. Every alpha is multiplied by the mark's opacity, so the
        // parts fade together.
        if (m.stick) {
            uiShape(DrawShapes::round(), c.x, c.y, r, {1, 1, 1, 0.12f * o});
            uiShape(DrawShapes::ring(), c.x, c.y, r, {1, 1, 1, 0.35f * o});
            const Vec2 k = toUi(m.knob);
            uiShape(DrawShapes::round(), k.x, k.y, m.knobRadius / s, {1, 1, 1, (m.pressed ? 0.5f : 0.3f) * o});
        } else {
            uiShape(DrawShapes::round(), c.x, c.y, r, {1, 1, 1, (m.pressed ? 0.42f : 0.16f) * o});
            uiShape(DrawShapes::ring(), c.x, c.y, r, {1, 1, 1, 0.45f * o});
            // The label keeps a readable minimum: a radius of 30 would give 10.8 and is raised to
            // 13, a radius of 50 gives 18.
            uiCentered(m.label, c.x, c.y, std::max(13.0f, r * 0.36f), {1, 1, 1, 0.85f * o});
        }
    }
}

// Common exit for the axis-aligned UI quads. Corners run bottom-left, bottom-right, top-right,
// top-left with y growing downwards; uv0 belongs to the top-left corner and uv1 to the
// bottom-right one. Corner light is 1, so the colour is used as given.
void DrawListBuilder::uiQuad(float x, float y, float w, float h, Vec2 uv0, Vec2 uv1, const Sprite* s, Color c,
                             uint8_t mode) {
    // Nothing to see: not drawn at all (a transparent full-screen veil costs a whole screen of pixels).
    if (c.a < 0.004f || w == 0 || h == 0) return;
    DrawQuad q;
    q.v[0] = {{x, y + h, 0}, {uv0.x, uv1.y}, {1, 1, 1}};
    q.v[1] = {{x + w, y + h, 0}, {uv1.x, uv1.y}, {1, 1, 1}};
    q.v[2] = {{x + w, y, 0}, {uv1.x, uv0.y}, {1, 1, 1}};
    q.v[3] = {{x, y, 0}, {uv0.x, uv0.y}, {1, 1, 1}};
    q.color = c;
    q.sprite = s;
    q.mode = mode;
    out_->ui.push_back(q);
}

void DrawListBuilder::uiSolid(float x, float y, float w, float h, Color c) {
    uiQuad(x, y, w, h, {0, 0}, {1, 1}, DrawShapes::white(), c, kDrawUnlit);
}

// The frame lies outside the rectangle. The top and bottom bars take the corners and the side bars
// fit between them, so nothing is covered twice and a translucent colour stays even. For a 100x40
// box at (10, 10) with t = 3, the top bar starts at (7, 7) and is 106 wide.
void DrawListBuilder::uiFrame(float x, float y, float w, float h, float t, Color c) {
    uiSolid(x - t, y - t, w + 2 * t, t, c);
    uiSolid(x - t, y + h, w + 2 * t, t, c);
    uiSolid(x - t, y, t, h, c);
    uiSolid(x + w, y, t, h, c);
}

// The radius reaches the edge of the square quad; the round and ring sprites have zero alpha
// beyond it, so the quad's corners do not show.
void DrawListBuilder::uiShape(const Sprite* s, float cx, float cy, float radius, Color c) {
    uiQuad(cx - radius, cy - radius, radius * 2, radius * 2, {0, 0}, {1, 1}, s, c, kDrawUnlit | kDrawSmooth);
}

void DrawListBuilder::uiCentered(std::string_view s, float cx, float cy, float size, Color c) {
    const float w = font_.measure(s, size);
    // The two terms add up to 0.36 of the ascent below cy, which centres letters that rise 0.72 of
    // the ascent. With an ascent of 20 the baseline sits 7.2 below the centre.
    uiString(s, cx - w / 2, cy + font_.ascent(size) * 0.72f - font_.ascent(size) * 0.36f, size, c);
}

// x serves as the pen and moves by each glyph's advance. Glyph boxes are relative to the pen and
// the baseline, in the atlas's own size, hence the factor k.
void DrawListBuilder::uiString(std::string_view s, float x, float baseline, float size, Color c) {
    if (!font_.loaded() || c.a < 0.004f) return;
    const float k = font_.scaleFor(size);
    // The loop has no step of its own because nextCodepoint moves i past the bytes it reads. A
    // glyph without width, such as a space, adds no quad but still advances the pen.
    for (size_t i = 0; i < s.size();) {
        const FontAtlas::Glyph& g = font_.glyph(nextCodepoint(s, i));
        if (g.x1 > g.x0)
            uiQuad(x + g.x0 * k, baseline + g.y0 * k, (g.x1 - g.x0) * k, (g.y1 - g.y0) * k, {g.u0, g.v0}, {g.u1, g.v1},
                   nullptr, c, kDrawFont);
        x += g.advance * k;
    }
}

// Numbers 0 to 7 are keys, 8 to 12 pad buttons and 13 to 17 the second button set; any other
// number without art draws nothing, though uiText still leaves room for it. Art fills a square of
// the given size, which is the width uiText reserves for it.
void DrawListBuilder::uiGlyph(int n, float x, float top, float size, Color c) {
    // Art named "glyphN" wins; otherwise a drawn key cap or pad button with its label.
    if (const Sprite* art = Assets::find<Sprite>("glyph" + std::to_string(n))) {
        uiQuad(x, top, size, size, {0, 0}, {1, 1}, art, c, kDrawUnlit);
        return;
    }
    // Each table is indexed by n minus the start of its range, so its length has to match the
    // range tests below. For example, n = 10 picks entry 2 of both kPad and kPadColors.
    static const char* kKeys[] = {"A", "W", "S", "D", "F", "R", "Spc", "Shift"};
    static const char* kPad[] = {"A", "B", "X", "Y", "L"};
    static const char* kShapes[] = {"\xC3\x97", "\xE2\x97\x8B", "\xE2\x96\xA1", "\xE2\x96\xB3", "L"};
    static const Color kPadColors[] = {{0.35f, 0.75f, 0.35f, 1},
                                       {0.85f, 0.3f, 0.3f, 1},
                                       {0.3f, 0.5f, 0.9f, 1},
                                       {0.9f, 0.8f, 0.3f, 1},
                                       {0.6f, 0.6f, 0.65f, 1}};
    const float w = glyphWidth(n, size);
    const float cx = x + w / 2, cy = top + size / 2;
    if (n >= 0 && n < 8) {
        // The light face starts 1 below the top of the dark body but ends 3 above its bottom,
        // which leaves a thicker lower edge and makes the cap look raised; the label is shifted up
        // to match.
        uiSolid(x + 1, top + 1, w - 2, size - 2, Color{0.12f, 0.11f, 0.10f, 0.9f * c.a});
        uiSolid(x + 2, top + 2, w - 4, size - 6, Color{0.88f, 0.85f, 0.78f, c.a});
        // Keys 6 and 7 carry the longer labels, so they get smaller letters.
        const float fs = n >= 6 ? size * 0.5f : size * 0.62f;
        uiCentered(kKeys[n], cx, cy - size * 0.05f, fs, Color{0.15f, 0.13f, 0.12f, c.a});
    } else if (n >= 8 && n <= 12) {
        uiShape(DrawShapes::round(), cx, cy, size * 0.48f, Color{0.12f, 0.12f, 0.14f, 0.95f * c.a});
        const Color pc = kPadColors[n - 8];
        uiCentered(kPad[n - 8], cx, cy, size * 0.6f, Color{pc.r, pc.g, pc.b, c.a});
    } else if (n >= 13 && n <= 17) {
        uiShape(DrawShapes::round(), cx, cy, size * 0.48f, Color{0.2f, 0.2f, 0.24f, 0.95f * c.a});
        uiCentered(kShapes[n - 13], cx, cy, size * 0.62f, Color{0.9f, 0.9f, 0.95f, c.a});
    }
}

// Works in passes: parse into spans, cut the spans into pieces, wrap the pieces into lines,
// measure the lines, then draw. All widths have to be known before drawing, because alignment and
// vertical centring depend on them. Nothing is clipped, so text too large for the rectangle runs
// over its edges.
void DrawListBuilder::uiText(const Text& t, const UIRect& r) {
    if (!font_.loaded()) return;
    // The smallest unit that wrapping can move. A sprite of -1 marks text. The width is measured
    // once and used for wrapping, alignment and moving the pen, so the three agree.
    struct Piece {
        std::string text;  // a word or the spaces after it
        int sprite = -1;
        Color color;
        float size;
        float width;
        bool space;
    };
    std::vector<std::vector<Piece>> lines(1);
    // Without wrapping, or in a rectangle with no width, the limit is so large that only explicit
    // breaks start a new line.
    const float maxW = t.wrap && r.width > 0 ? r.width : 1e9f;
    float lineW = 0;
    const Color base = t.color;
    for (const RichSpan& span : RichText::parse(t.text, base, t.fontSize)) {
        if (span.kind == RichSpan::Kind::Break) {
            lines.emplace_back();
            lineW = 0;
            continue;
        }
        std::vector<Piece> pieces;
        if (span.kind == RichSpan::Kind::Sprite) {
            const float gs = glyphSize(span.size);
            // The reserved width has to match what uiGlyph draws: a square when there is art,
            // otherwise the width of the drawn cap.
            const bool art = Assets::find<Sprite>("glyph" + std::to_string(span.sprite)) != nullptr;
            pieces.push_back({"", span.sprite, span.color, span.size, art ? gs : glyphWidth(span.sprite, gs), false});
        } else {
            size_t i = 0;
            const std::string& s = span.text;
            // Cuts the text into alternating runs of spaces and non-spaces, so "Press  A" becomes
            // "Press", two spaces and "A". Only the space character splits; no byte of a longer
            // UTF-8 character equals it, so characters stay whole.
            while (i < s.size()) {
                const bool sp = s[i] == ' ';
                size_t j = i;
                while (j < s.size() && (s[j] == ' ') == sp) ++j;
                std::string w = s.substr(i, j - i);
                pieces.push_back({w, -1, span.color, span.size, font_.measure(w, span.size), sp});
                i = j;
            }
        }
        // With a limit of 100, a word of 60, a space of 5 and a word of 50 make 115, so the space
        // is dropped and the second word starts a new line. The lineW > 0 test leaves a word wider
        // than the limit on its own line instead of adding an empty line before it.
        for (Piece& p : pieces) {
            // Wrap before a word that does not fit; spaces at a wrap vanish.
            if (!p.space && lineW + p.width > maxW && lineW > 0) {
                while (!lines.back().empty() && lines.back().back().space) lines.back().pop_back();
                lines.emplace_back();
                lineW = 0;
            }
            // Leading spaces vanish on every line but the first, where they act as an indent.
            if (p.space && lineW == 0 && lines.size() > 1) continue;
            lineW += p.width;
            lines.back().push_back(std::move(p));
        }
    }
    // Vertical: the block sits in the middle of the label.
    std::vector<float> heights, widths;
    float total = 0;
    for (auto& line : lines) {
        // Starting from the label's own size gives an empty line its height; a larger span or
        // sprite can only raise it.
        float h = font_.lineHeight(t.fontSize), w = 0;
        for (auto& p : line) {
            h = std::max(h, font_.lineHeight(p.size));
            w += p.width;
        }
        heights.push_back(h);
        widths.push_back(w);
        total += h;
    }
    // Two lines of 20 in a height of 100 start 30 below the top. A block taller than the rectangle
    // sticks out equally above and below; with no height it starts at the top.
    float y = r.y + (r.height > 0 ? (r.height - total) / 2 : 0);
    for (size_t li = 0; li < lines.size(); ++li) {
        float x = r.x;
        if (t.alignment == TextAlign::Center)
            x = r.x + (r.width - widths[li]) / 2;
        else if (t.alignment == TextAlign::Right)
            x = r.x + r.width - widths[li];
        // All pieces of a line share this baseline, so words of different sizes stand on the same
        // level. Sprites ignore it and are centred in the line.
        const float baseline = y + heights[li] * 0.8f;
        for (auto& p : lines[li]) {
            if (p.sprite >= 0) {
                const float gs = glyphSize(p.size);
                uiGlyph(p.sprite, x, y + (heights[li] - gs) / 2, gs, p.color);
            } else if (!p.space) {
                // A dark edge keeps text readable over the night scene.
                const Color shadowC{0, 0, 0, p.color.a * 0.6f};
                uiString(p.text, x + 1.5f, baseline + 1.5f, p.size, shadowC);
                uiString(p.text, x, baseline, p.size, p.color);
            }
            x += p.width;
        }
        y += heights[li];
    }
}

// Without a sprite the image is a plain rectangle in the tint. The tint comes from uiObject with
// the selectable's state already multiplied in, so img.color is not applied again here.
void DrawListBuilder::uiImage(const Image& img, const UIRect& r0, Color tint) {
    const Sprite* s = img.sprite ? img.sprite : DrawShapes::white();
    UIRect r = r0;
    if (img.preserveAspect && img.sprite && s->height > 0 && r.height > 0) {
        const float aspect = static_cast<float>(s->width) / s->height;
        // Shrinks the side that is too long and centres the result: a square sprite in a 200x100
        // rectangle becomes 100 wide and moves right by 50. The fill below works on this smaller
        // rectangle.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
    }
    // uvRect counts from the bottom-left of the sprite; sprite coordinates from its top-left.
    const Vec2 uv0{img.uvRect.x, 1 - img.uvRect.y - img.uvRect.height};
    // The upper half of a sprite, uvRect y 0.5 and height 0.5, turns into uv0.y = 0 and uv1.y =
    // 0.5.
    const Vec2 uv1{img.uvRect.x + img.uvRect.width, 1 - img.uvRect.y};
    const float fill = clamp01(img.fillAmount);
    if (fill <= 0 || tint.a < 0.004f) return;
    if (img.fillMethod == FillMethod::Horizontal) {
        // The texture is cut by the same share as the rectangle, so a partly filled bar shows part
        // of the picture and does not squeeze it.
        uiQuad(r.x, r.y, r.width * fill, r.height, uv0, {uv0.x + (uv1.x - uv0.x) * fill, uv1.y}, s, tint, kDrawUnlit);
    } else if (img.fillMethod == FillMethod::Vertical) {
        // Fills from the bottom up, so the top edge and its texture coordinate move. At fill 0.25
        // a 40 high image starts 30 lower, is 10 high and shows v from 0.75 to 1.
        uiQuad(r.x, r.y + r.height * (1 - fill), r.width, r.height * fill, {uv0.x, uv1.y - (uv1.y - uv0.y) * fill}, uv1,
               s, tint, kDrawUnlit);
    } else {
        // Clockwise from the top, as a fan of thin wedges clipped to the rectangle.
        const Vec2 c = r.center();
        const float hw = r.width / 2, hh = r.height / 2;
        auto edge = [&](float ang) {
            const Vec2 d{std::sin(ang), -std::cos(ang)};
            const float k = std::min(std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e9f,
                                     std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e9f);
            return c + d * k;
        };
        auto tex = [&](Vec2 p) {
            return Vec2{uv0.x + (p.x - r.x) / r.width * (uv1.x - uv0.x),
                        uv0.y + (p.y - r.y) / r.height * (uv1.y - uv0.y)};
        };
        // A full circle takes 48 wedges of 7.5 degrees and half a circle takes 24; tiny fills
        // still get two.
        const int steps = std::max(2, static_cast<int>(48 * fill));
        const float end = fill * 6.2831853f;
        for (int i = 0; i < steps; ++i) {
            const Vec2 p1 = edge(end * i / steps), p2 = edge(end * (i + 1) / steps);
            // The centre appears twice, which turns the quad into a triangle. It is added directly
            // because uiQuad makes only upright rectangles.
            DrawQuad q;
            q.v[0] = {{c.x, c.y, 0}, tex(c), {1, 1, 1}};
            q.v[1] = {{p1.x, p1.y, 0}, tex(p1), {1, 1, 1}};
            q.v[2] = {{p2.x, p2.y, 0}, tex(p2), {1, 1, 1}};
            q.v[3] = {{c.x, c.y, 0}, tex(c), {1, 1, 1}};
            q.color = tint;
            q.sprite = s;
            q.mode = kDrawUnlit;
            out_->ui.push_back(q);
        }
    }
}

// Walks the tree depth first: the object's own components, its children, then its focus frame and
// open list, which therefore follow the whole subtree in the draw list. An inactive object drops
// its subtree, while a disabled component drops only itself.
void DrawListBuilder::uiObject(GameObject* o) {
    if (!o->activeSelf()) return;
    const UIRect r = RectTransform::rectOf(o);
    for (auto& comp : o->components()) {
        if (!comp->enabled()) continue;
        if (auto* img = dynamic_cast<Image*>(comp.get())) {
            Color tint = img->color;
            // A selectable that uses this image shows its state (hover, focus, pressed, disabled) on it.
            for (auto& other : o->components())
                if (auto* sel = dynamic_cast<Selectable*>(other.get()); sel && sel->targetImage.get() == img)
                    tint = tint * sel->stateColor();
            // Covers a selectable whose picture sits on a child object. Only the direct parent is
            // asked, so an image nested deeper does not take on the state.
            if (o->parent())
                if (auto* sel = o->parent()->getComponent<Selectable>(); sel && sel->targetImage.get() == img)
                    tint = tint * sel->stateColor();
            uiImage(*img, r, tint);
        } else if (auto* txt = dynamic_cast<Text*>(comp.get())) {
            uiText(*txt, r);
        }
    }
    for (GameObject* ch : o->children()) uiObject(ch);
    if (auto* sel = o->getComponent<Selectable>(); sel && sel->isActiveAndEnabled()) {
        if (UISystem::selected() == o && sel->interactable)
            uiFrame(r.x, r.y, r.width, r.height, 3, {1, 0.82f, 0.4f, 0.95f});
        // The test for options matters: with an empty list the last row below would have index -1.
        if (auto* dd = dynamic_cast<Dropdown*>(sel); dd && dd->expanded() && !dd->options.empty()) {
            // The rows where the UI takes pointer clicks, so drawing and picking agree.
            const int n = static_cast<int>(dd->options.size());
            const UIRect first = dd->optionRect(0), last = dd->optionRect(n - 1);
            // Measured from the top of the first row to the bottom of the last, so the background
            // also fills gaps between rows.
            const float listH = last.y + last.height - first.y;
            uiSolid(first.x, first.y, first.width, listH, {0.08f, 0.07f, 0.09f, 0.95f});
            for (int i = 0; i < n; ++i) {
                const UIRect row = dd->optionRect(i);
                // Highlight and current value are shown separately, one as a bar behind the row
                // and the other as the label's colour, so one row can show both.
                if (i == dd->highlighted()) uiSolid(row.x, row.y, row.width, row.height, {0.35f, 0.28f, 0.18f, 1});
                Text label;
                label.text = dd->options[i];
                label.fontSize = std::min(22.0f, row.height * 0.7f);
                label.color = i == dd->value() ? Color{1, 0.85f, 0.5f, 1} : Color{0.9f, 0.9f, 0.9f, 1};
                uiText(label, {row.x + 10, row.y, row.width - 20, row.height});
            }
            uiFrame(first.x, first.y, first.width, listH, 1, {0.6f, 0.5f, 0.35f, 1});
        }
    }
}

}  // namespace dusk
