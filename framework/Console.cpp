#include "framework/Console.h"

#include "engine/Engine_Impl.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Log.h"
#include "foundation/Pointer.h"
#include "framework/Application.h"
#include "framework/ConsoleAppender.h"
#include "framework/script/ConsoleScript.h"
#include "framework/InputEvent.h"
#include "framework/RunLoop.h"
#include "platform/Clipboard.h"
#include "platform/EventSource.h"
#include "render/FillRect.h"
#include "render/Font.h"
#include "render/TextureCache.h"

#include <algorithm>

namespace wf {

namespace {

constexpr int kBackQuote = 96;
// Letters have their upper-case code.
constexpr int kKeyV = ENGINE_KEY_A + ('V' - 'A');
constexpr uint32_t kBackgroundColor = 0xAA00000Fu;
constexpr uint32_t kOutputColor = 0xFF00CC00u;
constexpr uint32_t kInputColor = 0xFFFFFFFFu;
constexpr float kTextScale = 0.5f;
constexpr float kInputLineY = 200.0f;
constexpr float kTextIndent = 10.0f;

// The state of one blocked execution; one at a time.
Console* blockedConsole = nullptr;
Engine_Callback savedFrameFunc = nullptr;
bool blockEndedByFrame = false;

bool IsContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence that starts with this byte, 0 when it
// cannot start one.
size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Whether the sequence at text[at] of that length is well formed (no
// overlong forms, no surrogates, nothing above U+10FFFF).
bool IsWellFormed(const ph::string& text, size_t at, size_t length)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    for (size_t i = 1; i < length; ++i)
        if (!IsContinuationByte(byte(i)))
            return false;
    if (length == 3) {
        if (byte(0) == 0xE0 && byte(1) < 0xA0)
            return false;
        if (byte(0) == 0xED && byte(1) > 0x9F)
            return false;
    } else if (length == 4) {
        if (byte(0) == 0xF0 && byte(1) < 0x90)
            return false;
        if (byte(0) == 0xF4 && byte(1) > 0x8F)
            return false;
    }
    return true;
}

// The longest prefix of text that is valid UTF-8 and at most maxBytes long.
size_t ValidPrefix(const ph::string& text, size_t maxBytes)
{
    size_t at = 0;
    while (at < text.size()) {
        const size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
        if (length == 0 || at + length > text.size() || at + length > maxBytes ||
            !IsWellFormed(text, at, length))
            break;
        at += length;
    }
    return at;
}

// Control characters: C0, DEL and C1 (U+0080 to U+009F, C2 80 to C2 9F).
bool IsControlCharacter(const ph::string& text, size_t at, size_t length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1)
        return lead < 0x20 || lead == 0x7F;
    return length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
}

// The valid prefix of pasted text without its control characters: typing
// refuses them too, and a line feed would draw below the console's box.
ph::string PrintablePrefix(const ph::string& text)
{
    const size_t valid = ValidPrefix(text, text.size());
    ph::string kept;
    kept.reserve(valid);
    for (size_t at = 0; at < valid;) {
        const size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
        if (!IsControlCharacter(text, at, length))
            kept.append(text, at, length);
        at += length;
    }
    return kept;
}

// Cuts text to at most maxBytes without splitting a character in two. The
// log may carry bytes that are no UTF-8 at all; they stay as they are.
void CutAtCharacter(ph::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return;
    size_t cut = maxBytes;
    while (cut > 0 && IsContinuationByte(static_cast<unsigned char>(text[cut])))
        --cut;
    text.resize(cut);
}

void RemoveLastCharacter(ph::string& text)
{
    if (text.empty())
        return;
    size_t end = text.size() - 1;
    while (end > 0 && IsContinuationByte(static_cast<unsigned char>(text[end])))
        --end;
    text.resize(end);
}

ph::string TrimBlanks(const ph::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == ph::string::npos)
        return ph::string();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Puts the font's scale and colour back after the console drew with it.
class FontState {
public:
    explicit FontState(pr::Font& font)
        : font_(font), scale_(font.GetScale()), color_(font.GetColor())
    {
    }
    ~FontState()
    {
        font_.SetScale(scale_);
        font_.SetColor(color_);
    }
    FontState(const FontState&) = delete;
    FontState& operator=(const FontState&) = delete;

private:
    pr::Font& font_;
    float scale_;
    uint32_t color_;
};

} // namespace

Console& Console::GetMainConsole()
{
    // Created on first use and released at exit; its destructor takes the
    // appender out of the log before anything else goes.
    static const ph::Pointer<Console> console = [] {
        ph::Pointer<Console> made = ph::AdoptReference(new Console);
        made->SetName("MainConsole");
        made->SetZ(1000);
        made->Stop();
        made->Hide();
        made->AttachAppender();
        return made;
    }();
    return *console;
}

Console::Console() = default;

Console::~Console()
{
    DetachAppender();
    if (blockedConsole == this)
        blockedConsole = nullptr;
}

void Console::AttachAppender()
{
    if (!appender_)
        appender_ = ConsoleAppender::AddToRootLogger(this);
}

void Console::DetachAppender()
{
    if (!appender_)
        return;
    appender_->RemoveFromRootLogger();
    appender_ = nullptr;
}

void Console::Go()
{
    if (!paused_)
        return;
    paused_ = false;
    inputLine_.clear();
}

void Console::Log(const ph::string& text)
{
    // Only the pieces that can stay are copied: a text of many lines costs
    // no more than kKeptLines of them.
    size_t start = 0;
    size_t pieces = 1 + static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    while (pieces > kKeptLines) {
        start = text.find('\n', start) + 1;
        --pieces;
    }
    for (;;) {
        const size_t end = text.find('\n', start);
        ph::string line = text.substr(start, end == ph::string::npos ? ph::string::npos : end - start);
        CutAtCharacter(line, kMaxLineBytes);
        outputLines_.push_back(std::move(line));
        if (end == ph::string::npos)
            break;
        start = end + 1;
    }
    while (outputLines_.size() > kKeptLines)
        outputLines_.pop_front();
}

void Console::RegisterCommand(const ph::string& name)
{
    if (std::find(commands_.begin(), commands_.end(), name) == commands_.end())
        commands_.push_back(name);
}

void Console::SetInputLine(const ph::string& line)
{
    inputLine_.clear();
    AppendToInput(line);
}

void Console::AppendToInput(const ph::string& text)
{
    // Never half a character, never an invalid byte, never without bound.
    const size_t room = kMaxLineBytes - std::min(kMaxLineBytes, inputLine_.size());
    inputLine_.append(text, 0, ValidPrefix(text, room));
}

bool Console::KeyDown(InputEvent* event)
{
    if (HandleKey(event))
        return true;
    const int character = event->GetChar();
    if (character == kBackQuote || character < 32 || character > 125)
        return false;
    AppendToInput(ph::string(1, static_cast<char>(character)));
    return true;
}

bool Console::HandleKey(InputEvent* event)
{
    switch (event->GetKey()) {
    case ENGINE_KEY_BACKSPACE:
        RemoveLastCharacter(inputLine_);
        return false;
    case ENGINE_KEY_TAB:
        CompleteCommand();
        return true;
    case ENGINE_KEY_ENTER: {
        const ph::string line = TrimBlanks(inputLine_);
        Execute(line);
        inputLine_.clear();
        return false;
    }
    case ENGINE_KEY_UP:
        if (historyIndex_ == 0)
            return true;
        --historyIndex_;
        SetInputLine(history_[historyIndex_]);
        return true;
    case ENGINE_KEY_DOWN:
        ++historyIndex_;
        if (historyIndex_ < history_.size()) {
            SetInputLine(history_[historyIndex_]);
        } else {
            historyIndex_ = static_cast<uint32_t>(history_.size());
            inputLine_.clear();
        }
        return true;
    case kKeyV:
        if ((event->GetFlags() & ENGINE_INPUT_CTRL) == 0)
            return false;
        PasteClipboard();
        return true;
    default:
        return false;
    }
}

void Console::PasteClipboard()
{
    // Only for the game's own window, as the clipboard is the window's.
    Engine_Impl* engine = Engine_Impl::Instance();
    if (!engine || !engine->System_GetStateHwnd(ENGINE_HWND))
        return;
    std::string text;
    if (platform::ReadClipboardText(text))
        AppendToInput(PrintablePrefix(text));
}

bool Console::Execute(const ph::string& line)
{
    if (IsBlocked()) {
        if (line != "y")
            return false;
        state_ &= ~kBlocked;
        return true;
    }
    if (line.empty())
        return false;
    if (history_.empty() || history_.back() != line)
        history_.push_back(line);
    historyIndex_ = static_cast<uint32_t>(history_.size());

    // Hold the console while the scripts run: a command may drop it.
    const ph::Pointer<Console> self(this);
    const ph::string reply = CallProcessConsoleCommand(this, line);
    if (!reply.empty())
        Log(reply);
    return true;
}

void Console::CompleteCommand()
{
    if (inputLine_.empty())
        return;
    std::vector<const ph::string*> matches;
    for (const ph::string& command : commands_)
        if (command.compare(0, inputLine_.size(), inputLine_) == 0)
            matches.push_back(&command);
    if (matches.empty())
        return;
    const auto first = std::min_element(
        matches.begin(), matches.end(),
        [](const ph::string* a, const ph::string* b) { return *a < *b; });
    SetInputLine(**first + " ");
}

void Console::Draw()
{
    pr::TextureCache* cache = pr::TextureCache::Instance();
    pr::Font* font = cache ? cache->GetFont("SystemFont") : nullptr;
    if (!font)
        return;
    FontState saved(*font);
    const float lineHeight = font->GetLineHeight();

    float width = 0.0f;
    if (Application* application = Application::Instance()) {
        const float scaleX = application->GetScale().x;
        width = static_cast<float>(application->GetDesignWidth()) / (scaleX != 0.0f ? scaleX : 1.0f);
    }
    pr::FillRect(ph::Rect_t<float>(0.0f, 0.0f, width, lineHeight + kInputLineY), kBackgroundColor);

    // The oldest line sits just above the input line; newer ones stack
    // upward. Half a line height a line would put the newest lines above the
    // console's top with a font taller than 16 pixels (ours is 18), so the
    // step shrinks until every kept line fits. Text is drawn as it is, never
    // read as a format.
    const float x = position_.x + kTextIndent;
    const float y = position_.y + kInputLineY;
    const float step = std::min(lineHeight * kTextScale, kInputLineY / static_cast<float>(kKeptLines));
    font->SetScale(kTextScale);
    font->SetColor(kOutputColor);
    float number = 1.0f;
    for (const ph::string& line : outputLines_) {
        font->Render(x, y - step * number, pr::TEXT_LEFT, line.c_str());
        number += 1.0f;
    }

    font->SetColor(kInputColor);
    font->SetScale(kTextScale);
    const ph::string prompt = "> " + inputLine_ + "_";
    font->Render(x, y, pr::TEXT_LEFT, prompt.c_str());
}

void Console::BlockExecution(const ph::string& where)
{
    if (blockedConsole) {
        PH_LOG(ph::kLogError) << "Console: execution is blocked already; " << where
                              << " goes on";
        return;
    }
    Log("Script execution blocked at " + where + ". Continue?");
    state_ |= kBlocked;
    Show();
    Go();

    Engine_Impl* engine = Engine_Impl::Instance();
    const ph::Pointer<Console> self(this);
    blockedConsole = this;
    blockEndedByFrame = false;
    bool loopRan = false;
    if (engine) {
        savedFrameFunc = engine->System_GetStateFunc(ENGINE_FRAMEFUNC);
        engine->System_SetStateFunc(ENGINE_FRAMEFUNC, &Console::BlockedFrame);
        loopRan = engine->System_Start();
        // Whichever way the loop ended, the game's frame comes back.
        engine->System_SetStateFunc(ENGINE_FRAMEFUNC, savedFrameFunc);
    }
    blockedConsole = nullptr;
    savedFrameFunc = nullptr;
    state_ &= ~kBlocked;

    // The window was closed while blocked: the inner loop took the quit
    // message, and the game's own loop must see one too.
    if (engine && loopRan && !blockEndedByFrame)
        engine->System_GetEventSource().PostQuit();
}

bool Console::BlockedFrame()
{
    Engine_Impl* engine = Engine_Impl::Instance();
    Console* console = blockedConsole;
    if (!engine || !console)
        return true;
    ph::AutoreleasePool pool;
    console->update(engine->Timer_GetDelta());

    const RunLoop* loop = RunLoop::Current();
    if (!console->IsBlocked() || (loop && loop->IsStopRequested())) {
        engine->System_SetStateFunc(ENGINE_FRAMEFUNC, savedFrameFunc);
        blockEndedByFrame = true;
        return true;
    }

    // Nothing else runs while blocked, so the answer reaches the console
    // straight from the engine's queue.
    Engine_InputEvent queued;
    while (engine->Input_GetEvent(&queued)) {
        InputEvent event(queued);
        if (event.GetType() == kInputKeyDown) {
            ph::AutoreleasePool eventPool;
            console->KeyDown(&event);
        }
    }
    return false;
}

} // namespace wf
