// AudioStream: an Ogg Vorbis file decoded a block at a time while it plays, so a long track costs
// its compressed bytes in memory and a little decoding per mixed block, never a whole decode.
// Reads run on the audio thread (under the device lock); opening runs on the main thread.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace engine {

using AudioBytes = std::shared_ptr<const std::vector<unsigned char>>;

class AudioStream {
public:
    // nullptr, with `error` saying why, when the bytes are not readable Ogg Vorbis.
    static std::unique_ptr<AudioStream> Open(AudioBytes bytes, std::string& error);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    int Channels() const { return _channels; } // 1 or 2 (more are mixed down to 2)
    int SampleRate() const { return _rate; }
    size_t Frames() const { return _frames; }

    // Writes up to `frames` interleaved frames into `out`. With `loop` the frame after the last
    // is the first again, so a looping read always fills `out`; otherwise fewer frames are
    // written only at the end of the stream (0 once it has ended).
    int Read(float* out, int frames, bool loop);
    // Goes on from `frame` (past the end: at the end).
    void Seek(size_t frame);
    // Frames decoded since opening: what playing has cost so far.
    size_t DecodedFrames() const { return _decoded; }

private:
    AudioStream(AudioBytes bytes, stb_vorbis* vorbis);
    AudioBytes _bytes; // the decoder reads from them
    stb_vorbis* _vorbis;
    int _channels = 1;
    int _rate = 0;
    size_t _frames = 0;
    size_t _decoded = 0;
};

} // namespace engine
