#pragma once

// The engine core's public face: one process-wide instance reached through
// the abstract interface Engine. Everything above the engine configures it
// through numbered states and calls the operations below; the virtual
// operations are declared in a fixed order that callers may rely on.

#include <cstdint>
#include <vector>

namespace platform {
class Window;
class Cursor;
} // namespace platform

// ---------------------------------------------------------------------------
// Handles

// Textures and render targets are owned by the engine; callers hold these
// opaque handles and give them back through Texture_Free / Target_Free.
struct Engine_Texture;
struct Engine_Target;

// Sound handles are plain 32-bit values; 0 means none.
using Engine_Effect = uint32_t;
using Engine_Music = uint32_t;
using Engine_Stream = uint32_t;
using Engine_Channel = uint32_t;

// A callback state: no arguments, a bool result whose meaning depends on the
// state (the frame function ends the main loop by returning true).
using Engine_Callback = bool (*)();

// ---------------------------------------------------------------------------
// States. Each kind is set and read through its own typed pair of
// operations; a number of another kind, or one not listed, is ignored on set
// and reads as false, null or 0.

enum Engine_BoolState {
    ENGINE_WINDOWED = 1,
    ENGINE_ZBUFFER = 2,
    ENGINE_TEXTUREFILTER = 3,
    ENGINE_USESOUND = 4,
    ENGINE_DONTSUSPEND = 5,
    ENGINE_HIDEMOUSE = 6,
    ENGINE_UNUSEDBOOL7 = 7, // accepted and ignored
    ENGINE_TEXTURECLAMP = 51,
    ENGINE_ADAPTIVEDELAY = 52,
};

enum Engine_FuncState {
    ENGINE_FRAMEFUNC = 8,
    ENGINE_RENDERFUNC = 9,
    ENGINE_FOCUSLOSTFUNC = 10,
    ENGINE_FOCUSGAINFUNC = 11,
    ENGINE_GFXRESTOREFUNC = 12,
    ENGINE_EXITFUNC = 13,
    ENGINE_AFTERTOGGLEFUNC = 14,
    ENGINE_BEFORETOGGLEFUNC = 53,
};

enum Engine_HwndState {
    ENGINE_HWND = 15,       // read only: the engine window
    ENGINE_HWNDPARENT = 16, // taken only while no window exists
};

enum Engine_IntState {
    ENGINE_SCREENWIDTH = 17,
    ENGINE_SCREENHEIGHT = 18,
    ENGINE_SCREENBPP = 19,
    ENGINE_SAMPLERATE = 20,
    ENGINE_FXVOLUME = 21,
    ENGINE_MUSVOLUME = 22,
    ENGINE_STREAMVOLUME = 23,
    ENGINE_FPS = 24,         // -1: vertical sync; n >= 1: fixed frame time 1000/n ms
    ENGINE_POWERSTATUS = 25, // read only: -1 mains, -2 unknown, else battery percent
};

enum Engine_StringState {
    ENGINE_ICON = 26,
    ENGINE_TITLE = 27,
    ENGINE_INIFILE = 28,
    ENGINE_LOGFILE = 29,
    ENGINE_APPPATH = 30,
};

// ENGINE_FPS value that presents on the vertical sync.
constexpr int ENGINE_FPS_VSYNC = -1;

// ---------------------------------------------------------------------------
// Input

enum Engine_InputType {
    ENGINE_INPUT_KEYDOWN = 1,
    ENGINE_INPUT_KEYUP = 2,
    ENGINE_INPUT_MBUTTONDOWN = 3,
    ENGINE_INPUT_MBUTTONUP = 4,
    ENGINE_INPUT_MOUSEMOVE = 5,
    ENGINE_INPUT_MOUSEWHEEL = 6,
};

enum Engine_InputFlags {
    ENGINE_INPUT_SHIFT = 0x01,
    ENGINE_INPUT_CTRL = 0x02,
    ENGINE_INPUT_ALT = 0x04,
    ENGINE_INPUT_CAPSLOCK = 0x08,
    ENGINE_INPUT_SCROLLLOCK = 0x10,
    ENGINE_INPUT_NUMLOCK = 0x20,
    ENGINE_INPUT_REPEAT = 0x40, // auto-repeated key press, or a double click
};

// One queued input event (seven 32-bit fields).
struct Engine_InputEvent {
    int32_t type;  // Engine_InputType
    int32_t key;   // virtual-key code (keys), button code 1/2/4 (buttons), else 0
    int32_t flags; // Engine_InputFlags
    int32_t chr;   // character the key produced (Unicode code point), 0 when none
    int32_t wheel; // wheel steps, positive away from the user (wheel events)
    float x;       // mouse position in client pixels
    float y;
};

// Virtual-key codes: the numbering scripts see for keys and mouse buttons.
// Digits and letters are their ASCII codes ('0'..'9', 'A'..'Z').
enum Engine_KeyCode {
    ENGINE_KEY_LBUTTON = 0x01,
    ENGINE_KEY_RBUTTON = 0x02,
    ENGINE_KEY_MBUTTON = 0x04,
    ENGINE_KEY_BACKSPACE = 0x08,
    ENGINE_KEY_TAB = 0x09,
    ENGINE_KEY_CLEAR = 0x0C,
    ENGINE_KEY_ENTER = 0x0D,
    ENGINE_KEY_SHIFT = 0x10,
    ENGINE_KEY_CTRL = 0x11,
    ENGINE_KEY_ALT = 0x12,
    ENGINE_KEY_PAUSE = 0x13,
    ENGINE_KEY_CAPSLOCK = 0x14,
    ENGINE_KEY_ESCAPE = 0x1B,
    ENGINE_KEY_SPACE = 0x20,
    ENGINE_KEY_PGUP = 0x21,
    ENGINE_KEY_PGDN = 0x22,
    ENGINE_KEY_END = 0x23,
    ENGINE_KEY_HOME = 0x24,
    ENGINE_KEY_LEFT = 0x25,
    ENGINE_KEY_UP = 0x26,
    ENGINE_KEY_RIGHT = 0x27,
    ENGINE_KEY_DOWN = 0x28,
    ENGINE_KEY_PRINTSCREEN = 0x2C,
    ENGINE_KEY_INSERT = 0x2D,
    ENGINE_KEY_DELETE = 0x2E,
    ENGINE_KEY_0 = 0x30,
    ENGINE_KEY_9 = 0x39,
    ENGINE_KEY_A = 0x41,
    ENGINE_KEY_Z = 0x5A,
    ENGINE_KEY_LWIN = 0x5B,
    ENGINE_KEY_RWIN = 0x5C,
    ENGINE_KEY_APPS = 0x5D,
    ENGINE_KEY_NUMPAD0 = 0x60,
    ENGINE_KEY_NUMPAD9 = 0x69,
    ENGINE_KEY_MULTIPLY = 0x6A,
    ENGINE_KEY_ADD = 0x6B,
    ENGINE_KEY_SUBTRACT = 0x6D,
    ENGINE_KEY_DECIMAL = 0x6E,
    ENGINE_KEY_DIVIDE = 0x6F,
    ENGINE_KEY_F1 = 0x70,
    ENGINE_KEY_F4 = 0x73,
    ENGINE_KEY_F10 = 0x79,
    ENGINE_KEY_F12 = 0x7B,
    ENGINE_KEY_NUMLOCK = 0x90,
    ENGINE_KEY_SCROLLLOCK = 0x91,
    ENGINE_KEY_SEMICOLON = 0xBA,
    ENGINE_KEY_EQUALS = 0xBB,
    ENGINE_KEY_COMMA = 0xBC,
    ENGINE_KEY_MINUS = 0xBD,
    ENGINE_KEY_PERIOD = 0xBE,
    ENGINE_KEY_SLASH = 0xBF,
    ENGINE_KEY_GRAVE = 0xC0,
    ENGINE_KEY_LBRACKET = 0xDB,
    ENGINE_KEY_BACKSLASH = 0xDC,
    ENGINE_KEY_RBRACKET = 0xDD,
    ENGINE_KEY_APOSTROPHE = 0xDE,
};

// ---------------------------------------------------------------------------
// Graphics

enum PrimitiveType {
    PRIM_LINES = 2,
    PRIM_TRIPLES = 3,
    PRIM_QUADS = 4,
};

enum BlendFlags {
    BLEND_ADD_COLOR = 0x1,  // stage-0 colour = texture + vertex colour
    BLEND_ALPHA = 0x2,      // alpha blending (clear: additive)
    BLEND_WRITE_Z = 0x4,
    BLEND_CUSTOM = 0x8,     // the factor bits below choose source and destination
    BLEND_SRC_ZERO = 0x10,
    BLEND_SRC_ONE = 0x20,
    BLEND_SRC_SRCCOLOR = 0x40,
    BLEND_SRC_INVSRCCOLOR = 0x80,
    BLEND_SRC_SRCALPHA = 0x100,
    BLEND_SRC_INVSRCALPHA = 0x200,
    BLEND_SRC_DESTALPHA = 0x400,
    BLEND_SRC_INVDESTALPHA = 0x800,
    BLEND_SRC_DESTCOLOR = 0x1000,
    BLEND_SRC_INVDESTCOLOR = 0x2000,
    BLEND_DST_ZERO = 0x4000,
    BLEND_DST_ONE = 0x8000,
    BLEND_DST_SRCCOLOR = 0x10000,
    BLEND_DST_INVSRCCOLOR = 0x20000,
    BLEND_DST_SRCALPHA = 0x40000,
    BLEND_DST_INVSRCALPHA = 0x80000,
    BLEND_DST_DESTALPHA = 0x100000,
    BLEND_DST_INVDESTALPHA = 0x200000,
    BLEND_DST_DESTCOLOR = 0x400000,
    BLEND_DST_INVDESTCOLOR = 0x800000,
};

// One vertex: screen position, depth, ARGB colour, two texture-coordinate
// pairs (32 bytes).
struct Engine_Vertex {
    float x, y;
    float z;
    uint32_t col;
    float tx, ty;
    float tx2, ty2;
};

// Four corners (top-left, top-right, bottom-right, bottom-left) with their
// textures and blend mode. Everything drawn reaches the screen as one of these.
struct Engine_Quad {
    Engine_Quad()
        : v{}, tex(nullptr), blend(BLEND_ALPHA), tex2(nullptr), offset2x(0.0f), offset2y(0.0f),
          scale2x(1.0f), scale2y(1.0f)
    {
    }

    Engine_Vertex v[4];
    Engine_Texture* tex;
    int32_t blend; // BlendFlags; every caller sets it
    Engine_Texture* tex2;
    float offset2x, offset2y; // subtracted from the second texture's coordinates
    float scale2x, scale2y;   // divisors of the second texture's coordinate scale
};

struct Engine_Triple {
    Engine_Vertex v[3];
    Engine_Texture* tex;
    int32_t blend; // BlendFlags
};

// ---------------------------------------------------------------------------
// The interface. Engine_Create returns the process-wide instance with one more
// reference; Release gives one back, and the last one shuts everything down.

class Engine {
public:
    virtual void Release() = 0;

    virtual bool System_Initiate() = 0;
    virtual void System_Shutdown() = 0;
    virtual bool System_Start() = 0;
    virtual const char* System_GetErrorMessage() = 0;
    virtual void System_Log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual bool System_Launch(const char* target) = 0;
    virtual void System_Snapshot(const char* fileName = nullptr) = 0;

    virtual void System_SetStateBool(Engine_BoolState state, bool value) = 0;
    virtual void System_SetStateFunc(Engine_FuncState state, Engine_Callback value) = 0;
    virtual void System_SetStateHwnd(Engine_HwndState state, platform::Window* value) = 0;
    virtual void System_SetStateInt(Engine_IntState state, int32_t value) = 0;
    virtual void System_SetStateString(Engine_StringState state, const char* value) = 0;
    virtual bool System_GetStateBool(Engine_BoolState state) = 0;
    virtual Engine_Callback System_GetStateFunc(Engine_FuncState state) = 0;
    virtual platform::Window* System_GetStateHwnd(Engine_HwndState state) = 0;
    virtual int32_t System_GetStateInt(Engine_IntState state) = 0;
    virtual const char* System_GetStateString(Engine_StringState state) = 0;

    // Resources. Resource_Load returns malloc-owned bytes given back through
    // Resource_Free; the text results live in engine buffers that the next
    // call of the same operation overwrites.
    virtual void* Resource_Load(const char* name, uint32_t* size = nullptr) = 0;
    virtual void Resource_Free(void* bytes) = 0;
    virtual bool Resource_AttachPack(const char* packFile, const char* password = nullptr) = 0;
    virtual void Resource_RemovePack(const char* packFile) = 0;
    virtual void Resource_RemoveAllPacks() = 0;
    virtual const char* Resource_MakePath(const char* fileName = nullptr) = 0;
    virtual const char* Resource_EnumFiles(const char* wildcard = nullptr) = 0;
    virtual const char* Resource_EnumFolders(const char* wildcard = nullptr) = 0;

    // Ini file of ENGINE_INIFILE; without one, reads give the default and
    // writes do nothing. Ini_GetString's result is overwritten by the next call.
    virtual void Ini_SetInt(const char* section, const char* key, int32_t value) = 0;
    virtual int32_t Ini_GetInt(const char* section, const char* key, int32_t defaultValue) = 0;
    virtual void Ini_SetFloat(const char* section, const char* key, float value) = 0;
    virtual float Ini_GetFloat(const char* section, const char* key, float defaultValue) = 0;
    virtual void Ini_SetString(const char* section, const char* key, const char* value) = 0;
    virtual const char* Ini_GetString(const char* section, const char* key,
                                      const char* defaultValue) = 0;

    virtual void Random_Seed(uint32_t seed = 0) = 0; // 0: seed from the millisecond clock
    virtual int32_t Random_Int(int32_t min, int32_t max) = 0;
    virtual float Random_Float(float min, float max) = 0;

    virtual float Timer_GetTime() = 0; // sum of the frame deltas, in seconds
    virtual float Timer_GetDelta() = 0;
    virtual int32_t Timer_GetFPS() = 0;

    // Sound (dormant in these programs: with no sound library loaded every
    // operation does nothing and answers 0, null or -1).
    virtual Engine_Effect Effect_Load(const char* fileNameOrData, uint32_t size = 0) = 0;
    virtual void Effect_Free(Engine_Effect effect) = 0;
    virtual Engine_Channel Effect_Play(Engine_Effect effect) = 0;
    virtual Engine_Channel Effect_PlayEx(Engine_Effect effect, int32_t volume = 100,
                                         int32_t pan = 0, float pitch = 1.0f,
                                         bool loop = false) = 0;

    virtual Engine_Music Music_Load(const char* fileNameOrData, uint32_t size = 0) = 0;
    virtual void Music_Free(Engine_Music music) = 0;
    // order and row -1 keep the current position.
    virtual Engine_Channel Music_Play(Engine_Music music, bool loop, int32_t order = -1,
                                      int32_t row = -1) = 0;
    virtual void Music_SetAmplification(Engine_Music music, int32_t amplification) = 0;
    virtual int32_t Music_GetAmplification(Engine_Music music) = 0;
    virtual int32_t Music_GetLength(Engine_Music music) = 0;
    virtual void Music_SetPos(Engine_Music music, int32_t order, int32_t row) = 0;
    virtual bool Music_GetPos(Engine_Music music, int32_t* order, int32_t* row) = 0;
    virtual void Music_SetInstrVolume(Engine_Music music, int32_t instrument, int32_t volume) = 0;
    virtual int32_t Music_GetInstrVolume(Engine_Music music, int32_t instrument) = 0;
    virtual void Music_SetChannelVolume(Engine_Music music, int32_t channel, int32_t volume) = 0;
    virtual int32_t Music_GetChannelVolume(Engine_Music music, int32_t channel) = 0;

    virtual Engine_Stream Stream_Load(const char* fileNameOrData, uint32_t size = 0) = 0;
    virtual void Stream_Free(Engine_Stream stream) = 0;
    virtual Engine_Channel Stream_Play(Engine_Stream stream, bool loop, int32_t volume = 100) = 0;

    virtual void Channel_SetPanning(Engine_Channel channel, int32_t pan) = 0;
    virtual void Channel_SetVolume(Engine_Channel channel, int32_t volume) = 0;
    virtual void Channel_SetPitch(Engine_Channel channel, float pitch) = 0;
    virtual void Channel_Pause(Engine_Channel channel) = 0;
    virtual void Channel_Resume(Engine_Channel channel) = 0;
    virtual void Channel_Stop(Engine_Channel channel) = 0;
    virtual void Channel_PauseAll() = 0;
    virtual void Channel_ResumeAll() = 0;
    virtual void Channel_StopAll() = 0;
    virtual bool Channel_IsPlaying(Engine_Channel channel) = 0;
    virtual float Channel_GetLength(Engine_Channel channel) = 0;
    virtual float Channel_GetPos(Engine_Channel channel) = 0;
    virtual void Channel_SetPos(Engine_Channel channel, float seconds) = 0;
    virtual void Channel_SlideTo(Engine_Channel channel, float time, int32_t volume,
                                 int32_t pan = -101, float pitch = -1.0f) = 0;
    virtual bool Channel_IsSliding(Engine_Channel channel) = 0;

    // Input. Key codes are virtual-key codes 0..255; anything else reads as
    // "not down" and names "?".
    virtual void Input_GetMousePos(float* x, float* y) = 0;
    virtual void Input_SetMousePos(float x, float y) = 0;
    virtual int32_t Input_GetMouseWheel() = 0;
    virtual bool Input_IsMouseOver() = 0;
    virtual bool Input_KeyDown(int32_t key) = 0;
    virtual bool Input_KeyUp(int32_t key) = 0;
    virtual bool Input_GetKeyState(int32_t key) = 0;
    virtual const char* Input_GetKeyName(int32_t key) = 0;
    virtual int32_t Input_GetKey() = 0;
    virtual int32_t Input_GetChar() = 0;
    virtual bool Input_GetEvent(Engine_InputEvent* event) = 0;
    virtual void Input_SetSystemCursor(platform::Cursor* cursor) = 0;

    // Graphics.
    virtual bool Gfx_BeginScene(Engine_Target* target = nullptr) = 0;
    virtual void Gfx_EndScene() = 0;
    virtual void Gfx_Reserved1(int32_t) = 0;
    virtual void Gfx_Reserved2(int32_t) = 0;
    virtual void Gfx_Reserved3() = 0;
    virtual void Gfx_Reserved4() = 0;
    virtual void Gfx_Clear(uint32_t color) = 0;
    virtual void Gfx_Reserved5() = 0;
    virtual void Gfx_RenderLine(float x1, float y1, float x2, float y2,
                                uint32_t color = 0xFFFFFFFF, float z = 0.5f) = 0;
    virtual void Gfx_RenderTriple(const Engine_Triple* triple) = 0;
    virtual void Gfx_RenderVideoQuad(const Engine_Quad* quad, Engine_Texture* videoTexture) = 0;
    virtual void Gfx_RenderQuad(const Engine_Quad* quad) = 0;
    virtual void Gfx_Reserved6(int32_t, int32_t, int32_t, int32_t, std::vector<float>,
                               std::vector<float>) = 0;
    virtual void Gfx_Reserved7(int32_t, int32_t, int32_t) = 0;
    virtual int32_t Gfx_Reserved8(int32_t, int32_t) = 0;
    virtual void Gfx_QuadDoneHook() = 0;
    virtual void Gfx_Reserved9(int32_t, int32_t, int32_t) = 0;
    virtual Engine_Vertex* Gfx_StartBatch(PrimitiveType kind, Engine_Texture* tex,
                                          Engine_Texture* tex2, BlendFlags blend,
                                          int32_t* maxPrimitives) = 0;
    virtual void Gfx_BeginGroup() = 0;
    virtual void Gfx_EndGroup() = 0;
    virtual void Gfx_FinishBatch(int32_t primitives) = 0;
    virtual void Gfx_SetClipping(int32_t x = 0, int32_t y = 0, int32_t w = 0, int32_t h = 0) = 0;
    virtual void Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0,
                                  float rotation = 0, float hscale = 0, float vscale = 0) = 0;

    virtual Engine_Target* Target_Create(int32_t width, int32_t height, bool depthBuffer) = 0;
    virtual void Target_Free(Engine_Target* target) = 0;
    virtual Engine_Texture* Target_GetTexture(Engine_Target* target) = 0;

    virtual Engine_Texture* Texture_Create(int32_t width, int32_t height) = 0;
    virtual Engine_Texture* Texture_Load(const char* fileNameOrData, uint32_t size = 0,
                                         bool mipmap = false) = 0;
    virtual void Texture_Free(Engine_Texture* tex) = 0;
    virtual int32_t Texture_GetWidth(Engine_Texture* tex, bool imageSize = false) = 0;
    virtual int32_t Texture_GetHeight(Engine_Texture* tex, bool imageSize = false) = 0;
    virtual uint32_t* Texture_Lock(Engine_Texture* tex, bool readOnly = true, int32_t left = 0,
                                   int32_t top = 0, int32_t width = 0, int32_t height = 0) = 0;
    virtual void Texture_Unlock(Engine_Texture* tex) = 0;

protected:
    // Only Release ends the instance.
    ~Engine() = default;
};

// The process-wide instance, created on first use; null when it cannot be
// allocated. Every call adds a reference that Release gives back.
Engine* Engine_Create();
