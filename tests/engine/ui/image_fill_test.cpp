// Filled images cover the expected part of their rectangle.
#include "engine/ui/image.h"

#include <gtest/gtest.h>

using namespace engine::ui; // its Image, not the pixel image of engine/render
using engine::Vec2;

namespace {

// Shoelace formula: the cross products of neighbouring corners add up to twice the signed area,
// and the modulo joins the last corner to the first. The absolute value makes the winding
// irrelevant. For a 200 by 100 rectangle the sum is 40000, which gives 20000. No points give 0.
float Area(const std::vector<Vec2>& p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) * 0.5f;
}

// The average of the corners, which is not the centre of area but is enough to tell which side a
// shape lies on. Needs at least one point, since it divides by their number.
Vec2 Mean(const std::vector<Vec2>& p) {
    Vec2 sum(0);
    for (Vec2 v : p) sum += v;
    return sum / float(p.size());
}

} // namespace

TEST(ImageFill, FilledPartHasTheFillAmountOfTheAreaOnTheOriginSide) {
    const Rect rect{{0, 0},
                    {200, 100}}; // a wide rectangle: radial fills work in its own proportions
    const float full = 200 * 100;
    struct Case {
        const char* name;
        Image::Type type;
        Image::FillMethod method;
        int origin;
        float amount;
        float areaFraction;
        Vec2 expectMeanSide; // the sign of (mean - centre) expected in x and y, 0 for don't care
    };
    // What an origin means depends on the method: 0 is left and 1 is right for horizontal fills, 0
    // is bottom and 1 is top for vertical ones, and radial fills have 0 at the bottom and 2 at the
    // top. The y axis points up here, so a fill at the top expects a positive sign.
    const Case cases[] = {
        {"simple ignores the fill",
         Image::Type::Simple,
         Image::FillMethod::Horizontal,
         0,
         0.3f,
         1.f,
         {0, 0}},
        {"horizontal from the left",
         Image::Type::Filled,
         Image::FillMethod::Horizontal,
         0,
         0.5f,
         0.5f,
         {-1, 0}},
        {"horizontal from the right",
         Image::Type::Filled,
         Image::FillMethod::Horizontal,
         1,
         0.25f,
         0.25f,
         {1, 0}},
        {"vertical from the top",
         Image::Type::Filled,
         Image::FillMethod::Vertical,
         1,
         0.25f,
         0.25f,
         {0, 1}},
        {"vertical from the bottom",
         Image::Type::Filled,
         Image::FillMethod::Vertical,
         0,
         0.75f,
         0.75f,
         {0, -1}},
        {"radial half from the bottom, clockwise",
         Image::Type::Filled,
         Image::FillMethod::Radial360,
         0,
         0.5f,
         0.5f,
         {-1, 0}},
        {"radial quarter from the top, clockwise",
         Image::Type::Filled,
         Image::FillMethod::Radial360,
         2,
         0.25f,
         0.25f,
         {1, 1}},
        {"radial three quarters",
         Image::Type::Filled,
         Image::FillMethod::Radial360,
         1,
         0.75f,
         0.75f,
         {0, 0}},
        {"full", Image::Type::Filled, Image::FillMethod::Radial360, 0, 1.f, 1.f, {0, 0}},
    };
    for (const Case& c : cases) {
        Image image;
        image.SetType(c.type);
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        std::vector<Vec2> polygon = image.FilledPolygon(rect);
        // The tolerance grows with the rectangle: 20000 * 1e-4 allows an error of 2 square units.
        EXPECT_NEAR(Area(polygon), full * c.areaFraction, full * 1e-4f) << c.name;
        Vec2 offset = Mean(polygon) - rect.Center();
        if (c.expectMeanSide.x != 0) {
            // Multiplying by the expected sign lets one comparison serve both sides. The left half
            // has its mean at x = 50, so its offset of -50 times -1 gives 50.
            EXPECT_GT(offset.x * c.expectMeanSide.x, 1.f) << c.name;
        }
        if (c.expectMeanSide.y != 0) {
            EXPECT_GT(offset.y * c.expectMeanSide.y, 1.f) << c.name;
        }
        // The area alone would not reveal a polygon of the right size that sticks out of the
        // rectangle.
        for (Vec2 v : polygon) EXPECT_TRUE(rect.Contains(v)) << c.name;
    }
}

TEST(ImageFill, EmptyFillDrawsNothingAndAmountsAreClamped) {
    Image image;
    image.SetType(Image::Type::Filled);
    image.SetFillAmount(0);
    EXPECT_TRUE(image.FilledPolygon({{0, 0}, {10, 10}}).empty());
    // Values outside 0 to 1 are clamped when they are set, so -2 reads back as 0 and 7 as 1.
    image.SetFillAmount(-2);
    EXPECT_EQ(image.FillAmount(), 0.f);
    image.SetFillAmount(7);
    EXPECT_EQ(image.FillAmount(), 1.f);
}

// Uses the same origin and amount as the clockwise half in the table above, which lies on the
// left. Turning the direction round must move it to the right, past the centre at x = 50.
TEST(ImageFill, CounterClockwiseRadialFillsTheOtherSide) {
    Image image;
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Radial360);
    image.SetFillOrigin(0);
    image.SetFillClockwise(false);
    image.SetFillAmount(0.5f);
    const Rect rect{{0, 0}, {100, 100}};
    EXPECT_GT(Mean(image.FilledPolygon(rect)).x, 50.f + 1.f);
}
