/*
 * Cuts one polygon or line against one plane of the view and makes the vertices where its edges
 * cross that plane. The caller sets the depth range, picks the table of interpolators for a
 * perspective or parallel view, and then applies the planes one after another to a ring of vertex
 * indices. Which side a vertex is on comes from its stored clip flags, and only the place of a
 * crossing is computed from positions. Each new vertex gets fresh flags, which steer the cuts that
 * follow.
 */
#include "engine/core/pipeline/nodes/ClipPlane.h"

#include <cmath>

namespace engine {
namespace {

// Shared by every clip pass and without a lock, so a pass has to finish before another sets a
// different range.
float nearDistance = 0.0f;
float farDistance = 0.0f;

constexpr std::uint8_t kXFlags = ClipXBelow | ClipXAbove;
constexpr std::uint8_t kDepthFlags = ClipNear | ClipFar;
constexpr float kColorSteps = 255.0f;
constexpr std::int32_t kColorScale = 256;

float Lerp(float a, float b, float t) {
    return a + t * (b - a);
}

// Each byte of the colour on its own, without carrying into the next.
std::uint32_t BlendColor(std::uint32_t outside, std::uint32_t inside, float t) {
    // The weight becomes a whole number from 0 to 255 and the product is divided by 256. From 0 to
    // 200 at t = 0.5, f is 128, the step 25600 and the channel 100.
    const auto f = static_cast<std::int32_t>(std::lround(t * kColorSteps));
    std::uint32_t result = 0;
    for (std::uint32_t shift = 0; shift < 32; shift += 8) {
        const auto a = static_cast<std::int32_t>((outside >> shift) & 0xFF);
        const auto b = static_cast<std::int32_t>((inside >> shift) & 0xFF);
        const std::int32_t step = (b - a) * f;
        // Rounded down, also for negative steps.
        const std::int32_t channel = a + (step >= 0 ? step / kColorScale : -((-step + kColorScale - 1) / kColorScale));
        result |= static_cast<std::uint32_t>(channel & 0xFF) << shift;
    }
    return result;
}

// A value exactly on a bound counts as inside.
std::uint8_t SideFlags(float value, float maximum, std::uint8_t below, std::uint8_t above) {
    if (value < 0.0f) {
        return below;
    }
    return value > maximum ? above : 0;
}

// The signed distance that is 0 on the plane: positive inside a lower bound, negative inside an upper one.
template <ClipPlaneIndex Plane, bool Perspective>
float Distance(const Vector3& p) {
    // In perspective the view widens with depth, so x and y run from 0 to z: at z = 4 the upper
    // bound is 4. In a parallel view it is 1 at any depth.
    const float limit = Perspective ? p.z : 1.0f;
    switch (Plane) {
        case ClipPlaneNear:
            return p.z - nearDistance;
        case ClipPlaneFar:
            return p.z - farDistance;
        case ClipPlaneYBelow:
            return p.y;
        case ClipPlaneYAbove:
            return p.y - limit;
        case ClipPlaneXBelow:
            return p.x;
        default:
            return p.x - limit;
    }
}

// Makes the vertex between a, which lies outside the plane, and b, which lies inside, and returns
// how far from a to b it is.
template <ClipPlaneIndex Plane, bool Perspective>
float Interpolate(CameraSpaceVertex* newCamera, const CameraSpaceVertex* a, const CameraSpaceVertex* b,
                  ScreenSpaceVertex* newScreen, const ScreenSpaceVertex* aScreen, const ScreenSpaceVertex* bScreen) {
    const float da = Distance<Plane, Perspective>(a->position);
    const float db = Distance<Plane, Perspective>(b->position);
    // The two distances differ because only a is beyond the plane. Their sign convention does not
    // matter, as it cancels in the quotient. With the near plane at 1, a at z = 0.5 and b at z =
    // 3, da is -0.5, db is 2 and t is 0.2, which puts z at 1.
    const float t = da / (da - db);
    CameraSpaceVertex& c = *newCamera;
    c.position = {Lerp(a->position.x, b->position.x, t), Lerp(a->position.y, b->position.y, t),
                  Lerp(a->position.z, b->position.z, t)};
    c.red = Lerp(a->red, b->red, t);
    c.green = Lerp(a->green, b->green, t);
    c.blue = Lerp(a->blue, b->blue, t);
    c.alpha = Lerp(a->alpha, b->alpha, t);
    c.u = Lerp(a->u, b->u, t);
    c.v = Lerp(a->v, b->v, t);
    const float limit = Perspective ? c.position.z : 1.0f;
    const std::uint8_t xFlags = SideFlags(c.position.x, limit, ClipXBelow, ClipXAbove);
    switch (Plane) {
        case ClipPlaneNear:
        case ClipPlaneFar:
            // Set to the plane's own value, since the blended one may be off by rounding.
            c.position.z = Plane == ClipPlaneNear ? nearDistance : farDistance;
            // The new vertex may still lie beyond a side plane, so x and y are tested afresh for
            // the cuts to come.
            c.clipFlags = static_cast<std::uint8_t>((Plane == ClipPlaneNear ? ClipNear : ClipFar) | xFlags |
                                                    SideFlags(c.position.y, limit, ClipYBelow, ClipYAbove));
            break;
        case ClipPlaneYBelow:
        case ClipPlaneYAbove:
            c.position.y = Plane == ClipPlaneYBelow ? 0.0f : limit;
            c.clipFlags = static_cast<std::uint8_t>((a->clipFlags & kDepthFlags) |
                                                    (Plane == ClipPlaneYBelow ? ClipYBelow : ClipYAbove) | xFlags);
            break;
        default:
            c.position.x = Plane == ClipPlaneXBelow ? 0.0f : limit;
            c.clipFlags = static_cast<std::uint8_t>((a->clipFlags & ~kXFlags) |
                                                    (Plane == ClipPlaneXBelow ? ClipXBelow : ClipXAbove));
            break;
    }
    *newScreen = {};
    // The colour is the only screen value blended here. The rest stays zero until PlaceNewVertices
    // fills it in for the vertices that survive all planes.
    newScreen->diffuse = BlendColor(aScreen->diffuse, bScreen->diffuse, t);
    return t;
}

// Indexed by ClipPlaneIndex, so the entries must keep the order of that enum.
template <bool Perspective>
constexpr ClipInterpolator kInterpolators[ClipPlaneCount] = {
    Interpolate<ClipPlaneNear, Perspective>,   Interpolate<ClipPlaneFar, Perspective>,
    Interpolate<ClipPlaneYBelow, Perspective>, Interpolate<ClipPlaneYAbove, Perspective>,
    Interpolate<ClipPlaneXBelow, Perspective>, Interpolate<ClipPlaneXAbove, Perspective>,
};

// Trusts the stored flag and does not look at the position. A vertex made on a plane has that
// plane's flag set, so the same plane must not be applied to it twice.
bool Inside(const Cluster* cameraVertices, std::uint16_t index, std::uint8_t planeFlag) {
    return (static_cast<const CameraSpaceVertex*>(cameraVertices->data)[index].clipFlags & planeFlag) == 0;
}

// The vertex on the plane between the two, appended to the arrays; false when they are full or the count no longer
// fits an index.
bool AddCrossing(Cluster* cameraVertices, Cluster* screenVertices, Cluster* interpolants, std::uint16_t outside,
                 std::uint16_t inside, ClipInterpolator interpolator, std::uint16_t& made) {
    const std::uint32_t index = cameraVertices->used;
    constexpr std::uint32_t kMaxIndex = 0xFFFF;
    // Nothing is resized here, which keeps the pointers below valid; the caller has to reserve the
    // room beforehand.
    if (index >= cameraVertices->allocated || index >= screenVertices->allocated || index > kMaxIndex ||
        (interpolants != nullptr && interpolants->used >= interpolants->allocated)) {
        return false;
    }
    auto* cameras = static_cast<CameraSpaceVertex*>(cameraVertices->data);
    auto* screens = static_cast<ScreenSpaceVertex*>(screenVertices->data);
    const float t = interpolator(&cameras[index], &cameras[outside], &cameras[inside], &screens[index],
                                 &screens[outside], &screens[inside]);
    made = static_cast<std::uint16_t>(index);
    cameraVertices->used = index + 1;
    screenVertices->used = index + 1;
    if (interpolants != nullptr) {
        // Records which two vertices were blended and by how much, so that other vertex data can
        // be blended alike. Either source may itself be a made vertex, but its record then comes
        // earlier, so the records must be worked through in order.
        static_cast<ClipInterpolant*>(interpolants->data)[interpolants->used++] = {made, outside, inside, t};
    }
    return true;
}

} // namespace

// The tables are static, so the pointer stays valid and is not to be freed.
const ClipInterpolator* ClipInterpolators(bool perspective) {
    return perspective ? kInterpolators<true> : kInterpolators<false>;
}

void ClipSetDepthRange(float nearClip, float farClip) {
    nearDistance = nearClip;
    farDistance = farClip;
}

std::uint32_t ClipPolygonAgainstPlane(Cluster* cameraVertices, Cluster* screenVertices, Cluster* interpolants,
                                      std::uint16_t* ring, std::uint32_t* start, std::uint32_t* end,
                                      std::uint8_t planeFlag, ClipInterpolator interpolator) {
    // The run is read from a copy, so that the clipped polygon may take any slot of the ring.
    std::uint16_t run[kClipRingSize];
    const std::uint32_t count = (*end + kClipRingSize - *start) % kClipRingSize;
    for (std::uint32_t i = 0; i < count; ++i) {
        run[i] = ring[(*start + i) % kClipRingSize];
    }
    std::uint32_t out = 0;
    const auto append = [&](std::uint16_t index) {
        if (out < kClipRingSize - 1) { // a full ring would read as empty
            ring[(*end + out++) % kClipRingSize] = index;
        }
    };
    // The walk begins with the edge from the last corner to the first, which closes the outline.
    std::uint16_t previous = count > 0 ? run[count - 1] : 0;
    // Each corner is written when it is the previous one, followed by the crossing on its edge.
    // For A and B inside and C outside the steps give the crossing of C and A, then A, B, and the
    // crossing of B and C: four corners in the old winding.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint16_t current = run[i];
        const bool previousInside = Inside(cameraVertices, previous, planeFlag);
        if (previousInside) {
            append(previous);
        }
        if (previousInside != Inside(cameraVertices, current, planeFlag)) {
            std::uint16_t made = 0;
            // The outside vertex always goes first, whichever way the edge is walked. Two
            // triangles that share an edge therefore compute the same crossing, and no gap opens
            // between them.
            if (!AddCrossing(cameraVertices, screenVertices, interpolants, previousInside ? current : previous,
                             previousInside ? previous : current, interpolator, made)) {
                // The ring's start and end are left as they were, and vertices already made stay
                // in the arrays for the caller to take back.
                return 0;
            }
            append(made);
        }
        previous = current;
    }
    *start = *end;
    *end = (*end + out) % kClipRingSize;
    return out;
}

std::uint32_t ClipLineAgainstPlane(Cluster* cameraVertices, Cluster* screenVertices, std::uint16_t* ring,
                                   std::uint32_t* start, std::uint32_t* end, std::uint8_t planeFlag,
                                   ClipInterpolator interpolator) {
    // Both ends are read before anything is written, so no copy of the ring is needed.
    const std::uint16_t a = ring[*start % kClipRingSize];
    const std::uint16_t b = ring[(*start + 1) % kClipRingSize];
    const bool aInside = Inside(cameraVertices, a, planeFlag);
    const bool bInside = Inside(cameraVertices, b, planeFlag);
    std::uint32_t out = 0;
    // The end b is written first, so the line comes out in reverse. With a inside and b outside,
    // the result is the crossing and then a.
    if (bInside) {
        ring[(*end + out++) % kClipRingSize] = b;
    }
    if (aInside != bInside) {
        std::uint16_t made = 0;
        if (!AddCrossing(cameraVertices, screenVertices, nullptr, aInside ? b : a, aInside ? a : b, interpolator,
                         made)) {
            return 0;
        }
        ring[(*end + out++) % kClipRingSize] = made;
    }
    if (aInside) {
        ring[(*end + out++) % kClipRingSize] = a;
    }
    *start = *end;
    *end = (*end + out) % kClipRingSize;
    // Either 2 or 0: one end inside gives that end and a crossing, two outside give nothing.
    return out;
}

} // namespace engine
