/*
 * Encodes a film plan into an AVI held in memory, using FFmpeg. FilmFile sets up the muxer over a
 * MemoryFile, opens a picture track and a sound track, then sends one picture and its share of
 * sound per frame through Encode. The header must be written after both tracks exist, and the
 * encoders must be drained before the trailer. Any failure stops further writing, but the cleanup
 * at the end still runs.
 */
#include "tools/datakit/formats/FilmWriter.h"

#include "tools/datakit/films/FilmScenes.h"
#include "tools/datakit/films/FilmSoundtracks.h"
#include "tools/datakit/sounds/SoundParts.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace datakit {
namespace {

constexpr int kIoBufferSize = 4096;
constexpr int kJpegQuality = 8;

// The muxer writes into memory; it seeks back to finish the headers.
struct MemoryFile {
    std::string bytes;
    std::int64_t position = 0;

    // FFmpeg 5 declares the data it hands over as writable.
    static int Write(void* opaque, std::uint8_t* data, int size) {
        auto* file = static_cast<MemoryFile*>(opaque);
        // Writing starts at the current position, so after a seek back it overwrites header bytes
        // in place; the buffer grows only when the end passes its size.
        const auto end = static_cast<std::size_t>(file->position) + static_cast<std::size_t>(size);
        if (file->bytes.size() < end) {
            file->bytes.resize(end);
        }
        std::memcpy(file->bytes.data() + file->position, data, static_cast<std::size_t>(size));
        file->position = static_cast<std::int64_t>(end);
        return size;
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto* file = static_cast<MemoryFile*>(opaque);
        const auto size = static_cast<std::int64_t>(file->bytes.size());
        // AVSEEK_FORCE is a flag mixed into `whence` and must be masked off before the comparison.
        // AVSEEK_SIZE asks for the length and leaves the position alone.
        switch (whence & ~AVSEEK_FORCE) {
            case AVSEEK_SIZE:
                return size;
            case SEEK_SET:
                file->position = offset;
                break;
            case SEEK_CUR:
                file->position += offset;
                break;
            case SEEK_END:
                file->position = size + offset;
                break;
            default:
                return -1;
        }
        return file->position;
    }
};

// One encoder and the stream it feeds.
struct Track {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;

    // Only the encoder is owned here; the stream belongs to the format context and is freed with
    // it. The free call accepts a null codec, which matters when setup stops early.
    ~Track() { avcodec_free_context(&codec); }
};

// Sends the frame (null: the end) and writes every packet the encoder gives back.
bool Encode(AVFormatContext* format, Track& track, const AVFrame* frame) {
    if (avcodec_send_frame(track.codec, frame) < 0) {
        return false;
    }
    AVPacket* packet = av_packet_alloc();
    bool written = true;
    // One frame may yield no packet, or several, so the loop runs until the encoder has none ready
    // or has reached its end.
    while (avcodec_receive_packet(track.codec, packet) == 0) {
        // Encoder times count in the codec's time base, while the muxer may have chosen another
        // for the stream when the header was written.
        av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
        packet->stream_index = track.stream->index;
        // The write stands before `&& written`, so later packets are still handed over after one
        // fails. The call takes over the packet's data and leaves the packet blank for reuse.
        written = av_interleaved_write_frame(format, packet) >= 0 && written;
    }
    av_packet_free(&packet);
    return written;
}

bool OpenTrack(AVFormatContext* format, const AVCodec* codec, Track& track) {
    // This flag has to be set before the encoder is opened, since it decides where the codec's
    // headers go.
    if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        track.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    track.stream = avformat_new_stream(format, nullptr);
    // The parameters are copied only after opening, because opening may fill in some of them. The
    // comma expression sets the stream's time base, a hint to the muxer, and yields true to keep
    // the chain going.
    return track.stream != nullptr && avcodec_open2(track.codec, codec, nullptr) >= 0 &&
           avcodec_parameters_from_context(track.stream->codecpar, track.codec) >= 0 &&
           ((track.stream->time_base = track.codec->time_base), true);
}

bool WritePicture(AVFormatContext* format, Track& video, SwsContext* scaler, const Picture& picture,
                  std::int32_t index) {
    AVFrame* frame = av_frame_alloc();
    frame->format = video.codec->pix_fmt;
    frame->width = picture.Width();
    frame->height = picture.Height();
    bool written = av_frame_get_buffer(frame, 0) >= 0;
    if (written) {
        const auto* source = reinterpret_cast<const std::uint8_t*>(picture.Pixels().data());
        // Each pixel takes 4 bytes, with no padding between the picture's rows. The destination
        // strides come from the frame and may be wider than the picture.
        const int sourceStride = picture.Width() * 4;
        sws_scale(scaler, &source, &sourceStride, 0, picture.Height(), frame->data, frame->linesize);
        // The time base is one frame, so the index is the time stamp.
        frame->pts = index;
        // With fixed-quality encoding, the encoder takes the quality from each frame, so the
        // codec's setting is copied over.
        frame->quality = video.codec->global_quality;
        written = Encode(format, video, frame);
    }
    av_frame_free(&frame);
    return written;
}

// The sound that goes with frame `index`: as many samples as a frame lasts, silence past the sound's end.
bool WriteSound(AVFormatContext* format, Track& audio, const FilmPlan& plan, const PcmSound& sound,
                std::int32_t index) {
    // The PCM encoder accepts any number of samples per frame, so sound can be cut to the length
    // of a picture. The frame rate must not be zero.
    const int samples = kGameSoundRate / plan.framesPerSecond;
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_SAMPLE_FMT_S16;
    frame->nb_samples = samples;
    frame->sample_rate = kGameSoundRate;
    av_channel_layout_copy(&frame->ch_layout, &audio.codec->ch_layout);
    bool written = av_frame_get_buffer(frame, 0) >= 0;
    if (written) {
        auto* data = reinterpret_cast<std::int16_t*>(frame->data[0]);
        // Consecutive frames join without gaps or overlap: at 100 samples a frame, frame 3 takes
        // samples 300 to 399. The same number serves as the time stamp, as the sound's time base
        // is one sample.
        const std::size_t first = static_cast<std::size_t>(index) * static_cast<std::size_t>(samples);
        for (std::size_t i = 0; i < static_cast<std::size_t>(samples); ++i) {
            data[i] = first + i < sound.samples.size() ? sound.samples[first + i] : std::int16_t{0};
        }
        frame->pts = static_cast<std::int64_t>(first);
        written = Encode(format, audio, frame);
    }
    av_frame_free(&frame);
    return written;
}

} // namespace

std::string FilmFile(const FilmPlan& plan) {
    // The scaler's remarks on the full-range JPEG format are no concern of the kit's users.
    av_log_set_level(AV_LOG_ERROR);
    MemoryFile file;
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "avi", nullptr) < 0) {
        return {};
    }
    auto* ioBuffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    // The context keeps the address of `file`, which must therefore stay in place until the
    // context is freed. The 1 marks the buffer as one for writing.
    format->pb = avio_alloc_context(ioBuffer, kIoBufferSize, 1, &file, nullptr, &MemoryFile::Write, &MemoryFile::Seek);

    const AVCodec* jpeg = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    Track video;
    Track audio;
    bool written = jpeg != nullptr && pcm != nullptr;
    if (written) {
        video.codec = avcodec_alloc_context3(jpeg);
        video.codec->width = plan.width;
        video.codec->height = plan.height;
        video.codec->time_base = {1, plan.framesPerSecond};
        video.codec->framerate = {plan.framesPerSecond, 1};
        video.codec->pix_fmt = AV_PIX_FMT_YUVJ420P;
        video.codec->flags |= AV_CODEC_FLAG_QSCALE;
        // FFmpeg expects the quality in lambda units, hence the factor; the QSCALE flag above
        // makes it a fixed quality.
        video.codec->global_quality = FF_QP2LAMBDA * kJpegQuality;
        audio.codec = avcodec_alloc_context3(pcm);
        audio.codec->sample_fmt = AV_SAMPLE_FMT_S16;
        audio.codec->sample_rate = kGameSoundRate;
        audio.codec->time_base = {1, kGameSoundRate};
        av_channel_layout_default(&audio.codec->ch_layout, 1);
        written = OpenTrack(format, jpeg, video) && OpenTrack(format, pcm, audio) &&
                  avformat_write_header(format, nullptr) >= 0;
    }
    // BGR0 in memory is 0x00RRGGBB read as a little-endian word. Size stays the same, so only the
    // pixel format changes.
    SwsContext* scaler = sws_getContext(plan.width, plan.height, AV_PIX_FMT_BGR0, plan.width, plan.height,
                                        AV_PIX_FMT_YUVJ420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    const FilmPainter painter(plan);
    const PcmSound sound = FilmSoundtrack(plan);
    Picture frame(plan.width, plan.height);
    // Picture and sound alternate, which keeps the two streams close in time and the muxer's
    // interleaving queue short. One Picture is reused for all the frames.
    for (std::int32_t index = 0; written && index < plan.frameCount; ++index) {
        painter.PaintFrame(index, frame);
        written = WritePicture(format, video, scaler, frame, index) && WriteSound(format, audio, plan, sound, index);
    }
    // A null frame drains each encoder. The chain also ensures that the trailer is written only
    // when the header was.
    written =
        written && Encode(format, video, nullptr) && Encode(format, audio, nullptr) && av_write_trailer(format) == 0;
    sws_freeContext(scaler);
    // The buffer is freed through the context, not through ioBuffer, because FFmpeg may have
    // replaced it. It must go before the context that points to it.
    av_freep(&format->pb->buffer);
    avio_context_free(&format->pb);
    avformat_free_context(format);
    return written ? file.bytes : std::string();
}

} // namespace datakit
