#pragma once

#include "platform/ddraw/PixelLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QN_Util {

// Films larger or longer than these are refused as broken: none of the game's comes near them.
inline constexpr std::int32_t kMaxFilmWidth = 2048;
inline constexpr std::int32_t kMaxFilmHeight = 2048;
inline constexpr std::int64_t kMaxFilmSeconds = 3600;
// Frame rates outside these would show a film in a blink or never get past its first frame.
inline constexpr std::int32_t kMinFilmFramesPerSecond = 1;
inline constexpr std::int32_t kMaxFilmFramesPerSecond = 240;
// Sound tracks outside these rates are refused, which bounds what one decoded piece grows to at the mixer's rate.
inline constexpr int kMinFilmSoundRate = 8000;
inline constexpr int kMaxFilmSoundRate = 192000;

// The pictures of a film file, one after the other, through FFmpeg, at the film's own size.
class FilmDecoder {
public:
    // Null when the file cannot be opened, has no picture stream it can decode, or is beyond the limits above (which
    // the debug log names).
    static std::unique_ptr<FilmDecoder> Open(const std::string& path);
    ~FilmDecoder();
    FilmDecoder(const FilmDecoder&) = delete;
    FilmDecoder& operator=(const FilmDecoder&) = delete;

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    // The time of one frame in 100-nanosecond units.
    std::int64_t FrameTime() const { return frameTime_; }

    // Whether NextFrame can write pictures in `layout`: every colour layout a render target can have.
    static bool CanWrite(platform::ddraw::PixelLayout layout);
    // Decodes the next picture straight into `pixels` (rows `pitch` bytes apart, top row first) in `layout`, opaque;
    // false at the end of the film, when the rest of it cannot be decoded, or for a layout it cannot write.
    bool NextFrame(std::uint8_t* pixels, std::int32_t pitch, platform::ddraw::PixelLayout layout);

private:
    struct Streams;
    explicit FilmDecoder(std::unique_ptr<Streams> streams);

    std::unique_ptr<Streams> streams_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int64_t frameTime_ = 0;
};

// The sound track of a film file, decoded a piece at a time as 16-bit signed samples at `rate`, `channels`
// interleaved.
class FilmSoundDecoder {
public:
    // Null when the file has no sound track it can decode, or one at a rate outside the limits above.
    static std::unique_ptr<FilmSoundDecoder> Open(const std::string& path, int rate, int channels);
    ~FilmSoundDecoder();
    FilmSoundDecoder(const FilmSoundDecoder&) = delete;
    FilmSoundDecoder& operator=(const FilmSoundDecoder&) = delete;

    // Appends the samples of the next decoded piece; false, having appended the last of them, once the track ends.
    bool DecodeMore(std::vector<std::int16_t>& samples);

private:
    struct Track;
    explicit FilmSoundDecoder(std::unique_ptr<Track> track);

    std::unique_ptr<Track> track_;
};

} // namespace QN_Util
