/*
 * Plays a movie on a sprite element. PlayMovie opens a Theora decoder through the file system and
 * creates a white texture of the clip's size wrapped in a one-frame animation. It also starts an
 * optional soundtrack from the music group. Each update moves clock_ on by dt and lets a
 * soundtrack more than kSoundtrackLead ahead pull the clock to its position. It then uploads
 * whatever frame the decoder gives for that time and rewinds a repeating clip that has finished.
 * Stop and Go pause and resume the soundtrack with the element.
 */
#include "framework/media/MovieElement.h"

#include "engine/Engine_Impl.h"
#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "framework/media/AudioManager.h"
#include "framework/media/TheoraVideoClip.h"
#include "render/Animation.h"
#include "render/Renderer.h"
#include "render/VideoTexture.h"

namespace wf {

namespace {

// A soundtrack further ahead than this pulls the picture along.
constexpr float kSoundtrackLead = 0.05f;

} // namespace

MovieElement::MovieElement()
{
    spriteFlags_ |= kHitTestBoundsOnly;
}

MovieElement::~MovieElement()
{
    if (playing_)
        ReleaseMovie();
}

ph::Pointer<VideoClip> MovieElement::OpenClip()
{
    ph::Pointer<ph::IInputStream> stream = ph::FileSystem::Instance()->OpenRead(videoName_, false);
    if (!stream) {
        PH_LOG(ph::kLogWarning) << "Can't open movie file: " << videoName_;
        return nullptr;
    }
    // The second argument is true only when a separate soundtrack file is named.
    ph::Pointer<VideoClip> clip = TheoraVideoClip::Create(stream.Get(), !audioName_.empty());
    if (!clip->IsValid()) {
        PH_LOG(ph::kLogError) << "Theora stream not found in file: " << videoName_;
        return nullptr;
    }
    return clip;
}

void MovieElement::PlayMovie(const ph::string& videoName, const ph::string& audioName)
{
    videoName_ = videoName;
    audioName_ = audioName;
    // A video name given now is opened by the next Rewind, which reads videoName_; both names take
    // effect at the next PlayMovie after StopMovie.
    if (playing_)
        return;
    clip_ = OpenClip();
    if (!clip_)
        return;

    int width = 0, height = 0;
    clip_->GetSize(width, height);
    pr::Renderer* renderer = pr::Renderer::Instance();
    videoTexture_ = renderer ? renderer->CreateWhiteTexture(width, height) : nullptr;
    if (!videoTexture_) {
        PH_LOG(ph::kLogError) << "Can't create the texture for movie: " << videoName_;
        // playing_ stays false, so StopMovie and the destructor have nothing to release.
        clip_ = nullptr;
        return;
    }
    ph::Pointer<pr::Animation> animation = ph::AdoptReference(new pr::Animation(
        videoTexture_.Get(), 1, 1.0f, 0.0f, 0.0f, float(width), float(height)));
    SetAnimation(animation.Get());

    if (!audioName_.empty()) {
        // The file name also serves as the track's name in the music group.
        soundtrack_ = AudioManager::Instance()->addMusic(audioName_, audioName_);
        if (soundtrack_) {
            soundtrack_->SetVolume(volume_);
            soundtrack_->SetLooping(false);
            soundtrack_->Play();
        }
    }
    soundtrackPaused_ = false;
    frameShown_ = false;
    clock_ = 0.0f;
    playing_ = true;
}

void MovieElement::StopMovie()
{
    if (!playing_)
        return;
    ReleaseMovie();
    playing_ = false;
}

void MovieElement::ReleaseMovie()
{
    videoTexture_ = nullptr;
    clip_ = nullptr;
    if (soundtrack_) {
        soundtrack_->Stop();
        soundtrack_ = nullptr;
    }
    soundtrackPaused_ = false;
}

void MovieElement::Rewind()
{
    // Rewinding opens a fresh decoder on the file rather than seeking the old one.
    ph::Pointer<VideoClip> clip = OpenClip();
    if (!clip) {
        // Logged once; the last frame stays.
        repeat_ = false;
        return;
    }
    // The texture keeps the last frame until the first one is due again.
    clip_ = clip;
    clock_ = 0.0f;
    frameShown_ = false;
    if (soundtrack_) {
        soundtrack_->Stop();
        soundtrack_->Play();
    }
}

bool MovieElement::update(float dt)
{
    if (dead_) {
        // Nothing plays on for an element that is gone from the scene.
        StopMovie();
        return false;
    }
    if (!playing_)
        return true;
    clock_ += dt;
    if (soundtrack_) {
        // Passing 0 s leaves the track's fades where they are; volume_ goes in as the group
        // volume, so the level heard is the track's volume times volume_.
        soundtrack_->Update(0.0f, volume_);
        const float position = soundtrack_->GetPosition();
        // Clock 2.00 with the soundtrack at 2.08: 0.08 exceeds 0.05, so the clock jumps to 2.08; a
        // soundtrack that lags never holds the picture back.
        if (position - clock_ > kSoundtrackLead)
            clock_ = position;
    }
    if (clip_) {
        // A null frame leaves the previous picture on the texture.
        if (ph::Pointer<VideoFrame> frame = clip_->GetFrameAt(clock_)) {
            videoTexture_->UploadVideoFrame(reinterpret_cast<const uint8_t*>(frame->GetData()));
            frameShown_ = true;
        }
        // A movie without frames is not opened again every frame.
        if (repeat_ && frameShown_ && clip_->IsFinished())
            Rewind();
    }
    return true;
}

void MovieElement::Draw()
{
    if (!videoTexture_)
        return;
    Engine_Impl* engine = Engine_Impl::Instance();
    Engine_Quad quad;
    if (engine && MakeQuad(quad))
        engine->Gfx_RenderVideoQuad(&quad, videoTexture_->GetHandle());
}

void MovieElement::Stop()
{
    Object::Stop();
    // Paused, not stopped: a stopped track would start again from its
    // beginning at Go, behind the picture.
    if (soundtrack_ && !soundtrackPaused_ && soundtrack_->IsPlaying()) {
        soundtrack_->Pause();
        soundtrackPaused_ = true;
    }
}

void MovieElement::Go()
{
    Object::Go();
    if (soundtrack_ && soundtrackPaused_) {
        soundtrackPaused_ = false;
        soundtrack_->Play();
    }
}

} // namespace wf
