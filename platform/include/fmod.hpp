// FMOD Ex subset: one streamed track on one channel, its clock and its spectrum.
#pragma once

// FMOD_OK is 0 and every error is nonzero, so success is tested as result == FMOD_OK. The error
// values are explicit and leave gaps.
typedef enum {
    FMOD_OK = 0,
    FMOD_ERR_CHANNEL_STOLEN = 3,
    FMOD_ERR_FILE_BAD = 19,
    FMOD_ERR_FILE_NOTFOUND = 23,
    FMOD_ERR_FORMAT = 25,
    FMOD_ERR_INITIALIZATION = 32,
    FMOD_ERR_INVALID_HANDLE = 36,
    FMOD_ERR_INVALID_PARAM = 37,
    FMOD_ERR_OUTPUT_INIT = 60,
    FMOD_ERR_UNINITIALIZED = 75,
} FMOD_RESULT;

typedef unsigned int FMOD_MODE;
typedef unsigned int FMOD_TIMEUNIT;
typedef unsigned int FMOD_INITFLAGS;

// Mode bits combine with '|'. For example, FMOD_2D|FMOD_CREATESTREAM is 0x88, a 2D sound decoded
// while it plays rather than loaded whole.
#define FMOD_DEFAULT 0x00000000
#define FMOD_LOOP_OFF 0x00000001
#define FMOD_2D 0x00000008
#define FMOD_3D 0x00000010
#define FMOD_SOFTWARE 0x00000040
#define FMOD_CREATESTREAM 0x00000080

#define FMOD_INIT_NORMAL 0x00000000
#define FMOD_TIMEUNIT_MS 0x00000001

typedef enum {
    // Passed as channelId: FREE lets playSound pick an unused channel, while REUSE plays again on
    // the channel already in *channel.
    FMOD_CHANNEL_FREE = -1,
    FMOD_CHANNEL_REUSE = -2,
} FMOD_CHANNELINDEX;

// The values after the first count up from 0, so BLACKMANHARRIS is 5.
typedef enum {
    FMOD_DSP_FFT_WINDOW_RECT = 0,
    FMOD_DSP_FFT_WINDOW_TRIANGLE,
    FMOD_DSP_FFT_WINDOW_HAMMING,
    FMOD_DSP_FFT_WINDOW_HANNING,
    FMOD_DSP_FFT_WINDOW_BLACKMAN,
    FMOD_DSP_FFT_WINDOW_BLACKMANHARRIS,
} FMOD_DSP_FFT_WINDOW;

struct FMOD_CREATESOUNDEXINFO;

namespace FMOD {

class Sound;
class Channel;

// Created by System_Create and freed by release(), not delete. init runs before createStream or
// playSound, and update is called regularly while sounds play.
class System {
public:
    virtual ~System() = default;
    virtual FMOD_RESULT init(int maxChannels, FMOD_INITFLAGS flags, void* extraDriverData) = 0;
    virtual FMOD_RESULT createStream(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exInfo,
                                     Sound** sound) = 0;
    virtual FMOD_RESULT playSound(FMOD_CHANNELINDEX channelId, Sound* sound, bool paused, Channel** channel) = 0;
    virtual FMOD_RESULT update() = 0;
    virtual FMOD_RESULT release() = 0;
};

class Sound {
public:
    virtual ~Sound() = default;
    // With FMOD_TIMEUNIT_MS the length, like a channel's position, is in milliseconds.
    virtual FMOD_RESULT getLength(unsigned int* length, FMOD_TIMEUNIT unit) = 0;
    virtual FMOD_RESULT release() = 0;
};

class Channel {
public:
    virtual ~Channel() = default;
    virtual FMOD_RESULT getPosition(unsigned int* position, FMOD_TIMEUNIT unit) = 0;
    virtual FMOD_RESULT setPosition(unsigned int position, FMOD_TIMEUNIT unit) = 0;
    virtual FMOD_RESULT setPaused(bool paused) = 0;
    virtual FMOD_RESULT getPaused(bool* paused) = 0;
    virtual FMOD_RESULT getMute(bool* mute) = 0;
    virtual FMOD_RESULT setMute(bool mute) = 0;
    virtual FMOD_RESULT isPlaying(bool* playing) = 0;
    // Writes numValues floats into spectrumArray; channelOffset picks which channel of the sound
    // is analysed.
    virtual FMOD_RESULT getSpectrum(float* spectrumArray, int numValues, int channelOffset,
                                    FMOD_DSP_FFT_WINDOW windowType) = 0;
};

FMOD_RESULT System_Create(System** system);

}  // namespace FMOD

// The C-style name of System_Create.
FMOD_RESULT FMOD_System_Create(FMOD::System** system);
