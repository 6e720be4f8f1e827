#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QN_Util {

// The pictures of a film file, one after the other, through FFmpeg, at the film's own size.
class FilmDecoder {
public:
    // Null when the file cannot be opened or has no picture stream it can decode.
    static std::unique_ptr<FilmDecoder> Open(const std::string& path);
    ~FilmDecoder();
    FilmDecoder(const FilmDecoder&) = delete;
    FilmDecoder& operator=(const FilmDecoder&) = delete;

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    // The time of one frame in 100-nanosecond units.
    std::int64_t FrameTime() const { return frameTime_; }

    // Decodes the next picture into `pixels` as 0x00RRGGBB, top row first; false at the end of the film or when the
    // rest of it cannot be decoded.
    bool NextFrame(std::vector<std::uint32_t>& pixels);

private:
    struct Streams;
    explicit FilmDecoder(std::unique_ptr<Streams> streams);

    std::unique_ptr<Streams> streams_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int64_t frameTime_ = 0;
};

// The whole sound track of a film file as 16-bit signed samples at `rate`, `channels` interleaved; empty when it has
// none that can be decoded.
std::vector<std::int16_t> DecodeFilmSound(const std::string& path, int rate, int channels);

} // namespace QN_Util
