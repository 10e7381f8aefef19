/*
 * Checks how a camera maps world points to screen pixels and back, and which camera counts as the
 * main one. Expected pixels are worked out from plain trigonometry at a distance of 10 in front of
 * the camera, so they do not depend on the projection matrix under test. Tests that vary the
 * aspect set the headless screen size before adding a camera, and destroy that camera at the end
 * of each pass. Screen points are measured in pixels from the bottom left, with the distance in
 * front of the camera as z.
 */
#include "render_test_world.h"

#include <gmock/gmock.h>

#include <cmath>

namespace engine::test {
namespace {

using CameraTest = RenderWorld;

constexpr float EPS = 1e-3f;

// The centre of the 1080 x 1920 screen is (540, 960). The camera stands at z = -10 and the point
// at z = 5, so the distance is 15.
TEST_F(CameraTest, PointAheadProjectsToTheCentreAtItsDistance) {
    Camera* camera = AddCamera({1, 2, -10}, {1, 2, 0});
    Vec3 screen = camera->WorldToScreenPoint({1, 2, 5});
    EXPECT_NEAR(screen.x, 540, EPS);
    EXPECT_NEAR(screen.y, 960, EPS);
    EXPECT_NEAR(screen.z, 15, EPS);
}

TEST_F(CameraTest, LeftHandedAxesAppearRightAndUp) {
    Camera* camera = AddCamera();
    // One unit along a single axis must move the point in that direction alone; a mirrored x axis
    // would put it left of 540.
    Vec3 right = camera->WorldToScreenPoint({1, 0, 0});
    Vec3 up = camera->WorldToScreenPoint({0, 1, 0});
    EXPECT_GT(right.x, 540);
    EXPECT_NEAR(right.y, 960, EPS);
    EXPECT_GT(up.y, 960); // screen y grows upwards from the bottom edge
    EXPECT_NEAR(up.x, 540, EPS);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -20}).z, 0); // behind the camera
}

// The vertical field of view spans the screen's height; the horizontal one follows the aspect.
TEST_F(CameraTest, FieldOfViewEdgesMeetTheScreenEdgesAtEveryAspect) {
    struct Case {
        Vec2 size;
        float fov;
    };
    // Portrait, landscape and square, so that a mix-up of width and height cannot cancel out.
    for (Case c : {Case{{1080, 1920}, 60}, Case{{1920, 1080}, 60}, Case{{800, 800}, 90}}) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << " fov " << c.fov);
        Screen::SetHeadlessSize(c.size);
        Camera* camera = AddCamera({0, 0, 0}, {0, 0, 1});
        camera->SetFieldOfView(c.fov);
        // Half the visible height at distance 10 is tan(fov / 2) * 10, about 5.77 for 60 degrees.
        // Scaled by the aspect of 1080 x 1920 that gives a half width of about 3.25. Points at
        // exactly these offsets must land on the edges of the screen.
        float halfHeight = std::tan(c.fov * 0.5f * math::DEG2RAD) * 10.f;
        float halfWidth = halfHeight * c.size.x / c.size.y;
        Vec3 top = camera->WorldToScreenPoint({0, halfHeight, 10});
        Vec3 right = camera->WorldToScreenPoint({halfWidth, 0, 10});
        EXPECT_NEAR(top.y, c.size.y, 0.01f);
        EXPECT_NEAR(right.x, c.size.x, 0.01f);
        // Removed at once, so the next pass starts without this camera.
        world.DestroyImmediate(&camera->gameObject());
    }
}

// A floor on the horizontal view: narrower screens see at least that width (the vertical view
// grows); screens wide enough keep the authored vertical view.
TEST_F(CameraTest, NarrowScreensKeepTheMinimumHorizontalFieldOfView) {
    struct Case {
        Vec2 size;
        bool widened;
    };
    // At distance 10 the authored 55 degrees show a half height of about 5.21, and the floor of 36
    // degrees asks for a half width of about 3.25. The three aspects give 2.40, 2.93 and 3.90, so
    // the first two screens must be widened and the third must not.
    for (Case c : {Case{{1080, 2340}, true}, Case{{1080, 1920}, true}, Case{{1440, 1920}, false}}) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y);
        Screen::SetHeadlessSize(c.size);
        Camera* camera = AddCamera({0, 0, 0}, {0, 0, 1});
        camera->SetFieldOfView(55);
        camera->SetMinHorizontalFieldOfView(36);
        const float halfWidth = std::tan(18 * math::DEG2RAD) * 10.f;
        const float halfHeight = std::tan(27.5f * math::DEG2RAD) * 10.f;
        const Vec3 right = camera->WorldToScreenPoint({halfWidth, 0, 10});
        const Vec3 top = camera->WorldToScreenPoint({0, halfHeight, 10});
        if (c.widened) {
            EXPECT_NEAR(right.x, c.size.x, 0.05f); // the minimum width meets the screen's edge
            EXPECT_LT(top.y, c.size.y);            // and more than the authored height shows
        } else {
            EXPECT_LT(right.x, c.size.x);
            EXPECT_NEAR(top.y, c.size.y, 0.05f);
        }
        world.DestroyImmediate(&camera->gameObject());
    }
}

TEST_F(CameraTest, ScreenRaysRoundTripThroughWorldToScreen) {
    Camera* camera = AddCamera({3, 8, -6}, {0, 0, 2});
    camera->SetFieldOfView(50);
    for (Vec2 point :
         {Vec2(540, 960), Vec2(0, 0), Vec2(1080, 1920), Vec2(100, 1700), Vec2(1000, 30)}) {
        SCOPED_TRACE(testing::Message() << point.x << "," << point.y);
        Ray ray = camera->ScreenPointToRay(point);
        // GetPoint takes a distance, which is true to scale only if the direction has length 1.
        EXPECT_NEAR(glm::length(ray.direction), 1, EPS);
        // Wherever it is taken along the ray, a point must project back to the pixel the ray came
        // from.
        for (float distance : {0.f, 1.f, 25.f}) {
            Vec3 back = camera->WorldToScreenPoint(ray.GetPoint(distance));
            EXPECT_NEAR(back.x, point.x, 0.05f);
            EXPECT_NEAR(back.y, point.y, 0.05f);
        }
        // The ray starts on the near plane.
        EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->NearClipPlane(), EPS);
    }
}

TEST_F(CameraTest, ScreenToWorldPointIsTheInverseOfWorldToScreen) {
    Camera* camera = AddCamera({-2, 5, -8}, {1, 0, 3});
    for (Vec3 point : {Vec3(0, 0, 0), Vec3(2, 1, 4), Vec3(-3, 0.5f, 1)}) {
        // The z of the screen point carries the distance; without it a pixel would fix only a ray
        // and not one world point.
        Vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(point));
        EXPECT_NEAR(back.x, point.x, EPS);
        EXPECT_NEAR(back.y, point.y, EPS);
        EXPECT_NEAR(back.z, point.z, EPS);
    }
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(world), nullptr);
    GameObject* first = world.CreateObject("First");
    auto* firstCamera = first->AddComponent<Camera>();
    GameObject* second = world.CreateObject("Second");
    auto* secondCamera = second->AddComponent<Camera>();
    // With no tag set, the camera added first wins.
    EXPECT_EQ(Camera::Main(world), firstCamera);

    second->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(world), secondCamera);
    EXPECT_EQ(Camera::Main(), secondCamera); // the current world

    // The tag does not help a disabled camera, so the choice falls back to the untagged one.
    secondCamera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), firstCamera);
    // An inactive object rules its camera out just as disabling does; with both out there is no
    // main camera.
    first->SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
    second->SetActive(true);
    secondCamera->SetEnabled(true);
    // first stays inactive from here on, so second is the last candidate. Destroy is followed by a
    // frame before the check, so the object is gone by then.
    world.Destroy(second);
    world.Frame();
    EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST_F(CameraTest, DegenerateClipPlanesAndFieldOfViewStayFinite) {
    Camera* camera = AddCamera();
    // Taken literally, these values would divide by zero: the tangent of half of 0 degrees is 0,
    // and a near plane at 0 leaves no usable depth range. The far plane is even behind the near
    // one.
    camera->SetNearClipPlane(0);
    camera->SetFarClipPlane(-5);
    camera->SetFieldOfView(0);
    Mat4 p = camera->ProjectionMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(p[c][r]));
    // Going from the screen to the world needs the projection in reverse, so a matrix that is
    // finite but cannot be inverted would show up here.
    Ray ray = camera->ScreenPointToRay({10, 10});
    EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.origin.z));
}

} // namespace
} // namespace engine::test
