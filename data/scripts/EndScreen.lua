-- The ending: the moor under the moon, and the way back to the title.

class 'EndScreen' (Screen)

function EndScreen:__init()
    Screen.__init(self, "ending")
end

function EndScreen:Load()
    local background = self:CreateObject("background", Animation("data/textures/title_bg"),
                                         512, 384, -10, 0, 1, 1)
    background:SetBlendColor(0xFF8090B0)
    -- A dark band behind the words, so that they read over the sky; clicks
    -- go through it to the screen.
    local band = CreateSimplePanelSolid("pnlEnding", 1024, 120, 8, 10, 24, 150)
    band:SetXY(0, 190)
    band:SetZ(50)
    band:SetIgnoresMouse(true)
    self:Add(band)
    local ending = MakeLabel(self, "lblEnding", Text("ending"), 512, 250, 3)
    ending:SetTextColor(255, 244, 226, 178)
    -- The words breathe slowly for as long as the screen is shown.
    self.breath = PulsatingEffect(0.05, 2.5, 1, true)
    ending:SetEffect("EndScreen.Shown", self.breath)
    ending:dispatchEvent(Event("EndScreen.Shown"))

    local prompt = MakeLabel(self, "lblPrompt", Text("ending_prompt"), 512, 660, 1.3)
    prompt:SetTextColor(255, 220, 220, 220)

    -- A plate that glows under the mouse and leaves the game when clicked.
    local leave = CreateSimpleButton("btnLeave", "data/textures/button")
    leave:SetTexture("data/textures/button", 0, 2, 1, 0)
    leave:SetXY(512, 570)
    leave:SetZ(100)
    leave:SetAction("Leave", self)
    local caption = leave:GetCaption()
    caption:SetTextAlignment("center", "center")
    caption:SetFontScale(1.0)
    caption:SetTextColor(255, 236, 236, 236)
    caption:SetText(Text("ending_leave"))
    caption:Show()
    self:Add(leave)
    return true
end

function EndScreen:Leave(button)
    GetApplication():PerformExit()
end

function EndScreen:onLeftMouseDown(x, y)
    if not self.leaving then
        self.leaving = true
        ChangeScreen(CreditsScreen())
    end
    return true
end
