-- The Vellmoor demo: an intro movie, a title, the manor's study with a small
-- puzzle, and an ending. Runs once the window exists; StartApplication opens
-- the intro.

SetTextXml("data/texts.xml")

KEY_ESCAPE = 27
-- The key left of 1 (` and ~) opens and closes the console; the console
-- never types it.
KEY_CONSOLE = 192

-- Shift, Ctrl, Alt and Caps Lock pressed on their own: no answer to "press
-- a key". Alt comes first in Alt+Enter, which only switches full screen.
local LONE_KEYS = { [16] = true, [17] = true, [18] = true, [20] = true }

function IsModifierKey(key)
    return LONE_KEYS[key] == true
end

-- The text of an entry of data/texts.xml.
function Text(id)
    return GetStringFromXml(id)
end

-- A label in the system font that lets clicks through to its screen.
function MakeLabel(screen, name, text, x, y, scale, alignment)
    local label = CreateSimpleLabel(name)
    label:SetText(text)
    label:SetFontScale(scale or 1)
    label:SetTextAlignment(alignment or "center", "center")
    label:SetSuspended(true)
    label:SetXY(x, y)
    label:SetZ(100)
    screen:Add(label)
    return label
end

DoFile("data/scripts/Progress.lua")
DoFile("data/scripts/IntroScreen.lua")
DoFile("data/scripts/TitleScreen.lua")
DoFile("data/scripts/StudyScreen.lua")
DoFile("data/scripts/GardenScreen.lua")
DoFile("data/scripts/EndScreen.lua")
DoFile("data/scripts/MenuScreen.lua")
DoFile("data/scripts/CreditsScreen.lua")
DoFile("data/scripts/ScreensaverScreen.lua")

-- Fades from the screen on top of the main stack to the next one.
function ChangeScreen(next)
    local stack = GetApplication():getMainScreenStack()
    local current = stack:Top()
    if current ~= nil then
        -- Pops it, fades it out and destroys it once faded.
        current:FadeOut()
    end
    -- Drawn over the one that fades out.
    next:SetZ(10)
    stack:Push(next)
    next:FadeIn()
end

-- The cursors the game draws: the arrow, and the hand over things to
-- click (data/textures/cursor: two 32 x 32 frames).
function SetUpCursors()
    local app = GetApplication()
    if app:getCursorByName("hand") ~= nil then
        return
    end
    local function Make(name, frame, hotX, hotY)
        local cursor = CreateCursorByTextureName(name, "data/textures/cursor")
        local picture = cursor:GetAnimation()
        picture:SetTextureRect(0, 0, 32, 32)
        picture:SetFrames(2)
        picture:SetFrame(frame)
        picture:SetHotSpot(hotX, hotY)
        return cursor
    end
    app:setDefaultCursor(Make("arrow", 0, 3, 3))
    app:addCursor(Make("hand", 1, 13, 3))
    app:SetCursorDisplayMode(1)
    -- Game objects play it as the hand comes and goes: the menu's hover tick.
    LoadSound("cursor_change", "data/sounds/button_over.wav")
end

function StartApplication(app)
    if _SCREENSAVER then
        -- The window the game starts in would leave the desktop showing
        -- around the scene; a screensaver covers it all.
        app:SetFullScreen(true)
        -- Nor does the mouse's arrow stand in the middle of the moor.
        app:SetCursorDisplayMode(0)
        ChangeScreen(ScreensaverScreen())
    else
        SetUpCursors()
        -- The intro movie first; it leads to the title.
        ChangeScreen(IntroScreen())
    end
end

-- Opens or closes the console. Keys find their responder again at a push
-- or a pop, so an empty screen goes on and off the stack.
function ToggleConsole()
    if Console:IsVisible() then
        Console:Hide()
        Console:Stop()
    else
        Console:Show()
        Console:Go()
    end
    local stack = GetApplication():getMainScreenStack()
    stack:Push(Screen("console"))
    stack:Pop()
end
Console:RegisterCommand("exit")

-- Keys the screens did not take.
function onKeyDown(app, key)
    if key == KEY_ESCAPE then
        app:PerformExit()
    elseif key == KEY_CONSOLE then
        ToggleConsole()
    end
end

function isGameScreen(screen)
    return false
end

function ApplicationWillExit(app)
end
