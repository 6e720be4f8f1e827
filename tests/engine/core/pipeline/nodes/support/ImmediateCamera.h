#pragma once

#include "engine/core/camera/Camera.h"
#include "engine/core/pipeline/StandardClusters.h"
#include "engine/core/pipeline/immediate/Immediate3DState.h"
#include "engine/core/raster/Raster.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <initializer_list>
#include <vector>

namespace enginetest {

// A started engine whose current camera looks through the identity view (camera space is world space) onto a
// 100 x 50 frame buffer at (10, 20), near clip 0.5 and far clip 100: the pipelines' nodes run as in a camera's update
// without a device to draw on.
class ImmediateCameraTest : public StartedEngineTest {
protected:
    static constexpr float kWidth = 100.0f;
    static constexpr float kHeight = 50.0f;
    static constexpr float kXOffset = 10.0f;
    static constexpr float kYOffset = 20.0f;
    static constexpr float kNear = 0.5f;
    static constexpr float kFar = 100.0f;

    void SetUp() override;
    void TearDown() override;

    void SetProjection(engine::CameraProjection projection);
    // An unlocked pipeline of the nodes, output 0 of each that has outputs leading to the next, with the extra
    // connections {node, output, node}.
    struct Path {
        std::uint32_t from;
        std::uint32_t output;
        std::uint32_t to;
    };
    engine::Pipeline* Build(std::initializer_list<engine::NodeDefinition*> nodes, std::vector<Path> paths = {});

    // A vertex of the batch.
    static engine::ObjectSpaceVertex Vertex(float x, float y, float z, std::uint32_t color = 0xFF808080, float u = 0.0f,
                                            float v = 0.0f);

    engine::Camera* camera_ = nullptr;
    engine::Raster frameBuffer_{};
    std::vector<engine::Pipeline*> pipelines_;
};

} // namespace enginetest
