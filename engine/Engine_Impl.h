#pragma once

#include "engine/Engine.h"
#include "engine/EngineWindowProcedure.h"
#include "engine/Engine_Target.h"
#include "engine/ResourcePack.h"
#include "engine/ResourceSearch.h"
#include "platform/GraphicsDevice.h"
#include "platform/Matrix4.h"
#include "platform/SharedLibrary.h"
#include "platform/Window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class Clock;
class EventSource;
struct WindowMessage;
} // namespace platform

// The engine core. One process-wide instance (Engine_Create); the window
// layer and the other engine parts also use the non-virtual members below.
//
// The operations live in several files: Engine_Impl.cpp (instance, states,
// log), EngineLoop.cpp (start-up, main loop, focus, full-screen toggle),
// EngineInput.cpp, EngineRandom.cpp, EngineIni.cpp, EngineGraphics.cpp,
// EngineResources.cpp and EngineSound.cpp.
class Engine_Impl final : public Engine {
public:
    // The live instance, or null; adds no reference.
    static Engine_Impl* Instance();

    // --- Engine ------------------------------------------------------------
    void Release() override;

    bool System_Initiate() override;
    void System_Shutdown() override;
    bool System_Start() override;
    const char* System_GetErrorMessage() override;
    void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    bool System_Launch(const char* target) override;
    void System_Snapshot(const char* fileName) override;

    void System_SetStateBool(Engine_BoolState state, bool value) override;
    void System_SetStateFunc(Engine_FuncState state, Engine_Callback value) override;
    void System_SetStateHwnd(Engine_HwndState state, platform::Window* value) override;
    void System_SetStateInt(Engine_IntState state, int32_t value) override;
    void System_SetStateString(Engine_StringState state, const char* value) override;
    bool System_GetStateBool(Engine_BoolState state) override;
    Engine_Callback System_GetStateFunc(Engine_FuncState state) override;
    platform::Window* System_GetStateHwnd(Engine_HwndState state) override;
    int32_t System_GetStateInt(Engine_IntState state) override;
    const char* System_GetStateString(Engine_StringState state) override;

    void* Resource_Load(const char* name, uint32_t* size) override;
    void Resource_Free(void* bytes) override;
    bool Resource_AttachPack(const char* packFile, const char* password) override;
    void Resource_RemovePack(const char* packFile) override;
    void Resource_RemoveAllPacks() override;
    const char* Resource_MakePath(const char* fileName) override;
    const char* Resource_EnumFiles(const char* wildcard) override;
    const char* Resource_EnumFolders(const char* wildcard) override;

    void Ini_SetInt(const char* section, const char* key, int32_t value) override;
    int32_t Ini_GetInt(const char* section, const char* key, int32_t defaultValue) override;
    void Ini_SetFloat(const char* section, const char* key, float value) override;
    float Ini_GetFloat(const char* section, const char* key, float defaultValue) override;
    void Ini_SetString(const char* section, const char* key, const char* value) override;
    const char* Ini_GetString(const char* section, const char* key,
                              const char* defaultValue) override;

    void Random_Seed(uint32_t seed) override;
    int32_t Random_Int(int32_t min, int32_t max) override;
    float Random_Float(float min, float max) override;

    float Timer_GetTime() override;
    float Timer_GetDelta() override;
    int32_t Timer_GetFPS() override;

    Engine_Effect Effect_Load(const char* fileNameOrData, uint32_t size) override;
    void Effect_Free(Engine_Effect effect) override;
    Engine_Channel Effect_Play(Engine_Effect effect) override;
    Engine_Channel Effect_PlayEx(Engine_Effect effect, int32_t volume, int32_t pan, float pitch,
                                 bool loop) override;
    Engine_Music Music_Load(const char* fileNameOrData, uint32_t size) override;
    void Music_Free(Engine_Music music) override;
    Engine_Channel Music_Play(Engine_Music music, bool loop, int32_t order, int32_t row) override;
    void Music_SetAmplification(Engine_Music music, int32_t amplification) override;
    int32_t Music_GetAmplification(Engine_Music music) override;
    int32_t Music_GetLength(Engine_Music music) override;
    void Music_SetPos(Engine_Music music, int32_t order, int32_t row) override;
    bool Music_GetPos(Engine_Music music, int32_t* order, int32_t* row) override;
    void Music_SetInstrVolume(Engine_Music music, int32_t instrument, int32_t volume) override;
    int32_t Music_GetInstrVolume(Engine_Music music, int32_t instrument) override;
    void Music_SetChannelVolume(Engine_Music music, int32_t channel, int32_t volume) override;
    int32_t Music_GetChannelVolume(Engine_Music music, int32_t channel) override;
    Engine_Stream Stream_Load(const char* fileNameOrData, uint32_t size) override;
    void Stream_Free(Engine_Stream stream) override;
    Engine_Channel Stream_Play(Engine_Stream stream, bool loop, int32_t volume) override;
    void Channel_SetPanning(Engine_Channel channel, int32_t pan) override;
    void Channel_SetVolume(Engine_Channel channel, int32_t volume) override;
    void Channel_SetPitch(Engine_Channel channel, float pitch) override;
    void Channel_Pause(Engine_Channel channel) override;
    void Channel_Resume(Engine_Channel channel) override;
    void Channel_Stop(Engine_Channel channel) override;
    void Channel_PauseAll() override;
    void Channel_ResumeAll() override;
    void Channel_StopAll() override;
    bool Channel_IsPlaying(Engine_Channel channel) override;
    float Channel_GetLength(Engine_Channel channel) override;
    float Channel_GetPos(Engine_Channel channel) override;
    void Channel_SetPos(Engine_Channel channel, float seconds) override;
    void Channel_SlideTo(Engine_Channel channel, float time, int32_t volume, int32_t pan,
                         float pitch) override;
    bool Channel_IsSliding(Engine_Channel channel) override;

    void Input_GetMousePos(float* x, float* y) override;
    void Input_SetMousePos(float x, float y) override;
    int32_t Input_GetMouseWheel() override;
    bool Input_IsMouseOver() override;
    bool Input_KeyDown(int32_t key) override;
    bool Input_KeyUp(int32_t key) override;
    bool Input_GetKeyState(int32_t key) override;
    const char* Input_GetKeyName(int32_t key) override;
    int32_t Input_GetKey() override;
    int32_t Input_GetChar() override;
    bool Input_GetEvent(Engine_InputEvent* event) override;
    void Input_SetSystemCursor(platform::Cursor* cursor) override;

    bool Gfx_BeginScene(Engine_Target* target) override;
    void Gfx_EndScene() override;
    void Gfx_Reserved1(int32_t) override;
    void Gfx_Reserved2(int32_t) override;
    void Gfx_Reserved3() override;
    void Gfx_Reserved4() override;
    void Gfx_Clear(uint32_t color) override;
    void Gfx_Reserved5() override;
    void Gfx_RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z) override;
    void Gfx_RenderTriple(const Engine_Triple* triple) override;
    void Gfx_RenderVideoQuad(const Engine_Quad* quad, Engine_Texture* videoTexture) override;
    void Gfx_RenderQuad(const Engine_Quad* quad) override;
    void Gfx_Reserved6(int32_t, int32_t, int32_t, int32_t, std::vector<float>,
                       std::vector<float>) override;
    void Gfx_Reserved7(int32_t, int32_t, int32_t) override;
    int32_t Gfx_Reserved8(int32_t, int32_t) override;
    void Gfx_QuadDoneHook() override;
    void Gfx_Reserved9(int32_t, int32_t, int32_t) override;
    Engine_Vertex* Gfx_StartBatch(PrimitiveType kind, Engine_Texture* tex, Engine_Texture* tex2,
                                  BlendFlags blend, int32_t* maxPrimitives) override;
    void Gfx_BeginGroup() override;
    void Gfx_EndGroup() override;
    void Gfx_FinishBatch(int32_t primitives) override;
    void Gfx_SetClipping(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void Gfx_SetTransform(float x, float y, float dx, float dy, float rotation, float hscale,
                          float vscale) override;
    Engine_Target* Target_Create(int32_t width, int32_t height, bool depthBuffer) override;
    void Target_Free(Engine_Target* target) override;
    Engine_Texture* Target_GetTexture(Engine_Target* target) override;
    Engine_Texture* Texture_Create(int32_t width, int32_t height) override;
    Engine_Texture* Texture_Load(const char* fileNameOrData, uint32_t size, bool mipmap) override;
    void Texture_Free(Engine_Texture* tex) override;
    int32_t Texture_GetWidth(Engine_Texture* tex, bool imageSize) override;
    int32_t Texture_GetHeight(Engine_Texture* tex, bool imageSize) override;
    uint32_t* Texture_Lock(Engine_Texture* tex, bool readOnly, int32_t left, int32_t top,
                           int32_t width, int32_t height) override;
    void Texture_Unlock(Engine_Texture* tex) override;

    // --- System: for the window layer ---------------------------------------

    // Logs the text (engine log) and keeps it as the error text.
    void System_PostError(const char* text);
    // Stores the active flag and calls the focus-gained or focus-lost callback.
    void System_FocusChange(bool active);
    // Asks the before-toggle callback, flips ENGINE_WINDOWED, calls the
    // after-toggle callback. False when the callback refused.
    bool System_ToggleFullscreen();
    void System_UpdatePowerStatus();

    // The window made by the window layer becomes the engine window
    // (ENGINE_HWND); the engine destroys it in System_Shutdown.
    void System_AdoptWindow(std::unique_ptr<platform::Window> window);
    // Window placement: the client area in windowed mode and the area full
    // screen covers.
    void System_SetWindowPlacement(const platform::WindowRect& windowed,
                                   const platform::WindowRect& fullScreen);
    const platform::WindowRect& System_GetWindowedRect() const { return windowedRect_; }
    const platform::WindowRect& System_GetFullScreenRect() const { return fullScreenRect_; }
    // Time 0, frame and frames-per-second windows start now, counters 0.
    void System_ResetClock();

    bool System_IsActive() const { return active_; }
    void System_SetActive(bool active) { active_ = active; }
    // The window became active or inactive (minimising counts as inactive):
    // focus callbacks, and the deferred return to full screen.
    void System_HandleActivation(bool active);
    // A paint request: the render callback draws the window in windowed mode
    // once a device exists; before that the window is painted black.
    void System_PaintWindow(platform::Window& window);
    // Set by the keyboard hook after it left full screen for the system's
    // window switcher; cleared by System_ToggleFullscreen.
    void System_SetFullScreenReturnPending(bool pending) { fullScreenReturnPending_ = pending; }
    bool System_IsFullScreenReturnPending() const { return fullScreenReturnPending_; }
    float System_GetFullScreenReturnTime() const { return fullScreenReturnTime_; }

    // Messages come from here and the clock is read here. Tests give their
    // own; null puts the system's back. Not owned.
    void System_SetPlatform(platform::Clock* clock, platform::EventSource* events);
    platform::EventSource& System_GetEventSource() { return *events_; }

    // --- Input: for the window procedures ----------------------------------

    // After the window exists: tracked position from the pointer, keys clear.
    void Input_Init();
    // Queues one event. key: virtual key, button code, or the wheel steps for
    // ENGINE_INPUT_MOUSEWHEEL; x = -1 takes the tracked position; chr is the
    // character the key produced (the message's). Modifier flags are added
    // from the keyboard state of the message being handled.
    void Input_BuildEvent(int key, int type, int scanCode, int flags, int x, int y, int chr = 0);
    void Input_UpdateMouseOver();
    void Input_ClearQueue();
    // Cursor choice as the pointer moves over the window: hidden while the
    // engine is active, the pointer over the client area and ENGINE_HIDEMOUSE
    // on; the system cursor otherwise.
    void Input_ApplyCursor(bool overClientArea);
    // The same for a pointer position in picture pixels (Window::ToPicture).
    void Input_ApplyCursorAt(const platform::Window& window, int x, int y);

    // --- Graphics part (filled by the device) -------------------------------

    bool Gfx_Init();
    void Gfx_Done();
    bool Gfx_Restore();
    void Gfx_Resize(int width, int height);
    // The device layer exists (the window procedure's gate for focus changes
    // and painting).
    bool Gfx_HasInterface() const;
    bool Gfx_HasDevice() const;
    bool Gfx_IsSceneOpen() const;
    // Run-time switches that a device must follow: ENGINE_WINDOWED with a
    // device and a changed value; ENGINE_FPS crossing between negative and
    // zero-or-positive; ENGINE_TEXTUREFILTER and ENGINE_TEXTURECLAMP.
    void Gfx_SwitchWindowed(bool windowed);
    void Gfx_SwitchPresentation(int32_t framesPerSecond);
    void Gfx_ApplyTextureFilter();
    void Gfx_ApplyTextureClamp();
    // Places the window for the current mode (windowed or full screen).
    void Window_Adjust();

    // Device objects after creation and after every reset: render targets,
    // vertex and index buffers, fixed states, an empty batch.
    bool Gfx_InitLost();
    void Gfx_SetProjectionMatrix(int width, int height);
    // Draws what is queued; at the end of the scene the batch is closed.
    void Gfx_RenderBatch(bool endOfScene);
    void Gfx_SetBlendMode(int32_t blend);
    static int32_t Gfx_FormatId(platform::PixelFormat format);

    // Makes the graphics device in Gfx_Init; tests and benchmarks give one
    // that needs no GL. An empty factory puts the OpenGL device back.
    using DeviceFactory = std::function<std::unique_ptr<platform::GraphicsDevice>(
        platform::Window* window, const platform::PresentationSettings& settings,
        std::string* error)>;
    void Gfx_SetDeviceFactory(DeviceFactory factory) { deviceFactory_ = std::move(factory); }
    // The device while one exists (for the render layer and tests); its
    // textures are the engine's texture handles (Gfx_TextureHandle).
    platform::GraphicsDevice* Gfx_GetDevice() const { return device_.get(); }
    static Engine_Texture* Gfx_TextureHandle(platform::GpuTexture* texture)
    {
        return reinterpret_cast<Engine_Texture*>(texture);
    }
    static platform::GpuTexture* Gfx_DeviceTexture(Engine_Texture* handle)
    {
        return reinterpret_cast<platform::GpuTexture*>(handle);
    }

    // --- Sound and resources parts -----------------------------------------

    bool Sound_Init();
    void Sound_Done();
    bool Sound_IsLoaded() const;
    void Sound_ApplyVolume(Engine_IntState state);
    // Ends a running file search (Resource_EnumFiles / Resource_EnumFolders).
    void Resource_EndSearch();

private:
    friend Engine* Engine_Create();

    Engine_Impl();
    ~Engine_Impl();

    void Dispatch(const platform::WindowMessage& message);
    void ApplyIcon();

    // A texture about to go: the pending batch is drawn with it, then no
    // stage keeps it.
    void Gfx_ReleaseTextureBinding(Engine_Texture* texture);
    // Stage 1's coordinate transform from the quad's texture sizes.
    void Gfx_SetSecondTextureTransform(const Engine_Quad& quad);
    void Gfx_BindTextures(Engine_Texture* tex, Engine_Texture* tex2);

    static Engine_Impl* instance_;
    static int references_;

    std::unique_ptr<platform::Window> window_;
    bool active_ = false;
    std::string errorText_;
    std::string programFolder_;

    // Callbacks: frame, render, focus lost, focus gained, graphics restored,
    // exit, after toggle, before toggle.
    Engine_Callback frameFunc_ = nullptr;
    Engine_Callback renderFunc_ = nullptr;
    Engine_Callback focusLostFunc_ = nullptr;
    Engine_Callback focusGainFunc_ = nullptr;
    Engine_Callback gfxRestoreFunc_ = nullptr;
    Engine_Callback exitFunc_ = nullptr;
    Engine_Callback afterToggleFunc_ = nullptr;
    Engine_Callback beforeToggleFunc_ = nullptr;

    std::string iconName_;
    bool hasIcon_ = false;
    std::string title_ = "Engine";
    int32_t screenWidth_ = 800;
    int32_t screenHeight_ = 600;
    int32_t screenBpp_ = 32;
    bool windowed_ = false;
    bool zBuffer_ = false;
    bool textureFilter_ = true;
    std::string iniFile_;
    std::string logFile_;
    bool useSound_ = true;
    int32_t sampleRate_ = 44100;
    int32_t fxVolume_ = 100;
    int32_t musicVolume_ = 100;
    int32_t streamVolume_ = 100;
    int32_t framesPerSecondState_ = 0;
    bool hideMouse_ = true;
    bool dontSuspend_ = false;
    platform::Window* parentWindow_ = nullptr; // not owned; set by the caller before start-up
    platform::Cursor* systemCursor_;           // not owned; process-wide cursors
    bool textureClamp_ = false;
    int32_t powerStatus_ = -2;

    platform::WindowRect windowedRect_;
    platform::WindowRect fullScreenRect_;
    EngineWindowProcedure ownProcedure_;

    // Graphics part.
    struct TextureRecord {
        std::unique_ptr<platform::GpuTexture> texture;
        // Texture_Load lists its textures with the picture's size.
        bool listed = false;
        int32_t imageWidth = 0;
        int32_t imageHeight = 0;
    };

    bool gfxStarted_ = false;
    DeviceFactory deviceFactory_;
    platform::PresentationSettings windowedPresentation_;
    platform::PresentationSettings fullScreenPresentation_;
    platform::PresentationSettings* presentation_ = nullptr; // one of the two above
    std::unique_ptr<platform::GraphicsDevice> device_;
    std::unique_ptr<platform::GpuBuffer> vertexBuffer_;
    std::unique_ptr<platform::GpuBuffer> indexBuffer_;
    platform::Matrix4 view_ = platform::Matrix4::Identity();
    platform::Matrix4 projection_ = platform::Matrix4::Identity();
    std::vector<std::unique_ptr<Engine_Target>> targets_;
    Engine_Target* currentTarget_ = nullptr; // null: the screen
    // Every texture made through Texture_Create and Texture_Load.
    std::unordered_map<platform::GpuTexture*, TextureRecord> textures_;
    // The locked vertex buffer: non-null exactly while a scene is open.
    Engine_Vertex* vertices_ = nullptr;
    int32_t primitiveCount_ = 0;
    int32_t primitiveKind_ = PRIM_QUADS;
    int32_t currentBlend_ = -1;
    Engine_Texture* currentTexture_ = nullptr;
    Engine_Texture* currentTexture2_ = nullptr;
    // The clip rectangle left nothing of the target: batches are dropped
    // until the clipping changes.
    bool clipEmpty_ = false;
    // What the blend modes leave to the previous mode.
    platform::BlendFactor blendTarget_ = platform::BlendFactor::InverseSourceAlpha;
    bool stage1ModulatesAlpha_ = false;

    // Input.
    int32_t lastKey_ = 0;
    int32_t lastChar_ = 0;
    int32_t wheel_ = 0;
    float mouseX_ = 0.0f;
    float mouseY_ = 0.0f;
    bool mouseOver_ = false;
    bool captured_ = false;
    uint8_t keys_[256] = {}; // bit 0 went down this frame, bit 1 went up this frame
    // The frame's events, oldest first from queueHead_. The storage is kept
    // from frame to frame.
    std::vector<Engine_InputEvent> queue_;
    size_t queueHead_ = 0;
    uint32_t messageModifiers_ = 0; // keyboard state of the message being handled

    // Resources.
    std::string pathBuffer_;
    std::vector<ResourcePack> packs_; // newest first
    std::unique_ptr<ResourceSearch> search_;

    // Sound: the library, null while not loaded.
    std::unique_ptr<platform::SharedLibrary> soundLibrary_;

    // Ini.
    std::string iniBuffer_;

    // Timing.
    platform::Clock* clock_;
    platform::EventSource* events_;
    float time_ = 0.0f;
    float delta_ = 0.0f;
    uint32_t fixedDelta_ = 0;
    int32_t fps_ = 0;
    uint32_t frameStart_ = 0;
    uint32_t fpsWindowStart_ = 0;
    uint32_t elapsed_ = 0;
    int32_t frameCounter_ = 0;
    bool adaptiveDelay_ = false;
    uint32_t extraDelay_ = 0;
    int32_t loopDepth_ = 0;
    bool fullScreenReturnPending_ = false;
    float fullScreenReturnTime_ = -1.0f;
    float smoothedFrameMs_ = 0.0f; // the adaptive delay's running average
};

// Fills the window's client area with black (before the first frame and
// while there is nothing to draw).
void PaintWindowBlack(platform::Window* window);
