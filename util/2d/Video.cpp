/*
 * Plays a film into whatever render target the device has at the moment. Open resolves the path,
 * reads the target's size, and starts the decoder and the sound; from then on AdvanceClock gathers
 * time and Update spends it, decoding the pictures that have come due and blitting the latest. The
 * constructor, the destructor and ReleaseSurfaces share one list of live videos, so a single call
 * drops their picture surfaces while each film keeps its clock and its place in the decoder.
 */
#include "util/2d/Video.h"

#include "platform/d3d/Device.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/ddraw/PixelLayout.h"
#include "platform/fs/PathResolver.h"
#include "util/2d/FilmDecoder.h"
#include "util/2d/FilmSound.h"
#include "util/2d/LentDevice.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace QN_Util {

namespace {

using platform::ddraw::Failed;
using platform::ddraw::PixelLayout;
using platform::ddraw::Ref;
using platform::ddraw::Surface;
using platform::ddraw::SurfaceDesc;

constexpr float kMillisecondsPerSecond = 1000.0f;

String& VideoFolder() {
    static String folder;
    return folder;
}

// Every video alive, so that their surfaces can go with the device.
std::vector<Video*>& LiveVideos() {
    static std::vector<Video*> videos;
    return videos;
}

// A plain surface of the film's size in the target's own format, so that blitting it is a straight copy.
Ref<Surface> MakePictureSurface(Surface& target, const SurfaceDesc& targetDesc, std::int32_t width,
                                std::int32_t height) {
    Ref<platform::ddraw::DirectDraw> directDraw;
    if (Failed(target.GetDDInterface(directDraw)) || !directDraw) {
        return nullptr;
    }
    SurfaceDesc desc;
    // DirectDraw heeds only the fields whose flags are set, so a further field filled in below
    // needs its flag here as well.
    desc.flags = platform::ddraw::DescFlag::Caps | platform::ddraw::DescFlag::Width |
                 platform::ddraw::DescFlag::Height | platform::ddraw::DescFlag::PixelFormat;
    desc.width = static_cast<std::uint32_t>(width);
    desc.height = static_cast<std::uint32_t>(height);
    desc.pixelFormat = targetDesc.pixelFormat;
    desc.caps.caps = platform::ddraw::SurfaceCap::OffScreenPlain | platform::ddraw::SurfaceCap::SystemMemory;
    Ref<Surface> picture;
    if (Failed(directDraw->CreateSurface(desc, picture))) {
        return nullptr;
    }
    return picture;
}

} // namespace

void SetVideoFolder(const String& folder) {
    VideoFolder() = folder;
}

const String& GetVideoFolder() {
    return VideoFolder();
}

platform::ddraw::Rect CentredFilmRect(std::int32_t targetWidth, std::int32_t targetHeight, std::int32_t filmWidth,
                                      std::int32_t filmHeight) {
    // Half sizes round down, and the odd pixel goes to the right and bottom edges so that the
    // rectangle keeps the film's exact size. A film 321 wide on a target 800 wide runs from 400 -
    // 160 = 240 to 400 + 160 + 1 = 561. A film larger than the target gets a negative left or top.
    return {targetWidth / 2 - filmWidth / 2, targetHeight / 2 - filmHeight / 2,
            targetWidth / 2 + filmWidth / 2 + filmWidth % 2, targetHeight / 2 + filmHeight / 2 + filmHeight % 2};
}

FramesDue FramesDueAt(std::int64_t clock, std::int64_t frameTime) {
    // Returning here for a frame time of 0 also keeps it out of the division below.
    if (frameTime <= 0 || clock <= frameTime) {
        return {0, clock};
    }
    // The most frames n with clock > n x frameTime.
    const std::int64_t frames = (clock - 1) / frameTime;
    // With a frame time of 400, a clock of 1000 gives 999 / 400 = 2 frames and leaves 200. A clock
    // of exactly 800 gives 799 / 400 = 1 frame and leaves a full 400, as a picture falls due only
    // once its time is exceeded.
    return {frames, clock - frames * frameTime};
}

Video::Video() {
    LiveVideos().push_back(this);
}

Video::~Video() {
    // A pointer left behind would have ReleaseSurfaces write to a destroyed video.
    std::erase(LiveVideos(), this);
}

void Video::ReleaseSurfaces() {
    for (Video* video : LiveVideos()) {
        video->picture_.Reset();
        // Cleared together with the surface, since Update blits picture_ whenever this flag is
        // set. Nothing is drawn until the next picture due has been decoded into a new surface.
        video->pictureReady_ = false;
    }
}

Video* Video::Open(const String& name) {
    platform::d3d::Device* device = LentDevice();
    if (device == nullptr) {
        return nullptr;
    }
    // Film names come from the screens, but stay inside the game's folder all the same.
    const std::optional<std::string> path =
        platform::fs::ResolvePath((GetVideoFolder() + name).ToChars(), platform::fs::Origin::Outside);
    if (!path) {
        return nullptr;
    }
    // Owned here until the end, so that each failing return below destroys the video and takes it
    // off the live list again.
    std::unique_ptr<Video> video(new Video);
    video->decoder_ = FilmDecoder::Open(*path);
    Ref<Surface> target;
    SurfaceDesc targetDesc;
    if (!video->decoder_ || Failed(device->GetRenderTarget(target)) || !target ||
        Failed(target->GetSurfaceDesc(targetDesc))) {
        return nullptr;
    }
    video->destination_ =
        CentredFilmRect(static_cast<std::int32_t>(targetDesc.width), static_cast<std::int32_t>(targetDesc.height),
                        video->decoder_->Width(), video->decoder_->Height());
    video->frameTime_ = video->decoder_->FrameTime();
    // Started last, once nothing can fail any more, so a film that does not open is never heard.
    video->sound_ = FilmSound::Play(*path);
    return video.release();
}

bool Video::AdvanceClock(float seconds) {
    // The fraction of a millisecond is dropped: a step of 0.0167 seconds is 16.7 milliseconds and
    // adds 16 x 10,000 = 160,000 units.
    clock_ += static_cast<std::int64_t>(std::trunc(seconds * kMillisecondsPerSecond)) * kClockUnitsPerMillisecond;
    return true;
}

bool Video::Update() {
    if (ended_) {
        return false;
    }
    if (sound_) {
        // Fed before the pictures are looked at, so the sound goes on in updates that have no
        // picture due.
        sound_->Feed();
    }
    const FramesDue due = FramesDueAt(clock_, frameTime_);
    // The render target is asked for on each update: the screen may have set another since the last.
    platform::d3d::Device* device = LentDevice();
    Ref<Surface> target;
    SurfaceDesc targetDesc;
    const bool hasTarget = device != nullptr && !Failed(device->GetRenderTarget(target)) && target &&
                           !Failed(target->GetSurfaceDesc(targetDesc));
    // A missing target matters only when a picture is due: the film then ends, while an update
    // with none due just draws nothing.
    for (std::int64_t frame = 0; frame < due.frames; ++frame) {
        // Pictures passed over on the way to the one due are decoded all the same: the film's pictures build on
        // each other.
        if (!hasTarget || !DecodeNextFrame(*target, targetDesc)) {
            ended_ = true;
            sound_.reset();
            picture_.Reset();
            pictureReady_ = false;
            return false;
        }
    }
    // Written back only after all due pictures are decoded, and the remainder counts towards the
    // next one.
    clock_ = due.clockLeft;
    if (hasTarget && pictureReady_) {
        // The null source rectangle takes the whole surface, and the destination has the same
        // size, so nothing is stretched.
        target->Blt(&destination_, picture_.Get(), nullptr, platform::ddraw::BltFlag::Wait, nullptr);
    }
    return true;
}

bool Video::PreparePicture(Surface& target, const SurfaceDesc& targetDesc) {
    const std::optional<PixelLayout> layout = platform::ddraw::LayoutOf(targetDesc.pixelFormat);
    if (!layout || !FilmDecoder::CanWrite(*layout)) {
        return false;
    }
    // The surface is reused as long as the pixel layout stays the same; a change of the target's
    // size alone neither remakes it nor moves the film.
    if (!picture_ || picture_->Layout() != *layout) {
        picture_ = MakePictureSurface(target, targetDesc, decoder_->Width(), decoder_->Height());
        pictureReady_ = false;
    }
    return static_cast<bool>(picture_);
}

bool Video::DecodeNextFrame(Surface& target, const SurfaceDesc& targetDesc) {
    if (!PreparePicture(target, targetDesc)) {
        return false;
    }
    SurfaceDesc locked;
    if (Failed(
            picture_->Lock(nullptr, locked, platform::ddraw::LockFlag::Wait | platform::ddraw::LockFlag::WriteOnly))) {
        return false;
    }
    // The result is stored rather than returned at once, so that the surface is unlocked at the
    // end of the film too.
    pictureReady_ = decoder_->NextFrame(static_cast<std::uint8_t*>(locked.surface), locked.pitch, picture_->Layout());
    picture_->Unlock(nullptr);
    return pictureReady_;
}

std::int64_t Video::SoundSamplesDecoded() const {
    return sound_ ? sound_->DecodedSamples() : 0;
}

} // namespace QN_Util
