/*
 * Derives a camera's projection and culling data from its settings and its frame's world matrix.
 * The sync callback builds the view matrix and the eight corners, then takes the planes and the
 * bounding box from the corners, so the corners must come first. The view offset moves the eye
 * sideways while the cross-section at unit depth stays in place, a rule the matrix and both corner
 * builders share. The z range needs no frame and is computed apart from the synchronisation.
 */
#include "engine/core/camera/CameraFrustum.h"

#include "engine/core/base/EngineInstance.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kViewMatrixTolerance = 1.0f / 256.0f;
// The device's depth range over this is kept free at each end, so that the clip planes never reach its limits.
constexpr float kZRangeMarginDivisor = 10000.0f;

// Row k of the matrix takes element k of each column vector.
void SetColumns(Matrix& matrix, const Vector3& x, const Vector3& y, const Vector3& z, const Vector3& position) {
    matrix.right = {x.x, y.x, z.x};
    matrix.up = {x.y, y.y, z.y};
    matrix.at = {x.z, y.z, z.z};
    matrix.position = position;
}

void BuildViewMatrix(Camera* camera, const Matrix& world) {
    const Vector3& right = world.right;
    const Vector3& up = world.up;
    const Vector3& at = world.at;
    const Vector3& eye = world.position;
    const Vector2& offset = camera->viewOffset;
    // Negative, since the frame's right vector points to screen left and screen y runs downwards.
    // With window 1 and no offset, a point at depth 1 and 1 along right gets -0.5 + 0.5 = 0, and
    // one at -1 gets 1.
    const float l = -0.5f * camera->recipViewWindow.x;
    const float lu = -0.5f * camera->recipViewWindow.y;
    // How much of the at vector each screen axis takes: the view offset shears the volume, and in perspective
    // the division by depth then moves the window's centre to 0.5.
    float m;
    float mu;
    if (camera->projection == CameraPerspective) {
        m = 0.5f - l * offset.x;
        mu = 0.5f + lu * offset.y;
    } else {
        m = -l * offset.x;
        mu = lu * offset.y;
    }
    const Vector3 c = Vector3Add(Vector3Scale(right, l), Vector3Scale(at, m));
    const Vector3 d = Vector3Add(Vector3Scale(up, lu), Vector3Scale(at, mu));
    // The term 0.5 - m takes the shear back out at depth 1; in parallel projection it also
    // supplies the centring that m lacks.
    const Vector3 position{0.5f - m - Vector3Dot(c, eye), 0.5f - mu - Vector3Dot(d, eye), -Vector3Dot(at, eye)};
    SetColumns(camera->viewMatrix, c, d, at, position);
    MatrixClassify(&camera->viewMatrix, kViewMatrixTolerance);
}

// Corner order: (+right, +up), (-right, +up), (-right, -up), (+right, -up); near corners first.
constexpr float kCornerSigns[4][2] = {{1.0f, 1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};

void BuildPerspectiveCorners(Camera* camera, const Matrix& world) {
    const Vector2& window = camera->viewWindow;
    const Vector3 eyeOffset =
        Vector3Add(Vector3Scale(world.right, -camera->viewOffset.x), Vector3Scale(world.up, camera->viewOffset.y));
    const Vector3 origin = Vector3Add(world.position, eyeOffset);
    for (std::int32_t i = 0; i < 4; ++i) {
        const Vector3 direction =
            Vector3Add(Vector3Add(world.at, Vector3Scale(world.right, kCornerSigns[i][0] * window.x)),
                       Vector3Scale(world.up, kCornerSigns[i][1] * window.y));
        // Subtracting the eye offset makes it cancel at depth 1. With offset x 0.2, window 1 and
        // near plane 0.5, corner 0 lies at -0.2 + 0.5 x 1.2 = 0.4 along right.
        const Vector3 ray = Vector3Sub(direction, eyeOffset);
        camera->frustumCorners[i] = Vector3Add(origin, Vector3Scale(ray, camera->nearPlane));
        camera->frustumCorners[4 + i] = Vector3Add(origin, Vector3Scale(ray, camera->farPlane));
    }
}

void BuildParallelCorners(Camera* camera, const Matrix& world) {
    const Vector2& window = camera->viewWindow;
    const Vector2& offset = camera->viewOffset;
    Vector3 local[kFrustumCornerCount];
    for (std::int32_t i = 0; i < kFrustumCornerCount; ++i) {
        const float depth = i < 4 ? camera->nearPlane : camera->farPlane;
        const float* signs = kCornerSigns[i % 4];
        // The cross-section keeps its size and slides with depth: at depth 5 and offset x 0.2 it
        // has moved by 0.8 along right.
        local[i] = {signs[0] * window.x - (1.0f - depth) * offset.x, signs[1] * window.y + (1.0f - depth) * offset.y,
                    depth};
    }
    Vector3TransformPoints(camera->frustumCorners, local, kFrustumCornerCount, &world);
}

void SetPlane(FrustumPlane& plane, const Vector3& normal, const Vector3& point) {
    plane.normal = normal;
    plane.distance = Vector3Dot(normal, point);
    // signbit counts -0 as negative, which makes no difference to a box test, as a zero component
    // adds nothing to the distance.
    plane.positiveX = std::signbit(normal.x) ? 0 : 1;
    plane.positiveY = std::signbit(normal.y) ? 0 : 1;
    plane.positiveZ = std::signbit(normal.z) ? 0 : 1;
}

// The order of a and b decides which way the normal faces. The calls in BuildPlanes give outward
// normals for a frame whose right x up equals at; swapping a and b turns a plane inside out.
Vector3 UnitNormal(const Vector3& corner, const Vector3& a, const Vector3& b) {
    Vector3 normal = Vector3Cross(Vector3Sub(a, corner), Vector3Sub(b, corner));
    Vector3NormalizeFast(&normal, &normal);
    return normal;
}

void BuildPlanes(Camera* camera, const Vector3& at) {
    const Vector3* c = camera->frustumCorners;
    FrustumPlane* planes = camera->frustumPlanes;
    SetPlane(planes[0], at, c[4]);
    SetPlane(planes[1], Vector3Negate(at), c[0]);
    // The sides follow in the order -right, +up, +right, -up. Corner 1 lies on the first two and
    // corner 3 on the other two.
    SetPlane(planes[2], UnitNormal(c[5], c[1], c[6]), c[1]);
    SetPlane(planes[3], UnitNormal(c[5], c[4], c[1]), c[1]);
    if (camera->projection == CameraPerspective) {
        SetPlane(planes[4], UnitNormal(c[7], c[3], c[4]), c[3]);
        SetPlane(planes[5], UnitNormal(c[7], c[6], c[3]), c[3]);
    } else {
        // Opposite sides are parallel here, so the earlier normals serve again, facing the other
        // way.
        SetPlane(planes[4], Vector3Negate(planes[2].normal), c[3]);
        SetPlane(planes[5], Vector3Negate(planes[3].normal), c[3]);
    }
}

} // namespace

FramedObject* CameraUpdateFrustum(FramedObject* object) {
    auto* camera = reinterpret_cast<Camera*>(object);
    // The camera must be on a frame, as all that follows is built from its world matrix.
    const Matrix& world = *FrameGetWorldMatrix(camera->object.parent);
    BuildViewMatrix(camera, world);
    if (camera->projection == CameraPerspective) {
        BuildPerspectiveCorners(camera, world);
    } else {
        BuildParallelCorners(camera, world);
    }
    BuildPlanes(camera, world.at);
    BBoxCalculate(&camera->frustumBoundBox, camera->frustumCorners, kFrustumCornerCount);
    return object;
}

void CameraComputeZRange(Camera* camera) {
    const float nearZ = engineInstance->device.nearScreenZ;
    const float farZ = engineInstance->device.farScreenZ;
    const float margin = (farZ - nearZ) / kZRangeMarginDivisor;
    float nearValue;
    float farValue;
    if (camera->projection == CameraPerspective) {
        nearValue = 1.0f / camera->nearPlane;
        farValue = 1.0f / camera->farPlane;
    } else {
        nearValue = camera->nearPlane;
        farValue = camera->farPlane;
    }
    const float low = nearZ + margin;
    const float high = farZ - margin;
    // With device depths 0 to 1 the margin is 0.0001. A parallel camera from 0 to 10 gets scale
    // 0.9998 / 10 = 0.09998 and shift 0.0001, so depth 0 lands on 0.0001 and 10 on 0.9999. In
    // perspective the scale comes out negative, because 1 / z falls with distance.
    camera->zScale = (high - low) / (farValue - nearValue);
    camera->zShift = (high + low - (farValue + nearValue) * camera->zScale) / 2.0f;
}

} // namespace engine
