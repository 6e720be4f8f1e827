#include "util/2d/FilmDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace QN_Util {

namespace {

constexpr std::int64_t kTimeUnitsPerSecond = 10'000'000;
constexpr int kPixelBytes = 4;

// An opened file with the decoder of one of its streams.
struct OpenStream {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    int index = -1;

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
        return codec != nullptr && avcodec_parameters_to_context(codec, format->streams[index]->codecpar) >= 0 &&
               avcodec_open2(codec, decoder, nullptr) >= 0;
    }

    // The next decoded frame of the stream; false at its end or on an error.
    bool Next(AVFrame* frame, bool& draining) {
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
                av_packet_unref(packet);
            }
            av_packet_free(&packet);
            if (!sent) {
                draining = true;
                avcodec_send_packet(codec, nullptr);
            }
        }
    }
};

} // namespace

struct FilmDecoder::Streams {
    OpenStream video;
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    bool draining = false;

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
    const AVRational rate =
        av_guess_frame_rate(streams->video.format, streams->video.format->streams[streams->video.index], nullptr);
    if (codec->width <= 0 || codec->height <= 0 || rate.num <= 0 || rate.den <= 0) {
        return nullptr;
    }
    std::unique_ptr<FilmDecoder> decoder(new FilmDecoder(std::move(streams)));
    decoder->width_ = codec->width;
    decoder->height_ = codec->height;
    decoder->frameTime_ = kTimeUnitsPerSecond * rate.den / rate.num;
    return decoder;
}

FilmDecoder::FilmDecoder(std::unique_ptr<Streams> streams) : streams_(std::move(streams)) {}

FilmDecoder::~FilmDecoder() = default;

bool FilmDecoder::NextFrame(std::vector<std::uint32_t>& pixels) {
    Streams& s = *streams_;
    if (!s.video.Next(s.frame, s.draining)) {
        return false;
    }
    // A picture of another size than the film's start is not this film's any more.
    const bool usable = s.frame->width == width_ && s.frame->height == height_;
    if (usable) {
        s.scaler = sws_getCachedContext(s.scaler, width_, height_, static_cast<AVPixelFormat>(s.frame->format), width_,
                                        height_, AV_PIX_FMT_BGR0, SWS_POINT, nullptr, nullptr, nullptr);
    }
    if (!usable || s.scaler == nullptr) {
        av_frame_unref(s.frame);
        return false;
    }
    pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    std::uint8_t* destination[] = {reinterpret_cast<std::uint8_t*>(pixels.data())};
    const int strides[] = {width_ * kPixelBytes};
    sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, height_, destination, strides);
    av_frame_unref(s.frame);
    return true;
}

std::vector<std::int16_t> DecodeFilmSound(const std::string& path, int rate, int channels) {
    OpenStream audio;
    std::vector<std::int16_t> samples;
    if (channels <= 0 || !audio.Open(path, AVMEDIA_TYPE_AUDIO)) {
        return samples;
    }
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    SwrContext* resampler = nullptr;
    if (swr_alloc_set_opts2(&resampler, &layout, AV_SAMPLE_FMT_S16, rate, &audio.codec->ch_layout,
                            audio.codec->sample_fmt, audio.codec->sample_rate, 0, nullptr) < 0 ||
        swr_init(resampler) < 0) {
        swr_free(&resampler);
        return samples;
    }
    AVFrame* frame = av_frame_alloc();
    bool draining = false;
    const auto convert = [&](const std::uint8_t** input, int count) {
        const int room = swr_get_out_samples(resampler, count);
        if (room <= 0) {
            return;
        }
        const std::size_t start = samples.size();
        samples.resize(start + static_cast<std::size_t>(room) * static_cast<std::size_t>(channels));
        std::uint8_t* output[] = {reinterpret_cast<std::uint8_t*>(samples.data() + start)};
        const int converted = swr_convert(resampler, output, room, input, count);
        samples.resize(start + static_cast<std::size_t>(std::max(converted, 0)) * static_cast<std::size_t>(channels));
    };
    while (frame != nullptr && audio.Next(frame, draining)) {
        convert(const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
        av_frame_unref(frame);
    }
    convert(nullptr, 0);
    av_frame_free(&frame);
    swr_free(&resampler);
    return samples;
}

} // namespace QN_Util
