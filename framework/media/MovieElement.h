#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "framework/SpriteElement.h"
#include "framework/media/AudioTrack.h"
#include "framework/media/VideoClip.h"

namespace pr {
class VideoTexture;
} // namespace pr

namespace wf {

// A sprite element that plays an Ogg Theora movie on a video texture, with
// an optional separate soundtrack played as music through the audio manager.
// The picture is white until the first frame is due; the playback clock
// follows the soundtrack when the soundtrack runs ahead. Hit tests use the
// bounds only.
class MovieElement : public SpriteElement {
public:
    MovieElement();
    // Stops the soundtrack and frees the decoder.
    ~MovieElement() override;

    // Opens the video (relative to the program's folder) and the soundtrack
    // (an empty name: none) and starts both. While a movie plays, only the
    // names are stored.
    void PlayMovie(const ph::string& videoName, const ph::string& audioName);
    void StopMovie();
    // True from a successful PlayMovie until StopMovie, also after the last
    // frame (which stays shown).
    bool IsPlaying() const { return playing_; }
    // A repeating movie starts again from its beginning, soundtrack
    // included, once its last frame has been shown. A file that can no
    // longer be opened ends the repeating.
    void SetRepeat(bool repeat) { repeat_ = repeat; }
    // The soundtrack's volume (0 to 1): its own volume from the next
    // PlayMovie, its group volume from the next update.
    void setVolume(float volume) { volume_ = volume; }

    bool update(float dt) override;
    void Draw() override;
    // Pauses the picture and the soundtrack where they are.
    void Stop() override;
    // Goes on from where Stop left both.
    void Go() override;

    float GetClock() const { return clock_; }
    bool GetRepeat() const { return repeat_; }
    float GetVolume() const { return volume_; }
    ph::string GetVideoName() const { return videoName_; }
    ph::string GetAudioName() const { return audioName_; }
    VideoClip* GetClip() const { return clip_.Get(); }
    AudioTrack* GetSoundtrack() const { return soundtrack_.Get(); }
    pr::VideoTexture* GetVideoTexture() const { return videoTexture_.Get(); }

private:
    // The decoder for the video file, or null after the failure's log line.
    ph::Pointer<VideoClip> OpenClip();
    // Drops the texture and the decoder, stops and drops the soundtrack.
    void ReleaseMovie();
    // Starts a finished movie again from its first frame.
    void Rewind();

    ph::Pointer<pr::VideoTexture> videoTexture_;
    ph::Pointer<AudioTrack> soundtrack_;
    ph::Pointer<VideoClip> clip_;
    bool playing_ = false;
    bool repeat_ = false;
    // Set by Stop when it paused a playing soundtrack, for Go to resume.
    bool soundtrackPaused_ = false;
    // A frame of the current clip has been shown.
    bool frameShown_ = false;
    ph::string videoName_;
    ph::string audioName_;
    float clock_ = 0.0f;
    float volume_ = 0.0f;
};

} // namespace wf
