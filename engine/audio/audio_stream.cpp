/*
 * Decodes Ogg Vorbis data held in memory piece by piece, as interleaved float frames. Open creates
 * the decoder and hands it to a new stream, which closes it when destroyed. The decoder reads the
 * bytes in place, so the stream holds a share of them for as long as it lives. Read and Seek move
 * the same position.
 */
#include "engine/audio/audio_stream.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>

namespace engine {

std::unique_ptr<AudioStream> AudioStream::Open(AudioBytes bytes, std::string& error) {
    if (!bytes || bytes->empty()) {
        error = "no Ogg Vorbis data";
        return nullptr;
    }
    int code = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes->data(), int(bytes->size()), &code, nullptr);
    if (!vorbis) {
        error = "not a readable Ogg Vorbis file (decoder error " + std::to_string(code) + ")";
        return nullptr;
    }
    return std::unique_ptr<AudioStream>(new AudioStream(std::move(bytes), vorbis));
}

AudioStream::AudioStream(AudioBytes bytes, stb_vorbis* vorbis)
    : _bytes(std::move(bytes)), _vorbis(vorbis) {
    stb_vorbis_info info = stb_vorbis_get_info(_vorbis);
    _channels = std::clamp(info.channels, 1, 2);
    _rate = int(info.sample_rate);
    _frames = stb_vorbis_stream_length_in_samples(_vorbis);
}

AudioStream::~AudioStream() { stb_vorbis_close(_vorbis); }

int AudioStream::Read(float* out, int frames, bool loop) {
    int written = 0;
    bool rewound = false; // a stream that gives nothing right after a rewind is empty
    while (written < frames) {
        // The decoder takes its room in floats but returns frames: 512 stereo frames are asked for
        // as 1024. It may give fewer than asked, hence the loop.
        int got = stb_vorbis_get_samples_float_interleaved(
            _vorbis, _channels, out + size_t(written) * size_t(_channels),
            (frames - written) * _channels);
        if (got > 0) {
            written += got;
            _decoded += size_t(got);
            rewound = false;
            continue;
        }
        // Without looping, the end of the data gives a short count, and the rest of `out` is left
        // untouched.
        if (!loop || rewound) break;
        stb_vorbis_seek_start(_vorbis);
        rewound = true;
    }
    return written;
}

void AudioStream::Seek(size_t frame) {
    // Positions past the end are cut to the stream's length before the value is narrowed to
    // unsigned.
    if (frame == 0)
        stb_vorbis_seek_start(_vorbis);
    else
        stb_vorbis_seek(_vorbis, unsigned(std::min(frame, _frames)));
}

} // namespace engine
