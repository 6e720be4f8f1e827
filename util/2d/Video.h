#pragma once

#include "platform/ddraw/Rect.h"
#include "platform/ddraw/RefCounted.h"
#include "platform/ddraw/Surface.h"
#include "util/Object.h"

#include <cstdint>
#include <memory>

namespace QN_Util {

class FilmDecoder;
class FilmSound;

// A film with its sound, drawn into the device's render target at its own size, centred, for the intro and the
// result films. The playing screen advances the clock by its step and asks for an update while it renders. A picture
// is due once more than a frame's time has gathered; an update moves on to the latest picture due, keeping the time
// beyond it, so that the pictures keep pace with the sound even when a step is longer than a frame. Every update
// draws the picture on show, since each rendered frame starts from a cleared page. Releasing the video stops it (the
// screens' skip).
//
// Each picture is decoded straight into one surface of the film's size in the render target's format, kept for the
// whole film, and blitted from there. That surface belongs to the device lent to the 2D layer: it goes when the
// device goes back and is made again on the next.
class Video : public Object {
public:
    static constexpr ClassInfo classInfo{&Object::classInfo, "Video"};
    // The clock counts in 100-nanosecond units.
    static constexpr std::int64_t kClockUnitsPerMillisecond = 10'000;

    // The film `name` in the video folder, started; null when it is missing or cannot be decoded, or there is no
    // device to draw on. The result carries no reference of its own.
    static Video* Open(const String& name);

    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    ~Video() override;

    const ClassInfo* GetClassInfo() const override { return &classInfo; }

    // Adds the time in whole milliseconds. Always true.
    bool AdvanceClock(float seconds);
    // False once the film has ended (and stopped). Also decodes the sound on, ahead of the mixer.
    bool Update();

    std::int64_t GetClock() const { return clock_; }
    std::int64_t GetFrameTime() const { return frameTime_; }
    // Where the pictures go on the render target.
    const platform::ddraw::Rect& GetDestination() const { return destination_; }
    // Samples of each channel of the sound track decoded so far; 0 for a silent film.
    std::int64_t SoundSamplesDecoded() const;
    // Every video lets go of its picture surface, as the device it was made on goes back.
    static void ReleaseSurfaces();

private:
    Video();

    // Decodes the next picture into the picture surface for `target`; false at the end of the film.
    bool DecodeNextFrame(platform::ddraw::Surface& target, const platform::ddraw::SurfaceDesc& targetDesc);
    // The picture surface for `target`, made when there is none yet or the target's format has changed.
    bool PreparePicture(platform::ddraw::Surface& target, const platform::ddraw::SurfaceDesc& targetDesc);

    std::int64_t clock_ = 0;
    std::int64_t frameTime_ = 0;
    std::unique_ptr<FilmDecoder> decoder_;
    std::unique_ptr<FilmSound> sound_;
    platform::ddraw::Ref<platform::ddraw::Surface> picture_;
    platform::ddraw::Rect destination_{};
    // The picture surface holds a decoded picture (not so while it is new).
    bool pictureReady_ = false;
    bool ended_ = false;
};

// The pictures a film moves on by when its clock reads `clock`: each takes `frameTime` from the clock while more than
// that is left, and what stays is the time towards the next. Nothing is due for a frame time that is not positive.
struct FramesDue {
    std::int64_t frames = 0;
    std::int64_t clockLeft = 0;
};
FramesDue FramesDueAt(std::int64_t clock, std::int64_t frameTime);

// The folder film names are relative to; empty until start-up sets it to "Videos\".
void SetVideoFolder(const String& folder);
const String& GetVideoFolder();

// The rectangle of a film of the given size centred on a target of the given size.
platform::ddraw::Rect CentredFilmRect(std::int32_t targetWidth, std::int32_t targetHeight, std::int32_t filmWidth,
                                      std::int32_t filmHeight);

} // namespace QN_Util
