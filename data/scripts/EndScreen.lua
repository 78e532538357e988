-- The ending: the moor under the moon, and the way back to the title.

class 'EndScreen' (Screen)

function EndScreen:__init()
    Screen.__init(self, "ending")
end

function EndScreen:Load()
    local background = self:CreateObject("background", Animation("data/textures/title_bg"),
                                         512, 384, -10, 0, 1, 1)
    background:SetBlendColor(0xFF8090B0)
    local ending = MakeLabel(self, "lblEnding", Text("ending"), 512, 250, 3)
    ending:SetTextColor(255, 244, 226, 178)
    local prompt = MakeLabel(self, "lblPrompt", Text("ending_prompt"), 512, 660, 1.3)
    prompt:SetTextColor(255, 220, 220, 220)
    return true
end

function EndScreen:onLeftMouseDown(x, y)
    if not self.leaving then
        self.leaving = true
        ChangeScreen(CreditsScreen())
    end
    return true
end
