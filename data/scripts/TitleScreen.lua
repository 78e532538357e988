-- The title: dusk over the moor, the game's name and a prompt.

class 'TitleScreen' (Screen)

-- heldKey: the key that led here, if a key did. Held down, it repeats, and
-- its repeats are no answer to the title's "press a key".
function TitleScreen:__init(heldKey)
    Screen.__init(self, "title")
    self.time = 0
    self.heldKey = heldKey
end

function TitleScreen:Load()
    self:CreateObject("background", Animation("data/textures/title_bg"), 512, 384, -10, 0, 1, 1)
    local title = MakeLabel(self, "lblGameTitle", Text("game_title"), 300, 150, 4)
    title:SetTextColor(255, 244, 226, 178)
    -- The name swells twice, fading, as the player steps in.
    self.title = title
    self.swell = PulsatingEffect(0.12, 0.35, 2, false)
    title:SetEffect("TitleScreen.Begin", self.swell)
    local subtitle = MakeLabel(self, "lblSubtitle", Text("title_subtitle"), 300, 215, 2)
    subtitle:SetTextColor(255, 200, 190, 160)
    self.prompt = MakeLabel(self, "lblPrompt", Text("title_prompt"), 512, 660, 1.5)
    self.prompt:SetTextColor(255, 236, 236, 236)
    -- The keys a new player would not guess.
    local quit = MakeLabel(self, "lblQuit", Text("title_keys"), 512, 700, 1)
    quit:SetTextColor(255, 150, 150, 160)
    return true
end

function TitleScreen:onUpdate(dt)
    self.time = self.time + dt
    self.prompt:SetOpacity(0.65 + 0.35 * math.sin(self.time * 2.5))
end

function TitleScreen:Begin()
    if self.leaving then
        return
    end
    self.leaving = true
    self.title:dispatchEvent(Event("TitleScreen.Begin"))
    -- The menu's music may still play here; the study has none.
    StopMenuMusic()
    ChangeScreen(StudyScreen())
end

function TitleScreen:onKeyUp(key)
    if key == self.heldKey then
        self.heldKey = nil
    end
    return false
end

function TitleScreen:onLeftMouseDown(x, y)
    self:Begin()
    return true
end

function TitleScreen:onKeyDown(key)
    if key == self.heldKey then
        return true
    end
    if key == KEY_ESCAPE or key == KEY_CONSOLE or IsModifierKey(key) then
        return false
    end
    if key == KEY_M and not self.leaving then
        self.leaving = true
        ChangeScreen(MenuScreen())
        return true
    end
    self:Begin()
    return true
end
