/*
 * Checks the triangles that the UI mesh builder emits, without drawing them. Most tests add a
 * shape with known numbers and then examine the vertex list, either through its total area and
 * centre of mass or vertex by vertex for position and texture coordinates. Coordinates have y
 * pointing up, so a larger y is nearer the top of the rect. The last test looks instead at how
 * consecutive shapes are grouped into batches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/ui_mesh_builder.h"

namespace platform {
namespace {

struct Coverage {
    double area = 0;
    Vec2 centroid;
};

// Sums the triangles' areas by cross product and weights each one's centre by its area. Absolute
// values make the winding irrelevant, and overlapping triangles count twice, so an overlap shows
// up as too much area. The vertex count must be a multiple of three, as i + 1 and i + 2 are read
// unchecked.
Coverage Measure(const UiMeshBuilder& builder) {
    Coverage c;
    double cx = 0, cy = 0;
    const auto& v = builder.Vertices();
    for (std::size_t i = 0; i < v.size(); i += 3) {
        const double a = 0.5 * ((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                                (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y));
        c.area += std::fabs(a);
        cx += std::fabs(a) * (v[i].x + v[i + 1].x + v[i + 2].x) / 3.0;
        cy += std::fabs(a) * (v[i].y + v[i + 1].y + v[i + 2].y) / 3.0;
    }
    // An empty mesh has no centre; skipping the division leaves the default centroid.
    if (c.area > 0) c.centroid = {static_cast<float>(cx / c.area), static_cast<float>(cy / c.area)};
    return c;
}

struct FillCase {
    UiFill::Method method;
    float amount;
    double area;    // of the visible part of the rect (0, 0, 100, 100)
    Vec2 centroid;  // (0, 0): not checked
};

TEST(UiMeshBuilder, FillKeepsTheRightPartOfTheRect) {
    // Radial fill goes by angle: a tenth of a turn (36°) from twelve o'clock cuts the top
    // edge at 50 + 50·tan 36°, a triangle of 1250·tan 36° square pixels.
    const double tenth = 1250.0 * std::tan(36.0 * 3.14159265358979 / 180.0);
    // At an eighth of a turn the visible part is the triangle (50, 50), (50, 100), (100, 100):
    // area 50·50/2 = 1250, with its centre at the mean of the three corners, (66.7, 83.3). Nine
    // tenths of a turn leaves out a wedge the size of the one-tenth case.
    const FillCase cases[] = {
        {UiFill::Method::Horizontal, 1.0f, 10000, {50, 50}},
        {UiFill::Method::Horizontal, 0.25f, 2500, {12.5f, 50}},
        {UiFill::Method::Horizontal, 0.0f, 0, {}},
        {UiFill::Method::Vertical, 0.5f, 5000, {50, 25}},
        {UiFill::Method::Radial, 0.1f, tenth, {}},
        {UiFill::Method::Radial, 0.125f, 1250, {50 + 50 / 3.0f, 50 + 100 / 3.0f}},
        {UiFill::Method::Radial, 0.25f, 2500, {75, 75}},
        {UiFill::Method::Radial, 0.5f, 5000, {75, 50}},
        {UiFill::Method::Radial, 0.75f, 7500, {}},
        {UiFill::Method::Radial, 0.9f, 10000 - tenth, {}},
    };
    for (const FillCase& c : cases) {
        UiMeshBuilder builder;
        builder.AddRect({0, 0, 100, 100}, {}, Color::White(), 1, {c.method, c.amount});
        const Coverage got = Measure(builder);
        EXPECT_NEAR(got.area, c.area, 0.5) << static_cast<int>(c.method) << " " << c.amount;
        // A visible part of this rect always has its centre at x > 0, so zero can stand for "not
        // checked".
        if (c.centroid.x > 0) {
            EXPECT_NEAR(got.centroid.x, c.centroid.x, 0.05f) << static_cast<int>(c.method) << " " << c.amount;
            EXPECT_NEAR(got.centroid.y, c.centroid.y, 0.05f) << static_cast<int>(c.method) << " " << c.amount;
        }
    }
}

// Area alone cannot tell a wedge from its mirror image, and the one-tenth case above checks no
// centroid. Here an anticlockwise fill would give x below 50, and a start at the bottom would give
// y below 50.
TEST(UiMeshBuilder, RadialFillStartsAtTheTopAndGoesClockwise) {
    UiMeshBuilder builder;
    builder.AddRect({0, 0, 100, 100}, {}, Color::White(), 1, {UiFill::Method::Radial, 0.1f});
    // A tenth of a turn is a thin wedge just right of twelve o'clock.
    for (const UiVertex& v : builder.Vertices()) {
        EXPECT_GE(v.x, 50.0f - 1e-3f);
        EXPECT_GE(v.y, 50.0f - 1e-3f);
    }
}

TEST(UiMeshBuilder, ClippedCornersKeepTheirTextureCoordinates) {
    UiMeshBuilder builder;
    // Half of a 100 wide rect starting at x = 10 ends at x = 60, where u must be 0.5: the fill
    // cuts the picture off rather than squeezing all of it into the visible half.
    builder.AddRect({10, 20, 100, 50}, {0, 1, 1, 0}, Color::White(), 1, {UiFill::Method::Horizontal, 0.5f});
    for (const UiVertex& v : builder.Vertices()) {
        // u runs with x across the whole rect, v from 1 at the bottom to 0 at the top.
        EXPECT_NEAR(v.u, (v.x - 10.0f) / 100.0f, 1e-5f);
        EXPECT_NEAR(v.v, 1.0f - (v.y - 20.0f) / 50.0f, 1e-5f);
        EXPECT_LE(v.x, 60.0f + 1e-4f);
    }
}

TEST(UiMeshBuilder, NineSliceCoversTheRectWithFixedCorners) {
    UiMeshBuilder builder;
    builder.AddNineSlice({0, 0, 300, 100}, 20, 0.375f, Color::White(), 1);
    // The cells must add up to 300 × 100 with the corners included.
    EXPECT_NEAR(Measure(builder).area, 30000.0, 0.5);
    // The bottom-left corner cell spans 20 px and the texture's outer 0.375.
    bool foundCorner = false;
    for (const UiVertex& v : builder.Vertices()) {
        // Several cells may meet at (20, 20), so one vertex with the right coordinates is enough.
        // v counts down from 1 at the bottom, which makes the inner edge 1 - 0.375 = 0.625.
        if (std::fabs(v.x - 20) < 1e-4f && std::fabs(v.y - 20) < 1e-4f) {
            foundCorner = foundCorner || (std::fabs(v.u - 0.375f) < 1e-5f && std::fabs(v.v - 0.625f) < 1e-5f);
        }
    }
    EXPECT_TRUE(foundCorner);
}

TEST(UiMeshBuilder, RotatedElementsTurnAboutTheirPivotAnticlockwise) {
    UiMeshBuilder builder;
    builder.AddRect({0, 0, 10, 10}, UvRect{}, Color::White(), 1);
    builder.AddRect({100, 0, 40, 10}, UvRect{}, Color::White(), 1);
    // Both rects are plain and emit equally many vertices, so the second one starts halfway
    // through the list.
    const std::size_t second = builder.Vertices().size() / 2;
    // A quarter turn about the left end of the bar stands it up above that end.
    builder.RotateFrom(second, {100, 5}, Quat::Euler(0, 0, 90));
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (std::size_t i = second; i < builder.Vertices().size(); ++i) {
        const UiVertex& v = builder.Vertices()[i];
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR(minX, 95, 1e-3);
    EXPECT_NEAR(maxX, 105, 1e-3);
    EXPECT_NEAR(minY, 5, 1e-3);
    EXPECT_NEAR(maxY, 45, 1e-3);
    EXPECT_EQ(builder.Vertices()[0].x, 0.0f) << "vertices before the first stay put";
    EXPECT_NEAR(Measure(builder).area, 500.0, 1e-3) << "turning keeps the area";
}

TEST(UiMeshBuilder, NeighboursSharingATextureShareABatch) {
    UiMeshBuilder builder;
    builder.AddRect({0, 0, 10, 10}, {}, Color::White(), 7);
    builder.AddRect({20, 0, 10, 10}, {}, Color::White(), 7);
    builder.AddGlyph({0, 0, 5, 5}, {}, Color::White(), 9);
    builder.AddGlyph({5, 0, 5, 5}, {}, Color::White(), 9);
    // Texture 7 again, but after the glyphs: only neighbours merge, so this opens a third batch
    // instead of joining the first.
    builder.AddRect({40, 0, 10, 10}, {}, Color::White(), 7);
    ASSERT_EQ(builder.Batches().size(), 3u);
    EXPECT_EQ(builder.Batches()[0].texture, 7u);
    EXPECT_EQ(builder.Batches()[0].vertexCount, 12u);
    EXPECT_TRUE(builder.Batches()[1].distanceField);
    EXPECT_EQ(builder.Batches()[1].firstVertex, 12u);
    EXPECT_EQ(builder.Batches()[2].firstVertex, 24u);
    // Five quads of two triangles each, 30 vertices in all: 12, 12 and 6 by batch.
    EXPECT_EQ(builder.TriangleCount(), 10u);
}

}  // namespace
}  // namespace platform
