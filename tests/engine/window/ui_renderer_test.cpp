#if BUSLINE_HAS_WINDOW
#include "engine/window/ui_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/ui/screen.h"
#include "engine/window/window_harness.h"

namespace engine::window {
void PrintTo(const TriangleRun& r, std::ostream* os) {
    *os << "{" << r.first << ", " << r.count << (r.blended ? ", blended}" : ", opaque}");
}
}  // namespace engine::window

namespace test::window {
namespace {

using engine::window::blendRuns;
using engine::window::TriangleRun;

constexpr float kMinOpaque = 1024.0f;

// Triangles as the painter's draw lists hold them: vertices, and three indices a triangle.
struct Triangles {
    std::vector<ImDrawVert> vertices;
    std::vector<ImDrawIdx> indices;

    Triangles& quad(float x0, float y0, float x1, float y1, unsigned char alpha) {
        return quadWithCorner(x0, y0, x1, y1, alpha, alpha);
    }
    // The last corner's alpha may differ (a corner on an anti-aliased edge).
    Triangles& quadWithCorner(float x0, float y0, float x1, float y1, unsigned char alpha,
                              unsigned char lastCorner) {
        auto first = static_cast<ImDrawIdx>(vertices.size());
        for (auto [x, y, a] : {std::tuple{x0, y0, alpha}, std::tuple{x1, y0, alpha},
                               std::tuple{x1, y1, alpha}, std::tuple{x0, y1, lastCorner}})
            vertices.push_back({ImVec2(x, y), ImVec2(0, 0), IM_COL32(200, 60, 30, a)});
        for (int i : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<ImDrawIdx>(first + i));
        return *this;
    }
    std::vector<TriangleRun> runs() const {
        return blendRuns(vertices.data(), indices.data(), static_cast<unsigned>(indices.size()), kMinOpaque);
    }
};

TEST(BlendRuns, OpaqueStretchesBigEnoughGoWithoutBlendingInDrawingOrder) {
    struct Case {
        std::string what;
        Triangles triangles;
        std::vector<TriangleRun> runs;
    };
    Triangles thinLine;  // an anti-aliased line: small opaque cores between translucent edges
    for (int i = 0; i < 10; ++i)
        thinLine.quad(i * 10.0f, 0, i * 10.0f + 10, 1, 0).quad(i * 10.0f, 1, i * 10.0f + 10, 4, 255);
    std::vector<Case> cases{
        {"an opaque banner", Triangles().quad(0, 0, 1280, 90, 255), {{0, 6, false}}},
        {"a translucent panel", Triangles().quad(0, 0, 300, 200, 242), {{0, 6, true}}},
        {"a small opaque quad", Triangles().quad(0, 0, 30, 30, 255), {{0, 6, true}}},
        {"one corner short of opaque",
         Triangles().quadWithCorner(0, 0, 300, 200, 255, 254),
         {{0, 3, false}, {3, 3, true}}},
        {"opaque, translucent, opaque",
         Triangles().quad(0, 0, 100, 100, 255).quad(0, 0, 100, 100, 128).quad(50, 50, 150, 150, 255),
         {{0, 6, false}, {6, 6, true}, {12, 6, false}}},
        {"a line's small opaque cores stay with its edges", thinLine, {{0, 120, true}}},
        {"nothing", Triangles(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.triangles.runs(), c.runs) << c.what;
}

// The painter's filled shapes are drawn by ImGui with anti-aliased edges: the inside is opaque and
// goes without blending, the edge's fringe fades out and keeps it.
TEST(BlendRuns, AFilledCircleDrawsItsInsideWithoutBlendingAndItsEdgeBlended) {
    ImGuiContext* context = ImGui::CreateContext();
    ImDrawList list(ImGui::GetDrawListSharedData());
    auto restart = [&] {
        list._ResetForNewFrame();
        list.Flags = ImDrawListFlags_AntiAliasedFill;  // as the painter's lists draw
        list.PushClipRectFullScreen();
    };
    restart();
    list.AddCircleFilled(ImVec2(100, 100), 60, IM_COL32(250, 200, 30, 255), 40);
    std::vector<TriangleRun> runs = blendRuns(list.VtxBuffer.Data, list.IdxBuffer.Data,
                                              static_cast<unsigned>(list.IdxBuffer.Size), kMinOpaque);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FALSE(runs[0].blended);
    EXPECT_EQ(runs[0].count, 38u * 3);  // the fan of a 40-sided polygon
    EXPECT_TRUE(runs[1].blended);
    EXPECT_EQ(runs[0].count + runs[1].count, static_cast<unsigned>(list.IdxBuffer.Size));
    // The same circle half transparent is blended throughout.
    restart();
    list.AddCircleFilled(ImVec2(100, 100), 60, IM_COL32(250, 200, 30, 128), 40);
    runs = blendRuns(list.VtxBuffer.Data, list.IdxBuffer.Data, static_cast<unsigned>(list.IdxBuffer.Size),
                     kMinOpaque);
    EXPECT_EQ(runs, (std::vector<TriangleRun>{{0, static_cast<unsigned>(list.IdxBuffer.Size), true}}));
    list._ClearFreeMemory();
    ImGui::DestroyContext(context);
}

// A banner across the top is drawn opaque over the layout, so the layout is left out in the rows it
// covers; right below the banner it shows as before.
TEST_F(WindowTest, TheLayoutIsLeftOutUnderABannerAndShowsRightBelowIt) {
    frame();
    session().finishDrawing();
    engine::window::Pixels before = session().capture();
    auto banner = showTopBanner();
    ASSERT_TRUE(banner->visible());
    frame();
    session().finishDrawing();
    engine::window::Pixels after = session().capture();
    const engine::window::CanvasScale& canvas = session().canvas();
    engine::CanvasRect r = engine::bannerRect(*banner, canvas.size);
    int below = static_cast<int>(std::floor(canvas.toWindow({0.0f, r.min.y}).y));  // the first row below it
    // The red panel at the top left (window rows 20 to 140) reaches under the banner.
    ASSERT_GT(below, 20);
    ASSERT_LT(below, 130);
    // (The banner's outline reaches a row below its rect.)
    for (int y : {below + 2, below + 3, 135})
        EXPECT_TRUE(sameColour(colourAt(after, 30, y), colourAt(before, 30, y))) << "row " << y;
    const ImDrawData* drawn = ImGui::GetDrawData();
    ASSERT_TRUE(drawn && drawn->CmdListsCount >= 2);
    const ImDrawList* layout = drawn->CmdLists[0];  // the layout's list comes first, the adverts' last
    ASSERT_GT(layout->CmdBuffer.Size, 0);
    int fromBelow = 0;
    for (const ImDrawCmd& cmd : layout->CmdBuffer) {
        EXPECT_GE(cmd.ClipRect.y, static_cast<float>(below));
        fromBelow += cmd.ClipRect.y == static_cast<float>(below);
    }
    EXPECT_GT(fromBelow, 0) << "the layout is drawn from the first row below the banner on";
}

}  // namespace
}  // namespace test::window
#endif
