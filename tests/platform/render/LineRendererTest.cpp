/*
 * Checks a LineRenderer's list of points and how its colour and width blend along the line, using
 * a component created in a real Engine world. Blend positions run from 0 at the start to 1 at the
 * end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/LineRenderer.h"

using namespace platform;

namespace {

TEST(LineRendererData, PointsCountAndBlends) {
    Engine engine;
    auto* line = engine.GetWorld().CreateGameObject("rope")->AddComponent<LineRenderer>([](LineRenderer& l) {
        l.startColor = Color(1, 0, 0, 1);
        l.endColor = Color(0, 0, 1, 0);
        l.startWidth = 0.2f;
        l.endWidth = 0.0f;
    });
    line->SetPositionCount(3);
    line->SetPosition(1, {1, 2, 0});
    EXPECT_EQ(line->PositionCount(), 3);
    EXPECT_EQ(line->GetPosition(0), (Vector3{}));
    EXPECT_EQ(line->GetPosition(1), (Vector3{1, 2, 0}));

    Log::StartCapture();
    line->SetPosition(3, {9, 9, 9}); // past the end: reported, nothing changes
    line->SetPosition(-1, {9, 9, 9});
    EXPECT_NE(Log::StopCapture().find("outside its 3 points"), std::string::npos);
    // A write that had got through would read back as 9, 9, 9; reading past the end gives a zero
    // point instead.
    EXPECT_EQ(line->GetPosition(3), (Vector3{}));

    // Shortening keeps the first points; growing again adds zero points.
    line->SetPositionCount(2);
    line->SetPositionCount(4);
    EXPECT_EQ(line->GetPosition(1), (Vector3{1, 2, 0}));
    EXPECT_EQ(line->GetPosition(3), (Vector3{}));
    // A negative count is treated as 0 and empties the line.
    line->SetPositionCount(-5);
    EXPECT_EQ(line->PositionCount(), 0);

    const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}};
    line->SetPositions(points);
    EXPECT_EQ(line->PositionCount(), 2);

    EXPECT_EQ(line->ColorAt(0.0f), Color(1, 0, 0, 1));
    EXPECT_EQ(line->ColorAt(2.0f), Color(0, 0, 1, 0)); // clamped to the last point
    // Halfway, red falls from 1 to 0.5 and the width from 0.2 to 0.1; a position below 0 gives the
    // start width.
    EXPECT_FLOAT_EQ(line->ColorAt(0.5f).r, 0.5f);
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.1f);
    EXPECT_FLOAT_EQ(line->WidthAt(-1.0f), 0.2f);
}

} // namespace
