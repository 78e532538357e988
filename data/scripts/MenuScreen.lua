-- The menu: buttons to play or go back, and sliders for the music and
-- sound volumes, all made of the framework's widgets. The title opens it
-- with the M key; it starts the menu music.

class 'MenuScreen' (Screen)

KEY_RETURN = 13
KEY_M = 77

local MENU_TEXTS = {
    heading = "Menu",
    play = "Play",
    back = "Back to the title",
    music = "Music volume",
    sounds = "Sound volume",
}

-- The sounds are made by tools/soundgen (data/sounds/LICENSE.md).
function LoadMenuSounds()
    LoadSound("button_click", "data/sounds/button_click.wav")
    LoadSound("button_over", "data/sounds/button_over.wav")
    LoadSound("slider_tick", "data/sounds/slider_tick.wav")
    LoadMusic("menu_theme", "data/sounds/menu_theme.ogg")
end

function MenuScreen:__init()
    Screen.__init(self, "menu")
end

-- A button on the plate texture (three frames: normal, hovered, pressed),
-- centred at (x, y), with its title in the middle.
function MenuScreen:MakeButton(name, title, x, y, method)
    local button = CreateButton(name, "")
    button:SetTexture(CreateAnimation("data/textures/button", 0, 0, 256, 64, 3, 10))
    button:SetHotSpot(128, 32)
    button:SetXY(x, y)
    button:SetZ(50)
    button.title = title
    local caption = button:GetCaption()
    caption:SetRect(0, 0, 256, 64)
    caption:SetColorDef(0xFFF4E2B2)
    -- The button takes the clicks, not its title.
    caption.ignoresMouse = true
    button:SetAction(method, self)
    button:SetActionSound("button_click")
    button:SetOverSound("button_over")
    self:Add(button)
    return button
end

-- A horizontal slider of 300 pixels whose left end is at (x, y).
function MenuScreen:MakeSlider(name, x, y, value, method)
    -- A faint groove along the whole length, so that a slider turned down
    -- to nothing still shows where it runs: the glow stretched thin.
    local groove = self:CreateObject(name .. "Groove", Animation("data/textures/glow"),
                                     x + 150, y + 16, 45, 0, 300 / 32, 0.4)
    groove:SetOpacity(0.3)
    local slider = CreateSlider()
    slider.name = name
    slider:SetRect(x, y, 300, 32)
    slider.knobSize = 32
    slider.verticalMargin = 16
    slider:SetProgressTexture("data/textures/glow")
    local knob = Animation("data/textures/glow")
    knob:SetColor("FFFFD080")
    slider:SetKnobTexture(knob)
    slider.value = value
    slider.continuous = true
    slider:SetAction(method, self)
    slider:SetZ(50)
    self:Add(slider)
    return slider
end

function MenuScreen:Load()
    LoadMenuSounds()
    local background = self:CreateObject("background", Animation("data/textures/title_bg"),
                                         512, 384, -10, 0, 1, 1)
    background:SetBlendColor(0xFF707890)
    -- A dark card under the controls (one of the game's panels); clicks go
    -- through it.
    local card = CreateSimplePanelSolid("pnlCard", 440, 510, 10, 12, 28, 170)
    card:SetXY(292, 100)
    card:SetZ(10)
    card:SetIgnoresMouse(true)
    self:Add(card)
    local heading = MakeLabel(self, "lblHeading", MENU_TEXTS.heading, 512, 150, 3)
    heading:SetTextColor(255, 244, 226, 178)
    -- The heading swells twice, fading, as the menu opens.
    self.swell = PulsatingEffect(0.1, 0.4, 2, false)
    heading:SetEffect("MenuScreen.Opened", self.swell)
    heading:dispatchEvent(Event("MenuScreen.Opened"))

    self.play = self:MakeButton("btnPlay", MENU_TEXTS.play, 512, 280, "onPlay")
    self.back = self:MakeButton("btnBack", MENU_TEXTS.back, 512, 360, "onBack")

    MakeLabel(self, "lblMusic", MENU_TEXTS.music, 512, 450, 1.3)
    self.music = self:MakeSlider("sldMusic", 362, 470, GetMusicVolume(), "onMusicVolume")
    MakeLabel(self, "lblSounds", MENU_TEXTS.sounds, 512, 540, 1.3)
    self.sounds = self:MakeSlider("sldSounds", 362, 560, GetSoundVolume(), "onSoundVolume")
    self.soundTenth = math.floor(GetSoundVolume() * 10 + 0.5)

    if not IsMenuMusicPlaying() then
        GetAudioManager():PlayMusic("menu_theme", true)
    end
    return true
end

function IsMenuMusicPlaying()
    return GetAudioManager():IsMusicPlaying("menu_theme")
end

function MenuScreen:Leave(next)
    if self.leaving then
        return
    end
    self.leaving = true
    ChangeScreen(next)
end

function StopMenuMusic()
    GetAudioManager():StopMusic("menu_theme", true)
end

-- The game proper has no music: the menu's fades out as the study opens.
function MenuScreen:onPlay(button)
    StopMenuMusic()
    self:Leave(StudyScreen())
end

-- Pressed with Escape, the title must not take that Escape's repeats for
-- its own, which leave the game.
function MenuScreen:onBack(button)
    self:Leave(TitleScreen(self.pressedKey))
end

function MenuScreen:onMusicVolume(slider)
    SetMusicVolume(slider.value)
end

-- Heard at once: the tick plays at the new sound volume, once per tenth
-- of the way. The slider calls at every move of the mouse, and a tick
-- started again at each would stutter into a buzz.
function MenuScreen:onSoundVolume(slider)
    SetSoundVolume(slider.value)
    local tenth = math.floor(slider.value * 10 + 0.5)
    if tenth ~= self.soundTenth then
        self.soundTenth = tenth
        GetAudioManager():PlaySound("slider_tick", false)
    end
end

-- Return presses Play and Escape Back. They are read here and not as the
-- buttons' key equivalents: those watch the keyboard itself and would also
-- fire for the Return that runs a line typed into the open console, which
-- keeps its keys from the screen. Every key but the console's stays here,
-- so Escape does not leave the game from the menu.
function MenuScreen:onKeyDown(key)
    if key == KEY_RETURN then
        self:PressFromKeyboard("onPlay", key)
    elseif key == KEY_ESCAPE then
        self:PressFromKeyboard("onBack", key)
    end
    return key ~= KEY_CONSOLE
end

-- As a click on the button would: its sound, then its action.
function MenuScreen:PressFromKeyboard(method, key)
    if self.leaving then
        return
    end
    self.pressedKey = key
    GetAudioManager():PlaySound("button_click", false)
    self[method](self)
end
