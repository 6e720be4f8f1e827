/*
 * Decodes a film's pictures and its sound through two separate openings of the file, each of which
 * keeps one stream's packets and drops the rest, so the two can advance at their own pace and
 * share no decoding state. Each Open builds the FFmpeg objects inside a holder and wraps it in a
 * decoder only when the checks have passed, so an early return frees what exists so far. From then
 * on each call takes one frame from OpenStream::Next and converts it: pictures with the scaler
 * into the caller's buffer, sound with the resampler onto the end of the caller's vector.
 */
#include "util/2d/FilmDecoder.h"

#include "util/DebugLog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <optional>

namespace QN_Util {

namespace {

using platform::ddraw::PixelLayout;

constexpr std::int64_t kTimeUnitsPerSecond = 10'000'000;
// sws_scale reads up to four planes of each side.
constexpr int kPlanes = 4;

void FilmError(const std::string& path, const String& problem) {
    DebugLog("Video Error: Film " + String(path.c_str()) + " " + problem);
}

// An opened file with the decoder of one of its streams.
struct OpenStream {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    int index = -1;

    // Both calls accept a null pointer, so this also cleans up after an Open that stopped halfway.
    ~OpenStream() {
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    bool Open(const std::string& path, AVMediaType type) {
        // A broken film is the caller's to report; FFmpeg's own remarks would only clutter the output.
        av_log_set_level(AV_LOG_FATAL);
        if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(format, nullptr) < 0) {
            return false;
        }
        const AVCodec* decoder = nullptr;
        index = av_find_best_stream(format, type, -1, -1, &decoder, 0);
        if (index < 0 || decoder == nullptr) {
            return false;
        }
        codec = avcodec_alloc_context3(decoder);
        // The stream's parameters must be in the context before it is opened, because the decoder
        // sets itself up from them.
        return codec != nullptr && avcodec_parameters_to_context(codec, format->streams[index]->codecpar) >= 0 &&
               avcodec_open2(codec, decoder, nullptr) >= 0;
    }

    // The next decoded frame of the stream; false at its end or on an error.
    bool Next(AVFrame* frame, bool& draining) {
        // Asks for a frame before it reads anything, since one packet may give several frames or
        // none; only EAGAIN leads to another packet. At the end of the file the flush packet goes
        // in, the frames still held come out one per call, and then the decoder reports its end.
        // `draining` belongs to the caller because it must last from one call to the next.
        while (true) {
            const int received = avcodec_receive_frame(codec, frame);
            if (received == 0) {
                return true;
            }
            if (received != AVERROR(EAGAIN) || draining) {
                return false;
            }
            AVPacket* packet = av_packet_alloc();
            bool sent = false;
            while (!sent && av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == index) {
                    // A packet the decoder refuses is skipped; the next one is tried.
                    sent = true;
                    avcodec_send_packet(codec, packet);
                }
                // Each packet read holds a reference to its data, so it is let go whether it was
                // sent or belonged to another stream.
                av_packet_unref(packet);
            }
            av_packet_free(&packet);
            if (!sent) {
                // A read error counts as the end of the file too. The null packet tells the
                // decoder to hand out the frames it has kept back for reordering.
                draining = true;
                avcodec_send_packet(codec, nullptr);
            }
        }
    }
};

// How FFmpeg names a layout's pixels; the layout's alpha bits, which FFmpeg leaves unset, are set afterwards.
std::optional<AVPixelFormat> FormatFor(PixelLayout layout) {
    // FFmpeg names its byte formats in memory order, while the layouts here are named from the
    // highest bit down; R8G8B8 therefore has blue in its first byte and is BGR24. The 16-bit
    // formats are named from the highest bit on both sides.
    switch (layout) {
        case PixelLayout::R5G6B5:
            return AV_PIX_FMT_RGB565LE;
        case PixelLayout::X1R5G5B5:
        case PixelLayout::A1R5G5B5:
            return AV_PIX_FMT_RGB555LE;
        case PixelLayout::A4R4G4B4:
            return AV_PIX_FMT_RGB444LE;
        case PixelLayout::R8G8B8:
            return AV_PIX_FMT_BGR24;
        case PixelLayout::X8R8G8B8:
        case PixelLayout::A8R8G8B8:
            return AV_PIX_FMT_BGR0;
        default:
            return std::nullopt;
    }
}

// Rows are stepped by `pitch` in bytes and not by width, so the bytes between the end of a row and
// the next one stay as they were.
template <class Pixel>
void SetBits(std::uint8_t* pixels, std::int32_t pitch, std::int32_t width, std::int32_t height, Pixel bits) {
    for (std::int32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Pixel*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
        std::for_each(row, row + width, [bits](Pixel& pixel) { pixel |= bits; });
    }
}

// With a 16-bit mask of 0x8000 the pixel 0x7FFF becomes 0xFFFF, its colour unchanged. The last
// branch writes 32-bit pixels, so a 24-bit layout has to leave at the test for a zero mask.
void MakeOpaque(std::uint8_t* pixels, std::int32_t pitch, std::int32_t width, std::int32_t height, PixelLayout layout) {
    const std::uint32_t alpha = platform::ddraw::FormatOf(layout).alphaMask;
    if (alpha == 0) {
        return;
    }
    if (platform::ddraw::BitsPerPixel(layout) == 16) {
        SetBits(pixels, pitch, width, height, static_cast<std::uint16_t>(alpha));
    } else {
        SetBits(pixels, pitch, width, height, alpha);
    }
}

} // namespace

struct FilmDecoder::Streams {
    OpenStream video;
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    bool draining = false;

    // `video` is destroyed after this body, so the frame and the scaler go before the decoder they
    // were used with.
    ~Streams() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
    }
};

std::unique_ptr<FilmDecoder> FilmDecoder::Open(const std::string& path) {
    auto streams = std::make_unique<Streams>();
    if (!streams->video.Open(path, AVMEDIA_TYPE_VIDEO) || streams->frame == nullptr) {
        return nullptr;
    }
    const AVCodecContext* codec = streams->video.codec;
    const AVFormatContext* format = streams->video.format;
    const AVRational rate =
        av_guess_frame_rate(streams->video.format, streams->video.format->streams[streams->video.index], nullptr);
    // An unknown frame rate comes back as 0/1 and is refused here, which also keeps the division
    // for the frame time from dividing by zero.
    if (codec->width <= 0 || codec->height <= 0 || rate.num <= 0 || rate.den <= 0) {
        return nullptr;
    }
    if (codec->width > kMaxFilmWidth || codec->height > kMaxFilmHeight) {
        FilmError(path, "is " + String::FromInt(codec->width) + " x " + String::FromInt(codec->height) +
                            " pixels, more than " + String::FromInt(kMaxFilmWidth) + " x " +
                            String::FromInt(kMaxFilmHeight) + ".");
        return nullptr;
    }
    // Multiplied out in 64 bits instead of divided, so fractions are judged exactly: 24000/1001
    // passes as 24000 >= 1 * 1001 and 24000 <= 240 * 1001 = 240240.
    if (std::int64_t{rate.num} < std::int64_t{kMinFilmFramesPerSecond} * rate.den ||
        std::int64_t{rate.num} > std::int64_t{kMaxFilmFramesPerSecond} * rate.den) {
        FilmError(path, "has " + String::FromInt(rate.num) + "/" + String::FromInt(rate.den) +
                            " frames a second, outside " + String::FromInt(kMinFilmFramesPerSecond) + " to " +
                            String::FromInt(kMaxFilmFramesPerSecond) + ".");
        return nullptr;
    }
    // A file that states no duration is let through. Whole seconds are compared, so 3600.9 seconds
    // still counts as 3600.
    if (format->duration != AV_NOPTS_VALUE && format->duration / AV_TIME_BASE > kMaxFilmSeconds) {
        FilmError(path, "lasts " + String::FromInt64(format->duration / AV_TIME_BASE) + " seconds, more than " +
                            String::FromInt64(kMaxFilmSeconds) + ".");
        return nullptr;
    }
    // Moving the pointer leaves the Streams object where it is, so `codec` stays valid below.
    std::unique_ptr<FilmDecoder> decoder(new FilmDecoder(std::move(streams)));
    decoder->width_ = codec->width;
    decoder->height_ = codec->height;
    // Multiplying first keeps the precision: 10000000 * 1001 / 24000 = 417083, whereas dividing
    // first would give 416 * 1001 = 416416.
    decoder->frameTime_ = kTimeUnitsPerSecond * rate.den / rate.num;
    return decoder;
}

FilmDecoder::FilmDecoder(std::unique_ptr<Streams> streams) : streams_(std::move(streams)) {}

// Defined here because destroying the unique_ptr needs the complete Streams type, which the header
// only declares.
FilmDecoder::~FilmDecoder() = default;

bool FilmDecoder::CanWrite(PixelLayout layout) {
    return FormatFor(layout).has_value();
}

bool FilmDecoder::NextFrame(std::uint8_t* pixels, std::int32_t pitch, PixelLayout layout) {
    Streams& s = *streams_;
    const std::optional<AVPixelFormat> output = FormatFor(layout);
    // The layout is tested first, so a call with one that cannot be written uses up no picture.
    if (!output || !s.video.Next(s.frame, s.draining)) {
        return false;
    }
    // A picture of another size than the film's start is not this film's any more.
    const bool usable = s.frame->width == width_ && s.frame->height == height_;
    if (usable) {
        // Returns the same scaler while the parameters stay the same and replaces it when they
        // change, for instance when a frame arrives in another pixel format. Source and target
        // have the same size, so only the format is converted.
        s.scaler = sws_getCachedContext(s.scaler, width_, height_, static_cast<AVPixelFormat>(s.frame->format), width_,
                                        height_, *output, SWS_POINT, nullptr, nullptr, nullptr);
    }
    if (!usable || s.scaler == nullptr) {
        av_frame_unref(s.frame);
        return false;
    }
    // Every output format is packed into one plane; the other entries are zero.
    std::uint8_t* destination[kPlanes] = {pixels};
    const int strides[kPlanes] = {pitch};
    sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, height_, destination, strides);
    av_frame_unref(s.frame);
    MakeOpaque(pixels, pitch, width_, height_, layout);
    return true;
}

// `draining` says that the decoder has been given its last packet, `ended` that the resampler has
// been emptied as well.
struct FilmSoundDecoder::Track {
    OpenStream audio;
    AVFrame* frame = av_frame_alloc();
    SwrContext* resampler = nullptr;
    int channels = 0;
    bool draining = false;
    bool ended = false;

    ~Track() {
        swr_free(&resampler);
        av_frame_free(&frame);
    }

    // Converts `count` input samples (none: what the resampler still holds) onto the end of `samples`.
    void Convert(const std::uint8_t** input, int count, std::vector<std::int16_t>& samples) const {
        // An upper bound for each channel, including what the resampler holds from earlier calls.
        // With 2 channels, room for 1100 and 1024 converted, the vector grows by 2200 and is then
        // cut back to 2048 more than it had.
        const int room = swr_get_out_samples(resampler, count);
        if (room <= 0) {
            return;
        }
        const std::size_t start = samples.size();
        samples.resize(start + static_cast<std::size_t>(room) * static_cast<std::size_t>(channels));
        // Taken after the resize, which may have moved the samples.
        std::uint8_t* output[] = {reinterpret_cast<std::uint8_t*>(samples.data() + start)};
        const int converted = swr_convert(resampler, output, room, input, count);
        samples.resize(start + static_cast<std::size_t>(std::max(converted, 0)) * static_cast<std::size_t>(channels));
    }
};

std::unique_ptr<FilmSoundDecoder> FilmSoundDecoder::Open(const std::string& path, int rate, int channels) {
    auto track = std::make_unique<Track>();
    track->channels = channels;
    if (channels <= 0 || rate <= 0 || track->frame == nullptr || !track->audio.Open(path, AVMEDIA_TYPE_AUDIO)) {
        return nullptr;
    }
    AVCodecContext* codec = track->audio.codec;
    if (codec->sample_rate < kMinFilmSoundRate || codec->sample_rate > kMaxFilmSoundRate) {
        FilmError(path, "has sound at " + String::FromInt(codec->sample_rate) + " Hz, outside " +
                            String::FromInt(kMinFilmSoundRate) + " to " + String::FromInt(kMaxFilmSoundRate) + ".");
        return nullptr;
    }
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    // The output side comes first, then the input side. The output format is interleaved, which is
    // why Convert passes a single output pointer.
    if (swr_alloc_set_opts2(&track->resampler, &layout, AV_SAMPLE_FMT_S16, rate, &codec->ch_layout, codec->sample_fmt,
                            codec->sample_rate, 0, nullptr) < 0 ||
        swr_init(track->resampler) < 0) {
        return nullptr;
    }
    return std::unique_ptr<FilmSoundDecoder>(new FilmSoundDecoder(std::move(track)));
}

FilmSoundDecoder::FilmSoundDecoder(std::unique_ptr<Track> track) : track_(std::move(track)) {}

FilmSoundDecoder::~FilmSoundDecoder() = default;

bool FilmSoundDecoder::DecodeMore(std::vector<std::int16_t>& samples) {
    Track& t = *track_;
    if (t.ended) {
        return false;
    }
    // True does not promise new samples, since the resampler may keep a short piece to itself;
    // callers have to go by the vector's size.
    if (t.audio.Next(t.frame, t.draining)) {
        // `extended_data` lists every channel's plane, even when there are more than `data` has
        // room for.
        t.Convert(const_cast<const std::uint8_t**>(t.frame->extended_data), t.frame->nb_samples, samples);
        av_frame_unref(t.frame);
        return true;
    }
    // No input makes the resampler give up its remaining samples. A decoding error ends the track
    // in the same way as its proper end.
    t.Convert(nullptr, 0, samples);
    t.ended = true;
    return false;
}

} // namespace QN_Util
